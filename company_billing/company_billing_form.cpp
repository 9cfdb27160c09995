/*
 * Builds the form for company slips and for GRCSU guides from one CompanyBillingTwin, whose texts
 * and flags are turned into the description and kind that the base form is constructed with. The
 * constructor then hides what company documents do not use and adds either the category box or the
 * member grid. Settling a company refills that grid from the database, with the open document's
 * stored members marked. The mark and value cells are the sole record of the selection: totalling,
 * validation and saving read it back from them. The list report is filled once for both kinds,
 * through the holder that fits the kind.
 */
#include "company_billing/company_billing_form.h"
#include "common/widgets/grid_fit.h"
#include "company_billing/company_billing_settlement.h"

#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/picker_launchers.h"
#include "billing/slip_report.h"
#include "company_billing/company_receipts.h"
#include "company_billing/grcsu_guide_report.h"
#include "common/report/row_source.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/message_service.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// "Where 1=1" lets further conditions be appended with a plain "and". The inner joins mean that a
// document missing any of the joined records does not show in the list. The aliases are used by
// name elsewhere, such as EMPNOM in the grid columns and the list report.
const QString kListSelect = QStringLiteral(
    "Select COB_CB.*, PMV.NOM as PMVNOM, EMP.NOM as EMPNOM, EMP.CNPJ as CNPJ, PLC.DES as PLCNOM, TIP_DOC.DES as "
    "TIP_DOCNOM, TIP_COB.DES as TIP_COBNOM From COB_CB INNER JOIN PMV ON COB_CB.ID_PMV = PMV.ID_PMV INNER JOIN EMP ON "
    "COB_CB.ID_EMPASS = EMP.ID_EMP INNER JOIN PLC ON COB_CB.ID_PLC = PLC.ID_PLC INNER JOIN TIP_DOC ON "
    "COB_CB.ID_TIP_DOC = TIP_DOC.ID_TIP_DOC INNER JOIN TIP_COB ON COB_CB.ID_TIP_COB = TIP_COB.ID_TIP_COB Where 1=1 ");

// A row counts as marked when its mark cell holds exactly this text, so writing and comparing must
// both use this constant.
const QString kMark = QStringLiteral("X");
// The order is the column order on screen and must match the header labels and the count of 5
// given to the table.
enum MemberColumn { ColMark, ColCode, ColRegistration, ColName, ColValue };

// Opening the value cell's editor toggles the row's mark once more, as
// selecting the cell did.
class MemberValueDelegate : public QStyledItemDelegate {
public:
    MemberValueDelegate(std::function<void(int)> opened, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_opened(std::move(opened))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Runs before the editor exists, so the mark has already changed when typing starts.
        m_opened(index.row());
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

private:
    std::function<void(int)> m_opened;
};

// A cell without an item reads as empty text, so callers can compare it without a null check.
QString CellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Puts a new item in the cell; the table owns it and deletes the one it replaces, so pointers to
// cell items must not be kept across a refill. Cells are read-only unless asked otherwise, which
// here is the value column.
void SetCell(QTableWidget *grid, int row, int column, const QString &text, bool editable = false)
{
    auto *item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    grid->setItem(row, column, item);
}

} // namespace

// Fields not set here keep their defaults, and that is meaningful: no category, no reference mask,
// and empty texts for the log rows this kind does not write.
CompanyBillingTwin CompanyBillingTwin::CompanySlips()
{
    CompanyBillingTwin t;
    t.formName = QStringLiteral("FBOL_EMP_P");
    t.formKey = QStringLiteral("FBOL_EMP");
    t.caption = QStringLiteral("Manutenção de Boletos de Cobrança - Empresas");
    t.kind = QStringLiteral("E");
    t.reportFormName = QStringLiteral("FBOL_EMP_I");
    t.reportCaption = QStringLiteral("Relatório de Boletos Empresas");
    t.reportTitle = QStringLiteral("Listagem de Boletos Empresas");
    t.referenceCaption = QStringLiteral("Referência");
    t.ourNumberMask = QStringLiteral("99!/999999999999999-9;0;_");
    t.ourNumberLength = 20;
    t.memberGrid = true;
    t.deleteQuestion = QStringLiteral("Deseja realmente excluir o Boleto de Cobrança - Empresa Nº ");
    t.insertLogText = QStringLiteral("Inserind Dados");
    t.alterLogText = QStringLiteral("Alterando Dados");
    t.authorisedDeletionLogText = QStringLiteral("FBOL_EMP - Excluir Dados");
    t.refusedEntryRecord = QStringLiteral("QJX");
    t.layoutRefusal = QStringLiteral("Tipo de Cobrança informada invalida para essa Cobrança Bancária! Favor verificar.");
    t.batchFormClass = QStringLiteral("TFBOL_EMP_L");
    t.batchLogText = QStringLiteral("FBOL_EMP - Inserido Dados");
    return t;
}

