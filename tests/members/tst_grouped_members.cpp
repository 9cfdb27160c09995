// Members grouped by company, by regional and by company regional: the
// statements of each variant and order, the voting-list box, the header
// counts on every page of a long group, the company-regional counts over the
// whole regional, the voting count without the retired option, a company
// without a city, the union heading from the parameters' folder, the sheets
// read back, the companies without members and a name picked into a bound.
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "common/report/spreadsheet_export.h"
#include "common/sql.h"
#include "common/widgets/edit_mask.h"
#include "members/company_members_config.h"
#include "members/company_regional_members_config.h"
#include "members/member_report_pieces.h"
#include "members/regional_members_config.h"
#include "member_reports_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace MemberReportsFixture;

// The database is filled once in initTestCase and the test functions only read those companies and
// members, so the numbers they expect (60, 70, 72) all hang on that one data set; changing a row
// there moves several of them. A typical test shows a configuration form, sets its options, calls
// B_IMPRIMIRClick and then reads the outcome from m_run: previewed holds the printed pages, opened
// the exported sheets. Tests over several forms take their cases from the matching _data function
// and get the form from Make.
class TestGroupedMembers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statements_data();
    void statements();
    void votingBox();
    void countsOnEveryPage();
    void companyRegionalCountsCoverTheRegional();
    void votingCountIgnoresRetired();
    void unionHeadingFromParameters();
    void headingAddressLeavesNoSeparatorOfAMissingPart_data();
    void headingAddressLeavesNoSeparatorOfAMissingPart();
    void sheets_data();
    void sheets();
    void companiesWithoutMembers();
    void namePickedIntoBound();

private:
    MemberReportsFixture::ReportRun m_run;
};

