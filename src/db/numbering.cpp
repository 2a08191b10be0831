#include "db/numbering.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/numbertext.h"
#include "config/settings.h"

namespace shopdesk {

namespace {

struct KindKeys {
    const char16_t *section;
    const char16_t *prefix;
    const char16_t *date; // nullptr: never reset by date
    const char16_t *counter;
    const char16_t *separator;
};

KindKeys keysOf(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Goods: return {u"入库单据开头", u"单据开头", u"单据日期", u"单据结尾", u""};
    case DocumentKind::SalesOrder: return {u"销售管理", u"销售单据开头", u"销售单据日期", u"销售尾号", u"-"};
    case DocumentKind::Customer: return {u"客户管理", u"客户单据开头", u"客户单据日期", u"单据结尾", u""};
    case DocumentKind::ServiceOrder: return {u"业务管理", u"业务单据开头", u"业务单据日期", u"业务尾号", u""};
    case DocumentKind::Complaint: return {u"投诉管理", u"投诉单据开头", u"投诉单据日期", u"投诉尾号", u"-"};
    case DocumentKind::FollowUp: return {u"回访管理", u"回访单据开头", u"回访单据日期", u"回访结尾", u"-"};
    case DocumentKind::DebtAccount: return {u"欠款管理", u"欠款单据开头", u"欠款单据日期", u"欠款结尾", u""};
    case DocumentKind::Employee: return {u"员工管理", u"员工单据开头", nullptr, u"员工尾号", u""};
    }
    return {};
}

QString str(const char16_t *s) { return QString::fromUtf16(s); }

} // namespace

ProposedNumber proposeNumber(const Settings &settings, DocumentKind kind)
{
    const KindKeys k = keysOf(kind);
    const QString section = str(k.section);
    const QString prefix = settings.read(section, str(k.prefix));
    const qint64 counter = wholeNumber(parseNumber(settings.read(section, str(k.counter))));
    const QDate today = Clock::today();
    ProposedNumber p;
    if (!k.date) {
        p.sequence = counter + 1;
        p.number = prefix + today.toString(QStringLiteral("yyyyMMdd")) + QString::number(p.sequence);
        return p;
    }
    p.dayDigits = dayDigits(today);
    p.sequence = settings.read(section, str(k.date)) == p.dayDigits ? counter + 1 : 1;
    p.number = prefix + p.dayDigits + str(k.separator) + QString::number(p.sequence);
    return p;
}

bool commitNumber(const Settings &settings, DocumentKind kind, const ProposedNumber &proposed)
{
    const KindKeys k = keysOf(kind);
    QList<QPair<QString, QString>> keys;
    if (k.date)
        keys.append({str(k.date), proposed.dayDigits});
    keys.append({str(k.counter), QString::number(proposed.sequence)});
    return settings.write(str(k.section), keys);
}

NumberIssue::NumberIssue(const Settings &settings, DocumentKind kind)
    : settings_(settings), kind_(kind), lock_(settings)
{
    if (!lock_.held())
        return;
    const KindKeys k = keysOf(kind);
    if (k.date)
        oldDate_ = settings.read(str(k.section), str(k.date));
    oldCounter_ = settings.read(str(k.section), str(k.counter));
    number_ = proposeNumber(settings, kind);
}

bool NumberIssue::commit()
{
    committed_ = held() && commitNumber(settings_, kind_, number_);
    return committed_;
}

void NumberIssue::withdraw()
{
    if (!committed_)
        return;
    const KindKeys k = keysOf(kind_);
    QList<QPair<QString, QString>> keys;
    if (k.date)
        keys.append({str(k.date), oldDate_});
    keys.append({str(k.counter), oldCounter_});
    // When even this fails, the number is skipped, never issued twice.
    settings_.write(str(k.section), keys);
    committed_ = false;
}

} // namespace shopdesk
