#include "return_files.h"

#include "ledger/engine/settlements.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/win1252.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString Sq(const QString &text) { return SqlEscape(text); }

bool AllDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Blanks (or a field past the end of the line) read as 0; anything but 15
// digits is no amount.
std::optional<Amount> Money(const QString &line, int start, bool &blank)
{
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
    const QString f = ReturnField(line, start, 8);
    QDate d;
    if (f.size() == 8 && AllDigits(f))
        d = QDate(f.mid(4, 4).toInt(), f.mid(2, 2).toInt(), f.left(2).toInt());
    if (valid)
        *valid = d.isValid();
    return d.isValid() ? d : QDate();
}

QString DateCell(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QStringList Row(const QString &first = {}, const QString &status = {})
{
    QStringList r(11);
    r[0] = first;
    r[10] = status;
    return r;
}

QStringList RecordRow(const ReturnPairValues &v, const QString &status)
{
    return {v.slipKey,
            DateCell(v.dueDate),
            v.value.toText(),
            DateCell(v.paymentDate),
            DateCell(v.creditDate),
            v.paid.toText(),
            v.deductions.toText(),
            v.additions.toText(),
            v.fee.toText(),
            v.net.toText(),
            status};
}

struct HeaderType {
    bool found = false;
    QString layout, holderId;
    QSet<QString> typeIds;
};

HeaderType FindHeaderType(const ReturnHeader &h, const QSqlDatabase &db)
{
    HeaderType t;
    for (const QString &statement : ReturnHeaderQueries(h)) {
        QSqlQuery q = RunSql(statement, db);
        while (q.next()) {
            if (!t.found) {
                t.found = true;
                t.layout = q.value(QStringLiteral("TIPO")).toString();
                t.holderId = q.value(QStringLiteral("ID_POR")).toString();
            }
            t.typeIds.insert(q.value(QStringLiteral("ID_TIP_COB")).toString());
        }
        if (t.found)
            break;
    }
    return t;
}

// Thrown from inside the pair's unit of work: nothing of it stays written.
struct PairRefused {
    QString status;
};

} // namespace

QString ReturnField(const QString &line, int start, int length)
{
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
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        begin = i + 1;
    }
    if (begin < n)
        lines << FromWin1252(bytes.mid(begin));
    return lines;
}

