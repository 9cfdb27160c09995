/*
 * Writes series of billing documents payer by payer, words the outcome for the clerk, selects
 * members and deletes the rows of a batch. RunDocumentBatch checks the codes, then the key range,
 * and then commits each document in its own unit of work; a database break returns a resume that
 * the next request has to carry back. Deletion takes two steps: ReadListedBatchDeletion compares
 * the clerk's list with the table by row digest, and DeleteBatchRows locks the matching rows and
 * compares them again. Both rely on BatchDeletionCondition, so they agree on what belongs to a
 * batch.
 */
#include "document_batch.h"

#include "common/placeholder_rows.h"
#include "common/sql.h"
#include "slip_instructions.h"
#include "common/unit_of_work.h"
#include <QHash>
#include <QSet>
#include <QSqlQuery>

std::function<void(BillingDocument &)> BatchInstructionLines(const BillingTypeRow &type)
{
    // The type is captured by value, so the callback stays usable after the caller's `type` is
    // gone. The fine line reads the document's own due date, which must therefore be set before
    // the callback runs.
    return [type](BillingDocument &doc) {
        doc.fineInstruction = FineInstruction(doc.balance, type.finePercent, doc.dueDate);
        doc.interestInstruction = InterestInstruction(doc.balance, type.interestPercent);
    };
}

namespace {

bool SameSeries(const DocumentBatchResume &resume, const DocumentBatchRequest &request)
{
    // The interval matters only when the step is Interval: with FixedDay, requests holding 7 and
    // 10 days still describe the same series.
    return resume.quantity == request.quantity && resume.dueDate == request.document.dueDate
           && resume.step == request.step
           && (request.step != DueDateStep::Interval || resume.intervalDays == request.intervalDays);
}

// The resume was left for this request's first payer and series.
bool ResumeApplies(const DocumentBatchRequest &request)
{
    // Only the first payer is compared, because the resume names the payer at whom writing broke
    // off. A request that starts with another payer ignores the resume and writes that payer's
    // series from its first document.
    return request.resume && !request.payers.isEmpty() && request.resume->payer == request.payers.first()
           && SameSeries(*request.resume, request);
}

} // namespace

int ResumedDocuments(const DocumentBatchRequest &request)
{
    if (!ResumeApplies(request))
        return 0;
    // Clamped so the skip stays within one payer's series: with a quantity of 3, a stored count of
    // 5 gives 3, the first payer's loop would start at k = 4, and nothing is written for him.
    return qBound(0, request.resume->written, request.quantity);
}

