#pragma once
// What the settlement page's suites share: the five books the page is told
// about (member slips, company slips, GRCSU guides, credit and debit
// postings), the registers each refers to, a record of the book written as
// a row, its form opened offscreen on the whole list, a settlement typed and
// saved as a clerk would, and the stored amounts read back.
#include "app/authorization_prompt.h"
#include "billing/member_slip_form.h"
#include "common/clock.h"
#include "common/output_folder.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "company_billing/company_billing_form.h"
#include "finance/posting_fixture.h"
#include "finance/posting_form.h"
#include "ledger/engine/settlements.h"
#include "ledger/settlement_entry.h"
#include "ledger/settlement_page.h"
#include "registers/register_fixture.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace SettlementPageFixture {

using namespace RegisterFixture;

enum class Book { MemberSlip, CompanySlip, Guide, Credit, Debit };

inline bool IsPosting(Book b)
{
    return b == Book::Credit || b == Book::Debit;
}

// A case table whose rows are the books given.
inline void BookRows(std::initializer_list<Book> books)
{
    static const char *names[] = {"member slip", "company slip", "guide", "credit", "debit"};
    QTest::addColumn<Book>("book");
    for (Book b : books)
        QTest::newRow(names[int(b)]) << b;
}

inline void AllBooks()
{
    BookRows({Book::MemberSlip, Book::CompanySlip, Book::Guide, Book::Credit, Book::Debit});
}

inline QString RecordTable(Book b)
{
    return IsPosting(b) ? QStringLiteral("LAN") : QStringLiteral("COB_CB");
}

inline QString SettlementTable(Book b)
{
    return IsPosting(b) ? QStringLiteral("LAN_BX") : QStringLiteral("COB_CB_BX");
}

// The day the book's suite works on (the clock is fixed to it).
inline QDate Today(Book b)
{
    return IsPosting(b) ? QDate(2024, 3, 15) : QDate(2010, 3, 15);
}

inline QDate D(const char *ddmmyyyy)
{
    return DateFromText(QString::fromLatin1(ddmmyyyy));
}

inline PostingFormTexts PostingTexts(Book b)
{
    return b == Book::Debit ? PostingFormTexts::Debit() : PostingFormTexts::Credit();
}

// The billing documents' registers: a folder with its city and CNPJ, the
// SIGCB layout and the guides' SITCS one, member and company 00001, holder
// 00001 (may go negative) and 00002 (limited at 0), compositions 001 and the
// limited "007".
inline void SeedDocuments()
{
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG')"));
    TestDatabase::Exec(QStringLiteral("Insert Into ATI (ID_ATI, NOM, CNAE) Values ('00001', 'COMERCIO', '1234567')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM, CNPJ, ID_CID, ID_ATI) Values ('001', "
                                      "'SINDICATO', '12345678000195', '00001', '00001')"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, ID_COB_MOE, "
        "ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, JUROS) Values ('003', 'SIGCB', "
        "'3', '0', '001', '123456', '7', '1049', '', '9', '1', '4', 0, '', '', '', '', 2.00, 1.00), ('006', 'SITCS', "
        "'1', '0', '001', '12345678901', '', '1049', '', '9', '1', '4', 0, '', '12', '45', '3', 2.00, 1.00)"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', 'MENSALIDADE', "
                                      "'R', '01010000001', '')"));
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, CNPJ, CON, CEL, TEL, DAT_C, DAT_F, ID_EMP, "
                                      "ASS_SIN, ASS_CLU, ASS_AUT, ASS_APO, STRETCH, SEX, ID_CADGER) Values ('00001', "
                                      "'00001', 'JOSÉ DA SILVA', '12345678901', 'MARIA', '31987654321', '3132345678', "
                                      "CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Sim', 'Não', 'Não', 'Sim', "
                                      "'Masculino', '000000')"));
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, CON, TEL, CEL, DAT_C) Values ('00001', "
                                      "'ACME LTDA', '11222333000181', 'JOANA', '', '', CURRENT_DATE)"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES, SLD, SLD_N, LIM) Values ('00001', 'CAIXA', "
                                      "'Sim', 'Sim', 0), ('00002', 'CAIXA LIMITADO', 'Sim', 'Não', 0)"));
    TestDatabase::Exec(QStringLiteral("Insert Into CCX (ID_CCX, DES) Values ('001', 'DINHEIRO'), ('007', "
                                      "'DEBITO EM CAIXA')"));
    TestDatabase::Exec(QStringLiteral("Update PAR Set SIN1 = 'SINDICATO DOS METALURGICOS', SIN_ABREV = 'SINDMETAL', "
                                      "ID_PMV = '001'"));
}

