#include "billing_run.h"

#include "ledger/engine/billing_document_writes.h"
#include "billing_run_rules.h"
#include "common/clock.h"
#include "common/placeholder_rows.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "pre_billing_templates.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Leaves a template's unit of work (rolled back) with the message that stops the run.
struct RunStop {
    QString message;
};

// A listed template that is no longer there stops the run.
RunStop TemplateNotFound(const QString &key)
{
    return RunStop{QStringLiteral("Pré-Cobrança ") + key + QStringLiteral(" não encontrada! Favor verificar.")};
}

// The listed templates the run bills, in list order: the placeholder member's
// templates stay in the list but are never billed.
QStringList BilledTemplates(const QStringList &listed, const QSqlDatabase &db)
{
    QStringList placeholders;
    for (int from = 0; from < listed.size(); from += 500) {
        QStringList keys;
        for (int k = from; k < qMin(int(listed.size()), from + 500); ++k)
            keys << SqlQuote(listed.at(k));
        QSqlQuery q = RunSql(QStringLiteral("Select ID_COB_PRE From COB_PRE Where (ID_COB_PRE in (")
                                 + keys.join(QStringLiteral(", ")) + QStringLiteral(")) and not ")
                                 + NotPlaceholder(QStringLiteral("ID_EMPASS")),
                             db);
        while (q.next())
            placeholders << q.value(0).toString().trimmed();
    }
    QStringList billed;
    for (const QString &key : listed)
        if (!placeholders.contains(key.trimmed()))
            billed << key;
    return billed;
}

// Leaves a template's unit of work (rolled back) when a slip was already
// written for it and its due date: the run skips it.
struct Duplicate {
};

// Templates looked up at a time for slips already written.
constexpr int kBlock = 500;

QString BilledSlip(const QString &key, const QDate &due)
{
    return key.trimmed() + QLatin1Char('|') + due.toString(Qt::ISODate);
}

// The member slips already written for `keys`, as BilledSlip of their
// template and due date.
QSet<QString> BilledBefore(const QStringList &keys, const QSqlDatabase &db)
{
    QStringList quoted;
    for (const QString &key : keys)
        quoted << SqlQuote(key);
    QSet<QString> billed;
    QSqlQuery q = RunSql(QStringLiteral("Select REF, DAT_V From COB_CB Where (TIP = 'A') and (REF in (")
                             + quoted.join(QStringLiteral(", ")) + QStringLiteral("))"),
                         db);
    while (q.next()) {
        const QVariant due = q.value(1);
        billed.insert(BilledSlip(q.value(0).toString(), due.metaType().id() == QMetaType::QDate
                                                            ? due.toDate()
                                                            : QDate::fromString(due.toString().left(10), Qt::ISODate)));
    }
    return billed;
}

QString SlipOfTemplateCondition(const QString &key, const QDate &due)
{
    return QStringLiteral("(TIP = 'A') and (REF = ") + SqlQuote(key) + QStringLiteral(") and (DAT_V = ") + SqlDate(due)
           + QStringLiteral(")");
}

bool SlipWrittenFor(const QString &key, const QDate &due, const QSqlDatabase &db)
{
    return RunSql(QStringLiteral("Select * From COB_CB Where ") + SlipOfTemplateCondition(key, due), db).next();
}

// A template, its member's birth date (Null when the member row is missing)
// and whether a slip was written for it and `due`. The
// template is read under lock, as its unit writes from it: a clerk's save of
// it waits for the unit, or the unit for the save, and neither is written
// over.
struct TemplateInHand {
    PreBillingTemplate t;
    QVariant birth;
    bool billed = false;
};

// The lock, and the reading the unit decides on, sent in one trip (one round
// trip per template instead of four) but as two statements. The unit's first
// plain reading fixes the rows every later reading of it sees, and any plain
// reading inside the locking statement may be answered before the lock is
// granted: the server answers the greatest key while it plans the statement.
// A run waiting on another run's template then read that run's slip as
// missing and billed the template a second time. Read by a statement of its
// own after the lock, the slips are as they stood when the lock came, every
// slip of the other run's unit among them.
QString TemplateLockStatement(const QString &key)
{
    return QStringLiteral("Select COB_PRE.* From COB_PRE Where COB_PRE.ID_COB_PRE = ") + SqlQuote(key)
           + QStringLiteral(" for update");
}

