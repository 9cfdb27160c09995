// A list longer than a page: the grid reads it a page at a time, yet shows
// the same rows in the same order, counted and summed by the server as the
// whole list would be; a row chosen deep in the list is altered and deleted,
// and the printed list covers every row.
#include "app/data_module.h"
#include "app/maintenance_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/report/list_pages.h"
#include "common/report/list_sums_pass.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/report/report_preview.h"
#include "ledger/engine/list_totals.h"
#include "support/gui_helpers.h"
#include "support/other_station.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

constexpr int kRows = 2345; // almost five pages

// Rows of many equal names and amounts, so a page boundary falls inside a run
// of equal sort values: only the tiebreak keeps a row from showing twice.
class TFPAG_P : public MaintenanceForm {
public:
    // `aliased`: the list names its table otherwise, so it cannot read each
    // row's digest with its cells; `sums`: the list has sums beside it.
    explicit TFPAG_P(bool aliased = false, bool sums = true)
        : MaintenanceForm(Describe(aliased))
        , m_sums(sums)
    {
    }
    static RegisterDescription Describe(bool aliased = false)
    {
        RegisterDescription d;
        d.formName = QStringLiteral("FPAG_P");
        d.formKey = QStringLiteral("FPAG");
        d.caption = QStringLiteral("Manutenção de Páginas");
        d.table = QStringLiteral("PAG");
        d.keyColumn = QStringLiteral("ID_PAG");
        d.keyWidth = 6;
        d.gridColumns = {
            {QStringLiteral("Código"), 60, QStringLiteral("ID_PAG")},
            {QStringLiteral("Nome"), 200, QStringLiteral("NOM")},
            {QStringLiteral("Valor"), 90, QStringLiteral("VLR"), FieldFormat::moneyPlain()},
        };
        d.searchItems = {
            {QStringLiteral("Código"), QStringLiteral("ID_PAG"), QStringLiteral("999999;0;_")},
            {QStringLiteral("Nome"), QStringLiteral("NOM"), QString(), 50},
        };
        d.plainSelect = aliased ? QStringLiteral("Select P.* From PAG P") : QStringLiteral("Select * From PAG");
        d.filteredOpening =
            aliased ? QStringLiteral("Select P.* From PAG P Where (") : QStringLiteral("Select * From PAG Where (");
        FieldSpec nom;
        nom.name = QStringLiteral("EditNOM");
        nom.column = QStringLiteral("NOM");
        nom.label = QStringLiteral("Nome");
        nom.maxLength = 30;
        FieldSpec vlr;
        vlr.name = QStringLiteral("EditVLR");
        vlr.column = QStringLiteral("VLR");
        vlr.label = QStringLiteral("Valor");
        vlr.kind = FieldKind::Amount;
        d.fields = {nom, vlr};
        d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");
        d.reportFormName = QStringLiteral("FPAG_I");
        d.reportCaption = QStringLiteral("Relatório de {DES}");
        d.reportTitle = QStringLiteral("Listagem de {DES}");
        d.reportColumns = {
            {QStringLiteral("ID_PAG"), QStringLiteral("Código"), 20},
            {QStringLiteral("NOM"), QStringLiteral("Nome"), 0},
        };
        return d;
    }
    // The sums under the list, as a settled-records form asks for them.
    QStringList ListAggregates() const override { return m_sums ? ListTotals::Aggregates(false) : QStringList(); }
    void MontarLista() override
    {
        MaintenanceForm::MontarLista();
        totals = ListModel()->HasAggregates() ? ListTotals::FromAggregates(ListModel()->Aggregates()) : ListTotals();
    }
    void ListTotalsRead() override
    {
        totals = ListModel()->HasAggregates() ? ListTotals::FromAggregates(ListModel()->Aggregates()) : ListTotals();
    }
    // With `duringPrint` (run as each row is laid out), the printed list
    // shows and sums the values too.
    void ConfigureReport(ListReport &report) const override
    {
        MaintenanceForm::ConfigureReport(report);
        if (!duringPrint)
            return;
        report.Columns << ListColumn{QStringLiteral("VLR"), QStringLiteral("Valor"), 30, FieldFormat::money(),
                                     Qt::AlignRight};
        report.TotalFields = {QStringLiteral("VLR")};
        report.DetailExtra = [this](Band &, const RowSource &row) { duringPrint(row); };
    }
    ListTotals totals;
    std::function<void(const RowSource &row)> duringPrint;
    bool m_sums = true;
};

QStringList GridKeys(const MaintenanceForm &form)
{
    QStringList k;
    for (int r = 1; r < form.RowCount(); ++r)
        k << form.Cell(0, r);
    return k;
}

} // namespace

class TestMaintenanceListPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pagedListShowsTheWholeListsRowsCountAndSums_data();
    void pagedListShowsTheWholeListsRowsCountAndSums();
    void shortListIsReadWholeByItsStatement();
    void rowDeepInTheListIsAlteredAndDeleted();
    void printCoversEveryRow();
    void pageStatements_data();
    void pageStatements();
    void otherStationWritesBetweenPageReads_data();
    void otherStationWritesBetweenPageReads();
    void keyStatements_data();
    void keyStatements();
    void setSumsReadAgainByKey();
    void rowsSummedAsTheyAreRead();
    void printSumsTheRowsItPrints();
    void rowsByKeyReadThroughThePrimaryKeyOnStaleStatistics();
    void readAheadReadsAsTheCallersConnection_data();
    void readAheadReadsAsTheCallersConnection();
    void readAheadFailureReachesTheCaller();
    void stoppedSumsPassCutsItsStatementShort();
    void listedSetCarriesEachRowsDigest_data();
    void listedSetCarriesEachRowsDigest();
    void runRefusesAListThatCannotTellRowsChanged_data();
    void runRefusesAListThatCannotTellRowsChanged();
    void commandOnARowListedWithoutItsDigest_data();
    void commandOnARowListedWithoutItsDigest();
    void rowNeverShownChangedAtEqualSumsMovesTheSet_data();
    void rowNeverShownChangedAtEqualSumsMovesTheSet();

private:
    std::unique_ptr<TFPAG_P> open(bool aliased = false, bool sums = true)
    {
        AppState().CurrentUserId = QStringLiteral("001");
        AppState().CurrentUserIdCopy = QStringLiteral("001");
        auto form = std::make_unique<TFPAG_P>(aliased, sums);
        form->setWindowModality(Qt::NonModal);
        form->show();
        return form;
    }
    void search(TFPAG_P &form, int column, const QString &text)
    {
        form.CB_FIELD->setCurrentIndex(column);
        emit form.CB_FIELD->activated(column);
        form.CB_PESQ->setChecked(false);
        form.EditPESQ->setText(text);
        form.B_PESQClick();
        form.B_PESQClick();
    }
};

