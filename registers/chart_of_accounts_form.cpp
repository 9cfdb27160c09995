/*
 * Maintains table PLC and, while an account number is typed, shows the accounts above it in the
 * tree. Each text change reaches EditCNTChange(), which looks up the level whose length has just
 * been reached and writes it to that level's label. Leaving the field or saving pads the number
 * with zeros to its full length, the form in which numbers are stored and looked up. The labels
 * are emptied when the form is shown, cancelled, saved or given a new row, so they do not outlast
 * the number they belong to.
 */
#include "registers/chart_of_accounts_form.h"

#include "app/data_module.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAccountNumberMask = QStringLiteral("!99.99.99.99.999;0;_");
// The mask's groups add up to this, 2+2+2+2+3, and the last entry of kLevelDigits equals it; all
// three have to change together.
constexpr int kAccountNumberDigits = 11;

// Digits of the number of a level-1..5 account; the rest are zeros.
constexpr std::array<int, 5> kLevelDigits = {2, 4, 6, 8, 11};

} // namespace

// Cuts the number by position and does not check its length: a short "0102" would come out as
// "01.02...", with the missing groups empty. PickedKey() relies on dots being the only thing
// added.
QString TFPLC_P::AccountNumberCell(const QVariant &value)
{
    const QString n = value.toString();
    if (value.isNull() || n.isEmpty())
        return {};
    return n.mid(0, 2) + QLatin1Char('.') + n.mid(2, 2) + QLatin1Char('.') + n.mid(4, 2)
        + QLatin1Char('.') + n.mid(6, 2) + QLatin1Char('.') + n.mid(8);
}

RegisterDescription TFPLC_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FPLC_P");
    d.formKey = QStringLiteral("FPLC");
    d.caption = QStringLiteral("Manutenção de Plano de Contas");

    d.table = QStringLiteral("PLC");
    d.keyColumn = QStringLiteral("ID_PLC");
    d.keyWidth = 5;

    // The order matters beyond the display: PickedKey() reads the account number as column 3
    // counted from zero, which is "Conta". A column inserted before it would make the pick return
    // something else.
    d.gridColumns = {
        {QStringLiteral("Código"), 54, QStringLiteral("ID_PLC")},
        {QStringLiteral("Descrição"), 308, QStringLiteral("DES")},
        {QStringLiteral("Resultado"), 60, QStringLiteral("RES")},
        {QStringLiteral("Conta"), 110, QStringLiteral("CNT"), FieldFormat::with(&TFPLC_P::AccountNumberCell)},
        {QStringLiteral("Referência"), 116, QStringLiteral("REF")},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_PLC"), QStringLiteral("99999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("DES"), {}, 50},
        {QStringLiteral("Conta"), QStringLiteral("CNT"), {}, 11},
        {QStringLiteral("Referência"), QStringLiteral("REF"), {}, 15},
    };
    d.plainSelect = QStringLiteral("Select * From PLC");
    d.filteredOpening = QStringLiteral("Select * From PLC Where (");
    d.rowSelect = QStringLiteral("Select * From PLC Where (ID_PLC = '{KEY}')");

    FieldSpec des;
    des.name = QStringLiteral("EditNOM");
    des.column = QStringLiteral("DES");
    des.label = QStringLiteral("Nome");
    des.maxLength = 50;
    des.requiredMessage = QStringLiteral("Nenhuma Conta informada! Favor verificar.");
    des.columnSpan = 3;

    FieldSpec res;
    res.name = QStringLiteral("EditRES");
    res.column = QStringLiteral("RES");
    res.label = QStringLiteral("Resultado");
    res.kind = FieldKind::Combo;
    // The stored value is the letter itself, so these texts are also the contents of RES.
    res.items = {QStringLiteral("D"), QStringLiteral("C")};
    res.store = ComboStore::Text;
    res.defaultValue = QStringLiteral("D");
    res.requiredMessage = QStringLiteral("Resultado não informado! Favor verificar.");
    res.gridRow = 1;
    res.gridColumn = 0;

    FieldSpec cnt;
    cnt.name = QStringLiteral("EditCNT");
    cnt.column = QStringLiteral("CNT");
    cnt.label = QStringLiteral("Conta");
    cnt.kind = FieldKind::Masked;
    cnt.editMask = kAccountNumberMask;
    cnt.gridRow = 1;
    cnt.gridColumn = 1;

    FieldSpec ref;
    ref.name = QStringLiteral("EditREF");
    ref.column = QStringLiteral("REF");
    ref.label = QStringLiteral("Referência");
    ref.maxLength = 15;
    ref.gridRow = 1;
    ref.gridColumn = 2;

    d.fields = {des, res, cnt, ref};
    d.firstField = QStringLiteral("EditNOM");

    // One account per number. A new account is sent back to its number, an
    // altered one to its name.
    DuplicateCheck onInsert;
    onInsert.columns = {QStringLiteral("CNT")};
    onInsert.onAlter = false;
    onInsert.message = QStringLiteral("Conta já cadastrada com o Código [ '{KEY}' ]! Favor verificar.");
    onInsert.focusField = QStringLiteral("EditCNT");
    // Copies the columns and the message, then reverses both flags; leaving either as copied would
    // make the check run on the wrong occasion.
    DuplicateCheck onAlter = onInsert;
    onAlter.onInsert = false;
    onAlter.onAlter = true;
    onAlter.focusField = QStringLiteral("EditNOM");
    d.duplicates = {onInsert, onAlter};

    // The health-plan agreements come last: an agreement's list joins its
    // account, so deleting the account would make the agreement vanish from
    // its own form.
    d.deleteGuards = {
        {QStringLiteral("ASS_PLC"), QStringLiteral("ID_PLC")},
        {QStringLiteral("COB_CB"), QStringLiteral("ID_PLC")},
        {QStringLiteral("COB_CB"), QStringLiteral("ID_PLC_1")},
        {QStringLiteral("COB_CB"), QStringLiteral("ID_PLC_2")},
        {QStringLiteral("COB_PRE"), QStringLiteral("ID_PLC")},
        {QStringLiteral("CONFIX"), QStringLiteral("ID_PLC")},
        {QStringLiteral("LAN"), QStringLiteral("ID_PLC")},
        {QStringLiteral("CNV"), QStringLiteral("ID_PLC")},
    };
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir a Conta ");

    d.insertLogText = QStringLiteral("FPLC - Inserir Dados");
    d.alterLogText = QStringLiteral("FPLC - Alterar Dados");
    d.deleteLogText = QStringLiteral("FPLC - Excluir Dados");
    d.printLogText = QStringLiteral("FPLC - Imprimindo Dados");

    d.reportFormName = QStringLiteral("FPLC_I");
    d.reportCaption = QStringLiteral("Relatório de Plano de Contas");
    d.reportTitle = QStringLiteral("Listagem de Plano de Contas");
    d.reportColumns = {
        {QStringLiteral("ID_PLC"), QStringLiteral("Código"), 16},
        {QStringLiteral("DES"), QStringLiteral("Descrição"), 0},
        {QStringLiteral("RES"), QStringLiteral("Resultado"), 20},
        {QStringLiteral("CNT"), QStringLiteral("Conta"), 32,
         FieldFormat::with([](const QVariant &v) { return FormatWithMask(kAccountNumberMask, v.toString()); })},
        {QStringLiteral("REF"), QStringLiteral("Referência"), 32},
    };
    return d;
}

