/*
 * Edits the three charge lines of COB_PRE rows, where account 00000 marks a free line, and
 * rewrites the row's balance SLD together with the line it changes. Including and importing share
 * one filter for templates lacking the account and one routine that fills the first free line;
 * excluding clears a line directly. Including and excluding cover their whole selection in a
 * single unit of work, while the import opens one per readable file line and so can stop halfway
 * with earlier lines kept. The import gathers counts, total and log in its result, from which the
 * closing message is worded.
 */
#include "account_adjustment.h"

#include "common/sql.h"
#include "common/unit_of_work.h"
#include "pre_billing_templates.h"
#include "usage_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

namespace {

int RowCountOf(QSqlQuery &q)
{
    // QSqlQuery::size() gives -1 when the driver cannot report the size; the total handed to
    // `progress` is then 0 while `done` still counts up.
    return qMax(0, q.size());
}

// The templates lacking the item in every line.
QString LacksAccount(const QString &account)
{
    // The text starts with " and ", so it must follow an existing condition. All three columns
    // have to differ from the account, and a NULL in one makes its comparison unknown in SQL,
    // which leaves the row out.
    const QString a = SqlQuote(account);
    return QStringLiteral(" and ((ID_PLC <> ") + a + QStringLiteral(") and (ID_PLC_1 <> ") + a
           + QStringLiteral(") and (ID_PLC_2 <> ") + a + QStringLiteral("))");
}

// Puts `account` with `amount` into the row's first empty line; the line
// taken (-1 when none was empty).
int PutIntoFirstEmptyLine(const QSqlQuery &q, const QString &account, const Amount &amount, const QSqlDatabase &db)
{
    for (int line = 0; line < 3; ++line) {
        if (FieldText(q, ChargeAccountColumn(line)).trimmed() != QLatin1String("00000"))
            continue;
        Amount balance = amount;
        for (int other = 0; other < 3; ++other)
            if (other != line)
                balance += AmountColumn(q, ChargeAmountColumn(other));
        // Both limits, the line's and the whole template's, are tested before the Update. Passing
        // either throws instead of trying the next free line; a value equal to the limit is
        // accepted.
        if (amount > ChargeLineMaximum(line) || balance > Amount::fromCents(kMaxTemplateAmountCents))
            throw ConversionError(QStringLiteral("Valor acima do limite na Pré-Cobrança ")
                                  + FieldText(q, QStringLiteral("ID_COB_PRE")) + QStringLiteral("! Favor verificar."));
        RunSql(QStringLiteral("Update COB_PRE Set   ") + ChargeAccountColumn(line) + QLatin1Char('=') + SqlQuote(account)
                   + QStringLiteral(", ") + ChargeAmountColumn(line) + QLatin1Char('=') + SqlQuote(amount.toSql())
                   + QStringLiteral(", SLD=") + SqlQuote(balance.toSql()) + QStringLiteral(" Where ID_COB_PRE=")
                   + SqlQuote(FieldText(q, QStringLiteral("ID_COB_PRE"))),
               db);
        return line;
    }
    return -1;
}

} // namespace

int IncludeAccount(const AccountAdjustment &a, const QSqlDatabase &db)
{
    int changed = 0;
    RunUnitOfWork(
        [&] {
            // Counting restarts inside the body, so running the body again would not add to an
            // earlier attempt's count.
            changed = 0;
            QString select = QStringLiteral("Select * From COB_PRE Where (STATUS = ") + SqlQuote(a.status)
                             + QStringLiteral(")") + LacksAccount(a.account);
            // An empty billing type drops the condition and takes templates of every type with
            // this status; ExcludeAccount has no such case and always compares ID_TIP_COB.
            if (!a.billingType.isEmpty())
                select += QStringLiteral(" and (ID_TIP_COB = ") + SqlQuote(a.billingType) + QStringLiteral(")");
            QSqlQuery q = RunSql(select + QStringLiteral(" Order By ID_COB_PRE"), db);
            const int total = RowCountOf(q);
            int done = 0;
            while (q.next()) {
                // A template with all three lines in use passes the filter but returns -1: it is
                // not counted and gets no `afterUpdate`, yet progress still advances for it.
                if (PutIntoFirstEmptyLine(q, a.account, a.amount, db) >= 0) {
                    ++changed;
                    if (a.afterUpdate)
                        a.afterUpdate(FieldText(q, QStringLiteral("ID_COB_PRE")));
                }
                if (a.progress)
                    a.progress(++done, total);
            }
        },
        db);
    return changed;
}

