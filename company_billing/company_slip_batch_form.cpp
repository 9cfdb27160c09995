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

const QString kFirst = QStringLiteral("00000");
const QString kLast = QStringLiteral("99999");

CompanyBatchTwin Common()
{
    CompanyBatchTwin t;
    t.spec.payerStatus = QStringLiteral("Gerando Boleto para a Empresa \"");
    t.spec.intervalDaysEditable = true;
    return t;
}

} // namespace

CompanyBatchTwin CompanyBatchTwin::CompanySlips()
{
    CompanyBatchTwin t = Common();
    t.spec.formName = QStringLiteral("FBOL_EMP_L");
    t.spec.kind = QStringLiteral("E");
    t.spec.parametersPrefix = QStringLiteral("E");
    t.spec.caller = SlipCaller::CompanyBatch;
    t.spec.caption = QStringLiteral("Gerando Lote de Boletos de Cobrança - Empresas");
    t.spec.runCaption = QStringLiteral("&Gerar Lote de Boletos de Cobrança - Empresas");
    t.spec.panelTitle = QStringLiteral("Status de Lote de Boletos de Cobrança - Empresas");
    t.spec.statusCaption = QStringLiteral("Gerando Boletos de Cobrança - Empresas");
    t.spec.quantityLabel = QStringLiteral("Qtde Boletos/Empresa");
    t.spec.registerName = QStringLiteral("Boletos de Cobrança - Empresas");
    t.ourNumberMask = QStringLiteral("99!/999999999999999-9;0;_");
    return t;
}

CompanyBatchTwin CompanyBatchTwin::GrcsuGuides()
{
    CompanyBatchTwin t = Common();
    t.guide = true;
    t.spec.formName = QStringLiteral("FBOL_GRCSU_L");
    t.spec.kind = QStringLiteral("G");
    t.spec.parametersPrefix = QStringLiteral("G");
    t.spec.caller = SlipCaller::GuideBatch;
    t.spec.caption = QStringLiteral("Gerando Lote de Guias de Cobrança GRCSU - Empresas");
    t.spec.runCaption = QStringLiteral("&Gerar Lote de Guias de Cobrança GRCSU - Empresas");
    t.spec.panelTitle = QStringLiteral("Status de Lote de Guias de Cobrança GRCSU - Empresas");
    t.spec.statusCaption = QStringLiteral("Gerando Guias de Cobrança GRCSU - Empresas");
    t.spec.quantityLabel = QStringLiteral("Qtde Boletos/Empresas");
    t.spec.registerName = QStringLiteral("Guias de Cobrança GRCSU - Empresas");
    t.spec.sitcsOnly = true;
    t.spec.referenceCaption = QStringLiteral("Exercício");
    t.spec.referenceMask = QStringLiteral("9999;0;_");
    t.ourNumberMask = QStringLiteral("999999999999;0;_");
    return t;
}

TFBOL_EMP_L::TFBOL_EMP_L(const CompanyBatchTwin &twin, QWidget *parent)
    : DocumentBatchForm(twin.spec, parent), m_twin(twin)
{
    BuildWindow();
    ApplyEditMask(EditNN, m_twin.ourNumberMask);
    connect(SB_EMP_I, &QToolButton::clicked, this, [this] { SB_EMP_IClick(); });
    connect(SB_EMP_F, &QToolButton::clicked, this, [this] { SB_EMP_FClick(); });
}

