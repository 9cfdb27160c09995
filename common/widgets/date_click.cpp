#include "date_click.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

// The box a click or key concerns: the box itself, or the line edit inside it.
QDateTimeEdit *dateBoxOf(QObject *watched)
{
    if (auto *edit = qobject_cast<QDateTimeEdit *>(watched))
        return edit;
    auto *line = qobject_cast<QLineEdit *>(watched);
    return line ? qobject_cast<QDateTimeEdit *>(line->parentWidget()) : nullptr;
}

// Whether the box starts with a whole date, day first, and a four-digit year.
bool startsWithWholeDate(const QDateTimeEdit *edit)
{
    return edit->displayFormat().startsWith(QLatin1String("dd/MM/yyyy"));
}

class SectionOnClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::FocusIn:
            if (QDateTimeEdit *edit = dateBoxOf(watched))
                forget(edit);
            return false;
        case QEvent::MouseButtonRelease:
            selectClickedSection(watched, static_cast<QMouseEvent *>(event));
            return false;
        case QEvent::KeyPress: {
            // Counted once, where the key arrives: the widget with the focus
            // (the box hands its keys on to its line edit).
            QDateTimeEdit *edit = dateBoxOf(watched);
            if (!edit || watched != QApplication::focusWidget())
                return false;
            return digitTyped(edit, static_cast<QKeyEvent *>(event));
        }
        default:
            return false;
        }
    }

private:
    QPointer<QDateTimeEdit> m_typedInto;
    QString m_digits;      // typed in a row into m_typedInto
    QTime m_timeBefore;    // its time before the first of them

    void forget(QDateTimeEdit *)
    {
        m_typedInto = nullptr;
        m_digits.clear();
    }

    static void selectClickedSection(QObject *watched, QMouseEvent *event)
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto *line = qobject_cast<QLineEdit *>(watched);
        auto *edit = line ? qobject_cast<QDateTimeEdit *>(line->parentWidget()) : nullptr;
        if (!edit || edit->isReadOnly())
            return;
        // After the line edit has placed the caret for this click.
        QTimer::singleShot(0, edit, [edit = QPointer<QDateTimeEdit>(edit), line = QPointer<QLineEdit>(line)] {
            if (!edit || !line || line->hasSelectedText() || !edit->hasFocus())
                return;
            const QDateTimeEdit::Section section = edit->currentSection();
            if (section != QDateTimeEdit::NoSection)
                edit->setSelectedSection(section);
        });
    }

    // True when the key was taken: the eighth digit of a whole date.
    bool digitTyped(QDateTimeEdit *edit, const QKeyEvent *key)
    {
        const QString text = key->text();
        const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!digit || edit->isReadOnly() || !startsWithWholeDate(edit)) {
            // A modifier pressed alone breaks no run of digits.
            if (!text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
                || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Home
                || key->key() == Qt::Key_End || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
                forget(edit);
            return false;
        }
        if (m_typedInto != edit) {
            m_typedInto = edit;
            m_digits.clear();
        }
        if (m_digits.isEmpty())
            m_timeBefore = edit->time();
        m_digits += text;
        if (m_digits.size() < 8)
            return false; // the box takes it into the selected section
        const QDate date = QDate::fromString(m_digits, QStringLiteral("ddMMyyyy"));
        m_digits.clear();
        if (!date.isValid())
            return false;
        // The digits past a full year went on into the hour of a date-time
        // box: the time is the one the box had.
        edit->setDateTime(QDateTime(date, m_timeBefore));
        // What follows the date (the hour of a date-time box) is typed next;
        // a date alone leaves the caret after its year, as typing it would.
        if (edit->sectionCount() > 3)
            edit->setSelectedSection(edit->sectionAt(3));
        else if (QLineEdit *line = edit->findChild<QLineEdit *>())
            line->end(false);
        return true;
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
