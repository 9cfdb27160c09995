/*
 * Keeps the register of members on top of MaintenanceForm: Describe tells the base the table,
 * fields and searches, and the overrides supply what it cannot do alone. The constructor builds
 * the custom fields first, then the tab order, then the dependants and finance tabs. Choosing a
 * list row goes through LoadRow, which fills the page and then the child lists. Saving passes
 * through Validate, NewKey, one of the two statements, SaveChildRows and Saved, which may open the
 * withdrawal dialog. The mode flags and the save buttons decide which area may be touched, and
 * FDados' queries are shared by all of them.
 */
#include "members/member_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/picker_launchers.h"
#include "app/record_image_panel.h"
#include "app/record_lookup.h"
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/cpf_cnpj.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/city_block.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/postal_code_fill.h"
#include "common/widgets/ticked_date_time_edit.h"
#include "members/consultation_handover.h"
#include "members/member_report.h"
#include "members/withdrawal_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Also the screen name the application state goes back to after a dialog of this form closes.
const QString kFormName = QStringLiteral("FASS_P");
// These texts are what the yes/no columns store as well as what the combos show, so changing one
// would orphan the stored values. LoadRow also relies on the order in kYesNo: index 0 is yes, 1 is
// no.
const QString kMemberSim = QStringLiteral("Sim");
const QString kMemberNao = QStringLiteral("Não");
const QStringList kYesNo = {kMemberSim, kMemberNao};
// Each name here also needs a Custom field with a column in Describe: buildEditPage creates its
// widget, and LoadRow follows Spec(name)->column without testing for null.
const QStringList kTickedDates = {QStringLiteral("EditDAT_N"), QStringLiteral("EditDAT_A"), QStringLiteral("EditDAT_D"),
                                  QStringLiteral("EditDAT_PROF"), QStringLiteral("EditDAT_CLU")};

// Accepts a date column however the driver delivers it. A real date is taken as it is; from
// anything else the first ten characters are read as ISO, so "2024-03-05T00:00:00" gives 5 March
// 2024. Null and unreadable text give an invalid date, which the ticked dates show as unticked.
QDate dateOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// An invalid date gives an empty string, which is how "no date" travels through the form.
QString isoDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The CPF as the list shows it: 123.456.789-01.
QString CpfCell(const QVariant &value)
{
    const QString d = value.toString().trimmed();
    // Without this an empty column would show as bare punctuation. A shorter number is not padded:
    // its missing groups are simply left empty.
    if (d.isEmpty())
        return {};
    return d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-')
           + d.mid(9, 2);
}

} // namespace

// ---------------------------------------------------------------------------
// The register
// ---------------------------------------------------------------------------

