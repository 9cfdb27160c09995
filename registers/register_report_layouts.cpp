/*
 * Builds the parts that several register reports share: lines of the record block, a sheet of
 * address labels, and the address cell of the spreadsheet. The block functions only return
 * descriptions that name columns, while AddressLabels() reads the rows itself and returns a
 * finished document. Callers hand in the columns and positions in which their registers differ;
 * the remaining column names are fixed, so their queries must deliver them under those names.
 */
#include "registers/register_report_layouts.h"

#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"

namespace {

// A null column gives an empty text. The name is read as Latin-1, which suits the plain column
// names used here.
QString textOf(const RowSource &rows, const char *field)
{
    return rows.value(QString::fromLatin1(field)).toString();
}

} // namespace

QString ReportPostalCodeText(const QVariant &value)
{
    // Blanks around the stored code would take up places of the mask, so they go first: "01310100
    // " prints as 01310-100.
    return FormatWithMask(kReportPostalCodeMask, value.toString().trimmed());
}

// --- the record block -------------------------------------------------------

BlockLine WebBlockLine(const QString &generalMailField)
{
    return {false,
            {{QStringLiteral("Site:"), QStringLiteral("SITE"), 54},
             {QStringLiteral("e-mail (Geral) :"), generalMailField, 65},
             {QStringLiteral("e-mail :"), QStringLiteral("MAIL"), 0}}};
}

BlockLine DocumentsBlockLine(const DocumentWidths &widths)
{
    return {false,
            {{QStringLiteral("Nome Fant. / Apelido:"), QStringLiteral("FAN"), widths.fantasy},
             {QStringLiteral("Insc. Est. / C.I :"), QStringLiteral("IE"), widths.stateRegistration},
             // All 14 digits of a CNPJ: the fantasy name gives way to them.
             {QStringLiteral("CNPJ / CPF:"), QStringLiteral("CNPJ"), widths.cnpj, FieldFormat::number(), false, 14},
             {QStringLiteral("Insc. Mun. / Outro :"), QStringLiteral("IM"), 0}}};
}

QList<BlockLine> AddressBlockLines(const QString &streetField, const FieldFormat &postalCode)
{
    // CIDNOM and CIDEST are the names the city's columns must carry in the caller's query; only
    // the street column can be chosen.
    return {
        {false,
         {{QStringLiteral("CEP:"), QStringLiteral("CEP"), 24, postalCode},
          {QStringLiteral("Logadouro:"), streetField, 90},
          {QStringLiteral("Nº :"), QStringLiteral("NUM"), 18},
          {QStringLiteral("Comp. :"), QStringLiteral("CMP"), 0}}},
        {false,
         {{QStringLiteral("Bairro:"), QStringLiteral("BAI"), 64},
          {QStringLiteral("Cidade:"), QStringLiteral("CIDNOM"), 80},
          {QStringLiteral("Estado:"), QStringLiteral("CIDEST"), 0}}},
    };
}

BlockLine NotesBlockLine()
{
    return {false, {{QStringLiteral("Obs:"), QStringLiteral("OBS"), 0, {}, true}}};
}

// --- the address labels ---------------------------------------------------

PageSetup AddressLabelPage()
{
    PageSetup page;
    // Left, top, right and bottom, in millimetres.
    page.margins = PageMargins{4, 12.5, 4, 9};
    return page;
}

LabelGrid AddressLabelGrid()
{
    // Across, 3 x 64.6 plus 2 gaps of 4 make 201.8 mm, within the 202 mm that A4 leaves between
    // the side margins. Down, 10 x 25.7 make 257 mm of the 275.5 available. With only 0.2 mm to
    // spare across, a wider label, gap or side margin no longer fits.
    LabelGrid grid;
    grid.columns = 3;
    grid.rows = 10;
    grid.width = 64.6;
    grid.height = 25.7;
    grid.columnGap = 4;
    grid.rowGap = 0;
    return grid;
}

