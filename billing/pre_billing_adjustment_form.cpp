/*
 * Collects up to three account adjustments from the screen and has the engine apply them to the
 * pre-billing templates in one run. The constructor lays out three equal rows, and
 * B_AJUSTARVLRClick copies them into a ValueAdjustmentRun together with two callbacks, one for the
 * access log and one for the progress bar. The outcome decides whether the dialog stays open for a
 * correction or closes.
 */
#include "billing/pre_billing_adjustment_form.h"

#include "app/access_control.h"
#include "app/picker_launchers.h"
#include "app/register_pairs.h"
#include "billing/engine/value_adjustment.h"
#include "common/app_state.h"
#include "common/errors.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kPreBillingAdjustmentFormName = QStringLiteral("FBOL_PRE_A");
const char *const kRowCaptions[3] = {"Dados do Plano de Contas (Código / Descrição)",
                                     "Dados do Plano de Contas 1 (Código / Descrição)",
                                     "Dados do Plano de Contas 2 (Código / Descrição)"};

// Row 0 has no suffix, rows 1 and 2 give "_1" and "_2", matching the names of the three item
// pairs.
QString Suffix(int row)
{
    return row == 0 ? QString() : QStringLiteral("_") + QString::number(row);
}

// Builds a two-decimal amount field that starts at 0,00 and takes nothing below zero, so neither a
// current amount nor an adjustment can be negative. The upper limit is passed in cents.
TFloatEdit *AmountEdit(const QString &name, qint64 maxCents, QWidget *parent)
{
    auto *f = new TFloatEdit(parent);
    f->setObjectName(name);
    f->SetDigits(2);
    f->SetMax(Amount::fromCents(maxCents));
    f->SetMin(Amount());
    f->setText(QStringLiteral("0,00"));
    return f;
}

} // namespace

TFBOL_PRE_A::TFBOL_PRE_A(QWidget *parent) : PreBillingToolDialog(kPreBillingAdjustmentFormName, parent)
{
    setWindowTitle(QStringLiteral("Ajuste de Valores da Pré-Cobranca"));
    auto *outer = new QVBoxLayout(this);
    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("P_AJUSTE"));
    auto *grid = new QGridLayout(panel);
    // Each pass fills two grid rows: r = 1 puts its captions in row 2 and its fields in row 3. The
    // three passes use rows 0 to 5, which is why the status starts at row 6.
    for (int r = 0; r < 3; ++r) {
        const QString suffix = Suffix(r);
        PLC[r] = new LookupPair(RegisterPairs::Account().Settings(kPreBillingAdjustmentFormName, suffix), panel);
        // Row 1 allows the amounts of charge line 0; rows 2 and 3 those of lines 1 and 2.
        const qint64 max = r == 0 ? 99999999999999 : 9999999999;
        const QString number = r == 0 ? QString() : QString::number(r);
        EditVLR_A[r] = AmountEdit(QStringLiteral("EditVLR_A") + number, max, panel);
        CB_AVP[r] = new QComboBox(panel);
        CB_AVP[r]->setObjectName(QStringLiteral("CB_AVP") + number);
        CB_AVP[r]->addItems({QStringLiteral("Valor"), QStringLiteral("Porcent.")});
        EditVLR[r] = AmountEdit(QStringLiteral("EditVLR") + suffix, max, panel);

        const int row = r * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(kRowCaptions[r]), panel), row, 0);
        grid->addWidget(new QLabel(r == 0 ? QStringLiteral("Valor Atual") : QStringLiteral("Valor %1 Atual").arg(r), panel),
                        row, 1);
        grid->addWidget(new QLabel(QStringLiteral("Ajustar por"), panel), row, 2);
        grid->addWidget(new QLabel(r == 0 ? QStringLiteral("Ajustar Valor") : QStringLiteral("Ajustar Valor %1").arg(r),
                                   panel),
                        row, 3);
        grid->addWidget(PLC[r], row + 1, 0);
        grid->addWidget(EditVLR_A[r], row + 1, 1);
        grid->addWidget(CB_AVP[r], row + 1, 2);
        grid->addWidget(EditVLR[r], row + 1, 3);
    }
    EditSTATUS = new QComboBox(panel);
    EditSTATUS->setObjectName(QStringLiteral("EditSTATUS"));
    EditSTATUS->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    grid->addWidget(new QLabel(QStringLiteral("Status"), panel), 6, 0);
    grid->addWidget(EditSTATUS, 7, 0, Qt::AlignLeft);
    outer->addWidget(panel);

    PB_AJUSTAR = new QProgressBar(this);
    PB_AJUSTAR->setObjectName(QStringLiteral("PB_AJUSTAR"));
    outer->addWidget(PB_AJUSTAR);
    auto *buttons = new QHBoxLayout;
    B_AJUSTARVLR = new QPushButton(QStringLiteral("&Ajustar por Valor / Porcentagem"), this);
    B_AJUSTARVLR->setObjectName(QStringLiteral("B_AJUSTARVLR"));
    B_FECHAR = new QPushButton(QStringLiteral("&Fechar"), this);
    B_FECHAR->setObjectName(QStringLiteral("B_FECHAR"));
    for (QPushButton *b : {B_AJUSTARVLR, B_FECHAR}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    outer->addLayout(buttons);
    outer->addWidget(Status);
    connect(B_AJUSTARVLR, &QPushButton::clicked, this, [this] { B_AJUSTARVLRClick(); });
    connect(B_FECHAR, &QPushButton::clicked, this, [this] { B_FECHARClick(); });
}

