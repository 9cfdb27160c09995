#pragma once
// Task forms by name. The menu commands and the picker launchers open forms
// through here, so the main window needs no include of any register, and a
// command whose form is not part of the build stays disabled.
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

using FormFactory = std::function<QDialog *(QWidget *parent)>;

// Registers the factory of form class `formClass` ("TFCID_P").
void RegisterForm(const QString &formClass, FormFactory factory);
// Registers form class `Form` under its class name ("TFCID_P").
template <typename Form>
void RegisterFormClass(const char *formClass)
{
    RegisterForm(QString::fromLatin1(formClass), [](QWidget *parent) -> QDialog * { return new Form(parent); });
}

// The factory of `formClass`, or an empty function.
FormFactory FindForm(const QString &formClass);
bool IsFormRegistered(const QString &formClass);
QStringList RegisteredForms();
// Removes a registration (tests replace forms with their own).
void UnregisterForm(const QString &formClass);

// Each subsystem folder registers its forms in one function of its own
// (RegisterAppForms, RegisterRegistersForms, RegisterBillingForms);
// RegisterAllForms calls every one that exists (the program and the tests).
void RegisterAllForms();
