/*
 * Lays out two printouts of consultations: a guide, with one fixed-height form per consultation,
 * and a landscape list with two lines per record. GuideSelect and GuideJoin supply the columns and
 * the join condition for the guide's rows, and Guide reads those rows by the aliases set there.
 * MOD_02 runs through the rows and stacks one Guide band for each under a shared page header,
 * while MOD_01 hands its column layout to RecordBlocks. GuideFromParameters fills the logo and
 * footer that MOD_02 prints, and opens the parameters first if needed.
 */
#include "services/consultation_report.h"

#include "app/data_module.h"
#include "common/text_utils.h"
#include "common/app_state.h"
#include "common/report/band_report.h"
#include "common/report/field_format.h"
#include "common/widgets/edit_mask.h"
#include "common/report/page_frame.h"

namespace {

constexpr double kConsultationReportHeaderHeight = 15;
// Offsets inside a guide count from the top of its band. The lowest item, the clinic box, ends at
// 101.1 + 11 = 112.1, so 3.9 is left before the next guide; anything placed lower needs a larger
// height here.
constexpr double kGuideHeight = 116;
constexpr double kConsultationReportLine = 4.5;

// Both reports share these margins. The guide's rightmost columns stretch with the printable
// width, but its signature lines (up to 183.4) and clinic box (up to 182.6) are fixed, so wider
// margins can push those past the edge.
PageMargins GuideMargins()
{
    return PageMargins{13, 10, 13, 10};
}

TextStyle Label(double size = 8)
{
    return TextStyle::Make(size, true);
}

TextStyle Value()
{
    return TextStyle::Make(8);
}

QString Text(const RowSource &rows, const char *field)
{
    // A null column becomes empty text, so its label still prints with nothing beside it.
    return rows.value(QString::fromLatin1(field)).toString();
}

Band GuideHeader(double width, const GuideDecoration &d)
{
    Band head(kConsultationReportHeaderHeight);
    head.image(QRectF(0, 0, 24, 13.5), d.logo, d.stretch);
    head.text(QRectF(36, 2, 120, 8), TFCONS_I::GuideTitle(), TextStyle::Make(16));
    const TextStyle right = TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop);
    head.text(QRectF(172.5, 1, width - 172.5, 4), QStringLiteral("Página"), right);
    head.pageNumber(QRectF(172.5, 5, width - 172.5, 4), QStringLiteral("%1"), right);
    return head;
}

// A label at `x` and its value at `valueX`, `valueWidth` wide.
void Pair(Band &band, double top, double x, const QString &label, double valueX, const QString &value,
          double valueWidth)
{
    // The label gets just the space up to the value, so valueX must be greater than x: "CONTROLE
    // :" at 135 with its value at 156 has 21 to fit in.
    band.text(QRectF(x, top, valueX - x, kConsultationReportLine), label, Label());
    band.text(QRectF(valueX, top, valueWidth, kConsultationReportLine), value, Value());
}

