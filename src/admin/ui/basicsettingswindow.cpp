/*
 * Shows the settings on three tabs and writes them back one tab at a time. The field lists for
 * system, network, document and print settings drive building, loading and saving alike, and a
 * control's object name is the link between a box and its settings key. The constructor makes the
 * pages first and then calls load, which looks the boxes up by name among the window's children.
 * Each apply slot collects fields with their texts, writes them in one call and passes the result
 * to finish, which closes the window on success.
 */
#include "admin/ui/basicsettingswindow.h"

#include "admin/basicsettings.h"
#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/tillreceipt.h"
#include "common/ui/lineboxes.h"
#include "config/printsettings.h"
#include "config/settings.h"
#include "users/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shopdesk {

namespace {
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = named<QPushButton>(name, caption, parent);
    // Otherwise Enter in a line edit could press an auto-default button of the dialog and so save
    // or close it.
    b->setAutoDefault(false);
    return b;
}

// The page's apply button and its close button on one row.
QHBoxLayout *buttonRow(QPushButton *apply, QPushButton *close)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(apply);
    row->addWidget(close);
    return row;
}
} // namespace

BasicSettingsWindow::BasicSettingsWindow(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(u"基本设置"_s);
    setWindowTitle(u"基本设置"_s);

    tabs_ = named<QTabWidget>(u"选择夹1"_s, this);
    // A page is made without a parent and joins the window only through addTab, so box() finds its
    // controls only from then on.
    tabs_->addTab(makeSystemPage(), u"基本设置"_s);
    tabs_->addTab(makeDocumentPage(), u"单据设置"_s);
    tabs_->addTab(makePrintPage(), u"打印设置"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(tabs_);

    dropControlCharactersInWindow(this);
    load();
}

// Gives null when no line edit has that name. The driver field is such a case, being a combo box,
// so loops over networkFields have to test for null or leave it out.
QLineEdit *BasicSettingsWindow::box(const QString &name) const { return findChild<QLineEdit *>(name); }

QWidget *BasicSettingsWindow::makeSystemPage()
{
    auto *page = new QWidget;
    auto *group = new QGroupBox(u"系统设置"_s, page);
    auto *grid = new QGridLayout(group);
    int row = 0;
    const auto addField = [&](const SettingField &f, int pair, int columns) {
        addFormRow(grid, row, pair, f.caption, named<QLineEdit>(f.control, group), columns);
    };
    // Two columns of short fields, then the long ones across.
    const QList<SettingField> &fields = systemFields();
    // Picked by control name, so a field renamed in systemFields but not here would move to the
    // long rows below.
    const QStringList shortFields{u"编辑框_库存不足"_s, u"编辑框_库存业显示"_s, u"编辑框_业务超时"_s,
                                  u"编辑框_库存预览"_s};
    int pair = 0;
    for (const SettingField &f : fields) {
        if (!shortFields.contains(f.control))
            continue;
        addField(f, pair, 1);
        // The pair switches between left and right, and the row advances after the right one: four
        // fields land at (0,0), (0,1), (1,0) and (1,1), leaving row at 2 for the long fields.
        pair = 1 - pair;
        if (pair == 0)
            ++row;
    }
    for (const SettingField &f : fields) {
        // The two path fields are left out because they need a button beside the box and are added
        // below.
        if (shortFields.contains(f.control) || f.control == u"编辑框_备份路径"_s || f.control == u"编辑框_导航路径"_s)
            continue;
        addField(f, 0, 3);
        ++row;
    }
    // The outer loop fixes the order, backup path before picture, whatever their order in
    // systemFields. A control missing from that list simply gets no row.
    for (const auto &[control, buttonName] : {std::pair{u"编辑框_备份路径"_s, u"按钮2"_s},
                                              std::pair{u"编辑框_导航路径"_s, u"按钮1"_s}}) {
        for (const SettingField &f : fields) {
            if (f.control != control)
                continue;
            auto *edit = named<QLineEdit>(f.control, group);
            // The box and its button share one container, so that the pair takes a single grid
            // cell like other fields.
            auto *cell = new QWidget(group);
            auto *cellRow = new QHBoxLayout(cell);
            cellRow->setContentsMargins(0, 0, 0, 0);
            cellRow->addWidget(edit, 1);
            auto *set = button(buttonName, u"设置"_s, cell);
            cellRow->addWidget(set);
            addFormRow(grid, row, 0, f.caption, cell, 3);
            ++row;
            connect(set, &QPushButton::clicked, this,
                    buttonName == u"按钮2"_s ? &BasicSettingsWindow::chooseBackupFolder
                                             : &BasicSettingsWindow::chooseNavigationPicture);
        }
    }

    // Standalone or network mode, and how network mode reaches its server.
    auto *mode = new QGroupBox(u"运行方式"_s, page);
    auto *modeGrid = new QGridLayout(mode);
    standalone_ = named<QRadioButton>(u"单选框_单机版"_s, u"单机版"_s, mode);
    network_ = named<QRadioButton>(u"单选框_网络版"_s, u"网络版"_s, mode);
    // Checked by the program only: "any other value" leaves both unchecked.
    standalone_->setAutoExclusive(false);
    network_->setAutoExclusive(false);
    modeGrid->addWidget(standalone_, 0, 0);
    modeGrid->addWidget(network_, 0, 1);
    addFormRow(modeGrid, 1, 0, serverNameField().caption, named<QLineEdit>(serverNameField().control, mode));
    addFormRow(modeGrid, 1, 1, databaseNameField().caption, named<QLineEdit>(databaseNameField().control, mode));
    // networkFields is addressed by position here: the driver first, then two plain boxes, then
    // the one that hides its text. Reordering that list would mix up the controls.
    driver_ = named<QComboBox>(networkFields().at(0).control, mode);
    // A value in the settings that is not one of the two offered can still be shown and kept.
    driver_->setEditable(true);
    driver_->addItems({u"sqlserver"_s, u"postgresql"_s});
    addFormRow(modeGrid, 2, 0, networkFields().at(0).caption, driver_);
    addFormRow(modeGrid, 2, 1, networkFields().at(1).caption, named<QLineEdit>(networkFields().at(1).control, mode));
    addFormRow(modeGrid, 3, 0, networkFields().at(2).caption, named<QLineEdit>(networkFields().at(2).control, mode));
    auto *password = named<QLineEdit>(networkFields().at(3).control, mode);
    password->setEchoMode(QLineEdit::Password);
    addFormRow(modeGrid, 3, 1, networkFields().at(3).caption, password);
    // clicked comes from the user and not from setChecked, so setNetworkMode does not call itself.
    // It also checks the button again when a click on an already checked one has just unchecked
    // it, which can happen without auto-exclusion.
    connect(standalone_, &QRadioButton::clicked, this, [this] { setNetworkMode(false); });
    connect(network_, &QRadioButton::clicked, this, [this] { setNetworkMode(true); });

    auto *apply = button(u"按钮_应用"_s, u"应用"_s, page);
    auto *close = button(u"按钮_关闭"_s, u"关闭"_s, page);
    connect(apply, &QPushButton::clicked, this, &BasicSettingsWindow::applySystem);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(mode);
    layout->addStretch(1);
    layout->addLayout(buttonRow(apply, close));
    return page;
}

QWidget *BasicSettingsWindow::makeDocumentPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout;
    int index = 0;
    for (const DocumentGroup &g : documentGroups()) {
        auto *group = new QGroupBox(g.caption, page);
        auto *form = new QGridLayout(group);
        int row = 0;
        // The row counter goes on into the title row below, which therefore follows the last field
        // of the group.
        for (const SettingField &f : g.fields)
            addFormRow(form, row++, 0, f.caption, named<QLineEdit>(f.control, group));
        if (!g.printTitleControl.isEmpty()) {
            // Shown as in the layout clerks know; no key holds it.
            auto *title = named<QLineEdit>(g.printTitleControl, group);
            // It is not among the group's fields, so neither load nor applyDocuments touches it.
            title->setEnabled(false);
            addFormRow(form, row++, 0, u"打印标题："_s, title);
        }
        // Three groups to a row: the fifth has index 4 and goes to row 1, column 1.
        grid->addWidget(group, index / 3, index % 3, Qt::AlignTop);
        ++index;
    }
    auto *apply = button(u"按钮_应用单据"_s, u"应用单据"_s, page);
    auto *close = button(u"按钮_关闭2"_s, u"关闭"_s, page);
    connect(apply, &QPushButton::clicked, this, &BasicSettingsWindow::applyDocuments);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttonRow(apply, close));
    return page;
}

