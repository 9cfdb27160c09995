// Membership cards: each layout over a member with a photo and dependants
// and one without, the dependants lists, each card naming its own member's
// dependant on every layout that names one, the preparation per model, the member form's slip grid and its card pop-up.
#include "app/data_module.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/report/report_preview.h"
#include "members/member_form.h"
#include "members/membership_card_report.h"
#include "member_reports_fixture.h"
#include "member_tabs_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QTableWidget>
#include <QtTest>

namespace {

// Encodes a plain one-colour picture as PNG in memory. The size is what matters to the tests: they
// recognise a picture after loading by its width and height, so each valid picture stored below
// gets a size of its own.
QByteArray png(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Puts one picture into IMG for a record, named by its table and its key in that table. Any bytes
// are accepted, including ones that are no picture, which is how a member with an undecodable
// photo is set up.
void storeImage(const QString &table, const QString &record, const QByteArray &bytes)
{
    // An insert alone would add a second row if the record already had a picture; deleting first
    // leaves one row per table and key.
    TestDatabase::Exec(QStringLiteral("Delete From IMG Where TAB = '%1' and ID_TAB = '%2'").arg(table, record));
    // The bytes travel as a hexadecimal literal, so quotes and zero bytes in the PNG data cannot
    // break the statement text.
    TestDatabase::Exec(QStringLiteral("Insert Into IMG (TAB, ID_TAB, JPG) Values ('%1', '%2', X'%3')")
                           .arg(table, record, QString::fromLatin1(bytes.toHex())));
}

// Gathers copies of the image items from every page, in page order and then in item order. Logos
// and member photos come out mixed, so callers have to tell them apart by size.
QList<ImageItem> images(const ReportDocument &doc)
{
    QList<ImageItem> list;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportItem &item : doc.page(p).items)
            if (const auto *i = std::get_if<ImageItem>(&item))
                list << *i;
    return list;
}

// The cards of members `keys` on `kind`, prepared from the parameters row.
ReportDocument cards(CardCase kind, const QStringList &keys, const CardChoice &choice = {})
{
    // The keys become quoted text literals, which keeps their leading zeros: 00001 and 00002 give
    // '00001','00002' in the In list. An empty key list would leave the parentheses empty, so
    // callers pass at least one key.
    QStringList quoted;
    for (const QString &k : keys)
        quoted << QLatin1Char('\'') + k + QLatin1Char('\'');
    DataQuery &q = FDados->QAUX;
    // The head text is completed here with the key list and the sort order. Ordering by ID_ASS
    // puts ANA (00001) before BRUNO (00002) and MARCOS (00012), whatever order the keys were
    // passed in, and the position checks rely on that. The two texts passed in are the issue date
    // and the validity that the layouts are expected to print unchanged.
    q.Open(CardQueryHead(kind == CardCase::Association ? CardQuery::Association : CardQuery::Configuration,
                         QStringLiteral("12/05/2024"), QStringLiteral("Abril / 2025"))
           + QStringLiteral("ASS.ID_ASS in (") + quoted.join(QLatin1Char(',')) + QStringLiteral(") Order By ASS.ID_ASS"));
    // Wherever opening left the cursor, the report has to start ahead of the first row; a source
    // that steps forward from the first row would lose the first member's card.
    q.Query().seek(QSql::BeforeFirstRow);
    QueryRowSource rows(q.Query());
    // The row source reads from the live query, so the whole document is built before the query is
    // closed. The parameters are read again on each call, so a change to the PAR row takes effect
    // on the next run.
    const ReportDocument doc = MembershipCards(rows, PrepareCard(kind, ReadCardParameters(), choice));
    q.Close();
    return doc;
}

// Flattens the document to its bare strings, so that layouts() can ask for a complete printed
// text; contains() on the list does not accept a mere part of a longer one.
QStringList texts(const ReportDocument &doc)
{
    QStringList list;
    for (const PageText &t : doc.texts())
        list << t.text;
    return list;
}

// The first of the three pieces in which the notice is printed; layouts() looks up the other two
// separately. The trailing space belongs to the text.
const QString kNotice = QStringLiteral("Válido somente ");

} // namespace

