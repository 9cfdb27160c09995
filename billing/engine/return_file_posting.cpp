#include "return_files.h"

#include "ledger/engine/settlements.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/unit_of_work.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Thrown from inside the pair's unit of work: nothing of it stays written.
struct PairRefused {
    ReturnTitle::Status status;
};

// The slip a refused line was for, when what names it survived in the line:
// the clerk learns which slip stays open. Our number (layout 1) is looked
// up; a number no slip carries is shown as read.
QString RefusedTitle(const ReturnProblem &refused, const ReturnHolder &holder, const QSqlDatabase &db)
{
    if (!holder.readable())
        return {};
    const QString key = ReturnTitleKey(refused.t, holder.layout);
    if (key.isEmpty() || holder.layout != QLatin1String("1"))
        return key;
    QSqlQuery q = RunSql(QStringLiteral("Select ID_COB_CB From COB_CB Where (NN = ") + SqlQuote(key)
                             + QStringLiteral(")"),
                         db);
    return q.next() ? q.value(0).toString() : key;
}

} // namespace

bool ReturnHolder::readable() const
{
    return layout.size() == 1 && layout >= QLatin1String("1") && layout <= QLatin1String("4");
}

ReturnHolder FindReturnHolder(const ReturnHeader &h, const QSqlDatabase &db)
{
    ReturnHolder t;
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

ReturnTitle PostReturnTitle(const ReturnPairValues &v, int line, const ReturnHolder &holder,
                            const ReturnRunSettings &settings, const QSqlDatabase &db)
{
    ReturnTitle title;
    title.line = line;
    title.values = v;
    auto status = [&](const QString &text) {
        if (settings.status)
            settings.status(text);
    };
    if (!v.invalidField.isEmpty()) {
        title.status = ReturnTitle::Status::InvalidAmount;
        title.detail = v.invalidField;
        return title;
    }
    if (v.paid.isZero()) {
        title.status = ReturnTitle::Status::NoPayment;
        return title;
    }
    if (!v.paymentDateValid) {
        title.status = ReturnTitle::Status::InvalidPaymentDate;
        return title;
    }
    QString documentKey;
    {
        QSqlQuery q = holder.layout == QLatin1String("1")
                          ? RunSql(QStringLiteral("Select ID_COB_CB, NN From COB_CB Where (NN = '")
                                       + SqlEscape(v.ourNumber) + QStringLiteral("')"),
                                   db)
                          : RunSql(QStringLiteral("Select ID_COB_CB From COB_CB Where (ID_COB_CB = '")
                                       + SqlEscape(v.slipKey) + QStringLiteral("')"),
                                   db);
        if (q.next())
            documentKey = q.value(0).toString();
    }
    if (documentKey.isEmpty()) {
        title.status = ReturnTitle::Status::NotFound;
        status(v.slipKey + QStringLiteral(" - Registro não encontrado."));
        return title;
    }
    title.values.slipKey = documentKey;
    Settlement s;
    s.documentKey = documentKey;
    s.holderId = holder.holderId;
    s.cashCompositionId = settings.cashComposition;
    s.date = v.paymentDate;
    s.principal = v.paid;
    s.fine = v.additions;
    s.discount = v.deductions;
    s.fee = v.fee;
    s.net = v.net;
    auto check = [&](const Settlement &, const BillingDocument &doc) {
        // The document row is locked by now: a second station's posting of
        // the same slip waits here and then sees ours.
        QSqlQuery q = RunSql(QStringLiteral("Select ID_COB_CB From COB_CB_BX Where (ID_COB_CB = '")
                                 + SqlEscape(documentKey) + QStringLiteral("')"),
                             db);
        if (q.next())
            throw PairRefused{ReturnTitle::Status::AlreadySettled};
        if (!holder.typeIds.contains(doc.billingTypeId))
            throw PairRefused{ReturnTitle::Status::OtherHolder};
    };
    SettlementResult posted;
    try {
        posted = RecordSettlement(s, SettlementTests::none(), check, true, db);
    } catch (const PairRefused &refused) {
        title.status = refused.status;
        if (refused.status == ReturnTitle::Status::AlreadySettled)
            status(documentKey + QStringLiteral(" - Registro já baixado."));
        return title;
    }
    // The unit could not tell at once whether the settlement landed (the
    // server did not answer its look): asked again by the settlement's own
    // row, the server back by now names the title settled or not, and the
    // file goes on as after any other title.
    if (posted.lostAnswer && LookUpLostSettlement(posted) == SaveLookUp::Unknown)
        throw *posted.lostAnswer;
    if (!posted.recorded()) {
        // Settled or not, nobody can tell now: the file stops at this title,
        // whose row says so.
        if (posted.outcome == SettlementResult::Outcome::DatabaseError && posted.unconfirmed)
            throw SaveUnconfirmed(DbFailure::SaveUnconfirmed, QString());
        // The server went away for good: the file stops at this title, which
        // stays open, rather than going on to fail at every title after it.
        if (posted.outcome == SettlementResult::Outcome::DatabaseError && ConnectionLost(db.connectionName()))
            throw DbError(DbFailure::ConnectionLost, QString());
        title.status = ReturnTitle::Status::NotRecorded;
        title.detail = posted.message;
        return title;
    }
    title.status = ReturnTitle::Status::Settled;
    return title;
}

ReturnFileResult PostReturnFile(const QString &path, const QByteArray &bytes, const ReturnRunSettings &settings,
                                const QSqlDatabase &db)
{
    ReturnFileResult result;
    auto add = [&](const QStringList &row) {
        result.rows.append(row);
        if (settings.row)
            settings.row(row);
    };
    add(ReturnFileRow(path));
    const ReturnFileRead read = ReadReturnFile(bytes);
    if (!read.complete()) {
        result.outcome = ReturnFileResult::Outcome::Incomplete;
        add(ReturnErrorRow(QStringLiteral("ARQUIVO INCOMPLETO")));
        return result;
    }
    if (!read.unknownBank.isEmpty()) {
        result.outcome = ReturnFileResult::Outcome::UnknownBank;
        result.message = UnknownBankMessage(read.unknownBank);
        add(ReturnErrorRow(QStringLiteral("BANCO ") + read.unknownBank + QStringLiteral(" NÃO TRATADO")));
        return result;
    }
    // The line being read when the database failed, and the title being
    // settled then.
    int line = 1;
    std::optional<ReturnPairValues> inFlight;
    try {
        const QString hash = ReturnFileHash(bytes);
        if (const auto before = FindProcessedReturnFile(hash, db)) {
            if (!settings.processAgain || !settings.processAgain(*before)) {
                result.outcome = ReturnFileResult::Outcome::AlreadyProcessed;
                add(ReturnProblemRow(QStringLiteral("Arquivo já processado - não lido")));
                return result;
            }
        }
        QList<ReturnHolder> holders;
        for (const ReturnHeader &h : read.headers) {
            line = h.line;
            holders.append(FindReturnHolder(h, db));
            if (!holders.last().found) {
                result.outcome = ReturnFileResult::Outcome::HolderNotFound;
                add(ReturnErrorRow(QStringLiteral("CEDENTE NÃO ENCONTRADO")));
                return result;
            }
        }
        // Pairs and problems in line order, each under its own header's row.
        int pair = 0, problem = 0;
        for (int h = 0; h < read.headers.size(); ++h) {
            const ReturnHolder &holder = holders.at(h);
            add(ReturnHeaderRow(holder));
            while (pair < read.pairs.size() || problem < read.problems.size()) {
                const bool takeProblem = problem < read.problems.size()
                                         && (pair >= read.pairs.size()
                                             || read.problems.at(problem).line < read.pairs.at(pair).tLine);
                const int owner = takeProblem ? read.problems.at(problem).header : read.pairs.at(pair).header;
                if (owner != h)
                    break;
                if (takeProblem) {
                    const ReturnProblem &refused = read.problems.at(problem++);
                    line = refused.line;
                    add(ReturnProblemRow(refused.text, RefusedTitle(refused, holder, db)));
                    ++result.refused;
                    continue;
                }
                const ReturnPairLines &lines = read.pairs.at(pair++);
                if (!holder.readable())
                    continue;
                ++result.tSegments;
                line = lines.tLine;
                inFlight = ReadReturnPair(lines.t, lines.u, holder.layout);
                const ReturnTitle title = PostReturnTitle(*inFlight, lines.tLine, holder, settings, db);
                inFlight.reset();
                add(ReturnTitleRow(title));
                // A value or a date that could not be read refuses the line
                // as a cut one does: the clerk looks it up in the log.
                if (title.status == ReturnTitle::Status::InvalidAmount
                    || title.status == ReturnTitle::Status::InvalidPaymentDate)
                    ++result.refused;
                // Paid at the bank and still open here: the clerk settles it
                // by hand, so the file's ending names it with what the bank
                // credited for it.
                if (title.status == ReturnTitle::Status::NotFound || title.status == ReturnTitle::Status::OtherHolder
                    || title.status == ReturnTitle::Status::NoPayment
                    || title.status == ReturnTitle::Status::NotRecorded) {
                    ++result.notSettled;
                    result.notSettledNet += title.values.net;
                }
                if (title.status == ReturnTitle::Status::Settled) {
                    const ReturnPairValues &v = title.values;
                    ++result.posted;
                    result.value += v.value;
                    result.paid += v.paid;
                    result.deductions += v.deductions;
                    result.additions += v.additions;
                    result.fee += v.fee;
                    result.net += v.net;
                }
            }
        }
        line = read.lineCount;
        // Recorded only once every title was handled: a file cut short by the
        // server is read again without the question, and its settled titles
        // say so.
        RunSql(QStringLiteral("Replace Into COB_RET_ARQ (HASH, ARQ, DAT, ID_USR, LIN, REG, VLR) Values (")
                   + SqlQuote(hash) + QStringLiteral(", ") + SqlQuote(QFileInfo(path).fileName())
                   + QStringLiteral(", ")
                   + SqlQuote(Clock::Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))) + QStringLiteral(", ")
                   + SqlQuote(settings.userId) + QStringLiteral(", ") + QString::number(read.lineCount)
                   + QStringLiteral(", ") + QString::number(result.posted) + QStringLiteral(", ")
                   + SqlQuote(result.net.toSql()) + QStringLiteral(")"),
               db);
    } catch (const DbError &e) {
        result.outcome = ReturnFileResult::Outcome::Interrupted;
        result.message = e.message();
        if (inFlight && e.failure() == DbFailure::SaveUnconfirmed)
            add(ReturnUnconfirmedTitleRow(line, *inFlight));
        else
            add(ReturnInterruptionRow(line, e));
        return result;
    }
    add(QStringList(kReturnLogHeadings.size()));
    add(ReturnTotalsRow(result));
    if (settings.status)
        settings.status(ReturnFileEndStatus(result));
    return result;
}
