/*
 * Splits the bytes of a bank return file into lines, walks them once to collect headers, T/U pairs
 * and problems, and decodes a pair's fixed columns into dates and amounts. Pairs are kept as text
 * at first, because their decoding depends on a layout that comes from the billing type, which the
 * queries built from the header look for. ReadReturnPair and ReturnTitleKey then take that layout.
 * Beside the reader stand the hash that identifies a file, its lookup in COB_RET_ARQ and the texts
 * shown to the user.
 */
#include "return_files.h"

#include "common/sql.h"
#include "common/text_utils.h"
#include "common/win1252.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Blanks (or a field past the end of the line) read as 0; anything but 15
// digits is no amount.
std::optional<Amount> AmountAt(const QString &line, int start, bool &blank)
{
    // The amount is in cents without a separator: "000000000029700" is 297,00. The size is checked
    // as well as the digits, since a field cut to fewer digits would otherwise pass as a smaller
    // amount.
    const QString f = ReturnField(line, start, 15);
    blank = f.trimmed().isEmpty();
    if (blank)
        return Amount();
    if (f.size() != 15 || !AllDigits(f))
        return std::nullopt;
    return Amount::fromCents(f.toLongLong());
}

// "00000000" and blanks read as empty; `valid` only for a real ddmmyyyy.
QDate Date8(const QString &line, int start, bool *valid = nullptr)
{
    // Day, month and year stand in that order: "25122024" is 25 December 2024. A date that does
    // not exist, such as "31022024", comes back as a null QDate just like a blank one.
    const QString f = ReturnField(line, start, 8);
    QDate d;
    if (f.size() == 8 && AllDigits(f))
        d = QDate(f.mid(4, 4).toInt(), f.mid(2, 2).toInt(), f.left(2).toInt());
    if (valid)
        *valid = d.isValid();
    return d.isValid() ? d : QDate();
}

} // namespace

QString ReturnField(const QString &line, int start, int length)
{
    // A field that starts inside the line but runs past its end comes back shorter than asked, so
    // callers that need it whole check its size.
    if (start - 1 >= line.size())
        return {};
    return line.mid(start - 1, length);
}

QStringList ReturnFileLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype begin = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines << FromWin1252(bytes.mid(begin, i - begin));
        // Skips the LF of a CRLF; counted as a break of its own it would add an empty line after
        // each real one and shift the line numbers and the count.
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        begin = i + 1;
    }
    // Keeps a last line that has no line break; a file that ends with a break gets no extra empty
    // line.
    if (begin < n)
        lines << FromWin1252(bytes.mid(begin));
    return lines;
}