// Runs the card layouts both directly, through cards(), and through the member form's pop-up
// command. The database is filled once and shared by all tests, so a test that changes a shared
// row, as popupModel() does with TIP_CART, has to put it back. Preview capture is started once and
// wrapped around each test by init() and cleanup().
class TestMembershipCards : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void layouts_data();
    void layouts();
    void dependantsMemo();
    void eachCardNamesItsOwnMembersDependant_data();
    void eachCardNamesItsOwnMembersDependant();
    void preparation_data();
    void preparation();
    void association();
    void validityDefault_data();
    void validityDefault();
    void slipGrid();
    void popupWithoutMember();
    void popupModel_data();
    void popupModel();

private:
    // Keeps the document the form sends to the preview. Its page count is 0 when a click previewed
    // nothing, which is how the tests check for a refused or empty print.
    MemberReportsFixture::ReportRun m_run;
};

// A skip in this function skips every test of the class, so without a server nothing below runs
// against a missing database. The fixture's rows must be inserted before the updates, which only
// change members and parameters already there.
void TestMembershipCards::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = QStringLiteral("QJX");
    MemberReportsFixture::Insert();
    // Gives ANA the values whose printed forms the layouts expect: 12345678909 comes out as
    // 123.456.789-09 and 2010-02-03 as 03/02/2010. STRETCH 'Sim' is what makes her photo a
    // stretched image.
    TestDatabase::Exec(QStringLiteral(
        "Update ASS Set CNPJ = '12345678909', DAT_F = '2010-02-03', MAE = 'MARIA MAE', PAI = 'JOAO PAI', "
        "STRETCH = 'Sim', ECI = 'Casado', ID_NAT = '00001' Where ID_ASS = '00001'"));
    // MARCOS has a dependant "02" without a birth date; BRUNO a photo that is no picture.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into ASS_DEP (ID_ASS, ID_DEP, NOM, CI, DAT_N, GPAR, STATUS) Values "
        "('00012', '02', 'LIA', 'CI9', NULL, 'Filha', 'Desativo')"));
    // No other stored picture measures 30 by 40, so layouts() can pick ANA's photo out from among
    // the logos.
    storeImage(QStringLiteral("ASS"), QStringLiteral("00001"), png(30, 40, Qt::red));
    storeImage(QStringLiteral("ASS"), QStringLiteral("00002"), QByteArray("no picture"));
    // Only the second picture has its stretch column set to 'Nao', so preparation() would notice a
    // flag taken from the wrong column. TIP_CART '0' is the value popupModel() returns to after
    // each run.
    TestDatabase::Exec(QStringLiteral(
        "Update PAR Set SIN1 = 'SINDICATO DOS TESTES', SIN2 = 'DE BELO HORIZONTE', SIN3 = 'E REGIAO', "
        "SIN_ABREV = 'ASTES', ENDTEL1 = 'RUA DO SINDICATO, 1', ENDTEL2 = '(31)3333-0000', MSG_TIT = 'SITE', "
        "MSG1 = 'www.sindicato.org', MSG2 = '', MSG3 = '', STRETCH1 = 'Sim', STRETCH2 = 'Nao', STRETCH3 = 'Sim', "
        "TIP_CART = '0' Where COD = '000'"));
    // The card pictures are keyed by the parameters code plus a number, 000-1 to 000-3. Widths of
    // 11, 12 and 13 show which picture ended up in which slot.
    storeImage(QStringLiteral("PAR"), QStringLiteral("000-1"), png(11, 11, Qt::blue));
    storeImage(QStringLiteral("PAR"), QStringLiteral("000-2"), png(12, 12, Qt::green));
    storeImage(QStringLiteral("PAR"), QStringLiteral("000-3"), png(13, 13, Qt::yellow));
    m_run.Start();
}

void TestMembershipCards::init()
{
    m_run.Begin();
}

void TestMembershipCards::cleanup()
{
    m_run.End();
}

