/*
 * Collects the choices for a run of membership cards and turns them into a card preview or into
 * the statement and rows of the card sheet. The constructor adds the card box to the shared report
 * form and starts on the model kept in the parameters row. Model and CB_DEP together decide
 * whether the dependant's code and name can be typed, and leaving either field looks the other up
 * among the start member's dependants. ChosenCase() reduces the widgets to one card case, which
 * PreviewReport() prepares before printing; StatementLines() builds the query around conditions().
 * The year list stays empty until FormShow() fills it.
 */
#include "members/card_config.h"

#include "app/data_module.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/report/report_preview.h"
#include "common/placeholder_rows.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/named_widgets.h"
#include "members/member_card_sheet.h"
#include "members/member_report.h"
#include "members/member_report_pieces.h"
#include "common/report/page_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace {

// The values are positions: they follow the order of `kinds` in Describe(), are compared with
// RG_TIP's item index and are the numbers TIP_CART may hold (0 to 4). A model inserted in the
// middle shifts all three.
enum Model { Mod1, Mod2, Mod3, Mod4, Mod5 };
enum Order { ByCode, ByName };

// Compared as text, which orders two-digit codes correctly: "01" is above "00", while "00" itself
// and an empty code are not.
const QString kNoDependant = QStringLiteral("00");

QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

} // namespace

// Static because the constructor calls it to initialise the base, before any member of this class
// exists.
ReportConfigDescription TFASS_C1::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FASS_C1");
    d.reportFormName = TFASS_I::Name;
    d.caption = QStringLiteral("Configuração de Relatórios de Associados - Carteirinha");
    d.reportCaption = QStringLiteral("Carteirinha Associado");
    d.logForm = QStringLiteral("FASS_P");
    d.logRecord = QStringLiteral("PRAVIA");
    d.logText = QStringLiteral("Imprimindo Relatorio de Associados-Cartirinha");
    d.listTitle = QStringLiteral("Carteirinhas de Associados");
    d.copyStartShortcut = true;

    d.kinds = {QStringLiteral("Mod 1"), QStringLiteral("Mod 2"), QStringLiteral("Mod 3"), QStringLiteral("Mod 4"),
               QStringLiteral("Mod 5")};
    d.kindColumns = 5;
    d.orders = {QStringLiteral("Código"), QStringLiteral("Nome")};
    d.orderColumns = 2;

    SetMemberRanges(d);

    d.filters = MemberOptionFilters();
    d.period = true;
    // The registration date of the title is ASS.DAT_C, the column conditions() tests against the
    // period.
    d.periodTitle = QStringLiteral("Seleção por Data de Cadastro");
    d.periodStartLabel = QStringLiteral("Inicio");
    d.periodEndLabel = QStringLiteral("Fim");
    return d;
}

