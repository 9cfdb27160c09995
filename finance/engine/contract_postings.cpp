/*
 * Turns stored contract rows into ledger postings for one month. GenerateContractPostings drives
 * the work inside one unit: it locks the contracts, counts those already posted, reads the rows
 * and builds their postings in memory, and only then takes keys and inserts. A contract and its
 * postings are linked by the REF text alone, which ContractPosting writes and
 * ContractsPostedInMonth joins on, so both must change together.
 */
#include "contract_postings.h"

#include "ledger/engine/due_date_stepping.h"
#include "common/sql.h"
#include "common/unit_of_work.h"

#include <QRegularExpression>
#include <QSqlQuery>

std::optional<ContractRow> ReadContractRow(const QString &key, const QSqlDatabase &db)
{
    QSqlQuery q = RunSql(QStringLiteral("Select * From CONFIX Where ID_CONFIX = ") + SqlQuote(key), db);
    if (!q.next())
        return std::nullopt;
    ContractRow r;
    r.key = FieldText(q, QStringLiteral("ID_CONFIX"));
    r.type = FieldText(q, QStringLiteral("TIP"));
    r.folderId = FieldText(q, QStringLiteral("ID_PMV"));
    r.counterpartyId = FieldText(q, QStringLiteral("ID_CADGER"));
    r.accountId = FieldText(q, QStringLiteral("ID_PLC"));
    r.documentTypeId = FieldText(q, QStringLiteral("ID_TIP_DOC"));
    r.document = FieldText(q, QStringLiteral("DOC"));
    r.history = FieldText(q, QStringLiteral("HIS"));
    r.accounting = FieldText(q, QStringLiteral("CTB"));
    r.amount = Amount::fromSql(q.value(QStringLiteral("VLR")).toString());
    r.billingTypeId = FieldText(q, QStringLiteral("ID_TIP_COB"));
    r.dueDay = FieldText(q, QStringLiteral("DIA_V"));
    r.reference = FieldText(q, QStringLiteral("REF"));
    return r;
}

PostingRecord ContractPosting(const ContractRow &row, int year, int month, const QDate &issueDate)
{
    PostingRecord p;
    p.type = row.type;
    p.folderId = row.folderId;
    p.counterpartyId = row.counterpartyId;
    p.accountId = row.accountId;
    p.documentTypeId = row.documentTypeId;
    p.document = row.document;
    p.issueDate = issueDate;
    // A due day of "31" in a run for April 2011 falls on 30 April.
    p.dueDate = DueDateOfDay(year, month, row.dueDay.toInt());
    p.history = row.history + ReferenceMonthText(row.reference, month, year);
    p.accounting = row.accounting;
    p.amount = row.amount;
    // The balance starts equal to the amount; the list's Settled filter compares the two, so any
    // other start would show a new posting as settled.
    p.balance = row.amount;
    p.reference = row.type + row.key;
    p.billingTypeId = row.billingTypeId;
    return p;
}

std::optional<int> ContractRunYear(const QString &yearText)
{
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    const QString t = yearText.trimmed();
    // Trimming comes first, so " 2011 " passes, while "11" and "20111" are refused.
    if (!fourDigits.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

namespace {

QString KeyList(const QStringList &keys)
{
    // Keys "000001" and "000002" become '000001', '000002'. Both callers rule out an empty list
    // before they get here.
    QStringList quoted;
    for (const QString &key : keys)
        quoted << SqlQuote(key);
    return quoted.join(QStringLiteral(", "));
}

} // namespace

int ContractsPostedInMonth(const QStringList &keys, int year, int month, const QSqlDatabase &db)
{
    // No keys would give "In ()", which is not valid SQL.
    if (keys.isEmpty())
        return 0;
    // The month's last day is found by going one month on and one day back: for February 2011, 1
    // March and then 28 February.
    const QDate first(year, month, 1);
    // Distinct counts a contract once even when several of its postings fall in the month, so the
    // result is a number of contracts, comparable with acceptedRepeats.
    QSqlQuery q = RunSql(QStringLiteral("Select Count(Distinct C.ID_CONFIX) From CONFIX C Join LAN L On "
                                        "L.REF = Concat(C.TIP, C.ID_CONFIX) Where C.ID_CONFIX In (")
                             + KeyList(keys) + QStringLiteral(") And L.DAT_V Between ")
                             + SqlQuote(first.toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral(" And ")
                             + SqlQuote(first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))),
                         db);
    return q.next() ? q.value(0).toInt() : 0;
}

QString ContractMonthRepeatQuestion(int year, int month, int contracts)
{
    // Each arg call fills the lowest marker left, so the calls must keep the order month, year,
    // contracts. Month 3 of 2011 reads "03/2011".
    return QStringLiteral("Já existem lançamentos de %1/%2 para %3 contrato(s). Deseja lançar novamente?")
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(contracts);
}

QList<PostingRecord> GenerateContractPostings(const QStringList &keys, int year, int month,
                                              const QDate &issueDate, const QSqlDatabase &db, int acceptedRepeats)
{
    QList<PostingRecord> written;
    RunUnitOfWork(
        [&] {
            // Should the body run more than once, the result holds only the postings of the last
            // run.
            written.clear();
            if (!keys.isEmpty()) {
                // Two stations running the same month wait for each other on
                // the contracts, so the count below already sees the postings
                // of a run committed meanwhile (it is the unit's first plain
                // read, taken after the lock).
                RunSql(QStringLiteral("Select ID_CONFIX From CONFIX Where ID_CONFIX In (") + KeyList(keys)
                           + QStringLiteral(") For Update"),
                       db);
                const int posted = ContractsPostedInMonth(keys, year, month, db);
                // With the default of 0, one contract already posted stops the run. A caller that
                // accepted 3 is stopped only when the count has reached 4.
                if (posted > acceptedRepeats)
                    throw ContractMonthAlreadyPosted{posted};
            }
            // The postings are all built before the first key is taken, so the range check below
            // knows how many keys are needed, without counting contracts that are gone.
            QList<PostingRecord> postings;
            for (const QString &key : keys) {
                if (const auto row = ReadContractRow(key, db))
                    postings << ContractPosting(*row, year, month, issueDate);
            }
            // Only the first key is checked, taking the rest to follow it one by one. From 999998,
            // two postings end at 999999 and pass; three would need 1000000 and throw before the
            // first insert.
            bool first = true;
            for (PostingRecord &p : postings) {
                p.key = NextKey(QStringLiteral("LAN"), QStringLiteral("ID_LAN"), 6, {}, db);
                // A run that would pass the last key is refused whole.
                if (first && p.key.toLongLong() + postings.size() - 1 > 999999)
                    throw KeyRangeFull();
                first = false;
                RunSql(PostingInsertStatement(p), db);
                written << p;
            }
        },
        db);
    return written;
}
