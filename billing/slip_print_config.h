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
    // The company slip and guide configurations are this form with their own
    // description, statements, payer range and layouts.
    TFBOL_ASS_C(ReportConfigDescription description, QWidget *parent);
    // The statements of the chosen kind.
    virtual SlipPrintStatements PrintStatements() const;
    // The chosen kind is one of the three lists (the spreadsheet's), or the
    // received one (the only one ordered by settlement date).
    virtual bool ListKind() const;
    virtual bool ReceivedKind() const;
    // The payer range ("ASS"), its check's message, its spreadsheet column
    // and the spreadsheet's title.
    virtual QString PayerRange() const;
    virtual QString PayerGreaterMessage() const;
    virtual SheetColumn PayerSheetColumn() const;
    virtual QString SheetListTitle() const;

    QStringList StatementLines() const override;
    SheetShape SpreadsheetShape(RowSource *rows) const override;
    QList<SheetColumn> SheetColumns() const override;
    void PreviewReport() override;
    bool CheckRanges() override;

private:
    void buildChoices();

    mutable QString m_totals;
};