// Each row names a layout, whether it prints the identity notice, and the texts that must appear.
// The texts are a selection, not the full card, so further text on a layout does not fail the
// test.
void TestMembershipCards::layouts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QStringList>("present");

    // Both members are printed in every run, so these texts are expected from all layouts; each
    // row appends its own.
    const QStringList member = {"ANA SOUZA", "BRUNO LIMA", "00011", "00005"};
    QTest::newRow("RCART") << int(CardCase::Member) << true
                           << member + QStringList{"MG123", "15/03/1980", "123.456.789-09", "03/02/2010", "ACME",
                                                   "12/05/2024", "Abril / 2025", "Coordenador do Sindicato",
                                                   "SINDICATO DOS TESTES", "www.sindicato.org"};
    // The underscores are literal printed text, a blank date to be filled in by hand.
    // popupModel_data() uses the same string to recognise this layout.
    QTest::newRow("RCART_2") << int(CardCase::Colour) << false
                             << member + QStringList{"ACME", "15/03/1980", "12/05/2024", "RUA DO SINDICATO, 1",
                                                     "(31)3333-0000", "___/___/______"};
    QTest::newRow("RCART_2_PB") << int(CardCase::BlackWhite) << false
                                << member + QStringList{"SINDICATO DOS TESTES", "E REGIAO", "Sindicato"};
    QTest::newRow("RCART_3") << int(CardCase::DependantCard) << false
                             << member + QStringList{"Nome do Dependente", "12/05/2024", "____/____/________"};
    QTest::newRow("RCART_4") << int(CardCase::Association) << false
                             << member + QStringList{"ASTES", "APOSENTADO", "PENSIONISTA", "03/02/2010", "Casado",
                                                     "RUA A, 10 - AP 1", "BELO HORIZONTE / MG",
                                                     "VÁLIDA COM A APRESENTAÇÃO DA IDENTIDADE."};
    QTest::newRow("RCART_5") << int(CardCase::ModelFour) << true
                             << member + QStringList{"123.456.789-09", "Ass. desde", "Expedida em", "Presidente",
                                                     "(31)3333-0000", "www.sindicato.org"};
    QTest::newRow("RCART_5D") << int(CardCase::ModelFourDependant) << true
                              << member + QStringList{"Carteirinha do Dependente",
                                                      "C A R T E I R I N H A     D E     D E P E N D E N T E"};
    QTest::newRow("RCART_6") << int(CardCase::ModelFive) << true
                             << member + QStringList{"MARIA MAE", "JOAO PAI", "Admitido em", "Filiação",
                                                     "C A R T E I R I N H A     D E     A S S O C I A D O"};
}

void TestMembershipCards::layouts()
{
    QFETCH(int, kind);
    QFETCH(bool, notice);
    QFETCH(QStringList, present);
    // One run covers both cases: ANA has a photo that decodes, while BRUNO has an image row whose
    // bytes do not.
    const ReportDocument doc = cards(CardCase(kind), {"00001", "00002"});
    QCOMPARE(doc.title(), QStringLiteral("Carteirinha Associado"));
    QCOMPARE(doc.setup().orientation, QPageLayout::Portrait);
    const QStringList printed = texts(doc);
    for (const QString &t : present)
        QVERIFY2(printed.contains(t), qPrintable(t));
    // The notice shows on the card without a photo only; BRUNO's undecodable
    // photo prints none.
    const QList<PageText> notices = doc.find(kNotice);
    // Two cards are printed, yet a layout with the notice shows it once, because ANA's photo
    // suppresses it on hers. Layouts without the notice must give 0.
    QCOMPARE(notices.size(), notice ? 1 : 0);
    if (notice) {
        // Cards run down the page in key order, so a notice below ANA's name, together with the
        // count of one, points to BRUNO's card. The notice is printed in three pieces, and the
        // next two checks make sure the others are there as well.
        QVERIFY(notices.first().rect.top() > doc.find(QStringLiteral("ANA SOUZA")).first().rect.bottom());
        QCOMPARE(doc.find(QStringLiteral(" com apresentação")).size(), 1);
        QCOMPARE(doc.find(QStringLiteral(" de documento c/foto")).size(), 1);
    }
    int photos = 0;
    for (const ImageItem &i : images(doc))
        if (i.image.width() == 30 && i.image.height() == 40) {
            ++photos;
            QVERIFY(i.stretch);
        }
    // Exactly one: ANA's photo is printed once, and BRUNO's bad bytes must not bring hers onto his
    // card, as would happen if the previous picture were carried over.
    QCOMPARE(photos, 1);
    // The cards follow one another down the page.
    QVERIFY(doc.find(QStringLiteral("ANA SOUZA")).first().rect.top()
            < doc.find(QStringLiteral("BRUNO LIMA")).first().rect.top());
}

