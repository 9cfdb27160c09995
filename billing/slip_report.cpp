/*
 * Draws the printed forms of billing rows: full-page slips, carnets, mailing pages, address
 * labels, lists and receipts. A page layout walks a RowSource, builds a Band of texts, rules and
 * images in millimetres for the current row and places it on a page of a ReportDocument; the lists
 * hand their columns to ListReport instead. FormatSlip prepares the texts that slip and carnet
 * share, and bankLogo keeps the last logo between rows. Titles, logos, totals and receipt labels
 * are members that the caller fills before calling a layout.
 */
#include "billing/slip_report.h"

#include "app/record_lookup.h"
#include "ledger/engine/receipts.h"
#include "billing/engine/slip_print_masks.h"
#include "common/amount.h"
#include "common/db.h"
#include "common/report/field_format.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/message_service.h"
#include "registers/register_report_layouts.h"

#include <QSqlQuery>

namespace {

// Fits one slip on the page that SlipPage sets up: 297 mm of A4 less its vertical margins of 6 and
// 2 mm leaves 289.
constexpr double kSlipBandHeight = 287;
constexpr int kCarnetPiecesPerPage = 3;
constexpr double kPageWidth = 200; // A4 less the 5 mm margins
constexpr int kBarCodeDigits = 44;

const TextStyle &CaptionStyle()
{
    // Built once and shared by reference, so a caller that needs another alignment has to copy it
    // first, as SlipBand does for its right-aligned caption.
    static const TextStyle s = [] {
        TextStyle t = TextStyle::Make(6);
        t.font.setItalic(true);
        return t;
    }();
    return s;
}

TextStyle ValueStyle(double points = 8, Qt::Alignment alignment = Qt::AlignLeft)
{
    return TextStyle::Make(points, true, alignment | Qt::AlignTop);
}

QString Text(const RowSource &row, const QString &field)
{
    return SlipFieldText(row, field);
}

QString Trimmed(const RowSource &row, const QString &field)
{
    // Trimming turns a field of blanks into an empty text, so the isEmpty tests before masks and
    // cell values hold for it too.
    return Text(row, field).trimmed();
}

QString Money(const RowSource &row, const QString &field)
{
    return FieldFormat::money().apply(row.value(field));
}

bool Positive(const RowSource &row, const QString &field)
{
    // Null, unreadable, zero and negative values all answer false, so a caller needs no test of
    // its own before printing an amount.
    const std::optional<Amount> a = Amount::tryFromSql(Trimmed(row, field));
    return a && *a > Amount();
}

QString Masked(const QString &mask, const QString &value)
{
    // Without a mask the stored text prints as it is instead of vanishing.
    return mask.isEmpty() ? value : FormatWithMask(mask, value);
}

// The texts the print handlers format: masks chosen by the stored lengths.
struct SlipTexts {
    // These are ready to print: an empty text means that the field had nothing to show or, for the
    // balance, that it was not above zero.
    QString agency, ourNumber, creditorDocument, payerDocument, bank, typeableLine, postalCode;
    QString due, issue, balance, coddoc, payerName;
};

// Slip and carnet both call this with the field names in f. The carnet also passes its own mask
// function, so one agreement code may print in different shapes on the two.
SlipTexts FormatSlip(const RowSource &row, const SlipPageFields &f,
                     SlipAgreementMasks (*masksFor)(const QString &) = &AgreementMasksFor)
{
    SlipTexts t;
    const QString ageced = Trimmed(row, QStringLiteral("AGECED"));
    // One look-up by the agreement code serves two fields: the same masks shape the agency text
    // and ourNumber.
    const SlipAgreementMasks masks = masksFor(ageced);
    t.agency = Masked(masks.agency, ageced);
    t.ourNumber = Masked(masks.ourNumber, Trimmed(row, QStringLiteral("NN")));
    const QString cnpj = Trimmed(row, QStringLiteral("CNPJ"));
    t.creditorDocument = Masked(PersonDocumentMask(cnpj), cnpj);
    const QString payer = Trimmed(row, f.payer.document);
    t.payerDocument = Masked(PersonDocumentMask(payer), payer);
    const QString bank = Trimmed(row, QStringLiteral("BAN"));
    // An empty code bypasses the mask, so its place stays blank; the typeable line and the postal
    // code follow the same rule.
    t.bank = bank.isEmpty() ? QString() : FormatWithMask(kBankCodeMask, bank);
    const QString line = Trimmed(row, QStringLiteral("CB"));
    t.typeableLine = line.isEmpty() ? QString() : FormatWithMask(kPrintedTypeableLineMask, line);
    const QString cep = Trimmed(row, f.payer.postalCode);
    t.postalCode = cep.isEmpty() ? QString() : FormatWithMask(kPrintedPostalCodeMask, cep);
    t.due = Text(row, QStringLiteral("DAT_V"));
    t.issue = Text(row, QStringLiteral("DAT_E"));
    t.balance = SlipBalanceText(row);
    t.coddoc = Trimmed(row, QStringLiteral("CODDOC"));
    t.payerName = Trimmed(row, f.payer.name);
    return t;
}

// A small italic caption over its bold value, in a ruled cell.
void Cell(Band &band, double x, double y, double w, double h, const QString &caption, const QString &value,
          Qt::Alignment alignment = Qt::AlignLeft, double points = 8)
{
    // The caption takes 2.8 mm from 0.3 down and the value begins where it ends, at 3.1, with h -
    // 3.2 left for it. A cell 8.5 mm high thus gives its value 5.3 mm; a lower cell may need a
    // smaller point size.
    band.frame(QRectF(x, y, w, h), 0.15);
    band.text(QRectF(x + 0.6, y + 0.3, w - 1.2, 2.8), caption, CaptionStyle());
    if (!value.isEmpty())
        band.text(QRectF(x + 0.6, y + 3.1, w - 1.2, h - 3.2), value, ValueStyle(points, alignment));
}

void Plain(Band &band, const QRectF &rect, const QString &text, double points = 7, bool bold = false,
           Qt::Alignment alignment = Qt::AlignLeft)
{
    band.text(rect, text, TextStyle::Make(points, bold, alignment | Qt::AlignTop));
}

void Memo(Band &band, const QRectF &rect, const QString &text, double points = 7)
{
    TextStyle s = TextStyle::Make(points, false);
    s.wordWrap = true;
    band.text(rect, text, s);
}

// The payer message: the charge lines (an extra item not above zero prints
// nothing) and then the message memo.
void ChargeLines(Band &band, const RowSource &row, const SlipMessageBlock &m, double nameX, double amountX,
                 double amountWidth, double top, double step, double points)
{
    // y moves on by a step for a hidden item too, so the other charges keep their fixed places.
    // With top 107 and step 3.9 the first three stand at 107, 110.9 and 114.8, clear of the slip's
    // message memo at 120.
    double y = top;
    for (const SlipChargeLine &c : m.charges) {
        if (!c.hideWhenZero || Positive(row, c.amount)) {
            Plain(band, QRectF(nameX, y, amountX - nameX - 1, 3.6), Trimmed(row, c.name), points);
            if (!c.amount.isEmpty())
                Plain(band, QRectF(amountX, y, amountWidth, 3.6), Money(row, c.amount), points, false,
                      Qt::AlignRight);
        }
        y += step;
    }
}

} // namespace

