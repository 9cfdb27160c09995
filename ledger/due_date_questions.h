#pragma once
// The due-date questions every slip, guide and posting form asks before it
// saves (`VerificarDataUtil`): a due date on a weekend or on a holiday is
// allowed, but only after the user confirms it.
#include <QDate>

// Asks "...final de semana!Deseja continuar?" for a Saturday or Sunday, then
// "...feriado!Deseja continuar?" for a holiday of FRD. False when the user
// answered No to either: the caller abandons its save. Nothing is changed,
// the date least of all. Throws DbError.
bool VerificarDataUtil(const QDate &dueDate);