// Checks the list of dependants as plain lines, then inside two layouts. Names decide the order,
// not dependant codes: BIA is "02" and PEDRO "01", yet BIA comes first.
void TestMembershipCards::dependantsMemo()
{
    // Every dependant by name, an empty date keeping its separators.
    QCOMPARE(DependantsMemo(QStringLiteral("00012"), false),
             (QStringList{"LIA -  - Filha", "ZECA - 02/01/2010 - Filho"}));
    // Three members in one run show that each list is looked up for its own card. Each line must
    // occur exactly once, so a list repeated on another member's card fails.
    const ReportDocument rcart = cards(CardCase::Member, {"00001", "00002", "00012"});
    for (const char *line : {"BIA - 02/01/2008 - Filha", "PEDRO - 07/06/2005 - Filho", "LIA -  - Filha"})
        QCOMPARE(rcart.find(QString::fromUtf8(line)).size(), 1);
    // This layout numbers its lines and starts again for each member: BIA is 1º and PEDRO 2º on
    // ANA's card, then LIA is 1º again on MARCOS's.
    const ReportDocument rcart5 = cards(CardCase::ModelFour, {"00001", "00002", "00012"});
    for (const char *line : {"1º)  BIA - 02/01/2008 - Filha", "2º)  PEDRO - 07/06/2005 - Filho",
                                "1º)  LIA -  - Filha", "2º)  ZECA - 02/01/2010 - Filho"})
        QCOMPARE(rcart5.find(QString::fromUtf8(line)).size(), 1);
    // A member without dependants: the list's title over nothing.
    QCOMPARE(cards(CardCase::Member, {"00002"}).find(QStringLiteral("R E L A Ç Ã O     D E     D E P E N D E N T E S")).size(), 1);
}

void TestMembershipCards::eachCardNamesItsOwnMembersDependant_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("anaLine");    // the line of ANA's dependant "02", BIA
    QTest::addColumn<QString>("marcosLine"); // the line of MARCOS's dependant "02", LIA (no birth date)
    QTest::addColumn<QString>("caption");    // a caption each card naming a dependant prints
    QTest::addColumn<int>("captions");       // on how many cards of the three

    // BRUNO has no dependant "02", so this layout leaves out the whole block on his card and the
    // caption appears on 2 of the 3 cards.
    QTest::newRow("RCART_2") << int(CardCase::Colour) << "Filha - 02/01/2008" << "Filha"
                             << "Dados do Dependente" << 2;
    QTest::newRow("RCART_2_PB") << int(CardCase::BlackWhite) << "Filha - 02/01/2008" << "Filha"
                                << "Dados do Dependente" << 2;
    QTest::newRow("RCART_3") << int(CardCase::DependantCard) << "02/01/2008" << "LIA"
                             << "Nome do Dependente" << 3; // its captions stay, over empty values
    QTest::newRow("RCART_4") << int(CardCase::Association) << "Filha - 02/01/2008" << "Filha"
                             << "Associado / Dependente" << 2;
    // This layout also prints the CI value between the relationship and the birth date. LIA has no
    // date, and her line ends at "Filha - CI9" without a trailing separator, unlike the dependants
    // list, which keeps its separators.
    QTest::newRow("RCART_5D") << int(CardCase::ModelFourDependant) << "Filha - CI2 - 02/01/2008" << "Filha - CI9"
                              << "Carteirinha do Dependente" << 3;
}

