// The posting search's statement, piece by piece, its nine range checks in
// order, and the account bounds compared without their dots.
#include "finance/engine/posting_search.h"

#include <QtTest>

// Checks the search as text only, with no database: a PostingSearch goes in, and SQL pieces, an
// account bound or an inverted range come out. Day() gives the neutral search that the tests alter
// field by field, and kRanges holds the conditions that search produces. The statement is compared
// literally, blanks included. The metatype declaration lets a PostingSearch be a column of a
// test's data table.
Q_DECLARE_METATYPE(PostingSearch)

namespace {

// Only the dates are set; the other fields keep the defaults of the struct, which show up as the
// full ranges in kRanges. Using one day for all four dates gives ranges that are equal and
// therefore not inverted.
PostingSearch Day()
{
    PostingSearch s;
    s.issuedFrom = s.issuedTo = s.dueFrom = s.dueTo = QDate(2024, 3, 15);
    return s;
}

// These seven ranges are written even when nothing was narrowed, each followed by one blank. The
// account bounds are eleven characters without dots, the form PostingSearchAccountBound() returns.
const QString kRanges = QStringLiteral(
    "and (LAN.ID_PMV between '000' and '999') and (LAN.ID_TIP_DOC between '000' and '999') "
    "and (LAN.ID_CADGER between '000000' and '999999') and (PLC.CNT between '00000000000' and '99999999999') "
    "and (LAN.DAT_E between '2024-03-15' and '2024-03-15') and (LAN.DAT_V between '2024-03-15' and '2024-03-15') "
    "and (LAN.ID_TIP_COB between '000' and '999') ");

} // namespace

class TestPostingSearch : public QObject {
    Q_OBJECT
private slots:
    void defaultStatement();
    void conditions_data();
    void conditions();
    void orderClauses();
    void accountBounds_data();
    void accountBounds();
    void rangeChecks_data();
    void rangeChecks();
};

void TestPostingSearch::defaultStatement()
{
    // "Where 1=1" lets each condition that follows start with "and", whichever of them are
    // present.
    QCOMPARE(PostingSearchStatement(Day()),
             QStringLiteral("Select LAN.*, PMV.NOM as PMVNOM, CADGER.NOM as CADGERNOM, PLC.DES as PLCNOM, TIP_DOC.DES "
                            "as TIP_DOCNOM, TIP_COB.DES as TIP_COBNOM  From LAN INNER JOIN PMV ON LAN.ID_PMV = "
                            "PMV.ID_PMV INNER JOIN CADGER ON LAN.ID_CADGER = CADGER.ID_CADGER INNER JOIN PLC ON "
                            "LAN.ID_PLC = PLC.ID_PLC INNER JOIN TIP_DOC ON LAN.ID_TIP_DOC = TIP_DOC.ID_TIP_DOC INNER "
                            "JOIN TIP_COB ON LAN.ID_TIP_COB = TIP_COB.ID_TIP_COB Where 1=1 ")
                 + kRanges + QStringLiteral("Order by LAN.ID_LAN"));
}

