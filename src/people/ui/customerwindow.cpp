/*
 * Builds the dialog that adds, edits or views one customer, with the boxes and combos described by
 * the table in customerFormFields. The constructor creates the controls, loads combo entries and,
 * outside add mode, reads the row by ID and pours it into the form. Saving runs the other way:
 * store reads the controls into a Customer, checks it and hands over to storeNew or storeEdit,
 * which write the row, report the result, emit stored and close. A refused check or a failed write
 * leaves the window open with what was typed.
 */
#include "people/ui/customerwindow.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/messages.h"
#include "common/pinyin.h"
#include "common/textinput.h"
#include "common/ui/formfields.h"
#include "common/ui/formkeys.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/photobox.h"
#include "db/tablenames.h"
#include "db/ui/editsave.h"
#include "users/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString ok = QStringLiteral("OK");
const QString no = QStringLiteral("NO");
const QString failed = QStringLiteral("添加失败");

// Where each profile combo takes its entries from.
struct ComboSource {
    // One member pointer serves to find the combo in the form; the table name is held by address,
    // so its text is read when fillCombos runs and not during static initialisation.
    QString Customer::*field;
    const QString *table;
    const char16_t *column;
};
// The sex combo is absent because its two entries are fixed in fillCombos. As an example of a row,
// the type combo lists column 类型名称 of Table::customerTypes.
const ComboSource profileSources[] = {
    {&Customer::temperament, &Table::temperaments, u"性格"}, {&Customer::education, &Table::educations, u"学历"},
    {&Customer::religion, &Table::religions, u"信仰"},       {&Customer::type, &Table::customerTypes, u"类型名称"},
    {&Customer::income, &Table::incomes, u"收入"},           {&Customer::habits, &Table::habits, u"嗜好"},
};
} // namespace

// The order matters: controls must exist before they are set, and combo entries must be loaded
// before form_.fill selects among them. View mode skips the entries because read-only boxes stand
// in for the combos there.
CustomerWindow::CustomerWindow(Session &session, Mode mode, qint64 customerId, QWidget *parent)
    : QDialog(parent), session_(session), mode_(mode), id_(customerId)
{
    setObjectName(QStringLiteral("客户信息"));
    // The window deletes itself on closing, so it must be created with new, and a holder needs a
    // guarded pointer such as the page's QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    dropControlCharactersInWindow(this);

    // Kept as a member because storeNew passes this proposal along with the customer, whose own
    // number may differ by then: the 编号 box can be edited. In the other modes form_.fill replaces
    // the text with the stored number.
    proposed_ = proposeCustomerNumber(session_.settings);
    number_->setText(proposed_.number);
    if (mode_ != ViewMode)
        fillCombos();

    switch (mode_) {
    case AddMode:
        setWindowTitle(QStringLiteral("客户信息新增"));
        save_->setText(QStringLiteral("新增"));
        break;
    case EditMode:
        setWindowTitle(QStringLiteral("客户信息修改"));
        save_->setText(QStringLiteral("编辑"));
        break;
    case ViewMode:
        setWindowTitle(QStringLiteral("客户信息查看"));
        enterViewMode();
        break;
    }
    if (mode_ != AddMode) {
        // By ID: the row the grid shows, even when two rows share a number.
        shown_ = readCustomer(session_.db, id_);
        // Tests whether a row was read, not whether its fields hold anything. Without a row shown_
        // stays empty, and storeEdit relies on that.
        if (const std::optional<Customer> &c = shown_) {
            // The stored initials stand, not those the name would give.
            const QSignalBlocker keepInitials(name_);
            form_.fill(*c);
            photo_->setPicture(c->photo);
            addedLabel_->setText(QStringLiteral(" 加入时间：") + c->added);
        }
    }
    name_->setFocus();
}

