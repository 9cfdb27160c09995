#pragma once
// The codes a bench's billing documents point at: folder "901", billing type
// "901", document type "901" and account "90001", added before a run and
// removed after it (the documents first).
#include "common/db.h"

inline void RemoveBenchBillingCodes()
{
    RunSql(QStringLiteral("Delete From PMV Where ID_PMV = '901'"));
    RunSql(QStringLiteral("Delete From TIP_COB Where ID_TIP_COB = '901'"));
    RunSql(QStringLiteral("Delete From TIP_DOC Where ID_TIP_DOC = '901'"));
    RunSql(QStringLiteral("Delete From PLC Where ID_PLC = '90001'"));
}

inline void AddBenchBillingCodes()
{
    RunSql(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('901', 'PASTA BENCH')"));
    RunSql(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV) Values ('901', 'BENCH', '3', '0', "
                          "'901')"));
    RunSql(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('901', 'BENCH')"));
    RunSql(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('90001', 'BENCH', 'R', "
                          "'01019999999', '')"));
}
