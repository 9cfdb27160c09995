#pragma once
// The member report configuration: summary, detailed and label lists of the
// members chosen by code, name or registration number, company, activity,
// membership flags and an admission period or a birthday selection; or the
// same members in a spreadsheet, or their membership-card sheet.
#include "app/report_config_form.h"

class QCheckBox;

class TFASS_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFASS_C(QWidget *parent = nullptr);

    static ReportConfigDescription Describe();

    QCheckBox *CB_END = nullptr;
    QCheckBox *CB_NASC = nullptr;
    QCheckBox *CB_DNASC = nullptr;
    QCheckBox *CB_DEP = nullptr;
    QCheckBox *CB_EXPCART = nullptr;
    QCheckBox *CB_ODOC = nullptr;

    // The column the order sorts by: "ASS.ID_ASS", "ASS.NOM" or "ASS.MAT".
    QString OrderColumn() const;
    // The statement of the membership-card sheet.
    QString CardStatement() const;
    // The statement of the last card sheet.
    QString LastCardStatement() const { return m_lastCardStatement; }

    QString SheetTitle() const override;

public slots:
    void RG_TIPClick();

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    void PreviewReport() override;
    std::optional<bool> OwnOutput() override;
    QString OpenRangePicker(const QString &formClass, int tag = 2) override;

private:
    QString flagPiece() const;
    QString admissionPiece() const;
    QString companyPiece() const;
    QString activityPiece() const;
    QString memberPiece() const;
    QString birthdayPiece() const;
    bool exportCards();

    QString m_lastCardStatement;
};
