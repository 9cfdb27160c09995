#pragma once
// The collections closing's configuration: a period, the movement folders
// (or every folder but them), the documents' situation and the grouping, per
// account or per billing type. The two ranges swap their meaning with the
// grouping: the first is the grouping's own key, the second the other one.
#include "app/report_config_form.h"
#include "finance_reports/engine/collections_closing.h"

class FolderList;

class TFFECHPLC_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFFECHPLC_C(QWidget *parent = nullptr);
    static ReportConfigDescription Describe();

    FolderList *Folders = nullptr;
    // " Fechamento por ": "Plano de Contas", "Tipo de Cobrança".
    TRadioGroup *RG_REL = nullptr;

    CollectionsClosingRequest Request() const;
    QStringList Statement() const { return StatementLines(); }
    // Applies the grouping to the two ranges: captions, masks and defaults.
    void RG_RELClick();

protected:
    bool CheckRanges() override;
    QStringList StatementLines() const override;
    QList<SheetColumn> SheetColumns() const override;
    QString SheetTitle() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    void PreviewReport() override;
    QString OpenRangePicker(const QString &formClass, int tag) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool PerAccount() const;
};
