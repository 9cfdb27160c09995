/*
 * Runs the posting of the chosen bank return files from start to end. FormResize gets the paths,
 * prepares a settings object whose callbacks feed the status line and the log grid, and hands the
 * bytes of one file at a time to PostReturnFile. The outcome decides between going on and ending
 * the loop; both ways lead to the final flush and save of the log.
 */
#include "return_file_form.h"

#include "app/file_chooser.h"
#include "billing/engine/return_files.h"
#include "common/app_state.h"
#include "common/widgets/message_service.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {
const QString kReturnFileFormName = QStringLiteral("FRET");
}

TFRET::TFRET(QWidget *parent)
    : ReturnLogForm(QStringLiteral("L O G     T R A T A M E N T O     D E     R E T O R N O"), kReturnLogHeadings,
                    {50, 70, 65, 70, 70, 65, 65, 65, 65, 65, 400}, parent)
{
    setObjectName(QStringLiteral("TFRET"));
    setWindowFlag(Qt::Tool);
    LimparLista();
}

QStringList TFRET::ChooseReturnFiles()
{
    TFPATH chooser(this);
    chooser.SetTag(1);
    chooser.exec();
    if (AppState().SelectedFileCount > 0)
        return chooser.ListedFilePaths();
    // A cancelled chooser gives a list holding one empty path, not an empty list, so the loop in
    // FormResize still runs once and warns.
    return {AppState().SelectedFilePath};
}

void TFRET::ShowLogRow(const QStringList &row)
{
    Log->Append({row});
}

void TFRET::FormResize()
{
    const QStringList paths = ChooseReturnFiles();
    ReturnRunSettings settings;
    settings.userId = AppState().CurrentUserId;
    // Read before the first file: on a database error nothing has been posted yet, and the method
    // ends without saving a log.
    try {
        QSqlQuery par = RunSql(QStringLiteral("Select ID_CCX From PAR"));
        if (par.next())
            settings.cashComposition = par.value(0).toString();
    } catch (const DbError &e) {
        ShowError(e.message());
        return;
    }
    settings.processAgain = [](const ProcessedReturnFile &p) {
        return AskYesNo(AlreadyProcessedQuestion(p), kAtencao, true);
    };
    settings.status = [this](const QString &text) {
        SetStatus(text);
        // The run does not return to the event loop between titles, so events are pumped here to
        // keep the window painting.
        QApplication::processEvents();
    };
    settings.row = [this](const QStringList &row) { ShowLogRow(row); };
    for (const QString &path : paths) {
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            ShowWarning(kNoFileMessage);
            continue;
        }
        SetStatus(QStringLiteral("Iniciando arquivo: \"") + path + QStringLiteral("\""));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ShowWarning(kNoFileMessage);
            continue;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        Log->Append(ReturnFileGap(Log->Rows()));
        const ReturnFileResult result = PostReturnFile(path, bytes, settings);
        QApplication::processEvents();
        // Left as it was, the status line would still announce a file that
        // was never read.
        if (result.outcome == ReturnFileResult::Outcome::AlreadyProcessed)
            SetStatus(QStringLiteral("Arquivo não processado novamente: \"") + path + QStringLiteral("\""));
        if (result.outcome == ReturnFileResult::Outcome::Incomplete)
            ShowWarning(kIncompleteFileMessage);
        if (result.outcome == ReturnFileResult::Outcome::UnknownBank) {
            SetStatus(result.message);
            ShowWarning(result.message);
        }
        // Ends the loop with break rather than return, so the log of the files already handled is
        // still saved.
        if (result.outcome == ReturnFileResult::Outcome::HolderNotFound) {
            SetStatus(kHolderNotFoundMessage);
            ShowWarning(kHolderNotFoundMessage);
            break;
        }
        if (result.outcome == ReturnFileResult::Outcome::Interrupted) {
            // The server is gone: the later files wait for the next run.
            SetStatus(result.rows.last().value(10));
            // Rows held back by the 100 ms limit reach the grid before the error box opens.
            Log->Flush();
            ShowError(result.message);
            break;
        }
    }
    Log->Flush();
    // Empty when the save failed, since SaveLog returns no path then.
    m_savedLog = SaveLog();
    AppState().Tela = kReturnFileFormName;
}