// Only the template's row is locked: the member and the slips are read as
// they stand, so no other station waits on them. The slips are looked up by
// their template, a dozen a year, never by their due date, which thousands
// share: statistics not yet gathered after an import could send the server
// the other way.
QString TemplateCheckStatement(const QString &key, const QDate &due)
{
    return QStringLiteral("Select (Select DAT_N From ASS Where ASS.ID_ASS = COB_PRE.ID_EMPASS), Exists(Select 1 From "
                          "COB_CB Force Index (COB_CB_REF) Where ")
           + SlipOfTemplateCondition(key, due) + QStringLiteral(") From COB_PRE Where COB_PRE.ID_COB_PRE = ")
           + SqlQuote(key);
}

std::optional<TemplateInHand> ReadTemplate(const QString &key, const QDate &due, const QSqlDatabase &db,
                                           std::optional<PreBillingColumns> &layout)
{
    const QString lock = TemplateLockStatement(key);
    const QString check = TemplateCheckStatement(key, due);
    const QString trip = lock + QStringLiteral(";\n") + check;
    QSqlQuery q = [&] {
        try {
            return ExecOnConnection(db.connectionName(), [&](QSqlQuery &q) { return q.exec(trip); }, trip);
        } catch (const DbError &e) {
            throw DbError(e.failure(), e.serverText(), e.nativeCode(), lock);
        }
    }();
    std::optional<TemplateInHand> read;
    if (q.next()) {
        // The same layout for every template of a run: found at its first reading.
        if (!layout)
            layout.emplace(q.record());
        read.emplace();
        read->t = PreBillingTemplateFromQuery(q, *layout);
    }
    if (!q.nextResult())
        throw DbError::From(q.lastError(), check);
    if (!read)
        return std::nullopt;
    if (!q.next())
        return std::nullopt;
    read->birth = q.value(0);
    read->billed = q.value(1).toInt() != 0;
    return read;
}

// Text as the server's case- and accent-blind collation compares it, trailing
// blanks ignored: the price rows kept in memory match as the statement did.
QString CollationKey(const QString &text)
{
    QString folded;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c.toCaseFolded();
    while (folded.endsWith(QLatin1Char(' ')))
        folded.chop(1);
    return folded;
}

// One age band of an active agreement's price table.
struct PriceRow {
    QString account; // the agreement's account (CNV.ID_PLC), as CollationKey
    QString plan;    // PLANO, as CollationKey
    int fromAge = 0;
    int toAge = 0;
    QVariant plainPlan; // PLANO as stored: a Null plan prices nothing
    Amount ward;
    Amount room;
};

// The price tables of the active agreements, read once per run: each
// template's repricing looks its bands up here in the order the server gave them.
QList<PriceRow> ReadPriceTables(const QSqlDatabase &db)
{
    QList<PriceRow> rows;
    QSqlQuery q = RunSql(QStringLiteral("Select CNV.ID_CNV, CNV.ID_PLC, CNV_TBL.* From CNV, CNV_TBL Where (CNV.ID_CNV = "
                                        "CNV_TBL.ID_CNV) and (CNV.SIT = 'Ativo')"),
                         db);
    while (q.next()) {
        PriceRow r;
        r.account = CollationKey(q.value(1).toString());
        r.plainPlan = q.value(QStringLiteral("PLANO"));
        r.plan = CollationKey(r.plainPlan.toString());
        r.fromAge = q.value(QStringLiteral("IDADE_I")).toInt();
        r.toAge = q.value(QStringLiteral("IDADE_F")).toInt();
        r.ward = AmountColumn(q, QStringLiteral("PRE_E"));
        r.room = AmountColumn(q, QStringLiteral("PRE_A"));
        rows << r;
    }
    return rows;
}

const PriceRow *PriceBand(const QList<PriceRow> &prices, const QString &account, const QString &plan, int age)
{
    const QString a = CollationKey(account);
    const QString p = CollationKey(plan);
    for (const PriceRow &r : prices)
        if (r.account == a && r.plan == p && r.fromAge <= age && r.toAge >= age)
            return &r;
    return nullptr;
}

QString DateTimeText(const QDateTime &at)
{
    return DateToText(at.date()) + QStringLiteral(" - ") + at.time().toString(QStringLiteral("hh:mm:ss"));
}

// The codes of the billing run: layouts 2 to 4; a guide type (1) or none (0) builds nothing.
SlipTypeContext RunContext(SlipTypeContext context)
{
    if (context.type.layout.trimmed() == QLatin1String("1"))
        context.type.layout = QStringLiteral("0");
    return context;
}

