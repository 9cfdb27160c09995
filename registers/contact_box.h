#pragma once
// The contact box of the "Contato Cadastro" labels: a register's contact
// name, mobile and telephone in an OK box without icon captioned "Consulta
// Cadastro Geral". Every form with such a label shows it through here.
#include <QString>

// "Contato: " + contact + "  -  Celular: " + mobile + "  -  Telefone: " +
// telephone, the phones through FormatPhone.
QString ContactBoxText(const QString &contact, const QString &mobile, const QString &telephone);
void ShowContactBox(const QString &contact, const QString &mobile, const QString &telephone);
// The box of the general register's counterparty `code` (its E_CON, E_CEL
// and E_TEL); an empty code shows nothing. Database failures reach the caller.
void ShowGeneralRegisterContact(const QString &code);
// The box with member `memberCode`'s own contact (CON, CEL, TEL of ASS);
// nothing is shown for an empty code. Throws DbError.
void ShowMemberContactBox(const QString &memberCode);