RegisterDescription TFASS_P::Describe()
{
    RegisterDescription d;
    // The member page is walked in the order the membership card is filled
    // in (setTabOrder), not as it reads.
    d.tabOrderFollowsPage = false;
    d.formName = kFormName;
    d.formKey = QStringLiteral("FASS");
    d.caption = QStringLiteral("Manutenção de Associados");

    d.table = QStringLiteral("ASS");
    d.keyColumn = QStringLiteral("ID_ASS");
    d.keyWidth = 5;

    // PickedKey takes the name from column 1 by position, so the name has to stay second here.
    d.gridColumns = {
        {QStringLiteral("Código"), 52, QStringLiteral("ID_ASS")},
        {QStringLiteral("Nome"), 300, QStringLiteral("NOM")},
        {QStringLiteral("CPF"), 115, QStringLiteral("CNPJ"), FieldFormat::with(&CpfCell)},
        {QStringLiteral("Contato"), 140, QStringLiteral("CON")},
        {QStringLiteral("Celular"), 95, QStringLiteral("CEL"), FieldFormat::phone()},
        {QStringLiteral("Telefone"), 95, QStringLiteral("TEL"), FieldFormat::phone()},
    };
    // The date, city and regional columns have statements of their own
    // (PersonSearch); the columns here are what the list is ordered by.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_ASS"), QStringLiteral("99999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), {}, 50},
        {QStringLiteral("Apelido"), QStringLiteral("FAN"), {}, 50},
        {QStringLiteral("Data de Cadastro"), QStringLiteral("DAT_C"), QStringLiteral("99/99/9999;1;_"), 0, true},
        {QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ"), {}, 15},
        {QStringLiteral("Telefone"), QStringLiteral("TEL"), {}, 15},
        {QStringLiteral("Cidade"), QStringLiteral("ID_CID"), {}, 50},
        {QStringLiteral("Regional"), QStringLiteral("ID_REG"), {}, 50},
    };
    d.plainSelect = QStringLiteral("Select * From ASS");
    // Ends in an open parenthesis, for the search condition to be put in and closed.
    d.filteredOpening = QStringLiteral("Select * From ASS Where (");

    FieldSpec mat = MakeField("EditMAT", "MAT", QStringLiteral("N° Matricula"), FieldKind::Masked, 0, 5)
                        .Mask(QStringLiteral("99999;0;_"))
                        .Mixed();
    FieldSpec datC = MakeField("EditDAT_C", "DAT_C", QStringLiteral("Data de Cadastro"), FieldKind::Date, 1, 0);
    FieldSpec cpf = MakeField("EditCNPJ", "CNPJ", QStringLiteral("C.P.F."), FieldKind::Masked, 1, 1)
                        .Mask(QStringLiteral("999.999.999-99;0;_"))
                        .Mixed();
    FieldSpec sex = MakeField("EditSEX", "SEX", QStringLiteral("Sexo"), FieldKind::Combo, 2, 1)
                        .Items({QStringLiteral("Masculino"), QStringLiteral("Feminino")}, ComboStore::Text)
                        .Wide(90);
    // Offered for each new member. The combos without a default are emptied by NewRowDefaults, so
    // that the clerk has to choose.
    sex.defaultValue = QStringLiteral("Masculino");
    FieldSpec eci =
        MakeField("EditECI", "ECI", QStringLiteral("Estado Civil"), FieldKind::Combo, 3, 1)
            .Items({QStringLiteral("Solteiro"), QStringLiteral("Casado"), QStringLiteral("Viúvo"),
                    QStringLiteral("Divorciado"), QStringLiteral("Desquitado"), QStringLiteral("Companheiro")},
                   ComboStore::Text)
            .Wide(90);
    eci.width = 110;
    FieldSpec datF = MakeField("EditDAT_F", "DAT_F", QStringLiteral("Data Filiação"), FieldKind::Date, 3, 2);
    FieldSpec apo = MakeField("EditASS_APO", "ASS_APO", QStringLiteral("Aposentado"), FieldKind::Combo, 4, 1)
                        .Items(kYesNo, ComboStore::Text)
                        .Wide(90);
    apo.defaultValue = kMemberNao;
    FieldSpec mail =
        MakeField("EditE_MAIL", "E_MAIL", QStringLiteral("e-mail"), FieldKind::Text, 7, 2, 2).Limit(100).Wide(220);
    // Left out of the upper-casing the text fields get; buildEditPage turns this edit to lower
    // case instead.
    mail.upperCase = false;
    // A button placed in the page's grid like a field. It has no column, so LoadRow passes it
    // over.
    FieldSpec sbCep = MakeField("SB_C_CEP", "", QString(), FieldKind::Custom, 7, 5).Outside();
    FieldSpec obs = MakeField("EditOBS", "OBS", QStringLiteral("Observações"), FieldKind::Memo, 10, 0, 4);
    obs.upperCase = false;
    FieldSpec dhU =
        MakeField("EditDH_U", "DH_U", QStringLiteral("Última Alteração"), FieldKind::Text, 11, 3).Limit(30).Wide(140);
    FieldSpec usrU =
        MakeField("EditUSR_U", "USR_U", QStringLiteral("Usuário"), FieldKind::Text, 11, 4).Limit(5).Wide(70);

    // In the order of the page's tab order.
    d.fields = {
        MakeField("EditNOM", "NOM", QStringLiteral("Nome"), FieldKind::Text, 0, 0, 3).Limit(60).Wide(330),
        MakeField("EditFAN", "FAN", QStringLiteral("Apelido"), FieldKind::Text, 0, 3, 2).Limit(40).Wide(220),
        mat,
        datC,
        cpf,
        MakeField("EditIE", "IE", QStringLiteral("Carteira de Identidade"), FieldKind::Text, 1, 2).Limit(20).Wide(150),
        MakeField("P_E_CID", "ID_NAT", QStringLiteral("Naturalidade - Dados da Cidade (Código / Nome)"),
                  FieldKind::Custom, 1, 3, 3),
        MakeField("EditDAT_N", "DAT_N", QStringLiteral("Data Nascimento"), FieldKind::Custom, 2, 0),
        sex,
        MakeField("EditPAI", "PAI", QStringLiteral("Nome do Pai"), FieldKind::Text, 2, 2, 2).Limit(50).Wide(230),
        MakeField("EditMAE", "MAE", QStringLiteral("Nome da Mãe"), FieldKind::Text, 2, 4, 2).Limit(50).Wide(230),
        MakeField("EditIM", "IM", QStringLiteral("Outro Documento"), FieldKind::Text, 3, 0).Limit(20).Wide(150),
        eci,
        datF,
        MakeField("EditASS_SIN", "ASS_SIN", QStringLiteral("Sindicato"), FieldKind::Combo, 3, 3)
            .Items(kYesNo, ComboStore::Text)
            .Wide(90),
        MakeField("EditASS_CLU", "ASS_CLU", QStringLiteral("Clube"), FieldKind::Combo, 3, 4)
            .Items(kYesNo, ComboStore::Text)
            .Wide(90),
        MakeField("EditDAT_CLU", "DAT_CLU", QStringLiteral("Data Clube"), FieldKind::Custom, 3, 5),
        MakeField("EditASS_AUT", "ASS_AUT", QStringLiteral("Autônomo"), FieldKind::Combo, 4, 0)
            .Items(kYesNo, ComboStore::Text)
            .Wide(90),
        apo,
        MakeField("P_EMP", "ID_EMP", QStringLiteral("Código da Empresa"), FieldKind::Custom, 4, 2, 4),
        MakeField("EditDAT_A", "DAT_A", QStringLiteral("Data de Admissão"), FieldKind::Custom, 5, 0),
        MakeField("EditDAT_D", "DAT_D", QStringLiteral("Data de Demissão"), FieldKind::Custom, 5, 1),
        MakeField("EditCT", "CT", QStringLiteral("Carteira de trabalho"), FieldKind::Text, 5, 2).Limit(20).Wide(150),
        MakeField("P_PROF", "ID_PROF", QStringLiteral("Dados da Profissão"), FieldKind::Custom, 5, 3, 3),
        MakeField("EditDAT_PROF", "DAT_PROF", QStringLiteral("Profissional desde"), FieldKind::Custom, 6, 0),
        MakeField("P_REG", "ID_REG", QStringLiteral("Dados da Regional"), FieldKind::Custom, 6, 1, 3),
        MakeField("EditCON", "CON", QStringLiteral("Pessoa de Contato"), FieldKind::Text, 6, 4, 2).Limit(30).Wide(200),
        MakeField("EditCEL", "CEL", QStringLiteral("Celular"), FieldKind::Masked, 7, 0).Mask(PhoneEditMask).Mixed(),
        MakeField("EditTEL", "TEL", QStringLiteral("Telefone"), FieldKind::Masked, 7, 1).Mask(PhoneEditMask).Mixed(),
        mail,
        MakeField("EditCEP", "CEP", QStringLiteral("CEP"), FieldKind::Masked, 7, 4)
            .Mask(QStringLiteral("99999-999;0;_"))
            .Mixed(),
        sbCep,
        MakeField("EditLOGR", "LOGR", QStringLiteral("Logradouro"), FieldKind::Text, 8, 0, 3).Limit(60).Wide(330),
        MakeField("EditNUM", "NUM", QStringLiteral("Número"), FieldKind::Text, 8, 3).Limit(6).Wide(70),
        MakeField("EditCMP", "CMP", QStringLiteral("Complemento"), FieldKind::Text, 8, 4, 2).Limit(25).Wide(180),
        MakeField("EditBAI", "BAI", QStringLiteral("Bairro"), FieldKind::Text, 9, 0, 2).Limit(40).Wide(220),
        MakeField("P_D_CID", "ID_CID", QStringLiteral("Dados da Cidade (Código / Nome)"), FieldKind::Custom, 9, 2, 4),
        obs,
        MakeField("P_FOTO", "", QString(), FieldKind::Custom, 10, 4, 2).Outside(),
        MakeField("P_CADGER", "ID_CADGER", QStringLiteral("Dados do Cadastro Geral (Agenciador / Funcionário)"),
                  FieldKind::Custom, 11, 0, 3),
        dhU,
        usrU,
    };
    d.firstField = QStringLiteral("EditNOM");

    // An insert refuses another member of the same name and CPF; so does an
    // alteration, so two homonyms inserted with their own CPFs can still be
    // altered.
    DuplicateCheck same;
    same.columns = {QStringLiteral("NOM"), QStringLiteral("CNPJ")};
    same.message = kAlreadyRegisteredMessage;
    same.focusField = QStringLiteral("EditNOM");
    d.duplicates = {same};

    // The tables whose rows can refer to a member. COB_CB does so through a column of another name
    // and states it; the others leave the column empty.
    d.deleteGuards = {
        {QStringLiteral("ABX"), {}},        {QStringLiteral("AGD"), {}},
        {QStringLiteral("ASS_DEP"), {}},    {QStringLiteral("ASS_PLC"), {}},
        {QStringLiteral("CAT"), {}},        {QStringLiteral("COB_CB_ASS"), {}},
        {QStringLiteral("COB_CB"), QStringLiteral("ID_EMPASS_A")}, {QStringLiteral("CONS"), {}},
    };
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");

    d.alterLogText = QStringLiteral("Alterando registro");
    d.printLogText = QStringLiteral("Imprimido registro");
    d.reportFormName = TFASS_I::Name;
    d.reportCaption = QStringLiteral("Relatório de {DES_S}");
    d.reportTitle = QStringLiteral("Listagem de {DES_S}");
    d.reportColumns = TFASS_I::SummaryColumns();
    return d;
}

