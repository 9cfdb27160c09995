#pragma once
// TFRET "Status Retorno": reads the bank return files the user picks, posts
// their payments and lists every step, each title's row as soon as it is
// handled. The run starts once, when the form is first shown; the log is
// saved by itself at the end of the run (a run the server cut short
// included), as the only record of what was not posted.
#include "billing/return_log_form.h"

#include <QStringList>

class TFRET : public ReturnLogForm {
    Q_OBJECT
public:
    explicit TFRET(QWidget *parent = nullptr);

    // The whole run (the chooser, then every file).
    void FormResize() override;
    // The log file saved at the end of the last run.
    QString SavedLogPath() const { return m_savedLog; }

protected:
    // The paths to read, in order: every listed ".RET" file with "Tratar
    // todos os arquivos listados", else the one chosen (empty when cancelled).
    virtual QStringList ChooseReturnFiles();
    // One log row, as the run makes it.
    virtual void ShowLogRow(const QStringList &row);

private:
    QString m_savedLog;
};
