#pragma once
// The general register: every counterparty of the union (customers,
// suppliers, partners, employees and others), a natural person or a legal
// entity, with a delivery/correspondence address and a billing address. Its
// key names the counterparty of postings, fixed costs, members and service
// calls, so the form is also the register's picker.
//
// The form departs from the template where the register does: the groups a
// counterparty belongs to are tick boxes that the parameters row enables, the
// birth date is optional, each address is a city block with the postal-code
// fill, the list statement is spelt with the table name and refuses a typed
// registration date that is no date, every refusal row carries operation "1",
// and the printed list is the register's own.
#include "app/maintenance_form.h"
#include "common/widgets/ticked_date_time_edit.h"

class CityBlock;
class PostalCodeFill;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSqlRecord;
class QToolButton;

// One address of a counterparty. `prefix` is "E_" for the delivery block and
// "C_" for the billing block; the controls are named after their columns
// (EditE_CON, EditC_CEP, SB_E_CEP, ...).
struct AddressBlock {
    QString prefix;
    QGroupBox *Box = nullptr;
    QLineEdit *CON = nullptr;
    QLineEdit *CEL = nullptr;
    QLineEdit *TEL = nullptr;
    QLineEdit *TEL_R = nullptr;
    QLineEdit *FAX = nullptr;
    QLineEdit *FAX_R = nullptr;
    QLineEdit *MAIL = nullptr;
    QLineEdit *CEP = nullptr;
    QToolButton *SB_CEP = nullptr;
    QLineEdit *LGR = nullptr;
    QLineEdit *NUM = nullptr;
    QLineEdit *CMP = nullptr;
    QLineEdit *BAI = nullptr;
    CityBlock *CID = nullptr;
    PostalCodeFill *Fill = nullptr;

    // Columns of the block in table order, without the prefix.
    static const QStringList &Columns();
    // The stored value of column `column` ("CEL", "ID_CID") of this block.
    QString Value(const QString &column) const;
    void SetValue(const QString &column, const QString &value);
    // Empties every field, the city block's state included.
    void Clear();
};

class TFCADGER_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFCADGER_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    // Groups of the counterparty (" Cadastro Referente a "), "1".."5" in this order.
    QGroupBox *GB_REF = nullptr;
    QCheckBox *CB_CLI = nullptr;
    QCheckBox *CB_FRN = nullptr;
    QCheckBox *CB_PAR = nullptr;
    QCheckBox *CB_FUN = nullptr;
    QCheckBox *CB_OUT = nullptr;
    TickedDateTimeEdit *EditDAT_N = nullptr;
    QLabel *LabelNOM = nullptr;
    QLabel *LabelFAN = nullptr;
    QLabel *LabelCNPJ = nullptr;
    QLabel *LabelIE = nullptr;
    QLabel *LabelIM = nullptr;
    AddressBlock E; // delivery / correspondence
    AddressBlock C; // billing

    // The ticked groups as digits in ascending order ("" when none is ticked).
    QString REF() const;
    // Month and day of the birth date ("0305" for 5 March); empty when unticked.
    QString MESDIA() const;
    // The list statement of the current search, two lines.
    QString SearchStatement() const { return ListQuery(); }
    // A typed registration date ("05/03/2024") as the column holds it
    // ("2024-03-05"); empty for a date not typed in full. Throws
    // ConversionError for a complete text that is no date.
    static QString RegistrationDateForSearch(const QString &typed);

public slots:
    void FormShow() override;
    void B_ALTERARClick() override;
    // Person kind: labels and the document mask.
    void EditTIPClick();
    // Asks whether to keep a CPF or CNPJ that fails its check.
    void EditCNPJExit();
    // Ctrl+T: the telephone into the fax (each block), the delivery block into the billing block.
    void EditE_FAXKeyPress();
    void EditC_FAXKeyPress();
    void EditC_CONKeyPress();

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    void UpdateListRow(const QString &key) override;
    void PrintList() override;
    bool FormKeyPress(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEditPage();
    void buildAddressBlock(AddressBlock &block, const QString &title);
    // A new row's values, without moving the focus.
    void ShowNewRowValues();
    // The values of the row's columns in table order, as SQL literals.
    QList<QPair<QString, QString>> ColumnValues() const;
    void Focus(QWidget *w);
};