ReturnFileRead ReadReturnFile(const QByteArray &bytes)
{
    ReturnFileRead r;
    const QStringList lines = ReturnFileLines(bytes);
    int count = lines.size();
    while (count > 0 && lines.at(count - 1).trimmed().isEmpty())
        --count;
    r.lineCount = count;
    int header = -1;
    std::optional<int> pendingT;
    auto dropT = [&] {
        if (pendingT && header >= 0)
            r.problems.append({header, *pendingT + 1,
                               QStringLiteral("Linha %1: segmento T sem segmento U").arg(*pendingT + 1)});
        pendingT.reset();
    };
    for (int i = 0; i < count; ++i) {
        const QString &line = lines.at(i);
        const QString key = ReturnField(line, 1, 8);
        if (ReturnField(line, 4, 4) == QLatin1String("9999") && ReturnField(line, 8, 1) == QLatin1String("9")) {
            dropT();
            r.trailerFound = true;
            const QString c = ReturnField(line, 24, 6);
            r.trailerCount = AllDigits(c) && c.size() == 6 ? c.toInt() : -1;
            continue;
        }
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
        if (key <= QLatin1String("00000000") || key >= QLatin1String("99999999")) {
            dropT();
            continue;
        }
        const QString segment = ReturnField(line, 14, 1);
        if (segment == QLatin1String("U")) {
            if (pendingT) {
                if (header >= 0)
                    r.pairs.append({header, *pendingT + 1, i + 1, lines.at(*pendingT), line});
                pendingT.reset();
            } else if (header >= 0) {
                r.problems.append({header, i + 1, QStringLiteral("Linha %1: segmento U sem segmento T").arg(i + 1)});
            }
            continue;
        }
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
    if (h.bank == QLatin1String("756")) {
        if (!blank(h.agency))
            queries << QStringLiteral("Select * From TIP_COB Where (AGE = '") + Sq(h.agency) + QStringLiteral("')");
        return queries;
    }
    if (!blank(h.agreement))
        queries << QStringLiteral("Select * From TIP_COB Where (CODCED = '") + Sq(h.agreement)
                       + QStringLiteral("') or (CODCED LIKE '%") + Sq(SqlLikeLiteral(h.agreementPart))
                       + QStringLiteral("%')");
    if (!blank(h.agreement6))
        queries << QStringLiteral("Select * From TIP_COB Where (CODCED = '") + Sq(h.agreement6) + QStringLiteral("')");
    return queries;
}

ReturnPairValues ReadReturnPair(const QString &t, const QString &u, const QString &layout)
{
    ReturnPairValues v;
    if (layout == QLatin1String("1")) {
        v.slipKey = ReturnField(t, 185, 6);
        v.ourNumber = ReturnField(t, 179, 12);
    } else if (layout == QLatin1String("4")) {
        v.slipKey = ReturnField(t, 41, 6);
    } else {
        v.slipKey = ReturnField(t, 51, 6);
    }
    v.dueDate = Date8(t, 74);
    v.paymentDate = Date8(u, 138, &v.paymentDateValid);
    v.creditDate = Date8(u, 146);
    auto money = [&](const QString &line, int start) {
        bool blank = false;
        const std::optional<Amount> a = Money(line, start, blank);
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

QString ReturnLogFileName(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyyMMdd' - 'hhmmss")) + QStringLiteral(".log");
}

QByteArray ReturnLogBytes(const QStringList &headings, const QList<QStringList> &rows)
{
    QByteArray out;
    auto add = [&](const QStringList &cells) {
        QString line;
        for (int i = 0; i < headings.size(); ++i)
            line += cells.value(i) + QLatin1Char(';');
        out += ToWin1252(line) + "\r\n";
    };
    add(headings);
    for (const QStringList &r : rows)
        add(r);
    return out;
}

QString ReturnFileHash(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::optional<ProcessedReturnFile> FindProcessedReturnFile(const QString &hash, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select ARQ, ID_USR, DAT From COB_RET_ARQ Where HASH = ") + SqlQuote(hash), db);
    if (!q.next())
        return std::nullopt;
    return ProcessedReturnFile{q.value(0).toString(), q.value(1).toString(), q.value(2).toDateTime()};
}

QString AlreadyProcessedQuestion(const ProcessedReturnFile &p)
{
    return QStringLiteral("Arquivo \"") + p.fileName + QStringLiteral("\" já processado em ")
           + p.at.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" por ") + p.userId
           + QStringLiteral(". Deseja processar novamente?");
}

ReturnFileResult PostReturnFile(const QString &path, const QByteArray &bytes, const ReturnRunSettings &settings,
                                const QSqlDatabase &db)
{
    ReturnFileResult result;
    result.rows.append(Row(QStringLiteral("Arquivo"), path));
    auto status = [&](const QString &text) {
        if (settings.status)
            settings.status(text);
    };
    const ReturnFileRead read = ReadReturnFile(bytes);
    if (!read.complete()) {
        result.outcome = ReturnFileResult::Outcome::Incomplete;
        result.rows.append(Row(QStringLiteral("ERRO"), QStringLiteral("ARQUIVO INCOMPLETO")));
        return result;
    }
    const QString hash = ReturnFileHash(bytes);
    if (const auto before = FindProcessedReturnFile(hash, db)) {
        if (!settings.processAgain || !settings.processAgain(*before)) {
            result.outcome = ReturnFileResult::Outcome::AlreadyProcessed;
            result.rows.append(Row({}, QStringLiteral("Arquivo já processado - não lido")));
            return result;
        }
    }
    QList<HeaderType> types;
    for (const ReturnHeader &h : read.headers) {
        types.append(FindHeaderType(h, db));
        if (!types.last().found) {
            result.outcome = ReturnFileResult::Outcome::HolderNotFound;
            result.rows.append(Row(QStringLiteral("ERRO"), QStringLiteral("CEDENTE NÃO ENCONTRADO")));
            return result;
        }
    }
    // Pairs and problems in line order, each under its own header's row.
    int pair = 0, problem = 0;
    for (int h = 0; h < read.headers.size(); ++h) {
        const HeaderType &type = types.at(h);
        result.rows.append(Row(type.layout, QStringLiteral("CEDENTE ENCONTRATO")));
        const bool readable = type.layout.size() == 1 && type.layout >= QLatin1String("1")
                              && type.layout <= QLatin1String("4");
        while (pair < read.pairs.size() || problem < read.problems.size()) {
            const bool takeProblem = problem < read.problems.size()
                                     && (pair >= read.pairs.size()
                                         || read.problems.at(problem).line < read.pairs.at(pair).tLine);
            const int owner = takeProblem ? read.problems.at(problem).header : read.pairs.at(pair).header;
            if (owner != h)
                break;
            if (takeProblem) {
                result.rows.append(Row({}, read.problems.at(problem++).text));
                continue;
            }
            const ReturnPairLines &lines = read.pairs.at(pair++);
            if (!readable)
                continue;
            ++result.tSegments;
            const ReturnPairValues v = ReadReturnPair(lines.t, lines.u, type.layout);
            const QString lineTag = QStringLiteral("Linha %1: ").arg(lines.tLine);
            if (!v.invalidField.isEmpty()) {
                result.rows.append(RecordRow(v, QStringLiteral("Não Baixado - valor inválido em ") + v.invalidField));
                continue;
            }
            if (v.paid.isZero()) {
                result.rows.append(RecordRow(v, QStringLiteral("Não Baixado - Sem valor pago")));
                continue;
            }
            if (!v.paymentDateValid) {
                result.rows.append(RecordRow(v, QStringLiteral("Não Baixado - Data de pagamento inválida")));
                continue;
            }
            QString documentKey;
            {
                QSqlQuery q = type.layout == QLatin1String("1")
                                  ? RunSql(QStringLiteral("Select ID_COB_CB, NN From COB_CB Where (NN = '")
                                               + Sq(v.ourNumber) + QStringLiteral("')"), db)
                                  : RunSql(QStringLiteral("Select ID_COB_CB From COB_CB Where (ID_COB_CB = '")
                                               + Sq(v.slipKey) + QStringLiteral("')"), db);
                if (q.next())
                    documentKey = q.value(0).toString();
            }
            ReturnPairValues shown = v;
            if (documentKey.isEmpty()) {
                result.rows.append(RecordRow(v, QStringLiteral("Não Baixado")));
                status(v.slipKey + QStringLiteral(" - Registro não encontrado."));
                continue;
            }
            shown.slipKey = documentKey;
            Settlement s;
            s.documentKey = documentKey;
            s.holderId = type.holderId;
            s.cashCompositionId = settings.cashComposition;
            s.date = v.paymentDate;
            s.principal = v.paid;
            s.fine = v.additions;
            s.discount = v.deductions;
            s.fee = v.fee;
            s.net = v.net;
            auto check = [&](const Settlement &, const BillingDocument &doc) {
                // The document row is locked by now: a second station's
                // posting of the same slip waits here and then sees ours.
                QSqlQuery q = RunSql(QStringLiteral("Select ID_COB_CB From COB_CB_BX Where (ID_COB_CB = '")
                                         + Sq(documentKey) + QStringLiteral("')"),
                                     db);
                if (q.next())
                    throw PairRefused{QStringLiteral("Já Baixado")};
                if (!type.typeIds.contains(doc.billingTypeId))
                    throw PairRefused{QStringLiteral("Não Baixado - Outro cedente")};
            };
            SettlementResult posted;
            try {
                posted = RecordSettlement(s, SettlementTests::none(), check, true, db);
            } catch (const PairRefused &refused) {
                result.rows.append(RecordRow(shown, refused.status));
                if (refused.status == QLatin1String("Já Baixado"))
                    status(documentKey + QStringLiteral(" - Registro já baixado."));
                continue;
            }
            if (!posted.recorded()) {
                const QString why = posted.message.isEmpty() ? lineTag + QStringLiteral("registro não gravado")
                                                             : posted.message;
                result.rows.append(RecordRow(shown, QStringLiteral("Não Baixado - ") + why));
                continue;
            }
            result.rows.append(RecordRow(shown, QStringLiteral("Baixado")));
            ++result.posted;
            result.value += v.value;
            result.paid += v.paid;
            result.deductions += v.deductions;
            result.additions += v.additions;
            result.fee += v.fee;
            result.net += v.net;
        }
    }
    result.rows.append(Row());
    QStringList totals = Row(QStringLiteral("Totais"),
                             QString::number(result.tSegments) + QStringLiteral("  Registros Processados"));
    totals[2] = result.value.toText();
    totals[5] = result.paid.toText();
    totals[6] = result.deductions.toText();
    totals[7] = result.additions.toText();
    totals[8] = result.fee.toText();
    totals[9] = result.net.toText();
    result.rows.append(totals);
    RunSql(QStringLiteral("Replace Into COB_RET_ARQ (HASH, ARQ, DAT, ID_USR, LIN, REG, VLR) Values (")
               + SqlQuote(hash) + QStringLiteral(", ") + SqlQuote(QFileInfo(path).fileName()) + QStringLiteral(", ")
               + SqlQuote(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
               + QStringLiteral(", ") + SqlQuote(settings.userId) + QStringLiteral(", ")
               + QString::number(read.lineCount) + QStringLiteral(", ") + QString::number(result.posted)
               + QStringLiteral(", ") + SqlQuote(result.net.toSql()) + QStringLiteral(")"),
           db);
    status(QStringLiteral("Arquivo processado com SUCESSO!"));
    return result;
}

void AppendReturnFileRows(QList<QStringList> &log, const ReturnFileResult &file)
{
    if (!log.isEmpty()) {
        log.append(QStringList(11));
        log.append(QStringList(11));
    }
    log.append(file.rows);
}
