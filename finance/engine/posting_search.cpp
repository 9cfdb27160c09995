/*
 * Builds the SQL of the detailed posting search and finds the first range whose start lies after
 * its end. PostingSearchStatement joins the columns and tables shared with the postings' list to
 * the text from PostingSearchConditions, then adds the order. One index, s.order, chooses both the
 * column sorted by and the column the typed text is looked for in. The conditions do not check
 * their ranges, and SQL's "between" matches nothing when the bounds are reversed, so
 * InvertedPostingSearchRange has to be asked beforehand.
 */
#include "finance/engine/posting_search.h"

#include "common/sql.h"
#include "common/text_utils.h"
#include "finance/engine/posting_list.h"

namespace {

// Account bounds are filled up to this many places, so that they compare place by place as text.
constexpr int kAccountDigits = 11;

QString Between(const QString &column, const QString &from, const QString &to)
{
    // Both ends are included. The bounds must arrive as finished SQL literals, and the closing
    // space lets the next condition follow directly.
    return QStringLiteral("and (") + column + QStringLiteral(" between ") + from + QStringLiteral(" and ") + to
           + QStringLiteral(") ");
}

QString CodesBetween(const QString &column, const QString &from, const QString &to)
{
    return Between(column, SqlQuote(from), SqlQuote(to));
}

bool CodesInverted(const QString &from, const QString &to)
{
    // Compared as numbers: "9" to "10" is in order, though as text it would not be. Text that is
    // not a number, an empty one included, counts as 0.
    return from.trimmed().toLongLong() > to.trimmed().toLongLong();
}

} // namespace

const QStringList &PostingSearchOrderItems()
{
    // An item's position is its order index, so this list must stay in step with the columns in
    // PostingSearchOrderColumn and with kPostingSearchDueDateOrder.
    static const QStringList items = {
        QStringLiteral("Código"),         QStringLiteral("Pasta de Movimentação"),
        QStringLiteral("Cadastro Geral"), QStringLiteral("Plano de Contas"),
        QStringLiteral("Tipo de Documentos"), QStringLiteral("Tipo de Cobrança"),
        QStringLiteral("Nº Documento"),   QStringLiteral("Histórico"),
        QStringLiteral("Nosso Número"),   QStringLiteral("Código de Barras"),
        QStringLiteral("Valor"),          QStringLiteral("Vencimento"),
    };
    return items;
}

QString PostingSearchOrderColumn(int order)
{
    static const QStringList columns = {
        QStringLiteral("LAN.ID_LAN"), QStringLiteral("PMV.NOM"),     QStringLiteral("CADGER.NOM"),
        QStringLiteral("PLC.DES"),    QStringLiteral("TIP_DOC.DES"), QStringLiteral("TIP_COB.DES"),
        QStringLiteral("LAN.DOC"),    QStringLiteral("LAN.HIS"),     QStringLiteral("LAN.NN"),
        QStringLiteral("LAN.CB"),     QStringLiteral("LAN.VLR"),     QStringLiteral("LAN.DAT_V"),
    };
    // An index outside the list, such as -1, falls back to LAN.ID_LAN.
    return columns.value(order, columns.first());
}

QString PostingSearchAccountBound(const QString &typed)
{
    // The dots go before the padding: padded first, "12.34" would lose two
    // of its places and pass "12340000000" by.
    QString digits = typed.trimmed();
    digits.remove(QLatin1Char('.'));
    return PadZerosRight(kAccountDigits, digits);
}

std::optional<PostingSearchRange> InvertedPostingSearchRange(const PostingSearch &s)
{
    // The checks stop at the first inverted range, so their order decides which one is reported
    // when several are wrong.
    if (CodesInverted(s.folderFrom, s.folderTo))
        return PostingSearchRange::Folder;
    if (CodesInverted(s.documentTypeFrom, s.documentTypeTo))
        return PostingSearchRange::DocumentType;
    if (CodesInverted(s.registerFrom, s.registerTo))
        return PostingSearchRange::Register;
    // Up to eleven digits, both bounds have the same length and text order equals numeric order.
    // "1.2" to "1.10" becomes 12000000000 to 11000000000 and is refused.
    if (PostingSearchAccountBound(s.accountFrom) > PostingSearchAccountBound(s.accountTo))
        return PostingSearchRange::Account;
    if (s.issuedTo < s.issuedFrom)
        return PostingSearchRange::Issued;
    if (s.dueTo < s.dueFrom)
        return PostingSearchRange::Due;
    if (CodesInverted(s.billingTypeFrom, s.billingTypeTo))
        return PostingSearchRange::BillingType;
    // Holder and composition are used only in the settlement condition, so without settledOnly
    // their values must not refuse a search.
    if (s.settledOnly && CodesInverted(s.holderFrom, s.holderTo))
        return PostingSearchRange::Holder;
    if (s.settledOnly && CodesInverted(s.compositionFrom, s.compositionTo))
        return PostingSearchRange::Composition;
    return std::nullopt;
}

