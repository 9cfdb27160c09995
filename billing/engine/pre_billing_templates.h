#pragma once
// Pre-billing templates (COB_PRE): a member's recurring charge of up to three
// charge lines, which the monthly billing run turns into slips. How a
// template is read, written and altered, and the limits of its amounts.
#include "common/amount.h"
#include "common/db.h"

#include <QDate>
#include <QString>
#include <optional>

// The largest amount of charge line 0 and of the total, and of lines 1 and 2.
inline constexpr qint64 kMaxTemplateAmountCents = 99999999999999; // 999.999.999.999,99
inline constexpr qint64 kMaxTemplateLineCents = 9999999999;       // 99.999.999,99

// One charge line: an account item with its amount and, for health-plan
// charges, a plan ("Individual", "Familiar") and a ward ("Enfermaria",
// "Apartamento").
struct ChargeLine {
    QString account = QStringLiteral("00000");
    Amount amount;
    QString plan;
    QString ward;
};

// One COB_PRE row, its 30 columns in their physical order.
struct PreBillingTemplate {
    QString key;            // ID_COB_PRE, 6 digits
    QString kind = QStringLiteral("A"); // TIP
    QString folderId;       // ID_PMV
    QString memberId;       // ID_EMPASS
    QString documentTypeId; // ID_TIP_DOC
    QString documentNumber; // DOC
    QDate startDate;        // DAT_I
    QDate dueDate;          // DAT_V
    Amount total;           // SLD
    QString billingTypeId;  // ID_TIP_COB
    QString dueDay;         // DIA_V, "01".."31"
    QString reference;      // REF, "0" previous, "1" current, "2" next month
    QString status = QStringLiteral("Ativo"); // STATUS
    QString bankInstructions;    // MSG_COB
    QString payerMessage;        // MSG_SAC
    QString fineInstruction;     // MSG_MULTA
    QString interestInstruction; // MSG_JUROS
    QString category = QStringLiteral("-1"); // CATEGORIA
    ChargeLine lines[3];    // ID_PLC/VLR/PLANO/INTERN, then _1 and _2

    // VLR + VLR_1 + VLR_2.
    Amount LinesTotal() const;
};

// Amount column `column` of the current row of `q`, exactly (Null as 0).
// Throws ConversionError on a value the server would not return.
Amount AmountColumn(const QSqlQuery &q, const QString &column);

// Where a statement's row holds each column a template is read from: found
// once for a statement run for many templates, as the billing run's reading.
struct PreBillingColumns {
    explicit PreBillingColumns(const QSqlRecord &row);
    int key, kind, folder, member, documentType, documentNumber, start, due, total, billingType, dueDay, reference,
        status, bankInstructions, payerMessage, fine, interest, category;
    int account[3], amount[3], plan[3], ward[3];
};

// The template in the current row of `q` (a "COB_PRE.*" select); amounts
// read exactly. Throws ConversionError on an amount the server would not return.
PreBillingTemplate PreBillingTemplateFromQuery(const QSqlQuery &q);
// The same, its columns where `columns` found them in the statement's row.
PreBillingTemplate PreBillingTemplateFromQuery(const QSqlQuery &q, const PreBillingColumns &columns);
// "Insert Into COB_PRE Values ('k', 'A', ...)": the 30 values in column order.
QString PreBillingInsertStatement(const PreBillingTemplate &t);
// "Update COB_PRE Set TIP='A', ID_PMV='...', ... Where ID_COB_PRE='k'".
QString PreBillingUpdateStatement(const PreBillingTemplate &t);

// The amount columns of charge line `line` (0..2): "VLR", "VLR_1", "VLR_2";
// "ID_PLC", "ID_PLC_1", "ID_PLC_2"; its plan and ward: "PLANO", "PLANO1",
// "PLANO2"; "INTERN", "INTERN1", "INTERN2".
QString ChargeAmountColumn(int line);
QString ChargeAccountColumn(int line);
QString ChargePlanColumn(int line);
QString ChargeWardColumn(int line);
// The greatest amount charge line `line` may hold.
Amount ChargeLineMaximum(int line);