// The member grid flag stays false, so G_LISTA_EMPASS and its buttons remain null for guides, and
// code shared by both kinds has to test for that. The length of 13 equals the number of digit
// positions in the mask.
CompanyBillingTwin CompanyBillingTwin::GrcsuGuides()
{
    CompanyBillingTwin t;
    t.formName = QStringLiteral("FBOL_GRCSU_P");
    t.formKey = QStringLiteral("FBOL_GRCSU");
    t.caption = QStringLiteral("Manutenção de Guias de Cobrança de GRCSU - Empresas");
    t.kind = QStringLiteral("G");
    t.reportFormName = QStringLiteral("FBOL_GRCSU_I");
    t.reportCaption = QStringLiteral("Relatório de Guias de Cobrança GRCSU - Empresas");
    t.reportTitle = QStringLiteral("Listagem de Guias de Cobrança GRCSU - Empresas");
    t.referenceCaption = QStringLiteral("Exercício");
    t.referenceMask = QStringLiteral("9999;0;_");
    t.ourNumberMask = QStringLiteral("9999999999999;0;_");
    t.ourNumberLength = 13;
    t.category = true;
    t.deleteQuestion = QStringLiteral("Deseja realmente excluir a Guia de Cobrança de GRCSU Nº ");
    t.alterationStartLogText = QStringLiteral("FBOL_GRCSU - Alterando Dados");
    t.authorisedAlterationLogText = QStringLiteral("FBOL_GRCSU - Alterado Dados");
    t.deletionStartLogText = QStringLiteral("FBOL_GRCSU - Excluido Dados");
    t.sitcsOnly = true;
    t.layoutRefusal =
        QStringLiteral("Tipo de Cobrança informada invalida para essa Guia de Cobrança GRCSU! Favor verificar.");
    t.batchFormClass = QStringLiteral("TFBOL_GRCSU_L");
    t.batchLogText = QStringLiteral("FBOL_GRCSU - Inserido Dados - Glote");
    return t;
}

// Static because its result is an argument to the base constructor, which runs before m_twin is
// initialised; it may read the twin passed in but no member of the form.
RegisterDescription TFBOL_EMP_P::Describe(const CompanyBillingTwin &twin)
{
    RegisterDescription d;
    d.formName = twin.formName;
    d.formKey = twin.formKey;
    d.caption = twin.caption;
    d.table = QStringLiteral("COB_CB");
    d.keyColumn = QStringLiteral("ID_COB_CB");
    d.keyWidth = 6;
    d.gridColumns = DocumentGridColumns(QStringLiteral("Empresa"), QStringLiteral("EMPNOM"), QStringLiteral("Doc / CNPJ"));
    d.searchItems = DocumentSearchItems(QStringLiteral("Empresas"), QStringLiteral("EMP"), QStringLiteral("CNPJ"));
    d.plainSelect = kListSelect;
    // Leaves a parenthesis open, so the filter added after it has to close it.
    d.filteredOpening = kListSelect + QStringLiteral("and (");
    d.fields = DocumentFields();
    // The field list is common to both kinds; just the label of the reference differs, and it is
    // replaced by field name before the base form receives the description.
    for (FieldSpec &f : d.fields)
        if (f.name == QLatin1String("EditREF"))
            f.label = twin.referenceCaption;
    d.deleteGuards = DocumentDeleteGuards();
    d.deleteQuestion = twin.deleteQuestion;
    d.insertLogText = twin.insertLogText;
    d.alterLogText = twin.alterLogText;
    // The plain deletion of either twin writes no row with the deletion.
    d.deleteLogText.clear();
    d.printLogText = twin.formKey + QStringLiteral(" - Imprimindo Dados");
    d.reportFormName = twin.reportFormName;
    d.tabOrderFollowsPage = true;
    return d;
}