QString SlipFieldText(const RowSource &row, const QString &field)
{
    const QVariant v = row.value(field);
    // Null and invalid values become an empty text here, so the layouts do not have to test for
    // them.
    if (v.isNull() || !v.isValid())
        return {};
    // Only a plain date gets the day/month/year form; values of other types print as QVariant
    // turns them into text.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

QString SlipBalanceText(const RowSource &row)
{
    // A zero or negative balance prints as a blank, not as a figure, on the slip and on the
    // carnet.
    return Positive(row, QStringLiteral("SLD")) ? Money(row, QStringLiteral("SLD")) : QString();
}

// The bar code keeps its module widths: a code stretched to its frame is
// refused by bank readers. A stored code that is not the 44 digits of a slip
// prints nothing rather than a wrong code.
double PrintSlipBarCode(Band &band, const QPointF &at, const QString &bar)
{
    // The result is 0 when nothing was drawn, whether for a wrong length or for a character that
    // is not a digit; otherwise it is what the band returns for the drawn code.
    if (bar.size() != kBarCodeDigits)
        return 0;
    for (const QChar c : bar)
        if (!c.isDigit())
            return 0;
    return band.barcode(at, bar, 0.29, 3, 13);
}

// Fills the receipt texts from three sources: the slip with its account, the settlement, and the
// letterhead of the slip's folder. payerId may be null and is written only when the slip is found.
// The inner join means that a slip whose account is missing from PLC counts as not found.
ReceiptLabels DocumentReceiptLabels(const QString &documentKey, const QString &settlementKey, QString *payerId,
                                    const QSqlDatabase &db)
{
    ReceiptLabels l;
    QSqlQuery slip = RunSql(QStringLiteral("Select COB_CB.*, PLC.DES as PLCDES From COB_CB, PLC Where (COB_CB.ID_PLC = "
                                           "PLC.ID_PLC) and (COB_CB.ID_COB_CB = ")
                                + SqlQuote(documentKey) + QStringLiteral(")"),
                            db);
    QString folder;
    QDate paidOn;
    // When no slip is found, folder stays empty and paidOn stays an invalid date, yet the
    // letterhead is still read and the title is still set.
    if (slip.next()) {
        if (payerId)
            *payerId = FieldText(slip, QStringLiteral("ID_EMPASS")).trimmed();
        folder = FieldText(slip, QStringLiteral("ID_PMV")).trimmed();
        // The figure is the settlement's net amount, written in digits and then in words inside
        // brackets. Without a settlement the amount stays empty and paidOn stays invalid.
        if (const std::optional<Settlement> paid = ReadReceiptSettlement(documentKey, settlementKey, db)) {
            const QString value = paid->net.toText();
            paidOn = paid->date;
            l.amount = FormatMoney(0, value) + QStringLiteral(" ( ") + NumberToWordsBRL(value) + QStringLiteral(")");
        }
        l.account = FieldText(slip, QStringLiteral("PLCDES"));
        l.reference = FieldText(slip, QStringLiteral("MSG_SAC"));
    }
    const FolderLetterhead head = ReadFolderLetterhead(folder, db);
    l.creditor = head.name;
    l.documentLine = head.documentLine;
    l.addressLine = head.addressLine;
    l.contactLine = head.contactLine;
    // Dated on the day the money came in, as the text receipt's "Data Baixa":
    // a slip paid ahead of (or after) its due date must not be receipted on
    // a day nothing was paid, first print or reprint alike. Without that
    // settlement the city prints alone.
    l.placeAndDate = PlaceAndDateBR(head.cityName, paidOn);
    l.title = QStringLiteral("R E C E B I M E N T O     Nº     ") + documentKey;
    return l;
}

QStringList ReadSenderLines(const QSqlDatabase &db)
{
    // The left join keeps the four sender texts when the PMV row is missing; just the e-mail is
    // then null.
    QSqlQuery q = RunSql(QStringLiteral("Select PAR.SIN1, PAR.SIN2, PAR.ENDTEL1, PAR.ENDTEL2, PMV.EMAIL From PAR "
                                  "Left Join PMV on (PMV.ID_PMV = PAR.ID_PMV) Where (PAR.COD = ")
                       + SqlQuote(QStringLiteral("000")) + QLatin1Char(')'), db);
    // Five entries exist from the start, so a missing parameters row gives five empty lines. The
    // index i below follows the column order of the select list.
    QStringList lines(5);
    if (q.next())
        for (int i = 0; i < 5; ++i)
            lines[i] = q.value(i).isNull() ? QString() : q.value(i).toString().trimmed();
    return lines;
}

TFBOL_ASS_I::TFBOL_ASS_I(bool receiptMode) : m_receiptMode(receiptMode)
{
    BankLogoLoader = [](const QString &key) {
        try {
            return LoadRecordImage(QStringLiteral("TIP_COB"), key).value_or(QImage());
        } catch (const std::exception &) {
            return QImage(); // a broken picture prints an empty frame, not a stopped run
        }
    };
}

void TFBOL_ASS_I::OpenTotals(const QString &statement, const QSqlDatabase &db)
{
    // Cleared before any return, so a second run or receipt mode never shows the sums of an
    // earlier statement. A statement without a row leaves them null, and MOD_02 prints nulls as
    // zero.
    m_totals = {};
    if (m_receiptMode)
        return;
    QSqlQuery q = RunSql(statement, db);
    if (q.next())
        m_totals = {q.value(QStringLiteral("TOTVLR")), q.value(QStringLiteral("TOTBX")), q.value(QStringLiteral("TOT"))};
}

PageSetup TFBOL_ASS_I::SlipPage()
{
    PageSetup p;
    p.margins = {5, 6, 5, 2};
    return p;
}

const QImage &TFBOL_ASS_I::bankLogo(const RowSource &row)
{
    const QString key = Trimmed(row, QStringLiteral("ID_TIP_COB"));
    // Keeps one logo, that of the last billing type: rows of types A, A, B, A load three times.
    // m_logoLoaded tells a cache not yet filled from one filled for an empty key. The returned
    // reference points into this cache, so it must be used before a row of another type is asked
    // for.
    if (!m_logoLoaded || key != m_logoKey) {
        m_logo = BankLogoLoader ? BankLogoLoader(key) : QImage();
        m_logoKey = key;
        m_logoLoaded = true;
        ++m_logoLoads;
    }
    return m_logo;
}

// Draws the page at fixed places: the payer's receipt down to the dashed line at 180.5 mm and the
// compensation form under it. Both halves take due date, balance and numbers from the same
// SlipTexts, so these cannot differ between them.
Band TFBOL_ASS_I::SlipBand(const RowSource &row, const SlipPageFields &f)
{
    const SlipTexts t = FormatSlip(row, f);
    const QImage &logo = bankLogo(row);
    const QString &due = t.due, &issue = t.issue, &balance = t.balance, &coddoc = t.coddoc, &payerName = t.payerName;
    const QString address = Text(row, f.payer.address);
    const QString city = Text(row, f.payer.cityState);
    const SlipMessageBlock &m = f.message;

    Band b(kSlipBandHeight);
    const double W = kPageWidth;

    // Payer's receipt.
    Plain(b, QRectF(100, 0.8, 100, 4), QStringLiteral("Recibo do Sacado"), 9, true, Qt::AlignRight);
    b.image(QRectF(0, 2.9, 39.7, 10.1), logo, true);
    Plain(b, QRectF(48.9, 2.9, W - 48.9, 8), Trimmed(row, QStringLiteral("TC_DES")), 16, true);
    // The cell widths of a row add up to the page width, here 110 + 40 + 50 = 200, and an x is the
    // sum of the widths before it, so they have to be changed together.
    Cell(b, 0, 17, 110, 8.5, QStringLiteral("Cedente"), Trimmed(row, QStringLiteral("PMVNOM")));
    Cell(b, 110, 17, 40, 8.5, QStringLiteral("CPF/CNPJ"), t.creditorDocument);
    Cell(b, 150, 17, 50, 8.5, QStringLiteral("Agência / Código do Cedente"), t.agency);
    Cell(b, 0, 25.5, 28, 8.5, QStringLiteral("Data do Documento"), issue);
    Cell(b, 28, 25.5, 40, 8.5, QStringLiteral("N° do Documento"), coddoc);
    Cell(b, 68, 25.5, 28, 8.5, QStringLiteral("Espécie de Documento"), Trimmed(row, QStringLiteral("ESPECIE")));
    Cell(b, 96, 25.5, 24, 8.5, QStringLiteral("Carteira"), Trimmed(row, QStringLiteral("CARTEIRA")));
    Cell(b, 120, 25.5, 30, 8.5, QStringLiteral("Data do Documento"), issue);
    Cell(b, 150, 25.5, 50, 8.5, QStringLiteral("Nosso Número"), t.ourNumber);
    Cell(b, 0, 34, 150, 8.5, QStringLiteral("Sacado"), payerName);
    Cell(b, 150, 34, 50, 8.5, QStringLiteral("CPF/CNPJ do Sacado"), t.payerDocument);
    Cell(b, 0, 42.5, 110, 8.5, QStringLiteral("Endereço do Sacado"), address);
    Cell(b, 110, 42.5, 60, 8.5, QStringLiteral("Cidade / UF"), city);
    Cell(b, 170, 42.5, 30, 8.5, QStringLiteral("CEP"), t.postalCode);
    Cell(b, 0, 51, 150, 8.5, QStringLiteral("Sacador / Avalista"), {});
    Cell(b, 150, 51, 50, 8.5, QStringLiteral("CPF/CNPJ Sacador / Avalista"), {});

    // Instructions and payer message sit in frames that touch: 60 + 42.5 = 102.5, where the next
    // one starts. Fine and interest have fixed lines above the instructions memo, whose wrapped
    // text runs on below them.
    b.frame(QRectF(0, 60, W, 42.5), 0.15);
    b.text(QRectF(0.6, 60.3, W, 3), QStringLiteral("Instruções (Texto de Responsabilidade do Cedente):"), CaptionStyle());
    Plain(b, QRectF(5.5, 65, 190, 3.6), Trimmed(row, m.fine));
    Plain(b, QRectF(5.5, 69, 190, 3.6), Trimmed(row, m.interest));
    Memo(b, QRectF(5.5, 75, 190, 26), Text(row, m.instructions));

    b.frame(QRectF(0, 102.5, W, 56.5), 0.15);
    b.text(QRectF(0.6, 103, W, 3), QStringLiteral("Menssagem ao Sacado (Texto de Responsabilidade do Cedente):"),
           CaptionStyle());
    ChargeLines(b, row, m, 5.5, 165, 30, 107, 3.9, 8);
    Memo(b, QRectF(5.5, 120, 190, 37), Text(row, m.payerMessage));

    Cell(b, 0, 160, 25, 10, QStringLiteral("Moeda"), Trimmed(row, QStringLiteral("MOENOM")), Qt::AlignLeft, 10);
    Cell(b, 25, 160, 25, 10, QStringLiteral("Quantidade"), {});
    Cell(b, 50, 160, 25, 10, QStringLiteral("Valor"), {});
    Cell(b, 75, 160, 30, 10, QStringLiteral("Vencimento"), due, Qt::AlignLeft, 10);
    Cell(b, 105, 160, 40, 10, QStringLiteral("Valor do Documento"), balance, Qt::AlignRight, 10);
    b.text(QRectF(145, 160.3, 55, 3), QStringLiteral("Autenticação Mecânica"),
           [] { TextStyle s = CaptionStyle(); s.alignment = Qt::AlignRight | Qt::AlignTop; return s; }());
    Plain(b, QRectF(0, 172, W, 3), QStringLiteral("Recebimento através do Cheque Nº ________________ do Banco ________."));
    Plain(b, QRectF(0, 175, W, 3), QStringLiteral("Esta quitação só terá validade após pagamento do cheque pelo Banco Sacado."));
    b.line(QPointF(0, 180.5), QPointF(W, 180.5), 0.2, Qt::DashLine);

    // Compensation form.
    b.image(QRectF(0, 183.1, 30, 8), logo, true);
    b.line(QPointF(31, 183.1), QPointF(31, 191.5), 0.4);
    Plain(b, QRectF(31, 183.1, 22, 8), t.bank, 20, true, Qt::AlignHCenter);
    b.line(QPointF(53, 183.1), QPointF(53, 191.5), 0.4);
    Plain(b, QRectF(60, 185, 135, 6), t.typeableLine, 12, true, Qt::AlignHCenter);
    Cell(b, 0, 192.5, 150, 7.5, QStringLiteral("Local de Pagamento"), Trimmed(row, QStringLiteral("LOCPAG")));
    Cell(b, 150, 192.5, 50, 7.5, QStringLiteral("Vencimento"), due, Qt::AlignRight);
    Cell(b, 0, 200, 100, 7.5, QStringLiteral("Cedente"), Trimmed(row, QStringLiteral("PMVNOM")));
    Cell(b, 100, 200, 50, 7.5, QStringLiteral("CPF/CNPJ"), t.creditorDocument);
    Cell(b, 150, 200, 50, 7.5, QStringLiteral("Agência/Cod. Cedente"), t.agency, Qt::AlignRight);
    Cell(b, 0, 207.5, 28, 7.5, QStringLiteral("Data do Documento"), issue);
    Cell(b, 28, 207.5, 38, 7.5, QStringLiteral("Nº do Documento"), coddoc);
    Cell(b, 66, 207.5, 28, 7.5, QStringLiteral("Espécie de Documento"), Trimmed(row, QStringLiteral("ESPECIE")));
    Cell(b, 94, 207.5, 16, 7.5, QStringLiteral("Aceite"), Trimmed(row, QStringLiteral("ACEITE")));
    Cell(b, 110, 207.5, 40, 7.5, QStringLiteral("Data de Processamento"), issue);
    Cell(b, 150, 207.5, 50, 7.5, QStringLiteral("Nosso Número"), t.ourNumber, Qt::AlignRight);
    Cell(b, 0, 215, 28, 7.5, QStringLiteral("Uso do Banco"), {});
    Cell(b, 28, 215, 22, 7.5, QStringLiteral("Carteira"), Trimmed(row, QStringLiteral("CARTEIRA")));
    Cell(b, 50, 215, 25, 7.5, QStringLiteral("Moeda"), Trimmed(row, QStringLiteral("MOENOM")));
    Cell(b, 75, 215, 35, 7.5, QStringLiteral("Quantidade"), {});
    Cell(b, 110, 215, 40, 7.5, QStringLiteral("Valor"), {});
    Cell(b, 150, 215, 50, 7.5, QStringLiteral("(=) Valor do Documento"), balance, Qt::AlignRight);

    b.frame(QRectF(0, 222.5, 150, 32), 0.15);
    b.text(QRectF(0.6, 222.8, 149, 3), QStringLiteral("Instruções (Texto de Responsabilidade do Cedente):"),
           CaptionStyle());
    Plain(b, QRectF(3, 226, 145, 3.5), Trimmed(row, m.fine));
    Plain(b, QRectF(3, 229.5, 145, 3.5), Trimmed(row, m.interest));
    Memo(b, QRectF(3, 234, 142, 19.5), Text(row, m.instructions));
    const QStringList boxes = {QStringLiteral("(-) Desconto"), QStringLiteral("(-) Outras Deduções/Abatimento"),
                               QStringLiteral("(+) Mora/Multa/Juros"), QStringLiteral("(+) Outros Acréscimos"),
                               QStringLiteral("(=) Valor Cobrado")};
    // Five boxes of 6.4 mm make 32 mm, the height of the instructions frame beside them, so both
    // end at 254.5, where the payer frame begins.
    for (int i = 0; i < boxes.size(); ++i)
        Cell(b, 150, 222.5 + i * 6.4, 50, 6.4, boxes[i], {});

    b.frame(QRectF(0, 254.5, W, 13.5), 0.15);
    b.text(QRectF(0.6, 254.8, 12, 3), QStringLiteral("Sacado:"), CaptionStyle());
    Plain(b, QRectF(12, 254.6, 130, 3.5), payerName, 8, true);
    b.text(QRectF(143, 254.8, 15, 3), QStringLiteral("CPF / CNPJ:"), CaptionStyle());
    Plain(b, QRectF(158, 254.6, 42, 3.5), t.payerDocument, 8, true);
    Plain(b, QRectF(12, 258, 185, 3.5), address, 8, true);
    Plain(b, QRectF(12, 261.5, 120, 3.5), city, 8, true);
    b.text(QRectF(133, 261.8, 8, 3), QStringLiteral("CEP:"), CaptionStyle());
    Plain(b, QRectF(141, 261.5, 30, 3.5), t.postalCode, 8, true);
    b.text(QRectF(0.6, 265, 30, 3), QStringLiteral("Sacador / Avalista:"), CaptionStyle());
    b.text(QRectF(143, 265, 20, 3), QStringLiteral("CPF / CNPJ:"), CaptionStyle());
    Plain(b, QRectF(0, 268.2, W, 3),
          QStringLiteral("EVITE AMASSAR, DOBRAR OU PERFURAR AS CONTAS, PARA NÃO DANIFICAR O CÓDIGO DE BARRAS."), 6,
          false, Qt::AlignHCenter);
    Plain(b, QRectF(120, 271.5, 45, 3), QStringLiteral("Autenticação Mecânica - "), 7, false, Qt::AlignRight);
    Plain(b, QRectF(165, 271.5, 35, 3), QStringLiteral("Ficha de Compensação"), 7, true, Qt::AlignRight);
    // A code that cannot be drawn leaves this place blank; the typeable line above is printed from
    // another field, CB, and does not depend on it.
    PrintSlipBarCode(b, QPointF(2, 273.8), Trimmed(row, QStringLiteral("BAR")));
    return b;
}

ReportDocument TFBOL_ASS_I::RBOL(RowSource &rows, const SlipPageFields &fields)
{
    ReportDocument doc(SlipPage(), QStringLiteral("Boleto Bancário"));
    const QPointF origin(SlipPage().margins.left, SlipPage().margins.top);
    // rows is a cursor: next() moves it on, and SlipBand then reads the current row from the same
    // object. A source without rows gives a document without pages.
    while (rows.next())
        PlaceBand(doc.addPage(), SlipBand(rows, fields), origin);
    return doc;
}

Band TFBOL_ASS_I::CarnetPiece(const RowSource &row, const SlipPageFields &f)
{
    const SlipTexts t = FormatSlip(row, f, f.carnetMasks);
    const QImage &logo = bankLogo(row);
    const QString &due = t.due, &issue = t.issue, &balance = t.balance, &coddoc = t.coddoc, &payerName = t.payerName;
    const SlipMessageBlock &m = f.message;
    const double W = kPageWidth;

    // The band is as high as the distance between pieces. Drawing goes down to the dotted line at
    // 90 mm, so a carnetPitch under that would let the next piece overlap this one.
    Band b(f.carnetPitch);
    // Stub.
    b.image(QRectF(3.5, 0.5, 31.8 - 1.3, 9), logo, true);
    TextStyle times = TextStyle::Make(9, true);
    times.font.setFamily(QStringLiteral("Times New Roman"));
    b.text(QRectF(3.5, 10, 30.5, 4), QStringLiteral("Recibo do Sacado"), times);
    const QList<QPair<QString, QString>> stub = {{QStringLiteral("N° do Documento"), coddoc},
                                                  {QStringLiteral("Vencimento"), due},
                                                  {QStringLiteral("Agência / Código do Cedente"), t.agency},
                                                  {QStringLiteral("Nosso Número"), t.ourNumber},
                                                  {QStringLiteral("Valor do Documento"), balance}};
    // The stub is stacked by a running y: five filled cells of 6.3 mm lead from 14.5 to 46, and
    // five blank ones of 5.3 mm from there to 72.5. An entry added to either list pushes the
    // payer's name down towards the end of the stub's dashed line at 88.
    double y = 14.5;
    for (const auto &[caption, value] : stub) {
        Cell(b, 3.5, y, 30.5, 6.3, caption, value, Qt::AlignLeft, 7);
        y += 6.3;
    }
    const QStringList empties = {QStringLiteral("Desconto"), QStringLiteral("Outras Deduc/Abat."),
                                 QStringLiteral("Mora/Multa"), QStringLiteral("Outros Acres."),
                                 QStringLiteral("(=) Valor Cobrado")};
    for (const QString &e : empties) {
        Cell(b, 3.5, y, 30.5, 5.3, e, {});
        y += 5.3;
    }
    b.text(QRectF(3.5, y + 0.3, 30.5, 2.8), QStringLiteral("Sacado"), CaptionStyle());
    TextStyle wrap = ValueStyle(7);
    wrap.wordWrap = true;
    b.text(QRectF(3.5, y + 3, 30.5, 5.3), payerName, wrap);
    b.line(QPointF(35, 0), QPointF(35, 88), 0.2, Qt::DashLine);

    // Compensation form.
    const double L = 38;
    b.image(QRectF(L, 0.5, 29.9, 7.9), logo, true);
    b.line(QPointF(69, 0.5), QPointF(69, 8.4), 0.4);
    Plain(b, QRectF(69, 1, 20, 7), t.bank, 18, true, Qt::AlignHCenter);
    b.line(QPointF(89, 0.5), QPointF(89, 8.4), 0.4);
    Plain(b, QRectF(90, 3, W - 90, 5), t.typeableLine, 10, true, Qt::AlignHCenter);
    // The form spans from L = 38 to 200, with its right-hand column at 160. The width 160 - L
    // follows a change of L, while x values such as 60, 88 and 108 are plain numbers and would not
    // move with it.
    Cell(b, L, 9, 160 - L, 6.5, QStringLiteral("Local de Pagamento"), Trimmed(row, QStringLiteral("LOCPAG")));
    Cell(b, 160, 9, 40, 6.5, QStringLiteral("Vencimento"), due, Qt::AlignRight);
    Cell(b, L, 15.5, 72, 6.5, QStringLiteral("Cedente"), Trimmed(row, QStringLiteral("PMVNOM")));
    Cell(b, 110, 15.5, 50, 6.5, QStringLiteral("CPF/CNPJ"), t.creditorDocument);
    Cell(b, 160, 15.5, 40, 6.5, QStringLiteral("Agência/Cod. Cedente"), t.agency, Qt::AlignRight);
    Cell(b, L, 22, 22, 6.5, QStringLiteral("Data do Documento"), issue);
    Cell(b, 60, 22, 28, 6.5, QStringLiteral("Nº do Documento"), coddoc);
    Cell(b, 88, 22, 20, 6.5, QStringLiteral("Espécie de Documento"), Trimmed(row, QStringLiteral("ESPECIE")));
    Cell(b, 108, 22, 12, 6.5, QStringLiteral("Aceite"), Trimmed(row, QStringLiteral("ACEITE")));
    Cell(b, 120, 22, 40, 6.5, QStringLiteral("Data de Processamento"), issue);
    Cell(b, 160, 22, 40, 6.5, QStringLiteral("Nosso Número"), t.ourNumber, Qt::AlignRight);
    Cell(b, L, 28.5, 20, 6.5, QStringLiteral("Uso do Banco"), {});
    Cell(b, 58, 28.5, 17, 6.5, QStringLiteral("Carteira"), Trimmed(row, QStringLiteral("CARTEIRA")));
    Cell(b, 75, 28.5, 20, 6.5, QStringLiteral("Moeda"), Trimmed(row, QStringLiteral("MOENOM")));
    Cell(b, 95, 28.5, 25, 6.5, QStringLiteral("Quantidade"), {});
    Cell(b, 120, 28.5, 40, 6.5, QStringLiteral("Valor"), {});
    Cell(b, 160, 28.5, 40, 6.5, QStringLiteral("(=) Valor do Documento"), balance, Qt::AlignRight);

    b.frame(QRectF(L, 35, 61, 26), 0.15);
    b.text(QRectF(L + 0.5, 35.2, 60, 3), QStringLiteral("Instruções (Texto de Responsabilidade do Cedente):"),
           CaptionStyle());
    Plain(b, QRectF(L + 0.5, 38, 60, 3), Trimmed(row, m.fine), 6);
    Plain(b, QRectF(L + 0.5, 41, 60, 3), Trimmed(row, m.interest), 6);
    Memo(b, QRectF(L + 0.5, 44.5, 60, 12), Text(row, m.instructions), 6);
    b.frame(QRectF(99, 35, 61, 26), 0.15);
    b.text(QRectF(99.5, 35.2, 60, 3), QStringLiteral("Menssagem ao Sacado (Texto de Respons. do Cedente):"),
           CaptionStyle());
    // Charges at 38, 41 and 44 mm stay above the memo at 47.5; a fourth, at 47, would run into it.
    ChargeLines(b, row, m, 100, 142, 17, 38, 3, 6);
    Memo(b, QRectF(100, 47.5, 54, 9), Text(row, m.payerMessage), 6);
    const QStringList boxes = {QStringLiteral("(-) Desconto"), QStringLiteral("(-) Outras Deduções/Abatimento"),
                               QStringLiteral("(+) Mora/Multa/Juros"), QStringLiteral("(+) Outros Acréscimos"),
                               QStringLiteral("(=) Valor Cobrado")};
    for (int i = 0; i < boxes.size(); ++i)
        Cell(b, 160, 35 + i * 5.2, 40, 5.2, boxes[i], {});

    b.frame(QRectF(L, 61, W - L, 10), 0.15);
    b.text(QRectF(L + 0.5, 61.3, 10, 3), QStringLiteral("Sacado:"), CaptionStyle());
    Plain(b, QRectF(L + 10, 61.2, 100, 3), payerName, 7, true);
    b.text(QRectF(160, 61.3, 14, 3), QStringLiteral("CPF / CNPJ:"), CaptionStyle());
    Plain(b, QRectF(174, 61.2, 26, 3), t.payerDocument, 7, true);
    Plain(b, QRectF(L + 10, 64.2, 150, 3), Text(row, f.payer.address), 7, true);
    Plain(b, QRectF(L + 10, 67.2, 90, 3), Text(row, f.payer.cityState), 7, true);
    b.text(QRectF(140, 67.3, 7, 3), QStringLiteral("CEP:"), CaptionStyle());
    Plain(b, QRectF(147, 67.2, 25, 3), t.postalCode, 7, true);
    b.text(QRectF(L + 0.5, 71.3, 25, 3), QStringLiteral("Sacador / Avalista:"), CaptionStyle());
    b.text(QRectF(160, 71.3, 14, 3), QStringLiteral("CPF / CNPJ:"), CaptionStyle());
    Plain(b, QRectF(L, 73.6, W - L, 2.3),
          QStringLiteral("EVITE AMASSAR, DOBRAR OU PERFURAR AS CONTAS, PARA NÃO DANIFICAR O CÓDIGO DE BARRAS."), 5,
          false, Qt::AlignHCenter);
    Plain(b, QRectF(158, 76.5, 42, 3), QStringLiteral("Autenticação Mecânica - "), 6, false, Qt::AlignRight);
    Plain(b, QRectF(158, 79.5, 42, 3), QStringLiteral("Ficha de Compensação"), 6, true, Qt::AlignRight);
    PrintSlipBarCode(b, QPointF(38.1, 75.9), Trimmed(row, QStringLiteral("BAR")));
    b.line(QPointF(0, 90), QPointF(W, 90), 0.2, Qt::DotLine);
    return b;
}

ReportDocument TFBOL_ASS_I::RBOL_CARNE(RowSource &rows, const SlipPageFields &fields)
{
    const PageSetup page = SlipPage();
    ReportDocument doc(page, QStringLiteral("Carnê Boleto Bancário"));
    int index = 0;
    ReportPage *current = nullptr;
    while (rows.next()) {
        // Rows 1, 2 and 3 get slots 0, 1 and 2; row 4 has index 3, and 3 % 3 = 0 opens the next
        // page. The last page may hold fewer pieces.
        const int slot = index++ % kCarnetPiecesPerPage;
        // The very first row has slot 0, so current is set before a piece is placed through it,
        // and it is renewed whenever a page is added.
        if (slot == 0)
            current = &doc.addPage();
        PlaceBand(*current, CarnetPiece(rows, fields),
                  QPointF(page.margins.left, page.margins.top + slot * fields.carnetPitch));
    }
    return doc;
}

ReportDocument TFBOL_ASS_I::RBOL_ETQ(RowSource &rows, const SlipPayerFields &payer) const
{
    const PageSetup page = SlipPage();
    ReportDocument doc(page, QStringLiteral("Boleto Bancário"));
    const TextStyle bold12 = TextStyle::Make(12, true);
    TextStyle union12 = TextStyle::Make(12, true, Qt::AlignHCenter | Qt::AlignTop);
    union12.font.setItalic(true);
    const TextStyle centred10 = TextStyle::Make(10, false, Qt::AlignHCenter | Qt::AlignTop);
    while (rows.next()) {
        Band b(287);
        b.line(QPointF(0, 0), QPointF(0, 285), 0.3);
        b.frame(QRectF(10, 40, 180, 40), 0.3);
        b.text(QRectF(13, 42, 170, 6), QStringLiteral("Destinatário"), bold12);
        b.text(QRectF(13, 50, 170, 6), Trimmed(rows, payer.name), bold12);
        b.text(QRectF(13, 57, 170, 6), Text(rows, payer.address), bold12);
        const QString cep = Trimmed(rows, payer.postalCode);
        b.text(QRectF(13, 64, 110, 6), Text(rows, payer.cityState), bold12);
        b.text(QRectF(125, 64, 14, 6), QStringLiteral("CEP:"), bold12);
        b.text(QRectF(139, 64, 45, 6), cep.isEmpty() ? QString() : FormatWithMask(kPrintedPostalCodeMask, cep),
               bold12);
        b.image(QRectF(10, 230, 34.9, 25.4), EditLOGO_ETQ, EditLOGO_ETQStretch);
        // value(i) gives an empty text for a line the caller did not set. The five lines stand 5.5
        // mm apart, from 230 down to 257.5, the first two in bold italics.
        for (int i = 0; i < 5; ++i)
            b.text(QRectF(47, 230 + i * 5.5, 140, 5.5), SenderLines.value(i), i < 2 ? union12 : centred10);
        PlaceBand(doc.addPage(), b, QPointF(page.margins.left, page.margins.top));
    }
    return doc;
}

ReportDocument TFBOL_ASS_I::MOD_05(RowSource &rows, const SlipPayerFields &payer,
                                   const std::optional<PageSetup> &page) const
{
    // LabelSheet takes care of where a label goes, so the loop draws in the coordinates of a
    // single label. page replaces the default sheet when given.
    LabelSheet sheet(page.value_or(AddressLabelPage()), AddressLabelGrid(), ReportCaption);
    const TextStyle bold = TextStyle::Make(7, true);
    const TextStyle plain = TextStyle::Make(7);
    const double w = AddressLabelGrid().width - 4;
    while (rows.next()) {
        Band label(AddressLabelGrid().height);
        label.text(QRectF(2, 3, w, 3.8), Trimmed(rows, payer.name), bold);
        TextStyle wrap = plain;
        wrap.wordWrap = true;
        // 7.6 mm is two lines of 3.8, so a wrapped address ends at 14.6, above the city line at
        // 15.
        label.text(QRectF(2, 7, w, 7.6), Text(rows, payer.address), wrap);
        // The line is shared out without gaps: the city up to w - 24, the CEP caption 7 mm wide
        // from there, and the code 19 mm wide from w - 17 to w + 2, the right edge of the text
        // area.
        label.text(QRectF(2, 15, w - 26, 3.8), Text(rows, payer.cityState), plain);
        label.text(QRectF(w - 24, 15, 7, 3.8), QStringLiteral("CEP"), bold);
        const QString cep = Trimmed(rows, payer.postalCode);
        label.text(QRectF(w - 17, 15, 19, 3.8),
                   cep.isEmpty() ? QString() : FormatWithMask(kPrintedPostalCodeMask, cep), bold);
        sheet.add(label);
    }
    return sheet.finish();
}

QList<ListColumn> SlipListColumns(const QString &keyField)
{
    // Positions matter to the users of this list: MOD_01 replaces the field and title of column 1
    // with its payer, and AddSlipListTotals takes the span of column 3, the due date.
    return {
        {keyField, QStringLiteral("Código"), 16},
        {QStringLiteral("ASSNOM"), QStringLiteral("Associado"), 0},
        {QStringLiteral("PLCNOM"), QStringLiteral("Plano de Contas"), 50},
        {QStringLiteral("DAT_V"), QStringLiteral("Vencimento"), 20, FieldFormat::date(), Qt::AlignHCenter},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), 22, FieldFormat::money(), Qt::AlignRight},
        {QStringLiteral("SLD"), QStringLiteral("Saldo"), 22, FieldFormat::money(), Qt::AlignRight},
    };
}

