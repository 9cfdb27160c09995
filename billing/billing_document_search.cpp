// The list of the billing-document forms: its columns and search items, the
// period and status a search filters by, its statement, the two sums under it
// and its pop-up menu.
#include "billing/billing_document_form.h"

#include "app/maintenance_list_model.h"
#include "app/search_period.h"
#include "billing/slip_report.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/message_service.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Turns the search controls of the billing-document list into the statement that fills it, and
// keeps the sums and print headings in step with that search. buildSearchPieces creates the
// controls; SearchAllowed checks the dates and keeps the period as text; ListStatement then joins
// the kind's select, the typed text and the conditions SearchFilter reads from the controls. When
// the rows are in, ListTotalsRead fills m_totals, which feeds the two labels and later the totals
// of a printed list. ComputedCell supplies the cells worked out from other columns of a row.
QString Ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// --- the list's description ----------------------------------------------------

QList<GridColumn> BillingDocumentForm::DocumentGridColumns(const QString &payerCaption, const QString &payerField,
                                                           const QString &documentCaption)
{
    // ComputedCell works out DOC_CPF and STATUS from other columns, so the list's select has to
    // bring DOC, CNPJ, SLD and VLR_BX although DOC, CNPJ and VLR_BX have no column of their own
    // here.
    return {
        {QStringLiteral("Código"), 48, QStringLiteral("ID_COB_CB")},
        {payerCaption, 220, payerField},
        {QStringLiteral("Plano de Contas"), 150, QStringLiteral("PLCNOM")},
        {documentCaption, 110, QStringLiteral("DOC_CPF")},
        {QStringLiteral("Vencimento"), 70, QStringLiteral("DAT_V"), FieldFormat::date()},
        {QStringLiteral("Valor"), 80, QStringLiteral("VLR"), FieldFormat::moneyPlain()},
        {QStringLiteral("Saldo"), 80, QStringLiteral("SLD"), FieldFormat::moneyPlain()},
        {QStringLiteral("Status"), 70, QStringLiteral("STATUS")},
    };
}

QList<SearchItem> BillingDocumentForm::DocumentSearchItems(const QString &payerCaption, const QString &payerTable,
                                                           const QString &numberCaption)
{
    // Plain text items differ only in caption and column. The due date is written out below
    // instead, because it needs an input mask and the closing true that sends ListStatement into
    // its date branch.
    auto text = [](const QString &caption, const QString &column) { return SearchItem{caption, column, {}, 50}; };
    return {
        {QStringLiteral("Código"), QStringLiteral("COB_CB.ID_COB_CB"), QStringLiteral("999999;0;_")},
        text(QStringLiteral("Pasta de Movimentação"), QStringLiteral("PMV.NOM")),
        text(payerCaption, payerTable + QStringLiteral(".NOM")),
        text(numberCaption, payerTable + QStringLiteral(".CNPJ")),
        text(QStringLiteral("Plano de Contas"), QStringLiteral("PLC.DES")),
        text(QStringLiteral("Tipo de Documentos"), QStringLiteral("TIP_DOC.DES")),
        text(QStringLiteral("Tipo de Cobrança"), QStringLiteral("TIP_COB.DES")),
        text(QStringLiteral("Nº Documento"), QStringLiteral("COB_CB.DOC")),
        // Saved preferences keep this item's index; the billing-document
        // table has no history column, and the text a receipt prints as
        // "Referente a:" is what it looks for.
        text(QStringLiteral("Histórico"), QStringLiteral("COB_CB.MSG_SAC")),
        text(QStringLiteral("Nosso Número"), QStringLiteral("COB_CB.NN")),
        text(QStringLiteral("Código de Barras"), QStringLiteral("COB_CB.BAR")),
        text(QStringLiteral("Valor"), QStringLiteral("COB_CB.VLR")),
        {QStringLiteral("Vencimento"), QStringLiteral("COB_CB.DAT_V"), QStringLiteral("!99/99/9999;1;_"), 0, true},
    };
}

