#include "date_click.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

class SectionOnClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease
            || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        auto *line = qobject_cast<QLineEdit *>(watched);
        auto *edit = line ? qobject_cast<QDateTimeEdit *>(line->parentWidget()) : nullptr;
        if (!edit || edit->isReadOnly())
            return false;
        // After the line edit has placed the caret for this click.
        QTimer::singleShot(0, edit, [edit = QPointer<QDateTimeEdit>(edit), line = QPointer<QLineEdit>(line)] {
            if (!edit || !line || line->hasSelectedText() || !edit->hasFocus())
                return;
            const QDateTimeEdit::Section section = edit->currentSection();
            if (section != QDateTimeEdit::NoSection)
                edit->setSelectedSection(section);
        });
        return false;
    }
};

} // namespace

void SelectDateSectionOnClick(QCoreApplication *app)
{
    static QPointer<SectionOnClick> installed;
    if (!app || installed)
        return;
    installed = new SectionOnClick(app);
    app->installEventFilter(installed);
}
