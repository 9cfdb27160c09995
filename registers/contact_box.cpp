#include "registers/contact_box.h"

#include "common/db.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/message_service.h"

#include <QSqlQuery>

QString ContactBoxText(const QString &contact, const QString &mobile, const QString &phone)
{
    return QStringLiteral("Contato: ") + contact + QStringLiteral("  -  Celular: ") + FormatPhone(mobile)
           + QStringLiteral("  -  Telefone: ") + FormatPhone(phone);
}

void ShowContactBox(const QString &contact, const QString &mobile, const QString &phone)
{
    ShowMessage({QStringLiteral("Consulta Cadastro Geral"), MessageIcon::Information,
                 ContactBoxText(contact, mobile, phone), false, false});
}

void ShowMemberContactBox(const QString &memberCode)
{
    if (memberCode.trimmed().isEmpty())
        return;
    QSqlQuery q = RunSql(QStringLiteral("Select CON, CEL, TEL From ASS Where (ID_ASS = ") + SqlQuote(memberCode)
                         + QStringLiteral(")"));
    if (q.next())
        ShowContactBox(FieldText(q, 0), FieldText(q, 1), FieldText(q, 2));
    else
        ShowContactBox({}, {}, {});
}
