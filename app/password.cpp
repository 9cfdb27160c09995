#include "password.h"

#include <array>

namespace {
const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

// One substitution per position; each row is a permutation of the alphabet, so
// two passwords of the same length that differ anywhere scramble differently
// as long as they stay inside the alphabet.
const std::array<QString, 10> kRows = {
    QStringLiteral("4KCNRI9FE23W07GZTBVD6AHOYUSX8LM1PQ5J"),
    QStringLiteral("B6ZPKOWR9HXLGCNU1TSM5YD2JI837EQVA4F0"),
    QStringLiteral("O8V7B954ZMSIY2AFEHJKQDN16P3WCRULGTX0"),
    QStringLiteral("EP8UC3HK7DG4YT2FM6R0IAQXLOBZSN591JWV"),
    QStringLiteral("3GKHX4015PEDZ9JY2TIOB67MFQL8CNRVSUWA"),
    QStringLiteral("NRHAQMLEUWJ426OCYV57K1PISTXDG903ZFB8"),
    QStringLiteral("WY6P01QGHK5VJN2OE9TZXFICRM7U34DSA8BL"),
    QStringLiteral("I0HCZ68UMO7ERPYT4GX19N2DV3BQSLJWFKA5"),
    QStringLiteral("E0K6QTOV7RUSW12ANLZJB9YFHX4IPD8GM3C5"),
    QStringLiteral("8H6E7IB43CXQOVYKGR9SNFAMD1JLU50Z2PTW"),
};

// Any character outside the alphabet (blank, accent, punctuation).
const QChar kOther = QLatin1Char('K');
}

QString EncodePassword(const QString &password)
{
    const QString plain = password.trimmed().toUpper();
    QString out;
    out.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const qsizetype column = kAlphabet.indexOf(plain.at(i));
        // Callers never pass more than ten characters; a longer text wraps
        // round the rows instead of failing.
        out += column < 0 ? kOther : kRows[static_cast<size_t>(i % 10)].at(column);
    }
    return out;
}