// ANA's, BRUNO's and MARCOS's cards in one run with dependant "02": ANA's
// names BIA, MARCOS's names LIA, BRUNO, who has none, gets his card without
// a dependant; PEDRO (ANA's "01") and ZECA (MARCOS's "03") never print.
void TestMembershipCards::eachCardNamesItsOwnMembersDependant()
{
    QFETCH(int, kind);
    QFETCH(QString, anaLine);
    QFETCH(QString, marcosLine);
    QFETCH(QString, caption);
    QFETCH(int, captions);
    CardChoice choice;
    // A single code serves the whole run, though each member has his own dependant under it. The
    // lookup therefore needs the member's key as well as the code; one lookup made for the run
    // would print the same person on every card.
    choice.dependantCode = QStringLiteral("02");
    const ReportDocument doc = cards(CardCase(kind), {"00001", "00002", "00012"}, choice);
    const QStringList members = {"ANA SOUZA", "BRUNO LIMA", "MARCOS"};
    // Finding a name somewhere in the document would not prove that it stands on the right card,
    // so each check also names the member on whose card the text must be.
    const auto onCardOf = [&](const QString &text, const QString &member) {
        return MemberReportsFixture::OnCardOf(doc, text, member, members);
    };
    QVERIFY(onCardOf(QStringLiteral("BIA"), QStringLiteral("ANA SOUZA")));
    QVERIFY(onCardOf(anaLine, QStringLiteral("ANA SOUZA")));
    QVERIFY(onCardOf(QStringLiteral("LIA"), QStringLiteral("MARCOS")));
    QVERIFY(onCardOf(marcosLine, QStringLiteral("MARCOS")));
    for (const char *other : {"PEDRO", "ZECA"})
        QVERIFY2(doc.find(QString::fromLatin1(other)).isEmpty(), other);
    QCOMPARE(doc.find(caption).size(), captions);
    // A missing dependant must not drop the card itself: BRUNO is still printed once.
    QCOMPARE(doc.find(QStringLiteral("BRUNO LIMA")).size(), 1);

    // Without a number the same layout names nobody.
    const ReportDocument none = cards(CardCase(kind), {"00001", "00012"});
    for (const char *name : {"BIA", "LIA", "PEDRO", "ZECA"})
        QVERIFY2(none.find(QString::fromLatin1(name)).isEmpty(), name);
}

// Lists what PrepareCard() takes from the parameters for each layout. An empty text or a width of
// 0 means that the layout must leave that value out although the PAR row and IMG hold it.
void TestMembershipCards::preparation_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("removeSecond");
    QTest::addColumn<QString>("union1");
    QTest::addColumn<QString>("endTel1");
    QTest::addColumn<int>("image1");
    QTest::addColumn<int>("image2");
    QTest::addColumn<int>("image3");

    // Card pictures are 11, 12 and 13 pixels wide; 0: none loaded.
    QTest::newRow("RCART") << int(CardCase::Member) << false << "" << "" << 0 << 0 << 0;
    QTest::newRow("RCART_2 colour") << int(CardCase::Colour) << false << "SINDICATO DOS TESTES"
                                    << "RUA DO SINDICATO, 1" << 0 << 0 << 0;
    // Same texts as the colour row above, but this model also loads pictures 1 and 3 and skips
    // picture 2.
    QTest::newRow("RCART_2 model 3") << int(CardCase::ModelThree) << false << "SINDICATO DOS TESTES"
                                     << "RUA DO SINDICATO, 1" << 11 << 0 << 13;
    QTest::newRow("RCART_2_PB") << int(CardCase::BlackWhite) << false << "SINDICATO DOS TESTES"
                                << "RUA DO SINDICATO, 1" << 11 << 12 << 13;
    QTest::newRow("RCART_3") << int(CardCase::DependantCard) << false << "SINDICATO DOS TESTES"
                             << "RUA DO SINDICATO, 1" << 11 << 12 << 13;
    QTest::newRow("RCART_4") << int(CardCase::Association) << false << "" << "" << 0 << 0 << 0;
    QTest::newRow("RCART_5") << int(CardCase::ModelFour) << false << "" << "" << 11 << 12 << 0;
    // Picture 2 is stored with width 12 and the plain RCART_5 row gets it; with removeSecondLogo
    // set, the expected width falls to 0 while picture 1 stays at 11.
    QTest::newRow("RCART_5 without logo 2") << int(CardCase::ModelFour) << true << "" << "" << 11 << 0 << 0;
    QTest::newRow("RCART_5D without logo 2") << int(CardCase::ModelFourDependant) << true << "" << "" << 11 << 0 << 0;
    QTest::newRow("RCART_6") << int(CardCase::ModelFive) << false << "" << "" << 11 << 0 << 0;
}

