#pragma once
// The configuration of the CAT reports: the list of the CATs of a period and
// a range of companies, or their count per company, previewed or written into
// a spreadsheet. The period applies to the issue date or to the event date.
#include "app/report_config_form.h"

class QRadioButton;

class TFCAT_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFCAT_C(QWidget *parent = nullptr);
    static ReportConfigDescription Describe();

    // "Seleção de Data ": the issue date (default) or the event date.
    QRadioButton *R_DAT = nullptr;
    QRadioButton *R_DAT2 = nullptr;

    QStringList Statement() const { return StatementLines(); }

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    QString SheetTitle() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    void PreviewReport() override;

private:
    QString DateColumn() const;
    QString DateClause() const;
};
