#pragma once
// The posting search: credit and debit postings over ranges of folders,
// document types, counterparties, accounts, issue and due dates and billing
// types, optionally only those with a settlement inside a range of holders and
// cash compositions. The form reads its criteria into a PostingSearch, checks
// the ranges, runs the statement and sums the rows with PostingTotals.
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The nine ranges, in the order they are checked.
enum class PostingSearchRange {
    Folder,
    DocumentType,
    Register,
    Account,
    Issued,
    Due,
    BillingType,
    Holder,
    Composition,
};

struct PostingSearch {
    // Bounds as the edits hold them (codes padded, accounts as typed).
    QString folderFrom = QStringLiteral("000"), folderTo = QStringLiteral("999");
    QString documentTypeFrom = QStringLiteral("000"), documentTypeTo = QStringLiteral("999");
    QString registerFrom = QStringLiteral("000000"), registerTo = QStringLiteral("999999");
    QString accountFrom = QStringLiteral("00.00.00.00.000"), accountTo = QStringLiteral("99.99.99.99.999");
    QDate issuedFrom, issuedTo;
    QDate dueFrom, dueTo;
    QString billingTypeFrom = QStringLiteral("000"), billingTypeTo = QStringLiteral("999");
    // "Registros Baixados": only postings with a settlement whose holder and
    // cash composition lie inside both ranges.
    bool settledOnly = false;
    QString holderFrom = QStringLiteral("00000"), holderTo = QStringLiteral("99999");
    QString compositionFrom = QStringLiteral("000"), compositionTo = QStringLiteral("999");

    int type = 2;       // "Crédito", "Débito", "Todos"
    int accounting = 2; // "Não", "Sim", "Todos"
    int postings = 2;   // "Em Aberto", "Liquidados", "Todos"
    int order = 0;      // index into PostingSearchOrderItems()
    QString text;       // the search text as typed ("Vencimento": dd/mm/yyyy)
    bool anywhere = false; // "Qualquer" instead of "Inicio"
};

// The twelve items of "Ordenar Lista", and the column each orders and searches by.
const QStringList &PostingSearchOrderItems();
QString PostingSearchOrderColumn(int order);
inline constexpr int kPostingSearchDueDateOrder = 11;

// An account bound as compared with the stored 11-digit account numbers: the
// dots taken out, then zeros added on the right ("12.34" -> "12340000000").
QString PostingSearchAccountBound(const QString &typed);

// The first range whose lower bound lies above its upper bound (codes as
// numbers, accounts as text, dates as dates; holders and compositions only
// with settledOnly), and the message that refuses it.
std::optional<PostingSearchRange> InvertedPostingSearchRange(const PostingSearch &search);
QString PostingSearchRangeMessage(PostingSearchRange range);

// The select: the posting list's columns and joins, two blanks before "From".
QString PostingSearchSelect();
// The conditions after "Where 1=1 ", each ending in a blank.
QString PostingSearchConditions(const PostingSearch &search);
// The whole statement: select, conditions and, unless settledOnly, the order.
QString PostingSearchStatement(const PostingSearch &search);
