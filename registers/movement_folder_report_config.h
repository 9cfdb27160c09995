#pragma once
// The movement-folder report configuration: folders by code or name, in a
// summary, a full record per folder, or address labels; the labels can also
// fill a page with thirty copies of one folder's label.
#include "app/report_config_form.h"

class TFPMV_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFPMV_C(QWidget *parent = nullptr);

    static ReportConfigDescription Describe();

    QCheckBox *CB_Repli = nullptr;
    QLineEdit *EditPMV_I = nullptr;
    QLineEdit *EditPMV_F = nullptr;

    // The column the order group sorts by.
    QString OrderColumn() const;
    // The range check: false after "Pasta de Movimentação inicial maior que a final!".
    bool VerPMV();

public slots:
    void FormShow() override;
    void CB_RepliClick();
    void EditPMV_IExit() { RangeExit(EditPMV_I); }
    void EditPMV_FExit() { RangeExit(EditPMV_F); }

protected:
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    void PreviewReport() override;
    bool CheckRanges() override;

private:
    // The spreadsheet is offered for the summary and the full record only.
    void excelFollowsKind();
};
