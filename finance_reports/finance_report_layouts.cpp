#include "finance_report_layouts.h"

#include "common/text_utils.h"

namespace {

ListColumn column(const char *title, const char *field, double px, Qt::Alignment alignment = Qt::AlignLeft,
                  FieldFormat format = {})
{
    ListColumn c;
    c.title = QString::fromUtf8(title);
    c.field = QString::fromLatin1(field);
    c.width = FinanceListLayout::Mm(px);
    c.alignment = alignment;
    c.format = std::move(format);
    return c;
}

ListColumn amount(const char *title, const char *field, double px)
{
    return column(title, field, px, Qt::AlignRight, FieldFormat::money());
}

// A document number, widened for the field's 20 characters out of the room
// the other columns leave: a clerk matches it against the bank's, to its
// last character.
ListColumn document(const char *title, const char *field, double px = 70)
{
    ListColumn c = column(title, field, px, Qt::AlignHCenter, FieldFormat::number());
    c.size = 20;
    return c;
}

ListColumn code(const char *title, const char *field, double px)
{
    return column(title, field, px, Qt::AlignLeft, FieldFormat::number());
}

ListColumn date(const char *title, const char *field, double px)
{
    return column(title, field, px, Qt::AlignHCenter, FieldFormat::date());
}

// A name the reader tells rows apart by: as wide as its field's `size`
// characters where the columns beside it leave room.
ListColumn name(const char *title, const char *field, double px, int size)
{
    ListColumn c = column(title, field, px);
    c.size = size;
    return c;
}

} // namespace

QString FinanceListLayout::TotalText(const QString &label, Amount total)
{
    return label + FormatCurrencyBRL(total.toText());
}

FinanceListLayout::FinanceListLayout(const ReportDecoration &decoration)
{
    m_list.Caption = decoration.caption;
    m_list.TITULO = decoration.title;
    m_list.SUBTITULO = decoration.subtitle;
    m_list.RODAPE = decoration.rodape;
    m_list.EditLOGO = decoration.logo;
    m_list.EditLOGOStretch = decoration.stretch;
    m_list.TitleSize = 16;
    m_list.SubtitleSize = 10;
    m_list.SubtitleBold = true;
    m_list.Page.orientation = QPageLayout::Landscape;
}

void FinanceListLayout::ShowTotal(double px)
{
    const double pageWidth = m_list.Page.printableRect().width();
    m_list.SummaryExtra = [text = TOTAL, w = Mm(px), pageWidth](Band &summary) {
        TextStyle total = TextStyle::Make(8, true, Qt::AlignRight | Qt::AlignTop);
        total.whole = true;
        summary.text(QRectF(pageWidth - w, 3, w, 4.5), text, total);
    };
}

TFFIN_I1::TFFIN_I1(const FinanceReportTexts &texts, const ReportDecoration &decoration, Amount total,
                   const QStringList &folderNames)
    : FinanceListLayout(decoration)
{
    TOTAL = TotalText(texts.totalLabel, total);
    const QByteArray counterparty = texts.counterpartyHeader.toUtf8();
    ListColumn folder = column("Pasta de Movimentação", "NOM", 150);
    // The folders are few and short; the client beside them gets the room
    // they leave, so two clients that begin alike read apart.
    folder.holds = folderNames;
    m_list.Columns = {code("Código", "ID_LAN", 50),
                      folder,
                      name(counterparty.constData(), "CADGERNOM", 150, 60),
                      column("Plano de Contas", "PLCDES", 135),
                      column("Histórico", "HIS", 185),
                      document("Documento", "DOC"),
                      date("Vencimento", "DAT_V", 70),
                      amount("Valor", "VLR", 80),
                      amount("Saldo", "SLD", 80)};
    ShowTotal(315);
}

TFFIN_I2::TFFIN_I2(const FinanceReportTexts &texts, const ReportDecoration &decoration, Amount total)
    : FinanceListLayout(decoration)
{
    TOTAL = TotalText(texts.totalLabel, total);
    const QByteArray settled = texts.amountHeader.toUtf8();
    // The history, the name and the bearer are cut short on the page anyway;
    // they give the two document numbers room for their full 20 characters.
    m_list.Columns = {column("Cadastro Geral", "CADGERNOM", 130),
                      column("Histórico", "HIS", 140),
                      document("Documento", "DOC"),
                      date("Vencimento", "DAT_V", 70),
                      amount("Valor", "VLR", 80),
                      column("Comp. Caixa", "CCXDES", 80),
                      document("Doc. Baixa", "DOC_B"),
                      date("Data Baixa", "DAT_B", 70),
                      amount(settled.constData(), "VLR_S", 80),
                      column("Portador", "PORDES", 100)};
    ShowTotal(355);
}

TFFIN_I5::TFFIN_I5(const ReportDecoration &decoration)
    : FinanceListLayout(decoration)
{
    // The amounts and balances come as text (a label stands in a closing
    // line); the document number is the bank's own, read to its end.
    m_list.Columns = {code("Código", "ID_LAN_COB", 73),
                      column("Portador", "HIS_GRC", 169),
                      column("Cadastro Geral", "HIS", 184),
                      column("Histórico", "HIS_DET", 184),
                      document("Nº Documento", "VLR_B", 80),
                      date("Vencimento", "DAT_V", 70),
                      date("Baixa", "DAT_B", 70),
                      column("Tipo", "TIP", 30, Qt::AlignHCenter),
                      column("Valor", "VLR", 70, Qt::AlignRight, FieldFormat::storedAmount()),
                      column("Saldo", "SLD", 69, Qt::AlignRight, FieldFormat::storedAmount())};
    // The opening balance, the blank lines and the closing totals have no
    // movement code: the count is of the movements listed.
    const auto movement = [](const RowSource &row) {
        return !row.value(QStringLiteral("ID_LAN_COB")).toString().trimmed().isEmpty();
    };
    m_list.Counted = movement;
    // The opening balance and the closing totals stand under the name and
    // history columns: their labels and sums print whole, over two lines
    // where the column is narrower than "Débitos no Período = 12.360.989,56".
    m_list.WholeLine = [movement](const RowSource &row) { return !movement(row); };
}