void TestMaintenanceListPages::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    TestDatabase::Exec(QStringLiteral("Create Table PAG (ID_PAG CHAR(6) NOT NULL, NOM VARCHAR(30) NOT NULL DEFAULT '', "
                                      "VLR DECIMAL(14,2) NOT NULL DEFAULT 0, SLD DECIMAL(14,2) NULL, "
                                      "PRIMARY KEY (ID_PAG)) ENGINE=InnoDB"));
    TestDatabase::Exec(QStringLiteral(
        "Insert Into SEG_FRM (ID_SEG_FRM, ID_SEG_MDL, DES, DES_S, TIP, TIPS) Values ('FPAG', '01', 'Páginas', 'Página', 'a', 'as')"));
    TestDatabase::Exec(QStringLiteral("Insert Into USR_GRU Values ('01', 'ADMINISTRADORES')"));
    TestDatabase::Exec(QStringLiteral("Insert Into USR Values ('001', 'ANA ADMIN', 'ANA', '2010-01-01', '', 'A', '01')"));
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR Values ('001', 'FPAG', 'S', 'S', 'S', 'S', 'S')"));
    Clock::Fix(QDateTime(QDate(2010, 2, 3), QTime(9, 5, 7)));
}

void TestMaintenanceListPages::init()
{
    TestDatabase::Exec(QStringLiteral("Delete From PAG"));
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    QStringList rows;
    // Keys inserted out of order; seven names, so runs of about 335 equal names.
    for (int i = 0; i < kRows; ++i) {
        const int k = (i * 7919) % 1000000 + 1;
        rows << QStringLiteral("('%1', '%2', %3.%4, %5)")
                    .arg(k, 6, 10, QLatin1Char('0'))
                    .arg(QStringList{"MARIA", "MARCOS", "ANA", "MARTA", "JOSE", "MAURO", "BIA"}.at(i % 7))
                    .arg(i % 13)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(i % 5 ? QStringLiteral("1.01") : QStringLiteral("Null"));
    }
    TestDatabase::Exec(QStringLiteral("Insert Into PAG Values ") + rows.join(QStringLiteral(", ")));
}

void TestMaintenanceListPages::cleanup()
{
    ReportPreview::SetInterceptor({});
}

void TestMaintenanceListPages::pagedListShowsTheWholeListsRowsCountAndSums_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("every row by key") << 0 << QString();
    QTest::newRow("every row by name (equal names across pages)") << 1 << QString();
    QTest::newRow("names beginning MA") << 1 << QStringLiteral("MA");
}

void TestMaintenanceListPages::pagedListShowsTheWholeListsRowsCountAndSums()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    ScriptedMessages messages;
    auto form = open();
    search(*form, column, text);
    QVERIFY(messages.shown().isEmpty());
    const QString statement = form->LastListStatement();
    QCOMPARE(statement, form->ListQuery());

    // What the statement alone gives.
    QStringList keys;
    QStringList names;
    ListTotals summed;
    QSqlQuery q = RunSql(statement);
    while (q.next()) {
        keys << q.value(QStringLiteral("ID_PAG")).toString();
        names << q.value(QStringLiteral("NOM")).toString();
        summed.add(q.value(QStringLiteral("VLR")), q.value(QStringLiteral("SLD")));
    }
    QVERIFY(keys.size() > 2 * MaintenanceListModel::kPageRows);
    QVERIFY(form->ListModel()->Paged());
    QCOMPARE(form->RowCount() - 1, int(keys.size()));

    // Every row once, in the statement's order (equal names in any order).
    const QStringList grid = GridKeys(*form);
    QCOMPARE(QSet<QString>(grid.begin(), grid.end()).size(), grid.size());
    QStringList sortedGrid = grid, sortedKeys = keys;
    sortedGrid.sort();
    sortedKeys.sort();
    QCOMPARE(sortedGrid, sortedKeys);
    QStringList gridNames;
    for (int r = 1; r < form->RowCount(); ++r)
        gridNames << form->Cell(1, r);
    QCOMPARE(gridNames, names);

    // The sums the server made are the rows' own.
    QCOMPARE(form->totals.values, summed.values);
    QCOMPARE(form->totals.balances, summed.balances);
    // Never more than a few pages held while reading them all.
    QVERIFY(form->ListModel()->PagesRead() >= (kRows / MaintenanceListModel::kPageRows) * (text.isEmpty() ? 1 : 0));
}

void TestMaintenanceListPages::shortListIsReadWholeByItsStatement()
{
    ScriptedMessages messages;
    auto form = open();
    search(*form, 1, QStringLiteral("BI"));
    QVERIFY(!form->ListModel()->Paged());
    QCOMPARE(form->RowCount() - 1, kRows / 7);
    QCOMPARE(form->ListModel()->PagesRead(), 1);
    Amount values;
    for (const QString &v : TestDatabase::Rows(QStringLiteral("Select VLR From PAG Where NOM = 'BIA'")))
        values += Amount::fromText(v);
    QCOMPARE(form->totals.values, values);
}

void TestMaintenanceListPages::rowDeepInTheListIsAlteredAndDeleted()
{
    ScriptedMessages messages;
    auto form = open();
    search(*form, 0, QString());
    const int row = 2 * MaintenanceListModel::kPageRows + 17;
    form->SetRow(row);
    const QString key = form->CurrentKey();
    QCOMPARE(key, TestDatabase::Rows(QStringLiteral("Select ID_PAG From PAG Order By ID_PAG")).at(row - 1));
    QCOMPARE(form->FieldValue(QStringLiteral("EditNOM")), form->Cell(1, row));

    // Alterar: the row keeps its place and shows what was saved.
    Click(form.get(), QStringLiteral("B_ALTERAR"));
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("ZULMIRA"));
    Click(form.get(), QStringLiteral("B_GRAVAR"));
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.texts().join(QLatin1Char(0x7c))));
    QCOMPARE(TestDatabase::Rows(QStringLiteral("Select NOM From PAG Where ID_PAG = '") + key + QStringLiteral("'")),
             QStringList{QStringLiteral("ZULMIRA")});
    QCOMPARE(form->CurrentKey(), key);
    QCOMPARE(form->Cell(1, form->Row()), QStringLiteral("ZULMIRA"));

    // Excluir: that row goes, the list is one shorter and the next row is current.
    form->SetRow(row);
    const QString next = form->Cell(0, row + 1);
    messages.answer(true);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QVERIFY(TestDatabase::Rows(QStringLiteral("Select ID_PAG From PAG Where ID_PAG = '") + key + QStringLiteral("'"))
                .isEmpty());
    QCOMPARE(form->RowCount() - 1, kRows - 1);
    QCOMPARE(form->CurrentKey(), next);
}

void TestMaintenanceListPages::printCoversEveryRow()
{
    ScriptedMessages messages;
    int printed = 0;
    QStringList seen;
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        ++printed;
        for (const QString &key : TestDatabase::Rows(QStringLiteral("Select ID_PAG From PAG")))
            if (!doc.find(key).isEmpty())
                seen << key;
    });
    auto form = open();
    search(*form, 1, QString());
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QCOMPARE(printed, 1);
    QCOMPARE(seen.size(), kRows);

    // The rows a report reads of a long list come in pages, every row once.
    PagedRowSource rows(form->LastListStatement(), QStringLiteral("PAG.ID_PAG"), 400);
    QStringList read;
    while (rows.next())
        read << rows.value(QStringLiteral("ID_PAG")).toString();
    QCOMPARE(read.size(), kRows);
    QCOMPARE(QSet<QString>(read.begin(), read.end()).size(), kRows);
    QCOMPARE(rows.PagesRead(), kRows / 400 + 1);
}

