/*
 * Drives the lookup window through its widgets and checks the results in the database. Each test
 * builds a fixture, a message recorder and a window; showPageOf() brings a page to the front,
 * which also fills it, and doubleClick() loads a row into the form. Outside the category page, a
 * form's button adds until a row is loaded, then modifies that row and goes back to adding. Rows
 * written straight to the database appear in the list only if they are there before the page is
 * filled.
 */
#include "adminfixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "admin/lookuptables.h"
#include "admin/ui/lookupwindow.h"
#include "db/recordtablemodel.h"
#include "db/ui/editsave.h"
#include "inventory/ui/categorywindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// Finds the tab by its text, not its position. If no text matches, the current tab stays, and a
// page that is filled on being shown stays unfilled.
void showPageOf(LookupWindow &w, const LookupPage &page)
{
    auto *tabs = child<QTabWidget>(&w, page.tabControl == 1 ? u"选择夹1"_s : u"选择夹2"_s);
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == page.tabText)
            tabs->setCurrentIndex(i);
    }
}

void doubleClick(LookupWindow &w, const QString &table, int row)
{
    QTreeView *list = w.list(table);
    emit list->doubleClicked(list->model()->index(row, 1));
}

int lastRow(LookupWindow &w, const QString &table) { return w.model(table)->rowCount() - 1; }

QString storedByName(test::AdminFixture &f, const LookupPage &page, const QString &name, const QString &column)
{
    RecordSet rs(f.db());
    if (!rs.openQuery(Sql::exactMatch(page.table, page.nameColumn, name)) || rs.atEnd())
        return u"<none>"_s;
    return rs.readText(column);
}
} // namespace

class LookupTest : public QObject {
    Q_OBJECT
private slots:
    void pagesAsListed();
    void emptyUnitNameIsRefused();
    void genericPagesAddAndModify_data();
    void genericPagesAddAndModify();
    void brandModifyRenamesThatRowOnly();
    void duplicateUnitFails();
    void suppliersGetNumbersAndKeepNotes();
    void categoryPageShowsNextNumberAndOpensTheTree();
};

void LookupTest::pagesAsListed()
{
    test::AdminFixture f;
    MessageRecorder rec;
    LookupWindow w(f.session);
    QCOMPARE(w.windowTitle(), u"综合分类管理"_s);
    QCOMPARE(child<QTabWidget>(&w, u"选择夹1"_s)->count(), 9);
    QCOMPARE(child<QTabWidget>(&w, u"选择夹2"_s)->count(), 8);
    QCOMPARE(child<QTabWidget>(&w, u"选择夹2"_s)->tabText(7), u"客户类型"_s);
    QCOMPARE(child<QTabWidget>(&w, u"选择夹2"_s)->tabText(2), u"嗜    好"_s);
    for (const LookupPage &page : lookupPages()) {
        QVERIFY(w.list(page.table));
        QCOMPARE(w.list(page.table)->objectName(), page.listName);
        child<QLineEdit>(&w, page.nameField);
        child<QLineEdit>(&w, page.noteField);
        QCOMPARE(child<QPushButton>(&w, page.button)->text(), u"新增"_s);
    }
    QCOMPARE(w.model(u"货商"_s)->columnCount(), 4);
    QCOMPARE(w.model(u"货商"_s)->headerData(3, Qt::Horizontal).toString(), u"备注"_s);
    QCOMPARE(w.model(u"性格"_s)->headerData(1, Qt::Horizontal).toString(), u"职位名称"_s);
    auto *group = w.list(u"品牌"_s)->parentWidget();
    QCOMPARE(qobject_cast<QGroupBox *>(group)->title(), u"品牌（双击名称修改）"_s);
    // Page 0 is filled at opening; the others when their tab is shown.
    QCOMPARE(w.model(u"分类"_s)->rowCount(), f.count(u"分类"_s));
    showPageOf(w, *findLookupPage(u"单位"_s));
    QCOMPARE(w.model(u"单位"_s)->rowCount(), 16);
    QCOMPARE(w.model(u"单位"_s)->text(0, 1), u"包"_s);
    QVERIFY(rec.entries.isEmpty());
    test::saveShot(&w, u"lookup"_s);
}