Band Guide(const RowSource &r, double width)
{
    Band g(kGuideHeight);
    Pair(g, 0, 0, QStringLiteral("MATRICULA :"), 22.5, Text(r, "ASSMAT"), 18);
    Pair(g, 0, 41, QStringLiteral("TITULAR :"), 58, Text(r, "ASSNOM"), 76);
    Pair(g, 0, 135, QStringLiteral("CONTROLE :"), 156, Text(r, "ASSID_ASS"), width - 156);

    Pair(g, 6.6, 0, QStringLiteral("PACIENTE :"), 18.5, Text(r, "CONSPAC"), 115);
    Pair(g, 6.6, 135, QStringLiteral("TELEFONE :"), 153.5, TFCONS_I::GuidePhone(r.value(QStringLiteral("CONSTEL_1"))),
         width - 153.5);

    Pair(g, 13.2, 0, QStringLiteral("ESPECIALIDADE :"), 28, Text(r, "CONSESP"), 105);
    // The second phone has no label; it shares the x of the first one, 153.5, and so reads as its
    // continuation.
    g.text(QRectF(153.5, 13.2, width - 153.5, kConsultationReportLine),
           TFCONS_I::GuidePhone(r.value(QStringLiteral("CONSTEL_2"))), Value());

    Pair(g, 19.8, 0, QStringLiteral("DATA :"), 10.5, FieldFormat::date().apply(r.value(QStringLiteral("CONSDAT"))),
         32);
    Pair(g, 19.8, 43.5, QStringLiteral("HORA : "), 57, FieldFormat::asStored().apply(r.value(QStringLiteral("CONSHOR"))),
         30);
    Pair(g, 19.8, 88.5, QStringLiteral("CTPS : "), 100.5, Text(r, "CONSCTPS"), 35);
    Pair(g, 19.8, 136.5, QStringLiteral("RG : "), 145.5, Text(r, "CONSRG"), width - 145.5);

    g.text(QRectF(0, 26.5, 12, kConsultationReportLine), QStringLiteral("OBS. :"), Label());
    // The notes are the one value that wraps. Their box ends at 26.5 + 8.5 = 35, just above the
    // employer heading at 35.7, so it can't grow without moving what follows.
    TextStyle notes = Value();
    notes.wordWrap = true;
    g.text(QRectF(12, 26.5, 170, 8.5), Text(r, "CONSOBS"), notes);

    g.text(QRectF(53, 35.7, 90, 6), QStringLiteral("EMPRESA ONDE TRABALHA"), Label(12));
    Pair(g, 45, 0, QStringLiteral("NOME : "), 14.5, Text(r, "EMPNOM"), 119);
    Pair(g, 45, 135, QStringLiteral("TELEFONE :"), 153.5, TFCONS_I::GuidePhone(r.value(QStringLiteral("EMPTEL"))),
         width - 153.5);
    Pair(g, 51.6, 0, QStringLiteral("LOCAL : "), 16,
         TFCONS_I::AddressLine(Text(r, "EMPLOGR"), Text(r, "EMPNUM"), Text(r, "EMPCMP"), Text(r, "EMPCEP")),
         width - 16);

    // Two dotted signature lines, from 0 to 79.4 and from 104 to 183.4, with their captions 1.4
    // below.
    for (double x : {0.0, 104.0})
        g.add(LineItem{QPointF(x, 70.1), QPointF(x + 79.4, 70.1), 0.2, Qt::DotLine, Qt::gray});
    g.text(QRectF(13, 71.5, 60, kConsultationReportLine), QStringLiteral("ASSINATURA DO PACIENTE"), Label());
    g.text(QRectF(124.5, 71.5, 60, kConsultationReportLine), QStringLiteral("ASSINATURA DO MÉDICO"), Label());

    g.text(QRectF(0, 86.8, 30, kConsultationReportLine), QStringLiteral("AUTORIZADO POR"), Label());
    g.line(QPointF(30, 89.4), QPointF(30 + 79.4, 89.4), 0.2);
    g.text(QRectF(30, 90.8, 79.4, kConsultationReportLine), QStringLiteral("Carimbo e assinatura da entidade"),
           Value());

    // The clinic's name fills the upper half and its address the lower. The divider at 106.6 is
    // 101.1 + 5.5 written out, so moving the box means changing that number in both places below.
    const QRectF box(1.6, 101.1, 181, 11);
    g.frame(box, 0.2);
    const TextStyle centred = TextStyle::Make(8, true, Qt::AlignHCenter | Qt::AlignVCenter);
    g.text(QRectF(box.left(), box.top(), box.width(), 5.5), Text(r, "CLINOM"), centred);
    g.line(QPointF(box.left(), 106.6), QPointF(box.right(), 106.6), 0.2);
    TextStyle address = centred;
    address.font.setBold(false);
    g.text(QRectF(box.left(), 106.6, box.width(), 5.5),
           TFCONS_I::AddressLine(Text(r, "CLILOGR"), Text(r, "CLINUM"), Text(r, "CLICMP"), Text(r, "CLICEP")),
           address);
    return g;
}

} // namespace

// The pieces form one statement only in this order, as commas and blanks at their ends join them.
// It stops after the table list, so without GuideJoin in a where clause each consultation would
// pair with every member, company and clinic. Renaming an alias means renaming it in Guide too.
QStringList TFCONS_I::GuideSelect()
{
    return {
        QStringLiteral("select ASS.MAT as ASSMAT, ASS.NOM as ASSNOM, ASS.ID_ASS as ASSID_ASS, CONS.PAC as CONSPAC, "
                       "CONS.TEL_1 as CONSTEL_1,"),
        QStringLiteral(" CONS.TEL_2 as CONSTEL_2, CONS.ESP as CONSESP, CONS.DAT as CONSDAT, CONS.HOR as CONSHOR, "
                       "CONS.CTPS as CONSCTPS,CONS.RG as CONSRG"),
        QStringLiteral(", CONS.OBS as CONSOBS, EMP.NOM as EMPNOM, EMP.NUM as EMPNUM, EMP.TEL as EMPTEL, EMP.LOGR as "
                       "EMPLOGR, EMP.CEP as EMPCEP, EMP.CMP as EMPCMP,"),
        QStringLiteral(" CLI.NOM as CLINOM, CLI.NUM as CLINUM, CLI.LOGR as CLILOGR, CLI.CMP as CLICMP, CLI.CEP as "
                       "CLICEP from CONS, ASS, EMP, CLI "),
    };
}