void TestGroupedMembers::initTestCase()
{
    // QSKIP inside initTestCase skips the whole class, so a machine without a database server
    // reports skipped tests instead of failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("QJX");
    // The addresses expected in statements, sheets and the union heading end in this city;
    // companies 00001, 00002 and 00004 and both PMV rows point to it.
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values ('00001', 'BELO HORIZONTE', 'MG')"));
    TestDatabase::Exec(QStringLiteral("Insert Into REG (ID_REG, NOM) Values ('001', 'NORTE'), ('002', 'SUL')"));
    // SEMCID has no city: listed all the same, by company and by company regional.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into EMP (ID_EMP, NOM, ID_CID, ID_REG, LOGR, NUM, BAI, CEP) Values "
        "('00001', 'ACME', '00001', '001', 'RUA A', '10', 'CENTRO', '30110000'), "
        "('00002', 'BETA', '00001', '001', 'RUA B', '20', 'SAVASSI', '30120000'), "
        "('00003', 'SEMCID', '', '002', '', '', '', ''), "
        "('00004', 'VAZIA', '00001', '002', 'RUA D', '4', 'BAIRRO', '30140000')"));
    // Collects the value tuples of one multi-row Insert. Each tuple from the loop ends in a comma,
    // so the fixed tuples appended after it must come last and end without one. Of ACME's 70 rows,
    // 1 to 60 have ASS_SIN "Sim", which gives the counts 60 and 70, and only row 1 has ASS_APO
    // "Sim".
    QString members;
    // ACME gets 70 members, to run over a page; BETA two, SEMCID one.
    for (int i = 1; i <= 70; ++i)
        members += QStringLiteral("('%1', '%1', 'SOCIO %2', '2024-05-10', '00001', '001', '%3', 'Não', 'Não', '%4', "
                                  "'111'), ")
                       .arg(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')))
                       .arg(i, 3, 10, QLatin1Char('0'))
                       .arg(i <= 60 ? QStringLiteral("Sim") : QStringLiteral("Não"))
                       .arg(i == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"));
    // Each of these rows carries a case. ALICE works for BETA, a company of regional 001, but has
    // regional 002 herself, which tells counting by company from counting by member. BRUNA has the
    // lower number but the later name, which tells the two member orders apart. VELHO is dated
    // March, so VAZIA has a member in the table but none in May.
    members += QStringLiteral("('00101', '00101', 'BRUNA', '2024-05-11', '00002', '001', 'Sim', 'Sim', 'Não', 'Sim', "
                              "'222'), ('00102', '00102', 'ALICE', '2024-05-12', '00002', '002', 'Sim', 'Não', 'Não', "
                              "'Não', '333'), ('00103', '00103', 'CESAR', '2024-05-13', '00003', '002', 'Sim', 'Não', "
                              "'Não', 'Não', '444'), ('00104', '00104', 'VELHO', '2024-03-13', '00004', '002', 'Sim', "
                              "'Não', 'Não', 'Não', '555')");
    TestDatabase::Exec(QStringLiteral("Insert Into ASS (ID_ASS, MAT, NOM, DAT_C, ID_EMP, ID_REG, ASS_SIN, ASS_CLU, "
                                      "ASS_AUT, ASS_APO, CNPJ) Values ")
                       + members);
    // Two folders with different names and CNPJs: a heading that took the first row instead of the
    // one the parameters name would print OUTRA PASTA.
    TestDatabase::Exec(QStringLiteral("Insert Into PMV (ID_PMV, NOM, CNPJ, LGR, NUM, CMP, BAI, CEP, ID_CID) Values "
                                      "('001', 'OUTRA PASTA', '11222333000144', 'RUA X', '1', '', 'B', '30000000', "
                                      "'00001'), ('002', 'SINDICATO', '01222333000181', 'RUA S', '5', 'S1', 'CENTRO', "
                                      "'30110000', '00001')"));
    // An Update changes only rows that are there, so PAR must already hold one when the database
    // has been created.
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = '002'"));
    m_run.Start();
}

// QtTest calls init and cleanup around each data row too, so every row of statements and sheets
// has its own Begin and End, and its pages, files and log are compared apart from those of the row
// before.
void TestGroupedMembers::init()
{
    m_run.Begin();
}

void TestGroupedMembers::cleanup()
{
    m_run.End();
}

void TestGroupedMembers::statements_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("log");

    // No test sets the dates, so these bounds, the whole of May 2024, must come from the form
    // itself. Both ends are inclusive; members dated 10 to 13 May fall inside and VELHO, of 13
    // March, outside.
    const QString d = " and (ASS.DAT_C >= '2024-05-01') and (ASS.DAT_C <= '2024-05-31') ";
    // Each pair is a separator and the column it goes before, so ACME's address reads "RUA A
    // 10,CENTRO - BELO HORIZONTE/MG". The expected text uses the same JoinedPartsSql as a building
    // block; the address it yields is compared as plain text in sheets. The Left Join on CID keeps
    // SEMCID, whose ID_CID matches no city.
    const QString company = " Select Distinct EMP.ID_EMP, EMP.NOM,"
                            + JoinedPartsSql({{{}, QStringLiteral("EMP.LOGR")},
                                              {QStringLiteral(" "), QStringLiteral("EMP.NUM")},
                                              {QStringLiteral(","), QStringLiteral("EMP.BAI")},
                                              {QStringLiteral(" - "), QStringLiteral("CID.NOM")},
                                              {QStringLiteral("/"), QStringLiteral("CID.EST")}})
                            + " as ENDERECO  From ASS, EMP Left Join CID on (EMP.ID_CID = CID.ID_CID) Where "
                            "(ASS.ID_EMP = EMP.ID_EMP) and (EMP.ID_EMP <> '00000') ";
    const QString companyLog = "FEMPASS_P|PRAVIA|3|Imprimindo Relatorio de Associados - Regional Empresa";
    // A company without a city is listed; one without members is not.
    QTest::newRow("by company, codes: a company without a city, none without members")
        << "company" << 0 << "" << "" << company + d + "\nOrder By EMP.ID_EMP" << QStringList{"00001", "00002", "00003"}
        << companyLog;
    // The range clause stands between the fixed conditions and the dates, and includes both
    // bounds: 00002 to 00003 gives BETA and SEMCID.
    QTest::newRow("by company, code range")
        << "company" << 0 << "00002" << "00003"
        << company + " and (EMP.ID_EMP >= '00002') and (EMP.ID_EMP <= '00003')" + d + "\nOrder By EMP.ID_EMP"
        << QStringList{"00002", "00003"} << companyLog;
    // ACME is listed although the typed range starts at 00002. SEMCID comes first because its
    // empty street sorts before "RUA A" and "RUA B".
    QTest::newRow("by company, street order ignores the range")
        << "company" << 2 << "00002" << "00003" << company + d + "\nOrder By EMP.LOGR"
        << QStringList{"00003", "00001", "00002"} << companyLog;
    // The range typed here covers BETA alone, yet three companies come back, ordered by an empty
    // code, 30110000 and 30120000.
    QTest::newRow("by company, postal code order ignores the range")
        << "company" << 4 << "00002" << "00002" << company + d + "\nOrder By EMP.CEP"
        << QStringList{"00003", "00001", "00002"} << companyLog;
    // Groups by the member's own ID_REG, not the company's: ALICE falls under 002 although BETA
    // belongs to 001.
    QTest::newRow("by regional, codes")
        << "regional" << 0 << "" << ""
        << " Select Distinct ASS.ID_REG, REG.NOM From ASS LEFT JOIN REG ON ASS.ID_REG = REG.ID_REG Where 1=1" + d
               + "\n Order By ASS.ID_REG"
        << QStringList{"001", "002"} << "FASSREG_P|PRAVIA|3|Imprimindo Relatorio de Associados - Regional";
    // With "S" as upper bound, NOM <= 'S' alone would drop SUL, which sorts after "S"; the LIKE
    // 'S%' branch brings in the names that begin with the bound. NORTE fails the lower bound.
    QTest::newRow("by regional, names")
        << "regional" << 1 << "S" << "S"
        << " Select Distinct ASS.ID_REG, REG.NOM From ASS LEFT JOIN REG ON ASS.ID_REG = REG.ID_REG Where (REG.NOM >= "
           "'S') and ((REG.NOM <= 'S') or (REG.NOM LIKE 'S%'))"
               + d + "\n Order By REG.NOM"
        << QStringList{"002"} << "FASSREG_P|PRAVIA|3|Imprimindo Relatorio de Associados - Regional";
    // The first column is the company's regional, so it repeats once per company: 001 for ACME,
    // 001 for BETA and 002 for SEMCID.
    QTest::newRow("by company regional keeps a company without a city")
        << "companyRegional" << 0 << "" << ""
        << "Select Distinct EMP.ID_REG, EMP.ID_EMP, EMP.NOM, "
               + HeadingAddressSql(QStringLiteral("EMP"), QStringLiteral("LOGR"))
               + " as EMPE From ASS INNER JOIN EMP ON ASS.ID_EMP = EMP.ID_EMP LEFT JOIN "
           "CID ON EMP.ID_CID = CID.ID_CID Where 1=1"
               + d + "\nOrder By EMP.ID_EMP"
        << QStringList{"001", "001", "002"} << "FASSREG_P|PRAVIA|3|Imprimindo Relatorio de Regionais - Associados";
}

