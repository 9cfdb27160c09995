#include "registers/contact_box.h"

#include "common/text_utils.h"
#include "common/widgets/message_service.h"

QString ContactBoxText(const QString &contact, const QString &mobile, const QString &telephone)
{
    return QStringLiteral("Contato: ") + contact + QStringLiteral("  -  Celular: ") + FormatPhone(mobile)
           + QStringLiteral("  -  Telefone: ") + FormatPhone(telephone);
}

void ShowContactBox(const QString &contact, const QString &mobile, const QString &telephone)
{
    ShowMessage({QStringLiteral("Consulta Cadastro Geral"), MessageIcon::Information,
                 ContactBoxText(contact, mobile, telephone), false, false});
}
