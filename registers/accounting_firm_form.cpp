#include "registers/accounting_firm_form.h"

#include "app/data_module.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/widgets/city_block.h"
#include "common/widgets/message_service.h"
#include "registers/accounting_firm_report.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

RegisterDescription TFCTB_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FCTB_P");
    d.formKey = QStringLiteral("FCTB");
    d.caption = QStringLiteral("Manutenção de Contabilidades");

    d.table = QStringLiteral("CTB");
    d.keyColumn = QStringLiteral("ID_CTB");
    d.keyWidth = 5;
    d.fullRangeTest = true;

    d.gridColumns = {
        {QStringLiteral("Código"), 55, QStringLiteral("ID_CTB")},
        {QStringLiteral("Nome"), 330, kPersonNameCell},
        {QStringLiteral("CNPJ / CPF"), 110, QStringLiteral("CNPJ")},
        {QStringLiteral("Contato"), 140, QStringLiteral("CON")},
        {QStringLiteral("Telefone"), 95, QStringLiteral("TEL"), FieldFormat::with(&PersonPhoneCell)},
        {QStringLiteral("Celular"), 95, QStringLiteral("CEL"), FieldFormat::with(&PersonPhoneCell)},
    };
    // Columns without a limit of their own keep the search box's last one.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_CTB"), QStringLiteral("99999;0;_")},
        {QStringLiteral("Pessoa Física/Jurídica"), QStringLiteral("TIP"), {}, 50},
        {QStringLiteral("Nome"), QStringLiteral("NOM")},
        {QStringLiteral("Data de Cadastro"), QStringLiteral("DAT_C"), QStringLiteral("99/99/9999;1;_"), 0, true},
        {QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ")},
        {QStringLiteral("Telefone"), QStringLiteral("TEL"), {}, 15},
        {QStringLiteral("Cidade"), QStringLiteral("ID_CID")},
    };
    d.plainSelect = QStringLiteral("Select * From CTB");
    d.filteredOpening = QStringLiteral("Select * From CTB Where (");

    for (const QString &name :
         {QStringLiteral("EditTIP"), QStringLiteral("EditNOM"), QStringLiteral("EditFAN"), QStringLiteral("EditDAT_C"),
          QStringLiteral("EditCNPJ"), QStringLiteral("EditIE"), QStringLiteral("EditIM"), QStringLiteral("EditSITE"),
          QStringLiteral("EditE_MAIL"), QStringLiteral("EditCON"), QStringLiteral("EditMAIL"), QStringLiteral("EditCEL"),
          QStringLiteral("EditTEL"), QStringLiteral("EditFAX"), QStringLiteral("EditCEP"), QStringLiteral("EditBAI"),
          QStringLiteral("EditLOGR"), QStringLiteral("EditNUM"), QStringLiteral("EditCMP"), QStringLiteral("EditOBS")})
        d.fields << PersonField(name);
    for (FieldSpec &f : d.fields)
        if (f.name == QLatin1String("EditTIP"))
            f.defaultValue = QStringLiteral("Física");
    d.firstField = QStringLiteral("EditNOM");

    d.deleteGuards = {{QStringLiteral("EMP"), QStringLiteral("ID_CTB")}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");

    d.insertLogText = QStringLiteral("Incluindo registro");
    d.printLogText = QStringLiteral("Imprimindo registro");
    d.reportFormName = QStringLiteral("FCTB_I");
    d.reportCaption = QStringLiteral("Relatório de {DES_S}");
    d.reportTitle = QStringLiteral("Listagem de {DES_S}");
    d.reportColumns = TFCTB_I::SummaryColumns();
    return d;
}

namespace {
PersonSearch firmSearch()
{
    PersonSearch s;
    s.reportConfigForm = QStringLiteral("FCTB_C");
    s.dateItem = 3;
    s.dateAlwaysOrdered = true;
    s.cityItem = 6;
    s.unknownCityOpensPicker = true;
    return s;
}
} // namespace

TFCTB_P::TFCTB_P(QWidget *parent)
    : PersonRegisterForm(Describe(), firmSearch(), parent)
{
}

void TFCTB_P::ConfigureReport(ListReport &report) const
{
    // The firm's list prints as its summary layout, with its wider side margins.
    report.Page = TFCTB_I::MOD_01({}).Page;
}

QString TFCTB_P::RefusalRecordId(const QString &right) const
{
    // A refused deletion names the firm last taken for editing or inserting.
    if (right == QLatin1String("EXC"))
        return RememberedKey();
    return MaintenanceForm::RefusalRecordId(right);
}

void TFCTB_P::LoadRow(const QString &key)
{
    if (key.isEmpty()) {
        MaintenanceForm::LoadRow(key);
        ComboField(QStringLiteral("EditTIP"))->setCurrentIndex(0);
        CID->Clear();
        EditTIPChange();
        return;
    }
    PersonRegisterForm::LoadRow(key);
}

bool TFCTB_P::DuplicateFound(bool inserting, const QString &key)
{
    return DuplicateOfNameOrDocument(inserting, key, false);
}
