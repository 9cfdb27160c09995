// A row of a long list that another station deleted, on any register: the
// form's computed cells and row colours, which read the row's values, are
// not asked for it, so painting and measuring the grid go on; every way of
// giving "Alterar" or "Excluir" on it says the record was deleted by another
// station and starts nothing. On a short list, read whole, the row is still
// shown: the command reads the record by its key, and a write that finds no
// row says the same, undoes its log row and leaves the list showing the row
// gone. The list printed is of the rows still stored, counted as printed,
// however the list was read; a list whose rows are all gone is not printed.
#include "app/maintenance_form.h"
#include "common/amount.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "common/widgets/grid_fit.h"
#include "support/gui_helpers.h"
#include "support/other_station.h"
#include "support/report_items.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

constexpr int kRows = 1200; // three pages

// A register whose status cell and row colour are worked out from the row's
// amount, as the slip and posting forms do. Its edit page takes the list's
// cells, or with `readsRow` reads the row by its key.
class TFGON_P : public MaintenanceForm {
public:
    explicit TFGON_P(bool readsRow = false)
        : MaintenanceForm(Describe(readsRow))
    {
        ListModel()->SetComputedCells({QStringLiteral("STATUS")}, [this](const QString &, int row) {
            return Amount::fromSql(ListModel()->Value(QStringLiteral("VLR"), row).toString()).isZero()
                       ? QStringLiteral("Zerado")
                       : QStringLiteral("Aberto");
        });
    }
    static RegisterDescription Describe(bool readsRow)
    {
        RegisterDescription d;
        if (readsRow)
            d.rowSelect = QStringLiteral("Select * From GON Where (ID_GON = '{KEY}')");
        d.formName = QStringLiteral("FGON_P");
        d.formKey = QStringLiteral("FGON");
        d.caption = QStringLiteral("Manutenção de Valores");
        d.table = QStringLiteral("GON");
        d.keyColumn = QStringLiteral("ID_GON");
        d.keyWidth = 6;
        d.gridColumns = {
            {QStringLiteral("Código"), 60, QStringLiteral("ID_GON")},
            {QStringLiteral("Nome"), 200, QStringLiteral("NOM")},
            {QStringLiteral("Valor"), 90, QStringLiteral("VLR"), FieldFormat::moneyPlain()},
            {QStringLiteral("Status"), 70, QStringLiteral("STATUS")},
        };
        d.searchItems = {{QStringLiteral("Código"), QStringLiteral("ID_GON"), QStringLiteral("999999;0;_")}};
        d.plainSelect = QStringLiteral("Select * From GON");
        d.filteredOpening = QStringLiteral("Select * From GON Where (");
        d.fields = {MakeField("EditNOM", "NOM", QStringLiteral("Nome"), FieldKind::Text, 0, 0).Limit(30)};
        d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");
        d.reportColumns = {{QStringLiteral("ID_GON"), QStringLiteral("Código"), 20},
                           {QStringLiteral("NOM"), QStringLiteral("Nome"), 60}};
        return d;
    }
    // The list as two halves united, as some registers list theirs: a
    // statement the server cannot read by key.
    bool united = false;
    QString ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const override
    {
        if (!united)
            return MaintenanceForm::ListStatement(item, typedText, anywhere);
        return QStringLiteral("Select * From GON Where ID_GON <= '000002' Union All Select * From GON Where "
                              "ID_GON > '000002'\nOrder By ID_GON");
    }
    QColor ListRowColour(int row) const override
    {
        return Amount::fromSql(ListModel()->Value(QStringLiteral("VLR"), row).toString()).isZero() ? QColor(Qt::red)
                                                                                                    : QColor();
    }
    using MaintenanceForm::RereadListedRows;
};

} // namespace

class TestMaintenanceGoneRows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void commandsOnAGoneRow_data();
    void commandsOnAGoneRow();
    void rowOfAShortListDeletedMeanwhile_data();
    void rowOfAShortListDeletedMeanwhile();
    void alterationChangingNothingIsSaved();
    void printOfAListRowsWereDeletedFrom_data();
    void printOfAListRowsWereDeletedFrom();

private:
    // The register cut down to rows 000001..000003, listed whole, row
    // 000002 selected.
    std::unique_ptr<TFGON_P> openShortList(bool readsRow = false);
};