void TestMembershipCards::preparation()
{
    QFETCH(int, kind);
    QFETCH(bool, removeSecond);
    QFETCH(QString, union1);
    QFETCH(QString, endTel1);
    QFETCH(int, image1);
    QFETCH(int, image2);
    QFETCH(int, image3);
    CardChoice choice;
    choice.removeSecondLogo = removeSecond;
    const CardPreparation prep = PrepareCard(CardCase(kind), ReadCardParameters(), choice);
    QCOMPARE(prep.sin1, union1);
    QCOMPARE(prep.endTel1, endTel1);
    // The second address line has no column of its own because it comes and goes with the first:
    // either both are filled or both are empty.
    QCOMPARE(prep.endTel2, endTel1.isEmpty() ? QString() : QStringLiteral("(31)3333-0000"));
    // A null QImage has width 0, so the same comparison covers both a loaded picture and one that
    // must not be loaded.
    QCOMPARE(prep.image1.image.width(), image1 ? image1 : 0);
    QCOMPARE(prep.image2.image.width(), image2 ? image2 : 0);
    QCOMPARE(prep.image3.image.width(), image3 ? image3 : 0);
    // Image 2's stretch column says "Nao".
    if (image1)
        QVERIFY(prep.image1.stretch);
    if (image2)
        QVERIFY(!prep.image2.stretch);
    if (image3)
        QVERIFY(prep.image3.stretch);
    // No dependant chosen: no card looks one up.
    QVERIFY(prep.dependantCode.isEmpty());
}

// Follows the choices made for an association card into the preparation, then prints cards for a
// member with full data and one with hardly any.
void TestMembershipCards::association()
{
    CardChoice choice;
    choice.dependantCode = QStringLiteral("02");
    choice.retired = false;
    choice.pensioner = true;
    const CardPreparation prep = PrepareCard(CardCase::Association, ReadCardParameters(), choice);
    // The two flags are set to opposite values, so swapping them on the way would fail here.
    QVERIFY(!prep.retired && prep.pensioner);
    QCOMPARE(prep.dependantCode, QStringLiteral("02"));
    // PEDRO is ANA's dependant "01", and his stored date comes back already formatted as day,
    // month and year. BRUNO has no dependants, so the same code gives an empty result for him
    // instead of a blank record.
    QCOMPARE(ReadCardDependant(QStringLiteral("00001"), QStringLiteral("01"))->birth, QStringLiteral("07/06/2005"));
    QVERIFY(!ReadCardDependant(QStringLiteral("00002"), QStringLiteral("01")));
    // A layout without a dependant block looks none up.
    QVERIFY(PrepareCard(CardCase::ModelFour, ReadCardParameters(), choice).dependantCode.isEmpty());
    QVERIFY(PrepareCard(CardCase::ModelThree, ReadCardParameters(), choice).dependantCode.isEmpty());
    QCOMPARE(cards(CardCase::Association, {"00001"}).find(QStringLiteral("Associado")).size(), 1);

    // A member without a profession or cities still gets his card.
    const ReportDocument doc = cards(CardCase::Association, {"00002"});
    QCOMPARE(doc.find(QStringLiteral("BRUNO LIMA")).size(), 1);
    QCOMPARE(doc.find(QStringLiteral("Profissão")).size(), 1);
    // His empty address prints nothing, not its separators.
    QVERIFY(doc.find(QStringLiteral(",")).isEmpty());
    // ANA's address prints as "RUA A, 10 - AP 1". If BRUNO's empty parts were joined the same way,
    // a lone comma or dash would remain, and these two lookups would find it.
    QVERIFY(doc.find(QStringLiteral("-")).isEmpty());
}

void TestMembershipCards::validityDefault_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    // The default is the month before today's in the year after today's: 10 March 2024 gives
    // Fevereiro 2025.
    QTest::newRow("March") << QDate(2024, 3, 10) << "Fevereiro" << "2025";
    // January has no earlier month in its year, so the month wraps to Dezembro; the year remains
    // today's plus one, 2025.
    QTest::newRow("January") << QDate(2024, 1, 5) << "Dezembro" << "2025";
}

