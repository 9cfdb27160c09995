/*
 * Lists the members who are in both the union and the club, with their active dependants, marks
 * who is released according to overdue slips, and saves the list as a semicolon-separated file.
 * MontarLista fills the grid from the database, and the grid is the only store: saving reads the
 * cells back through Rows and turns them into bytes with TurnstileFile. What is saved is thus what
 * the grid holds at that moment. The queries run on the shared objects of FDados, one for the
 * members and another for the slips.
 */
#include "members/club_export.h"

#include "app/data_module.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/output_folder.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/grid_fit.h"
#include "common/win1252.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order is relied on elsewhere: addLine fills the first four columns, the file contains just
// those four, and the last two are shown on screen only.
const QStringList kTitles = {QStringLiteral("Nome"), QStringLiteral("Nº Cartão"), QStringLiteral("Categoria"),
                             QStringLiteral("Liberado"), QStringLiteral("Financeiro"), QStringLiteral("Status FIN")};
// One width per title, in the same order.
const QList<int> kWidths = {250, 80, 80, 70, 180, 60};
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");

} // namespace

TFEXPORT_CLU::TFEXPORT_CLU(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FEXPORT_CLU"));
    setWindowTitle(QStringLiteral("Exportar Registros para Clube"));
    setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(760, 480);

    auto *v = new QVBoxLayout(this);
    LabelBX = new QLabel(QStringLiteral("EXPORTAR ASSOCIADOS E DEPENDENTES PARA SISTEMA DE CLUBE"), this);
    LabelBX->setObjectName(QStringLiteral("LabelBX"));
    QFont bold = LabelBX->font();
    bold.setBold(true);
    LabelBX->setFont(bold);
    v->addWidget(LabelBX);
    Label_STATUS = new QLabel(QStringLiteral("Verificando registros..."), this);
    Label_STATUS->setObjectName(QStringLiteral("Label_STATUS"));
    v->addWidget(Label_STATUS);

    G_LISTA = new QTableWidget(0, int(kTitles.size()), this);
    G_LISTA->setObjectName(QStringLiteral("G_LISTA"));
    G_LISTA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_LISTA->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTA->setSelectionMode(QAbstractItemView::SingleSelection);
    G_LISTA->verticalHeader()->hide();
    FitColumnsToContent(G_LISTA, kWidths);
    G_LISTA->verticalHeader()->setDefaultSectionSize(18);
    v->addWidget(G_LISTA, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    B_Gerar = new QPushButton(QStringLiteral("&Gerar"), this);
    B_Gerar->setObjectName(QStringLiteral("B_Gerar"));
    B_Salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    B_Salvar->setObjectName(QStringLiteral("B_Salvar"));
    B_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    B_Fechar->setObjectName(QStringLiteral("B_Fechar"));
    // In a QDialog push buttons are auto-default, and Enter would press one of them; here Enter
    // must not start a listing or a save.
    for (QPushButton *b : {B_Gerar, B_Salvar, B_Fechar}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    connect(B_Gerar, &QPushButton::clicked, this, [this] { B_GerarClick(); });
    connect(B_Salvar, &QPushButton::clicked, this, [this] { B_SalvarClick(); });
    connect(B_Fechar, &QPushButton::clicked, this, [this] { B_FecharClick(); });

    // Also sets the column titles, which the grid does not have until this call.
    LimparLista();
}

void TFEXPORT_CLU::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Sizing and FormShow are meant for the program's own show().
    if (!event->spontaneous()) {
        FitToScreen(this, size());
        FormShow();
    }
}

void TFEXPORT_CLU::FormShow()
{
    B_Gerar->setFocus(Qt::OtherFocusReason);
    // Override cursors form a stack, so one restore would uncover the one below; the loop empties
    // it.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    AppState().Tela = QStringLiteral("FEXPORT_CLU");
}

void TFEXPORT_CLU::LimparLista()
{
    // Leaves one row without items, the state addLine recognises as an empty list.
    G_LISTA->clearContents();
    G_LISTA->setRowCount(1);
    G_LISTA->setHorizontalHeaderLabels(kTitles);
}

// The dependant's number is appended as it stands, without padding. Left empty, the result is the
// member's own card.
QString TFEXPORT_CLU::CardNumber(const QString &memberKey, const QString &dependant)
{
    return PadZeros(8, memberKey) + dependant;
}

void TFEXPORT_CLU::status(const QString &text)
{
    Label_STATUS->setText(text);
    // The listing runs in the GUI thread, so without this the new text would not be painted until
    // the whole list was done.
    QCoreApplication::processEvents();
}

int TFEXPORT_CLU::addLine(const QString &name, const QString &card, const QString &category, const QString &released)
{
    // The first line takes the empty row the cleared grid holds.
    int row = G_LISTA->rowCount();
    // After clearing there is one row and no item in the card column, so the first line goes to
    // row 0. On the next call that item exists, the grid grows to 2 and the line goes to row 1.
    if (row == 1 && !G_LISTA->item(0, 1))
        row = 0;
    else
        G_LISTA->setRowCount(row + 1);
    const QStringList cells = {name, card, category, released};
    for (int c = 0; c < cells.size(); ++c)
        G_LISTA->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    return row;
}

void TFEXPORT_CLU::MontarLista()
{
    G_LISTA->setEnabled(false);
    LimparLista();
    // On 10 May this is 3 May, and slips due that very day count as overdue because the comparison
    // is <=.
    const QString cutOff = Clock::Today().addDays(-7).toString(QStringLiteral("yyyy-MM-dd"));
    DataQuery &q = FDados->QAUX;
    // The left join gives one row per dependant, and a single row for a member without any.
    // Sorting by ID_ASS keeps a member's rows together, which the comparison with `previous`
    // needs.
    q.Open(QStringLiteral("Select ASS.ID_ASS, ASS.NOM, ASS.IM, ASS.ASS_CLU, ASS_SIN, ASS_DEP.ID_DEP, ASS_DEP.NOM as NOMDEP, "
                          "ASS_DEP.ODOC, ASS_DEP.STATUS From ASS Left Join ASS_DEP On ASS.ID_ASS = ASS_DEP.ID_ASS "
                          "Where (ASS.ASS_SIN = 'Sim') and (ASS.ASS_CLU = 'Sim') and (ASS.NOM <> '') "
                          "Order By ID_ASS, ID_DEP"));
    status(QStringLiteral("Iniciando montagem de lista de registros..."));
    int count = 0;
    QString previous;
    // Declared outside the loop because dependants take the value worked out for their member,
    // also on later rows.
    QString released;
    const auto dependantLine = [&](const QString &member) {
        if (q.Text(QStringLiteral("NOMDEP")).isEmpty() || q.Text(QStringLiteral("STATUS")) != QLatin1String("Ativo"))
            return;
        ++count;
        const QString card = CardNumber(member, q.Text(QStringLiteral("ID_DEP")));
        status(QStringLiteral("Listando... ") + q.Text(QStringLiteral("NOMDEP")) + QStringLiteral(" - ") + card);
        addLine(q.Text(QStringLiteral("NOMDEP")), card, QStringLiteral("Dependente"), released);
    };
    for (; !q.Eof(); q.Next()) {
        const QString member = q.Text(QStringLiteral("ID_ASS"));
        // Member 7 with active dependants 1 and 2 comes as two rows: the first adds the member and
        // dependant 1, the second only dependant 2, making three lines.
        if (member != previous) {
            ++count;
            const QString card = CardNumber(member);
            status(QStringLiteral("Listando... ") + q.Text(QStringLiteral("NOM")) + QStringLiteral(" - ") + card);
            // Slips due a week ago or earlier that are still open, or unpaid.
            DataQuery &slips = FDados->QTMP;
            // Uses a second query object because the member query is still being read. The Group
            // By matters: with no matching slip it returns no row, whereas a bare COUNT would
            // return one holding 0 and IsEmpty() would be false for everybody.
            slips.Open(QStringLiteral("Select COUNT(COB_CB.ID_EMPASS) as QTDE_A, SUM(COB_CB.SLD) as TOT_A From COB_CB\n"
                                      "Where (COB_CB.TIP = 'A') and (COB_CB.DAT_V <= ")
                       + SqlQuote(cutOff) + QStringLiteral(") and (COB_CB.ID_EMPASS = ") + SqlQuote(member)
                       + QStringLiteral(") and ((COB_CB.SLD > '0') or (COB_CB.VLR_BX = '0')) Group By COB_CB.ID_EMPASS"));
            const bool blocked = !slips.IsEmpty();
            const QString overdue = blocked ? slips.Text(QStringLiteral("QTDE_A")) + QStringLiteral(" Boletos no Total R$ ")
                                                  + FormatMoney(1, slips.Text(QStringLiteral("TOT_A")))
                                            : QString();
            slips.Close();
            released = blocked ? kNao : kSim;
            const int row = addLine(q.Text(QStringLiteral("NOM")), card, QStringLiteral("Titular"), released);
            // Columns 4 and 5 stay without items for released members.
            if (blocked) {
                G_LISTA->setItem(row, 4, new QTableWidgetItem(overdue));
                G_LISTA->setItem(row, 5, new QTableWidgetItem(kNao));
            }
        }
        // Called on the member's first row too, as that row already carries the first dependant.
        dependantLine(member);
        previous = member;
    }
    q.Close();
    G_LISTA->setCurrentCell(0, 0);
    status(QStringLiteral("Lista gerada com sucesso! ") + QString::number(count) + QStringLiteral(" Registros Gerados."));
    G_LISTA->setEnabled(true);
}

// Cells without an item become empty strings, so a cleared grid still yields one row of four empty
// texts.
QList<QStringList> TFEXPORT_CLU::Rows() const
{
    QList<QStringList> rows;
    for (int r = 0; r < G_LISTA->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) {
            const QTableWidgetItem *item = G_LISTA->item(r, c);
            cells << (item ? item->text() : QString());
        }
        rows << cells;
    }
    return rows;
}

