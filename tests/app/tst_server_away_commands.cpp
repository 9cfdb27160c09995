// The clerk's commands with the database server away, pressed on the real
// forms offscreen: each tells the program's connection message once, no
// failure reaches the program's last guard (its box, its line on stderr),
// and no window opens on the absent server. A lookup "..." of a batch window,
// a chart's bound left empty, a search, and the list read again after each
// run of a register.
#include "billing/member_slip_batch_form.h"
#include "billing/member_slip_form.h"
#include "billing/pre_billing_form.h"
#include "common/amount.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "company_billing/company_billing_form.h"
#include "company_billing/company_slip_batch_form.h"
#include "finance/contract_form.h"
#include "finance_reports/credit_debit_chart_config.h"
#include "app/form_registry.h"
#include "registers/register_fixture.h"
#include "support/gui_helpers.h"
#include "support/lost_server.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace RegisterFixture;

void RegisterAllForms();

namespace {

// Every modal window shown once the command is pressed, each closed as soon
// as its loop turns: a window opened on the absent server is named, never
// waited on.
class OpenedWindows : public QObject {
public:
    ~OpenedWindows() override { qApp->removeEventFilter(this); }
    void Watch() { qApp->installEventFilter(this); }
    QStringList names;
    // Run in each window before it is closed (a press inside it).
    std::function<void(QWidget *)> inside;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || !(w->isModal() || w->testAttribute(Qt::WA_ShowModal)))
            return false;
        names << QString::fromLatin1(w->metaObject()->className());
        QPointer<QWidget> window(w);
        QTimer::singleShot(0, this, [this, window] {
            if (!window)
                return;
            if (inside)
                inside(window);
            if (auto *dialog = qobject_cast<QDialog *>(window.data()))
                dialog->reject();
            else
                window->close();
        });
        return false;
    }
};

// The boxes that say the server is away.
int ConnectionMessages(const ScriptedMessages &messages)
{
    const QStringList away = {DbError(DbFailure::ConnectionLost, QString()).sentence(),
                              DbError(DbFailure::CannotConnect, QString()).sentence()};
    int told = 0;
    for (const QString &text : messages.texts())
        for (const QString &sentence : away)
            if (text.contains(sentence)) {
                ++told;
                break;
            }
    return told;
}

// A press of the clerk's: the mouse on the button, as the program gets it.
void Press(QAbstractButton *button)
{
    QVERIFY(button);
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
    QWidget *window = button->window();
    const QWidget *under = window->childAt(button->mapTo(window, button->rect().center()));
    QVERIFY2(under == button, qPrintable(button->objectName() + QStringLiteral(" under ")
                                         + (under ? under->objectName() + QLatin1Char(' ')
                                                        + QString::fromLatin1(under->metaObject()->className())
                                                  : QString())));
    QTest::mouseClick(button, Qt::LeftButton);
}

// The clerk leaves `edit` with Tab.
void Leave(QLineEdit *edit)
{
    QWidget *window = edit->window();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// `form` shown, with every row listed (no period of due dates).
template <typename Form>
std::unique_ptr<Form> Searched(std::unique_ptr<Form> form)
{
    form->show();
    if (auto *period = form->template findChild<QCheckBox *>(QStringLiteral("CB_PER")))
        period->setChecked(false);
    Search(form.get(), 0, QString());
    return form;
}

} // namespace

class TestServerAwayCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void toldOnce_data();
    void toldOnce();
    void batchCutShortThenListReadAgainTellsItOnce();

private:
    // The command `command` on its form, shown and searched while the server
    // answered; the server goes away right before the press.
    void press(const QString &command, LostServer &server, OpenedWindows &opened);
};

void TestServerAwayCommands::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
    RegisterAllForms();
}