// Every table the books write or refer to emptied, then the book's
// registers, the parameters' receipt switches off, the clock on the book's
// day and the built-in user.
inline void Seed(Book b)
{
    for (const char *t : {"COB_CB_BX", "COB_CB", "LAN_BX", "LAN", "POR_PER", "SEG_HIS", "SEG_USR", "PESQ", "CADGER",
                          "ASS", "EMP", "ATI", "CID", "PMV", "PLC", "TIP_DOC", "TIP_COB", "POR", "CCX"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(t));
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_REC = '1', IMPREC = ''"));
    if (IsPosting(b)) {
        PostingFixture::ClearPostingTables();
        // The holders may go below zero: the limit is tested on its own.
        TestDatabase::Exec(QStringLiteral("Update POR Set SLD_N = 'Sim'"));
        Clock::Fix(QDateTime(Today(b), QTime(10, 0, 0)));
    } else {
        SeedDocuments();
        Clock::Fix(QDateTime(Today(b), QTime(9, 5, 7)));
    }
    UseBuiltInUser();
}

// Record `key` of the book (payer 00001): its value, open balance, settled
// total and fine as the server stores them ("100", "80.00").
inline void Insert(Book b, const QString &key, const QString &value, const QString &balance,
                   const QString &settled = QStringLiteral("0"), const QString &fine = QStringLiteral("0"))
{
    if (IsPosting(b)) {
        PostingFixture::Posting p;
        p.key = key;
        p.type = b == Book::Debit ? QStringLiteral("D") : QStringLiteral("C");
        p.amount = value;
        p.balance = balance;
        p.settled = settled;
        p.fine = fine;
        PostingFixture::Write(p);
        return;
    }
    if (b == Book::MemberSlip) {
        TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, "
                                          "ID_TIP_DOC, DAT_E, DAT_V, VLR, MUL, SLD, VLR_BX, ID_TIP_COB, MSG_SAC) "
                                          "Values ('%1', 'A', '001', '00001', '00001', '001', '2010-03-01', "
                                          "'2010-03-10', %2, %3, %4, %5, '003', 'MENSALIDADE DE MARÇO')")
                               .arg(key, value, fine, balance, settled));
        return;
    }
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, ID_PMV, ID_EMPASS, ID_PLC, ID_TIP_DOC, "
                                      "DAT_E, DAT_V, VLR, MUL, SLD, VLR_BX, ID_TIP_COB, CATEGORIA) Values ('%1', "
                                      "'%2', '001', '00001', '00001', '001', '2010-03-01', '2010-03-10', %3, %4, %5, "
                                      "%6, '003', '1')")
                           .arg(key, b == Book::Guide ? QStringLiteral("G") : QStringLiteral("E"), value, fine,
                                balance, settled));
}

// The stored amounts of record `key`: MUL|JUR|DES|TXC|SLD|VLR_BX of a
// billing document, VLR|MUL|TXC|SLD|VLR_BX of a posting.
inline QString Amounts(Book b, const QString &key)
{
    const QString columns = IsPosting(b) ? QStringLiteral("VLR, MUL, TXC, SLD, VLR_BX")
                                         : QStringLiteral("MUL, JUR, DES, TXC, SLD, VLR_BX");
    return TestDatabase::Scalar(QStringLiteral("Select Concat_WS('|', %1) From %2 Where ID_%2 = '%3'")
                                    .arg(columns, RecordTable(b), key));
}

