#pragma once
// Bank return files (CNAB 240, banks 104 and 756): the reader turns a file's
// bytes into its headers, T/U pairs, trailer and every problem with its line
// number, without a database; the poster settles one pair at a time through
// the settlement service and keeps the log rows the return form shows and
// saves. Each file is read whole before anything of it is posted, so a cut
// or unknown file posts nothing.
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
    QString text;        // "Linha 7: segmento T sem segmento U"
};

struct ReturnFileRead {
    QList<ReturnHeader> headers;
    QList<ReturnPairLines> pairs;
    QList<ReturnProblem> problems;
    int lineCount = 0;   // blank lines at the end not counted
    bool trailerFound = false;
    int trailerCount = -1;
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
};

struct ReturnFileResult {
    enum class Outcome { Posted, AlreadyProcessed, Incomplete, HolderNotFound };
    Outcome outcome = Outcome::Posted;
    QList<QStringList> rows; // file row first, 11 cells each
    int tSegments = 0;
    int posted = 0;
    Amount value, paid, deductions, additions, fee, net;
};

inline const QString kHolderNotFoundMessage = QStringLiteral("Não foi possível localizar Cedente!");
inline const QString kIncompleteFileMessage = QStringLiteral("Arquivo incompleto! Nenhum registro foi baixado.");
inline const QString kNoFileMessage = QStringLiteral("Nenhum arquivo selecionado!");

// Reads `bytes` (file `path`) whole, then posts its pairs, one transaction each.
ReturnFileResult PostReturnFile(const QString &path, const QByteArray &bytes, const ReturnRunSettings &settings,
                                const QSqlDatabase &db = MainDb());

// The log of a run: files separated by two empty rows, the first from row 1.
void AppendReturnFileRows(QList<QStringList> &log, const ReturnFileResult &file);
