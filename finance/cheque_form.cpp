/*
 * Runs the maintenance form for the cheques in table CHQ, on top of MaintenanceForm. Describe()
 * hands the base the grid, search items, fields, messages and report; the overrides add what is
 * particular to cheques. A search goes through SearchAllowed() and ListStatement(), MontarLista()
 * adds up credits and debits of the rows listed, and ConfigureReport() prints those totals. For
 * typing several cheques in a row, Saved() keeps the values just inserted and NewRowDefaults()
 * puts them back when the box for keeping the previous data is ticked. A cheque's type is fixed
 * once it is stored.
 */
#include "finance/cheque_form.h"

#include "app/search_period.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/message_service.h"
#include "finance/cheque_report.h"
#include "finance/engine/posting_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kFormName = QStringLiteral("FCHQ_P");

// The columns of CHQ after the key, in the table's order.
const QStringList kColumns = {QStringLiteral("DAT"), QStringLiteral("TIP"), QStringLiteral("DAT_V"),
                              QStringLiteral("VLR"), QStringLiteral("TIT"), QStringLiteral("CPF"),
                              QStringLiteral("BAN"), QStringLiteral("AGE"), QStringLiteral("CON"),
                              QStringLiteral("NUM"), QStringLiteral("ORIG"), QStringLiteral("DEST"),
                              QStringLiteral("OBS")};

// Ties a column to its field by name: DAT belongs to EditDAT. Each name in kColumns therefore
// needs a field of that name in Describe(), as the insert, the update and the kept values all look
// fields up this way.
QString FieldOf(const QString &column)
{
    return QStringLiteral("Edit") + column;
}

} // namespace

