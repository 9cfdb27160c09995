#pragma once
// The member billing report form: never shown itself, it lays out the slip
// `RBOL`, the carnet `RBOL_CARNE`, the addressed label `RBOL_ETQ`, the 30
// labels `MOD_05`, the slip list `MOD_01`, the billing list `MOD_02` and the
// receipt `MOD_03` from the rows its caller hands in. A caller creates it for
// one run, fills captions and logos, lays out (or previews) one layout and
// lets it go.
//
// The slip, carnet and label pages print the payer and the message block
// from the fields named in a SlipPageFields, so the company slips print on
// the same pages from their own columns.
#include "billing/engine/slip_print_masks.h"
#include "common/db.h"
#include "common/report/band_report.h"
#include "common/report/list_report.h"
#include "common/report/report_document.h"
#include "common/report/report_preview.h"
#include "common/report/row_source.h"

#include <QImage>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One line of the payer message: an account name and its amount.
struct SlipChargeLine {
    QString name;              // "PLC1NOM"
    QString amount;            // "VLR_1"; empty: the name alone (company documents)
    bool hideWhenZero = true;  // an extra item not in use prints nothing
};

struct SlipPayerFields {
    QString name = QStringLiteral("ASSNOM");
    QString document = QStringLiteral("CPFCNPJ");
    QString address = QStringLiteral("ENDER");
    QString cityState = QStringLiteral("CIDEST");
    QString postalCode = QStringLiteral("ASSCEP");
};

struct SlipMessageBlock {
    QString fine = QStringLiteral("MSG_MULTA");
    QString interest = QStringLiteral("MSG_JUROS");
    QString instructions = QStringLiteral("MSG_COB");
    QString payerMessage = QStringLiteral("MSG_SAC");
    QList<SlipChargeLine> charges = {{QStringLiteral("PLCNOM"), QStringLiteral("VLR"), false},
                                     {QStringLiteral("PLC1NOM"), QStringLiteral("VLR_1"), true},
                                     {QStringLiteral("PLC2NOM"), QStringLiteral("VLR_2"), true}};
};

// What one kind of slip page prints from its rows.
struct SlipPageFields {
    SlipPayerFields payer;
    SlipMessageBlock message;
    // The carnet: the distance from one leaf to the next down the page and
    // the masks of its agreement code and our number by the code's length.
    double carnetPitch = 92;
    SlipAgreementMasks (*carnetMasks)(const QString &agencyAndCode) = &AgreementMasksFor;
};

// The text of one field as the slip pages print it: null blank, a date as
// dd/mm/yyyy, anything else as stored.
QString SlipFieldText(const RowSource &row, const QString &field);
// `SLD` as money when it is above 0; empty otherwise, so a settled document
// shows empty value boxes.
QString SlipBalanceText(const RowSource &row);
// The 44-digit bar code at its module width (0.29 mm, ratio 3, 13 mm high)
// from `at`; anything but 44 digits prints nothing. Returns the width painted.
double PrintSlipBarCode(Band &band, const QPointF &at, const QString &bar);

// The five sender lines of the addressed label: the union's name (two
// lines), its address and telephone lines and the e-mail of the parameters
// row's movement folder. An empty column prints an empty line.
QStringList ReadSenderLines(const QSqlDatabase &db);

// The texts `MOD_03` prints; the receipt caller fills every one.
struct ReceiptLabels {
    QString creditor;       // QR_PMV
    QString documentLine;   // QR_CNPJ1
    QString addressLine;    // QR_L1
    QString contactLine;    // QR_L2
    QString launch;         // QR_LANC
    QString title = QStringLiteral("R E C E B I M E N T O     Nº     000000"); // QR_REC1
    QString payer;          // QR_ASS1: the payer's name
    QString payerDocument;  // "CNPJ Nº 11.222.333/0001-81", "CPF Nº ..."; empty: none
    QString company;        // QR_EMP1
    QString amount;         // QR_VLR1
    QString account;        // QR_PLC1
    QString reference;      // QR_MSG_SAC1
    QString placeAndDate;   // QR_LOCDAT
    QString receiver;       // QR_RECEBEDOR
    bool companyLine = true; // "Associado a Empresa:"; company receipts have none

    // The name, " - " and the document, as the receipt reads.
    QString PayerLine() const { return payerDocument.isEmpty() ? payer : payer + PayerDocumentEnd(); }
    // What follows the name: never shortened, the name gives way to it.
    QString PayerDocumentEnd() const
    {
        return payerDocument.isEmpty() ? QString() : QStringLiteral(" - ") + payerDocument;
    }
};

// The receipt texts every billing document shares, read afresh: the amount
// line ("1250,50 ( ... )") of settlement `settlementKey`, the money received
// then (empty when that settlement is not the document's), the account name,
// the memo `MSG_SAC`, the letterhead of the document's folder, place and date
// (the folder's city and that settlement's date in words; the city alone
// without it) and the title with the key. The payer lines are the caller's;
// `payerId` gets the document's `ID_EMPASS`. A missing document or folder
// leaves its texts empty.
ReceiptLabels DocumentReceiptLabels(const QString &documentKey, const QString &settlementKey,
                                    QString *payerId = nullptr, const QSqlDatabase &db = MainDb());

// Lays out one page per row from `rows`, `band` giving the row's band placed
// at `origin`: one row at the first call, `chunk` rows at each later one. A
// feeder of the preview, so the first slip of a long run shows at once.
ReportPreview::PageFeeder OnePagePerRow(RowSource &rows, std::function<Band(const RowSource &row)> band,
                                        const QPointF &origin, int chunk = 25);