inline int SettlementRows(Book b)
{
    return TestDatabase::Scalar(QStringLiteral("Select Count(*) From ") + SettlementTable(b)).toInt();
}

// The stored settlements: record|holder|composition|DOC_B|DAT_B|VLR_B|VLR_BM|VLR_S, by record.
inline QStringList StoredSettlements(Book b)
{
    return TestDatabase::Rows(QStringLiteral("Select Concat_WS('|', ID_%1, ID_POR, ID_CCX, Coalesce(DOC_B, ''), DAT_B, VLR_B, "
                                             "VLR_BM, VLR_S) From %2 Order By ID_%1, ID_%2")
                                  .arg(RecordTable(b), SettlementTable(b)));
}

// The settlements of `record` summed as the server writes them: what its VLR_BX must hold.
inline QString SettledBySettlements(Book b, const QString &record)
{
    return TestDatabase::Scalar(QStringLiteral("Select Cast(Coalesce(Sum(VLR_S), 0) As Char) From %1 Where ID_%2 = "
                                               "'%3'")
                                    .arg(SettlementTable(b), RecordTable(b), record));
}

// Holder 00002 kept from going below `limit`, holding `balance` by a
// settlement of an earlier day: of the settled credit 000900 for the
// postings, of member slip `slip` for the billing documents.
inline void FundLimitedHolder(Book b, const QString &limit, const QString &balance,
                              const QString &slip = QStringLiteral("009999"))
{
    TestDatabase::Exec(QStringLiteral("Update POR Set SLD = 'Sim', SLD_N = 'Não', LIM = %1 Where ID_POR = '00002'")
                           .arg(limit));
    if (IsPosting(b)) {
        Insert(Book::Credit, QStringLiteral("000900"), balance, QStringLiteral("0.00"), balance);
        TestDatabase::Exec(QStringLiteral("Insert Into LAN_BX Values ('000900', '000900', '00002', '001', '', '', "
                                          "'2024-03-01', %1, 0, 0, 0, 0, %1)")
                               .arg(balance));
        return;
    }
    Insert(Book::MemberSlip, slip, balance, QStringLiteral("0"), balance);
    TestDatabase::Exec(QStringLiteral("Update COB_CB Set DAT_V = '2010-01-10' Where ID_COB_CB = '%1'").arg(slip));
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX Values ('000001', '%1', '00002', '001', '', '', "
                                      "'2010-01-10', %2, 0, 0, 0, 0, %2)")
                           .arg(slip, balance));
}

// A holder lock on `date` (yyyy-mm-dd) for holder 00001.
inline void LockHolder(const char *date)
{
    TestDatabase::Exec(QStringLiteral("Insert Into POR_PER (ID_POR, DAT) Values ('00001', '%1')")
                           .arg(QString::fromLatin1(date)));
}

// Another station records a settlement of `principal` (with `fine`) on
// `record` (holder 00001, composition 001, the book's day) on its own
// connection and commits.
inline void OtherStationSettles(Book b, const QString &record, const char *principal, const char *fine = "0,00")
{
    OtherStation other;
    Settlement s;
    s.documentKey = record;
    s.holderId = QStringLiteral("00001");
    s.cashCompositionId = QStringLiteral("001");
    s.date = Today(b);
    s.principal = Amount::fromText(QString::fromLatin1(principal));
    s.fine = Amount::fromText(QString::fromLatin1(fine));
    QVERIFY(IsPosting(b) ? RecordPostingSettlement(s, false, {}, {}, other.db()).recorded()
                         : RecordSettlement(s, {}, {}, false, other.db()).recorded());
}

// The rows of `keys` as a list of the book reads them now on `db`: each key
// with its row's digest (empty for a key without a row).
inline QList<ListedRow> ListedNow(Book b, const QStringList &keys, const QSqlDatabase &db = MainDb())
{
    const QString table = RecordTable(b);
    const QHash<QString, QString> digests =
        StoredRowDigests(table, QStringLiteral("ID_") + table, QStringLiteral("1 = 1"), db);
    QList<ListedRow> rows;
    for (const QString &k : keys)
        rows << ListedRow{k, digests.value(k)};
    return rows;
}