// Runs as an argument to the base constructor, before any widget or member of the form exists, so
// it must build the description from constants alone.
RegisterDescription TFCHQ_P::Describe()
{
    RegisterDescription d;
    d.formName = kFormName;
    d.formKey = QStringLiteral("FCHQ");
    d.caption = QStringLiteral("Manutenção de Cheques");
    d.table = QStringLiteral("CHQ");
    d.keyColumn = QStringLiteral("ID_CHQ");
    d.keyWidth = 6;

    d.gridColumns = {
        {QStringLiteral("Código"), 57, QStringLiteral("ID_CHQ")},
        {QStringLiteral("Cadastro"), 70, QStringLiteral("DAT"), FieldFormat::date()},
        {QStringLiteral("Tipo"), 37, QStringLiteral("TIP")},
        {QStringLiteral("Vencimento"), 64, QStringLiteral("DAT_V"), FieldFormat::date()},
        {QStringLiteral("Valor"), 75, QStringLiteral("VLR"), FieldFormat::moneyPlain()},
        {QStringLiteral("Titular"), 237, QStringLiteral("TIT")},
        {QStringLiteral("CPF/CNPJ"), 105, QStringLiteral("CPF")},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_CHQ"), QStringLiteral("999999;0;_")},
        {QStringLiteral("Valor"), QStringLiteral("VLR"), {}, 50},
        {QStringLiteral("Titular"), QStringLiteral("TIT"), {}, 50},
        {QStringLiteral("CPF / CNPJ"), QStringLiteral("CPF"), {}, 50},
        {QStringLiteral("Banco"), QStringLiteral("BAN"), {}, 50},
        {QStringLiteral("Agencia"), QStringLiteral("AGE"), {}, 50},
        {QStringLiteral("Conta"), QStringLiteral("CON"), {}, 50},
        {QStringLiteral("Nº Cheque"), QStringLiteral("NUM"), {}, 50},
    };
    d.plainSelect = QStringLiteral("Select * From CHQ");
    d.filteredOpening = QStringLiteral("Select * From CHQ Where (");
    d.rowSelect = QStringLiteral("Select * FROM CHQ Where (ID_CHQ = '{KEY}')");

    FieldSpec dat = MakeField("EditDAT", "DAT", QStringLiteral("Data Cadastro"), FieldKind::Date, 0, 0);
    FieldSpec tip = MakeField("EditTIP", "TIP", QStringLiteral("Tipo"), FieldKind::Combo, 0, 1);
    tip.items = {QStringLiteral("C"), QStringLiteral("D")};
    // The letter itself has to be stored: ListStatement() filters on TIP = 'C' or 'D', and
    // MontarLista() compares with "C".
    tip.store = ComboStore::Text;
    tip.defaultValue = QStringLiteral("D");
    tip.width = 50;
    FieldSpec datV = MakeField("EditDAT_V", "DAT_V", QStringLiteral("Data Vencimento"), FieldKind::Date, 0, 2);
    FieldSpec vlr = MakeField("EditVLR", "VLR", QStringLiteral("Valor"), FieldKind::Amount, 0, 3);
    vlr.maximum = QStringLiteral("99999999,99");
    vlr.defaultValue = QStringLiteral("0,00");
    FieldSpec tit = MakeField("EditTIT", "TIT", QStringLiteral("Titular"), FieldKind::Text, 1, 0, 3)
                        .Limit(50)
                        .Required(QStringLiteral("Titular não informado! Favor verificar."));
    FieldSpec cpf = MakeField("EditCPF", "CPF", QStringLiteral("CPF / CNPJ"), FieldKind::Text, 1, 3)
                        .Limit(15)
                        .Required(QStringLiteral("CPF / CNPJ não informado! Favor verificar."));
    cpf.upperCase = false;
    FieldSpec ban = MakeField("EditBAN", "BAN", QStringLiteral("Banco"), FieldKind::Text, 2, 0)
                        .Limit(3)
                        .Required(QStringLiteral("Banco não informado! Favor verificar."));
    FieldSpec age = MakeField("EditAGE", "AGE", QStringLiteral("Agência"), FieldKind::Text, 2, 1)
                        .Limit(6)
                        .Required(QStringLiteral("Agência não informada! Favor verificar."));
    FieldSpec con = MakeField("EditCON", "CON", QStringLiteral("Conta"), FieldKind::Text, 2, 2)
                        .Limit(10)
                        .Required(QStringLiteral("Conta não informada! Favor verificar."));
    FieldSpec num = MakeField("EditNUM", "NUM", QStringLiteral("Nº Cheque"), FieldKind::Text, 2, 3)
                        .Limit(10)
                        .Required(QStringLiteral("Nº do Cheque não informado! Favor verificar."));
    FieldSpec orig = MakeField("EditORIG", "ORIG", QStringLiteral("Origem"), FieldKind::Text, 3, 0, 2).Limit(30);
    FieldSpec dest = MakeField("EditDEST", "DEST", QStringLiteral("Destino"), FieldKind::Text, 3, 2, 2).Limit(30);
    FieldSpec obs = MakeField("EditOBS", "OBS", QStringLiteral("Observações"), FieldKind::Text, 4, 0, 4).Limit(100);
    d.fields = {dat, tip, datV, vlr, tit, cpf, ban, age, con, num, orig, dest, obs};
    d.firstField = QStringLiteral("EditDAT");

    // The four columns are joined with "and", so a cheque counts as already registered when bank,
    // branch, account and number all match. The same number in another account is no duplicate.
    d.duplicates = {{{QStringLiteral("BAN"), QStringLiteral("AGE"), QStringLiteral("CON"), QStringLiteral("NUM")},
                     QStringLiteral("and"),
                     true,
                     true,
                     QStringLiteral("Cheque já cadastrado com o Código [ '{KEY}' ]! Favor verificar."),
                     {},
                     QStringLiteral("EditDAT")}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Cheque ");
    // Saving a cheque writes no access-log row.
    d.insertLogText.clear();
    d.alterLogText.clear();
    d.deleteLogText = QStringLiteral("FCHQ - Excluir Dados");
    d.printLogText = QStringLiteral("FCHQ - Imprimir Dados");

    d.reportFormName = QString::fromLatin1(TFCHQ_I::Name);
    d.reportCaption = QStringLiteral("Relatório de Cheques");
    d.reportTitle = QStringLiteral("Listagem de Cheques");
    d.reportColumns = TFCHQ_I::Columns();
    return d;
}

TFCHQ_P::TFCHQ_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    setObjectName(QStringLiteral("TFCHQ_P"));
    CB_TIP = new QComboBox(GB_PESQ);
    CB_TIP->setObjectName(QStringLiteral("CB_TIP"));
    // ListStatement() goes by position: 0 filters on C, 1 on D, and T at 2 adds no filter.
    // FormShow() selects 2 as well, so a change of order here has to be made in both.
    CB_TIP->addItems({QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("T")});
    const SearchPeriod period =
        AddSearchPeriod(GB_PESQ, QStringLiteral("Utilizar Período"), QStringLiteral("De..."), QStringLiteral("Até.."));
    CB_PER = period.CB_PER;
    EditDAT_I = period.EditDAT_I;
    EditDAT_F = period.EditDAT_F;
    // Inserting at count() - 1 puts a widget just before the row's last item. In a row of five the
    // label takes index 4 and pushes the last item to 5; the next call then places the type box at
    // 5, right after its label.
    period.Row->insertWidget(period.Row->count() - 1, new QLabel(QStringLiteral("Tipo"), GB_PESQ));
    period.Row->insertWidget(period.Row->count() - 1, CB_TIP);

    CB_DADOS = new QCheckBox(QStringLiteral("Manter dados do lançamento anterior"), this);
    CB_DADOS->setObjectName(QStringLiteral("CB_DADOS"));
    // The box already belongs to the form as its parent; it joins the list page where that page
    // has a box layout.
    if (auto *list = qobject_cast<QBoxLayout *>(TS_LIS->layout()))
        list->addWidget(CB_DADOS);
    resize(820, 560);
    LimparLista();
}

