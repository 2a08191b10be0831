#pragma once
// Document numbers: prefix + DayDigits + optional "-" + per-day sequence.
// The counters live in version.ini of the workstation; a number is only
// committed there after its record was stored.
#include <QString>

namespace shopdesk {

class Settings;

enum class DocumentKind { Goods, SalesOrder, Customer, ServiceOrder, Complaint, FollowUp, DebtAccount, Employee };

struct ProposedNumber {
    QString number;
    QString dayDigits; // empty for employees
    qint64 sequence = 0;
};

ProposedNumber proposeNumber(const Settings &settings, DocumentKind kind);
// Writes the proposed day and sequence (not any text the user typed).
void commitNumber(const Settings &settings, DocumentKind kind, const ProposedNumber &proposed);

} // namespace shopdesk
