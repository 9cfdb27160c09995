/*
 * Turns rows of members joined with their dependants into a card sheet: one line for the holder,
 * then one for each dependant. Rows are pulled one at a time, and the last member code is
 * remembered between pulls to tell when a new holder starts. Rows of one member must therefore be
 * adjacent, or the holder's line is repeated.
 */
#include "members/member_card_sheet.h"

#include "common/report/field_format.h"
#include "common/text_utils.h"

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

QString memberCardSheetText(const RowSource &rows, const char *field)
{
    return FieldFormat::asStored().apply(rows.value(QString::fromLatin1(field)));
}

SheetColumn column(const char *title, double width, Qt::Alignment alignment)
{
    SheetColumn c;
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.alignment = alignment;
    return c;
}

} // namespace

SheetShape MemberCardSheet(RowSource &rows)
{
    const auto cardRow = [](const QString &number, const RowSource &r) {
        return SheetLine{{{0, number, kCentre},
                          {1, memberCardSheetText(r, "NOM"), kLeft},
                          {2, memberCardSheetText(r, "EMPNOM"), kLeft}},
                         false};
    };
    SheetTable table;
    table.columns = {column("Controle", 12, kCentre),  column("Titular", 30, kLeft),
                     column("Empresa", 30, kLeft),     column("Dependente", 30, kLeft),
                     column("Nascimento", 12, kCentre), column("Parentesco", 15, kLeft)};
    // The lambda refers to rows without owning it, so the source must outlive any reading of the
    // lines. Rows A without dependant, B with dependant 1 and B with dependant 2 give blocks of 1,
    // 2 and 1 lines.
    table.lines = SheetLinesByBlock([&rows, cardRow, previous = QString()](QList<SheetLine> &block) mutable {
        if (!rows.next())
            return false;
        const QString code = memberCardSheetText(rows, "ID_ASS");
        const QString card = PadZeros(8, code);
        if (code != previous)
            block << cardRow(card + QStringLiteral("00"), rows);
        previous = code;
        // A null ID_DEP marks a member without dependants. A dependant's line repeats the holder's
        // name and company and has ID_DEP in place of the 00 suffix.
        if (!rows.value(QStringLiteral("ID_DEP")).isNull()) {
            SheetLine dependant = cardRow(card + memberCardSheetText(rows, "ID_DEP"), rows);
            dependant.cells << SheetLineCell{3, memberCardSheetText(rows, "DEPNOM"), kLeft}
                            << SheetValueCell(4, rows.value(QStringLiteral("DAT_N")), kCentre)
                            << SheetLineCell{5, memberCardSheetText(rows, "GPAR"), kCentre};
            block << dependant;
        }
        return true;
    });
    SheetShape shape;
    shape.title = QStringLiteral("Carteirinhas de Associados");
    shape.titleRow = false;
    shape.tables = {table};
    return shape;
}
