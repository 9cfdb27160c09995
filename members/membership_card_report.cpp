/*
 * Prints membership cards, one report band per member row, in one of eight fixed layouts.
 * ReadCardParameters loads the union's texts and pictures, PrepareCard keeps those the chosen kind
 * of card uses, and CardQueryHead gives the start of the statement that selects the members.
 * MembershipCards then walks the rows: readCard turns each into a Card, a chosen dependant is
 * looked up, and cardBand hands both to the drawing function of the layout. Those functions place
 * items in millimetres through Panel, which prints nothing for an empty text or a null picture, so
 * most items are placed without a check. The lookups run on the shared queries QAUX1 and QAUX2 of
 * FDados, and each closes its query before using it again.
 */
#include "members/membership_card_report.h"

#include "app/data_module.h"
#include "app/parameters_form.h"
#include "app/record_lookup.h"
#include "common/errors.h"
#include "common/report/band_report.h"
#include "common/report/field_format.h"
#include "common/placeholder_rows.h"
#include "common/sql.h"
#include "common/widgets/edit_mask.h"

#include <QDate>
#include <QSqlQuery>

namespace {

const QString kMembershipCardReportSim = QStringLiteral("Sim");
const QString kCpfMask = QStringLiteral("!999.999.999-99;0");
const QString kDocumentName = QStringLiteral("Carteirinha Associado");

constexpr double kCaptionSize = 5.5;
constexpr double kValueSize = 7;
constexpr double kLine = 2.6; // a caption's height, in mm

// A picture, or nothing when there is none or its bytes are no picture.
QImage pictureOf(const QString &table, const QString &record)
{
    try {
        // A record without a picture gives a null QImage, the same result as the failure below, so
        // callers have one case to test with isNull().
        return LoadRecordImage(table, record).value_or(QImage());
    } catch (const RecordImageError &) {
        // Only RecordImageError is swallowed here, so one unreadable picture does not stop the
        // whole run; other exceptions still reach the caller.
        return {};
    }
}

// Draws a card's items from the panel's corner.
class Panel {
public:
    // The panel keeps a reference to the band, so the band must outlive it. Each layout declares
    // its Band first and then one Panel for each side of the card.
    Panel(Band &band, double x, double y = 0) : m_band(band), m_origin(x, y) {}

    // Shifts card coordinates into band coordinates: in a panel that starts at 90, an item at (3,
    // 8) lands at (93, 8) of the band.
    QRectF at(double x, double y, double w, double h) const { return QRectF(m_origin + QPointF(x, y), QSizeF(w, h)); }

