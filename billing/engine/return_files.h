#pragma once
// Bank return files (CNAB 240, banks 104 and 756), in three steps: the reader
// (return_files.cpp) turns a file's bytes into its headers, T/U pairs,
// trailer and every problem with its line number, without a database; the
// poster (return_file_posting.cpp) settles one title at a time through the
// settlement service; the rows (return_file_rows.cpp) are what the return
// form shows and saves. Each file is read whole before anything of it is
// posted, so a cut file or one of a bank the program does not read posts
// nothing.
#include "common/amount.h"
#include "common/db.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Every T and U line is this long. A shorter one (its trailing blanks lost on
// the way) is read as if padded with blanks when it reaches the last column
// of every field read from it: the fee [199,15] of a T segment, the credit
// date [146,8] of a U segment. A pair with a line cut before that, or longer
// than this, is refused rather than read with its missing fields as 0.
inline constexpr int kReturnLineLength = 240;
inline constexpr int kReturnTLastColumn = 213;
inline constexpr int kReturnULastColumn = 153;

// [start, length], 1-based; a line too short for it reads as empty.
QString ReturnField(const QString &line, int start, int length);
// Splits on CRLF, LF and CR alike; bytes are read as Windows-1252.
QStringList ReturnFileLines(const QByteArray &bytes);

struct ReturnHeader {
    int line = 0;        // 1-based
    QString bank;        // "104" or "756"
    QString agreement;   // 104: [37,11]
    QString agreementPart; // 104: [34,5]
    QString agreement6;  // 104: [59,6]
    QString agency;      // 756: [54,4]
};

struct ReturnPairLines {
    int header = -1;     // index into ReturnFileRead::headers
    int tLine = 0, uLine = 0;
    QString t, u;
};

struct ReturnProblem {
    int header = -1;
    int line = 0;
    QString text;        // "Linha 7: segmento T sem segmento U", "Linha 7: tamanho inválido (120 caracteres)"
    QString t;           // the T segment of the refused title, as read (empty for a U without T)
};

struct ReturnFileRead {
    QList<ReturnHeader> headers;
    QList<ReturnPairLines> pairs;
    QList<ReturnProblem> problems;
    int lineCount = 0;   // blank lines at the end not counted
    bool trailerFound = false;
    int trailerCount = -1;
    // The bank of the first file header of a bank the program does not read.
    QString unknownBank;
    bool complete() const { return trailerFound && trailerCount == lineCount; }
};

ReturnFileRead ReadReturnFile(const QByteArray &bytes);

// The header's billing-type queries in the order they are tried.
QStringList ReturnHeaderQueries(const ReturnHeader &header);

// One pair's values as its billing layout reads them.
struct ReturnPairValues {
    QString slipKey, ourNumber;
    QDate dueDate, paymentDate, creditDate;
    bool paymentDateValid = false;
    Amount value, fee, additions, deductions, paid, net;
    QString invalidField; // "[18,15]" of the first money field that is no amount
};
ReturnPairValues ReadReturnPair(const QString &t, const QString &u, const QString &layout);
// What names the title in a T segment under its billing layout: the slip key,
// or for layout 1 our number (the key at [185,6] may name another slip).
// Empty when the line ends before it does (a cut line may still hold it).
QString ReturnTitleKey(const QString &t, const QString &layout);

inline const QStringList kReturnLogHeadings = {
    QStringLiteral("Controle"),  QStringLiteral("Data Vcto"),  QStringLiteral("Valor"),
    QStringLiteral("Data Rcto"), QStringLiteral("Data Crédito"), QStringLiteral("Valor Pgto"),
    QStringLiteral("Descontos"), QStringLiteral("Acréscimos"), QStringLiteral("Tar./Custas"),
    QStringLiteral("Valor Crédito"), QStringLiteral("Status")};

// "yyyymmdd - hhmmss.log"
QString ReturnLogFileName(const QDateTime &at);
// Every row (headings first) with each cell followed by ";", Windows-1252, CRLF.
QByteArray ReturnLogBytes(const QStringList &headings, const QList<QStringList> &rows);

// SHA-256 of the bytes, lower-case hex: the key of COB_RET_ARQ.
QString ReturnFileHash(const QByteArray &bytes);
struct ProcessedReturnFile {
    QString fileName, userId;
    QDateTime at;
};
std::optional<ProcessedReturnFile> FindProcessedReturnFile(const QString &hash, const QSqlDatabase &db = MainDb());
QString AlreadyProcessedQuestion(const ProcessedReturnFile &p);

struct ReturnRunSettings {
    QString userId;
    QString cashComposition; // PAR.ID_CCX
    // Asked when the file was read before; false (the default answer) skips it.
    std::function<bool(const ProcessedReturnFile &)> processAgain;
    std::function<void(const QString &)> status;
    // Each grid row as soon as it is made (a title's as soon as the title is
    // handled), so that a run the server cuts short still shows what it did.
    std::function<void(const QStringList &)> row;
};

