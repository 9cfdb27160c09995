/*
 * Keeps the register of contracts ("C") and fixed costs ("D") and generates a month's financial
 * postings from the rows listed. Describe gives the base form its table, fields, search items and
 * texts, and the constructor adds the widgets for the fields marked custom, tied to them by name
 * and column. ListStatement builds the query from the search and the two filter combos, and
 * ListTotalsRead sums the rows it brought. The posting run takes its contracts from that same
 * list, so search and filters also decide what is posted.
 */
#include "finance/contract_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/combo_colours.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "finance/contract_report.h"
#include "finance/engine/contract_postings.h"
#include "finance/engine/posting_list.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kContractFormName = QStringLiteral("FCONFIX_P");

// The inner joins leave out a row whose code is missing from one of the five joined registers;
// Validate therefore insists on all five pairs. "Where 1=1" lets every later condition start with
// " and", whichever filters are set.
const QString kListSelect = QStringLiteral(
    "Select CONFIX.*, PMV.NOM as PMVNOM, CADGER.NOM as CADGERNOM, PLC.DES as PLCNOM, TIP_DOC.DES as TIP_DOCNOM, "
    "TIP_COB.DES as TIP_COBNOM From CONFIX INNER JOIN PMV ON CONFIX.ID_PMV = PMV.ID_PMV INNER JOIN CADGER ON "
    "CONFIX.ID_CADGER = CADGER.ID_CADGER INNER JOIN PLC ON CONFIX.ID_PLC = PLC.ID_PLC INNER JOIN TIP_DOC ON "
    "CONFIX.ID_TIP_DOC = TIP_DOC.ID_TIP_DOC INNER JOIN TIP_COB ON CONFIX.ID_TIP_COB = TIP_COB.ID_TIP_COB Where 1=1");

// The custom fields holding the five pairs, by their code columns.
const QList<QPair<const char *, const char *>> kPairFields = {
    {"P_PMV", "PMV"}, {"P_CADGER", "CADGER"}, {"P_PLC", "PLC"}, {"P_TIP_DOC", "TIP_DOC"}, {"P_TIP_COB", "TIP_COB"}};

// Kept in calendar order, because the position is the month less one: FormShow selects by it and
// B_FinanceiroClick reads the month back from it.
const QStringList kMonths = {
    QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"), QStringLiteral("Março"),    QStringLiteral("Abril"),
    QStringLiteral("Maio"),     QStringLiteral("Junho"),     QStringLiteral("Julho"),    QStringLiteral("Agosto"),
    QStringLiteral("Setembro"), QStringLiteral("Outubro"),   QStringLiteral("Novembro"), QStringLiteral("Dezembro")};

// The names searched compare the joined registers' columns.
QString ConditionColumn(const QString &column)
{
    // A Where clause can't use the aliases of the select list, though Order By can. So a search on
    // CADGERNOM compares CADGER.NOM but still sorts by CADGERNOM.
    static const QHash<QString, QString> joined = {
        {QStringLiteral("PMVNOM"), QStringLiteral("PMV.NOM")},
        {QStringLiteral("CADGERNOM"), QStringLiteral("CADGER.NOM")},
        {QStringLiteral("PLCNOM"), QStringLiteral("PLC.DES")},
        {QStringLiteral("TIP_DOCNOM"), QStringLiteral("TIP_DOC.DES")},
        {QStringLiteral("TIP_COBNOM"), QStringLiteral("TIP_COB.DES")},
    };
    // CONFIX's own columns, such as DOC or HIS, pass through unchanged.
    return joined.value(column, column);
}

} // namespace

