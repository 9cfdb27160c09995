#pragma once
// What the registers of legal and natural persons share (the companies, the
// accounting firms, the partner clinics): the person-kind switch of labels
// and document mask, the document check on leaving it, the city block with
// the postal-code fill, the list whose "Nome" shows "name - fantasy name"
// (handed back by the picker instead of the code while the register's report
// configuration is open with its name order), and the search statements of
// the date and city columns, which compare one column and order by another.
#include "app/maintenance_form.h"
#include "app/report_config_form.h"
#include "common/report/list_report.h"

#include <array>

class CityBlock;
class PostalCodeFill;
class QGridLayout;
class QToolButton;

// The edit field of a person register's column ("EditNOM", "EditCNPJ", ...)
// with its caption, limit or mask and its place on the page; the company and
// the accounting-firm forms list the ones they hold.
FieldSpec PersonField(const QString &name);
// The list's "Nome" column: name, " - " and fantasy name.
inline const QString kPersonNameCell = QStringLiteral("NOM_FAN");

// The edit fields of a register of the person fields alone, in the table's
// order (the city code, after the postal code, is the city block's); a new
// row's person kind is `kind`.
QList<FieldSpec> PlainPersonFields(const QString &kind);
// The list of a register of the person fields alone (accounting firms,
// clinics): "Código", "Nome", "CNPJ / CPF", "Contato", "Telefone" and
// "Celular" with the given pixel widths.
QList<GridColumn> PersonGridColumns(const QString &keyColumn, const std::array<int, 6> &widths);
// Its search columns: code, person kind, name, registration date, document,
// telephone and city. Columns without a limit of their own keep the search
// box's last one.
QList<SearchItem> PersonSearchItems(const QString &keyColumn);

// How a person register's search columns are searched.
struct PersonSearch {
    QString reportConfigForm; // "FEMP_C": open in its name order, pickers return names
    QString reportConfigTable; // "EMP": any configuration ranging its names in name order
    int dateItem = -1; // "Data de Cadastro": a typed dd/mm/yyyy compared as yyyy-mm-dd
    bool dateAlwaysOrdered = false; // the date statements always end with the order line
    int cityItem = -1; // "Cidade": the city's name, ordered by the city code
    int regionalItem = -1; // "Regional": the regional's name, ordered by its code
    // Names of the city block's controls: "E_" gives EditE_ID_CID,
    // EditE_CIDNOM, EditE_CIDEST and SB_E_CID; "" EditID_CID, EditCIDNOM...
    QString cityPrefix = QStringLiteral("E_");
    // The date is read as a date: a whole date under "Inicio", whatever was
    // typed under "Qualquer"; a text that is no date abandons the search
    // (ConversionError) instead of looking for nothing.
    bool dateRead = false;

    // The list statement of a search in `item` of register `d`, two lines;
    // empty when the item is searched as the template searches it.
    QString Statement(const RegisterDescription &d, const SearchItem &item, const QString &typedText,
                      bool anywhere) const;
    // The search column was chosen: a date is searched once it is typed
    // whole, never figure by figure, so automatic search is off for it.
    void ColumnChosen(MaintenanceForm *form) const;
};

class PersonRegisterForm : public MaintenanceForm {
    Q_OBJECT
public:
    PersonRegisterForm(RegisterDescription description, PersonSearch search, QWidget *parent = nullptr);

    CityBlock *CID = nullptr; // Edit<prefix>ID_CID / Edit<prefix>CIDNOM / Edit<prefix>CIDEST / SB_<prefix>CID
    PostalCodeFill *CepFill = nullptr;
    QToolButton *SB_C_CEP = nullptr;

    void EditTIPChange();
    // Leaving the document: false when the user chose to correct it.
    bool EditCNPJExit();

public slots:
    void CB_FIELDChange() override;
    void MontarLista() override;

protected:
    // The rows under the template's fields: caption, the reference, an extra widget.
    void AddReferenceRow(const QString &caption, QWidget *widget, QWidget *extra = nullptr);
    QGridLayout *ReferenceLayout() const { return m_refs; }
    // Reads the row of `key` into the fields, the person kind first.
    // Returns the columns read, for the subclass's own controls.
    QHash<QString, QVariant> ReadRow(const QString &key, const QStringList &extraColumns);
    bool IsNaturalPerson() const;
    // The duplicate test: another row with the same name, or with the same
    // document when one was typed (rows without a document are told apart by
    // their names); an alteration looks at the document only when
    // `documentOnAlteration`. True after the refusal naming the row found.
    bool DuplicateOfNameOrDocument(bool inserting, const QString &key, bool documentOnAlteration);

    // A register of the person fields alone (the accounting firms, the
    // clinics): the row read through ReadRow, an empty list showing a new
    // row's defaults, and the statements of the fields in the table's order
    // with the city code after the postal code; the registration date is
    // written by the insert only.
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    // The name, the person kind and the city, in this order.
    bool Validate() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;

    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    void UpdateListRow(const QString &key) override;
    QString PickedKey(bool byDoubleClick) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PersonSearch m_search;
    QGridLayout *m_refs = nullptr;
    int m_lastSearchLength = 0;
    bool m_askingDocument = false;
};
