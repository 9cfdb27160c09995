#include "cash_flow.h"

#include "finance_reports/engine/payables_statements.h"

#include "common/code_list_condition.h"
#include "common/db.h"
#include "ledger/engine/holder_balance.h"
#include "common/text_utils.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The pieces of one statement: its select and tables, its own conditions and
// its grouping and order.
struct Shape {
    QString select;
    QStringList own;
    QString tail;
};

// The conditions shared by every statement of a mode, in their order: type,
// (holders,) period, exceptions, the open- or settled-posting condition, and
// the folder filter last in its own parentheses. The exceptions piece brings
// its own " and ", so it is glued to the period rather than joined.
QString statement(const CashFlowOptions &o, const Shape &shape, char type, bool typeFirst)
{
    const bool open = o.mode == CashFlowMode::Open;
    const QString typeCondition = QStringLiteral("(LAN.TIP = '") + QLatin1Char(type) + QStringLiteral("')");
    QStringList conditions;
    if (typeFirst)
        conditions << typeCondition;
    conditions << shape.own;
    if (!typeFirst)
        conditions << typeCondition;
    if (!open)
        conditions << RangePiece(QStringLiteral("LAN_BX.ID_POR"), o.porStart, o.porEnd);
    const QString dateColumn = open ? QStringLiteral("LAN.DAT_V") : QStringLiteral("LAN_BX.DAT_B");
    conditions << RangePiece(dateColumn, FinanceDate(o.start), FinanceDate(o.end)) + ContabilCondition(o.exceptions);
    conditions << (open ? S("(LAN.SLD > 0)") : S("(LAN.SLD <> LAN.VLR)"));
    conditions << QStringLiteral("(") + FolderCondition(QStringLiteral("LAN"), o.folders, o.exceptFolders)
                      + QStringLiteral(")");
    return shape.select + QStringLiteral(" Where ") + conditions.join(QStringLiteral(" and ")) + shape.tail;
}

Shape totalsShape(const CashFlowOptions &o, const char *total)
{
    if (o.mode == CashFlowMode::Open)
        return {S("Select DAT_V, SUM(SLD) AS ") + QLatin1String(total) + S(" From LAN, PMV"), {},
                S(" Group By DAT_V Order By DAT_V")};
    return {S("Select DAT_B, SUM(VLR_B) AS ") + QLatin1String(total) + S(" From LAN_BX, LAN, POR, PMV"),
            {S("(LAN_BX.ID_LAN = LAN.ID_LAN)"), S("(LAN_BX.ID_POR = POR.ID_POR)")},
            S(" Group By DAT_B Order By DAT_B")};
}

// The name of a synthetic group, the table it comes from and its join. The
// grouping names the selected column itself where the bare alias NOM would
// be taken by the server for the folder's PMV.NOM (no other table of the
// statement has a NOM): the accounts and the holders would otherwise be
// summed by folder under one arbitrary name.
struct Group {
    QString name;
    QString table;
    QString join;
    QString groupName;
};

Group groupOf(CashFlowGrouping grouping)
{
    switch (grouping) {
    case CashFlowGrouping::Account:
        return {S("PLC.DES"), S("PLC, "), S("(LAN.ID_PLC = PLC.ID_PLC)"), S("PLC.DES")};
    case CashFlowGrouping::GeneralRegister:
        return {S("CADGER.NOM"), S("CADGER, "), S("(LAN.ID_CADGER = CADGER.ID_CADGER)"), S("NOM")};
    case CashFlowGrouping::Holder:
        return {S("POR.DES"), {}, {}, S("POR.DES")};
    default:
        return {S("PMV.NOM"), {}, {}, S("NOM")};
    }
}