DocumentBatchResult RunDocumentBatch(const DocumentBatchRequest &request, const SlipTypeContext &context,
                                     const DocumentBatchCallbacks &callbacks, const QSqlDatabase &db)
{
    DocumentBatchResult result;
    // A refusal found on the first document holds for all of them (the later
    // due dates only move forward): refused before anything is written.
    const SlipCodes check = CheckBillingDocumentCodes(request.document, context);
    if (check.stopsSave(context.caller)) {
        result.outcome = DocumentBatchResult::Outcome::Refused;
        // Shown to the clerk, who mends the billing type: what is missing is named.
        result.message = check.shownMessage();
        return result;
    }
    // One list of due dates serves all payers. The loop reads it as dues.at(k - 1), so it must
    // hold an entry for each of the `quantity` documents.
    const QList<QDate> dues =
        DueDateSeries(request.document.dueDate, request.quantity, request.step, request.intervalDays);
    // Records where the run broke off. `written` counts the documents of this payer, not of the
    // run, and the series fields are copied from the request so that SameSeries can recognise them
    // next time. The due date and key of a doubtful document are kept only together with the
    // statement that looks it up.
    auto interrupted = [&](const DbError &e, const QString &payer, int written, const QString &unconfirmed,
                           const QDate &unconfirmedDue = {}, const QString &unconfirmedKey = {}) {
        result.outcome = DocumentBatchResult::Outcome::Interrupted;
        result.message = e.message();
        DocumentBatchResume resume;
        resume.payer = payer;
        resume.written = written;
        resume.unconfirmed = unconfirmed;
        if (!unconfirmed.isEmpty()) {
            resume.unconfirmedDue = unconfirmedDue;
            resume.unconfirmedKey = unconfirmedKey;
        }
        resume.quantity = request.quantity;
        resume.dueDate = request.document.dueDate;
        resume.step = request.step;
        resume.intervalDays = request.intervalDays;
        result.resume = resume;
        return result;
    };
    // Keys run up from the greatest one: a run whose keys cannot all fit
    // below the last key is refused whole, before anything is written.
    int skipped = 0;
    try {
        // With a quantity of 3, one document written and the second unconfirmed, `skipped` starts
        // at 1. If the lookup finds the second it becomes 2 and the loop begins at k = 3; if not,
        // the loop begins at k = 2 and writes it now.
        skipped = ResumedDocuments(request);
        // The document whose save could not be confirmed counts as written
        // when it is there, also when it was the payer's first.
        if (ResumeApplies(request) && skipped < request.quantity && !request.resume->unconfirmed.isEmpty()
            && RunSql(request.resume->unconfirmed, db).next())
            ++skipped;
        const qint64 greatest = GreatestKeyTaken(QStringLiteral("COB_CB"), QStringLiteral("ID_COB_CB"), 6, {}, db);
        // The qint64 factor keeps the product from overflowing an int. With 999990 as the greatest
        // key, two payers of 5 documents and nothing skipped, the sum is 1000000 and the run is
        // refused; with one skipped it is 999999 and goes ahead.
        if (greatest + qint64(request.payers.size()) * request.quantity - skipped > 999999) {
            result.outcome = DocumentBatchResult::Outcome::RegisterFull;
            return result;
        }
    } catch (const DbError &e) {
        // Only a lost server gives a resume here; other database errors end as DatabaseError.
        // ResumedDocuments is asked again instead of using `skipped`, because the lookup may
        // already have added the unconfirmed document: its statement is handed on too, and the
        // next run would count that document twice.
        if (e.isServerAway() && !request.payers.isEmpty()) {
            // The document left unconfirmed by the run before stays so.
            if (ResumeApplies(request))
                return interrupted(e, request.payers.first(), ResumedDocuments(request),
                                   request.resume->unconfirmed, request.resume->unconfirmedDue,
                                   request.resume->unconfirmedKey);
            return interrupted(e, request.payers.first(), 0, QString());
        }
        result.outcome = DocumentBatchResult::Outcome::DatabaseError;
        result.message = e.message();
        return result;
    }
    // The keys come from blocks claimed for the run: its units never wait on
    // the series' mark, nor hold it while they write.
    RunningDocumentKeys keys(db);
    std::optional<RunWitness> witness;
    const int total = int(request.payers.size()) * request.quantity - skipped;
    int slipNumber = 1;
    for (int p = 0; p < request.payers.size(); ++p) {
        // Only the first payer starts past the skipped documents. slipNumber counts what this run
        // writes, so it begins at 1 on a resumed run as well.
        for (int k = p == 0 ? skipped + 1 : 1; k <= request.quantity; ++k, ++slipNumber) {
            DocumentBatchStep step;
            step.payer = request.payers.at(p);
            step.payerIndex = p;
            step.slipNumber = slipNumber;
            step.index = k;
            // Each document starts from a fresh copy of the request's, so lines set by the
            // callback for one slip do not carry over to the next.
            step.document = request.document;
            step.document.payerId = step.payer;
            step.document.dueDate = dues.at(k - 1);
            if (callbacks.instructions)
                callbacks.instructions(step.document);
            // The document's key is in hand before it is shown.
            try {
                // The count covers this document and those after it: with a total of 6 and
                // slipNumber 3 it is 4. The witness is created once, inside the same try, so a
                // database failure while setting it up is reported as an interruption before this
                // document is written.
                keys.reserve(total - slipNumber + 1);
                if (!witness)
                    witness.emplace(db);
            } catch (const KeyRangeFull &) {
                result.outcome = DocumentBatchResult::Outcome::RegisterFull;
                return result;
            } catch (const DbError &e) {
                // k - 1 includes the documents skipped from an earlier run, so the resume stays
                // relative to the payer's whole series.
                return interrupted(e, step.payer, k - 1, QString());
            }
            if (callbacks.beforeDocument)
                callbacks.beforeDocument(step);
            // The first document of the run opens the batch: its own key is
            // the number, taken again with it when another station took it.
            const LotRule lot = LotRule::batch(result.batchNumber, k, request.quantity);
            // Declared outside the unit because the SaveUnconfirmed handler below still needs the
            // payer, LOT and key of the last attempt.
            BillingDocument written;
            try {
                const bool lookedUp = RunDocumentUnitOfWork(
                    [&] {
                        written = PrepareNewBillingDocument(step.document, context, lot, db, &keys);
                        // The run's own witness: the document may be deleted
                        // by another station before a lost answer is looked up.
                        const QString witnessed = witness->noteAttempt();
                        // The insert and the witness statement share one commit, so finding the
                        // witness proves that the document was stored, even if the document itself
                        // has been deleted meanwhile.
                        RunSqlThenCommit({BillingDocumentInsertStatement(written), witnessed}, db);
                    },
                    db);
                // Reached only when the unit returned without throwing, so the keys, the batch
                // number and the count leave out a document whose save failed or stayed
                // unconfirmed.
                keys.landed();
                if (result.batchNumber.isEmpty())
                    result.batchNumber = written.key;
                result.keys << written.key;
                ++result.written;
                try {
                    // Only a document confirmed by lookup is read back. When its row is missing it
                    // still counts as written, and its key is listed in deletedSince as well.
                    if (lookedUp && !RunSql(NewBillingDocumentStoredSelect(written), db).next())
                        result.deletedSince << written.key;
                } catch (const DbError &) {
                    // Written all the same; the next document meets the server's state.
                }
                // A payer whose documents were all skipped does not get here, so lastPayer names
                // only payers completed by this run.
                if (k == request.quantity)
                    result.lastPayer = step.payer;
                if (callbacks.afterDocument)
                    callbacks.afterDocument(written);
            } catch (const KeyRangeFull &) {
                result.outcome = DocumentBatchResult::Outcome::RegisterFull;
                return result;
            } catch (const SlipCodesRefused &e) {
                result.outcome = DocumentBatchResult::Outcome::Refused;
                result.message = e.message();
                return result;
            } catch (const SaveUnconfirmed &e) {
                // Looked up when the clerk goes on: by the run's row, kept
                // for it (the document may be deleted by then), or, that row
                // gone, by the document itself.
                QString look = QStringLiteral("Select ID_COB_CB From COB_CB Where (ID_EMPASS = ")
                               + SqlQuote(written.payerId) + QStringLiteral(") and (LOT = ") + SqlQuote(written.lot)
                               + QStringLiteral(")");
                if (witness) {
                    witness->keep();
                    // The outer Select gives one row when either Exists holds and none otherwise,
                    // which is what the next() test at the start of a resumed run relies on.
                    look = QStringLiteral("Select 1 From Dual Where Exists (") + witness->lastAttempt()
                           + QStringLiteral(") or Exists (") + look + QStringLiteral(")");
                }
                // k - 1 leaves the doubtful document out of the count; the next run adds it if
                // `look` finds a row. This handler must stand before the one for DbError, which
                // passes on no lookup statement and so could lead to the same document being
                // written twice.
                return interrupted(e, step.payer, k - 1, look, step.document.dueDate, written.key);
            } catch (const DbError &e) {
                // The server gone or a refusal: either way the clerk is told
                // what was stored and where to go on.
                return interrupted(e, step.payer, k - 1, QString());
            }
            if (callbacks.stopRequested && callbacks.stopRequested()) {
                // A stop asked for after the very last document leaves the outcome as Done, since
                // nothing remained to be written.
                const bool last = p == request.payers.size() - 1 && k == request.quantity;
                if (!last)
                    result.outcome = DocumentBatchResult::Outcome::Stopped;
                return result;
            }
        }
    }
    return result;
}