void AddSlipListTotals(ListReport &list)
{
    list.TotalFields = {QStringLiteral("VLR"), QStringLiteral("SLD")};
    // The span is computed now and copied into the handler, so the columns have to be in place
    // before this function is called. The word then stands in the due-date column, left of the two
    // sums.
    const QPair<double, double> due = list.columnSpans().value(3);
    list.SummaryExtra = [due](Band &summary) {
        summary.text(QRectF(due.first, 3, due.second, 4.5), QStringLiteral("Totais"),
                     TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop));
    };
}

ReportDocument TFBOL_ASS_I::MOD_01(RowSource &rows) const
{
    ListReport list;
    list.Caption = Caption1;
    list.TITULO = TITULO1;
    list.TitleSize = TitleSize1;
    list.SUBTITULO = SUBTIT1;
    list.RODAPE = RODAPE1;
    list.EditLOGO = EditLOGO1;
    list.EditLOGOStretch = EditLOGO1Stretch;
    list.Columns = SlipListColumns(QStringLiteral("ID_COB_CB"));
    list.Columns[1].field = PayerColumn1;
    list.Columns[1].title = PayerCaption1;
    AddSlipListTotals(list);
    list.RowsRead = RowsRead1;
    // Captures this and reads Totals1 when the list asks, not when it is set up, so sums filled in
    // meanwhile are the ones printed.
    list.ReadTotals = [this] { return Totals1; };
    return list.MOD_01(rows);
}

