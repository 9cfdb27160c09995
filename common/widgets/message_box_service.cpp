/*
 * Shows each message as a modal box over the active window and blocks until it is closed, so the
 * caller has its answer on return.
 */
#include "message_box_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

MessageAnswer MessageBoxService::show(const ShownMessage &m)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(m.caption);
    box.setText(m.text);
    switch (m.icon) {
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    if (!m.question) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return MessageAnswer::Ok;
    }
    QPushButton *yes = box.addButton(m.okCancel ? QStringLiteral("OK") : QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(m.okCancel ? QStringLiteral("Cancelar") : QStringLiteral("&Não"), QMessageBox::NoRole);
    // Enter presses the default button, while Escape and closing the window count as `no`,
    // whichever button is the default.
    box.setDefaultButton(m.defaultNo ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    // An OK/Cancel question also answers Yes or No, so callers test one value for both kinds of
    // question.
    return box.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
}
