/*
 * Lays out fixed-width lines of 240 characters and joins them into a file. Line() places the
 * fields, the header, T and U functions choose what goes where, and File() adds the header and
 * trailer. One Pay should feed both T() and U(), since its amounts are split between them.
 */
#pragma once
// Bank return files (CNAB 240) for tests, built field by field at the
// positions the reader takes them from.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace ReturnFileBuilder {

using Fields = QList<std::pair<int, QString>>;

// Positions count from 1, so {14, "T"} lands at index 13. The key must have 8 characters and a
// field must end by column 240, or the line changes length. Of two overlapping fields the later
// wins.
inline QString Line(const QString &key, const Fields &fields)
{
    QString s(240, QLatin1Char(' '));
    s.replace(0, 8, key);
    for (const auto &[start, text] : fields)
        s.replace(start - 1, text.size(), text);
    return s;
}

// Cents, padded with zeros to 15 digits: 15000 gives "000000000015000".
inline QString M(qint64 cents) { return QString::number(cents).rightJustified(15, QLatin1Char('0')); }

inline QString Header104(const QString &agreement, const QString &part = QStringLiteral("000"))
{
    return Line(QStringLiteral("10400000"), {{34, part}, {37, agreement}});
}

inline QString Header756(const QString &agency) { return Line(QStringLiteral("75600000"), {{54, agency}}); }

// Amounts are in cents and the defaults agree: 15000 paid less a fee of 150 leaves 14850 net.
// Dates are day, month, year.
struct Pay {
    QString key = QStringLiteral("000001");
    qint64 value = 15000, paid = 15000, net = 14850, fee = 150;
    qint64 interest = 0, otherCredits = 0, discount = 0, rebate = 0, iof = 0, expenses = 0;
    QString paidOn = QStringLiteral("15032010"), creditOn = QStringLiteral("16032010");
    QString ourNumber; // layout 1
    int keyAt = 51;
};

inline QString T(const Pay &p)
{
    Fields f = {{14, QStringLiteral("T")}, {74, QStringLiteral("10032010")}, {82, M(p.value)}, {199, M(p.fee)}};
    if (!p.ourNumber.isEmpty())
        f.append({179, p.ourNumber});
    f.append({p.keyAt, p.key});
    return Line(QStringLiteral("10400013"), f);
}

inline QString U(const Pay &p)
{
    return Line(QStringLiteral("10400013"),
                {{14, QStringLiteral("U")}, {18, M(p.interest)}, {33, M(p.discount)}, {48, M(p.rebate)},
                 {63, M(p.iof)}, {78, M(p.paid)}, {93, M(p.net)}, {108, M(p.expenses)},
                 {123, M(p.otherCredits)}, {138, p.paidOn}, {146, p.creditOn}});
}

// Header, the lines, and a trailer counting them all.
inline QByteArray File(const QStringList &body, const QString &header = Header104(QStringLiteral("12345678901")),
                const char *eol = "\r\n")
{
    QStringList lines = body;
    if (!header.isEmpty())
        lines.prepend(header);
    // The count includes the trailer itself: a header and two lines make 3 + 1, written "000004".
    lines.append(Line(QStringLiteral("10499999"), {{24, QString::number(lines.size() + 1).rightJustified(6, QLatin1Char('0'))}}));
    return lines.join(QString::fromLatin1(eol)).toLatin1() + eol;
}

} // namespace ReturnFileBuilder