ReportDocument TFBOL_ASS_I::MOD_02(RowSource &rows) const
{
    ListReport list;
    list.Caption = ReportCaption;
    list.TITULO = TITULO;
    list.SUBTITULO = SUB_TITULO;
    list.RODAPE = RODAPE;
    list.EditLOGO = EditLOGO;
    list.EditLOGOStretch = EditLOGOStretch;
    // Orientation and columns are both set before columnSpans is read below, so that the summary
    // lines up with the printed columns.
    list.Page.orientation = QPageLayout::Landscape;
    list.Columns = {
        {QStringLiteral("ID_COB_CB"), QStringLiteral("Código"), 15},
        {QStringLiteral("TC_DES"), QStringLiteral("Tipo de Cobrança"), 58},
        {PayerColumn2, PayerCaption2, 0},
        {QStringLiteral("PLCNOM"), QStringLiteral("Plano de Contas"), 50},
        {QStringLiteral("DAT_V"), QStringLiteral("Vencimento"), 20, FieldFormat::date(), Qt::AlignHCenter},
        {QStringLiteral("DAT_B"), QStringLiteral("Baixa"), 20, FieldFormat::date(), Qt::AlignHCenter},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), 24, FieldFormat::money(), Qt::AlignRight},
        {SettledField, QStringLiteral("Valor Baixa"), 24, FieldFormat::money(), Qt::AlignRight},
        {QStringLiteral("SLD"), QStringLiteral("Saldo"), 24, FieldFormat::money(), Qt::AlignRight},
    };
    // Two payers whose names begin alike are told apart by the CPF or CNPJ.
    list.Columns[2].wholeEndAfter = QStringLiteral(" / ");
    const QList<QPair<double, double>> spans = list.columnSpans();
    const BillingListTotals totals = m_totals;
    list.SummaryExtra = [spans, totals](Band &summary) {
        const QStringList captions = {QStringLiteral("Valor Total"), QStringLiteral("Total Baixa"),
                                      QStringLiteral("Saldo Total")};
        const QList<QVariant> values = {totals.TOTVLR, totals.TOTBX, totals.TOT};
        const TextStyle heading = TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop);
        TextStyle sum = heading;
        sum.whole = true;
        for (int i = 0; i < 3; ++i) {
            // Columns 6, 7 and 8 are value, settled value and balance, in the order of captions
            // and values; a column added before them shifts this offset.
            const auto &[x, w] = spans[6 + i];
            summary.text(QRectF(x + 0.8, 2, w - 1.6, 4), captions[i], heading);
            // Null sums (no row at all) print as zero totals.
            const QVariant v = values[i].isNull() ? QVariant(QStringLiteral("0")) : values[i];
            summary.text(QRectF(x + 0.8, 6.5, w - 1.6, 4), FieldFormat::money().apply(v), sum);
        }
        summary.setHeight(12);
    };
    return list.MOD_01(rows);
}

