#pragma once
// The slip print configuration: slips, carnets, labels and the three slip
// lists of member billing, for a member range, an account range, a period and
// the movement folders chosen (or excluded); the lists also as a spreadsheet.
#include "app/report_config_form.h"
#include "billing/engine/slip_print_statements.h"

class FolderList;
class QCheckBox;

class TFBOL_ASS_C : public ReportConfigForm {
    Q_OBJECT
public:
    explicit TFBOL_ASS_C(QWidget *parent = nullptr);

    static ReportConfigDescription Describe();

    FolderList *Folders = nullptr; // G_SEL, B_BUSCAR, B_TODOS, B_REMOVER, CB_ECX
    QCheckBox *CB_BAI = nullptr;
    QCheckBox *CB_LOGR = nullptr;

    // What the screen holds, as the statements read it.
    SlipPrintSelection Selection() const;
    // The totals statement of the last run (QAUX of the report form).
    QString LastTotalsStatement() const { return m_totals; }

public slots:
    void RG_ORDClick() override;
    void RG_TIPClick();
    void CB_BAIClick();
    void CB_LOGRClick();

protected:
    QStringList StatementLines() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    QList<SheetColumn> SheetColumns() const override;
    void PreviewReport() override;
    bool CheckRanges() override;

private:
    mutable QString m_totals;
};