QString DocumentBatchWrittenText(const DocumentBatchResult &r)
{
    if (r.written == 0)
        return kNoDocumentWrittenText;
    const QString deleted = DocumentsDeletedSinceText(r.deletedSince);
    return QString::number(r.written) + QStringLiteral(" Boletos Gerados para o Lote Nº ") + r.batchNumber
           + (deleted.isEmpty() ? QString() : QStringLiteral("\n") + deleted);
}

namespace {

QString writtenCount(int written)
{
    return QString::number(written) + (written == 1 ? QStringLiteral(" boleto gravado") : QStringLiteral(" boletos gravados"));
}

} // namespace

QString DocumentBatchInterruptedMessage(const DocumentBatchResult &r, const BatchPayerWords &words)
{
    // A document whose save went unanswered may be stored: the clerk who
    // read "nothing was written" would leave a billed slip nobody knows of.
    const DocumentBatchResume *unconfirmed = r.resume && !r.resume->unconfirmed.isEmpty() ? &*r.resume : nullptr;
    QString text = QStringLiteral("Geração interrompida: ");
    if (unconfirmed) {
        text += QStringLiteral("não foi possível confirmar se o último boleto foi gravado.\nBoleto não confirmado: ")
                + words.payer + QLatin1Char(' ') + unconfirmed->payer;
        if (unconfirmed->unconfirmedDue.isValid())
            text += QStringLiteral(", vencimento ") + unconfirmed->unconfirmedDue.toString(QStringLiteral("dd/MM/yyyy"));
        if (!unconfirmed->unconfirmedKey.isEmpty())
            text += QStringLiteral(", Nº ") + unconfirmed->unconfirmedKey;
        text += QLatin1Char('.');
        // r.written does not include the doubtful document, so the text can speak of those before
        // it without subtracting one.
        if (r.written == 0)
            text += QStringLiteral("\nNenhum boleto anterior a ele foi gravado nesta geração.");
        else
            text += QStringLiteral("\nAntes dele: ") + writtenCount(r.written) + QStringLiteral(" no Lote Nº ")
                    + r.batchNumber + QLatin1Char('.');
    } else if (r.written == 0) {
        text += QStringLiteral("nenhum boleto foi gravado.");
    } else {
        text += writtenCount(r.written) + QStringLiteral(" no Lote Nº ") + r.batchNumber + QLatin1Char('.');
    }
    if (!r.deletedSince.isEmpty())
        text += QLatin1Char('\n') + DocumentsDeletedSinceText(r.deletedSince);
    if (!r.lastPayer.isEmpty())
        text += QLatin1Char('\n') + words.last + QStringLiteral(": ") + r.lastPayer + QLatin1Char('.');
    if (r.resume) {
        const DocumentBatchResume &next = *r.resume;
        text += QLatin1Char('\n') + words.next + QStringLiteral(": ") + next.payer;
        // next.written counts this payer's documents, whereas r.written counts the run's. With one
        // of 3 stored and the second in doubt the text reads "(1 de 3 boletos já gravados, fora o
        // não confirmado)". It is shown at zero too when a document is in doubt, so the clerk sees
        // that one was not counted.
        if (next.written > 0 || unconfirmed)
            text += QStringLiteral(" (") + QString::number(next.written) + QStringLiteral(" de ")
                    + QString::number(next.quantity) + QStringLiteral(" boletos já gravados")
                    + (unconfirmed ? QStringLiteral(", fora o não confirmado") : QString()) + QLatin1Char(')');
        // What this text promises depends on the caller putting `resume` into the next request:
        // RunDocumentBatch then runs the lookup statement before it writes anything.
        if (unconfirmed)
            text += QStringLiteral(".\nNão exclua nem repita boletos: quando o servidor voltar, gere o lote novamente. "
                                   "A seleção agora começa ")
                    + words.startsAt + QLatin1Char(' ') + next.payer
                    + QStringLiteral(", e o boleto não confirmado será conferido antes de continuar, sem repetir "
                                     "boletos.");
        else
            text += QStringLiteral(".\nA seleção agora começa ") + words.startsAt + QLatin1Char(' ') + next.payer
                    + QStringLiteral(": gere o lote novamente para continuar sem repetir boletos.");
    }
    if (!r.message.isEmpty())
        text += QStringLiteral("\n\n") + r.message;
    return text;
}

