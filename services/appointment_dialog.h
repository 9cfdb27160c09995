#pragma once
// Typing an appointment of the agenda. As a new appointment (Tag 0) the
// dialog books appointment after appointment until it is closed, each
// refused when another one blocks its moment; as an alteration (Tag 1) it
// changes the browser's selected appointment, makes the current user its
// owner and closes. Texts are stored as typed, apostrophes included.
#include "services/engine/appointment_agenda.h"

#include "common/widgets/edit_dialog.h"
#include <QString>

class LookupPair;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimeEdit;
class TFloatEdit;
class TickedDateTimeEdit;

class TFAGD : public EditDialog {
    Q_OBJECT
public:
    explicit TFAGD(QWidget *parent = nullptr);

    int Tag = 0; // 0 new appointment, 1 alteration
    // The appointment an alteration reads (the browser's selected code).
    QString AppointmentCode;

    QLineEdit *EditCOD = nullptr;
    QDateEdit *EditDAT = nullptr;
    QTimeEdit *EditHOR = nullptr;
    LookupPair *EMP = nullptr; // EditID_EMP, SB_CTB, EditEMP_NOM
    QLineEdit *EditCON = nullptr;
    QLineEdit *EditTEL = nullptr;
    QLineEdit *EditCEL = nullptr;
    QLineEdit *EditMAIL = nullptr;
    QComboBox *EditTIP = nullptr;
    QComboBox *EditPER = nullptr;
    TickedDateTimeEdit *EditDAT_A = nullptr;
    LookupPair *ASS = nullptr; // EditID_ASS, SB_ASS, EditASS_NOM
    QComboBox *EditASS = nullptr;
    QComboBox *EditDEM = nullptr;
    QLineEdit *EditFUNCAO = nullptr;
    TFloatEdit *EditSALARIO = nullptr;
    QPlainTextEdit *EditOBS = nullptr;
    QComboBox *EditSTATUS = nullptr;
    QStatusBar *Status = nullptr;

    void FormShow();
    void B_SALVARClick() override;
    void EditID_EMPChange();
    void EditID_ASSChange();

    // The appointment on the screen.
    AppointmentAgenda::Appointment Typed() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    void newAppointmentDefaults();
    void clearForNext();
    void loadAppointment();
    void save();
};
