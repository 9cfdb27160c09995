// The "&Baixas" page and the record it shows, on every book (member slips,
// company slips, GRCSU guides, credit and debit postings): after a
// settlement whose search left the record out of the list (settled in full
// under "Em Aberto", or a period list emptied), the page keeps that record,
// its balance and its settlements, names it, and "Baixar" acts on it until
// the clerk chooses another row; while a settlement is typed, a click on the
// list of settlements or a holder picker closing over it leaves the entry as
// typed; "Desfazer Baixa" is off over an empty list of settlements. Every
// command of the form acts on the record the page keeps: its question, its
// write and its access-log rows name that record, not the list's row.
#include "app/form_registry.h"
#include "billing/member_slip_form.h"
#include "common/app_state.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_form.h"
#include "ledger/engine/holder_balance.h"
#include "settlement_page_fixture.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace SettlementPageFixture;

namespace {

// The holder picker as the entry opens it: it answers the holder in
// `Answer` as if chosen in its list.
struct HolderPickerStandIn : QDialog {
    static inline QString Answer;
    static inline int Opened = 0;
    using QDialog::QDialog;
    int exec() override
    {
        ++Opened;
        AppState().PickerResult = Answer;
        return Answer.isEmpty() ? Rejected : Accepted;
    }
};

// How the page names record `key` of the book (payer 00001).
QString Named(Book b, const QString &key)
{
    switch (b) {
    case Book::MemberSlip:
        return QStringLiteral("Boleto Nº ") + key + QStringLiteral("  —  JOSÉ DA SILVA");
    case Book::CompanySlip:
        return QStringLiteral("Boleto Nº ") + key + QStringLiteral("  —  ACME LTDA");
    case Book::Guide:
        return QStringLiteral("Guia Nº ") + key + QStringLiteral("  —  ACME LTDA");
    case Book::Credit:
    case Book::Debit:
        break;
    }
    return QStringLiteral("Lançamento Nº ") + key + QStringLiteral("  —  ACME LTDA");
}

QLabel *Caption(const Opened &o)
{
    return o.page->LabelREG_BX;
}

// The open balance the page shows ("Saldo em Aberto:  R$ 0,00", the
// postings' type after it).
QString BalanceShown(const Opened &o)
{
    const QString text = (o.doc ? o.doc->LabelSLD_BX : o.lan->LabelSLD_BX)->text();
    return text.section(QStringLiteral("R$ "), 1).section(QLatin1Char(' '), 0, 0);
}

QWidget *SettlementTab(const Opened &o)
{
    return o.doc ? o.doc->TS_CAD_BX : o.lan->TS_CAD_BX;
}

// A left click on the form's list row of `key`, as the clerk chooses it.
void ClickListedRow(Opened &o, const QString &key)
{
    for (int r = 1; r < o->RowCount(); ++r)
        if (o->Cell(0, r) == key) {
            o->PC_CAD->setCurrentWidget(o->TS_LIS);
            const QRect cell = o->G_LISTA->visualRect(o->G_LISTA->model()->index(r - 1, 0));
            QVERIFY(cell.isValid());
            QTest::mouseClick(o->G_LISTA->viewport(), Qt::LeftButton, {}, cell.center());
            return;
        }
    QFAIL(qPrintable(QStringLiteral("not listed: ") + key));
}

// Where the clerk clicks on the list of settlements.
enum class ListClick { Row, BelowTheRows, DoubleClick, HolderPickerThenRow, ArrowKey };

void ClickSettlementList(Opened &o, ListClick how)
{
    QAbstractItemView *view = o.settlementList();
    view->window()->layout()->activate();
    const QRect row = view->visualRect(view->model()->index(0, 0));
    QVERIFY(row.isValid());
    switch (how) {
    case ListClick::Row:
    case ListClick::HolderPickerThenRow:
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        break;
    case ListClick::BelowTheRows: {
        const QPoint below(row.center().x(), view->viewport()->height() - 2);
        QVERIFY(!view->indexAt(below).isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
        break;
    }
    case ListClick::DoubleClick:
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());
        break;
    case ListClick::ArrowKey:
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Up);
        break;
    }
}

