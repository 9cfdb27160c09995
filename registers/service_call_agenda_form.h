#pragma once
// The service-call agenda: the calls counterparties of the general register
// make to the office, who asked and when, how urgent, who handles them, when
// they are scheduled, their state and how they were resolved.
//
// Beyond the template the list is filtered by a period (of the call or of the
// schedule), a state and an urgency, a link shows the counterparty's contact
// data, and one counterparty cannot have two calls at the same date and time.
#include "app/maintenance_form.h"

class LookupPair;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTimeEdit;
class TickedDateTimeEdit;

class TFCADGER_AGD_P : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TFCADGER_AGD_P(QWidget *parent = nullptr);

    static RegisterDescription Describe();

    // The counterparty: EditID_CADGER, EditCADGERNOM and SB_CADGER.
    LookupPair *CADGER = nullptr;
    QTimeEdit *EditHOR_C = nullptr;
    TickedDateTimeEdit *EditDAT_A = nullptr;
    TickedDateTimeEdit *EditHOR_A = nullptr;

    // Filters of the search group.
    QCheckBox *CB_PER = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;
    QRadioButton *RB_CHAMADO = nullptr;
    QRadioButton *RB_AGENDA = nullptr;
    QComboBox *CB_STATUS = nullptr;
    QComboBox *CB_URG = nullptr;
    QLabel *LabelVERCONTATO = nullptr;

    // The list statement of the current search and filters, two lines
    // (the period is taken as given, even when inverted).
    QString SearchStatement() const { return ListQuery(); }

public slots:
    void FormShow() override;
    void B_ALTERARClick() override;
    void B_CANCELARClick() override;
    void CB_PERClick();
    // Shows the contact data of the counterparty of the call shown.
    void LabelVERCONTATOClick();

protected:
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override;
    // An inverted period is refused before any search.
    bool SearchAllowed() override;
    void LoadRow(const QString &key) override;
    void NewRowDefaults() override;
    bool Validate() override;
    bool DuplicateFound(bool inserting, const QString &key) override;
    QString InsertStatement(const QString &key) const override;
    QString UpdateStatement(const QString &key) const override;
    void UpdateListRow(const QString &key) override;
    void PrintList() override;

private:
    void buildEditPage();
    void buildFilters();
    void ShowNewRowValues();
    QString CallDateSql() const;   // 'yyyy-mm-dd'
    QString CallTimeText() const;  // hh:mm:ss
    QString AgendaDateSql() const; // quoted, or Null
    QString AgendaTimeSql() const; // quoted, or Null
    void FocusOn(QWidget *w);
};
