/*
 * Changes which account item the pre-billing templates charge, and counts the members carrying an
 * item by age band. The constructor builds the widgets and wires the buttons; B_AJUSTARVLRClick
 * gathers the screen into an AccountAdjustment for the engine, or hands over to importUsageFile
 * when an inclusion has a usage file. The path of that file comes from a chooser form through
 * AppState().SelectedFilePath. Callbacks given to the engine repaint the dialog while it works,
 * and results and failures end in message boxes.
 */
#include "billing/pre_billing_account_form.h"

#include "app/access_control.h"
#include "app/form_registry.h"
#include "app/picker_launchers.h"
#include "app/register_pairs.h"
#include "billing/engine/account_adjustment.h"
#include "billing/engine/age_band_count.h"
#include "billing/engine/usage_file.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/output_folder.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/win1252.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kPreBillingAccountFormName = QStringLiteral("FBOL_PRE_C");

// Repaints the dialog in the middle of a long loop. User input is held back, so a click cannot
// start a second adjustment inside the running one; it is delivered once control returns to the
// normal event loop.
void Pump()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TFBOL_PRE_C::TFBOL_PRE_C(QWidget *parent) : PreBillingToolDialog(kPreBillingAccountFormName, parent)
{
    setWindowTitle(QStringLiteral("Ajustar Plano de Contas da Pré-Cobranca"));
    auto *outer = new QVBoxLayout(this);
    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("P_AJUSTE"));
    auto *grid = new QGridLayout(panel);

    PLC = new LookupPair(RegisterPairs::Account().Settings(kPreBillingAccountFormName), panel);
    LookupPairSettings type = RegisterPairs::BillingType().Settings(kPreBillingAccountFormName);
    // The picker offers the member kinds, as the form that opened this one set.
    type.beforeLookup = [] { AppState().BillingKind = QStringLiteral("A"); };
    TIP_COB = new LookupPair(type, panel);

    EditVLR = new TFloatEdit(panel);
    EditVLR->setObjectName(QStringLiteral("EditVLR"));
    EditVLR->SetDigits(2);
    EditVLR->SetMax(Amount::fromCents(99999999999999));
    EditVLR->setText(QStringLiteral("0,00"));
    EditSTATUS = new QComboBox(panel);
    EditSTATUS->setObjectName(QStringLiteral("EditSTATUS"));
    EditSTATUS->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    CB_ACAO = new QComboBox(panel);
    CB_ACAO->setObjectName(QStringLiteral("CB_ACAO"));
    // B_AJUSTARVLRClick tests the position and not the text: index 0 includes, index 1 excludes.
    // The order of the two items is therefore part of the logic. The dialog starts on the
    // exclusion.
    CB_ACAO->addItems({QStringLiteral("Incluir"), QStringLiteral("Excluir")});
    CB_ACAO->setCurrentIndex(1);
    EditARQ_UTL = new QLineEdit(panel);
    EditARQ_UTL->setObjectName(QStringLiteral("EditARQ_UTL"));
    // The path is not typed. It enters through SB_ARQClick, which also decides whether CB_TIP_ARQ
    // can be used.
    EditARQ_UTL->setReadOnly(true);
    EditARQ_UTL->setFocusPolicy(Qt::NoFocus);
    EditARQ_UTL->setMaxLength(60);
    SB_ARQ = new QToolButton(panel);
    SB_ARQ->setObjectName(QStringLiteral("SB_ARQ"));
    SB_ARQ->setText(QStringLiteral("..."));
    CB_TIP_ARQ = new QComboBox(panel);
    CB_TIP_ARQ->setObjectName(QStringLiteral("CB_TIP_ARQ"));
    // The position in this list goes to the importer as its layout number, so the order of
    // UsageFileLayouts() matters and not just its texts.
    CB_TIP_ARQ->addItems(UsageFileLayouts());
    CB_TIP_ARQ->setEnabled(false);

    grid->addWidget(new QLabel(QStringLiteral("Dados do Plano de Contas (Código / Descrição)"), panel), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Valor"), panel), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Status"), panel), 0, 2);
    grid->addWidget(PLC, 1, 0);
    grid->addWidget(EditVLR, 1, 1);
    grid->addWidget(EditSTATUS, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Dados do Tipo de Cobrança (Código / Descrição)"), panel), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Ação"), panel), 2, 1);
    grid->addWidget(TIP_COB, 3, 0);
    grid->addWidget(CB_ACAO, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Arquivo de Utilização"), panel), 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("Tipo Arquivo"), panel), 4, 1);
    auto *file = new QHBoxLayout;
    file->addWidget(EditARQ_UTL);
    file->addWidget(SB_ARQ);
    grid->addLayout(file, 5, 0);
    grid->addWidget(CB_TIP_ARQ, 5, 1, 1, 2);
    outer->addWidget(panel);

    PB_AJUSTAR = new QProgressBar(this);
    PB_AJUSTAR->setObjectName(QStringLiteral("PB_AJUSTAR"));
    outer->addWidget(PB_AJUSTAR);
    STATUS_I = new QLabel(this);
    STATUS_I->setObjectName(QStringLiteral("STATUS_I"));
    STATUS_I->setAlignment(Qt::AlignCenter);
    // A running text as long as a log's folder and name wraps inside the
    // dialog instead of widening it past the screen; the message box that
    // follows names the log whole.
    STATUS_I->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    STATUS_I->setWordWrap(true);
    outer->addWidget(STATUS_I);
    M_REL = new QPlainTextEdit(this);
    M_REL->setObjectName(QStringLiteral("M_REL"));
    M_REL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EnterTakers << M_REL;
    outer->addWidget(M_REL);
    auto *buttons = new QHBoxLayout;
    B_AJUSTARVLR = new QPushButton(QStringLiteral("&Ajustar Contas"), this);
    B_AJUSTARVLR->setObjectName(QStringLiteral("B_AJUSTARVLR"));
    B_Excel = new QPushButton(QStringLiteral("&Gerar Excel"), this);
    B_Excel->setObjectName(QStringLiteral("B_Excel"));
    B_FECHAR = new QPushButton(QStringLiteral("&Fechar"), this);
    B_FECHAR->setObjectName(QStringLiteral("B_FECHAR"));
    for (QPushButton *b : {B_AJUSTARVLR, B_Excel, B_FECHAR}) {
        // Without auto-default, Enter in a field of the dialog does not press one of these
        // buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    outer->addLayout(buttons);
    outer->addWidget(Status);

    connect(SB_ARQ, &QToolButton::clicked, this, [this] { SB_ARQClick(); });
    connect(B_AJUSTARVLR, &QPushButton::clicked, this, [this] { B_AJUSTARVLRClick(); });
    connect(B_Excel, &QPushButton::clicked, this, [this] { B_ExcelClick(); });
    connect(B_FECHAR, &QPushButton::clicked, this, [this] { B_FECHARClick(); });
    resize(640, 520);
}

// The field and the shared path are both emptied first, so a chooser closed without writing a path
// leaves the field blank and the layout combo disabled, instead of keeping the previous choice.
// The result is the same when no TFPATH form is registered.
void TFBOL_PRE_C::SB_ARQClick()
{
    EditARQ_UTL->clear();
    AppState().SelectedFilePath.clear();
    if (const FormFactory factory = FindForm(QStringLiteral("TFPATH"))) {
        std::unique_ptr<QDialog> chooser(factory(this));
        chooser->setProperty("Tag", 2);
        chooser->setWindowTitle(QStringLiteral("Seleção de Arquivo para importação"));
        chooser->exec();
        EditARQ_UTL->setText(AppState().SelectedFilePath);
    }
    AppState().Tela = kPreBillingAccountFormName;
    CB_TIP_ARQ->setEnabled(!EditARQ_UTL->text().trimmed().isEmpty());
}

void TFBOL_PRE_C::CB_TIP_ARQEnter()
{
    CB_TIP_ARQ->setEnabled(!EditARQ_UTL->text().trimmed().isEmpty());
}

// Runs one inclusion or exclusion in a fixed order: pending amounts accepted, question answered,
// access logged, codes checked, then the work itself. A refusal at one step ends the click before
// the next, so no template is touched without a yes and a written log row.
void TFBOL_PRE_C::B_AJUSTARVLRClick()
{
    if (!AcceptAmountEntries(this))
        return;
    const QString action = CB_ACAO->currentText();
    if (!AskYesNo(QStringLiteral("Deseja realmente ") + action
                  + QStringLiteral(" o Plano de Contas da Pré de Cobrança? \"A INCLUSÃO / EXCLUSÃO DO PLANO DE CONTAS "
                                   "NÃO PODE SER DESFEITO\"")))
        return;
    try {
        // Written by itself, before the checks: the attempt is on record whatever follows.
        WriteAccessLog(AppState().CurrentUserId, kPreBillingAccountFormName, QStringLiteral("000"), LogOperation::Alter,
                       QStringLiteral("Incluindo / Excluindo Plano de Contas da pre cobrança"));
    } catch (const DbError &e) {
        ShowError(e.message());
        return;
    }
    if (PLC->Code().trimmed().isEmpty() || TIP_COB->Code().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Favor informar o Plano de Contas e Tipo de Cobranças!"));
        return;
    }
    const QString path = EditARQ_UTL->text().trimmed();
    // The file matters just for an inclusion; with "Excluir" a chosen path is ignored and the
    // adjustment below runs. EditVLR plays no part in an import, since importUsageFile does not
    // pass it on.
    if (CB_ACAO->currentIndex() == 0 && !path.isEmpty() && QFileInfo::exists(path)) {
        importUsageFile();
        return;
    }
    AccountAdjustment a;
    a.status = EditSTATUS->currentText();
    a.account = PLC->Code();
    a.billingType = TIP_COB->Code();
    a.amount = EditVLR->Value();
    a.progress = [this](int done, int total) {
        // QProgressBar shows a busy indicator when its minimum and maximum are both 0, so a run
        // that finds nothing to do gets a maximum of 1.
        PB_AJUSTAR->setMaximum(qMax(1, total));
        PB_AJUSTAR->setValue(done);
        Pump();
    };
    const bool include = CB_ACAO->currentIndex() == 0;
    int changed = 0;
    try {
        changed = include ? IncludeAccount(a) : ExcludeAccount(a);
    } catch (const DbError &e) {
        ShowError(e.message());
        return;
    } catch (const ConversionError &e) {
        ShowError(e.message());
        return;
    }
    // A run that changed no template raised no error, yet it is not reported as a success: the
    // clerk gets a warning built from the same adjustment and direction.
    if (changed == 0) {
        ShowWarning(NoTemplateChangedMessage(a, include));
        return;
    }
    ShowInformation(QStringLiteral("Inclusão / Exclusão concluídos com sucesso!"));
}

// Runs the import first and writes its log before telling the result. B_AJUSTARVLRClick has
// already checked both codes and the existence of the file, and this method relies on that. There
// are three endings: a file that could not be read gives a warning and no log, an incomplete
// import points the clerk to the log, and a complete one reports success.
void TFBOL_PRE_C::importUsageFile()
{
    UsageImport import;
    import.target.status = EditSTATUS->currentText();
    import.target.account = PLC->Code();
    import.target.billingType = TIP_COB->Code();
    import.layout = CB_TIP_ARQ->currentIndex();
    import.path = EditARQ_UTL->text().trimmed();
    import.accountName = PLC->Name();
    import.billingTypeName = TIP_COB->Name();
    import.status = [this](const QString &text) {
        STATUS_I->setText(text);
        Pump();
    };
    const UsageImportResult r = ImportUsageFile(import);
    if (!r.read) {
        ShowWarning(r.message);
        return;
    }
    // The log name is made from the bare name of the usage file, without its folder, and the
    // current time.
    const QString logName = UsageLogFileName(QFileInfo(import.path).fileName(), Clock::Now());
    const OutputFileResult written = WriteOutputFile(logName, ToWin1252Lines(r.log));
    // Stored even when the write failed; written.ok, not this path, tells whether there is a log.
    LastLogPath = written.path;
    if (!written.ok)
        ShowError(written.error);
    if (!r.complete()) {
        // What was not imported is in the log, line by line: the clerk is
        // told where it is. A stop says where it came and why.
        const QString told = UsageTextWithLog(r.message, written.ok ? QDir::toNativeSeparators(written.path) : QString());
        // The folder is named just when the log was written. After a failed write the text is
        // built with an empty path, and the write error has already been shown above.
        STATUS_I->setText(told);
        if (r.stopped)
            ShowError(told + QStringLiteral("\n\n") + r.failure);
        else
            ShowWarning(told);
        return;
    }
    STATUS_I->setText(r.message);
    ShowInformation(QStringLiteral("Inclusão / Exclusão concluídos com sucesso!"));
}

// Fills M_REL with the text lines of CountByAgeBands. The account must first be found as the item
// of an agreement in CNV; then the active templates carrying it in one of their three charge lines
// are read and the members' ages worked out. M_REL is emptied at the start, so a refused or failed
// run leaves no older report on screen.
void TFBOL_PRE_C::B_ExcelClick()
{
    M_REL->clear();
    const QString account = PLC->Code().trimmed();
    if (account.isEmpty()) {
        ShowInformation(QStringLiteral("Favor informar Plano de Contas válido!"));
        return;
    }
    try {
        QSqlQuery agreement = RunSql(QStringLiteral("Select * From CNV Where (CNV.ID_PLC = ") + SqlQuote(account)
                                     + QStringLiteral(")"));
        if (!agreement.next()) {
            ShowInformation(QStringLiteral("Favor informar Plano de Contas válido! Plano de Contas informado não tem "
                                           "referência em Convênios."));
            return;
        }
        const QString a = SqlQuote(account);
        // The join gives one row per template, not per member: a member with two active templates
        // carrying the account enters the list twice.
        QSqlQuery members = RunSql(
            QStringLiteral("Select COB_PRE.ID_COB_PRE, ASS.ID_ASS, ASS.NOM, ASS.DAT_N From COB_PRE, ASS Where "
                           "(COB_PRE.STATUS = 'Ativo') and (COB_PRE.ID_EMPASS = ASS.ID_ASS) and ((COB_PRE.ID_PLC = ")
            + a + QStringLiteral(") or (COB_PRE.ID_PLC_1 = ") + a + QStringLiteral(") or (COB_PRE.ID_PLC_2 = ") + a
            + QStringLiteral(")) Order by ASS.DAT_N"));
        QList<CountedMember> counted;
        // Taken once, so the ages refer to the same day even if the loop runs past midnight.
        const QDate today = Clock::Today();
        while (members.next()) {
            const QString name = FieldText(members, QStringLiteral("NOM"));
            STATUS_I->setText(QStringLiteral("Verificando Associado \"") + name + QStringLiteral("\""));
            Pump();
            const QVariant born = members.value(QStringLiteral("DAT_N"));
            // The column may arrive as a date or in another form, depending on the driver. From
            // text the first ten characters are parsed, so 1980-05-03T00:00:00 gives 3 May 1980.
            QDate birth = born.metaType().id() == QMetaType::QDate
                              ? born.toDate()
                              : QDate::fromString(born.toString().left(10), Qt::ISODate);
            // A member without a usable birth date stays in the list with no age instead of being
            // dropped, so CountByAgeBands still receives him.
            counted << CountedMember{name, born.isNull() || !birth.isValid()
                                               ? std::nullopt
                                               : std::optional<int>(AgeInYears(birth, today))};
        }
        // The bands are handed over with the highest upper age first.
        QSqlQuery bands = RunSql(QStringLiteral("Select * From CNV_TBL Where (PLANO = 'Individual') Order By IDADE_F DESC"));
        QList<CountBand> list;
        while (bands.next())
            list << CountBand{bands.value(QStringLiteral("IDADE_I")).toInt(), bands.value(QStringLiteral("IDADE_F")).toInt()};
        const AgeBandCount count = CountByAgeBands(counted, list);
        for (const QString &line : count.lines)
            M_REL->appendPlainText(line);
        STATUS_I->setText(QString::number(count.total) + QStringLiteral(" Associados verificados."));
    } catch (const DbError &e) {
        ShowError(e.message());
    }
}

// The combo is checked again when it takes the focus, and the event is then passed on, so the base
// dialog's filter still sees it.
bool TFBOL_PRE_C::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CB_TIP_ARQ && event->type() == QEvent::FocusIn)
        CB_TIP_ARQEnter();
    return PreBillingToolDialog::eventFilter(watched, event);
}
