/*
 * Gathers the data of a settlement receipt, lays it out as text 40 characters wide, and writes the
 * bytes to a printer port or a file. ReadSettlementReceipt fills the document, payer and
 * settlement fields; the union's data, the label and the printing time have to be set before
 * TextReceiptBytes is called. That function puts two equal copies into one Windows-1252 block,
 * which WriteReceiptOutput can send. ReadFolderLetterhead stands apart and composes the heading
 * lines of a folder.
 */
#include "receipts.h"

#include "common/output_folder.h"
#include "ledger/engine/billing_document.h"
#include "ledger/engine/settlements.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

const QString kDashes = QString(40, QLatin1Char('-'));
const QString kCutLine = QStringLiteral("-  -  -  -  -  -  -  -  -  -  -  -  -  -");

// The query must already stand on a row. Null becomes empty text, so callers need to test only for
// emptiness.
QString Text(const QSqlQuery &q, const char *column)
{
    const QVariant v = q.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

ReceiptUnion ReadReceiptUnion(const QSqlDatabase &db)
{
    // Without a parameter row '000' all three texts stay empty. The left join keeps both names
    // when the folder row is missing, and only the CNPJ is then empty.
    ReceiptUnion u;
    QSqlQuery q = RunSql(QStringLiteral("Select PAR.SIN1, PAR.SIN_ABREV, PMV.CNPJ From PAR LEFT JOIN PMV ON "
                                        "PAR.ID_PMV = PMV.ID_PMV Where (PAR.COD = '000')"),
                         db);
    if (q.next()) {
        u.name = Text(q, "SIN1");
        u.shortName = Text(q, "SIN_ABREV");
        u.cnpj = Text(q, "CNPJ");
    }
    return u;
}

std::optional<Settlement> ReadReceiptSettlement(const QString &documentKey, const QString &settlementKey,
                                                const QSqlDatabase &db)
{
    if (documentKey.trimmed().isEmpty() || settlementKey.trimmed().isEmpty())
        return std::nullopt;
    std::optional<Settlement> s = ReadSettlement(settlementKey.trimmed(), db);
    // The settlement is looked up by its own key alone, so this test keeps a receipt from showing
    // a settlement that belongs to another document. Both keys are trimmed so that padding does
    // not make them differ.
    if (!s || s->documentKey.trimmed() != documentKey.trimmed())
        return std::nullopt;
    return s;
}

std::optional<TextReceipt> ReadSettlementReceipt(const QString &documentKey, const QString &settlementKey,
                                                 const QString &payerTable, const QString &payerKeyColumn,
                                                 const QString &payerNameColumn, const QSqlDatabase &db)
{
    const std::optional<BillingDocument> doc = ReadBillingDocument(documentKey, db);
    if (!doc)
        return std::nullopt;
    const std::optional<Settlement> s = ReadReceiptSettlement(doc->key, settlementKey, db);
    if (!s)
        return std::nullopt;
    TextReceipt r;
    r.payerCode = doc->payerId;
    r.settlementKey = s->key;
    r.settlementDate = s->date;
    r.received = s->net;
    QSqlQuery payer = RunSql(QStringLiteral("Select ") + payerNameColumn + QStringLiteral(" From ") + payerTable
                                 + QStringLiteral(" Where (") + payerKeyColumn + QStringLiteral(" = ")
                                 + SqlQuote(doc->payerId) + QStringLiteral(")"),
                             db);
    // A payer that is not found does not stop the receipt: it is returned with the code and an
    // empty name.
    if (payer.next())
        r.payerName = payer.value(0).toString().trimmed();
    return r;
}

QString CentredIn40(const QString &text)
{
    const QString t = text.left(40);
    // Cutting to 40 first keeps this from going negative. An odd remainder falls to the right: a
    // text of 11 characters gets 14 spaces before it and 15 after.
    const int left = int(40 - t.size()) / 2;
    return (QString(left, QLatin1Char(' ')) + t).leftJustified(40, QLatin1Char(' '));
}

QString FormatCnpj(const QString &digits)
{
    // Only a bare number of 14 characters is punctuated: "11222333000144" becomes
    // "11.222.333/0001-44". An already punctuated or incomplete one is returned as it came.
    if (digits.size() != 14)
        return digits;
    return digits.mid(0, 2) + QLatin1Char('.') + digits.mid(2, 3) + QLatin1Char('.') + digits.mid(5, 3)
           + QLatin1Char('/') + digits.mid(8, 4) + QLatin1Char('-') + digits.mid(12, 2);
}

QString FormatCpf(const QString &digits)
{
    // As with the CNPJ, but for 11 characters: "11122233344" becomes "111.222.333-44".
    if (digits.size() != 11)
        return digits;
    return digits.mid(0, 3) + QLatin1Char('.') + digits.mid(3, 3) + QLatin1Char('.') + digits.mid(6, 3)
           + QLatin1Char('-') + digits.mid(9, 2);
}

QStringList TextReceiptCopy(const TextReceipt &r)
{
    QStringList lines;
    lines << QStringLiteral("    <<< COMPROVANTE DE PAGAMENTO >>>    ") << kDashes << CentredIn40(r.union_.name)
          << CentredIn40(QStringLiteral("CNPJ: ") + FormatCnpj(r.union_.cnpj)) << kDashes
          << QString(8, QLatin1Char(' ')) + r.printedAt.date().toString(QStringLiteral("dd/MM/yyyy"))
                 + QStringLiteral("  -  ") + r.printedAt.time().toString(QStringLiteral("HH:mm:ss"))
          << r.receiptLabel + r.settlementKey << QString();
    // The codes are compared as text. An empty code or "00000" is not greater and prints no name
    // line, which makes the copy one line shorter; "00001" prints it.
    if (r.payerCode.trimmed() > QLatin1String("00000"))
        lines << r.payerName.left(40);
    lines << QStringLiteral("Data Baixa....: ") + r.settlementDate.toString(QStringLiteral("dd/MM/yyyy"))
          << QStringLiteral("Valor Recebido: ") + r.received.toText() << QString() << QString()
          << QString(10, QLatin1Char(' ')) + QString(20, QLatin1Char('_'))
          << QString(14, QLatin1Char(' ')) + r.union_.shortName;
    return lines;
}

QByteArray TextReceiptBytes(const TextReceipt &r)
{
    // The copy is built once and used twice, so both halves agree to the last character.
    const QStringList copy = TextReceiptCopy(r);
    QStringList lines = copy;
    lines << QString() << QString() << kCutLine << QString() << QString();
    lines += copy;
    for (int i = 0; i < 9; ++i)
        lines << QString();
    return ToWin1252Lines(lines);
}

FolderLetterhead ReadFolderLetterhead(const QString &folderId, const QSqlDatabase &db)
{
    FolderLetterhead h;
    // A folder without a city still heads its receipts: the address line
    // and the place-and-date line go without the city.
    QSqlQuery q = RunSql(QStringLiteral("Select PMV.*, CID.NOM as CIDNOM, CID.EST as CIDEST From PMV Left Join CID "
                                        "on (PMV.ID_CID = CID.ID_CID) Where (PMV.ID_PMV = ")
                             + SqlQuote(folderId) + QStringLiteral(")"),
                         db);
    if (!q.next())
        return h;
    h.name = Text(q, "NOM");
    const QString document = Text(q, "CNPJ");
    // Any type other than "Jurídica", an empty one included, is labelled CPF. A number of the
    // wrong length is still shown, only without punctuation, and without a number the line stays
    // empty.
    if (Text(q, "TIP") == u"Jurídica" && !document.isEmpty())
        h.documentLine = QStringLiteral("CNPJ  ") + FormatCnpj(document);
    else if (!document.isEmpty())
        h.documentLine = QStringLiteral("CPF  ") + FormatCpf(document);
    const QString cep = Text(q, "CEP");
    h.cityName = Text(q, "CIDNOM");
    // The label and hyphen are added only to a code that exists, otherwise a bare "CEP: -" would
    // appear. "12345678" gives "CEP: 12345-678".
    const QString postalCode = cep.isEmpty() ? QString() : QStringLiteral("CEP: ") + cep.left(5) + QLatin1Char('-') + cep.mid(5, 3);
    h.addressLine = JoinParts({{{}, Text(q, "LGR")},
                               {QStringLiteral(", "), Text(q, "NUM")},
                               {QStringLiteral(" - "), Text(q, "CMP")},
                               {QStringLiteral(", "), Text(q, "BAI")},
                               {QStringLiteral("  -  "), postalCode},
                               {QStringLiteral("  -  "), JoinParts({{{}, h.cityName}, {QStringLiteral(" / "), Text(q, "CIDEST")}})}});
    const QString phones = JoinParts({{{}, FormatPhone(Text(q, "TEL"))}, {QStringLiteral("  -  "), FormatPhone(Text(q, "FAX"))}});
    const QString email = Text(q, "EMAIL");
    // Each label depends on its own value, so a folder without phones shows no "TELEFONES: "
    // before the e-mail.
    h.contactLine = JoinParts({{{}, phones.isEmpty() ? QString() : QStringLiteral("TELEFONES: ") + phones},
                               {QStringLiteral("  -  "), email.isEmpty() ? QString() : QStringLiteral("E-MAIL: ") + email}});
    return h;
}

ReceiptOutputResult WriteReceiptOutput(const QString &output, const QByteArray &bytes)
{
    ReceiptOutputResult result;
    const QString name = output.trimmed();
    if (name.isEmpty()) {
        result.error = QStringLiteral("Endereço da Impressora de Recibo não informado nos Parâmetros do Sistema!");
        return result;
    }
    const QFileInfo info(name);
    // A printer port is written in place; a file is replaced whole, so a
    // failed write never leaves half a receipt in it.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile device(name);
        // A short write counts as a failure too, since part of the receipt would be missing.
        if (!device.open(QIODevice::WriteOnly) || device.write(bytes) != bytes.size()) {
            result.error = QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2")
                               .arg(QDir::toNativeSeparators(name), device.errorString());
            return result;
        }
        // The file field stays empty here, which lets the caller tell a receipt sent to a port
        // from one saved in a file.
        result.ok = true;
        return result;
    }
    // Names that do not exist yet and names of folders also come here, and the outcome is taken
    // over from WriteFileWhole.
    const OutputFileResult written = WriteFileWhole(name, bytes);
    result.ok = written.ok;
    result.error = written.error;
    if (written.ok)
        result.file = QFileInfo(name).absoluteFilePath();
    return result;
}

QString ReceiptFileWrittenText(const QString &file)
{
    const QFileInfo info(file);
    // Both texts are filled in by one arg call, so a "%2" within the file name is not taken for a
    // placeholder.
    return QStringLiteral("Recibo gravado no arquivo \"%1\" da pasta:\n%2")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}