// Only the note is filled, so the refusal must come from the missing name. The count of 16 is what
// the fixture starts with.
void LookupTest::emptyUnitNameIsRefused()
{
    test::AdminFixture f;
    MessageRecorder rec;
    LookupWindow w(f.session);
    showPageOf(w, *findLookupPage(u"单位"_s));
    child<QLineEdit>(&w, u"编辑框_单位备注"_s)->setText(u"备注"_s);
    child<QPushButton>(&w, u"按钮_单位新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"单位名称不能为空！"_s, u"ON"_s, MsgIcon::Warning);
    QCOMPARE(f.count(u"单位"_s), 16);
}

// One data row per page, named after its table. The category and supplier pages also carry a
// number and have tests of their own below.
void LookupTest::genericPagesAddAndModify_data()
{
    QTest::addColumn<QString>("table");
    for (const LookupPage &page : lookupPages()) {
        if (page.table != categoryTable && page.table != supplierTable)
            QTest::newRow(qPrintable(page.table)) << page.table;
    }
}

// Takes one page through add, load, modify and an overlong name. The first name holds a quote,
// which would end an SQL literal, and % and _, which are LIKE wildcards.
void LookupTest::genericPagesAddAndModify()
{
    QFETCH(QString, table);
    const LookupPage &page = *findLookupPage(table);
    test::AdminFixture f;
    MessageRecorder rec;
    LookupWindow w(f.session);
    showPageOf(w, page);
    const int before = f.count(table);
    QCOMPARE(w.model(table)->rowCount(), before);
    auto *name = child<QLineEdit>(&w, page.nameField);
    auto *note = child<QLineEdit>(&w, page.noteField);
    auto *button = child<QPushButton>(&w, page.button);
    // 客户类型 keeps a name only: its note box is hidden and nothing is noted.
    const bool noted = !page.noteColumn.isEmpty();
    QCOMPARE(note->isHidden(), !noted);
    // With a note column the stored note is read back, 说明'; without one the name itself is, so one
    // comparison serves both kinds of page.
    const QString checked = noted ? page.noteColumn : page.nameColumn;
    const QString stored = noted ? u"说明'"_s : u"O'Brien 100%_"_s;

    // Quotes and wildcards are stored as typed.
    name->setText(u"O'Brien 100%_"_s);
    if (noted)
        note->setText(u"说明'"_s);
    button->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"新增成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.count(table), before + 1);
    QCOMPARE(storedByName(f, page, u"O'Brien 100%_"_s, checked), stored);
    QVERIFY(name->text().isEmpty() && note->text().isEmpty());
    const int row = lastRow(w, table);
    QCOMPARE(w.model(table)->text(row, 1), u"O'Brien 100%_"_s);
    if (noted)
        QCOMPARE(w.model(table)->text(row, 2), u"说明'"_s);
    QCOMPARE(w.list(table)->currentIndex().row(), row);

    doubleClick(w, table, row);
    QCOMPARE(name->text(), u"O'Brien 100%_"_s);
    QCOMPARE(note->text(), noted ? u"说明'"_s : QString());
    QCOMPARE(button->text(), u"修改"_s);
    name->setText(u"改名"_s);
    note->setText(QString());
    button->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"修改成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(button->text(), u"新增"_s);
    QCOMPARE(f.count(table), before + 1);
    QCOMPARE(storedByName(f, page, u"改名"_s, checked), noted ? QString() : u"改名"_s);
    QCOMPARE(storedByName(f, page, u"O'Brien 100%_"_s, checked), u"<none>"_s);
    QCOMPARE(w.model(table)->text(row, 1), u"改名"_s);

    // The name box holds no more than the column.
    const int limit = lookupTextLimit(table, page.nameColumn);
    // Skipped where no positive limit is given. Otherwise 10000 characters are offered and exactly
    // limit of them must remain.
    if (limit > 0) {
        name->setText(QString(10000, u'长'));
        QCOMPARE(name->text().size(), limit);
    }
}

// Two brands are needed to show that the update touches one record. The second is inserted before
// the window opens, so the first fill lists both: row 0 has id 1, and the other id is read from
// column 0 of row 1.
void LookupTest::brandModifyRenamesThatRowOnly()
{
    test::AdminFixture f;
    const LookupPage &page = *findLookupPage(u"品牌"_s);
    QVERIFY(addLookupRow(f.db(), page, u"格力空调"_s, u"n"_s));
    MessageRecorder rec;
    LookupWindow w(f.session);
    showPageOf(w, page);
    QCOMPARE(w.model(u"品牌"_s)->text(0, 1), u"海尔洗衣机"_s);
    doubleClick(w, u"品牌"_s, 0);
    child<QLineEdit>(&w, u"编辑框_品牌名称"_s)->setText(u"海尔冰箱"_s);
    child<QPushButton>(&w, u"按钮_品牌新增"_s)->click();
    const qint64 other = w.model(u"品牌"_s)->text(1, 0).toLongLong();
    QCOMPARE(f.database.storedText(u"品牌"_s, 1, u"品牌"_s), u"海尔冰箱"_s);
    QCOMPARE(f.database.storedText(u"品牌"_s, other, u"品牌"_s), u"格力空调"_s);
    QCOMPARE(f.database.storedText(u"品牌"_s, other, u"备注"_s), u"n"_s);

    // A row deleted meanwhile: nothing is stored, and the clerk is told why.
    doubleClick(w, u"品牌"_s, 1);
    // The order matters: the row is loaded while it exists, then deleted behind the window, then
    // modified. One brand at the start, one added and one deleted leave 1, so the modify must not
    // have put the row back.
    QVERIFY(test::write(f.db(), Sql::deleteById(u"品牌"_s, other)));
    child<QPushButton>(&w, u"按钮_品牌新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, changedMeanwhileText(), u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.count(u"品牌"_s), 1);
}

// 台 is already among the 16 units, so the insert fails. The typed name stays in the box, unlike
// after a successful add.
void LookupTest::duplicateUnitFails()
{
    test::AdminFixture f;
    MessageRecorder rec;
    LookupWindow w(f.session);
    showPageOf(w, *findLookupPage(u"单位"_s));
    child<QLineEdit>(&w, u"编辑框_单位名称"_s)->setText(u"台"_s);
    child<QPushButton>(&w, u"按钮_单位新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"新增失败！"_s, u"ON"_s, MsgIcon::None);
    QCOMPARE(f.count(u"单位"_s), 16);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单位名称"_s)->text(), u"台"_s);
}

// The table is emptied before the window is built, so the expected numbers 1, 2 and 3 do not
// depend on the fixture's data. The refused empty name must not use up a number.
void LookupTest::suppliersGetNumbersAndKeepNotes()
{
    test::AdminFixture f;
    f.emptyTable(supplierTable);
    MessageRecorder rec;
    LookupWindow w(f.session);
    showPageOf(w, *findLookupPage(supplierTable));
    auto *name = child<QLineEdit>(&w, u"编辑框_货商名称"_s);
    auto *note = child<QLineEdit>(&w, u"编辑框_货商备注"_s);
    auto *button = child<QPushButton>(&w, u"按钮_货商新增"_s);

    button->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"货商名称不能为空！"_s, u"ON"_s, MsgIcon::Warning);
    for (const QString &n : {u"甲公司"_s, u"乙公司"_s}) {
        name->setText(n);
        note->setText(n + u"的备注"_s);
        button->click();
        SHOPDESK_VERIFY_MESSAGE(rec, u"新增成功！"_s, u"OK"_s, MsgIcon::None);
    }
    RecordTableModel *m = w.model(supplierTable);
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->text(0, 2), u"1"_s);
    QCOMPARE(m->text(1, 2), u"2"_s);
    QCOMPARE(m->text(1, 3), u"乙公司的备注"_s);

    // The note (not the number) comes back and stays editable; a rename keeps number and note.
    doubleClick(w, supplierTable, 0);
    QCOMPARE(name->text(), u"甲公司"_s);
    QCOMPARE(note->text(), u"甲公司的备注"_s);
    QVERIFY(!note->isReadOnly());
    name->setText(u"甲公司（新）"_s);
    button->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"修改成功！"_s, u"OK"_s, MsgIcon::None);
    const qint64 id = m->text(0, 0).toLongLong();
    QCOMPARE(f.database.storedText(supplierTable, id, u"货商名称"_s), u"甲公司（新）"_s);
    QCOMPARE(f.database.storedText(supplierTable, id, u"数值"_s), u"1"_s);
    QCOMPARE(f.database.storedText(supplierTable, id, u"备注"_s), u"甲公司的备注"_s);
    QCOMPARE(button->text(), u"新增"_s);

    // The next one follows the last row's number.
    name->setText(u"丙公司"_s);
    // Only the name is typed here. The empty note expected below shows that the modify cleared the
    // box; otherwise 甲公司的备注 would be saved again.
    button->click();
    QCOMPARE(m->text(2, 2), u"3"_s);
    QCOMPARE(m->text(2, 3), QString());
}

