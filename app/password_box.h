#pragma once
// The password boxes of the login, the authorisation prompt and the password
// change: masked with "*", upper case as typed, at most ten characters.
class QLineEdit;

void SetupPasswordBox(QLineEdit *edit);
