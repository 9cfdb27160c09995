// The "&Baixas" page acts on the row the clerk sees, over member slips,
// company slips, GRCSU guides and credit and debit postings, while another
// station works on the same records: a settlement undone there (its number
// then taken by another record's settlement), altered there, or its record
// deleted or replaced by another record under the same number. "Desfazer
// Baixa", "Baixar" and "Gravar Baixa", the double click on a settlement and
// its save, the receipt and "Alterar" each refuse such a row, and "Gravar
// Baixa" a record whose open balance moved since the entry opened on it
// (a settlement undone or recorded there): the clerk is
// told what happened, nothing is written or logged, and the page, its
// settlements and "Saldo em Aberto" are read again as stored. An alteration
// given up on a record that left the list keeps the page on that record.
#include "billing/member_slip_form.h"
#include "common/report/report_document.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "settlement_page_fixture.h"
#include "support/gui_helpers.h"

#include <QLabel>

using namespace SettlementPageFixture;

namespace {

const QString kFirst = QStringLiteral("000001");
const QString kSecond = QStringLiteral("000002");

// The other owner a record's number may be given to: a member, a company
// or a counterparty, and how the page names it.
QString OtherOwner(Book b)
{
    if (IsPosting(b))
        return QStringLiteral("000002");
    return QStringLiteral("00002");
}

QString OtherOwnerName(Book b)
{
    switch (b) {
    case Book::MemberSlip:
        return QStringLiteral("MARIA DE SOUZA");
    case Book::CompanySlip:
    case Book::Guide:
        return QStringLiteral("LOCADORA DOIS");
    case Book::Credit:
    case Book::Debit:
        break;
    }
    return QStringLiteral("BETA SA");
}

QString OwnerName(Book b)
{
    return b == Book::MemberSlip ? QStringLiteral("JOSÉ DA SILVA") : QStringLiteral("ACME LTDA");
}

// Records 000001 (35,00, settled 10,00 by settlement 000001 and 5,00 by
// 000002) and 000002 (20,00, open), the other owners registered, the
// form opened on the whole list with 000001 and its settlement 000002
// shown.
Opened OpenWithTwoSettlements(Book b)
{
    Seed(b);
    Insert(b, kFirst, QStringLiteral("35"), QStringLiteral("35"));
    Insert(b, kSecond, QStringLiteral("20"), QStringLiteral("20"));
    if (b == Book::MemberSlip)
        TestDatabase::Exec(QStringLiteral(
            "Insert Into ASS (ID_ASS, MAT, NOM, CNPJ, CON, CEL, TEL, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, ASS_AUT, "
            "ASS_APO, STRETCH, SEX, ID_CADGER) Values ('00002', '00002', 'MARIA DE SOUZA', '98765432100', '', '', "
            "'', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Sim', 'Não', 'Não', 'Sim', 'Feminino', '000000')"));
    else if (!IsPosting(b))
        TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, CON, TEL, CEL, DAT_C) Values "
                                          "('00002', 'LOCADORA DOIS', '33444555000181', '', '', '', CURRENT_DATE)"));
    OtherStationSettles(b, kFirst, "10,00");
    OtherStationSettles(b, kFirst, "5,00");
    Opened o = OpenBook(b);
    if (!SelectKey(o.get(), kFirst))
        qFatal("record 000001 not listed");
    return o;
}

// What another station does, each on its own connection and committed.
void UndoElsewhere(Book b, const QString &settlement)
{
    OtherStation other;
    QVERIFY((IsPosting(b) ? UndoPostingSettlement(settlement, {}, {}, other.db())
                          : UndoSettlement(settlement, {}, {}, other.db()))
                .recorded());
}

void AlterElsewhere(Book b, const QString &settlement, const char *principal)
{
    OtherStation other;
    std::optional<Settlement> s = IsPosting(b) ? ReadPostingSettlement(settlement, other.db())
                                               : ReadSettlement(settlement, other.db());
    QVERIFY(s);
    s->principal = Amount::fromText(QString::fromLatin1(principal));
    QVERIFY((IsPosting(b) ? AlterPostingSettlement(*s, {}, {}, other.db()) : AlterSettlement(*s, {}, {}, other.db()))
                .recorded());
}