// --- showing and searching ------------------------------------------------------

void TFCHQ_P::FormShow()
{
    // The filters are set before the base is shown, so whatever it does on showing already finds
    // all types and the current month.
    CB_TIP->setCurrentIndex(2);
    CB_PER->setChecked(true);
    ShowCurrentMonth({CB_PER, EditDAT_I, EditDAT_F});
    MaintenanceForm::FormShow();
}

// The dates count just while the period box is ticked. The same day at both ends is allowed and
// lists that one day.
bool TFCHQ_P::SearchAllowed()
{
    if (CB_PER->isChecked() && EditDAT_F->date() < EditDAT_I->date()) {
        ShowWarning(kInvertedPeriodMessage);
        return false;
    }
    return true;
}

// Builds the list query from the typed text, the type and the period, each of which may be absent.
// Searching Titular with type C chosen and no period gives "Select * From CHQ Where (TIT LIKE ...)
// and (CHQ.TIP = 'C')", then "Order By TIT" on a new line.
QString TFCHQ_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    QStringList filters;
    if (CB_TIP->currentIndex() == 0)
        filters << QStringLiteral("(CHQ.TIP = 'C')");
    else if (CB_TIP->currentIndex() == 1)
        filters << QStringLiteral("(CHQ.TIP = 'D')");
    // The period is compared with the due date DAT_V, not with the registration date DAT, and both
    // ends are included.
    if (CB_PER->isChecked())
        filters << QStringLiteral("(CHQ.DAT_V >= ") + SqlQuote(EditDAT_I->date().toString(Qt::ISODate))
                       + QStringLiteral(") and (CHQ.DAT_V <= ")
                       + SqlQuote(EditDAT_F->date().toString(Qt::ISODate)) + QStringLiteral(")");
    const QString filter = filters.join(QStringLiteral(" and "));
    // The same column serves the match and the order, so results come sorted by what was searched;
    // an item without a column falls back to the key.
    const QString column = item.column.isEmpty() ? QStringLiteral("ID_CHQ") : item.column;
    QString sql;
    if (!typedText.isEmpty()) {
        sql = QStringLiteral("Select * From CHQ Where (") + column + QStringLiteral(" LIKE ")
              + SqlLikePattern(typedText, anywhere) + QStringLiteral(")");
        if (!filter.isEmpty())
            sql += QStringLiteral(" and ") + filter;
    } else if (!filter.isEmpty()) {
        sql = QStringLiteral("Select * From CHQ Where ") + filter;
    } else {
        sql = QStringLiteral("Select * From CHQ");
    }
    return sql + QStringLiteral("\nOrder By ") + column;
}

// The totals are emptied together with the rows, so that a report cannot show sums of a list that
// is gone.
void TFCHQ_P::LimparLista()
{
    MaintenanceForm::LimparLista();
    m_credits = Amount();
    m_debits = Amount();
}

// The base fills the model first, as the sums are read from its rows. They start from zero each
// time; otherwise a second search would add to the first.
void TFCHQ_P::MontarLista()
{
    MaintenanceForm::MontarLista();
    m_credits = Amount();
    m_debits = Amount();
    const MaintenanceListModel *model = ListModel();
    for (int r = 1; r <= model->DataRows(); ++r) {
        const Amount amount = PostingAmount(model->Value(QStringLiteral("VLR"), r));
        // Whatever is not "C" counts as a debit, a blank type included. Rows of C 100,00 and D
        // 30,00 leave credits 100,00 and debits 30,00, and the report shows a balance of 70,00.
        if (model->Value(QStringLiteral("TIP"), r).toString() == QLatin1String("C"))
            m_credits += amount;
        else
            m_debits += amount;
    }
}