PersonSearch TFASS_P::Search()
{
    // Made afresh at each call and holding nothing between calls. The three item numbers are
    // zero-based positions in the searchItems of Describe: 3 is the registration date, 6 the city
    // and 7 the regional. An item inserted before them would shift all three.
    PersonSearch s;
    s.reportConfigForm = QStringLiteral("FASS_C1");
    s.dateItem = 3;
    s.cityItem = 6;
    s.regionalItem = 7;
    s.dateRead = true;
    return s;
}

// The order matters. The edit page comes first because the tab order needs its widgets, and both
// extra pages have to exist before the build functions lay anything out on them.
TFASS_P::TFASS_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    buildEditPage();
    setTabOrder();

    TS_DEP = new QWidget;
    TS_DEP->setObjectName(QStringLiteral("TS_DEP"));
    TS_FIN = new QWidget;
    TS_FIN->setObjectName(QStringLiteral("TS_FIN"));
    PC_CAD->addTab(TS_DEP, QStringLiteral("Dependentes"));
    PC_CAD->addTab(TS_FIN, QStringLiteral("Financeiro"));
    buildDependantsTab();
    buildPlansTab();
    buildFinanceTab();
    // Connected after the tabs are complete. Adding a page can change the current one, and
    // TabChanged works on lists and buttons that would not exist yet.
    connect(PC_CAD, &QTabWidget::currentChanged, this, [this] { TabChanged(); });

    B_ABX = new QPushButton(QStringLiteral("Historico de Baixa"), TS_LIS);
    B_ABX->setObjectName(QStringLiteral("B_ABX"));
    B_ABX->setToolTip(QStringLiteral("Baixas"));
    // Otherwise Enter pressed in another field of a dialog could push this button.
    B_ABX->setAutoDefault(false);
    if (auto *list = qobject_cast<QBoxLayout *>(TS_LIS->layout()))
        list->addWidget(B_ABX, 0, Qt::AlignRight);
    else if (TS_LIS->layout())
        TS_LIS->layout()->addWidget(B_ABX);
    connect(B_ABX, &QPushButton::clicked, this, [this] { B_ABXClick(); });
}

// Creates the widgets for the fields Describe declares as Custom and hands each to the base under
// its field name. From then on Field(name) finds them, which setTabOrder, LoadRow and ColumnValues
// count on.
void TFASS_P::buildEditPage()
{
    for (const QString &name : kTickedDates) {
        auto *date = new TickedDateTimeEdit(TickedDateTimeEdit::Kind::Date, name, QString(), P_CAD);
        SetCustomField(name, date);
    }
    EditDAT_N = tickedDate(QStringLiteral("EditDAT_N"));
    EditDAT_A = tickedDate(QStringLiteral("EditDAT_A"));
    EditDAT_D = tickedDate(QStringLiteral("EditDAT_D"));
    EditDAT_PROF = tickedDate(QStringLiteral("EditDAT_PROF"));
    EditDAT_CLU = tickedDate(QStringLiteral("EditDAT_CLU"));

    // The settings the look-ups have in common; the callers add only what differs. The form key is
    // captured by value because savedColumn is called long after this function has returned, each
    // time asking for the column saved by then.
    const auto pair = [this](const QString &table, int width, PickerLauncher launcher, const QString &formKey) {
        LookupPairSettings s;
        s.table = table;
        s.keyWidth = width;
        s.launcher = std::move(launcher);
        s.savedColumn = [formKey] { return SavedSearchColumn(formKey); };
        s.telaName = kFormName;
        return s;
    };
    EMP = new LookupPair(pair(QStringLiteral("EMP"), 5, &OpenCompanySearch, QStringLiteral("FEMP")), P_CAD);
    LookupPairSettings prof = pair(QStringLiteral("PROF"), 5, &OpenProfessionSearch, QStringLiteral("FPROF"));
    prof.buttonName = QStringLiteral("SB_F_PROF");
    PROF = new LookupPair(prof, P_CAD);
    LookupPairSettings reg = pair(QStringLiteral("REG"), 3, &OpenRegionalSearch, QStringLiteral("FREG"));
    reg.nameEditName = QStringLiteral("EditREGNOM");
    REG = new LookupPair(reg, P_CAD);
    CADGER = new LookupPair(pair(QStringLiteral("CADGER"), 6, &OpenGeneralRegisterSearch, QStringLiteral("FCADGER")),
                            P_CAD);
    // The two city blocks differ only in their prefix: E_ is the birthplace, stored in ID_NAT, and
    // D_ the city of the address, stored in ID_CID.
    const auto city = [](const QString &prefix) {
        CityBlockSettings s = CityBlockSettings::Named(prefix);
        s.launcher = &OpenCitySearch;
        s.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FCID")); };
        s.telaName = kFormName;
        return s;
    };
    E_CID = new CityBlock(city(QStringLiteral("E_")), P_CAD);
    D_CID = new CityBlock(city(QStringLiteral("D_")), P_CAD);
    SetCustomField(QStringLiteral("P_EMP"), EMP);
    SetCustomField(QStringLiteral("P_PROF"), PROF);
    SetCustomField(QStringLiteral("P_REG"), REG);
    SetCustomField(QStringLiteral("P_CADGER"), CADGER);
    SetCustomField(QStringLiteral("P_E_CID"), E_CID);
    SetCustomField(QStringLiteral("P_D_CID"), D_CID);

    SB_C_CEP = new QToolButton(P_CAD);
    SB_C_CEP->setText(QStringLiteral("CEP..."));
    SB_C_CEP->setToolTip(QStringLiteral("Pesquisar CEP"));
    SB_C_CEP->setFocusPolicy(Qt::NoFocus);
    SetCustomField(QStringLiteral("SB_C_CEP"), SB_C_CEP);
    // Gets the city, district and street widgets of the address as pointers, so it can only be
    // made once D_CID and the line fields exist. The birthplace block is left out: a postal code
    // says nothing about it.
    CepFill = new PostalCodeFill(LineField(QStringLiteral("EditCEP")), D_CID, LineField(QStringLiteral("EditBAI")),
                                 LineField(QStringLiteral("EditLOGR")), SB_C_CEP, this);
    CepFill->TelaName = kFormName;
    CepFill->PostalCodeSearch = [this] { return OpenPostalCodeSearch(this); };

    P_FOTO = new RecordImagePanel(QStringLiteral("Foto 3 X 4"), QSize(90, 120), P_CAD);
    SetCustomField(QStringLiteral("P_FOTO"), P_FOTO);

    SetLowerCase(LineField(QStringLiteral("EditE_MAIL")));
    // The program fills these three: the registration number comes from a sequence, the other two
    // from the clock and the current user.
    for (const char *name : {"EditMAT", "EditDH_U", "EditUSR_U"})
        LineField(QString::fromLatin1(name))->setReadOnly(true);

    // Qt sends activated only when the user chooses an item. LoadRow and NewRowDefaults can
    // therefore set the combos without these handlers changing the dates behind them.
    connect(ComboField(QStringLiteral("EditASS_SIN")), &QComboBox::activated, this, [this] { EditASS_SINChange(); });
    connect(ComboField(QStringLiteral("EditASS_CLU")), &QComboBox::activated, this, [this] { EditASS_CLUChange(); });
    connect(EditDAT_CLU->Check, &QCheckBox::clicked, this, [this] { EditDAT_CLUClick(); });
}

