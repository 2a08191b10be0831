// Tab and Enter in every form window, as a clerk types a form through: Tab
// goes by the rows of the form as it is drawn, Enter moves on box by box the
// same way and saves only from the last box.
#include "../service/servicefixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "finance/ui/debtaccountwindow.h"
#include "inventory/ui/categorywindow.h"
#include "inventory/ui/goodswindow.h"
#include "knowledge/ui/knowledgewindow.h"
#include "knowledge/ui/reminderwindow.h"
#include "people/ui/customerwindow.h"
#include "people/ui/employeewindow.h"
#include "service/ui/followupwindow.h"
#include "service/ui/serviceorderwindow.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <memory>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

QStringList names(const char16_t *spaced) { return QString::fromUtf16(spaced).split(u' '); }

// The window of a row of the table, on the fixture's database.
QDialog *openWindow(const QString &window, test::ServiceFixture &f)
{
    // The device was in before: the order form's 设备记录 button is there to take.
    f.addOrder(u"YW2012421"_s, {{u"机号"_s, u"SN-1"_s}});
    const qint64 order = f.addOrder(u"YW2012511"_s, {{u"机号"_s, u"SN-1"_s}});
    if (window == u"customer"_s)
        return new CustomerWindow(f.session, CustomerWindow::AddMode);
    if (window == u"customer view"_s) {
        f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
        return new CustomerWindow(f.session, CustomerWindow::ViewMode,
                                  f.db().scalar(u"select ID from 客户"_s).toLongLong());
    }
    if (window == u"employee"_s)
        return new EmployeeWindow(f.session, EmployeeWindow::AddMode);
    if (window == u"debt account"_s)
        return new DebtAccountWindow(f.session, DebtAccountWindow::AddMode, {});
    if (window == u"debt account, customers"_s) {
        auto *w = new DebtAccountWindow(f.session, DebtAccountWindow::AddMode, {});
        test::child<QPushButton>(w, u"按钮3"_s)->click();
        return w;
    }
    if (window == u"service order"_s)
        return new ServiceOrderWindow(f.session, ServiceOrderWindow::NewMode);
    if (window == u"service order edit"_s)
        return new ServiceOrderWindow(f.session, ServiceOrderWindow::EditMode, order);
    if (window == u"service order view"_s)
        return new ServiceOrderWindow(f.session, ServiceOrderWindow::ViewMode, order);
    if (window == u"follow-up"_s || window == u"complaint"_s) {
        auto *w = new FollowUpWindow(f.session, {order, u"YW2012511"_s, u"张三"_s, u"钱七"_s, u"海尔"_s, u"XQB-1"_s});
        if (window == u"complaint"_s)
            w->tabs()->setCurrentIndex(FollowUpWindow::ComplaintTab);
        return w;
    }
    if (window == u"goods"_s)
        return new GoodsWindow(f.session, GoodsWindow::NewGoods);
    if (window == u"knowledge"_s)
        return new KnowledgeWindow(f.session, KnowledgeWindow::AddMode);
    if (window == u"reminder"_s)
        return new ReminderWindow(f.session);
    qFatal("no window %s", qPrintable(window));
}

// The name a clerk's control goes by: a combo's or a date box's own box is
// the combo or the date box.
QString nameOf(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
            return w->objectName();
    }
    return u"(none)"_s;
}

// Tab from the focused control once round the window; the parts of a date
// box (year, month, day) count once.
QStringList tabChain(QDialog &w)
{
    QStringList chain{nameOf(w.focusWidget())};
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        const QString name = nameOf(w.focusWidget());
        if (name == chain.last())
            continue;
        if (name == chain.first())
            break;
        chain << name;
    }
    return chain;
}

// Enter from the focused control on, until a button is pressed (its name
// ends the list) or Enter leaves the focus where it was ("stays").
QStringList enterChain(QDialog &w)
{
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    const QList<QPushButton *> buttons = w.findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        spies.push_back(std::make_unique<QSignalSpy>(b, &QPushButton::clicked));
    QStringList chain{nameOf(w.focusWidget())};
    for (int i = 0; i < 100; ++i) {
        QWidget *before = w.focusWidget();
        QTest::keyClick(before, Qt::Key_Return);
        for (size_t b = 0; b < spies.size(); ++b) {
            if (!spies[b]->isEmpty())
                return chain << buttons[int(b)]->objectName();
        }
        if (w.focusWidget() == before)
            return chain << u"stays"_s;
        chain << nameOf(w.focusWidget());
    }
    return chain;
}

} // namespace

