/*
 * Describes the holder register to the shared maintenance form as data, and adds the balances that
 * table POR does not hold. Once the base form has filled the list, MontarLista works out three
 * amounts for each row at the date in EditDAT and writes them into the list model as SQL text.
 * ListTotalsRead then adds up those same cells for the labels under the grid. The model is thus
 * the one place the rows and the totals share, and the rows must be written before they are
 * summed.
 */
#include "registers/holder_form.h"

#include "app/access_control.h"
#include "common/amount.h"
#include "common/clock.h"
#include "ledger/engine/holder_balance.h"
#include "common/sql.h"
#include "common/widgets/float_edit.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

namespace {
// These words are data as well as labels: they are stored as text, and MontarLista compares SLD
// with "Sim". Rewording them would break that comparison and leave stored rows with the old words.
const QStringList kNoYes = {QStringLiteral("Não"), QStringLiteral("Sim")};

// Query columns the list adds to each holder's row.
const QString kBalance = QStringLiteral("SALDO_DATA");
const QString kRealBalance = QStringLiteral("SALDO_REAL");
const QString kFutureMovement = QStringLiteral("SALDO_FUTURO");

QLabel *totalLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(QStringLiteral("0,00"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}
} // namespace

// Static because the constructor passes the result to the base class, before any member of this
// form exists.
RegisterDescription TFPOR_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FPOR_P");
    d.formKey = QStringLiteral("FPOR");
    d.caption = QStringLiteral("Manutenção de Portadores");

    d.table = QStringLiteral("POR");
    d.keyColumn = QStringLiteral("ID_POR");
    // The same five digits that the Código search mask below accepts.
    d.keyWidth = 5;

