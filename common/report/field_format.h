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

    static FieldFormat asStored() { return {}; }
    static FieldFormat money() { return {Kind::Money, 0, {}}; }
    static FieldFormat moneyPlain() { return {Kind::MoneyPlain, 0, {}}; }
    static FieldFormat date() { return {Kind::Date, 0, {}}; }
    static FieldFormat time() { return {Kind::Time, 0, {}}; }
    static FieldFormat dateTime() { return {Kind::DateTime, 0, {}}; }
    static FieldFormat code(int width) { return {Kind::Code, width, {}}; }
    static FieldFormat with(std::function<QString(const QVariant &)> f) { return {Kind::Custom, 0, std::move(f)}; }
    // A telephone's stored digits as the phone fields show them: (31)3333-4444.
    static FieldFormat phone();

    // The text shown for `value`; a null value shows nothing. A value that
    // is not what the format expects (a date column holding words) shows as
    // stored rather than stopping the report.
    QString apply(const QVariant &value) const;
    // The text a field of `size` characters shows when full, to size its
    // column by: capitals for a text, nines through the format for the rest
    // (a phone, a code, an amount).
    QString fullText(int size) const;
};
