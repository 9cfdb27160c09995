#pragma once
// The main window: menu and tool bar that open every task form, the status
// line (hint, user, form in front, start date and time), the login on first
// show and on "Troca de Usuário", and the exit question.
#include <QHash>
#include <QMainWindow>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QMenuBar;
class QTimer;
class QToolButton;

inline const QString kApplicationTitle = QStringLiteral("ORBEX - 2.0");

class TFPRI : public QMainWindow {
    Q_OBJECT
public:
    explicit TFPRI(QWidget *parent = nullptr);
    ~TFPRI() override;

    QWidget *BarraButoes;
    QFrame *Fundo;
    QLabel *Image1;
    QFrame *BarraMens;
    QLabel *BarraStatus;
    QLabel *USUARIO;
    QLabel *Tela;
    QLabel *DataHora;
    QMenuBar *MainMenu1;

    // Reads the parameters row, sets the values that depend on it and runs
    // the login; a failed or cancelled login ends the program.
    void FormShow();
    void SB_USR_TROClick();
    void Ajuda1Click();
    void SB_SAIClick();
    void Backups1Click();

    // Runs the handler named `handler` ("Cidades1Click"), as its menu entry,
    // shortcut or tool button does.
    void RunHandler(const QString &handler);

    // The menu entry of `handler`, or null.
    QAction *MenuAction(const QString &handler) const;
    QToolButton *ToolButton(const QString &name) const;

    // Enables each command whose form is registered and disables the others;
    // run again after a form is registered late (tests).
    void UpdateCommandStates();
    // Copies the clock, the current user's nickname and the form in front
    // into the status panels (a timer runs it five times a second).
    void RefreshPanels();

    // True once a failed login has ended the program.
    bool ProgramEnded() const { return m_programEnded; }
    // Whether ending the program also quits the application (tests keep it).
    void SetQuitsApplication(bool quits) { m_quitsApplication = quits; }

    // "ORBEX.chm" in the executable's folder.
    static QString HelpFilePath();

    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitDateTimePanel();
    void buildMenu();
    void buildToolBar();
    void buildStatusLine();
    void placeExitButton();
    void showHint(const QString &hint);
    void endProgram();

    QHash<QString, QAction *> m_actions;        // by handler
    QHash<QString, QToolButton *> m_buttons;    // by name
    QTimer *m_panelTimer = nullptr;
    bool m_loginRun = false;
    bool m_exitPlaced = false;
    bool m_programEnded = false;
    bool m_quitsApplication = true;
};

extern TFPRI *FPRI;