void TestMaintenanceListPages::pageStatements_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("page");
    QTest::newRow("ordered") << QStringLiteral("Select * From PAG\nOrder By NOM")
                             << QStringLiteral("Select * From PAG\nOrder By NOM, PAG.ID_PAG\nLimit 1000, 500");
    QTest::newRow("ordered on one line")
        << QStringLiteral("Select * From PAG Where 1=1 Order by NOM")
        << QStringLiteral("Select * From PAG Where 1=1 Order by NOM, PAG.ID_PAG\nLimit 1000, 500");
    QTest::newRow("unordered, an ordered subquery")
        << QStringLiteral("Select * From PAG Where Exists (Select 1 From PAG P Order By NOM)")
        << QStringLiteral("Select * From PAG Where Exists (Select 1 From PAG P Order By NOM)\nOrder By PAG.ID_PAG\n"
                          "Limit 1000, 500");
    QTest::newRow("a searched name is not a clause")
        << QStringLiteral("Select * From PAG Where (NOM LIKE 'LIMIT\\' UNION%')\nOrder By NOM")
        << QStringLiteral("Select * From PAG Where (NOM LIKE 'LIMIT\\' UNION%')\nOrder By NOM, PAG.ID_PAG\n"
                          "Limit 1000, 500");
    QTest::newRow("limited itself: read whole") << QStringLiteral("Select * From PAG Order By NOM Limit 10") << QString();
    QTest::newRow("grouped: read whole") << QStringLiteral("Select NOM From PAG Group By NOM") << QString();
    QTest::newRow("locking: read whole") << QStringLiteral("Select * From PAG for update") << QString();
}

void TestMaintenanceListPages::pageStatements()
{
    QFETCH(QString, statement);
    QFETCH(QString, page);
    QCOMPARE(ListPageStatement(statement, QStringLiteral("PAG.ID_PAG"), 1000, 500), page);
    QVERIFY(ListPageStatement(statement, QString(), 0, 500).isEmpty());
}

void TestMaintenanceListPages::otherStationWritesBetweenPageReads_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("by key") << 0 << QString();
    QTest::newRow("by name (equal names across pages)") << 1 << QString();
    QTest::newRow("names beginning MA") << 1 << QStringLiteral("MA");
}

// A list of 1,200 rows read in pages of 500 while another station deletes,
// inserts and changes rows between the page reads: the grid shows the set the
// search counted, each row once and in its place, a deleted row as gone, a
// changed row as stored, and the count and sums of the set; the printed list
// is that set's rows still stored; a new search takes the other station's rows in.
void TestMaintenanceListPages::otherStationWritesBetweenPageReads()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    const QStringList all = TestDatabase::Rows(QStringLiteral("Select ID_PAG From PAG Order By ID_PAG"));
    TestDatabase::Exec(QStringLiteral("Delete From PAG Where ID_PAG > ") + SqlQuote(all.at(1199)));
    if (!text.isEmpty()) // enough rows for three pages of names beginning MA
        TestDatabase::Exec(QStringLiteral("Update PAG Set NOM = Concat('MA', NOM) Where NOM Not Like 'MA%'"));
    ScriptedMessages messages;
    auto form = open();
    search(*form, column, text);
    QVERIFY(form->ListModel()->Paged());

    // The set as the search read it: the statement's rows at that moment.
    const QString statement = form->LastListStatement();
    QStringList set;
    QStringList names;
    ListTotals summed;
    {
        QSqlQuery q = RunSql(statement);
        while (q.next()) {
            set << q.value(QStringLiteral("ID_PAG")).toString();
            names << q.value(QStringLiteral("NOM")).toString();
            summed.add(q.value(QStringLiteral("VLR")), q.value(QStringLiteral("SLD")));
        }
    }
    QCOMPARE(set.size(), 1200);
    QCOMPARE(form->RowCount() - 1, 1200);
    // Equal names in any order: the set's own order is the grid's.
    QCOMPARE(form->ListModel()->SetKeys().size(), set.size());
    set = form->ListModel()->SetKeys();

    // Between the first page's read and the others': 40 rows of the first
    // page and a few of the second and third deleted, rows inserted that sort
    // into the first pages, one row of the third page changed.
    QStringList gone;
    {
        OtherStation other;
        QStringList deleted = set.mid(0, 40) + set.mid(510, 10) + set.mid(1100, 5);
        QStringList quoted;
        for (const QString &k : deleted)
            quoted << SqlQuote(k);
        RunSql(QStringLiteral("Delete From PAG Where ID_PAG In (") + quoted.join(QLatin1Char(',')) + QStringLiteral(")"),
               other.db());
        QStringList rows;
        const QSet<QString> taken(all.begin(), all.end());
        for (int k = 1; rows.size() < 30; ++k) {
            const QString key = QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0'));
            if (!taken.contains(key))
                rows << QStringLiteral("('%1', 'MAAA', 5.00, 1.00)").arg(key);
        }
        RunSql(QStringLiteral("Insert Into PAG Values ") + rows.join(QStringLiteral(", ")), other.db());
        RunSql(QStringLiteral("Update PAG Set NOM = 'MAZZ', VLR = 999.99 Where ID_PAG = ") + SqlQuote(set.at(1150)),
               other.db());
        gone = set.mid(510, 10) + set.mid(1100, 5);
    }

    // Every row of the set once, in its place; none of the inserted.
    QCOMPARE(GridKeys(*form), set);
    for (int r = 1; r < form->RowCount(); ++r) {
        const QString key = set.at(r - 1);
        QCOMPARE(form->ListModel()->IsGone(r), gone.contains(key));
        if (gone.contains(key))
            QCOMPARE(form->Cell(1, r), QString());
        else if (r == 1151)
            QCOMPARE(form->Cell(1, r), QStringLiteral("MAZZ"));
        else
            QCOMPARE(form->Cell(1, r), names.at(r - 1));
    }
    // The count and sums stay those of the set.
    QCOMPARE(form->RowCount() - 1, 1200);
    QCOMPARE(form->totals.values, summed.values);
    QCOMPARE(form->totals.balances, summed.balances);

    // The printed list: the set, row for row, but for the rows deleted since
    // the search (once printed as their codes alone, and counted), its count
    // the lines printed.
    QStringList printedKeys;
    bool counted = false;
    // The print reads every row as now stored: the first page's deleted rows
    // too, which the grid still shows as it read them.
    const QStringList deleted = set.mid(0, 40) + gone;
    QStringList stored;
    for (const QString &key : set)
        if (!deleted.contains(key))
            stored << key;
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) {
        for (const PageText &t : doc.texts())
            if (t.text.size() == 6 && t.text.at(0).isDigit())
                printedKeys << t.text;
        counted = !doc.find(QString::fromUtf8(ListReport::CountCaption)).isEmpty()
                  && !doc.find(QString::number(stored.size())).isEmpty();
    });
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QVERIFY(counted);
    QCOMPARE(printedKeys, stored);

    // Searching again takes in what the other station wrote.
    search(*form, column, text);
    QSqlQuery q = RunSql(statement);
    QStringList now;
    while (q.next())
        now << q.value(QStringLiteral("ID_PAG")).toString();
    QCOMPARE(form->RowCount() - 1, int(now.size()));
    QCOMPARE(form->RowCount() - 1, 1200 - 55 + 30);
    const QStringList again = GridKeys(*form);
    QCOMPARE(QSet<QString>(again.begin(), again.end()), QSet<QString>(now.begin(), now.end()));
    for (int r = 1; r < form->RowCount(); ++r)
        QVERIFY(!form->ListModel()->IsGone(r));
}

