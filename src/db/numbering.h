#pragma once
// Document numbers: prefix + DayDigits + optional "-" + per-day sequence.
// The counters live in version.ini of the workstation.
#include "config/settings.h"

#include <QString>

namespace shopdesk {

enum class DocumentKind { Goods, SalesOrder, Customer, ServiceOrder, Complaint, FollowUp, DebtAccount, Employee };

struct ProposedNumber {
    QString number;
    QString dayDigits; // empty for employees
    qint64 sequence = 0;
};

// The number a window shows when it opens; it may be taken by another
// instance before the record is stored, so storing goes through NumberIssue.
ProposedNumber proposeNumber(const Settings &settings, DocumentKind kind);
// Writes the proposed day and sequence (not any text the user typed), both
// in one replacement of the file. False when the file could not be written.
bool commitNumber(const Settings &settings, DocumentKind kind, const ProposedNumber &proposed);

// Issuing one number for a record being stored. Holds version.ini's lock
// from reading the counter until the object goes, so that two instances on
// one run directory never issue the same number:
//   NumberIssue issue(settings, kind);      // fresh number under the lock
//   issue.commit()                          // counter advanced, or nothing stored
//   store the record; on failure issue.withdraw()
class NumberIssue {
public:
    NumberIssue(const Settings &settings, DocumentKind kind);
    bool held() const { return lock_.held(); }
    const ProposedNumber &number() const { return number_; }
    bool commit();
    // Puts the counter back as it was before commit() (the record was not stored).
    void withdraw();

private:
    const Settings &settings_;
    DocumentKind kind_;
    SettingsLock lock_;
    ProposedNumber number_;
    QString oldDate_;
    QString oldCounter_;
    bool committed_ = false;
};

} // namespace shopdesk