// --- the search group, the sums and the pop-up menu -------------------------------

void BillingDocumentForm::buildSearchPieces()
{
    const SearchPeriod period = AddSearchPeriod(GB_PESQ, QStringLiteral("Utilizar Período"), QStringLiteral("De..."),
                                                QStringLiteral("Até.."));
    CB_PER = period.CB_PER;
    CB_PER->setChecked(true);
    EditDAT_I = period.EditDAT_I;
    EditDAT_F = period.EditDAT_F;

    // Over the list: which documents a search shows.
    auto *filterRow = new QHBoxLayout;
    filterRow->addStretch(1);
    filterRow->addWidget(new QLabel(QStringLiteral("Exibir Lançamentos"), TS_LIS));
    CB_COB = new QComboBox(TS_LIS);
    CB_COB->setObjectName(QStringLiteral("CB_COB"));
    // The order of these entries is a contract: SearchFilter reads index 0 as open and 1 as
    // settled, and adds no condition for 2. WholeListAllowed also relies on index 0 meaning open
    // documents.
    CB_COB->addItems({kStatusOpen, QStringLiteral("Liquidados"), QStringLiteral("Todos")});
    CB_COB->setCurrentIndex(0);
    filterRow->addWidget(CB_COB);
    // Like a typed search text, a new choice lists at once under "Pesquisa
    // Automática"; otherwise it waits for "Pesquisar".
    connect(CB_COB, &QComboBox::activated, this, [this] {
        // The activated signal comes only from a choice made by the user, so setting the index in
        // code, as above, starts no search.
        if (CB_PESQ->isChecked())
            SearchAsShown();
    });
    // Position 0 puts the row above whatever the page's layout already holds; the sums panel is
    // appended to the same layout further down and so ends up below the list.
    if (auto *list = qobject_cast<QVBoxLayout *>(TS_LIS->layout()))
        list->insertLayout(0, filterRow);

    P_SALDOS = new QFrame(TS_LIS);
    P_SALDOS->setObjectName(QStringLiteral("P_SALDOS"));
    auto *totals = new QHBoxLayout(P_SALDOS);
    totals->setContentsMargins(4, 2, 4, 2);
    totals->addStretch(1);
    // Both sums look alike: bold, right-aligned, and wide enough that the row does not jump as
    // figures change. They show 0,00 until ListTotalsRead or ListTotalsPending writes to them.
    auto total = [this](const char *name) {
        auto *l = new QLabel(QStringLiteral("0,00"), P_SALDOS);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    LabelREC = total("LabelREC");
    LabelREC_L = total("LabelREC_L");
    totals->addWidget(new QLabel(QStringLiteral("A Receber:"), P_SALDOS));
    totals->addWidget(LabelREC);
    totals->addSpacing(16);
    totals->addWidget(new QLabel(QStringLiteral("Recebimentos:"), P_SALDOS));
    totals->addWidget(LabelREC_L);
    TS_LIS->layout()->addWidget(P_SALDOS);

    PopupLista = new QMenu(this);
    PopupLista->setObjectName(QStringLiteral("PopupLista"));
    ImprimirRecebimento1 = PopupLista->addAction(QStringLiteral("Imprimir Recebimento"));
    ImprimirRecebimento1->setObjectName(QStringLiteral("ImprimirRecebimento1"));
    connect(ImprimirRecebimento1, &QAction::triggered, this, [this] { ReciboemAberto1Click(); });
    AutorizarAlterao1 = PopupLista->addAction(QStringLiteral("Autorizar &Alteração"));
    AutorizarAlterao1->setObjectName(QStringLiteral("AutorizarAlterao1"));
    AutorizarExcluso1 = PopupLista->addAction(QStringLiteral("&Autorizar &Exclusão"));
    AutorizarExcluso1->setObjectName(QStringLiteral("AutorizarExcluso1"));
    connect(AutorizarAlterao1, &QAction::triggered, this, [this] { AutorizarAlterao1Click(); });
    connect(AutorizarExcluso1, &QAction::triggered, this, [this] { AutorizarExcluso1Click(); });
    // Without this policy Qt does not emit customContextMenuRequested, and the menu would never
    // open.
    G_LISTA->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the signal gives the point in viewport coordinates, so the viewport
    // does the mapping; mapping from the table itself would shift the menu by the height of the
    // header.
    connect(G_LISTA, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupLista->exec(G_LISTA->viewport()->mapToGlobal(at)); });
}