// Static for the same reason as Describe. The memberGrid and category flags double as the test for
// which kind is meant, so a twin that set both or neither would get a mixed result here.
BillingDocumentKind TFBOL_EMP_P::CompanyKind(const CompanyBillingTwin &twin)
{
    BillingDocumentKind k;
    k.kind = twin.kind;
    k.caller = twin.memberGrid ? SlipCaller::CompanySlipForm : SlipCaller::GuideForm;
    k.listSelect = kListSelect;
    k.settledFilter = kCompanySettledDocumentsFilter;
    k.sicoobMask = twin.memberGrid;
    k.payer.table = QStringLiteral("EMP");
    k.payer.keyColumn = QStringLiteral("ID_EMP");
    k.payer.nameColumn = QStringLiteral("NOM");
    k.payer.keyWidth = 5;
    k.payer.codeEditName = QStringLiteral("EditID_EMP");
    k.payer.nameEditName = QStringLiteral("EditEMPNOM");
    k.payer.buttonName = QStringLiteral("SB_EMP");
    k.payer.launcher = &OpenCompanySearch;
    // A function rather than a value, so the saved column is looked up when it is called and not
    // when the form is built.
    k.payer.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FEMP")); };
    k.payerCaption = QStringLiteral("Dados do Cadastro Empresa (Código / Nome)");
    k.payerMissingMessage = QStringLiteral("Nenhuma Empresa informada! Favor verificar.");
    k.accountMissingMessage = QStringLiteral("Nenhum Centro de Custos informado! Favor verificar.");
    k.alterationAuthorisedLogText = twin.authorisedAlterationLogText;
    k.alterationStartLogText = twin.alterationStartLogText;
    k.deletionStartLogText = twin.deletionStartLogText;
    k.authorisedDeletionLogText = twin.authorisedDeletionLogText;
    k.returnFilesLogText = twin.formKey + QStringLiteral(" - Arquivos de Retorno");
    k.returnFilesRecordIsKey = true;
    k.alteredColumns = twin.category ? AlteredColumns::Guide : AlteredColumns::CompanySlip;
    k.members = true;
    // The batch scope and the parameter prefix come from the same letter as the document kind,
    // which keeps the three in step.
    k.batchScope = BatchDeletionScope::companyKind(twin.kind);
    k.parameterPrefix = twin.kind;
    SetCompanySettlementTexts(k, twin);
    k.receiptPrintText = twin.formKey + QStringLiteral(" - Imprimindo Dados");
    k.receiptRefusedText = QStringLiteral("Acesso negado ") + twin.formKey + QStringLiteral(" - Imprimir Dados");
    return k;
}

