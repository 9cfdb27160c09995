/*
 * Fits the member slip report to companies as payers. The shared constructor sets captions, titles
 * and payer columns on the base; the slip pages get their column names, carnet pitch and masks
 * from one settings value built afresh for each call. The list of companies with active billing is
 * the one layout made here: its columns go to the common list report, which calls back to draw a
 * second line under each company.
 */
#include "company_billing/company_slip_report.h"

#include "common/report/list_report.h"
#include "common/text_utils.h"

CompanyReportHolder::CompanyReportHolder(bool receiptMode, const QString &caption, const QString &listTitle,
                                         const QString &billingListTitle)
    : TFBOL_ASS_I(receiptMode)
{
    ReportCaption = caption;
    Caption1 = caption;
    TITULO1 = listTitle;
    PayerColumn1 = QStringLiteral("EMPNOM");
    PayerCaption1 = QStringLiteral("Empresa");
    TITULO = billingListTitle;
    PayerColumn2 = QStringLiteral("EMPNOM");
    PayerCaption2 = QStringLiteral("Empresa / CNPJ");
    Receipt.companyLine = false;
}

// Both list titles are the same text here. The strings are static, so the base constructor can
// take them before this object's own members exist.
TFBOL_EMP_I::TFBOL_EMP_I(bool receiptMode) : CompanyReportHolder(receiptMode, Caption, ListTitle, ListTitle) {}

SlipPageFields TFBOL_EMP_I::CompanyFields()
{
    SlipPageFields f;
    // Matched by position: name, document, address, city, postal code. They are the aliases the
    // slip statement selects, so a rename has to be made in both places.
    f.payer = {QStringLiteral("EMPNOM"), QStringLiteral("CPFCNPJ"), QStringLiteral("ENDER"), QStringLiteral("CIDEST"),
               QStringLiteral("EMPCEP")};
    f.message.charges = {{QStringLiteral("PLCNOM"), QString(), false}};
    f.carnetPitch = 90;
    f.carnetMasks = &CarnetMasksFor;
    return f;
}

PageSetup TFBOL_EMP_I::LabelPage()
{
    PageSetup page;
    page.margins = PageMargins{12.5, 4, 4, 9};
    return page;
}

SlipAgreementMasks TFBOL_EMP_I::CarnetMasksFor(const QString &agencyAndCode)
{
    // Sixteen characters fill the sixteen nines of this mask, four before the slash and twelve
    // after it. Other lengths take the shared masks.
    if (agencyAndCode.size() == 16)
        return {QStringLiteral("!9999 / 999.99999999-9;0"), QStringLiteral("!99999999999999999-9;0")};
    return AgreementMasksFor(agencyAndCode);
}

ReportDocument TFBOL_EMP_I::MOD_04(RowSource &rows) const
{
    ListReport list;
    list.Caption = ReportCaption;
    list.TITULO = TIT_04;
    list.SUBTITULO = SUBTIT_04;
    list.RODAPE = RODAPE_04;
    list.EditLOGO = EditLOGO_04;
    list.EditLOGOStretch = EditLOGO_04Stretch;
    list.Columns = {
        {QStringLiteral("ID_EMPASS"), QStringLiteral("Código"), 13.2},
        {QStringLiteral("NOM"), QStringLiteral("Empresa"), 71.4},
        {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 31.8, FieldFormat::number(), Qt::AlignLeft, false, false, 14},
        {QStringLiteral("TEL"), QStringLiteral("Telefone"), 0, FieldFormat::phone()},
    };
    const QList<QPair<double, double>> spans = list.columnSpans();
    // The second line: contact under the name, mobile under the CNPJ, e-mail
    // under the telephone.
    list.DetailExtra = [spans](Band &detail, const RowSource &row) {
        const TextStyle caption = TextStyle::Make(7, true);
        const TextStyle value = TextStyle::Make(8);
        const double y = detail.height();
        const QList<QPair<QString, QString>> second = {{QStringLiteral("Contato:"), QStringLiteral("CON")},
                                                       {QStringLiteral("Celular:"), QStringLiteral("CEL")},
                                                       {QStringLiteral("e-mail:"), QStringLiteral("MAIL")}};
        // Entry i goes under column i + 1, so the code column stays blank and the third entry
        // reaches index 3, the last of four columns. A further entry would need a further column.
        for (int i = 0; i < second.size(); ++i) {
            const auto &[x, w] = spans[i + 1];
            // The value starts where its caption ends, so a mobile of eleven
            // digits has the room of its column.
            const double captionWidth = Band::TextWidth(second[i].first, caption) + 0.5;
            detail.text(QRectF(x + 0.8, y, captionWidth, 4), second[i].first, caption);
            const QString text = SlipFieldText(row, second[i].second).trimmed();
            detail.text(QRectF(x + 0.8 + captionWidth, y, w - 1.6 - captionWidth, 4),
                        second[i].second == QLatin1String("CEL") ? FormatPhone(text) : text, value);
        }
        // The old height was the top of this line; growing the band by 4.5 makes room for its 4
        // and a small gap.
        detail.setHeight(y + 4.5);
    };
    const QPair<double, double> cnpj = spans.value(2), tel = spans.value(3);
    list.SummaryExtra = [cnpj, tel](Band &summary) {
        const TextStyle bold = TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop);
        summary.text(QRectF(cnpj.first - 20, 3, 18, 4.5), QStringLiteral("Totais"), bold);
        summary.text(QRectF(cnpj.first, 3, cnpj.second - 1, 4.5), QStringLiteral("0,00"), bold);
        summary.text(QRectF(tel.first, 3, tel.second - 1, 4.5), QStringLiteral("0,00"), bold);
    };
    return list.MOD_01(rows);
}