void TestMaintenanceGoneRows::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Create Table GON (ID_GON CHAR(6) NOT NULL, NOM VARCHAR(30) NOT NULL DEFAULT '', "
                                      "VLR DECIMAL(14,2) NOT NULL DEFAULT 0, PRIMARY KEY (ID_GON)) ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_FRM (ID_SEG_FRM, ID_SEG_MDL, DES, DES_S, TIP, TIPS) Values "
                                      "('FGON', '01', 'Valores', 'Valor', 'o', 'os')"));
    TestDatabase::Exec(QStringLiteral("Insert Into USR_GRU Values ('01', 'ADMINISTRADORES')"));
    TestDatabase::Exec(QStringLiteral("Insert Into USR Values ('001', 'ANA ADMIN', 'ANA', '2010-01-01', '', 'A', '01')"));
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR Values ('001', 'FGON', 'S', 'S', 'S', 'S', 'S')"));
    QVERIFY(FailuresReachingTheGuard() >= 0);
}

void TestMaintenanceGoneRows::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From GON"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    QStringList rows;
    for (int i = 1; i <= kRows; ++i)
        rows << QStringLiteral("('%1', 'NOME %1', %2)").arg(i, 6, 10, QLatin1Char('0')).arg(i % 3);
    TestDatabase::Exec(QStringLiteral("Insert Into GON Values ") + rows.join(QStringLiteral(", ")));
}

void TestMaintenanceGoneRows::commandsOnAGoneRow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("place"); // the row deleted: on the page shown, on one not yet read
    for (const char *command : {"Alterar", "Excluir", "Ctrl+A", "Ctrl+E", "double click"})
        for (const auto &[where, place] : {std::pair{"page shown", 3}, std::pair{"page not yet read", 1100}})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromLatin1(command),
                                                                 QString::fromLatin1(where))))
                << QString::fromLatin1(command) << place;
}

void TestMaintenanceGoneRows::commandsOnAGoneRow()
{
    QFETCH(QString, command);
    QFETCH(int, place);
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().CurrentUserIdCopy = QStringLiteral("001");
    ScriptedMessages messages;
    auto form = std::make_unique<TFGON_P>();
    form->show();
    form->B_PESQClick();
    form->B_PESQClick();
    QVERIFY(form->ListModel()->Paged());
    const int guardBefore = FailuresReachingTheGuard();
    const QString key = form->ListModel()->SetKeys().at(place - 1);
    {
        OtherStation other;
        RunSql(QStringLiteral("Delete From GON Where ID_GON = ") + SqlQuote(key), other.db());
    }
    // After a save the kept rows are read again; the page not yet read is
    // read as it comes into view.
    form->RereadListedRows(true);
    form->SetRow(place);
    QCoreApplication::processEvents();
    FitColumnsNow(form->G_LISTA);
    form->G_LISTA->viewport()->grab();
    QVERIFY(form->ListModel()->IsGone(place));
    QCOMPARE(form->Cell(0, place), key);
    QCOMPARE(form->Cell(3, place), QString());
    QCOMPARE(form->Cell(3, place + 1), place % 3 == 2 ? QStringLiteral("Zerado") : QStringLiteral("Aberto"));
    QCOMPARE(form->ListModel()->index(place - 1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    QVERIFY(messages.shown().isEmpty());

    if (command == QLatin1String("Alterar"))
        Click(form.get(), QStringLiteral("B_ALTERAR"));
    else if (command == QLatin1String("Excluir"))
        Click(form.get(), QStringLiteral("B_EXCLUIR"));
    else if (command == QLatin1String("double click"))
        form->G_LISTADblClick();
    else {
        form->G_LISTA->setFocus();
        QTest::keyClick(form->G_LISTA, command.endsWith(QLatin1Char('A')) ? Qt::Key_A : Qt::Key_E,
                        Qt::ControlModifier);
    }
    QCOMPARE(messages.texts(), QStringList{kDeletedByAnotherStation});
    QVERIFY(!form->InEditMode());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")),
             QStringLiteral("0"));
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
}

std::unique_ptr<TFGON_P> TestMaintenanceGoneRows::openShortList(bool readsRow)
{
    TestDatabase::Exec(QStringLiteral("Delete From GON Where ID_GON > '000003'"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().CurrentUserIdCopy = QStringLiteral("001");
    auto form = std::make_unique<TFGON_P>(readsRow);
    form->show();
    // The shortcuts go to the focused control of the active window.
    form->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(form.get())); }();
    form->B_PESQClick();
    form->B_PESQClick();
    form->SetRow(2);
    return form;
}

namespace {

// What the command was given by: the button, the double click, the shortcut.
void Give(MaintenanceForm &form, const QString &command)
{
    if (command == QLatin1String("Alterar"))
        Click(&form, QStringLiteral("B_ALTERAR"));
    else if (command == QLatin1String("Excluir"))
        Click(&form, QStringLiteral("B_EXCLUIR"));
    else if (command == QLatin1String("double click"))
        form.G_LISTADblClick();
    else {
        form.G_LISTA->setFocus();
        QTest::keyClick(form.G_LISTA, command.endsWith(QLatin1Char('A')) ? Qt::Key_A : Qt::Key_E,
                        Qt::ControlModifier);
    }
}

void DeleteElsewhere(const QString &key)
{
    OtherStation other;
    RunSql(QStringLiteral("Delete From GON Where ID_GON = ") + SqlQuote(key), other.db());
}

} // namespace

void TestMaintenanceGoneRows::rowOfAShortListDeletedMeanwhile_data()
{
    QTest::addColumn<QString>("command");
    // "before the command"; "before the page": once the command checked the
    // row, as the form enters its edit state and before its page is read;
    // "before the write".
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<bool>("readsRow"); // the edit page reads the row by its key, or takes the list's cells
    for (const char *command : {"Alterar", "double click", "Ctrl+A", "Excluir", "Ctrl+E"})
        for (const char *deleted : {"before the command", "before the write"})
            QTest::newRow(qPrintable(QStringLiteral("%1, deleted %2").arg(QString::fromLatin1(command),
                                                                       QString::fromLatin1(deleted))))
                << QString::fromLatin1(command) << QString::fromLatin1(deleted) << false;
    for (const char *command : {"Alterar", "double click", "Ctrl+A"})
        for (const bool readsRow : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, deleted before the page, %2")
                                         .arg(QString::fromLatin1(command),
                                              readsRow ? QStringLiteral("page read by key")
                                                       : QStringLiteral("page of the list's cells"))))
                << QString::fromLatin1(command) << QStringLiteral("before the page") << readsRow;
}