int ExcludeAccount(const AccountAdjustment &a, const QSqlDatabase &db)
{
    int changed = 0;
    RunUnitOfWork(
        [&] {
            changed = 0;
            const QString account = SqlQuote(a.account);
            QSqlQuery q = RunSql(QStringLiteral("Select * From COB_PRE Where (STATUS = ") + SqlQuote(a.status)
                                     + QStringLiteral(") and (ID_TIP_COB = ") + SqlQuote(a.billingType)
                                     + QStringLiteral(") and ((ID_PLC = ") + account + QStringLiteral(") or (ID_PLC_1 = ")
                                     + account + QStringLiteral(") or (ID_PLC_2 = ") + account
                                     + QStringLiteral(")) Order By ID_COB_PRE"),
                                 db);
            const int total = RowCountOf(q);
            int done = 0;
            while (q.next()) {
                for (int line = 0; line < 3; ++line) {
                    if (FieldText(q, ChargeAccountColumn(line)) != a.account)
                        continue;
                    Amount balance;
                    for (int other = 0; other < 3; ++other)
                        if (other != line)
                            balance += AmountColumn(q, ChargeAmountColumn(other));
                    const QString key = FieldText(q, QStringLiteral("ID_COB_PRE"));
                    // Writing 00000 is what makes the line free again for PutIntoFirstEmptyLine.
                    RunSql(QStringLiteral("Update COB_PRE Set   ") + ChargeAccountColumn(line) + QStringLiteral("='00000', ")
                               + ChargeAmountColumn(line) + QStringLiteral("='0.00', SLD=") + SqlQuote(balance.toSql())
                               + QStringLiteral(" Where ID_COB_PRE=") + SqlQuote(key),
                           db);
                    ++changed;
                    if (a.afterUpdate)
                        a.afterUpdate(key);
                    // One line is cleared per template, so `changed` counts templates. The balance
                    // was summed from the amounts as selected, and clearing a second line in the
                    // same pass would need a new sum.
                    break;
                }
                if (a.progress)
                    a.progress(++done, total);
            }
        },
        db);
    return changed;
}

QString NoTemplateChangedMessage(const AccountAdjustment &a, bool include)
{
    return QStringLiteral("Nenhuma Pré-Cobrança foi alterada: nenhuma Pré-Cobrança (") + a.status
           + (include ? QStringLiteral(") deste Tipo de Cobrança estava sem este Plano de Contas e com linha de "
                                       "cobrança livre.")
                      : QStringLiteral(") deste Tipo de Cobrança tem este Plano de Contas."));
}

QString UnreadableUsageFileMessage(const QString &path)
{
    return QStringLiteral("Não foi possível ler o arquivo \"") + path + QStringLiteral("\"!");
}

QString UsageImportedMessage(int count, const Amount &total)
{
    return QStringLiteral("Arquivo importado com sucesso! ") + QString::number(count) + QStringLiteral(" / ")
           + ShortAmountText(total);
}

QString NoUsageLineReadMessage(const QString &layout)
{
    return QStringLiteral("Nenhuma linha do arquivo pôde ser lida no layout \"") + layout
           + QStringLiteral("\"! Nenhum registro foi importado.");
}

QString UsageTextWithLog(const QString &message, const QString &logPath)
{
    if (logPath.isEmpty())
        return message;
    return message + QStringLiteral(" Log da importação: \"") + logPath + QStringLiteral("\".");
}