TFASS_C1::TFASS_C1(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GB_CART"));
    auto *grid = new QGridLayout(box);

    m_validity = CardValidityEdits::Make(box);
    // The public pointers are copies of those in `m_validity`, so both reach the same widgets,
    // which `box` owns as their parent.
    EditDAT_E = m_validity.EditDAT_E;
    EditMES = m_validity.EditMES;
    EditANO = m_validity.EditANO;
    grid->addWidget(label(QStringLiteral("Data de Expedição"), box), 0, 0);
    grid->addWidget(EditDAT_E, 1, 0);
    auto *validity = new QGroupBox(QStringLiteral("Valido até"), box);
    auto *v = new QHBoxLayout(validity);
    v->addWidget(label(QStringLiteral("Mês"), validity));
    v->addWidget(EditMES);
    v->addWidget(label(QStringLiteral("Ano"), validity));
    v->addWidget(EditANO);
    grid->addWidget(validity, 0, 1, 2, 2);

    CB_DEP = NamedCheckBox("CB_DEP", QStringLiteral("Cart. Dependente"), box);
    EditDEP = new QLineEdit(kNoDependant, box);
    EditDEP->setObjectName(QStringLiteral("EditDEP"));
    EditDEP->setMaxLength(2);
    // The pattern accepts an empty text on purpose: QLineEdit emits editingFinished only for input
    // its validator accepts, and EditDEPExit() opens the picker when the code is left empty.
    EditDEP->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), EditDEP));
    EditDEP->setMaximumWidth(40);
    EditDEPNOM = new QLineEdit(box);
    EditDEPNOM->setObjectName(QStringLiteral("EditDEPNOM"));
    EditDEPNOM->setMaxLength(50);
    grid->addWidget(CB_DEP, 2, 0);
    grid->addWidget(label(QStringLiteral("Código:"), box), 2, 1);
    grid->addWidget(EditDEP, 2, 2);
    grid->addWidget(label(QStringLiteral("Nome:"), box), 3, 1);
    grid->addWidget(EditDEPNOM, 3, 2, 1, 2);

    CB_PRINT = NamedCheckBox("CB_PRINT", QStringLiteral("Impressão Colorida"), box);
    CB_ASS = NamedCheckBox("CB_ASS", QStringLiteral("Carteira Associação"), box);
    RB_A = new QRadioButton(QStringLiteral("Aposentado"), box);
    RB_A->setObjectName(QStringLiteral("RB_A"));
    // Both radio buttons have `box` as parent, so Qt keeps them exclusive; with one ticked here,
    // exactly one of `retired` and `pensioner` is set in PreviewReport().
    RB_A->setChecked(true);
    RB_P = new QRadioButton(QStringLiteral("Pensionista"), box);
    RB_P->setObjectName(QStringLiteral("RB_P"));
    CB_LOGO2 = NamedCheckBox("CB_LOGO2", QStringLiteral("Remover 2ª logo"), box);
    grid->addWidget(CB_PRINT, 4, 0);
    grid->addWidget(CB_LOGO2, 4, 1);
    grid->addWidget(CB_ASS, 5, 0);
    grid->addWidget(RB_A, 5, 1);
    grid->addWidget(RB_P, 5, 2);
    ExtraLayout()->addWidget(box);

    connect(RG_TIP, &TRadioGroup::Click, this, [this] { RG_TIPClick(); });
    // `clicked` comes from the user and not from setChecked(), so the unticking inside
    // CB_DEPClick() does not call the slot again.
    connect(CB_DEP, &QCheckBox::clicked, this, [this] { CB_DEPClick(); });
    connect(CB_ASS, &QCheckBox::toggled, this, [this] { CB_ASSClick(); });
    connect(EditDEP, &QLineEdit::editingFinished, this, [this] { Guarded([this] { EditDEPExit(); }); });
    connect(EditDEPNOM, &QLineEdit::editingFinished, this, [this] { Guarded([this] { EditDEPNOMExit(); }); });

    // The model the parameters row keeps for cards.
    Guarded([this] {
        DataQuery &q = FDados->QAUX1;
        q.Close();
        q.ClearSql();
        q.AddSql(QStringLiteral("Select * From PAR Where (PAR.COD = '000')"));
        q.Open();
        bool ok = false;
        const int model = q.Text(QStringLiteral("TIP_CART")).trimmed().toInt(&ok);
        q.Close();
        // Only 0 to 4 selects a model: "3" gives Mod4, while a blank, a non-numeric text or "7"
        // falls back to Mod1.
        RG_TIP->SetItemIndex(ok && model >= Mod1 && model <= Mod5 ? model : Mod1);
    });
    // Brings the read-only and enabled states in line with the starting choices, since no user
    // click has run these slots yet.
    RG_TIPClick();
    CB_DEPClick();
    CB_ASSClick();
}

void TFASS_C1::FormShow()
{
    ReportConfigForm::FormShow();
    // Runs on every showing, so an issue date or validity changed earlier goes back to the
    // proposal.
    m_validity.ShowDefaults();
}

void TFASS_C1::RG_TIPClick()
{
    if (RG_TIP->ItemIndex() == Mod1)
        CB_DEP->setChecked(false);
    CB_DEPClick();
}

void TFASS_C1::CB_DEPClick()
{
    // Model 1 has no dependant card.
    if (RG_TIP->ItemIndex() == Mod1)
        CB_DEP->setChecked(false);
    // Unticking only locks the two fields and leaves their text in place. Whoever reads them must
    // therefore test CB_DEP too, as ChosenCase() and dependantNumberChosen() do.
    EditDEP->setReadOnly(!CB_DEP->isChecked());
    EditDEPNOM->setReadOnly(!CB_DEP->isChecked());
}

void TFASS_C1::CB_ASSClick()
{
    RB_A->setEnabled(CB_ASS->isChecked());
    RB_P->setEnabled(CB_ASS->isChecked());
}