QWidget *TFBOL_EMP_L::PayerSelection()
{
    auto *box = new QGroupBox(QStringLiteral("Seleção de Empresas"), this);
    auto *row = new QHBoxLayout(box);
    auto companyEdit = [&](const char *name, const char *button, QToolButton *&sb) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        ApplyEditMask(e, QStringLiteral("99999;0;_"));
        e->setMaximumWidth(70);
        sb = new QToolButton(this);
        sb->setObjectName(QString::fromLatin1(button));
        sb->setText(QStringLiteral("..."));
        return e;
    };
    EditID_EMP_I = companyEdit("EditID_EMP_I", "SB_EMP_I", SB_EMP_I);
    EditID_EMP_F = companyEdit("EditID_EMP_F", "SB_EMP_F", SB_EMP_F);
    row->addWidget(new QLabel(QStringLiteral("Inicio"), box));
    row->addWidget(EditID_EMP_I);
    row->addWidget(SB_EMP_I);
    row->addWidget(new QLabel(QStringLiteral("Fim"), box));
    row->addWidget(EditID_EMP_F);
    row->addWidget(SB_EMP_F);
    EditEMP_SIN = new QComboBox(this);
    EditEMP_SIN->setObjectName(QStringLiteral("EditEMP_SIN"));
    EditEMP_SIN->addItems({QStringLiteral("Inativo"), QStringLiteral("Ativo"), QStringLiteral("Todos")});
    row->addWidget(new QLabel(QStringLiteral("Status"), box));
    row->addWidget(EditEMP_SIN);
    CB_EMPCOMASS = new QCheckBox(QStringLiteral("Somente empresas\ncom associados"), this);
    CB_EMPCOMASS->setObjectName(QStringLiteral("CB_EMPCOMASS"));
    row->addWidget(CB_EMPCOMASS);
    row->addStretch(1);
    return box;
}

void TFBOL_EMP_L::AddDocumentFields(QGridLayout *grid, int row)
{
    if (!m_twin.guide)
        return;
    EditCATEGORIA = new QComboBox(this);
    EditCATEGORIA->setObjectName(QStringLiteral("EditCATEGORIA"));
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
        EditCATEGORIA->setCurrentIndex(1);
    }
}

// --- company range -------------------------------------------------------------

void TFBOL_EMP_L::EditID_EMP_IExit()
{
    const QString typed = MaskedText(EditID_EMP_I).trimmed();
    SetMaskedText(EditID_EMP_I, typed.isEmpty() ? kFirst : PadZeros(5, typed));
}

void TFBOL_EMP_L::EditID_EMP_FExit()
{
    const QString typed = MaskedText(EditID_EMP_F).trimmed();
    SetMaskedText(EditID_EMP_F, typed.isEmpty() ? kLast : PadZeros(5, typed));
}

void TFBOL_EMP_L::FieldLeft(QObject *watched)
{
    if (watched == EditID_EMP_I)
        EditID_EMP_IExit();
    else if (watched == EditID_EMP_F)
        EditID_EMP_FExit();
}

void TFBOL_EMP_L::pickCompany(QLineEdit *edit)
{
    const QString chosen = OpenCompanySearch(QString(), SavedSearchColumn(QStringLiteral("FEMP")));
    SetMaskedText(edit, chosen);
    AppState().Tela = m_spec.formName;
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
    const QString first = MaskedText(EditID_EMP_I).trimmed();
    const QString last = MaskedText(EditID_EMP_F).trimmed();
    if (first.isEmpty())
        return Refuse(QStringLiteral("Empresa Inicial da seleção não informado! Favor verificar."), EditID_EMP_I);
    if (last.isEmpty())
        return Refuse(QStringLiteral("Empresa Final da seleção não informado! Favor verificar."), EditID_EMP_F);
    if (first > last)
        return Refuse(QStringLiteral("Empresa Inicial Maior que Empresa Final! Favor verificar."), EditID_EMP_I);
    return true;
}

bool TFBOL_EMP_L::CheckDocumentFields()
{
    if (!m_twin.guide)
        return true;
    if (MaskedText(EditREF).trimmed().isEmpty())
        return Refuse(QStringLiteral("Exercício não informado! Favor verificar."), EditREF);
    if (EditCATEGORIA->currentIndex() < 0)
        return Refuse(QStringLiteral("Categoria não informada! Favor verificar."), EditCATEGORIA);
    return true;
}

CompanySelection TFBOL_EMP_L::Selection() const
{
    CompanySelection s;
    s.first = MaskedText(EditID_EMP_I).trimmed();
    s.last = MaskedText(EditID_EMP_F).trimmed();
    s.status = EditEMP_SIN->currentText();
    s.withUnionMembers = CB_EMPCOMASS->isChecked();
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

void TFBOL_EMP_L::FillDocument(BillingDocument &d) const
{
    // A company document's balance is its value: no extra items.
    d.balance = d.value;
    if (m_twin.guide) {
        d.reference = MaskedText(EditREF).trimmed();
        d.category = QString::number(EditCATEGORIA->currentIndex());
    }
}
