#include "knowledge/ui/knowledgepage.h"

#include "common/messages.h"
#include "common/textinput.h"
#include "common/ui/exportlist.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/ui/listviews.h"
#include "users/session.h"
#include "users/ui/pageactions.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");
constexpr int searchTextLimit = 255;
} // namespace

KnowledgePage::KnowledgePage(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("知识库"));
    buildControls();
}

void KnowledgePage::buildControls()
{
    auto *toolbar = named<QToolBar>(QStringLiteral("工具条_知识库管理"), this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addPageActions(toolbar, session_,
                   {{QStringLiteral("增加"), QStringLiteral("增加新的知识数据"), QStringLiteral("知识库新增"),
                     [this] { addEntry(); }},
                    {QStringLiteral("编辑"), QStringLiteral("编辑已有的数据"), QStringLiteral("知识库修改"),
                     [this] { editEntry(); }},
                    {QStringLiteral("删除"), QStringLiteral("删除已有的数据"), QStringLiteral("知识库删除"),
                     [this] { deleteEntry(); }},
                    {QStringLiteral("查看"), QStringLiteral("查看知识库"), QStringLiteral("知识库查看"),
                     [this] { viewEntry(); }},
                    {QStringLiteral("导出"), QStringLiteral("导出Excel"), QString(), [this] { exportList(); }}});

    auto *bar = named<QFrame>(QStringLiteral("外形框_知识库管理"), this);
    category_ = named<QComboBox>(QStringLiteral("组合框_知识库大类"), bar);
    // The combo holds captions alone; collectionOfCaption turns the chosen one back into a
    // collection.
    category_->addItems(knowledgeCollectionCaptions());
    // The page opens on the knowledge entries.
    category_->setCurrentText(collectionCaption(KnowledgeCollection::Entries));
    searchField_ = named<QComboBox>(QStringLiteral("组合框_知识库查找"), bar);
    searchField_->addItems(knowledgeSearchCaptions());
    searchText_ = named<QLineEdit>(QStringLiteral("编辑框_知识库查找条件"), bar);
    searchText_->setFixedWidth(140);
    searchText_->setMaxLength(searchTextLimit);
    searchText_->setClearButtonEnabled(true);
    dropControlCharacters(searchText_);
    auto *go = named<QPushButton>(QStringLiteral("按钮_知识库开始"), QStringLiteral("查询"), bar);
    go->setAutoDefault(false);
    found_ = named<QLabel>(QStringLiteral("透明标签_知识库结果"), bar);
    // Reserves room for the longest fixed message plus 8 pixels, so the label need not grow when
    // that result appears.
    found_->setMinimumWidth(found_->fontMetrics().horizontalAdvance(QStringLiteral("没有找到符合条件的数据")) + 8);

    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(4);
    barRow->addStretch(1);
    barRow->addWidget(named<QLabel>(QStringLiteral("标签_查看"), QStringLiteral("查看"), bar));
    barRow->addWidget(category_);
    barRow->addSpacing(8);
    barRow->addWidget(named<QLabel>(QStringLiteral("标签_查找"), QStringLiteral("查找"), bar));
    barRow->addWidget(searchField_);
    barRow->addWidget(searchText_);
    barRow->addWidget(go);

    // The actions take a row of their own, so none folds behind an arrow.
    auto *actionRow = new QHBoxLayout;
    actionRow->addWidget(toolbar);
    actionRow->addStretch(1);
    actionRow->addWidget(found_);
    auto *topRow = new QHBoxLayout;
    topRow->addWidget(bar, 1);

    // The list starts with headers but no lines; openPage brings the first rows. The model has to
    // exist before the view is made on it.
    list_ = new RecordTableModel(this);
    list_->setColumns(knowledgeListColumns(listed_));
    view_ = makeReportList(QStringLiteral("超级列表框_知识库记录"), list_, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(actionRow);
    layout->addLayout(topRow);
    layout->addWidget(view_, 1);

    // activated fires for the user's choice, not for setCurrentText, so showEntriesAfterChange can
    // set the combo without starting a second listing.
    connect(category_, &QComboBox::activated, this, &KnowledgePage::categoryChosen);
    connect(go, &QPushButton::clicked, this, &KnowledgePage::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &KnowledgePage::search);
}

// Runs a listing and brings headers, rows, result text and listed_ to the same collection. When
// reading fails the list is emptied rather than left with part of the rows.
void KnowledgePage::fill(KnowledgeCollection collection, const Statement &statement)
{
    // Set before the query, so even after a failure listed_ matches the headers.
    listed_ = collection;
    list_->setColumns(knowledgeListColumns(collection));
    RecordSet rs(session_.db);
    const bool filled = rs.openQuery(statement) && list_->fill(rs);
    if (!filled)
        list_->clear();
    // Three outcomes: no text after a failed read, the number of lines, or a note that nothing
    // matched. This keeps a failure from looking like an empty result.
    found_->setText(!filled ? QString()
                    : list_->rowCount() > 0 ? QStringLiteral("共 %1 条").arg(list_->rowCount())
                                            : QStringLiteral("没有找到符合条件的数据"));
    reportUnlessFilled(filled, this);
}

// Lists the whole collection chosen in the combo, or the entries if its caption is unknown. The
// text in the search box stays, but it is not applied.
void KnowledgePage::openPage()
{
    const KnowledgeCollection collection =
        collectionOfCaption(category_->currentText()).value_or(KnowledgeCollection::Entries);
    // Forgotten here, or showEntriesAfterChange would bring back a search that the list no longer
    // shows.
    searchedCaption_.clear();
    searchedText_.clear();
    fill(collection, knowledgeListStatement(session_.db.dialect(), collection));
}

// Changing the category therefore also ends a running search.
void KnowledgePage::categoryChosen() { openPage(); }

void KnowledgePage::search()
{
    // A pasted control character would only make the search fail.
    const QString typed = withoutControlCharacters(searchText_->text());
    if (typed.isEmpty()) {
        // Nothing to look for: no lines rather than every line.
        list_->clear();
        found_->setText(QStringLiteral("请输入查找条件"));
        return;
    }
    const KnowledgeCollection collection =
        collectionOfCaption(category_->currentText()).value_or(KnowledgeCollection::Entries);
    // Kept apart from the controls: a later listing repeats the search that was made, not what has
    // been typed since.
    searchedCaption_ = searchField_->currentText();
    searchedText_ = typed;
    fill(collection, knowledgeListStatement(session_.db.dialect(), collection, searchedCaption_, searchedText_));
}

// Row of the first selected line, or -1 when none is selected. Callers use it directly as a row of
// list_.
int KnowledgePage::selectedRow() const
{
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void KnowledgePage::selectRow(int row) { selectListRow(view_, row); }

// Lists the entries again and selects the line with this ID. If it is not there, because it was
// deleted or no longer matches the search, the line at rowIfGone is taken.
void KnowledgePage::showEntriesAfterChange(qint64 id, int rowIfGone)
{
    // The list and the category combo agree: changes are made to the
    // entries, so the entries are what is shown afterwards.
    const bool keepSearch = listed_ == KnowledgeCollection::Entries && !searchedCaption_.isEmpty();
    category_->setCurrentText(collectionCaption(KnowledgeCollection::Entries));
    if (!keepSearch) {
        searchedCaption_.clear();
        searchedText_.clear();
    }
    fill(KnowledgeCollection::Entries, knowledgeListStatement(session_.db.dialect(), KnowledgeCollection::Entries,
                                                              searchedCaption_, searchedText_));
    for (int r = 0; r < list_->rowCount(); ++r) {
        if (list_->text(r, KnowledgeId).toLongLong() == id) {
            selectRow(r);
            return;
        }
    }
    // After deleting row 4 of five lines, four remain and qMin(4, 3) selects row 3, the new last
    // line. An empty list, or the default rowIfGone, gives -1.
    selectRow(qMin(rowIfGone, list_->rowCount() - 1));
}

// Without a selection the window gets ID 0 and an empty entry. That happens for adding alone,
// since editing and viewing check the selection first. A selected line does no harm to adding: in
// AddMode the window ignores what it is given.
void KnowledgePage::openWindow(KnowledgeWindow::Mode mode)
{
    const int row = selectedRow();
    KnowledgeEntry shown;
    qint64 id = 0;
    if (row >= 0) {
        id = list_->text(row, KnowledgeId).toLongLong();
        // The texts come from the list as it was last filled, not from a new read of the database.
        shown = {list_->text(row, KnowledgeFault), list_->text(row, KnowledgeSymptom),
                 list_->text(row, KnowledgeSolution)};
    }
    auto *w = new KnowledgeWindow(session_, mode, id, shown, this);
    // An adding window stays open and can send this several times; each time the list is filled
    // again and the new line selected.
    connect(w, &KnowledgeWindow::stored, this, [this](qint64 storedId) { showEntriesAfterChange(storedId); });
    // A QPointer, so it turns null once the window deletes itself on closing.
    window_ = w;
    // open() returns at once, so nothing after it could rely on a result; changes arrive through
    // the signal.
    w->open();
}

void KnowledgePage::addEntry() { openWindow(KnowledgeWindow::AddMode); }

void KnowledgePage::editEntry()
{
    if (selectedRow() < 0) {
        Messages::warn(QStringLiteral("请选择需要修改的数据！"), no, this);
        return;
    }
    // Checks what is listed. The ID of a service order must not reach updateKnowledge, which would
    // take it for the ID of an entry.
    if (listed_ == KnowledgeCollection::ServiceOrders) {
        Messages::show(QStringLiteral("业务员知识库不可以被修改！"), no, MsgIcon::None, this);
        return;
    }
    openWindow(KnowledgeWindow::EditMode);
}

// Open to both collections, as viewing writes nothing.
void KnowledgePage::viewEntry()
{
    if (selectedRow() < 0) {
        Messages::warn(QStringLiteral("请选择需要查看的数据！"), no, this);
        return;
    }
    openWindow(KnowledgeWindow::ViewMode);
}

void KnowledgePage::deleteEntry()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(QStringLiteral("请选择需要删除的知识库！"), no, this);
        return;
    }
    if (listed_ == KnowledgeCollection::ServiceOrders) {
        Messages::show(QStringLiteral("业务员知识库不可以被删除！"), no, MsgIcon::None, this);
        return;
    }
    if (!Messages::askBeforeLoss(QStringLiteral("你确定要删除该知识库,删除后无法找回！\r\n请谨慎操作"),
                                 Messages::defaultTitle, MsgIcon::Warning, this))
        return;
    const qint64 id = list_->text(row, KnowledgeId).toLongLong();
    if (!deleteKnowledge(session_.db, id)) {
        Messages::show(session_.db.failureText(QStringLiteral("知识库删除失败！")), no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("知识库成功删除！"), QStringLiteral("OK"), MsgIcon::None, this);
    showEntriesAfterChange(id, row);
}

void KnowledgePage::exportList()
{
    QString path = Messages::saveFileName(QStringLiteral("导出路径XLS"), QString(),
                                          QStringLiteral("（excel）*.XLS (*.XLS *.xls)"), this);
    if (path.isEmpty())
        return;
    // Added only when no suffix was given: "list" becomes "list.XLS", while "list.txt" keeps its
    // name.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".XLS");
    exportListToText(*list_, path, true, this);
}

} // namespace shopdesk
