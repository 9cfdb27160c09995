#include "registers/contact_box.h"

#include "app/data_module.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/message_service.h"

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
    DataQuery &q = FDados->QTMP;
    q.Open(QStringLiteral("Select * From CADGER Where (ID_CADGER = ") + SqlQuote(trimmed) + QStringLiteral(")"));
    const QString contact = q.Text(QStringLiteral("E_CON"));
    const QString mobile = q.Text(QStringLiteral("E_CEL"));
    const QString telephone = q.Text(QStringLiteral("E_TEL"));
    q.Close();
    ShowContactBox(contact, mobile, telephone);
}
