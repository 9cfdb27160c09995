#pragma once
// TFIMPORT_CB: the log screen of the bar-code adjustment. Its reading step is
// empty: the ".CSV" chooser opens once when the form is shown and nothing of
// the chosen file is read, so the log only ever holds its headings. Nothing
// on screen opens it; it is reached by class name alone.
#include "billing/return_log_form.h"

class TFIMPORT_CB : public ReturnLogForm {
    Q_OBJECT
public:
    explicit TFIMPORT_CB(QWidget *parent = nullptr);

    void FormResize() override;
};
