#pragma once
// The pieces the register reports have in common: the decorated page (logo,
// title, "Página", subtitle; footer with `RODAPE` and the print date and
// time; the count of rows), the record block of the "Analítico" layouts, the
// address lines, the address labels and the spreadsheet's address column.
// The company, accounting-firm and movement-folder registers hold the same
// person, contact and address fields, so their reports print them alike; a
// detail one register names differently (its street column, its e-mail
// column) is handed in.
#include "app/report_config_form.h"
#include "common/report/band_report.h"
#include "common/report/field_format.h"
#include "common/report/list_report.h"
#include "common/report/report_document.h"
#include "common/report/row_source.h"
#include "common/report/spreadsheet_export.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

// Display masks of the report fields.
inline const QString kReportPhoneMask = QStringLiteral("!(99)9999-9999;0;_");
inline const QString kReportPostalCodeMask = QStringLiteral("!99999-999;0;_");
QString ReportPhoneText(const QVariant &value);
QString ReportPostalCodeText(const QVariant &value);

// --- the decorated page -----------------------------------------------------

// Logo (filling its frame when `stretchLogo`), title, subtitle when there is
// one, "Página" and the page number, a rule under it all.
Band DecoratedPageHeader(double width, const ReportDecoration &decoration, bool stretchLogo);
// A rule, `rodape` when there is one, and the print date and time at the right.
Band StampedPageFooter(double width, const QString &rodape);
// A rule and `caption` followed by `count`.
Band CountSummary(double width, int count, const QString &caption);

// The one-line-per-row list of a register (`MOD_01`) decorated as the report
// form asks; `caption` stands when the decoration names none.
ListReport DecoratedList(const ReportDecoration &decoration, const QString &caption,
                         const QList<ListColumn> &columns);

// --- the record block -------------------------------------------------------

// One caption and its value in a record block.
struct BlockItem {
    QString caption;      // "Cadastro:"
    QString field;        // "DAT_C"
    double width = 0;     // mm for caption and value together; 0: what is left of the line
    FieldFormat format = {};
    bool grows = false;   // a long text (notes) continues on further lines
};

// One line of a record block: captions beside their values, or above them.
struct BlockLine {
    bool captionsAbove = false;
    QList<BlockItem> items;
    // mm from this line's top to the next one's; 0: 8 with the captions
    // above (the value 3.5 under its caption), 4.5 beside. A shorter line
    // above its captions brings the value up to 4 mm from the next line.
    double height = 0;
};

// A decorated layout of one block per row: page header with logo, title,
// "Página" and subtitle; the blocks; the count of rows; footer with
// `RODAPE` and the print date and time.
// `afterBlock`, when given, adds the bands that follow a row's block (the
// row's own sub-list); the count stays the count of rows.
ReportDocument RecordBlocks(const PageSetup &page, const ReportDecoration &decoration,
                            const QList<BlockLine> &lines, RowSource &rows,
                            const std::function<void(BandReport &, const RowSource &)> &afterBlock = {});
// The "Analítico" layout of a register: RecordBlocks on A4 with margins of
// 13 mm at the sides and 10 mm at top and bottom; `caption` stands when the
// decoration names none.
ReportDocument AnalyticRecords(RowSource &rows, const ReportDecoration &decoration, const QString &caption,
                               const QList<BlockLine> &lines);

// "Site:", "e-mail (Geral) :" in `generalMailField`, "e-mail :".
BlockLine WebBlockLine(const QString &generalMailField);
// Fantasy name, state and municipal registrations and CNPJ / CPF; the widths
// of the first three are the layout's own.
struct DocumentWidths {
    double fantasy = 72;
    double stateRegistration = 40;
    double cnpj = 36;
};
BlockLine DocumentsBlockLine(const DocumentWidths &widths = {});
// "CEP:", "Logadouro:" (the register's `streetField`), "Nº :", "Comp. :";
// then "Bairro:", "Cidade:", "Estado:".
QList<BlockLine> AddressBlockLines(const QString &streetField, const FieldFormat &postalCode);
// "Obs:", as long as the notes are.
BlockLine NotesBlockLine();

// --- the address labels ---------------------------------------------------

// Three columns of 64.6 x 25.7 mm, 4 mm apart, ten a column, on A4 with
// margins 12.5 mm top, 9 mm bottom and 4 mm at the sides; each with the name
// in bold 7 pt, `ENDER`, `BAI` and `CIDEST`, "CEP" and the postal code.
PageSetup AddressLabelPage();
LabelGrid AddressLabelGrid();
// Where a label's texts stand, in mm from its top-left corner.
struct AddressLabelPlaces {
    QPointF name{2, 2};
    QPointF address{2, 6.5};
    QPointF district{2, 11};
    double cityLeft = 0;          // on the district's line; 0: the label's middle
    QPointF postalCaption{2, 15.5};
    double postalCodeLeft = 10;   // on the caption's line
    bool boldPostalCode = false;
    double nameHeight = 4;        // a long name wraps within this height
};
ReportDocument AddressLabels(RowSource &rows, const QString &caption, const AddressLabelPlaces &places = {},
                             const PageSetup &page = AddressLabelPage());

// --- the spreadsheet ------------------------------------------------------

// A column written as text, so codes and phones keep their zeros.
SheetColumn SheetText(const char *title, const char *field);
// An amount column: a number cell with two decimals.
SheetColumn SheetAmount(const QString &title, const char *field);
// "Endereço": street (`streetField`), number, complement, district, city,
// state and "CEP" with the postal code, in one cell.
SheetColumn SheetAddress(const QString &streetField);

// --- the report configurations --------------------------------------------

// The main range of a register read as names under the "Nome" order, on the
// register's `NOM` column; `pickedText` as in NameRangeSpec.
NameRangeSpec RegisterNameRange(const QString &table, const QString &pickedText = {});
// The rows of FDados->QAUX from the first one on, as the previews read them.
QueryRowSource AuxRowsFromStart();
