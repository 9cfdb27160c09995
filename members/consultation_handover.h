#pragma once
// The consultation form of the health services picks the person it books
// through the member form: while it is showing with a member code typed, the
// member form opens on that member with its dependants, and in picker mode the
// dependants tab hands it the dependant chosen. That form lives in a folder
// above this one, so it implements this interface and the member form finds
// it among the windows on screen; nothing here knows its class.
#include <QString>

class ConsultationHandOver {
public:
    virtual ~ConsultationHandOver() = default;

    // Whether the consultation form is showing.
    virtual bool IsShowing() const = 0;
    // Its member code edit (`EditID_ASS`).
    virtual QString MemberCode() const = 0;
    // Its kind combo (`EditTIP`): "T" the holder, "D" a dependant.
    virtual QString Kind() const = 0;
    // "5" while it opened the member picker by name (`ConsultationMemberPick`):
    // the member form then does not open on the typed code.
    virtual QString ConsultationMemberPick() const = 0;
    // The dependant chosen in the member form's dependants tab
    // (`ChosenDependant`: name, " - ", identity card).
    virtual void SetChosenDependant(const QString &dependant) = 0;
};

// The consultation form showing on screen, or null.
ConsultationHandOver *ShowingConsultation();
