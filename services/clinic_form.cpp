#include "services/clinic_form.h"

#include "services/clinic_report.h"

RegisterDescription TFCLI_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FCLI_P");
    d.formKey = QStringLiteral("FCLI");
    d.caption = QStringLiteral("Manutenção de Clinicas");

    d.table = QStringLiteral("CLI");
    d.keyColumn = QStringLiteral("ID_CLI");
    d.keyWidth = 5;
    d.fullRangeTest = true;

    d.gridColumns = {
        {QStringLiteral("Código"), 45, QStringLiteral("ID_CLI")},
        {QStringLiteral("Nome"), 222, kPersonNameCell},
        {QStringLiteral("CNPJ / CPF"), 94, QStringLiteral("CNPJ")},
        {QStringLiteral("Contato"), 102, QStringLiteral("CON")},
        {QStringLiteral("Telefone"), 89, QStringLiteral("TEL"), FieldFormat::with(&PersonPhoneCell)},
        {QStringLiteral("Celular"), 85, QStringLiteral("CEL"), FieldFormat::with(&PersonPhoneCell)},
    };
    // Columns without a limit of their own keep the search box's last one.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_CLI"), QStringLiteral("99999;0;_")},
        {QStringLiteral("Pessoa Física/Jurídica"), QStringLiteral("TIP"), {}, 50},
        {QStringLiteral("Nome"), QStringLiteral("NOM")},
        {QStringLiteral("Data de Cadastro"), QStringLiteral("DAT_C"), QStringLiteral("99/99/9999;1;_"), 0, true},
        {QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ")},
        {QStringLiteral("Telefone"), QStringLiteral("TEL"), {}, 15},
        {QStringLiteral("Cidade"), QStringLiteral("ID_CID")},
    };
    d.plainSelect = QStringLiteral("Select * From CLI");
    d.filteredOpening = QStringLiteral("Select * From CLI Where (");

    // The person fields, captioned as this form has always captioned them.
    const QList<QPair<const char *, QString>> fields = {
        {"EditTIP", QStringLiteral("Tipo")},
        {"EditNOM", QStringLiteral("Nome")},
        {"EditFAN", {}},
        {"EditDAT_C", QStringLiteral("Data de Cadastro")},
        {"EditCNPJ", {}},
        {"EditIE", {}},
        {"EditIM", {}},
        {"EditSITE", {}},
        {"EditE_MAIL", QStringLiteral("E-Mail (Geral)")},
        {"EditCON", QStringLiteral("Pessoa de Contato")},
        {"EditMAIL", QStringLiteral("E-Mail")},
        {"EditCEL", {}},
        {"EditTEL", {}},
        {"EditFAX", {}},
        {"EditCEP", {}},
        {"EditBAI", {}},
        {"EditLOGR", {}},
        {"EditNUM", QStringLiteral("Número")},
        {"EditCMP", {}},
        {"EditOBS", {}},
    };
    for (const auto &[name, label] : fields) {
        FieldSpec f = PersonField(QString::fromLatin1(name));
        if (!label.isEmpty())
            f.label = label;
        d.fields << f;
    }
    for (FieldSpec &f : d.fields)
        if (f.name == QLatin1String("EditTIP"))
            f.defaultValue = QStringLiteral("Jurídica");
    d.firstField = QStringLiteral("EditNOM");

    d.deleteGuards = {{QStringLiteral("CONS"), {}}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");

    d.alterLogText = QStringLiteral("Alterando registro");
    d.printLogText = QStringLiteral("Imprimido registro");
    d.reportFormName = QStringLiteral("FCLI_I");
    d.reportCaption = QStringLiteral("Relatório de {DES_S}");
    d.reportTitle = QStringLiteral("Listagem de {DES_S}");
    d.reportColumns = TFCLI_I::SummaryColumns();
    return d;
}

namespace {
PersonSearch clinicSearch()
{
    PersonSearch s;
    s.reportConfigForm = QStringLiteral("FCLI_C");
    s.dateItem = 3;
    s.dateAlwaysOrdered = true;
    s.cityItem = 6;
    s.unknownCityOpensPicker = true;
    s.cityPrefix = QString();
    return s;
}
} // namespace

TFCLI_P::TFCLI_P(QWidget *parent)
    : PersonRegisterForm(Describe(), clinicSearch(), parent)
{
}

bool TFCLI_P::DuplicateFound(bool inserting, const QString &key)
{
    // An alteration may not take another clinic's typed document either.
    return DuplicateOfNameOrDocument(inserting, key, true);
}

QString TFCLI_P::PickedKey(bool byDoubleClick) const
{
    // Enter in the search box hands back the code whatever the report
    // configuration's order; only a double click may hand back the name.
    return byDoubleClick ? PersonRegisterForm::PickedKey(true) : CurrentKey();
}

void TFCLI_P::ConfigureReport(ListReport &report) const
{
    report.Page = TFCLI_I::MOD_01({}).Page;
}