void TestMaintenanceGoneRows::rowOfAShortListDeletedMeanwhile()
{
    QFETCH(QString, command);
    QFETCH(QString, deleted);
    QFETCH(bool, readsRow);
    ScriptedMessages messages;
    const std::unique_ptr<TFGON_P> form = openShortList(readsRow);
    QVERIFY(!form->ListModel()->Paged());
    QCOMPARE(form->CurrentKey(), QStringLiteral("000002"));
    const int guardBefore = FailuresReachingTheGuard();
    const QString key = QStringLiteral("000002");
    const bool altering = !command.contains(QLatin1Char('E'));

    QStringList told;
    if (deleted == QLatin1String("before the command")) {
        DeleteElsewhere(key);
        Give(*form, command);
    } else if (deleted == QLatin1String("before the page")) {
        // The check before the command found the row; the page's own reading
        // is what finds it gone: no edit state opens on it.
        bool gone = false;
        OnceSwitchedOff meanwhile([&] {
            DeleteElsewhere(key);
            gone = true;
        });
        form->B_ALTERAR->installEventFilter(&meanwhile);
        Give(*form, command);
        form->B_ALTERAR->removeEventFilter(&meanwhile);
        QVERIFY(gone);
        QCOMPARE(form->PC_CAD->currentWidget(), form->TS_LIS);
    } else if (altering) {
        Give(*form, command);
        QVERIFY(form->InEditMode());
        QCOMPARE(form->FieldValue(QStringLiteral("EditNOM")), QStringLiteral("NOME 000002"));
        DeleteElsewhere(key);
        form->SetFieldValue(QStringLiteral("EditNOM"), QStringLiteral("NOME NOVO"));
        Click(form.get(), QStringLiteral("B_GRAVAR"));
    } else {
        // Deleted while the question stood on the screen.
        messages.answer(true, [&] { DeleteElsewhere(key); });
        Give(*form, command);
        told << QStringLiteral("Deseja realmente excluir o Valor \"[ 000002 ]\"?");
    }
    told << kDeletedByAnotherStation;
    QCOMPARE(messages.texts(), told);
    QVERIFY(!form->InEditMode());
    // Nothing stored, nothing logged: no row of the access log for what
    // was never written.
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat(ID_GON, '|', NOM) From GON Order By ID_GON")),
             (QStringList{"000001|NOME 000001", "000003|NOME 000003"}));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));

    // The list read the row again: it shows it gone, never the text typed,
    // and the next command on it is refused at once.
    QCOMPARE(form->Row(), 2);
    QVERIFY(form->ListModel()->IsGone(2));
    QCOMPARE(form->Cell(1, 2), QString());
    QCOMPARE(form->Cell(1, 3), QStringLiteral("NOME 000003"));
    QCOMPARE(form->FieldValue(QStringLiteral("EditNOM")), QString());
    messages.clear();
    Give(*form, command);
    QCOMPARE(messages.texts(), QStringList{kDeletedByAnotherStation});
    QVERIFY(!form->InEditMode());
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From SEG_HIS")), QStringLiteral("0"));
    QCOMPARE(FailuresReachingTheGuard(), guardBefore);
}

