#pragma once
// "客户回访与投诉管理": records the follow-up visit of a settled service
// order (at most one per order) or a complaint about any order, each with
// its document number. A refused or failed save keeps the window and what
// was entered.
#include "common/ui/formfields.h"
#include "db/numbering.h"
#include "service/followups.h"

#include <QDialog>

class QTabWidget;

namespace shopdesk {

struct Session;

// The two tabs' forms, in their order.
QList<FormFields<FollowUp>::Field> followUpFormFields();
QList<FormFields<Complaint>::Field> complaintFormFields();

class FollowUpWindow : public QDialog {
    Q_OBJECT
public:
    enum Tab { FollowUpTab = 0, ComplaintTab = 1 };

    FollowUpWindow(Session &session, const FollowUpOrder &order, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return tabs_; }

signals:
    // A follow-up or a complaint was stored (the window closes).
    void stored();

public slots:
    void saveFollowUp();
    void addComplaint();

private:
    void buildFollowUpTab(QWidget *tab);
    void buildComplaintTab(QWidget *tab);
    void fillLists();
    void proposeNumbers();
    void showOrder();

    Session &session_;
    FollowUpOrder order_;
    ProposedNumber proposedFollowUp_;
    ProposedNumber proposedComplaint_;
    QTabWidget *tabs_ = nullptr;
    FormFields<FollowUp> visitForm_{followUpFormFields()};
    FormFields<Complaint> complaintForm_{complaintFormFields()};
};

} // namespace shopdesk
