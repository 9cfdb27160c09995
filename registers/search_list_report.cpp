/*
 * Prints a search list through the shared auxiliary query. The constructor opens the list's
 * statement and fills the report's heading, footer, logo and columns; the previews then print
 * either those rows or rows handed in. The query stays open until destruction, so other use of it
 * in between would replace the rows.
 */
#include "registers/search_list_report.h"

#include "app/data_module.h"
#include "app/record_lookup.h"
#include "common/report/report_preview.h"
#include "app/report_config_form.h"
#include "common/report/page_frame.h"

SearchListReport::SearchListReport(const QString &listStatement, const QString &caption, const QString &title,
                                   const QList<ListColumn> &columns)
{
    DataQuery &q = FDados->QAUX;
    q.Close();
    // Without a statement the query stays closed, which suits the preview that receives its own
    // rows.
    if (!listStatement.isEmpty())
        q.Open(listStatement);

    if (!FDados->QPAR.Active())
        FDados->OpenParameters();
    Report.Caption = caption;
    Report.TITULO = title;
    Report.RODAPE = FDados->QPAR.Text(QStringLiteral("RODAPE"));
    Report.EditLOGOStretch = FDados->QPAR.Text(QStringLiteral("STRETCH")) == QLatin1String("Sim");
    if (const std::optional<QImage> logo = LoadRecordImage(QStringLiteral("PAR"), QStringLiteral("000")))
        Report.EditLOGO = *logo;
    Report.Columns = columns;
}

SearchListReport::~SearchListReport()
{
    // The data module may already be gone when this object is destroyed.
    if (FDados)
        FDados->QAUX.Close();
}

ReportDocument SearchListReport::MOD_01()
{
    QueryRowSource rows = AuxRowsFromStart();
    return Report.MOD_01(rows);
}

void SearchListReport::Preview(QWidget *parent)
{
    ReportPreview::Exec(MOD_01(), parent);
}

void SearchListReport::Preview(RowSource &rows, QWidget *parent)
{
    ReportPreview::Exec(Report.MOD_01(rows), parent);
}