void TestMaintenanceListPages::keyStatements_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("rows");
    QTest::newRow("ordered by a column")
        << QStringLiteral("Select PAG.*, X.NOM As XNOM From PAG Left Join PAG X On X.ID_PAG = PAG.SLD Where "
                          "(PAG.NOM LIKE 'A%')\nOrder By PAG.NOM")
        << QStringLiteral("Select PAG.ID_PAG From PAG Left Join PAG X On X.ID_PAG = PAG.SLD Where (PAG.NOM LIKE "
                          "'A%')\nOrder By PAG.NOM, PAG.ID_PAG")
        << QStringLiteral("Select PAG.*, X.NOM As XNOM, PAG.ID_PAG As LISTA_CHAVE\nFrom PAG Force Index (PRIMARY) "
                          "Left Join PAG X On X.ID_PAG = PAG.SLD\nWhere PAG.ID_PAG In ('000001','00\\'2')");
    QTest::newRow("ordered by an alias: the alias stays")
        << QStringLiteral("Select PAG.*, X.NOM as XNOM From PAG Left Join PAG X On X.ID_PAG = PAG.SLD Order By XNOM")
        << QStringLiteral("Select X.NOM as XNOM, PAG.ID_PAG From PAG Left Join PAG X On X.ID_PAG = PAG.SLD Order By "
                          "XNOM, PAG.ID_PAG")
        << QStringLiteral("Select PAG.*, X.NOM as XNOM, PAG.ID_PAG As LISTA_CHAVE\nFrom PAG Force Index (PRIMARY) "
                          "Left Join PAG X On X.ID_PAG = PAG.SLD\nWhere PAG.ID_PAG In ('000001','00\\'2')");
    QTest::newRow("ordered by position: the columns stay")
        << QStringLiteral("Select NOM, VLR From PAG Order By 2")
        << QStringLiteral("Select NOM, VLR, PAG.ID_PAG From PAG Order By 2, PAG.ID_PAG")
        << QStringLiteral("Select NOM, VLR, PAG.ID_PAG As LISTA_CHAVE\nFrom PAG Force Index (PRIMARY)\nWhere "
                          "PAG.ID_PAG In ('000001','00\\'2')");
    QTest::newRow("tables joined in the Where keep it")
        << QStringLiteral("Select PAG.* From PAG, PAG X Where X.ID_PAG = PAG.SLD")
        << QStringLiteral("Select PAG.ID_PAG From PAG, PAG X Where X.ID_PAG = PAG.SLD\nOrder By PAG.ID_PAG")
        << QStringLiteral("Select PAG.*, PAG.ID_PAG As LISTA_CHAVE\nFrom PAG Force Index (PRIMARY), PAG X\nWhere "
                          "(X.ID_PAG = PAG.SLD) And PAG.ID_PAG In ('000001','00\\'2')");
    // The key's table is the one the tiebreak names, wherever it stands.
    QTest::newRow("key's table joined after an alias of it")
        << QStringLiteral("Select PAG.*, X.NOM From PAG As X Inner Join PAG On PAG.SLD = X.VLR Order By X.NOM")
        << QStringLiteral("Select PAG.ID_PAG From PAG As X Inner Join PAG On PAG.SLD = X.VLR Order By X.NOM, "
                          "PAG.ID_PAG")
        << QStringLiteral("Select PAG.*, X.NOM, PAG.ID_PAG As LISTA_CHAVE\nFrom PAG As X Inner Join PAG Force Index "
                          "(PRIMARY) On PAG.SLD = X.VLR\nWhere PAG.ID_PAG In ('000001','00\\'2')");
    QTest::newRow("a hint of the statement's own stays")
        << QStringLiteral("Select PAG.* From PAG Use Index (PRIMARY) Order By PAG.NOM")
        << QStringLiteral("Select PAG.ID_PAG From PAG Use Index (PRIMARY) Order By PAG.NOM, PAG.ID_PAG")
        << QStringLiteral("Select PAG.*, PAG.ID_PAG As LISTA_CHAVE\nFrom PAG Use Index (PRIMARY)\nWhere PAG.ID_PAG "
                          "In ('000001','00\\'2')");
    QTest::newRow("grouped: read whole") << QStringLiteral("Select NOM From PAG Group By NOM") << QString()
                                         << QString();
}

void TestMaintenanceListPages::keyStatements()
{
    QFETCH(QString, statement);
    QFETCH(QString, keys);
    QFETCH(QString, rows);
    const QString tiebreak = QStringLiteral("PAG.ID_PAG");
    QCOMPARE(ListKeyStatement(statement, tiebreak), keys);
    QCOMPARE(ListRowsOfKeysStatement(statement, tiebreak, {QStringLiteral("000001"), QStringLiteral("00'2")}), rows);
    if (keys.isEmpty())
        return;
    // The server takes both.
    RunSql(keys);
    RunSql(rows);
}

// The count and sums of a search's set read again by key: a row gone since
// counts nothing, a row inserted since is not in the set, and a set longer
// than one statement's groups is added up exactly across its statements.
void TestMaintenanceListPages::setSumsReadAgainByKey()
{
    const QString statement = QStringLiteral("Select * From PAG\nOrder By NOM");
    const QString tiebreak = QStringLiteral("PAG.ID_PAG");
    const QStringList sums = ListTotals::Aggregates(false);
    QStringList searched = ReadListKeys(statement, tiebreak);
    QCOMPARE(searched.size(), kRows);
    // Keys of rows gone before the ones still stored push these across the
    // first statement's groups.
    QStringList keys;
    for (int i = 0; i < 9000; ++i)
        keys << QStringLiteral("X%1").arg(i, 5, 10, QLatin1Char('0'));
    keys << searched;
    {
        OtherStation other;
        RunSql(QStringLiteral("Delete From PAG Where ID_PAG In ('%1', '%2')").arg(searched.at(3), searched.last()),
               other.db());
        RunSql(QStringLiteral("Insert Into PAG Values ('Y00001', 'MARIA', 500.00, 7.00)"), other.db());
        RunSql(QStringLiteral("Update PAG Set VLR = VLR + 1000 Where ID_PAG = '%1'").arg(searched.at(2000)), other.db());
    }
    const ListAggregates expected =
        ReadListAggregates(QStringLiteral("Select * From PAG Where ID_PAG <> 'Y00001'"), sums);
    QCOMPARE(expected.rows, qint64(kRows - 2));
    const ListAggregates read = ReadListAggregatesOfKeys(statement, tiebreak, keys, sums);
    QCOMPARE(read.rows, expected.rows);
    QCOMPARE(ListTotals::FromAggregates(read.values).values, ListTotals::FromAggregates(expected.values).values);
    QCOMPARE(ListTotals::FromAggregates(read.values).balances, ListTotals::FromAggregates(expected.values).balances);

    // Nothing of the set left: no row, no sum.
    const ListAggregates none = ReadListAggregatesOfKeys(statement, tiebreak, keys.mid(0, 9000), sums);
    QCOMPARE(none.rows, qint64(0));
    QCOMPARE(none.values.size(), sums.size());
    QVERIFY(none.values.first().isNull());
}

