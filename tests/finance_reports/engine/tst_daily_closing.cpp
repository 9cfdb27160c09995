// The daily closing's statements and totals, without a screen: the texts the
// server runs, and the exact debit, credit and total of a closing.
#include "finance_reports/engine/daily_closing.h"

#include <QTest>

// The data table stores whole lists of postings as one column, which needs the list type itself to
// be known to the meta-object system.
Q_DECLARE_METATYPE(QList<PostingAmount>)

class TestDailyClosing : public QObject {
    Q_OBJECT
private slots:
    void statements();
    void totals_data();
    void totals();
};

// One request goes through the three statement builders. Its upper POR bound contains a quote, so
// the texts compared in full also prove the escaping, 0'9 becoming 0\'9.
void TestDailyClosing::statements()
{
    const DailyClosingRequest r{QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("00001"), QStringLiteral("0'9")};
    QCOMPARE(DailyClosingBillingSumStatement(r),
             QStringLiteral("Select SUM(VLR_B) as VLR_B From COB_CB_BX Where (COB_CB_BX.DAT_B >= '2024-03-01') and "
                            "(COB_CB_BX.DAT_B <= '2024-03-31') and (COB_CB_BX.ID_POR >= '00001') and "
                            "(COB_CB_BX.ID_POR <= '0\\'9')"));
    // The condition shared by the posting statement and the last branch of the list. Holding both
    // to one text keeps the totals and the printed rows on the same postings.
    const QString postings =
        QStringLiteral("(LAN_BX.ID_LAN = LAN.ID_LAN) and (LAN_BX.ID_POR = POR.ID_POR) and (LAN_BX.ID_POR >= '00001') "
                       "and (LAN_BX.ID_POR <= '0\\'9') and (LAN_BX.ID_CCX = CCX.ID_CCX) and (LAN.ID_CADGER = "
                       "CADGER.ID_CADGER) and (PLC.ID_PLC = LAN.ID_PLC) and (LAN_BX.DAT_B >= '2024-03-01') and "
                       "(LAN_BX.DAT_B <= '2024-03-31')");
    QCOMPARE(DailyClosingPostingStatement(r),
             QStringLiteral("Select LAN.TIP, LAN_BX.VLR_B From LAN_BX, POR, CCX, LAN, CADGER, PLC Where ") + postings);
    const QStringList list = DailyClosingStatement(r);
    // The Order By stands as an element of its own after the union, where SQL applies it to the
    // combined result and not to the last branch alone.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1), QStringLiteral("Order By DAT_B"));
    // Union all keeps equal rows: two settlements with the same date, names and amount both stay
    // in the list, where a plain Union would merge them.
    const QStringList branches = list.at(0).split(QStringLiteral(" Union all "));
    QCOMPARE(branches.size(), 4);
    // This branch writes 'C' as a constant because billing counts as credit, as it does in the
    // totals. COB_CB.TIP is another matter: 'A' picks the rows whose ID_EMPASS points to ASS.
    QCOMPARE(branches.at(0),
             QStringLiteral("Select COB_CB_BX.DAT_B, 'C' as TIP, POR.DES as PORDES, CCX.DES as CCXDES, COB_CB_BX.VLR_B, "
                            "ASS.NOM as NOM, PLC.DES as PLCDES From COB_CB_BX, POR, CCX, COB_CB, ASS, PLC Where "
                            "(COB_CB_BX.ID_COB_CB = COB_CB.ID_COB_CB) and (COB_CB_BX.ID_POR = POR.ID_POR) and "
                            "(COB_CB_BX.ID_POR >= '00001') and (COB_CB_BX.ID_POR <= '0\\'9') and (COB_CB_BX.ID_CCX = "
                            "CCX.ID_CCX) and (COB_CB.ID_EMPASS = ASS.ID_ASS) and (COB_CB.TIP = 'A') and "
                            "(COB_CB.ID_PLC = PLC.ID_PLC) and (COB_CB_BX.DAT_B >= '2024-03-01') and "
                            "(COB_CB_BX.DAT_B <= '2024-03-31')"));
    // The next two branches both join EMP and differ in the TIP they select, 'E' or 'G', so only
    // those pieces are checked.
    QVERIFY(branches.at(1).contains(QStringLiteral("EMP.NOM as NOM")));
    QVERIFY(branches.at(1).contains(QStringLiteral("(COB_CB.ID_EMPASS = EMP.ID_EMP) and (COB_CB.TIP = 'E')")));
    QVERIFY(branches.at(2).contains(QStringLiteral("(COB_CB.ID_EMPASS = EMP.ID_EMP) and (COB_CB.TIP = 'G')")));
    QCOMPARE(branches.at(3),
             QStringLiteral("Select LAN_BX.DAT_B, LAN.TIP as TIP, POR.DES as PORDES, CCX.DES as CCXDES, LAN_BX.VLR_B, "
                            "CADGER.NOM as NOM, PLC.DES as PLCDES From LAN_BX, POR, CCX, LAN, CADGER, PLC Where ")
                 + postings);
}

// Amounts are in cents. SUM over no rows yields NULL in SQL, which differs from a sum of zero,
// hence the separate marker.
void TestDailyClosing::totals_data()
{
    QTest::addColumn<QList<PostingAmount>>("postings");
    QTest::addColumn<qint64>("billing"); // -1: a Null sum
    QTest::addColumn<qint64>("debit");
    QTest::addColumn<qint64>("credit");
    QTest::addColumn<qint64>("total");
    // Returns an optional, so that rows can put std::nullopt beside real amounts.
    const auto cents = [](qint64 c) { return std::optional<Amount>(Amount::fromCents(c)); };
    QTest::newRow("nothing") << QList<PostingAmount>{} << qint64(-1) << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("billing 10,55 + 0,50") << QList<PostingAmount>{} << qint64(1105) << qint64(0) << qint64(1105)
                                          << qint64(1105);
    // The debits add up to 1200 + 1 = 1201, and the total is credit less debit: 2000 - 1201 = 799.
    QTest::newRow("credit and debit")
        << QList<PostingAmount>{{"C", cents(2000)}, {"D", cents(1200)}, {"D", cents(1)}} << qint64(-1) << qint64(1201)
        << qint64(2000) << qint64(799);
    // The type must match exactly, so a small "c" is no credit. A posting without an amount adds
    // nothing, whatever its type.
    QTest::newRow("other type and empty amount count nowhere")
        << QList<PostingAmount>{{"X", cents(300)}, {"c", cents(5)}, {"C", std::nullopt}, {"D", std::nullopt}}
        << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    // Billing alone makes the credit here, and the total may fall below zero: 1234 - 5000 = -3766.
    QTest::newRow("debits above credits")
        << QList<PostingAmount>{{"D", cents(5000)}} << qint64(1234) << qint64(5000) << qint64(1234) << qint64(-3766);
}

void TestDailyClosing::totals()
{
    QFETCH(QList<PostingAmount>, postings);
    QFETCH(qint64, billing);
    QFETCH(qint64, debit);
    QFETCH(qint64, credit);
    QFETCH(qint64, total);
    // Any negative billing is turned into an absent sum, so this table cannot express a real
    // negative one.
    const ClosingTotals t =
        DailyClosingTotals(postings, billing < 0 ? std::nullopt : std::optional<Amount>(Amount::fromCents(billing)));
    QCOMPARE(t.debit.cents(), debit);
    QCOMPARE(t.credit.cents(), credit);
    QCOMPARE(t.total.cents(), total);
}

QTEST_APPLESS_MAIN(TestDailyClosing)
#include "tst_daily_closing.moc"
