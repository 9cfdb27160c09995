/*
 * Lists the ABX rows of one member or one company, with search and a printed report. SetSubject()
 * has to come before the form is shown, because the subject, "ASS" or "EMP", decides the key
 * column, the name that is searched and the permission that printing asks for. FormShow() starts a
 * search at once. ListStatement() turns the search fields into a condition and puts it in both the
 * union's and the club's half of one query. FormClose() forgets the subject, so each opening needs
 * a new one.
 */
#include "members/withdrawal_list.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/edit_mask.h"
#include "members/withdrawal_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

const QString kWithdrawalListFormName = QStringLiteral("FABX_L");
// Position of "Data da Baixa" in the search items of Describe(). It must change if the items are
// reordered, as must the 1 used below for the name item.
const int kDateItem = 2;

// The union's and the club's withdrawals of the subject, each half with the
// search condition.
QString WithdrawalListPart(const QString &kind, const QString &tip, const QString &condition, const QString &subject,
                           const QString &key)
{
    // The joins are inner ones, so a withdrawal whose company, member or reason code has no match
    // is left out. Both halves must select the same columns in the same order for the union. With
    // subject "EMP" and key "00012" the part ends in a test of ABX.ID_EMP against that code.
    QString part = QStringLiteral("Select ABX.ID_ABX, DAT_B, ABX.DAT_A as DATA_A, ABX.DAT_D as DATA_D, "
                                  "ABX.DAT_F as DATA_F, ABX.OBS as ABXOBS, '")
                   + kind
                   + QStringLiteral("' as TIPO, EMP.NOM as EMPNOM, ASS.NOM as ASSNOM, MTB.NOM as MTBNOM "
                                    "from ABX, EMP, ASS, MTB where (ABX.tip = '")
                   + tip
                   + QStringLiteral("') and (ABX.ID_EMP = EMP.ID_EMP) and (ABX.ID_ASS = ASS.ID_ASS) and "
                                    "(ABX.ID_MTB = MTB.ID_MTB)");
    if (!condition.isEmpty())
        part += QStringLiteral(" and ") + condition;
    // The key is compared as the code it is, quoted.
    return part + QStringLiteral(" and (ABX.ID_") + subject + QStringLiteral(" = ") + SqlQuote(key)
           + QStringLiteral(")");
}

} // namespace

RegisterDescription TFABX_L::Describe()
{
    RegisterDescription d;
    d.formName = kWithdrawalListFormName;
    d.formKey = kWithdrawalListFormName;
    d.caption = QStringLiteral("Manutenção de Acompanhamento de Baixas");
    d.table = QStringLiteral("ABX");
    d.keyColumn = QStringLiteral("ID_ABX");
    d.keyWidth = 6;
    d.gridColumns = {
        {QStringLiteral("Código"), 55, QStringLiteral("ID_ABX")},
        {QStringLiteral("Associado"), 220, QStringLiteral("ASSNOM")},
        {QStringLiteral("Empresa"), 200, QStringLiteral("EMPNOM")},
        {QStringLiteral("Motivo de Baixa"), 160, QStringLiteral("MTBNOM")},
        {QStringLiteral("Data de Baixa"), 80, QStringLiteral("DAT_B"), FieldFormat::date()},
        {QStringLiteral("Tipo"), 70, QStringLiteral("TIPO")},
    };
    // The name item searches the company's name for a member, the member's
    // for a company (set when the subject is known).
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_ABX"), QStringLiteral("999999;0;_")},
        {QStringLiteral("Nome da Empresa"), QStringLiteral("EMP.NOM"), {}, 50},
        {QStringLiteral("Data da Baixa"), QStringLiteral("DAT_B"), QStringLiteral("99/99/9999;1;_"), 0, true},
    };
    d.reportFormName = TFABX_I::Name;
    d.reportCaption = TFABX_I::Caption;
    d.reportTitle = TFABX_I::Title;
    d.printNeedsRow = false;
    return d;
}

TFABX_L::TFABX_L(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // A list only: withdrawals are written by the withdrawal dialog.
    PC_CAD->setTabVisible(PC_CAD->indexOf(TS_CAD), false);
    for (QPushButton *b : {B_NOVO, B_ALTERAR, B_EXCLUIR, B_GRAVAR, B_CANCELAR})
        b->hide();
}

void TFABX_L::SetSubject(const QString &subject, const QString &key)
{
    m_subject = subject;
    m_key = key;
}

