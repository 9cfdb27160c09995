/*
 * Runs a database copy on a worker thread and shows its progress in a modal window. A press of the
 * button builds the connection settings, a new feed and a new result, and the worker passes them
 * to RunImport. The worker touches no widget: it writes to the feed, which a timer empties into
 * the label and the two text boxes. When the thread finishes, the window's thread drains the feed
 * once more, reports by the result's status and emits runFinished(). A non-null m_worker is what
 * marks a run as under way, and the guards on starting and closing test it.
 */
#include "database_import_form.h"

#include "app/data_module.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"
#include "db_import/engine/import_feed.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QThread>
#include <QVBoxLayout>

using namespace DbImport;

namespace {
// The run log keeps its latest lines only: a large table logs a line per row.
constexpr int kLogLinesShown = 3000;
// Milliseconds between two readings of the feed, so the window trails the worker by about a tenth
// of a second.
constexpr int kRefreshMs = 100;
}

TFAUTASS::TFAUTASS(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_result(std::make_shared<ImportResult>())
{
    setObjectName(QStringLiteral("FAUTASS"));
    setWindowTitle(QStringLiteral("Importar Banco de Dados"));
    setModal(true);
    // The width is the text boxes' 620 plus the layout's 6 on either side: 632. A change to one
    // needs the others changed too.
    setFixedSize(632, 450);

    auto *labelServer = new QLabel(QStringLiteral("IP Servidor:"), this);
    EditSERVIDOR = new QLineEdit(this);
    EditSERVIDOR->setObjectName(QStringLiteral("EditSERVIDOR"));
    EditSERVIDOR->setFixedWidth(150);
    labelServer->setBuddy(EditSERVIDOR);
    auto *labelDatabase = new QLabel(QStringLiteral("Banco de Dados:"), this);
    EditDADOS = new QLineEdit(this);
    EditDADOS->setObjectName(QStringLiteral("EditDADOS"));
    EditDADOS->setFixedWidth(150);
    labelDatabase->setBuddy(EditDADOS);
    B_ATUBD = new QPushButton(QStringLiteral("Atualizar Banco de Dados"), this);
    B_ATUBD->setObjectName(QStringLiteral("B_ATUBD"));
    // In a dialog a push button is auto-default, so Enter in either edit would start an import.
    B_ATUBD->setAutoDefault(false);

    LabelPROGRESSO = new QLabel(this);
    LabelPROGRESSO->setObjectName(QStringLiteral("LabelPROGRESSO"));

    MOBS = new QPlainTextEdit(this);
    MOBS->setObjectName(QStringLiteral("MOBS"));
    MOBS->setFixedSize(620, 161);
    MOBS->setReadOnly(true);
    MOBS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MOBS->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MOBS->setMaximumBlockCount(kLogLinesShown);

    MSQL = new QPlainTextEdit(this);
    MSQL->setObjectName(QStringLiteral("MSQL"));
    MSQL->setFixedSize(620, 195);
    MSQL->setReadOnly(true);
    MSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    MSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MSQL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Each label above its edit, so the row keeps the button whole.
    auto *top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(2);
    top->addWidget(labelServer, 0, 0);
    top->addWidget(EditSERVIDOR, 1, 0);
    top->addWidget(labelDatabase, 0, 1);
    top->addWidget(EditDADOS, 1, 1);
    top->addWidget(B_ATUBD, 1, 2);
    // The empty fourth column takes the spare width, which keeps the edits and the button together
    // at the left.
    top->setColumnStretch(3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addWidget(LabelPROGRESSO);
    layout->addWidget(MOBS);
    layout->addWidget(MSQL);

    setTabOrder(EditSERVIDOR, EditDADOS);
    setTabOrder(EditDADOS, B_ATUBD);
    setTabOrder(B_ATUBD, MOBS);
    setTabOrder(MOBS, MSQL);

    connect(B_ATUBD, &QPushButton::clicked, this, [this] { B_ATUBDClick(); });
    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, [this] { showNews(); });

    FormCreate();
}

TFAUTASS::~TFAUTASS()
{
    // The window cannot be closed during a run; should it be destroyed all the
    // same (the program ending), the copy is let finish first.
    if (m_worker) {
        // Destroying a QThread that still runs aborts the program, so this blocks until the copy
        // ends. finishRun() will not run any more, hence the delete here.
        m_worker->wait();
        delete m_worker;
    }
}

void TFAUTASS::FormCreate()
{
    EditSERVIDOR->clear();
    EditDADOS->clear();
}

void TFAUTASS::B_ATUBDClick()
{
    if (m_worker)
        return;
    MSQL->clear();
    MOBS->clear();
    LabelPROGRESSO->clear();
    // Each press connects anew, to what the edits hold now.
    const ConnectionSettings source = SourceSettings(EditSERVIDOR->text(), EditDADOS->text());
    // Our database as the program reaches it (its port and encryption
    // included); the worker opens a connection of its own with these
    // settings and never touches the program's queries.
    const ConnectionSettings target = ConnectionSettingsOf(kMainConnection);

    // The same limit as the log box's. The thread's function holds its own shared pointers to the
    // feed and the result, so both outlive it whatever the window does with its members.
    m_feed = std::make_shared<ImportFeed>(kLogLinesShown);
    m_result = std::make_shared<ImportResult>();
    auto feed = m_feed;
    auto result = m_result;
    m_worker = QThread::create([source, target, feed, result] { *result = RunImport(source, target, *feed); });
    m_worker->setObjectName(QStringLiteral("ImportacaoBD"));
    // With the window as context the call is queued to its thread, so finishRun() may touch
    // widgets and reads the result only after the worker wrote it.
    connect(m_worker, &QThread::finished, this, [this] { finishRun(); });
    B_ATUBD->setEnabled(false);
    m_refresh.start();
    m_worker->start();
}

void TFAUTASS::showNews()
{
    if (!m_feed)
        return;
    const ImportFeed::News news = m_feed->take();
    if (news.place > 0)
        LabelPROGRESSO->setText(QStringLiteral("%1 de %2 - %3: %4 registros")
                                    .arg(news.place)
                                    .arg(ImportTables().size())
                                    .arg(news.table)
                                    .arg(news.rows));
    // Clearing comes before appending, otherwise the lines that arrived with the clear would be
    // wiped too.
    if (news.logCleared)
        MOBS->clear();
    if (!news.logLines.isEmpty())
        MOBS->appendPlainText(news.logLines.join(QLatin1Char('\n')));
    if (news.statementChanged)
        MSQL->setPlainText(news.statement);
}

void TFAUTASS::finishRun()
{
    m_refresh.stop();
    // Shows what the worker reported after the last tick; it must come before the feed is dropped
    // below.
    showNews();
    m_worker->deleteLater();
    m_worker = nullptr;
    m_feed.reset();
    const ImportResult &result = *m_result;
    switch (result.status) {
    case ImportStatus::Completed:
        // The run may have brought a new parameters row.
        if (FDados) {
            FDados->OpenParameters();
            AppState().DefaultFolderId = FDados->QPAR.Text(QStringLiteral("ID_PMV"));
            AppState().DefaultBillingTypeId = FDados->QPAR.Text(QStringLiteral("ID_TIP_COB"));
        }
        MOBS->appendPlainText(ImportSummary(result).join(QLatin1Char('\n')));
        ShowInformation(kImportCompletedMessage);
        break;
    case ImportStatus::SourceConnectionFailed:
    case ImportStatus::TargetConnectionFailed:
        // A failed connection ends the run before anything is logged, so its detail is added here.
        // A failed table's detail already went to the log through the sink.
        MOBS->appendPlainText(result.detail);
        ShowWarning(kSourceConnectionMessage);
        break;
    case ImportStatus::TableFailed:
        ShowWarning(result.failedTable->errorMessage());
        break;
    case ImportStatus::TableUnconfirmed:
        // Neither the failure nor the success of the table: only what is known.
        ShowWarning(TableUnconfirmedText(*result.failedTable));
        break;
    }
    B_ATUBD->setEnabled(true);
    emit runFinished();
}

void TFAUTASS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimizing;
    // only a show by the program fits the window.
    if (!event->spontaneous())
        FitToScreen(this, size());
}

void TFAUTASS::closeEvent(QCloseEvent *event)
{
    if (m_worker) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFAUTASS::reject()
{
    // Esc reaches reject() without a close event, so the guard in closeEvent() alone would let it
    // hide the window during a run.
    if (m_worker)
        return;
    QDialog::reject();
}
