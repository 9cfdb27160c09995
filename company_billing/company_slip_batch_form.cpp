/*
 * Supplies the company side of a batch run that generates slips or GRCSU guides: the texts, the
 * company range and filters, the checks before the run, the companies to bill and the last fields
 * of each document. The base form drives the run and calls these overrides. PayerSelection and
 * AddDocumentFields create widgets that the defaults, checks and selection read, so they have to
 * run first. The twin's guide flag decides whether the reference year and the category are filled
 * in, checked and stored.
 */
#include "company_billing/company_slip_batch_form.h"

#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The ends of the five-digit code range, used as defaults and whenever a bound is left empty.
const QString kFirst = QStringLiteral("00000");
const QString kLast = QStringLiteral("99999");

// Both factories start from this copy, so a trait set here reaches both twins unless a factory
// overwrites it.
CompanyBatchTwin Common()
{
    CompanyBatchTwin t;
    t.traits.payerStatus = QStringLiteral("Gerando Boleto para a Empresa \"");
    t.traits.intervalDaysEditable = true;
    t.traits.payerWords = {QStringLiteral("Última empresa cobrada"), QStringLiteral("Primeira empresa a cobrar"),
                           QStringLiteral("na empresa"), QStringLiteral("empresa")};
    return t;
}

} // namespace

CompanyBatchTwin CompanyBatchTwin::CompanySlips()
{
    CompanyBatchTwin t = Common();
    t.traits.formName = QStringLiteral("FBOL_EMP_L");
    t.traits.kind = QStringLiteral("E");
    t.traits.parametersPrefix = QStringLiteral("E");
    t.traits.caller = SlipCaller::CompanyBatch;
    t.traits.caption = QStringLiteral("Gerando Lote de Boletos de Cobrança - Empresas");
    t.traits.runCaption = QStringLiteral("&Gerar Lote de Boletos de Cobrança - Empresas");
    t.traits.panelTitle = QStringLiteral("Status de Lote de Boletos de Cobrança - Empresas");
    t.traits.statusCaption = QStringLiteral("Gerando Boletos de Cobrança - Empresas");
    t.traits.quantityLabel = QStringLiteral("Qtde Boletos/Empresa");
    t.traits.registerName = QStringLiteral("Boletos de Cobrança - Empresas");
    t.ourNumberMask = QStringLiteral("99!/999999999999999-9;0;_");
    return t;
}

CompanyBatchTwin CompanyBatchTwin::GrcsuGuides()
{
    CompanyBatchTwin t = Common();
    t.guide = true;
    t.traits.formName = QStringLiteral("FBOL_GRCSU_L");
    t.traits.kind = QStringLiteral("G");
    t.traits.parametersPrefix = QStringLiteral("G");
    t.traits.caller = SlipCaller::GuideBatch;
    t.traits.caption = QStringLiteral("Gerando Lote de Guias de Cobrança GRCSU - Empresas");
    t.traits.runCaption = QStringLiteral("&Gerar Lote de Guias de Cobrança GRCSU - Empresas");
    t.traits.panelTitle = QStringLiteral("Status de Lote de Guias de Cobrança GRCSU - Empresas");
    t.traits.statusCaption = QStringLiteral("Gerando Guias de Cobrança GRCSU - Empresas");
    t.traits.quantityLabel = QStringLiteral("Qtde Boletos/Empresas");
    t.traits.registerName = QStringLiteral("Guias de Cobrança GRCSU - Empresas");
    t.traits.sitcsOnly = true;
    t.traits.referenceCaption = QStringLiteral("Exercício");
    // Four positions, matching the "yyyy" year that ShowDefaults puts in the field.
    t.traits.referenceMask = QStringLiteral("9999;0;_");
    t.ourNumberMask = QStringLiteral("999999999999;0;_");
    return t;
}

