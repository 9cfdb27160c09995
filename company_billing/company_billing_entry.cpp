// Entry of company slips and GRCSU guides: what "&Novo" proposes, the save's
// checks in each twin's order, the members a company slip collects for,
// "Cancela&r" back on the document just written, and the two hand-overs
// ("Gerar Lote", opened by class name). The save itself is the billing
// document form's: key, codes from that key and the insert in one unit of
// work, the member rows with them.
#include "company_billing/company_billing_form.h"

#include "app/access_control.h"
#include "app/form_registry.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {

const int kEmployeesCategory = 1; // "Empregados"

} // namespace

void TFBOL_EMP_P::FormShow()
{
    m_newDocumentId.clear();
    BillingDocumentForm::FormShow();
}

void TFBOL_EMP_P::NewRowDefaults()
{
    BillingDocumentForm::NewRowDefaults();
    if (EditCATEGORIA) {
        SetFieldValue(QStringLiteral("EditREF"), QString::number(Clock::Today().year()));
        EditCATEGORIA->setCurrentIndex(kEmployeesCategory);
    }
    LimparLista_EMPASS();
}

void TFBOL_EMP_P::EditDAT_EExit()
{
    QLineEdit *reference = LineField(QStringLiteral("EditREF"));
    if (!EditCATEGORIA || !reference || !MaskedText(reference).trimmed().isEmpty())
        return;
    const QDate issued = qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_E")))->date();
    if (issued.isValid())
        SetMaskedText(reference, QString::number(issued.year()));
}

QString TFBOL_EMP_P::LayoutRefusal(const QString &layout) const
{
    const bool sitcs = layout == QLatin1String("1");
    return sitcs == m_twin.sitcsOnly ? QString() : m_twin.layoutRefusal;
}

bool TFBOL_EMP_P::Validate()
{
    if (!RequiredCodesGiven())
        return false;
    EditVLRExit();
    if (m_twin.memberGrid) {
        const Amount value = AmountField(QStringLiteral("EditVLR"))->Value();
        const Amount balance = AmountField(QStringLiteral("EditSLD"))->Value();
        if (balance.isZero() && !value.isZero())
            return RefuseSave(QStringLiteral("Saldo não pode ser igual a zero! Favor verificar."),
                              AmountField(QStringLiteral("EditVLR")));
        if (!VerificarDataUtil())
            return false;
        // The members marked are what the slip collects: their total is its value.
        QList<Amount> members;
        for (const auto &member : MarkedMembers())
            members << member.second;
        if (const std::optional<Amount> value = CompanySlipValue(members)) {
            AmountField(QStringLiteral("EditVLR"))->SetValue(*value);
            EditVLRExit();
        }
        VerCobranca();
    } else {
        QLineEdit *reference = LineField(QStringLiteral("EditREF"));
        if (MaskedText(reference).trimmed().isEmpty())
            return RefuseSave(QStringLiteral("Exercício não informado! Favor verificar."), reference);
        if (EditCATEGORIA->currentIndex() < 0)
            return RefuseSave(QStringLiteral("Categoria não informada! Favor verificar."), EditCATEGORIA);
        VerCobranca();
        if (!VerificarDataUtil())
            return false;
    }
    if (const QString refusal = LayoutRefusal(m_layout); !refusal.isEmpty())
        return RefuseSave(refusal, TIP_COB->CodeEdit);
    EditVLRExit();
    return EngineAcceptsCodes();
}

void TFBOL_EMP_P::CompleteScreenDocument(BillingDocument &doc) const
{
    if (EditCATEGORIA)
        doc.category = QString::number(EditCATEGORIA->currentIndex());
}

void TFBOL_EMP_P::SaveChildRows(const QString &key, bool inserting)
{
    BillingDocumentForm::SaveChildRows(key, inserting);
    if (!G_LISTA_EMPASS)
        return;
    WriteDocumentMembers(key, MarkedMembers(), !inserting);
}

QString TFBOL_EMP_P::SeenDigest(const QString &key, bool lock)
{
    // The members marked on the entry are saved with it.
    const QString entry = BillingDocumentForm::SeenDigest(key, lock);
    if (entry.isEmpty() || !G_LISTA_EMPASS)
        return entry;
    return entry + QLatin1Char('/')
           + StoredRowsDigest(QStringLiteral("COB_CB_ASS"), QStringLiteral("ID_COB_CB = ") + SqlQuote(key),
                              QStringLiteral("ID_ASS"), lock);
}

void TFBOL_EMP_P::Saved(const QString &key, bool inserting)
{
    BillingDocumentForm::Saved(key, inserting);
    if (inserting)
        m_newDocumentId = key;
}

void TFBOL_EMP_P::B_CANCELARClick()
{
    // After continuous insertion the list shows the last document written.
    if (!m_newDocumentId.isEmpty())
        m_rememberedKey = m_newDocumentId;
    m_newDocumentId.clear();
    BillingDocumentForm::B_CANCELARClick();
}

QString TFBOL_EMP_P::RefusalRecordId(const QString &right) const
{
    if (!m_twin.refusedEntryRecord.isEmpty()
        && (right == QLatin1String("INS") || right == QLatin1String("ALT")))
        return m_twin.refusedEntryRecord;
    return BillingDocumentForm::RefusalRecordId(right);
}

void TFBOL_EMP_P::B_GLOTEClick()
{
    Guarded([this] {
        if (!Allowed(QStringLiteral("INS")))
            return;
        const FormFactory factory = FindForm(m_twin.batchFormClass);
        if (!factory)
            return;
        WriteAccessLog(AppState().CurrentUserId, Description().logKey, EditCOD->text(), LogOperation::Insert,
                       m_twin.batchLogText);
        std::unique_ptr<QDialog> batch(factory(this));
        batch->exec();
        AppState().Tela = Description().formName;
    });
}
