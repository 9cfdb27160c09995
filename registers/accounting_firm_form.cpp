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
    ReadRow(key, {});
}

void TFCTB_P::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    CID->Clear();
    EditTIPChange();
}

bool TFCTB_P::Validate()
{
    if (FieldValue(QStringLiteral("EditNOM")).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum") + TIP + QLatin1Char(' ') + DES_S + QStringLiteral("! Favor verificar."));
        FocusField(QStringLiteral("EditNOM"));
        return false;
    }
    if (CID->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhuma CIDADE informada! Favor verificar."));
        PC_CAD->setCurrentWidget(TS_CAD);
        CID->CodeEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TFCTB_P::DuplicateFound(bool inserting, const QString &key)
{
    const QString name = FieldValue(QStringLiteral("EditNOM"));
    const QString document = FieldValue(QStringLiteral("EditCNPJ")).trimmed();
    QString sql;
    if (inserting) {
        // The same name, or the same document when one was typed: firms
        // without a document are told apart by their names.
        sql = QStringLiteral("Select * From CTB Where (NOM = ") + SqlQuote(name);
        if (!document.isEmpty())
            sql += QStringLiteral(" OR CNPJ=") + SqlQuote(document);
        sql += QStringLiteral(")");
    } else {
        sql = QStringLiteral("Select * From CTB where (NOM = ") + SqlQuote(name) + QStringLiteral(") and (ID_CTB <> ")
              + SqlQuote(key) + QStringLiteral(")");
    }
    DataQuery &q = FDados->QAUX;
    q.Open(sql);
    if (q.Eof()) {
        q.Close();
        return false;
    }
    const QString found = q.Text(QStringLiteral("ID_CTB"));
    q.Close();
    ShowWarning(inserting ? DES_S + QStringLiteral(" já cadastrad") + TIP + QStringLiteral(" com o Código [ '") + found
                                + QStringLiteral("' ]! Favor verificar.")
                          : DES_S + QStringLiteral(" já cadastrada com o Código [ '") + found
                                + QStringLiteral("' ]! Favor verificar."));
    FocusField(QStringLiteral("EditNOM"));
    return true;
}

QString TFCTB_P::InsertStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return FieldSql(QString::fromLatin1(field)); };
    const QStringList values = {
        SqlQuote(key),   v("EditTIP"),    v("EditNOM"), v("EditFAN"),  v("EditDAT_C"), v("EditCNPJ"),
        v("EditIE"),     v("EditIM"),     v("EditSITE"), v("EditE_MAIL"), v("EditCON"), v("EditMAIL"),
        v("EditCEL"),    v("EditTEL"),    v("EditFAX"), v("EditCEP"),  SqlQuote(CID->Code()), v("EditBAI"),
        v("EditLOGR"),   v("EditNUM"),    v("EditCMP"), v("EditOBS"),
    };
    return QStringLiteral("Insert Into CTB Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString TFCTB_P::UpdateStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return FieldSql(QString::fromLatin1(field)); };
    return QStringLiteral("Update CTB Set NOM=") + v("EditNOM") + QStringLiteral(", TIP=") + v("EditTIP")
           + QStringLiteral(", FAN=") + v("EditFAN") + QStringLiteral(", CNPJ=") + v("EditCNPJ")
           + QStringLiteral(", IE=") + v("EditIE") + QStringLiteral(", IM=") + v("EditIM") + QStringLiteral(", SITE=")
           + v("EditSITE") + QStringLiteral(", E_MAIL=") + v("EditE_MAIL") + QStringLiteral(", CON=") + v("EditCON")
           + QStringLiteral(", MAIL=") + v("EditMAIL") + QStringLiteral(", CEL=") + v("EditCEL")
           + QStringLiteral(", TEL=") + v("EditTEL") + QStringLiteral(", FAX=") + v("EditFAX")
           + QStringLiteral(", CEP=") + v("EditCEP") + QStringLiteral(", ID_CID=") + SqlQuote(CID->Code())
           + QStringLiteral(", BAI=") + v("EditBAI") + QStringLiteral(", LOGR=") + v("EditLOGR")
           + QStringLiteral(", NUM=") + v("EditNUM") + QStringLiteral(", CMP=") + v("EditCMP")
           + QStringLiteral(", OBS=") + v("EditOBS") + QStringLiteral(" Where ID_CTB=") + SqlQuote(key);
}