// Record `key` deleted with its settlements; with `replaced`, a 99,00
// record of the other owner saved under the same number.
void DeleteElsewhere(Book b, const QString &key, bool replaced)
{
    OtherStation other;
    RunSql(QStringLiteral("Delete From %1 Where ID_%2 = ").arg(SettlementTable(b), RecordTable(b)) + SqlQuote(key),
           other.db());
    RunSql(QStringLiteral("Delete From %1 Where ID_%1 = ").arg(RecordTable(b)) + SqlQuote(key), other.db());
    if (!replaced)
        return;
    if (IsPosting(b)) {
        PostingFixture::Posting p;
        p.key = key;
        p.type = b == Book::Debit ? QStringLiteral("D") : QStringLiteral("C");
        p.counterparty = OtherOwner(b);
        p.amount = p.balance = QStringLiteral("99.00");
        RunSql(QStringLiteral("Insert Into LAN Values ") + PostingFixture::RowValues(p), other.db());
        return;
    }
    const QString kind = b == Book::MemberSlip ? QStringLiteral("A") : b == Book::Guide ? QStringLiteral("G")
                                                                                         : QStringLiteral("E");
    RunSql(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, DAT_E, DAT_V, "
                          "VLR, SLD, VLR_BX, ID_TIP_COB, CATEGORIA) Values (%1, '%2', '001', '%3', '00001', '001', "
                          "'2010-03-01', '2010-03-10', 99, 99, 0, '003', '1')")
               .arg(SqlQuote(key), kind, OtherOwner(b)),
           other.db());
}

// Another station settles 7,00 of record 000002: after an undo there, its
// settlement takes the number of the one undone.
void SettleSecondElsewhere(Book b)
{
    OtherStationSettles(b, kSecond, "7,00");
}

QString BalanceShown(const Opened &o)
{
    const QString text = (o.doc ? o.doc->LabelSLD_BX : o.lan->LabelSLD_BX)->text();
    return text.section(QStringLiteral("R$ "), 1).section(QLatin1Char(' '), 0, 0);
}

// The record the page shows as stored: its key kept, named by its stored
// owner, its open balance and its settlements as the server holds them.
void ShowsWhatIsStored(const Opened &o, const QString &key, const QString &ownerName)
{
    QCOMPARE(o->EditCOD->text(), key);
    QVERIFY2(o.page->LabelREG_BX->text().endsWith(ownerName), qPrintable(o.page->LabelREG_BX->text()));
    const QString sld = TestDatabase::Scalar(
        QStringLiteral("Select Cast(SLD As Char) From %1 Where ID_%1 = ").arg(RecordTable(o.book)) + SqlQuote(key));
    QCOMPARE(BalanceShown(o), Amount::fromSql(sld).toText());
    const QStringList stored = TestDatabase::Rows(QStringLiteral("Select ID_%1 From %1 Where ID_%2 = ")
                                                      .arg(SettlementTable(o.book), RecordTable(o.book))
                                                  + SqlQuote(key) + QStringLiteral(" Order By 1"));
    QCOMPARE(SettlementKeys(o), stored);
}

// Every settlement row: key|record|VLR_B.
QStringList Settlements(Book b)
{
    return TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_%1, ID_%2, VLR_B) From %1 Order By 1")
                                  .arg(SettlementTable(b), RecordTable(b)));
}

// Every record row: key|owner|VLR|SLD|VLR_BX.
QStringList Records(Book b)
{
    const QString owner = IsPosting(b) ? QStringLiteral("ID_CADGER") : QStringLiteral("ID_EMPASS");
    return TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_%1, %2, VLR, SLD, VLR_BX) From %1 Order By 1")
                                  .arg(RecordTable(b), owner));
}

const char *const kBookNames[] = {"member slip", "company slip", "guide", "credit", "debit"};

} // namespace

class TestSettlementSeenRows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!TestDatabase::Available())
            QSKIP("no test database server");
        QVERIFY(OpenSuite());
    }
    void init() { m_msgs = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        m_msgs.reset();
        ReportPreview::SetInterceptor({});
        EndCase();
    }
    void commandOnARowChangedElsewhere_data();
    void commandOnARowChangedElsewhere();
    void cancelledAlterationKeepsTheRecord_data();
    void cancelledAlterationKeepsTheRecord();

private:
    std::unique_ptr<ScriptedMessages> m_msgs;
};