class FormKeysTest : public QObject {
    Q_OBJECT
private slots:
    void tabAndEnterFollowTheForm_data();
    void tabAndEnterFollowTheForm();
};

void FormKeysTest::tabAndEnterFollowTheForm_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("start"); // empty: where the window opens
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("enters");

    QTest::newRow("customer")
        << u"customer"_s << QString()
        << names(u"编辑框_姓名 编辑框_首拼 编辑框_英文名 编辑框_年龄 组合框_性别 组合框_性格 组合框_学历 组合框_信仰 "
                 u"组合框_类型 组合框_收入 组合框_嗜好 编辑框_单位 编辑框_职位 编辑框_手机 编辑框_座机 编辑框_主页 "
                 u"编辑框_邮箱 编辑框_身份证 编辑框_故乡 编辑框_住址 编辑框_备注 按钮1_上传照片 按钮1_新增 按钮1_关闭 "
                 u"编辑框_编号")
        << names(u"编辑框_姓名 编辑框_首拼 编辑框_英文名 编辑框_年龄 组合框_性别 组合框_性格 组合框_学历 组合框_信仰 "
                 u"组合框_类型 组合框_收入 组合框_嗜好 编辑框_单位 编辑框_职位 编辑框_手机 编辑框_座机 编辑框_主页 "
                 u"编辑框_邮箱 编辑框_身份证 编辑框_故乡 编辑框_住址 编辑框_备注 按钮1_新增");
    // Viewing, the read-only boxes stand in the combos' places; Enter saves nothing.
    QTest::newRow("customer view")
        << u"customer view"_s << QString()
        << names(u"编辑框_姓名 编辑框_首拼 编辑框_英文名 编辑框_年龄 编辑框_性别 编辑框_性格 编辑框_学历 编辑框_信仰 "
                 u"编辑框_类型 编辑框_收入 编辑框_嗜好 编辑框_单位 编辑框_职位 编辑框_手机 编辑框_座机 编辑框_主页 "
                 u"编辑框_邮箱 编辑框_身份证 编辑框_故乡 编辑框_住址 编辑框_备注 按钮1_关闭 编辑框_编号")
        << names(u"编辑框_姓名 stays");
    QTest::newRow("employee")
        << u"employee"_s << QString()
        << names(u"编辑框_姓名 编辑框_年龄 组合框_性别 组合框_职位 编辑框_身份证 编辑框_手机 编辑框_电话 编辑框_住址 "
                 u"编辑框_底薪 编辑框_津贴 编辑框_保险 编辑框_上岗 编辑框_发放 编辑框_备注 按钮_新增 按钮_退出 编辑框_编号")
        << names(u"编辑框_姓名 编辑框_年龄 组合框_性别 组合框_职位 编辑框_身份证 编辑框_手机 编辑框_电话 编辑框_住址 "
                 u"编辑框_底薪 编辑框_津贴 编辑框_保险 编辑框_上岗 编辑框_发放 编辑框_备注 按钮_新增");
    // The choice of 属性 is the last box: Enter there adds the account.
    QTest::newRow("debt account")
        << u"debt account"_s << QString()
        << names(u"编辑框_账号 日期框_开户日期 组合框_类型 编辑框_联系人 编辑框_名称 编辑框_名称首拼 编辑框_电话 "
                 u"编辑框_信用度 编辑框_编号 单选框_可透支 按钮3 按钮_新增 按钮_退出")
        << names(u"编辑框_账号 日期框_开户日期 组合框_类型 编辑框_联系人 编辑框_名称 编辑框_名称首拼 编辑框_电话 "
                 u"编辑框_信用度 编辑框_编号 单选框_可透支 按钮_新增");
    // The customer panel under the form: Enter there adds nothing.
    QTest::newRow("debt account, customers")
        << u"debt account, customers"_s << u"编辑框_首拼"_s
        << names(u"编辑框_首拼 组合框_客户 按钮_关闭 按钮3 按钮_新增 按钮_退出 编辑框_账号 日期框_开户日期 组合框_类型 "
                 u"编辑框_联系人 编辑框_名称 编辑框_名称首拼 编辑框_电话 编辑框_信用度 编辑框_编号 单选框_可透支")
        << names(u"编辑框_首拼 stays");
    // A new order opens on the customer; the note takes Enter as a line
    // break, and Enter in the last box saves.
    QTest::newRow("service order")
        << u"service order"_s << QString()
        << names(u"组合框_客户 编辑框_业务首拼 编辑框_客户手机 编辑框_客户电话 组合框_业务状态 组合框_工单状态 "
                 u"组合框_服务类型 组合框_品牌 编辑框_型号 组合框_机器 编辑框_机芯 编辑框_机号 组合框_工作人员 "
                 u"编辑框_故障 编辑框_现象 编辑框_服务内容 编辑框_附件 编辑框_记录 编辑框_地址 编辑框_备注 "
                 u"日期框_完成时间 按钮_上传 按钮_新增业务 按钮_清空内容 按钮_退出 编辑框_业务编号 日期框_受理时间 "
                 u"日期框_预计时间")
        << names(u"组合框_客户 编辑框_业务首拼 编辑框_客户手机 编辑框_客户电话 组合框_业务状态 组合框_工单状态 "
                 u"组合框_服务类型 组合框_品牌 编辑框_型号 组合框_机器 编辑框_机芯 编辑框_机号 组合框_工作人员 "
                 u"编辑框_故障 编辑框_现象 编辑框_服务内容 编辑框_附件 编辑框_记录 编辑框_地址 编辑框_备注 stays");
    QTest::newRow("service order, last box")
        << u"service order"_s << u"日期框_完成时间"_s
        << names(u"日期框_完成时间 按钮_上传 按钮_新增业务 按钮_清空内容 按钮_退出 编辑框_业务编号 日期框_受理时间 "
                 u"日期框_预计时间 组合框_客户 编辑框_业务首拼 编辑框_客户手机 编辑框_客户电话 组合框_业务状态 "
                 u"组合框_工单状态 组合框_服务类型 组合框_品牌 编辑框_型号 组合框_机器 编辑框_机芯 编辑框_机号 "
                 u"组合框_工作人员 编辑框_故障 编辑框_现象 编辑框_服务内容 编辑框_附件 编辑框_记录 编辑框_地址 编辑框_备注")
        << names(u"日期框_完成时间 按钮_新增业务");
    // Editing, the acceptance day and the customer stay as they are.
    QTest::newRow("service order edit")
        << u"service order edit"_s << u"日期框_预计时间"_s
        << names(u"日期框_预计时间 编辑框_客户手机 编辑框_客户电话 组合框_业务状态 组合框_工单状态 组合框_服务类型 "
                 u"组合框_品牌 编辑框_型号 组合框_机器 编辑框_机芯 编辑框_机号 组合框_工作人员 编辑框_故障 编辑框_现象 "
                 u"编辑框_服务内容 编辑框_附件 编辑框_记录 编辑框_地址 编辑框_备注 日期框_完成时间 按钮_设备记录 "
                 u"按钮_上传 按钮_新增业务 按钮_派单打印 按钮_退出 编辑框_业务编号")
        << names(u"日期框_预计时间 编辑框_客户手机 编辑框_客户电话 组合框_业务状态 组合框_工单状态 组合框_服务类型 "
                 u"组合框_品牌 编辑框_型号 组合框_机器 编辑框_机芯 编辑框_机号 组合框_工作人员 编辑框_故障 编辑框_现象 "
                 u"编辑框_服务内容 编辑框_附件 编辑框_记录 编辑框_地址 编辑框_备注 stays");
    QTest::newRow("service order view")
        << u"service order view"_s << u"编辑框_业务编号"_s
        << names(u"编辑框_业务编号 编辑框_受理时间 编辑框_预计时间 编辑框_客户手机 编辑框_客户电话 编辑框_业务状态 "
                 u"编辑框_工单状态 编辑框_服务类型 编辑框_品牌 编辑框_型号 编辑框_机器 编辑框_机芯 编辑框_机号 "
                 u"编辑框_工作人员 编辑框_故障 编辑框_现象 编辑框_服务内容 编辑框_附件 编辑框_记录 编辑框_地址 "
                 u"编辑框_备注 编辑框_完成时间 编辑框_金额 按钮_设备记录 按钮_派单打印 按钮_退出")
        << names(u"编辑框_业务编号 stays");
    QTest::newRow("follow-up")
        << u"follow-up"_s << u"日期框_回访日期"_s
        << names(u"日期框_回访日期 编辑框_回访客户 组合框_回访品牌 编辑框_回访型号 组合框_回访人 组合框_回访方式 "
                 u"组合框_客户评价 编辑框_运行情况 编辑框_客户建议 按钮1_回访保存 按钮2_回访关闭 选择夹1 "
                 u"编辑框_回访业务编号 编辑框_回访编号")
        << names(u"日期框_回访日期 编辑框_回访客户 组合框_回访品牌 编辑框_回访型号 组合框_回访人 组合框_回访方式 "
                 u"组合框_客户评价 编辑框_运行情况 编辑框_客户建议 按钮1_回访保存");
    QTest::newRow("complaint")
        << u"complaint"_s << u"日期框_投诉日期"_s
        << names(u"日期框_投诉日期 编辑框_投诉客户 组合框_品牌 编辑框_型号 组合框_被投诉人 组合框_投诉方式 "
                 u"组合框_投诉结果 编辑框_投诉内容 编辑框_处理结果 按钮1_投诉新增 按钮2_关闭 选择夹1 编辑框_业务编号 "
                 u"编辑框_投诉编号")
        << names(u"日期框_投诉日期 编辑框_投诉客户 组合框_品牌 编辑框_型号 组合框_被投诉人 组合框_投诉方式 "
                 u"组合框_投诉结果 编辑框_投诉内容 编辑框_处理结果 按钮1_投诉新增");
    QTest::newRow("goods")
        << u"goods"_s << QString()
        << names(u"编辑框_名称 编辑框_型号 组合框_类别 组合框_货商 组合框_单位 编辑框_进价 编辑框_批价 编辑框_出价 "
                 u"编辑框_数量 编辑框_条码 编辑框_适用 编辑框_备注 按钮_上传 按钮_保存 按钮_取消 编辑框_单据")
        << names(u"编辑框_名称 编辑框_型号 组合框_类别 组合框_货商 组合框_单位 编辑框_进价 编辑框_批价 编辑框_出价 "
                 u"编辑框_数量 编辑框_条码 编辑框_适用 编辑框_备注 按钮_保存");
    // Long texts only: Enter breaks their lines, a click stores.
    QTest::newRow("knowledge") << u"knowledge"_s << QString()
                               << names(u"编辑框_故障问题 编辑框_故障现象 编辑框_解决方式 按钮_新增 按钮_关闭")
                               << names(u"编辑框_故障问题 stays");
    // Three buttons and no one to take Enter: it ends in the note.
    QTest::newRow("reminder")
        << u"reminder"_s << QString()
        << names(u"编辑框_标题 日期框1 组合框_时 组合框_分 编辑框_备注 按钮_增加 按钮_修改 按钮_删除 超级列表框1")
        << names(u"编辑框_标题 日期框1 组合框_时 组合框_分 编辑框_备注 stays");
}

void FormKeysTest::tabAndEnterFollowTheForm()
{
    QFETCH(QString, window);
    QFETCH(QString, start);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, enters);
    test::ServiceFixture f;
    MessageRecorder rec;
    std::unique_ptr<QDialog> w(openWindow(window, f));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    // The window takes the focus as it does on a desktop.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    if (!start.isEmpty())
        test::child<QWidget>(w.get(), start)->setFocus();
    QCOMPARE(tabChain(*w), tabs);
    test::child<QWidget>(w.get(), enters.first())->setFocus();
    QCOMPARE(enterChain(*w), enters);
}

SHOPDESK_TEST(FormKeysTest)
#include "formkeys_test.moc"
