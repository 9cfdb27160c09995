#pragma once
// Which account items the pre-billing templates charge: an item put into the
// first empty charge line of every template of a status and billing type
// that lacks it, or taken out of the first line carrying it, each run as one
// unit of work; and the operators' usage files, whose every line charges a
// member's templates what he used, one unit of work per line, with a log.
#include "common/amount.h"
#include "common/db.h"

#include <QString>
#include <QStringList>
#include <functional>

struct AccountAdjustment {
    QString status;      // "Ativo" or "Inativo"
    QString account;     // the item
    QString billingType; // the templates' billing type
    Amount amount;       // "Incluir" without a file: the amount put in
    // Progress: `done` of `total` templates; `afterUpdate` runs inside the unit
    // of work after each template's update (tests inject failures there).
    std::function<void(int done, int total)> progress;
    std::function<void(const QString &key)> afterUpdate;
};

// "Incluir" without a file: templates changed. Throws DbError (nothing changed).
int IncludeAccount(const AccountAdjustment &a, const QSqlDatabase &db = MainDb());
// "Excluir": templates changed. Throws DbError (nothing changed).
int ExcludeAccount(const AccountAdjustment &a, const QSqlDatabase &db = MainDb());
// Why an "Incluir" or "Excluir" changed no template, in one line.
QString NoTemplateChangedMessage(const AccountAdjustment &a, bool include);

struct UsageImport {
    AccountAdjustment target;
    int layout = 0;          // 0..5 of UsageFileLayouts()
    QString path;            // the usage file
    QString accountName;     // for the log's header
    QString billingTypeName;
    std::function<void(const QString &status)> status; // the running text per line
};

struct UsageImportResult {
    bool read = false;   // false: the file could not be read, nothing written
    // The closing text, or why it stopped: "Arquivo importado com sucesso!
    // ..." only when every data line reached a template; otherwise how many
    // lines were imported and how many not, or why nothing was.
    QString message;
    int count = 0;       // data lines + 1, as reported
    Amount total;        // amounts charged
    QStringList log;     // the log's lines
    // A database failure stopped it after the lines before: `message` says
    // where, what was imported before and that the rest was not; `failure`
    // why.
    bool stopped = false;
    QString failure;
    // No data line fits the chosen layout: nothing was imported, `message`
    // says so and the log holds each line's refusal.
    bool noLineRead = false;
    int imported = 0;    // data lines charged to at least one template
    int notImported = 0; // data lines refused, or that found no template to take them
    // Every data line reached a template (a file without data lines did not).
    bool complete() const { return read && !stopped && imported > 0 && notImported == 0; }
};

// Imports the usage file, each data line in its own unit of work; the log's
// lines come back for the caller to write.
UsageImportResult ImportUsageFile(const UsageImport &import, const QSqlDatabase &db = MainDb());
// "Não foi possível ler o arquivo \"path\"!"
QString UnreadableUsageFileMessage(const QString &path);
// "Arquivo importado com sucesso! 4 / 123,45"
QString UsageImportedMessage(int count, const Amount &total);
// "Nenhuma linha do arquivo pôde ser lida no layout \"<layout>\"! Nenhum registro foi importado."
QString NoUsageLineReadMessage(const QString &layout);
// The closing text of an import that was not complete, naming the log the
// caller wrote (its folder included); `logPath` empty: no log was written.
QString UsageTextWithLog(const QString &message, const QString &logPath);