// Every stored row of the book's records and settlements, as its table, the
// record it belongs to and a digest of all its columns: a row a command
// wrote, added or deleted shows as a line that differs.
QStringList RowDigests(Book b)
{
    QStringList rows;
    for (const QString &table : {RecordTable(b), SettlementTable(b)}) {
        const QString columns = TestDatabase::Scalar(
            QStringLiteral("Select Group_Concat(Concat('Quote(`', COLUMN_NAME, '`)') Order By ORDINAL_POSITION) "
                           "From information_schema.COLUMNS Where TABLE_SCHEMA = Database() And Upper(TABLE_NAME) = '%1'")
                .arg(table));
        rows << TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', '%1', ID_%2, Md5(Concat_WS(',', %3))) From %1")
                                       .arg(table, RecordTable(b), columns));
    }
    return rows;
}

// The records whose rows (or settlements) differ between two RowDigests.
QStringList RecordsTouched(const QStringList &before, const QStringList &after)
{
    QStringList touched;
    for (const QStringList *one : {&before, &after})
        for (const QString &row : *one)
            if (!(one == &before ? after : before).contains(row)) {
                const QString record = row.section(QLatin1Char('|'), 1, 1);
                if (!touched.contains(record))
                    touched << record;
            }
    touched.sort();
    return touched;
}

// The access log's rows of the form (not the prompt's own): record,
// operation and text.
QStringList FormLogRows()
{
    return TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_REG, ID_SEG_FAC, HIS) From SEG_HIS Where "
                                             "ID_SEG_FRM <> 'FUSR_AUT'"));
}

// "Boleto já baixado!", and the guide's and the posting's own words.
QString AlreadySettled(Book b)
{
    if (b == Book::Guide)
        return QStringLiteral("Guia já baixada!");
    return IsPosting(b) ? QStringLiteral("Lançamento já baixado!") : kDocumentAlreadySettledMessage;
}

} // namespace

Q_DECLARE_METATYPE(ListClick)

class TestSettlementPageRecord : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { m_msgs = std::make_unique<ScriptedMessages>(); }
    void cleanup()
    {
        m_msgs.reset();
        EndCase();
    }
    void wholeSettlementKeepsTheRecordSettled_data() { AllBooks(); }
    void wholeSettlementKeepsTheRecordSettled();
    void wholeSettlementOfAPeriodListKeepsTheRecord_data() { AllBooks(); }
    void wholeSettlementOfAPeriodListKeepsTheRecord();
    void undoKeepsTheRecordThatLeftTheList_data() { AllBooks(); }
    void undoKeepsTheRecordThatLeftTheList();
    void clickOnTheSettlementsKeepsTheTypedEntry_data();
    void clickOnTheSettlementsKeepsTheTypedEntry();
    void alterationKeepsTheSettlementAltered_data() { AllBooks(); }
    void alterationKeepsTheSettlementAltered();
    void undoOffOverAnEmptyList_data() { AllBooks(); }
    void undoOffOverAnEmptyList();
    void commandsActOnTheRecordThePageNames_data();
    void commandsActOnTheRecordThePageNames();

private:
    std::unique_ptr<ScriptedMessages> m_msgs;
    QTemporaryDir m_dir;
};

void TestSettlementPageRecord::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenSuite(m_dir.path()));
    RegisterFormClass<HolderPickerStandIn>("TFPOR_P");
}

