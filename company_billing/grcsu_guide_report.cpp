/*
 * Draws the GRCSU guide, one full page per row. The upper part is the contributor's receipt; the
 * part under the dotted cut line is the compensation slip with the bar code. Captions and values
 * that follow one pattern sit in a table of boxes with fixed positions. The band method draws that
 * table and adds by hand what does not fit it: logos, category squares, messages, typeable line,
 * payer and bar code. Printing and preview place the same band at the page margins, so both give
 * the same guide.
 */
#include "company_billing/grcsu_guide_report.h"

#include "billing/engine/slip_print_masks.h"
#include "common/widgets/edit_mask.h"

namespace {

// A4 is 297 high, and the 6 and 4 of margin in GuidePage() leave 287. Change them together, or the
// guide no longer fills its page exactly.
constexpr double kGuideHeight = 287;
constexpr double kRight = 183.1; // the guide's right edge, from the band's corner
// Lies between the receipt, whose last boxes end at 144.2, and the compensation part, which starts
// at 166.5.
constexpr double kCutLine = 162;

const QString kEntityCodeMask = QStringLiteral("!999.999.99999-9;0;_");
const QString kEntityCnpjMask = QStringLiteral("!99.999.999/9999-99;0;_");
const QString kGuidePostalCodeMask = QStringLiteral("!99999-999;0;_");
// Seven digits: 1234567 becomes 12.34-5-67.
const QString kActivityMask = QStringLiteral("!99.99-9-99;0");
const QString kGuideAgreementMask = QStringLiteral("!9999 / 999.999.99999-9;0;_");
// Groups of 10, 11, 11, 1 and 14 digits, 47 in all, the length of a Brazilian bank slip's typeable
// line.
const QString kGuideTypeableLineMask = QStringLiteral("!99999.99999  99999.999999  99999.999999  9  99999999999999;0");

// How a stored value becomes text: as it is, through the box's own mask, through a mask picked
// from the document number itself, or as the balance worked out from the row.
enum class Shown { AsStored, Mask, PersonDocument, Balance };

// One ruled box of the guide: its caption at the top, the value under it.
struct GuideBox {
    // The right edge is stored, not the width, so neighbours share a number: one box ends at 167.0
    // and the next begins there. Change both together to keep the ruling closed.
    double left, top, right, height;
    QString caption;
    QString field;  // empty: the box prints empty
    double points = 8;
    Qt::Alignment alignment = Qt::AlignLeft;
    Shown shown = Shown::AsStored;
    QString mask;
};

QString Value(const RowSource &row, const GuideBox &box)
{
    // Ends the method before the row is read, which also means that a box without a field stays
    // empty whatever its display mode.
    if (box.field.isEmpty())
        return {};
    const QString text = SlipFieldText(row, box.field).trimmed();
    switch (box.shown) {
    case Shown::AsStored:
        return text;
    case Shown::Mask:
        // An empty value skips the mask, so the box stays empty.
        return text.isEmpty() ? QString() : FormatWithMask(box.mask, text);
    case Shown::PersonDocument: {
        // When no mask fits the text, it is printed as stored, so an unusual number still shows.
        const QString mask = PersonDocumentMask(text);
        return mask.isEmpty() ? text : FormatWithMask(mask, text);
    }
    case Shown::Balance:
        // The box's field name is not used here, yet it must not be empty, or the check at the top
        // would return first.
        return SlipBalanceText(row);
    }
    return text;
}

TextStyle CaptionStyle(double points = 6, bool bold = false, bool italic = false)
{
    TextStyle s = TextStyle::Make(points, bold);
    s.font.setItalic(italic);
    return s;
}

// Every caption/value pair of the guide, top to bottom.
QList<GuideBox> GuideBoxes()
{
    const auto money = Qt::AlignRight;
    // The boxes are filled by position, and the trailing values default to 8 points, left and as
    // stored, so a box that needs a mask has to spell out size and alignment first. Within a block
    // each row's top is the one above plus its height: 21.5 + 7.9 = 29.4, then 37.3. A new height
    // therefore moves the rows below it, and with them the frames that GuideBand() draws by hand.
    return {
        // Contributor's receipt.
        {145.6, 9.5, 167.0, 7.5, QStringLiteral("1 - VENCIMENTO"), QStringLiteral("DAT_V")},
        {167.0, 9.5, kRight, 7.5, QStringLiteral("2 - EXERCÍCIO"), QStringLiteral("REF")},
        {1.5, 21.5, 133.9, 7.9, QStringLiteral("Nome da Entidade"), QStringLiteral("PMVNOM")},
        {133.9, 21.5, kRight, 7.9, QStringLiteral("Código da Entidade Sindical"), QStringLiteral("CODSIN"), 8,
         Qt::AlignLeft, Shown::Mask, kEntityCodeMask},
        {1.5, 29.4, 83.4, 7.9, QStringLiteral("Endereço"), QStringLiteral("LGR")},
        {83.4, 29.4, 100.6, 7.9, QStringLiteral("Número"), QStringLiteral("NUM")},
        {100.6, 29.4, 134.2, 7.9, QStringLiteral("Complemento"), QStringLiteral("CMP")},
        {134.2, 29.4, kRight, 7.9, QStringLiteral("CNPJ da Entidade"), QStringLiteral("CNPJ"), 8, Qt::AlignLeft,
         Shown::Mask, kEntityCnpjMask},
        {1.5, 37.3, 73.8, 7.9, QStringLiteral("Bairro / Distrito"), QStringLiteral("BAI")},
        {73.8, 37.3, 100.8, 7.9, QStringLiteral("CEP"), QStringLiteral("CEP"), 8, Qt::AlignLeft, Shown::Mask,
         kGuidePostalCodeMask},
        {100.8, 37.3, 176.0, 7.9, QStringLiteral("Cidade / Município"), QStringLiteral("PMVCID")},
        {176.0, 37.3, kRight, 7.9, QStringLiteral("UF"), QStringLiteral("PMVEST")},
        {1.5, 52.5, 142.1, 7.6, QStringLiteral("Nome / Razão Social / Denominação Social"), QStringLiteral("EMPNOM")},
        {142.1, 52.5, kRight, 7.6, QStringLiteral("CPF / CNPJ / Código do Contribuinte"), QStringLiteral("CPFCNPJ"), 8,
         Qt::AlignLeft, Shown::PersonDocument},
        {1.5, 60.1, 115.4, 7.7, QStringLiteral("Endereço"), QStringLiteral("EMPLOGR")},
        {115.4, 60.1, 132.6, 7.7, QStringLiteral("Número"), QStringLiteral("EMPNUM")},
        {132.6, 60.1, kRight, 7.7, QStringLiteral("Complemento"), QStringLiteral("EMPCMP")},
        {1.5, 67.8, 20.9, 7.7, QStringLiteral("CEP"), QStringLiteral("EMPCEP"), 8, Qt::AlignLeft, Shown::Mask,
         kGuidePostalCodeMask},
        {20.9, 67.8, 100.8, 7.7, QStringLiteral("Bairro / Distrito"), QStringLiteral("EMPBAI")},
        {100.8, 67.8, 155.9, 7.7, QStringLiteral("Cidade / Município"), QStringLiteral("EMPCID")},
        {155.9, 67.8, 164.1, 7.7, QStringLiteral("UF"), QStringLiteral("EMPEST")},
        {164.1, 67.8, kRight, 7.7, QStringLiteral("Código Atividade"), QStringLiteral("CNAE"), 8, Qt::AlignLeft,
         Shown::Mask, kActivityMask},
        {129.5, 82.0, kRight, 7.7, QStringLiteral("(=) Valor do Documento"), QStringLiteral("SLD"), 8, money,
         Shown::Balance},
        {1.5, 89.7, 64.1, 7.7, QStringLiteral("Capital Social - Empresa"), {}},
        {64.1, 89.7, 127.5, 7.7, QStringLiteral("Nº Empregados Contribuintes"), {}},
        {129.5, 89.7, kRight, 7.7, QStringLiteral("(-) Desconto / Abatimento"), {}},
        {1.5, 97.4, 64.1, 7.7, QStringLiteral("Capital Social - Estabelecimento"), {}},
        {64.1, 97.4, 127.5, 7.7, QStringLiteral("Total Remuneração - Contribuintes"), {}},
        {129.5, 97.4, kRight, 7.7, QStringLiteral("(-) Outras Deduções"), {}},
        {64.1, 105.1, 127.5, 4.2, QStringLiteral("Total Remuneração - Estabelecimento"), {}},
        {129.5, 105.1, kRight, 7.7, QStringLiteral("(+) Mora / Multa"), {}},
        {129.5, 112.8, kRight, 7.7, QStringLiteral("(+) Outros Acréscimos"), {}},
        {129.5, 120.5, kRight, 8.2, QStringLiteral("(=) Valor Cobrado"), {}},
        {0.5, 136.3, 41.6, 7.9, QStringLiteral("Código do Cedente"), QStringLiteral("CEDENTE"), 8, Qt::AlignLeft,
         Shown::Mask, kEntityCodeMask},
        {41.6, 136.3, 81.3, 7.9, QStringLiteral("Nosso Número"), QStringLiteral("NN")},
        {81.3, 136.3, 121.0, 7.9, QStringLiteral("Valor do Documento"), QStringLiteral("SLD"), 8, money,
         Shown::Balance},
        {121.0, 136.3, 159.9, 7.9, QStringLiteral("Vencimento"), QStringLiteral("DAT_V"), 8, Qt::AlignHCenter},
        {159.9, 136.3, kRight, 7.9, QStringLiteral("Exercício"), QStringLiteral("REF")},
        // Compensation part.
        {0.5, 176.0, 144.5, 8.7, QStringLiteral("Local de Pagamento"), QStringLiteral("LOCPAG")},
        {144.5, 176.0, kRight, 8.7, QStringLiteral("Vencimento"), QStringLiteral("DAT_V"), 10, Qt::AlignRight},
        {0.5, 184.7, 144.5, 8.7, QStringLiteral("Cedente"), QStringLiteral("PMVNOM")},
        {144.5, 184.7, kRight, 8.7, QStringLiteral("Agência/Código Cedente"), QStringLiteral("AGECED"), 8,
         Qt::AlignRight, Shown::Mask, kGuideAgreementMask},
        {0.5, 193.4, 28.1, 8.8, QStringLiteral("Data do Documento"), QStringLiteral("DAT_E")},
        {28.1, 193.4, 68.6, 8.8, QStringLiteral("Número do Documento"), QStringLiteral("CODDOC")},
        {68.6, 193.4, 85.2, 8.8, QStringLiteral("Esp. Docum."), QStringLiteral("ESPECIE")},
        {85.2, 193.4, 107.5, 8.8, QStringLiteral("Aceite"), QStringLiteral("ACEITE")},
        {107.5, 193.4, 144.5, 8.8, QStringLiteral("Data Processamento"), QStringLiteral("DAT_E")},
        {144.5, 193.4, kRight, 8.8, QStringLiteral("Nosso Número"), QStringLiteral("NN"), 8, Qt::AlignRight},
        {0.5, 202.2, 28.1, 8.6, QStringLiteral("Uso do Banco"), {}},
        {28.1, 202.2, 42.4, 8.6, QStringLiteral("Carteira"), QStringLiteral("CARTEIRA")},
        {42.4, 202.2, 68.6, 8.6, QStringLiteral("Espécie"), QStringLiteral("MOENOM")},
        {68.6, 202.2, 101.1, 8.6, QStringLiteral("Quantidade"), {}},
        {101.1, 202.2, 144.2, 8.6, QStringLiteral("Valor"), {}},
        {144.2, 202.2, kRight, 8.6, QStringLiteral("( = ) Valor do Documento"), QStringLiteral("SLD"), 10, money,
         Shown::Balance},
        {144.5, 210.8, kRight, 8.7, QStringLiteral("( - ) Desconto/Abatimento"), {}},
        {144.5, 219.5, kRight, 8.7, QStringLiteral("( - ) Outras Deduções"), {}},
        {144.5, 228.2, kRight, 8.7, QStringLiteral("( + ) Mora/Multa"), {}},
        {144.5, 236.9, kRight, 8.7, QStringLiteral("( + ) Outros Acréscimos"), {}},
        {144.5, 245.6, kRight, 8.7, QStringLiteral("( = ) Valor Cobrado"), {}},
    };
}

void PutBox(Band &b, const RowSource &row, const GuideBox &box)
{
    // The value starts 3.1 under the top and gets the height less 3.2, so a box of 7.9 leaves it
    // 4.7. The one box of 4.2 would leave only 1.0, but it has no field to print.
    const double w = box.right - box.left;
    b.frame(QRectF(box.left, box.top, w, box.height), 0.15);
    b.text(QRectF(box.left + 0.5, box.top + 0.3, w - 1, 2.8), box.caption, CaptionStyle());
    const QString value = Value(row, box);
    if (!value.isEmpty())
        b.text(QRectF(box.left + 0.5, box.top + 3.1, w - 1, box.height - 3.2), value,
               TextStyle::Make(box.points, true, box.alignment | Qt::AlignTop));
}

void Plain(Band &b, const QRectF &rect, const QString &text, const TextStyle &style)
{
    if (!text.isEmpty())
        b.text(rect, text, style);
}

// The mask step for text outside the box table, with the same rule as in Value(): empty stays
// empty.
QString Masked(const RowSource &row, const QString &field, const QString &mask)
{
    const QString text = SlipFieldText(row, field).trimmed();
    return text.isEmpty() ? QString() : FormatWithMask(mask, text);
}

} // namespace

