#pragma once
// The password scrambler. USR.SEN holds only its output, and every place that
// stores or compares a password (login, authorisation prompt, users form,
// password change) goes through it, so the table below is fixed for the life
// of a database: changing it locks every user out.
#include <QString>

// Trims `password`, upper-cases it and replaces each character by the table's
// character for that character and position. The result has as many
// characters as the trimmed input and holds only capital letters and digits;
// an empty password gives an empty text.
QString EncodePassword(const QString &password);

// The longest password any password box accepts.
inline constexpr int kPasswordMaxLength = 10;