TFBOL_EMP_P::TFBOL_EMP_P(const CompanyBillingTwin &twin, QWidget *parent)
    : BillingDocumentForm(Describe(twin), CompanyKind(twin), parent)
    , m_twin(twin)
{
    // Company documents carry no extra charge lines.
    for (QWidget *w : {static_cast<QWidget *>(PLC_1), static_cast<QWidget *>(PLC_2)})
        w->setVisible(false);
    for (const QString &name : {QStringLiteral("EditVLR_1"), QStringLiteral("EditVLR_2")})
        if (QWidget *w = Field(name))
            w->setVisible(false);
    // These labels are found by their Portuguese text, so rewording them where they are created
    // would leave them visible beside hidden fields.
    for (QLabel *label : P_CAD->findChildren<QLabel *>())
        if (label->text().startsWith(QStringLiteral("Dados do Plano de Contas 1"))
                || label->text().startsWith(QStringLiteral("Dados do Plano de Contas 2"))
            || label->text() == QLatin1String("Valor 1") || label->text() == QLatin1String("Valor 2"))
            label->setVisible(false);

    QLineEdit *nn = LineField(QStringLiteral("EditNN"));
    ApplyEditMask(nn, m_twin.ourNumberMask);
    nn->setMaxLength(m_twin.ourNumberLength);
    if (QLineEdit *ref = LineField(QStringLiteral("EditREF"))) {
        // With no mask the reference field is left as the base form made it; with one, it is
        // opened for typing and can take focus by Tab or click.
        if (!m_twin.referenceMask.isEmpty()) {
            ref->setReadOnly(false);
            ref->setFocusPolicy(Qt::StrongFocus);
            ApplyEditMask(ref, m_twin.referenceMask);
        }
    }
    if (m_twin.category) {
        EditCATEGORIA = new QComboBox(P_CAD);
        EditCATEGORIA->setObjectName(QStringLiteral("EditCATEGORIA"));
        // The position is what gets stored: CompleteScreenDocument writes the index and
        // ShowDocumentExtras selects by it. Reordering or inserting entries would change the
        // meaning of stored documents and of the default set for new ones.
        EditCATEGORIA->addItems({QStringLiteral("Patronal / Empregador"), QStringLiteral("Empregados"),
                                 QStringLiteral("Prof. Liberal"), QStringLiteral("Autônomos")});
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Categoria"), P_CAD));
        row->addWidget(EditCATEGORIA);
        row->addStretch(1);
        // Inserting at count() - 1 places the row before the layout's last item, which stays last.
        EditPageLayout()->insertLayout(EditPageLayout()->count() - 1, row);
        connect(qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_E"))), &QDateEdit::editingFinished, this,
                [this] { EditDAT_EExit(); });
    }
    // Comes after the base constructor has made P_CAD and the page layout, both of which the grid
    // needs.
    if (m_twin.memberGrid)
        buildMemberGrid();
    resize(1000, 700);
}

void TFBOL_EMP_P::buildMemberGrid()
{
    G_LISTA_EMPASS = new QTableWidget(1, 5, P_CAD);
    G_LISTA_EMPASS->setObjectName(QStringLiteral("G_LISTA_EMPASS"));
    G_LISTA_EMPASS->verticalHeader()->setVisible(false);
    G_LISTA_EMPASS->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts from the keyboard; a double click does not open the editor and so does not
    // toggle the mark through the delegate.
    G_LISTA_EMPASS->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The view does not take ownership of a delegate, so the grid is given as its parent to have
    // it deleted with the grid.
    G_LISTA_EMPASS->setItemDelegateForColumn(
        ColValue, new MemberValueDelegate([this](int row) { ToggleMemberMark(row); }, G_LISTA_EMPASS));
    QList<int> least(5);
    least[ColMark] = 20, least[ColCode] = 50, least[ColRegistration] = 70, least[ColName] = 260, least[ColValue] = 90;
    FitColumnsToContent(G_LISTA_EMPASS, least);
    G_LISTA_EMPASS->setMinimumHeight(120);
    // Reacts to any change of current cell that lands in the value column, by mouse or by
    // keyboard: moving down from one value cell to the next toggles the second row's mark.
    connect(G_LISTA_EMPASS, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        if (column == ColValue)
            ToggleMemberMark(row);
    });
    // Makes a button whose click runs the given member function inside Guarded. The slot is
    // captured by value, since the connection outlives this call.
    auto button = [this](const char *name, const QString &caption, void (TFBOL_EMP_P::*slot)()) {
        auto *b = new QPushButton(caption, P_CAD);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, slot] { Guarded([this, slot] { (this->*slot)(); }); });
        return b;
    };
    SB_EMPASS = button("SB_EMPASS", QStringLiteral("Buscar Associados"), &TFBOL_EMP_P::SB_EMPASSClick);
    SB_STudo = button("SB_STudo", QStringLiteral("Marcar Todos"), &TFBOL_EMP_P::SB_STudoClick);
    B_RSelecao = button("B_RSelecao", QStringLiteral("Desmarcar Todos"), &TFBOL_EMP_P::B_RSelecaoClick);
    SB_TOTAL_EMPASS = button("SB_TOTAL_EMPASS", QStringLiteral("Totalizar"), &TFBOL_EMP_P::SB_TOTAL_EMPASSClick);
    auto *box = new QHBoxLayout;
    box->addWidget(G_LISTA_EMPASS, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {SB_EMPASS, SB_STudo, B_RSelecao, SB_TOTAL_EMPASS})
        buttons->addWidget(b);
    buttons->addStretch(1);
    box->addLayout(buttons);
    EditPageLayout()->insertLayout(EditPageLayout()->count() - 1, box);
    // Supplies the headers and the blank first row with real items, which the rest of the grid
    // code relies on.
    LimparLista_EMPASS();
}

