#pragma once
// The report-configuration form: ranges of codes or names, optional filters
// and a period, an order and a report kind, then a preview of the chosen
// layout or the same rows written into a spreadsheet. About thirty report
// forms of the program are instances of this one class.
//
// How an instance describes its report
// ------------------------------------
// The constructor fills a ReportConfigDescription and hands it to the base:
//   - names: formName ("FEMP_C", shown in `Tela`), reportFormName ("FEMP_I",
//     shown in `Tela` while a preview is up), the caption, and the access-log
//     row every run ends with (logForm "FEMP_P", logText);
//   - the items of `RG_TIP` (kinds) and `RG_ORD` (orders) with their columns;
//   - the ranges, in screen order: each a pair of edits "Edit" + name + "_I" /
//     "_F" over a key of `width` digits, with the picker form that opens when
//     an edit is left empty, the subject of its "inicial maior que a final"
//     check (none when empty; checks run in this order) and the code column
//     of its condition. The first range is the main one: its bounds go into
//     the subtitle and the spreadsheet title;
//   - optionally `nameRange`: the order item that turns the main range into a
//     range of names, with the table and columns its bounds are matched on;
//   - filter combos and the period, when the report has them.
// The instance then overrides three things: StatementLines (the statement of
// the chosen kind, built with RangeCondition and the instance's own SQL
// pieces), SheetColumns (the spreadsheet columns of the chosen kind; none
// writes the title row only) and PreviewReport (lays the chosen layout out
// from FDados->QAUX, decorated with Decoration(), and previews it).
//
// Ranges
// ------
// A code range is padded with zeros when left, and a range left empty opens
// its register's form in picker mode; a cancelled pick puts the default bound
// back (all zeros / all nines). The main range of a form with a name order
// follows the order: under the code order as any code range, under any other
// order typed text stays as typed and a cancelled pick leaves the edit empty.
// Default bounds on both ends give no condition at all.
//
// Name ranges are compared on the name itself, not on the text the user saw:
// a bound picked from the register's list ("NOME - FANTASIA") is looked up to
// find which part is the name (a name may itself hold " - "), the start bound
// is compared with >=, and the end bound with <= or as a prefix, so the end
// bound "M" takes in "MARIA" and a company picked as both bounds is listed.
// The typed "%" and "_" match themselves. The bounds still appear as the user
// typed or picked them in the subtitle and the spreadsheet title.
//
// A run
// -----
// Imprimir checks the ranges and the period (stop icon, focus on the start
// edit), puts the statement into QAUX, then either writes the spreadsheet
// (row 1 the title, row 2 the column titles, data from row 3, codes as text)
// or opens QAUX, previews the layout and closes QAUX. A statement that finds
// no row gives "Não é Possivel Imprimir!" instead of an empty page or sheet. Both end with `Tela`
// back on the form and the access-log row (record "QJX", operation "3").
// Database failures are shown in an error box and end the run.
#include <QDate>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/report/page_frame.h"
#include "common/report/spreadsheet_export.h"
#include "common/widgets/folder_list.h"
#include "common/widgets/radio_group.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// One range of codes: the edits "Edit" + name + "_I" and "Edit" + name + "_F".
struct ReportRange {
    QString name;        // "EMP"
    QString title;       // frame title: "Seleção de Empresas"
    QString subject;     // "Empresa": the check's message; empty: the range is not checked
    int width = 5;       // digits of the referenced key: mask "99999;0;_", bounds "00000"/"99999"
    QString pickerForm;  // maintenance form opened in picker mode when an edit is left empty ("TFEMP_P")
    QString column;      // code column of RangeCondition ("EMP.ID_EMP")
    // Account numbers and the like are padded with zeros on the right
    // ("0102" gives "01020000000"); codes on the left.
    bool padRight = false;
    // The edits' mask when it is not `width` nines ("99.99.99.99.999;0;_"
    // shows an account number with its dots; the bound stays the digits).
    QString mask;
    // The `Tag` the picker opens with: 2 returns the register's key; some
    // registers answer other tags with another column (the chart of
    // accounts: 2 the account number `CNT`, 3 `ID_PLC`).
    int pickerTag = 2;
    // A bound left empty whose pick was cancelled stays empty instead of
    // taking its default back.
    bool keepEmptyAfterCancel = false;
};

// How the order turns the main range into a range of names.
struct NameRangeSpec {
    int orderIndex = 1;   // the `RG_ORD` item ("Nome")
    QString column;       // compared in the condition ("EMP.NOM")
    QString table;        // where a picked text is looked up ("EMP")
    QString nameColumn;   // the name in that table ("NOM")
    QString pickedText;   // SQL of the text the picker hands back under this order
                          // ("Concat(NOM, ' - ', FAN)"); empty: pickers return plain names
    int maxLength = 60;
    QString startBound = QStringLiteral("A");
    QString endBound = QStringLiteral("Z");
};

