#pragma once
// The debt-account choice of the settlement windows: a combo of the
// accounts found by their pinyin initials, each entry holding its account's
// ID, so that the account charged is the one the user chose even when two
// accounts bear the same name.
#include <QString>

class QComboBox;
class QWidget;

namespace shopdesk {

class DbConnection;

// Empties the combo and fills it with the 名称 of every account whose 首拼
// contains the typed text (none for empty text); a name that two found
// accounts share is followed by the 账号. With blankFirst an empty entry
// (no account) comes first. False when the accounts could not be read.
bool fillDebtAccountCombo(QComboBox *combo, DbConnection &db, const QString &typed, bool blankFirst = false);
// 欠款.ID of the chosen entry; 0 when none (or the blank entry) is chosen.
qint64 chosenDebtAccount(const QComboBox *combo);
// "该客户信用度为【 n 】" for the chosen account; "" when none is chosen.
QString accountCreditText(const QComboBox *combo);
// That text as a message (title "提示", information icon).
void showAccountCredit(const QComboBox *combo, QWidget *parent);

} // namespace shopdesk