// Links the widgets in the order of the list, each to the one before it. The name hides QWidget's
// static function, which is why the call below is written with its class. All widgets must have
// been built by now.
void TFASS_P::setTabOrder()
{
    const auto f = [this](const char *name) { return Field(QString::fromLatin1(name)); };
    QList<QWidget *> order = {f("EditNOM"), f("EditFAN"), f("EditMAT"), f("EditDAT_C"), f("EditCNPJ"), f("EditIE"),
                              E_CID->CodeEdit, E_CID->NameEdit, E_CID->StateCombo, EditDAT_N->Check, EditDAT_N->Edit,
                              f("EditSEX"), f("EditPAI"), f("EditMAE"), f("EditIM"), f("EditECI"), f("EditDAT_F"),
                              f("EditASS_SIN"), f("EditASS_CLU"), f("EditASS_AUT"), f("EditASS_APO"), EMP->CodeEdit,
                              EMP->NameEdit, EditDAT_A->Check, EditDAT_A->Edit, EditDAT_D->Check, EditDAT_D->Edit,
                              f("EditCT"), PROF->CodeEdit, PROF->NameEdit, EditDAT_PROF->Check, EditDAT_PROF->Edit,
                              REG->CodeEdit, REG->NameEdit, f("EditCON"), f("EditCEL"), f("EditTEL"), f("EditE_MAIL"),
                              f("EditCEP"), f("EditLOGR"), f("EditNUM"), f("EditCMP"), f("EditBAI"), D_CID->CodeEdit,
                              D_CID->NameEdit, D_CID->StateCombo, f("EditOBS"), CADGER->CodeEdit, CADGER->NameEdit,
                              f("EditDH_U"), f("EditUSR_U"), P_FOTO->EditSTRETCH, P_FOTO->BUSCAR_IMAGEM,
                              P_FOTO->LIMPAR_IMAGEM, EditDAT_CLU->Check, EditDAT_CLU->Edit};
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// Null when the field is of another kind. CustomFieldValue and SetCustomFieldValue use this, and
// pairOf likewise, to tell which kind of widget they have.
TickedDateTimeEdit *TFASS_P::tickedDate(const QString &name) const
{
    return qobject_cast<TickedDateTimeEdit *>(Field(name));
}

LookupPair *TFASS_P::pairOf(const QString &name) const
{
    return qobject_cast<LookupPair *>(Field(name));
}

// A disabled widget is passed over and the page left as it is. Otherwise the member page is
// brought forward first, since the clerk may be on another tab when a check fails.
void TFASS_P::focusOn(QWidget *w)
{
    if (w && w->isEnabled()) {
        PC_CAD->setCurrentWidget(TS_CAD);
        w->setFocus(Qt::OtherFocusReason);
    }
}

// An unticked date and a field of neither kind both give an empty string.
QString TFASS_P::CustomFieldValue(const FieldSpec &spec) const
{
    if (const TickedDateTimeEdit *date = tickedDate(spec.name))
        return date->Checked() ? isoDate(date->Date()) : QString();
    if (const LookupPair *p = pairOf(spec.name))
        return p->Code();
    return {};
}

void TFASS_P::SetCustomFieldValue(const FieldSpec &spec, const QVariant &value)
{
    if (TickedDateTimeEdit *date = tickedDate(spec.name)) {
        const QDate d = dateOf(value);
        // A Null date unticks the box and also moves the edit to today, so the date of the member
        // shown before does not linger behind the empty tick.
        date->SetChecked(d.isValid());
        date->SetDate(d.isValid() ? d : Clock::Today());
    } else if (LookupPair *p = pairOf(spec.name)) {
        // An empty code clears the name too; any other code goes through ShowCode, which shows the
        // name with it.
        const QString code = value.isNull() ? QString() : value.toString().trimmed();
        if (code.isEmpty())
            p->Clear();
        else
            p->ShowCode(code);
    }
}

// --- the list -----------------------------------------------------------------

QString TFASS_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    // PersonSearch answers for the columns that need a statement of their own and returns an empty
    // one for the rest, which the base then handles by column.
    const QString statement = Search().Statement(Description(), item, typedText, anywhere);
    return statement.isEmpty() ? MaintenanceForm::ListStatement(item, typedText, anywhere) : statement;
}