// A drop-down filter ("Status:" "Ativo", "Inativo", "Todos").
struct ReportFilter {
    QString name;        // "EditSTATUS"
    QString label;       // "Status:"
    QStringList items;
    QString start;       // item chosen at start ("Todos")
};

struct ReportConfigDescription {
    QString formName;        // "FEMP_C"
    QString reportFormName;  // "FEMP_I"
    QString caption;         // "Configuração de Relatórios de Empresas"
    QString reportCaption;   // the preview's caption: "Relatório de Empresas"
    QString logForm;         // access-log form column of every run ("FEMP_P")
    QString logText;         // "Imprimindo Relatorio de Empresas"
    QString listTitle;       // start of the spreadsheet title ("Listagem de Empresas")
    QString logRecord = QStringLiteral("QJX"); // record column of the run's access-log row
    bool printShortcut = true;              // Ctrl+I runs Imprimir
    bool cancelShortcut = false;            // Ctrl+R runs Cancelar
    bool copyStartShortcut = false;         // Ctrl+T in the main range's start edit copies it to the end

    QStringList kinds;       // `RG_TIP` " Tipo de Relatório "
    int kindColumns = 1;
    QStringList orders;      // `RG_ORD`
    int orderColumns = 1;
    QString orderTitle = QStringLiteral(" Ordem dos Registros ");

    QList<ReportRange> ranges;            // the first one is the main range
    std::optional<NameRangeSpec> nameRange;
    QList<ReportFilter> filters;
    bool period = false;                  // `EditDAT_I`, `EditDAT_F`, set to the current month
    QString periodTitle = QStringLiteral("Período");
    QString periodStartLabel = QStringLiteral("De");   // beside the start date
    QString periodEndLabel = QStringLiteral("até");    // beside the end date
    QString periodMessage;                // an inverted period's message; empty: the common one
    // The layouts' logo comes from the logo file (AppState().ReportLogoPath)
    // instead of the parameters row's stored picture.
    bool logoFromFile = false;
};

class ReportConfigForm : public QDialog {
    Q_OBJECT
public:
    explicit ReportConfigForm(ReportConfigDescription description, QWidget *parent = nullptr);
    ~ReportConfigForm() override;

    const ReportConfigDescription &Description() const { return m_d; }

    TRadioGroup *RG_TIP = nullptr;
    TRadioGroup *RG_ORD = nullptr;
    QCheckBox *CB_Excel = nullptr;
    QDateEdit *EditDAT_I = nullptr;
    QDateEdit *EditDAT_F = nullptr;
    QPushButton *B_IMPRIMIR = nullptr;
    QPushButton *B_CANCELAR = nullptr;

    QLineEdit *StartEdit(const QString &range) const;
    QLineEdit *EndEdit(const QString &range) const;
    QComboBox *Filter(const QString &name) const;
    QString FilterText(const QString &name) const;

    // The bounds as on screen.
    QString StartBound(const QString &range) const;
    QString EndBound(const QString &range) const;
    // Both bounds at their defaults ("00000"/"99999", or "A"/"Z" in a name range).
    bool AtDefaults(const QString &range) const;
    // The main range is a range of names (the order is the name order).
    bool NameOrder() const;
    QString MainRange() const;

    // The condition of a range, empty at its defaults: the code range
    // "(col >= 'a') and (col <= 'b')" on the range's column, or, for the main
    // range under the name order, the name range on the names the bounds stand for.
    QString RangeCondition(const QString &range) const;
    // Gives range `name` another key (its width, mask, picker and frame
    // title; the name stays): both edits take the new mask and their default
    // bounds, and what was typed is dropped. A form whose ranges change their
    // meaning with a choice (accounts or billing types) calls it.
    void ReshapeRange(const QString &name, const ReportRange &spec);
    // The name a bound stands for: a text picked from the register's list
    // ("NOME - FANTASIA") gives the name part; anything else is a typed name.
    QString NameOfBound(const QString &bound) const;

    // Subtitle of a decorated layout: De "start" até "end" of the main range.
    QString Subtitle() const;
    // The spreadsheet's title: listTitle, "  -  De ", start, " até ", end.
    virtual QString SheetTitle() const;
    // Title, subtitle, footer and logo for a layout titled `title`.
    ReportDecoration Decoration(const QString &title) const;

    // The statement of the last run, as put into QAUX.
    QString LastStatement() const { return m_lastStatement; }