QWidget *BasicSettingsWindow::makePrintPage()
{
    auto *page = new QWidget;
    auto *group = new QGroupBox(u"打印设置"_s, page);
    auto *grid = new QGridLayout(group);
    int i = 0;
    for (const SettingField &f : printFields()) {
        // Two fields to a row, so field 3 goes to row 1 on the right.
        addFormRow(grid, i / 2, i % 2, f.caption, named<QLineEdit>(f.control, group));
        ++i;
    }
    // Rounded up, so that an odd last field keeps its row to itself: 7 fields fill rows 0 to 3 and
    // the combo boxes start at row 4.
    const int row = (i + 1) / 2;
    paper_ = named<QComboBox>(u"组合框_纸张类型"_s, group);
    paper_->setEditable(true);
    paper_->addItems(paperTypes());
    addFormRow(grid, row, 0, u"纸张类型："_s, paper_);
    pageNumber_ = named<QComboBox>(u"组合框_页号位置"_s, group);
    // This list is not editable, because the position in it is what gets stored.
    pageNumber_->addItems(pageNumberPositions());
    addFormRow(grid, row, 1, u"页号位置："_s, pageNumber_);
    salesFormat_ = named<QComboBox>(u"组合框_销售单格式"_s, group);
    salesFormat_->addItems({receiptFormatForm, receiptFormat58, receiptFormat80});
    addFormRow(grid, row + 1, 0, u"销售单："_s, salesFormat_);

    auto *apply = button(u"按钮_应用打印"_s, u"应用打印"_s, page);
    auto *close = button(u"按钮_关闭3"_s, u"关闭"_s, page);
    connect(apply, &QPushButton::clicked, this, &BasicSettingsWindow::applyPrinting);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addLayout(buttonRow(apply, close));
    return page;
}

