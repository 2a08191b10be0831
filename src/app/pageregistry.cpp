/*
 * Holds the table of business pages, each row joining a tab, its menu entry and a factory for the
 * content. Rows carry factories instead of widgets, so reading the table creates no page and the
 * content can be built anew for a session.
 */
#include "app/pageregistry.h"

#include "finance/ui/businessfiguresdetailpage.h"
#include "finance/ui/businessfigurespage.h"
#include "finance/ui/debtpage.h"
#include "finance/ui/expensepage.h"
#include "inventory/ui/inventorypage.h"
#include "knowledge/ui/knowledgepage.h"
#include "knowledge/ui/todayreminders.h"
#include "people/ui/customerpage.h"
#include "people/ui/employeepage.h"
#include "service/ui/servicepage.h"
#include "sales/ui/salespage.h"
#include "users/session.h"

using namespace Qt::StringLiterals;

namespace shopdesk {

namespace {

// Each call of the returned function creates a new page. No parent is passed, so the caller has to
// take ownership.
template <typename Page> std::function<QWidget *(Session &)> make()
{
    return [](Session &session) -> QWidget * { return new Page(session); };
}

// The first number is the tab, the third value the menu item; the two orders are independent. Tab
// 10 has item -1 and no captions, so no menu entry leads to it.
QList<PageEntry> buildRegistry()
{
    return {
        {0, u"导航"_s, 0, u"起始界面"_s, u"起始界面"_s, {}, make<TodayReminders>()},
        {1, u"库存管理"_s, 2, u"库存管理"_s, u"库存管理"_s, u"库存管理"_s, make<InventoryPage>()},
        {2, u"进销管理"_s, 5, u"销售管理"_s, u"销售管理"_s, u"销售管理"_s, make<SalesPage>()},
        {3, u"日常开支"_s, 6, u"日常开支"_s, u"日常开支"_s, u"开支管理"_s, make<ExpensePage>()},
        {4, u"客户管理"_s, 1, u"客户管理"_s, u"客户管理"_s, u"客户管理"_s, make<CustomerPage>()},
        {5, u"业务管理"_s, 3, u"业务管理"_s, u"业务管理"_s, u"业务管理"_s, make<ServicePage>()},
        {6, u"员工管理"_s, 4, u"员工管理"_s, u"员工管理"_s, u"员工管理"_s, make<EmployeePage>()},
        {7, u"欠款管理"_s, 7, u"欠款管理"_s, u"欠款管理"_s, u"欠款管理"_s, make<DebtPage>()},
        {8, u"营业数据"_s, 8, u"营业数据"_s, u"营业数据"_s, u"营业数据"_s, make<BusinessFiguresPage>()},
        {9, u"知识库"_s, 9, u"知 识 库"_s, {}, u"知识库"_s, make<KnowledgePage>()},
        {10, u"明细表"_s, -1, {}, {}, {}, make<BusinessFiguresDetailPage>()},
    };
}

} // namespace

const QList<PageEntry> &pageRegistry()
{
    static const QList<PageEntry> entries = buildRegistry();
    return entries;
}

// Matches the tab number stored in the row, not the row's position; null when no row has it. The
// pointer stays valid because the table is built once.
const PageEntry *findPageEntry(int tab)
{
    for (const PageEntry &entry : pageRegistry()) {
        if (entry.tab == tab)
            return &entry;
    }
    return nullptr;
}

} // namespace shopdesk
