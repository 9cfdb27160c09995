/*
 * Carries a COB_PRE row between the database and a PreBillingTemplate, in both directions. Reading
 * first finds each column's position in the statement's row, then copies the values of the current
 * row by position, so one set of positions serves a whole result. Writing goes through a single
 * list of column and value pairs, from which both the Insert and the Update text are built;
 * nothing is run here, the caller gets the SQL. The three charge lines share one set of
 * column-name functions for reading, while the written list spells their names out.
 */
#include "pre_billing_templates.h"

#include "common/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// Indexed by charge line. The first line has no suffix and the others a bare digit, unlike the
// amount and account columns, which put an underscore before it (PLANO1 but VLR_1).
const char *const kPlanColumns[3] = {"PLANO", "PLANO1", "PLANO2"};
const char *const kWardColumns[3] = {"INTERN", "INTERN1", "INTERN2"};

} // namespace

Amount AmountColumn(const QSqlQuery &q, const QString &column)
{
    // A Null reads as empty text and so gives a zero amount; only text that is not blank reaches
    // the conversion, which may throw.
    const QString text = q.value(column).toString().trimmed();
    return text.isEmpty() ? Amount() : Amount::fromSql(text);
}

Amount PreBillingTemplate::LinesTotal() const
{
    // Worked out afresh from the lines at each call. The field total is a value of its own, read
    // from and written to SLD, and does not follow a change to a line.
    return lines[0].amount + lines[1].amount + lines[2].amount;
}

QString ChargeAmountColumn(int line)
{
    return line == 0 ? QStringLiteral("VLR") : QStringLiteral("VLR_") + QString::number(line);
}

QString ChargeAccountColumn(int line)
{
    return line == 0 ? QStringLiteral("ID_PLC") : QStringLiteral("ID_PLC_") + QString::number(line);
}

QString ChargePlanColumn(int line)
{
    // The index goes straight into a three-element array, so line must be 0, 1 or 2.
    return QString::fromLatin1(kPlanColumns[line]);
}

QString ChargeWardColumn(int line)
{
    return QString::fromLatin1(kWardColumns[line]);
}

Amount ChargeLineMaximum(int line)
{
    return Amount::fromCents(line == 0 ? kMaxTemplateAmountCents : kMaxTemplateLineCents);
}

// A column the select did not bring gets position -1, which later reads as an empty value rather
// than failing. The positions hold only for rows of a select with the same column order.
PreBillingColumns::PreBillingColumns(const QSqlRecord &row)
    : key(row.indexOf(QStringLiteral("ID_COB_PRE"))), kind(row.indexOf(QStringLiteral("TIP"))),
      folder(row.indexOf(QStringLiteral("ID_PMV"))), member(row.indexOf(QStringLiteral("ID_EMPASS"))),
      documentType(row.indexOf(QStringLiteral("ID_TIP_DOC"))), documentNumber(row.indexOf(QStringLiteral("DOC"))),
      start(row.indexOf(QStringLiteral("DAT_I"))), due(row.indexOf(QStringLiteral("DAT_V"))),
      total(row.indexOf(QStringLiteral("SLD"))), billingType(row.indexOf(QStringLiteral("ID_TIP_COB"))),
      dueDay(row.indexOf(QStringLiteral("DIA_V"))), reference(row.indexOf(QStringLiteral("REF"))),
      status(row.indexOf(QStringLiteral("STATUS"))), bankInstructions(row.indexOf(QStringLiteral("MSG_COB"))),
      payerMessage(row.indexOf(QStringLiteral("MSG_SAC"))), fine(row.indexOf(QStringLiteral("MSG_MULTA"))),
      interest(row.indexOf(QStringLiteral("MSG_JUROS"))), category(row.indexOf(QStringLiteral("CATEGORIA")))
{
    for (int i = 0; i < 3; ++i) {
        account[i] = row.indexOf(ChargeAccountColumn(i));
        amount[i] = row.indexOf(ChargeAmountColumn(i));
        plan[i] = row.indexOf(ChargePlanColumn(i));
        ward[i] = row.indexOf(ChargeWardColumn(i));
    }
}

PreBillingTemplate PreBillingTemplateFromQuery(const QSqlQuery &q)
{
    // The row's layout is read once: looking each column up by name would
    // rebuild it for every column, which a run over thousands of templates feels.
    return PreBillingTemplateFromQuery(q, PreBillingColumns(q.record()));
}

