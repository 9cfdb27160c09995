#include "members/member_report.h"

#include "app/report_config_form.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "registers/register_report_layouts.h"

QString TFASS_I::PhoneText(const QVariant &value)
{
    return FormatWithMask(PhoneFieldMask, value.toString().trimmed());
}

QList<ListColumn> TFASS_I::SummaryColumns()
{
    return {
        {QStringLiteral("ID_ASS"), QStringLiteral("Código"), 14},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        {QStringLiteral("CON"), QStringLiteral("Contato"), 32},
        {QStringLiteral("TEL"), QStringLiteral("Telefone"), 25, FieldFormat::with(&TFASS_I::PhoneText)},
        {QStringLiteral("E_MAIL"), QStringLiteral("e-mail"), 40},
        {QStringLiteral("MAT"), QStringLiteral("Matric."), 13},
    };
}

PageSetup TFASS_I::ListPage()
{
    PageSetup page;
    page.margins.left = 13;
    page.margins.right = 13;
    return page;
}

ListReport TFASS_I::MOD_01(const ReportDecoration &decoration)
{
    ListReport report = DecoratedList(decoration, Caption, SummaryColumns());
    report.Page = ListPage();
    return report;
}