void TFBOL_PRE_A::B_AJUSTARVLRClick()
{
    if (!AcceptAmountEntries(this))
        return;
    if (!AskYesNo(QStringLiteral("Deseja realmente ajustar os valores da Pré de Cobrança? \"O AJUSTE DE VALORES NÃO "
                                 "PODE SER DESFEITO\"")))
        return;
    ValueAdjustmentRun run;
    run.status = EditSTATUS->currentText();
    // The three rows are handed over as they stand, also those without an account;
    // AdjustPreBillingValues decides what an empty row means.
    for (int r = 0; r < 3; ++r) {
        ValueAdjustment row;
        row.account = PLC[r]->Code();
        row.current = EditVLR_A[r]->Value();
        // With "Porcent." chosen, 5,00 in EditVLR is passed on as a percentage and not as an
        // amount.
        row.byPercent = CB_AVP[r]->currentIndex() == 1;
        row.adjustment = EditVLR[r]->Value();
        run.rows << row;
    }
    const QString user = AppState().CurrentUserId;
    // The log entry is handed over as a callback, so the engine chooses the moment to write it.
    // The user is copied beforehand and does not depend on the shared state during the run.
    run.logRow = [user] {
        WriteAccessLog(user, kPreBillingAdjustmentFormName, QStringLiteral("000"), LogOperation::Alter,
                       QStringLiteral("Ajustando valores da pre cobrança"));
    };
    run.progress = [this](int done, int total) {
        PB_AJUSTAR->setMaximum(total);
        PB_AJUSTAR->setValue(done);
        // Painted, but no click reaches the form while the unit of work is open.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    ValueAdjustmentOutcome outcome;
    // Disabled while the engine works and enabled again on both ways out, before a message box
    // opens.
    B_AJUSTARVLR->setEnabled(false);
    try {
        outcome = AdjustPreBillingValues(run);
    } catch (const DbError &e) {
        B_AJUSTARVLR->setEnabled(true);
        ShowError(e.message());
        return;
    }
    B_AJUSTARVLR->setEnabled(true);
    // Refused, or nothing to adjust: the form stays, for the clerk to
    // correct what was typed.
    if (!outcome.done || outcome.changed == 0) {
        ShowWarning(outcome.message);
        return;
    }
    ShowInformation(QStringLiteral("Ajustes concluídos com sucesso!"));
    close();
}