QString TFCONS_I::GuideJoin()
{
    // These are inner joins: a consultation whose member, company or clinic has no matching row
    // yields no guide at all.
    return QStringLiteral("(ASS.ID_ASS = CONS.ID_ASS) and (EMP.ID_EMP = CONS.ID_EMP) and (CLI.ID_CLI = CONS.ID_CLI)");
}

QString TFCONS_I::AddressLine(const QString &street, const QString &number, const QString &complement,
                              const QString &postalCode)
{
    // Expects the postal code as eight bare digits: "Rua A", "10", "Sala 2", "01234567" gives "Rua
    // A, 10º - Sala 2 - CEP : 01234-567". The separators stay even when a part is empty.
    return street + QStringLiteral(", ") + number + QStringLiteral("º - ") + complement + QStringLiteral(" - CEP : ")
           + postalCode.left(5) + QLatin1Char('-') + postalCode.mid(5, 3);
}

QString TFCONS_I::GuidePhone(const QVariant &digits)
{
    return FormatPhone(digits.toString().trimmed());
}

ReportDocument TFCONS_I::MOD_02(RowSource &rows, const GuideDecoration &decoration)
{
    PageSetup page;
    page.margins = GuideMargins();
    const double width = page.printableRect().width();
    BandReport report(page, Caption());
    report.setPageHeader(GuideHeader(width, decoration));
    // next() runs before the first read, so rows must arrive not yet advanced, or the first
    // consultation is skipped. With no rows, only the summary is added.
    while (rows.next())
        report.detail(Guide(rows, width));
    Band summary(6);
    summary.text(QRectF(0, 1, width, 4.5), decoration.rodape2, TextStyle::Make(8));
    report.summary(summary);
    return report.finish();
}

ReportDocument TFCONS_I::MOD_01(RowSource &rows, const ReportDecoration &decoration)
{
    PageSetup page;
    page.orientation = QPageLayout::Landscape;
    page.margins = GuideMargins();
    ReportDecoration d = decoration;
    // The caller's caption and title win; the form's own are used only where these are empty.
    if (d.caption.isEmpty())
        d.caption = Caption();
    if (d.title.isEmpty())
        d.title = ListTitle();
    const FieldFormat date = FieldFormat::date();
    // The second row starts 8 mm lower, slightly indented. The code takes a
    // little more room than on the original page: its caption stands beside it.
    const QList<BlockLine> lines = {
        {false,
         {{QStringLiteral("Código"), QStringLiteral("ID_CONS"), 24},
          {QStringLiteral("Associado"), QStringLiteral("ASSNOM"), 94},
          {QStringLiteral("Paciente"), QStringLiteral("PAC"), 104},
          {QStringLiteral("Data"), QStringLiteral("DAT"), 25, date},
          {QStringLiteral("Hora"), QStringLiteral("HOR"), 0}},
         8},
        {false,
         {{QString(), QString(), 8},
          {QStringLiteral("Empresas"), QStringLiteral("EMPNOM"), 81},
          {QStringLiteral("Clinica"), QStringLiteral("CLINOM"), 80},
          {QStringLiteral("Especialista"), QStringLiteral("MED"), 52},
          {QStringLiteral("Especialidade"), QStringLiteral("ESP"), 0}}},
    };
    return RecordBlocks(page, d, lines, rows);
}

GuideDecoration TFCONS_I::GuideFromParameters()
{
    // Parameters that are already open are reused as they stand, not read again.
    if (!FDados->QPAR.Active())
        FDados->OpenParameters();
    GuideDecoration d;
    // The parameters row has one footer; the guide's second footer takes it.
    d.rodape2 = FDados->QPAR.Text(QStringLiteral("RODAPE"));
    // Only the exact text "Sim" turns stretching on; an empty value or "sim" leaves it off.
    d.stretch = FDados->QPAR.Text(QStringLiteral("STRETCH")) == QLatin1String("Sim");
    d.logo = ReportImageFromFile(AppState().ReportLogoPath);
    return d;
}