// The suite's own database as the built-in user; the files the forms write
// go to `folder`.
inline bool OpenSuite(const QString &folder = {})
{
    if (!TestDatabase::CreateAndOpen())
        return false;
    UseBuiltInUser();
    if (!folder.isEmpty())
        SetOutputFolder(folder);
    return true;
}

// After each case: the clock running again and the built-in user back.
inline void EndCase()
{
    Clock::Fix({});
    UseBuiltInUser();
}

// A form of the book opened offscreen, listing the book's whole register.
struct Opened {
    Book book = Book::MemberSlip;
    std::unique_ptr<MaintenanceForm> form;
    BillingDocumentForm *doc = nullptr; // a slip or a guide
    TFBOL_EMP_P *twin = nullptr;        // a company slip or a guide
    TFLAN *lan = nullptr;               // a posting
    SettlementPage *page = nullptr;

    MaintenanceForm *operator->() const { return form.get(); }
    MaintenanceForm *get() const { return form.get(); }
    SettlementEntry *entry() const { return page->Entry; }
    QAbstractItemView *settlementList() const
    {
        return doc ? static_cast<QAbstractItemView *>(doc->G_LISTA_BX) : lan->G_LISTA_BX;
    }
    // The list's filter: "Em Aberto" 0, "Liquidados" 1, "Todos" 2.
    QComboBox *filter() const { return doc ? doc->CB_COB : lan->CB_LAN; }
    QPushButton *B_BAIXAR() const { return doc ? doc->B_BAIXAR : lan->B_BAIXAR; }
};

// The member and company forms list what is open, the posting forms
// everything; the first search only arms the first-search guard.
inline Opened OpenBook(Book b)
{
    Opened o;
    o.book = b;
    if (IsPosting(b)) {
        std::unique_ptr<TFLAN> f = PostingFixture::OpenListingAll(PostingTexts(b));
        o.lan = f.get();
        o.page = f->Settlements;
        o.form = std::move(f);
        o.form->B_PESQClick();
        return o;
    }
    if (b == Book::MemberSlip) {
        std::unique_ptr<TFBOL_ASS_P> f = Open<TFBOL_ASS_P>();
        o.doc = f.get();
        o.form = std::move(f);
    } else {
        auto f = std::make_unique<TFBOL_EMP_P>(b == Book::Guide ? CompanyBillingTwin::GrcsuGuides()
                                                                : CompanyBillingTwin::CompanySlips());
        f->show();
        o.doc = o.twin = f.get();
        o.form = std::move(f);
    }
    o.page = o.doc->Settlements;
    o.doc->CB_PER->setChecked(false);
    Search(o.get(), 0, QString());
    Search(o.get(), 0, QString());
    return o;
}

// A fresh book holding records 000001, 000002... of `values` (each open in
// full), its form opened on the whole list.
inline Opened OpenWithRecords(Book b, const QStringList &values = {QStringLiteral("100")})
{
    Seed(b);
    for (int i = 0; i < values.size(); ++i)
        Insert(b, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), values.at(i), values.at(i));
    return OpenBook(b);
}

inline void Relist(Opened &o, int filter = -1)
{
    if (filter >= 0)
        o.filter()->setCurrentIndex(filter);
    Search(o.get(), 0, QString());
}

// The keys the settlement list shows (none for an empty or blank row).
inline QStringList SettlementKeys(const Opened &o)
{
    QStringList keys;
    const QAbstractItemModel *m = o.settlementList()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (!m->index(r, 0).data().toString().isEmpty())
            keys << m->index(r, 0).data().toString();
    return keys;
}

// Selects settlement `key` on the page.
inline void SelectSettlement(Opened &o, const QString &key)
{
    QAbstractItemView *view = o.settlementList();
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, 0).data().toString() == key) {
            view->setCurrentIndex(view->model()->index(r, 0));
            o.page->G_LISTA_BXClick();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("settlement not listed: ") + key));
}

// An amount typed and left as a user would.
inline void TypeAmount(TFloatEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->setFocus();
}