TFBOL_EMP_L::TFBOL_EMP_L(const CompanyBatchTwin &twin, QWidget *parent)
    : DocumentBatchForm(twin.traits, parent), m_twin(twin)
{
    // Has to wait for this constructor's body: the virtual calls that build the window reach this
    // class's overrides only after the base constructor is done, and AddDocumentFields reads
    // m_twin. The mask and the two connections below need the widgets it creates.
    BuildWindow();
    ApplyEditMask(EditNN, m_twin.ourNumberMask);
    connect(SB_EMP_I, &QToolButton::clicked, this, [this] { SB_EMP_IClick(); });
    connect(SB_EMP_F, &QToolButton::clicked, this, [this] { SB_EMP_FClick(); });
}

QWidget *TFBOL_EMP_L::PayerSelection()
{
    // The edit and button members are aliases of the widgets held in m_range, which
    // CheckPayerBounds later receives as a whole.
    m_range = MakePayerRange(QStringLiteral("Seleção de Empresas"), QStringLiteral("EMP"));
    EditID_EMP_I = m_range.start;
    EditID_EMP_F = m_range.end;
    SB_EMP_I = m_range.startButton;
    SB_EMP_F = m_range.endButton;
    EditEMP_SIN = new QComboBox(this);
    EditEMP_SIN->setObjectName(QStringLiteral("EditEMP_SIN"));
    // The item texts are data: Selection() passes the chosen text on as the status, and
    // ShowDefaults() finds "Ativo" by its text, so renaming an item affects more than the screen.
    EditEMP_SIN->addItems({QStringLiteral("Inativo"), QStringLiteral("Ativo"), QStringLiteral("Todos")});
    m_range.row->addWidget(new QLabel(QStringLiteral("Status"), m_range.box));
    m_range.row->addWidget(EditEMP_SIN);
    CB_EMPCOMASS = new QCheckBox(QStringLiteral("Somente empresas\ncom associados"), this);
    CB_EMPCOMASS->setObjectName(QStringLiteral("CB_EMPCOMASS"));
    m_range.row->addWidget(CB_EMPCOMASS);
    m_range.row->addStretch(1);
    return m_range.box;
}

void TFBOL_EMP_L::AddDocumentFields(QGridLayout *grid, int row)
{
    // The slip form gets no category box from here, so any use of EditCATEGORIA has to stay behind
    // the guide flag.
    if (!m_twin.guide)
        return;
    EditCATEGORIA = new QComboBox(this);
    EditCATEGORIA->setObjectName(QStringLiteral("EditCATEGORIA"));
    // The order counts, because FillDocument stores the index: "Patronal / Empregador" is category
    // "0" and "Autônomos" is "3".
    EditCATEGORIA->addItems({QStringLiteral("Patronal / Empregador"), QStringLiteral("Empregados"),
                             QStringLiteral("Prof. Liberal"), QStringLiteral("Autônomos")});
    Place(grid, EditCATEGORIA, QStringLiteral("Categoria"), row, 2);
}

void TFBOL_EMP_L::ShowDefaults()
{
    SetMaskedText(EditID_EMP_I, kFirst);
    SetMaskedText(EditID_EMP_F, kLast);
    EditEMP_SIN->setCurrentText(QStringLiteral("Ativo"));
    CB_EMPCOMASS->setChecked(false);
    if (m_twin.guide) {
        SetMaskedText(EditREF, Clock::Today().toString(QStringLiteral("yyyy")));
        // Starts on "Empregados", which is stored as category "1".
        EditCATEGORIA->setCurrentIndex(1);
    }
}

// --- company range -------------------------------------------------------------

void TFBOL_EMP_L::EditID_EMP_IExit()
{
    // An empty field becomes "00000" and a typed 42 becomes "00042". The bounds are handed on as
    // text, and text sorts in number order only at equal width: "9" comes after "10", but "00009"
    // comes before "00010".
    const QString typed = MaskedText(EditID_EMP_I).trimmed();
    SetMaskedText(EditID_EMP_I, typed.isEmpty() ? kFirst : PadZeros(5, typed));
}