// The set's rows read by key and summed as they go by give what the server
// sums over the same keys: rows gone count nothing, a sum of Nulls only
// stays Null, groups are added exactly. A sum the rows cannot make is refused.
void TestMaintenanceListPages::rowsSummedAsTheyAreRead()
{
    const QString statement = QStringLiteral("Select * From PAG\nOrder By NOM");
    const QString tiebreak = QStringLiteral("PAG.ID_PAG");
    const QStringList sums = ListTotals::Aggregates(false);
    const QStringList searched = ReadListKeys(statement, tiebreak);
    const QStringList keys = QStringList{QStringLiteral("X00001")} + searched;
    TestDatabase::Exec(QStringLiteral("Delete From PAG Where ID_PAG = '%1'").arg(searched.at(700)));

    KeyedRowSource rows(statement, tiebreak, keys, 300);
    QVERIFY(rows.SumAlong(sums));
    int ended = 0;
    rows.OnEnd([&] { ++ended; });
    rows.KeepRows(600, 300);
    QVERIFY(!rows.Sums());
    Amount printed;
    while (rows.next())
        if (!rows.Gone())
            printed += Amount::fromSql(rows.value(QStringLiteral("VLR")).toString());
    QVERIFY(!rows.next());
    QCOMPARE(ended, 1);
    const std::optional<ListAggregates> read = rows.Sums();
    QVERIFY(read);
    const ListAggregates expected = ReadListAggregatesOfKeys(statement, tiebreak, keys, sums);
    QCOMPARE(read->rows, expected.rows);
    QCOMPARE(read->rows, qint64(kRows - 1));
    QCOMPARE(ListTotals::FromAggregates(read->values).values, ListTotals::FromAggregates(expected.values).values);
    QCOMPARE(ListTotals::FromAggregates(read->values).balances, ListTotals::FromAggregates(expected.values).balances);
    QCOMPARE(ListTotals::FromAggregates(read->values).values, printed);
    // The rows kept as they went by, the gone one empty.
    QCOMPARE(rows.KeptRows().size(), 300);
    QVERIFY(rows.KeptRows().value(701).isEmpty()); // searched.at(700), after the gone key in front
    QCOMPARE(rows.KeptRows().value(600).value(0).toString(), searched.at(599));

    // Only Nulls: the sum is Null, as the server's.
    KeyedRowSource nulls(statement, tiebreak, {searched.at(0)});
    QVERIFY(nulls.SumAlong({QStringLiteral("Sum(Case When 1 = 0 Then VLR End)")}));
    while (nulls.next()) {
    }
    QVERIFY(nulls.Sums());
    QVERIFY(nulls.Sums()->values.first().isNull());
    QCOMPARE(nulls.Sums()->rows, qint64(1));

    KeyedRowSource other(statement, tiebreak, keys);
    QVERIFY(!other.SumAlong({QStringLiteral("Count(*)")}));
    QVERIFY(!other.SumAlong({QStringLiteral("Sum(VLR) - Sum(SLD)")}));
}

// "Imprimir" reads the set once, summing the rows as it lays them out:
// another station writing while the report is laid out changes rows not yet
// read, and the printed total and the totals beside the list are the sums of
// the rows printed, as stored.
void TestMaintenanceListPages::printSumsTheRowsItPrints()
{
    ScriptedMessages messages;
    ReportDocument printed;
    ReportPreview::SetInterceptor([&](const ReportDocument &doc) { printed = doc; });
    auto form = open();
    search(*form, 1, QString());
    const QStringList set = form->ListModel()->SetKeys();
    QCOMPARE(set.size(), kRows);
    const ListTotals searched = form->totals;
    // Once the first group of rows is read, another station alters a row of
    // a later group and deletes another.
    bool written = false;
    form->duringPrint = [&](const RowSource &) {
        if (written)
            return;
        written = true;
        OtherStation other;
        RunSql(QStringLiteral("Update PAG Set VLR = VLR + 1000.01, SLD = 3 Where ID_PAG = '%1'").arg(set.at(1500)),
               other.db());
        RunSql(QStringLiteral("Delete From PAG Where ID_PAG = '%1'").arg(set.at(2000)), other.db());
    };
    Click(form.get(), QStringLiteral("B_IMPRIMIR"));
    QVERIFY(written);
    QCOMPARE(messages.texts(), QStringList{});
    QVERIFY(printed.pageCount() > 1);

    const ListAggregates stored = ReadListAggregates(QStringLiteral("Select * From PAG"), ListTotals::Aggregates(false));
    const ListTotals now = ListTotals::FromAggregates(stored.values);
    QVERIFY(now.values != searched.values);
    QCOMPARE(form->ListModel()->AggregatedRows(), qint64(kRows - 1));
    QCOMPARE(form->totals.values, now.values);
    QCOMPARE(form->totals.balances, now.balances);
    const QString total = FieldFormat::money().apply(QVariant(now.values.toSql()));
    QVERIFY2(!printed.find(total).isEmpty(), qPrintable(total));
    QVERIFY(printed.find(FieldFormat::money().apply(QVariant(searched.values.toSql()))).isEmpty());
}

