#pragma once
// Exact money for every price, amount, total and balance.
//
// A Money is a whole count of ten-thousandths of a yuan held in 64 bits, so
// sums and products never pick up the binary error of floating point
// (12.7 × 3 is 38.1, 100.1 + 20.2 is 120.3). Money never passes through
// float or double.
//
// Digits finer than 0.0001 yuan — in typed text, in texts written by older
// versions ("38.0999994278" reads 38.1) or in a product by a fractional
// quantity — are rounded half away from zero, once, when the value is made.
//
// Texts and products are accepted up to (not including) 10^14 yuan; larger
// ones are refused. Sums of such values saturate at the 64-bit limits
// instead of wrapping, far beyond any shop's figures.
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace shopdesk {

// An exact decimal factor for Money: a quantity of goods (5.5 kg), a count,
// a rate. Holds eight decimals (finer digits are rounded half away from
// zero); accepted up to (not including) 10^10.
class Quantity {
public:
    static constexpr qint64 scale = 100000000; // 10^8

    constexpr Quantity() = default;
    constexpr Quantity(int whole) : scaled_(qint64(whole) * scale) {}

    // The whole text must be a number: blanks around it, a sign, digits
    // (thousands separators allowed), a decimal point, an exponent ("1.5e2").
    // Refuses other text, "inf", "nan" and values out of range.
    static std::optional<Quantity> parse(QStringView text);
    // The leading number of the text, as stored texts are read ("5台" reads
    // 5); text without a leading number, or out of range, reads 0.
    static Quantity read(QStringView text);
    static constexpr Quantity fromScaled(qint64 scaled)
    {
        Quantity q;
        q.scaled_ = scaled;
        return q;
    }

    // The value times 10^8.
    constexpr qint64 scaled() const { return scaled_; }
    // Plain number text without trailing zeros ("5.5", "3", "-0.25").
    QString text() const;

    constexpr auto operator<=>(const Quantity &) const = default;

private:
    qint64 scaled_ = 0;
};

class Money {
public:
    // The stored units per yuan: 1 unit is 0.0001 yuan.
    static constexpr qint64 unitsPerYuan = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units)
    {
        Money m;
        m.units_ = units;
        return m;
    }
    static constexpr Money fromYuan(int yuan) { return fromUnits(qint64(yuan) * unitsPerYuan); }

    // The whole text must be an amount as tables and grids hold it: blanks
    // around it, a sign, an optional "￥" or "¥" (before or after the sign),
    // digits with optional thousands separators in groups of three
    // ("1,250.00"), a decimal point, an exponent as older versions wrote very
    // small or large values ("5.551115123126e-17"). Refuses other text,
    // "inf", "nan" and amounts of 10^14 yuan or more.
    static std::optional<Money> parse(QStringView text);
    // The leading amount of the text, as stored texts are read: "12元" reads
    // 12; empty text, text without a leading amount or an amount out of
    // range reads 0.
    static Money read(QStringView text);

    constexpr qint64 units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isNegative() const { return units_ < 0; }
    // Below 10^14 yuan either way, as texts and products are accepted; a sum
    // of such amounts may leave that range.
    constexpr bool isWithinRange() const { return units_ > -rangeUnits && units_ < rangeUnits; }
    // Whole yuan, the fraction dropped toward zero (21.9 gives 21, -3.5 gives -3).
    constexpr qint64 wholeYuan() const { return units_ / unitsPerYuan; }

    Money operator-() const { return fromUnits(-units_); }
    Money &operator+=(Money other);
    Money &operator-=(Money other);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    // Exact product, rounded once half away from zero to 0.0001; nothing
    // when the product reaches 10^14 yuan.
    std::optional<Money> times(const Quantity &quantity) const;

    constexpr auto operator<=>(const Money &) const = default;

    // Rounded half away from zero to 0 to 4 decimals (2.25 → 2.3, -2.25 → -2.3).
    Money rounded(int decimals) const;
    // Cut to 0 to 4 decimals, toward zero (2.29 → 2.2, -2.29 → -2.2).
    Money truncated(int decimals) const;

    // Plain number text: no trailing zeros, no trailing point, no thousands
    // separators ("38.1", "200", "37037.01", "-0.5", "0").
    QString text() const;
    // Rounded to decimals (0 to 4) and always written with them ("38.10").
    QString fixedText(int decimals) const;
    // A price on a printed form: two decimals like the amounts beside it,
    // more only when the price has finer digits ("219.50", "0.335").
    QString priceText() const;
    // "￥" and two decimals ("￥12.50", "-￥3.00").
    QString yuanText() const;
    // Two decimals with thousands separators ("1,250.00", "-1,234,567.89").
    QString groupedText() const;
    // The Chinese capital amount of order forms ("壹仟贰佰叁拾肆元伍角整").
    QString chineseCapital() const;

private:
    static constexpr qint64 rangeUnits = 1'000'000'000'000'000'000; // 10^14 yuan
    qint64 units_ = 0;
};

