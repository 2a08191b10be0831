// The pictures of the user guide (docs/guide.md), taken from the real
// windows: the main window starts on a fresh run directory, a little demo
// data goes in through the program's own functions, and each step of the
// guide is driven and grabbed into a PNG file named as in the guide.
//
// SHOPDESK_GUIDE_SHOTS names the folder for the pictures (scripts/guide-shots
// sets it to docs/images); without it they go to a temporary folder. The
// test then checks that every picture the guide names was made and is a
// real image.
#include "../app/shellfixture.h"
#include "testregistry.h"
#include "windowdriver.h"

#include "app/programfont.h"
#include "common/clock.h"
#include "common/datetext.h"
#include "common/pinyin.h"
#include "common/tillreceipt.h"
#include "common/ui/qttranslation.h"
#include "finance/ui/businessfigurespage.h"
#include "finance/ui/debtaccountwindow.h"
#include "finance/ui/debtpage.h"
#include "finance/ui/debtstatementwindow.h"
#include "finance/ui/repaymentwindow.h"
#include "inventory/goods.h"
#include "inventory/ui/goodslabels.h"
#include "people/customers.h"
#include "people/employees.h"
#include "sales/pickerrules.h"
#include "sales/salesorderlines.h"
#include "sales/ui/itempicker.h"
#include "sales/ui/salesentrywindow.h"
#include "sales/ui/salespage.h"
#include "sales/ui/salessettlementwindow.h"
#include "service/ui/materialcostwindow.h"
#include "service/ui/serviceorderwindow.h"
#include "service/ui/servicepage.h"
#include "service/ui/servicesettlementwindow.h"
#include "users/ui/loginwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <memory>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;
using test::choose;
using test::click;
using test::trigger;

