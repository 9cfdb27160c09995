// The member form's slips and card: the upper half of "Financeiro" lists
// the member's billing documents and the company slips that cover him, one
// line per settlement; the card group under the pages holds the issue date
// and validity of the card the member list's pop-up prints.
#include "members/member_form.h"
#include "members/member_tab_helpers.h"

#include "app/data_module.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/message_service.h"
#include "members/member_report.h"
#include "members/membership_card_report.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// An amount as the grid shows it: thousands dots and two decimals.
QString moneyCell(const QString &text)
{
    // A missing amount stays blank instead of turning into zero, so a slip without one can be told
    // from one of 0,00.
    if (text.isEmpty())
        return text;
    // Text with a comma is already in the local form and is only formatted; other text is taken as
    // the database's and converted first. Stored 1234.5 is shown as 1.234,50.
    return FormatMoney(1, text.contains(QLatin1Char(',')) ? text : SqlToDecimal(text));
}

} // namespace

// Joins two kinds of slip: type A is billed to the member himself through ID_EMPASS, type E
// reaches him through the COB_CB_ASS rows. Both halves must list the same columns in the same
// order for the UNION. The left join keeps an unsettled slip, with a Null DAT_B, while one settled
// on two dates gives two lines that repeat its amounts.
QString TFASS_P::SlipStatement(const QString &member)
{
    const QString key = SqlQuote(member);
    return QStringLiteral(
               " Select COB_CB.ID_COB_CB ,COB_CB.ID_EMPASS, ASS.NOM, COB_CB.DAT_V, (COB_CB.VLR + COB_CB.VLR_1 + "
               "COB_CB.VLR_2) as VLR, COB_CB.VLR_BX, COB_CB.SLD, COB_CB_BX.DAT_B  from COB_CB Left Join COB_CB_BX on "
               "COB_CB.ID_COB_CB = COB_CB_BX.ID_COB_CB, ASS WHERE (COB_CB.ID_EMPASS = ASS.ID_ASS) AND (COB_CB.TIP = "
               "'A') and (ass.id_ass = ")
           + key
           + QStringLiteral(
               ") UNION  select COB_CB.ID_COB_CB, COB_CB.ID_EMPASS, ASS.NOM, COB_CB.DAT_V, (COB_CB.VLR + COB_CB.VLR_1 "
               "+ COB_CB.VLR_2) as VLR, COB_CB.VLR_BX, COB_CB.SLD, COB_CB_BX.DAT_B  from COB_CB Left Join COB_CB_BX "
               "on COB_CB.ID_COB_CB = COB_CB_BX.ID_COB_CB, ASS, COB_CB_ASS WHERE (COB_CB_ASS.ID_ASS = ASS.ID_ASS) AND "
               "(COB_CB_ASS.ID_COB_CB = COB_CB.ID_COB_CB) AND (COB_CB.TIP ='E') and (ass.id_ass = ")
           + key + QStringLiteral(")");
}

void TFASS_P::buildFinanceTab()
{
    // The constructor creates TS_FIN bare and runs buildPlansTab before this, so the layout has to
    // be there by now. Without one the slips would not be placed on the page.
    auto *tab = qobject_cast<QVBoxLayout *>(TS_FIN->layout());
    auto *top = new QWidget(TS_FIN);
    top->setObjectName(QStringLiteral("P_FIN_CB"));
    auto *v = new QVBoxLayout(top);
    v->setContentsMargins(0, 0, 0, 0);
    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Associado:"), top));
    EditNOM_ASS_PLC = new QLineEdit(top);
    EditNOM_ASS_PLC->setObjectName(QStringLiteral("EditNOM_ASS_PLC"));
    EditNOM_ASS_PLC->setReadOnly(true);
    EditNOM_ASS_PLC->setFocusPolicy(Qt::NoFocus);
    name->addWidget(EditNOM_ASS_PLC, 1);
    v->addLayout(name);
    G_LISTA_FIN = MemberTabs::Grid("G_LISTA_FIN",
                                   {QStringLiteral("Dt Vencimento"), QStringLiteral("Valor"), QStringLiteral("Dt Baixa"),
                                    QStringLiteral("Valor da Baixa"), QStringLiteral("Saldo")},
                                   top);
    v->addWidget(G_LISTA_FIN, 1);
    if (tab) {
        // Index 0 puts the slips above what the page already holds.
        tab->insertWidget(0, top, 1);
    }

    // The card group sits under the pages, beside nothing the pages switch.
    GB_CART = new QGroupBox(QStringLiteral(" Carteirinha "), this);
    GB_CART->setObjectName(QStringLiteral("GB_CART"));
    auto *c = new QHBoxLayout(GB_CART);
    m_cardValidity = CardValidityEdits::Make(GB_CART);
    // These are the same widgets under the form's names, not copies: a date typed here is the one
    // m_cardValidity reads for the card.
    EditDAT_E = m_cardValidity.EditDAT_E;
    EditMES = m_cardValidity.EditMES;
    EditANO = m_cardValidity.EditANO;
    c->addWidget(new QLabel(QStringLiteral("Data de Expedição"), GB_CART));
    c->addWidget(EditDAT_E);
    c->addWidget(new QLabel(QStringLiteral("Mês"), GB_CART));
    c->addWidget(EditMES);
    c->addWidget(new QLabel(QStringLiteral("Ano"), GB_CART));
    c->addWidget(EditANO);
    c->addStretch(1);
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(2, GB_CART);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ImprimirCarteirinha1 = PopupMenu1->addAction(QStringLiteral("Imprimir Carteirinha"));
    ImprimirCarteirinha1->setObjectName(QStringLiteral("ImprimirCarteirinha1"));
    connect(ImprimirCarteirinha1, &QAction::triggered, this, [this] { ImprimirCarteirinha1Click(); });
    // Qt sends customContextMenuRequested only under this policy. The point arrives in the
    // viewport's coordinates, hence the mapping through viewport() and not through the list.
    G_LISTA->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(G_LISTA, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(G_LISTA->viewport()->mapToGlobal(at)); });
}