    const FieldFormat money = FieldFormat::moneyPlain();
    // Two columns are titled "Saldo": the first shows the stored Não or Sim of SLD, the second the
    // computed amount. The last three fields are not columns of POR and get their values in
    // MontarLista. ID_POR must stay first, since MontarLista reads the holder's key from column 0.
    d.gridColumns = {
        {QStringLiteral("Código"), 41, QStringLiteral("ID_POR")},
        {QStringLiteral("Descrição"), 206, QStringLiteral("DES")},
        {QStringLiteral("Negativo"), 53, QStringLiteral("SLD_N")},
        {QStringLiteral("Saldo"), 40, QStringLiteral("SLD")},
        {QStringLiteral("Crédito Especial"), 78, QStringLiteral("LIM"), money},
        {QStringLiteral("Saldo"), 72, kBalance, money},
        {QStringLiteral("Saldo Real"), 76, kRealBalance, money},
        {QStringLiteral("Saldo Futuro"), 78, kFutureMovement, money},
    };
    // "Situação" stays third, since saved preferences keep the item's
    // position; it searches whether the holder keeps a balance.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_POR"), QStringLiteral("99999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("DES"), {}, 50},
        {QStringLiteral("Situação"), QStringLiteral("SLD"), {}, 3},
    };
    d.plainSelect = QStringLiteral("Select * From POR");
    // Ends inside an open parenthesis, so the condition appended to it has to close it.
    d.filteredOpening = QStringLiteral("Select * From POR Where (");

    FieldSpec des;
    des.name = QStringLiteral("EditNOM");
    des.column = QStringLiteral("DES");
    des.label = QStringLiteral("Descrição");
    des.maxLength = 50;
    des.requiredMessage = QStringLiteral("Nenhum Portador informado! Favor verificar.");
    // Spans the three columns that the limit and the two combos fill in the row below.
    des.columnSpan = 3;

    FieldSpec lim;
    lim.name = QStringLiteral("EditLIM");
    lim.column = QStringLiteral("LIM");
    lim.label = QStringLiteral("Limite de Crédito");
    lim.kind = FieldKind::Amount;
    lim.digits = 2;
    lim.minimum = QStringLiteral("0");
    lim.maximum = QStringLiteral("99999999,99");
    lim.defaultValue = QStringLiteral("0,00");
    lim.gridRow = 1;
    lim.gridColumn = 0;

    // Stored as the word itself, with Não as the default; MontarLista passes on whether it is Sim
    // when it asks for the holder's balances.
    FieldSpec sld;
    sld.name = QStringLiteral("EditSLD");
    sld.column = QStringLiteral("SLD");
    sld.label = QStringLiteral("Calcular Saldo");
    sld.kind = FieldKind::Combo;
    sld.items = kNoYes;
    sld.store = ComboStore::Text;
    sld.defaultValue = kNoYes.first();
    sld.gridRow = 1;
    sld.gridColumn = 1;

    // A copy of `sld`, so the kind, items, storage, default and grid row carry over, and a later
    // change to any of those above changes this field too. Just the name, column, label and grid
    // column are replaced.
    FieldSpec sldN = sld;
    sldN.name = QStringLiteral("EditSLD_N");
    sldN.column = QStringLiteral("SLD_N");
    sldN.label = QStringLiteral("Permitir Saldo Negativo");
    sldN.gridColumn = 2;

    d.fields = {des, lim, sld, sldN};
    d.firstField = QStringLiteral("EditNOM");

    DuplicateCheck sameName;
    sameName.columns = {QStringLiteral("DES")};
    // {KEY} marks the place of the code of the holder that already has this description.
    sameName.message = QStringLiteral("Portador já cadastrado com o Código [ '{KEY}' ]! Favor verificar.");
    sameName.focusField = QStringLiteral("EditNOM");
    d.duplicates = {sameName};

    // Settlements name the holder; so does a billing type, whose slips print
    // the holder and whose list joins it.
    d.deleteGuards = {
        {QStringLiteral("LAN_BX"), {}},
        {QStringLiteral("COB_CB_BX"), {}},
        {QStringLiteral("TIP_COB"), {}},
    };
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Portador ");

    d.insertLogText = QStringLiteral("FPOR - Incluir Dados");
    d.alterLogText = QStringLiteral("FPOR - Alterar Dados");
    d.deleteLogText = QStringLiteral("FPOR - Excluir Dados");
    d.printLogText = QStringLiteral("FPOR - Imprimindo Dados");

    d.reportFormName = QStringLiteral("FPOR_I");
    d.reportCaption = QStringLiteral("Relatório de Portadores");
    d.reportTitle = QStringLiteral("Listagem de Portadores");
    // Stored columns alone: the computed balances of the grid are not among the report's columns.
    d.reportColumns = {
        {QStringLiteral("ID_POR"), QStringLiteral("Código"), 18},
        {QStringLiteral("DES"), QStringLiteral("Descrição"), 0},
        {QStringLiteral("LIM"), QStringLiteral("Limite de Crédito"), 34, FieldFormat::money(), Qt::AlignRight},
        {QStringLiteral("SLD"), QStringLiteral("Exibir Saldo"), 24},
        {QStringLiteral("SLD_N"), QStringLiteral("Saldo Negativo"), 28},
    };
    return d;
}

// The base class builds the form from the description first; the body then adds the date and the
// totals to its GB_PESQ and TS_LIS.
TFPOR_P::TFPOR_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // The reference date sits in the search group: the next search computes
    // the balances at it.
    if (auto *search = qobject_cast<QGridLayout *>(GB_PESQ->layout())) {
        auto *label = new QLabel(QStringLiteral("Data Referência"), GB_PESQ);
        EditDAT = new QDateEdit(GB_PESQ);
        EditDAT->setObjectName(QStringLiteral("EditDAT"));
        EditDAT->setCalendarPopup(true);
        EditDAT->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        EditDAT->setDate(Clock::Today());
        label->setBuddy(EditDAT);
        // Read once, before anything is added, so that the label and the date share one new
        // column. With columns 0 to 4 in place both go to column 5; asking again after the first
        // addWidget would put the date in column 6.
        const int column = search->columnCount();
        search->addWidget(label, 0, column);
        search->addWidget(EditDAT, 1, column);
    }

    P_SALDOS = new QFrame(TS_LIS);
    P_SALDOS->setObjectName(QStringLiteral("P_SALDOS"));
    auto *totals = new QHBoxLayout(P_SALDOS);
    totals->setContentsMargins(4, 2, 4, 2);
    // The stretch comes before the labels and pushes the totals to the right edge.
    totals->addStretch(1);
    LabelSLD = totalLabel(P_SALDOS, "LabelSLD");
    LabelSLD_R = totalLabel(P_SALDOS, "LabelSLD_R");
    LabelSLD_F = totalLabel(P_SALDOS, "LabelSLD_F");
    totals->addWidget(new QLabel(QStringLiteral("Saldo:........"), P_SALDOS));
    totals->addWidget(LabelSLD);
    totals->addSpacing(16);
    totals->addWidget(new QLabel(QStringLiteral("Saldo Real:"), P_SALDOS));
    totals->addWidget(LabelSLD_R);
    totals->addSpacing(16);
    totals->addWidget(new QLabel(QStringLiteral("Saldo Futuro:"), P_SALDOS));
    totals->addWidget(LabelSLD_F);
    TS_LIS->layout()->addWidget(P_SALDOS);
}

