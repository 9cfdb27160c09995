#pragma once
// Single-value look-ups behind every code/name pair of the register forms, and
// the JPEG images kept for any record in table IMG (the report logo and card
// images of the parameters row, member photos, bank logos).
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>
#include <stdexcept>

// Column `valueColumn` of the row of `table` whose `keyColumn` equals `key`,
// as display text; empty when there is no such row. Runs on FDados->QPES and
// leaves it open. Table and column names are the caller's identifiers; the
// key goes in as a quoted literal. Throws DbError.
QString LookupField(const QString &keyColumn, const QString &valueColumn, const QString &table,
                    const QString &key);

// As LookupField, with `extraCondition` (SQL text such as
// " and (CID.ID_CID_EST = 'SP')", its values already quoted by the caller)
// added right after the key condition.
QString LookupFieldWhere(const QString &keyColumn, const QString &valueColumn, const QString &table,
                         const QString &key, const QString &extraCondition);

// A record image that could not be stored or read (unreadable file, a blob
// that is not an image).
class RecordImageError : public std::runtime_error {
public:
    explicit RecordImageError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The text callers pass as `fileName` when the user cleared the image.
inline const QString kDeleteImage = QStringLiteral("EXC");

// Stores the file `fileName` unchanged as the image of (`table`, `recordId`),
// replacing any previous one in a single statement; with "EXC" deletes the
// image; with any other name of a file that does not exist (an empty text
// when nothing changed) does nothing. Runs on FDados->QIMG's connection.
// Throws DbError, or RecordImageError when the file cannot be read.
void SaveRecordImage(const QString &table, const QString &recordId, const QString &fileName);

// The stored bytes of the image of (`table`, `recordId`), or nothing.
std::optional<QByteArray> LoadRecordImageData(const QString &table, const QString &recordId);

// The image of (`table`, `recordId`) decoded, or nothing when the record has
// none. Throws DbError, or RecordImageError when the stored bytes are not an
// image.
std::optional<QImage> LoadRecordImage(const QString &table, const QString &recordId);
