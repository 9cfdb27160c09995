/*
 * Holds one table from upper-cased class name to factory, so lookups ignore case and a later
 * registration replaces an earlier one.
 */
#include "form_registry.h"

#include <QHash>

namespace {
// Built at the first call, so it is ready however early a form registers.
QHash<QString, FormFactory> &registry()
{
    static QHash<QString, FormFactory> forms;
    return forms;
}
}

void RegisterForm(const QString &formClass, FormFactory factory)
{
    registry().insert(formClass.toUpper(), std::move(factory));
}

FormFactory FindForm(const QString &formClass)
{
    return registry().value(formClass.toUpper());
}

bool IsFormRegistered(const QString &formClass)
{
    return registry().contains(formClass.toUpper());
}

QStringList RegisteredForms()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

void UnregisterForm(const QString &formClass)
{
    registry().remove(formClass.toUpper());
}
