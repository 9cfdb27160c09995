/*
 * Searches the application's top-level windows for one that implements the interface and reports
 * itself showing.
 */
#include "members/consultation_handover.h"

#include <QApplication>
#include <QWidget>

ConsultationHandOver *ShowingConsultation()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *consultation = dynamic_cast<ConsultationHandOver *>(w); consultation && consultation->IsShowing())
            return consultation;
    return nullptr;
}
