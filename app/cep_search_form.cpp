/*
 * Searches the postal-code tables through the shared query FDados->QCEP and hands the chosen code
 * back in AppState().PickerResult. B_PESQClick sends eight typed digits to SearchByCode, which
 * fills the boxes from the row found; anything else goes to SearchByFields, which fills the grid.
 * A code leaves by B_COPIARClick or a double click on a row, both ending in Choose. FormShow
 * clears the result on each opening, so closing without a choice returns an empty one.
 */
#include "cep_search_form.h"

#include "app/data_module.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/sql.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"
#include "common/widgets/grid_fit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QStringList kStates = {
    QStringLiteral("Todos"), QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
    QStringLiteral("BA"),    QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"),
    QStringLiteral("MA"),    QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"),
    QStringLiteral("PB"),    QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"),
    QStringLiteral("RN"),    QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
    QStringLiteral("SE"),    QStringLiteral("SP"), QStringLiteral("TO")};

const QString kSemBase =
    QStringLiteral("Banco de dados de CEP's (PRAVIA-CEP) não disponível no servidor! Pesquisa de CEP indisponível.");

// Names in the postal-code directory are searched and shown in capitals,
// whether typed or filled in from a row.
QLineEdit *UpperCaseEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    // setText fires textChanged again, but the second pass finds the text already in capitals and
    // stops. The cursor is read before setText, which moves it to the end, so typing in the middle
    // of a word goes on where it was.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
    return edit;
}

} // namespace