void BasicSettingsWindow::load()
{
    const Settings &s = session_.settings;
    const auto loadField = [this, &s](const SettingField &f) {
        // Fields shown in something other than a line edit are passed over here and set separately
        // below.
        if (QLineEdit *edit = box(f.control))
            edit->setText(s.read(f.section, f.key));
    };
    for (const SettingField &f : systemFields())
        loadField(f);
    // Only an empty path is replaced. The default then stands in the box like typed text and is
    // stored by the next applySystem.
    if (box(u"编辑框_备份路径"_s)->text().isEmpty())
        box(u"编辑框_备份路径"_s)->setText(defaultBackupFolder(session_.runDirectory()));
    loadField(serverNameField());
    loadField(databaseNameField());
    for (const SettingField &f : networkFields())
        loadField(f);
    // The loop above skipped the driver, so its combo box is filled here.
    driver_->setCurrentText(s.read(networkFields().at(0).section, networkFields().at(0).key));
    // "1" is standalone and "2" is network, the same values applySystem writes. Anything else
    // leaves both buttons unchecked and the server fields enabled.
    const QString mode = s.read(u"系统配置"_s, u"Server"_s);
    if (mode == u"1"_s)
        setNetworkMode(false);
    else if (mode == u"2"_s)
        setNetworkMode(true);

    for (const DocumentGroup &g : documentGroups()) {
        for (const SettingField &f : g.fields)
            loadField(f);
    }

    for (const SettingField &f : printFields())
        loadField(f);
    paper_->setCurrentText(s.read(printSection, u"纸张类型"_s));
    // An unknown format is not found and gives -1, which is raised to 0, the first entry.
    salesFormat_->setCurrentIndex(qMax(0, salesFormat_->findText(salesPrintFormat(s))));
    bool isNumber = false;
    const int position = s.read(printSection, u"页号位置"_s).toInt(&isNumber);
    // Text that is no number, or a number outside the list, leaves the first entry chosen. With 3
    // entries, 0 to 2 are accepted.
    if (isNumber && position >= 0 && position < pageNumber_->count())
        pageNumber_->setCurrentIndex(position);
}

