/*
 * Lays out each withdrawal as three lines: who and why, the dates, and the notes. The field names
 * must match the columns and aliases that the list's statement selects, such as ASSNOM, DATA_A and
 * ABXOBS.
 */
#include "members/withdrawal_report.h"

#include "common/report/page_frame.h"

ReportDocument TFABX_I::MOD_01(RowSource &rows, const ReportDecoration &decoration)
{
    // The kind (union or club) is on screen only.
    BlockLine names;
    names.captionsAbove = true;
    names.items = {
        {QStringLiteral("Código"), QStringLiteral("ID_ABX"), 18},
        {QStringLiteral("Associado"), QStringLiteral("ASSNOM"), 62},
        {QStringLiteral("Empresa:"), QStringLiteral("EMPNOM"), 56},
        {QStringLiteral("Motivo de Baixa"), QStringLiteral("MTBNOM"), 0},
    };
    // The first three widths add up to 136 (46 + 46 + 44), as they do above (18 + 62 + 56), which
    // keeps the last items level.
    BlockLine dates;
    dates.items = {
        {QStringLiteral("Data de Admissão:"), QStringLiteral("DATA_A"), 46, FieldFormat::date()},
        {QStringLiteral("Data de Demissão:"), QStringLiteral("DATA_D"), 46, FieldFormat::date()},
        {QStringLiteral("Data Filiação:"), QStringLiteral("DATA_F"), 44, FieldFormat::date()},
        {QStringLiteral("Data da Baixa:"), QStringLiteral("DAT_B"), 0, FieldFormat::date()},
    };
    BlockLine notes;
    notes.items = {{QStringLiteral("Obs:"), QStringLiteral("ABXOBS"), 0, {}, true}};
    return AnalyticRecords(rows, decoration, Caption, {names, dates, notes});
}
