/*
 * Reads single values by key and stores, deletes and loads record images, all through the shared
 * queries of FDados. Look-ups go through one helper on QPES, while images use QIMG and the key
 * pair (TAB, ID_TAB). Each call reuses its query, so a result left open there by an earlier call
 * is lost. Loading has two layers: the raw bytes first, then their decoding.
 */
#include "record_lookup.h"

#include "app/data_module.h"
#include "common/db.h"
#include "common/sql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QString lookup(const QString &k, const QString &v, const QString &t, const QString &key, const QString &extra)
{
    DataQuery &q = FDados->QPES;
    q.Close();
    q.ClearSql();
    q.AddSql(QStringLiteral("Select ") + t + QLatin1Char('.') + k + QStringLiteral(", ") + t + QLatin1Char('.') + v
             + QStringLiteral(" From ") + t);
    q.AddSql(QStringLiteral("Where (") + t + QLatin1Char('.') + k + QStringLiteral(" = ") + SqlQuote(key)
             + QStringLiteral(")") + extra);
    q.Open();
    // The key column is selected beside the value for this test: a null key means no row matched.
    if (q.IsNull(k))
        return {};
    return q.Text(v);
}

QString imageWhere(const QString &table, const QString &recordId)
{
    return QStringLiteral("Where (TAB = ") + SqlQuote(table) + QStringLiteral(") and (ID_TAB = ")
           + SqlQuote(recordId) + QStringLiteral(")");
}
}

QString LookupField(const QString &keyColumn, const QString &valueColumn, const QString &table, const QString &key)
{
    return lookup(keyColumn, valueColumn, table, key, {});
}

QString LookupFieldWhere(const QString &keyColumn, const QString &valueColumn, const QString &table,
                         const QString &key, const QString &extraCondition)
{
    return lookup(keyColumn, valueColumn, table, key, extraCondition);
}

void SaveRecordImage(const QString &table, const QString &recordId, const QString &fileName)
{
    DataQuery &q = FDados->QIMG;
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        QFile file(fileName);
        // The file is opened and read before any SQL runs, so one that cannot be opened throws
        // with the stored image still in place.
        if (!file.open(QIODevice::ReadOnly))
            throw RecordImageError(QStringLiteral("Não foi possível ler o arquivo ") + fileName
                                   + QStringLiteral(": ") + file.errorString());
        const QByteArray bytes = file.readAll();
        q.Close();
        q.ClearSql();
        // One statement on the (TAB, ID_TAB) key: two stations saving the same
        // record's image at once end with one image, never two or none.
        const QString statement = QStringLiteral(
            "Insert Into IMG (TAB, ID_TAB, JPG) Values (:TAB, :ID_TAB, :JPG) On Duplicate Key Update JPG = Values(JPG)");
        q.AddSql(statement);
        ExecOnConnection(
            kMainConnection,
            [&](QSqlQuery &insert) {
                // A false return, from the prepare or the exec, reports the failure to
                // ExecOnConnection. The bytes are bound rather than quoted, so binary data never
                // enters the statement text.
                if (!insert.prepare(statement))
                    return false;
                insert.bindValue(QStringLiteral(":TAB"), table);
                insert.bindValue(QStringLiteral(":ID_TAB"), recordId);
                insert.bindValue(QStringLiteral(":JPG"), bytes);
                return insert.exec();
            },
            statement);
        return;
    }
    // Reached when `fileName` names no existing file; anything but the marker, such as empty text,
    // ends here without a statement.
    if (fileName == kDeleteImage)
        q.ExecSQL(QStringLiteral("Delete From IMG ") + imageWhere(table, recordId));
}

std::optional<QByteArray> LoadRecordImageData(const QString &table, const QString &recordId)
{
    DataQuery &q = FDados->QIMG;
    q.Open(QStringLiteral("Select * From IMG ") + imageWhere(table, recordId));
    // No row gives nullopt, whereas a row with an empty JPG gives an empty array, which
    // LoadRecordImage then refuses as an invalid image.
    if (q.IsNull(QStringLiteral("TAB")))
        return std::nullopt;
    return q.Value(QStringLiteral("JPG")).toByteArray();
}

std::optional<QImage> LoadRecordImage(const QString &table, const QString &recordId)
{
    const std::optional<QByteArray> bytes = LoadRecordImageData(table, recordId);
    if (!bytes)
        return std::nullopt;
    QImage image;
    // Files are stored unchanged whatever their extension, so bytes that are not JPEG get a second
    // try in which Qt detects the format itself.
    if (!image.loadFromData(*bytes, "JPG") && !image.loadFromData(*bytes))
        throw RecordImageError(QStringLiteral("Imagem inválida gravada para ") + table + QStringLiteral(" ")
                               + recordId + QStringLiteral("."));
    return image;
}
