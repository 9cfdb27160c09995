#pragma once
// Buttons and check boxes built with the object name the forms, their saved
// settings and the suites find them by.
#include <QCheckBox>
#include <QPushButton>
#include <QString>

// A push button that Enter in its window does not press.
inline QPushButton *NamedButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

inline QCheckBox *NamedCheckBox(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}