// The number box shows two things. After a fill it is the next number: 1 for an empty table, 8
// when the only row has 7. After a double-click it is that row's own number, 7.
void LookupTest::categoryPageShowsNextNumberAndOpensTheTree()
{
    test::AdminFixture f;
    MessageRecorder rec;
    LookupWindow w(f.session);
    auto *number = child<QLineEdit>(&w, u"编辑框_数值"_s);
    const qint64 expected = nextLookupNumber(f.db(), categoryTable);
    QCOMPARE(number->text(), QString::number(expected));
    f.emptyTable(categoryTable);
    w.fill(categoryTable);
    QCOMPARE(number->text(), u"1"_s);
    QCOMPARE(w.model(categoryTable)->rowCount(), 0);

    QVERIFY(test::write(f.db(), Sql::insert(categoryTable, {{u"分类名称"_s, u"电脑"_s}, {u"数值"_s, u"7"_s}})));
    w.fill(categoryTable);
    QCOMPARE(number->text(), u"8"_s);
    doubleClick(w, categoryTable, 0);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_分类名称"_s)->text(), u"电脑"_s);
    QCOMPARE(number->text(), u"7"_s);
    QVERIFY(number->isReadOnly());

    child<QPushButton>(&w, u"按钮_新增"_s)->click();
    // The tree window is still open although click() has returned, so it must be shown without
    // blocking. It is searched for below w and therefore has to be its child.
    auto *tree = w.findChild<CategoryWindow *>();
    QVERIFY(tree);
    QVERIFY(tree->isModal());
    tree->close();
    QCOMPARE(f.count(categoryTable), 1);
}

SHOPDESK_TEST(LookupTest)
#include "lookup_test.moc"
