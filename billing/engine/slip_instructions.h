#pragma once
// The late-payment instruction lines of a slip and what a slip form takes over
// from its billing type (folder, proposed messages, layout, our-number mask).
// The member slip form, the member batch, the company slip and guide forms and
// the pre-billing templates all run these rules.
#include "ledger/engine/billing_type_row.h"
#include "common/amount.h"

#include <QDate>
#include <QString>
#include <optional>

// "MULTA  DE  R$       2,00  APÓS  10/03/2010" for a base above 0 (the fine
// amount, half up to the centavo, right-aligned in 10), otherwise
// "MULTA  DE  2,00 %  APÓS  10/03/2010". `finePercent` is the MULTA column
// ("2.00", or "2,00"); empty counts as 0.
QString FineInstruction(const Amount &base, const QString &finePercent, const QDate &dueDate);
// "JUROS  DE  R$       0,03  AO  DIA" (one day's interest of a monthly rate,
// half up) for a base above 0, otherwise "JUROS  DE  1,00 %  AO  MÊS".
QString InterestInstruction(const Amount &base, const QString &interestPercent);

// What the form holds before the step runs.
struct SlipInstructionInput {
    QString billingTypeCode;
    // Slip and company forms: the value; batch: the total; pre-billing: the
    // first charge line.
    Amount baseAmount;
    QDate dueDate;
    QString bankInstructions; // memo "Instruções de Cobrança"
    QString payerMessage;     // memo "Mensagem ao Sacado"
};

// What the form shows and stores after it.
struct SlipInstructions {
    // False when the code was empty, or names no billing type with a folder:
    // folder, its name and both lines are then empty.
    bool typeFound = false;
    bool codeEmpty = false;
    QString folderId;   // COB_CB.ID_PMV
    QString folderName; // "Dados da Pasta de Movimentação"
    QString fineInstruction;     // MSG_MULTA
    QString interestInstruction; // MSG_JUROS
    // The memos: the type's texts where the form's were empty.
    QString bankInstructions;
    QString payerMessage;
    // TIPO and TAM_NN of the type; empty when no type was found (the form
    // keeps the layout it had).
    QString layout;
    QString ourNumberSize;
    // Mask of the our-number field: nothing = leave it as it is; empty = no
    // mask (also for an empty code; the batch form keeps its mask then).
    std::optional<QString> ourNumberMask;
};

// The step on a billing type already read (with its folder's name).
SlipInstructions ApplySlipInstructions(const SlipInstructionInput &input, const std::optional<BillingTypeRow> &type,
                                       const QString &folderName);
// The step as the forms run it: reads the billing type joined to its folder
// ("Select TIP_COB.*, PMV.NOM as PMVNOM ..."). Throws DbError on a refused
// statement.
SlipInstructions VerCobranca(const SlipInstructionInput &input, const QSqlDatabase &db = MainDb());