// Builds the form a data row names, behind the shared base so that one test body can drive the
// three variants. Any name other than "company" and "regional" yields the company-regional form.
std::unique_ptr<GroupedMembersConfig> Make(const QString &form)
{
    if (form == QLatin1String("company"))
        return std::make_unique<TFEMPASS_C>();
    if (form == QLatin1String("regional"))
        return std::make_unique<TFASSREG_C>();
    return std::make_unique<TFASSREG_E_C>();
}

void TestGroupedMembers::statements()
{
    QFETCH(QString, form);
    QFETCH(int, order);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, statement);
    QFETCH(QStringList, groups);
    QFETCH(QString, log);
    auto f = Make(form);
    f->show();
    f->RG_ORDEMP->SetItemIndex(order);
    // Only the lower bound is tested, so a data row must fill both bounds or neither; a row with
    // just an upper bound would run without a range. MainRange gives the name of the form's own
    // range, which keeps this code independent of the variant.
    if (!start.isEmpty()) {
        SetMaskedText(f->StartEdit(f->MainRange()), start);
        SetMaskedText(f->EndEdit(f->MainRange()), end);
    }
    f->B_IMPRIMIRClick();
    QCOMPARE(f->LastStatement(), statement);
    // Runs the expected statement, which the comparison above has just shown equal to the form's,
    // so the groups are what the form's own SQL returns from the test data.
    QCOMPARE(FirstColumn(statement), groups);
    QVERIFY(m_run.previewed.pageCount() >= 1);
    QCOMPARE(LogRows(), log);
}