RegisterDescription TFCONFIX_P::Describe()
{
    RegisterDescription d;
    d.formName = kContractFormName;
    d.formKey = QStringLiteral("FCONFIX");
    d.caption = QStringLiteral("Manutenção de Contratos e Custos Fixos");
    d.table = QStringLiteral("CONFIX");
    d.keyColumn = QStringLiteral("ID_CONFIX");
    d.runControls = {QStringLiteral("B_Financeiro")};
    d.keyWidth = 6;

    // The code must stay the first column: ListedCodes reads column 0 to know which contracts to
    // post. CADGERNOM and PLCNOM are aliases from kListSelect and must be spelled as they are
    // there.
    d.gridColumns = {
        {QStringLiteral("Código"), 43, QStringLiteral("ID_CONFIX")},
        {QStringLiteral("Tipo"), 26, QStringLiteral("TIP")},
        {QStringLiteral("Cadastro Geral"), 173, QStringLiteral("CADGERNOM")},
        {QStringLiteral("Plano de Contas"), 127, QStringLiteral("PLCNOM")},
        {QStringLiteral("Documento"), 71, QStringLiteral("DOC")},
        {QStringLiteral("Dia Vcto"), 64, QStringLiteral("DIA_V")},
        {QStringLiteral("Valor"), 70, QStringLiteral("VLR"), FieldFormat::moneyPlain()},
        {QStringLiteral("Vencimento"), 70, QStringLiteral("DAT_V"), FieldFormat::date()},
    };
    // The names ending in NOM are select aliases and each needs its entry in ConditionColumn. The
    // last item is flagged as a date, which sends it through the separate date branch of
    // ListStatement.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_CONFIX"), QStringLiteral("999999;0;_")},
        {QStringLiteral("Pasta de Movimentação"), QStringLiteral("PMVNOM"), {}, 50},
        {QStringLiteral("Cadastro Geral"), QStringLiteral("CADGERNOM"), {}, 50},
        {QStringLiteral("Plano de Contas"), QStringLiteral("PLCNOM"), {}, 50},
        {QStringLiteral("Tipo de Documentos"), QStringLiteral("TIP_DOCNOM"), {}, 50},
        {QStringLiteral("Tipo de Cobrança"), QStringLiteral("TIP_COBNOM"), {}, 50},
        {QStringLiteral("Nº Documento"), QStringLiteral("DOC"), {}, 50},
        {QStringLiteral("Histórico"), QStringLiteral("HIS"), {}, 50},
        {QStringLiteral("Valor"), QStringLiteral("VLR"), {}, 50},
        {QStringLiteral("Dia Vcto"), QStringLiteral("DIA_V"), {}, 50},
        {QStringLiteral("Vencimento"), QStringLiteral("DAT_V"), QStringLiteral("!99/99/9999;1;_"), 0, true},
    };
    // The form spells its statements itself (ListStatement).
    d.plainSelect = kListSelect;
    d.filteredOpening = kListSelect + QStringLiteral(" and (");
    d.rowSelect = QStringLiteral("Select * From CONFIX where ID_CONFIX = '{KEY}'");

    // "D" is a fixed cost and "C" a contract. The letter itself is stored, and the list filter,
    // the totals and the row colours all compare against it.
    FieldSpec tip = MakeField("EditTIP", "TIP", QStringLiteral("Tipo"), FieldKind::Combo, 0, 0);
    tip.items = {QStringLiteral("D"), QStringLiteral("C")};
    tip.store = ComboStore::Text;
    tip.defaultValue = QStringLiteral("C");
    tip.width = 50;
    // Builds the spec of a code field, with the column made from the table: "PMV" gives "ID_PMV".
    // The constructor and the custom field methods find the lookup pair by that same column name,
    // so the prefix must agree in all of them.
    auto pair = [](const char *name, const char *table, int row, int col, int span) {
        const QString t = QString::fromLatin1(table);
        FieldSpec f = MakeField(name, "", FinancePairs::Caption(t), FieldKind::Custom, row, col, span);
        f.column = QStringLiteral("ID_") + t;
        return f;
    };
    FieldSpec doc = MakeField("EditDOC", "DOC", QStringLiteral("Nº Documento"), FieldKind::Text, 0, 1);
    doc.maxLength = 20;
    doc.upperCase = false;
    FieldSpec datI = MakeField("EditDAT_I", "DAT_I", QStringLiteral("Data Início"), FieldKind::Date, 0, 3);
    FieldSpec datV = MakeField("EditDAT_V", "DAT_V", QStringLiteral("Data Vencimento"), FieldKind::Date, 0, 4);
    FieldSpec his = MakeField("EditHIS", "HIS", QStringLiteral("Histórico"), FieldKind::Text, 5, 0, 5);
    his.maxLength = 100;
    FieldSpec ctb = MakeField("EditCTB", "CTB", QStringLiteral("Contábil"), FieldKind::Combo, 0, 2);
    ctb.items = {QStringLiteral("Não"), QStringLiteral("Sim")};
    ctb.store = ComboStore::Text;
    ctb.defaultValue = QStringLiteral("Não");
    FieldSpec vlr = MakeField("EditVLR", "VLR", QStringLiteral("Valor"), FieldKind::Amount, 4, 3);
    vlr.defaultValue = QStringLiteral("0,00");
    FieldSpec diaV = MakeField("EditDIA_V", "DIA_V", QStringLiteral("Dia Vcto"), FieldKind::Combo, 3, 3);
    // Two digits with a leading zero, "01" to "31". The day is stored as text, and the padding
    // makes text order follow day order: "02" comes before "10", where "2" would come after it.
    for (int day = 1; day <= 31; ++day)
        diaV.items << QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
    diaV.store = ComboStore::Text;
    diaV.defaultValue = QStringLiteral("15");
    // No caption here, because the group box made in the constructor carries its own title.
    FieldSpec ref = MakeField("EditREF", "REF", QString(), FieldKind::Custom, 4, 0, 3);
    // Stored by position: "Ativo" is 0 and "Inativo" is 1, the values ListStatement filters on.
    // Reordering the items would change the meaning of rows already saved.
    FieldSpec status = MakeField("EditSTATUS", "STATUS", QStringLiteral("Status"), FieldKind::Combo, 3, 4);
    status.items = {QStringLiteral("Ativo"), QStringLiteral("Inativo")};
    status.store = ComboStore::Index;
    status.defaultValue = QStringLiteral("Ativo");
    FieldSpec obs = MakeField("EditOBS", "OBS", QStringLiteral("Observações"), FieldKind::Memo, 6, 0, 5);
    obs.upperCase = false;
    // The table's column order, which the insert follows.
    d.fields = {tip,
                pair("P_PMV", "PMV", 1, 0, 3),
                pair("P_CADGER", "CADGER", 2, 0, 3),
                pair("P_PLC", "PLC", 2, 3, 2),
                pair("P_TIP_DOC", "TIP_DOC", 1, 3, 2),
                doc, datI, datV, his, ctb, vlr,
                pair("P_TIP_COB", "TIP_COB", 3, 0, 3),
                diaV, ref, status, obs};
    d.firstField = QStringLiteral("P_PMV");

    // Document number, ID_PMV and ID_CADGER count together, joined by "and"; sharing only one or
    // two of them is no duplicate. DuplicateFound skips the rule when the number is blank.
    d.duplicates = {{{QStringLiteral("DOC"), QStringLiteral("ID_PMV"), QStringLiteral("ID_CADGER")},
                     QStringLiteral("and"),
                     true,
                     false,
                     QStringLiteral("Contrato / Custo Fixo já cadastrado com o Código [ '{KEY}' ]! Favor verificar."),
                     {},
                     QStringLiteral("EditDOC")}};
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Contrato / Custo Fixo ");
    d.insertLogText = QStringLiteral("FCONFIX - Inserindo Dados");
    d.alterLogText = QStringLiteral("FCONFIX - Alterando Dados");
    // The deletion's row is written by DeletionStarting, before the question.
    d.deleteLogText.clear();
    d.printLogText = QStringLiteral("FCONFIX - Imprimindo Dados");

    d.reportFormName = QString::fromLatin1(TFCONFIX_I::Name);
    d.reportCaption = QStringLiteral("Relatório de Contratos e Custos Fixos");
    d.reportTitle = QStringLiteral("Listagem de Contratos e Custos Fixos");
    d.reportColumns = TFCONFIX_I::Columns();
    return d;
}