void TFABX_L::FormShow()
{
    // In a company's list the company name is the same on each row, so the name item searches the
    // member's name there. Describe() is static and cannot know the subject, hence the change at
    // this point.
    CB_FIELD->setItemText(1, m_subject == QLatin1String("EMP") ? QStringLiteral("Nome do Associado")
                                                               : QStringLiteral("Nome da Empresa"));
    // The list is full as soon as it shows.
    m_firstSearchGuard = 1;
    MaintenanceForm::FormShow();
    // Brings CB_PESQ in line with the column the form opens on, before the search below runs.
    CB_FIELDChange();
    RG_INI->setChecked(true);
    B_PESQClick();
}

void TFABX_L::CB_FIELDChange()
{
    MaintenanceForm::CB_FIELDChange();
    const bool date = CB_FIELD->currentIndex() == kDateItem;
    // Going back to another column enables the box again but does not restore its tick.
    if (date)
        CB_PESQ->setChecked(false);
    CB_PESQ->setEnabled(!date);
}

// The search item is ignored and the column worked out from CB_FIELD, because the item's fixed
// EMP.NOM is wrong for a company's list.
QString TFABX_L::ListStatement(const SearchItem &, const QString &typedText, bool anywhere) const
{
    const int index = CB_FIELD->currentIndex();
    const QString text = typedText.trimmed();
    QString column = index == 1 ? (m_subject == QLatin1String("EMP") ? QStringLiteral("ASS.NOM")
                                                                      : QStringLiteral("EMP.NOM"))
                                : index == kDateItem ? QStringLiteral("DAT_B") : QStringLiteral("ID_ABX");
    QString condition;
    if (index == kDateItem) {
        // "05/03/2024" has ten characters and becomes 2024-03-05, compared for equality, or as a
        // pattern when anywhere is set. Slashes alone count as nothing typed. A part such as
        // "05/03" adds no condition unless anywhere is set, so the subject's whole list comes
        // back.
        const bool whole = text.size() == 10;
        const bool typed = !QString(text).remove(QLatin1Char('/')).trimmed().isEmpty();
        // Under "Qualquer" whatever was typed must be a date.
        if (typed && (whole || anywhere)) {
            const QString day = DateFromText(text).toString(QStringLiteral("yyyy-MM-dd"));
            condition = anywhere ? QStringLiteral("(DAT_B LIKE ") + SearchPattern(day, true) + QStringLiteral(")")
                                 : QStringLiteral("(DAT_B = ") + SqlQuote(day) + QStringLiteral(")");
        }
    } else if (!text.isEmpty()) {
        // Code and name are found anywhere in the value, from the start or not.
        condition = QStringLiteral("(") + column + QStringLiteral(" LIKE ") + SearchPattern(text, true)
                    + QStringLiteral(")");
    }
    QString statement
        = WithdrawalListPart(QStringLiteral("Sindicato"), QStringLiteral("S"), condition, m_subject, m_key)
          + QStringLiteral(" union ")
          + WithdrawalListPart(QStringLiteral("Clube"), QStringLiteral("C"), condition, m_subject, m_key);
    // An Order By after a union sorts the whole result and can name only result columns. ID_ABX
    // and DAT_B are such columns, but the names come out as ASSNOM and EMPNOM, so a name search
    // adds no order.
    if (index != 1)
        statement += QStringLiteral("\nOrder By ") + column;
    return statement;
}

void TFABX_L::B_IMPRIMIRClick()
{
    Guarded([this] {
        // The right is the subject register's: members' or companies' print.
        if (!CheckFormPermission(QStringLiteral("F") + m_subject, QStringLiteral("IMP"), kWithdrawalListFormName, m_key,
                                 LogOperation::Print, QStringLiteral("Acesso negado FABX_L - Imprimir Dados")))
            return;
        // Logged before the preview opens, so a preview closed without printing is on record too.
        WriteAccessLog(AppState().CurrentUserId, kWithdrawalListFormName, m_key, LogOperation::Print,
                       QStringLiteral("Imprimindo Relatorio de Acompanhamento de Baixas"));
        PrintList();
    });
    // Also reached after a refusal, since the return above leaves only the lambda.
    AppState().Tela = kWithdrawalListFormName;
}

void TFABX_L::PrintList()
{
    const ListReport list = DescribedListReport();
    ReportDecoration d;
    d.caption = list.Caption;
    d.title = list.TITULO;
    d.rodape = list.RODAPE;
    d.logo = list.EditLOGO;
    d.stretch = list.EditLOGOStretch;
    // The rows arrive only as the callback's argument, so the layout and its preview both run
    // inside it.
    PreviewListRows(TFABX_I::Name, [&](RowSource &rows) { ReportPreview::Exec(TFABX_I::MOD_01(rows, d), this); });
}

bool TFABX_L::FormClose()
{
    // The search column chosen here is not kept for the next opening.
    if (FDados)
        FDados->QAUX_P.Close();
    // With the subject empty, SearchAllowed() answers false until SetSubject() is called again.
    m_subject.clear();
    m_key.clear();
    return true;
}