// The result begins with " and ", so it can only follow an existing condition. `column` goes into
// the statement as given and has to be a column name fixed in the code.
QString MemberFlagCondition(const QString &column, const QString &choice)
{
    // A UTF-16 literal is used because "ã" is not ASCII: with a UTF-8 source, QLatin1String would
    // take its two bytes for two characters and the comparison would fail.
    if (choice == u"Não")
        return QStringLiteral(" and (") + column + QStringLiteral(" = 'NÃO')");
    if (choice == QLatin1String("Sim"))
        return QStringLiteral(" and (") + column + QStringLiteral(" = 'SIM')");
    return {};
}

QString MemberSelection::Conditions() const
{
    return MemberFlagCondition(QStringLiteral("ASS_SIN"), unionMember)
           + MemberFlagCondition(QStringLiteral("ASS_CLU"), clubMember)
           + MemberFlagCondition(QStringLiteral("ASS_AUT"), selfEmployed);
}

namespace {

QString MemberRange(const MemberSelection &s)
{
    // Shared by the count and the listing, so both apply the same filter. Conditions() is appended
    // without a separator because it is either empty or begins with its own " and ".
    return QStringLiteral("(ID_ASS >= ") + SqlQuote(s.first) + QStringLiteral(") and (ID_ASS <= ")
           + SqlQuote(s.last) + QStringLiteral(") and ") + NotPlaceholder(QStringLiteral("ID_ASS")) + s.Conditions();
}

} // namespace