// Both buttons are set explicitly because they do not exclude each other by themselves. The server
// fields can be edited in network mode only, but keep their text when disabled.
void BasicSettingsWindow::setNetworkMode(bool network)
{
    standalone_->setChecked(!network);
    network_->setChecked(network);
    // The driver is added by hand, since the loop below finds line edits only.
    QList<QWidget *> serverFields{box(serverNameField().control), box(databaseNameField().control), driver_};
    for (const SettingField &f : networkFields()) {
        if (QLineEdit *edit = box(f.control))
            serverFields << edit;
    }
    for (QWidget *w : serverFields)
        w->setEnabled(network);
}

// Puts the default folder for the run directory over whatever the box holds. It reaches the
// settings only through applySystem.
void BasicSettingsWindow::chooseBackupFolder()
{
    box(u"编辑框_备份路径"_s)->setText(defaultBackupFolder(session_.runDirectory()));
}

void BasicSettingsWindow::chooseNavigationPicture()
{
    const QString file = Messages::openFileName(u"选择导航图片"_s, QString(),
                                                u"图片文件 (*.jpg *.jpeg *.JPG *.JPEG *.gif *.bmp *.png)"_s, this);
    // An empty name means that the dialog was cancelled, and the box then keeps its path.
    if (!file.isEmpty())
        box(u"编辑框_导航路径"_s)->setText(file);
}

// Common end of the three apply slots. After a failed write the window stays open with the entries
// in place, so the user can try again. After a good one it closes, and what was typed on the other
// two tabs is not saved.
void BasicSettingsWindow::finish(bool written)
{
    if (!written) {
        Messages::warn(Settings::writeFailureText(), u"NO"_s, this);
        return;
    }
    accept();
}

void BasicSettingsWindow::applySystem()
{
    QList<QPair<SettingField, QString>> values;
    for (const SettingField &f : systemFields())
        values.append({f, box(f.control)->text()});
    // The first two members stay empty because no line edit holds this value; it comes from the
    // radio buttons, and only section and key are filled in.
    const SettingField server{QString(), QString(), u"系统配置"_s, u"Server"_s};
    // Standalone mode writes the mode alone, so the stored server settings remain for a later
    // return to network mode. With neither button checked, no mode is written and the stored one
    // stays.
    if (standalone_->isChecked()) {
        values.append({server, u"1"_s});
    } else if (network_->isChecked()) {
        values.append({server, u"2"_s});
        values.append({serverNameField(), box(serverNameField().control)->text()});
        values.append({databaseNameField(), box(databaseNameField().control)->text()});
        // Only the driver is trimmed, since it can be typed into the combo box; the other texts go
        // in as they stand.
        values.append({networkFields().at(0), driver_->currentText().trimmed()});
        // Starts at the second field because the first is the driver, for which box() has no line
        // edit to give.
        for (const SettingField &f : networkFields().mid(1))
            values.append({f, box(f.control)->text()});
    }
    finish(writeSettingValues(session_.settings, values));
}

// Follows the same groups and fields as makeDocumentPage, so each box it reads was made there.
void BasicSettingsWindow::applyDocuments()
{
    QList<QPair<SettingField, QString>> values;
    for (const DocumentGroup &g : documentGroups()) {
        for (const SettingField &f : g.fields)
            values.append({f, box(f.control)->text()});
    }
    finish(writeSettingValues(session_.settings, values));
}

void BasicSettingsWindow::applyPrinting()
{
    QList<QPair<SettingField, QString>> values;
    const QList<SettingField> &fields = printFields();
    // In the order the page lists them: margins and copies, paper, font and grid, page number.
    for (int i = 0; i < 5; ++i)
        values.append({fields.at(i), box(fields.at(i).control)->text()});
    values.append({SettingField{{}, {}, printSection, u"纸张类型"_s}, paper_->currentText()});
    for (int i = 5; i < fields.size(); ++i)
        values.append({fields.at(i), box(fields.at(i).control)->text()});
    // The index is stored and not the text, and load reads it back as an index, so reordering
    // pageNumberPositions would change what stored values mean.
    values.append({SettingField{{}, {}, printSection, u"页号位置"_s}, QString::number(pageNumber_->currentIndex())});
    // Stored as text, unlike the page number, so the order of the formats in the list may change.
    values.append({SettingField{{}, {}, printSection, u"销售单格式"_s}, salesFormat_->currentText()});
    finish(writeSettingValues(session_.settings, values));
}

} // namespace shopdesk