void TestPostingSearch::conditions_data()
{
    QTest::addColumn<PostingSearch>("search");
    QTest::addColumn<QString>("after"); // what follows the seven ranges
    // One variable serves all the rows. Assigning Day() starts afresh; where that is missing, the
    // row builds on the fields of the one before it.
    PostingSearch s = Day();
    s.folderFrom = QStringLiteral("002");
    s.folderTo = QStringLiteral("005");
    // The change lies inside the seven ranges, so nothing follows them; conditions() adjusts its
    // copy of kRanges for this row.
    QTest::newRow("folder range") << s << QString();
    s = Day();
    s.type = 0;
    QTest::newRow("credits") << s << "and (LAN.TIP = 'C') ";
    s.type = 1;
    s.accounting = 0;
    QTest::newRow("debits, not accounting") << s << "and (LAN.TIP = 'D') and (LAN.CTB = 'Não') ";
    s = Day();
    s.accounting = 1;
    s.postings = 0;
    // The accounting condition ends with a blank and the balance condition starts with one, hence
    // the two blanks between them.
    QTest::newRow("accounting, open") << s << "and (LAN.CTB = 'Sim')  and (LAN.SLD > '0') ";
    s = Day();
    s.postings = 1;
    // Settled here means that the balance differs from the amount, so a posting of 100 with 60
    // still open is matched as well.
    QTest::newRow("settled") << s << " and (LAN.VLR <> LAN.SLD) ";
    s = Day();
    // The order also chooses the column that the typed text is compared with: 7 is LAN.HIS, both
    // here and in orderClauses().
    s.order = 7;
    s.text = QStringLiteral("abc");
    QTest::newRow("history from the start") << s << "and (LAN.HIS LIKE 'abc%') ";
    s.anywhere = true;
    QTest::newRow("history anywhere") << s << "and (LAN.HIS LIKE '%abc%') ";
    s = Day();
    s.order = 2;
    s.text = QStringLiteral("O'BRIEN 50%_");
    // Typed wildcards are searched as plain characters. The SQL text holds two backslashes before
    // % and _, the server's string parsing leaves one, and LIKE then takes the character
    // literally. Only the last % is a real wildcard.
    QTest::newRow("quote and wildcards as typed") << s << "and (CADGER.NOM LIKE 'O\\'BRIEN 50\\\\%\\\\_%') ";
    s = Day();
    s.order = 10;
    s.text = QStringLiteral("12");
    // The amount is matched as text from its start, so 12 finds both 12.00 and 1234.56.
    QTest::newRow("value") << s << "and (LAN.VLR LIKE '12%') ";
    s = Day();
    s.order = kPostingSearchDueDateOrder;
    s.text = QStringLiteral("31/01/2024");
    // For the due date the text is turned from day/month/year into the SQL form and compared for
    // equality, not with LIKE.
    QTest::newRow("whole due date") << s << "and (LAN.DAT_V = '2024-01-31') ";
    s.text = QStringLiteral("31/01/20");
    // A date still being typed adds no condition, and neither does a day that does not exist such
    // as 31 February, so the search simply ignores the text.
    QTest::newRow("due date not whole") << s << QString();
    s.text = QStringLiteral("31/02/2024");
    QTest::newRow("no such day") << s << QString();
    s = Day();
    // The holder and composition ranges appear only with settledOnly, inside an Exists on LAN_BX.
    // Each is narrowed on one side here, so the other bound shows its default: '00002' to '99999'
    // and '000' to '001'.
    s.settledOnly = true;
    s.holderFrom = QStringLiteral("00002");
    s.compositionTo = QStringLiteral("001");
    s.postings = 1;
    QTest::newRow("settled records")
        << s
        << " and (LAN.VLR <> LAN.SLD) and (Exists (Select 1 From LAN_BX Where (LAN_BX.ID_LAN = LAN.ID_LAN) and "
           "(LAN_BX.ID_POR between '00002' and '99999') and (LAN_BX.ID_CCX between '000' and '001') )) ";
}

void TestPostingSearch::conditions()
{
    QFETCH(PostingSearch, search);
    QFETCH(QString, after);
    QString ranges = kRanges;
    // The pattern includes the next column's name because '000' and '999' occurs in three of the
    // ranges; without it the document and billing types would be replaced too.
    if (search.folderFrom != QLatin1String("000"))
        ranges.replace(QStringLiteral("'000' and '999') and (LAN.ID_TIP_DOC"),
                       QStringLiteral("'002' and '005') and (LAN.ID_TIP_DOC"));
    QCOMPARE(PostingSearchConditions(search), ranges + after);
    const QString statement = PostingSearchStatement(search);
    // Comparing both sides as booleans covers the two cases in one line: the statement must end
    // with the order when settledOnly is off, and must not when it is on.
    QCOMPARE(statement.endsWith(after + QStringLiteral("Order by ") + PostingSearchOrderColumn(search.order)),
             !search.settledOnly);
    // No order at all once the settlements are asked for.
    QCOMPARE(statement.contains(QStringLiteral("Order by")), !search.settledOnly);
}

void TestPostingSearch::orderClauses()
{
    // The position in this list is the value of PostingSearch::order, so new columns must keep the
    // same place here and in PostingSearchOrderItems().
    const QStringList expected = {"LAN.ID_LAN", "PMV.NOM",     "CADGER.NOM", "PLC.DES", "TIP_DOC.DES", "TIP_COB.DES",
                                  "LAN.DOC",    "LAN.HIS",     "LAN.NN",     "LAN.CB",  "LAN.VLR",     "LAN.DAT_V"};
    QCOMPARE(PostingSearchOrderItems().size(), expected.size());
    QCOMPARE(PostingSearchOrderItems().last(), QStringLiteral("Vencimento"));
    for (int i = 0; i < expected.size(); ++i) {
        PostingSearch s = Day();
        s.order = i;
        QVERIFY(PostingSearchStatement(s).endsWith(QStringLiteral("Order by ") + expected[i]));
    }
}

void TestPostingSearch::accountBounds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("bound");
    QTest::newRow("initial lower") << "00.00.00.00.000" << "00000000000";
    QTest::newRow("initial upper") << "99.99.99.99.999" << "99999999999";
    // The dots go before the zeros are added: 12.34 becomes 1234 and then 12340000000. Padding to
    // eleven first and removing the dot afterwards would leave only ten characters.
    QTest::newRow("short, dots first") << "12.34" << "12340000000";
    QTest::newRow("digits") << "1234" << "12340000000";
    // Characters other than dots are kept, so a bound is not necessarily a number.
    QTest::newRow("letters stay") << "AB" << "AB000000000";
}