// Puts the date back to today each time the form is shown, dropping one picked earlier. It is set
// before the base class runs, so that a list filled from there would already use it.
void TFPOR_P::FormShow()
{
    EditDAT->setDate(Clock::Today());
    MaintenanceForm::FormShow();
}

// The base class must fill the list first, since the loop completes the rows it leaves in the
// model. The date is read once, so every row is computed for the same day.
void TFPOR_P::MontarLista()
{
    MaintenanceForm::MontarLista();
    const QDate day = EditDAT->date();
    MaintenanceListModel *model = ListModel();
    // Data rows are numbered from 1 up to and including DataRows(); an empty list skips the loop
    // and goes straight to the totals.
    for (int row = 1; row <= model->DataRows(); ++row) {
        const QString holder = model->Cell(0, row);
        const Amount limit = Amount::fromSql(model->Value(QStringLiteral("LIM"), row).toString());
        const HolderListBalances b = HolderListRow(
            holder, model->Value(QStringLiteral("SLD"), row).toString() == QLatin1String("Sim"), limit, day);
        // Written with toSql because ListTotalsRead parses these cells with fromSql; the two
        // formats have to stay a pair.
        model->SetValue(kBalance, row, b.balance.toSql());
        model->SetValue(kRealBalance, row, b.real.toSql());
        model->SetValue(kFutureMovement, row, b.future.toSql());
    }
    // Has to follow the loop, as it sums the cells just written.
    ListTotalsRead();
}

void TFPOR_P::ListTotalsRead()
{
    // The sums of the balances MontarLista put in the rows: none for a list
    // emptied by a search that failed.
    Amount balances, realBalances, futureMovements;
    const MaintenanceListModel *model = ListModel();
    // An empty cell counts as zero, so a row whose balances have not been written adds nothing:
    // cells of 100,00, empty and -30,00 total 70,00.
    const auto cell = [model](const QString &field, int row) {
        const QString text = model->Value(field, row).toString();
        return text.isEmpty() ? Amount() : Amount::fromSql(text);
    };
    for (int row = 1; row <= model->DataRows(); ++row) {
        balances += cell(kBalance, row);
        realBalances += cell(kRealBalance, row);
        futureMovements += cell(kFutureMovement, row);
    }
    LabelSLD->setText(balances.toText());
    LabelSLD_R->setText(realBalances.toText());
    LabelSLD_F->setText(futureMovements.toText());
}

// An empty key means no holder is loaded. The limit is then set to a zero amount, after the base
// class has run so that its own filling of the field does not replace it.
void TFPOR_P::LoadRow(const QString &key)
{
    MaintenanceForm::LoadRow(key);
    if (key.isEmpty())
        AmountField(QStringLiteral("EditLIM"))->SetValue(Amount());
}

// For the right INS the answer is kBuiltInUser, whatever the form shows; for any other right it is
// the code in EditCOD at that moment.
QString TFPOR_P::RefusalRecordId(const QString &right) const
{
    if (right == QLatin1String("INS"))
        return kBuiltInUser;
    return EditCOD->text();
}

// Printing concerns the list and not one holder, so no holder's code is given.
QString TFPOR_P::PrintRecordId() const
{
    return kBuiltInUser;
}

QStringList TFPOR_P::DeletionStatements(const QString &key) const
{
    // The lock goes with its holder: a new holder that is given the same key
    // later must not start out locked.
    return MaintenanceForm::DeletionStatements(key)
           << QStringLiteral("Delete From POR_PER Where ID_POR = ") + SqlQuote(key);
}
