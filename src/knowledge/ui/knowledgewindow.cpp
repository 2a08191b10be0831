#include "knowledge/ui/knowledgewindow.h"

#include "common/messages.h"
#include "common/ui/formfields.h"
#include "common/ui/formkeys.h"
#include "common/ui/formkit.h"
#include "db/ui/editsave.h"
#include "users/session.h"

#include <QGridLayout>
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
    : QDialog(parent), session_(session), mode_(mode), id_(id), shown_(shown)
{
    setObjectName(QStringLiteral("知识库新增"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *form = new QGridLayout;
    form_.build(form, this);
    fault_ = form_.control<QPlainTextEdit>(&KnowledgeEntry::fault);
    // Heights 1:1:2, the solution being the longest text as a rule.
    for (int row : {0, 1, 2})
        form->setRowStretch(row, row == 2 ? 2 : 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);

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
    followGridOrder(form, save_);
    resize(460, 440);

    connect(save_, &QPushButton::clicked, this, &KnowledgeWindow::store);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    if (mode_ != AddMode)
        form_.fill(shown);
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
        form_.showForViewing();
        break;
    }
    fault_->setFocus();
}

// The form: caption (titling the box's frame), box, grid row.
QList<FormFields<KnowledgeEntry>::Field> knowledgeFormFields()
{
    const auto box = [](const char16_t *caption, QString KnowledgeEntry::*member, int row) {
        FieldDef def{QString::fromUtf16(caption), QStringLiteral("编辑框_") + QString::fromUtf16(caption),
                       FieldKind::Text, row};
        def.framed = true;
        return FormFields<KnowledgeEntry>::Field{def, member};
    };
    return {box(u"故障问题", &KnowledgeEntry::fault, 0), box(u"故障现象", &KnowledgeEntry::symptom, 1),
            box(u"解决方式", &KnowledgeEntry::solution, 2)};
}

KnowledgeEntry KnowledgeWindow::entryFromControls() const
{
    KnowledgeEntry entry;
    form_.read(entry);
    return entry;
}

void KnowledgeWindow::store()
{
    if (mode_ == ViewMode)
        return;
    const KnowledgeEntry entry = entryFromControls();
    if (const QString problem = knowledgeEntryProblem(entry); !problem.isEmpty()) {
        Messages::warn(problem, no, this);
        return;
    }
    if (mode_ == AddMode) {
        qint64 newId = 0;
        if (!addKnowledge(session_.db, entry, &newId)) {
            Messages::show(session_.db.failureText(QStringLiteral("新增失败！")), no, MsgIcon::None, this);
            return;
        }
        Messages::show(QStringLiteral("新增成功！"), ok, MsgIcon::None, this);
        // The window stays open for the next entry.
        form_.fill({});
        fault_->setFocus();
        emit stored(newId);
        return;
    }
    if (!editSaved(session_.db, updateKnowledge(session_.db, id_, shown_, entry), QStringLiteral("修改失败！"), no, this))
        return;
    Messages::show(QStringLiteral("修改成功！"), ok, MsgIcon::None, this);
    emit stored(id_);
    accept();
}

} // namespace shopdesk
