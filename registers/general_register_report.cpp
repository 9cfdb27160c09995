/*
 * Supplies the columns and titles of the general register's printed list and hands them, with the
 * caller's statement, to SearchListReport, which does the rest.
 */
#include "registers/general_register_report.h"

#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "registers/general_register_form.h"

QList<ListColumn> TFCADGER_I::Columns()
{
    // Both phone columns share this format. It trims the stored text first, so spaces around a
    // number do not reach the phone mask.
    const FieldFormat phone =
        FieldFormat::with([](const QVariant &v) { return FormatPhone(v.toString().trimmed()); });
    return {
        {QStringLiteral("ID_CADGER"), QStringLiteral("Código"), 15},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        {QStringLiteral("DAT"), QStringLiteral("Cadastro"), 20, FieldFormat::date()},
        {QStringLiteral("E_CON"), QStringLiteral("Contato"), 40},
        {QStringLiteral("E_CEL"), QStringLiteral("Celular"), 24, phone},
        {QStringLiteral("E_TEL"), QStringLiteral("Telefone"), 24, phone},
    };
}

TFCADGER_I::TFCADGER_I(const QString &listStatement)
    : SearchListReport(listStatement, QStringLiteral("Relatório de Cadastros"), QStringLiteral("Listagem de Cadastros"),
                       Columns())
{
}
