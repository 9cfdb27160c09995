// Alt plus a letter on a form reaches one target: no two buttons, tabs,
// boxes or labelled fields of a form share an accelerator.
#include "app/form_registry.h"
#include "common/app_state.h"
#include "support/test_database.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QtTest>

#include <memory>

namespace {

// The letter after the single ampersand of `text`, lower case; none without one.
QChar AcceleratorOf(const QString &text)
{
    const QString plain = QString(text).replace(QStringLiteral("&&"), QString());
    const qsizetype amp = plain.indexOf(u'&');
    return amp < 0 || amp + 1 >= plain.size() ? QChar() : plain.at(amp + 1).toLower();
}

// Every captioned target of `form` with its accelerator: "x: caption".
QStringList Accelerators(QWidget *form)
{
    QStringList taken;
    auto add = [&taken](const QString &caption) {
        if (const QChar key = AcceleratorOf(caption); !key.isNull())
            taken << QString(key) + QStringLiteral(": ") + caption;
    };
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
        if (!b->isHidden())
            add(b->text());
    for (QTabBar *bar : form->findChildren<QTabBar *>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i))
                add(bar->tabText(i));
    for (QGroupBox *box : form->findChildren<QGroupBox *>())
        if (box->isCheckable() && !box->isHidden())
            add(box->title());
    for (QLabel *label : form->findChildren<QLabel *>())
        if (label->buddy() && !label->isHidden())
            add(label->text());
    taken.sort();
    return taken;
}

} // namespace

class TestFormAccelerators : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachTargetItsOwnKey_data();
    void eachTargetItsOwnKey();
};

void TestFormAccelerators::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    AppState().CurrentUserId = AppState().CurrentUserIdCopy = QStringLiteral("QJX");
    RegisterAllForms();
}

void TestFormAccelerators::eachTargetItsOwnKey_data()
{
    QTest::addColumn<QString>("formClass");
    // The slip and posting forms carry a settlement page ("Baixas") beside
    // their own buttons.
    for (const char *name : {"TFBOL_ASS_P", "TFBOL_EMP_P", "TFBOL_GRCSU_P", "TFLAN_C", "TFLAN_D"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFormAccelerators::eachTargetItsOwnKey()
{
    QFETCH(QString, formClass);
    const FormFactory factory = FindForm(formClass);
    QVERIFY(factory);
    std::unique_ptr<QDialog> form(factory(nullptr));
    form->setWindowModality(Qt::NonModal);
    form->show();
    const QStringList taken = Accelerators(form.get());
    QVERIFY(taken.size() > 5);
    for (qsizetype i = 1; i < taken.size(); ++i)
        QVERIFY2(taken[i].front() != taken[i - 1].front(),
                 qPrintable(taken[i - 1] + QStringLiteral(" / ") + taken[i]));
}

QTEST_MAIN(TestFormAccelerators)
#include "tst_form_accelerators.moc"