namespace {



// Moves the current index first and then replaces the selection with the whole row, so the result
// does not depend on how the view itself selects when the current index moves.
void selectRow(QAbstractItemView *view, int row)
{
    view->setCurrentIndex(view->model()->index(row, 0));
    view->selectionModel()->select(view->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// docs/guide.md of the source tree.
QString guideFile()
{
    // The places are tried in order and the first existing file wins. An empty result means none
    // was found, which everyPictureOfTheGuideIsMade() reports as a failure.
    QStringList candidates;
#ifdef QT_TESTCASE_SOURCEDIR
    // One level up here but two levels up from __FILE__: the macro is expected to name a folder
    // directly below the source root, while this file lies one folder deeper.
    candidates << QStringLiteral(QT_TESTCASE_SOURCEDIR "/../docs/guide.md");
#endif
    const QFileInfo source(QStringLiteral(__FILE__));
    candidates << source.dir().filePath(u"../../docs/guide.md"_s);
    // A source path made relative to the build folder (compiler caches do that).
    candidates << QCoreApplication::applicationDirPath() + u"/../"_s + source.dir().path() + u"/../../docs/guide.md"_s;
    // Fits a build folder inside the source tree with the test program two levels below the root.
    candidates << QCoreApplication::applicationDirPath() + u"/../../docs/guide.md"_s;
    for (const QString &c : candidates) {
        if (QFileInfo::exists(c))
            return QFileInfo(c).canonicalFilePath();
    }
    return {};
}

// The picture names of the guide: ![...](images/NAME.png).
QStringList guidePictures(const QString &text)
{
    QStringList names;
    // The capture is the part between images/ and .png, so ![x](images/login.png) gives login. A
    // name with a space or a closing bracket does not match.
    static const QRegularExpression image(u"!\\[[^\\]]*\\]\\(images/([^)\\s]+)\\.png\\)"_s);
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        // A picture shown twice in the guide is listed once, at its first place.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

} // namespace

// Drives the program once from login to restore and leaves a PNG for each step. Qt Test runs the
// slots in the order they are declared, so the check against the guide comes after the pictures
// are taken and relies on folder_ and made_ as the earlier slot left them.
class GuideShotsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void shotsOfTheGuide();
    void everyPictureOfTheGuideIsMade();

private:
    // Shows the widget, lets it lay out and saves it as NAME.png.
    bool shoot(QWidget *widget, const QString &name);
    bool shootExitWindow(QDialog &d, const QString &name);
    // Runs open, which shows a print preview, and saves the preview as NAME.png.
    bool shootPreview(const std::function<void()> &open, const QString &name, const QSize &size);
    void addDemoData(DbConnection &db);

    // Its folder is removed with this object, so pictures stored there last just long enough for
    // the final check.
    QTemporaryDir temporary_;
    QString folder_;
    // Names of the pictures saved in this run, without folder or ending.
    QStringList made_;
};

void GuideShotsTest::initTestCase()
{
    // Both run before shotsOfTheGuide() builds the first window, so that window already gets the
    // translated texts and the font.
    installQtChineseTranslation();
    applyProgramFont();
    folder_ = qEnvironmentVariable("SHOPDESK_GUIDE_SHOTS");
    // A variable that is set but empty counts as not set.
    if (folder_.isEmpty()) {
        QVERIFY(temporary_.isValid());
        folder_ = temporary_.path();
    }
    // Succeeds as well when the folder is already there, as it is for a standing picture folder.
    QVERIFY2(QDir().mkpath(folder_), qPrintable(folder_));
    // A fixed moment: the pictures show the same dates on every run.
    Clock::setFixed(QDateTime(QDate(2024, 5, 8), QTime(10, 30, 0)));
}

void GuideShotsTest::cleanupTestCase()
{
    // The clock and the picker's memory live outside this object, so what the run left in them
    // would reach a test that runs later in the same process.
    Clock::setFixed(QDateTime());
    pickerMemory() = PickerMemory();
}

// The exit window shows the backup folder of the temporary run directory;
// its picture shows the folder of an installed program instead, and the
// label is put back before a button uses it.
bool GuideShotsTest::shootExitWindow(QDialog &d, const QString &name)
{
    auto *folder = child<QLabel>(&d, u"标签3"_s);
    const QString real = folder->text();
    folder->setText(u"/home/shop/.local/share/shopdesk/databak/"_s);
    // The result is kept instead of returning at once, so the label gets its real folder back even
    // when the picture fails.
    const bool shot = shoot(&d, name);
    folder->setText(real);
    return shot;
}

bool GuideShotsTest::shoot(QWidget *widget, const QString &name)
{
    widget->show();
    widget->raise();
    // Grabbing before the window is exposed could catch it without its final size and layout; a
    // window that does not appear in time counts as a failed picture.
    if (!QTest::qWaitForWindowExposed(widget))
        return false;
    // Waiting runs the event loop, which gives pending layout and paint events time to finish.
    QTest::qWait(60);
    const QPixmap picture = widget->grab();
    if (picture.isNull() || !picture.save(QDir(folder_).filePath(name + u".png"_s), "PNG"))
        return false;
    // Reached only after the file was written, so made_ holds no name whose picture failed.
    made_ << name;
    return true;
}

// The preview is modal, so open does not return while it is showing. A timer fires inside the
// preview's own event loop, takes the picture and closes the preview, which lets open return. If
// no preview turns up, the result stays false.
bool GuideShotsTest::shootPreview(const std::function<void()> &open, const QString &name, const QSize &size)
{
    bool shot = false;
    QTimer poll;
    poll.setInterval(20);
    // Captures locals by reference, which holds because the timer is a local too and is stopped
    // before the function returns.
    connect(&poll, &QTimer::timeout, this, [&] {
        // Before the preview is up there may be no modal window or a different one; the cast then
        // gives null and the next tick tries again.
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible())
            return;
        // Must come before the waits below: they process events, and a timer still running would
        // enter this function again for the same preview.
        poll.stop();
        preview->resize(size);
        QTest::qWait(300);
        shot = shoot(preview, name);
        // Ends the preview's event loop; without it open would not come back.
        preview->reject();
    });
    poll.start();
    open();
    // Needed when open returned without showing a preview, as the timer is then still running.
    poll.stop();
    return shot;
}

// Stores goods, a customer and an employee for the guide to work with. Later steps find them by
// name, initials, company and barcode, so a value changed here has to be changed in
// shotsOfTheGuide() as well.
void GuideShotsTest::addDemoData(DbConnection &db)
{
    struct Item {
        QString number, name, model, buy, wholesale, retail, quantity, barcode;
    };
    const QList<Item> items{
        {u"SP001"_s, u"液晶电视"_s, u"55E3"_s, u"2000"_s, u"2300"_s, u"2599"_s, u"8"_s, u"6901234567892"_s},
        {u"SP002"_s, u"滚筒洗衣机"_s, u"XQG100"_s, u"1500"_s, u"1750"_s, u"1999"_s, u"5"_s, u"6901234567908"_s},
        {u"SP003"_s, u"笔记本电脑"_s, u"X14"_s, u"3600"_s, u"3900"_s, u"4299"_s, u"4"_s, u"2000000000015"_s},
        {u"SP004"_s, u"电视主板"_s, u"ZB-55"_s, u"180"_s, u"220"_s, u"260"_s, u"10"_s, QString()},
    };
    for (const Item &i : items) {
        GoodsFields g;
        g.number = i.number;
        g.name = i.name;
        g.initials = pinyinInitials(i.name);
        g.model = i.model;
        g.barcode = i.barcode;
        g.purchasePrice = test::money(i.buy);
        g.wholesalePrice = test::money(i.wholesale);
        g.retailPrice = test::money(i.retail);
        g.quantity = test::quantity(i.quantity);
        g.unit = u"台"_s;
        g.supplierCode = u"-1"_s;
        // The log line repeats the goods' own number, name, model, quantity and purchase price, so
        // the stock and its log agree.
        StockLogLine log;
        log.code = u"新增"_s;
        log.number = i.number;
        log.name = i.name;
        log.model = i.model;
        log.quantity = g.quantity;
        log.price = g.purchasePrice;
        log.date = dateText(Clock::today());
        log.handler = u"admin"_s;
        // Worked out from purchase price and quantity, for the first article from 2000 and 8.
        log.amount = *goodsAmount(g.purchasePrice, g.quantity);
        // On failure this leaves addDemoData() only; the caller has to ask whether the test has
        // failed.
        QVERIFY2(createGoods(db, g, log), qPrintable(db.errorText()));
    }

    Customer c;
    c.number = u"KH001"_s;
    c.name = u"张三"_s;
    // The debt account and the settlement enter these initials as zs, the repair order as Z.
    c.initials = u"ZS"_s;
    c.sex = u"男"_s;
    c.type = u"老客"_s;
    // The sales settlement picks its debt account by this company name, not by the customer's
    // name.
    c.company = u"张三电器行"_s;
    c.mobile = u"13900000001"_s;
    c.address = u"人民路1号"_s;
    c.added = dateText(Clock::today());
    QVERIFY2(addCustomer(db, c), qPrintable(db.errorText()));

    Employee e;
    e.number = u"YG001"_s;
    e.name = u"李四"_s;
    e.age = u"28"_s;
    e.sex = u"男"_s;
    e.position = u"技术员"_s;
    e.idCard = u"330100199601010011"_s;
    e.mobile = u"13900000002"_s;
    e.basePay = u"3000"_s;
    e.hired = dateText(QDate(2023, 3, 1));
    e.payDay = u"15"_s;
    QVERIFY2(addEmployee(db, e), qPrintable(db.errorText()));
}

// One long slot, because each part uses what earlier parts stored: the debt account must exist
// before the sale is settled on it, and the settled sale must exist before a repayment is made.
// Moving a part means checking what it reads.
void GuideShotsTest::shotsOfTheGuide()
{
    // s, w and rec all refer into this object and are valid until the reset at the end.
    auto shell = std::make_unique<test::Shell>();
    test::Shell *s = shell.get();
    MainWindow &w = *s->window;
    MessageRecorder &rec = s->rec;

    // 1. First start and login: the login window as the clerk fills it.
    bool loginShot = false;
    // Wraps the shell's own handling: the login window is filled in and photographed first, then
    // s->run takes the dialog as it would have without the wrapper.
    w.dialogRunner = [this, s, &loginShot](QDialog &d) {
        if (auto *login = qobject_cast<LoginWindow *>(&d); login && !loginShot) {
            auto *names = child<QComboBox>(login, u"组合框_用户名"_s);
            const int index = names->findText(s->loginName);
            names->setCurrentIndex(index);
            // Setting the index from code does not emit activated, which Qt keeps for a choice
            // made by the user, so it is emitted by hand.
            emit names->activated(index);
            child<QLineEdit>(login, u"编辑框密码"_s)->setText(s->loginPassword);
            loginShot = shoot(login, u"login"_s);
        }
        return s->run(d);
    };
    QVERIFY(s->start());
    QVERIFY(loginShot);
    QVERIFY(shoot(&w, u"main-window"_s));

    // The automatic backup taken at login.
    w.waitForAutoBackup();
    const QStringList autoBackups =
        QDir(s->file(u"databak"_s)).entryList({u"自动-*.bak"_s}, QDir::Files);
    // The name carries the fixed clock: 2024-05-08 10:30:00 becomes 20240508-103000.
    QCOMPARE(autoBackups, QStringList{u"自动-20240508-103000-1.bak"_s});

    // 2. Changing the password (filled in, not confirmed).
    bool passwordShot = false;
    // Has to be in place before the toolbar call below opens the dialog. Rejecting it leaves the
    // password as it was.
    s->onDialog = [&](QDialog &d) {
        child<QLineEdit>(&d, u"编辑框_原本密码"_s)->setText(s->loginPassword);
        child<QLineEdit>(&d, u"编辑框_新密码"_s)->setText(u"newpass8"_s);
        child<QLineEdit>(&d, u"编辑框_确认密码"_s)->setText(u"newpass8"_s);
        passwordShot = shoot(&d, u"password"_s);
        d.reject();
    };
    w.triggerToolbar(3);
    QVERIFY(passwordShot);
    // The handler refers to locals of this step and must not be met by a later dialog.
    s->onDialog = nullptr;

    addDemoData(w.session().db);
    // A failed check inside addDemoData() returns only from there, so without this the steps would
    // go on with half the data.
    if (QTest::currentTestFailed())
        return;

    // 3. The stock.
    w.showPage(1);
    QVERIFY(shoot(&w, u"inventory"_s));

    // 4. A debt account for the customer who buys on account.
    w.showPage(7);
    auto *debts = qobject_cast<DebtPage *>(w.pageContent(7));
    QVERIFY(debts);
    trigger(debts, u"增加"_s);
    DebtAccountWindow *account = debts->accountWindow();
    QVERIFY(account);
    click(account, u"按钮3"_s);
    child<QLineEdit>(account, u"编辑框_首拼"_s)->setText(u"zs"_s);
    QVERIFY(choose(account, u"组合框_客户"_s, u"张三"_s));
    QVERIFY(shoot(account, u"debt-account"_s));
    // Emptied before the click so that the comparison sees the messages of this click alone; the
    // later steps do the same.
    rec.clear();
    click(account, u"按钮_新增"_s);
    QCOMPARE(rec.texts(), QStringList{u"增加成功！"_s});
    account->close();

    // 5. A sale: the entry window and the item picker.
    w.showPage(2);
    auto *sales = qobject_cast<SalesPage *>(w.pageContent(2));
    QVERIFY(sales);
    trigger(sales, u"增加"_s);
    SalesEntryWindow *entry = sales->entryWindow();
    QVERIFY(entry);
    child<QComboBox>(entry, u"组合框_客户"_s)->setEditText(u"张三"_s);
    child<QComboBox>(entry, u"组合框_经手人"_s)->setCurrentText(u"李四"_s);
    child<QLineEdit>(entry, u"编辑框_备注"_s)->setText(u"送货上门"_s);
    click(entry, u"按钮_选择商品"_s);
    ItemPicker *picker = entry->picker();
    QVERIFY(picker);
    QVERIFY(choose(picker, u"组合框_分类"_s, u"老客"_s));
    child<QComboBox>(picker, u"组合框1"_s)->setCurrentText(u"名称"_s);
    child<QLineEdit>(picker, u"编辑框_查询"_s)->setText(u"电视"_s);
    picker->search();
    // 电视 occurs in two demo names, 液晶电视 and 电视主板, so the check asks for at least one hit and the
    // first row is taken.
    QVERIFY(picker->goods()->rowCount() >= 1);
    picker->goodsList()->selectionModel()->select(picker->goods()->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    child<QLineEdit>(picker, u"编辑框_数量"_s)->setText(u"1"_s);
    QVERIFY(shoot(picker, u"item-picker"_s));
    click(picker, u"按钮_插入"_s);
    child<QLineEdit>(picker, u"编辑框_查询"_s)->setText(u"洗衣机"_s);
    picker->search();
    QVERIFY(picker->goods()->rowCount() >= 1);
    picker->goodsList()->selectionModel()->select(picker->goods()->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    click(picker, u"按钮_插入"_s);
    picker->close();
    QVERIFY(shoot(entry, u"sales-entry"_s));
    rec.clear();
    click(entry, u"按钮_销售保存"_s);
    entry->close();
    // The save is proved by the order list, which now holds this one sale.
    QCOMPARE(sales->orderModel()->rowCount(), 1);

    // 5b. At the counter: two scans of one television, its till receipt on
    // 58 mm paper, and a sheet of price labels; nothing of it is saved.
    trigger(sales, u"增加"_s);
    SalesEntryWindow *counter = sales->entryWindow();
    // The counter sale needs a window of its own; the one from the saved sale would bring its
    // lines along.
    QVERIFY(counter && counter != entry);
    child<QComboBox>(counter, u"组合框_客户"_s)->setEditText(u"张三"_s);
    // Four scans: the television twice, the washing machine once, and 1234, which is no barcode of
    // the demo goods.
    for (const QString &code : {u"6901234567892"_s, u"6901234567892"_s, u"6901234567908"_s, u"1234"_s}) {
        // Real key events are sent, ending with Return as a scanner does, so the field's own key
        // handling is exercised.
        QTest::keyClicks(child<QLineEdit>(counter, u"编辑框_扫码"_s), code);
        QTest::keyClick(child<QLineEdit>(counter, u"编辑框_扫码"_s), Qt::Key_Return);
    }
    // The second television scan adds no line and neither does 1234, which leaves two lines from
    // four scans.
    QCOMPARE(counter->linesModel()->rowCount(), 2);
    QVERIFY(shoot(counter, u"sales-scan"_s));
    const Settings &settings = w.session().settings;
    // Written before the print button is pressed, so that this printout uses the 58 mm receipt;
    // the form is set again afterwards for the rest of the run.
    QVERIFY(settings.write(u"打印配置"_s, u"销售单格式"_s, receiptFormat58));
    QVERIFY(shootPreview([&] { click(counter, u"按钮_打印保存"_s); }, u"till-receipt"_s, QSize(420, 820)));
    QVERIFY(settings.write(u"打印配置"_s, u"销售单格式"_s, receiptFormatForm));
    counter->close();
    const QList<GoodsLabel> labels{
        {u"澄明电器"_s, u"液晶电视"_s, u"55E3"_s, u"2599"_s, u"6901234567892"_s},
        {u"澄明电器"_s, u"滚筒洗衣机"_s, u"XQG100"_s, u"1999"_s, u"6901234567908"_s},
        {u"澄明电器"_s, u"笔记本电脑"_s, u"X14"_s, u"4299"_s, u"2000000000015"_s}};
    // Four rounds of the three labels make 12, which fills half of a sheet with 3×8 places.
    QList<GoodsLabel> sheet;
    for (int i = 0; i < 4; ++i)
        sheet << labels;
    QVERIFY(shootPreview([&] { previewLabels(sheet, labelLayout(u"A4 3×8"_s), &w); }, u"label-sheet"_s,
                         QSize(720, 900)));

    // 6. Review, dispatch, then the settlement window and its printout.
    selectRow(sales->grid(), 0);
    trigger(sales, u"审核"_s);
    trigger(sales, u"出库"_s);
    QVERIFY(shoot(&w, u"sales-page"_s));
    trigger(sales, u"结单"_s);
    // The window is looked up among the page's children, so the page has to be its parent.
    auto *settle = sales->findChild<SalesSettlementWindow *>();
    QVERIFY(settle);
    QVERIFY(choose(settle, u"组合框_结单方式"_s, u"欠款结单"_s));
    child<QLineEdit>(settle, u"编辑框_销售首拼"_s)->setText(u"zs"_s);
    // This is the account opened in step 4, listed under the customer's company.
    QVERIFY(choose(settle, u"组合框_销售欠款"_s, u"张三电器行"_s));
    QVERIFY(shoot(settle, u"sales-settle"_s));

    // Printed before settling, while the window is still open with its choices; the settlement
    // itself follows with a separate click.
    QVERIFY(shootPreview([&] { click(settle, u"按钮_打印结单"_s); }, u"print-preview"_s, QSize(720, 900)));

    rec.clear();
    click(settle, u"按钮_销售结单"_s);
    QCOMPARE(rec.texts(), QStringList{u"欠款结单成功！"_s});
    settle->close();

    // 7. A repair: the order, its costs, the settlement.
    w.showPage(5);
    auto *service = qobject_cast<ServicePage *>(w.pageContent(5));
    QVERIFY(service);
    trigger(service, u"增加"_s);
    ServiceOrderWindow *order = service->orderWindow();
    QVERIFY(order);
    child<QLineEdit>(order, u"编辑框_业务首拼"_s)->setText(u"Z"_s);
    QVERIFY(choose(order, u"组合框_客户"_s, u"张三"_s));
    QVERIFY(choose(order, u"组合框_工作人员"_s, u"李四"_s));
    QVERIFY(choose(order, u"组合框_工单状态"_s, u"在修"_s));
    auto *brand = child<QComboBox>(order, u"组合框_品牌"_s);
    QVERIFY(brand->count() > 0);
    // Falls back to the first entry if no brand mentions 电视; the check above makes sure there is
    // one.
    int tv = 0;
    for (int i = 0; i < brand->count(); ++i) {
        if (brand->itemText(i).contains(u"电视"_s)) {
            tv = i;
            break;
        }
    }
    QVERIFY(choose(order, u"组合框_品牌"_s, brand->itemText(tv)));
    child<QLineEdit>(order, u"编辑框_型号"_s)->setText(u"55E3"_s);
    child<QLineEdit>(order, u"编辑框_故障"_s)->setText(u"开机无图像，有声音"_s);
    QVERIFY(shoot(order, u"service-order"_s));
    rec.clear();
    click(order, u"按钮_新增业务"_s);
    QCOMPARE(rec.texts(), QStringList{u"添加成功"_s});
    order->close();

    trigger(service, u"费用"_s);
    auto *costs = service->findChild<MaterialCostWindow *>();
    QVERIFY(costs);
    click(costs, u"按钮_选择"_s);
    ItemPicker *partPicker = costs->picker();
    QVERIFY(partPicker);
    child<QComboBox>(partPicker, u"组合框1"_s)->setCurrentText(u"名称"_s);
    child<QLineEdit>(partPicker, u"编辑框_查询"_s)->setText(u"主板"_s);
    partPicker->search();
    QVERIFY(partPicker->goods()->rowCount() >= 1);
    partPicker->goodsList()->selectionModel()->select(partPicker->goods()->index(0, 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    child<QLineEdit>(partPicker, u"编辑框_数量"_s)->setText(u"1"_s);
    click(partPicker, u"按钮_插入"_s);
    partPicker->close();
    // The second cost is typed in by hand, as labour is not an article the picker could find.
    child<QLineEdit>(costs, u"编辑框_名称"_s)->setText(u"维修工时费"_s);
    child<QLineEdit>(costs, u"编辑框_数量"_s)->setText(u"1"_s);
    child<QLineEdit>(costs, u"编辑框_单价"_s)->setText(u"80"_s);
    click(costs, u"按钮_插入"_s);
    QVERIFY(shoot(costs, u"material-cost"_s));
    rec.clear();
    click(costs, u"按钮_保存"_s);
    // A successful save says nothing here, so any message is a failure and its text is printed
    // with it.
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    costs->close();
    // Delivers pending deleteLater requests now, so closed windows that wait for deletion are gone
    // before the page is photographed and searched again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shoot(&w, u"service-page"_s));

    trigger(service, u"结单"_s);
    auto *serviceSettle = service->findChild<ServiceSettlementWindow *>();
    QVERIFY(serviceSettle);
    child<QLineEdit>(serviceSettle, u"编辑框_业绩"_s)->setText(u"60"_s);
    QVERIFY(shoot(serviceSettle, u"service-settle"_s));
    rec.clear();
    click(serviceSettle, u"按钮_结单"_s);
    QCOMPARE(rec.texts(), QStringList{u"结单成功！"_s});
    serviceSettle->close();

    // 8. A repayment on the debt of the sale.
    w.showPage(7);
    // One row for the single debt account; settling the sale on it must not open a second one.
    QCOMPARE(debts->model()->rowCount(), 1);
    debts->list()->setCurrentIndex(debts->model()->index(0, 0));
    trigger(debts, u"回款"_s);
    DebtStatementWindow *statement = debts->statementWindow();
    QVERIFY(statement);
    QVERIFY(statement->lines()->rowCount() >= 1);
    // The payment button below is for a single item, so a line is made current first.
    statement->lineList()->setCurrentIndex(statement->lines()->index(0, 0));
    QVERIFY(shoot(statement, u"debt-statement"_s));
    click(statement, u"按钮_单项付款"_s);
    RepaymentWindow *repay = statement->repaymentWindow();
    QVERIFY(repay);
    child<QLineEdit>(repay, u"编辑框_金额"_s)->setText(u"2000"_s);
    QVERIFY(shoot(repay, u"repayment"_s));
    rec.clear();
    click(repay, u"按钮_回款"_s);
    QCOMPARE(rec.texts(), QStringList{u"回款成功！"_s});
    repay->close();
    statement->close();
    w.showPage(7);
    QVERIFY(shoot(&w, u"debt-page"_s));

    // 9. Expenses of the day.
    w.showPage(3);
    QWidget *expenses = w.pageContent(3);
    QVERIFY(expenses);
    click(expenses, u"按钮_日常开支增加"_s);
    QVERIFY(choose(expenses, u"组合框_开支类型"_s, u"支出"_s));
    auto *category = child<QComboBox>(expenses, u"组合框_开支分类"_s);
    QVERIFY(category->count() > 0);
    // Any category will do for the picture, so the first is taken once the list is known not to be
    // empty.
    category->setCurrentIndex(0);
    child<QLineEdit>(expenses, u"编辑框_开支名称"_s)->setText(u"店面电费"_s);
    child<QLineEdit>(expenses, u"编辑框_支出金额"_s)->setText(u"120"_s);
    child<QPlainTextEdit>(expenses, u"编辑框_开支备注"_s)->setPlainText(u"五月上半月"_s);
    QVERIFY(shoot(&w, u"expenses"_s));
    rec.clear();
    click(expenses, u"按钮_日常开支保存"_s);
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));

    // 10. The day's figures, the day's review and the detail list.
    w.showPage(8);
    auto *figures = qobject_cast<BusinessFiguresPage *>(w.pageContent(8));
    QVERIFY(figures);
    // The fixed day, on which the sale, the repair and the expense above were entered.
    figures->setChosenDate(Clock::today());
    figures->generate();
    rec.clear();
    // Queues a yes for the question that the day's review asks before it stores anything.
    rec.answers = {true};
    click(figures, u"按钮_日审"_s);
    // Only the last message counts, because others may come before it. With no message at all,
    // value() gives an empty string and the comparison fails cleanly instead of reading out of
    // range.
    QCOMPARE(rec.texts().value(rec.texts().size() - 1), u"日审成功！"_s);
    // Taken once the day is stored: its month, year and curve show it too.
    figures->generate();
    QVERIFY(shoot(&w, u"figures"_s));
    click(figures, u"按钮_日审明细表"_s);
    // The button itself switches the main window to the detail page.
    QCOMPARE(w.currentPage(), 10);
    // The detail as a clerk sees it after 查询明细.
    click(w.pageContent(10), u"按钮1"_s);
    QVERIFY(shoot(&w, u"figures-detail"_s));

    // 11. General printing.
    bool genprintShot = false;
    s->onDialog = [&](QDialog &d) {
        genprintShot = shoot(&d, u"genprint"_s);
        d.reject();
    };
    w.triggerMenu(1, 1);
    QVERIFY(genprintShot);

    // 12. Backup by hand, and the restore button.
    bool backupShot = false;
    s->onDialog = [&](QDialog &d) {
        backupShot = shootExitWindow(d, u"backup"_s);
        // By now shootExitWindow() has restored the label, so the button works with the real
        // backup folder.
        click(&d, u"按钮_备份不退出"_s);
    };
    rec.clear();
    w.triggerMenu(2, 1);
    QVERIFY(backupShot);
    QCOMPARE(rec.texts(), QStringList{u"备份成功！"_s});
    // This button makes a backup without leaving the program, so the main window must still be
    // running.
    QVERIFY(!w.hasEnded());

    // The files carry the day the guide's shop lives on, as their names do.
    const QDir databak(s->file(u"databak"_s));
    // The system stamps files with the real time, which the fixed clock does not change; without
    // this the dates shown would differ from run to run.
    for (const QString &name : databak.entryList({u"*.bak"_s}, QDir::Files)) {
        QFile file(databak.filePath(name));
        // Qt sets a file time only on an open file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(Clock::now(), QFileDevice::FileModificationTime));
    }
    bool restoreShot = false;
    s->onDialog = [&](QDialog &d) {
        restoreShot = shootExitWindow(d, u"restore"_s);
        // Goes back without restoring, so the data and the main window stay as they are.
        click(&d, u"按钮_返回主窗口"_s);
    };
    w.triggerMenu(2, 2);
    QVERIFY(restoreShot);
    QVERIFY(!w.hasEnded());
    s->onDialog = nullptr;

    w.showPage(0);
    // Ends the program's windows inside the test; s, w and rec must not be used after this.
    shell.reset();
}

void GuideShotsTest::everyPictureOfTheGuideIsMade()
{
    const QString guide = guideFile();
    QVERIFY2(!guide.isEmpty(), "docs/guide.md not found next to the tests");
    QFile file(guide);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList names = guidePictures(QString::fromUtf8(file.readAll()));
    // With no names the loop below would check nothing and the test would pass.
    QVERIFY2(!names.isEmpty(), "the guide shows no pictures");
    QStringList missing;
    for (const QString &name : names) {
        // A missing or unreadable file gives a null image, which the next condition catches.
        const QImage image(QDir(folder_).filePath(name + u".png"_s));
        // The file alone is not enough, since a standing folder may still hold a picture from an
        // earlier run; made_ shows that this run took it.
        if (!made_.contains(name) || image.isNull() || image.width() < 50 || image.height() < 50)
            missing << name;
    }
    // The names are gathered first, so one failure lists all the missing pictures.
    QVERIFY2(missing.isEmpty(), qPrintable(u"pictures of the guide not made: "_s + missing.join(u", "_s)));
}

SHOPDESK_TEST(GuideShotsTest)
#include "guideshots_test.moc"
