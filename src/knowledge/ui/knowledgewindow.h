#pragma once
// "知识库新增": adding knowledge entries one after another, changing one, or
// viewing an entry or a service order of the knowledge list.
#include "common/ui/formfields.h"
#include "knowledge/knowledgebase.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace shopdesk {

struct Session;

// The knowledge form's boxes, in their order.
QList<FormFields<KnowledgeEntry>::Field> knowledgeFormFields();

class KnowledgeWindow : public QDialog {
    Q_OBJECT
public:
    enum Mode { AddMode = 1, EditMode = 2, ViewMode = 3 };
    // Edit and view show `shown` (the list's row); edit stores the changes
    // under `id` while the row still holds `shown`.
    KnowledgeWindow(Session &session, Mode mode, qint64 id = 0, const KnowledgeEntry &shown = {},
                    QWidget *parent = nullptr);

    Mode mode() const { return mode_; }
    KnowledgeEntry entryFromControls() const;

signals:
    // An entry was added or changed (its ID); the page lists the entries again.
    void stored(qint64 id);

public slots:
    void store();

private:
    Session &session_;
    Mode mode_;
    qint64 id_ = 0;
    KnowledgeEntry shown_; // edit: what a save writes over
    FormFields<KnowledgeEntry> form_{knowledgeFormFields()};
    QPlainTextEdit *fault_ = nullptr;
    QPushButton *save_ = nullptr;
};

} // namespace shopdesk
