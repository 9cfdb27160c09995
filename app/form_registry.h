#pragma once
// Task forms by name. The menu commands and the picker launchers open forms
// through here, so the main window needs no include of any register, and a
// command whose form is not part of the build stays disabled.
//
// Hand-overs between subsystems
// -----------------------------
// No library links upward, so a lower folder that needs a form of a higher
// one (the member picker reading the consultation form of services/, the
// company form opening the withdrawal list of members/) never includes it:
//   1. the lower folder declares a small interface with just what it must
//      pass or read (a plain abstract class in its own header, e.g.
//      members/consultation_handover.h: `class ConsultationHandOver { public:
//      virtual ~ConsultationHandOver() = default; virtual void SetMember(const
//      QString &id) = 0; };`);
//   2. the higher folder's form derives from QDialog and that interface, and
//      is registered by class name in its `<folder>_forms.cpp` as any form;
//   3. the lower folder opens it with CreateFormAs<Interface>(class name),
//      fills it through the interface and shows it. When the higher folder is
//      not part of the build the form is simply not there (null), and the
//      command that needs it stays off.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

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
// Creates form `formClass` into `form` and returns it as `Interface`; null
// when the form is not registered or does not implement the interface
// (`form` then holds whatever was created, or nothing).
template <typename Interface>
Interface *CreateFormAs(const QString &formClass, QWidget *parent, std::unique_ptr<QDialog> &form)
{
    form.reset();
    if (const FormFactory factory = FindForm(formClass))
        form.reset(factory(parent));
    return form ? dynamic_cast<Interface *>(form.get()) : nullptr;
}

// Removes a registration (tests replace forms with their own).
void UnregisterForm(const QString &formClass);

// Each subsystem folder registers its forms in one function of its own
// (RegisterAppForms, RegisterRegistersForms, RegisterBillingForms);
// RegisterAllForms calls every one that exists (the program and the tests).
void RegisterAllForms();