    // An empty text prints nothing.
    void text(double x, double y, double w, const QString &text, double size, bool bold = false,
              Qt::Alignment alignment = Qt::AlignLeft)
    {
        if (text.isEmpty())
            return;
        // Callers pass only the horizontal alignment; the top alignment is added here, so y is the
        // upper edge of the text.
        const TextStyle style = TextStyle::Make(size, bold, alignment | Qt::AlignTop);
        // The height of the box comes from the type size: 0.3528 mm to a point, with 35% added for
        // the line. Size 7 gives 7 * 0.3528 * 1.35, about 3.3 mm, and the caption size 5.5 gives
        // about 2.6 mm, which is kLine.
        m_band.text(at(x, y, w, size * 0.3528 * 1.35), text, style);
    }
    // The parameter hides the method of the same name, hence this->text; field, centred and lines
    // work under the same constraint.
    void caption(double x, double y, double w, const QString &text) { this->text(x, y, w, text, kCaptionSize); }
    // A small caption over its bold value.
    void field(double x, double y, double w, const QString &caption, const QString &value)
    {
        this->caption(x, y, w, caption);
        // The value starts one caption height lower: a field at y = 12 has its value at 14.6. With
        // an empty value the caption still prints, so the form of the card stays the same for
        // every member.
        text(x, y + kLine, w, value, kValueSize, true);
    }
    void centred(double y, double w, const QString &text, double size, bool bold = false)
    {
        // Centres between the panel's left edge and w, so w has to be the width of the card side
        // (85, 87 or 90) and not that of a column.
        this->text(0, y, w, text, size, bold, Qt::AlignHCenter);
    }
    void picture(double x, double y, double w, double h, const CardPicture &p)
    {
        // A null image draws nothing, which lets the layouts place pictures that PrepareCard left
        // unset for the kind of card.
        if (!p.image.isNull())
            m_band.image(at(x, y, w, h), p.image, p.stretch);
    }
    void frame(double x, double y, double w, double h, double width = 0.1)
    {
        m_band.frame(at(x, y, w, h), width);
    }
    void rule(double x, double y, double w, double width = 0.1)
    {
        m_band.line(m_origin + QPointF(x, y), m_origin + QPointF(x + w, y), width);
    }
    // Lines one under the other.
    void lines(double x, double y, double w, const QStringList &lines, double size, double step,
               Qt::Alignment alignment = Qt::AlignLeft)
    {
        // An empty line prints nothing but still moves y on by one step, so the lines after it
        // keep their places.
        for (const QString &l : lines) {
            text(x, y, w, l, size, false, alignment);
            y += step;
        }
    }

private:
    Band &m_band;
    QPointF m_origin;
};

// What one card prints of its row.
struct Card {
    QString member, name, number, identity, cpf, birth, since, company, expedition, validity, mother, father;
    QString profession, birthCity, civilStatus, street, city;
    CardPicture photo;
    std::optional<CardDependant> dependant; // his own, of the run's number
};

QString cardText(const RowSource &row, const char *field)
{
    // Trimming makes a column of blanks count as empty, which the tests on CPF and the skipping of
    // empty texts rely on.
    return FieldFormat::asStored().apply(row.value(QString::fromLatin1(field))).trimmed();
}

QString dateText(const RowSource &row, const char *field)
{
    return FieldFormat::date().apply(row.value(QString::fromLatin1(field)));
}

Card readCard(const RowSource &row)
{
    Card c;
    // The member code is also the key of the photo below and of both dependant lookups, so it has
    // to be read before the photo.
    c.member = cardText(row, "ID_ASS");
    c.name = cardText(row, "NOM");
    c.number = cardText(row, "MAT");
    c.identity = cardText(row, "IE");
    const QString cpf = cardText(row, "CNPJ");
    // The mask is applied to a number that is there; an empty one stays empty and the card shows
    // the caption alone.
    c.cpf = cpf.isEmpty() ? QString() : FormatWithMask(kCpfMask, cpf);
    c.birth = dateText(row, "DAT_N");
    c.since = dateText(row, "DAT_F");
    c.company = cardText(row, "EMPNOM");
    // EXPED and VALIDADE are no table columns: CardQueryHead writes the run's two texts into the
    // statement as constants, so every row carries them.
    c.expedition = cardText(row, "EXPED");
    c.validity = cardText(row, "VALIDADE");
    c.mother = cardText(row, "MAE");
    c.father = cardText(row, "PAI");
    // PROFI, CIDNATU, ECI, ENDE and CIDA are selected by CardQueryHead for the Association query
    // only, and rcart4 is the only layout that prints them.
    c.profession = cardText(row, "PROFI");
    c.birthCity = cardText(row, "CIDNATU");
    c.civilStatus = cardText(row, "ECI");
    c.street = cardText(row, "ENDE");
    c.city = cardText(row, "CIDA");
    // The photo is fetched afresh for every card, so a card without one
    // never shows the previous member's.
    c.photo.image = pictureOf(QStringLiteral("ASS"), c.member);
    // Only the exact text "Sim" turns stretching on; an empty or different value leaves it off.
    c.photo.stretch = cardText(row, "STRETCH") == kMembershipCardReportSim;
    return c;
}

// The photo box, framed where the layout frames it, and the notice of a
// card without a photo where the layout has one.
void photoBox(Panel &p, double x, double y, double w, double h, const Card &card, bool framed, bool notice)
{
    // The picture and the frame use the same rectangle, and the frame is added after the picture.
    p.picture(x, y, w, h, card.photo);
    if (framed)
        p.frame(x, y, w, h);
    // The three lines start 4 mm above the middle of the box and are inset by 0.5 mm on each side.
    // For a box at y = 12 of height 35 they stand at 25.5, 28.1 and 30.7.
    if (notice && card.photo.image.isNull())
        p.lines(x + 0.5, y + h / 2 - 4, w - 1,
                {QStringLiteral("Válido somente "), QStringLiteral(" com apresentação"),
                 QStringLiteral(" de documento c/foto")},
                kCaptionSize, 2.6, Qt::AlignHCenter);
}

QStringList backLines(const CardPreparation &prep)
{
    // Empty messages stay in the list, so a missing second line leaves a gap and does not pull the
    // third one up.
    return {prep.back1, prep.back2, prep.back3};
}

void backBlock(Panel &p, double y, double w, const CardPreparation &prep)
{
    p.centred(y, w, prep.backTitle, 6, true);
    // The lines begin 3 mm under the title: with y = 30 they stand at 33, 35.6 and 38.2. A caller
    // needs about 11 mm free below y.
    p.lines(0, y + 3, w, backLines(prep), kCaptionSize, 2.6, Qt::AlignHCenter);
}

// "Filho", or "Filho - 07/06/2005" when the birth date is known.
QString relationshipAndBirth(const CardDependant &d)
{
    return d.birth.isEmpty() ? d.relationship : d.relationship + QStringLiteral(" - ") + d.birth;
}

const QString kDependantsTitle = QStringLiteral("R E L A Ç Ã O     D E     D E P E N D E N T E S");

// --- the layouts ------------------------------------------------------------

Band rcart(const Card &c, const CardPreparation &prep)
{
    // Front and back lie side by side in one band, each 85 mm wide, the back beginning where the
    // front ends.
    Band band(60);
    Panel f(band, 0);
    f.centred(2, 85, prep.fixed1, 8, true);
    f.centred(5.5, 85, prep.fixed2, 7, true);
    photoBox(f, 3, 12, 25, 35, c, false, true);
    f.field(31, 12, 52, QStringLiteral("Nome do Associado"), c.name);
    f.field(31, 19, 16, QStringLiteral("Matricula"), c.number);
    f.field(48, 19, 17, QStringLiteral("RG"), c.identity);
    f.field(66, 19, 18, QStringLiteral("Nascimento"), c.birth);
    f.field(31, 26, 25, QStringLiteral("CPF"), c.cpf);
    f.field(57, 26, 27, QStringLiteral("Associado desde"), c.since);
    f.field(31, 33, 53, QStringLiteral("Empresa"), c.company);
    f.field(31, 40, 25, QStringLiteral("Data de Expedição"), c.expedition);
    f.field(57, 40, 27, QStringLiteral("Valida Até"), c.validity);

    Panel b(band, 85);
    b.centred(3, 85, kDependantsTitle, 7, true);
    // Runs a query on QAUX1 for every card. From y = 8 in steps of 2.6, eight lines fit above the
    // back block at 30 (the eighth starts at 26.2); moving either one changes that room.
    b.lines(3, 8, 79, DependantsMemo(c.member, false), 6, 2.6);
    backBlock(b, 30, 85, prep);
    b.lines(3, 42, 79,
            {QStringLiteral("O Coordenador, do uso de suas atribuições, confere "),
             QStringLiteral("esta credencial ao associado, de acordo com as"),
             QStringLiteral("estatutaria deste Sindicato.")},
            kCaptionSize, 2.4, Qt::AlignHCenter);
    b.rule(22, 54, 41);
    b.centred(55, 85, QStringLiteral("Coordenador do Sindicato"), kCaptionSize);
    return band;
}

// RCART_2 and its black-and-white twin.
Band rcart2(const Card &c, const CardPreparation &prep, bool blackWhite)
{
    Band band(58.2);
    Panel f(band, 0);
    // The background is added before everything else so that the texts and the photo come on top
    // of it. The black-and-white card takes image2 here because its image3 goes behind the back
    // side.
    f.picture(0, 0, 87, 58, blackWhite ? prep.image2 : prep.image3);
    f.text(3, 1.5, 62, prep.sin1, 7.5, true);
    f.text(3, 4.8, 62, prep.sin2, 7.5, true);
    f.text(3, 8.1, 62, prep.sin3, 7.5, true);
    f.picture(66, 2, 19, 19, prep.image1);
    // The photo is framed on the black-and-white card only, and neither variant prints the notice
    // for a missing photo.
    photoBox(f, 3, 12.5, 30, 40, c, blackWhite, false);
    f.field(36, 13, 49, QStringLiteral("Nome do Associado"), c.name);
    f.field(36, 19, 49, QStringLiteral("Empresa"), c.company);
    f.field(36, 25, 20, QStringLiteral("Matricula"), c.number);
    f.field(58, 25, 27, QStringLiteral("Nascimento"), c.birth);
    f.field(36, 31, 49, QStringLiteral("Data Expedição"), c.expedition);
    // Without a dependant the whole block is left out, its caption too, and the items below keep
    // their places.
    if (c.dependant) {
        f.caption(36, 37, 49, QStringLiteral("Dados do Dependente"));
        f.text(36, 39.6, 49, c.dependant->name, 6.5, true);
        f.text(36, 42.4, 49, relationshipAndBirth(*c.dependant), 6.5, true);
    }
    f.text(36, 46, 49, QStringLiteral("______________________________"), 6);
    f.centred(53, 87, prep.endTel1, kCaptionSize);
    f.centred(55.6, 87, prep.endTel2, kCaptionSize);

    // The back starts further right than the 87 mm front: a gap of 18.8 mm on the black-and-white
    // card and of 13 mm on the other.
    Panel b(band, blackWhite ? 105.8 : 100);
    if (blackWhite)
        b.picture(0, 0, 87, 58, prep.image3);
    // Two equal columns of six blank entries, twelve renewals in all. The rows are 7 mm apart,
    // from y = 11 to 11 + 5 * 7 = 46, inside the 58 mm card.
    for (double x : {3.0, 45.0}) {
        b.text(x, 4, 18, QStringLiteral("Validade"), 6, true);
        b.text(x + 19, 4, 22, QStringLiteral("Sindicato"), 6, true);
        for (int i = 0; i < 6; ++i) {
            b.text(x, 11 + i * 7, 18, QStringLiteral("___/___/______"), 6);
            b.text(x + 19, 11 + i * 7, 22, QStringLiteral("_________________"), 6);
        }
    }
    return band;
}

Band rcart3(const Card &c, const CardPreparation &prep)
{
    // This layout has one side only, so it needs a single panel and a band of its own height, 68
    // mm.
    Band band(68);
    Panel p(band, 0);
    p.picture(0, 0, 90, 68, prep.image3);
    p.frame(0, 0, 90, 20);
    p.picture(0.5, 0.5, 19, 19, prep.image1);
    p.picture(79, 4, 10, 12, prep.image2);
    p.text(21, 1.5, 56, prep.sin1, 7, true, Qt::AlignHCenter);
    p.text(21, 4.8, 56, prep.sin2, 7, true, Qt::AlignHCenter);
    p.text(21, 8.1, 56, prep.sin3, 7, true, Qt::AlignHCenter);
    p.text(21, 12, 56, prep.endTel1, kCaptionSize, false, Qt::AlignHCenter);
    p.text(21, 15, 56, prep.endTel2, kCaptionSize, false, Qt::AlignHCenter);

    // Falls back to an empty dependant, so the three captions print with no values and the card
    // keeps its form when the lookup found nobody.
    const CardDependant d = c.dependant.value_or(CardDependant{});
    p.field(2, 22, 40, QStringLiteral("Nome do Dependente"), d.name);
    p.field(43, 22, 16, QStringLiteral("Parentesco"), d.relationship);
    p.field(60, 22, 14, QStringLiteral("Nascimento"), d.birth);
    p.field(75, 22, 15, QStringLiteral("Data Expedição"), c.expedition);
    // The photo is the member's, loaded under his ID_ASS, although the card names the dependant
    // first.
    photoBox(p, 2, 27, 30, 40, c, true, false);
    p.field(34, 28, 54, QStringLiteral("Nome do Associado"), c.name);
    p.field(34, 34, 54, QStringLiteral("Matricula"), c.number);
    p.text(34, 40.5, 26, QStringLiteral("Validade"), 6, true);
    p.text(62, 40.5, 26, QStringLiteral("Sindicato"), 6, true);
    // Five renewal rows 4.5 mm apart. Each rule lies 2.5 mm below the top of its date text; the
    // last pair stands at 62.5 and 65, within the 68 mm of the card.
    for (int i = 0; i < 5; ++i) {
        p.text(34, 44.5 + i * 4.5, 27, QStringLiteral("____/____/________"), 6);
        p.rule(62, 47 + i * 4.5, 26);
    }
    return band;
}

void drawCheckBox(Panel &p, double x, double y, const QString &caption, bool checked)
{
    // The box is drawn whether checked or not; only the X depends on the choice, and the caption
    // begins 3.5 mm to the right of the box's left edge.
    p.frame(x, y, 2.6, 2.6);
    if (checked)
        p.text(x + 0.2, y - 0.1, 2.4, QStringLiteral("X"), 6, true, Qt::AlignHCenter);
    p.text(x + 3.5, y, 22, caption, 6, true);
}

Band rcart4(const Card &c, const CardPreparation &prep)
{
    Band band(59);
    Panel f(band, 0);
    f.frame(0, 0, 87, 58, 0.3);
    f.centred(2, 87, prep.abbreviation, 10, true);
    f.centred(7, 87, prep.fixed1, 6, true);
    f.centred(9.8, 87, prep.fixed2, 6, true);
    f.centred(12.6, 87, prep.fixed3, 6, true);
    photoBox(f, 3, 15.5, 30, 40, c, true, false);
    // The caption names the dependant as well only when one was found, in step with the block
    // below it.
    f.field(36, 16.5, 49, c.dependant ? QStringLiteral("Associado / Dependente") : QStringLiteral("Associado"), c.name);
    if (c.dependant) {
        f.text(36, 23.5, 49, c.dependant->name, 6.5, true);
        f.text(36, 26.5, 49, relationshipAndBirth(*c.dependant), 6.5, true);
    }
    f.field(36, 30.5, 20, QStringLiteral("Matricula"), c.number);
    f.field(58, 30.5, 27, QStringLiteral("Data Expedição"), c.since);
    drawCheckBox(f, 36, 37.5, QStringLiteral("APOSENTADO"), prep.retired);
    drawCheckBox(f, 61, 37.5, QStringLiteral("PENSIONISTA"), prep.pensioner);
    f.rule(38, 47, 45);
    f.text(36, 47.5, 49, QStringLiteral("Assinatura do Presidente"), kCaptionSize, false, Qt::AlignHCenter);
    f.text(34, 52.5, 52, QStringLiteral("VÁLIDA COM A APRESENTAÇÃO DA IDENTIDADE."), kCaptionSize, true,
           Qt::AlignHCenter);

    // The back starts at 91, leaving 4 mm between it and the 87 mm front.
    Panel b(band, 91);
    b.frame(0, 0, 87, 58, 0.3);
    b.field(3, 3, 50, QStringLiteral("Profissão"), c.profession);
    // No value is passed, so only the caption prints and the space under it stays blank.
    b.field(55, 3, 30, QStringLiteral("Função Atual"), QString());
    b.field(3, 10, 50, QStringLiteral("Naturalidade"), c.birthCity);
    b.field(55, 10, 30, QStringLiteral("Data Nascimento"), c.birth);
    b.field(3, 17, 82, QStringLiteral("Estado Civil"), c.civilStatus);
    b.field(3, 24, 82, QStringLiteral("Residência"), c.street);
    b.field(3, 31, 82, QStringLiteral("Cidade"), c.city);
    b.text(3, 39, 40, QStringLiteral("Grupo Sanguíneo:"), 6, true);
    b.rule(23, 41.5, 19);
    b.text(45, 39, 40, QStringLiteral("Diabético:"), 6, true);
    b.rule(58, 41.5, 26);
    backBlock(b, 45, 87, prep);
    return band;
}

// The front of RCART_5 and RCART_5D: the logo, the union's lines, the
// second picture and the signature.
void modelFourHead(Panel &f, const CardPreparation &prep)
{
    // Fills the whole 90 by 60 side; both callers use a band of the same height and start their
    // back panel at 90.
    f.frame(0, 0, 90, 60, 0.6);
    f.picture(2, 2, 23.5, 18, prep.image1);
    f.text(27, 2, 48, prep.fixed1, 7, true, Qt::AlignHCenter);
    f.text(27, 5, 48, prep.fixed2, 6, true, Qt::AlignHCenter);
    f.text(27, 7.8, 48, prep.fixed3, 6, true, Qt::AlignHCenter);
    f.text(27, 11, 48, prep.fixedTel1, kCaptionSize, false, Qt::AlignHCenter);
    f.text(27, 13.6, 48, prep.fixedTel2, kCaptionSize, false, Qt::AlignHCenter);
    // When the second logo is removed image2 is null and this corner stays blank; the texts do not
    // move into it.
    f.picture(76, 2, 13, 18, prep.image2);
    f.rule(40, 55, 40);
    f.text(40, 55.8, 40, QStringLiteral("Presidente"), kCaptionSize, false, Qt::AlignHCenter);
}

Band rcart5(const Card &c, const CardPreparation &prep)
{
    Band band(60);
    Panel f(band, 0);
    modelFourHead(f, prep);
    photoBox(f, 2, 22, 25, 35, c, true, true);
    f.field(30, 21, 58, QStringLiteral("Nome do Associado"), c.name);
    f.field(30, 27, 14, QStringLiteral("Matricula"), c.number);
    f.field(45, 27, 20, QStringLiteral("RG"), c.identity);
    f.field(66, 27, 22, QStringLiteral("Nascimento"), c.birth);
    f.field(30, 33, 25, QStringLiteral("CPF"), c.cpf);
    f.field(56, 33, 32, QStringLiteral("Empresa"), c.company);
    f.field(30, 39, 18, QStringLiteral("Ass. desde"), c.since);
    f.field(49, 39, 18, QStringLiteral("Expedida em"), c.expedition);
    f.field(68, 39, 20, QStringLiteral("Valida Até"), c.validity);

    Panel b(band, 90);
    b.frame(0, 0, 90, 60, 0.6);
    b.centred(3, 90, kDependantsTitle, 7, true);
    // The numbered form of the list. Starting at 8 with a step of 2.6, fourteen lines fit above
    // the back block at 47 (the fourteenth starts at 41.8).
    b.lines(3, 8, 84, DependantsMemo(c.member, true), 6, 2.6);
    backBlock(b, 47, 90, prep);
    return band;
}

Band rcart5d(const Card &c, const CardPreparation &prep)
{
    Band band(60);
    Panel f(band, 0);
    modelFourHead(f, prep);
    photoBox(f, 2, 22, 25, 35, c, true, true);
    f.text(30, 19.5, 58, QStringLiteral("Carteirinha do Dependente"), 7, true);
    // Without a dependant these two lines are missing, but the heading above and the member's
    // fields below still print.
    if (c.dependant) {
        const CardDependant &d = *c.dependant;
        f.text(30, 22.5, 58, d.name, 6.5, true);
        // Unlike relationshipAndBirth this line puts the identity in the middle, as in "Filho -
        // 123 - 07/06/2005"; the last separator goes away together with an empty birth date.
        f.text(30, 25.3, 58,
               d.relationship + QStringLiteral(" - ") + d.identity
                   + (d.birth.isEmpty() ? QString() : QStringLiteral(" - ") + d.birth),
               6, true);
    }
    f.field(30, 28.5, 58, QStringLiteral("Nome do Associado"), c.name);
    f.field(30, 34, 14, QStringLiteral("Matricula"), c.number);
    f.field(45, 34, 20, QStringLiteral("RG"), c.identity);
    f.field(66, 34, 22, QStringLiteral("Nascimento"), c.birth);
    f.field(30, 39.5, 25, QStringLiteral("CPF"), c.cpf);
    f.field(56, 39.5, 32, QStringLiteral("Ass. desde"), c.since);
    f.field(30, 45, 25, QStringLiteral("Expedida em"), c.expedition);
    f.field(56, 45, 32, QStringLiteral("Valida Até"), c.validity);

    Panel b(band, 90);
    b.frame(0, 0, 90, 60, 0.6);
    b.centred(20, 90, QStringLiteral("C A R T E I R I N H A     D E     D E P E N D E N T E"), 7, true);
    backBlock(b, 47, 90, prep);
    return band;
}

Band rcart6(const Card &c, const CardPreparation &prep)
{
    Band band(60);
    Panel f(band, 0);
    f.frame(0, 0, 90, 60, 0.6);
    f.picture(2, 2, 35, 18, prep.image1);
    f.text(39, 3, 49, prep.fixed1, 7, true, Qt::AlignHCenter);
    f.text(39, 7, 49, prep.fixed2, 6, true, Qt::AlignHCenter);
    f.text(39, 11, 49, prep.fixed3, 6, true, Qt::AlignHCenter);
    photoBox(f, 2, 22, 25, 35, c, true, true);
    f.field(30, 21, 58, QStringLiteral("Nome do Associado"), c.name);
    f.field(30, 27, 14, QStringLiteral("Matricula"), c.number);
    f.field(45, 27, 20, QStringLiteral("RG"), c.identity);
    f.field(66, 27, 22, QStringLiteral("CPF"), c.cpf);
    f.field(30, 33, 25, QStringLiteral("Nascimento"), c.birth);
    f.field(56, 33, 32, QStringLiteral("Admitido em"), c.since);
    f.field(30, 39, 25, QStringLiteral("Expedida em"), c.expedition);
    f.field(56, 39, 32, QStringLiteral("Valida Até"), c.validity);
    f.caption(30, 45, 58, QStringLiteral("Filiação"));
    // The parents' names share the one caption above, so they are placed as plain texts; an empty
    // name leaves its line blank without moving the other.
    f.text(30, 47.6, 58, c.mother, 6.5, true);
    f.text(30, 50.6, 58, c.father, 6.5, true);

    Panel b(band, 90);
    b.frame(0, 0, 90, 60, 0.6);
    b.centred(4, 90, QStringLiteral("C A R T E I R I N H A     D E     A S S O C I A D O"), 7, true);
    b.rule(20, 20, 50);
    b.centred(20.5, 90, QStringLiteral("Associado"), kCaptionSize);
    b.rule(20, 33, 50);
    b.centred(33.5, 90, QStringLiteral("Presidente"), kCaptionSize);
    b.centred(39, 90, prep.fixedTel1, kCaptionSize);
    b.centred(41.6, 90, prep.fixedTel2, kCaptionSize);
    backBlock(b, 46, 90, prep);
    return band;
}

Band cardBand(const Card &c, const CardPreparation &prep)
{
    // Every layout needs its case here; one without a case would fall through to the
    // default-constructed Band at the end.
    switch (LayoutOf(prep.kind)) {
    case CardLayout::RCART:
        return rcart(c, prep);
    case CardLayout::RCART_2:
        return rcart2(c, prep, false);
    case CardLayout::RCART_2_PB:
        return rcart2(c, prep, true);
    case CardLayout::RCART_3:
        return rcart3(c, prep);
    case CardLayout::RCART_4:
        return rcart4(c, prep);
    case CardLayout::RCART_5:
        return rcart5(c, prep);
    case CardLayout::RCART_5D:
        return rcart5d(c, prep);
    case CardLayout::RCART_6:
        return rcart6(c, prep);
    }
    return Band();
}

} // namespace

