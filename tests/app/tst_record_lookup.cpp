// Code-to-name look-ups and the record images of table IMG.
#include "app/data_module.h"
#include "app/record_lookup.h"
#include "support/test_database.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Checks code-to-name look-ups and the storing and loading of record images against a real test
// database. initTestCase seeds the CID rows that the look-up tests read; the image tests write
// JPEG files into a shared temporary folder, save them through SaveRecordImage and then inspect
// table IMG or load the image back. Neither the rows nor the files are cleared between tests, so
// each image test works under its own TAB and ID_TAB pair. The look-up test also reads
// FDados->QPES, which holds the statement of the last look-up.
class TestRecordLookup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lookupField_data();
    void lookupField();
    void lookupFieldWhereNarrowsTheRow();
    void saveStoresTheFileUnchanged();
    void saveTwiceKeepsOneRowWithTheNewImage();
    void exchangeDeletesAndOtherNamesChangeNothing_data();
    void exchangeDeletesAndOtherNamesChangeNothing();
    void loadOfRecordWithoutImageGivesNone();
    void loadOfBytesThatAreNoImageFails();

private:
    QString writeJpeg(const QString &name, const QColor &colour, QSize size);
    QTemporaryDir m_dir;
};

void TestRecordLookup::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // QSKIP inside initTestCase skips the whole test class, so a machine without the server
    // reports skips instead of failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // CAMPINAS stands in two rows so that a look-up by name needs a further condition; 00002 has
    // an empty name, and the doubled quote stores D'ÁVILA.
    TestDatabase::Exec(QStringLiteral("Insert Into CID (ID_CID, NOM, EST) Values "
                                      "('00001', 'CAMPINAS', 'SP'), ('00002', '', 'SP'), "
                                      "('00003', 'CAMPINAS', 'GO'), ('00004', 'D''ÁVILA', 'MG')"));
}

QString TestRecordLookup::writeJpeg(const QString &name, const QColor &colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = m_dir.filePath(name);
    // A failed write only warns and the path is still returned, so the failure shows up later in
    // the calling test's own checks.
    if (!image.save(path, "JPG"))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

void TestRecordLookup::lookupField_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("existing key") << "00001" << "CAMPINAS";
    // A missing key and an empty name both give an empty string, so a caller cannot tell them
    // apart by the result.
    QTest::newRow("missing key") << "99999" << "";
    QTest::newRow("empty value") << "00002" << "";
    QTest::newRow("apostrophe in the key") << "0'1" << "";
}

void TestRecordLookup::lookupField()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(LookupField(QStringLiteral("ID_CID"), QStringLiteral("NOM"), QStringLiteral("CID"), key), expected);
    // Must follow the look-up, which leaves its statement in QPES. The key 0'1 has to appear there
    // as 0\'1, or the apostrophe would end the SQL literal early.
    QCOMPARE(FDados->QPES.Sql(), QStringLiteral("Select CID.ID_CID, CID.NOM From CID\nWhere (CID.ID_CID = '%1')")
                                     .arg(QString(key).replace(QLatin1Char('\''), QStringLiteral("\\'"))));
}

void TestRecordLookup::lookupFieldWhereNarrowsTheRow()
{
    // Two cities are called CAMPINAS; the appended condition leaves only the one in GO, 00003.
    QCOMPARE(LookupFieldWhere(QStringLiteral("NOM"), QStringLiteral("ID_CID"), QStringLiteral("CID"),
                              QStringLiteral("CAMPINAS"), QStringLiteral(" and (CID.EST = 'GO')")),
             QStringLiteral("00003"));
    QCOMPARE(LookupFieldWhere(QStringLiteral("NOM"), QStringLiteral("ID_CID"), QStringLiteral("CID"),
                              QStringLiteral("D'ÁVILA"), QStringLiteral(" and (CID.EST = 'MG')")),
             QStringLiteral("00004"));
    QCOMPARE(LookupFieldWhere(QStringLiteral("NOM"), QStringLiteral("ID_CID"), QStringLiteral("CID"),
                              QStringLiteral("CAMPINAS"), QStringLiteral(" and (CID.EST = 'RJ')")),
             QString());
}

