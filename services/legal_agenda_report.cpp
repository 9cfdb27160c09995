/*
 * Supplies the columns and page setup of the printed list, sharing the status names with the form
 * so that both read a stored index alike.
 */
#include "services/legal_agenda_report.h"

#include "services/legal_agenda_form.h"

// Accepts just one digit that is a valid position, ignoring blanks around it: "1" gives
// "Arquivado", while "3", "01" and an empty value give empty text.
QString TFJUR_I::StatusName(const QString &stored)
{
    bool ok = false;
    const int index = stored.trimmed().toInt(&ok);
    const QStringList &names = TFJUR_P::StatusItems();
    return ok && index >= 0 && index < names.size() && stored.trimmed().size() == 1 ? names.at(index) : QString();
}

QList<ListColumn> TFJUR_I::Columns()
{
    return {
        {QStringLiteral("ID_AJUR"), QStringLiteral("Código"), 15.9},
        {QStringLiteral("DAT"), QStringLiteral("Data"), 22.5, FieldFormat::date()},
        {QStringLiteral("RCLTE"), QStringLiteral("Reclamante"), 54.2},
        {QStringLiteral("RCLDA"), QStringLiteral("Reclamada"), 54.2},
        {QStringLiteral("STATUS"), QStringLiteral("Status"), 0,
         FieldFormat::with([](const QVariant &v) { return StatusName(v.toString()); })},
    };
}

void TFJUR_I::Configure(ListReport &report)
{
    report.Page.paper = Paper::A4;
    report.Page.orientation = QPageLayout::Portrait;
    report.Page.margins.left = 13;
    report.Page.margins.right = 13;
}