BillingDocument SlipOf(const PreBillingTemplate &t, const QDate &today, const QDate &due, const QString &reference,
                       const QString &batchMessage)
{
    BillingDocument d;
    d.kind = t.kind;
    d.folderId = t.folderId;
    d.payerId = t.memberId;
    d.accountId = t.lines[0].account;
    d.documentTypeId = t.documentTypeId;
    d.documentNumber = t.documentNumber;
    d.issueDate = today;
    d.dueDate = due;
    d.value = t.lines[0].amount;
    d.balance = t.total;
    d.reference = t.key;
    d.billingTypeId = t.billingTypeId;
    d.bankInstructions = t.bankInstructions;
    d.payerMessage = t.payerMessage + reference + batchMessage;
    d.fineInstruction = RedatedFineText(t.fineInstruction, due);
    d.interestInstruction = t.interestInstruction;
    d.category = QStringLiteral("-1");
    d.extra1 = t.lines[1].amount;
    d.extra1Account = t.lines[1].account;
    d.extra2 = t.lines[2].amount;
    d.extra2Account = t.lines[2].account;
    return d;
}

QString Money(const Amount &a)
{
    return a.toText();
}

// A template's repricing: the memo lines, and the statement that writes the
// repriced amounts (empty when its total stays).
struct Repricing {
    QStringList lines;
    QString update;
};

// Reprices the template's plan lines by the member's age from the active
// agreement of its first line's account; `t` was read under lock. `t`
// becomes the template as the write leaves it.
Repricing Reprice(PreBillingTemplate &t, const QVariant &born, const QList<PriceRow> &prices,
                  const QDate &ageReference)
{
    Repricing r;
    if (born.isNull())
        return r;
    const QDate birth = born.metaType().id() == QMetaType::QDate ? born.toDate()
                                                                 : QDate::fromString(born.toString().left(10), Qt::ISODate);
    if (!birth.isValid())
        return r;
    const int age = AgeInYears(birth, ageReference);
    Amount working[3] = {t.lines[0].amount, t.lines[1].amount, t.lines[2].amount};
    for (int k = 0; k < 3; ++k) {
        const ChargeLine &line = t.lines[k];
        if (line.plan.isEmpty() || line.ward.isEmpty())
            continue;
        const PriceRow *price = PriceBand(prices, t.lines[0].account, line.plan, age);
        if (!price || price->plainPlan.isNull())
            continue;
        if (const auto p = PriceForWard(line.ward, price->ward, price->room))
            working[k] = *p;
        r.lines << QStringLiteral("     Mudança no valor baseada em Tabela de Preços de Convênios [")
                       + (k == 1 ? QStringLiteral("PLC_1 ") : QStringLiteral("PLC ")) + line.account
                       + QStringLiteral("] de ") + Money(line.amount) + QStringLiteral(" por ") + Money(working[k]);
    }
    const Amount total = working[0] + working[1] + working[2];
    if (total == t.total)
        return r;
    for (int k = 0; k < 3; ++k)
        if (working[k] > ChargeLineMaximum(k))
            throw RunStop{QStringLiteral("Valor acima do limite na Pré-Cobrança ") + t.key
                          + QStringLiteral("! Favor verificar.")};
    if (total > Amount::fromCents(kMaxTemplateAmountCents))
        throw RunStop{QStringLiteral("Valor acima do limite na Pré-Cobrança ") + t.key
                      + QStringLiteral("! Favor verificar.")};
    r.update = QStringLiteral("Update COB_PRE Set VLR=") + SqlQuote(working[0].toSql()) + QStringLiteral(", SLD=")
               + SqlQuote(total.toSql()) + QStringLiteral(", VLR_1=") + SqlQuote(working[1].toSql())
               + QStringLiteral(", VLR_2=") + SqlQuote(working[2].toSql()) + QStringLiteral(" Where ")
               + QStringLiteral("ID_COB_PRE=") + SqlQuote(t.key);
    r.lines << QStringLiteral("     Mudança no valor baseada em Tabela de Preços de Convênios = TOTAL de ")
                   + Money(t.total) + QStringLiteral(" por ") + Money(total);
    // The slip carries what the template holds once written.
    for (int k = 0; k < 3; ++k)
        t.lines[k].amount = working[k];
    t.total = total;
    return r;
}