TFCEP::TFCEP(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FCEP"));
    setWindowTitle(QStringLiteral("Pesquisa de CEP's"));

    EditCEP = new QLineEdit(this);
    EditCEP->setObjectName(QStringLiteral("EditCEP"));
    // Digits are optional in the mask: a partial code is allowed and simply
    // ignored by the search, which then goes by the other boxes.
    EditCEP->setInputMask(QStringLiteral("00000-000;_"));
    EditLOC = UpperCaseEdit(QStringLiteral("EditLOC"), 72, this);
    EditUF = new QComboBox(this);
    EditUF->setObjectName(QStringLiteral("EditUF"));
    EditUF->addItems(kStates);
    EditUF->setCurrentIndex(0);
    EditBAI = UpperCaseEdit(QStringLiteral("EditBAI"), 72, this);
    EditLOG = UpperCaseEdit(QStringLiteral("EditLOG"), 72, this);

    RG_TIP = new QGroupBox(QStringLiteral(" Tipo "), this);
    RG_TIP->setObjectName(QStringLiteral("RG_TIP"));
    RG_TIP_INICIO = new QRadioButton(QStringLiteral("Início"), RG_TIP);
    RG_TIP_INICIO->setObjectName(QStringLiteral("RG_TIP_INICIO"));
    RG_TIP_QUALQUER = new QRadioButton(QStringLiteral("Qualquer"), RG_TIP);
    RG_TIP_QUALQUER->setObjectName(QStringLiteral("RG_TIP_QUALQUER"));
    RG_TIP_INICIO->setChecked(true);
    auto *tipLayout = new QVBoxLayout(RG_TIP);
    tipLayout->addWidget(RG_TIP_INICIO);
    tipLayout->addWidget(RG_TIP_QUALQUER);

    // Stands on the form for a city filter that was never wired up.
    EditID_CID = new QLineEdit(this);
    EditID_CID->setObjectName(QStringLiteral("EditID_CID"));
    SB_CID = new QToolButton(this);
    SB_CID->setObjectName(QStringLiteral("SB_CID"));
    SB_CID->setText(QStringLiteral("..."));

    B_PESQ = new QPushButton(QStringLiteral("&Pesquisar"), this);
    B_PESQ->setObjectName(QStringLiteral("B_PESQ"));
    B_COPIAR = new QPushButton(QStringLiteral("&Copiar"), this);
    B_COPIAR->setObjectName(QStringLiteral("B_COPIAR"));
    B_FECHAR = new QPushButton(QStringLiteral("&Fechar"), this);
    B_FECHAR->setObjectName(QStringLiteral("B_FECHAR"));
    for (QPushButton *b : {B_PESQ, B_COPIAR, B_FECHAR})
        b->setAutoDefault(false);

    G_LISTA = new QTableWidget(0, 8, this);
    G_LISTA->setObjectName(QStringLiteral("G_LISTA"));
    G_LISTA->setHorizontalHeaderLabels({QStringLiteral("CEP"), QStringLiteral("Localidade"), QStringLiteral("UF"),
                                        QStringLiteral("Bairro"), QStringLiteral("Logradouro"), QStringLiteral("Lado"),
                                        QStringLiteral("Início"), QStringLiteral("Fim")});
    FitColumnsToContent(G_LISTA, {65, 133, 31, 120, 198, 41, 51, 55});
    G_LISTA->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTA->setSelectionMode(QAbstractItemView::SingleSelection);
    G_LISTA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_LISTA->verticalHeader()->hide();

    auto *help = new QLabel(this);
    help->setObjectName(QStringLiteral("LabelAjuda"));
    help->setText(QStringLiteral("Opções de Pesquisa:\n"
                                 "1ª) Informe a CEP e clique no botão < &Pesquisar >\n"
                                 "2º) Informe a CIDADE e/ou UFe clique no botão < &Pesquisar >\n"
                                 "3º) Informe a CIDADE e UF e/ou BAIRRO e/ou LOGRADOURO e clique no botão < &Pesquisar >\n"
                                 "Atalhos: CRTL + P < &Pesquisar >     /     CTRL + O < &Copiar >     /     ESC < &Fechar >"));
    help->setTextFormat(Qt::PlainText);

    LabelSemBase = new QLabel(kSemBase, this);
    LabelSemBase->setObjectName(QStringLiteral("LabelSemBase"));
    LabelSemBase->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    LabelSemBase->setWordWrap(true);
    LabelSemBase->hide();

    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    Status->showMessage(AppState().StatusBarText);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("CEP"), this), 0, 0);
    fields->addWidget(EditCEP, 0, 1);
    fields->addWidget(EditID_CID, 0, 2);
    fields->addWidget(SB_CID, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Cidade"), this), 1, 0);
    fields->addWidget(EditLOC, 1, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("UF"), this), 1, 4);
    fields->addWidget(EditUF, 1, 5);
    fields->addWidget(new QLabel(QStringLiteral("Bairro"), this), 2, 0);
    fields->addWidget(EditBAI, 2, 1, 1, 5);
    fields->addWidget(new QLabel(QStringLiteral("Logradouro - Não informar TIPO (Rua, Av., ...)"), this), 3, 0, 1, 6);
    fields->addWidget(EditLOG, 4, 0, 1, 6);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(B_PESQ);
    buttons->addWidget(B_COPIAR);
    buttons->addWidget(B_FECHAR);
    buttons->addStretch();

    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(RG_TIP);
    top->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(LabelSemBase);
    layout->addWidget(G_LISTA, 1);
    layout->addWidget(help);
    layout->addWidget(Status);
    resize(720, 520);

    // Enter moves along this same order through focusNextChild, so a change here also changes what
    // Enter does.
    setTabOrder(EditCEP, EditLOC);
    setTabOrder(EditLOC, EditUF);
    setTabOrder(EditUF, EditBAI);
    setTabOrder(EditBAI, EditLOG);
    setTabOrder(EditLOG, RG_TIP_INICIO);
    setTabOrder(RG_TIP_INICIO, B_PESQ);
    setTabOrder(B_PESQ, B_COPIAR);
    setTabOrder(B_COPIAR, B_FECHAR);
    setTabOrder(B_FECHAR, G_LISTA);

    connect(B_PESQ, &QPushButton::clicked, this, &TFCEP::B_PESQClick);
    connect(B_COPIAR, &QPushButton::clicked, this, &TFCEP::B_COPIARClick);
    connect(B_FECHAR, &QPushButton::clicked, this, &TFCEP::B_FECHARClick);
    connect(G_LISTA, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { G_LISTADblClick(row); });

    // The dialog sees every key before its controls do.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    LimparLista();
}

