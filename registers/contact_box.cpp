/*
 * Builds the contact line and shows it in a message box, either from values passed in or from a
 * row looked up by code. The two look-ups read different tables, CADGER and ASS, and both end in
 * ShowContactBox, so wording and phone format stay the same for both.
 */
#include "registers/contact_box.h"

#include "app/data_module.h"
#include "common/db.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/message_service.h"

#include <QSqlQuery>

QString ContactBoxText(const QString &contact, const QString &mobile, const QString &telephone)
{
    return QStringLiteral("Contato: ") + contact + QStringLiteral("  -  Celular: ") + FormatPhone(mobile)
           + QStringLiteral("  -  Telefone: ") + FormatPhone(telephone);
}

void ShowContactBox(const QString &contact, const QString &mobile, const QString &telephone)
{
    ShowMessage({QStringLiteral("Consulta Cadastro Geral"), MessageIcon::None,
                 ContactBoxText(contact, mobile, telephone), false, false});
}

void ShowGeneralRegisterContact(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return;
    // QTMP belongs to the shared data module, so the three texts are taken out and the query is
    // closed before the box comes up and waits for the user.
    DataQuery &q = FDados->QTMP;
    q.Open(QStringLiteral("Select * From CADGER Where (ID_CADGER = ") + SqlQuote(trimmed) + QStringLiteral(")"));
    const QString contact = q.Text(QStringLiteral("E_CON"));
    const QString mobile = q.Text(QStringLiteral("E_CEL"));
    const QString telephone = q.Text(QStringLiteral("E_TEL"));
    q.Close();
    ShowContactBox(contact, mobile, telephone);
}

void ShowMemberContactBox(const QString &memberCode)
{
    if (memberCode.trimmed().isEmpty())
        return;
    QSqlQuery q = RunSql(QStringLiteral("Select CON, CEL, TEL From ASS Where (ID_ASS = ") + SqlQuote(memberCode)
                         + QStringLiteral(")"));
    // A code without a row still brings up the box, with the contact and both phones empty.
    if (q.next())
        ShowContactBox(FieldText(q, 0), FieldText(q, 1), FieldText(q, 2));
    else
        ShowContactBox({}, {}, {});
}