void TFASS_P::CB_FIELDChange()
{
    MaintenanceForm::CB_FIELDChange();
    Search().ColumnChosen(this);
}

void TFASS_P::UpdateListRow(const QString &key)
{
    // Patches the row already in the list after a save, without running the query again. Only the
    // code and the name are refreshed, and an empty list has no row to patch.
    if (!ListModel()->HasRows())
        return;
    ListModel()->SetValue(QStringLiteral("ID_ASS"), Row(), key);
    ListModel()->SetValue(QStringLiteral("NOM"), Row(), FieldValue(QStringLiteral("EditNOM")));
}

QString TFASS_P::PickedKey(bool byDoubleClick) const
{
    // A member range of the card configuration ordered by name takes the name.
    if (byDoubleClick && ReportConfigForm::IsOpenInNameOrder(Search().reportConfigForm))
        return Cell(1, Row());
    return CurrentKey();
}

void TFASS_P::ConfigureReport(ListReport &report) const
{
    report.Page = TFASS_I::ListPage();
}

// --- showing ------------------------------------------------------------------

void TFASS_P::FormShow()
{
    // An insert of the last showing must not steer a cancel in this one.
    m_lastInsertedKey.clear();
    MaintenanceForm::FormShow();
    ShowCardDefaults();
    // Last, because it runs a search and changes the page, and the base's showing would otherwise
    // come on top of that.
    ConsultationHandOverShow();
}

// When a consultation that already has a member opens this form, finds him as a clerk would:
// choose the code column, type the code, search from the start, then turn to his dependants.
// Without a member, or with a pick of "5", the form stays as it opened.
void TFASS_P::ConsultationHandOverShow()
{
    const ConsultationHandOver *consultation = ShowingConsultation();
    if (!consultation)
        return;
    const QString member = consultation->MemberCode().trimmed();
    if (member.isEmpty() || consultation->ConsultationMemberPick() == QLatin1String("5"))
        return;
    CB_FIELD->setCurrentIndex(0);
    // Called by hand after the index is set, so that the search edit is ready for a code before
    // one is put into it.
    CB_FIELDChange();
    SetMaskedText(EditPESQ, member);
    RG_INI->setChecked(true);
    B_PESQClick();
    PC_CAD->setCurrentWidget(TS_DEP);
}

// Shows the member of the given key on all pages, or an empty form when there is none. It is the
// one place where the fields, the photo and the child lists are changed together, so nothing of
// the previous member may be left out here.
void TFASS_P::LoadRow(const QString &key)
{
    // A row shown discards a photo chosen for another one.
    AppState().ImportedImagePath.clear();
    if (key.isEmpty()) {
        NewRowDefaults();
        AppState().ImportedImagePath.clear();
        EditNOM_ID_ASS->clear();
        EditNOM_ASS_PLC->clear();
        LimparListaFIN();
        LimparListaDEP();
        LimparListaPLC();
        // The lists are empty by now, so these calls clear the fields under them.
        G_LISTA_DEPClick();
        G_LISTA_PLCClick();
        P_DEP->setEnabled(false);
        return;
    }
    // Set before the lists are filled: MontarListaFIN takes the member from this edit.
    EditCOD->setText(key);
    DataQuery &q = FDados->QAUX;
    q.Open(QStringLiteral("Select * From ASS Where (ID_ASS = ") + SqlQuote(key) + QStringLiteral(")"));
    // Read whole first: the look-ups below use the shared queries.
    const QSqlRecord r = q.Query().record();
    q.Close();

    // Only plain fields whose column the row has. The custom ones follow below in an order of
    // their own, and fields without a column are not stored in this row.
    for (const FieldSpec &spec : Description().fields)
        if (!spec.column.isEmpty() && r.indexOf(spec.column) >= 0 && spec.kind != FieldKind::Custom)
            SetFieldValue(spec.name, r.value(spec.column));
    for (const QString &name : kTickedDates)
        SetFieldValue(name, r.value(Spec(name)->column));

    const auto yes = [&r](const char *column) { return r.value(QString::fromLatin1(column)).toString() == kMemberSim; };
    // Set by index after the general loop: a value other than yes, Null included, shows as no, not
    // as an empty combo. The union date can be edited only for a union member.
    ComboField(QStringLiteral("EditASS_SIN"))->setCurrentIndex(yes("ASS_SIN") ? 0 : 1);
    Field(QStringLiteral("EditDAT_F"))->setEnabled(yes("ASS_SIN"));
    ComboField(QStringLiteral("EditASS_CLU"))->setCurrentIndex(yes("ASS_CLU") ? 0 : 1);
    // After the ticked dates on purpose: the club column decides the tick, even when a club date
    // is stored for somebody who has left.
    EditDAT_CLU->SetChecked(yes("ASS_CLU"));
    EditDAT_CLU->setEnabled(yes("ASS_CLU"));
    ComboField(QStringLiteral("EditASS_AUT"))->setCurrentIndex(yes("ASS_AUT") ? 0 : 1);
    ComboField(QStringLiteral("EditASS_APO"))->setCurrentIndex(yes("ASS_APO") ? 0 : 1);
    P_FOTO->SetStretchText(r.value(QStringLiteral("STRETCH")).toString());
    P_FOTO->ShowImage(LoadRecordImage(QStringLiteral("ASS"), key));

    // Names follow the codes; a code its register lacks shows no name.
    for (const char *name : {"P_E_CID", "P_EMP", "P_PROF", "P_REG", "P_D_CID", "P_CADGER"})
        SetFieldValue(QString::fromLatin1(name), r.value(Spec(QString::fromLatin1(name))->column));

    // The member's dependants and plans follow the row.
    EditNOM_ID_ASS->setText(r.value(QStringLiteral("NOM")).toString());
    EditNOM_ASS_PLC->setText(r.value(QStringLiteral("NOM")).toString());
    MontarListaDEP();
    MontarListaPLC();
    // The slips are read only when they can be seen; TabChanged reads them when the page is
    // opened.
    if (PC_CAD->currentWidget() == TS_FIN)
        MontarListaFIN();
    // While the member himself is being edited, DesativarButoes has shut the dependants and they
    // have to stay shut.
    if (!InEditMode())
        P_DEP->setEnabled(true);
}