bool TFBOL_EMP_P::RunControlAvailable(QWidget *control) const
{
    // The batch form is another screen's, opened by class name.
    if (control == B_GLOTE)
        return IsFormRegistered(m_twin.batchFormClass);
    return BillingDocumentForm::RunControlAvailable(control);
}

// --- loading --------------------------------------------------------------------

void TFBOL_EMP_P::ShowDocumentExtras(const std::optional<BillingDocument> &doc)
{
    // Stored "2" selects "Prof. Liberal". Blank, non-numeric or out-of-range text, or no document
    // at all, gives -1 and an empty box, which Validate refuses for a guide until a category is
    // chosen.
    if (EditCATEGORIA) {
        bool ok = false;
        const int index = doc ? doc->category.trimmed().toInt(&ok) : -1;
        EditCATEGORIA->setCurrentIndex(ok && index >= 0 && index < EditCATEGORIA->count() ? index : -1);
    }
    // A loaded company has already rebuilt the grid through its pair.
    if (G_LISTA_EMPASS && (!doc || doc->payerId.trimmed().isEmpty()))
        LimparLista_EMPASS();
}

// A different company has different members, so the grid is rebuilt from scratch and marks or
// values not yet saved are lost.
void TFBOL_EMP_P::PayerSettled()
{
    if (G_LISTA_EMPASS)
        MontarLista_EMPASS();
}

// For a value of 100 with fine 2, interest 1, discount 5, fee 3 and 40 already settled, the
// balance is 100 + 2 + 1 - 5 - 3 - 40 = 55.
Amount TFBOL_EMP_P::ScreenBalance(const BillingDocument &doc) const
{
    return doc.value + doc.fine + doc.interest - doc.discount - doc.fee - doc.settled;
}

// --- the member grid ----------------------------------------------------------------

void TFBOL_EMP_P::LimparLista_EMPASS()
{
    // NewRowDefaults calls this for guides too, where there is no grid.
    if (!G_LISTA_EMPASS)
        return;
    G_LISTA_EMPASS->clearContents();
    G_LISTA_EMPASS->setRowCount(1);
    G_LISTA_EMPASS->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Código"), QStringLiteral("Matricula"), QStringLiteral("Associado"),
         QStringLiteral("Valor")});
    // One blank row always remains and has an item in every column. Its empty code is how the
    // marking functions recognise that no member is listed.
    for (int c = ColMark; c <= ColValue; ++c)
        SetCell(G_LISTA_EMPASS, 0, c, QString(), c == ColValue);
}

