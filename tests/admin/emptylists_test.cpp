/*
 * Checks the note that a list shows while it has no rows, first on the shell's real pages with an
 * empty shop and then on a bare table whose model is changed by hand. Both tests find the note as
 * a label inside the view's viewport, by the same object name, so renaming that label breaks both.
 */
#include "app/shellfixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/ui/reportlist.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// A fresh shop's pages: every list says that it is empty.
class EmptyListsTest : public QObject {
    Q_OBJECT
private slots:
    void pagesSayTheyAreEmpty_data();
    void pagesSayTheyAreEmpty();
    void noteFollowsTheRows();
};

void EmptyListsTest::pagesSayTheyAreEmpty_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("note");
    QTest::newRow("库存管理") << 1 << u"超级列表框_库存管理"_s << u"没有符合条件的货品"_s;
    QTest::newRow("日常开支") << 3 << u"高级表格_日常开支"_s << u"没有符合条件的收支记录"_s;
    QTest::newRow("客户管理") << 4 << u"高级表格_客户表"_s << u"没有符合条件的客户"_s;
    QTest::newRow("业务管理") << 5 << u"高级表格_业务表"_s << u"没有符合条件的业务单"_s;
    QTest::newRow("员工管理") << 6 << u"高级表格_员工表"_s << u"没有符合条件的员工"_s;
    QTest::newRow("欠款管理") << 7 << u"超级列表框_欠款记录"_s << u"没有符合条件的欠款账户"_s;
}

void EmptyListsTest::pagesSayTheyAreEmpty()
{
    QFETCH(int, page);
    QFETCH(QString, list);
    QFETCH(QString, note);
    test::Shell s;
    QVERIFY(s.onTestServer());
    QVERIFY(s.start());
    s.window->resize(1366, 768);
    // isVisible() is true only if all parents are shown as well, so the window must be shown and
    // the page brought to the front before the label is checked.
    s.window->show();
    s.window->showPage(page);
    auto *view = s.window->pageContent(page)->findChild<QAbstractItemView *>(list);
    QVERIFY(view);
    QCOMPARE(view->model()->rowCount(), 0);
    auto *label = view->viewport()->findChild<QLabel *>(u"标签_空列表"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), note);
    QVERIFY(label->isVisible());
    QVERIFY(s.rec.entries.isEmpty());
    // The row's tag goes into the name, so that each page gets a picture of its own.
    test::saveShot(s.window.get(), u"empty-"_s + QString::fromUtf8(QTest::currentDataTag()));
}

void EmptyListsTest::noteFollowsTheRows()
{
    QStandardItemModel model(0, 2);
    QTableView view;
    view.setModel(&model);
    sayWhenEmpty(&view, u"没有记录"_s);
    view.show();
    auto *label = view.viewport()->findChild<QLabel *>(u"标签_空列表"_s);
    QVERIFY(label->isVisible());
    model.appendRow({new QStandardItem(u"a"_s), new QStandardItem(u"b"_s)});
    QVERIFY(!label->isVisible());
    model.removeRow(0);
    QVERIFY(label->isVisible());
    model.appendRow({new QStandardItem(u"a"_s), new QStandardItem(u"b"_s)});
    // clear() resets the model instead of announcing removed rows, so a note that listened only
    // for insertions and removals would stay hidden here.
    model.clear();
    QVERIFY(label->isVisible());
}

SHOPDESK_TEST(EmptyListsTest)
#include "emptylists_test.moc"