// Slip 000001 of 25,00 settled 10,00 then 15,00 under "Em Aberto", slip
// 000002 beside it: the search after the whole settlement leaves 000001 out
// of the list, and the page still shows it, named, at 0,00 with both its
// settlements. "Baixar" there refuses the settled record rather than settle
// 000002; the clerk's click on 000002 shows 000002.
void TestSettlementPageRecord::wholeSettlementKeepsTheRecordSettled()
{
    QFETCH(Book, book);
    const QString first = QStringLiteral("000001");
    const QString second = QStringLiteral("000002");
    Opened o = OpenWithRecords(book, {QStringLiteral("25"), QStringLiteral("25")});
    Relist(o, 0);
    Settle(o, first, QStringLiteral("10,00"));
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(BalanceShown(o), QStringLiteral("15,00"));
    QCOMPARE(Caption(o)->text(), Named(book, first));

    Settle(o, first);
    QCOMPARE(m_msgs->texts(), QStringList{});
    // The search ran: the settled record left the list of what is open.
    QCOMPARE(ListedKeys(o.get()), QStringList{second});
    // The page is still the record just settled, named on the page.
    QCOMPARE(o->EditCOD->text(), first);
    QCOMPARE(Caption(o)->text(), Named(book, first));
    QCOMPARE(BalanceShown(o), QStringLiteral("0,00"));
    QCOMPARE(SettlementKeys(o).size(), 2);
    QCOMPARE(o.page->CurrentSettlementKey(), SettlementKeys(o).last());
    QCOMPARE(o.entry()->EditVLR_B->text(), QStringLiteral("15,00"));
    QVERIFY(o.page->B_BAIXA_DES->isEnabled());
    QCOMPARE(StoredSettlements(book).size(), 2);
    for (const QString &row : StoredSettlements(book))
        QVERIFY2(row.startsWith(first + QLatin1Char('|')), qPrintable(row));
    QCOMPARE(SettledBySettlements(book, first), QStringLiteral("25.00"));
    QCOMPARE(SettledBySettlements(book, second), QStringLiteral("0.00"));

    // As the clerk sees it.
    const QString shot = qEnvironmentVariable("ORBEX_SETTLEMENT_SHOTS");
    if (!shot.isEmpty())
        QVERIFY(SettlementTab(o)->window()->grab().save(
            shot + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))
            + QStringLiteral(".png")));

    // "Baixar" acts on the record the page names: settled, nothing to take.
    o.page->B_BAIXARClick();
    QCOMPARE(m_msgs->texts(), QStringList{AlreadySettled(book)});
    QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
    QCOMPARE(StoredSettlements(book).size(), 2);
    QCOMPARE(SettledBySettlements(book, second), QStringLiteral("0.00"));

    // The clerk chooses the other row: the page follows.
    ClickListedRow(o, second);
    QCOMPARE(o->EditCOD->text(), second);
    QCOMPARE(Caption(o)->text(), Named(book, second));
    QCOMPARE(BalanceShown(o), QStringLiteral("25,00"));
    QCOMPARE(SettlementKeys(o), QStringList{});
    QVERIFY(!o.page->B_BAIXA_DES->isEnabled());
}

// A period list holding one record of 12.345.678,90: settled in full, the
// list is empty, and the page still shows the record at 0,00 with its
// settlements.
void TestSettlementPageRecord::wholeSettlementOfAPeriodListKeepsTheRecord()
{
    QFETCH(Book, book);
    const QString key = QStringLiteral("000001");
    Opened o = OpenWithRecords(book, {QStringLiteral("12345678.90")});
    QCheckBox *period = o.doc ? o.doc->CB_PER : o.lan->CB_PER;
    QDateEdit *from = o.doc ? o.doc->EditDAT_I : o.lan->EditDAT_I;
    QDateEdit *to = o.doc ? o.doc->EditDAT_F : o.lan->EditDAT_F;
    period->setChecked(true);
    from->setDate(QDate(Today(book).year(), Today(book).month(), 1));
    to->setDate(QDate(Today(book).year(), Today(book).month(), Today(book).daysInMonth()));
    Relist(o, 0);
    QCOMPARE(ListedKeys(o.get()), QStringList{key});
    // A first settlement may keep the list as searched: the second searches.
    Settle(o, key, QStringLiteral("0,90"));

    Settle(o, key);
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(ListedKeys(o.get()), QStringList{});
    QCOMPARE(o->EditCOD->text(), key);
    QCOMPARE(Caption(o)->text(), Named(book, key));
    QCOMPARE(BalanceShown(o), QStringLiteral("0,00"));
    QCOMPARE(SettlementKeys(o).size(), 2);
    QCOMPARE(o.entry()->EditVLR_B->Value(), Amount::fromText(u"12345678,00"));
    QCOMPARE(SettledBySettlements(book, key), QStringLiteral("12345678.90"));

    o.page->B_BAIXARClick();
    QCOMPARE(m_msgs->texts(), QStringList{AlreadySettled(book)});
    QCOMPARE(StoredSettlements(book).size(), 2);
}

