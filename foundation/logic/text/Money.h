#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// An exact amount of money in whole cents: parsed once from a box, then summed and compared in cents.
class Money {
  public:
    // Every amount lies below 1e13 yuan either way (what the capital words spell and a REAL column holds to
    // the cent); nothing outside that range becomes a Money by wrapping around.
    static constexpr qint64 kLimitCents = 1'000'000'000'000'000;

    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }
    // An amount rounded half away from zero to cents; nothing when it is not finite or out of range.
    static std::optional<Money> fromAmount(double amount);
    // A stored or computed amount already within range (values from outside pass fromAmount or the line
    // bounds first), rounded half away from zero to cents. Out of range it stops at the limit, never wraps.
    static Money fromDouble(double amount);
    // A box's text: optional sign, digits with at most one ".", surrounding blanks ignored; more than two
    // decimals round half away from zero. Nothing else reads as an amount (no exponent, no group separator,
    // nothing out of range).
    static std::optional<Money> parse(const QString &text);

    constexpr qint64 cents() const { return m_cents; }
    double toDouble() const { return double(m_cents) / 100.0; }
    // The general number text: no trailing zeros ("100", "0.5", "12.35", "-3").
    QString toString() const;
    // Fixed two decimals ("100.00").
    QString toFixedText() const;

    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isPositive() const { return m_cents > 0; }
    constexpr Money operator-() const { return Money(-m_cents); }
    constexpr Money operator+(Money other) const { return Money(m_cents + other.m_cents); }
    constexpr Money operator-(Money other) const { return Money(m_cents - other.m_cents); }
    constexpr Money &operator+=(Money other)
    {
        m_cents += other.m_cents;
        return *this;
    }
    constexpr Money &operator-=(Money other)
    {
        m_cents -= other.m_cents;
        return *this;
    }
    constexpr auto operator<=>(const Money &) const = default;

  private:
    constexpr explicit Money(qint64 cents) : m_cents(cents) {}
    qint64 m_cents = 0;
};

// Amounts are rounded half away from zero to cents before they are stored.
double roundMoney(double amount);
// An amount in the set's decimal mask ("0.00", "0.000", "0").
QString formatMoney(double amount, const QString &mask = QStringLiteral("0.00"));
// The same with the mask's decimals counted already (a list formats many amounts in one mask).
QString formatMoneyDecimals(double amount, int decimals);
// A shown amount's text in the mask ("638.4" → "638.40"); a text that is no amount is kept as it is.
QString formatMoneyText(const QString &amount, const QString &mask = QStringLiteral("0.00"));
// The amount in Chinese capital money words, "负" before a negative amount; empty (nothing printed) for an
// amount that is not finite or not below 1e13, beyond the words' units.
QString AmountToChineseCapitals(double amount);
// True when the trimmed text reads as a number between -1e18 and 1e18.
bool IsNumberText(const QString &text);
