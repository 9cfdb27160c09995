/*
 * Gathers the texts of one receipt or voucher in successive reads on the same connection.
 * ReadPostingReceipt fetches the posting with its account first, because the counterparty and the
 * folder are looked up by keys held in that row. The posting's type chooses the wording, and small
 * helpers format the amount and the document number. When the posting is not found the reading
 * stops there, with found still false.
 */
#include "finance/engine/posting_receipt.h"

#include "common/amount.h"
#include "finance/engine/posting_list.h"
#include "common/sql.h"
#include "common/text_utils.h"

#include <QSqlQuery>

namespace {

// A receipt "em aberto" states what is still open; once nothing is (settled,
// or overpaid), the posting's amount.
Amount ReceiptAmount(const Amount &amount, const Amount &openBalance)
{
    // With an amount of 100,00, an open balance of 60,00 gives 60,00, while a balance of 0,00 or
    // -5,00 gives 100,00.
    return openBalance.cents() > 0 ? openBalance : amount;
}

} // namespace

QString CounterpartyDocumentText(const QString &type, const QString &digits)
{
    const QString d = digits.trimmed();
    if (d.isEmpty())
        return {};
    // The type must match this text exactly; any other, an empty one included, takes the CPF form.
    if (type == u"Jurídica")
        return QStringLiteral("  -  CNPJ  ") + FormatCnpj(d);
    return QStringLiteral("  -  CPF  ") + FormatCpf(d);
}

QString AmountWithWords(const Amount &amount)
{
    // The figures keep a minus sign; only the words drop it.
    const QString shown = FormatMoney(0, amount.toText());
    // An overpaid posting's balance is below zero: its words are those of
    // the amount without the sign, never a failed receipt.
    return shown + QStringLiteral(" ( ") + NumberToWordsBRL(FormatMoney(0, amount.abs().toText()))
           + QStringLiteral(")");
}

PostingReceiptTexts ReadPostingReceipt(const QString &postingKey, const QSqlDatabase &db)
{
    PostingReceiptTexts t;
    t.postingKey = postingKey;
    QSqlQuery posting = RunSql(QStringLiteral("Select LAN.*, PLC.DES as PLCDES From LAN, PLC Where (LAN.ID_PLC = "
                                              "PLC.ID_PLC) and (LAN.ID_LAN = ")
                                   + SqlQuote(postingKey) + QStringLiteral(")"),
                               db);
    // The select joins the account, so a posting whose account row is missing also ends here, with
    // nothing but its key filled in.
    if (!posting.next())
        return t;
    t.found = true;
    auto money = [&posting](const QString &column) { return PostingAmount(posting.value(column)); };
    t.amount = AmountWithWords(ReceiptAmount(money(QStringLiteral("VLR")), money(QStringLiteral("SLD"))));
    const QDate dueDate = posting.value(QStringLiteral("DAT_V")).toDate();
    t.account = FieldText(posting, QStringLiteral("PLCDES"));
    t.description = FieldText(posting, QStringLiteral("HIS"));
    // Any type other than "C" gets the payment wording and the "D" before the number.
    const bool credit = FieldText(posting, QStringLiteral("TIP")) == u"C";
    t.caption = credit ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento");
    t.counterpartyCaption = credit ? QStringLiteral("Recebido de:") : QStringLiteral("Pago a:");
    t.title = (credit ? QStringLiteral("R E C E B I M E N T O     Nº     C")
                      : QStringLiteral("P A G A M E N T O     Nº     D"))
              + postingKey;
    const QString counterpartyKey = FieldText(posting, QStringLiteral("ID_CADGER"));
    const QString folderKey = FieldText(posting, QStringLiteral("ID_PMV"));

    QSqlQuery counterparty = RunSql(QStringLiteral("Select CADGER.NOM, CADGER.CNPJ, CADGER.TIP From CADGER Where "
                                                   "(CADGER.ID_CADGER = ")
                                        + SqlQuote(counterpartyKey) + QStringLiteral(")"),
                                    db);
    // The fields are read by position: 0 the name, 1 the digits, 2 the type. Changing the order of
    // the select's columns means changing these numbers too.
    if (counterparty.next()) {
        t.counterparty = FieldText(counterparty, 0);
        t.counterpartyDocument = CounterpartyDocumentText(FieldText(counterparty, 2), FieldText(counterparty, 1));
    }
    // Must come before placeAndDate, which takes its city from here and stays empty when the
    // letterhead has neither city nor name.
    t.letterhead = ReadFolderLetterhead(folderKey, db);
    // Without its folder the receipt has no city either.
    if (!t.letterhead.cityName.isEmpty() || !t.letterhead.name.isEmpty())
        t.placeAndDate = PlaceAndDateBR(t.letterhead.cityName, dueDate);
    return t;
}