// A table filled after its statistics were taken (the server's own
// recalculation held off, as in the seconds after a bulk fill): they still
// say it is empty, and a group of keys joined to its one folder is read
// through the folder's index, every row of the table for every group.
void TestMaintenanceListPages::rowsByKeyReadThroughThePrimaryKeyOnStaleStatistics()
{
    TestDatabase::Exec(QStringLiteral("Drop Table If Exists KLAN, KPMV"));
    TestDatabase::Exec(QStringLiteral("Create Table KPMV (ID_KPMV CHAR(3) NOT NULL, NOM VARCHAR(20) NOT NULL, "
                                      "PRIMARY KEY (ID_KPMV)) ENGINE=InnoDB STATS_AUTO_RECALC=0"));
    TestDatabase::Exec(QStringLiteral("Create Table KLAN (ID_KLAN CHAR(6) NOT NULL, ID_KPMV CHAR(3) NOT NULL, "
                                      "NOM VARCHAR(20) NOT NULL, PRIMARY KEY (ID_KLAN), KEY IX_KLAN_KPMV (ID_KPMV)) "
                                      "ENGINE=InnoDB STATS_AUTO_RECALC=0"));
    TestDatabase::Exec(QStringLiteral("Insert Into KPMV Values ('001', 'SEDE')"));
    TestDatabase::Exec(QStringLiteral("Insert Into KLAN Select LPad(seq, 6, '0'), '001', Concat('N', seq Mod 97) "
                                      "From seq_1_to_20000"));
    const QString statement = QStringLiteral("Select KLAN.*, KPMV.NOM As PNOM From KLAN Inner Join KPMV On "
                                             "KLAN.ID_KPMV = KPMV.ID_KPMV Order By KLAN.NOM");
    const QString tiebreak = QStringLiteral("KLAN.ID_KLAN");
    QStringList keys;
    for (int k = 7; k <= 20000; k += 40)
        keys << QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0'));
    QCOMPARE(keys.size(), 500);
    const QString rows = ListRowsOfKeysStatement(statement, tiebreak, keys);
    const auto keyRead = [](const QString &sql) {
        QSqlQuery q = RunSql(QStringLiteral("Explain ") + sql);
        while (q.next())
            if (q.value(QStringLiteral("table")).toString().compare(QStringLiteral("KLAN"), Qt::CaseInsensitive) == 0)
                return q.value(QStringLiteral("key")).toString();
        return QStringLiteral("<no plan for KLAN>");
    };
    // The fixture shows the fault: the same read with the hint left out.
    QString unhinted = rows;
    unhinted.remove(QStringLiteral(" Force Index (PRIMARY)"));
    QVERIFY(unhinted != rows);
    QCOMPARE(keyRead(unhinted), QStringLiteral("IX_KLAN_KPMV"));
    QCOMPARE(keyRead(rows), QStringLiteral("PRIMARY"));

    const RowsOfKeys found = ReadRowsOfKeys(statement, tiebreak, keys);
    QCOMPARE(found.rows.size(), 500);
    QCOMPARE(found.rows.value(QStringLiteral("000047")).value(found.record.indexOf(QStringLiteral("PNOM"))).toString(),
             QStringLiteral("SEDE"));
    TestDatabase::Exec(QStringLiteral("Drop Table KLAN, KPMV"));
}

namespace {

// What a report reads of each row: whether it is gone and the columns named.
QList<QVariantList> ReadAll(KeyedRowSource &rows, const std::function<QStringList(int at)> &asked)
{
    QList<QVariantList> read;
    for (int at = 0; rows.next(); ++at) {
        QVariantList row{rows.Gone()};
        for (const QString &field : asked(at))
            row << rows.value(field);
        read << row;
    }
    return read;
}

} // namespace

void TestMaintenanceListPages::readAheadReadsAsTheCallersConnection_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("inUnitOfWork");
    QTest::addColumn<bool>("readAhead");
    // Statements of rows: eight groups, and the one read again once "NOM"
    // is asked when the groups after the first were read without it.
    QTest::addColumn<int>("groups");
    QTest::newRow("read ahead") << QString() << false << true << 9;
    // A connection with no settings to open another by: the caller reads,
    // with the first group's columns.
    QTest::newRow("no connection of its own") << QStringLiteral("bare") << false << false << 9;
    // A unit's writes are seen by its own connection only: read there whole.
    QTest::newRow("inside a unit of work") << QString() << true << false << 8;
}

// Rows read ahead on connections of their own, with the columns the first
// group was asked for, are the rows the caller's connection reads: gone ones
// included, a row another station alters meanwhile as stored, a column first
// asked deep in the set read from there on, the kept rows whole, the sums
// those of the rows read and the server's.
void TestMaintenanceListPages::readAheadReadsAsTheCallersConnection()
{
    QFETCH(QString, connection);
    QFETCH(bool, inUnitOfWork);
    QFETCH(bool, readAhead);
    QFETCH(int, groups);
    const QString statement = QStringLiteral("Select * From PAG\nOrder By NOM");
    const QString tiebreak = QStringLiteral("PAG.ID_PAG");
    const QStringList sums = ListTotals::Aggregates(false);
    QStringList keys = ReadListKeys(statement, tiebreak);
    keys.insert(700, QStringLiteral("X00001"));
    TestDatabase::Exec(QStringLiteral("Delete From PAG Where ID_PAG = '%1'").arg(keys.at(1234)));
    QSqlDatabase db = MainDb();
    if (!connection.isEmpty()) {
        db = QSqlDatabase::cloneDatabase(MainDb(), connection);
        QVERIFY(db.open());
    }
    const auto asked = [](int at) {
        QStringList fields{QStringLiteral("ID_PAG"), QStringLiteral("VLR")};
        if (at >= 1650)
            fields << QStringLiteral("NOM") << QStringLiteral("SLD");
        return fields;
    };

    QList<QVariantList> read;
    std::optional<ListAggregates> readSums;
    QHash<qsizetype, QVariantList> kept;
    int groupsRead = 0;
    int groupsReadAhead = 0;
    QList<QVariantList> expected;
    ListAggregates expectedSums;
    ListAggregates serverSums;
    const auto reading = [&] {
        RunSql(QStringLiteral("Update PAG Set NOM = 'ZULEICA', VLR = 77.77 Where ID_PAG = '%1'").arg(keys.at(1600)),
               db);
        KeyedRowSource ahead(statement, tiebreak, keys, 300, db);
        QVERIFY(ahead.SumAlong(sums));
        ahead.ReadAhead();
        ahead.KeepRows(400, 300);
        for (int at = 0; ahead.next(); ++at) {
            // Once the second group is taken, another station alters a row
            // of the last one, not yet read.
            if (at == 350) {
                OtherStation other;
                RunSql(QStringLiteral("Update PAG Set NOM = 'XAVIER', VLR = 12.34 Where ID_PAG = '%1'")
                           .arg(keys.at(2300)),
                       other.db());
            }
            QVariantList row{ahead.Gone()};
            for (const QString &field : asked(at))
                row << ahead.value(field);
            read << row;
        }
        readSums = ahead.Sums();
        kept = ahead.KeptRows();
        groupsRead = ahead.GroupsRead();
        groupsReadAhead = ahead.GroupsReadAhead();

        KeyedRowSource caller(statement, tiebreak, keys, 300, db);
        QVERIFY(caller.SumAlong(sums));
        expected = ReadAll(caller, asked);
        expectedSums = *caller.Sums();
        serverSums = ReadListAggregatesOfKeys(statement, tiebreak, keys, sums, db);
    };
    if (inUnitOfWork)
        RunUnitOfWork(reading, db);
    else
        reading();
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(read.size(), keys.size());
    QCOMPARE(read, expected);
    QVERIFY(read.at(700).first().toBool());
    QVERIFY(read.at(1234).first().toBool());
    QCOMPARE(expected.at(1600).value(2).toString(), QStringLiteral("77.77"));
    if (!inUnitOfWork)
        QCOMPARE(read.at(2300).value(3).toString(), QStringLiteral("XAVIER"));
    QVERIFY(readSums);
    QCOMPARE(readSums->rows, expectedSums.rows);
    QCOMPARE(readSums->values, expectedSums.values);
    QCOMPARE(readSums->rows, serverSums.rows);
    QCOMPARE(ListTotals::FromAggregates(readSums->values).values, ListTotals::FromAggregates(serverSums.values).values);
    QCOMPARE(ListTotals::FromAggregates(readSums->values).balances,
             ListTotals::FromAggregates(serverSums.values).balances);
    QCOMPARE(groupsRead, groups);
    QCOMPARE(groupsReadAhead > 0, readAhead);
    // The kept rows, across two groups read ahead, have every column, as the
    // caller's reading has them.
    QCOMPARE(kept.size(), 300);
    KeyedRowSource whole(statement, tiebreak, keys.mid(400, 300), 300, db);
    QVERIFY(whole.SumAlong(sums));
    for (qsizetype at = 400; whole.next(); ++at) {
        const QVariantList row = kept.value(at);
        if (whole.Gone()) {
            QVERIFY(row.isEmpty());
            continue;
        }
        QCOMPARE(row.size(), 4 + 1 + sums.size() + 1); // ID_PAG, NOM, VLR, SLD, the key, the terms, the key
        QCOMPARE(row.at(1), whole.value(QStringLiteral("NOM")));
        QCOMPARE(row.at(3), whole.value(QStringLiteral("SLD")));
        QCOMPARE(row.last().toString(), keys.at(at));
    }
    if (!connection.isEmpty()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }
}

