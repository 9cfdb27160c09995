#pragma once
// The period closing reports: members joined in the period with their
// union, club and self-employment flags and seven totals, the withdrawals of
// the period, the members joined with their phones, and the 33 counts of the
// period per company and for the whole union.
#include "app/report_config_form.h"

#include "members/member_report.h"

class TFASS_C2 : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFASS_C2(QWidget *parent = nullptr);

    static ReportConfigDescription Describe();

    // The column the order sorts by: "ASS.ID_ASS" or "ASS.NOM".
    QString OrderColumn() const;
    // The seven totals of the first kind, in one statement.
    QString TotalsStatement() const;
    // Reads the seven totals.
    ClosingTotals Totals() const;
    // The texts of the list headers: "De 01/05/2024 Até 31/05/2024" and the ranges.
    ClosingHeader HeaderTexts() const;

public slots:
    void RG_TIPClick();
    void FormShow() override;

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    QString SheetTitle() const override;
    void PreviewReport() override;
    QString OpenRangePicker(const QString &formClass, int tag = 2) override;

private:
    QString optionPiece() const;
    QString companyPiece() const;
    QString memberPiece() const;
    QString kindTitle() const;
};