// Under "Liquidados" the undo of a settled record's only settlement takes
// it out of the list: the page keeps it, open again, with no settlement.
void TestSettlementPageRecord::undoKeepsTheRecordThatLeftTheList()
{
    QFETCH(Book, book);
    const QString first = QStringLiteral("000001");
    const QString second = QStringLiteral("000002");
    Opened o = OpenWithRecords(book, {QStringLiteral("40"), QStringLiteral("30")});
    Relist(o, 2);
    Settle(o, first);
    Settle(o, second);
    Relist(o, 1);
    QCOMPARE(ListedKeys(o.get()), (QStringList{first, second}));
    QVERIFY(SelectKey(o.get(), first));
    o.page->G_LISTA_BXClick();
    m_msgs->clear();
    m_msgs->answer(true);
    o.page->B_BAIXA_DESClick();
    QCOMPARE(m_msgs->texts().size(), 1);
    QVERIFY2(m_msgs->texts().first().endsWith(QStringLiteral("\"[ 000001 ]\"?")), qPrintable(m_msgs->lastText()));
    QCOMPARE(ListedKeys(o.get()), QStringList{second});
    QCOMPARE(o->EditCOD->text(), first);
    QCOMPARE(Caption(o)->text(), Named(book, first));
    QCOMPARE(BalanceShown(o), QStringLiteral("40,00"));
    QCOMPARE(SettlementKeys(o), QStringList{});
    QVERIFY(!o.page->B_BAIXA_DES->isEnabled());
    QCOMPARE(SettledBySettlements(book, first), QStringLiteral("0.00"));
    QCOMPARE(SettledBySettlements(book, second), QStringLiteral("30.00"));
}

void TestSettlementPageRecord::clickOnTheSettlementsKeepsTheTypedEntry_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<ListClick>("how");
    const QList<QPair<ListClick, const char *>> clicks = {{ListClick::Row, "row"},
                                                      {ListClick::BelowTheRows, "below the rows"},
                                                      {ListClick::DoubleClick, "double click"},
                                                      {ListClick::HolderPickerThenRow, "holder picker"},
                                                      {ListClick::ArrowKey, "arrow keys"}};
    const QList<QPair<Book, const char *>> books = {{Book::MemberSlip, "member slip"},
                                                    {Book::Guide, "guide"},
                                                    {Book::Debit, "debit"}};
    for (const auto &[book, bookName] : books)
        for (const auto &[how, clickName] : clicks)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(bookName), QLatin1String(clickName))))
                << book << how;
}

// A record of 30,00 settled 10,00 ("BX PARCIAL 10"); "Baixar" proposes
// 20,00 and the clerk types a document number: a click on the listed
// settlement (or a holder chosen in the picker, closing over the list)
// leaves the entry as typed, and "Gravar Baixa" stores the 20,00 typed.
void TestSettlementPageRecord::clickOnTheSettlementsKeepsTheTypedEntry()
{
    QFETCH(Book, book);
    QFETCH(ListClick, how);
    const QString key = QStringLiteral("000001");
    Opened o = OpenWithRecords(book, {QStringLiteral("30")});
    SettlementEntry *e = o.entry();
    QVERIFY(SelectKey(o.get(), key));
    o.page->B_BAIXARClick();
    TypeHolder(o);
    e->EditDOC_B->setText(QStringLiteral("BX PARCIAL 10"));
    TypeAmount(e->EditVLR_B, QStringLiteral("10,00"));
    e->ComputeNet();
    o.page->B_GRAVAR_BXClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(SettlementKeys(o).size(), 1);

    o.page->B_BAIXARClick();
    QCOMPARE(e->EditVLR_B->text(), QStringLiteral("20,00"));
    TypeHolder(o);
    e->EditDOC_B->setText(QStringLiteral("DOC NOVO"));
    QString holder = QStringLiteral("00001");
    if (how == ListClick::HolderPickerThenRow) {
        HolderPickerStandIn::Answer = holder = QStringLiteral("00002");
        HolderPickerStandIn::Opened = 0;
        e->POR->ButtonClick();
        QCOMPARE(HolderPickerStandIn::Opened, 1);
        // The holder and its balance, nothing else.
        QCOMPARE(e->POR->Code(), holder);
        QCOMPARE(e->EditPORSLD->Value(), HolderBalanceAt(holder, e->EditDAT_B->date()));
        QCOMPARE(e->EditDOC_B->text(), QStringLiteral("DOC NOVO"));
        QCOMPARE(e->EditVLR_B->text(), QStringLiteral("20,00"));
    }
    const Amount holderBalance = e->EditPORSLD->Value();
    ClickSettlementList(o, how);
    QCOMPARE(m_msgs->texts(), QStringList{});
    // The entry as typed: no settlement's key, document, amount or balance.
    QCOMPARE(e->EditCOD_BX->text(), QString());
    QCOMPARE(e->POR->Code(), holder);
    QCOMPARE(e->CCX->Code(), QStringLiteral("001"));
    QCOMPARE(e->EditDOC_B->text(), QStringLiteral("DOC NOVO"));
    QCOMPARE(e->EditVLR_B->text(), QStringLiteral("20,00"));
    QCOMPARE(e->EditPORSLD->Value(), holderBalance);
    QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
    QCOMPARE(o.page->SettlementEditKind(), 0);

    e->ComputeNet();
    o.page->B_GRAVAR_BXClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    const QString day = Today(book).toString(Qt::ISODate);
    QCOMPARE(StoredSettlements(book),
             (QStringList{key + QStringLiteral("|00001|001|BX PARCIAL 10|") + day + QStringLiteral("|10.00|0.00|10.00"),
                          key + QLatin1Char('|') + holder + QStringLiteral("|001|DOC NOVO|") + day
                              + QStringLiteral("|20.00|0.00|20.00")}));
    QCOMPARE(SettledBySettlements(book, key), QStringLiteral("30.00"));
}

