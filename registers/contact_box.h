#pragma once
// The box of every "Contato Cadastro" label: whom to ask for and the phones,
// captioned "Consulta Cadastro Geral", an OK box without icon.
#include <QString>

// The box of `contact` with the `mobile` and `telephone` digits as phones.
void ShowContactBox(const QString &contact, const QString &mobile, const QString &telephone);
// The box of the general register's counterparty `code` (its E_CON, E_CEL
// and E_TEL); an empty code shows nothing. Database failures reach the caller.
void ShowGeneralRegisterContact(const QString &code);
