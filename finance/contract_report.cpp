/*
 * Supplies the column layout of the printed list: each entry pairs a result field with its heading
 * and a width converted from pixels to millimetres, plus a format and alignment where the default
 * won't do.
 */
#include "finance/contract_report.h"

QList<ListColumn> TFCONFIX_I::Columns()
{
    return {
        {QStringLiteral("ID_CONFIX"), QStringLiteral("Código"), PixelsToMm(50)},
        {QStringLiteral("CADGERNOM"), QStringLiteral("Nome"), PixelsToMm(210)},
        {QStringLiteral("PLCNOM"), QStringLiteral("Plano de Contas"), PixelsToMm(170)},
        {QStringLiteral("DAT_V"), QStringLiteral("Vencimento"), PixelsToMm(70), FieldFormat::date(), Qt::AlignHCenter},
        {QStringLiteral("DIA_V"), QStringLiteral("Dia Vcto"), PixelsToMm(55), {}, Qt::AlignHCenter},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), PixelsToMm(80), FieldFormat::money(), Qt::AlignRight},
    };
}
