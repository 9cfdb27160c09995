#pragma once
// The "Contato Cadastro" box of the forms that name a person: the contact,
// mobile and telephone shown in one message captioned "Consulta Cadastro
// Geral" (phones formatted, empty parts when nothing is known).
#include <QString>

// "Contato: <contact>  -  Celular: <mobile>  -  Telefone: <phone>".
QString ContactBoxText(const QString &contact, const QString &mobile, const QString &phone);
// Shows the box (OK button, no question).
void ShowContactBox(const QString &contact, const QString &mobile, const QString &phone);
// The box with member `memberCode`'s own contact (CON, CEL, TEL of ASS);
// nothing is shown for an empty code. Throws DbError.
void ShowMemberContactBox(const QString &memberCode);