TFCONFIX_P::TFCONFIX_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    setObjectName(QStringLiteral("TFCONFIX_P"));
    // The pairs are created on the data page first, then each is looked up by its column and
    // handed to the base form under the field name used in Describe. A name or column that differs
    // between the two places would leave a field without its widget.
    Pairs = FinancePairs::Make(kContractFormName, P_CAD);
    for (const auto &[field, table] : kPairFields) {
        LookupPair *pair = Pairs.OfColumn(QStringLiteral("ID_") + QString::fromLatin1(table));
        // Focus given to the pair goes on to its code box, which matters for P_PMV, the form's
        // first field.
        pair->setFocusProxy(pair->CodeEdit);
        SetCustomField(QString::fromLatin1(field), pair);
    }

    EditREF = new QGroupBox(QStringLiteral(" Referência Documento / Vencimento "), P_CAD);
    auto *refRow = new QHBoxLayout(EditREF);
    refRow->setContentsMargins(4, 0, 4, 0);
    REFGroup = new QButtonGroup(EditREF);
    const QStringList refs = {QStringLiteral("Anterior"), QStringLiteral("Atual"), QStringLiteral("Posterior")};
    for (int i = 0; i < 3; ++i) {
        RB_REF[i] = new QRadioButton(refs[i], EditREF);
        RB_REF[i]->setObjectName(QStringLiteral("RB_REF_%1").arg(i));
        // The button's id is the value stored in REF: 0 for "Anterior", 1 for "Atual", 2 for
        // "Posterior".
        REFGroup->addButton(RB_REF[i], i);
        refRow->addWidget(RB_REF[i]);
    }
    SetCustomField(QStringLiteral("EditREF"), EditREF);

    QComboBox *type = ComboField(QStringLiteral("EditTIP"));
    // The signal also fires when code changes the selection, so showing a row of another type
    // recolours the combo without a click.
    connect(type, &QComboBox::currentIndexChanged, this, [this] { EditTIPClick(); });
    buildFilters();
    buildTotals();
    resize(900, 620);
    LimparLista();
    // The signal reports changes only, so the colour of the type already selected is set here
    // once.
    EditTIPClick();
}