// The form: role (the caption is the role and a colon, the box
// "编辑框_" and the role), member, grid row and column pair, span. The table
// lists the boxes, then the combos, each with the read-only box view mode
// shows in its place; Tab and Enter go by the grid's rows.
QList<FormFields<Customer>::Field> customerFormFields()
{
    using Field = FormFields<Customer>::Field;
    // For the role 编号 these two helpers give the caption 编号： and the object name 编辑框_编号.
    const auto caption = [](const char16_t *role) { return QString::fromUtf16(role) + u'：'; };
    const auto box = [](const char16_t *role) { return QStringLiteral("编辑框_") + QString::fromUtf16(role); };
    // The fields hasRequiredFields asks for.
    const auto required = [](QString Customer::*member) {
        // Compared by member pointer, so both line and combo get the mark from one place. It must
        // agree with hasRequiredFields: that function decides whether a save goes on, while this
        // mark decides which boxes the message names.
        return member == &Customer::name || member == &Customer::sex || member == &Customer::type ||
               member == &Customer::mobile || member == &Customer::phone || member == &Customer::address;
    };
    const auto line = [&](const char16_t *role, QString Customer::*member, int row, int pair, int span = 1) {
        FieldDef def{caption(role), box(role), FieldKind::Line, row, pair, span};
        def.required = required(member);
        return Field{def, member};
    };
    const auto combo = [&](const char16_t *role, QString Customer::*member, int row, int pair,
                           FieldKind kind = FieldKind::Combo) {
        FieldDef def{caption(role), QStringLiteral("组合框_") + QString::fromUtf16(role), kind, row, pair};
        def.viewBoxName = box(role);
        def.required = required(member);
        return Field{def, member};
    };
    // Row and pair place a field, not its position in this list: 性别 comes after 备注 here but sits
    // in row 2 beside 年龄. No two fields may share a row and pair, and 住址 and 备注 use span 3 to take
    // their whole row.
    return {line(u"编号", &Customer::number, 0, 0),
            line(u"姓名", &Customer::name, 0, 1),
            line(u"首拼", &Customer::initials, 1, 0),
            line(u"英文名", &Customer::english, 1, 1),
            line(u"年龄", &Customer::age, 2, 0),
            line(u"单位", &Customer::company, 6, 0),
            line(u"职位", &Customer::position, 6, 1),
            line(u"手机", &Customer::mobile, 7, 0),
            line(u"座机", &Customer::phone, 7, 1),
            line(u"主页", &Customer::homepage, 8, 0),
            line(u"邮箱", &Customer::email, 8, 1),
            line(u"身份证", &Customer::idCard, 9, 0),
            line(u"故乡", &Customer::hometown, 9, 1),
            line(u"住址", &Customer::address, 10, 0, 3),
            line(u"备注", &Customer::note, 11, 0, 3),
            combo(u"性别", &Customer::sex, 2, 1),
            combo(u"性格", &Customer::temperament, 3, 0),
            combo(u"学历", &Customer::education, 3, 1),
            combo(u"信仰", &Customer::religion, 4, 0),
            // A new database has no customer types, while a type is
            // required: a typed type is accepted.
            combo(u"类型", &Customer::type, 4, 1, FieldKind::EditableCombo),
            combo(u"收入", &Customer::income, 5, 0),
            combo(u"嗜好", &Customer::habits, 5, 1)};
}

// form_.build has to run first, since the control lookups after it return the widgets it made.
void CustomerWindow::buildControls()
{
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(5);
    form_.build(form, this);
    number_ = form_.control<QLineEdit>(&Customer::number);
    name_ = form_.control<QLineEdit>(&Customer::name);
    initials_ = form_.control<QLineEdit>(&Customer::initials);
    // Columns 1 and 3 hold the boxes of the two pairs, so they share the spare width while the
    // captions keep theirs.
    for (int c : {1, 3}) {
        form->setColumnStretch(c, 1);
        form->setColumnMinimumWidth(c, 150);
    }

    PhotoBoxSetup setup;
    setup.pictureName = QStringLiteral("图片框_头像");
    setup.uploadName = QStringLiteral("按钮1_上传照片");
    setup.uploadCaption = QStringLiteral("上传照片");
    setup.pictureSize = QSize(140, 170);
    photo_ = new PhotoBox(this, setup);
    photo_->setObjectName(QStringLiteral("外形框_头像"));
    addedLabel_ = named<QLabel>(QStringLiteral("标签_加入时间"), this);
    addedLabel_->hide();
    auto *photoColumn = new QVBoxLayout;
    photoColumn->addWidget(photo_);
    photoColumn->addWidget(addedLabel_);
    photoColumn->addStretch(1);

    save_ = named<QPushButton>(QStringLiteral("按钮1_新增"), QStringLiteral("新增"), this);
    close_ = named<QPushButton>(QStringLiteral("按钮1_关闭"), QStringLiteral("关闭"), this);
    // Push buttons in a QDialog are auto-default; without this, Enter could press the close button
    // and drop the input.
    close_->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(close_);

    auto *body = new QHBoxLayout;
    body->addLayout(form, 1);
    body->addSpacing(8);
    body->addLayout(photoColumn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    // Enter moves on box by box; it saves only from the note, the last box.
    followGridOrder(form, save_);

    // Each change of the name rewrites the initials, so initials typed by hand last until the name
    // changes again. textChanged also fires for setText, which is why the constructor blocks the
    // signal while it fills in a stored row.
    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString &name) { initials_->setText(pinyinInitials(name)); });
    connect(save_, &QPushButton::clicked, this, &CustomerWindow::store);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void CustomerWindow::fillCombos()
{
    auto *sex = form_.control<QComboBox>(&Customer::sex);
    sex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // Adding entries to an empty combo selects the first one. Going back to -1 leaves the box
    // blank, so a customer is not stored as 男 just because nobody chose.
    sex->setCurrentIndex(-1);
    for (const ComboSource &source : profileSources) {
        auto *combo = form_.control<QComboBox>(source.field);
        combo->addItems(lookupTexts(session_.db, *source.table, QString::fromUtf16(source.column)));
        combo->setCurrentIndex(-1);
    }
}