void TFASS_P::ShowCardDefaults()
{
    // Run at each FormShow, so a validity typed for one card does not carry over to the next
    // opening of the form.
    m_cardValidity.ShowDefaults();
}

void TFASS_P::LimparListaFIN()
{
    G_LISTA_FIN->clearContents();
    G_LISTA_FIN->setRowCount(0);
}

// Fills the slips of the shown member, one grid line per row of SlipStatement. LoadRow calls it
// only while the finance page is in front; otherwise TabChanged does when the page is opened, so
// walking the member list does not run this query for a page nobody sees.
void TFASS_P::MontarListaFIN()
{
    LimparListaFIN();
    if (MemberKey().isEmpty())
        return;
    DataQuery &q = FDados->QAUX1;
    q.Open(SlipStatement(EditCOD->text()));
    // A reference to the running query, not a copy: FieldText reads whichever row q.Next() has
    // reached, so it is of use only until the Close below.
    const QSqlQuery &rows = q.Query();
    for (; !q.Eof(); q.Next()) {
        const int row = G_LISTA_FIN->rowCount();
        G_LISTA_FIN->insertRow(row);
        const QStringList cells = {q.Text(QStringLiteral("DAT_V")), moneyCell(FieldText(rows, QStringLiteral("VLR"))),
                                   q.Text(QStringLiteral("DAT_B")),
                                   moneyCell(FieldText(rows, QStringLiteral("VLR_BX"))),
                                   moneyCell(FieldText(rows, QStringLiteral("SLD")))};
        for (int col = 0; col < cells.size(); ++col) {
            auto *item = new QTableWidgetItem(cells.at(col));
            // Amounts line up on their decimals.
            if (col == 1 || col >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            G_LISTA_FIN->setItem(row, col, item);
        }
    }
    q.Close();
}

void TFASS_P::ImprimirCarteirinha1Click()
{
    const QString key = EditCOD->text().trimmed();
    if (key.isEmpty()) {
        ShowWarning(QStringLiteral("Código do Associado vázio!"));
        return;
    }
    // The member chosen on the list, as the list showed it: one changed
    // since is told and shown as stored before a card states it. The card
    // is read in the check's snapshot: a station storing the member between
    // the two cannot slip its data in.
    std::optional<ReportDocument> card;
    // A false result means no card may be printed from what the list showed, so the preview is
    // skipped.
    if (!ReadShownRecordAsSeen([&](const QString &) {
            DataQuery &q = FDados->QAUX;
            q.Close();
            q.ClearSql();
            // The head ends where a condition can follow, and the member's key is that condition.
            // The issue date and the validity are those in the card group at this moment, not
            // stored ones.
            q.AddSql(CardQueryHead(CardQuery::Popup, DateToText(EditDAT_E->date()), m_cardValidity.Validity())
                     + QStringLiteral("ASS.ID_ASS = ") + SqlQuote(key));
            q.Open();
            AppState().Tela = TFASS_I::Name;
            const CardParameters parameters = ReadCardParameters();
            const std::optional<CardCase> kind = PopupCardCase(parameters.model);
            if (kind) {
                QSqlQuery &rows = q.Query();
                // Open leaves the query on its first row. A source that starts by moving to the
                // next row would skip it, and with it the only card, so the query is set back
                // before the first.
                rows.seek(QSql::BeforeFirstRow);
                QueryRowSource cards(rows);
                // The document is built here, while the query is open and the row source still
                // exists; both are gone when the lambda ends.
                card = MembershipCards(cards, PrepareCard(*kind, parameters));
            }
            FDados->QAUX1.Close();
            q.Close();
        }))
        return;
    // Outside the read, so the snapshot is not held open while the preview stands. Without a card
    // case for the configured model the card is empty and nothing is shown.
    if (card)
        Guarded([&] { ReportPreview::Exec(*card, this); });
}