QByteArray TFEXPORT_CLU::TurnstileFile(const QList<QStringList> &rows)
{
    QStringList lines = {kTitles.mid(0, 4).join(QLatin1Char(';'))};
    // Taken by value, since the cells are changed below and the caller's rows must stay as they
    // are.
    for (QStringList cells : rows) {
        // A semicolon inside a name would split it over two fields: "A;B" is written as "A B".
        for (QString &cell : cells)
            cell.replace(QLatin1Char(';'), QLatin1Char(' '));
        lines << cells.mid(0, 4).join(QLatin1Char(';'));
    }
    return ToWin1252Lines(lines);
}

void TFEXPORT_CLU::B_GerarClick()
{
    try {
        MontarLista();
    } catch (const DbError &e) {
        // MontarLista disables the grid and an exception skips its last line, so it is enabled
        // again here. Lines added before the failure remain.
        G_LISTA->setEnabled(true);
        ShowError(e.message());
    }
}

void TFEXPORT_CLU::B_SalvarClick()
{
    const OutputFileResult result = WriteOutputFile(FileName, TurnstileFile(Rows()));
    if (!result.ok) {
        ShowError(result.error);
        return;
    }
    // Shows the path returned by the write, which is where the file really went, not the bare
    // FileName.
    ShowInformation(QStringLiteral("Arquivo \"") + QDir::toNativeSeparators(result.path)
                + QStringLiteral("\" salvo com sucesso!"));
}

void TFEXPORT_CLU::B_FecharClick()
{
    close();
}