// The query must already stand on a row, and columns must come from that same statement.
PreBillingTemplate PreBillingTemplateFromQuery(const QSqlQuery &q, const PreBillingColumns &columns)
{
    const auto text = [&](int column) { return q.value(column).toString(); };
    const auto amount = [&](int column) {
        const QString t = text(column).trimmed();
        return t.isEmpty() ? Amount() : Amount::fromSql(t);
    };
    // The value may arrive as a date or as text, depending on the driver. Of text only the first
    // ten characters count, so "2024-02-29 00:00:00" gives 29/02/2024; text that is no ISO date
    // gives an invalid QDate.
    const auto date = [&](int column) {
        const QVariant v = q.value(column);
        if (v.isNull())
            return QDate();
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate();
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    };
    // The defaults set in the struct, such as status "Ativo", do not survive the reading: each
    // field is overwritten, with empty text where the column is Null.
    PreBillingTemplate t;
    t.key = text(columns.key);
    t.kind = text(columns.kind);
    t.folderId = text(columns.folder);
    t.memberId = text(columns.member);
    t.documentTypeId = text(columns.documentType);
    t.documentNumber = text(columns.documentNumber);
    t.startDate = date(columns.start);
    t.dueDate = date(columns.due);
    t.total = amount(columns.total);
    t.billingTypeId = text(columns.billingType);
    t.dueDay = text(columns.dueDay);
    t.reference = text(columns.reference);
    t.status = text(columns.status);
    t.bankInstructions = text(columns.bankInstructions);
    t.payerMessage = text(columns.payerMessage);
    t.fineInstruction = text(columns.fine);
    t.interestInstruction = text(columns.interest);
    t.category = text(columns.category);
    for (int i = 0; i < 3; ++i) {
        t.lines[i].account = text(columns.account[i]);
        t.lines[i].amount = amount(columns.amount[i]);
        t.lines[i].plan = text(columns.plan[i]);
        t.lines[i].ward = text(columns.ward[i]);
    }
    return t;
}

namespace {

// The columns after the key with their values, in the table's order.
QList<QPair<QString, QString>> ColumnValues(const PreBillingTemplate &t)
{
    const auto amount = [](const Amount &a) { return SqlQuote(a.toSql()); };
    // An invalid date is written as an unquoted Null, which reads back as an invalid date.
    const auto date = [](const QDate &d) { return d.isValid() ? SqlQuote(d.toString(QStringLiteral("yyyy-MM-dd"))) : QStringLiteral("Null"); };
    // The Insert names no columns, so these 29 pairs must keep the table's physical order: moving
    // one would put values into the wrong columns. The Update uses the names and would not notice.
    return {
        {QStringLiteral("TIP"), SqlQuote(t.kind)},
        {QStringLiteral("ID_PMV"), SqlQuote(t.folderId)},
        {QStringLiteral("ID_EMPASS"), SqlQuote(t.memberId)},
        {QStringLiteral("ID_PLC"), SqlQuote(t.lines[0].account)},
        {QStringLiteral("ID_TIP_DOC"), SqlQuote(t.documentTypeId)},
        {QStringLiteral("DOC"), SqlQuote(t.documentNumber)},
        {QStringLiteral("DAT_I"), date(t.startDate)},
        {QStringLiteral("DAT_V"), date(t.dueDate)},
        {QStringLiteral("VLR"), amount(t.lines[0].amount)},
        {QStringLiteral("SLD"), amount(t.total)},
        {QStringLiteral("ID_TIP_COB"), SqlQuote(t.billingTypeId)},
        {QStringLiteral("DIA_V "), SqlQuote(t.dueDay)},
        {QStringLiteral("REF "), SqlQuote(t.reference)},
        {QStringLiteral("STATUS "), SqlQuote(t.status)},
        {QStringLiteral("MSG_COB"), SqlQuote(t.bankInstructions)},
        {QStringLiteral("MSG_SAC"), SqlQuote(t.payerMessage)},
        {QStringLiteral("MSG_MULTA"), SqlQuote(t.fineInstruction)},
        {QStringLiteral("MSG_JUROS"), SqlQuote(t.interestInstruction)},
        {QStringLiteral("CATEGORIA"), SqlQuote(t.category)},
        {QStringLiteral("VLR_1"), amount(t.lines[1].amount)},
        {QStringLiteral("ID_PLC_1"), SqlQuote(t.lines[1].account)},
        {QStringLiteral("VLR_2"), amount(t.lines[2].amount)},
        {QStringLiteral("ID_PLC_2"), SqlQuote(t.lines[2].account)},
        {QStringLiteral("PLANO "), SqlQuote(t.lines[0].plan)},
        {QStringLiteral("INTERN "), SqlQuote(t.lines[0].ward)},
        {QStringLiteral("PLANO1 "), SqlQuote(t.lines[1].plan)},
        {QStringLiteral("INTERN1 "), SqlQuote(t.lines[1].ward)},
        {QStringLiteral("PLANO2 "), SqlQuote(t.lines[2].plan)},
        {QStringLiteral("INTERN2 "), SqlQuote(t.lines[2].ward)},
    };
}

} // namespace

QString PreBillingInsertStatement(const PreBillingTemplate &t)
{
    // The key goes first, as the table's first column; ColumnValues leaves it out, which makes 30
    // values in all.
    QStringList values = {SqlQuote(t.key)};
    for (const auto &[column, value] : ColumnValues(t))
        values << value;
    return QStringLiteral("Insert Into COB_PRE Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString PreBillingUpdateStatement(const PreBillingTemplate &t)
{
    // Every column but the key is set, changed or not, so the template must hold the whole row: a
    // field left at its default overwrites what is stored. The key serves only to find the row.
    QStringList pairs;
    for (const auto &[column, value] : ColumnValues(t))
        pairs << column + QLatin1Char('=') + value;
    return QStringLiteral("Update COB_PRE Set ") + pairs.join(QStringLiteral(", ")) + QStringLiteral(" Where ID_COB_PRE=")
           + SqlQuote(t.key);
}
