/*
 * Runs the maintenance form for the rows of table EMP. Describe gives the base form its columns,
 * search items, fields and delete guards; the constructor adds the establishment radio group,
 * three lookup pairs and the withdrawal button. LoadRow fills the widgets from a row, Validate
 * stamps and checks them, DuplicateFound looks for a clash, and InsertStatement or UpdateStatement
 * turns them back into SQL. The radio group and lookup pairs stand outside the field list, so a
 * change to them has to be made in the load, clear, insert and update code alike.
 */
#include "registers/company_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/form_registry.h"
#include "registers/withdrawal_list_subject.h"
#include "app/picker_launchers.h"
#include "app/report_config_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/cpf_cnpj.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/unit_of_work.h"
#include "common/widgets/combo_colours.h"
#include "common/widgets/city_block.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/postal_code_fill.h"
#include "common/widgets/radio_group.h"
#include "common/report/list_report.h"
#include "common/report/row_source.h"
#include "registers/company_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The position is the radio button's index and the text is what column ESTAB stores, so LoadRow
// and estabText both depend on this order. LoadRow also relies on "Outros" being at index 3.
const QStringList kEstablishments = {QStringLiteral("Único"), QStringLiteral("Principal"), QStringLiteral("Filial"),
                                     QStringLiteral("Outros")};