void TFCONFIX_P::buildFilters()
{
    auto *filters = new QHBoxLayout;
    CB_TIP = new QComboBox(this);
    CB_TIP->setObjectName(QStringLiteral("CB_TIP"));
    CB_TIP->addItems({QStringLiteral("Custos Fixos"), QStringLiteral("Contratos"), QStringLiteral("Todos")});
    CB_CONFIX = new QComboBox(this);
    CB_CONFIX->setObjectName(QStringLiteral("CB_CONFIX"));
    CB_CONFIX->addItems({QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")});
    filters->addWidget(new QLabel(QStringLiteral("Tipo de Lançamentos"), this));
    filters->addWidget(CB_TIP);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("Status Lançamentos"), this));
    filters->addWidget(CB_CONFIX);
    filters->addSpacing(24);

    // The generation's month, with its command, in the search group.
    CB_MES = new QComboBox(GB_PESQ);
    CB_MES->setObjectName(QStringLiteral("CB_MES"));
    CB_MES->addItems(kMonths);
    EditANO = new QLineEdit(GB_PESQ);
    EditANO->setObjectName(QStringLiteral("EditANO"));
    ApplyEditMask(EditANO, QStringLiteral("9999;1;_"));
    EditANO->setMaximumWidth(60);
    B_Financeiro = new QPushButton(QStringLiteral("&Lançar Financeiro"), GB_PESQ);
    B_Financeiro->setObjectName(QStringLiteral("B_Financeiro"));
    // Qt makes push buttons in a dialog auto-default. Switched off here, so that Enter pressed in
    // a search box can't start the postings.
    B_Financeiro->setAutoDefault(false);
    connect(B_Financeiro, &QPushButton::clicked, this, [this] { B_FinanceiroClick(); });
    filters->addWidget(new QLabel(QStringLiteral("Mês e Ano Vcto"), GB_PESQ));
    filters->addWidget(CB_MES);
    filters->addWidget(EditANO);
    filters->addWidget(B_Financeiro);
    filters->addStretch(1);
    // The row is appended to whichever kind of layout the group has. In a grid it takes the next
    // free row, since rows count from 0, and spans all columns.
    if (auto *group = qobject_cast<QBoxLayout *>(GB_PESQ->layout()))
        group->addLayout(filters);
    else if (auto *grid = qobject_cast<QGridLayout *>(GB_PESQ->layout()))
        grid->addLayout(filters, grid->rowCount(), 0, 1, grid->columnCount());
}

