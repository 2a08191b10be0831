/*
 * Checks the repair and sale history of a device found by its serial number, from the query up to
 * the windows that show it. The first tests read the history straight from a filled fixture and
 * compare order numbers, the summary sentence and the sorting. The later ones open real windows,
 * measure the columns and follow the serial from the order form through its button to the modal
 * list. Devices is the shared set of records; each test, and each data row, builds its own, so
 * nothing carries over.
 */
#include "servicefixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "service/devicehistory.h"
#include "service/ui/devicehistorywindow.h"
#include "service/ui/serviceorderwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {

// Three repairs of the television SN-1234 (one of them the order on the
// form), one of another device whose serial contains it, one of a device
// with a wildcard in its serial; the set was sold here on XS1.
struct Devices {
    // The fixture stands before current because members are built in this order and the
    // constructor body needs the fixture ready for its first order.
    test::ServiceFixture f;
    qint64 current = 0;
    Devices()
    {
        f.addOrder(u"YW1"_s, {{u"机号"_s, u"SN-1234"_s}, {u"受理"_s, u"2011年3月1日"_s}, {u"故障"_s, u"无图像"_s},
                              {u"服务内容"_s, u"换高压包"_s}, {u"合计"_s, u"80"_s}, {u"工单"_s, u"结单"_s}});
        f.addOrder(u"YW2"_s, {{u"机号"_s, u"SN-1234"_s}, {u"受理"_s, u"2011年9月1日"_s}, {u"故障"_s, u"无声音"_s}});
        f.addOrder(u"YW3"_s, {{u"机号"_s, u"SN-12345"_s}});
        f.addOrder(u"YW4"_s, {{u"机号"_s, u"SN_1%"_s}});
        current = f.addOrder(u"YW5"_s, {{u"机号"_s, u"SN-1234"_s}, {u"客户"_s, u"KH1"_s}, {u"受理"_s, u"2012年5月1日"_s}});
        // The serial of a sold set is only part of the goods name. XS2 has the same model T1 but
        // no serial in its name, so it must stay out of every history.
        f.insert(u"销售详细"_s, {{u"主单据"_s, u"XS1"_s}, {u"时间"_s, u"20100501"_s}, {u"名称"_s, u"电视机 SN-1234"_s},
                                 {u"型号"_s, u"T1"_s}});
        f.insert(u"销售详细"_s, {{u"主单据"_s, u"XS2"_s}, {u"时间"_s, u"20100601"_s}, {u"名称"_s, u"电视机"_s},
                                 {u"型号"_s, u"T1"_s}});
    }
};

// Repairs come first and sales after them, each in the order the history holds them, so one list
// checks the sorting of both.
QStringList numbers(const DeviceHistory &h)
{
    QStringList out;
    for (const DeviceRepair &r : h.repairs)
        out << r.number;
    for (const DeviceSale &s : h.sales)
        out << s.order;
    return out;
}

} // namespace

class DeviceHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void history_data();
    void history();
    void repairsNewestFirstByTheirDay();
    void columnsShowWholeTexts();
    void orderFormShowsTheHistory();
};

void DeviceHistoryTest::history_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("except");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("summary");
    QTest::newRow("the set, newest first") << u"SN-1234"_s << QString() << QStringList{u"YW5"_s, u"YW2"_s, u"YW1"_s, u"XS1"_s}
                                           << u"此机号维修过 3 次，本店售出（XS1）"_s;
    // The space before the serial must be trimmed for anything to be found. Leaving out YW5 lowers
    // the count in the summary from 3 to 2 as well.
    QTest::newRow("without the order on the form") << u" SN-1234"_s << u"YW5"_s
                                                    << QStringList{u"YW2"_s, u"YW1"_s, u"XS1"_s}
                                                    << u"此机号维修过 2 次，本店售出（XS1）"_s;
    // A repair needs the whole serial to match: SN-12345 finds YW3 alone, and the first row, with
    // SN-1234, does not find YW3. The sale on XS1 names SN-1234, which does not contain the longer
    // serial.
    QTest::newRow("a longer serial is another device") << u"SN-12345"_s << QString() << QStringList{u"YW3"_s}
                                                       << u"此机号维修过 1 次"_s;
    // As a pattern, SN_1% would match SN-1234 and SN-12345 too, so a count of 1 shows that the
    // serial is compared as plain text.
    QTest::newRow("wildcards are letters") << u"SN_1%"_s << QString() << QStringList{u"YW4"_s}
                                           << u"此机号维修过 1 次"_s;
    QTest::newRow("unknown") << u"XYZ-9"_s << QString() << QStringList{} << QString();
    // SN- is part of almost every serial here, including the one in the XS1 sale, yet it must give
    // an empty history and an empty summary, not an error.
    QTest::newRow("too short to tell") << u"SN-"_s << QString() << QStringList{} << QString();
    QTest::newRow("empty") << QString() << QString() << QStringList{} << QString();
}

void DeviceHistoryTest::history()
{
    QFETCH(QString, serial);
    QFETCH(QString, except);
    QFETCH(QStringList, found);
    QFETCH(QString, summary);
    Devices d;
    const std::optional<DeviceHistory> h = readDeviceHistory(d.f.db(), serial, except);
    QVERIFY(h);
    QCOMPARE(numbers(*h), found);
    QCOMPARE(deviceHistorySummary(*h), summary);
    // Only the row that leaves out YW5 starts with YW2. Its second repair is YW1, the one order
    // stored with work, a total and a job state, so the remaining fields are checked there.
    if (found.startsWith(u"YW2"_s)) {
        const DeviceRepair &r = h->repairs.at(1);
        QCOMPARE((QStringList{r.accepted, r.fault, r.work, optionalMoneyText(r.total), r.job}),
                 (QStringList{u"2011年3月1日"_s, u"无图像"_s, u"换高压包"_s, u"80"_s, u"结单"_s}));
    }
}