// A reading ahead that fails goes on on the caller's connection: a session
// of its own ended by the server costs nothing of the report, and a failure
// of the statement itself reaches the caller as its own reading would.
void TestMaintenanceListPages::readAheadFailureReachesTheCaller()
{
    const QString statement = QStringLiteral("Select * From PAG_COPIA\nOrder By NOM");
    const QString tiebreak = QStringLiteral("PAG_COPIA.ID_PAG");
    TestDatabase::Exec(QStringLiteral("Drop Table If Exists PAG_COPIA, PAG_OUTRA"));
    TestDatabase::Exec(QStringLiteral("Create Table PAG_COPIA Like PAG"));
    TestDatabase::Exec(QStringLiteral("Insert Into PAG_COPIA Select * From PAG"));
    const QStringList keys = ReadListKeys(statement, tiebreak);
    const auto ids = [](KeyedRowSource &rows, const std::function<void(int at)> &meanwhile) {
        QStringList read;
        for (int at = 0; rows.next(); ++at) {
            meanwhile(at);
            read << rows.value(QStringLiteral("ID_PAG")).toString();
        }
        return read;
    };

    {
        // The server ends the sessions reading ahead while they wait.
        KeyedRowSource rows(statement, tiebreak, keys, 300);
        rows.ReadAhead();
        const QStringList read = ids(rows, [&](int at) {
            if (at != 700)
                return;
            OtherStation other;
            int killed = 0;
            for (const QString suffix : {QStringLiteral("/lote"), QStringLiteral("/lote2")}) {
                const qint64 session = ServerSessionId(MainDb().connectionName() + suffix);
                if (session > 0) {
                    RunSql(QStringLiteral("Kill Connection ") + QString::number(session), other.db());
                    ++killed;
                }
            }
            // One at least: the second may still be opening its connection.
            QVERIFY(killed >= 1);
        });
        QCOMPARE(read, keys);
        QVERIFY(rows.GroupsReadAhead() > 0);
        QCOMPARE(rows.GroupsRead(), 8);
    }
    {
        // The table goes once the reading ahead has begun.
        KeyedRowSource rows(statement, tiebreak, keys, 300);
        rows.ReadAhead();
        for (int i = 0; i < 350; ++i)
            QVERIFY(rows.next());
        QCOMPARE(rows.GroupsReadAhead(), 1);
        TestDatabase::Exec(QStringLiteral("Rename Table PAG_COPIA To PAG_OUTRA"));
        QVERIFY_THROWS_EXCEPTION(DbError, while (rows.next()) {});
    }
    TestDatabase::Exec(QStringLiteral("Drop Table PAG_OUTRA"));
}

// A pass over the set's sums that a print has made needless ends at once:
// the statement it is in is cut short on the server, not waited for.
void TestMaintenanceListPages::stoppedSumsPassCutsItsStatementShort()
{
    const QString statement = QStringLiteral("Select * From PAG\nOrder By NOM");
    const QString tiebreak = QStringLiteral("PAG.ID_PAG");
    const QStringList keys = ReadListKeys(statement, tiebreak);
    // The pass's statement waits for a lock another station holds, longer
    // than the suite may run.
    const QString lock = QStringLiteral("Concat('SOMAS ', Database())");
    OtherStation other;
    QCOMPARE(RunSql(QStringLiteral("Select Get_Lock(%1, 0)").arg(lock), other.db()).next(), true);
    QObject context;
    ListSumsPass pass(statement, tiebreak, keys, {QStringLiteral("Sum(Get_Lock(%1, 600))").arg(lock)}, {}, MainDb(),
                      &context, [] {});
    QVERIFY(QTest::qWaitFor(
        [] {
            return TestDatabase::Scalar(QStringLiteral("Select Count(*) From information_schema.PROCESSLIST Where DB = "
                                                       "Database() and STATE = 'User lock'"))
                   == QLatin1String("1");
        },
        60000));
    pass.Stop();
    QVERIFY(!pass.Wait().ok);
    // The lock is still the other station's: the statement went no further.
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Is_Used_Lock(%1) = %2")
                                      .arg(lock)
                                      .arg(ServerSessionId(other.db().connectionName()))),
             QStringLiteral("1"));
}

void TestMaintenanceListPages::listedSetCarriesEachRowsDigest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("paged");
    QTest::newRow("long list") << QString() << true;
    QTest::newRow("short list") << QStringLiteral("BI") << false;
}

// The set a run over the whole list acts on gives each key the digest of
// its row as the list read it: a row another station changed since keeps
// the digest the list read, which the stored row no longer gives. A long
// list's rows never shown were seen only through the count and sums: once
// those moved, the run is not handed the set, the clerk is told and the
// list read again.
void TestMaintenanceListPages::listedSetCarriesEachRowsDigest()
{
    QFETCH(QString, text);
    QFETCH(bool, paged);
    ScriptedMessages messages;
    auto form = open();
    search(*form, 1, text);
    QCOMPARE(form->ListModel()->Paged(), paged);
    const QHash<QString, QString> stored = StoredRowDigests(QStringLiteral("PAG"), QStringLiteral("ID_PAG"),
                                                            QStringLiteral("1 = 1"));
    ListedSetState state = ListedSetState::Moved;
    const QList<ListedRow> rows = form->ListModel()->SetListedRows(&state);
    QCOMPARE(state, ListedSetState::AsShown);
    QCOMPARE(rows.size(), qsizetype(form->RowCount() - 1));
    for (const ListedRow &row : rows) {
        QVERIFY2(!row.digest.isEmpty(), qPrintable(row.key));
        QCOMPARE(row.digest, stored.value(row.key));
    }
    const auto storedNow = [](const QString &key) {
        return StoredRowDigest(QStringLiteral("PAG"), QStringLiteral("ID_PAG = ") + SqlQuote(key));
    };
    // A row the list shows, renamed elsewhere: the set keeps what was listed.
    const QString first = rows.first().key;
    const QString last = rows.last().key;
    {
        OtherStation other;
        RunSql(QStringLiteral("Update PAG Set NOM = 'OUTRO NOME' Where ID_PAG = ") + SqlQuote(first), other.db());
        RunSql(QStringLiteral("Update PAG Set VLR = VLR + 1 Where ID_PAG = ") + SqlQuote(last), other.db());
    }
    const std::optional<QList<ListedRow>> set = form->ListedSetAsShown();
    if (paged) {
        // The last row was never shown, and the sums beside the list moved.
        QVERIFY(!set);
        QCOMPARE(messages.texts(), QStringList{kListChangedElsewhere});
        const std::optional<QList<ListedRow>> again = form->ListedSetAsShown();
        QVERIFY(again);
        QCOMPARE(again->last().digest, storedNow(last));
        // Read again with the page shown: the renamed row as now stored.
        QCOMPARE(again->first().digest, storedNow(first));
    } else {
        QVERIFY(set);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(set->first().digest, rows.first().digest);
        QVERIFY(set->first().digest != storedNow(first));
        QCOMPARE(set->last().digest, rows.last().digest);
        QVERIFY(set->last().digest != storedNow(last));
    }
}