    // Whether a form named `formName` ("FEMP_C") is open with its name order:
    // pickers then hand back their list's name text instead of the code.
    static bool IsOpenInNameOrder(const QString &formName);
    // Whether any open form ranges names of `table` ("EMP") under its name order.
    static bool IsNameRangeOpenOn(const QString &table);
    // Where spreadsheets are written; empty: the user's spreadsheet folder.
    static void SetSpreadsheetFolder(const QString &folder);
    // The sheet "Exportar para o Excel" writes of `rows` under the current
    // choices (the shape of the chosen kind).
    SheetShape Spreadsheet(RowSource *rows) const { return SpreadsheetShape(rows); }

public slots:
    virtual void FormShow();
    virtual void RG_ORDClick();
    // Leaving a range edit.
    virtual void RangeExit(QLineEdit *edit);
    virtual void B_IMPRIMIRClick();
    virtual void B_CANCELARClick();

protected:
    // --- what an instance gives -------------------------------------------
    // Work a run does after the checks and before its statement is placed
    // (a computed report writes its scratch rows here). May throw DbError.
    virtual void BeforeStatement() {}
    // The statement of the chosen kind, line by line.
    virtual QStringList StatementLines() const = 0;
    // The spreadsheet columns of the chosen kind; none: the title row only.
    virtual QList<SheetColumn> SheetColumns() const;
    // The whole sheet: by default SheetTitle() in 16 pt on row 1, the
    // SheetColumns() titles on row 2 and `rows` (QAUX) from row 3. A form
    // with another shape (title size, subtitle, totals rows, more tables)
    // returns it here; `rows` may be null when SheetColumns() is empty.
    virtual SheetShape SpreadsheetShape(RowSource *rows) const;
    // Previews the chosen layout from FDados->QAUX (open, on its first row).
    virtual void PreviewReport() = 0;
    // An output of the instance's own (a second kind of spreadsheet, say),
    // chosen when "Exportar para o Excel" is not: nothing when the preview
    // follows, else whether the output was produced (the access-log row is
    // written only then). Failures may throw as in PreviewReport.
    virtual std::optional<bool> OwnOutput();

    // --- hooks ----------------------------------------------------------
    // The range and period checks; false after the message.
    virtual bool CheckRanges();
    // Opens maintenance form `formClass` in picker mode (`Tag` = `tag`) and
    // returns PickerResult.
    virtual QString OpenRangePicker(const QString &formClass, int tag = 2);

    // Extra widgets go here, under the ranges.
    QVBoxLayout *ExtraLayout() const { return m_extraLayout; }
    // Adds the folder list (`G_SEL`) or the account list (`G_PLC`) to
    // ExtraLayout(): "&Buscar" opens the list's picker through the form
    // registry, and when the form is shown an empty list takes the parameters
    // row's default folder (FolderListSpec::defaultFolder). Its condition:
    // list->Folders("LAN") or list->Condition(column).
    FolderList *AddFolderList(const FolderListSpec &spec = FolderListSpec::Folders());

    // Writes `shape` into the spreadsheet folder, opens it and says so; false
    // when it could not be written (the user was told why).
    bool WriteSheet(const SheetShape &shape);
    // Runs `work`, showing a failure in an error box; false when it failed.
    bool Guarded(const std::function<void()> &work);
    // Refuses the run: `text` with the stop icon, the focus on `focus`.
    void Refuse(const QString &text, QWidget *focus);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RangeEdits {
        ReportRange spec;
        QLineEdit *start = nullptr;
        QLineEdit *end = nullptr;
    };
    void buildWindow();
    const RangeEdits *rangeOf(const QString &name) const;
    const RangeEdits *rangeOfEdit(const QLineEdit *edit, bool *isStart) const;
    bool followsOrder(const RangeEdits &r) const;
    QString defaultBound(const RangeEdits &r, bool start) const;
    void applyRangeMode(const RangeEdits &r, bool names);
    bool nameGreater(const QString &a, const QString &b) const;
    QString nameCondition(const QString &start, const QString &end) const;
    bool exportSpreadsheet();
    bool previewFromQuery();
    // Opens QAUX; false, after saying so, when the range found nothing to print.
    bool openRows();

    ReportConfigDescription m_d;
    QList<RangeEdits> m_ranges;
    QList<QComboBox *> m_filters;
    QList<FolderList *> m_folderLists;
    QVBoxLayout *m_extraLayout = nullptr;
    QString m_lastStatement;
    bool m_inExit = false;
    bool m_namesShown = false;
};

// The rows of FDados->QAUX from the first one on, as the previews read them.
QueryRowSource AuxRowsFromStart();