struct ReturnFileResult {
    enum class Outcome {
        Posted,
        AlreadyProcessed,
        Incomplete,
        UnknownBank,    // `message`
        HolderNotFound,
        Interrupted,    // the database failed mid-file: `message` is its text; the last row says where
    };
    Outcome outcome = Outcome::Posted;
    QString message;
    QList<QStringList> rows; // file row first, 11 cells each
    int tSegments = 0;
    int posted = 0;
    int refused = 0;         // lines refused as read (a cut line, a T without its U, a value that is no amount...)
    Amount value, paid, deductions, additions, fee, net; // of the settled titles
    // Titles read whole and left open: no slip, another holder's, nothing
    // paid, or a settlement the server refused; and the net the bank
    // credited for them.
    int notSettled = 0;
    Amount notSettledNet;
};

inline const QString kHolderNotFoundMessage = QStringLiteral("Não foi possível localizar Cedente!");
inline const QString kIncompleteFileMessage = QStringLiteral("Arquivo incompleto! Nenhum registro foi baixado.");
inline const QString kNoFileMessage = QStringLiteral("Nenhum arquivo selecionado!");
// "Banco 999 não é tratado por este programa. Nenhum registro foi baixado."
QString UnknownBankMessage(const QString &bank);

// --- posting a title ---------------------------------------------------------

// The billing types a file header names, the first one giving the layout and
// the holder.
struct ReturnHolder {
    bool found = false;
    QString layout, holderId;
    QSet<QString> typeIds;
    // Layouts "1" to "4"; the pairs under any other are skipped.
    bool readable() const;
};
// Throws DbError.
ReturnHolder FindReturnHolder(const ReturnHeader &header, const QSqlDatabase &db = MainDb());

// What became of one T/U pair.
struct ReturnTitle {
    enum class Status {
        Settled,
        NotFound,
        AlreadySettled,
        OtherHolder,
        InvalidAmount,      // `detail`: the field, "[93,15]"
        NoPayment,
        InvalidPaymentDate,
        NotRecorded,        // `detail`: the settlement service's refusal (may be empty)
    };
    Status status = Status::NotFound;
    int line = 0;              // of the T segment
    ReturnPairValues values;   // the slip key is the document's once it was found
    QString detail;
};
// Looks the document up and settles it in its own unit of work (the
// document row locked, its settlements looked for under that lock). Throws
// DbError when the database fails in a way that stops the file: a
// statement outside the settlement, or the server gone for good.
ReturnTitle PostReturnTitle(const ReturnPairValues &values, int line, const ReturnHolder &holder,
                            const ReturnRunSettings &settings, const QSqlDatabase &db = MainDb());

// --- the grid's rows ---------------------------------------------------------

QStringList ReturnFileRow(const QString &path);
QStringList ReturnHeaderRow(const ReturnHolder &holder);
QStringList ReturnErrorRow(const QString &status);  // "ERRO" and `status`
QStringList ReturnProblemRow(const QString &text, const QString &titleKey = {});
QString ReturnTitleStatus(const ReturnTitle &title); // "Baixado", "Não Baixado - Sem valor pago"...
QStringList ReturnTitleRow(const ReturnTitle &title);
QStringList ReturnTotalsRow(const ReturnFileResult &file);
// The status line once a file was read to its end: "Arquivo processado com
// SUCESSO!" only when a title was settled and no line was refused nor title
// left open; otherwise how many lines were refused, how many titles settled
// and how many left open, each count with the net the bank credited for it.
QString ReturnFileEndStatus(const ReturnFileResult &file);
// "Leitura interrompida na linha N: <motivo>"
QStringList ReturnInterruptionRow(int line, const DbError &failure);
// The title whose settlement went unanswered when the server went away: its
// row, saying that it may have been settled and that reading the file again
// shows whether it was.
QStringList ReturnUnconfirmedTitleRow(int line, const ReturnPairValues &values);
// Two empty rows before a file's rows, when the log already holds a file.
QList<QStringList> ReturnFileGap(const QList<QStringList> &log);

// Reads `bytes` (file `path`) whole, then posts its pairs, one transaction
// each. A database failure mid-file ends it with the rows made so far and an
// interruption row (outcome Interrupted); nothing of it is thrown.
ReturnFileResult PostReturnFile(const QString &path, const QByteArray &bytes, const ReturnRunSettings &settings,
                                const QSqlDatabase &db = MainDb());

// The log of a run: files separated by two empty rows, the first from row 1.
void AppendReturnFileRows(QList<QStringList> &log, const ReturnFileResult &file);
