#pragma once
// The configuration of the consultation reports: the consultations of a
// period, narrowed by ranges of consultations, members, companies and
// clinics, printed as guides ("Ficha") or as a list ("Listagem"), or written
// into a spreadsheet.
#include "app/report_config_form.h"

class TFCONS_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFCONS_C(QWidget *parent = nullptr);
    static ReportConfigDescription Describe();

    QStringList Statement() const { return StatementLines(); }
    // The range conditions M, C, K, E and P, one after the other.
    QString Conditions() const;

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    QString SheetTitle() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    void PreviewReport() override;
    bool CheckRanges() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString OrderColumn() const;
    QString Between(const QString &column, const QString &start, const QString &end) const;
};
