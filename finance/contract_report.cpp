#include "finance/contract_report.h"

namespace {

// Widths of the original layout, drawn at 96 pixels an inch.
constexpr double Mm(double pixels)
{
    return pixels * 25.4 / 96.0;
}

} // namespace

QList<ListColumn> TFCONFIX_I::Columns()
{
    return {
        {QStringLiteral("ID_CONFIX"), QStringLiteral("Código"), Mm(50)},
        {QStringLiteral("CADGERNOM"), QStringLiteral("Nome"), Mm(210)},
        {QStringLiteral("PLCNOM"), QStringLiteral("Plano de Contas"), Mm(170)},
        {QStringLiteral("DAT_V"), QStringLiteral("Vencimento"), Mm(70), FieldFormat::date(), Qt::AlignHCenter},
        {QStringLiteral("DIA_V"), QStringLiteral("Dia Vcto"), Mm(55), {}, Qt::AlignHCenter},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), Mm(80), FieldFormat::money(), Qt::AlignRight},
    };
}