void TFBOL_EMP_P::MontarLista_EMPASS()
{
    if (!G_LISTA_EMPASS)
        return;
    // Refilling can move the current cell, and a move into the value column would toggle a mark
    // through currentCellChanged; blocking the grid's signals until the end prevents that.
    const QSignalBlocker quiet(G_LISTA_EMPASS);
    LimparLista_EMPASS();
    const QString company = PAYER->Code();
    if (company.isEmpty())
        return;
    // The left join keeps members who have no amounts in ass_plc; their sum is null, arrives as
    // empty text and is shown as a default Amount. Grouping by member gives one row for each code.
    QSqlQuery members = RunSql(
        QStringLiteral("Select ass.id_ass, ass.mat, ass.nom, sum(ass_plc.vlr) as vlr  from ass Left Join ass_plc on "
                       "ass.id_ass = ass_plc.id_ass  where (ass.id_emp = ")
        + SqlQuote(company) + QStringLiteral(") and (ass.ASS_SIN = 'Sim') group by ass.id_ass order by ass.nom"));
    int row = 0;
    while (members.next()) {
        // Row 0 already exists from the clearing, so the first member fills it and later ones add
        // a row. With no members the blank row stays.
        if (row > 0)
            G_LISTA_EMPASS->insertRow(row);
        const QString sum = FieldText(members, QStringLiteral("vlr"));
        SetCell(G_LISTA_EMPASS, row, ColMark, QString());
        SetCell(G_LISTA_EMPASS, row, ColCode, FieldText(members, QStringLiteral("id_ass")).trimmed());
        SetCell(G_LISTA_EMPASS, row, ColRegistration, FieldText(members, QStringLiteral("mat")));
        SetCell(G_LISTA_EMPASS, row, ColName, FieldText(members, QStringLiteral("nom")));
        SetCell(G_LISTA_EMPASS, row, ColValue, (sum.isEmpty() ? Amount() : Amount::fromText(sum)).toText(), true);
        ++row;
    }
    // A document without a key has nothing stored, so its list starts unmarked.
    const QString key = EditCOD->text().trimmed();
    if (!key.isEmpty()) {
        // Filtering by company as well as by key means that after the company of an existing
        // document is changed, the old company's members bring no marks into the new list.
        QSqlQuery stored = RunSql(
            QStringLiteral("Select cob_cb.id_cob_cb, cob_cb_ass.id_ass, sum(cob_cb_ass.vlr) as vlr  from cob_cb inner "
                           "join cob_cb_ass on cob_cb.id_cob_cb = cob_cb_ass.id_cob_cb  where (cob_cb.id_cob_cb = ")
            + SqlQuote(key) + QStringLiteral(") and (cob_cb.id_empass = ") + SqlQuote(company)
            + QStringLiteral(") group by cob_cb.id_cob_cb, cob_cb_ass.id_ass order by  cob_cb.id_cob_cb, "
                             "cob_cb_ass.id_ass"));
        while (stored.next()) {
            const QString member = FieldText(stored, QStringLiteral("id_ass")).trimmed();
            for (int r = 0; r < G_LISTA_EMPASS->rowCount(); ++r)
                if (CellText(G_LISTA_EMPASS, r, ColCode) == member) {
                    // The stored amount replaces the current sum: a member whose sum is now 30.00
                    // but who was saved with 25.00 shows 25.00, marked.
                    G_LISTA_EMPASS->item(r, ColMark)->setText(kMark);
                    G_LISTA_EMPASS->item(r, ColValue)->setText(
                        Amount::fromText(FieldText(stored, QStringLiteral("vlr"))).toText());
                    // Codes are unique in the grid, so the first match is the one.
                    break;
                }
        }
    }
    // Leaves the current cell outside the value column, so that a click on a value cell counts as
    // a change and toggles its row.
    G_LISTA_EMPASS->setCurrentCell(0, ColMark);
}

// Rebuilds the list on request, which also drops marks and typed values that are not saved and
// returns to the stored ones.
void TFBOL_EMP_P::SB_EMPASSClick()
{
    if (PAYER->Code().isEmpty()) {
        ShowWarning(QStringLiteral("Atenção!Empresa deve ser informada!"));
        PAYER->CodeEdit->setFocus();
        return;
    }
    MontarLista_EMPASS();
}

void TFBOL_EMP_P::setAllMarks(bool marked)
{
    // An empty code in row 0 means the list holds just the blank row, which must not be marked or
    // it would be collected as a member without a code.
    if (CellText(G_LISTA_EMPASS, 0, ColCode).isEmpty())
        return;
    for (int r = 0; r < G_LISTA_EMPASS->rowCount(); ++r)
        G_LISTA_EMPASS->item(r, ColMark)->setText(marked ? kMark : QString());
}