TFPLC_P::TFPLC_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // The labels are children of box and box is a child of P_CAD, so Qt deletes them with the form
    // and no destructor is needed.
    auto *box = new QWidget(P_CAD);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 8, 0, 0);
    auto *heading = new QLabel(QStringLiteral("Status de Contas  "), box);
    heading->setObjectName(QStringLiteral("LabelStatus"));
    heading->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    grid->addWidget(heading, 0, 0);
    // Three countings meet here: m_levels starts at 0, the level names at 1, and the grid rows at
    // 1 because the heading fills row 0.
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(QStringLiteral("%1º Nível").arg(i + 1), box);
        label->setObjectName(QStringLiteral("LabelN%1").arg(i + 1));
        grid->addWidget(label, i + 1, 0);
        m_levels[size_t(i)] = label;
    }
    // The public pointers name the same labels as m_levels; they are not further widgets and own
    // nothing.
    LabelN1 = m_levels[0];
    LabelN2 = m_levels[1];
    LabelN3 = m_levels[2];
    LabelN4 = m_levels[3];
    LabelN5 = m_levels[4];
    EditPageLayout()->addWidget(box);

    // Entering and leaving the number field reach eventFilter, which the
    // template already receives for every widget.
    if (QLineEdit *cntEdit = editCNT())
        connect(cntEdit, &QLineEdit::textChanged, this, &TFPLC_P::EditCNTChange);
}

// Looks the field up by name at each call; callers test the result for null before using it.
QLineEdit *TFPLC_P::editCNT() const
{
    return LineField(QStringLiteral("EditCNT"));
}

void TFPLC_P::clearLevels()
{
    for (QLabel *label : m_levels)
        label->clear();
}