// The run's lot, or that it made none: a run that wrote no slip opened no lot.
QString LotHead(const QString &batch)
{
    if (batch.isEmpty())
        return QStringLiteral("Nenhum lote gerado  -  ");
    return QStringLiteral("Lote [ ") + batch + QStringLiteral(" ]  ");
}

} // namespace

QString BatchFinishedLine(const QString &batch, const QDateTime &at)
{
    return LotHead(batch) + QStringLiteral("Concluído em ") + DateTimeText(at);
}

QString BatchInterruptedLine(const QString &batch, int written, const QDateTime &at)
{
    return LotHead(batch) + QStringLiteral("Interrompido em ") + DateTimeText(at) + QStringLiteral(" - ")
           + (written == 0 ? QStringLiteral("nenhum boleto gravado")
                           : QString::number(written) + QStringLiteral(" boleto(s) gravado(s)"));
}

QString BillingRunStoppedText(const BillingRunResult &r, const QString &nextTemplate, bool nextUnconfirmed)
{
    QString text = QStringLiteral("Geração interrompida: ");
    if (nextUnconfirmed) {
        // Its commit went unanswered: the clerk who read that it is still to
        // bill would take a stored slip for one never made.
        text += QStringLiteral("não foi possível confirmar se o último boleto foi gravado.\n");
        if (r.written == 0)
            text += QStringLiteral("Nenhum boleto anterior a ele foi gravado nesta geração.");
        else
            text += QStringLiteral("Antes dele: ") + QString::number(r.written)
                    + QStringLiteral(" boleto(s) gravado(s) no Lote Nº ") + r.batch + QLatin1Char('.');
    } else if (r.written == 0) {
        text += QStringLiteral("nenhum boleto foi gravado.");
    } else {
        text += QString::number(r.written) + QStringLiteral(" boleto(s) gravado(s) no Lote Nº ") + r.batch
                + QLatin1Char('.');
    }
    if (r.written > 0)
        text += QStringLiteral("\nÚltima Pré-Cobrança cobrada: ") + r.lastTemplate + QStringLiteral(" (associado ")
                + r.lastMember + QStringLiteral(").");
    text += QStringLiteral("\nPrimeira Pré-Cobrança a cobrar: ") + nextTemplate;
    if (nextUnconfirmed)
        text += QStringLiteral(" (o boleto dela pode já estar gravado)");
    text += QStringLiteral(".\nPara continuar sem cobrar ninguém duas vezes, gere novamente com \"Verificar "
                           "Duplicidade de Boletos\" marcado: as Pré-Cobranças já cobradas no mês são puladas");
    if (nextUnconfirmed)
        text += QStringLiteral(", também a não confirmada se o boleto dela foi gravado");
    text += QLatin1Char('.');
    return text;
}