CardLayout LayoutOf(CardCase c)
{
    switch (c) {
    case CardCase::Member:
        return CardLayout::RCART;
    case CardCase::Colour:
    // These two kinds share a layout and differ in what PrepareCard fills in: Colour may carry a
    // dependant and has no pictures, ModelThree has pictures and no dependant.
    case CardCase::ModelThree:
        return CardLayout::RCART_2;
    case CardCase::BlackWhite:
        return CardLayout::RCART_2_PB;
    case CardCase::DependantCard:
        return CardLayout::RCART_3;
    case CardCase::Association:
        return CardLayout::RCART_4;
    case CardCase::ModelFour:
        return CardLayout::RCART_5;
    case CardCase::ModelFourDependant:
        return CardLayout::RCART_5D;
    case CardCase::ModelFive:
        return CardLayout::RCART_6;
    }
    return CardLayout::RCART;
}

QString CardLayoutName(CardLayout layout)
{
    // Indexed by the numeric value of the layout, so the names must stand in the order of the
    // CardLayout enumerators; a new layout needs its name at the matching position.
    static const char *const names[] = {"RCART",   "RCART_2", "RCART_2_PB", "RCART_3",
                                        "RCART_4", "RCART_5", "RCART_5D",   "RCART_6"};
    return QString::fromLatin1(names[int(layout)]);
}

