/*
 * One dialog serves adding, changing and viewing, with the mode fixed at construction. The
 * constructor fills the boxes and adapts title and button to the mode; store then checks the
 * texts, writes them and emits stored so that the page can list again. Adding leaves the window
 * open with empty boxes, changing closes it.
 */
#include "knowledge/ui/knowledgewindow.h"

#include "common/messages.h"
#include "common/ui/formkit.h"
#include "users/session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString ok = QStringLiteral("OK");
const QString no = QStringLiteral("NO");
} // namespace

KnowledgeWindow::KnowledgeWindow(Session &session, Mode mode, qint64 id, const KnowledgeEntry &shown, QWidget *parent)
    : QDialog(parent), session_(session), mode_(mode), id_(id)
{
    setObjectName(QStringLiteral("知识库新增"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    fault_ = textBox(QStringLiteral("编辑框_故障问题"), QStringLiteral("故障问题"));
    symptom_ = textBox(QStringLiteral("编辑框_故障现象"), QStringLiteral("故障现象"));
    solution_ = textBox(QStringLiteral("编辑框_解决方式"), QStringLiteral("解决方式"));
    // textBox returns the inner editor, so its parent, the captioned group, is what goes into the
    // layout. The solution gets twice the stretch of the others.
    for (QPlainTextEdit *box : {fault_, symptom_, solution_})
        layout->addWidget(box->parentWidget(), box == solution_ ? 2 : 1);

    save_ = named<QPushButton>(QStringLiteral("按钮_新增"), QStringLiteral("新增"), this);
    auto *close = named<QPushButton>(QStringLiteral("按钮_关闭"), QStringLiteral("关闭"), this);
    // Enter makes a new line in the boxes; only a click stores.
    save_->setAutoDefault(false);
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(460, 440);

    connect(save_, &QPushButton::clicked, this, &KnowledgeWindow::store);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // When adding, the boxes stay empty even if a line of the list was passed in.
    if (mode_ != AddMode) {
        fault_->setPlainText(shown.fault);
        symptom_->setPlainText(shown.symptom);
        solution_->setPlainText(shown.solution);
    }
    switch (mode_) {
    case AddMode:
        setWindowTitle(QStringLiteral("知识库新增"));
        break;
    case EditMode:
        setWindowTitle(QStringLiteral("知识库修改"));
        save_->setText(QStringLiteral("修改"));
        break;
    case ViewMode:
        setWindowTitle(QStringLiteral("知识库查看"));
        save_->hide();
        for (QPlainTextEdit *box : {fault_, symptom_, solution_}) {
            box->setReadOnly(true);
            // Read-only boxes sit on the window's background.
            QPalette pal = box->palette();
            pal.setBrush(QPalette::Base, palette().brush(QPalette::Window));
            box->setPalette(pal);
        }
        break;
    }
    fault_->setFocus();
}

// Builds an editor inside a captioned group. The group belongs to the window and the editor to the
// group, so both go when the window does.
QPlainTextEdit *KnowledgeWindow::textBox(const QString &objectName, const QString &caption)
{
    auto *group = new QGroupBox(caption, this);
    auto *box = named<QPlainTextEdit>(objectName, group);
    // Tab moves on to the next box instead of being typed into the text.
    box->setTabChangesFocus(true);
    auto *inner = new QVBoxLayout(group);
    inner->setContentsMargins(6, 4, 6, 6);
    inner->addWidget(box);
    return box;
}

KnowledgeEntry KnowledgeWindow::entryFromControls() const
{
    return {fault_->toPlainText(), symptom_->toPlainText(), solution_->toPlainText()};
}

void KnowledgeWindow::store()
{
    // The button is hidden when viewing, but this is a public slot and can be called without it.
    if (mode_ == ViewMode)
        return;
    const KnowledgeEntry entry = entryFromControls();
    // The write functions refuse such an entry too, but return just false; asking here first gives
    // the user the reason.
    if (const QString problem = knowledgeEntryProblem(entry); !problem.isEmpty()) {
        Messages::warn(problem, no, this);
        return;
    }
    // The texts are cleared only after a successful add, so a failed one can be tried again
    // without retyping.
    if (mode_ == AddMode) {
        qint64 newId = 0;
        if (!addKnowledge(session_.db, entry, &newId)) {
            Messages::show(QStringLiteral("新增失败！"), no, MsgIcon::None, this);
            return;
        }
        Messages::show(QStringLiteral("新增成功！"), ok, MsgIcon::None, this);
        // The window stays open for the next entry.
        for (QPlainTextEdit *box : {fault_, symptom_, solution_})
            box->clear();
        fault_->setFocus();
        emit stored(newId);
        return;
    }
    // On failure the window stays open with the changed texts.
    if (!updateKnowledge(session_.db, id_, entry)) {
        Messages::show(QStringLiteral("修改失败！"), no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("修改成功！"), ok, MsgIcon::None, this);
    // Sent before accept(), so the page has listed the change by the time the window closes.
    emit stored(id_);
    accept();
}

} // namespace shopdesk