// Refreshes the page just opened. It does nothing during any of the three edits: the browse state
// it sets would switch the open edit's save button off, and the refill would replace the row being
// worked on.
void TFASS_P::TabChanged()
{
    if (InEditMode() || DependantsEditing() || PlansEditing())
        return;
    Guarded([this] {
        if (PC_CAD->currentWidget() == TS_DEP) {
            AtivarButoesDEP();
            // AtivarButoesDEP opens the tab unconditionally, so this has to follow it to shut the
            // tab again when there is no member to own a dependant.
            P_DEP->setEnabled(!MemberKey().isEmpty());
            MontarListaDEP();
            G_LISTA_DEPClick();
        } else if (PC_CAD->currentWidget() == TS_FIN) {
            MontarListaFIN();
            AtivarButoesPLC();
            MontarListaPLC();
        }
    });
}

void TFASS_P::AtivarButoes()
{
    MaintenanceForm::AtivarButoes();
    // Until buildDependantsTab has run there are no child widgets to switch, and those below would
    // be null.
    if (!P_DEP)
        return;
    for (QPushButton *b : {B_NOVODEP, B_ALTERARDEP, B_EXCLUIRDEP, B_NOVOPLC, B_ALTERARPLC, B_EXCLUIRPLC})
        b->setEnabled(true);
    P_DEP->setEnabled(!MemberKey().isEmpty());
    G_LISTA_DEP->setEnabled(true);
    P_FIN->setEnabled(true);
    G_LISTA_PLC->setEnabled(true);
}

void TFASS_P::DesativarButoes()
{
    MaintenanceForm::DesativarButoes();
    if (!P_DEP)
        return;
    // The dependants and plans belong to a stored member, not to the one being edited.
    P_DEP->setEnabled(false);
    P_FIN->setEnabled(false);
}

// Sets the page for a member not stored yet. The base puts in the defaults of Describe first; the
// lines here then override some of them.
void TFASS_P::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    // Left without a choice on purpose. Validate refuses an empty marital status, union, club or
    // self-employed field, so each has to be answered and not just passed over.
    for (const char *name : {"EditECI", "EditASS_SIN", "EditASS_CLU", "EditASS_AUT"})
        ComboField(QString::fromLatin1(name))->setCurrentIndex(-1);
    Field(QStringLiteral("EditDAT_F"))->setEnabled(true);
    // There is no club date until the clerk chooses yes for the club, when EditASS_CLUChange opens
    // it.
    EditDAT_CLU->setEnabled(false);
    // A new member starts with this general register entry, so the check in Validate passes unless
    // the clerk clears it. The code is set quietly and its name looked up on the next line.
    CADGER->SetCodeQuietly(QStringLiteral("000000"));
    CADGER->SetName(LookupField(QStringLiteral("ID_CADGER"), QStringLiteral("NOM"), QStringLiteral("CADGER"),
                                QStringLiteral("000000")));
    // For display only: ColumnValues takes the time again when the row is written.
    SetFieldValue(QStringLiteral("EditDH_U"), Clock::Now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    SetFieldValue(QStringLiteral("EditUSR_U"), AppState().CurrentUserId);
    P_FOTO->LIMPAR_IMAGEMClick();
    P_FOTO->SetStretchText(kMemberSim);
    AppState().ImportedImagePath.clear();
}

// --- the membership combos ------------------------------------------------------

void TFASS_P::EditASS_SINChange()
{
    auto *dat = qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT_F")));
    const QString choice = ComboField(QStringLiteral("EditASS_SIN"))->currentText();
    if (choice == kMemberNao) {
        // Kept for the withdrawal dialog: when this alteration ends the membership, Saved passes
        // the date on. The union date has no tick, so the field is only shut and goes on showing
        // it.
        m_heldUnionDate = isoDate(dat->date());
        dat->setEnabled(false);
    } else if (choice == kMemberSim) {
        dat->setEnabled(true);
    }
}

void TFASS_P::EditASS_CLUChange()
{
    const QString choice = ComboField(QStringLiteral("EditASS_CLU"))->currentText();
    if (choice == kMemberNao) {
        // Read before the tick is removed and the field shut, and passed on by Saved like the
        // union date.
        m_heldClubDate = isoDate(EditDAT_CLU->Date());
        EditDAT_CLU->SetChecked(false);
        EditDAT_CLU->setEnabled(false);
    } else if (choice == kMemberSim) {
        EditDAT_CLU->SetChecked(true);
        EditDAT_CLU->setEnabled(true);
    }
}

// The box has already flipped when this runs, so a click that disagrees with the club combo is
// undone here.
void TFASS_P::EditDAT_CLUClick()
{
    // The club date is ticked exactly while the member is in the club.
    EditDAT_CLU->SetChecked(ComboField(QStringLiteral("EditASS_CLU"))->currentText() == kMemberSim
                            && ComboField(QStringLiteral("EditASS_CLU"))->currentIndex() >= 0);
}

void TFASS_P::EditMATEnter()
{
    // Edit kind 0 is an insert. A stored member keeps the number he has.
    if (!InEditMode() || EditKind() != 0)
        return;
    // Only shown: the save takes its own number, so a clerk who never saves
    // hands none out. Full, the save says so.
    SetFieldValue(QStringLiteral("EditMAT"), PeekNextKey(QStringLiteral("ASS"), QStringLiteral("MAT"), 5));
}

void TFASS_P::EditMATExit()
{
    const QString mat = FieldValue(QStringLiteral("EditMAT")).trimmed();
    // A typed 42 becomes 00042. An empty field stays empty; padded, it would turn into the number
    // 00000.
    if (!mat.isEmpty())
        SetFieldValue(QStringLiteral("EditMAT"), PadZeros(5, mat));
}

// An invalid CPF is questioned, not refused: the clerk may keep it. False means he chose to
// correct it and the focus is on its way back.
bool TFASS_P::EditCNPJExit()
{
    if (IsValidCPF(FieldValue(QStringLiteral("EditCNPJ")).trimmed()))
        return true;
    if (AskYesNo(QStringLiteral("CPF inválido! Deseja continuar?")))
        return true;
    // Back to the number once the exit that asked is over.
    QLineEdit *cpf = LineField(QStringLiteral("EditCNPJ"));
    // The edit is also the timer's context, so the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, cpf, [cpf] { cpf->setFocus(Qt::OtherFocusReason); });
    return false;
}