CardParameters ReadCardParameters()
{
    CardParameters p;
    DataQuery &q = FDados->QAUX1;
    q.Close();
    q.ClearSql();
    q.AddSql(QStringLiteral("Select * From PAR Where (PAR.COD = '000')"));
    q.Open();
    // With no parameter row the caller gets an empty CardParameters, and cards made from it lack
    // the union's texts and pictures.
    if (q.Eof())
        return p;
    p.sin1 = q.Text(QStringLiteral("SIN1"));
    p.sin2 = q.Text(QStringLiteral("SIN2"));
    p.sin3 = q.Text(QStringLiteral("SIN3"));
    p.abbreviation = q.Text(QStringLiteral("SIN_ABREV"));
    p.endTel1 = q.Text(QStringLiteral("ENDTEL1"));
    p.endTel2 = q.Text(QStringLiteral("ENDTEL2"));
    p.backTitle = q.Text(QStringLiteral("MSG_TIT"));
    p.back1 = q.Text(QStringLiteral("MSG1"));
    p.back2 = q.Text(QStringLiteral("MSG2"));
    p.back3 = q.Text(QStringLiteral("MSG3"));
    p.model = q.Text(QStringLiteral("TIP_CART")).trimmed();
    // The code and the three stretch flags are taken from the row before any picture is loaded, so
    // the second loop no longer depends on the query standing on it.
    const QString cod = q.Text(QStringLiteral("COD"));
    bool stretch[3];
    for (int n = 0; n < 3; ++n)
        stretch[n] = q.Text(QStringLiteral("STRETCH") + QString::number(n + 1)) == kMembershipCardReportSim;
    for (int n = 0; n < 3; ++n) {
        // The array counts from 0 and the record ids and STRETCH columns from 1: images[0] goes
        // with STRETCH1 and picture 1.
        p.images[n].image = pictureOf(QStringLiteral("PAR"), TFPAR::ImageRecordId(cod, n + 1));
        p.images[n].stretch = stretch[n];
    }
    return p;
}

