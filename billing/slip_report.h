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
#include "common/report/band_report.h"
#include "common/report/list_report.h"
#include "common/report/report_document.h"
#include "common/report/row_source.h"

#include <QImage>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// One line of the payer message: an account name and its amount.
struct SlipChargeLine {
    QString name;              // "PLC1NOM"
    QString amount;            // "VLR_1"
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
};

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
    QString payer;          // QR_ASS1
    QString company;        // QR_EMP1
    QString amount;         // QR_VLR1
    QString account;        // QR_PLC1
    QString reference;      // QR_MSG_SAC1
    QString placeAndDate;   // QR_LOCDAT
    QString receiver;       // QR_RECEBEDOR
};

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

    // `MOD_02` and the labels.
    QString SUB_TITULO;
    QString RODAPE;
    QImage EditLOGO;
    bool EditLOGOStretch = false;
    QImage EditLOGO_ETQ;
    bool EditLOGO_ETQStretch = false;
    QStringList SenderLines; // five lines of `RBOL_ETQ`

    // `MOD_01`, filled by the slip form.
    QString Caption1 = Caption;
    QString TITULO1 = ListTitle;
    QString SUBTIT1;
    // The payer's name column of the list statement (the company forms list
    // EMPNOM under the same caption).
    QString PayerColumn1 = QStringLiteral("ASSNOM");
    QString RODAPE1;
    QImage EditLOGO1;
    bool EditLOGO1Stretch = false;

    // `MOD_03`.
    ReceiptLabels Receipt;
    QImage EditLOGO3;
    bool EditLOGO3Stretch = false;

    static PageSetup SlipPage();  // A4 portrait, 6 mm top, 2 mm bottom, 5 mm sides

    ReportDocument RBOL(RowSource &rows, const SlipPageFields &fields = {});
    ReportDocument RBOL_CARNE(RowSource &rows, const SlipPageFields &fields = {});
    ReportDocument RBOL_ETQ(RowSource &rows, const SlipPayerFields &payer = {}) const;
    ReportDocument MOD_05(RowSource &rows, const SlipPayerFields &payer = {}) const;
    ReportDocument MOD_01(RowSource &rows) const;
    ReportDocument MOD_02(RowSource &rows) const;
    ReportDocument MOD_03(RowSource &rows) const;

    // The slip band (287 mm) and one carnet piece (92 mm) of the current row.
    Band SlipBand(const RowSource &row, const SlipPageFields &fields);
    Band CarnetPiece(const RowSource &row, const SlipPageFields &fields);

    // Lays out and previews; the slip and carnet previews open maximised.
    static void Preview(const ReportDocument &doc);

private:
    const QImage &bankLogo(const RowSource &row);

    bool m_receiptMode = false;
    BillingListTotals m_totals;
    QString m_logoKey;
    bool m_logoLoaded = false;
    QImage m_logo;
    int m_logoLoads = 0;
};
