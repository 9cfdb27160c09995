/*
 * Seeds the test database with the records that postings refer to, writes postings straight into
 * LAN, and opens the posting form on them. The tables are cleared and seeded first, because the
 * default ids of a posting, such as counterparty 000001 and billing type 001, name rows seeded
 * there. Postings come next, and the form last, since its listing is filled by a search at the
 * moment of opening.
 */
#pragma once
// What the posting suites share: the registers a posting refers to, postings
// written as rows, and a credit or debit form opened offscreen.
#include "finance/posting_form.h"
#include "common/sql.h"
#include "registers/register_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>

namespace PostingFixture {

using namespace RegisterFixture;

inline void ClearPostingTables()
{
    // Leaves every table named here empty before the seed rows go in, so the fixed ids below can
    // be inserted again for each test.
    for (const char *t : {"LAN_BX", "LAN", "CADGER", "PMV", "PLC", "TIP_DOC", "TIP_COB", "POR", "POR_PER", "CCX",
                          "SEG_HIS", "PESQ"})
        TestDatabase::Exec(QStringLiteral("Delete From ") + QString::fromLatin1(t));
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SEDE')"));
    // Only the first counterparty has contact data; the third has an apostrophe and an ampersand
    // in its name, for tests of quoting and display.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into CADGER (ID_CADGER, NOM, REF, E_CON, E_CEL, E_TEL) Values "
        "('000001', 'ACME LTDA', '1', 'ANA', '3199990000', '3132221111'), "
        "('000002', 'BETA SA', '2', '', '', ''), ('000003', 'O''BRIEN & FILHOS', '3', '', '', '')"));
    TestDatabase::Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES) Values ('00001', 'ALUGUEL'), ('00002', 'LUZ')"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'NOTA FISCAL')"));
    TestDatabase::Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES) Values ('001', 'CARTEIRA')"));
    TestDatabase::Exec(QStringLiteral("Insert Into POR (ID_POR, DES) Values ('00001', 'CAIXA'), ('00002', 'BANCO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CCX (ID_CCX, DES) Values ('001', 'DINHEIRO')"));
    // The defaults a new posting takes.
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = '001', ID_TIP_COB = '001'"));
}

struct Posting {
    QString key;
    QString type = QStringLiteral("C");
    QString counterparty = QStringLiteral("000001");
    QDate due = QDate(2024, 3, 10);
    QString amount = QStringLiteral("100.00"); // VLR
    QString balance = QStringLiteral("100.00"); // SLD
    QString settled = QStringLiteral("0.00");   // VLR_BX
    QString fine = QStringLiteral("0.00");      // MUL
    QString history = QStringLiteral("HISTORICO");
    QString doc = QString();
    QString billingType = QStringLiteral("001");
};

// The values of `p`'s row of LAN, in parentheses.
inline QString RowValues(const Posting &p)
{
    // The values follow the column order of LAN, as the insert names no columns. One arg call
    // fills all the markers in a single pass, so a text holding "%1" is not replaced again. Only
    // doc and history are escaped; the other strings must hold no quotes.
    return QStringLiteral("('%1', '%2', '001', '%3', '00001', '001', '%4', '2024-03-01', '%5', "
                          "'%6', 'Sim', '%7', '%8', '0', '0', '0', '%9', '%10', '', '', '%11', '', '', '')")
        .arg(p.key, p.type, p.counterparty, SqlEscape(p.doc), p.due.toString(Qt::ISODate), SqlEscape(p.history),
             p.amount, p.fine, p.balance, p.settled, p.billingType);
}

inline void Write(const Posting &p)
{
    TestDatabase::Exec(QStringLiteral("Insert Into LAN Values ") + RowValues(p));
}

// Many postings in one statement.
inline void WriteAll(const QList<Posting> &postings)
{
    // The list must not be empty: with no rows the statement would end after "Values".
    QStringList rows;
    for (const Posting &p : postings)
        rows << RowValues(p);
    TestDatabase::Exec(QStringLiteral("Insert Into LAN Values ") + rows.join(QStringLiteral(", ")));
}

inline std::unique_ptr<TFLAN> OpenPostings(const PostingFormTexts &texts)
{
    auto form = std::make_unique<TFLAN>(texts);
    form->show();
    return form;
}

// The form opened on every posting of its type, whatever the due date.
inline std::unique_ptr<TFLAN> OpenListingAll(const PostingFormTexts &texts)
{
    // The filters are set before the click, because the click runs the search with them.
    auto form = OpenPostings(texts);
    form->CB_PER->setChecked(false);
    form->CB_LAN->setCurrentIndex(2);
    form->B_PESQClick();
    return form;
}

} // namespace PostingFixture