// --- new row and alteration -----------------------------------------------------

void TFCHQ_P::B_NOVOClick()
{
    MaintenanceForm::B_NOVOClick();
    // The base may not have entered edit mode, so that is tested before the cursor moves. With the
    // data carried over, typing starts at the due date.
    if (InEditMode() && CB_DADOS->isChecked())
        FocusField(QStringLiteral("EditDAT_V"));
}

bool TFCHQ_P::NewRowStartsFromShown() const
{
    return CB_DADOS->isChecked();
}

// Also lifts the lock that B_ALTERARClick() puts on the type box, since the same box serves both
// modes.
void TFCHQ_P::NewRowDefaults()
{
    // A new cheque can be typed as any type.
    ComboField(QStringLiteral("EditTIP"))->setEnabled(true);
    if (!CB_DADOS->isChecked()) {
        MaintenanceForm::NewRowDefaults();
        return;
    }
    // The page already shows the selected cheque; after a saved insert it
    // takes again what was saved, the cheque before the next one.
    for (auto it = m_lastSaved.cbegin(); it != m_lastSaved.cend(); ++it)
        SetFieldValue(it.key(), it.value());
    // The kept values serve once; without another insert in between, the next new cheque starts
    // from the one shown.
    m_lastSaved.clear();
    // The code shown belongs to the cheque copied from and must not stay on the new one.
    EditCOD->clear();
}

void TFCHQ_P::B_ALTERARClick()
{
    MaintenanceForm::B_ALTERARClick();
    if (!InEditMode())
        return;
    // An alteration keeps the stored type, so the box is not offered.
    ComboField(QStringLiteral("EditTIP"))->setEnabled(false);
    FocusField(QStringLiteral("EditDAT_V"));
}

// Runs after the base's checks, so the holder is already known to be filled in. An empty origin
// takes the holder's name, cut to the origin's own limit: a name of 50 characters leaves its first
// 30.
bool TFCHQ_P::Validate()
{
    if (!MaintenanceForm::Validate())
        return false;
    QLineEdit *origin = LineField(QStringLiteral("EditORIG"));
    if (origin->text().trimmed().isEmpty())
        origin->setText(LineField(QStringLiteral("EditTIT"))->text().left(origin->maxLength()));
    return true;
}

QString TFCHQ_P::ValueSql(const QString &name) const
{
    if (name == QLatin1String("EditVLR"))
        return AmountField(name)->Value().toSql();
    return FieldSql(name);
}

// The statement names no columns, so the key and the 13 values must match the table in number and
// order. A column added to CHQ has to be added to kColumns at the same position.
QString TFCHQ_P::InsertStatement(const QString &key) const
{
    QStringList values = {SqlQuote(key)};
    for (const QString &column : kColumns)
        values << ValueSql(FieldOf(column));
    return QStringLiteral("Insert Into CHQ Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Leaves TIP out, in step with the locked type box. Each value goes with its column name, so order
// does not matter here.
QString TFCHQ_P::UpdateStatement(const QString &key) const
{
    QStringList pairs;
    for (const QString &column : kColumns)
        if (column != QLatin1String("TIP"))
            pairs << column + QStringLiteral("=") + ValueSql(FieldOf(column));
    return QStringLiteral("Update CHQ Set ") + pairs.join(QStringLiteral(", ")) + QStringLiteral(" Where ID_CHQ=")
           + SqlQuote(key);
}

// Keeps values after an insert only; an alteration leaves what was kept before untouched.
void TFCHQ_P::Saved(const QString &, bool inserting)
{
    if (!inserting)
        return;
    m_lastSaved.clear();
    for (const QString &column : kColumns)
        m_lastSaved.insert(FieldOf(column), FieldValue(FieldOf(column)));
}

// --- print ----------------------------------------------------------------------

void TFCHQ_P::ConfigureReport(ListReport &report) const
{
    // The totals cover the rows of the last list built, not the whole table. The third figure is
    // credits less debits and is negative when debits are greater.
    TFCHQ_I::MOD_01(report, FormatMoney(0, m_credits.toText()), FormatMoney(0, m_debits.toText()),
                    FormatMoney(0, (m_credits - m_debits).toText()));
}
