/*
 * Sets up the register of accounting firms on the shared person register form. Describe() and
 * firmSearch() supply the settings that the constructor passes to the base. The overrides change
 * only the steps where firms differ, such as the blank record and the key named in a refusal.
 */
#include "registers/accounting_firm_form.h"

#include "common/widgets/city_block.h"
#include "registers/accounting_firm_report.h"

#include <QComboBox>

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

    d.gridColumns = PersonGridColumns(QStringLiteral("ID_CTB"), {55, 330, 110, 140, 95, 95});
    d.searchItems = PersonSearchItems(QStringLiteral("ID_CTB"));
    d.plainSelect = QStringLiteral("Select * From CTB");
    d.filteredOpening = QStringLiteral("Select * From CTB Where (");

    d.fields = PlainPersonFields(QStringLiteral("Física"));
    d.firstField = QStringLiteral("EditNOM");

    // Companies hold their firm's code in EMP.ID_CTB, so a firm still in use there is guarded
    // against deletion.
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
    // This number and cityItem must follow the order of the items from PersonSearchItems().
    s.dateItem = 3;
    s.dateAlwaysOrdered = true;
    s.cityItem = 6;
    return s;
}
} // namespace

TFCTB_P::TFCTB_P(QWidget *parent)
    : PersonRegisterForm(Describe(), firmSearch(), parent)
{
}

// The empty decoration does no harm, as only the page is taken from the result.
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
    // A blank record skips the person form's loading and goes straight to the maintenance form's.
    // EditTIPChange() is called by hand, after the index is set, because Qt signals no change when
    // the index was already 0.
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