void TestMembershipCards::validityDefault()
{
    QFETCH(QDate, today);
    QFETCH(QString, month);
    QFETCH(QString, year);
    // The clock has to be fixed before the form is opened, because the defaults are checked
    // straight after opening with no further action.
    Clock::Fix(QDateTime(today, QTime(9, 0)));
    auto form = RegisterFixture::Open<TFASS_P>();
    QCOMPARE(form->EditMES->currentText(), month);
    QCOMPARE(form->EditANO->currentText(), year);
    // The list holds 51 years and starts with the current one, so the preselected year is not the
    // first entry.
    QCOMPARE(form->EditANO->count(), 51);
    QCOMPARE(form->EditANO->itemText(0), QString::number(today.year()));
    QCOMPARE(form->EditDAT_E->date(), today);
}

// Checks which slips the member form lists for a member, and that the grid follows when another
// member is loaded.
void TestMembershipCards::slipGrid()
{
    // The expected lists below are complete, so slips left by other data would show up as extra
    // rows.
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB"));
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_BX"));
    TestDatabase::Exec(QStringLiteral("Delete From COB_CB_ASS"));
    // The grid's amount is the sum of VLR, VLR_1 and VLR_2: slip 1 gives 1000.00 + 200.00 + 34.50
    // = 1.234,50. Slip 3 has type 'E', so its '00001' is not ANA's key, though it looks the same;
    // she gets that slip through COB_CB_ASS. Slip 4 belongs to MARCOS and must stay out of her
    // list.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into COB_CB (ID_COB_CB, TIP, ID_EMPASS, DAT_V, VLR, VLR_1, VLR_2, VLR_BX, SLD) Values "
        "('000001', 'A', '00001', '2024-05-10', 1000.00, 200.00, 34.50, 0, 1234.50), "
        "('000002', 'A', '00001', '2024-06-10', 50.00, 0, 0, 50.00, 0), "
        "('000003', 'E', '00001', '2024-07-10', 80.00, 0, 0, 0, 80.00), "
        "('000004', 'A', '00012', '2024-05-10', 70.00, 0, 0, 0, 70.00)"));
    // Slip 2 settled in two parts; slip 3 a company slip listing ANA.
    TestDatabase::Exec(QStringLiteral(
        "Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, DAT_B, VLR_S) Values "
        "('000001', '000002', '2024-06-01', 20.00), ('000002', '000002', '2024-06-05', 30.00)"));
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_ASS (ID_COB_CB, ID_ASS, VLR) Values ('000003', '00001', 80.00)"));

    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_FIN);
    const auto rows = [&] {
        QStringList list;
        for (int r = 0; r < form->G_LISTA_FIN->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << form->G_LISTA_FIN->item(r, c)->text();
            list << cells.join(QLatin1Char('|'));
        }
        // Sorting makes the comparison independent of the grid's own order, so the expected lists
        // must be written in sorted text order.
        list.sort();
        return list;
    };
    QCOMPARE(form->G_LISTA_FIN->horizontalHeaderItem(3)->text(), QStringLiteral("Valor da Baixa"));
    // Slip 2 takes two rows, one per settlement date. Both show the slip's settled total of 50,00
    // from VLR_BX, not the parts of 20,00 and 30,00.
    QCOMPARE(rows(), (QStringList{"10/05/2024|1.234,50||0,00|1.234,50", "10/06/2024|50,00|01/06/2024|50,00|0,00",
                                  "10/06/2024|50,00|05/06/2024|50,00|0,00", "10/07/2024|80,00||0,00|80,00"}));
    QCOMPARE(form->EditNOM_ASS_PLC->text(), QStringLiteral("ANA SOUZA"));
    // The key is needed in two places, once for the member's own slips and once for the company
    // slips that list him.
    QCOMPARE(TFASS_P::SlipStatement(QStringLiteral("00001")).count(QStringLiteral("'00001'")), 2);

    // A row loaded while the tab is open refreshes it; a member without slips shows the header only.
    RegisterFixture::Search(form.get(), 0, QStringLiteral("00020"));
    // Confirms that the other member was really loaded; otherwise an empty grid could just mean a
    // failed search.
    QCOMPARE(form->EditCOD->text(), QStringLiteral("00020"));
    QCOMPARE(form->G_LISTA_FIN->rowCount(), 0);
    RegisterFixture::Search(form.get(), 0, QStringLiteral("00012"));
    QCOMPARE(rows(), QStringList{"10/05/2024|70,00||0,00|70,00"});
}