// Writes to the label only if an account is found, and otherwise leaves it as it was; the caller
// therefore empties it first, or an earlier account would stay on view.
void TFPLC_P::showAccount(int level, const QString &number)
{
    QLabel *label = m_levels[size_t(level - 1)];
    Guarded([&] {
        // This query belongs to FDados, not to the form. Opening it replaces the result it held,
        // so no caller may still be reading rows from it.
        DataQuery &q = FDados->QTMP;
        q.Open(QStringLiteral("Select * From PLC Where (CNT = ") + SqlQuote(number) + QStringLiteral(")"));
        if (!q.IsEmpty())
            label->setText(q.Text(QStringLiteral("CNT")) + QStringLiteral("  -  ") + q.Text(QStringLiteral("DES")));
    });
}

// The constructor leaves "1º Nível" to "5º Nível" in the labels; they are emptied here before any
// number is typed.
void TFPLC_P::FormShow()
{
    MaintenanceForm::FormShow();
    clearLevels();
}

// The padding has to come before the base call, which saves what the fields hold. InEditMode() is
// asked a second time afterwards because its answer then tells whether the save went through.
void TFPLC_P::B_GRAVARClick()
{
    // Saved by a shortcut or a button that takes no focus, the number was
    // never left: it is stored padded all the same.
    if (InEditMode())
        EditCNTExit();
    MaintenanceForm::B_GRAVARClick();
    // A refused save keeps the number typed and the accounts it falls under;
    // a saved insert has already emptied them with the next row's defaults.
    if (!InEditMode())
        clearLevels();
}

// The labels are emptied last: if the base call changes the number's text, EditCNTChange() runs
// and could fill one of them again.
void TFPLC_P::B_CANCELARClick()
{
    MaintenanceForm::B_CANCELARClick();
    clearLevels();
}

void TFPLC_P::NewRowDefaults()
{
    // The defaults come first for the same reason as in B_CANCELARClick(): setting the number can
    // itself trigger a lookup.
    MaintenanceForm::NewRowDefaults();
    clearLevels();
}

// Fewer than two digits name no account at any level, so whatever the labels still show belongs to
// another number.
void TFPLC_P::EditCNTEnter()
{
    if (QLineEdit *e = editCNT(); e && MaskedText(e).trimmed().size() < 2)
        clearLevels();
}

// Handles a single level per call and leaves the labels above it as earlier keystrokes filled
// them. Typing "0102" shows level 1 at "01" and level 2 at "0102"; a fifth digit then lies between
// 4 and 6 and only empties level 3.
void TFPLC_P::EditCNTChange()
{
    QLineEdit *e = editCNT();
    if (!e)
        return;
    // While saving is disabled the number is not being edited, so a change of its text must not
    // start a lookup.
    if (!B_GRAVAR->isEnabled()) {
        clearLevels();
        return;
    }
    const QString digits = MaskedText(e).trimmed();
    const int n = int(digits.size());
    // Each level's label is emptied as soon as the number is shorter than
    // that level, and looked up again when the number reaches its length.
    for (int level = 1; level <= 5; ++level) {
        const int length = kLevelDigits[size_t(level - 1)];
        // The length of the level above, 0 for level 1. A count strictly between the two lengths
        // means this level is half typed: 9 or 10 digits for level 5.
        const int previous = level == 1 ? 0 : kLevelDigits[size_t(level - 2)];
        if (n > previous && n < length) {
            m_levels[size_t(level - 1)]->clear();
            return;
        }
        if (n == length) {
            m_levels[size_t(level - 1)]->clear();
            // Accounts above level 5 are stored with trailing zeros, so "0102" has to be looked up
            // as "01020000000".
            showAccount(level, PadZerosRight(kAccountNumberDigits, digits));
            return;
        }
    }
    // An empty number matches no branch of the loop, since 0 is not greater than level 1's lower
    // bound of 0; the first label needs its own step.
    if (n == 0)
        LabelN1->clear();
}

// Runs on leaving the field and again from B_GRAVARClick(). "0102" becomes "01020000000", and a
// number already padded has its eleven digits and stays the same, so running twice does no harm.
void TFPLC_P::EditCNTExit()
{
    QLineEdit *e = editCNT();
    if (!e)
        return;
    SetMaskedText(e, PadZerosRight(kAccountNumberDigits, MaskedText(e).trimmed()));
}

// The grid cell holds the number as AccountNumberCell() shows it, so the dots are taken out to
// return to the stored form: "01.02.03.04.005" gives "01020304005".
QString TFPLC_P::PickedKey(bool) const
{
    // The number-range edits pick by account number, the code edits by key.
    if (Tag == 2)
        return Cell(3, Row()).remove(QLatin1Char('.'));
    return CurrentKey();
}

// Adds the focus handling and then passes the event on in every case, so the base still sees the
// focus changes of the number field.
bool TFPLC_P::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editCNT()) {
        if (event->type() == QEvent::FocusIn)
            EditCNTEnter();
        else if (event->type() == QEvent::FocusOut)
            EditCNTExit();
    }
    return MaintenanceForm::eventFilter(watched, event);
}