// The server counts the rows an update changed, not those it found: an
// alteration that changes nothing is still a save of a stored row.
void TestMaintenanceGoneRows::alterationChangingNothingIsSaved()
{
    ScriptedMessages messages;
    const std::unique_ptr<TFGON_P> form = openShortList();
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    QVERIFY(form->InEditMode());
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QCOMPARE(messages.texts(), QStringList{});
    QVERIFY(!form->InEditMode());
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select Concat(ID_USR, '|', ID_REG, '|', ID_SEG_FAC, '|', HIS) From "
                                               "SEG_HIS")),
             QStringList{"001|000002|1|Alterado registro"});
    QCOMPARE(form->Cell(1, 2), QStringLiteral("NOME 000002"));
}

void TestMaintenanceGoneRows::printOfAListRowsWereDeletedFrom_data()
{
    QTest::addColumn<bool>("united");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QStringList>("deleted");
    QTest::newRow("short list, one deleted") << false << 3 << QStringList{"000002"};
    QTest::newRow("long list, three deleted") << false << kRows << QStringList{"000002", "000700", "001200"};
    // Once printed whole, as the list had read them.
    QTest::newRow("list read by no key, one deleted") << true << 3 << QStringList{"000002"};
    QTest::newRow("short list, every row deleted") << false << 3 << QStringList{"000001", "000002", "000003"};
    QTest::newRow("list read by no key, every row deleted") << true << 3 << QStringList{"000001", "000002", "000003"};
}

void TestMaintenanceGoneRows::printOfAListRowsWereDeletedFrom()
{
    QFETCH(bool, united);
    QFETCH(int, listed);
    QFETCH(QStringList, deleted);
    TestDatabase::Exec(QStringLiteral("Delete From GON Where ID_GON > ")
                       + SqlQuote(QStringLiteral("%1").arg(listed, 6, 10, QLatin1Char('0'))));
    AppState().CurrentUserId = QStringLiteral("001");
    AppState().CurrentUserIdCopy = QStringLiteral("001");
    ScriptedMessages messages;
    auto form = std::make_unique<TFGON_P>();
    form->united = united;
    form->show();
    form->B_PESQClick();
    form->B_PESQClick();
    QCOMPARE(form->ListModel()->DataRows(), listed);
    for (const QString &key : deleted)
        DeleteElsewhere(key);
    const QStringList stored = TestDatabase::Rows(QStringLiteral("Select ID_GON From GON Order By ID_GON"));

    int previews = 0;
    ReportDocument printed;
    const ReportPreview::Interceptor previous = ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        printed = doc;
        ++previews;
    });
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    ReportPreview::SetInterceptor(previous);
    if (stored.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList{kNothingToPrintMessage});
        QCOMPARE(previews, 0);
        return;
    }
    QCOMPARE(messages.texts(), QStringList{});
    QCOMPARE(previews, 1);
    QStringList keys;
    for (const PageText &t : printed.texts())
        if (t.text.size() == 6 && t.text.toInt() > 0)
            keys << t.text;
    QCOMPARE(keys, stored);
    QCOMPARE(LineOfText(printed, QString::fromUtf8(ListReport::CountCaption)),
             (QStringList{QString::fromUtf8(ListReport::CountCaption), QString::number(stored.size())}));
}

QTEST_MAIN(TestMaintenanceGoneRows)
#include "tst_maintenance_gone_rows.moc"
