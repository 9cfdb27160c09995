#pragma once
// The GRCSU guide report form: never shown itself, it prints the urban
// union-contribution guide `RBOL` (the contributor's receipt above the cut
// line, the compensation part with the bar code below), and the guide lists
// `MOD_01` and `MOD_02` and the receipt `MOD_03` of the slip side. It has no
// carnet and no address layouts.
#include "company_billing/company_slip_report.h"

class TFBOL_GRCSU_I : public CompanyReportHolder {
public:
    static inline const QString Caption = QStringLiteral("Relatório de Guias de Cobrança de GRCSU - Empresas");
    static inline const QString ListTitle = QStringLiteral("Listagem de Guias de Cobrança de GRCSU- Empresas");

    explicit TFBOL_GRCSU_I(bool receiptMode = false);

    // A4 portrait, margins left 10, right 15, top 6, bottom 4 mm.
    static PageSetup GuidePage();
    // The category boxes, left to right: "Patronal / Empregador",
    // "Empregados", "Prof. Liberal", "Autônomos", in mm from the band's corner.
    static QList<QRectF> CategoryBoxes();

    // One guide per page.
    ReportDocument RBOL(RowSource &rows);
    // Previews the guides while they are laid out: the first shows at once.
    void PreviewRBOL(RowSource &rows);
    // The guide of the current row, 287 mm high.
    Band GuideBand(const RowSource &row);

private:
    using TFBOL_ASS_I::CarnetPiece;
    using TFBOL_ASS_I::MOD_05;
    using TFBOL_ASS_I::RBOL_CARNE;
    using TFBOL_ASS_I::RBOL_ETQ;
    using TFBOL_ASS_I::SlipBand;
};
