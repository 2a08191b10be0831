#include "admin/ui/lookupwindow.h"

#include "admin/lookuptables.h"
#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/sqlshapes.h"
#include "db/ui/editsave.h"
#include "db/ui/listviews.h"
#include "inventory/ui/categorywindow.h"
#include "users/session.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shopdesk {

namespace {
const QString addCaption = u"新增"_s;
const QString changeCaption = u"修改"_s;
const QString ok = u"OK"_s;
const QString on = u"ON"_s;

// The subject a page's group names: its tab text without the padding blanks.
QString subject(const LookupPage &def) { return QString(def.tabText).remove(u' '); }

EditSave addOutcome(bool added) { return added ? EditSave::Saved : EditSave::Failed; }
} // namespace

LookupWindow::LookupWindow(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(u"综合分类管理"_s);
    setWindowTitle(u"综合分类管理"_s);
    resize(600, 620);

    upper_ = named<QTabWidget>(u"选择夹1"_s, this);
    lower_ = named<QTabWidget>(u"选择夹2"_s, this);
    pages_.reserve(lookupPages().size());
    for (const LookupPage &def : lookupPages()) {
        QWidget *page = makePage(def);
        (def.tabControl == 1 ? upper_ : lower_)->addTab(page, def.tabText);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(upper_, 1);
    layout->addWidget(lower_, 1);

    // The page is recognised by looking for the list of each record inside the widget of the tab.
    // An index of -1 has no widget, so nothing is filled.
    const auto fillCurrent = [this](QTabWidget *tabs, int index) {
        for (const PageControls &p : pages_) {
            if (tabs->widget(index) && tabs->widget(index)->findChild<QTreeView *>(p.def->listName) == p.list)
                fill(p.def->table);
        }
    };
    // Connected only after the tabs are in place, because adding the first tab already changes the
    // current index. The first fill comes from refillCurrentLists() at the end of the constructor.
    connect(upper_, &QTabWidget::currentChanged, this, [this, fillCurrent](int i) { fillCurrent(upper_, i); });
    connect(lower_, &QTabWidget::currentChanged, this, [this, fillCurrent](int i) { fillCurrent(lower_, i); });
    // A click on the tab already shown reads its list again.
    connect(upper_, &QTabWidget::tabBarClicked, this, [this, fillCurrent](int i) {
        if (i == upper_->currentIndex())
            fillCurrent(upper_, i);
    });
    connect(lower_, &QTabWidget::tabBarClicked, this, [this, fillCurrent](int i) {
        if (i == lower_->currentIndex())
            fillCurrent(lower_, i);
    });

    dropControlCharactersInWindow(this);
    refillCurrentLists();
}

QWidget *LookupWindow::makePage(const LookupPage &def)
{
    PageControls p;
    // The record points to the entry and does not copy it, so the entries of lookupPages() have to
    // outlive the window.
    p.def = &def;
    auto *page = new QWidget;
    auto *outer = new QGroupBox(subject(def) + u"（双击名称修改）"_s, page);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    pageLayout->addWidget(outer);

    p.model = new RecordTableModel(this);
    QList<ListColumn> columns;
    const QStringList sources = listedLookupColumns(def);
    for (int c = 0; c < def.columns.size(); ++c) {
        // value() gives an empty source when there are fewer sources than columns, where a plain
        // index would run past the end.
        ListColumn col{def.columns[c].header, def.columns[c].width, sources.value(c)};
        // The ID and the supplier / category numbers are numbers.
        if (c == 0 || (c == 2 && (def.table == supplierTable || def.table == categoryTable)))
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns << col;
    }
    p.model->setColumns(columns);
    p.list = makeReportList(def.listName, p.model, outer);

    auto *edit = new QGroupBox(u"新增/修改"_s, outer);
    auto *form = new QFormLayout(edit);
    p.name = named<QLineEdit>(def.nameField, edit);
    p.note = named<QLineEdit>(def.noteField, edit);
    // A limit of 0 or less leaves the box at its default length. Passing 0 on to setMaxLength()
    // would let nothing be typed.
    const int nameLimit = lookupTextLimit(def.table, def.nameColumn);
    const int noteLimit = lookupTextLimit(def.table, def.noteColumn);
    if (nameLimit > 0)
        p.name->setMaxLength(nameLimit);
    if (noteLimit > 0)
        p.note->setMaxLength(noteLimit);
    const bool categories = def.table == categoryTable;
    addFormRow(form, categories ? u"分类名称："_s : u"名称："_s, p.name);
    addFormRow(form, categories ? u"数值："_s : u"备注："_s, p.note);
    if (def.noteColumn.isEmpty()) {
        // A table without a note (客户类型): only the name is kept.
        form->labelForField(p.note)->hide();
        // The box is hidden and not left out, so editRow(), finishStore() and the store methods
        // can use p.note on every page without a null check.
        p.note->hide();
    }
    p.button = named<QPushButton>(def.button, addCaption, edit);
    // A dialog presses an auto-default button on Enter, which would store while the user only
    // wants to move from the name to the note.
    p.button->setAutoDefault(false);
    form->addRow(QString(), p.button);

    auto *row = new QHBoxLayout(outer);
    row->addWidget(p.list, 1);
    row->addWidget(edit);

    // The handlers capture the table name and look the record up when they run. The local p is
    // copied into pages_ at the end, so a reference to it would dangle.
    const QString table = def.table;
    connect(p.list, &QTreeView::doubleClicked, this, [this, table](const QModelIndex &index) {
        if (PageControls *c = controls(table); c && index.isValid())
            editRow(*c, index.row());
    });
    connect(p.button, &QPushButton::clicked, this, [this, table] { store(table); });
    // Enter in the name moves on to the note; Enter in the note stores.
    if (def.noteColumn.isEmpty())
        connect(p.name, &QLineEdit::returnPressed, p.button, &QPushButton::click);
    else
        connect(p.name, &QLineEdit::returnPressed, p.note, qOverload<>(&QWidget::setFocus));
    connect(p.note, &QLineEdit::returnPressed, p.button, &QPushButton::click);
    pages_.append(p);
    return page;
}

LookupWindow::PageControls *LookupWindow::controls(const QString &table)
{
    // The returned pointer leads into pages_, which grows only while the constructor runs, so it
    // stays valid for the rest of the window's life.
    for (PageControls &p : pages_) {
        if (p.def->table == table)
            return &p;
    }
    return nullptr;
}

const LookupWindow::PageControls *LookupWindow::controls(const QString &table) const
{
    return const_cast<LookupWindow *>(this)->controls(table);
}

RecordTableModel *LookupWindow::model(const QString &table) const
{
    // The result is null for a table that has no page.
    const PageControls *p = controls(table);
    return p ? p->model : nullptr;
}

QTreeView *LookupWindow::list(const QString &table) const
{
    const PageControls *p = controls(table);
    return p ? p->list : nullptr;
}

void LookupWindow::fill(const QString &table)
{
    PageControls *p = controls(table);
    if (!p)
        return;
    RecordSet rs(session_.db);
    // The query asks for the same columns that makePage() gave the model as sources, so both must
    // keep using listedLookupColumns().
    rs.openQuery(Sql::selectAll(table, listedLookupColumns(*p->def)));
    reportUnlessFilled(p->model->fill(rs), this);
    if (table == categoryTable)
        showNextCategoryNumber();
}

void LookupWindow::showNextCategoryNumber()
{
    PageControls *p = controls(categoryTable);
    // A loaded category keeps its own number in the box. The next number is offered only while no
    // row is loaded.
    if (p && p->editingId == 0)
        p->note->setText(QString::number(nextLookupNumber(session_.db, categoryTable)));
}

void LookupWindow::refillCurrentLists()
{
    // Each tab control has at most one current page, so this reads up to two lists. The others are
    // read when their tab is shown.
    for (QTabWidget *tabs : {upper_, lower_}) {
        QWidget *current = tabs->currentWidget();
        for (const PageControls &p : pages_) {
            if (current && current->isAncestorOf(p.list))
                fill(p.def->table);
        }
    }
}

void LookupWindow::editRow(PageControls &page, int row)
{
    const bool supplier = page.def->table == supplierTable;
    page.editingId = page.model->text(row, 0).toLongLong();
    page.name->setText(page.model->text(row, 1));
    // A supplier's note is its last column; its number is never edited here.
    page.note->setText(page.def->noteColumn.isEmpty() ? QString() : page.model->text(row, supplier ? 3 : 2));
    page.editingShown = {page.name->text(), page.note->text()};
    page.button->setText(changeCaption);
    if (page.def->table == categoryTable)
        setReadOnlyLook(page.note, true);
    page.name->setFocus();
}

void LookupWindow::store(const QString &table)
{
    PageControls *p = controls(table);
    if (!p)
        return;
    if (table == categoryTable)
        openCategoryWindow();
    else if (table == supplierTable)
        storeSupplier(*p);
    else
        storeGeneric(*p);
}

void LookupWindow::openCategoryWindow()
{
    auto *window = new CategoryWindow(session_, this);
    // open() returns at once, so the window has to be on the heap; this dialog is its parent.
    window->open();
}

void LookupWindow::storeGeneric(PageControls &page)
{
    const QString name = page.name->text();
    if (name.isEmpty()) {
        Messages::warn(emptyNameMessage(*page.def), on, this);
        page.name->setFocus();
        return;
    }
    const bool adding = page.editingId == 0;
    const qint64 id = page.editingId;
    const EditSave saved = adding ? addOutcome(addLookupRow(session_.db, *page.def, name, page.note->text()))
                                  : changeLookupRow(session_.db, *page.def, id, page.editingShown,
                                                    {name, page.note->text()});
    if (reportStore(adding, saved))
        finishStore(page, adding ? session_.db.lastInsertId() : id);
}

void LookupWindow::storeSupplier(PageControls &page)
{
    const QString name = page.name->text();
    if (name.isEmpty()) {
        Messages::warn(u"货商名称不能为空！"_s, on, this);
        page.name->setFocus();
        return;
    }
    const bool adding = page.editingId == 0;
    const qint64 id = page.editingId;
    const EditSave saved = adding ? addOutcome(addSupplier(session_.db, name, page.note->text()))
                                  : changeSupplier(session_.db, id, page.editingShown, {name, page.note->text()});
    if (!reportStore(adding, saved)) {
        fill(supplierTable);
        return;
    }
    finishStore(page, adding ? session_.db.lastInsertId() : id);
}

bool LookupWindow::reportStore(bool adding, EditSave saved)
{
    if (!editSaved(session_.db, saved, adding ? u"新增失败！"_s : u"修改失败！"_s, on, this))
        return false;
    Messages::show(adding ? u"新增成功！"_s : u"修改成功！"_s, ok, MsgIcon::None, this);
    return true;
}

void LookupWindow::finishStore(PageControls &page, qint64 storedId)
{
    page.name->clear();
    page.note->clear();
    page.editingId = 0;
    page.button->setText(addCaption);
    // Refilling comes before selectId(), since a row just added is not in the model until the list
    // has been read again.
    refillCurrentLists();
    // This reads the supplier list even when its page is not in front, which refillCurrentLists()
    // would leave out.
    if (page.def->table == supplierTable)
        fill(supplierTable);
    // The row just stored stays in view and selected.
    selectId(page, storedId);
    page.name->setFocus();
}

void LookupWindow::selectId(PageControls &page, qint64 id)
{
    // IDs are compared as numbers. If the ID is not in the list, the selection is left alone.
    for (int r = 0; r < page.model->rowCount(); ++r) {
        if (page.model->text(r, 0).toLongLong() == id) {
            const QModelIndex index = page.model->index(r, 0);
            page.list->setCurrentIndex(index);
            page.list->scrollTo(index);
            return;
        }
    }
}

} // namespace shopdesk
