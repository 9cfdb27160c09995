#pragma once
// The pieces the register reports have in common on the shared page frame:
// the address lines of the record block, the address labels and the
// spreadsheet's address column.
// The company, accounting-firm and movement-folder registers hold the same
// person, contact and address fields, so their reports print them alike; a
// detail one register names differently (its street column, its e-mail
// column) is handed in.
#include "app/report_config_form.h"
#include "common/report/page_frame.h"

#include <QList>
#include <QPointF>
#include <QString>

// Display masks of the report fields.
inline const QString kReportPostalCodeMask = QStringLiteral("!99999-999;0;_");
QString ReportPostalCodeText(const QVariant &value);

// --- the record block -------------------------------------------------------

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

// "Endereço": street (`streetField`), number, complement, district, city,
// state and "CEP" with the postal code, in one cell.
SheetColumn SheetAddress(const QString &streetField);

// --- the report configurations --------------------------------------------

// The main range of a register read as names under the "Nome" order, on the
// register's `NOM` column; `pickedText` as in NameRangeSpec.
NameRangeSpec RegisterNameRange(const QString &table, const QString &pickedText = {});
