/*
 * Fills the address boxes of a form from a postal code. Both ways in, focus leaving the code edit
 * and a pick from the search, end in EditCEPExit, which asks table LOC first and LOGR only when
 * LOC has no row. Apart from the code edit, boxes are written under emptiness tests, so what the
 * clerk typed is kept.
 */
#include "postal_code_fill.h"

#include "common/app_state.h"
#include "common/db.h"
#include "common/sql.h"
#include "common/widgets/city_block.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/message_service.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSqlQuery>

PostalCodeFill::PostalCodeFill(QLineEdit *postalCode, CityBlock *city, QLineEdit *bairro, QLineEdit *street,
                               QAbstractButton *button, QObject *parent)
    : QObject(parent)
    , m_cep(postalCode)
    , m_city(city)
    , m_bairro(bairro)
    , m_street(street)
{
    // The filter sees the edit's focus events without a subclass of QLineEdit.
    m_cep->installEventFilter(this);
    if (button)
        connect(button, &QAbstractButton::clicked, this, [this] { SB_C_CEPClick(); });
}

void PostalCodeFill::fillCity(const QString &name, const QString &state)
{
    m_city->SetName(name);
    m_city->SelectState(state);
    // The registered city of that name and state; none found leaves the code
    // empty, so the form's own check of a required city catches it, and a
    // code left from another city never stands beside the new name.
    m_city->SetCodeQuietly(m_city->CityOfNameAndState());
}

// Reads the code back from the edit, so a caller must put it there first. An empty or unknown code
// changes nothing.
void PostalCodeFill::EditCEPExit()
{
    if (!CepAvailable())
        return;
    const QString cep = MaskedText(m_cep).trimmed();
    if (cep.isEmpty())
        return;
    try {
        const QSqlDatabase db = CepDb();
        QSqlQuery locality = RunSql(QStringLiteral("Select * From LOC Where (CEP_LOC = ") + SqlQuote(cep)
                                        + QStringLiteral(")"),
                                    db);
        if (locality.next()) {
            // A code for a whole place says nothing of bairro or street; the
            // city is taken only while no bairro was given.
            if (m_bairro->text().isEmpty())
                fillCity(FieldText(locality, QStringLiteral("NOME")), FieldText(locality, QStringLiteral("UF")));
            return;
        }
        QSqlQuery street = RunSql(QStringLiteral("Select * From LOGR Where (CEP = ") + SqlQuote(cep)
                                      + QStringLiteral(")"),
                                  db);
        if (!street.next())
            return;
        // An empty name is the test for the city as a whole; a name already given keeps its state
        // and code too.
        if (m_city->Name().isEmpty())
            fillCity(FieldText(street, QStringLiteral("LOC")), FieldText(street, QStringLiteral("EST")));
        if (m_bairro->text().isEmpty())
            m_bairro->setText(FieldText(street, QStringLiteral("BAI_I")).toUpper());
        // Type and name are joined: "Rua" and "das Flores" become "RUA DAS FLORES".
        if (m_street->text().isEmpty())
            m_street->setText((FieldText(street, QStringLiteral("TIP")) + QLatin1Char(' ')
                               + FieldText(street, QStringLiteral("DES")))
                                  .toUpper());
    } catch (const DbError &e) {
        // The error ends here as a message, because the callers are an event filter and a button's
        // slot.
        ShowError(e.message());
    }
}

void PostalCodeFill::SB_C_CEPClick()
{
    if (!CepAvailable())
        return;
    AppState().PickerResult.clear();
    const QString chosen = PostalCodeSearch ? PostalCodeSearch() : QString();
    // Written before the test for an empty choice, so a cancelled search sets it as well.
    AppState().Tela = !TelaName.isEmpty() ? TelaName : m_cep->window()->objectName();
    if (chosen.isEmpty())
        return;
    SetMaskedText(m_cep, chosen);
    EditCEPExit();
}

bool PostalCodeFill::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cep && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a popup such as the context menu is not leaving
        // the field, so neither starts a lookup.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && m_cep->isVisible())
            EditCEPExit();
    }
    return QObject::eventFilter(watched, event);
}
