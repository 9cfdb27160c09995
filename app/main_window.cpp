#include "main_window.h"

#include "app/artwork.h"
#include "app/data_module.h"
#include "app/exit_dialog.h"
#include "app/login_form.h"
#include "app/menu_commands.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/widgets/message_service.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

TFPRI *FPRI = nullptr;

namespace {
const QString kHintPrefix = QStringLiteral(">>>  ");

// The main window's own handlers; every other handler is a table command.
const QString kUserSwitch = QStringLiteral("SB_USR_TROClick");
const QString kHelp = QStringLiteral("Ajuda1Click");
const QString kExit = QStringLiteral("SB_SAIClick");
const QString kBackups = QStringLiteral("Backups1Click");

QLabel *panel(const char *name, QWidget *parent, int width)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setContentsMargins(3, 0, 3, 0);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

QString componentName(const QString &handler)
{
    QString name = handler;
    if (name.endsWith(QLatin1String("Click")))
        name.chop(5);
    return name;
}
}

TFPRI::TFPRI(QWidget *parent)
    : QMainWindow(parent)
{
    FPRI = this;
    setObjectName(QStringLiteral("FPRI"));
    setWindowTitle(kApplicationTitle);
    setWindowState(Qt::WindowMaximized);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    BarraButoes = new QWidget(central);
    BarraButoes->setObjectName(QStringLiteral("BarraButoes"));
    BarraButoes->setFixedHeight(27);
    column->addWidget(BarraButoes);

    Fundo = new QFrame(central);
    Fundo->setObjectName(QStringLiteral("Fundo"));
    auto *fundoLayout = new QVBoxLayout(Fundo);
    fundoLayout->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(Fundo);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setMinimumSize(1, 1);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image1->setPixmap(PanelPicture(QSize(800, 500), QStringLiteral("ORBEX"),
                                   QStringLiteral("Sistema de Administração Sindical")));
    fundoLayout->addWidget(Image1);
    column->addWidget(Fundo, 1);

    BarraMens = new QFrame(central);
    BarraMens->setObjectName(QStringLiteral("BarraMens"));
    BarraMens->setFixedHeight(20);
    column->addWidget(BarraMens);
    setCentralWidget(central);

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    buildStatusLine();
    buildMenu();
    buildToolBar();

    // Creation: the values every later form relies on.
    ApplicationState &state = AppState();
    state.StatusBarText = QStringLiteral(".: PRAVIA Sistemas");
    state.CurrentUserId.clear();
    BarraStatus->setText(kHintPrefix);

    // Task forms write the form in front and the login writes the user into
    // the shared state; the panels follow it without every form knowing them.
    m_panelTimer = new QTimer(this);
    m_panelTimer->setInterval(200);
    connect(m_panelTimer, &QTimer::timeout, this, &TFPRI::RefreshPanels);
    m_panelTimer->start();

    // Esc asks to leave wherever the focus is in the window (a key press
    // reaches the window only when no control took it first); an open menu
    // and the task forms in front keep their own Esc.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("EscapeShortcut"));
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TFPRI::SB_SAIClick);

    UpdateCommandStates();
    RefreshPanels();
}

TFPRI::~TFPRI()
{
    if (FPRI == this)
        FPRI = nullptr;
}

void TFPRI::buildStatusLine()
{
    auto *row = new QHBoxLayout(BarraMens);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    BarraStatus = panel("BarraStatus", BarraMens, 0);
    BarraStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    USUARIO = panel("USUARIO", BarraMens, 100);
    QFont bold = USUARIO->font();
    bold.setBold(true);
    USUARIO->setFont(bold);
    Tela = panel("Tela", BarraMens, 100);
    DataHora = panel("DataHora", BarraMens, 130);
    row->addWidget(BarraStatus, 1);
    row->addWidget(USUARIO);
    row->addWidget(Tela);
    row->addWidget(DataHora);
}