QString TFASS_C1::startMember() const
{
    const QString start = StartBound(QStringLiteral("ASS"));
    if (!NameOrder())
        return start;
    // Under the name order the start bound is a name: its member owns the dependant.
    return LookupField(QStringLiteral("NOM"), QStringLiteral("ID_ASS"), QStringLiteral("ASS"), NameOfBound(start));
}

QString TFASS_C1::pickDependant()
{
    // Calls the base version by name: the override in this class would, under the name order,
    // treat the dependant code that comes back as a member's key and turn it into a name.
    return ReportConfigForm::OpenRangePicker(QStringLiteral("TFASS_P"), 3);
}

// Reads the code from EditDEP, so callers store the padded code there first. A dependant's code is
// searched together with its member's key, here the start member's.
void TFASS_C1::lookUpDependantName()
{
    DataQuery &q = FDados->QAUX2;
    q.Close();
    q.ClearSql();
    q.AddSql(QStringLiteral("Select ASS_DEP.NOM From ASS_DEP Where (ID_ASS = ") + SqlQuote(startMember())
             + QStringLiteral(" ) and (ID_DEP = ") + SqlQuote(EditDEP->text()) + QStringLiteral(")"));
    q.Open();
    EditDEPNOM->setText(q.Text(QStringLiteral("NOM")));
    q.Close();
}

void TFASS_C1::EditDEPExit()
{
    const QString code = EditDEP->text().trimmed();
    if (!code.isEmpty()) {
        // Padded before the lookup because the code is matched as text against ID_DEP and later
        // compared with "00".
        EditDEP->setText(PadZeros(2, code));
        lookUpDependantName();
        return;
    }
    const QString picked = pickDependant();
    if (!picked.isEmpty()) {
        EditDEP->setText(PadZeros(2, picked));
        lookUpDependantName();
        return;
    }
    // Nothing typed and nothing picked: both values left here count as no dependant in
    // dependantNumberChosen().
    EditDEP->setText(NameOrder() ? QString() : kNoDependant);
}

void TFASS_C1::EditDEPNOMExit()
{
    const QString name = EditDEPNOM->text();
    if (name.isEmpty())
        return;
    DataQuery &q = FDados->QAUX2;
    q.Close();
    q.ClearSql();
    q.AddSql(QStringLiteral("Select * From ASS_DEP Where (ID_ASS = ") + SqlQuote(startMember())
             + QStringLiteral(" ) and (NOM = ") + SqlQuote(name) + QStringLiteral(")"));
    q.Open();
    // The end-of-rows test and the code are taken before Close(), as the query is shared and its
    // row is gone afterwards.
    const bool found = !q.Eof();
    const QString code = q.Text(QStringLiteral("ID_DEP"));
    q.Close();
    if (found) {
        EditDEP->setText(code);
        return;
    }
    const QString picked = pickDependant();
    if (picked.isEmpty()) {
        // An empty name also makes ChosenCase() print model 4 as the member's own card.
        EditDEPNOM->clear();
        return;
    }
    EditDEP->setText(PadZeros(2, picked));
    lookUpDependantName();
}

QString TFASS_C1::OpenRangePicker(const QString &formClass, int tag)
{
    const QString picked = ReportConfigForm::OpenRangePicker(formClass, tag);
    // The member form hands the name back while this form is in name order;
    // a key that still comes back stands for its member's name.
    if (formClass == QLatin1String("TFASS_P") && RG_ORD->ItemIndex() == ByName)
        return MemberRangeValue(picked, QStringLiteral("NOM"));
    return picked;
}

QString TFASS_C1::Validity() const
{
    return m_validity.Validity();
}

bool TFASS_C1::dependantNumberChosen() const
{
    // With the box ticked, "02" counts as chosen, "00" and an empty code do not; with it unticked
    // no code does.
    return CB_DEP->isChecked() && EditDEP->text() > kNoDependant;
}

CardCase TFASS_C1::ChosenCase() const
{
    // The association card wins over whatever model is selected, so this test has to stay ahead of
    // the switch.
    if (CB_ASS->isChecked())
        return CardCase::Association;
    switch (RG_TIP->ItemIndex()) {
    case Mod2:
        return CB_PRINT->isChecked() ? CardCase::Colour : CardCase::BlackWhite;
    case Mod3:
        // Model 3 goes by the dependant's number, model 4 by the name. With CB_DEP ticked, code
        // "02" and an empty name, model 3 gives the dependant's card and model 4 the member's.
        return dependantNumberChosen() ? CardCase::DependantCard : CardCase::ModelThree;
    case Mod4:
        return CB_DEP->isChecked() && !EditDEPNOM->text().isEmpty() ? CardCase::ModelFourDependant
                                                                     : CardCase::ModelFour;
    case Mod5:
        return CardCase::ModelFive;
    default:
        return CardCase::Member;
    }
}