void TestPostingSearch::accountBounds()
{
    QFETCH(QString, typed);
    QFETCH(QString, bound);
    QCOMPARE(PostingSearchAccountBound(typed), bound);
}

void TestPostingSearch::rangeChecks_data()
{
    QTest::addColumn<PostingSearch>("search");
    QTest::addColumn<int>("range"); // -1: none
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << Day() << -1 << QString();
    PostingSearch s = Day();
    s.folderFrom = QStringLiteral("010");
    s.folderTo = QStringLiteral("9");
    // 10 is greater than 9 as a number, while as text "010" sorts before "9" and the inverted
    // range would go unnoticed.
    QTest::newRow("folder as numbers") << s << int(PostingSearchRange::Folder)
                                       << "Código da Pasta de Movimentação inicial maior que a final! Favor verificar.";
    // Equal bounds are a valid range, so the folder passes now. Document type and register are
    // both inverted, and only the first of them is reported.
    s.folderTo = QStringLiteral("010");
    s.documentTypeFrom = QStringLiteral("002");
    s.documentTypeTo = QStringLiteral("001");
    s.registerFrom = QStringLiteral("000002");
    s.registerTo = QStringLiteral("000001");
    QTest::newRow("first failing wins") << s << int(PostingSearchRange::DocumentType)
                                        << "Código do Tipo de Documento inicial maior que a final! Favor verificar.";
    s = Day();
    s.registerFrom = QStringLiteral("000002");
    s.registerTo = QStringLiteral("000001");
    QTest::newRow("register") << s << int(PostingSearchRange::Register)
                              << "Código do Cadastro Geral inicial maior que a final! Favor verificar.";
    s = Day();
    s.accountFrom = QStringLiteral("2");
    s.accountTo = QStringLiteral("12.34");
    // Accounts are compared in their padded form: "2" becomes 20000000000, which is above
    // 12340000000, although 2 is the smaller number as typed.
    QTest::newRow("account as text") << s << int(PostingSearchRange::Account)
                                     << "Código do Plano de Contas inicial maior que a final! Favor verificar.";
    s.accountFrom = QStringLiteral("12.34");
    s.accountTo = QStringLiteral("1234");
    // With and without the dot both bounds become 12340000000, so the range is not inverted.
    QTest::newRow("equal accounts") << s << -1 << QString();
    s = Day();
    s.issuedFrom = QDate(2024, 3, 16);
    QTest::newRow("issue dates") << s << int(PostingSearchRange::Issued)
                                 << "Data de Emissão inicial maior que a final! Favor verificar.";
    s = Day();
    s.dueTo = QDate(2024, 3, 14);
    QTest::newRow("due dates") << s << int(PostingSearchRange::Due)
                               << "Data de Vencimento inicial maior que a final! Favor verificar.";
    s = Day();
    s.billingTypeFrom = QStringLiteral("5");
    s.billingTypeTo = QStringLiteral("004");
    QTest::newRow("billing type") << s << int(PostingSearchRange::BillingType)
                                  << "Código do Tipo de Cobrança inicial maior que a final! Favor verificar.";
    s = Day();
    s.holderFrom = QStringLiteral("00002");
    s.holderTo = QStringLiteral("00001");
    s.compositionFrom = QStringLiteral("002");
    s.compositionTo = QStringLiteral("001");
    // Both ranges are inverted here but do not count while settledOnly is off, since the statement
    // does not use them then.
    QTest::newRow("holders without settled records") << s << -1 << QString();
    s.settledOnly = true;
    QTest::newRow("holder") << s << int(PostingSearchRange::Holder)
                            << "Código do Portador inicial maior que a final! Favor verificar.";
    // Making the holder's bounds equal uncovers the composition range, which was inverted all
    // along but is checked after the holder.
    s.holderTo = QStringLiteral("00002");
    QTest::newRow("composition") << s << int(PostingSearchRange::Composition)
                                 << "Código da Composição de Caixa inicial maior que a final! Favor verificar.";
}

void TestPostingSearch::rangeChecks()
{
    QFETCH(PostingSearch, search);
    QFETCH(int, range);
    QFETCH(QString, message);
    const std::optional<PostingSearchRange> found = InvertedPostingSearchRange(search);
    // An empty optional means that no range is inverted; it maps to the -1 of the data rows, and
    // the message is compared only when a range was found.
    QCOMPARE(found ? int(*found) : -1, range);
    if (found)
        QCOMPARE(PostingSearchRangeMessage(*found), message);
}

QTEST_APPLESS_MAIN(TestPostingSearch)
#include "tst_posting_search.moc"
