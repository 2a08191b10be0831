/*
 * Fills a combo with the debt accounts matching typed initials and answers questions about the
 * chosen one. Filling stores the account's ID, credit and number on each entry, so the later calls
 * read the combo and need no database.
 */
#include "finance/ui/debtchargecombo.h"

#include "common/messages.h"
#include "finance/debtcharges.h"

#include <QComboBox>
#include <QHash>

namespace shopdesk {

namespace {
// Qt::UserRole itself is taken: addItem() keeps the account ID there.
constexpr int creditRole = Qt::UserRole + 1;
constexpr int numberRole = Qt::UserRole + 2;
} // namespace

bool fillDebtAccountCombo(QComboBox *combo, DbConnection &db, const QString &typed, bool blankFirst)
{
    bool ok = true;
    const QList<DebtAccountChoice> accounts = debtAccountsWithInitials(db, typed, &ok);
    // Counts each name first. Two accounts 张三 numbered 12 and 15 become 张三（12） and 张三（15）, while a
    // unique name stays bare.
    QHash<QString, int> names;
    for (const DebtAccountChoice &a : accounts)
        ++names[a.name];
    combo->clear();
    if (blankFirst)
        combo->addItem(QString(), qint64(0));
    for (const DebtAccountChoice &a : accounts) {
        const QString text =
            names.value(a.name) > 1 ? QStringLiteral("%1（%2）").arg(a.name, a.number) : a.name;
        combo->addItem(text, a.id);
        combo->setItemData(combo->count() - 1, a.credit, creditRole);
        combo->setItemData(combo->count() - 1, a.number, numberRole);
        combo->setItemData(combo->count() - 1, QStringLiteral("账号：") + a.number, Qt::ToolTipRole);
    }
    // A combo selects its first added entry by itself; -1 undoes that, so no account is charged
    // unasked.
    combo->setCurrentIndex(blankFirst ? 0 : -1);
    return ok;
}

qint64 chosenDebtAccount(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toLongLong();
}

QString accountCreditText(const QComboBox *combo)
{
    if (!chosenDebtAccount(combo))
        return {};
    return QStringLiteral("该客户信用度为【 ") + combo->currentData(creditRole).toString() + QStringLiteral(" 】");
}

void showAccountCredit(const QComboBox *combo, QWidget *parent)
{
    if (const QString text = accountCreditText(combo); !text.isEmpty())
        Messages::show(text, QStringLiteral("提示"), MsgIcon::Information, parent);
}

} // namespace shopdesk