void TestSettlementSeenRows::commandOnARowChangedElsewhere_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("elsewhere");
    // What the clerk is told; the owner the page then names.
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("replaced");
    struct Case {
        const char *command;
        const char *elsewhere;
        QString told;
        bool replaced;
    };
    const QList<Case> cases = {
        // The settlement undone there, its number then taken by 7,00 of record 000002.
        {"Desfazer Baixa", "undone, number taken", kSettlementUndoneElsewhere, false},
        {"Desfazer Baixa", "undone", kSettlementUndoneElsewhere, false},
        // 5,00 made 8,00 there.
        {"Desfazer Baixa", "altered", kSettlementChangedElsewhere, false},
        {"Desfazer Baixa", "record deleted", kDeletedByAnotherStation, false},
        {"Desfazer Baixa", "record replaced", kChangedElsewhere, true},
        // While the undo's question stands on the screen.
        {"Desfazer Baixa, asked", "undone, number taken", kSettlementUndoneElsewhere, false},
        {"Desfazer Baixa, asked", "altered", kSettlementChangedElsewhere, false},
        {"Desfazer Baixa, asked", "record replaced", kChangedElsewhere, true},
        {"Baixar", "record replaced", kChangedElsewhere, true},
        // Replaced while the clerk types the settlement.
        {"Gravar Baixa", "record replaced", kChangedElsewhere, true},
        // Its open balance moved while the clerk types: a settlement undone
        // there, or another one recorded.
        {"Gravar Baixa", "undone", kChangedElsewhere, false},
        {"Gravar Baixa", "settled", kChangedElsewhere, false},
        {"double click", "undone", kSettlementUndoneElsewhere, false},
        {"double click", "undone, number taken", kSettlementUndoneElsewhere, false},
        {"double click", "altered", kSettlementChangedElsewhere, false},
        // Elsewhere while the clerk types the alteration.
        {"Gravar alteração", "altered", kSettlementChangedElsewhere, false},
        {"Gravar alteração", "undone, number taken", kSettlementUndoneElsewhere, false},
        {"Gravar alteração", "record replaced", kChangedElsewhere, true},
        {"receipt", "record replaced", kChangedElsewhere, true},
        {"receipt", "altered", kSettlementChangedElsewhere, false},
        {"Alterar", "record replaced", kChangedElsewhere, true},
    };
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Credit, Book::Debit})
        for (const Case &c : cases) {
            // A posting's receipt states the posting, not a settlement.
            if (IsPosting(b) && QLatin1String(c.command) == QLatin1String("receipt")
                && QLatin1String(c.elsewhere) == QLatin1String("altered"))
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                         .arg(QString::fromLatin1(kBookNames[int(b)]), QString::fromUtf8(c.command),
                                              QString::fromLatin1(c.elsewhere))))
                << b << QString::fromUtf8(c.command) << QString::fromLatin1(c.elsewhere) << c.told << c.replaced;
        }
}

