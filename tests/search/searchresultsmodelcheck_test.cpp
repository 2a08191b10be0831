/*
 * Fills a database with 15 customers that one search text matches, then hands the result tree's
 * model to runModelSteps with four actions and the row count expected after each. Every action
 * ends in a wait for resultsShown, so the rows are looked at only once a search has delivered
 * them.
 */
#include "modelcheck.h"
#include "testregistry.h"
#include "testsupport.h"

#include "people/customers.h"
#include "search/ui/universalsearchbox.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Qt's model checker over the search box's results while the clerk
// searches, asks for more, finds nothing and searches again.
class SearchResultsModelCheckTest : public QObject {
    Q_OBJECT
private slots:
    void resultsAsTheClerkSearches();
};

void SearchResultsModelCheckTest::resultsAsTheClerkSearches()
{
    test::TestDatabase t;
    for (int i = 1; i <= 15; ++i) {
        Customer c;
        c.number = u"KH%1"_s.arg(i);
        c.name = u"批量%1"_s.arg(i);
        // The number is padded to five digits, so i = 3 gives 13600003777 and a search for 777
        // matches all 15 customers.
        c.mobile = u"136%1"_s.arg(i, 5, 10, QLatin1Char('0')) + u"777"_s;
        QVERIFY(addCustomer(t.db(), c));
    }
    QWidget window;
    window.resize(800, 600);
    UniversalSearchBox box([&] { return t.db().source(); }, &window, &window);
    window.show();
    QTreeWidget *results = box.results();
    const auto shown = [&](const std::function<void()> &action) {
        // The wait counts only signals that arrive after it starts, so the results have to come
        // through the event loop.
        QSignalSpy spy(&box, &UniversalSearchBox::resultsShown);
        action();
        QVERIFY(spy.wait(5000));
    };
    const auto type = [&](const QString &text) {
        shown([&] {
            // Insert adds at the cursor, so without the clear the next text would join the last
            // one.
            box.edit()->clear();
            box.edit()->insert(text);
        });
    };
    test::runModelSteps(*results->model(),
                        {// The kind's heading, the first page of records and "更多".
                         {u"a search"_s, [&] { type(u"777"_s); }, 12},
                         {u"more of it"_s,
                          [&] {
                              // Heading at 0 and records at 1 to 10 put this row at 11; afterwards
                              // 1 + 15 = 16 rows remain.
                              QTreeWidgetItem *more = results->topLevelItem(11);
                              QCOMPARE(more->text(0).trimmed(), u"更多…"_s);
                              shown([&] { emit results->itemActivated(more, 0); });
                          },
                          16},
                         {u"nothing found"_s,
                          [&] {
                              type(u"无此人"_s);
                              QCOMPARE(results->topLevelItem(0)->text(0), u"没有找到包含“无此人”的记录"_s);
                          },
                          1},
                         {u"the search again"_s, [&] { type(u"777"_s); }, 12}});
}

SHOPDESK_TEST(SearchResultsModelCheckTest)
#include "searchresultsmodelcheck_test.moc"
