#pragma once
// What the batch benchmarks share: the registers a batch needs, and the bare
// side of the comparison (the rows the batch wrote, inserted again through
// the driver alone, one transaction each).
#include "billing/engine/billing_documents.h"
#include "common/db.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

// Empties the billing tables and adds folder 001, document type 001, account
// 00001 and the bank billing type 003 (SIGCB) of that folder.
inline void PrepareBatchRegisters()
{
    for (const char *table : {"COB_CB", "COB_CB_BX", "COB_CB_ASS", "TIP_COB", "PMV", "TIP_DOC"})
        RunSql(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    RunSql(QStringLiteral("Delete From PLC Where ID_PLC <> '00000'"));
    RunSql(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO')"));
    RunSql(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    RunSql(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', 'MENSALIDADE', 'R', "
                          "'01010000001', '')"));
    RunSql(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, "
                          "ID_COB_MOE, ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, "
                          "JUROS) Values ('003', 'SIGCB', '3', '0', '001', '123456', '7', '1049', '', '9', '1', '4', 0, "
                          "'', '', '', '', 2.00, 1.00)"));
}

// Reads back every COB_CB row, deletes them and inserts the same rows again
// through the driver alone, one transaction each. Seconds of the inserts;
// negative when one was refused. `count` gets how many were inserted.
inline double TimeBareReinserts(qsizetype *count)
{
    QStringList inserts;
    {
        QSqlQuery q = RunSql(QStringLiteral("Select * From COB_CB Order By ID_COB_CB"));
        while (q.next())
            inserts << BillingDocumentInsertStatement(BillingDocumentFromQuery(q));
    }
    RunSql(QStringLiteral("Delete From COB_CB"));
    QSqlDatabase db = MainDb();
    QSqlQuery q(db);
    QElapsedTimer t;
    t.start();
    for (const QString &insert : inserts) {
        db.transaction();
        if (!q.exec(insert)) {
            std::fprintf(stderr, "insert refused: %s\n", qPrintable(q.lastError().text()));
            return -1;
        }
        db.commit();
    }
    *count = inserts.size();
    return t.nsecsElapsed() / 1e9;
}