// Hides whatever could change the customer; store also refuses this mode, so hiding the button is
// not the only barrier.
void CustomerWindow::enterViewMode()
{
    save_->hide();
    photo_->uploadButton()->hide();
    photo_->cameraButton()->hide();
    photo_->shootButton()->hide();
    form_.showForViewing();
    addedLabel_->show();
}

// The form has no box for the date added, so c.added keeps its default here and storeNew sets it.
Customer CustomerWindow::customerFromControls() const
{
    Customer c;
    form_.read(c);
    // As in every other window, a paste does not bring tabs, line breaks or
    // NULs into a one-line field.
    for (const CustomerTextColumn &col : customerTextColumns())
        c.*col.field = withoutControlCharacters(c.*col.field);
    c.photo = photo_->picture();
    return c;
}

// Missing fields are reported before faulty texts, and each refusal returns with the window still
// open. Past the first test the mode is add or edit, so the else at the end means edit.
void CustomerWindow::store()
{
    if (mode_ == ViewMode)
        return;
    const Customer c = customerFromControls();
    if (!hasRequiredFields(c)) {
        // The form's own message first, then every empty box by name; the
        // cursor goes to the first of them.
        const FormFields<Customer>::Missing missing = form_.missingRequired();
        Messages::show(missingFieldsText(requiredFieldsMessage, missing.captions), no, MsgIcon::None, this);
        if (missing.first)
            missing.first->setFocus();
        return;
    }
    // An empty text means no problem was found; otherwise the text itself is the message.
    if (const QString problem = customerTextProblem(c); !problem.isEmpty()) {
        Messages::show(problem, no, MsgIcon::None, this);
        return;
    }
    if (mode_ == AddMode)
        storeNew();
    else
        storeEdit();
}

void CustomerWindow::storeNew()
{
    Customer c = customerFromControls();
    // The date is that of the save, not of the opening, so a window left open past midnight stores
    // the new day.
    c.added = dateText(Clock::today());
    // The result has two parts: stored tells whether the row was written, counted whether the
    // settings were. If only counted is false the customer exists, so success is still reported,
    // followed by the settings message.
    const NumberedSave numbering = addNumberedCustomer(session_.db, session_.settings, c, proposed_.number);
    if (!numbering.stored) {
        Messages::show(session_.db.failureText(failed), no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("添加成功"), ok, MsgIcon::None, this);
    if (!numbering.counted)
        Messages::show(Settings::writeFailureText(), no, MsgIcon::None, this);
    emit stored();
    accept();
}

// With a row read, updateCustomer gets both the old row and the new values. Without one,
// EditSave::Changed is reported and the database is not written; shown_ is dereferenced only when
// it holds a row.
void CustomerWindow::storeEdit()
{
    // A row gone before the window opened shows nothing to save over.
    const EditSave saved = shown_ ? updateCustomer(session_.db, *shown_, customerFromControls()) : EditSave::Changed;
    // A false result ends the save before the success message, leaving the window and its input in
    // place for another try.
    if (!editSaved(session_.db, saved, failed, no, this))
        return;
    Messages::show(QStringLiteral("修改成功"), ok, MsgIcon::None, this);
    emit stored();
    accept();
}

} // namespace shopdesk