// The layout under `root` that holds `widget` itself.
QLayout *LayoutHolding(QLayout *root, QWidget *widget)
{
    // An item that holds a widget or a spacer has no sub-layout, so the recursion below passes
    // null here and the search goes on with the next item.
    if (!root)
        return nullptr;
    if (root->indexOf(widget) >= 0)
        return root;
    // indexOf sees direct items, so nested layouts have to be walked one by one. The layout
    // returned is the one in which the widget has a position, which the constructor needs to
    // insert a button next to it.
    for (int i = 0; i < root->count(); ++i)
        if (QLayout *found = LayoutHolding(root->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The company form
// ---------------------------------------------------------------------------

RegisterDescription TFEMP_P::Describe()
{
    // Runs while the constructor's arguments are evaluated, before the base form exists, so
    // nothing here may touch a widget or a member.
    RegisterDescription d;
    d.formName = QStringLiteral("FEMP_P");
    d.formKey = QStringLiteral("FEMP");
    d.caption = QStringLiteral("Manutenção de Empresas");

    d.table = QStringLiteral("EMP");
    d.keyColumn = QStringLiteral("ID_EMP");
    d.keyWidth = 5;
    d.fullRangeTest = true;

    d.gridColumns = {
        {QStringLiteral("Código"), 55, QStringLiteral("ID_EMP")},
        {QStringLiteral("Nome"), 330, kPersonNameCell},
        {QStringLiteral("CNPJ/CPF"), 110, QStringLiteral("CNPJ")},
        {QStringLiteral("Contato"), 140, QStringLiteral("CON")},
        {QStringLiteral("Telefone"), 95, QStringLiteral("TEL"), FieldFormat::phone()},
        {QStringLiteral("Celular"), 95, QStringLiteral("CEL"), FieldFormat::phone()},
    };
    // The date, city and regional columns have statements of their own
    // (ListStatement); the columns here are what the list is ordered by.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_EMP"), QStringLiteral("99999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), {}, 50},
        {QStringLiteral("Apelido"), QStringLiteral("FAN"), {}, 50},
        {QStringLiteral("Data de Cadastro"), QStringLiteral("DAT_C"), QStringLiteral("99/99/9999;1;_"), 0, true},
        {QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ"), {}, 15},
        {QStringLiteral("Telefone"), QStringLiteral("TEL"), {}, 15},
        {QStringLiteral("Cel"), QStringLiteral("CEL"), {}, 15},
        {QStringLiteral("Fax"), QStringLiteral("FAX"), {}, 15},
        {QStringLiteral("Cidade"), QStringLiteral("ID_CID"), {}, 50},
        {QStringLiteral("Regional"), QStringLiteral("ID_REG"), {}, 50},
    };
    d.plainSelect = QStringLiteral("Select * From EMP");
    // The parenthesis stays open here; the condition appended to it has to bring the closing one.
    d.filteredOpening = QStringLiteral("Select * From EMP Where (");

    // ESTAB, ID_CTB, ID_REG, ID_ATI and ID_CID have no entry in this list. Their values live in
    // the radio group and the lookup pairs, which is why the SQL builders quote them directly
    // instead of going through FieldSql.
    for (const QString &name :
         {QStringLiteral("EditTIP"), QStringLiteral("EditNOM"), QStringLiteral("EditFAN"), QStringLiteral("EditDAT_C"),
          QStringLiteral("EditCNPJ"), QStringLiteral("EditIE"), QStringLiteral("EditIM"), QStringLiteral("EditSTATUS"),
          QStringLiteral("EditSITE"), QStringLiteral("EditE_MAIL"), QStringLiteral("EditCON"), QStringLiteral("EditMAIL"),
          QStringLiteral("EditCEL"), QStringLiteral("EditTEL"), QStringLiteral("EditFAX"), QStringLiteral("EditCEP"),
          QStringLiteral("EditBAI"), QStringLiteral("EditLOGR"), QStringLiteral("EditNUM"), QStringLiteral("EditCMP"),
          QStringLiteral("EditDAT_U"), QStringLiteral("EditUSR"), QStringLiteral("EditOBS")})
        d.fields << PersonField(name);
    // PersonField gets nothing but the name, so the two defaults this form needs are set
    // afterwards.
    for (FieldSpec &f : d.fields) {
        if (f.name == QLatin1String("EditTIP"))
            f.defaultValue = QStringLiteral("Jurídica");
        else if (f.name == QLatin1String("EditSTATUS"))
            f.defaultValue = QStringLiteral("Ativo");
    }
    d.firstField = QStringLiteral("EditNOM");

    d.deleteGuards = {
        {QStringLiteral("ABX"), {}},  {QStringLiteral("AGD"), {}},  {QStringLiteral("ASS"), {}},
        {QStringLiteral("CAT"), {}},  {QStringLiteral("CIPA"), {}}, {QStringLiteral("COB_CB"), QStringLiteral("ID_EMPASS_E")},
        {QStringLiteral("CONS"), {}},
    };
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir {TIP} {DES_S} ");

    d.printLogText = QStringLiteral("Imprimido registro");
    d.reportFormName = QStringLiteral("FEMP_I");
    d.reportCaption = QStringLiteral("Relatório de {DES_S}");
    d.reportTitle = QStringLiteral("Listagem de {DES_S}");
    d.reportColumns = TFEMP_I::SummaryColumns();
    return d;
}

namespace {
PersonSearch companySearch()
{
    PersonSearch s;
    s.reportConfigTable = QStringLiteral("EMP");
    // Zero-based positions in the searchItems list of Describe: 3 is "Data de Cadastro", 8 is
    // "Cidade" and 9 is "Regional". Inserting or moving a search item shifts them, so both places
    // have to change together.
    s.dateItem = 3;
    s.cityItem = 8;
    s.regionalItem = 9;
    return s;
}
}

TFEMP_P::TFEMP_P(QWidget *parent)
    : PersonRegisterForm(Describe(), companySearch(), parent)
{
    // P_CAD and the reference layout come from the base constructor, so they exist by now. Using
    // rowCount() as the row puts the group below whatever rows the base has added, across three
    // columns.
    RdgESTB = new TRadioGroup(QStringLiteral(" Estabelecimento "), kEstablishments, 4, P_CAD);
    RdgESTB->setObjectName(QStringLiteral("RdgESTB"));
    ReferenceLayout()->addWidget(RdgESTB, ReferenceLayout()->rowCount(), 0, 1, 3);

    // formKey is captured by value in savedColumn because that callback may run long after this
    // lambda has returned, when a reference would dangle. The saved search column is looked up
    // when the callback runs, not fixed now.
    const auto pair = [this](const QString &table, int width, PickerLauncher launcher, const QString &formKey) {
        LookupPairSettings s;
        s.table = table;
        s.keyWidth = width;
        s.launcher = std::move(launcher);
        s.savedColumn = [formKey] { return SavedSearchColumn(formKey); };
        s.telaName = QStringLiteral("FEMP_P");
        return new LookupPair(s, P_CAD);
    };
    ATI = pair(QStringLiteral("ATI"), 5, &OpenActivitySearch, QStringLiteral("FATI"));
    REG = pair(QStringLiteral("REG"), 3, &OpenRegionalSearch, QStringLiteral("FREG"));
    CTB = pair(QStringLiteral("CTB"), 5, &OpenAccountingFirmSearch, QStringLiteral("FCTB"));
    AddReferenceRow(QStringLiteral("Atividade"), ATI);
    AddReferenceRow(QStringLiteral("Regional"), REG);
    AddReferenceRow(QStringLiteral("Contabilidade"), CTB);

    // The withdrawal list of the company's members opens from here once the
    // members' forms are part of the program.
    B_ABX = new QPushButton(QStringLiteral("Historico de Baixa"), this);
    B_ABX->setObjectName(QStringLiteral("B_ABX"));
    B_ABX->setToolTip(QStringLiteral("Baixas"));
    B_ABX->setAutoDefault(false);
    // The state is read once, here, so TFABX_L has to be registered before this form is created
    // for the button to be usable.
    B_ABX->setEnabled(IsFormRegistered(QStringLiteral("TFABX_L")));
    connect(B_ABX, &QPushButton::clicked, this, [this] { B_ABXClick(); });
    // The button goes right after B_CANCELAR when a box layout holds that one, however deeply
    // nested. Otherwise it goes before the last item of the edit page; with an empty page the
    // index is -1, which Qt takes as the end.
    if (auto *buttons = qobject_cast<QBoxLayout *>(LayoutHolding(layout(), B_CANCELAR)))
        buttons->insertWidget(buttons->indexOf(B_CANCELAR) + 1, B_ABX);
    else
        EditPageLayout()->insertWidget(EditPageLayout()->count() - 1, B_ABX);

    // The signal fires when the index changes, not when the same index is set again, so the first
    // colouring needs the direct call that follows. LoadRow and NewRowDefaults call StatusColour
    // themselves for the same reason.
    connect(ComboField(QStringLiteral("EditSTATUS")), &QComboBox::currentIndexChanged, this, [this] { StatusColour(); });
    StatusColour();
}

void TFEMP_P::StatusColour()
{
    QComboBox *status = ComboField(QStringLiteral("EditSTATUS"));
    // The match is exact: a text other than "Ativo", an empty one included, turns the combo red.
    const bool active = status->currentText() == QLatin1String("Ativo");
    ColourClosedCombo(status, active ? QStringLiteral("#00c000") : QStringLiteral("red"), QStringLiteral("black"));
}

QString TFEMP_P::estabText() const
{
    const int i = RdgESTB->ItemIndex();
    // ItemIndex is negative when no button is chosen, and QStringList::at must not get such an
    // index. Validate refuses that state.
    return i >= 0 ? kEstablishments.at(i) : QString();
}

void TFEMP_P::clearReferences()
{
    // CID has a type of its own derived from LookupPair; without the cast the braced list would
    // mix pointer types and not compile.
    for (LookupPair *p : {CTB, REG, ATI, static_cast<LookupPair *>(CID)})
        p->Clear();
}

void TFEMP_P::LoadRow(const QString &key)
{
    // With an empty key there is no row to read, so the form goes back to its first choices and
    // blank references. The base runs first, which gives the resets after it the last word.
    if (key.isEmpty()) {
        MaintenanceForm::LoadRow(key);
        ComboField(QStringLiteral("EditTIP"))->setCurrentIndex(0);
        RdgESTB->SetItemIndex(0);
        ComboField(QStringLiteral("EditSTATUS"))->setCurrentIndex(0);
        clearReferences();
        EditTIPChange();
        StatusColour();
        return;
    }
    // The columns named here belong to no entry of the field list, so they have to be asked for.
    // STATUS is taken from the same result.
    const QHash<QString, QVariant> row = ReadRow(
        key, {QStringLiteral("ESTAB"), QStringLiteral("ID_CTB"), QStringLiteral("ID_REG"), QStringLiteral("ID_ATI")});
    const int estab = int(kEstablishments.indexOf(row.value(QStringLiteral("ESTAB")).toString()));
    // Index 3 is the catch-all: "Filial" gives 2 and stays 2, while an empty or unknown text gives
    // -1 and shows as "Outros". A later update then stores "Outros".
    RdgESTB->SetItemIndex(estab >= 0 && estab < 3 ? estab : 3);
    // A text other than "Ativo", an empty one included, selects the second item.
    ComboField(QStringLiteral("EditSTATUS"))
        ->setCurrentIndex(row.value(QStringLiteral("STATUS")).toString() == QLatin1String("Ativo") ? 0 : 1);
    StatusColour();
    // A null column arrives as an empty string, since a null QVariant converts to an empty
    // QString.
    ATI->ShowCode(row.value(QStringLiteral("ID_ATI")).toString());
    CTB->ShowCode(row.value(QStringLiteral("ID_CTB")).toString());
    REG->ShowCode(row.value(QStringLiteral("ID_REG")).toString());
}

void TFEMP_P::NewRowDefaults()
{
    // Base first, then the widgets that have no entry in the field list and so no default there.
    // EditTIPChange and StatusColour come last, once the new values are in place.
    MaintenanceForm::NewRowDefaults();
    RdgESTB->SetItemIndex(0);
    clearReferences();
    EditTIPChange();
    StatusColour();
}

bool TFEMP_P::Validate()
{
    // Stamped before the checks, so the two fields change even when a check then refuses the
    // record. Both SQL builders read them back through FieldSql, so a save without Validate would
    // write the former date and user.
    SetFieldValue(QStringLiteral("EditDAT_U"), Clock::Today());
    SetFieldValue(QStringLiteral("EditUSR"), AppState().CurrentUserNick);

    // Returns false so that a check can warn, move the focus and leave in a single statement. The
    // page is switched before the focus is set, because a widget on a hidden tab page cannot take
    // it at once. A disabled widget gets the message without the focus.
    const auto refuse = [this](const QString &message, QWidget *focus) {
        ShowWarning(message);
        if (focus && focus->isEnabled()) {
            PC_CAD->setCurrentWidget(TS_CAD);
            focus->setFocus(Qt::OtherFocusReason);
        }
        return false;
    };
    if (ComboField(QStringLiteral("EditTIP"))->currentIndex() < 0)
        return refuse(QStringLiteral("Campo \"Tipo(Física/Juridica)\" em branco! Favor verificar."),
                      Field(QStringLiteral("EditTIP")));
    // Trimming makes a name of blanks count as empty; the field itself is not changed. The checks
    // stop at the first failure, so the user sees one message at a time.
    if (FieldValue(QStringLiteral("EditNOM")).trimmed().isEmpty())
        return refuse(Expand(kNoSubjectMessage), Field(QStringLiteral("EditNOM")));
    if (RdgESTB->ItemIndex() < 0)
        return refuse(QStringLiteral("\"Tipo de Estabelecimento\" em branco ! Favor verificar."), RdgESTB);
    if (ATI->Code().isEmpty())
        return refuse(QStringLiteral("Nenhuma Atividade informada ! Favor verificar."), ATI->CodeEdit);
    // City and activity are required, while the accounting firm and the regional are not tested
    // and pass this method empty.
    if (CID->Code().isEmpty())
        return refuse(QStringLiteral("Nenhuma CIDADE informada! Favor verificar."), CID->CodeEdit);
    if (ComboField(QStringLiteral("EditSTATUS"))->currentIndex() < 0)
        return refuse(QStringLiteral("Campo \"Status\" em branco ! Favor verificar."),
                      Field(QStringLiteral("EditSTATUS")));
    return true;
}

bool TFEMP_P::DuplicateFound(bool inserting, const QString &key)
{
    const QString name = FieldValue(QStringLiteral("EditNOM"));
    QString sql;
    // For a new row a clash means the same name together with the same document; for an existing
    // row it means the same name under another key. Without the ID_EMP condition an edited company
    // would find itself and be refused with its name unchanged.
    if (inserting)
        sql = QStringLiteral("Select * From EMP Where (NOM = ") + SqlQuote(name) + QStringLiteral(") and (CNPJ=")
              + SqlQuote(FieldValue(QStringLiteral("EditCNPJ"))) + QStringLiteral(")");
    else
        sql = QStringLiteral("Select * From EMP where (NOM = ") + SqlQuote(name)
              + QStringLiteral(") and (ID_EMP <> ") + SqlQuote(key) + QStringLiteral(")");
    const QString found = DuplicateKey(sql, QStringLiteral("ID_EMP"));
    if (found.isEmpty())
        return false;
    ShowWarning(Expand(kAlreadyRegisteredMessage, found));
    FocusField(QStringLiteral("EditNOM"));
    return true;
}

QString TFEMP_P::InsertStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return FieldSql(QString::fromLatin1(field)); };
    // The statement names no columns, so these 29 values must stand in the column order of table
    // EMP; a column added to the table needs a value at the same place. The fifth value is today's
    // date rather than a form field, and UpdateStatement does not set DAT_C, so an edit leaves the
    // registration date alone.
    const QStringList values = {
        SqlQuote(key),         v("EditTIP"),          v("EditNOM"),          v("EditFAN"),
        SqlDate(Clock::Today()), v("EditCNPJ"),       v("EditIE"),           v("EditIM"),
        SqlQuote(estabText()), SqlQuote(CTB->Code()), SqlQuote(REG->Code()), SqlQuote(ATI->Code()),
        v("EditSITE"),         v("EditE_MAIL"),       v("EditCON"),          v("EditMAIL"),
        v("EditCEL"),          v("EditTEL"),          v("EditFAX"),          v("EditCEP"),
        SqlQuote(CID->Code()), v("EditBAI"),          v("EditLOGR"),         v("EditNUM"),
        v("EditCMP"),          v("EditOBS"),          v("EditDAT_U"),        v("EditUSR"),
        v("EditSTATUS"),
    };
    return QStringLiteral("Insert Into EMP Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString TFEMP_P::UpdateStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return FieldSql(QString::fromLatin1(field)); };
    // Columns are named here, so their order is free, unlike in the insert. The closing condition
    // on ID_EMP keeps the change to the edited company.
    return QStringLiteral("Update EMP Set NOM=") + v("EditNOM") + QStringLiteral(", TIP=") + v("EditTIP")
           + QStringLiteral(", FAN=") + v("EditFAN") + QStringLiteral(", CNPJ=") + v("EditCNPJ")
           + QStringLiteral(", IE=") + v("EditIE") + QStringLiteral(", IM=") + v("EditIM") + QStringLiteral(", ESTAB=")
           + SqlQuote(estabText()) + QStringLiteral(", ID_CTB=") + SqlQuote(CTB->Code()) + QStringLiteral(", ID_REG=")
           + SqlQuote(REG->Code()) + QStringLiteral(", ID_ATI=") + SqlQuote(ATI->Code()) + QStringLiteral(", SITE=")
           + v("EditSITE") + QStringLiteral(", E_MAIL=") + v("EditE_MAIL") + QStringLiteral(", CON=") + v("EditCON")
           + QStringLiteral(", MAIL=") + v("EditMAIL") + QStringLiteral(", CEL=") + v("EditCEL")
           + QStringLiteral(", TEL=") + v("EditTEL") + QStringLiteral(", FAX=") + v("EditFAX")
           + QStringLiteral(", CEP=") + v("EditCEP") + QStringLiteral(", ID_CID=") + SqlQuote(CID->Code())
           + QStringLiteral(", BAI=") + v("EditBAI") + QStringLiteral(", LOGR=") + v("EditLOGR")
           + QStringLiteral(", NUM=") + v("EditNUM") + QStringLiteral(", CMP=") + v("EditCMP")
           + QStringLiteral(", OBS=") + v("EditOBS") + QStringLiteral(", DAT_U=") + v("EditDAT_U")
           + QStringLiteral(", USR=") + v("EditUSR") + QStringLiteral(", STATUS=") + v("EditSTATUS")
           + QStringLiteral(" Where ID_EMP=") + SqlQuote(key);
}

void TFEMP_P::B_ABXClick()
{
    // Without a current company there is no key to list withdrawals for, and Tela stays as it is.
    if (CurrentKey().isEmpty())
        return;
    if (const FormFactory factory = FindForm(QStringLiteral("TFABX_L"))) {
        // The dialog gets this form as parent argument but belongs to the unique_ptr. It is
        // destroyed at the end of the block, and a destroyed QObject leaves its parent's child
        // list, so it is not deleted twice.
        std::unique_ptr<QDialog> list(factory(this));
        // The list shows the withdrawals of this company's members.
        if (auto *subject = dynamic_cast<WithdrawalListSubject *>(list.get())) {
            // The subject has to be set before exec, which blocks until the list closes. A dialog
            // that is not a WithdrawalListSubject is dropped unshown, since it could not be told
            // which company to list.
            subject->SetSubject(QStringLiteral("EMP"), CurrentKey());
            list->exec();
        }
    }
    // Runs after exec has returned, so a value the list may have put in Tela is replaced with this
    // form's.
    AppState().Tela = QStringLiteral("FEMP_P");
}
