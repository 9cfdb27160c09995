/*
 * Lets the user choose which consultations to report and turns the choices into an SQL statement,
 * a spreadsheet layout or a printed preview. Describe hands the base form its kinds, orders and
 * ranges, and the overrides then read the form's widgets. StatementLines, SheetColumns and
 * PreviewReport each look at RG_TIP anew, so the chosen kind has to stay the same from the running
 * of the statement to the use of its rows: the two kinds select different column names.
 */
#include "services/consultation_report_config.h"

#include "app/data_module.h"
#include "common/sql.h"
#include "common/report/report_preview.h"
#include "common/widgets/edit_mask.h"
#include "common/report/page_frame.h"
#include "services/consultation_report.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The values are positions in the kinds and orders lists that Describe fills, so an entry moved
// there must move here too.
enum ConsultationReportKind { Ficha, Listagem };
enum Order { ByCode, ByPatient, ByCompany, ByClinic, ByDate };

// Describe registers each range under one of these keys, and StartEdit, EndEdit, StartBound and
// EndBound find it again by the same key.
const QString kCONS = QStringLiteral("CONS");
const QString kASS = QStringLiteral("ASS");
const QString kEMP = QStringLiteral("EMP");
const QString kCLI = QStringLiteral("CLI");

} // namespace

// Static because the constructor passes its result to the base class, before any member of this
// object exists.
ReportConfigDescription TFCONS_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FCONS_C");
    d.reportFormName = QString::fromLatin1(TFCONS_I::Name);
    d.caption = QStringLiteral("Configuração de Relatórios de Consultas");
    d.reportCaption = TFCONS_I::Caption();
    d.logForm = QStringLiteral("FCONS_P");
    d.logText = QStringLiteral("Imprimindo Relatorio de Consulta");
    d.listTitle = TFCONS_I::ListTitle();
    d.kinds = {QStringLiteral("Ficha"), QStringLiteral("Listagem")};
    d.orders = {QStringLiteral("Código"), QStringLiteral("Paciente"), QStringLiteral("Empresa"),
                QStringLiteral("Clinica"), QStringLiteral("Data")};
    ReportRange consultations{kCONS, QStringLiteral(" Seleção de Consultas"), {}, 6, QStringLiteral("TFCONS_P"),
                              QStringLiteral("CONS.ID_CONS")};
    ReportRange members{kASS, QStringLiteral(" Seleção de Associados"), {}, 5, QStringLiteral("TFASS_P"),
                        QStringLiteral("CONS.ID_ASS")};
    ReportRange companies{kEMP, QStringLiteral(" Seleção de Empresas "), {}, 5, QStringLiteral("TFEMP_P"),
                          QStringLiteral("CONS.ID_EMP")};
    // A company bound whose pick was cancelled stays empty (and then selects nothing).
    companies.keepEmptyAfterCancel = true;
    ReportRange clinics{kCLI, QStringLiteral(" Seleção de Clinicas"), QStringLiteral("Clinica"), 5,
                        QStringLiteral("TFCLI_P"), QStringLiteral("CONS.ID_CLI")};
    d.ranges = {consultations, members, companies, clinics};
    d.period = true;
    d.periodTitle = QStringLiteral("Seleção por Período");
    return d;
}

TFCONS_C::TFCONS_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
    RG_ORD->SetItemIndex(ByDate);
    RG_TIP->SetItemIndex(Ficha);
    // The company range gets no filter, so Ctrl+T does nothing special there. A range added here
    // must also be added to the loop in eventFilter.
    for (const QString &range : {kCONS, kASS, kCLI})
        StartEdit(range)->installEventFilter(this);
}

bool TFCONS_C::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+T in a lower bound copies it into the upper bound of its range.
    if (event->type() == QEvent::KeyPress) {
        // The cast is valid only because the event type was checked just before.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_T && (key->modifiers() & Qt::ControlModifier)) {
            for (const QString &range : {kCONS, kASS, kCLI})
                if (watched == StartEdit(range)) {
                    SetMaskedText(EndEdit(range), MaskedText(StartEdit(range)));
                    // Returning true consumes the key press, so the edit itself does not see
                    // Ctrl+T.
                    return true;
                }
        }
    }
    return ReportConfigForm::eventFilter(watched, event);
}

// The bounds are compared as text, so 00012 to 00007 is refused. A reversed range of another kind
// passes and simply matches no row, since both of its conditions cannot hold at once.
bool TFCONS_C::CheckRanges()
{
    // Only the clinics are compared; the other ranges and the period are taken as typed.
    if (StartBound(kCLI) > EndBound(kCLI)) {
        Refuse(QStringLiteral("Clinica inicial maior que a final! Favor verificar."), StartEdit(kCLI));
        return false;
    }
    return true;
}

QString TFCONS_C::OrderColumn() const
{
    switch (RG_ORD->ItemIndex()) {
    case ByCode:
        return QStringLiteral("CONS.ID_CONS");
    case ByPatient:
        return QStringLiteral("CONS.PAC");
    case ByCompany:
        return QStringLiteral("EMP.NOM");
    case ByClinic:
        return QStringLiteral("CLI.NOM");
    // Covers ByDate and also any index outside the list, so the statement always has an order
    // column.
    default:
        return QStringLiteral("CONS.DAT");
    }
}

// Both bounds are included. For CONS.ID_CLI from 00001 to 00099 the text is "and (CONS.ID_CLI >=
// '00001') and (CONS.ID_CLI <= '00099')". It opens with "and", so it can only follow another
// condition.
QString TFCONS_C::Between(const QString &column, const QString &start, const QString &end) const
{
    return QStringLiteral("and (") + column + QStringLiteral(" >= ") + SqlQuote(start) + QStringLiteral(") and (")
           + column + QStringLiteral(" <= ") + SqlQuote(end) + QStringLiteral(")");
}

