#pragma once
// The monthly billing run: the listed pre-billing templates become member
// slips of one batch, in list order. Each template billed is one unit of work
// (its key, the repricing of its charge lines, its codes and its slip), so a
// run that stops keeps the slips of the templates finished and nothing half
// written; a template already billed for the due date can be skipped.
#include "common/amount.h"
#include "common/db.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

struct BillingRunSettings {
    int month = 1;               // 1..12, of the due dates
    QString yearText;            // as typed: four digits, 2000 or later
    bool duplicateCheck = true;  // skip a template already billed for the due date
    bool reprice = false;        // reprice health-plan lines by the member's age
    QDate ageReference;          // the date ages are counted on
    QString batchMessage;        // appended to every slip's payer message
    QStringList templateKeys;    // the listed templates, in list order
};

// What the run tells its window as it goes.
struct BillingRunHooks {
    // The checks passed: the run is about to take the first template.
    std::function<void()> started;
    // A template in hand: the status text and the progress position (1-based).
    std::function<void(const QString &status, int position)> status;
    // A line for the run's memo.
    std::function<void(const QString &line)> memo;
    // Asked before each template: false stops before it (the user cancelled).
    std::function<bool()> goOn;
    // Inside a template's unit of work, before its slip is written.
    std::function<void(const QString &templateKey)> beforeSlip;
};

struct BillingRunResult {
    enum class Outcome {
        Finished, // every listed template done, or cancelled between two
        Refused,  // stopped by the checks before anything was written
        Stopped,  // stopped at a template: the slips before it stay
    };
    Outcome outcome = Outcome::Finished;
    QString message;       // why it was refused or stopped
    bool registerFull = false; // stopped because no slip key is left after "999999"
    QString batch;         // the key of the first slip written; empty when none
    int written = 0;       // slips written
    // Templates passed over by the duplicate check: billed for the month
    // before the run, or by another station while it ran.
    int alreadyBilled = 0;
    // Slips the run wrote (counted in `written`) whose commit went
    // unanswered and that another station deleted before the run looked
    // them up: their keys.
    QStringList deletedSince;
    // The last template billed and its member; empty when none was.
    QString lastTemplate;
    QString lastMember;
};

// The run; checks first that a template is listed, that the year is valid and
// that the billing type of every listed template is active and complete, and
// writes nothing otherwise.
// A database failure stops it with the server's message. The checks and
// lookups read on `db`; the templates' units of work run on a connection the
// run opens for itself on the same database (BatchConnection), or on `db`
// when the server takes no further session.
BillingRunResult RunPreBilling(const BillingRunSettings &settings, const BillingRunHooks &hooks,
                               const QSqlDatabase &db = MainDb());

// "Lote [ 000120 ]  Concluído em 15/03/2025 - 10:00:00"; a run that wrote
// nothing (an empty batch) made no lot: "Nenhum lote gerado  -  Concluído em ...".
QString BatchFinishedLine(const QString &batch, const QDateTime &at);
// "Lote [ 000120 ]  Interrompido em 15/03/2025 - 10:00:00 - 2 boleto(s) gravado(s)";
// with no slip written, "Nenhum lote gerado  -  Interrompido em ... - nenhum boleto gravado".
QString BatchInterruptedLine(const QString &batch, int written, const QDateTime &at);
// What a run stopped by the database (the server gone, a refusal) tells
// after the server's text: what it stored, the last template billed, the
// first one still to bill and how to go on without billing anyone twice.
// `nextUnconfirmed`: that template's commit went unanswered, and its slip
// may be stored. Slips deleted since by another station are named.
QString BillingRunStoppedText(const BillingRunResult &result, const QString &nextTemplate,
                              bool nextUnconfirmed = false);
inline const QString kInvalidRunYearMessage = QStringLiteral("Ano inválido! Favor verificar.");
// Refusals of a run with nothing to bill: a list not searched yet (or searched
// to nothing), and one holding only the placeholder member's templates.
inline const QString kNoTemplateListedMessage =
    QStringLiteral("Nenhuma Pré-Cobrança listada! Nenhum boleto foi gerado. Pesquise as Pré-Cobranças a cobrar.");
inline const QString kNoBillableTemplateMessage =
    QStringLiteral("Nenhuma das Pré-Cobranças listadas pode ser cobrada! Nenhum boleto foi gerado.");
// The end of a run that went through its list and wrote no slip: every
// template was billed already for the month, or the run was cancelled first.
inline const QString kNothingBilledMessage =
    QStringLiteral("Nenhum boleto foi gerado: as Pré-Cobranças listadas já estavam lançadas em cobrança no mês.");
inline const QString kCancelledBeforeAnySlipMessage =
    QStringLiteral("Geração cancelada! Nenhum boleto foi gerado.");
