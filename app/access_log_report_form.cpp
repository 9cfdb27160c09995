/*
 * Asks for a user range, a form and an order, then previews the matching access-log rows as a
 * list. TFRCA builds the SQL from its widgets and opens it on the shared FDados->QAUX; TFRCA_I
 * only lays out the rows it finds there, so the query has to be open before Preview and stay open
 * until it returns. Leaving a user field opens the user picker, which hands its choice back
 * through AppState().PickerResult. A finished preview is itself recorded in the access log.
 */
#include "access_log_report_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/maintenance_form.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/sql.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/message_service.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <memory>

#include "common/report/row_source.h"
#include "common/widgets/error_message.h"
#include "common/widgets/screen_fit.h"

namespace {

// These bounds are both the preset range and the mark for "no user filter": ReportQuery leaves the
// user condition out when both are unchanged.
const QString kFirstUser = QStringLiteral("000");
const QString kLastUser = QStringLiteral("999");

} // namespace

// ---------------------------------------------------------------------------

TFRCA_I::TFRCA_I()
{
    MOD_01.Caption = QStringLiteral("Relatório de Controle de Atividades");
    // The field names must match the result columns of TFRCA::ReportQuery: USRNOM, SEGFRMDES and
    // SEGFACDES are aliases made there, the others come from SEG_HIS.*.
    MOD_01.Columns = {
        {QStringLiteral("USRNOM"), QStringLiteral("Usuário"), 48},
        {QStringLiteral("SEGFRMDES"), QStringLiteral("Formulário"), 46},
        {QStringLiteral("SEGFACDES"), QStringLiteral("Operação"), 24},
        {QStringLiteral("DAT"), QStringLiteral("Data"), 21, FieldFormat::date()},
        {QStringLiteral("HOR"), QStringLiteral("Hora"), 17},
        {QStringLiteral("ID_REG"), QStringLiteral("Registro"), 0},
    };
}

void TFRCA_I::Preview(QWidget *parent)
{
    QSqlQuery &q = FDados->QAUX.Query();
    // Puts the cursor ahead of row one, so that stepping forward starts at the first row wherever
    // the query stood before.
    q.seek(QSql::BeforeFirstRow);
    QueryRowSource rows(q);
    MOD_01.Preview(rows, parent);
}

// ---------------------------------------------------------------------------

TFRCA::TFRCA(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FRCA"));
    setWindowTitle(QStringLiteral("Relatório de Controle de Acesso"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *outer = new QVBoxLayout(this);

    auto *users = new QGroupBox(QStringLiteral("Seleção de Usuários"), this);
    auto *usersLayout = new QHBoxLayout(users);
    EditUSR_I = new QLineEdit(users);
    EditUSR_I->setObjectName(QStringLiteral("EditUSR_I"));
    EditUSR_F = new QLineEdit(users);
    EditUSR_F->setObjectName(QStringLiteral("EditUSR_F"));
    for (QLineEdit *e : {EditUSR_I, EditUSR_F}) {
        ApplyEditMask(e, QStringLiteral("999;0;_"));
        e->setMaximumWidth(60);
        // The filter is how the dialog learns that a field lost focus, which is what opens the
        // picker.
        e->installEventFilter(this);
    }
    EditUSR_I->setText(kFirstUser);
    EditUSR_F->setText(kLastUser);
    usersLayout->addWidget(new QLabel(QStringLiteral("De"), users));
    usersLayout->addWidget(EditUSR_I);
    usersLayout->addWidget(new QLabel(QStringLiteral("até"), users));
    usersLayout->addWidget(EditUSR_F);
    usersLayout->addStretch(1);
    outer->addWidget(users);

    auto *forms = new QGroupBox(QStringLiteral("Formulários"), this);
    auto *formsLayout = new QHBoxLayout(forms);
    CB_FORMS = new QComboBox(forms);
    CB_FORMS->setObjectName(QStringLiteral("CB_FORMS"));
    // Editable so that the text can be cleared, which selects the rows of all forms. NoInsert
    // keeps typed text from becoming a list entry.
    CB_FORMS->setEditable(true);
    CB_FORMS->setInsertPolicy(QComboBox::NoInsert);
    CB_FORMS->setMinimumWidth(280);
    formsLayout->addWidget(CB_FORMS);
    outer->addWidget(forms);

    auto *order = new QGroupBox(QStringLiteral(" Ordem dos Registros "), this);
    order->setObjectName(QStringLiteral("RG_ORD"));
    auto *orderLayout = new QGridLayout(order);
    RG_ORDGroup = new QButtonGroup(this);
    const QString items[] = {QStringLiteral("Usuário"), QStringLiteral("Formulário"), QStringLiteral("Operação"),
                             QStringLiteral("Data/Hora")};
    for (int i = 0; i < 4; ++i) {
        RG_ORD[i] = new QRadioButton(items[i], order);
        // The button id is the index that ReportQuery switches on: 0 user, 1 form, 2 operation, 3
        // date and time. Reordering the captions means reordering those cases.
        RG_ORDGroup->addButton(RG_ORD[i], i);
        orderLayout->addWidget(RG_ORD[i], i / 2, i % 2);
    }
    RG_ORD[0]->setChecked(true);
    outer->addWidget(order);

    auto *buttons = new QHBoxLayout;
    B_IMPRIMIR = new QPushButton(QStringLiteral("&Imprimir"), this);
    B_IMPRIMIR->setObjectName(QStringLiteral("B_IMPRIMIR"));
    B_CANCELAR = new QPushButton(QStringLiteral("Cancela&r"), this);
    B_CANCELAR->setObjectName(QStringLiteral("B_CANCELAR"));
    for (QPushButton *b : {B_IMPRIMIR, B_CANCELAR}) {
        // An autoDefault button takes Enter as a click; without it Enter is left to keyPressEvent,
        // which moves the focus on.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(B_IMPRIMIR, &QPushButton::clicked, this, [this] { B_IMPRIMIRClick(); });
    connect(B_CANCELAR, &QPushButton::clicked, this, [this] { B_CANCELARClick(); });
}

void TFRCA::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show made by the program resets the choices; restoring the window keeps what the user
    // had selected.
    if (event->spontaneous())
        return;
    FitToScreen(this, size());
    FormShow();
}

// Refills the form list and goes back to the first form and the first order. The user range is not
// touched here, so a dialog shown again keeps the range last entered.
void TFRCA::FormShow()
{
    // Override cursors are stacked and each restore removes one, hence the loop until none is
    // left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    RunShowingErrors([this] {
        DataQuery &q = FDados->QAUX;
        q.Open(QStringLiteral("SELECT * FROM SEG_FRM ORDER BY DES "));
        CB_FORMS->clear();
        for (; !q.Eof(); q.Next())
            CB_FORMS->addItem(q.Text(QStringLiteral("DES")));
        q.Close();
    });
    // After a failed or empty load the list may have no entry, and index -1 then leaves the box
    // blank.
    CB_FORMS->setCurrentIndex(CB_FORMS->count() > 0 ? 0 : -1);
    RG_ORD[0]->setChecked(true);
}