void TFCEP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Running FormShow for them would wipe PickerResult and move the focus in the middle of the
    // user's work.
    if (event->spontaneous())
        return;
    FitToScreen(this, size());
    FormShow();
}

void TFCEP::FormShow()
{
    // Whoever reads PickerResult after a cancel must find it empty, not a code from an earlier
    // search.
    AppState().PickerResult.clear();
    // Override cursors are stacked, so each one set needs its own restore; the loop ends when the
    // stack is empty.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    AppState().Tela = QStringLiteral("FCEP");
    LabelSemBase->setVisible(!CepAvailable());
    EditLOC->setFocus();
}

bool TFCEP::eventFilter(QObject *watched, QEvent *event)
{
    // isAncestorOf is true only within the same window, so the drop-down list of EditUF, a window
    // of its own, keeps its own Enter and Esc. A button takes Enter as a click before FormKeyPress
    // can turn it into a focus move. Returning true stops the key here.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isAncestorOf(static_cast<QWidget *>(watched))) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QPushButton *>(watched);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            button->click(); // a focused button is pressed by Enter
            return true;
        }
        if (FormKeyPress(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFCEP::FormKeyPress(QKeyEvent *key)
{
    // An apostrophe cannot be typed in the boxes. Pasted text does not pass through here, and the
    // searches put it through SqlEscape.
    if (key->text() == QLatin1String("'"))
        return true;
    // Both shortcuts work from whichever control has the focus. Other Ctrl combinations, such as
    // Ctrl+C, go on to the switch and from its default case to the control.
    if (key->modifiers() & Qt::ControlModifier) {
        if (key->key() == Qt::Key_P) {
            B_PESQClick();
            return true;
        }
        if (key->key() == Qt::Key_O) {
            B_COPIARClick();
            return true;
        }
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key is consumed even when the focus does not move, so QDialog's own Enter handling
        // does not see it.
        if (isVisible())
            focusNextChild();
        return true;
    case Qt::Key_Escape:
        B_FECHARClick();
        return true;
    default:
        return false;
    }
}

// The digits are picked out because the mask's dash comes back in text(): an empty box reads "-"
// and gives "", while "01310-100" gives "01310100". Eight digits therefore mean a complete code.
QString TFCEP::TypedCep() const
{
    QString digits;
    for (const QChar c : EditCEP->text())
        if (c.isDigit())
            digits += c;
    return digits;
}

void TFCEP::LimparLista()
{
    G_LISTA->clearSelection();
    G_LISTA->setRowCount(0);
}

// Reading starts at the current row, the first one after Open, and runs QCEP to its end, so a
// second call needs a new Open. A LOC row has only code, name and state; five blanks bring it to
// the grid's eight columns. The count lets SearchByFields add up two results: 2 localities and 30
// streets give 32.
int TFCEP::MontarLista(bool streets)
{
    DataQuery &q = FDados->QCEP;
    int added = 0;
    for (; !q.Eof(); q.Next()) {
        const QStringList cells = streets
            ? QStringList{q.Text(QStringLiteral("CEP")),   q.Text(QStringLiteral("LOC")),
                          q.Text(QStringLiteral("EST")),   q.Text(QStringLiteral("BAI_I")),
                          q.Text(QStringLiteral("DES")),   q.Text(QStringLiteral("PAR")),
                          q.Text(QStringLiteral("NIT")),   q.Text(QStringLiteral("NFT"))}
            : QStringList{q.Text(QStringLiteral("CEP_LOC")), q.Text(QStringLiteral("NOME")),
                          q.Text(QStringLiteral("UF")),      QString(), QString(), QString(), QString(), QString()};
        const int row = G_LISTA->rowCount();
        G_LISTA->insertRow(row);
        for (int c = 0; c < cells.size(); ++c)
            G_LISTA->setItem(row, c, new QTableWidgetItem(cells.at(c)));
        ++added;
    }
    return added;
}

// With "Início" chosen CENTRO becomes CENTRO%, with "Qualquer" %CENTRO%. SqlLikeLiteral runs
// before SqlEscape, so the string escaping also covers what the LIKE step returns. No quotes are
// added; the caller writes them around the result.
QString TFCEP::Pattern(const QString &text) const
{
    const QString literal = SqlEscape(SqlLikeLiteral(text));
    return RG_TIP_QUALQUER->isChecked() ? QLatin1Char('%') + literal + QLatin1Char('%') : literal + QLatin1Char('%');
}

void TFCEP::SelectState(const QString &uf)
{
    // A state missing from the list leaves none selected rather than a wrong one.
    EditUF->setCurrentIndex(uf.isEmpty() ? -1 : EditUF->findText(uf, Qt::MatchExactly));
}

void TFCEP::B_PESQClick()
{
    if (!FDados || !CepAvailable()) {
        LabelSemBase->show();
        ShowWarning(kSemBase);
        return;
    }
    // Neither search catches DbError itself, so a refused statement in either ends in one message
    // here.
    try {
        const QString code = TypedCep().trimmed();
        if (code.size() == 8)
            SearchByCode(code);
        else
            SearchByFields();
    } catch (const DbError &e) {
        ShowError(e.message());
    }
}

// A locality with a single code is found in LOC, so that table is asked first, and a hit ends the
// search with city and state only. The grid stays empty in every case: the answer goes into the
// boxes, and EditCEP keeps the code for B_COPIARClick.
void TFCEP::SearchByCode(const QString &code)
{
    DataQuery &q = FDados->QCEP;
    LimparLista();
    q.Open(QStringLiteral("Select * From LOC Where (CEP_LOC = '") + SqlEscape(code) + QStringLiteral("'") +
           QStringLiteral(")"));
    if (!q.IsEmpty()) {
        EditLOC->setText(q.Text(QStringLiteral("NOME")));
        SelectState(q.Text(QStringLiteral("UF")));
        ShowWarning(QStringLiteral("CEP único para localidade."));
        return;
    }
    // Opening QCEP again discards the LOC result. The fields read from here on are those of LOGR,
    // where the city is LOC and the state EST, not NOME and UF.
    q.Open(QStringLiteral("Select * From LOGR Where (CEP = '") + SqlEscape(code) + QStringLiteral("'") +
           QStringLiteral(")"));
    if (q.IsEmpty()) {
        ShowWarning(QStringLiteral("Endereço não encontrado! Verificar CEP."));
        return;
    }
    EditLOC->setText(q.Text(QStringLiteral("LOC")));
    SelectState(q.Text(QStringLiteral("EST")));
    EditBAI->setText(q.Text(QStringLiteral("BAI_I")));
    EditLOG->setText(q.Text(QStringLiteral("TIP")) + QStringLiteral(" ") + q.Text(QStringLiteral("DES")));
}

void TFCEP::SearchByFields()
{
    const QString city = EditLOC->text().trimmed();
    const QString state = EditUF->currentIndex() > 0 ? EditUF->currentText() : QString();
    const QString district = EditBAI->text().trimmed();
    const QString street = EditLOG->text().trimmed();

    if (city.isEmpty() || (state.isEmpty() && (!district.isEmpty() || !street.isEmpty()))) {
        ShowWarning(QStringLiteral("Não foi possível localizar CEP! Dados Incompletos."));
        return;
    }

    DataQuery &q = FDados->QCEP;
    const QString cityPattern = Pattern(city);
    const QString stateValue = SqlEscape(state);
    int listed = 0;
    LimparLista();
    // Each added condition closes the bracket before it and opens its own, and the call to Open
    // adds the last one: (NOME LIKE 'SANTOS%' then ) and (UF = 'SP' then ). A new condition must
    // follow the same pattern or the brackets no longer balance.
    if (district.isEmpty() && street.isEmpty()) {
        // Single-code localities first, then the streets of the cities found.
        QString sql = QStringLiteral("Select * From LOC Where (NOME LIKE '") + cityPattern + QStringLiteral("'");
        if (!state.isEmpty())
            sql += QStringLiteral(") and (UF = ") + QStringLiteral("'") + stateValue + QStringLiteral("'");
        q.Open(sql + QStringLiteral(")"));
        listed += MontarLista(false);

        // Opening QCEP drops the LOC rows, which are already copied into the grid; the streets are
        // added below them.
        sql = QStringLiteral("Select * From LOGR Where (LOC LIKE '") + cityPattern + QStringLiteral("'");
        if (!state.isEmpty())
            sql += QStringLiteral(") and (EST = ") + QStringLiteral("'") + stateValue + QStringLiteral("'");
        q.Open(sql + QStringLiteral(")"));
        listed += MontarLista(true);
    } else {
        QString sql = QStringLiteral("Select * From LOGR Where (LOC LIKE '") + cityPattern + QStringLiteral("'") +
                      QStringLiteral(") and (EST = ") + QStringLiteral("'") + stateValue + QStringLiteral("'");
        // A street row carries two district fields, BAI_I and BAI_F, and a match in either is
        // enough. The extra bracket groups the pair, so that the "or" does not loosen the city and
        // state conditions.
        if (!district.isEmpty()) {
            const QString districtPattern = Pattern(district);
            sql += QStringLiteral(") and ((BAI_I LIKE ") + QStringLiteral("'") + districtPattern + QStringLiteral("'") +
                   QStringLiteral(") or (BAI_F LIKE ") + QStringLiteral("'") + districtPattern + QStringLiteral("'") +
                   QStringLiteral(")");
        }
        if (!street.isEmpty())
            sql += QStringLiteral(") and (DES LIKE ") + QStringLiteral("'") + Pattern(street) + QStringLiteral("'");
        q.Open(sql + QStringLiteral(")"));
        listed = MontarLista(true);
    }

    if (listed == 0) {
        ShowWarning(QStringLiteral("Nenhum CEP encontrado! Verificar dados."));
        return;
    }
    // With a row selected, B_COPIARClick has a code to take without a click in the grid first.
    G_LISTA->selectRow(0);
}

// The current row can outlive its selection, so the cell must be selected too. An empty return
// means there is no code to take.
QString TFCEP::SelectedRowCode() const
{
    const int row = G_LISTA->currentRow();
    if (row < 0 || !G_LISTA->item(row, 0) || !G_LISTA->item(row, 0)->isSelected())
        return {};
    return G_LISTA->item(row, 0)->text().trimmed();
}

void TFCEP::Choose(const QString &code)
{
    // PickerResult is filled before accept(), which ends the dialog's modal run and lets the
    // caller go on to read it.
    AppState().PickerResult = code;
    accept();
}

// Goes by the row clicked, whatever EditCEP holds, and leaves the clipboard alone. A blank code
// keeps the dialog open.
void TFCEP::G_LISTADblClick(int row)
{
    const QTableWidgetItem *item = G_LISTA->item(row, 0);
    if (item && !item->text().trimmed().isEmpty())
        Choose(item->text().trimmed());
}

// A complete typed code wins over the selected row and is not looked up in the tables. Otherwise
// the row's code goes into EditCEP first, because the clipboard text is taken from there, digits
// only. With neither, nothing happens and the dialog stays open.
void TFCEP::B_COPIARClick()
{
    QString code = TypedCep();
    if (code.size() != 8) {
        code = SelectedRowCode();
        if (code.isEmpty())
            return;
        EditCEP->setText(code);
    }
    QGuiApplication::clipboard()->setText(TypedCep());
    Choose(code);
}

void TFCEP::B_FECHARClick()
{
    reject();
}