// Holder, composition and date (when given) typed into the entry.
inline void TypeHolder(Opened &o, const QString &holder = QStringLiteral("00001"),
                       const QString &composition = QStringLiteral("001"), const QDate &date = {})
{
    SettlementEntry *e = o.entry();
    e->POR->SetCode(holder);
    e->POR->CodeExit();
    e->CCX->SetCode(composition);
    e->CCX->CodeExit();
    if (date.isValid())
        e->EditDAT_B->setDate(date);
}

// Holder, composition, date and principal (empty: as prefilled) typed, then "Gravar Baixa".
inline void TypeAndSave(Opened &o, const QString &principal = {}, const QString &holder = QStringLiteral("00001"),
                        const QString &composition = QStringLiteral("001"), const QDate &date = {})
{
    TypeHolder(o, holder, composition, date);
    if (!principal.isEmpty())
        TypeAmount(o.entry()->EditVLR_B, principal);
    o.entry()->ComputeNet();
    o.page->B_GRAVAR_BXClick();
}

// "&Baixar" on record `key`, then TypeAndSave.
inline void Settle(Opened &o, const QString &key, const QString &principal = {},
                   const QString &holder = QStringLiteral("00001"), const QDate &date = {})
{
    QVERIFY2(SelectKey(o.get(), key), qPrintable(key));
    o.page->B_BAIXARClick();
    QVERIFY(o.page->B_GRAVAR_BX->isEnabled());
    QCOMPARE(o.page->SettlementEditKind(), 0);
    TypeAndSave(o, principal, holder, QStringLiteral("001"), date);
}

// The whole list ticked (its notice shown) on the page opened by "&Baixar" on
// `key`, the list showing the open records only.
inline void StartWholeList(Opened &o, const QString &key)
{
    if (o.filter()->currentIndex() != 0)
        Relist(o, 0);
    QVERIFY2(SelectKey(o.get(), key), qPrintable(key));
    o.page->B_BAIXARClick();
    QVERIFY(o.entry()->CB_LOTE->isEnabled());
    o.entry()->CB_LOTE->click();
}

// The authorisation prompt the next command shows, answered by a user
// typing `password` ("qjx": the built-in master user).
inline void AuthoriseNextPrompt(const QString &password = QStringLiteral("qjx"))
{
    WhenModalShown([password](QWidget *modal) {
        auto *prompt = qobject_cast<TFUSR_AUT *>(modal);
        QVERIFY(prompt);
        QTest::keyClicks(prompt->EditSEN, password);
        Click(modal, QStringLiteral("B_Entrar"));
    });
}

// The book's records as a whole-list summary names them ("Guia(s)" for the
// guides), and a word of it agreeing with them: "baixad" gives "baixado(s)",
// or "baixada(s)" for the guides.
inline QString ListNoun(Book b)
{
    return IsPosting(b) ? QStringLiteral("Lançamento(s)")
           : b == Book::Guide ? QStringLiteral("Guia(s)")
                              : QStringLiteral("Boleto(s)");
}

inline QString Agreeing(Book b, const char *stem)
{
    return QString::fromUtf8(stem) + (b == Book::Guide ? QStringLiteral("a(s)") : QStringLiteral("o(s)"));
}

// How the one message that ends a whole-list run opens.
inline const QString kListSummaryOpening = QStringLiteral("Baixa em lote concluída!\n\n");
// ...and how it opens when the run stopped before the last row.
inline const QString kListSummaryStoppedOpening = QStringLiteral("Baixa em lote interrompida!\n\n");

// The texts shown before the message that ends a whole-list run, which must
// be the last one shown ("no summary" otherwise).
inline QStringList TextsBeforeListSummary(const ScriptedMessages &msgs)
{
    QStringList texts = msgs.texts();
    if (texts.isEmpty()
        || !(texts.last().startsWith(kListSummaryOpening) || texts.last().startsWith(kListSummaryStoppedOpening)))
        return {QStringLiteral("no summary")};
    texts.removeLast();
    return texts;
}

} // namespace SettlementPageFixture

Q_DECLARE_METATYPE(SettlementPageFixture::Book)
