#pragma once
// "Importar Banco de Dados": copies another database of the system into ours.
// The copy runs on a thread of its own; the window follows it through a timer
// and stays alive, but cannot start a second run or be closed meanwhile.
#include "db_import/engine/database_import.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QThread;

namespace DbImport {
class ImportFeed;
}

class TFAUTASS : public QDialog {
    Q_OBJECT
public:
    explicit TFAUTASS(QWidget *parent = nullptr);
    ~TFAUTASS() override;

    QLineEdit *EditSERVIDOR;
    QLineEdit *EditDADOS;
    QPushButton *B_ATUBD;
    QLabel *LabelPROGRESSO;
    QPlainTextEdit *MOBS;
    QPlainTextEdit *MSQL;

    void FormCreate();
    // Starts a run and returns; runFinished() follows once its messages are shown.
    void B_ATUBDClick();
    bool isRunning() const { return m_worker != nullptr; }
    // How the last run ended (valid once runFinished() was emitted).
    const DbImport::ImportResult &lastResult() const { return *m_result; }

signals:
    void runFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void showNews();
    void finishRun();

    QThread *m_worker = nullptr;
    std::shared_ptr<DbImport::ImportFeed> m_feed;
    std::shared_ptr<DbImport::ImportResult> m_result;
    QTimer m_refresh;
};