void TestGroupedMembers::votingBox()
{
    TFEMPASS_C form;
    form.show();
    // The list heading is filled in from the start but stays locked until the voting box is
    // ticked.
    QCOMPARE(form.EditCABLIS->text(), QStringLiteral("Eleições 2024"));
    QVERIFY(!form.EditCABLIS->isEnabled());
    form.Filter(QStringLiteral("EditCLU"))->setCurrentText(QStringLiteral("Sim"));
    form.CB_LV->setChecked(true);
    QCOMPARE(form.FilterText(QStringLiteral("EditSIN")), QStringLiteral("Sim"));
    QCOMPARE(form.FilterText(QStringLiteral("EditCLU")), QStringLiteral("Todos"));
    QCOMPARE(form.FilterText(QStringLiteral("EditAUT")), QStringLiteral("Não"));
    QVERIFY(form.EditCABLIS->isEnabled());
    // Unticking locks the heading again but does not restore the filters: EditSIN keeps the "Sim"
    // that ticking gave it.
    form.CB_LV->setChecked(false);
    QVERIFY(!form.EditCABLIS->isEnabled());
    QCOMPARE(form.FilterText(QStringLiteral("EditSIN")), QStringLiteral("Sim"));
    TFASSREG_E_C regional;
    regional.show();
    QVERIFY(regional.EditCABLIS->text().startsWith(QStringLiteral("Lista de Votantes nas Eleições Sindicais")));
}

void TestGroupedMembers::countsOnEveryPage()
{
    TFEMPASS_C form;
    form.show();
    form.RG_ORDASS->SetItemIndex(1);
    form.B_IMPRIMIRClick();
    // ACME's 70 members run onto a second page, which repeats its header and counts.
    QVERIFY(m_run.previewed.pageCount() >= 3);
    // Two hits are one header on each of ACME's two pages. A third would mean the group ran longer
    // or its name was printed elsewhere.
    QCOMPARE(m_run.previewed.find(QStringLiteral("ACME")).size(), 2);
    // Both pages must show the counts of the whole group, 60 with ASS_SIN "Sim" out of 70, and not
    // the number of members that fit on that page. The dotted strings are the printed labels and
    // must match them character by character.
    for (int page : {1, 2}) {
        QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Associados.............................."), page),
                 QStringLiteral("60"));
        QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Total..........................................."), page),
                 QStringLiteral("70"));
    }
    // BETA on a page of its own, its members by registration number.
    const int beta = m_run.previewed.find(QStringLiteral("BETA")).first().page;
    QVERIFY(beta > 2);
    QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Total..........................................."), beta),
             QStringLiteral("2"));
    // BRUNA has number 00101 and ALICE 00102, so by number BRUNA stands higher on the page; by
    // name the two would be the other way round.
    QVERIFY(m_run.previewed.find(QStringLiteral("BRUNA")).first().rect.top()
            < m_run.previewed.find(QStringLiteral("ALICE")).first().rect.top());
    QVERIFY(!m_run.previewed.find(QStringLiteral("SEMCID")).isEmpty());
}

void TestGroupedMembers::companyRegionalCountsCoverTheRegional()
{
    TFASSREG_E_C form;
    form.show();
    // In this form the range called REG takes company codes: 00002 is BETA, while regional codes
    // have three digits.
    SetMaskedText(form.StartEdit(QStringLiteral("REG")), QStringLiteral("00002"));
    SetMaskedText(form.EndEdit(QStringLiteral("REG")), QStringLiteral("00002"));
    form.B_IMPRIMIRClick();
    // BETA lists its two members and counts the 72 of regional NORTE.
    QCOMPARE(m_run.previewed.pageCount(), 1);
    // 72 is ACME's 70 plus BETA's 2, as both companies belong to regional 001. Counting by the
    // members' own regional would give 71, since ALICE has 002.
    QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Total..........................................."), 1),
             QStringLiteral("72"));
    QCOMPARE(m_run.previewed.find(QStringLiteral("BRUNA")).size(), 1);
    // ACME's members are part of the count above, but the range keeps them out of the list.
    QVERIFY(m_run.previewed.find(QStringLiteral("SOCIO 001")).isEmpty());
}

void TestGroupedMembers::votingCountIgnoresRetired()
{
    TFEMPASS_C form;
    form.show();
    form.CB_LV->setChecked(true); // union "Sim", self-employed "Não"
    form.Filter(QStringLiteral("EditAPO"))->setCurrentText(QStringLiteral("Sim"));
    QVERIFY(!form.VotingCountStatement(QStringLiteral("00001")).contains(QStringLiteral("ASS_APO")));
    form.Filter(QStringLiteral("EditAPO"))->setCurrentText(QStringLiteral("Todos"));
    form.B_IMPRIMIRClick();
    // Page 1 is ACME's. Ticking the voting box asks for ASS_SIN "Sim" and ASS_AUT "Não", which
    // leaves members 1 to 60 of its 70.
    QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Associados Listados"), 1), QStringLiteral("60"));
    QCOMPARE(m_run.previewed.find(QStringLiteral("Eleições 2024")).size() >= 1, true);
    QCOMPARE(m_run.previewed.find(QStringLiteral("Assinatura")).size() >= 1, true);
}