std::optional<CardDependant> ReadCardDependant(const QString &member, const QString &code)
{
    // Uses QAUX2, so it leaves QAUX1, on which DependantsMemo works, alone.
    DataQuery &q = FDados->QAUX2;
    q.Close();
    q.ClearSql();
    // Both the member and the code are in the condition, so a code that exists only for another
    // member finds nothing.
    q.AddSql(QStringLiteral("Select * From ASS_DEP Where (ID_ASS = ") + SqlQuote(member)
             + QStringLiteral(" ) and (ID_DEP = ") + SqlQuote(code) + QStringLiteral(")"));
    q.Open();
    std::optional<CardDependant> d;
    // Takes the first row, or leaves the result unset when there is none. The values are given by
    // position, so their order must follow the fields of CardDependant: name, relationship,
    // identity, birth.
    if (!q.Eof())
        d = CardDependant{q.Text(QStringLiteral("NOM")), q.Text(QStringLiteral("GPAR")), q.Text(QStringLiteral("CI")),
                          q.Text(QStringLiteral("DAT_N"))};
    q.Close();
    return d;
}

CardPreparation PrepareCard(CardCase kind, const CardParameters &par, const CardChoice &choice)
{
    CardPreparation prep;
    prep.kind = kind;
    // The texts each layout prints as its own.
    prep.abbreviation = par.abbreviation;
    // The fixed texts are filled for every kind, while the sin and endTel fields are filled only
    // by unionLines below. A layout must read the set that its kinds fill.
    prep.fixed1 = par.sin1;
    prep.fixed2 = par.sin2;
    prep.fixed3 = par.sin3;
    prep.fixedTel1 = par.endTel1;
    prep.fixedTel2 = par.endTel2;
    prep.backTitle = par.backTitle;
    prep.back1 = par.back1;
    prep.back2 = par.back2;
    prep.back3 = par.back3;

    const auto unionLines = [&] {
        prep.sin1 = par.sin1;
        prep.sin2 = par.sin2;
        prep.sin3 = par.sin3;
        prep.endTel1 = par.endTel1;
        prep.endTel2 = par.endTel2;
    };
    // A code of blanks becomes empty, and MembershipCards then makes no lookup. Kinds that do not
    // call this ignore the code in the choice.
    const auto dependantBlock = [&] { prep.dependantCode = choice.dependantCode.trimmed(); };

    switch (kind) {
    case CardCase::Member:
        break;
    // Sets no pictures, so rcart2 leaves the background and the corner picture out.
    case CardCase::Colour:
        unionLines();
        dependantBlock();
        break;
    case CardCase::ModelThree:
        unionLines();
        prep.image1 = par.images[0];
        prep.image3 = par.images[2];
        break;
    case CardCase::BlackWhite:
        unionLines();
        prep.image1 = par.images[0];
        prep.image2 = par.images[1];
        prep.image3 = par.images[2];
        dependantBlock();
        break;
    case CardCase::DependantCard:
        unionLines();
        prep.image1 = par.images[0];
        prep.image2 = par.images[1];
        prep.image3 = par.images[2];
        dependantBlock();
        break;
    // The only kind that takes over the two check box choices; for the others they keep their
    // defaults.
    case CardCase::Association:
        prep.retired = choice.retired;
        prep.pensioner = choice.pensioner;
        dependantBlock();
        break;
    case CardCase::ModelFour:
        prep.image1 = par.images[0];
        // Leaving image2 null is how the logo is removed: the layout still places it, and
        // Panel::picture skips it.
        if (!choice.removeSecondLogo)
            prep.image2 = par.images[1];
        break;
    case CardCase::ModelFourDependant:
        prep.image1 = par.images[0];
        if (!choice.removeSecondLogo)
            prep.image2 = par.images[1];
        dependantBlock();
        break;
    case CardCase::ModelFive:
        prep.image1 = par.images[0];
        break;
    }
    return prep;
}