ReportDocument TFBOL_ASS_I::MOD_03(RowSource &rows) const
{
    PageSetup page;
    page.margins = {10, 10, 10, 10};
    ReportDocument doc(page, ReportCaption);
    const double W = page.printableRect().width();
    // On an A4 page, 297 mm high, a half is 148.5 and a copy 136.5 high: the upper one runs from
    // 10 to 146.5, the lower from 158.5 to 295.
    const double half = page.paperSize().height() / 2;
    const TextStyle header = TextStyle::Make(9, true);
    const TextStyle line = TextStyle::Make(8);
    const TextStyle bold = TextStyle::Make(9, true);
    const TextStyle value = TextStyle::Make(9);
    const TextStyle title = TextStyle::Make(12, true, Qt::AlignHCenter | Qt::AlignTop);
    const ReceiptLabels &r = Receipt;

    // Builds one of the two copies. They share the texts in r and differ in two points: the first
    // prints the receiver's name, when there is one, under the signature line and carries the slip
    // key, while the second has the plain signature word and no key.
    auto copy = [&](bool first, const QString &slipKey) {
        Band b(half - 12);
        b.image(QRectF(0, 0, 35, 22), EditLOGO3, EditLOGO3Stretch);
        b.text(QRectF(W - 60, 0, 60, 4), r.launch, TextStyle::Make(9, true, Qt::AlignRight | Qt::AlignTop));
        b.text(QRectF(38, 2, W - 38, 5), r.creditor, header);
        b.text(QRectF(38, 7, W - 38, 4), r.documentLine, line);
        b.text(QRectF(38, 11, W - 38, 4), r.addressLine, line);
        b.text(QRectF(38, 15, W - 38, 4), r.contactLine, line);
        b.line(QPointF(0, 24), QPointF(W, 24), 0.3);
        b.text(QRectF(0, 28, W, 6), r.title, title);
        // The payer's CPF or CNPJ is read whole on the paper the payer keeps:
        // the name gives way to it. The amount and its words go on over
        // further lines rather than lose a word, and the lines under it
        // move down.
        TextStyle amount = value;
        amount.whole = true;
        struct Line {
            QString caption, text, wholeEnd;
            const TextStyle *style;
        };
        QList<Line> rowsOfCopy = {{QStringLiteral("Recebemos de:"), r.payer, r.PayerDocumentEnd(), &value},
                                  {QStringLiteral("Associado a Empresa:"), r.company, QString(), &value},
                                  {QStringLiteral("a quantia de:  R$"), r.amount, QString(), &amount},
                                  {QStringLiteral("Proveniente de:"), r.account, QString(), &value}};
        // Index 1 is the company line of the list just built. The lines after it move up by
        // themselves, because y is counted in the loop.
        if (!r.companyLine)
            rowsOfCopy.removeAt(1);
        double y = 40;
        double pushed = 0;
        for (const Line &l : std::as_const(rowsOfCopy)) {
            b.text(QRectF(0, y, 40, 5), l.caption, bold);
            const QRectF box(40, y, W - 40, 5);
            // A line that fits its 5 mm box adds nothing; what runs over is added to the step of
            // 6.5 and summed in pushed.
            const double further = std::max(0.0, b.text(box, l.text, l.wholeEnd, *l.style).rect.bottom() - box.bottom());
            pushed += further;
            y += 6.5 + further;
        }
        // With four lines that fit, y is now 40 + 4 x 6.5 = 66 and the reference box ends at 96.
        // If the amount needs 4 mm more, the box starts at 70 with 26 mm left and still ends at
        // 96, above the date at 104.
        b.text(QRectF(0, y, 40, 5), QStringLiteral("Referente a:"), bold);
        TextStyle memo = value;
        memo.wordWrap = true;
        // The reference keeps its bottom: the lines pushed down take its room.
        b.text(QRectF(40, y, W - 40, 30 - pushed), r.reference, memo);
        b.text(QRectF(0, 104, W, 5), r.placeAndDate, TextStyle::Make(9, false, Qt::AlignRight | Qt::AlignTop));
        const TextStyle centred = TextStyle::Make(8, false, Qt::AlignHCenter | Qt::AlignTop);
        b.text(QRectF(W - 80, 118, 80, 4), QStringLiteral("____________________________"), centred);
        b.text(QRectF(W - 80, 122, 80, 4), first && !r.receiver.isEmpty() ? r.receiver : QStringLiteral("Assinatura"),
               centred);
        if (first)
            b.text(QRectF(0, 118, 40, 4), slipKey, bold);
        return b;
    };

    while (rows.next()) {
        ReportPage &p = doc.addPage();
        // The row gives the page and the slip key; the other texts come from Receipt, which the
        // caller has to fill before.
        const QString key = Trimmed(rows, QStringLiteral("ID_COB_CB"));
        PlaceBand(p, copy(true, key), QPointF(page.margins.left, page.margins.top));
        Band cut(1);
        cut.line(QPointF(0, 0), QPointF(page.paperSize().width(), 0), 0.2, Qt::DashLine);
        PlaceBand(p, cut, QPointF(0, half));
        PlaceBand(p, copy(false, key), QPointF(page.margins.left, half + page.margins.top));
    }
    return doc;
}