void TestGroupedMembers::unionHeadingFromParameters()
{
    TFASSREG_E_C form;
    form.show();
    form.CB_LV->setChecked(true);
    form.B_IMPRIMIRClick();
    // As many hits as pages means the heading is repeated throughout. The CNPJ is stored as bare
    // digits and printed with its punctuation: 01222333000181 becomes 01.222.333/0001-81.
    QCOMPARE(m_run.previewed.find(QStringLiteral("SINDICATO - 01.222.333/0001-81")).size(), m_run.previewed.pageCount());
    QVERIFY(m_run.previewed.find(QStringLiteral("OUTRA PASTA - 11.222.333/0001-44")).isEmpty());
    QVERIFY(!m_run.previewed.find(QStringLiteral("RUA S, 5 / S1 - CENTRO - BELO HORIZONTE / MG - CEP 30110-000")).isEmpty());
    // The company without a city keeps its page, with an empty address.
    QVERIFY(!m_run.previewed.find(QStringLiteral("SEMCID")).isEmpty());
}

void TestGroupedMembers::headingAddressLeavesNoSeparatorOfAMissingPart_data()
{
    // Street, number, complement, district, city, state, postal code ("~": no
    // city row at all); the heading printed.
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("heading");
    QTest::newRow("every part") << QStringList{"RUA S", "5", "S1", "CENTRO", "BELO HORIZONTE", "MG", "30110000"}
                                << "RUA S, 5 / S1 - CENTRO - BELO HORIZONTE / MG - CEP 30110-000";
    QTest::newRow("no complement") << QStringList{"RUA A", "10", "", "CENTRO", "BELO HORIZONTE", "MG", "30110000"}
                                   << "RUA A, 10 - CENTRO - BELO HORIZONTE / MG - CEP 30110-000";
    // The number is a single blank here, not an empty string, and must count as missing as well:
    // no comma may follow "RUA D".
    QTest::newRow("street and city only") << QStringList{"RUA D", " ", "", "", "BELO HORIZONTE", "MG", ""}
                                          << "RUA D - BELO HORIZONTE / MG";
    QTest::newRow("no city row") << QStringList{"RUA A", "10", "", "CENTRO", "~", "~", "30110000"}
                                 << "RUA A, 10 - CENTRO - CEP 30110-000";
    QTest::newRow("nothing") << QStringList{"", "", "", "", "~", "~", ""} << "";
}

void TestGroupedMembers::headingAddressLeavesNoSeparatorOfAMissingPart()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, heading);
    // "~" becomes an unquoted Null, as a Left Join without a match would deliver, while an empty
    // part stays an empty quoted string. The heading has to treat both as missing.
    const auto value = [&](int i) { return parts.at(i) == u"~" ? QStringLiteral("Null") : SqlQuote(parts.at(i)); };
    // One-row derived tables take the names PMV and CID, so the columns the address expression
    // refers to resolve without any stored row. The postal code is part 6 because parts 4 and 5
    // belong to the city table.
    const QString folder = QStringLiteral("(Select %1 as LGR, %2 as NUM, %3 as CMP, %4 as BAI, %5 as CEP) as PMV")
                               .arg(value(0), value(1), value(2), value(3), value(6));
    const QString city = QStringLiteral("(Select %1 as NOM, %2 as EST) as CID").arg(value(4), value(5));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select ") + HeadingAddressSql(QStringLiteral("PMV"), QStringLiteral("LGR"))
                                  + QStringLiteral(" From ") + folder + QStringLiteral(", ") + city),
             heading);
}

void TestGroupedMembers::sheets_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("voting");
    QTest::addColumn<QStringList>("cells");
    // Each entry is a cell address, "=" and the text shown. Row 78 follows from the data: ACME's
    // header is in row 5, its members fill rows 8 to 77, 70 of them, and BETA's header comes right
    // after. A change in the number of ACME's members moves it.
    QTest::newRow("by company")
        << "company" << false
        << QStringList{"B1=Relatório de Associados por Regional Empresa", "A5=Codigo:", "B5=00001", "D5=ACME",
                       "F5=RUA A 10,CENTRO - BELO HORIZONTE/MG", "B6=Nome", "G6=Ass. Clube", "B7=Associados",
                       "B8=SOCIO 001", "C8=00001", "E8=10/05/2024", "A78=Codigo:", "D78=BETA"};
    QTest::newRow("by regional")
        << "regional" << false
        << QStringList{"B1=Relatório de Associados por Regional", "A5=Codigo:", "B5=001", "C5=Regional:", "D5=NORTE"};
    // The voting layout puts the title in column A and starts the members at row 10. "B9=" expects
    // an empty cell.
    QTest::newRow("by company regional, voting list")
        << "companyRegional" << true
        << QStringList{"A1=Lista de Votãção de Associados por Empresa", "A6=Controle:", "B6=00001", "B7=Endereço:",
                       "B8=Matrícula", "D8=Assinatura", "B9=", "B10=00001", "C10=SOCIO 001"};
}