std::optional<CardCase> PopupCardCase(const QString &model)
{
    // The comparison is with the whole trimmed text: " 2 " is accepted, "02" is not.
    const QString m = model.trimmed();
    if (m == QLatin1String("0"))
        return CardCase::Member;
    if (m == QLatin1String("1"))
        return CardCase::BlackWhite;
    if (m == QLatin1String("2"))
        return CardCase::ModelThree;
    if (m == QLatin1String("3"))
        return CardCase::ModelFour;
    if (m == QLatin1String("4"))
        return CardCase::ModelFive;
    // An empty or unknown model gives no value and no fallback layout, so the caller has to handle
    // that case.
    return std::nullopt;
}

QString CardQueryHead(CardQuery kind, const QString &expedition, const QString &validity)
{
    QString head = QStringLiteral("Select ASS.ID_ASS, ASS.NOM, ASS.MAT, ASS.CNPJ, ASS.IE, ASS.DAT_F, ");
    // The parents' names, which only rcart6 prints, are left out of the Popup query.
    if (kind != CardQuery::Popup)
        head += QStringLiteral("ASS.MAE, ASS.PAI, ");
    // The two run texts become quoted constants under the names EXPED and VALIDADE, which readCard
    // looks up like any other column.
    head += QStringLiteral("ASS.DAT_N, ASS.STRETCH, EMP.NOM as EMPNOM, ") + SqlQuote(expedition)
            + QStringLiteral(" as EXPED, ") + SqlQuote(validity) + QStringLiteral(" as VALIDADE ");
    // No card is ever printed for the placeholder member.
    const QString where = QStringLiteral("Where ") + NotPlaceholder(QStringLiteral("ASS.ID_ASS")) + QStringLiteral(" and ");
    // The extra columns continue the list, hence the leading comma. Their tables come in by Left
    // Join, so a member without profession, birthplace or city still gets a card, while the inner
    // join drops one without a matching company. CID is joined twice, as NAT for the birthplace.
    // An address reads like "RUA X, 10 - SALA 2".
    if (kind == CardQuery::Association)
        return head + QStringLiteral(", PROF.NOM as PROFI, NAT.NOM as CIDNATU, ASS.ECI, ")
               + JoinedPartsSql({{{}, QStringLiteral("ASS.LOGR")},
                                 {QStringLiteral(", "), QStringLiteral("ASS.NUM")},
                                 {QStringLiteral(" - "), QStringLiteral("ASS.CMP")}})
               + QStringLiteral(" as ENDE, Concat(CID.NOM, ' / ', CID.EST) as CIDA From ASS INNER JOIN EMP ON "
                                "ASS.ID_EMP = EMP.ID_EMP Left Join PROF on (PROF.ID_PROF = ASS.ID_PROF) Left Join "
                                "CID NAT on (NAT.ID_CID = ASS.ID_NAT) "
                                "Left Join CID on (CID.ID_CID = ASS.ID_CID) ")
               + where;
    // Both forms end in "and ", so the caller must append at least one condition before any
    // ordering.
    return head + QStringLiteral("From ASS INNER JOIN EMP ON ASS.ID_EMP = EMP.ID_EMP ") + where;
}