QString TFCONS_C::Conditions() const
{
    // Always all five, even at their defaults, in this order.
    return Between(QStringLiteral("CONS.ID_ASS"), StartBound(kASS), EndBound(kASS))
           + Between(QStringLiteral("CONS.ID_CLI"), StartBound(kCLI), EndBound(kCLI))
           + Between(QStringLiteral("CONS.ID_CONS"), StartBound(kCONS), EndBound(kCONS))
           + Between(QStringLiteral("CONS.ID_EMP"), StartBound(kEMP), EndBound(kEMP))
           + QStringLiteral("and (CONS.DAT >= ") + SqlDate(EditDAT_I->date()) + QStringLiteral(") and (CONS.DAT <= ")
           + SqlDate(EditDAT_F->date()) + QStringLiteral(")");
}

// Both kinds join consultation, member, company and clinic by equality, so a consultation lacking
// one of these rows is left out. The join conditions come first because Conditions begins with
// "and".
QStringList TFCONS_C::StatementLines() const
{
    const QString order = QStringLiteral("Order By ") + OrderColumn();
    if (RG_TIP->ItemIndex() == Listagem)
        return {QStringLiteral("SELECT \tCONS.ID_CONS, ASS.NOM as ASSNOM, CONS.PAC as PAC, EMP.NOM as EMPNOM, CLI.NOM "
                               "as CLINOM, CONS.MED, CONS.ESP, CONS.DAT, CONS.HOR "),
                QStringLiteral("FROM \t\tCONS, ASS, EMP, CLI "),
                QStringLiteral("WHERE\t\t(CONS.ID_ASS = ASS.ID_ASS) and (CONS.ID_EMP = EMP.ID_EMP) and (CONS.ID_CLI = "
                               "CLI.ID_CLI) ")
                    + Conditions(),
                order};
    // The plus signs bind tighter than the shift operators, so the whole where line is appended as
    // one entry and the order line as the next.
    return TFCONS_I::GuideSelect()
           << QStringLiteral("where ") + TFCONS_I::GuideJoin() + QLatin1Char(' ') + Conditions() << order;
}

// The spreadsheet carries the list's title for both kinds, guides included.
QString TFCONS_C::SheetTitle() const
{
    return TFCONS_I::ListTitle();
}

// The second text of a column names a field of the rows, so it has to match a column or alias in
// the statement of the same kind: ASSNOM, for example, is an alias given in StatementLines.
QList<SheetColumn> TFCONS_C::SheetColumns() const
{
    if (RG_TIP->ItemIndex() == Listagem) {
        SheetColumn date{QStringLiteral("Data"), QStringLiteral("DAT")};
        date.kind = SheetColumn::Kind::Date;
        return {SheetText("Codigo", "ID_CONS"),     SheetText("Associado", "ASSNOM"), SheetText("Paciente", "PAC"),
                SheetText("Empresa", "EMPNOM"),     SheetText("Clinica", "CLINOM"),   SheetText("Médico", "MED"),
                SheetText("Especialidade", "ESP"), date,                             SheetText("Hora", "HOR")};
    }
    // Two columns share the heading "Telefone"; only their fields tell the patient's number from
    // the company's.
    return {SheetText("Matrícula", "ASSMAT"),    SheetText("Titular", "ASSNOM"),     SheetText("Controle", "ASSID_ASS"),
            SheetText("Paciente", "CONSPAC"),    SheetPhone("Telefone", "CONSTEL_1"), SheetText("Especialidade", "CONSESP"),
            SheetDate("Data", "CONSDAT"),            SheetText("Hora", "CONSHOR"),      SheetText("CTPS", "CONSCTPS"),
            SheetText("RG", "CONSRG"),           SheetText("Obs.", "CONSOBS"),      SheetText("Nom. Empresa", "EMPNOM"),
            SheetPhone("Telefone", "EMPTEL"),     SheetText("Local", "EMPLOGR")};
}

SheetShape TFCONS_C::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape = ReportConfigForm::SpreadsheetShape(rows);
    if (shape.tables.isEmpty())
        return shape;
    // "Total" in the next-to-last column and the number of consultations in the last.
    const int last = int(shape.tables.first().columns.size()) - 1;
    // With the nine list columns last is 8, so "Total" stands under "Data" and the count under
    // "Hora". With the fourteen guide columns they stand at 12 and 13. Columns added at the end
    // therefore move the total along.
    SheetTotalRow total;
    total.cells = {{last - 1, SheetTotalCell::Kind::Text, QStringLiteral("Total")},
                   {last, SheetTotalCell::Kind::Count}};
    shape.tables.first().totals = {total};
    return shape;
}

void TFCONS_C::PreviewReport()
{
    // The rows are passed by reference into MOD_01 or MOD_02, so they are kept in a local that
    // lives until the preview returns.
    QueryRowSource rows = AuxRowsFromStart();
    if (RG_TIP->ItemIndex() == Listagem) {
        ReportDecoration d = Decoration(TFCONS_I::ListTitle());
        // The list prints without a subtitle, whatever Decoration put there.
        d.subtitle.clear();
        ReportPreview::Exec(TFCONS_I::MOD_01(rows, d), this);
        return;
    }
    ReportPreview::Exec(TFCONS_I::MOD_02(rows, TFCONS_I::GuideFromParameters()), this);
}