void TestMaintenanceListPages::runRefusesAListThatCannotTellRowsChanged_data()
{
    QTest::addColumn<bool>("aliased");
    QTest::addColumn<bool>("sums");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("paged");
    QTest::addColumn<bool>("refused");
    QTest::newRow("table named otherwise, short list") << true << true << QStringLiteral("BI") << false << true;
    QTest::newRow("table named otherwise, long list") << true << true << QString() << false << true;
    QTest::newRow("long list without sums") << false << false << QString() << true << true;
    QTest::newRow("short list without sums") << false << false << QStringLiteral("BI") << false << false;
}

// A run over the whole list acts on a row only while it is as the list showed
// it. A list that read no digest of its rows, or a long one without sums
// whose rows never shown were seen as nothing but their number, cannot tell
// a row another station changed: the run does not start and the clerk is
// told why, rather than every row being called changed or unseen rows being
// taken as stored now.
void TestMaintenanceListPages::runRefusesAListThatCannotTellRowsChanged()
{
    QFETCH(bool, aliased);
    QFETCH(bool, sums);
    QFETCH(QString, text);
    QFETCH(bool, paged);
    QFETCH(bool, refused);
    ScriptedMessages messages;
    auto form = open(aliased, sums);
    search(*form, 1, text);
    QVERIFY(form->RowCount() > 2);
    QCOMPARE(form->ListModel()->Paged(), paged);
    const QString last = form->ListModel()->SetKeys().last();
    {
        // The last row: never shown by a long list.
        OtherStation other;
        RunSql(QStringLiteral("Update PAG Set VLR = VLR + 1, NOM = 'OUTRO NOME' Where ID_PAG = ") + SqlQuote(last),
               other.db());
    }
    const std::optional<QList<ListedRow>> set = form->ListedSetAsShown();
    if (refused) {
        QVERIFY(!set);
        QCOMPARE(messages.texts(), QStringList{kListNotVouchedFor});
        return;
    }
    QVERIFY(set);
    QCOMPARE(messages.texts(), QStringList());
    for (const ListedRow &row : *set)
        QVERIFY2(!row.digest.isEmpty(), qPrintable(row.key));
    QVERIFY(set->last().digest
            != StoredRowDigest(QStringLiteral("PAG"), QStringLiteral("ID_PAG = ") + SqlQuote(last)));
}

void TestMaintenanceListPages::commandOnARowListedWithoutItsDigest_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("row as listed") << false;
    QTest::newRow("row changed elsewhere") << true;
}

// A list that names its table otherwise reads no digest of its rows: a row
// chosen on it cannot be told from one another station stored since. The
// first command on it is refused and told so, nothing deleted; the page then
// shows the row as stored, and the next command acts on it.
void TestMaintenanceListPages::commandOnARowListedWithoutItsDigest()
{
    QFETCH(bool, changed);
    ScriptedMessages messages;
    auto form = open(true);
    search(*form, 1, QStringLiteral("BI"));
    QVERIFY(form->RowCount() > 3);
    const QString key = form->Cell(0, 2);
    QVERIFY(form->ListModel()->RowDigest(2).isEmpty());
    if (changed) {
        OtherStation other;
        RunSql(QStringLiteral("Update PAG Set NOM = 'OUTRO NOME' Where ID_PAG = ") + SqlQuote(key), other.db());
    }
    const QString stored = QStringLiteral("Select Count(*) From PAG Where ID_PAG = ") + SqlQuote(key);
    form->SetRow(2);
    QCOMPARE(form->ShownKey(), key);
    QCOMPARE(messages.texts(), QStringList());
    messages.answer(true);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QVERIFY2(messages.texts() == QStringList{kRowNotVouchedFor}, qPrintable(messages.texts().join(u'\n')));
    QCOMPARE(TestDatabase::Scalar(stored), QStringLiteral("1"));
    QCOMPARE(form->ShownKey(), key);

    messages.clear();
    messages.answer(true);
    Click(form.get(), QStringLiteral("B_EXCLUIR"));
    QCOMPARE(messages.texts().size(), 1); // the question alone
    QCOMPARE(TestDatabase::Scalar(stored), QStringLiteral("0"));
}

void TestMaintenanceListPages::rowNeverShownChangedAtEqualSumsMovesTheSet_data()
{
    QTest::addColumn<QString>("name"); // the last row's new name; empty: left as it is
    QTest::addColumn<bool>("moved");
    QTest::newRow("left as it is") << QString() << false;
    QTest::newRow("renamed, still found by the search") << QStringLiteral("MARIANA") << true;
    QTest::newRow("renamed out of the search") << QStringLiteral("ANA") << true;
}

// A long list found by "MA": another station renames its last row (never
// shown), its value and so the count and the sums as they were. The set
// handed to a run is the set searched and shown: a row that changed in what
// the list reads of it, or that the search no longer finds, moves it.
void TestMaintenanceListPages::rowNeverShownChangedAtEqualSumsMovesTheSet()
{
    QFETCH(QString, name);
    QFETCH(bool, moved);
    ScriptedMessages messages;
    auto form = open();
    search(*form, 1, QStringLiteral("MA"));
    QVERIFY(form->ListModel()->Paged());
    const QString last = form->ListModel()->SetKeys().last();
    if (!name.isEmpty()) {
        OtherStation other;
        RunSql(QStringLiteral("Update PAG Set NOM = %1 Where ID_PAG = %2").arg(SqlQuote(name), SqlQuote(last)),
               other.db());
    }
    const std::optional<QList<ListedRow>> set = form->ListedSetAsShown();
    QCOMPARE(!set, moved);
    QCOMPARE(messages.texts(), moved ? QStringList{kListChangedElsewhere} : QStringList());
    if (!moved)
        QCOMPARE(set->last().digest,
                 StoredRowDigest(QStringLiteral("PAG"), QStringLiteral("ID_PAG = ") + SqlQuote(last)));
}

QTEST_MAIN(TestMaintenanceListPages)
#include "tst_maintenance_list_pages.moc"