void TFCONFIX_P::buildTotals()
{
    P_SALDOS = new QWidget(TS_LIS);
    P_SALDOS->setObjectName(QStringLiteral("P_SALDOS"));
    auto *row = new QHBoxLayout(P_SALDOS);
    row->setContentsMargins(4, 2, 4, 2);
    // Adds a caption and its amount in one colour and returns the amount's label, which ShowTotals
    // rewrites later; until then it reads "0,00".
    auto total = [&](const char *name, const QString &caption, const char *colour) {
        auto *c = new QLabel(caption, P_SALDOS);
        auto *v = new QLabel(QStringLiteral("0,00"), P_SALDOS);
        v->setObjectName(QString::fromLatin1(name));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setMinimumWidth(110);
        const QString style = QStringLiteral("font-weight: bold; color: %1;").arg(QString::fromLatin1(colour));
        c->setStyleSheet(style);
        v->setStyleSheet(style);
        row->addWidget(c);
        row->addWidget(v);
        row->addSpacing(16);
        return v;
    };
    LabelPAG = total("LabelPAG", QStringLiteral("Custos Fixos:"), "red");
    LabelREC = total("LabelREC", QStringLiteral("Contratos:"), "blue");
    LabelSLD = total("LabelSLD", QStringLiteral("Saldo Pesquisa:"), "black");
    row->addStretch(1);
    if (auto *list = qobject_cast<QBoxLayout *>(TS_LIS->layout()))
        list->addWidget(P_SALDOS);
}

// --- showing and searching ------------------------------------------------------

void TFCONFIX_P::FormShow()
{
    // The filters are set before the base class shows the form, so that a list built from there on
    // already covers both types and active rows only.
    CB_TIP->setCurrentIndex(2);
    CB_CONFIX->setCurrentIndex(0);
    const QDate today = Clock::Today();
    // Months run from 1 and combo positions from 0: March, month 3, is position 2.
    CB_MES->setCurrentIndex(today.month() - 1);
    SetMaskedText(EditANO, QString::number(today.year()));
    MaintenanceForm::FormShow();
}

QString TFCONFIX_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    // Collected apart from the search text, because every return below needs these conditions,
    // even with nothing typed.
    QString filter;
    if (CB_TIP->currentIndex() == 0)
        filter += QStringLiteral(" and (CONFIX.TIP = 'D')");
    else if (CB_TIP->currentIndex() == 1)
        filter += QStringLiteral(" and (CONFIX.TIP = 'C')");
    if (CB_CONFIX->currentIndex() == 0)
        filter += QStringLiteral(" and (CONFIX.STATUS = '0')");
    else if (CB_CONFIX->currentIndex() == 1)
        filter += QStringLiteral(" and (CONFIX.STATUS = '1')");
    // An item without a column of its own falls back to the code.
    const QString column = item.column.isEmpty() ? QStringLiteral("ID_CONFIX") : item.column;
    if (item.date) {
        // A date typed in full is looked for; anything less lists every row by due date.
        const QString stored = TypedDateAsStored(typedText);
        const QString condition =
            stored.isEmpty() ? QString() : QStringLiteral(" and (DAT_V = ") + SqlQuote(stored) + QStringLiteral(")");
        // Sorted by due date alone; the other searches use it as the second key, after their own
        // column.
        return kListSelect + condition + filter + QStringLiteral("\nOrder By DAT_V");
    }
    const QString order = QStringLiteral("\nOrder By ") + column + QStringLiteral(", DAT_V");
    if (typedText.isEmpty())
        return kListSelect + filter + order;
    // With "Custos Fixos", "Ativos" and a name typed under "Cadastro Geral", this gives: and
    // (CADGER.NOM LIKE pattern) and (CONFIX.TIP = 'D') and (CONFIX.STATUS = '0'), ordered by
    // CADGERNOM, DAT_V. Each condition has its own parentheses, so they combine cleanly whatever
    // their order.
    return kListSelect + QStringLiteral(" and (") + ConditionColumn(column) + QStringLiteral(" LIKE ")
           + SqlLikePattern(typedText, anywhere) + QStringLiteral(")") + filter + order;
}

