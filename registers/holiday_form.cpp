#include "registers/holiday_form.h"

#include "common/sql.h"

#include <QDateEdit>

namespace {
const QString kDateColumn = QStringLiteral("DAT");
}

RegisterDescription TFFRD_P::Describe()
{
    RegisterDescription d;
    d.formName = QStringLiteral("FFRD_P");
    d.formKey = QStringLiteral("FFRD");
    d.caption = QStringLiteral("Manutenção de Feriados");

    d.table = QStringLiteral("FRD");
    d.keyColumn = kDateColumn;

    d.gridColumns = {
        {QStringLiteral("Data Feriado"), 106, kDateColumn, FieldFormat::date()},
        {QStringLiteral("Descrição"), 544, QStringLiteral("DES")},
    };
    d.searchItems = {
        {QStringLiteral("Data"), kDateColumn, QStringLiteral("!99/99/9999;1;_"), 0, true},
        {QStringLiteral("Descrição"), QStringLiteral("DES"), {}, 50},
    };
    d.plainSelect = QStringLiteral("Select * From FRD");
    d.filteredOpening = QStringLiteral("Select * From FRD Where (");

    // The date is the key: written first by the insert, never by the update.
    FieldSpec dat;
    dat.name = QStringLiteral("EditDAT");
    dat.column = kDateColumn;
    dat.label = QStringLiteral("Data Feriado");
    dat.kind = FieldKind::Date;
    dat.inTable = false;

    FieldSpec des;
    des.name = QStringLiteral("EditNOM");
    des.column = QStringLiteral("DES");
    des.label = QStringLiteral("Descrição");
    des.maxLength = 50;
    des.requiredMessage = QStringLiteral("Nenhum Feriado informado! Favor verificar.");
    d.fields = {dat, des};
    d.firstField = QStringLiteral("EditDAT");

    DuplicateCheck sameDate;
    sameDate.columns = {kDateColumn};
    sameDate.onAlter = false; // the date cannot change during an alteration
    sameDate.message = QStringLiteral("Feriado já cadastrado com a Data [ '{KEY}' ]! Favor verificar.");
    sameDate.focusField = QStringLiteral("EditNOM");
    d.duplicates = {sameDate};

    // No other table refers to a holiday.
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Feriado de ");
    d.printLogText = QStringLiteral("Imprimido registro");

    d.reportFormName = QStringLiteral("FFRD_I");
    d.reportCaption = QStringLiteral("Relatório de Feriados");
    d.reportTitle = QStringLiteral("Listagem de Feriados");
    d.reportColumns = {
        {kDateColumn, QStringLiteral("Data"), 26, FieldFormat::date()},
        {QStringLiteral("DES"), QStringLiteral("Descrição"), 0},
    };
    return d;
}

TFFRD_P::TFFRD_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // The date on the edit page is the key; there is no code to show.
    P_COD->hide();
}

QDateEdit *TFFRD_P::editDAT() const
{
    return qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT")));
}

QString TFFRD_P::typedDate() const
{
    QDateEdit *e = editDAT();
    return e ? e->date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void TFFRD_P::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    if (QDateEdit *e = editDAT())
        e->setEnabled(true);
}

void TFFRD_P::B_ALTERARClick()
{
    MaintenanceForm::B_ALTERARClick();
    if (InEditMode() && EditKind() == 1) {
        // The key cannot change: only the description is altered.
        if (QDateEdit *e = editDAT())
            e->setEnabled(false);
        FocusField(QStringLiteral("EditNOM"));
    }
}

void TFFRD_P::B_GRAVARClick()
{
    MaintenanceForm::B_GRAVARClick();
    if (!InEditMode())
        if (QDateEdit *e = editDAT())
            e->setEnabled(true);
}

// A new holiday takes the typed date as its key where the other registers
// take the next number.
QString TFFRD_P::NewKey()
{
    return typedDate();
}

QString TFFRD_P::InsertStatement(const QString &key) const
{
    return QStringLiteral("Insert Into FRD Values (") + SqlQuote(TypedDateAsStored(key)) + QStringLiteral(", ")
        + FieldSql(QStringLiteral("EditNOM")) + QStringLiteral(")");
}

QString TFFRD_P::UpdateStatement(const QString &key) const
{
    return QStringLiteral("Update FRD Set DES=") + FieldSql(QStringLiteral("EditNOM")) + QStringLiteral(" Where DAT=")
        + SqlQuote(TypedDateAsStored(key));
}

QString TFFRD_P::DeleteStatement(const QString &key) const
{
    return QStringLiteral("Delete From FRD Where DAT = ") + SqlQuote(TypedDateAsStored(key));
}

// The list and the page show the date as the clerk types it.
QString TFFRD_P::RowCondition(const QString &key) const
{
    return QStringLiteral("DAT = ") + SqlQuote(TypedDateAsStored(key));
}

QString TFFRD_P::RefusalRecordId(const QString &right) const
{
    if (right == QLatin1String("ALT") || right == QLatin1String("EXC"))
        return typedDate();
    return {};
}