// The window says 新的在前: by the day each order was taken in, not by when
// it was entered (an order typed in late from paper); of one day the later
// entered first, one without a readable day last.
void DeviceHistoryTest::repairsNewestFirstByTheirDay()
{
    test::ServiceFixture f;
    // Compared as text, 4月3日 would come after 4月20日, because 3 is greater than 2; the expected
    // order needs real dates. YW-A and YW-E share a day, so E, entered later, comes first, and
    // YW-D without a day ends the list.
    const std::pair<const char16_t *, const char16_t *> orders[] = {
        {u"YW-A", u"2012年4月2日"}, {u"YW-B", u"2011年1月5日"}, {u"YW-C", u"2012年4月20日"},
        {u"YW-D", u""},             {u"YW-E", u"2012年4月2日"}, {u"YW-F", u"2012年4月3日 9:30"}};
    for (const auto &[number, accepted] : orders)
        f.addOrder(QString::fromUtf16(number), {{u"机号"_s, u"SN-77"_s}, {u"受理"_s, QString::fromUtf16(accepted)}});
    const std::optional<DeviceHistory> h = readDeviceHistory(f.db(), u"SN-77"_s);
    QVERIFY(h);
    QCOMPARE(numbers(*h), (QStringList{u"YW-C"_s, u"YW-F"_s, u"YW-E"_s, u"YW-A"_s, u"YW-B"_s, u"YW-D"_s}));
}

// The longest numbers, days and totals a shop writes fit their columns.
void DeviceHistoryTest::columnsShowWholeTexts()
{
    DeviceHistory history;
    history.repairs.append({u"YW20121231999"_s, u"2012年12月31日"_s, u"2012年12月31日"_s, u"结单"_s, u"无图像"_s,
                            u"换高压包"_s, test::money(u"99999.99"_s)});
    history.sales.append({u"XS20121231999"_s, u"2012年12月31日"_s, u"电视机"_s, u"T1"_s});
    DeviceHistoryWindow w(u"SN-1234"_s, history);
    w.show();
    // The window has to be on screen before its columns are measured, since the layout is settled
    // only when it is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const char16_t *name : {u"超级列表框_设备维修", u"超级列表框_设备销售"}) {
        auto *list = child<QTreeView>(&w, QString::fromUtf16(name));
        for (int c = 0; c < list->model()->columnCount(); ++c) {
            const QString what = QString::fromUtf16(name) + u' ' + list->model()->headerData(c, Qt::Horizontal).toString();
            // The size hint is public in QAbstractItemView but protected in QTreeView, hence the
            // cast. A column narrower than its hint would cut the text off, and the message names
            // the list and the heading.
            QVERIFY2(list->columnWidth(c) >= static_cast<QAbstractItemView *>(list)->sizeHintForColumn(c), qPrintable(what));
        }
    }
    test::saveShot(&w, u"device-history-columns"_s);
}

// The technician sees the summary on the form and the list behind it; a
// serial typed on a new order is looked up when the box is left.
void DeviceHistoryTest::orderFormShowsTheHistory()
{
    Devices d;
    d.f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
    ServiceOrderWindow edit(d.f.session, ServiceOrderWindow::EditMode, d.current);
    // The window lives on the stack, so closing it must not delete it; the same holds for the
    // second window below.
    edit.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *button = child<QPushButton>(&edit, u"按钮_设备记录"_s);
    // The form leaves out the order it shows, YW5, so two of the three repairs remain.
    QCOMPARE(button->text(), u"此机号维修过 2 次，本店售出（XS1）"_s);
    QVERIFY(button->isEnabled());
    // Starting from -1, the counts fail the comparisons below if the history window never opens.
    int repairs = -1;
    int sales = -1;
    // The timer is set before the click because click() returns only after the modal window has
    // closed. It fires inside that window's event loop, reads the rows and then rejects the window
    // to let the click go on.
    QTimer::singleShot(0, [&] {
        if (auto *w = qobject_cast<DeviceHistoryWindow *>(QApplication::activeModalWidget())) {
            repairs = w->repairs()->rowCount();
            sales = w->sales()->rowCount();
            QCOMPARE(w->repairs()->item(0, 0)->text(), u"YW2"_s);
            // 合计 as the service list and the order form show it.
            QCOMPARE(w->repairs()->item(1, 6)->text(), u"80.00"_s);
            test::saveShot(w, u"device-history"_s);
            w->reject();
        }
    });
    button->click();
    QCOMPARE(repairs, 2);
    QCOMPARE(sales, 1);

    ServiceOrderWindow fresh(d.f.session, ServiceOrderWindow::NewMode);
    fresh.setAttribute(Qt::WA_DeleteOnClose, false);
    button = child<QPushButton>(&fresh, u"按钮_设备记录"_s);
    QVERIFY(!button->isEnabled());
    auto *serial = child<QLineEdit>(&fresh, u"编辑框_机号"_s);
    serial->setText(u"SN-12345"_s);
    // Setting the text from code does not emit editingFinished, so the test emits it as leaving
    // the box would.
    emit serial->editingFinished();
    QCOMPARE(button->text(), u"此机号维修过 1 次"_s);
    serial->setText(u"NEW-0001"_s);
    emit serial->editingFinished();
    // A serial without a history must also undo the state left by the one before it: the text
    // changes and the button is disabled again.
    QCOMPARE(button->text(), u"无记录"_s);
    QVERIFY(!button->isEnabled());
}

SHOPDESK_TEST(DeviceHistoryTest)
#include "devicehistory_test.moc"
