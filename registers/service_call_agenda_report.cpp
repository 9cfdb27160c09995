/*
 * Defines the printed list of service calls: Columns gives the first line of each call, and the
 * constructor hooks a drawing function into the base report that adds the notes beneath it.
 */
#include "registers/service_call_agenda_report.h"

namespace {
constexpr double kServiceCallAgendaReportLineHeight = 4.5;
constexpr double kNotesCaptionWidth = 22;
}

// Static, because the constructor passes it to the base class and the form's Describe uses it
// without a report.
QList<ListColumn> TFCADGER_AGD_I::Columns()
{
    return {
        {QStringLiteral("CADGERNOM"), QStringLiteral("Cadastro Geral"), 0},
        {QStringLiteral("SOL"), QStringLiteral("Solicitante"), 38},
        {QStringLiteral("CON"), QStringLiteral("Dados para Contato"), 46},
        {QStringLiteral("DAT_C"), QStringLiteral("Chamado"), 19, FieldFormat::date()},
        {QStringLiteral("HOR_C"), QStringLiteral("Hora"), 11, FieldFormat::time()},
        {QStringLiteral("URG"), QStringLiteral("Urgente"), 14},
    };
}

TFCADGER_AGD_I::TFCADGER_AGD_I(const QString &listStatement)
    : SearchListReport(listStatement, QStringLiteral("Relatório de Cadastro Geral - Agenda"),
                       QStringLiteral("Listagem de Cadastro Geral - Agenda"), Columns())
{
    const double width = Report.Page.printableRect().width();
    // The width is captured by value, since the function is called after the constructor has
    // ended.
    Report.DetailExtra = [width](Band &detail, const RowSource &row) {
        // The notes run on under the call, as long as they are.
        const TextStyle caption = TextStyle::Make(8, true);
        const TextStyle notes = TextStyle::Make(8);
        detail.setHeight(2 * kServiceCallAgendaReportLineHeight);
        detail.text(QRectF(0.8, kServiceCallAgendaReportLineHeight, kNotesCaptionWidth, 4),
                    QStringLiteral("Observações:"), caption);
        // The text starts at 23 and is width - 24 wide, so it ends 1 short of the right edge.
        detail.growingText(
            QRectF(kNotesCaptionWidth + 1, kServiceCallAgendaReportLineHeight, width - kNotesCaptionWidth - 2, 4),
            row.value(QStringLiteral("OBS")).toString(), notes);
    };
}