BillingRunResult RunPreBilling(const BillingRunSettings &settings, const BillingRunHooks &hooks, const QSqlDatabase &db)
{
    BillingRunResult result;
    if (settings.templateKeys.isEmpty()) {
        result.outcome = BillingRunResult::Outcome::Refused;
        result.message = kNoTemplateListedMessage;
        return result;
    }
    const std::optional<int> year = RunYear(settings.yearText);
    if (!year) {
        result.outcome = BillingRunResult::Outcome::Refused;
        result.message = kInvalidRunYearMessage;
        return result;
    }
    const QDate today = Clock::Today();
    QStringList templateKeys;
    try {
        templateKeys = BilledTemplates(settings.templateKeys, db);
    } catch (const DbError &e) {
        result.outcome = BillingRunResult::Outcome::Refused;
        result.message = e.message();
        return result;
    }
    const int count = int(templateKeys.size());
    if (count == 0) {
        result.outcome = BillingRunResult::Outcome::Refused;
        result.message = kNoBillableTemplateMessage;
        return result;
    }
    QHash<QString, SlipTypeContext> contexts;
    const auto context = [&](const QString &code) -> std::optional<SlipTypeContext> {
        if (!contexts.contains(code)) {
            const auto c = ReadSlipTypeContext(code, SlipCaller::BillingRun, db);
            if (!c)
                return std::nullopt;
            contexts.insert(code, RunContext(*c));
        }
        return contexts.value(code);
    };
    const auto dueOf = [&](const PreBillingTemplate &t) {
        return DueDateOfDay(*year, settings.month, t.dueDay.trimmed().toInt());
    };

    // The listed templates as the checks read them: their due days give the
    // due dates of the duplicate check.
    QHash<QString, PreBillingTemplate> listed;
    QHash<QString, QString> refusalOfType;
    try {
        // Every listed template's billing type, before the first slip: an
        // inactive or incomplete type refuses the run.
        // Read in blocks: one statement per template would double the run's round trips.
        for (int from = 0; from < count; from += 500) {
            QStringList keys;
            for (int k = from; k < qMin(count, from + 500); ++k)
                keys << SqlQuote(templateKeys.at(k));
            QSqlQuery q = RunSql(QStringLiteral("Select * From COB_PRE Where ID_COB_PRE in (")
                                     + keys.join(QStringLiteral(", ")) + QStringLiteral(")"),
                                 db);
            std::optional<PreBillingColumns> columns;
            while (q.next()) {
                // One layout for the block's rows: made for each row, it
                // costs more than the reading.
                if (!columns)
                    columns.emplace(q.record());
                const PreBillingTemplate t = PreBillingTemplateFromQuery(q, *columns);
                listed.insert(t.key, t);
            }
        }
        for (const QString &key : templateKeys) {
            const auto found = listed.constFind(key);
            if (found == listed.constEnd())
                continue;
            const std::optional<PreBillingTemplate> t = *found;
            const auto c = context(t->billingTypeId);
            if (!c)
                continue;
            // A type's parameters are judged once: the first template of the type decides.
            if (!refusalOfType.contains(t->billingTypeId)) {
                QString refusal;
                if (c->type.situation.trimmed() != QLatin1String("0")) {
                    refusal = kSlipTypeInactiveMessage;
                } else {
                    const SlipCodes codes = CheckBillingDocumentCodes(SlipOf(*t, today, dueOf(*t), {}, {}), *c);
                    if (codes.outcome == SlipCodesOutcome::Refused && codes.message == kSlipTypeIncompleteMessage)
                        refusal = kSlipTypeIncompleteMessage;
                }
                refusalOfType.insert(t->billingTypeId, refusal);
            }
            const QString refusal = refusalOfType.value(t->billingTypeId);
            if (!refusal.isEmpty()) {
                result.outcome = BillingRunResult::Outcome::Refused;
                result.message = refusal + QLatin1Char(' ') + key;
                return result;
            }
        }
    } catch (const DbError &e) {
        result.outcome = BillingRunResult::Outcome::Refused;
        result.message = e.message();
        return result;
    }

    // The slips already written for the listed templates, looked up before
    // the first slip: the run's blocks of keys are sized by the templates it
    // will still bill (`toBill`, from each place of the list on), never by
    // those billed before, so a run over a billed list claims no numbers it
    // cannot write.
    QSet<QString> billed;
    QList<int> toBill(count + 1, 0);
    try {
        if (settings.duplicateCheck)
            for (int from = 0; from < count; from += kBlock)
                billed.unite(BilledBefore(templateKeys.mid(from, kBlock), db));
    } catch (const DbError &e) {
        result.outcome = BillingRunResult::Outcome::Refused;
        result.message = e.message();
        return result;
    }
    for (int k = count - 1; k >= 0; --k) {
        const QString &key = templateKeys.at(k);
        const auto found = listed.constFind(key);
        const bool billable = found != listed.constEnd()
                              && !(settings.duplicateCheck && billed.contains(BilledSlip(key, dueOf(*found))));
        toBill[k] = toBill[k + 1] + (billable ? 1 : 0);
    }

    QList<PriceRow> prices;
    if (settings.reprice) {
        try {
            prices = ReadPriceTables(db);
        } catch (const DbError &e) {
            result.outcome = BillingRunResult::Outcome::Refused;
            result.message = e.message();
            return result;
        }
    }

    // The units run on a connection of the run's own, opened when the first
    // template gets to its unit, where the server begins each unit's
    // transaction with its first statement. A server that takes no further
    // session leaves them on `db`, each with a begin of its own.
    std::optional<BatchConnection> ownConnection;
    QSqlDatabase runDb = db;
    bool ownConnectionTried = false;

    if (hooks.started)
        hooks.started();
    const auto stop = [&](const QString &message) {
        result.outcome = BillingRunResult::Outcome::Stopped;
        result.message = message;
        return result;
    };
    std::optional<RunningDocumentKeys> keys;
    std::optional<PreBillingColumns> readLayout;
    for (int i = 1; i <= count; ++i) {
        if (hooks.goOn && !hooks.goOn())
            break;
        const QString key = templateKeys.at(i - 1);
        const auto skipDuplicate = [&] {
            ++result.alreadyBilled;
            const QString text = QStringLiteral("Registro já lançado em cobrança - ") + key;
            if (hooks.status)
                hooks.status(text, i);
            if (hooks.memo)
                hooks.memo(text);
        };
        try {
            if (!listed.contains(key))
                return stop(TemplateNotFound(key).message);
            const QDate due = dueOf(listed.value(key));
            if (settings.duplicateCheck && billed.contains(BilledSlip(key, due))) {
                skipDuplicate();
                continue;
            }
            BillingDocument written;
            QStringList repriced;
            if (!std::exchange(ownConnectionTried, true)) {
                try {
                    ownConnection.emplace(db);
                    runDb = ownConnection->db();
                } catch (const DbError &) {
                }
                keys.emplace(runDb);
            }
            // The run's keys come from a block claimed for it, outside the
            // template's unit: the units never wait on the series' mark.
            keys->reserve(qMax(1, toBill.at(i - 1)));
            RunDocumentUnitOfWork(
                [&] {
                    auto read = ReadTemplate(key, due, runDb, readLayout);
                    if (!read) {
                        // The template went since the run began: a slip already
                        // written for it still counts first, as it always has.
                        if (settings.duplicateCheck && SlipWrittenFor(key, due, runDb))
                            throw Duplicate{};
                        throw TemplateNotFound(key);
                    }
                    // Another station (or this run, for a key listed twice)
                    // billed it since the slips were last looked up.
                    if (settings.duplicateCheck && read->billed)
                        throw Duplicate{};
                    PreBillingTemplate &t = read->t;
                    const Repricing repricing
                        = settings.reprice ? Reprice(t, read->birth, prices, settings.ageReference) : Repricing();
                    repriced = repricing.lines;
                    if (hooks.beforeSlip)
                        hooks.beforeSlip(key);
                    const auto c = context(t.billingTypeId);
                    if (!c)
                        throw RunStop{kSlipTypeIncompleteMessage};
                    const QString reference = ReferenceMonthText(t.reference, settings.month, *year);
                    written = PrepareNewBillingDocument(SlipOf(t, today, due, reference, settings.batchMessage), *c,
                                                        LotRule::batchNumberOnly(result.batch), runDb, &*keys);
                    NoteNewBillingDocumentWitness(written);
                    // The repricing, the slip and the commit go to the server
                    // together.
                    QStringList trip;
                    if (!repricing.update.isEmpty())
                        trip << repricing.update;
                    trip << BillingDocumentInsertStatement(written);
                    RunSqlThenCommit(trip, runDb);
                },
                runDb);
            keys->landed();
            if (result.batch.isEmpty()) {
                result.batch = written.key;
                if (hooks.memo)
                    hooks.memo(QStringLiteral("Gerando Lote [ ") + result.batch + QStringLiteral(" - ")
                               + DateTimeText(Clock::Now()) + QStringLiteral(" ]"));
            }
            ++result.written;
            result.lastTemplate = key;
            result.lastMember = written.payerId;
            const QString text = QStringLiteral("Gerando Boleto para o Associado \"") + written.payerId
                                 + QStringLiteral("\"  -  Boleto  ") + QString::number(i) + QStringLiteral(" de ")
                                 + QString::number(count) + QStringLiteral(" >>> Controle  ") + written.key;
            if (hooks.status)
                hooks.status(text, i);
            if (hooks.memo) {
                hooks.memo(text);
                for (const QString &line : std::as_const(repriced))
                    hooks.memo(line);
            }
        } catch (const Duplicate &) {
            skipDuplicate();
            continue;
        } catch (const RunStop &s) {
            return stop(s.message);
        } catch (const SlipCodesRefused &e) {
            return stop(e.message());
        } catch (const KeyRangeFull &) {
            result.registerFull = true;
            return stop(QString());
        } catch (const DbError &e) {
            // The server's text first, then where the run stands.
            return stop(e.message() + QStringLiteral("\n\n")
                        + BillingRunStoppedText(result, key, e.failure() == DbFailure::SaveUnconfirmed));
        } catch (const ConversionError &e) {
            return stop(e.message());
        }
    }
    return result;
}
