/*
 * Rewrites charge amounts and totals of the templates in COB_PRE, working in whole cents.
 * AdjustPreBillingValues either recomputes totals only or walks the rows and the three charge
 * lines, checking each new amount and total before its Update. A breached limit is thrown as
 * OverLimit out of RunUnitOfWork, so the work rolls back and the outcome names the template. The
 * counters live outside the unit of work and are reset by hand.
 */
#include "value_adjustment.h"

#include "common/sql.h"
#include "common/unit_of_work.h"
#include "pre_billing_templates.h"

#include <QSet>
#include <QSqlQuery>
#include <limits>

namespace {

// Leaves the unit of work so that it rolls back, carrying the template concerned.
struct OverLimit {
    QString key;
};

// A driver that can't report a size returns -1; the count then comes from the position of the last
// row. The query is put back before its first row, or the caller's next() loop would miss the
// rows. This needs a result that can be scrolled backwards.
int CountedRows(QSqlQuery &q)
{
    int n = q.size();
    if (n < 0) {
        n = 0;
        if (q.last())
            n = q.at() + 1;
        q.seek(QSql::BeforeFirstRow);
    }
    return n;
}

} // namespace

Amount ScaledTowardZero(const Amount &amount, qint64 numerator, qint64 denominator)
{
    if (denominator == 0)
        throw ConversionError(QStringLiteral("Divisão por zero"));
    // The product of two 64-bit values fits in 128 bits, so the multiplication can't overflow
    // before the range check.
    __int128 product = static_cast<__int128>(amount.cents()) * numerator;
    __int128 den = denominator;
    // The sign moves to the product so the divisor is positive; in 128 bits even the lowest qint64
    // can be negated.
    if (den < 0) {
        den = -den;
        product = -product;
    }
    // Integer division in C++ already cuts toward zero.
    const __int128 quotient = product / den;
    // This has to come before the narrowing cast, which would otherwise silently change a quotient
    // too large for 64 bits.
    if (quotient > std::numeric_limits<qint64>::max() || quotient < std::numeric_limits<qint64>::min())
        throw ConversionError(QStringLiteral("Valor fora dos limites aceitos"));
    return Amount::fromCents(static_cast<qint64>(quotient));
}

// 33,33 raised by 10,00 is 3333 * (10000 + 1000) / 10000 = 3666.3, cut to 3666 cents, or 36,66.
Amount RaisedByPercent(const Amount &amount, const Amount &percent)
{
    // The percentage in hundredths: amount x (100 + p) / 100 = amount x (10000 + p*100) / 10000.
    return ScaledTowardZero(amount, 10000 + percent.cents(), 10000);
}

QString AdjustmentOverLimitMessage(const QString &key)
{
    return QStringLiteral("Valor ajustado acima do limite na Pré-Cobrança ") + key
           + QStringLiteral("! Nenhum valor foi alterado.");
}

QString NothingAdjustedMessage(const QString &status, bool byAccount)
{
    return QStringLiteral("Nenhuma Pré-Cobrança foi alterada: nenhuma Pré-Cobrança (") + status
           + (byAccount ? QStringLiteral(") tinha valores a ajustar pelos Planos de Contas e valores informados.")
                        : QStringLiteral(") tinha o total a recalcular."));
}