void TestServerAwayCommands::toldOnce_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("windows"); // opened by the command (and closed by the clerk)
    for (const char *command :
         {"member slip batch: member \"...\"", "company slip batch: company \"...\"",
          "GRCSU guide batch: company \"...\"", "credit chart: general register code left empty",
          "debit chart: general register code left empty", "member slips: Pesquisar",
          "member slips: Gerar Lote", "company slips: Gerar Lote", "GRCSU guides: Gerar Lote",
          "member slips: Tratar Retorno", "pre-billing: Gerar Cobrança", "contracts: Lançar Financeiro"})
        QTest::newRow(command) << QString::fromUtf8(command) << QStringList();
    // The adjustment's window reads nothing as it opens; the list read once
    // it closes tells the server away.
    QTest::newRow("pre-billing: Ajustar Valores") << QStringLiteral("pre-billing: Ajustar Valores")
                                                  << QStringList{QStringLiteral("TFBOL_PRE_A")};
}

void TestServerAwayCommands::toldOnce()
{
    QFETCH(QString, command);
    QFETCH(QStringList, windows);
    LostServer server;
    ScriptedMessages messages;
    OpenedWindows opened;
    const int caughtBefore = FailuresReachingTheGuard();
    press(command, server, opened);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QVERIFY(server.Lost());
    QCOMPARE(FailuresReachingTheGuard(), caughtBefore);
    for (const QString &text : messages.texts())
        QVERIFY2(!text.contains(QStringLiteral("Falha inesperada")), qPrintable(text));
    QVERIFY2(ConnectionMessages(messages) == 1, qPrintable(messages.texts().join(QStringLiteral("\n----\n"))));
    QVERIFY2(opened.names == windows, qPrintable(opened.names.join(QLatin1Char(' '))));
}

// "Gerar Lote" of the member slips: the batch window's run is cut short by
// the server, the clerk closes the window, and the list of slips is read
// again. The run's own closing box is the one that says so.
void TestServerAwayCommands::batchCutShortThenListReadAgainTellsItOnce()
{
    using TestDatabase::Exec;
    Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM) Values ('001', 'SINDICATO')"));
    Exec(QStringLiteral("Insert Into TIP_COB (ID_TIP_COB, DES, TIPO, SIT, ID_PMV, CODCED, CODCED_DIG, BAN, AGE, "
                        "ID_COB_MOE, ID_COB_MOD, EMI_BOL, TAM_NN, CARTEIRA, ID_SICOB, ID_SITCS, ID_TIPENT, MULTA, "
                        "JUROS) Values ('003', 'SIGCB', '3', '0', '001', '123456', '7', '1049', '', '9', '1', '4', 0, "
                        "'', '', '', '', 2.00, 1.00)"));
    Exec(QStringLiteral("Insert Into TIP_DOC (ID_TIP_DOC, DES) Values ('001', 'BOLETO')"));
    Exec(QStringLiteral("Insert Into PLC (ID_PLC, DES, RES, CNT, REF) Values ('00001', 'MENSALIDADE', 'R', "
                        "'01010000001', '')"));
    for (const char *m : {"00001", "00002"})
        Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, CNPJ, DAT_C, DAT_F, ID_EMP, ASS_SIN, ASS_CLU, "
                            "ASS_AUT, ASS_APO, STRETCH, SEX, ID_CADGER) Values ('%1', '%1', 'SOCIO %1', "
                            "'1234567890%2', CURRENT_DATE, CURRENT_DATE, '00000', 'Sim', 'Sim', 'Não', 'Não', "
                            "'Sim', 'Masculino', '000000')")
                 .arg(QString::fromLatin1(m), QString::fromLatin1(m).right(1)));
    Exec(QStringLiteral("Update PAR Set AID_TIP_COB = '003', AID_TIP_DOC = '001', AID_PLC = '00001'"));
    Clock::Fix(QDateTime(QDate(2010, 3, 5), QTime(10, 0)));
    const auto unfix = qScopeGuard([] { Clock::Fix({}); });

    LostServer server;
    ScriptedMessages messages;
    const int caughtBefore = FailuresReachingTheGuard();
    auto slips = Searched(std::make_unique<TFBOL_ASS_P>());
    QTimer watcher;
    bool ran = false;
    WhenModalShown([&](QWidget *window) {
        auto *batch = qobject_cast<TFBOL_ASS_L *>(window);
        QVERIFY(batch);
        batch->EditDAT_V->setDate(QDate(2011, 1, 31));
        batch->EditQTDE->SetValue(Amount::fromCents(200));
        batch->EditVLR->SetValue(Amount::fromText(u"10,00"));
        // Lost while the first member's second slip is in hand.
        QObject::connect(&watcher, &QTimer::timeout, batch, [&] {
            if (!batch->LabelSTATUS->text().contains(QStringLiteral("Boleto  2 de")))
                return;
            watcher.stop();
            server.Lose();
        });
        watcher.start(0);
        Press(batch->B_GRAVAR);
        ran = true;
        static_cast<QDialog *>(batch)->reject();
    });
    Press(slips->B_GLOTE);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QVERIFY(ran);
    QVERIFY(server.Lost());
    QCOMPARE(FailuresReachingTheGuard(), caughtBefore);
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY2(messages.lastText().startsWith(QStringLiteral("Geração interrompida: 1 boleto gravado no Lote")),
             qPrintable(messages.lastText()));
    QCOMPARE(ConnectionMessages(messages), 1);
}