void TFPRI::buildMenu()
{
    QHash<QString, QMenu *> tops;
    for (const TopMenu &top : MainMenuBar()) {
        QMenu *menu = MainMenu1->addMenu(top.caption);
        menu->menuAction()->setStatusTip(top.hint);
        tops.insert(top.caption, menu);
        connect(menu, &QMenu::hovered, this, [this](QAction *a) { showHint(a->statusTip()); });
    }
    connect(MainMenu1, &QMenuBar::hovered, this, [this](QAction *a) { showHint(a->statusTip()); });

    QHash<QString, QMenu *> submenus;   // by top caption + "|" + submenu caption
    for (const MenuEntry &entry : MainMenuTree()) {
        QMenu *top = tops.value(entry.menu);
        if (!top)
            continue;
        QMenu *target = entry.submenu.isEmpty() ? top : submenus.value(entry.menu + QLatin1Char('|') + entry.submenu);
        if (!target)
            continue;
        switch (entry.kind) {
        case MenuEntry::Submenu: {
            QMenu *sub = top->addMenu(entry.caption);
            sub->menuAction()->setStatusTip(entry.hint);
            connect(sub, &QMenu::hovered, this, [this](QAction *a) { showHint(a->statusTip()); });
            submenus.insert(entry.menu + QLatin1Char('|') + entry.caption, sub);
            break;
        }
        case MenuEntry::Separator:
            target->addSeparator();
            break;
        case MenuEntry::Item: {
            QAction *action = target->addAction(entry.caption);
            action->setObjectName(componentName(entry.handler));
            action->setStatusTip(entry.hint);
            if (!entry.shortcut.isEmpty()) {
                action->setShortcut(QKeySequence(entry.shortcut, QKeySequence::PortableText));
                action->setShortcutContext(Qt::WindowShortcut);
                // Shortcuts work from anywhere in the window, menus closed.
                addAction(action);
            }
            action->setEnabled(entry.enabled);
            action->setProperty("alwaysDisabled", !entry.enabled);
            const QString handler = entry.handler;
            connect(action, &QAction::triggered, this, [this, handler] { RunHandler(handler); });
            m_actions.insert(handler, action);
            break;
        }
        }
    }
}

void TFPRI::buildToolBar()
{
    int x = 2;
    for (const ToolButtonEntry &entry : MainToolBar()) {
        auto *button = new QToolButton(BarraButoes);
        button->setObjectName(entry.name);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(ToolIcon(entry.name));
        button->setIconSize(QSize(20, 20));
        button->setToolTip(entry.hint);
        button->setStatusTip(entry.hint);
        button->setGeometry(x, 1, 30, 25);
        x += 30;
        if (!entry.handler.isEmpty()) {
            const QString handler = entry.handler;
            connect(button, &QToolButton::clicked, this, [this, handler] { RunHandler(handler); });
        }
        m_buttons.insert(entry.name, button);
    }
}

void TFPRI::placeExitButton()
{
    if (QToolButton *exit = m_buttons.value(QStringLiteral("SB_SAI")))
        exit->move(BarraButoes->width() - exit->width() - 1, exit->y());
}

QAction *TFPRI::MenuAction(const QString &handler) const
{
    return m_actions.value(handler);
}

QToolButton *TFPRI::ToolButton(const QString &name) const
{
    return m_buttons.value(name);
}

void TFPRI::UpdateCommandStates()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (it.value()->property("alwaysDisabled").toBool())
            continue;
        if (const MenuCommand *command = FindMenuCommand(it.key()))
            it.value()->setEnabled(IsMenuCommandAvailable(*command));
    }
    for (const ToolButtonEntry &entry : MainToolBar()) {
        if (const MenuCommand *command = FindMenuCommand(entry.handler))
            m_buttons.value(entry.name)->setEnabled(IsMenuCommandAvailable(*command));
    }
}

void TFPRI::RefreshPanels()
{
    // The panel's clock runs: set once at the start, it showed the login
    // time an hour later.
    const QDateTime now = Clock::Now();
    const QString clock = now.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
                          + now.time().toString(QStringLiteral("HH:mm:ss"));
    if (DataHora->text() != clock)
        DataHora->setText(clock);
    const ApplicationState &state = AppState();
    if (USUARIO->text() != state.CurrentUserNick)
        USUARIO->setText(state.CurrentUserNick);
    if (Tela->text() != state.Tela) {
        Tela->setText(state.Tela);
        // The form key is read whole ("FBOL_GRCSU_C"): the panel grows to the
        // longest key shown so far and never shrinks back, so the panels
        // beside it do not jump at every form.
        const QMargins m = Tela->contentsMargins();
        const int needed = Tela->fontMetrics().horizontalAdvance(state.Tela) + m.left() + m.right()
                           + 2 * Tela->frameWidth() + 4;
        if (needed > Tela->minimumWidth())
            Tela->setFixedWidth(needed);
    }
}

