#pragma once
// How a report column or a spreadsheet cell shows a field: as stored, as an
// amount, a date, a time or a zero-padded code, or through a function of the
// caller's (a field with an edit mask, a text put together from several
// fields). The conversions are the shared text helpers', so a value reads
// the same on a report as on the screen.
#include <QString>
#include <QVariant>

#include <functional>

struct FieldFormat {
    enum class Kind {
        AsStored,     // dates dd/MM/yyyy, times hh:mm:ss, everything else as the server gives it
        Money,        // "1.234,56": ",0.00"
        MoneyPlain,   // "1234,56"
        Date,         // "dd/MM/yyyy"
        Time,         // "hh:mm"
        DateTime,     // "dd/MM/yyyy hh:mm:ss"
        Code,         // zero-padded to `width`
        Custom,
    };

    Kind kind = Kind::AsStored;
    int width = 0;
    std::function<QString(const QVariant &)> custom;
    // What the field shows is a number, a date, a code or a document number
    // a reader matches digit by digit: printed whole, never shortened (the
    // layout gives it room, a further line when nothing else fits). Amounts,
    // dates, times, codes and phones are; a text as stored is a description
    // unless made a number().
    bool whole = false;
    // The widest text the field shows, when no format tells it (an amount
    // kept as text): fullText's answer without a size.
    QString widest = {};

    static FieldFormat asStored() { return {}; }
    static FieldFormat money() { return {Kind::Money, 0, {}, true}; }
    static FieldFormat moneyPlain() { return {Kind::MoneyPlain, 0, {}, true}; }
    static FieldFormat date() { return {Kind::Date, 0, {}, true}; }
    static FieldFormat time() { return {Kind::Time, 0, {}, true}; }
    static FieldFormat dateTime() { return {Kind::DateTime, 0, {}, true}; }
    static FieldFormat code(int width) { return {Kind::Code, width, {}, true}; }
    static FieldFormat with(std::function<QString(const QVariant &)> f) { return {Kind::Custom, 0, std::move(f)}; }
    // As stored, never shortened: a CPF or CNPJ, a document number, an
    // amount a statement keeps as text (`widest`: its widest text).
    static FieldFormat number(const QString &widest = {}) { return {Kind::AsStored, 0, {}, true, widest}; }
    // An amount kept as text, as wide as the widest amount printed.
    static FieldFormat storedAmount() { return number(money().fullText(0)); }
    // A telephone's stored digits as the phone fields show them: (31)3333-4444.
    static FieldFormat phone();

    // The text shown for `value`; a null value shows nothing. A value that
    // is not what the format expects (a date column holding words) shows as
    // stored rather than stopping the report.
    QString apply(const QVariant &value) const;
    // The text a field of `size` characters shows when full, to size its
    // column by: capitals for a text, nines through the format for the rest
    // (a phone, a code, an amount). Without a size, an amount, a date, a time
    // or a code shows its widest value (-99.999.999,99, 31/12/2026); other
    // fields nothing.
    QString fullText(int size) const;
};