// Starts with a bare condition, without "and": callers place it right after a Where or after an
// "and" of their own. Both days of the period are included.
QString TFASS_C1::conditions() const
{
    QString where = QStringLiteral("(ASS.DAT_C >= ") + SqlDate(EditDAT_I->date()) + QStringLiteral(") and (ASS.DAT_C <= ")
                    + SqlDate(EditDAT_F->date()) + QStringLiteral(")");
    // The club piece comes without its leading blank, as the cards always had it.
    where += MemberOptionFilter(*this, false);
    // A range without limits gives an empty text; joining it unchecked would leave a dangling
    // "and" in the statement.
    const QString company = RangeCondition(QStringLiteral("EMP"));
    if (!company.isEmpty())
        where += QStringLiteral(" and ") + company;
    const QString member = RangeCondition(QStringLiteral("ASS"));
    if (!member.isEmpty())
        where += QStringLiteral(" and ") + member;
    return where;
}

QStringList TFASS_C1::StatementLines() const
{
    // The sheet's query uses a left join so that members without dependants still get their row.
    // It also sorts by ID_ASS after the name, otherwise the dependants of two members with the
    // same name would be mixed together.
    const QString order = RG_ORD->ItemIndex() == ByName ? QStringLiteral("ASS.NOM") : QStringLiteral("ASS.ID_ASS");
    // The sheet lists each member's card and then his dependants'.
    if (CB_Excel->isChecked())
        return {QStringLiteral("SELECT ASS.ID_ASS, ASS.NOM, ASS.IM, EMP.NOM as EMPNOM, ASS_DEP.ID_DEP, ASS_DEP.NOM as "
                               "DEPNOM, ASS_DEP.DAT_N, ASS_DEP.GPAR, ASS_DEP.ODOC FROM ASS INNER JOIN EMP ON ASS.ID_EMP "
                               "= EMP.ID_EMP LEFT JOIN ASS_DEP ON ASS.ID_ASS = ASS_DEP.ID_ASS WHERE ")
                    + NotPlaceholder(QStringLiteral("ASS.ID_ASS")) + QStringLiteral(" and ") + conditions(),
                QStringLiteral("Order By ") + order + QStringLiteral(", ASS.ID_ASS, ASS_DEP.ID_DEP")};
    const CardQuery kind = CB_ASS->isChecked() ? CardQuery::Association : CardQuery::Configuration;
    return {CardQueryHead(kind, DateToText(EditDAT_E->date()), Validity()) + conditions(),
            QStringLiteral("Order By ") + order};
}

QList<SheetColumn> TFASS_C1::SheetColumns() const
{
    // The sheet's rows are the card sheet's own; its columns come with it.
    return {SheetText("Controle", "ID_ASS")};
}

SheetShape TFASS_C1::SpreadsheetShape(RowSource *rows) const
{
    // The base shape is not used: rows and columns both come from the card sheet, so
    // SheetColumns() does not decide this layout.
    return MemberCardSheet(*rows);
}

void TFASS_C1::PreviewReport()
{
    const CardParameters parameters = ReadCardParameters();
    CardChoice choice;
    choice.removeSecondLogo = CB_LOGO2->isChecked();
    choice.retired = RB_A->isChecked();
    choice.pensioner = RB_P->isChecked();
    const CardCase kind = ChosenCase();
    // The association card and model 4 with a dependant are chosen by name, the other cases by
    // number, so the test follows the case. When it fails, `dependantCode` keeps its default.
    const bool dependant = kind == CardCase::Association || kind == CardCase::ModelFourDependant
                               ? CB_DEP->isChecked() && !EditDEPNOM->text().isEmpty()
                               : dependantNumberChosen();
    // The number chosen, each card's member looked up with it as it prints;
    // the name on the form is only the start member's.
    if (dependant)
        choice.dependantCode = EditDEP->text();
    // Kept in a member so that LastPreparation() can still tell what was prepared once the preview
    // has returned.
    m_lastPreparation = PrepareCard(kind, parameters, choice);
    QueryRowSource rows = AuxRowsFromStart();
    ReportPreview::Exec(MembershipCards(rows, m_lastPreparation), this);
}