// The pop-up command must stop with a warning when the key field is empty: one message, no
// preview, and the menu caption as it was.
void TestMembershipCards::popupWithoutMember()
{
    ScriptedMessages msgs;
    auto form = RegisterFixture::Open<TFASS_P>();
    form->EditCOD->clear();
    form->ImprimirCarteirinha1Click();
    QCOMPARE(msgs.texts(), QStringList{"Código do Associado vázio!"});
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Warning);
    QCOMPARE(m_run.previewed.pageCount(), 0);
    QCOMPARE(form->ImprimirCarteirinha1->text(), QStringLiteral("Imprimir Carteirinha"));
}

// Maps each TIP_CART value to its layout. The values do not follow the layout numbers: 1 gives
// RCART_2_PB, 2 gives RCART_2 and 3 gives RCART_5. An empty marker stands for a value that prints
// nothing.
void TestMembershipCards::popupModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("marker"); // a text only that layout prints
    QTest::newRow("0: RCART") << "0" << "Coordenador do Sindicato";
    QTest::newRow("1: RCART_2_PB") << "1" << "SINDICATO DOS TESTES";
    QTest::newRow("2: RCART_2") << "2" << "___/___/______";
    QTest::newRow("3: RCART_5") << "3" << "Ass. desde";
    QTest::newRow("4: RCART_6") << "4" << "Admitido em";
    QTest::newRow("5: nothing") << "5" << "";
}

void TestMembershipCards::popupModel()
{
    QFETCH(QString, model);
    QFETCH(QString, marker);
    // Written before the form is opened, so the model is in place whether it is read on opening or
    // on the click.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_CART = '%1' Where COD = '000'").arg(model));
    auto form = MemberTabsFixture::OpenOn(QStringLiteral("00001"), &TFASS_P::TS_LIS);
    // Chosen by hand, so that "Março / 2027" on the card can only come from what the two boxes
    // hold at the moment of the click.
    form->EditMES->setCurrentText(QStringLiteral("Março"));
    form->EditANO->setCurrentText(QStringLiteral("2027"));
    form->ImprimirCarteirinha1Click();
    // Restored before the first check, because a failing QCOMPARE returns from the function at
    // once and would leave the changed model for later tests.
    TestDatabase::Exec(QStringLiteral("Update PAR Set TIP_CART = '0' Where COD = '000'"));
    // Checked ahead of the early return, so it must hold for model 5 too, where no card is
    // printed.
    QCOMPARE(AppState().Tela, QStringLiteral("FASS_I"));
    if (marker.isEmpty()) {
        QCOMPARE(m_run.previewed.pageCount(), 0);
        return;
    }
    QCOMPARE(m_run.previewed.find(QStringLiteral("ANA SOUZA")).size(), 1);
    QVERIFY(!m_run.previewed.find(marker).isEmpty());
    // The black-and-white card carries the model 1 marker, the colour one not.
    if (model == QLatin1String("2"))
        QVERIFY(!m_run.previewed.find(QStringLiteral("SINDICATO DOS TESTES")).isEmpty());
    // Models 1 and 2 are exempt from the validity check; the other layouts print the chosen month
    // and year once on ANA's card.
    if (model != QLatin1String("2") && model != QLatin1String("1"))
        QCOMPARE(m_run.previewed.find(QStringLiteral("Março / 2027")).size(), 1);
    QCOMPARE(m_run.previewed.find(QStringLiteral("12/05/2024")).size(), 1);
}

// Supplies main() with the application object that the widget tests need. The moc file is included
// because the Q_OBJECT class is declared in this source file; through it Qt Test finds the private
// slots to run.
QTEST_MAIN(TestMembershipCards)
#include "tst_membership_cards.moc"