void TFCONFIX_P::ListTotalsRead()
{
    // Both sums restart from zero, or a new search would add to the figures of the one before.
    m_fixedCosts = Amount();
    m_contracts = Amount();
    const MaintenanceListModel *model = ListModel();
    // Data rows are numbered from 1 up to and including DataRows(). A row whose type is neither
    // "D" nor "C" enters neither sum.
    for (int r = 1; r <= model->DataRows(); ++r) {
        const QString type = model->Value(QStringLiteral("TIP"), r).toString();
        const Amount amount = PostingAmount(model->Value(QStringLiteral("VLR"), r));
        if (type == QLatin1String("D"))
            m_fixedCosts += amount;
        else if (type == QLatin1String("C"))
            m_contracts += amount;
    }
    ShowTotals();
}

void TFCONFIX_P::ShowTotals()
{
    LabelPAG->setText(FormatMoney(0, m_fixedCosts.toText()));
    LabelREC->setText(FormatMoney(0, m_contracts.toText()));
    // Contracts less fixed costs: 1500,00 against 2000,00 leaves minus 500,00. It is worked out
    // here and not stored, so it can't drift from the two sums.
    LabelSLD->setText(FormatMoney(0, (m_contracts - m_fixedCosts).toText()));
}

QColor TFCONFIX_P::ListRowColour(int row) const
{
    const QString type = ListModel()->Value(QStringLiteral("TIP"), row).toString();
    if (type == QLatin1String("D"))
        return Qt::red;
    if (type == QLatin1String("C"))
        return Qt::blue;
    // An invalid QColor, meaning the row has no colour of its own.
    return {};
}

// --- one row ----------------------------------------------------------------

QString TFCONFIX_P::CustomFieldValue(const FieldSpec &spec) const
{
    // QButtonGroup answers -1 when no button is checked; that becomes an empty value, not "-1".
    // EditREF is handled first because it is no lookup pair.
    if (spec.name == QLatin1String("EditREF"))
        return REFGroup->checkedId() < 0 ? QString() : QString::number(REFGroup->checkedId());
    if (LookupPair *pair = Pairs.OfColumn(spec.column))
        return pair->Code();
    return {};
}

void TFCONFIX_P::SetCustomFieldValue(const FieldSpec &spec, const QVariant &value)
{
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    if (spec.name == QLatin1String("EditREF")) {
        bool ok = false;
        const int index = text.toInt(&ok);
        // toInt gives 0 for text that is no number, so without ok an empty value would check
        // "Anterior". The range test keeps the index within the three buttons.
        if (ok && index >= 0 && index < 3)
            RB_REF[index]->setChecked(true);
        return;
    }
    LookupPair *pair = Pairs.OfColumn(spec.column);
    if (!pair)
        return;
    if (text.isEmpty())
        pair->Clear();
    else
        pair->ShowCode(text);
}

void TFCONFIX_P::EditTIPClick()
{
    // The type's colour tells a fixed cost from a contract at a glance.
    QComboBox *type = ComboField(QStringLiteral("EditTIP"));
    // Any selection other than "D", an empty one included, shows green.
    ColourClosedCombo(type, QStringLiteral("white"),
                      type->currentText() == QLatin1String("D") ? QStringLiteral("red") : QStringLiteral("green"));
}

void TFCONFIX_P::DeletionStarting(const QString &key)
{
    // Logged as the question is asked, whatever the answer.
    WriteAccessLog(AppState().CurrentUserId, Description().logKey, DeleteRecordId(key), LogOperation::Delete,
                   QStringLiteral("FCONFIX - Excluindo Dados"));
}

void TFCONFIX_P::B_ALTERARClick()
{
    MaintenanceForm::B_ALTERARClick();
    // The base class may not have entered edit mode, so this is tested before the focus moves to
    // the document number.
    if (InEditMode())
        FocusField(QStringLiteral("EditDOC"));
}

void TFCONFIX_P::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    // The base class sets the defaults given in Describe. EditREF has none there, so "Atual" is
    // checked here.
    RB_REF[1]->setChecked(true);
    // Called directly because a new row of the same type as the one before changes no selection
    // and sends no signal.
    EditTIPClick();
}

