// The bar-code adjustment log: the ".CSV" chooser opens once when the form is
// shown and never again on a resize, nothing is read, and the saved log holds
// the headings alone.
#include "app/file_chooser.h"
#include "app/form_registry.h"
#include "billing/barcode_adjustment_log_form.h"
#include "common/app_state.h"
#include "common/output_folder.h"
#include "support/scripted_messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// Must run before FindForm, which looks the form up by its registered name.
void RegisterBillingForms();

class TestBarcodeAdjustmentLogForm : public QObject {
    Q_OBJECT
private slots:
    void chooserOnceAndHeadingsOnly();
};

void TestBarcodeAdjustmentLogForm::chooserOnceAndHeadingsOnly()
{
    // Separate folders for output and input, so the listing of the output folder at the end finds
    // the saved log alone.
    QTemporaryDir out, csv;
    QFile data(csv.filePath(QStringLiteral("socios.csv")));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write("Titular;Dependente;12345;;;;\r\n");
    // Closing writes the buffered line to disk before the chooser lists the folder. The line is
    // real data, so a form that read the file would have something to show.
    data.close();
    SetOutputFolder(out.path());
    ScriptedMessages messages;
    RegisterBillingForms();
    const FormFactory factory = FindForm(QStringLiteral("TFIMPORT_CB"));
    QVERIFY(factory);
    // The form is created without a parent, so the pointer here owns it.
    std::unique_ptr<QDialog> created(factory(nullptr));
    auto *form = qobject_cast<TFIMPORT_CB *>(created.get());
    QVERIFY(form);

    // The chooser is answered with the file chosen, as a user would.
    int openings = 0;
    // A modal chooser runs its own event loop, so a timer has to answer it from inside. It keeps
    // ticking after the first answer, which lets a second opening be counted.
    QTimer chooserAnswer;
    chooserAnswer.setInterval(5);
    connect(&chooserAnswer, &QTimer::timeout, form, [&] {
        auto *chooser = qobject_cast<TFPATH *>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        ++openings;
        // A failed check here returns from the lambda alone, before the chooser is accepted.
        QCOMPARE(chooser->Tag(), 3);
        QCOMPARE(chooser->Mask(), QStringLiteral("*.CSV"));
        QVERIFY(!chooser->CB_ARQUIVOS->isEnabled());
        chooser->SetFolder(csv.path());
        QCOMPARE(chooser->ListedFilePaths(), QStringList{data.fileName()});
        chooser->accept();
    });
    chooserAnswer.start();
    // Emptied first, so the name waited for below can only have been set by this showing.
    AppState().Tela.clear();
    form->show();
    QTRY_COMPARE(openings, 1);
    QTRY_COMPARE(AppState().Tela, QStringLiteral("FIMPORT_CB"));
    form->resize(900, 520);
    // Thirty milliseconds are several ticks of the 5 ms timer, enough to catch a chooser opened by
    // the resize.
    QTest::qWait(30);
    form->hide();
    form->show();
    QTest::qWait(30);
    QCOMPARE(openings, 1);
    chooserAnswer.stop();

    QCOMPARE(form->windowTitle(), QStringLiteral("Status Retorno"));
    QCOMPARE(form->Label_STATUS->text(), QStringLiteral("Verificando arquivos..."));
    QCOMPARE(form->Log->rowCount(), 0);
    QCOMPARE(form->Log->columnCount(), 7);
    form->B_SalvarClick();
    // The log's name is not known here, so it is taken from the folder, which must hold exactly
    // one file.
    const QStringList saved = QDir(out.path()).entryList(QDir::Files);
    QCOMPARE(saved.size(), 1);
    QFile log(out.filePath(saved.first()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The literal is split after \xf3 because the "d" that follows is a hex digit and would be
    // read as part of the escape. The byte is ó in Latin-1.
    QCOMPARE(log.readAll(), QByteArray("Titular;Dependente;C\xf3" "digo Barras;RG;CPF;Data Nasc.;Status;\r\n"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Arquivo \"") + log.fileName()
                                           + QStringLiteral("\" salvo com sucesso!")});
    // The output folder is shared state and would otherwise still name the temporary folder.
    SetOutputFolder(QString());
}

QTEST_MAIN(TestBarcodeAdjustmentLogForm)
#include "tst_barcode_adjustment_log_form.moc"