// Adds the enter and leave steps of a few edits. It consumes no event itself: whatever it does,
// the event goes on to the base.
bool TFASS_P::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusOut && watched == EditOBS_PLC && PlansEditing() && PLC->Code().isEmpty()
        && !PLC->Name().isEmpty()) {
        // The history edit completes the account like its description does.
        PLC->NameExit();
    } else if (type == QEvent::FocusIn && watched == Field(QStringLiteral("EditMAT"))) {
        Guarded([this] { EditMATEnter(); });
    } else if (type == QEvent::FocusOut && watched == Field(QStringLiteral("EditMAT"))) {
        EditMATExit();
    } else if (type == QEvent::FocusOut && !m_askingCpf && watched == Field(QStringLiteral("EditCNPJ"))) {
        // Switching to another window or opening a pop-up takes the focus without the clerk having
        // left the field, so neither raises the question. A disabled page means there is no edit
        // to ask about.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && P_CAD->isEnabled()) {
            // The question box takes the focus itself and can cause another FocusOut here. The
            // flag keeps that from asking a second time on top of the first.
            m_askingCpf = true;
            EditCNPJExit();
            m_askingCpf = false;
        }
    }
    return MaintenanceForm::eventFilter(watched, event);
}

// --- commands -----------------------------------------------------------------

void TFASS_P::B_ALTERARClick()
{
    MaintenanceForm::B_ALTERARClick();
    // The base may have refused the alteration, for want of permission or of a row. The combo
    // positions are noted only when an edit has really begun.
    if (!InEditMode() || EditKind() != 1)
        return;
    // A withdrawal is pending only for a membership this alteration switches off.
    m_unionIndexAtAlter = ComboField(QStringLiteral("EditASS_SIN"))->currentIndex();
    m_clubIndexAtAlter = ComboField(QStringLiteral("EditASS_CLU"))->currentIndex();
    // A photo chosen before this edit began must not be stored with it.
    AppState().ImportedImagePath.clear();
}

void TFASS_P::B_CANCELARClick()
{
    // Cancelling after an insert makes the member just stored the remembered one. This is done
    // ahead of the base's cancel and only once, as the key is cleared here.
    if (!m_lastInsertedKey.isEmpty()) {
        m_rememberedKey = m_lastInsertedKey;
        m_lastInsertedKey.clear();
    }
    MaintenanceForm::B_CANCELARClick();
}

// Checks the required fields one at a time and stops at the first that is missing, with a message
// and the focus on it. Dates and the CPF are not looked at here; a doubtful CPF has been asked
// about on leaving its field.
bool TFASS_P::Validate()
{
    const auto refuse = [this](const QString &message, QWidget *focus) {
        ShowWarning(message);
        // After the warning, which is modal: focus given earlier would be taken away by the box.
        focusOn(focus);
        return false;
    };
    const auto empty = [this](const char *name) { return FieldValue(QString::fromLatin1(name)).trimmed().isEmpty(); };
    const auto f = [this](const char *name) { return Field(QString::fromLatin1(name)); };
    if (empty("EditNOM"))
        return refuse(Expand(kNoSubjectMessage), f("EditNOM"));
    if (CADGER->Code().isEmpty())
        return refuse(QStringLiteral("Agenciador / Funcionário que indicou não informado! Favor verificar."),
                      CADGER->CodeEdit);
    if (empty("EditECI"))
        return refuse(QStringLiteral("Estado Civil não informado! Favor verificar."), f("EditECI"));
    if (EMP->Code().isEmpty())
        return refuse(QStringLiteral("Empresa não informada! Favor verificar."), EMP->CodeEdit);
    if (empty("EditASS_SIN"))
        return refuse(QStringLiteral("Associado Sindicato não informado ! Favor verificar."), f("EditASS_SIN"));
    if (empty("EditASS_CLU"))
        return refuse(QStringLiteral("Associado Clube não informado ! Favor verificar."), f("EditASS_CLU"));
    if (empty("EditASS_AUT"))
        return refuse(QStringLiteral("Associado Autônomo não informado ! Favor verificar."), f("EditASS_AUT"));
    return true;
}

QString TFASS_P::NewKey()
{
    // The registration number is numbered apart from the key, in the same
    // unit of work, so two stations saving at once never share one. The
    // key's mark first: a database import raising both marks at once takes
    // their rows in that order too, and meets this save in turn.
    const QString key = MaintenanceForm::NewKey();
    // Kept in a member because InsertStatement receives only the key. It takes the place of the
    // number EditMATEnter showed, which another station may have used meanwhile.
    m_newMat = NextKey(QStringLiteral("ASS"), QStringLiteral("MAT"), 5);
    return key;
}