QString PostingSearchRangeMessage(PostingSearchRange range)
{
    QString subject;
    // There is no default case: a new range needs its own subject here, or its message would begin
    // with none.
    switch (range) {
    case PostingSearchRange::Folder:
        subject = QStringLiteral("Código da Pasta de Movimentação");
        break;
    case PostingSearchRange::DocumentType:
        subject = QStringLiteral("Código do Tipo de Documento");
        break;
    case PostingSearchRange::Register:
        subject = QStringLiteral("Código do Cadastro Geral");
        break;
    case PostingSearchRange::Account:
        subject = QStringLiteral("Código do Plano de Contas");
        break;
    case PostingSearchRange::Issued:
        subject = QStringLiteral("Data de Emissão");
        break;
    case PostingSearchRange::Due:
        subject = QStringLiteral("Data de Vencimento");
        break;
    case PostingSearchRange::BillingType:
        subject = QStringLiteral("Código do Tipo de Cobrança");
        break;
    case PostingSearchRange::Holder:
        subject = QStringLiteral("Código do Portador");
        break;
    case PostingSearchRange::Composition:
        subject = QStringLiteral("Código da Composição de Caixa");
        break;
    }
    return subject + QStringLiteral(" inicial maior que a final! Favor verificar.");
}

QString PostingSearchSelect()
{
    // The joins end in a space, so "Where" can be added directly.
    return kPostingListColumns + QStringLiteral("  ") + kPostingListFrom;
}

QString PostingSearchConditions(const PostingSearch &s)
{
    QString c;
    c += CodesBetween(QStringLiteral("LAN.ID_PMV"), s.folderFrom, s.folderTo);
    c += CodesBetween(QStringLiteral("LAN.ID_TIP_DOC"), s.documentTypeFrom, s.documentTypeTo);
    c += CodesBetween(QStringLiteral("LAN.ID_CADGER"), s.registerFrom, s.registerTo);
    // Tests the account's own number in the joined PLC row, not the posting's ID_PLC, with the
    // same padded bounds the inversion check compares.
    c += CodesBetween(QStringLiteral("PLC.CNT"), PostingSearchAccountBound(s.accountFrom),
                      PostingSearchAccountBound(s.accountTo));
    c += Between(QStringLiteral("LAN.DAT_E"), SqlDate(s.issuedFrom), SqlDate(s.issuedTo));
    c += Between(QStringLiteral("LAN.DAT_V"), SqlDate(s.dueFrom), SqlDate(s.dueTo));
    c += CodesBetween(QStringLiteral("LAN.ID_TIP_COB"), s.billingTypeFrom, s.billingTypeTo);

    // In type, accounting and postings alike, a value other than 0 or 1 adds no condition and so
    // leaves that field unrestricted.
    if (s.type == 0)
        c += QStringLiteral("and (LAN.TIP = 'C') ");
    else if (s.type == 1)
        c += QStringLiteral("and (LAN.TIP = 'D') ");
    if (s.accounting == 0)
        c += QStringLiteral("and (LAN.CTB = 'Não') ");
    else if (s.accounting == 1)
        c += QStringLiteral("and (LAN.CTB = 'Sim') ");
    // These are the same tests as the Open and Settled filters in PostingListConditions.
    if (s.postings == 0)
        c += QStringLiteral(" and (LAN.SLD > '0') ");
    else if (s.postings == 1)
        c += QStringLiteral(" and (LAN.VLR <> LAN.SLD) ");

    // Both ranges stand inside one Exists, so a single settlement has to match holder and
    // composition together. Two settlements that each match only one of them do not bring the
    // posting in.
    if (s.settledOnly)
        // One row per posting however many of its settlements match.
        c += QStringLiteral("and (Exists (Select 1 From LAN_BX Where (LAN_BX.ID_LAN = LAN.ID_LAN) ")
             + CodesBetween(QStringLiteral("LAN_BX.ID_POR"), s.holderFrom, s.holderTo)
             + CodesBetween(QStringLiteral("LAN_BX.ID_CCX"), s.compositionFrom, s.compositionTo)
             + QStringLiteral(")) ");

    if (!s.text.isEmpty()) {
        // For columns other than the due date, "ana" gives LIKE 'ana%', or '%ana%' with anywhere
        // set. The text is first made a literal pattern and then escaped for the quoted string;
        // the search's own "%" are added outside both steps, so they still work as wildcards.
        const QString column = PostingSearchOrderColumn(s.order);
        if (s.order == kPostingSearchDueDateOrder) {
            // Only a whole, real date looks for a due date.
            const QDate due = QDate::fromString(s.text, QStringLiteral("dd/MM/yyyy"));
            // Text such as "12/05" or "31/02/2011" gives no valid date and adds no condition, so
            // the search runs on the other criteria alone.
            if (due.isValid())
                c += QStringLiteral("and (") + column + QStringLiteral(" = ") + SqlDate(due) + QStringLiteral(") ");
        } else {
            // Quotes and wildcards typed are looked for as typed.
            c += QStringLiteral("and (") + column + QStringLiteral(" LIKE '")
                 + (s.anywhere ? QStringLiteral("%") : QString()) + SqlEscape(SqlLikeLiteral(s.text))
                 + QStringLiteral("%') ");
        }
    }
    return c;
}

QString PostingSearchStatement(const PostingSearch &s)
{
    QString sql = PostingSearchSelect() + QStringLiteral("Where 1=1 ") + PostingSearchConditions(s);
    // With settledOnly the statement ends after its conditions, and SQL then promises no row
    // order; a caller that depends on one must add it.
    if (!s.settledOnly)
        sql += QStringLiteral("Order by ") + PostingSearchOrderColumn(s.order);
    return sql;
}
