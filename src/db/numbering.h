#pragma once
// Document numbers: prefix + DayDigits + optional "-" + per-day sequence.
// The counters live in version.ini of the workstation; the database decides
// which numbers are taken.
#include "config/settings.h"

#include <QString>
#include <functional>
#include <optional>

namespace shopdesk {

class DbConnection;

enum class DocumentKind { Goods, SalesOrder, Customer, ServiceOrder, Complaint, FollowUp, DebtAccount, Employee };

struct ProposedNumber {
    QString number;
    QString dayDigits; // empty for employees
    qint64 sequence = 0;
};

// The number a window shows when it opens. It is only a proposal: another
// workstation (or a crash between a commit and the counter's write) may have
// stored it already, so records are stored through storeNumbered().
ProposedNumber proposeNumber(const Settings &settings, DocumentKind kind);
// The number of that day and sequence in the kind's form.
QString numberText(const Settings &settings, DocumentKind kind, const QString &dayDigits, qint64 sequence);
// Whether a typed number has the kind's form: the prefix of version.ini,
// digits (the day's), and for the kinds with a separator "-" and the
// sequence's digits. A number the clerk typed over the proposal is
// refused otherwise.
bool hasNumberForm(const Settings &settings, DocumentKind kind, const QString &number);
// Moves the counter forward to the proposal's day and sequence (never back
// on the same day), holding version.ini's lock only for that read and write.
// False when the file could not be written (Settings::writeFailureText()).
bool commitNumber(const Settings &settings, DocumentKind kind, const ProposedNumber &proposed);

// Where the numbers of a kind are stored.
QString numberTableOf(DocumentKind kind);
QString numberColumnOf(DocumentKind kind);

struct NumberedSave {
    bool stored = false;
    QString number;       // the number the record was stored under
    bool counted = false; // version.ini's counter follows it
};

// Issue a number, store the record, count the number, for every kind:
// - When `shown` is the window's `proposal` (or empty), the number is issued
//   afresh from version.ini's counter, and numbers already stored are
//   skipped for the next free sequence of the day. Otherwise the record keeps
//   the typed text (a duplicate is the store's own refusal) and the proposal
//   is counted, as the windows always did.
// - The check and `store(number)` run in one write transaction under the
//   kind's lock on every engine, so two workstations never take one number.
// - After the commit the counter moves to the number stored. version.ini's
//   lock is never held across the database save.
// `store` returns false to roll the whole record back (its reason is the
// caller's to keep).
NumberedSave storeNumbered(DbConnection &db, const Settings &settings, DocumentKind kind, const QString &shown,
                           const QString &proposal, const std::function<bool(const QString &number)> &store);

// The same for a store with a result of its own (ok() when stored): a store
// that refused gives its result; a numbering that failed around it (the
// transaction, the lock, the commit) gives failed().
template <typename Result>
Result storeNumbered(DbConnection &db, const Settings &settings, DocumentKind kind, const QString &shown,
                     const QString &proposal, NumberedSave *numbering,
                     const std::function<Result(const QString &number)> &store, const std::function<Result()> &failed)
{
    std::optional<Result> stored;
    *numbering = storeNumbered(db, settings, kind, shown, proposal, [&](const QString &number) {
        stored = store(number);
        return stored->ok();
    });
    if (stored && (numbering->stored || !stored->ok()))
        return *stored;
    return failed();
}

} // namespace shopdesk