void TestSettlementSeenRows::commandOnARowChangedElsewhere()
{
    QFETCH(Book, book);
    QFETCH(QString, command);
    QFETCH(QString, elsewhere);
    QFETCH(QString, told);
    QFETCH(bool, replaced);
    Opened o = OpenWithTwoSettlements(book);
    SelectSettlement(o, kSecond);
    QCOMPARE(o.entry()->EditVLR_B->text(), QStringLiteral("5,00"));
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '0'"));
    int previews = 0;
    ReportPreview::SetInterceptor([&](const ReportDocument &) { ++previews; });

    const auto happen = [&] {
        if (elsewhere == QLatin1String("undone, number taken")) {
            UndoElsewhere(book, kSecond);
            SettleSecondElsewhere(book);
        } else if (elsewhere == QLatin1String("undone")) {
            UndoElsewhere(book, kSecond);
        } else if (elsewhere == QLatin1String("altered")) {
            AlterElsewhere(book, kSecond, "8,00");
        } else if (elsewhere == QLatin1String("settled")) {
            OtherStationSettles(book, kFirst, "3,00");
        } else {
            DeleteElsewhere(book, kFirst, replaced);
        }
    };
    // The commands that open the entry first: what happens elsewhere comes
    // while the clerk types.
    if (command == QLatin1String("Gravar Baixa")) {
        o.page->B_BAIXARClick();
        QVERIFY(o.page->Typing());
        TypeHolder(o);
        TypeAmount(o.entry()->EditVLR_B, QStringLiteral("4,00"));
        o.entry()->ComputeNet();
    } else if (command == QStringLiteral("Gravar alteração")) {
        o.page->G_LISTA_BXDblClick();
        QVERIFY(o.page->Typing());
        QCOMPARE(o.page->SettlementEditKind(), 1);
        TypeAmount(o.entry()->EditVLR_B, QStringLiteral("3,00"));
        o.entry()->ComputeNet();
    }
    QStringList settlements, records, logRows;
    const auto stored = [&] {
        settlements = Settlements(book);
        records = Records(book);
        logRows = LogRows();
    };
    const bool asked = command.endsWith(QLatin1String("asked"));
    if (!asked) {
        happen();
        stored();
    }
    m_msgs->clear();
    // The undo's question: answered Yes once another station has done its part.
    m_msgs->answer(true, [&] {
        if (asked) {
            happen();
            stored();
        }
    });

    if (command.startsWith(QLatin1String("Desfazer Baixa")))
        o.page->B_BAIXA_DESClick();
    else if (command == QLatin1String("Baixar"))
        o.page->B_BAIXARClick();
    else if (command == QLatin1String("double click"))
        o.page->G_LISTA_BXDblClick();
    else if (command.startsWith(QLatin1String("Gravar")))
        o.page->B_GRAVAR_BXClick();
    else if (command == QLatin1String("receipt"))
        (o.doc ? o.doc->ImprimirRecebimento1 : o.lan->ReciboemAberto1)->trigger();
    else
        Click(o.get(), QStringLiteral("B_ALTERAR"));

    // The credit form logs a receipt's request, whatever follows.
    if (command == QLatin1String("receipt") && book == Book::Credit)
        logRows << QStringLiteral("FLAN_C|000001|3|FLAN_C - Imprimir Dados");
    // Told once, nothing written or logged, no receipt.
    QStringList texts = m_msgs->texts();
    if (asked && !texts.isEmpty())
        QVERIFY2(texts.takeFirst().startsWith(QStringLiteral("Deseja realmente desfazer a baixa")),
                 qPrintable(m_msgs->texts().join('\n')));
    QCOMPARE(texts, QStringList{told});
    QCOMPARE(Settlements(book), settlements);
    QCOMPARE(Records(book), records);
    QCOMPARE(LogRows(), logRows);
    QCOMPARE(previews, 0);
    QVERIFY(!o.page->Typing());
    QVERIFY(!o->InEditMode());
    if (told == kDeletedByAnotherStation)
        return;
    // The page shows what is stored: the record now under the number, its
    // settlements and balance, and the settlement the entry shows.
    ShowsWhatIsStored(o, kFirst, replaced ? OtherOwnerName(book) : OwnerName(book));
    if (elsewhere == QLatin1String("altered")) {
        QCOMPARE(o.page->CurrentSettlementKey(), kSecond);
        QCOMPARE(o.entry()->EditVLR_B->text(), QStringLiteral("8,00"));
    }
}

void TestSettlementSeenRows::cancelledAlterationKeepsTheRecord_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<bool>("shortcut");
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Credit, Book::Debit})
        for (const bool shortcut : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromLatin1(kBookNames[int(b)]),
                                                                  shortcut ? QStringLiteral("Ctrl+A")
                                                                           : QStringLiteral("Alterar"))))
                << b << shortcut;
}

// A record settled in full leaves the list of what is open, and the page
// stays on it; an alteration of it given up stays there too, rather than
// moving to the list's row of another record.
void TestSettlementSeenRows::cancelledAlterationKeepsTheRecord()
{
    QFETCH(Book, book);
    QFETCH(bool, shortcut);
    Seed(book);
    for (const QString &key : {kFirst, kSecond})
        Insert(book, key, QStringLiteral("25"), QStringLiteral("25"));
    if (book == Book::Guide) // a guide's exercise and layout
        TestDatabase::Exec(QStringLiteral("Update COB_CB Set REF = '2010', ID_TIP_COB = '006'"));
    Opened o = OpenBook(book);
    Relist(o, 0);
    Settle(o, kSecond, QStringLiteral("10,00"));
    Settle(o, kSecond);
    QCOMPARE(ListedKeys(o.get()), QStringList{kFirst});
    QCOMPARE(o->EditCOD->text(), kSecond);
    m_msgs->clear();

    if (shortcut)
        o->AlterShownRecord();
    else
        Click(o.get(), QStringLiteral("B_ALTERAR"));
    QVERIFY(o->InEditMode());
    QCOMPARE(o->EditCOD->text(), kSecond);
    Click(o.get(), QStringLiteral("B_CANCELAR"));
    QCOMPARE(m_msgs->texts(), QStringList{});
    QVERIFY(!o->InEditMode());
    QCOMPARE(o->EditCOD->text(), kSecond);
    ShowsWhatIsStored(o, kSecond, OwnerName(book));
    QCOMPARE(BalanceShown(o), QStringLiteral("0,00"));
}

QTEST_MAIN(TestSettlementSeenRows)
#include "tst_settlement_seen_rows.moc"
