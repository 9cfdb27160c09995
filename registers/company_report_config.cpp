#include "registers/company_report_config.h"

#include "app/data_module.h"
#include "common/sql.h"
#include "common/report/report_preview.h"
#include "common/report/row_source.h"
#include "registers/company_report.h"

#include <QSqlQuery>

namespace {

enum Kind { Sintetico, Analitico, Etiquetas, Resumo };

// Every kind joins the optional registers with outer joins, activity
// included, so a company whose activity, city, accounting firm or regional
// is empty or unknown is still listed; the conditions always stand in the
// Where clause.
const QString kJoins = QStringLiteral(
    "FROM EMP LEFT JOIN CID ON EMP.ID_CID = CID.ID_CID LEFT JOIN CTB ON EMP.ID_CTB = CTB.ID_CTB "
    "LEFT JOIN REG ON  EMP.ID_REG = REG.ID_REG LEFT JOIN ATI ON EMP.ID_ATI = ATI.ID_ATI");

const QString kSelectSintetico = QStringLiteral(" SELECT EMP.*, ATI.NOM as ATINOM, CID.NOM as CIDNOM ") + kJoins;
const QString kSelectAnalitico =
    QStringLiteral(" Select EMP.*, CID.NOM as CIDNOM, CID.EST as CIDEST, CTB.NOM as CTBNOM, REG.NOM as REGNOM, "
                   "ATI.NOM as ATINOM  ")
    + kJoins + QStringLiteral(" WHERE 1=1");
const QString kSelectEtiquetas =
    QStringLiteral("Select EMP.ID_EMP, EMP.NOM, EMP.CNPJ, Concat(EMP.LOGR, ' , ', EMP.NUM, ' - ', EMP.CMP) as ENDER, "
                   "EMP.BAI, EMP.CEP, CID.NOM, Concat(CID.NOM, ' / ', CID.EST) as CIDEST ")
    + kJoins;
const QString kSelectResumo =
    QStringLiteral("Select EMP.ID_EMP, EMP.NOM, EMP.CNPJ, CONCAT(EMP.LOGR, ', ', EMP.NUM, ' - ', EMP.BAI,' / ', "
                   "CID.NOM, ' - ', CID.EST) as ENDERECO, EMP.TEL, EMP.CEL, EMP.CON ")
    + kJoins;

QString textOf(const RowSource &rows, const char *field)
{
    return rows.value(QString::fromLatin1(field)).toString();
}

} // namespace

ReportConfigDescription TFEMP_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FEMP_C");
    d.reportFormName = QStringLiteral("FEMP_I");
    d.caption = QStringLiteral("Configuração de Relatórios de Empresas");
    d.reportCaption = TFEMP_I::Caption;
    d.logForm = QStringLiteral("FEMP_P");
    d.logText = QStringLiteral("Imprimindo Relatorio de Empresas");
    d.listTitle = QStringLiteral("Listagem de Empresas");

    d.kinds = {QStringLiteral("Sintético"), QStringLiteral("Analítico"), QStringLiteral("Etiquetas"),
               QStringLiteral("Resumo")};
    d.kindColumns = 2;
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Cidade"),
                QStringLiteral("CNPJ / CPF")};
    d.orderColumns = 2;

    d.ranges = {
        {QStringLiteral("EMP"), QStringLiteral("Seleção de Empresas"), QStringLiteral("Empresa"), 5,
         QStringLiteral("TFEMP_P"), QStringLiteral("EMP.ID_EMP")},
        {QStringLiteral("ATI"), QStringLiteral("Seleção de Atividades"), QStringLiteral("Atividade"), 5,
         QStringLiteral("TFATI_P"), QStringLiteral("EMP.ID_ATI")},
        {QStringLiteral("CID"), QStringLiteral("Seleção de Cidades"), QString(), 5, QStringLiteral("TFCID_P"),
         QStringLiteral("CID.ID_CID")},
        {QStringLiteral("REG"), QStringLiteral("Seleção de Regionais"), QString(), 3, QStringLiteral("TFREG_P"),
         QStringLiteral("EMP.ID_REG")},
    };

    NameRangeSpec names;
    names.orderIndex = 1;
    names.column = QStringLiteral("EMP.NOM");
    names.table = QStringLiteral("EMP");
    names.nameColumn = QStringLiteral("NOM");
    names.pickedText = QStringLiteral("Concat(NOM, ' - ', FAN)");
    d.nameRange = names;

    d.filters = {{QStringLiteral("EditSTATUS"), QStringLiteral("Status:"),
                  {QStringLiteral("Ativo"), QStringLiteral("Inativo"), QStringLiteral("Todos")},
                  QStringLiteral("Todos")}};
    return d;
}

TFEMP_C::TFEMP_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
}

QString TFEMP_C::OrderColumn() const
{
    switch (RG_ORD->ItemIndex()) {
    case 1:
        return QStringLiteral("EMP.NOM");
    case 2:
        return QStringLiteral("CID.NOM");
    case 3:
        return QStringLiteral("EMP.CNPJ");
    default:
        return QStringLiteral("EMP.ID_EMP");
    }
}