namespace {

// "1 linha importada", "2 linhas importadas".
QString CountOfLines(int n, const char *one, const char *many)
{
    // The words are char literals that may hold accents, hence fromUtf8. Zero takes the plural.
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

// Why no line of the file reached a template, in one line.
QString NothingImportedMessage(int lines, int notFound, int noRoom, const AccountAdjustment &a)
{
    QString why;
    // The empty file is tested first because with no lines both counters are 0 and would equal
    // `lines` too. A mix of reasons matches neither counter and gets the general text.
    if (lines == 0)
        why = QStringLiteral("o arquivo não tem nenhuma linha de utilização.");
    else if (notFound == lines)
        why = QStringLiteral("nenhum associado do arquivo tem Pré-Cobrança (") + a.status
              + QStringLiteral(") deste Tipo de Cobrança sem este Plano de Contas.");
    else if (noRoom == lines)
        why = QStringLiteral("as Pré-Cobranças dos associados do arquivo não têm linha de cobrança livre.");
    else
        why = QStringLiteral("nenhuma linha encontrou Pré-Cobrança que pudesse recebê-la (o motivo de cada uma "
                             "está no log).");
    return QStringLiteral("Nenhum registro foi importado: ") + why;
}

// A failure stopped the import at data line `number`: what was done before
// it, and that the lines from it on were not imported (the line itself may
// have been, when the answer to its commit was lost).
QString StoppedMessage(int number, int imported, const Amount &total, int refusedBefore, int left, bool unknown)
{
    const QString at = QString::number(number);
    QString text = QStringLiteral("Importação interrompida na linha ") + at + QStringLiteral("! Antes dela: ")
                   + CountOfLines(imported, "linha importada", "linhas importadas") + QStringLiteral(" (total ")
                   + ShortAmountText(total) + QStringLiteral(")");
    if (refusedBefore > 0)
        text += QStringLiteral(", ") + CountOfLines(refusedBefore, "linha não importada", "linhas não importadas");
    text += QStringLiteral(". ");
    if (unknown) {
        text += QStringLiteral("Não foi possível saber se a linha ") + at + QStringLiteral(" foi importada");
        text += left > 1 ? QStringLiteral("; depois dela: ")
                               + CountOfLines(left - 1, "linha não importada.", "linhas não importadas.")
                         : QStringLiteral(".");
    } else {
        text += QStringLiteral("A partir dela: ")
                + CountOfLines(left, "linha não importada.", "linhas não importadas.");
    }
    return text;
}

} // namespace

UsageImportResult ImportUsageFile(const UsageImport &import, const QSqlDatabase &db)
{
    UsageImportResult r;
    QFile file(import.path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.message = UnreadableUsageFileMessage(import.path);
        return r;
    }
    const QByteArray bytes = file.readAll();
    // readAll() can return the part read before an error, so the error state is tested too;
    // otherwise a cut file would be charged as if it were whole.
    if (file.error() != QFileDevice::NoError) {
        r.message = UnreadableUsageFileMessage(import.path);
        return r;
    }
    r.read = true;
    const AccountAdjustment &a = import.target;
    const QStringList layouts = UsageFileLayouts();
    r.log << QStringLiteral("LOG DO ARQUIVO       \" ") + import.path + QStringLiteral(" \" - ")
                 + layouts.value(import.layout)
          << QStringLiteral("   PLANO DE CONTAS   \" ") + a.account + QStringLiteral(" - ") + import.accountName
                 + QStringLiteral(" \"")
          << QStringLiteral("   TIPO DE COBRANÇA  \" ") + a.billingType + QStringLiteral(" - ")
                 + import.billingTypeName + QStringLiteral(" \"")
          << QString();
    // The reported count starts at 1, so three data lines show as 4; `imported` and `notImported`
    // hold plain line counts.
    r.count = 1;
    const QStringList lines = UsageDataLines(bytes, import.layout);
    // A file of another layout (or another file) refuses every line: it is
    // told as such, not as an import of nothing.
    if (!lines.isEmpty()
        && std::none_of(lines.begin(), lines.end(), [&](const QString &line) {
               return ReadUsageLine(line, import.layout).state == UsageLine::State::Valid;
           })) {
        // At least one line exists here. none_of is also true of an empty list, which is kept out
        // of this branch and gets its own text at the end.
        for (const QString &line : lines)
            r.log << line + UsageLineRefusal(ReadUsageLine(line, import.layout).state);
        r.count += lines.size();
        r.notImported = int(lines.size());
        r.noLineRead = true;
        r.message = NoUsageLineReadMessage(layouts.value(import.layout));
        return r;
    }
    int notFound = 0, noRoom = 0;
    // The lines charged before stay charged, each in its own unit of work:
    // the clerk and the log are told where the import stopped.
    const auto stop = [&](qsizetype index, bool unknown, const QString &why) {
        // `left` includes the line at `index`, the one that failed.
        const int left = int(lines.size() - index);
        r.stopped = true;
        // The message must be built before `notImported` grows below, because it takes that count
        // as the lines refused earlier.
        r.message = StoppedMessage(int(index) + 1, r.imported, r.total, r.notImported, left, unknown);
        r.failure = why;
        r.log << lines.at(index) + QStringLiteral(" - Importação interrompida nesta linha: ")
                     + why.simplified();
        // With an unknown outcome the failed line is counted neither as imported nor as not
        // imported, so the two counts add up to one less than the file's data lines.
        r.notImported += unknown ? left - 1 : left;
    };
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        ++r.count;
        const UsageLine u = ReadUsageLine(line, import.layout);
        if (import.status)
            import.status(QStringLiteral("Importando Associado \"") + u.memberCode + QStringLiteral("\"  -  Valor R$ ")
                          + u.amountText);
        if (u.state != UsageLine::State::Valid) {
            r.log << line + UsageLineRefusal(u.state);
            ++r.notImported;
            continue;
        }
        QStringList logged;
        Amount charged;
        bool found = false;
        int taken = 0;
        try {
            RunUnitOfWork(
                [&] {
                    // These four describe one attempt at one line and reach `r` only after the
                    // unit of work has returned, so a line that fails adds nothing to the total or
                    // to the log of charges.
                    logged.clear();
                    charged = Amount();
                    found = false;
                    taken = 0;
                    // The account filter also governs repeated members: a template that took the
                    // account is no longer selected by a later line, which is logged as not found
                    // if the member has no other template lacking it.
                    QSqlQuery q = RunSql(QStringLiteral("Select * From COB_PRE Where (STATUS = ") + SqlQuote(a.status)
                                             + QStringLiteral(") and (ID_EMPASS = ") + SqlQuote(u.memberCode)
                                             + QStringLiteral(") and (ID_TIP_COB = ") + SqlQuote(a.billingType)
                                             + QStringLiteral(")") + LacksAccount(a.account)
                                             + QStringLiteral(" Order By ID_COB_PRE"),
                                         db);
                    while (q.next()) {
                        found = true;
                        // Each template with a free line is charged the full amount, not a share:
                        // a line of 30,00 that fits two templates adds 60,00 to the total and
                        // counts as one imported line. A full template is logged and the walk goes
                        // on.
                        const int chargeLine = PutIntoFirstEmptyLine(q, a.account, u.amount, db);
                        if (chargeLine < 0) {
                            logged << line + QStringLiteral(" - Não Foi possivel inserir registro");
                            continue;
                        }
                        ++taken;
                        logged << line + QStringLiteral(" - ") + ChargeAccountColumn(chargeLine) + QStringLiteral("  ")
                                      + FieldText(q, QStringLiteral("ID_COB_PRE"));
                        charged += u.amount;
                        if (a.afterUpdate)
                            a.afterUpdate(FieldText(q, QStringLiteral("ID_COB_PRE")));
                    }
                    if (!found)
                        logged << line + QStringLiteral(" - Registro não encontrado");
                },
                db);
        } catch (const DbError &e) {
            // SaveUnconfirmed is the one failure that leaves open whether the line was stored; the
            // others report it as not imported.
            stop(index, e.failure() == DbFailure::SaveUnconfirmed, e.message());
            return r;
        } catch (const ConversionError &e) {
            // An amount over a limit also ends the import here, rather than being logged as one
            // more refused line.
            stop(index, false, e.message());
            return r;
        }
        r.log << logged;
        r.total += charged;
        if (taken > 0)
            ++r.imported;
        else
            ++r.notImported;
        // The two reasons are kept apart to word the message when nothing was imported. Lines the
        // layout refused have already left the loop body and enter neither counter.
        if (!found)
            ++notFound;
        else if (taken == 0)
            ++noRoom;
    }
    // Without data lines the loop never ran and `imported` is 0, so this branch comes first and an
    // empty file is not announced as a success.
    if (r.imported == 0)
        r.message = NothingImportedMessage(int(lines.size()), notFound, noRoom, a);
    else if (r.notImported > 0)
        r.message = QStringLiteral("Arquivo importado em parte! ")
                    + CountOfLines(r.imported, "linha importada", "linhas importadas") + QStringLiteral(" (total ")
                    + ShortAmountText(r.total) + QStringLiteral("), ")
                    + CountOfLines(r.notImported, "linha não importada.", "linhas não importadas.");
    else
        r.message = UsageImportedMessage(r.count, r.total);
    return r;
}
