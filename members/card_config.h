#pragma once
// The membership card configuration: the members chosen by code or name,
// company, membership options and admission period get a card of the chosen
// model, with the expedition date and validity printed on every card and,
// for some models, one named dependant; or the same selection goes into the
// card sheet.
#include "app/report_config_form.h"
#include "members/card_validity_edits.h"
#include "members/membership_card_report.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

class TFASS_C1 : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFASS_C1(QWidget *parent = nullptr);

    static ReportConfigDescription Describe();

    QDateEdit *EditDAT_E = nullptr;
    QComboBox *EditMES = nullptr;
    QComboBox *EditANO = nullptr;
    QCheckBox *CB_DEP = nullptr;
    QLineEdit *EditDEP = nullptr;
    QLineEdit *EditDEPNOM = nullptr;
    QCheckBox *CB_PRINT = nullptr;
    QCheckBox *CB_ASS = nullptr;
    QRadioButton *RB_A = nullptr;
    QRadioButton *RB_P = nullptr;
    QCheckBox *CB_LOGO2 = nullptr;

    // The card case the choices on screen print.
    CardCase ChosenCase() const;
    // The validity printed on the cards: month " / " year.
    QString Validity() const;
    // The preparation of the last preview.
    const CardPreparation &LastPreparation() const { return m_lastPreparation; }

public slots:
    void FormShow() override;
    void RG_TIPClick();
    void CB_DEPClick();
    void CB_ASSClick();
    void EditDEPExit();
    void EditDEPNOMExit();

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    void PreviewReport() override;
    QString OpenRangePicker(const QString &formClass, int tag = 2) override;

private:
    // The start member's key, which the dependant belongs to.
    QString startMember() const;
    QString conditions() const;
    // Whether a dependant number was chosen ("01" and above).
    bool dependantNumberChosen() const;
    // The dependant picker: the member form listing dependants; the code chosen or empty.
    QString pickDependant();
    void lookUpDependantName();

    CardPreparation m_lastPreparation;
    CardValidityEdits m_validity;
};