QStringList TFEMP_C::StatementLines() const
{
    QString company = RangeCondition(QStringLiteral("EMP"));
    if (company.isEmpty())
        company = QStringLiteral(" 1=1 ");

    QString further;
    if (!AtDefaults(QStringLiteral("ATI")))
        further += QStringLiteral(" AND ( EMP.ID_ATI >= ") + SqlQuote(StartBound(QStringLiteral("ATI")))
                   + QStringLiteral(") and (EMP.ID_ATI  <= ") + SqlQuote(EndBound(QStringLiteral("ATI")))
                   + QStringLiteral(")");
    if (!AtDefaults(QStringLiteral("REG")))
        further += QStringLiteral(" AND ( EMP.ID_REG >= ") + SqlQuote(StartBound(QStringLiteral("REG")))
                   + QStringLiteral(") and (EMP.ID_REG  <= ") + SqlQuote(EndBound(QStringLiteral("REG")))
                   + QStringLiteral(")");
    if (!AtDefaults(QStringLiteral("CID")))
        further += QStringLiteral(" AND ( CID.ID_CID >= ") + SqlQuote(StartBound(QStringLiteral("CID")))
                   + QStringLiteral(") and (CID.ID_CID  <= ") + SqlQuote(EndBound(QStringLiteral("CID")))
                   + QStringLiteral(")");
    const QString status = FilterText(QStringLiteral("EditSTATUS"));
    if (status == QLatin1String("Ativo"))
        further += QStringLiteral(" AND EMP.STATUS = 'Ativo'");
    else if (status == QLatin1String("Inativo"))
        further += QStringLiteral(" AND EMP.STATUS = 'Inativo'");

    QString select;
    QString connector;
    switch (RG_TIP->ItemIndex()) {
    case Analitico:
        select = kSelectAnalitico;
        connector = QStringLiteral(" and ");
        break;
    case Etiquetas:
        select = kSelectEtiquetas;
        connector = QStringLiteral("Where 1=1 and ");
        break;
    case Resumo:
        select = kSelectResumo;
        connector = QStringLiteral("Where 1=1 and");
        break;
    default:
        select = kSelectSintetico;
        connector = QStringLiteral(" Where ");
        break;
    }
    return {select, connector + company + further + QStringLiteral(" Order by ") + OrderColumn()};
}

QList<SheetColumn> TFEMP_C::SheetColumns() const
{
    const auto text = [](const char *title, const char *field) {
        return SheetColumn{QString::fromUtf8(title), QString::fromLatin1(field), SheetColumn::Kind::Text, {}};
    };
    switch (RG_TIP->ItemIndex()) {
    case Sintetico:
        return {text("Código", "ID_EMP"), text("Nome", "NOM"), text("CNPJ / CPF", "CNPJ"), text("Contato", "CON"),
                text("Telefone", "TEL"), text("e-mail", "E_MAIL")};
    case Analitico: {
        SheetColumn address{QStringLiteral("Endereço"), QString(), SheetColumn::Kind::Text, [](const RowSource &r) {
                                return textOf(r, "LOGR") + QStringLiteral(", ") + textOf(r, "NUM")
                                       + QStringLiteral(" - ") + textOf(r, "CMP") + QStringLiteral(" - ")
                                       + textOf(r, "BAI") + QStringLiteral(" - ") + textOf(r, "CIDNOM")
                                       + QStringLiteral(" / ") + textOf(r, "CIDEST") + QStringLiteral(" - CEP ")
                                       + textOf(r, "CEP");
                            }};
        return {text("Código", "ID_EMP"), text("Nome", "NOM"),       text("CNPJ", "CNPJ"),
                text("Contato", "CON"),   text("Celular", "CEL"),    text("Telefone", "TEL"),
                text("e-mail", "E_MAIL"), text("Regional", "REGNOM"), address};
    }
    default:
        return {};
    }
}

void TFEMP_C::PreviewReport()
{
    QSqlQuery &query = FDados->QAUX.Query();
    query.seek(QSql::BeforeFirstRow);
    QueryRowSource rows(query);
    switch (RG_TIP->ItemIndex()) {
    case Analitico:
        ReportPreview::Exec(TFEMP_I::MOD_02(rows, Decoration(QStringLiteral("Listagem de Empresas - Analítico"))),
                            this);
        break;
    case Etiquetas:
        ReportPreview::Exec(TFEMP_I::MOD_03(rows), this);
        break;
    case Resumo: {
        ReportDecoration d = Decoration(QStringLiteral("Listagem de Empresas - Resumo"));
        d.subtitle = QStringLiteral("De: ") + StartBound(QStringLiteral("EMP")) + QStringLiteral(" até ")
                     + EndBound(QStringLiteral("EMP"));
        ReportPreview::Exec(TFEMP_I::REMP(rows, d), this);
        break;
    }
    default:
        TFEMP_I::MOD_01(Decoration(QStringLiteral("Listagem de Empresas - Sintético"))).Preview(rows, this);
        break;
    }
}