// Runs the user picker modally and copies its choice into `edit`. A cancelled picker, or no form
// registered under that name, leaves the field as it was.
void TFRCA::pickUser(QLineEdit *edit)
{
    if (m_picking)
        return;
    // Opening the picker moves the focus, and a field losing it meanwhile would start a second
    // picker inside the first.
    m_picking = true;
    // Cleared first, so that a non-empty result after exec() can only come from this run and not
    // from an earlier picker.
    AppState().PickerResult.clear();
    if (const FormFactory factory = FindForm(QStringLiteral("TFUSR_P"))) {
        // The picker is also a child of this dialog; deleting it here detaches it from its parent,
        // so it is not deleted twice.
        std::unique_ptr<QDialog> picker(factory(this));
        if (auto *form = qobject_cast<MaintenanceForm *>(picker.get()))
            form->Tag = 2;
        picker->exec();
    }
    // Names this form as the current one again, whether or not a picker was opened.
    AppState().Tela = QStringLiteral("FRCA");
    if (!AppState().PickerResult.isEmpty())
        edit->setText(AppState().PickerResult);
    m_picking = false;
}

void TFRCA::EditUSR_IExit()
{
    pickUser(EditUSR_I);
}

void TFRCA::EditUSR_FExit()
{
    pickUser(EditUSR_F);
}

// Reacts to a user field losing focus by Tab, mouse or code, then passes the event on so that the
// field still does its own focus handling.
bool TFRCA::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window coming to the front (the picker itself) is not leaving the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == EditUSR_I)
                EditUSR_IExit();
            else if (watched == EditUSR_F)
                EditUSR_FExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFRCA::keyPressEvent(QKeyEvent *event)
{
    // Enter moves to the next field, as on every task form.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextPrevChild(true);
        return;
    }
    if (event->text() == QLatin1String("'"))
        return;
    QDialog::keyPressEvent(event);
}