ReturnFileRead ReadReturnFile(const QByteArray &bytes)
{
    ReturnFileRead r;
    const QStringList lines = ReturnFileLines(bytes);
    int count = lines.size();
    // Only blank lines at the end are left out, because the count is compared with the trailer's.
    // Blank lines further up still count, so the reported numbers match the file.
    while (count > 0 && lines.at(count - 1).trimmed().isEmpty())
        --count;
    r.lineCount = count;
    // Index of the header in force, or -1 before the first one and after the header of an unread
    // bank. Under -1, pairs and segment problems are not collected.
    int header = -1;
    std::optional<int> pendingT;
    // Reports a T that no U followed and forgets it. It has to run before `header` changes, so
    // that the problem is filed under the header the T belongs to. Every branch except the one for
    // U calls it, and so does the end of the file, so a T pairs only with a U on the very next
    // line.
    auto dropT = [&] {
        if (pendingT && header >= 0)
            r.problems.append({header, *pendingT + 1,
                               QStringLiteral("Linha %1: segmento T sem segmento U").arg(*pendingT + 1),
                               lines.at(*pendingT)});
        pendingT.reset();
    };
    for (int i = 0; i < count; ++i) {
        const QString &line = lines.at(i);
        const QString key = ReturnField(line, 1, 8);
        if (ReturnField(line, 4, 4) == QLatin1String("9999") && ReturnField(line, 8, 1) == QLatin1String("9")) {
            dropT();
            r.trailerFound = true;
            const QString c = ReturnField(line, 24, 6);
            // A count that is not six digits becomes -1, which never equals lineCount, so
            // complete() is false.
            r.trailerCount = AllDigits(c) && c.size() == 6 ? c.toInt() : -1;
            continue;
        }
        // Any counted line after a trailer cancels it: the file is complete only when the trailer
        // is its last line.
        r.trailerFound = false;
        if (key == QLatin1String("10400000") || key == QLatin1String("75600000")) {
            dropT();
            ReturnHeader h;
            h.line = i + 1;
            h.bank = key.left(3);
            h.agreement = ReturnField(line, 37, 11);
            h.agreementPart = ReturnField(line, 34, 5);
            h.agreement6 = ReturnField(line, 59, 6);
            h.agency = ReturnField(line, 54, 4);
            r.headers.append(h);
            header = r.headers.size() - 1;
            continue;
        }
        // A file header (lot 0000, record 0) of another bank: nothing of the
        // file is posted.
        const QString bank = key.left(3);
        // Banks 104 and 756 were taken above, so "99900000" ends here with bank "999". Setting
        // `header` to -1 keeps the lines that follow from being filed under the previous bank's
        // header.
        if (key.mid(3) == QLatin1String("00000") && AllDigits(bank) && bank != QLatin1String("000")) {
            dropT();
            if (r.unknownBank.isEmpty())
                r.unknownBank = bank;
            header = -1;
            continue;
        }
        // Compared as text: an empty or blank key sorts below the zeros and one that starts with a
        // letter sorts above the nines, so neither kind is searched for a segment.
        if (key <= QLatin1String("00000000") || key >= QLatin1String("99999999")) {
            dropT();
            continue;
        }
        const QString segment = ReturnField(line, 14, 1);
        if (segment == QLatin1String("U")) {
            if (pendingT) {
                if (header >= 0) {
                    const QString &t = lines.at(*pendingT);
                    // A line that lost its trailing blanks on the way (mail,
                    // another system) is read as if they were there, as long
                    // as every field read lies inside it. One cut inside a
                    // field would read it as 0 (a fee of 0,00): the title
                    // stays open and the file goes on.
                    const auto fits = [](const QString &l, int lastColumn) {
                        return l.size() >= lastColumn && l.size() <= kReturnLineLength;
                    };
                    const int badLine = !fits(t, kReturnTLastColumn)    ? *pendingT + 1
                                        : !fits(line, kReturnULastColumn) ? i + 1
                                                                          : 0;
                    if (badLine > 0)
                        r.problems.append({header, badLine,
                                           QStringLiteral("Linha %1: tamanho inválido (%2 caracteres)")
                                               .arg(badLine)
                                               .arg(lines.at(badLine - 1).size()),
                                           t});
                    else
                        r.pairs.append({header, *pendingT + 1, i + 1,
                                        t.leftJustified(kReturnLineLength, QLatin1Char(' ')),
                                        line.leftJustified(kReturnLineLength, QLatin1Char(' '))});
                }
                // Reset directly instead of through dropT: this T did get its U, and anything
                // wrong with the pair is already reported.
                pendingT.reset();
            } else if (header >= 0) {
                r.problems.append(
                    {header, i + 1, QStringLiteral("Linha %1: segmento U sem segmento T").arg(i + 1), QString()});
            }
            continue;
        }
        // Two T lines in a row report the first as having no U; a line of another segment ends a
        // waiting T in the same way.
        dropT();
        if (segment == QLatin1String("T"))
            pendingT = i;
    }
    dropT();
    return r;
}

