// A lower folder opening a higher folder's form by class name and filling it
// through a small interface of its own, without linking the higher folder.
#include "app/form_registry.h"

#include <QDialog>
#include <QtTest>

namespace {
// What a lower folder would declare: the one thing it passes on.
class MemberHandOver {
public:
    virtual ~MemberHandOver() = default;
    virtual void SetMember(const QString &id) = 0;
};

// What a higher folder would register.
class ConsultationForm : public QDialog, public MemberHandOver {
public:
    using QDialog::QDialog;
    void SetMember(const QString &id) override { member = id; }
    QString member;
};
}

class TestFormHandOver : public QObject {
    Q_OBJECT
private slots:
    void openedThroughItsInterface();
};

void TestFormHandOver::openedThroughItsInterface()
{
    RegisterForm(QStringLiteral("TFHANDOVER_P"), [](QWidget *parent) -> QDialog * { return new ConsultationForm(parent); });
    RegisterForm(QStringLiteral("TFOTHER_P"), [](QWidget *parent) { return new QDialog(parent); });

    std::unique_ptr<QDialog> form;
    MemberHandOver *handOver = CreateFormAs<MemberHandOver>(QStringLiteral("TFHANDOVER_P"), nullptr, form);
    QVERIFY(handOver);
    handOver->SetMember(QStringLiteral("00042"));
    QCOMPARE(static_cast<ConsultationForm *>(form.get())->member, QStringLiteral("00042"));

    // A form that does not take the hand-over, and one not in the build.
    QVERIFY(!CreateFormAs<MemberHandOver>(QStringLiteral("TFOTHER_P"), nullptr, form));
    QVERIFY(form);
    QVERIFY(!CreateFormAs<MemberHandOver>(QStringLiteral("TFMISSING_P"), nullptr, form));
    QVERIFY(!form);
    UnregisterForm(QStringLiteral("TFHANDOVER_P"));
    UnregisterForm(QStringLiteral("TFOTHER_P"));
}

QTEST_MAIN(TestFormHandOver)
#include "tst_form_handover.moc"