void TestServerAwayCommands::press(const QString &command, LostServer &server, OpenedWindows &opened)
{
    const auto lose = [&] {
        server.Lose();
        opened.Watch();
    };
    const QString form = command.section(QLatin1Char(':'), 0, 0);
    if (form == QLatin1String("member slip batch")) {
        TFBOL_ASS_L batch;
        batch.show();
        lose();
        Press(batch.SB_ASS_I);
    } else if (form == QLatin1String("company slip batch") || form == QLatin1String("GRCSU guide batch")) {
        TFBOL_EMP_L batch(form.startsWith(QLatin1String("GRCSU")) ? CompanyBatchTwin::GrcsuGuides()
                                                                   : CompanyBatchTwin::CompanySlips());
        batch.show();
        lose();
        Press(batch.SB_EMP_I);
    } else if (form.endsWith(QLatin1String("chart"))) {
        const FormFactory factory =
            FindForm(form.startsWith(QLatin1String("credit")) ? QStringLiteral("TFGRA_CRE_C") : QStringLiteral("TFGRA_DEB_C"));
        QVERIFY(factory);
        std::unique_ptr<TFGRA_C> chart(qobject_cast<TFGRA_C *>(factory(nullptr)));
        QVERIFY(chart);
        chart->show();
        SetMaskedText(chart->EditCADGER_I, QString());
        lose();
        Leave(chart->EditCADGER_I);
    } else if (form == QLatin1String("member slips")) {
        auto slips = Searched(std::make_unique<TFBOL_ASS_P>());
        lose();
        if (command.endsWith(QLatin1String("Pesquisar")))
            Press(slips->B_PESQ);
        else if (command.endsWith(QLatin1String("Gerar Lote")))
            Press(slips->B_GLOTE);
        else
            Press(slips->B_RETORNO);
    } else if (form == QLatin1String("company slips") || form == QLatin1String("GRCSU guides")) {
        auto slips = Searched(std::make_unique<TFBOL_EMP_P>(form.startsWith(QLatin1String("GRCSU"))
                                                                ? CompanyBillingTwin::GrcsuGuides()
                                                                : CompanyBillingTwin::CompanySlips()));
        lose();
        Press(slips->B_GLOTE);
    } else if (form == QLatin1String("pre-billing")) {
        auto templates = Searched(std::make_unique<TFBOL_PRE_P>());
        lose();
        Press(command.endsWith(QStringLiteral("Gerar Cobrança")) ? templates->B_Cobranca : templates->B_REAJUSTAR);
    } else if (form == QLatin1String("contracts")) {
        auto contracts = Searched(std::make_unique<TFCONFIX_P>());
        lose();
        Press(contracts->B_Financeiro);
    } else {
        QFAIL(qPrintable(command));
    }
}

QTEST_MAIN(TestServerAwayCommands)
#include "tst_server_away_commands.moc"
