/*
 * Greys line edits as they turn read-only, through one event filter on the application. The edit's
 * own background brush is kept in a dynamic property, and the presence of that property is also
 * the record that the edit is grey now. LooksReadOnly therefore reads the property, not the
 * palette.
 */
#include "read_only_look.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>

namespace {

const char *const kOwnBaseProperty = "orbexEditableBase";

// The line edit a date, number or combo box draws as part of itself.
bool partOfAnotherBox(const QLineEdit *edit)
{
    const QWidget *parent = edit->parentWidget();
    return qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent);
}

void applyLook(QLineEdit *edit)
{
    if (partOfAnotherBox(edit))
        return;
    const QVariant saved = edit->property(kOwnBaseProperty);
    // Equal values mean the look already fits: read-only with a saved brush, or editable without
    // one. Without this test a second pass would save the grey as the edit's own brush.
    if (edit->isReadOnly() == saved.isValid())
        return;
    QPalette palette = edit->palette();
    if (edit->isReadOnly()) {
        edit->setProperty(kOwnBaseProperty, QVariant::fromValue(palette.brush(QPalette::Active, QPalette::Base)));
        // The Disabled group is never changed here, so it stays a reliable source of the grey.
        const QBrush grey = palette.brush(QPalette::Disabled, QPalette::Base);
        palette.setBrush(QPalette::Active, QPalette::Base, grey);
        palette.setBrush(QPalette::Inactive, QPalette::Base, grey);
    } else {
        const QBrush own = saved.value<QBrush>();
        palette.setBrush(QPalette::Active, QPalette::Base, own);
        palette.setBrush(QPalette::Inactive, QPalette::Base, own);
        // Setting an invalid QVariant removes the property, which marks the edit as editable
        // again.
        edit->setProperty(kOwnBaseProperty, QVariant());
    }
    edit->setPalette(palette);
}

class ReadOnlyLook : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Polish comes before a widget is first shown and catches edits that turned read-only
        // before the filter was installed.
        if (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::Polish)
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                applyLook(edit);
        return false;
    }
};

} // namespace

void GreyReadOnlyBoxes(QCoreApplication *app)
{
    // The QPointer turns null when the application deletes its filter, so a later application
    // object can get a new one.
    static QPointer<ReadOnlyLook> installed;
    if (!app || installed)
        return;
    installed = new ReadOnlyLook(app);
    app->installEventFilter(installed);
}

bool LooksReadOnly(const QLineEdit *edit)
{
    return edit->property(kOwnBaseProperty).isValid();
}