QStringList ReturnHeaderQueries(const ReturnHeader &h)
{
    // A blank field would match every billing type whose code or agency is
    // empty and post the file to the wrong bank: it names none.
    auto blank = [](const QString &f) { return f.trimmed().isEmpty(); };
    QStringList queries;
    // Bank 756 is looked up by agency alone. With a blank agency the list is empty and no billing
    // type can be found.
    if (h.bank == QLatin1String("756")) {
        if (!blank(h.agency))
            queries << QStringLiteral("Select * From TIP_COB Where (AGE = '") + SqlEscape(h.agency)
                           + QStringLiteral("')");
        return queries;
    }
    if (!blank(h.agreement))
        queries << QStringLiteral("Select * From TIP_COB Where (CODCED = '") + SqlEscape(h.agreement)
                       + QStringLiteral("') or (CODCED LIKE '%") + SqlEscape(SqlLikeLiteral(h.agreementPart))
                       + QStringLiteral("%')");
    if (!blank(h.agreement6))
        queries << QStringLiteral("Select * From TIP_COB Where (CODCED = '") + SqlEscape(h.agreement6)
                       + QStringLiteral("')");
    return queries;
}

namespace {

// Where a layout keeps the title's key in the T segment: [start, 6].
int TitleKeyStart(const QString &layout)
{
    if (layout == QLatin1String("1"))
        return 185;
    if (layout == QLatin1String("4"))
        return 41;
    return 51;
}

} // namespace

QString ReturnTitleKey(const QString &t, const QString &layout)
{
    // Our number fills columns 179 to 190, so the slip key at 185 to 190 is its last six columns.
    const bool byOurNumber = layout == QLatin1String("1");
    const int start = byOurNumber ? 179 : TitleKeyStart(layout);
    const int length = byOurNumber ? 12 : 6;
    const QString key = ReturnField(t, start, length);
    // A key cut by the end of the line is returned as empty, not in part, since a part could match
    // another title.
    if (key.size() < length || key.trimmed().isEmpty())
        return {};
    return key;
}

ReturnPairValues ReadReturnPair(const QString &t, const QString &u, const QString &layout)
{
    ReturnPairValues v;
    v.slipKey = ReturnField(t, TitleKeyStart(layout), 6);
    if (layout == QLatin1String("1"))
        v.ourNumber = ReturnField(t, 179, 12);
    v.dueDate = Date8(t, 74);
    // Only the payment date reports whether it was valid; a bad due or credit date just stays
    // null.
    v.paymentDate = Date8(u, 138, &v.paymentDateValid);
    v.creditDate = Date8(u, 146);
    // An unreadable amount counts as 0 so that the rest of the pair is still read. A non-empty
    // invalidField is the only sign of it, so it has to be checked before the sums are used; a
    // later bad field does not replace the one noted.
    auto money = [&](const QString &line, int start) {
        bool blank = false;
        const std::optional<Amount> a = AmountAt(line, start, blank);
        if (!a) {
            if (v.invalidField.isEmpty())
                v.invalidField = QStringLiteral("[%1,15]").arg(start);
            return Amount();
        }
        return *a;
    };
    v.value = money(t, 82);
    v.fee = money(t, 199);
    v.additions = money(u, 18) + money(u, 123);
    v.deductions = money(u, 33) + money(u, 48) + money(u, 63) + money(u, 108);
    v.paid = money(u, 78);
    v.net = money(u, 93);
    return v;
}

QString ReturnFileHash(const QByteArray &bytes)
{
    // Taken from the content alone, so a renamed file is still recognised, while one changed byte
    // makes it a different file.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::optional<ProcessedReturnFile> FindProcessedReturnFile(const QString &hash, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select ARQ, ID_USR, DAT From COB_RET_ARQ Where HASH = ") + SqlQuote(hash), db);
    if (!q.next())
        return std::nullopt;
    // Values are read by position, in the order of the Select above.
    return ProcessedReturnFile{q.value(0).toString(), q.value(1).toString(), q.value(2).toDateTime()};
}

QString AlreadyProcessedQuestion(const ProcessedReturnFile &p)
{
    return QStringLiteral("Arquivo \"") + p.fileName + QStringLiteral("\" já processado em ")
           + p.at.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" por ") + p.userId
           + QStringLiteral(". Deseja processar novamente?");
}


QString UnknownBankMessage(const QString &bank)
{
    return QStringLiteral("Banco ") + bank
           + QStringLiteral(" não é tratado por este programa. Nenhum registro foi baixado.");
}