bool TFCONFIX_P::Validate()
{
    QString message;
    // Checks stop at the first failure, with one warning and the focus on the field to fill in.
    // The pairs come first, then the history.
    if (LookupPair *empty = Pairs.FirstEmpty(&message)) {
        ShowWarning(message);
        // The data page is brought forward first, since a box on a hidden page can't take the
        // focus visibly.
        PC_CAD->setCurrentWidget(TS_CAD);
        empty->CodeEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Trimmed, so a history of blanks alone counts as missing.
    if (FieldValue(QStringLiteral("EditHIS")).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Histórico informado! Favor verificar."));
        FocusField(QStringLiteral("EditHIS"));
        return false;
    }
    return true;
}

bool TFCONFIX_P::DuplicateFound(bool inserting, const QString &key)
{
    // Rows without a document number are never taken for one another.
    if (FieldValue(QStringLiteral("EditDOC")).trimmed().isEmpty())
        return false;
    // The base class applies the rule from Describe; inserting and key are passed on for it to
    // tell a new row from an altered one.
    return MaintenanceForm::DuplicateFound(inserting, key);
}

void TFCONFIX_P::Saved(const QString &key, bool inserting)
{
    // A new row is listed at once, before the next one starts.
    if (inserting) {
        // Set ahead of the search, which runs within the call below. Alterations do nothing here;
        // UpdateListRow refreshes the list for them.
        m_rememberedKey = key;
        m_firstSearchGuard = 1;
        B_PESQClick();
    }
}

void TFCONFIX_P::UpdateListRow(const QString &key)
{
    // An altered row may leave the list's filters or move in its order.
    m_rememberedKey = key;
    // Searches again in full instead of rewriting the one row, so filters and order are applied by
    // the query itself.
    B_PESQClick();
}

// --- the monthly postings -------------------------------------------------------

QStringList TFCONFIX_P::ListedCodes() const
{
    // Reads the codes from the grid in list order, skipping row 0, the heading, and stopping at
    // the first blank code. With codes in rows 1 to 3 and row 4 blank, three are returned; an
    // empty list gives none.
    QStringList codes;
    for (int r = 1; r < RowCount(); ++r) {
        const QString code = Cell(0, r).trimmed();
        if (code.isEmpty())
            break;
        codes << code;
    }
    return codes;
}

void TFCONFIX_P::B_FinanceiroClick()
{
    Guarded([this] {
        // An unusable year comes back as no value. The clerk is warned and returned to the year
        // box before anything is posted.
        const std::optional<int> year = ContractRunYear(MaskedText(EditANO));
        if (!year) {
            ShowWarning(kBadYear);
            EditANO->setFocus(Qt::OtherFocusReason);
            return;
        }
        const int month = CB_MES->currentIndex() + 1;
        // Read once, before the loop, so a repeat after the question covers the same contracts as
        // the first attempt.
        const QStringList codes = ListedCodes();
        // The run counts the month's postings itself; a repetition is written
        // only after the clerk said so for as many contracts as there are by then.
        int accepted = 0;
        // Ends by success, by a "no" or by a full key range; only a "yes" goes round again.
        for (;;) {
            try {
                GenerateContractPostings(codes, *year, month, Clock::Today(), MainDb(), accepted);
                break;
            } catch (const ContractMonthAlreadyPosted &posted) {
                // If 3 contracts are reported as posted and the clerk agrees, the next call
                // carries 3 as accepted. Should it throw again, the question is asked anew with
                // the new count.
                if (!AskYesNo(ContractMonthRepeatQuestion(*year, month, posted.contracts), kAtencao, true))
                    return;
                accepted = posted.contracts;
            } catch (const KeyRangeFull &) {
                // No new key can be had for the postings, so trying again would not help and the
                // run ends with a warning.
                ShowWarning(RegisterFullMessage(QStringLiteral("Lançamentos Financeiros")));
                return;
            }
        }
        // Reached only through the break after a completed run; the refusals above return before
        // it.
        ShowInformation(kGenerated);
    });
}