// The caption doubles as TITULO1 and SUB_TITULO, while TITULO gets ListTitle. The body runs after
// the base has set its own titles, so what is assigned here stands.
TFBOL_GRCSU_I::TFBOL_GRCSU_I(bool receiptMode) : CompanyReportHolder(receiptMode, Caption, Caption, ListTitle)
{
    SUB_TITULO = Caption;
    TitleSize1 = 14;
}

PageSetup TFBOL_GRCSU_I::GuidePage()
{
    PageSetup p;
    p.margins = PageMargins{10, 6, 15, 4};
    return p;
}

QList<QRectF> TFBOL_GRCSU_I::CategoryBoxes()
{
    // The position in this list is the category number, and GuideBand() pairs it with the caption
    // of the same index, so both lists need the same length. The squares stand 30.4 apart.
    QList<QRectF> boxes;
    for (const double x : {1.9, 32.3, 62.7, 93.1})
        boxes.append(QRectF(x, 85.2, 3.2, 3.2));
    return boxes;
}

// Positions are absolute, measured from the band's corner, so a longer text does not move what
// follows it. A block that grows has to be given room by changing the numbers of its neighbours.
Band TFBOL_GRCSU_I::GuideBand(const RowSource &row)
{
    const QImage &logo = bankLogo(row);
    Band b(kGuideHeight);
    const TextStyle bold8 = TextStyle::Make(8, true);
    const TextStyle heading = CaptionStyle(6, true);

    // Contributor's receipt.
    b.image(QRectF(0.5, 0.5, 40, 10), logo, true);
    TextStyle navy = TextStyle::Make(8, true, Qt::AlignHCenter | Qt::AlignTop);
    navy.color = QColor(0, 0, 128);
    b.text(QRectF(149.5, 0.5, 34, 4), QStringLiteral("Recibo do Contribuinte"), navy);
    Plain(b, QRectF(42, 5.3, 142, 4.5), SlipFieldText(row, QStringLiteral("TC_DES")).trimmed(),
          TextStyle::Make(10, true));
    b.text(QRectF(0.5, 18, 60, 3), QStringLiteral("Dados da Entidade Sindical"), heading);
    b.text(QRectF(0.5, 48.9, 60, 3), QStringLiteral("Dados do Contribuinte"), heading);
    b.text(QRectF(0.5, 79.4, 80, 3), QStringLiteral("Dados de Referência da Contribuição "), heading);
    b.text(QRectF(128.6, 79.4, 50, 3), QStringLiteral("Dados da Contribuição "), heading);

    // The category: four boxes, an X in the one `CATEGORIA` "0" to "3" names.
    b.frame(QRectF(1.5, 82.0, 126.0, 7.7), 0.15);
    b.text(QRectF(1.9, 82.3, 20, 2.8), QStringLiteral("Categoria"), heading);
    const QString category = SlipFieldText(row, QStringLiteral("CATEGORIA")).trimmed();
    const QStringList categories = {QStringLiteral("Patronal / Empregador"), QStringLiteral("Empregados"),
                                    QStringLiteral("Prof. Liberal"), QStringLiteral("Autônomos")};
    const QList<QRectF> squares = CategoryBoxes();
    // A CATEGORIA of "2" crosses the third square, at 62.7. The comparison is made on text, so an
    // empty value, "02" or "4" crosses none.
    for (int i = 0; i < squares.size(); ++i) {
        const QRectF &sq = squares[i];
        b.frame(sq, 0.2);
        if (category == QString::number(i)) {
            b.line(sq.topLeft(), sq.bottomRight(), 0.3);
            b.line(sq.bottomLeft(), sq.topRight(), 0.3);
        }
        b.text(QRectF(sq.left() + 3.9, 86.0, 25, 2.8), categories[i], heading);
    }

    for (const GuideBox &box : GuideBoxes())
        PutBox(b, row, box);

    // Starts where the low box of 4.2 ends, and 109.3 + 19.4 = 128.7 closes it level with the
    // column of amounts at the right, 120.5 + 8.2.
    b.frame(QRectF(1.5, 109.3, 126.0, 19.4), 0.15);
    b.text(QRectF(2.1, 109.5, 125, 2.8), QStringLiteral("MENSAGEM DESTINADA AO CONTRIBUINTE"), heading);
    // A copy of the bold style with wrapping on, shared by both long messages; changing bold8
    // itself would also touch the short texts.
    TextStyle memo = bold8;
    memo.wordWrap = true;
    Plain(b, QRectF(2.1, 112.5, 125, 15), SlipFieldText(row, QStringLiteral("MSG_SAC")), memo);

    // Read once and printed in both parts, so receipt and compensation slip show the same bank
    // code and typeable line.
    const QString bank = Masked(row, QStringLiteral("BAN"), kBankCodeMask);
    const QString line = Masked(row, QStringLiteral("CB"), kGuideTypeableLineMask);
    b.frame(QRectF(0.5, 130.0, kRight - 0.5, 6.3), 0.15);
    b.line(QPointF(16.5, 130.0), QPointF(16.5, 136.3), 0.3);
    Plain(b, QRectF(1.6, 130.7, 14, 5), bank, TextStyle::Make(12, true, Qt::AlignHCenter | Qt::AlignTop));
    Plain(b, QRectF(17.5, 130.7, 165, 5), line, TextStyle::Make(12, false, Qt::AlignHCenter | Qt::AlignTop));
    TextStyle authentication = CaptionStyle(6, false, true);
    authentication.alignment = Qt::AlignHCenter | Qt::AlignTop;
    b.text(QRectF(160.9, 144.7, 22, 3), QStringLiteral("Autenticação Mecânica"), authentication);
    // Starts at -10 because the band lies 10 in from the paper's left edge, so the line begins at
    // the edge itself and runs 15 past the guide's right side.
    b.line(QPointF(-10, kCutLine), QPointF(kRight + 15, kCutLine), 0.2, Qt::DotLine);

    // Compensation part.
    b.frame(QRectF(0.5, 166.5, kRight - 0.5, 9.5), 0.15);
    b.image(QRectF(1.9, 167, 30, 8), logo, true);
    b.line(QPointF(32.5, 166.5), QPointF(32.5, 176), 0.4);
    Plain(b, QRectF(33.3, 168, 15, 7), bank, TextStyle::Make(16, true, Qt::AlignHCenter | Qt::AlignTop));
    b.line(QPointF(49, 166.5), QPointF(49, 176), 0.4);
    Plain(b, QRectF(49.7, 168.8, 133, 6), line, TextStyle::Make(12, true, Qt::AlignHCenter | Qt::AlignTop));
    // These two texts stand in the "Uso do Banco" box, which has no field in the table, so no
    // value is printed under them.
    b.text(QRectF(2.9, 205.8, 10, 4), QStringLiteral("EXERC"), bold8);
    Plain(b, QRectF(14.3, 205.8, 11, 4), SlipFieldText(row, QStringLiteral("REF")).trimmed(), bold8);

    // 210.8 + 39.5 = 250.3, while the boxes at the right go on to 254.3. The warning line sits in
    // that gap, at 250.6.
    b.frame(QRectF(0.5, 210.8, 144.0, 39.5), 0.15);
    b.text(QRectF(2.1, 211.1, 12, 2.8), QStringLiteral("Instruções  -"), CaptionStyle());
    b.text(QRectF(14.0, 211.1, 60, 2.8), QStringLiteral("BLOQUETO DE CONTRIBUIÇÃO SINDICAL URBANA"),
           CaptionStyle(6, false, true));
    Plain(b, QRectF(2.1, 214.3, 138, 35), SlipFieldText(row, QStringLiteral("MSG_COB")), memo);
    TextStyle warning = CaptionStyle(6, true, true);
    warning.alignment = Qt::AlignHCenter | Qt::AlignTop;
    b.text(QRectF(2.4, 250.6, 138, 3), QStringLiteral("EVITE AMASSAR, DOBRAR OU PERFURAR AS CONTAS, PARA NÃO "
                                                      "DANIFICAR O CÓDIGO DE BARRAS."),
           warning);

    // The payer.
    const QString payerDocument = SlipFieldText(row, QStringLiteral("CPFCNPJ")).trimmed();
    // The same rule as Shown::PersonDocument, repeated because this block stands outside the box
    // table.
    const QString documentMask = PersonDocumentMask(payerDocument);
    TextStyle rightCaption = CaptionStyle();
    rightCaption.alignment = Qt::AlignRight | Qt::AlignTop;
    b.frame(QRectF(0.5, 254.3, kRight - 0.5, 15.5), 0.15);
    b.text(QRectF(2.4, 254.5, 9, 3), QStringLiteral("Sacado:"), CaptionStyle());
    Plain(b, QRectF(11.9, 254.5, 120, 3.7), SlipFieldText(row, QStringLiteral("EMPNOM")).trimmed(), bold8);
    b.text(QRectF(133.9, 254.5, 15, 3), QStringLiteral("CPF / CNPJ:"), rightCaption);
    Plain(b, QRectF(150, 254.5, 32, 3.7),
          documentMask.isEmpty() ? payerDocument : FormatWithMask(documentMask, payerDocument), bold8);
    // The joined address is used here, as EMPLOGR alone lacks number, complement and district.
    Plain(b, QRectF(11.9, 258.2, 120, 3.7), SlipFieldText(row, QStringLiteral("EMPLOGRBAI")).trimmed(), bold8);
    Plain(b, QRectF(11.9, 262.2, 90, 3.7), SlipFieldText(row, QStringLiteral("EMPCIDEST")).trimmed(), bold8);
    b.text(QRectF(104.8, 261.9, 8, 3.7), QStringLiteral("CEP:"), TextStyle::Make(8));
    Plain(b, QRectF(113, 261.9, 19, 3.7), Masked(row, QStringLiteral("EMPCEP"), kPrintedPostalCodeMask), bold8);
    b.text(QRectF(2.4, 265.9, 25, 3), QStringLiteral("Sacador / Avalista:"), CaptionStyle());
    b.text(QRectF(133.9, 265.9, 15, 3), QStringLiteral("CPF / CNPJ:"), rightCaption);
    TextStyle centredItalic = CaptionStyle(6, false, true);
    centredItalic.alignment = Qt::AlignHCenter | Qt::AlignTop;
    b.text(QRectF(135.7, 270.1, 24, 3), QStringLiteral("Autenticação Mecânica - "), centredItalic);
    b.text(QRectF(160.1, 270.1, 24, 3), QStringLiteral("Ficha de Compensação"),
           TextStyle::Make(6, true, Qt::AlignHCenter | Qt::AlignTop));
    b.text(QRectF(2.4, 270.4, 20, 3), QStringLiteral("Código de Barras"), CaptionStyle());
    // The bars come from BAR and the typeable line from CB, two columns of the same row that must
    // describe the same document. From 273.3 there is 13.7 left to the band's end.
    PrintSlipBarCode(b, QPointF(0.5, 273.3), SlipFieldText(row, QStringLiteral("BAR")).trimmed());
    return b;
}

ReportDocument TFBOL_GRCSU_I::RBOL(RowSource &rows)
{
    const PageSetup page = GuidePage();
    ReportDocument doc(page, QStringLiteral("Report"));
    const QPointF origin(page.margins.left, page.margins.top);
    // The rows must stand before the first one, as next() is called before anything is read. Each
    // row gets its own page, and an empty result adds none.
    while (rows.next())
        PlaceBand(doc.addPage(), GuideBand(rows), origin);
    return doc;
}

void TFBOL_GRCSU_I::PreviewRBOL(RowSource &rows)
{
    const PageSetup page = GuidePage();
    // Page, title and origin repeat those of RBOL(), so change them in both. The lambda holds this
    // object by pointer, so the object must live as long as pages are being laid out.
    PreviewOnePagePerRow(ReportDocument(page, QStringLiteral("Report")), rows,
                         [this](const RowSource &row) { return GuideBand(row); },
                         QPointF(page.margins.left, page.margins.top));
}