Shape detailsShape(const CashFlowOptions &o)
{
    const bool open = o.mode == CashFlowMode::Open;
    if (!o.synthetic()) {
        if (open)
            return {S("Select LAN.*, PMV.ID_PMV, PMV.NOM FROM LAN, PMV"), {}, S(" Order By LAN.DAT_V")};
        return {S("Select LAN.*, LAN_BX.*, POR.ID_POR, POR.DES AS DESPOR, PMV.ID_PMV, PMV.NOM FROM LAN, LAN_BX, POR, PMV"),
                {S("(LAN.ID_LAN = LAN_BX.ID_LAN)"), S("(LAN.ID_PMV = PMV.ID_PMV)"), S("(LAN_BX.ID_POR = POR.ID_POR)")},
                S(" Order By LAN_BX.DAT_B")};
    }
    const Group g = groupOf(o.grouping);
    Shape s;
    if (open) {
        s.select = S("Select LAN.DAT_V, Sum(LAN.SLD) as VLR, ") + g.name + S(" as NOM FROM LAN, ") + g.table + S("PMV");
        if (!g.join.isEmpty())
            s.own << g.join;
        s.tail = S(" Group By DAT_V, ") + g.groupName + S(" Order By DAT_V, NOM");
        return s;
    }
    s.select = S("Select LAN_BX.DAT_B, Sum(LAN_BX.VLR_B) as VLR_B, ") + g.name + S(" as NOM FROM LAN, LAN_BX, POR, ")
               + g.table + S("PMV");
    s.own << S("(LAN.ID_LAN = LAN_BX.ID_LAN)");
    if (!g.join.isEmpty())
        s.own << g.join;
    s.own << S("(LAN_BX.ID_POR = POR.ID_POR)");
    s.tail = S(" Group By DAT_B, ") + g.groupName + S(" Order By DAT_B, NOM");
    return s;
}

// One row of a list, read once: its day, its amount and what it writes.
struct Entry {
    QDate day;
    Amount amount;
    QString his, hisDet, tip, doc, holder;
};

QList<Entry> readList(const QString &sql, const QString &dayColumn, const QString &amountColumn,
                      bool details, const CashFlowOptions &o)
{
    QSqlQuery q = RunSql(sql);
    // Each column's place is found once: looked up by name on every row, the
    // names cost more than reading the rows themselves.
    const QSqlRecord record = q.record();
    const int dayAt = record.indexOf(dayColumn);
    const int amountAt = record.indexOf(amountColumn);
    const int nomAt = details ? record.indexOf(QStringLiteral("NOM")) : -1;
    const bool analytic = details && !o.synthetic();
    const int hisAt = analytic ? record.indexOf(QStringLiteral("HIS")) : -1;
    const int ctbAt = analytic ? record.indexOf(QStringLiteral("CTB")) : -1;
    const int docAt = analytic ? record.indexOf(QStringLiteral("DOC")) : -1;
    const int holderAt = analytic && o.mode == CashFlowMode::Settled ? record.indexOf(QStringLiteral("DESPOR")) : -1;
    const auto text = [&q](int at) { return at < 0 ? QString() : q.value(at).toString(); };
    QList<Entry> out;
    if (q.size() > 0)
        out.reserve(q.size());
    while (q.next()) {
        Entry e;
        e.day = q.value(dayAt).toDate();
        // A null total counts 0.
        const QVariant amount = q.value(amountAt);
        if (!amount.isNull())
            e.amount = Amount::fromSql(amount.toString());
        if (details) {
            e.hisDet = text(nomAt);
            if (analytic) {
                e.his = text(hisAt);
                e.tip = text(ctbAt);
                e.doc = text(docAt);
                e.holder = text(holderAt);
            }
        }
        out << std::move(e);
    }
    return out;
}

QString dayColumn(const QDate &d)
{
    return PadZeros(2, QString::number(d.day())) + QLatin1Char('/') + PadZeros(2, QString::number(d.month()))
           + QLatin1Char('/') + PadZeros(4, QString::number(d.year()));
}

} // namespace

CashFlowStatements BuildCashFlowStatements(const CashFlowOptions &o)
{
    const Shape details = detailsShape(o);
    const bool typeFirst = o.synthetic() || o.mode == CashFlowMode::Open;
    return {statement(o, totalsShape(o, "TOT_C"), 'C', true), statement(o, details, 'C', typeFirst),
            statement(o, totalsShape(o, "TOT_D"), 'D', true), statement(o, details, 'D', typeFirst)};
}

QString CashFlowHoldersStatement(const CashFlowOptions &o)
{
    return QStringLiteral("Select * From POR Where ") + RangePiece(QStringLiteral("ID_POR"), o.porStart, o.porEnd)
           + QStringLiteral(" and (SLD = 'Sim')");
}

Amount CashFlowOpening(const CashFlowOptions &o)
{
    if (!o.computeOpening)
        return o.typedOpening;
    const QDate dayBefore = o.start.addDays(-1);
    QStringList holders;
    QSqlQuery q = RunSql(CashFlowHoldersStatement(o));
    while (q.next())
        holders << q.value(QStringLiteral("ID_POR")).toString();
    Amount opening;
    for (const QString &holder : std::as_const(holders))
        opening += HolderBalanceAt(holder, dayBefore);
    return opening;
}

