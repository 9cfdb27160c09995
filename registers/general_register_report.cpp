#include "registers/general_register_report.h"

#include "app/data_module.h"
#include "app/record_lookup.h"
#include "common/report/report_preview.h"
#include "common/report/row_source.h"
#include "common/widgets/edit_mask.h"
#include "registers/general_register_form.h"

QList<ListColumn> TFCADGER_I::Columns()
{
    const FieldFormat phone =
        FieldFormat::with([](const QVariant &v) { return FormatWithMask(TFCADGER_P::PhoneMask, v.toString()); });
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
{
    DataQuery &q = FDados->QAUX;
    q.Close();
    q.Open(listStatement);

    if (!FDados->QPAR.Active())
        FDados->OpenParameters();
    Report.Caption = QStringLiteral("Relatório de Cadastros");
    Report.TITULO = QStringLiteral("Listagem de Cadastros");
    Report.RODAPE = FDados->QPAR.Text(QStringLiteral("RODAPE"));
    Report.EditLOGOStretch = FDados->QPAR.Text(QStringLiteral("STRETCH")) == QLatin1String("Sim");
    if (const std::optional<QImage> logo = LoadRecordImage(QStringLiteral("PAR"), QStringLiteral("000")))
        Report.EditLOGO = *logo;
    Report.Columns = Columns();
}

TFCADGER_I::~TFCADGER_I()
{
    if (FDados)
        FDados->QAUX.Close();
}

ReportDocument TFCADGER_I::MOD_01()
{
    QSqlQuery &query = FDados->QAUX.Query();
    query.seek(QSql::BeforeFirstRow);
    QueryRowSource rows(query);
    return Report.MOD_01(rows);
}

void TFCADGER_I::Preview(QWidget *parent)
{
    ReportPreview::Exec(MOD_01(), parent);
}
