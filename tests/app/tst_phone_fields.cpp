// Every telephone field of the program, in the registers, members, companies,
// phone book, agenda and consultations, takes a mobile of 11 digits and a
// landline of 10 as typed and shows them as (31)98888-7777 and (31)3333-4444.
// Each form once had a mask of its own, and the 10-digit ones dropped the
// eleventh digit of a mobile.
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "members/member_form.h"
#include "registers/accounting_firm_form.h"
#include "registers/company_form.h"
#include "registers/general_register_form.h"
#include "registers/movement_folder_form.h"
#include "registers/register_fixture.h"
#include "services/appointment_dialog.h"
#include "services/clinic_form.h"
#include "services/consultation_form.h"
#include "services/phone_book_dialog.h"
#include "support/scripted_messages.h"

#include <QLineEdit>
#include <QtTest>

#include <functional>

using namespace RegisterFixture;

namespace {
// The form shown ready for typing: a register after Novo, a dialog as a new entry.
using FormMaker = std::function<std::unique_ptr<QWidget>()>;

template <typename Form>
FormMaker registerForm()
{
    return [] {
        auto form = Open<Form>();
        form->B_NOVOClick();
        return std::unique_ptr<QWidget>(std::move(form));
    };
}

template <typename Dialog>
FormMaker newEntryDialog()
{
    return [] {
        auto dialog = std::make_unique<Dialog>();
        dialog->Tag = 0;
        dialog->show();
        return std::unique_ptr<QWidget>(std::move(dialog));
    };
}

const QMap<QString, FormMaker> &forms()
{
    static const QMap<QString, FormMaker> makers{
        {QStringLiteral("companies"), registerForm<TFEMP_P>()},
        {QStringLiteral("accounting firms"), registerForm<TFCTB_P>()},
        {QStringLiteral("clinics"), registerForm<TFCLI_P>()},
        {QStringLiteral("movement folders"), registerForm<TFPMV_P>()},
        {QStringLiteral("general register"), registerForm<TFCADGER_P>()},
        {QStringLiteral("members"), registerForm<TFASS_P>()},
        {QStringLiteral("consultations"), registerForm<TFCONS_P>()},
        {QStringLiteral("phone book"), newEntryDialog<TFTEL>()},
        {QStringLiteral("agenda"), newEntryDialog<TFAGD>()},
    };
    return makers;
}
} // namespace

class TestPhoneFields : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void typedWhole_data();
    void typedWhole();
};

void TestPhoneFields::initTestCase()
{
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    UseBuiltInUser();
}

void TestPhoneFields::typedWhole_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("typed"); // false: filled by the form, read-only to the clerk
    QTest::newRow("companies") << "companies" << QStringList{"EditCEL", "EditTEL", "EditFAX"} << true;
    QTest::newRow("accounting firms") << "accounting firms" << QStringList{"EditCEL", "EditTEL", "EditFAX"} << true;
    QTest::newRow("clinics") << "clinics" << QStringList{"EditCEL", "EditTEL", "EditFAX"} << true;
    QTest::newRow("movement folders") << "movement folders" << QStringList{"EditCEL", "EditTEL", "EditFAX"} << true;
    QTest::newRow("general register")
        << "general register"
        << QStringList{"EditE_CEL", "EditE_TEL", "EditE_FAX", "EditC_CEL", "EditC_TEL", "EditC_FAX"} << true;
    QTest::newRow("members") << "members" << QStringList{"EditCEL", "EditTEL"} << true;
    // The member's phones, copied when the member is chosen.
    QTest::newRow("consultations") << "consultations" << QStringList{"EditTEL", "EditCEL"} << false;
    QTest::newRow("phone book") << "phone book" << QStringList{"EditCEL", "EditTEL"} << true;
    QTest::newRow("agenda") << "agenda" << QStringList{"EditTEL", "EditCEL"} << true;
}

void TestPhoneFields::typedWhole()
{
    QFETCH(QString, form);
    QFETCH(QStringList, fields);
    QFETCH(bool, typed);
    ScriptedMessages msgs;
    const std::unique_ptr<QWidget> window = forms().value(form)();
    const QList<QPair<QString, QString>> numbers{{QStringLiteral("31988887777"), QStringLiteral("(31)98888-7777")},
                                                 {QStringLiteral("3133334444"), QStringLiteral("(31)3333-4444")}};
    for (const QString &name : fields) {
        auto *edit = window->findChild<QLineEdit *>(name);
        QVERIFY2(edit, qPrintable(name));
        QCOMPARE(EditMaskOf(edit), PhoneEditMask);
        QCOMPARE(edit->isEnabled() && !edit->isReadOnly(), typed);
        for (const auto &[digits, shown] : numbers) {
            if (typed) {
                edit->setFocus(Qt::OtherFocusReason);
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, digits);
                QVERIFY2(edit->text() == shown, qPrintable(name + QStringLiteral(": ") + edit->text()));
                QCOMPARE(MaskedText(edit), digits);
            }
            // A stored number put back shows whole too.
            SetMaskedText(edit, digits);
            QCOMPARE(edit->text(), shown);
            QCOMPARE(MaskedText(edit), digits);
        }
    }
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
}

QTEST_MAIN(TestPhoneFields)
#include "tst_phone_fields.moc"