// An alteration typed: a click on another listed settlement leaves the
// settlement being altered in the entry, and "Gravar Baixa" alters it, not
// the one clicked.
void TestSettlementPageRecord::alterationKeepsTheSettlementAltered()
{
    QFETCH(Book, book);
    const QString key = QStringLiteral("000001");
    Opened o = OpenWithRecords(book, {QStringLiteral("50")});
    SettlementEntry *e = o.entry();
    Settle(o, key, QStringLiteral("10,00"));
    Settle(o, key, QStringLiteral("15,00"));
    const QStringList settlements = SettlementKeys(o);
    QCOMPARE(settlements.size(), 2);
    SelectSettlement(o, settlements.first());
    o.page->G_LISTA_BXDblClick();
    QCOMPARE(o.page->SettlementEditKind(), 1);
    QCOMPARE(e->EditCOD_BX->text(), settlements.first());
    e->EditDOC_B->setText(QStringLiteral("ALTERADO"));

    QAbstractItemView *view = o.settlementList();
    view->window()->layout()->activate();
    const QRect other = view->visualRect(view->model()->index(1, 0));
    QVERIFY(other.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, other.center());
    QCOMPARE(e->EditCOD_BX->text(), settlements.first());
    QCOMPARE(e->EditDOC_B->text(), QStringLiteral("ALTERADO"));
    QCOMPARE(e->EditVLR_B->text(), QStringLiteral("10,00"));

    o.page->B_GRAVAR_BXClick();
    QCOMPARE(m_msgs->texts(), QStringList{});
    const QString day = Today(book).toString(Qt::ISODate);
    QCOMPARE(StoredSettlements(book),
             (QStringList{key + QStringLiteral("|00001|001|ALTERADO|") + day + QStringLiteral("|10.00|0.00|10.00"),
                          key + QStringLiteral("|00001|001||") + day + QStringLiteral("|15.00|0.00|15.00")}));
}

// "Desfazer Baixa" has nothing to undo over an empty list of settlements:
// off when the record is shown, after a refused "Gravar Baixa", after
// "Cancelar Baixa" and after the undo of the last settlement.
void TestSettlementPageRecord::undoOffOverAnEmptyList()
{
    QFETCH(Book, book);
    const QString key = QStringLiteral("000001");
    Opened o = OpenWithRecords(book, {QStringLiteral("30")});
    QVERIFY(SelectKey(o.get(), key));
    o.page->G_LISTA_BXClick();
    QCOMPARE(SettlementKeys(o), QStringList{});
    QVERIFY(!o.page->B_BAIXA_DES->isEnabled());

    o.page->B_BAIXARClick();
    // No holder: refused.
    o.page->B_GRAVAR_BXClick();
    QCOMPARE(m_msgs->texts(), QStringList{QStringLiteral("Nenhum Portador informado! Favor verificar.")});
    QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
    QVERIFY(!o.page->B_BAIXA_DES->isEnabled());
    o.page->B_CANCELAR_BXClick();
    QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
    QVERIFY(o.B_BAIXAR()->isEnabled());
    QVERIFY(!o.page->B_BAIXA_DES->isEnabled());
    o.page->B_BAIXA_DESClick();
    QCOMPARE(m_msgs->texts().size(), 1);

    m_msgs->clear();
    Settle(o, key, QStringLiteral("10,00"));
    QCOMPARE(m_msgs->texts(), QStringList{});
    QVERIFY(o.page->B_BAIXA_DES->isEnabled());
    m_msgs->answer(true);
    o.page->B_BAIXA_DESClick();
    QCOMPARE(m_msgs->texts().size(), 1);
    QCOMPARE(SettlementKeys(o), QStringList{});
    QVERIFY(!o.page->B_BAIXA_DES->isEnabled());
    QCOMPARE(SettlementRows(book), 0);
}