// Previews `doc` (its paper and title, no page yet) while the feeder above
// fills it.
void PreviewOnePagePerRow(ReportDocument doc, RowSource &rows, std::function<Band(const RowSource &row)> band,
                          const QPointF &origin);

// The totals of the billing list, as the totals statement gives them.
struct BillingListTotals {
    QVariant TOTVLR;
    QVariant TOTBX;
    QVariant TOT;
};

// The columns of the slip and template lists (key, member, account, due
// date, value, balance), keyed by `keyField` ("ID_COB_CB", "ID_COB_PRE").
QList<ListColumn> SlipListColumns(const QString &keyField);
// The sums of the value and balance under their columns, "Totais" beside them.
void AddSlipListTotals(ListReport &list);

class TFBOL_ASS_I {
public:
    static inline const QString Caption = QStringLiteral("Relatório de Boleto de Cobrança - Associados");
    static inline const QString ListTitle = QStringLiteral("Listagem de Boleto de Cobrança - Associados");

    // `receiptMode`: made by the receipt print, which brings its own rows and
    // no totals statement; every other caller passes false.
    explicit TFBOL_ASS_I(bool receiptMode = false);
    // Variants of this form (the company holders) keep its layouts and change
    // their texts, payer fields and pages through the parameters below.
    bool ReceiptMode() const { return m_receiptMode; }

    // The billing list's totals from `statement` (the caller's QAUX), read
    // when the form is not made for a receipt; zero totals otherwise.
    void OpenTotals(const QString &statement, const QSqlDatabase &db);
    const BillingListTotals &Totals() const { return m_totals; }
    void SetTotals(const BillingListTotals &totals) { m_totals = totals; }

    // The bank logo of a billing type (its `IMG` row); null when it has none.
    // Tests count the loads through their own loader.
    std::function<QImage(const QString &billingType)> BankLogoLoader;
    int BankLogoLoads() const { return m_logoLoads; }

    // The preview caption of the billing list, the label sheet and the receipt.
    QString ReportCaption = Caption;

    // `MOD_02` and the labels.
    QString TITULO = ListTitle;
    QString PayerColumn2 = QStringLiteral("ASSNOM");
    QString PayerCaption2 = QStringLiteral("Associado / CPF");
    QString SUB_TITULO;
    // The field of `MOD_02`'s "Valor Baixa" (SlipPrintStatements::settledColumn).
    QString SettledField = QStringLiteral("VLR_BX");
    QString RODAPE;
    QImage EditLOGO;
    bool EditLOGOStretch = false;
    QImage EditLOGO_ETQ;
    bool EditLOGO_ETQStretch = false;
    QStringList SenderLines; // five lines of `RBOL_ETQ`

    // `MOD_01`, filled by the slip form.
    QString Caption1 = Caption;
    QString TITULO1 = ListTitle;
    double TitleSize1 = 12; // points
    QString SUBTIT1;
    // The payer's name column of the list statement and its heading (the
    // company forms list EMPNOM under "Empresa").
    QString PayerColumn1 = QStringLiteral("ASSNOM");
    QString PayerCaption1 = QStringLiteral("Associado");
    QString RODAPE1;
    QImage EditLOGO1;
    bool EditLOGO1Stretch = false;
    // The value and balance sums ("VLR", "SLD") as the form's list read
    // them; empty: the sums of the rows printed.
    QHash<QString, Amount> Totals1;
    // Runs once every row is read, before the totals are printed: a list
    // summed as it is read fills Totals1 here.
    std::function<void()> RowsRead1;

    // `MOD_03`.
    ReceiptLabels Receipt;
    QImage EditLOGO3;
    bool EditLOGO3Stretch = false;

    static PageSetup SlipPage();  // A4 portrait, 6 mm top, 2 mm bottom, 5 mm sides

    ReportDocument RBOL(RowSource &rows, const SlipPageFields &fields = {});
    ReportDocument RBOL_CARNE(RowSource &rows, const SlipPageFields &fields = {});
    ReportDocument RBOL_ETQ(RowSource &rows, const SlipPayerFields &payer = {}) const;
    // `page`: the sheet's paper and margins (by default the registers' address labels).
    ReportDocument MOD_05(RowSource &rows, const SlipPayerFields &payer = {},
                          const std::optional<PageSetup> &page = std::nullopt) const;
    ReportDocument MOD_01(RowSource &rows) const;
    ReportDocument MOD_02(RowSource &rows) const;
    ReportDocument MOD_03(RowSource &rows) const;

    // The slip band (287 mm) and one carnet piece (92 mm) of the current row.
    Band SlipBand(const RowSource &row, const SlipPageFields &fields);
    Band CarnetPiece(const RowSource &row, const SlipPageFields &fields);

    // Lays out and previews; the slip and carnet previews open maximised.
    static void Preview(const ReportDocument &doc);
    // Previews `RBOL` while it is laid out: the first slip shows at once.
    void PreviewRBOL(RowSource &rows, const SlipPageFields &fields = {});

protected:
    // The bank logo of the row's billing type, read when the type changes.
    const QImage &bankLogo(const RowSource &row);

private:
    bool m_receiptMode = false;
    BillingListTotals m_totals;
    QString m_logoKey;
    bool m_logoLoaded = false;
    QImage m_logo;
    int m_logoLoads = 0;
};