// An amount and the text that stands for it in a table: the text a clerk
// typed, kept once checked ("12.50" is stored "12.50", not "12.5"), or the
// text a table holds. That text is what is written and shown of the amount
// itself, so that every list and window of one stored amount shows what
// is stored (printed forms write amounts with two decimals); sums and
// products take the value (a MoneyText is a Money wherever one is wanted).
class MoneyText {
public:
    MoneyText() = default;
    // An amount made by the program (a sum, a line total): its plain text.
    MoneyText(const Money &value) : value_(value), text_(value.text()) {}

    // A typed amount as Money::parse takes it. The text kept is the typed
    // one, blanks around it dropped, when it is plain decimal digits that
    // stand for exactly that amount ("12.50", "-3", "1250.5000"); otherwise
    // the amount's plain text ("￥1,250.5" keeps "1250.5", "1e2" keeps
    // "100", "0.123456" keeps "0.1235").
    static std::optional<MoneyText> parse(QStringView typed);
    // A stored text read as Money::read reads it; the stored text is kept
    // as it is when the whole of it is an amount (Money::parse takes it),
    // else the amount read ("12元" keeps "12").
    static MoneyText read(QStringView stored);

    const Money &value() const { return value_; }
    operator const Money &() const { return value_; }
    const QString &text() const { return text_; }
    // Rounded as Money::rounded; the text stays when it stands for the
    // rounded amount already ("11.10" to the fen stays "11.10").
    MoneyText rounded(int decimals) const;

    bool operator==(const MoneyText &) const = default;

private:
    MoneyText(const Money &value, const QString &text) : value_(value), text_(text) {}

    Money value_;
    QString text_ = QStringLiteral("0");
};

// A document line's total: price times quantity, rounded half up to the fen
// once, here, so that order totals, debts and repayments add what the clerk
// sees; nothing when the product is too large.
std::optional<Money> lineTotal(const Money &price, const Quantity &quantity);
// The same of two texts as a clerk types them; empty when either is not a
// number or the product is too large.
QString lineTotalText(const QString &price, const QString &quantity);

// A line's unit price as a clerk types it (the sales entry list, the
// custom-goods and material-cost windows): an amount not below 0; nothing
// for any other text.
std::optional<MoneyText> typedLinePrice(QStringView text);

// A price that may be left blank (批价, 出价): nothing for blank text, else
// the stored text read as MoneyText::read reads it, or the typed text as
// MoneyText::parse takes it (nothing when it is no amount); and its text,
// "" for none.
std::optional<MoneyText> readOptionalMoney(QStringView text);
std::optional<MoneyText> typedOptionalMoney(QStringView text);
QString optionalMoneyText(const std::optional<MoneyText> &amount);
// What a window says when a line's total, or a document's sum of lines, is
// beyond any amount.
inline const QString lineTotalTooLargeMessage = QStringLiteral("金额过大，无法插入！");

} // namespace shopdesk