void TestSettlementPageRecord::commandsActOnTheRecordThePageNames_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("writes"); // the command stores or deletes something of the record
    static const char *books[] = {"member slip", "company slip", "guide", "credit", "debit"};
    const QList<QPair<const char *, bool>> commands = {{"Alterar", true},
                                                      {"Autorizar Alteração", true},
                                                      {"Excluir", false},
                                                      {"Autorizar Exclusão", true},
                                                      {"Baixar", false},
                                                      {"Desfazer Baixa", true},
                                                      {"Imprimir Recebimento", false},
                                                      {"right click, Autorizar Exclusão", true}};
    for (Book b : {Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Credit, Book::Debit})
        for (const auto &[command, writes] : commands) {
            const QString name = QString::fromUtf8(command);
            // A company slip settled in full is not saved altered ("Saldo não
            // pode ser igual a zero!"): the page opened is still the record's.
            const bool refused = b == Book::CompanySlip
                                 && (name == QLatin1String("Alterar") || name == QStringLiteral("Autorizar Alteração"));
            QTest::newRow(qPrintable(QString::fromLatin1(books[int(b)]) + QStringLiteral(", ") + name))
                << b << name << (writes && !refused);
        }
}

// Under "Em Aberto", record 000002 (not the list's first row) settled in
// full leaves the list, whose current row becomes 000001, and the page
// keeps 000002. Every command of the form then acts on 000002, the record
// the page names: its question names it, it writes or deletes only its rows,
// and every access-log row it writes names it (a print's rows may name
// none). A right click on the list's row 000001 shows 000001 first, and the
// list's menu then acts on it.
void TestSettlementPageRecord::commandsActOnTheRecordThePageNames()
{
    QFETCH(Book, book);
    QFETCH(QString, command);
    QFETCH(bool, writes);
    const QString first = QStringLiteral("000001");
    const QString kept = QStringLiteral("000002");
    Seed(book);
    for (const char *key : {"000001", "000002", "000003"})
        Insert(book, QString::fromLatin1(key), QStringLiteral("25"), QStringLiteral("25"));
    // An alteration saved without a question of its own: a guide's exercise
    // and layout, a posting due on a Monday; each posting's history its own.
    if (book == Book::Guide)
        TestDatabase::Exec(QStringLiteral("Update COB_CB Set REF = '2010', ID_TIP_COB = '006'"));
    if (IsPosting(book))
        TestDatabase::Exec(QStringLiteral("Update LAN Set DAT_V = '2024-03-11', HIS = Concat('HISTORICO ', ID_LAN)"));
    // The A4 receipt, read back as laid out.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '0'"));
    Opened o = OpenBook(book);
    Relist(o, 0);
    Settle(o, kept, QStringLiteral("10,00"));
    Settle(o, kept);
    QCOMPARE(m_msgs->texts(), QStringList{});
    QCOMPARE(ListedKeys(o.get()), (QStringList{first, QStringLiteral("000003")}));
    QCOMPARE(o->CurrentKey(), first);
    QCOMPARE(o->ShownKey(), kept);
    QCOMPARE(Caption(o)->text(), Named(book, kept));
    // No row of the list claims to be the record the page shows.
    QVERIFY(!o->G_LISTA->selectionModel()->hasSelection());

    const bool rightClick = command.startsWith(QLatin1String("right click"));
    const QString expected = rightClick ? first : kept;
    const QString other = rightClick ? kept : first;
    if (rightClick) {
        QVERIFY(RightClickKey(o.get(), first));
        QCOMPARE(o->ShownKey(), first);
        QCOMPARE(Caption(o)->text(), Named(book, first));
        QVERIFY(o->G_LISTA->selectionModel()->isRowSelected(0));
    }
    const QStringList storedBefore = RowDigests(book);
    const QStringList logBefore = FormLogRows();
    m_msgs->clear();
    // Yes to every question: the deletion's, the undo's, a second slip of the month.
    m_msgs->answers({true, true, true, true});
    const auto alterAndSave = [&] {
        QVERIFY(o->InEditMode());
        QCOMPARE(o->ShownKey(), expected);
        if (IsPosting(book))
            o->SetFieldValue(QStringLiteral("EditHIS"), QStringLiteral("NOVO HISTORICO"));
        else
            o->LineField(QStringLiteral("EditDOC"))->setText(QStringLiteral("NOVO DOC"));
        Click(o.get(), QStringLiteral("B_GRAVAR"));
        if (!writes) {
            QCOMPARE(m_msgs->lastText(), QStringLiteral("Saldo não pode ser igual a zero! Favor verificar."));
            Click(o.get(), QStringLiteral("B_CANCELAR"));
        }
        QVERIFY2(!o->InEditMode(), qPrintable(m_msgs->texts().join(QLatin1Char('\n'))));
    };
    ReportDocument printed;
    if (command == QLatin1String("Alterar")) {
        Click(o.get(), QStringLiteral("B_ALTERAR"));
        alterAndSave();
    } else if (command == QStringLiteral("Autorizar Alteração")) {
        AuthoriseNextPrompt();
        (o.doc ? o.doc->AutorizarAlterao1 : o.lan->AutorizarAlterao1)->trigger();
        alterAndSave();
    } else if (command == QLatin1String("Excluir")) {
        Click(o.get(), QStringLiteral("B_EXCLUIR"));
    } else if (command.endsWith(QStringLiteral("Autorizar Exclusão"))) {
        AuthoriseNextPrompt();
        (o.doc ? o.doc->AutorizarExcluso1 : o.lan->AutorizarExcluso1)->trigger();
    } else if (command == QLatin1String("Baixar")) {
        o.B_BAIXAR()->click();
        QCOMPARE(m_msgs->texts(), QStringList{AlreadySettled(book)});
        QVERIFY(!o.page->B_GRAVAR_BX->isEnabled());
    } else if (command == QLatin1String("Desfazer Baixa")) {
        o.page->B_BAIXA_DES->click();
    } else {
        const ReportPreview::Interceptor previous =
            ReportPreview::SetInterceptor([&printed](const ReportDocument &doc) { printed = doc; });
        (o.doc ? o.doc->ImprimirRecebimento1 : o.lan->ReciboemAberto1)->trigger();
        ReportPreview::SetInterceptor(previous);
        // The receipt of the record the page shows.
        const QString texts = ReportTexts(printed).join(QLatin1Char('\n'));
        QVERIFY2(texts.contains(o.doc ? QStringLiteral("R E C E B I M E N T O     Nº     ") + expected
                                      : QStringLiteral("HISTORICO ") + expected),
                 qPrintable(texts));
        QVERIFY2(!texts.contains(QStringLiteral("HISTORICO ") + other), qPrintable(texts));
    }

    // Every question and message names the record the page named, never the list's other row.
    for (const QString &text : m_msgs->texts()) {
        QVERIFY2(!text.contains(other), qPrintable(text));
        if (text.contains(QStringLiteral("\"[ ")))
            QVERIFY2(text.contains(QStringLiteral("\"[ ") + expected + QStringLiteral(" ]\"")), qPrintable(text));
    }
    // What was written or deleted is that record's alone.
    QCOMPARE(RecordsTouched(storedBefore, RowDigests(book)), writes ? QStringList{expected} : QStringList{});
    // Every access-log row the command wrote names the record written, from
    // the same key (a receipt's rows may name none).
    QStringList logged = FormLogRows();
    for (const QString &row : logBefore)
        logged.removeOne(row);
    if (writes)
        QVERIFY2(!logged.isEmpty(), "no access-log row");
    for (const QString &row : std::as_const(logged)) {
        const QString record = row.section(QLatin1Char('|'), 0, 0);
        QVERIFY2(record == expected || (record.isEmpty() && row.section(QLatin1Char('|'), 1, 1) == LogOperation::Print),
                 qPrintable(row));
    }
    // The page still names the record, unless it was deleted (or an
    // alteration cancelled).
    if (!command.contains(QStringLiteral("Exclusão")) && (writes || !command.contains(QStringLiteral("Alter"))))
        QCOMPARE(o->ShownKey(), expected);
    QVERIFY(!o->InEditMode());
}

QTEST_MAIN(TestSettlementPageRecord)
#include "tst_settlement_page_record.moc"