void TestGroupedMembers::sheets()
{
    QFETCH(QString, form);
    QFETCH(bool, voting);
    QFETCH(QStringList, cells);
    ScriptedMessages msgs;
    auto f = Make(form);
    f->show();
    f->CB_LV->setChecked(voting);
    f->Filter(QStringLiteral("EditSIN"))->setCurrentText(QStringLiteral("Todos"));
    f->Filter(QStringLiteral("EditAUT"))->setCurrentText(QStringLiteral("Todos"));
    f->CB_Excel->setChecked(true);
    f->B_IMPRIMIRClick();
    // With CB_Excel ticked, one file is opened and no page reaches the preview.
    QCOMPARE(m_run.opened.size(), 1);
    QCOMPARE(m_run.previewed.pageCount(), 0);
    const QMap<QString, Cell> read = readCells(m_run.opened.first());
    const Styles styles = readStyles(m_run.opened.first());
    // Dates are date cells, shown as the day.
    static const QRegularExpression day(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    for (const QString &c : cells) {
        const Cell cell = read.value(c.section('=', 0, 0));
        // section('=', 1) takes everything after the first "=", so an expected text may itself
        // contain that sign.
        QCOMPARE(ShownText(cell, styles), c.section('=', 1));
        if (day.match(c.section('=', 1)).hasMatch())
            QCOMPARE(styles.formatOf(cell.style), QStringLiteral("dd/mm/yyyy"));
    }
    // The first entry of a data row is taken to be the title cell, so the title must stay at the
    // head of the list.
    const QString title = cells.first().section('=', 0, 0);
    QCOMPARE(styles.fontOf(read.value(title).style).size, 18.0);
    // The group's code has to be stored as text; as a number, 00001 would lose its leading zeros.
    // It stands one row lower in the voting layout.
    QCOMPARE(read.value(voting ? "B6" : "B5").type, QStringLiteral("inlineStr"));
    QVERIFY(!LogRows().isEmpty());
}

void TestGroupedMembers::companiesWithoutMembers()
{
    TFEMPASS_C form;
    form.show();
    form.CB_EXIBIR->setChecked(true);
    form.B_IMPRIMIRClick();
    // VAZIA registered no member in May: listed with zero counts; SEMCID, without
    // a city, is listed too; the placeholder company "00000" never is.
    QCOMPARE(FirstColumn(form.LastStatement()), (QStringList{"00001", "00002", "00003", "00004"}));
    const QList<PageText> empty = m_run.previewed.find(QStringLiteral("VAZIA"));
    // VAZIA's one member is dated March, so the company is printed once and its total for May is
    // 0, although ASS holds a row for it.
    QCOMPARE(empty.size(), 1);
    QCOMPARE(CountBeside(m_run.previewed, QStringLiteral("Total..........................................."),
                         empty.first().page),
             QStringLiteral("0"));
}

void TestGroupedMembers::namePickedIntoBound()
{
    // The stub stands in for the regional picker under its form name and answers with the code
    // 002.
    StubPickerFor(QStringLiteral("TFREG_P"), QStringLiteral("002"));
    TFASSREG_C form;
    form.show();
    // With the name order chosen, the bound holds names, so the code 002 that was picked must
    // appear as SUL. Leaving the bound empty is what makes RangeExit call the picker.
    form.RG_ORDEMP->SetItemIndex(1);
    QLineEdit *start = form.StartEdit(QStringLiteral("REG"));
    SetMaskedText(start, QString());
    form.RangeExit(start);
    QCOMPARE(MaskedText(start), QStringLiteral("SUL"));
    UnregisterForm(QStringLiteral("TFREG_P"));
}

// QTEST_MAIN creates the QApplication that the widgets need. The moc include after it is required
// because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestGroupedMembers)
#include "tst_grouped_members.moc"