void TFBOL_ASS_I::Preview(const ReportDocument &doc)
{
    ReportPreview::Exec(doc);
}

// Returns a feeder that can be called repeatedly and goes on where it stopped. It holds rows by
// reference, so the source has to outlive it, but owns the band builder. The first call makes a
// single page, so a preview can open before the remaining rows are read.
ReportPreview::PageFeeder OnePagePerRow(RowSource &rows, std::function<Band(const RowSource &row)> band,
                                        const QPointF &origin, int chunk)
{
    return [&rows, band = std::move(band), origin, chunk, first = true](ReportDocument &doc) mutable {
        // With a chunk of 10 and 12 rows the calls add 1, 10 and 1 pages, and the last returns
        // false. With 11 rows the third call adds none. False therefore means that the rows are
        // used up, not that no page was added.
        for (int i = first ? 1 : chunk; i > 0; --i) {
            if (!rows.next())
                return false;
            PlaceBand(doc.addPage(), band(rows), origin);
        }
        first = false;
        return true;
    };
}

void PreviewOnePagePerRow(ReportDocument doc, RowSource &rows, std::function<Band(const RowSource &row)> band,
                          const QPointF &origin)
{
    ReportPreview::PageFeeder more = OnePagePerRow(rows, std::move(band), origin);
    // This first call adds one page or finds no row. On true, the feeder goes to the preview with
    // its single-page call already spent, so later calls work in full chunks. On false without
    // pages just the warning appears; the last branch is for a document that came with pages.
    if (more(doc))
        ReportPreview::Exec(std::move(doc), std::move(more));
    else if (doc.pageCount() == 0)
        // A selection without a single row has nothing to page through.
        ShowWarning(kNothingToPrintMessage);
    else
        ReportPreview::Exec(std::move(doc));
}

void TFBOL_ASS_I::PreviewRBOL(RowSource &rows, const SlipPageFields &fields)
{
    // The lambda refers to this object and to fields, and bands are built as the preview asks for
    // them, so the report, fields and rows must all live until it closes. RBOL, by contrast, draws
    // its whole document before returning it.
    PreviewOnePagePerRow(ReportDocument(SlipPage(), QStringLiteral("Boleto Bancário")), rows,
                         [this, &fields](const RowSource &row) { return SlipBand(row, fields); },
                         QPointF(SlipPage().margins.left, SlipPage().margins.top));
}