void TFPRI::showHint(const QString &hint)
{
    BarraStatus->setText(kHintPrefix + hint);
}

bool TFPRI::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        showHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TFPRI::RunHandler(const QString &handler)
{
    if (handler == kUserSwitch) {
        SB_USR_TROClick();
    } else if (handler == kHelp) {
        Ajuda1Click();
    } else if (handler == kExit) {
        SB_SAIClick();
    } else if (handler == kBackups) {
        Backups1Click();
    } else if (const MenuCommand *command = FindMenuCommand(handler)) {
        RunMenuCommand(*command, this);
        RefreshPanels();
    }
}

void TFPRI::setVisible(bool visible)
{
    // The login runs before the window first appears, as part of showing it;
    // a failed login ends the program without the window ever being seen.
    if (visible && !m_loginRun) {
        m_loginRun = true;
        FormShow();
        if (m_programEnded)
            return;
    }
    QMainWindow::setVisible(visible);
}

void TFPRI::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    fitDateTimePanel();
    // The first show happens after the login, when the bar has its real width.
    if (!m_exitPlaced) {
        m_exitPlaced = true;
        placeExitButton();
    }
}

void TFPRI::fitDateTimePanel()
{
    // The panel keeps its 130 pixels unless the desktop's font needs more
    // for the whole date and time; the font is known once the window shows.
    const QString widest = QStringLiteral("00/00/0000 - 00:00:00");
    const QMargins margins = DataHora->contentsMargins();
    const int indent = DataHora->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    const int needed = DataHora->fontMetrics().horizontalAdvance(widest) + margins.left() + margins.right()
                       + 2 * DataHora->frameWidth() + 2 * indent;
    DataHora->setFixedWidth(qMax(130, needed));
}

void TFPRI::FormShow()
{
    ApplicationState &state = AppState();
    try {
        FDados->OpenParameters();
    } catch (const DbError &e) {
        // Nobody is logged in yet: going on would leave a window without a user.
        ShowError(e.message());
        state.AccessGranted = false;
        endProgram();
        return;
    }
    state.ReportLogoPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("PAR-LOGO.JPG"));
    state.DefaultFolderId = FDados->QPAR.Text(QStringLiteral("ID_PMV"));
    state.DefaultBillingTypeId = FDados->QPAR.Text(QStringLiteral("ID_TIP_COB"));
    placeExitButton();

    {
        TFEntrada login(this);
        login.exec();
    }
    if (!state.AccessGranted) {
        endProgram();
        return;
    }
    setWindowTitle(kApplicationTitle);
    QApplication::processEvents();
    state.Tela = QStringLiteral("FPRI");
    UpdateCommandStates();
    RefreshPanels();
}

void TFPRI::endProgram()
{
    m_programEnded = true;
    close();
    // Before the message loop runs (the first show) closing a hidden window
    // would not end it, so the quit is queued for the loop to pick up.
    if (m_quitsApplication)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TFPRI::SB_USR_TROClick()
{
    AppState().CurrentUserId.clear();
    AppState().CurrentUserIdCopy.clear();
    FormShow();
}

QString TFPRI::HelpFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ORBEX.chm"));
}

void TFPRI::Ajuda1Click()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFilePath()));
}

void TFPRI::SB_SAIClick()
{
    close();
}

void TFPRI::Backups1Click()
{
}

void TFPRI::closeEvent(QCloseEvent *event)
{
    if (!AppState().AccessGranted) {
        event->accept();
        return;
    }
    {
        TFSN question(this);
        question.exec();
    }
    RefreshPanels();
    if (AppState().ExitConfirmed)
        event->accept();
    else
        event->ignore();
}

void TFPRI::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        SB_SAIClick();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TFPRI::changeEvent(QEvent *event)
{
    // Back in front after a task form: the list query of the form that closed
    // must not be taken for the next one's.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FDados)
        FDados->QAUX_P.ClearSql();
    QMainWindow::changeEvent(event);
}