void TFBOL_EMP_L::EditID_EMP_FExit()
{
    // An empty upper bound opens the range to "99999" instead, so clearing both fields covers all
    // five-digit codes.
    const QString typed = MaskedText(EditID_EMP_F).trimmed();
    SetMaskedText(EditID_EMP_F, typed.isEmpty() ? kLast : PadZeros(5, typed));
}

void TFBOL_EMP_L::FieldLeft(QObject *watched)
{
    // Only the two company bounds are normalised on leaving; other widgets pass through without
    // effect.
    if (watched == EditID_EMP_I)
        EditID_EMP_IExit();
    else if (watched == EditID_EMP_F)
        EditID_EMP_FExit();
}

void TFBOL_EMP_L::pickCompany(QLineEdit *edit)
{
    const QString chosen = PickOnSavedColumn(&OpenCompanySearch, QStringLiteral("FEMP"));
    SetMaskedText(edit, chosen);
    // Names this form as the current screen again after the company search has been open.
    AppState().Tela = m_traits.formName;
}

void TFBOL_EMP_L::SB_EMP_IClick()
{
    pickCompany(EditID_EMP_I);
}

void TFBOL_EMP_L::SB_EMP_FClick()
{
    pickCompany(EditID_EMP_F);
}

// --- the run ------------------------------------------------------------------

bool TFBOL_EMP_L::CheckPayerRange()
{
    return CheckPayerBounds(m_range, QStringLiteral("Empresa Inicial da seleção não informado! Favor verificar."),
                            QStringLiteral("Empresa Final da seleção não informado! Favor verificar."),
                            QStringLiteral("Empresa Inicial Maior que Empresa Final! Favor verificar."));
}

bool TFBOL_EMP_L::CheckDocumentFields()
{
    // Slips have no reference or category of their own to check. For guides the first failing
    // field ends the check, and its widget goes to Refuse together with the message.
    if (!m_twin.guide)
        return true;
    if (MaskedText(EditREF).trimmed().isEmpty())
        return Refuse(QStringLiteral("Exercício não informado! Favor verificar."), EditREF);
    // A combo box without a selection reports -1, which FillDocument would otherwise store as the
    // category.
    if (EditCATEGORIA->currentIndex() < 0)
        return Refuse(QStringLiteral("Categoria não informada! Favor verificar."), EditCATEGORIA);
    return true;
}

// CountPayers and SelectedPayers both build their filter here, so the count and the list follow
// the same rules. The controls are read afresh on each call, so the two agree only while the
// screen stays unchanged between them.
CompanySelection TFBOL_EMP_L::Selection() const
{
    CompanySelection s;
    s.first = MaskedText(EditID_EMP_I).trimmed();
    s.last = MaskedText(EditID_EMP_F).trimmed();
    s.status = EditEMP_SIN->currentText();
    s.withUnionMembers = CB_EMPCOMASS->isChecked();
    // Requested for guides only; the slip batch leaves the status column out.
    s.withStatusColumn = m_twin.guide;
    return s;
}

int TFBOL_EMP_L::CountPayers()
{
    return CountSelectedCompanies(Selection());
}

QStringList TFBOL_EMP_L::SelectedPayers()
{
    return SelectedCompanies(Selection());
}

QString TFBOL_EMP_L::NoPayerMessage() const
{
    return QStringLiteral("Nenhuma Empresa Selecionada! Favor verificar.");
}

QWidget *TFBOL_EMP_L::PayerFocus() const
{
    return EditID_EMP_I;
}

// The document's value must be set before this call, since the balance is copied from it: a value
// of 150.00 gives a balance of 150.00.
void TFBOL_EMP_L::FillDocument(BillingDocument &d) const
{
    // A company document's balance is its value: no extra items.
    d.balance = d.value;
    if (m_twin.guide) {
        d.reference = MaskedText(EditREF).trimmed();
        // The category is kept as the text of the zero-based index, so "Prof. Liberal" is stored
        // as "2".
        d.category = QString::number(EditCATEGORIA->currentIndex());
    }
}
