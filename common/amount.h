#pragma once
// An amount of money in whole centavos. Every amount travels from the typed
// text to SQL and back in this type, so no binary fraction ever touches money.
// Text is read and written with an explicit decimal comma, whatever the
// machine's locale says.
#include "errors.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <compare>
#include <optional>

class Amount {
public:
    constexpr Amount() = default;
    static constexpr Amount fromCents(qint64 cents) { return Amount(cents); }

    // Screen text: optional "-", digits, optional "." between groups of three
    // ("1.234,56"), optional decimal comma ("1234,56", ",5", "-12"). More than
    // two decimals round half away from zero on the third ("-1,125" gives
    // -1,13). Blanks around the text are ignored. Empty text, letters, several
    // commas, a comma with no decimal after it and amounts beyond the range
    // throw ConversionError.
    static Amount fromText(QStringView text);
    // SQL number text with a decimal point, as the server returns it
    // ("1234.56", "-7", "0.5"); same rounding and errors as fromText.
    static Amount fromSql(QStringView text);
    // The same readings without the exception, for checks on leaving an edit.
    static std::optional<Amount> tryFromText(QStringView text) noexcept;
    static std::optional<Amount> tryFromSql(QStringView text) noexcept;

    constexpr qint64 cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isNegative() const { return m_cents < 0; }
    Amount abs() const;

    // "1234,56", "-0,50": two decimals, no thousands separators.
    QString toText() const;
    // "1.234.567,89": dots between every group of thousands.
    QString toGroupedText() const;
    // "1234.56": the form written into statements.
    QString toSql() const;
    // The centavos as bare digits ("15000" for 150,00); negative amounts throw.
    QString toCentsDigits() const;

    // Arithmetic throws ConversionError on overflow instead of wrapping.
    Amount operator-() const;
    Amount operator+(Amount other) const;
    Amount operator-(Amount other) const;
    Amount operator*(qint64 factor) const;
    Amount &operator+=(Amount other);
    Amount &operator-=(Amount other);
    Amount &operator*=(qint64 factor);
    // amount * numerator / denominator, rounded half away from zero to the
    // centavo (percentages, fines, shares of an installment).
    Amount scaled(qint64 numerator, qint64 denominator) const;

    friend constexpr bool operator==(Amount a, Amount b) = default;
    friend constexpr auto operator<=>(Amount a, Amount b) = default;

private:
    constexpr explicit Amount(qint64 cents) : m_cents(cents) {}
    qint64 m_cents = 0;
};