// The single source of columns and values for both statements, so a new column is added once. The
// registration number comes in as an argument because an insert has a fresh one and an alteration
// keeps the one shown. The values are ready for SQL: already quoted, or the word Null.
QList<QPair<QString, QString>> TFASS_P::ColumnValues(const QString &mat) const
{
    const auto v = [this](const char *name) { return SqlQuote(FieldValue(QString::fromLatin1(name))); };
    const auto date = [this](const char *name) { return SqlDate(qobject_cast<QDateEdit *>(Field(QString::fromLatin1(name)))->date()); };
    // The optional dates: a quoted date, or Null when unticked.
    const auto ticked = [](const TickedDateTimeEdit *d) {
        return d->Checked() ? SqlDate(d->Date()) : QStringLiteral("Null");
    };
    // In the order of the table's columns after ID_ASS. InsertStatement uses the values without
    // their names, so moving a line would store it in another column, although the update would
    // still be right.
    return {
        {QStringLiteral("MAT"), SqlQuote(mat)},
        {QStringLiteral("NOM"), v("EditNOM")},
        {QStringLiteral("FAN"), v("EditFAN")},
        {QStringLiteral("DAT_C"), date("EditDAT_C")},
        {QStringLiteral("CNPJ"), v("EditCNPJ")},
        {QStringLiteral("IE"), v("EditIE")},
        {QStringLiteral("IM"), v("EditIM")},
        {QStringLiteral("E_MAIL"), v("EditE_MAIL")},
        {QStringLiteral("DAT_F"), date("EditDAT_F")},
        {QStringLiteral("ECI"), v("EditECI")},
        {QStringLiteral("ID_EMP"), SqlQuote(EMP->Code())},
        {QStringLiteral("DAT_A"), ticked(EditDAT_A)},
        {QStringLiteral("DAT_D"), ticked(EditDAT_D)},
        {QStringLiteral("DAT_N"), ticked(EditDAT_N)},
        {QStringLiteral("PAI"), v("EditPAI")},
        {QStringLiteral("MAE"), v("EditMAE")},
        {QStringLiteral("ID_NAT"), SqlQuote(E_CID->Code())},
        {QStringLiteral("CON"), v("EditCON")},
        {QStringLiteral("DAT_PROF"), ticked(EditDAT_PROF)},
        {QStringLiteral("CEL"), v("EditCEL")},
        {QStringLiteral("TEL"), v("EditTEL")},
        {QStringLiteral("CEP"), v("EditCEP")},
        {QStringLiteral("ID_CID"), SqlQuote(D_CID->Code())},
        {QStringLiteral("BAI"), v("EditBAI")},
        {QStringLiteral("LOGR"), v("EditLOGR")},
        {QStringLiteral("NUM"), v("EditNUM")},
        {QStringLiteral("CMP"), v("EditCMP")},
        {QStringLiteral("OBS"), v("EditOBS")},
        {QStringLiteral("ASS_SIN"), v("EditASS_SIN")},
        {QStringLiteral("ASS_CLU"), v("EditASS_CLU")},
        {QStringLiteral("ASS_AUT"), v("EditASS_AUT")},
        {QStringLiteral("ASS_APO"), v("EditASS_APO")},
        {QStringLiteral("CT"), v("EditCT")},
        {QStringLiteral("ID_PROF"), SqlQuote(PROF->Code())},
        {QStringLiteral("STRETCH"), SqlQuote(P_FOTO->StretchText())},
        {QStringLiteral("DAT_CLU"), ticked(EditDAT_CLU)},
        {QStringLiteral("SEX"), v("EditSEX")},
        {QStringLiteral("DH_U"), SqlQuote(Clock::Now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))},
        {QStringLiteral("USR_U"), v("EditUSR_U")},
        {QStringLiteral("ID_CADGER"), SqlQuote(CADGER->Code())},
        {QStringLiteral("ID_REG"), SqlQuote(REG->Code())},
    };
}

QString TFASS_P::InsertStatement(const QString &key) const
{
    // The key is the table's first column and is missing from ColumnValues, so that an update
    // cannot change it.
    QStringList values = {SqlQuote(key)};
    for (const auto &[column, value] : ColumnValues(m_newMat))
        values << value;
    return QStringLiteral("Insert Into ASS Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString TFASS_P::UpdateStatement(const QString &key) const
{
    QStringList pairs;
    // Here the pairs are written by name, so their order does not matter. The number is read back
    // from the field, which is read-only.
    for (const auto &[column, value] : ColumnValues(FieldValue(QStringLiteral("EditMAT"))))
        pairs << column + QLatin1Char('=') + value;
    return QStringLiteral("Update ASS Set ") + pairs.join(QStringLiteral(", ")) + QStringLiteral(" Where ID_ASS=")
           + SqlQuote(key);
}

void TFASS_P::SaveChildRows(const QString &key, bool)
{
    // The path is cleared when a row is shown, when a new one is begun and when an alteration
    // starts, so by now it names only a photo chosen during this edit. Dependants and plans are
    // not saved here; they have their own buttons.
    SaveRecordImage(QStringLiteral("ASS"), key, AppState().ImportedImagePath);
}

// After an alteration that ended a union or club membership, opens the withdrawal dialog with the
// dates held when the combo was changed. An insert has no earlier membership to end; it only notes
// its key for B_CANCELARClick.
void TFASS_P::Saved(const QString &key, bool inserting)
{
    if (inserting) {
        m_lastInsertedKey = key;
        return;
    }
    QComboBox *sin = ComboField(QStringLiteral("EditASS_SIN"));
    QComboBox *clu = ComboField(QStringLiteral("EditASS_CLU"));
    WithdrawalRequest request;
    // Two conditions: the combo now says no, and it did not when the alteration began. From index
    // 0 to 1 a withdrawal is pending; a member who already stood at 1 is not asked again at each
    // save.
    request.unionPending = sin->currentText() == kMemberNao && sin->currentIndex() != m_unionIndexAtAlter;
    request.clubPending = clu->currentText() == kMemberNao && clu->currentIndex() != m_clubIndexAtAlter;
    if (!request.unionPending && !request.clubPending)
        return;
    request.companyKey = EMP->Code();
    request.memberKey = key;
    request.admissionDate = isoDate(EditDAT_A->Date());
    request.dismissalDate = isoDate(EditDAT_D->Date());
    request.unionDate = m_heldUnionDate;
    request.clubDate = m_heldClubDate;
    m_lastRequest = request;
    {
        // In a block of its own so that the dialog is destroyed before the screen name is set back
        // below; this form's name is then the last one written.
        TFABX dialog(request, this);
        dialog.exec();
    }
    AppState().Tela = kFormName;
}

void TFASS_P::B_EXCLUIRClick()
{
    // This one record stays in the register. The permission is still asked first, so a clerk
    // without it gets the usual refusal and not this message.
    if (ShownKey() == NotAMember) {
        Guarded([this] {
            if (Allowed(QStringLiteral("EXC")))
                ShowWarning(QStringLiteral("Não é possível excluir registro!"));
        });
        return;
    }
    MaintenanceForm::B_EXCLUIRClick();
}

QStringList TFASS_P::DeletionStatements(const QString &key) const
{
    // The rows that hang on the member go first and the member last, so no step leaves a dependant
    // or a photo without an owner. Photos share one table with other registers, hence the
    // condition on TAB as well as on the key.
    return {
        QStringLiteral("Delete From ASS_DEP Where ID_ASS = ") + SqlQuote(key),
        QStringLiteral("Delete From IMG Where (TAB = 'ASS') and (ID_TAB = ") + SqlQuote(key) + QStringLiteral(")"),
        DeleteStatement(key),
    };
}

// Shows the withdrawals recorded for the selected member and, as in Saved, puts the screen name
// back once the dialog is gone. Without a selected row there is nobody to list.
void TFASS_P::B_ABXClick()
{
    if (CurrentKey().isEmpty())
        return;
    {
        TFABX_L list(this);
        list.SetSubject(QStringLiteral("ASS"), CurrentKey());
        list.exec();
    }
    AppState().Tela = kFormName;
}