// Builds the statement as a list of lines: the joins, then the optional form and user conditions,
// then one ORDER BY. The constant "WHERE 1=1" lets each condition start with AND, whether or not
// the other is present.
QString TFRCA::ReportQuery(const QString &formId) const
{
    // Outer joins: the built-in user "QJX", the unknown user "00000", a form
    // logged under its name with a suffix and an operation without a name
    // still print, under their raw ids.
    QStringList lines;
    lines << QStringLiteral("SELECT SEG_HIS.*, COALESCE(USR.NOM, SEG_HIS.ID_USR) AS USRNOM, "
                            "COALESCE(SEG_FAC.DES, SEG_HIS.ID_SEG_FAC) AS SEGFACDES, "
                            "COALESCE(SEG_FRM.DES, SEG_HIS.ID_SEG_FRM) AS SEGFRMDES")
          << QStringLiteral("FROM SEG_HIS")
          << QStringLiteral("LEFT JOIN USR ON USR.ID_USR = SEG_HIS.ID_USR")
          << QStringLiteral("LEFT JOIN SEG_FAC ON SEG_FAC.ID_SEG_FAC = SEG_HIS.ID_SEG_FAC")
          << QStringLiteral("LEFT JOIN SEG_FRM ON SEG_FRM.ID_SEG_FRM = SEG_HIS.ID_SEG_FRM")
          << QStringLiteral("WHERE 1=1 ");
    if (!CB_FORMS->currentText().isEmpty()) {
        // A form's rows are logged under its key and under its names with a suffix.
        QStringList ids;
        // For the key "FRCA" the list covers FRCA, FRCA_P, FRCA_C, FRCA_I and FRCA_L.
        ids << SqlQuote(formId);
        for (const char *suffix : {"_P", "_C", "_I", "_L"})
            ids << SqlQuote(formId + QLatin1String(suffix));
        lines << QStringLiteral("AND SEG_HIS.ID_SEG_FRM IN (") + ids.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    const QString from = MaskedText(EditUSR_I);
    const QString to = MaskedText(EditUSR_F);
    // The whole preset range means every user, also those whose ids are not
    // three digits ("QJX", "00000").
    if (!(from == kFirstUser && to == kLastUser)) {
        // `+` binds tighter than `<<`, so the upper bound becomes a list entry of its own. For 001
        // to 005 the SQL breaks after "AND", which is only white space to the server.
        lines << QStringLiteral("AND SEG_HIS.ID_USR BETWEEN ") + SqlQuote(from) + QStringLiteral(" AND ")
              << SqlQuote(to);
    }
    switch (RG_ORDGroup->checkedId()) {
    case 1:
        lines << QStringLiteral(" ORDER BY  SEGFRMDES");
        break;
    case 2:
        lines << QStringLiteral(" ORDER BY  SEGFACDES");
        break;
    case 3:
        lines << QStringLiteral(" ORDER BY  SEG_HIS.DAT, SEG_HIS.HOR");
        break;
    // Covers id 0, the user order, and also -1, which the group returns when no button is checked.
    default:
        lines << QStringLiteral(" ORDER BY  USRNOM");
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

// Checks the range, opens the rows, fills in the heading from the parameters, previews and logs.
// An error thrown on the way skips the remaining steps, so a report that failed leaves no print
// row.
void TFRCA::B_IMPRIMIRClick()
{
    const QString from = MaskedText(EditUSR_I);
    const QString to = MaskedText(EditUSR_F);
    // This is a text comparison; it agrees with numeric order for ids of equal length, as "010" is
    // greater than "009".
    if (from > to) {
        ShowMessage({kAtencao, MessageIcon::Error,
                     QStringLiteral("Usuário inicial maior que o usuário final! Favor verificar."), false, false});
        EditUSR_I->setFocus(Qt::OtherFocusReason);
        return;
    }
    RunShowingErrors([&] {
        DataQuery &forms = FDados->QAUX1;
        // Turns the name shown in the box into the form key that the log rows carry. It uses
        // QAUX1, which leaves QAUX to the report rows.
        forms.Open(QStringLiteral("SELECT * FROM SEG_FRM WHERE DES = ") + SqlQuote(CB_FORMS->currentText()));
        const QString formId = forms.Text(QStringLiteral("ID_SEG_FRM"));

        FDados->QAUX.Open(ReportQuery(formId));
        // The parameters query may already be open from elsewhere and is then reused; the footer
        // text and the logo's stretch setting come from it.
        if (!FDados->QPAR.Active())
            FDados->OpenParameters();

        TFRCA_I report;
        AppState().Tela = QStringLiteral("FRCA_I");
        report.MOD_01.TITULO = QStringLiteral("Relatório de Controle de Acesso");
        report.MOD_01.SUBTITULO = QStringLiteral("De ") + QLatin1Char('"') + from + QLatin1Char('"')
                                  + QStringLiteral(" até ") + QLatin1Char('"') + to + QLatin1Char('"');
        report.MOD_01.RODAPE = FDados->QPAR.Text(QStringLiteral("RODAPE"));
        report.MOD_01.EditLOGOStretch = FDados->QPAR.Text(QStringLiteral("STRETCH")) == QLatin1String("Sim");
        if (const auto logo = LoadRecordImage(QStringLiteral("PAR"), QStringLiteral("000")))
            report.MOD_01.EditLOGO = *logo;
        report.Preview(this);
        FDados->QAUX1.Close();
        // Closed only now, because the preview reads its rows from this query.
        FDados->QAUX.Close();
        AppState().Tela = QStringLiteral("FRCA");

        // Has to follow the preview: WriteAccessLog runs on QAUX and would replace the report's
        // rows.
        WriteAccessLog(AppState().CurrentUserId, QStringLiteral("FRCA"), QStringLiteral("QJX"), LogOperation::Print,
                       QStringLiteral("Imprimindo Relatorio de Controle de Acesso"));
    });
}

void TFRCA::B_CANCELARClick()
{
    close();
}
