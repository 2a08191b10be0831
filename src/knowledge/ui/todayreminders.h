#pragma once
// Today's reminders on the start page, laid over the navigation picture: one
// at a time under "温馨提示：", with a counter and buttons to step through
// them. They are read when the start page comes to the front (at login and
// from "起始界面"), not while it stays there.
#include "common/ui/shellpage.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeView;

namespace shopdesk {

struct Session;
class RecordTableModel;

class TodayReminders : public QWidget, public ShellPage {
    Q_OBJECT
public:
    explicit TodayReminders(Session &session, QWidget *parent = nullptr);

    RecordTableModel *model() const { return list_; }
    // 1-based; 0 when there is no reminder today.
    int position() const { return position_; }

public slots:
    void reload();
    void activatePage() override { reload(); }
    void next();
    void previous();

private:
    void showPosition();

    Session &session_;
    RecordTableModel *list_ = nullptr;
    QTreeView *store_ = nullptr;
    QWidget *panel_ = nullptr;
    QLabel *heading_ = nullptr;
    QLabel *counter_ = nullptr;
    QPushButton *previous_ = nullptr;
    QPushButton *next_ = nullptr;
    QLabel *title_ = nullptr;
    QLabel *body_ = nullptr;
    int position_ = 0;
};

} // namespace shopdesk