QStringList CardMonthNames()
{
    // In calendar order, January at index 0; DefaultValidityMonth counts on that.
    return {QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"), QStringLiteral("Março"),
            QStringLiteral("Abril"),    QStringLiteral("Maio"),      QStringLiteral("Junho"),
            QStringLiteral("Julho"),    QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
            QStringLiteral("Outubro"),  QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
}

QString DefaultValidityMonth(const QDate &today)
{
    // Gives the month before today's. The index of the current month is month - 1, so the previous
    // one is month - 2, written as + 10 modulo 12 to stay non-negative: March gives 13 % 12 = 1,
    // "Fevereiro", and January gives 11, "Dezembro".
    return CardMonthNames().at((today.month() + 10) % 12);
}

QStringList DependantsMemo(const QString &member, bool numbered)
{
    // Shares QAUX1 with ReadCardParameters, whose values have been copied out by the time it
    // returns, so reusing the query here does not affect them.
    DataQuery &q = FDados->QAUX1;
    q.Close();
    q.ClearSql();
    q.AddSql(QStringLiteral("Select * From ASS_DEP Where (ID_ASS = ") + SqlQuote(member)
             + QStringLiteral(") Order By NOM"));
    q.Open();
    QStringList lines;
    int n = 0;
    for (; !q.Eof(); q.Next()) {
        const QString line = q.Text(QStringLiteral("NOM")) + QStringLiteral(" - ") + q.Text(QStringLiteral("DAT_N"))
                             + QStringLiteral(" - ") + q.Text(QStringLiteral("GPAR"));
        // A numbered line looks like "1º)  ANA - 07/06/2005 - Filha", counting from 1 in name
        // order. A member without dependants gives an empty list.
        lines << (numbered ? QString::number(++n) + QStringLiteral("º)  ") + line : line);
    }
    return lines;
}

PageSetup CardPage(CardLayout layout)
{
    PageSetup page;
    switch (layout) {
    case CardLayout::RCART_2:
    case CardLayout::RCART_2_PB:
    case CardLayout::RCART_3:
        // These layouts get the narrow margins; the widest, RCART_2_PB, reaches 105.8 + 87 = 192.8
        // mm across, while the layouts under default end at 180 mm or less.
        page.margins = PageMargins{5, 5, 5, 5};
        break;
    default:
        page.margins = PageMargins{15, 10, 15, 10};
        break;
    }
    return page;
}

ReportDocument MembershipCards(RowSource &cards, const CardPreparation &preparation)
{
    BandReport report(CardPage(LayoutOf(preparation.kind)), kDocumentName);
    // The source must not run on QAUX1 or QAUX2 of FDados: drawing a card closes and refills them,
    // which would end this loop's rows. next() is called before the first row is read.
    while (cards.next()) {
        Card card = readCard(cards);
        // Looked up for every card, never carried from the first member of
        // the range: a son of one member must not be printed on another's card.
        if (!preparation.dependantCode.isEmpty())
            card.dependant = ReadCardDependant(card.member, preparation.dependantCode);
        // One detail band per member, in the order of the rows. With no rows the report is
        // finished without a card.
        report.detail(cardBand(card, preparation));
    }
    return report.finish();
}