CashFlow BuildCashFlow(const CashFlowOptions &o)
{
    CashFlow flow;
    // The opening balance first: the holders' balances run statements of their own.
    flow.opening = CashFlowOpening(o);

    const bool open = o.mode == CashFlowMode::Open;
    const QString dayName = open ? QStringLiteral("DAT_V") : QStringLiteral("DAT_B");
    // Analytic rows carry their own posting's open balance or their own
    // settlement's amount, so a day's rows add up to its heading.
    const QString detailAmount = open ? (o.synthetic() ? QStringLiteral("VLR") : QStringLiteral("SLD"))
                                      : QStringLiteral("VLR_B");
    const CashFlowStatements st = BuildCashFlowStatements(o);
    const QList<Entry> creditDetails = readList(st.creditDetails, dayName, detailAmount, true, o);
    const QList<Entry> creditTotals = readList(st.creditTotals, dayName, QStringLiteral("TOT_C"), false, o);
    const QList<Entry> debitDetails = readList(st.debitDetails, dayName, detailAmount, true, o);
    const QList<Entry> debitTotals = readList(st.debitTotals, dayName, QStringLiteral("TOT_D"), false, o);

    const auto money = [&o](Amount a) { return FormatMoney(o.moneyGrouping, a.toText()); };
    const bool synthetic = o.synthetic();

    // Rows with their COD: one is skipped before each heading.
    QList<ScratchRow> rows;
    // A heading a day at most, a row per entry, the blank rows and the total.
    rows.reserve(creditDetails.size() + debitDetails.size() + creditTotals.size() + debitTotals.size() + 3);
    int cod = 1;
    const auto write = [&](ScratchRow &&r) {
        r.cod = cod++;
        rows << std::move(r);
    };
    write(ScratchRow());

    Amount balance = flow.opening;
    qsizetype ct = 0, cd = 0, dt = 0, dd = 0;
    const auto detailRows = [&](const QList<Entry> &list, qsizetype &at, const QDate &day, bool credit) {
        while (at < list.size() && list[at].day == day) {
            const Entry &e = list[at];
            ScratchRow r;
            r.hisDet = e.hisDet;
            r.datV = dayColumn(day);
            if (!synthetic) {
                r.his = e.his;
                r.tip = e.tip;
                r.datB = e.doc;
                r.hisGrc = e.holder;
            }
            if (credit) {
                balance += e.amount;
                r.vlr = money(e.amount);
            } else {
                balance -= e.amount;
                r.vlrB = money(e.amount);
            }
            r.sld = money(balance);
            write(std::move(r));
            ++at;
        }
    };
    for (QDate d = o.start; d.isValid() && d <= o.end; d = d.addDays(1)) {
        const bool creditsDue = ct < creditTotals.size() && creditTotals[ct].day == d;
        const bool debitsDue = dt < debitTotals.size() && debitTotals[dt].day == d;
        if (!creditsDue && !debitsDue)
            continue;
        const Amount credits = creditsDue ? creditTotals[ct].amount : Amount();
        const Amount debits = debitsDue ? debitTotals[dt].amount : Amount();
        const QString dayText = DateToText(d);
        const QString heading = dayText + QStringLiteral(" ( ") + WeekdayName(dayText)
                                + QStringLiteral(" )   -   Saldo Inicial  =  ") + money(balance);
        ScratchRow h;
        (synthetic ? h.hisDet : h.his) = heading;
        h.vlr = money(credits);
        h.vlrB = money(debits);
        h.sld = money(balance + credits - debits);
        ++cod;
        write(std::move(h));
        if (creditsDue) {
            detailRows(creditDetails, cd, d, true);
            ++ct;
        }
        if (debitsDue) {
            detailRows(debitDetails, dd, d, false);
            ++dt;
        }
        flow.credits += credits;
        flow.debits += debits;
    }

    write(ScratchRow());
    const Amount period = flow.credits - flow.debits;
    ScratchRow total;
    const QString totalText =
        synthetic ? QStringLiteral("Saldo Inicial  =  ") + money(flow.opening) + QStringLiteral("   -   Saldo no Período  =  ")
                        + money(period)
                  : QStringLiteral("TOTAL  GERAL     >>>     Saldo Inicial  =  ") + money(flow.opening)
                        + QStringLiteral("     >>>     Saldo no Período  =  ") + money(period);
    (synthetic ? total.hisDet : total.his) = totalText;
    total.vlr = money(flow.credits);
    total.vlrB = money(flow.debits);
    total.sld = money(flow.opening + period);
    write(std::move(total));

    flow.rows = WriteScratchRows(o.userId, rows);
    return flow;
}
