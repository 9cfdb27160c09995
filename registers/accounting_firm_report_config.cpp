#include "registers/accounting_firm_report_config.h"

#include "app/data_module.h"
#include "common/report/report_preview.h"
#include "common/report/row_source.h"
#include "registers/accounting_firm_report.h"

#include <QSqlQuery>

namespace {

enum Kind { Sintetico, Analitico, Etiquetas };

// The city is joined from the outside: a firm without a city, or with one
// the city register does not hold, is listed once with empty city and state.
const QString kSelectRecords = QStringLiteral(
    "Select CTB.*, CID.NOM as CIDNOM, CID.EST as CIDEST From CTB LEFT JOIN CID ON CTB.ID_CID = CID.ID_CID");
const QString kSelectLabels = QStringLiteral(
    "Select CTB.ID_CTB, CTB.NOM, Concat(CTB.LOGR, ' , ', CTB.NUM, ' - ', CTB.CMP) as ENDER, CTB.BAI, CTB.CEP, "
    "Concat(CID.NOM, ' / ', CID.EST) as CIDEST From CTB LEFT JOIN CID ON CTB.ID_CID = CID.ID_CID");

QString textOf(const RowSource &rows, const char *field)
{
    return rows.value(QString::fromLatin1(field)).toString();
}

} // namespace

ReportConfigDescription TFCTB_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FCTB_C");
    d.reportFormName = QStringLiteral("FCTB_I");
    d.caption = QStringLiteral("Configuração de Relatórios de Contabilidades");
    d.reportCaption = TFCTB_I::Caption;
    d.logForm = QStringLiteral("FCTB_P");
    d.logText = QStringLiteral("Imprimindo Relatorio de Contabilidade");
    d.listTitle = QStringLiteral("Listagem de Contabilidades");

    d.kinds = {QStringLiteral("Sintético"), QStringLiteral("Analítico"), QStringLiteral("Etiquetas")};
    d.kindColumns = 3;
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome")};
    d.orderColumns = 2;

    d.ranges = {{QStringLiteral("CTB"), QStringLiteral("Seleção de Contabilidades"), QStringLiteral("Contabilidade"),
                 5, QStringLiteral("TFCTB_P"), QStringLiteral("CTB.ID_CTB")}};
    NameRangeSpec names;
    names.orderIndex = 1;
    names.column = QStringLiteral("CTB.NOM");
    names.table = QStringLiteral("CTB");
    names.nameColumn = QStringLiteral("NOM");
    names.pickedText = QStringLiteral("Concat(NOM, ' - ', FAN)");
    d.nameRange = names;
    return d;
}

TFCTB_C::TFCTB_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
}

QStringList TFCTB_C::StatementLines() const
{
    QStringList lines = {RG_TIP->ItemIndex() == Etiquetas ? kSelectLabels : kSelectRecords};
    const QString condition = RangeCondition(QStringLiteral("CTB"));
    if (!condition.isEmpty())
        lines << QStringLiteral("Where ") + condition;
    lines << (RG_ORD->ItemIndex() == 1 ? QStringLiteral("Order By NOM") : QStringLiteral("Order By ID_CTB"));
    return lines;
}

QList<SheetColumn> TFCTB_C::SheetColumns() const
{
    const auto text = [](const char *title, const char *field) {
        return SheetColumn{QString::fromUtf8(title), QString::fromLatin1(field), SheetColumn::Kind::Text, {}};
    };
    switch (RG_TIP->ItemIndex()) {
    case Sintetico:
        return {text("Código", "ID_CTB"), text("Nome", "NOM"), text("Contato", "CON"), text("Telefone", "TEL"),
                text("e-mail", "E_MAIL")};
    case Analitico: {
        SheetColumn address{QStringLiteral("Endereço"), QString(), SheetColumn::Kind::Text, [](const RowSource &r) {
                                return textOf(r, "LOGR") + QStringLiteral(", ") + textOf(r, "NUM")
                                       + QStringLiteral(" - ") + textOf(r, "CMP") + QStringLiteral(" - ")
                                       + textOf(r, "BAI") + QStringLiteral(" - ") + textOf(r, "CIDNOM")
                                       + QStringLiteral(" / ") + textOf(r, "CIDEST") + QStringLiteral(" - CEP ")
                                       + textOf(r, "CEP");
                            }};
        return {text("Código", "ID_CTB"), text("Nome", "NOM"),   text("CNPJ", "CNPJ"),
                text("Contato", "CON"),   text("Celular", "CEL"), text("Telefone", "TEL"),
                text("e-mail", "E_MAIL"), text("Site", "SITE"),   address};
    }
    default:
        return {};
    }
}

void TFCTB_C::PreviewReport()
{
    QSqlQuery &query = FDados->QAUX.Query();
    query.seek(QSql::BeforeFirstRow);
    QueryRowSource rows(query);
    switch (RG_TIP->ItemIndex()) {
    case Analitico:
        ReportPreview::Exec(
            TFCTB_I::MOD_02(rows, Decoration(QStringLiteral("Listagem de Contabilidade - Analítico"))), this);
        break;
    case Etiquetas:
        ReportPreview::Exec(TFCTB_I::MOD_03(rows), this);
        break;
    default:
        TFCTB_I::MOD_01(Decoration(QStringLiteral("Listagem de Contabilidade - Sintético"))).Preview(rows, this);
        break;
    }
}