// --- showing and searching ------------------------------------------------------

void BillingDocumentForm::FormShow()
{
    // The kind is put in the shared application state at each show, since another form may have
    // left its own there.
    AppState().BillingKind = m_kind.kind;
    CB_PER->setChecked(true);
    // The period is back on the current month before the base class's FormShow runs, so whatever
    // that does with the search already sees these dates.
    ShowCurrentMonth({CB_PER, EditDAT_I, EditDAT_F});
    MaintenanceForm::FormShow();
}

// Each condition begins with " and", so the result can only follow a Where clause that already has
// a condition; the kind's listSelect must end in one.
QString BillingDocumentForm::SearchFilter() const
{
    QString filter;
    // Both ends are included. A period from 1 to 31 March 2024 gives DAT_V >= '2024-03-01' and
    // DAT_V <= '2024-03-31'. Unticked, the dates in the boxes are ignored.
    if (CB_PER->isChecked())
        filter += QStringLiteral(" and (COB_CB.DAT_V >= '") + Ymd(EditDAT_I->date())
                  + QStringLiteral("') and (COB_CB.DAT_V <= '") + Ymd(EditDAT_F->date()) + QStringLiteral("')");
    filter += QStringLiteral(" and (COB_CB.TIP = ") + SqlQuote(m_kind.kind) + QStringLiteral(")");
    if (CB_COB->currentIndex() == 0)
        filter += kOpenDocumentsFilter;
    else if (CB_COB->currentIndex() == 1)
        filter += m_kind.settledFilter;
    return filter;
}

// Three cases: no text lists the whole filter, a date item compares for equality, and other items
// use LIKE. SearchFilter's conditions are added in each of them, so typed text narrows the period,
// kind and status and never replaces them.
QString BillingDocumentForm::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    const QString filter = SearchFilter();
    QString first = m_kind.listSelect;
    QString order;
    if (typedText.trimmed().isEmpty()) {
        first += filter;
        order = QStringLiteral("Order By ") + item.column + QStringLiteral(", DAT_V");
    } else if (item.date) {
        // A date typed in full is looked for; anything less lists the filter
        // in date order.
        const QDate day = QDate::fromString(typedText.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // "05/03/2024" has ten characters and is a real day, so it becomes '2024-03-05'. "05/03"
        // is too short and "31/02/2024" is no day; both leave the condition out. A full date
        // outside the ticked period finds nothing, as the filter still applies.
        if (typedText.trimmed().size() == 10 && day.isValid())
            first += QStringLiteral("and (") + item.column + QStringLiteral(" = '") + Ymd(day) + QStringLiteral("')");
        first += filter;
        order = QStringLiteral("Order By ") + item.column;
    } else {
        // SearchPattern's result goes in without quotes added here, so it has to arrive as a
        // finished SQL literal.
        first += QStringLiteral("and (") + item.column + QStringLiteral(" LIKE ") + SearchPattern(typedText, anywhere)
                 + QStringLiteral(")") + filter;
        order = QStringLiteral("Order By ") + item.column + QStringLiteral(", COB_CB.DAT_V");
    }
    return first + QLatin1Char('\n') + order;
}

QString BillingDocumentForm::PrintSubtitle() const
{
    const QString column = QLatin1Char('"') + CB_FIELD->currentText() + QLatin1Char('"');
    // A list searched without its period is of every due date: a print
    // headed with the dates left in the boxes would be filed as theirs.
    const QString period = m_searchedPeriod.value_or(searchPeriod());
    // m_searchedPeriod may hold an empty text, which means the last search had no period; value_or
    // keeps that and falls back to the boxes only when no search has set it.
    return period.isEmpty() ? column : period + QStringLiteral("  -  ") + column;
}