void TFBOL_EMP_P::SB_STudoClick()
{
    setAllMarks(true);
}

void TFBOL_EMP_P::B_RSelecaoClick()
{
    setAllMarks(false);
}

// Reached both from selecting a value cell and from opening its editor, so doing one after the
// other brings the mark back to where it was. The row can be -1 when the grid loses its current
// cell, hence the range test.
void TFBOL_EMP_P::ToggleMemberMark(int row)
{
    if (!G_LISTA_EMPASS || row < 0 || row >= G_LISTA_EMPASS->rowCount())
        return;
    if (CellText(G_LISTA_EMPASS, row, ColCode).isEmpty())
        return;
    QTableWidgetItem *mark = G_LISTA_EMPASS->item(row, ColMark);
    mark->setText(mark->text() == kMark ? QString() : kMark);
}

// Reads the selection back from the cells in the order shown; Validate totals it and SaveChildRows
// writes it. Guides have no grid and get an empty list. A value that cannot be read becomes a
// default Amount, and the member stays in the list.
QList<QPair<QString, Amount>> TFBOL_EMP_P::MarkedMembers() const
{
    QList<QPair<QString, Amount>> marked;
    if (!G_LISTA_EMPASS)
        return marked;
    for (int r = 0; r < G_LISTA_EMPASS->rowCount(); ++r)
        if (CellText(G_LISTA_EMPASS, r, ColMark) == kMark)
            marked.append({CellText(G_LISTA_EMPASS, r, ColCode),
                           Amount::tryFromText(CellText(G_LISTA_EMPASS, r, ColValue)).value_or(Amount())});
    return marked;
}

void TFBOL_EMP_P::SB_TOTAL_EMPASSClick()
{
    Amount total;
    for (int r = 0; r < G_LISTA_EMPASS->rowCount(); ++r) {
        if (CellText(G_LISTA_EMPASS, r, ColMark) != kMark)
            continue;
        const Amount value = Amount::tryFromText(CellText(G_LISTA_EMPASS, r, ColValue)).value_or(Amount());
        if (value.isZero())
            G_LISTA_EMPASS->item(r, ColMark)->setText(QString());
        else
            total += value;
    }
    // Replaces whatever was typed as the document value, even when nothing is marked. EditVLRExit
    // follows as it does in Validate, since the value was set by code and not by leaving the
    // field.
    AmountField(QStringLiteral("EditVLR"))->SetValue(total);
    EditVLRExit();
}

// --- the list report ------------------------------------------------------------------

void TFBOL_EMP_P::PrintList()
{
    // Each twin lists through its own report holder: the guides' list sets
    // its title larger.
    if (m_twin.kind == QLatin1String("G")) {
        // The holder is a local object passed by reference, so it has to stay alive until
        // PrintListThrough returns.
        TFBOL_GRCSU_I report;
        PrintListThrough(report);
    } else {
        TFBOL_EMP_I report;
        PrintListThrough(report);
    }
}

// Works on the base type, so both holders get the same content and differ in what their own class
// brings. The footer and logo come from the form's general list report, while the caption and
// title come from the twin.
void TFBOL_EMP_P::PrintListThrough(TFBOL_ASS_I &report)
{
    const ListReport described = DescribedListReport();
    report.Caption1 = m_twin.reportCaption;
    report.TITULO1 = m_twin.reportTitle;
    report.SUBTIT1 = PrintSubtitle();
    // Must be a column that kListSelect returns; this alias is the company's name.
    report.PayerColumn1 = QStringLiteral("EMPNOM");
    report.PayerCaption1 = QStringLiteral("Empresa");
    report.RODAPE1 = described.RODAPE;
    report.EditLOGO1 = described.EditLOGO;
    report.EditLOGO1Stretch = described.EditLOGOStretch;
    // Comes last because the preview takes the holder as filled above.
    PreviewSlipList(m_twin.reportFormName, report);
}