void TestRecordLookup::saveStoresTheFileUnchanged()
{
    const QString path = writeJpeg(QStringLiteral("logo.jpg"), Qt::red, QSize(8, 6));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    SaveRecordImage(QStringLiteral("PAR"), QStringLiteral("000"), path);
    const std::optional<QByteArray> stored = LoadRecordImageData(QStringLiteral("PAR"), QStringLiteral("000"));
    QVERIFY(stored.has_value());
    // JPEG is lossy, so byte equality shows that the file went in as it was and was not decoded
    // and encoded again.
    QCOMPARE(*stored, bytes);
    const std::optional<QImage> image = LoadRecordImage(QStringLiteral("PAR"), QStringLiteral("000"));
    QVERIFY(image.has_value());
    QCOMPARE(image->size(), QSize(8, 6));
}

void TestRecordLookup::saveTwiceKeepsOneRowWithTheNewImage()
{
    SaveRecordImage(QStringLiteral("ASS"), QStringLiteral("00001"),
                    writeJpeg(QStringLiteral("a.jpg"), Qt::blue, QSize(4, 4)));
    SaveRecordImage(QStringLiteral("ASS"), QStringLiteral("00001"),
                    writeJpeg(QStringLiteral("b.jpg"), Qt::green, QSize(10, 3)));
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From IMG Where TAB = 'ASS' and ID_TAB = '00001'")),
             QStringLiteral("1"));
    const std::optional<QImage> image = LoadRecordImage(QStringLiteral("ASS"), QStringLiteral("00001"));
    QVERIFY(image.has_value());
    // The two pictures differ in size, so 10 by 3 proves that the second replaced the first 4 by 4
    // one.
    QCOMPARE(image->size(), QSize(10, 3));
}

void TestRecordLookup::exchangeDeletesAndOtherNamesChangeNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("rowsLeft");
    QTest::newRow("EXC deletes") << "EXC" << "0";
    QTest::newRow("nothing changed") << "" << "1";
    QTest::newRow("missing file") << "/nonexistent/foto.jpg" << "1";
}

void TestRecordLookup::exchangeDeletesAndOtherNamesChangeNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QString, rowsLeft);
    // Each data row saves 001 afresh, because the EXC row before it leaves no image to count.
    SaveRecordImage(QStringLiteral("TIP_COB"), QStringLiteral("001"),
                    writeJpeg(QStringLiteral("bank.jpg"), Qt::yellow, QSize(5, 5)));
    // Another record's image is never touched.
    SaveRecordImage(QStringLiteral("TIP_COB"), QStringLiteral("002"),
                    writeJpeg(QStringLiteral("bank2.jpg"), Qt::yellow, QSize(5, 5)));
    SaveRecordImage(QStringLiteral("TIP_COB"), QStringLiteral("001"), fileName);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From IMG Where TAB = 'TIP_COB' and ID_TAB = '001'")),
             rowsLeft);
    QCOMPARE(TestDatabase::Scalar(QStringLiteral("Select Count(*) From IMG Where TAB = 'TIP_COB' and ID_TAB = '002'")),
             QStringLiteral("1"));
}

void TestRecordLookup::loadOfRecordWithoutImageGivesNone()
{
    QVERIFY(!LoadRecordImage(QStringLiteral("ASS"), QStringLiteral("99999")).has_value());
    QVERIFY(!LoadRecordImageData(QStringLiteral("PAR"), QStringLiteral("000-3")).has_value());
}

void TestRecordLookup::loadOfBytesThatAreNoImageFails()
{
    const QString path = m_dir.filePath(QStringLiteral("notes.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the buffered bytes to disk before SaveRecordImage reads the path.
    file.close();
    SaveRecordImage(QStringLiteral("ASS"), QStringLiteral("00009"), path);
    // Unreadable bytes raise an error, whereas a record with no row gives an empty optional.
    QVERIFY_THROWS_EXCEPTION(RecordImageError, LoadRecordImage(QStringLiteral("ASS"), QStringLiteral("00009")));
}

QTEST_MAIN(TestRecordLookup)
#include "tst_record_lookup.moc"