// An empty text stands for "no period"; PrintSubtitle tests for exactly that.
QString BillingDocumentForm::searchPeriod() const
{
    if (!CB_PER->isChecked())
        return {};
    return QStringLiteral("Período de ") + DateToText(EditDAT_I->date()) + QStringLiteral(" até ")
           + DateToText(EditDAT_F->date());
}

void BillingDocumentForm::PreviewSlipList(const QString &reportFormName, TFBOL_ASS_I &report)
{
    // Set once the rows are read: the totals are read with them.
    report.RowsRead1 = [this, &report] {
        // The lambda keeps a reference to the report and reads m_totals when it is called, not
        // when it is set. The report must therefore outlive the callback, and m_totals must
        // already belong to the rows being printed.
        report.Totals1 = {{QStringLiteral("VLR"), m_totals.values}, {QStringLiteral("SLD"), m_totals.balances}};
    };
    PreviewListRows(reportFormName, [&](RowSource &rows) {
        TFBOL_ASS_I::Preview(report.MOD_01(rows));
    });
}

bool BillingDocumentForm::SearchAllowed()
{
    // Equal dates pass and search a single day. With the period unticked the order of the dates
    // does not matter, so they are not compared.
    if (CB_PER->isChecked() && EditDAT_F->date() < EditDAT_I->date()) {
        ShowWarning(QStringLiteral("Data Inicial Maior que Final! Favor Verificar."));
        return false;
    }
    // Kept only once the check has passed: after a refused search the old rows stay described by
    // the period they were searched with.
    m_searchedPeriod = searchPeriod();
    return true;
}

QVariant BillingDocumentForm::ComputedCell(const QString &field, int row) const
{
    const MaintenanceListModel *model = ListModel();
    if (field == QLatin1String("DOC_CPF")) {
        // A document number of blanks counts as missing, and the payer's CNPJ is shown in its
        // place.
        const QString doc = model->Value(QStringLiteral("DOC"), row).toString().trimmed();
        return doc.isEmpty() ? model->Value(QStringLiteral("CNPJ"), row).toString() : doc;
    }
    // Any field other than DOC_CPF ends up here and gets the status, so a new computed column
    // needs its own branch above.
    const Amount balance = Amount::fromSql(model->Value(QStringLiteral("SLD"), row).toString());
    const Amount settled = Amount::fromSql(model->Value(QStringLiteral("VLR_BX"), row).toString());
    return BillingDocumentStatus(balance, settled);
}

QStringList BillingDocumentForm::ListAggregates() const
{
    return ListTotals::Aggregates();
}

void BillingDocumentForm::ListTotalsRead()
{
    // Started afresh, because the row loop below adds to what is there and a second search would
    // otherwise count on top of the first.
    m_totals = ListTotals();
    const MaintenanceListModel *model = ListModel();
    // Sums that came with the model are used as they are; otherwise the rows are added one by one.
    // Data rows are numbered from 1, hence the loop up to and including DataRows().
    if (model->HasAggregates()) {
        m_totals = ListTotals::FromAggregates(model->Aggregates());
    } else {
        for (int row = 1; row <= model->DataRows(); ++row)
            m_totals.add(model->Value(QStringLiteral("VLR"), row), model->Value(QStringLiteral("SLD"), row),
                         model->Value(QStringLiteral("VLR_BX"), row));
    }
    LabelREC->setText(m_totals.balances.toGroupedText());
    LabelREC_L->setText(m_totals.settled.toGroupedText());
}

void BillingDocumentForm::ListTotalsPending()
{
    // Only the labels change here; m_totals keeps its former figures until ListTotalsRead replaces
    // them.
    LabelREC->setText(kListTotalsPendingFigure);
    LabelREC_L->setText(kListTotalsPendingFigure);
}
