// The registers worded by SEG_FRM: the shared texts built from the subject
// (DES_S) and its article (TIP) read as Portuguese for every register whose
// forms use them, masculine and feminine alike, on the rows the program ships.
// Each form's own suite drives its save to the message; this table holds the
// wording itself against the shipped rows.
#include "maintenance_form_fixture.h"

using namespace maintenance_fixture;

namespace {

// The test register under another form key: its texts take that key's wording.
class WordedForm : public MaintenanceForm {
public:
    explicit WordedForm(const QString &formKey) : MaintenanceForm(Describe(formKey)) {}

    static RegisterDescription Describe(const QString &formKey)
    {
        RegisterDescription d = TFTST_P::Describe(false);
        d.formKey = formKey;
        return d;
    }
};

} // namespace

class TestRegisterWording : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wordingAgreesWithTheSubject_data();
    void wordingAgreesWithTheSubject();
    void fieldSubjectAgreesWithItsArticle_data();
    void fieldSubjectAgreesWithItsArticle();
};

void TestRegisterWording::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen(TestDatabase::SuiteName()));
    CreateTables();
}

void TestRegisterWording::wordingAgreesWithTheSubject_data()
{
    QTest::addColumn<QString>("formKey");
    QTest::addColumn<QString>("duplicate"); // insert and alteration alike
    QTest::addColumn<QString>("empty");
    const auto row = [](const char *key, const char *subject, bool feminine) {
        const QString s = QString::fromUtf8(subject);
        QTest::newRow(key) << QString::fromLatin1(key)
                           << s + (feminine ? QStringLiteral(" já cadastrada") : QStringLiteral(" já cadastrado"))
                                  + QStringLiteral(" com o Código [ '00007' ]! Favor verificar.")
                           << (feminine ? QStringLiteral("Nenhuma ") : QStringLiteral("Nenhum ")) + s
                                  + QStringLiteral("! Favor verificar.");
    };
    // The member and company forms, the registers described with these
    // texts, the person registers (accounting firms, clinics) and the
    // consultations.
    row("FASS", "Associado", false);
    row("FEMP", "Empresa", true);
    row("FATI", "Atividade", true);
    row("FREG", "Regional", true);
    row("FPROF", "Profissão", true);
    row("FMTB", "Motivo de Baixa", false);
    row("FCNV", "Convênio", false);
    row("FCTB", "Contabilidade", true);
    row("FCLI", "Clinica", true);
    row("FCONS", "Consulta", true);
    row("FCCX", "Composição de Caixa", true);
    row("FTIP_COB", "Tipo de Cobrança", false);
}

void TestRegisterWording::wordingAgreesWithTheSubject()
{
    QFETCH(QString, formKey);
    QFETCH(QString, duplicate);
    QFETCH(QString, empty);
    WordedForm form(formKey);
    QCOMPARE(form.Expand(kAlreadyRegisteredMessage, QStringLiteral("00007")), duplicate);
    QCOMPARE(form.Expand(kNoSubjectMessage), empty);
}

// A form naming one of its fields words it as the registers word their subject.
void TestRegisterWording::fieldSubjectAgreesWithItsArticle_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("empty");
    QTest::newRow("feminine") << "Vara" << "a" << "Nenhuma Vara informada! Favor verificar.";
    QTest::newRow("feminine, accented") << "Observação" << "a" << "Nenhuma Observação informada! Favor verificar.";
    QTest::newRow("masculine") << "Portador" << "o" << "Nenhum Portador informado! Favor verificar.";
}

void TestRegisterWording::fieldSubjectAgreesWithItsArticle()
{
    QFETCH(QString, subject);
    QFETCH(QString, article);
    QFETCH(QString, empty);
    QCOMPARE(Worded(kNothingInformedMessage, subject, article), empty);
    // The registers' own texts take the same words for the same subject.
    WordedForm form(article == QLatin1String("a") ? QStringLiteral("FEMP") : QStringLiteral("FASS"));
    form.DES_S = subject;
    QCOMPARE(form.Expand(kNothingInformedMessage), empty);
}

QTEST_MAIN(TestRegisterWording)
#include "tst_register_wording.moc"