ValueAdjustmentOutcome AdjustPreBillingValues(const ValueAdjustmentRun &run, const QSqlDatabase &db)
{
    ValueAdjustmentOutcome outcome;
    const Amount maxTotal = Amount::fromCents(kMaxTemplateAmountCents);
    const QString statusCondition = QStringLiteral("Select * From COB_PRE Where (STATUS = ") + SqlQuote(run.status)
                                    + QStringLiteral(")");
    QSet<QString> changed;
    // One row with a code is enough to choose the per-account pass, even if its adjustment is 0.
    // Such a run updates nothing and does not fall back to recomputing totals.
    bool anyCode = false;
    for (const ValueAdjustment &row : run.rows)
        anyCode = anyCode || !row.account.trimmed().isEmpty();
    try {
        RunUnitOfWork(
            [&] {
                // Reset on entry, so a repeated call of this lambda would not add to an earlier
                // count.
                outcome.updates = 0;
                changed.clear();
                if (run.logRow)
                    run.logRow();
                // `rows`: what the server changed (none when the template
                // already held the new amounts).
                const auto updated = [&](const QString &key, int rows) {
                    ++outcome.updates;
                    // The set counts a template once however many of its lines change, while
                    // updates counts each statement. A driver that can't tell the affected rows
                    // gives -1, which is not taken as a change.
                    if (rows > 0)
                        changed.insert(key);
                    if (run.afterUpdate)
                        run.afterUpdate(key);
                };
                if (!anyCode) {
                    QSqlQuery q = RunSql(statusCondition + QStringLiteral(" Order By ID_COB_PRE"), db);
                    const int total = CountedRows(q);
                    int done = 0;
                    while (q.next()) {
                        const QString key = FieldText(q, QStringLiteral("ID_COB_PRE"));
                        Amount sum;
                        for (int line = 0; line < 3; ++line)
                            sum += AmountColumn(q, ChargeAmountColumn(line));
                        // Thrown before this template's Update; the templates updated earlier in
                        // the pass are undone by the rollback.
                        if (sum > maxTotal)
                            throw OverLimit{key};
                        updated(key, RunSql(QStringLiteral("Update COB_PRE Set  SLD=") + SqlQuote(sum.toSql())
                                                + QStringLiteral(" Where ID_COB_PRE=") + SqlQuote(key),
                                            db)
                                         .numRowsAffected());
                        if (run.progress)
                            run.progress(++done, total);
                    }
                    return;
                }
                for (const ValueAdjustment &row : run.rows) {
                    const QString account = row.account.trimmed();
                    // A negative adjustment is skipped like a zero one, so amounts are never
                    // lowered by a negative percentage.
                    if (account.isEmpty() || row.adjustment.cents() <= 0)
                        continue;
                    // Each charge line gets its own query. A template with the account in two
                    // lines is met twice, and the second query reads the total's parts as the
                    // first Update left them.
                    for (int line = 0; line < 3; ++line) {
                        const QString amountColumn = ChargeAmountColumn(line);
                        QString select = QStringLiteral("Select * From COB_PRE Where (STATUS = ")
                                         + SqlQuote(run.status) + QStringLiteral(") and (")
                                         + ChargeAccountColumn(line) + QStringLiteral(" = ") + SqlQuote(account)
                                         + QStringLiteral(")");
                        // The filter compares with the amount stored now. If one row turns 10,00
                        // into 20,00, a later row for the same account with current 20,00 changes
                        // that line again.
                        if (row.current.cents() > 0)
                            select += QStringLiteral(" and (") + amountColumn + QStringLiteral(" = ")
                                      + SqlQuote(row.current.toSql()) + QStringLiteral(")");
                        QSqlQuery q = RunSql(select + QStringLiteral(" Order By ID_COB_PRE"), db);
                        const int total = CountedRows(q);
                        int done = 0;
                        while (q.next()) {
                            const QString key = FieldText(q, QStringLiteral("ID_COB_PRE"));
                            const Amount before = AmountColumn(q, amountColumn);
                            Amount after;
                            // An overflow while raising is reported like a passed limit, so the
                            // user gets the template's number instead of a bare conversion error.
                            try {
                                after = row.byPercent ? RaisedByPercent(before, row.adjustment) : row.adjustment;
                            } catch (const ConversionError &) {
                                throw OverLimit{key};
                            }
                            Amount sum = after;
                            for (int other = 0; other < 3; ++other)
                                if (other != line)
                                    sum += AmountColumn(q, ChargeAmountColumn(other));
                            if (after > ChargeLineMaximum(line) || sum > maxTotal)
                                throw OverLimit{key};
                            // Amount and total go in one statement, so SLD can't be left out of
                            // step with the lines between two updates.
                            updated(key, RunSql(QStringLiteral("Update COB_PRE Set   ") + amountColumn
                                                    + QLatin1Char('=') + SqlQuote(after.toSql())
                                                    + QStringLiteral(", SLD=") + SqlQuote(sum.toSql())
                                                    + QStringLiteral(" Where ID_COB_PRE=") + SqlQuote(key),
                                                db)
                                             .numRowsAffected());
                            // Both figures belong to the current row and charge line; done starts
                            // again from 1 in the next pass that finds templates.
                            if (run.progress)
                                run.progress(++done, total);
                        }
                    }
                }
            },
            db);
    } catch (const OverLimit &over) {
        // The rollback has undone the counted statements, so the count goes back to 0. Other
        // exceptions, a DbError among them, are not caught here and reach the caller.
        outcome.done = false;
        outcome.updates = 0;
        outcome.message = AdjustmentOverLimitMessage(over.key);
        return outcome;
    }
    outcome.done = true;
    outcome.changed = int(changed.size());
    // Finding nothing to change is still a completed run: done stays true and the message explains
    // the empty result.
    if (outcome.changed == 0)
        outcome.message = NothingAdjustedMessage(run.status, anyCode);
    return outcome;
}