int CountSelectedMembers(const MemberSelection &selection, const QSqlDatabase &db)
{
    QSqlQuery q =
        RunSql(QStringLiteral("Select Count(ID_ASS) as TOT_ASS From ASS Where ") + MemberRange(selection), db);
    return q.next() ? q.value(0).toInt() : 0;
}

QStringList SelectedMembers(const MemberSelection &selection, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select ID_ASS, ASS_SIN, ASS_CLU, ASS_AUT From ASS Where ")
                             + MemberRange(selection) + QStringLiteral(" Order By ID_ASS"),
                         db);
    QStringList members;
    while (q.next())
        members << q.value(0).toString().trimmed();
    return members;
}

QString BatchNumberOfLot(const QString &lot, const BatchDeletionScope &scope)
{
    // In this scope "000731" and "000731 - X" both give "000731", and a text shorter than six
    // characters comes back whole.
    if (scope.numberAlone)
        return lot.trimmed().left(6);
    const QString text = lot.trimmed();
    // Nine characters are the least that can hold six digits and " - ". "000731 - X" goes on to
    // the digit test, while a bare "000731" gives an empty text.
    if (text.size() < 9 || text.mid(6, 3) != QLatin1String(" - "))
        return {};
    // Compared with '0' and '9' rather than through isDigit(), which would also accept digits of
    // other scripts.
    for (int i = 0; i < 6; ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return {};
    return text.left(6);
}

QString BatchDeletionCondition(const QString &batchNumber, const BatchDeletionScope &scope)
{
    // The number passes through SqlLikeLiteral before the pattern's own "%" is added, so that a
    // wildcard character inside it is matched literally.
    const QString batch = QStringLiteral("(COB_CB.LOT LIKE ") + SqlQuote(SqlLikeLiteral(batchNumber) + QStringLiteral(" - %"))
                          + QStringLiteral(")");
    QString s = QStringLiteral("(COB_CB.TIP = ") + SqlQuote(scope.kind) + QStringLiteral(") and ");
    // The outer brackets hold the two LOT forms together; without them the "or" would let rows
    // through that fail the kind or settlement conditions.
    if (scope.numberAlone)
        s += QStringLiteral("((COB_CB.LOT = ") + SqlQuote(batchNumber) + QStringLiteral(") or ") + batch
             + QStringLiteral(")");
    else
        s += batch;
    // Both signs of settlement are tested: a document with a row in COB_CB_BX is left out even
    // when its VLR_BX is zero, and a NULL VLR_BX fails the comparison as well.
    s += QStringLiteral(" and (COB_CB.VLR_BX = 0.0) and not exists (Select 1 From COB_CB_BX Where "
                        "COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB)");
    // When the scope does not delete member rows, documents that have them are left out, since
    // their COB_CB_ASS rows could otherwise be left behind without a document.
    if (!scope.withMemberRows)
        s += QStringLiteral(" and not exists (Select 1 From COB_CB_ASS Where COB_CB_ASS.ID_COB_CB = COB_CB.ID_COB_CB)");
    return s;
}

QList<ListedRow> ReadBatchDeletion(const QString &batchNumber, const BatchDeletionScope &scope, const QSqlDatabase &db)
{
    QList<ListedRow> rows;
    // An empty number would otherwise form a condition on LOT texts that are empty or begin with "
    // - ".
    if (batchNumber.isEmpty())
        return rows;
    QSqlQuery q = RunSql(QStringLiteral("Select COB_CB.ID_COB_CB, ") + RowDigestExpression(QStringLiteral("COB_CB"), db)
                             + QStringLiteral(" From COB_CB Where ") + BatchDeletionCondition(batchNumber, scope)
                             + QStringLiteral(" Order By COB_CB.ID_COB_CB"),
                         db);
    while (q.next())
        rows << ListedRow{q.value(0).toString().trimmed(), q.value(1).toString()};
    return rows;
}

// Works in three passes. Rows listed in the batch are compared with the batch as it stands; those
// that do not match are read again by key to tell changed from gone; finally, batch rows that the
// list did not show as in it are split into added and not listed. Nothing is locked here, which is
// why DeleteBatchRows repeats the digest comparison.
ListedBatchDeletion ReadListedBatchDeletion(const QString &batchNumber, const QList<ListedBatchRow> &listed,
                                            const std::function<QStringList(const QStringList &keys)> &answersSearch,
                                            const BatchDeletionScope &scope, const QSqlDatabase &db)
{
    ListedBatchDeletion result;
    QHash<QString, QString> inBatchNow;
    for (const ListedRow &row : ReadBatchDeletion(batchNumber, scope, db))
        inBatchNow.insert(row.key, row.digest);
    QSet<QString> listedInBatch;
    QSet<QString> listedKeys;
    QList<ListedRow> otherwiseNow;
    for (const ListedBatchRow &l : listed) {
        const QString key = l.row.key.trimmed();
        listedKeys.insert(key);
        const auto now = inBatchNow.constFind(key);
        // A row the list holds no values of was vouched for as listed: it is
        // in the batch as listed when it is in it now.
        if (!l.inBatch.value_or(now != inBatchNow.constEnd()))
            continue;
        // Noted before the digest is compared, so a row that changed but is still in the batch is
        // not counted a second time as added in the last pass.
        listedInBatch.insert(key);
        if (now != inBatchNow.constEnd() && *now == l.row.digest)
            result.asListed << ListedRow{key, l.row.digest};
        else
            otherwiseNow << ListedRow{key, l.row.digest};
    }
    // This query has no batch condition, so a document that left the batch is still found and,
    // with a different digest, counts as changed, while a missing one counts as gone. The guard
    // also avoids an empty "In ()", which is not valid SQL.
    if (!otherwiseNow.isEmpty()) {
        QStringList quoted;
        for (const ListedRow &row : std::as_const(otherwiseNow))
            quoted << SqlQuote(row.key);
        QSqlQuery q = RunSql(QStringLiteral("Select COB_CB.ID_COB_CB, ") + RowDigestExpression(QStringLiteral("COB_CB"), db)
                                 + QStringLiteral(" From COB_CB Where COB_CB.ID_COB_CB In (")
                                 + quoted.join(QStringLiteral(", ")) + QLatin1Char(')'),
                             db);
        QHash<QString, QString> stored;
        while (q.next())
            stored.insert(q.value(0).toString().trimmed(), q.value(1).toString());
        for (const ListedRow &row : std::as_const(otherwiseNow)) {
            const auto found = stored.constFind(row.key);
            if (found == stored.constEnd())
                ++result.gone;
            else if (*found != row.digest)
                ++result.changed;
            // Stored as listed yet not taken: the batch never took it (a
            // settlement row of its own), as the list could not show.
        }
    }
    QStringList unlisted;
    for (auto it = inBatchNow.cbegin(); it != inBatchNow.cend(); ++it) {
        if (listedInBatch.contains(it.key()))
            continue;
        // Listed outside the batch: moved into it since.
        if (listedKeys.contains(it.key()))
            ++result.added;
        else
            unlisted << it.key();
    }
    if (!unlisted.isEmpty()) {
        // With 5 unlisted keys of which the search finds 2, added grows by 2 and notListed by 3.
        // The subtraction holds only if the search returns no key beyond those it was handed.
        // Without a search function, all 5 count as not listed.
        const qsizetype found = answersSearch ? answersSearch(unlisted).size() : 0;
        result.added += int(found);
        result.notListed += int(unlisted.size() - found);
    }
    return result;
}

// asListed is left out because DeleteBatchRows counts those rows itself. The counts are added, not
// assigned, so taking the same listing twice would double them.
void BatchDeletionOutcome::TakeListed(const ListedBatchDeletion &listed)
{
    changed += listed.changed;
    gone += listed.gone;
    added += listed.added;
    notListed += listed.notListed;
}

QString BatchDeletionOutcome::Text(const QString &noun, bool feminine) const
{
    if (leftAlone() == 0)
        return {};
    const auto line = [&noun](int count, const QString &what) {
        return QString::number(count) + QLatin1Char(' ') + noun + QLatin1Char(' ') + what;
    };
    const QString deletedWord = feminine ? QStringLiteral("excluída(s)") : QStringLiteral("excluído(s)");
    const QString changedWord = feminine ? QStringLiteral("alterada(s)") : QStringLiteral("alterado(s)");
    // The deleted line is present even at zero, the others only when their count is above it. For
    // "Boleto(s)" with 4 deleted and 1 changed, the lines are "4 Boleto(s) excluído(s)." and "1
    // Boleto(s) alterado(s) após a pesquisa, não excluído(s)."
    QStringList lines = {line(deleted, deletedWord + QLatin1Char('.'))};
    if (changed > 0)
        lines << line(changed, changedWord + QStringLiteral(" após a pesquisa, não ") + deletedWord + QLatin1Char('.'));
    if (gone > 0)
        lines << line(gone, deletedWord + QStringLiteral(" por outra estação após a pesquisa."));
    if (added > 0)
        lines << line(added, (feminine ? QStringLiteral("incluída(s)") : QStringLiteral("incluído(s)"))
                                 + QStringLiteral(" no lote após a pesquisa, não ") + deletedWord + QLatin1Char('.'));
    if (notListed > 0)
        lines << line(notListed, QStringLiteral("do lote fora da listagem, não ") + deletedWord + QLatin1Char('.'));
    return QStringLiteral("Exclusão do lote concluída!\n\n") + lines.join(QLatin1Char('\n'));
}

BatchDeletionOutcome DeleteBatchRows(const QString &batchNumber, const QList<ListedRow> &rows,
                                     const BatchDeletionScope &scope, const QSqlDatabase &db)
{
    BatchDeletionOutcome outcome;
    // Without rows the key list would be "In ()", which is not valid SQL, so the unit of work is
    // not started at all.
    if (batchNumber.isEmpty() || rows.isEmpty())
        return outcome;
    // Formed before the unit: its first reading of the table's columns is
    // no part of the deletion.
    const QString digest = RowDigestExpression(QStringLiteral("COB_CB"), db);
    QStringList quoted;
    for (const ListedRow &row : rows)
        quoted << SqlQuote(row.key);
    const QString keys = QStringLiteral("COB_CB.ID_COB_CB In (") + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Kept in a named variable so that it lives until the function returns and therefore spans the
    // whole unit of work below.
    const UnitOfWorkAction deleting(UnitAction::Deletion);
    RunUnitOfWork(
        [&] {
            // Cleared at the start of the action, so that if the unit runs it again the counts of
            // the abandoned attempt are not added to the new ones.
            outcome = {};
            // Every row counted, locked in key order as every write on
            // documents locks them, and read with its digest under the lock.
            QSqlQuery q = RunSql(QStringLiteral("Select COB_CB.ID_COB_CB, ") + digest
                                     + QStringLiteral(" From COB_CB Where ") + keys
                                     + QStringLiteral(" Order By COB_CB.ID_COB_CB for update"),
                                 db);
            QHash<QString, QString> stored;
            while (q.next())
                stored.insert(q.value(0).toString().trimmed(), q.value(1).toString());
            QStringList asCounted;
            for (const ListedRow &row : rows) {
                const auto found = stored.constFind(row.key);
                if (found == stored.constEnd())
                    ++outcome.gone;
                else if (*found != row.digest)
                    ++outcome.changed;
                else
                    asCounted << SqlQuote(row.key);
            }
            // The gone and changed counts are already set at this point; going on would build an
            // empty "In ()".
            if (asCounted.isEmpty())
                return;
            // Unchanged rows still answer the batch's condition, read under
            // their locks: a settlement or member rows added since leave the
            // document row itself as it was.
            const QString condition = QStringLiteral("COB_CB.ID_COB_CB In (") + asCounted.join(QStringLiteral(", "))
                                      + QStringLiteral(") and ") + BatchDeletionCondition(batchNumber, scope);
            // The member rows first, while their documents still match.
            if (scope.withMemberRows)
                RunSql(QStringLiteral("Delete From COB_CB_ASS Where ID_COB_CB In (Select COB_CB.ID_COB_CB From COB_CB "
                                      "Where ")
                           + condition + QStringLiteral(")"),
                       db);
            outcome.deleted = RunSql(QStringLiteral("Delete From COB_CB Where ") + condition, db).numRowsAffected();
            // Rows whose digest matched but which the batch condition no longer takes count as
            // changed: with 5 in asCounted and 4 deleted, one is added here.
            outcome.changed += int(asCounted.size()) - outcome.deleted;
        },
        db);
    return outcome;
}