// Adds one label per row, beginning with the row that the first next() reaches, so the source must
// be handed over positioned before its first row. With no rows, the sheet is finished without a
// label.
ReportDocument AddressLabels(RowSource &rows, const QString &caption, const AddressLabelPlaces &places,
                             const PageSetup &page)
{
    const LabelGrid grid = AddressLabelGrid();
    LabelSheet sheet(page, grid, caption);
    const TextStyle name = TextStyle::Make(7, true);
    const TextStyle text = TextStyle::Make(7);
    // Texts end 2 mm inside the label's right edge.
    const auto box = [&grid](double left, double top, double right = 0) {
        // A right edge of 0 stands for the default, 64.6 - 2 = 62.6 mm; a text starting at 2 is
        // then 60.6 mm wide.
        return QRectF(left, top, (right > 0 ? right : grid.width - 2) - left, 4);
    };
    // With the default places the city starts at 2 + 60.6 x 0.5 = 32.3 mm. The district ends 1 mm
    // before it, at 31.3, so the two texts on this line do not run into each other.
    const double cityLeft = places.cityLeft > 0 ? places.cityLeft : places.district.x() + (grid.width - 4) * 0.5;
    const QPointF &cep = places.postalCaption;
    while (rows.next()) {
        Band label(grid.height);
        QRectF nameBox = box(places.name.x(), places.name.y());
        TextStyle nameStyle = name;
        // The default height of 4 is not above the box's own 4, so the name stays on one line. A
        // greater height turns wrapping on, but the address does not move by itself: a name of
        // height 8 starting at 2 ends at 10, past the default address at 6.5.
        if (places.nameHeight > nameBox.height()) {
            nameBox.setHeight(places.nameHeight);
            nameStyle.wordWrap = true;
        }
        label.text(nameBox, rows.value(QStringLiteral("NOM")).toString(), nameStyle);
        label.text(box(places.address.x(), places.address.y()), rows.value(QStringLiteral("ENDER")).toString(), text);
        label.text(box(places.district.x(), places.district.y(), cityLeft - 1),
                   rows.value(QStringLiteral("BAI")).toString(), text);
        label.text(box(cityLeft, places.district.y()), rows.value(QStringLiteral("CIDEST")).toString(), text);
        // The caption's box ends where the code begins, 10 - 2 = 8 mm wide by default, so
        // postalCodeLeft must lie to the right of the caption.
        label.text(QRectF(cep.x(), cep.y(), places.postalCodeLeft - cep.x(), 4), QStringLiteral("CEP"), name);
        label.text(box(places.postalCodeLeft, cep.y()), ReportPostalCodeText(rows.value(QStringLiteral("CEP"))),
                   places.boldPostalCode ? name : text);
        sheet.add(label);
    }
    return sheet.finish();
}

// --- the spreadsheet ------------------------------------------------------

SheetColumn SheetAddress(const QString &streetField)
{
    // The street's column name is captured by value, because the function inside the column is
    // called after this one has returned.
    return SheetColumn{QStringLiteral("Endereço"), QString(), SheetColumn::Kind::Text,
                       [streetField](const RowSource &r) {
                           const QString cep = textOf(r, "CEP").trimmed();
                           // Each part comes with the separator that precedes it. The word CEP is
                           // added only to a code that is present, otherwise an empty code would
                           // still leave the word in the cell. The code goes in as stored, without
                           // the mask the labels use.
                           return JoinParts({{{}, r.value(streetField).toString()},
                                             {QStringLiteral(", "), textOf(r, "NUM")},
                                             {QStringLiteral(" - "), textOf(r, "CMP")},
                                             {QStringLiteral(" - "), textOf(r, "BAI")},
                                             {QStringLiteral(" - "), textOf(r, "CIDNOM")},
                                             {QStringLiteral(" / "), textOf(r, "CIDEST")},
                                             {QStringLiteral(" - "), cep.isEmpty() ? QString() : QStringLiteral("CEP ") + cep}});
                       }};
}

// --- the report configurations --------------------------------------------

NameRangeSpec RegisterNameRange(const QString &table, const QString &pickedText)
{
    NameRangeSpec names;
    names.orderIndex = 1;
    // Qualified with the table, so that EMP gives EMP.NOM and a NOM from another joined table
    // cannot make the condition ambiguous.
    names.column = table + QStringLiteral(".NOM");
    names.table = table;
    names.nameColumn = QStringLiteral("NOM");
    names.pickedText = pickedText;
    return names;
}
