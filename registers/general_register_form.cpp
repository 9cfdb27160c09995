/*
 * Maintains the CADGER table: the list, plain fields and messages come from a RegisterDescription,
 * while the person kind, reference boxes, birth date and two address blocks are added here by
 * hand. LoadRow fills the widgets from a stored row and ColumnValues turns them back into SQL
 * values, from which both the insert and the update are built. The address code is written once
 * and serves two sets of columns through the prefixes E_ and C_. EditTIPClick keeps labels and
 * number mask in step with the person kind and has to run whenever the kind is set.
 */
#include "registers/general_register_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/cpf_cnpj.h"
#include "common/sql.h"
#include "common/stored_text.h"
#include "common/text_utils.h"
#include "common/widgets/city_block.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/message_service.h"
#include "common/widgets/postal_code_fill.h"
#include "registers/general_register_report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kFormName = QStringLiteral("FCADGER_P");
const QString kExtensionMask = QStringLiteral("9999;0;_");
const QString kGeneralRegisterPostalCodeMask = QStringLiteral("!99999-999;0;_");

// A focus change that is no exit of the field: a picker, a message box or a
// popup came to the front.
bool LeavesTheWindow(const QEvent *event)
{
    // The cast holds only for focus events, so a caller has to check the event type first, as
    // eventFilter does.
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

// ---------------------------------------------------------------------------
// Address block
// ---------------------------------------------------------------------------

const QStringList &AddressBlock::Columns()
{
    // The order matters twice. The first twelve names match the edits arrays in Value, SetValue
    // and Clear position by position, and the whole list sets the order of the address values in
    // InsertStatement, which names no columns. ID_CID stands last because it has no line edit and
    // would otherwise shift the positions after it.
    static const QStringList columns = {
        QStringLiteral("CON"), QStringLiteral("CEL"), QStringLiteral("TEL"), QStringLiteral("TEL_R"),
        QStringLiteral("FAX"), QStringLiteral("FAX_R"), QStringLiteral("MAIL"), QStringLiteral("CEP"),
        QStringLiteral("LGR"), QStringLiteral("NUM"), QStringLiteral("CMP"), QStringLiteral("BAI"),
        QStringLiteral("ID_CID"),
    };
    return columns;
}

QString AddressBlock::Value(const QString &column) const
{
    if (column == QLatin1String("ID_CID"))
        return CID->Code();
    // The position in Columns() picks the edit: CEP is at index 7, and so is the CEP edit here. An
    // unknown column gives index -1 and an empty text.
    const QLineEdit *edits[] = {CON, CEL, TEL, TEL_R, FAX, FAX_R, MAIL, CEP, LGR, NUM, CMP, BAI};
    const qsizetype i = Columns().indexOf(column);
    return i >= 0 && i < qsizetype(std::size(edits)) ? MaskedText(edits[i]) : QString();
}

void AddressBlock::SetValue(const QString &column, const QString &value)
{
    if (column == QLatin1String("ID_CID")) {
        // Sets the code only. EditC_CONKeyPress therefore copies name and state itself, and
        // LoadRow goes through ShowCode instead of this branch.
        CID->SetCodeQuietly(value);
        return;
    }
    QLineEdit *edits[] = {CON, CEL, TEL, TEL_R, FAX, FAX_R, MAIL, CEP, LGR, NUM, CMP, BAI};
    const qsizetype i = Columns().indexOf(column);
    if (i >= 0 && i < qsizetype(std::size(edits)))
        SetMaskedText(edits[i], value);
}

void AddressBlock::Clear()
{
    for (QLineEdit *e : {CON, CEL, TEL, TEL_R, FAX, FAX_R, MAIL, CEP, LGR, NUM, CMP, BAI})
        e->clear();
    CID->Clear();
}

// ---------------------------------------------------------------------------
// The register
// ---------------------------------------------------------------------------

RegisterDescription TFCADGER_P::Describe()
{
    RegisterDescription d;
    d.formName = kFormName;
    d.formKey = QStringLiteral("FCADGER");
    d.caption = QStringLiteral("Manutenção de Cadastro Geral");

    d.table = QStringLiteral("CADGER");
    d.keyColumn = QStringLiteral("ID_CADGER");
    d.keyWidth = 6;

    d.gridColumns = {
        {QStringLiteral("Código"), 52, QStringLiteral("ID_CADGER")},
        {QStringLiteral("Razão Social / Nome"), 267, QStringLiteral("NOM")},
        {QStringLiteral("Cadastro"), 66, QStringLiteral("DAT"), FieldFormat::date()},
        {QStringLiteral("Contato"), 108, QStringLiteral("E_CON")},
        {QStringLiteral("Celular"), 76, QStringLiteral("E_CEL"), FieldFormat::phone()},
        {QStringLiteral("Telefone"), 76, QStringLiteral("E_TEL"), FieldFormat::phone()},
    };
    // The last value of the Cadastro item marks it as a date; ListStatement tests it as item.date
    // and converts the typed text before searching.
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_CADGER"), QStringLiteral("999999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), {}, 100},
        {QStringLiteral("Apelido"), QStringLiteral("FAN"), {}, 50},
        {QStringLiteral("Cadastro"), QStringLiteral("DAT"), QStringLiteral("!99/99/9999;1;_"), 0, true},
        {QStringLiteral("Contato"), QStringLiteral("E_CON"), {}, 40},
        {QStringLiteral("Telefone"), QStringLiteral("E_TEL"), PhoneEditMask},
    };
    // The form spells its own list statement (ListStatement); these keep
    // the template's a valid one.
    d.plainSelect = QStringLiteral("Select * From CADGER");
    // Stops right after the table qualifier, inside an open parenthesis, so the text appended has
    // to begin with a bare column name.
    d.filteredOpening = QStringLiteral("Select * FROM CADGER Where (CADGER.");

    FieldSpec dat = MakeField("EditDAT", "DAT", QStringLiteral("Data Cadastro"), FieldKind::Date, 0, 0);
    FieldSpec tip = MakeField("EditTIP", "TIP", QStringLiteral("Tipo"), FieldKind::Combo, 0, 1);
    // LoadRow selects the kind by position, 0 for PersonKindFisica and 1 for PersonKindJuridica,
    // so this order cannot change without changing LoadRow too.
    tip.items = {PersonKindFisica, PersonKindJuridica};
    tip.store = ComboStore::Text;
    tip.defaultValue = PersonKindJuridica;
    FieldSpec nom = MakeField("EditNOM", "NOM", QStringLiteral("Nome / Razão Social"), FieldKind::Text, 1, 0, 4);
    nom.maxLength = 60;
    FieldSpec fan = MakeField("EditFAN", "FAN", QStringLiteral("Apelido / Nome Fantasia"), FieldKind::Text, 2, 0, 2);
    fan.maxLength = 40;
    // No mask is given here because it depends on the person kind; EditTIPClick applies the CPF or
    // CNPJ mask, or none.
    FieldSpec cnpj = MakeField("EditCNPJ", "CNPJ", QStringLiteral("CPF / CNPJ"), FieldKind::Masked, 2, 2, 2);
    cnpj.upperCase = false;
    cnpj.width = 170;
    FieldSpec ie = MakeField("EditIE", "IE", QStringLiteral("CI / IE"), FieldKind::Text, 3, 0);
    ie.maxLength = 20;
    FieldSpec im = MakeField("EditIM", "IM", QStringLiteral("CT / IM"), FieldKind::Text, 3, 1);
    im.maxLength = 20;
    FieldSpec iss = MakeField("EditISS", "ISS", QStringLiteral("% de ISS"), FieldKind::Amount, 3, 2);
    iss.digits = 2;
    iss.minimum = QStringLiteral("0");
    iss.maximum = QStringLiteral("100");
    iss.defaultValue = QStringLiteral("0,00");
    iss.width = 80;
    FieldSpec issR = MakeField("EditISS_R", "ISS_R", QStringLiteral("Retenção"), FieldKind::Combo, 3, 3);
    issR.items = {QStringLiteral("Sim"), QStringLiteral("Não")};
    issR.store = ComboStore::Text;
    issR.defaultValue = QStringLiteral("Não");
    FieldSpec obs = MakeField("EditOBS", "OBS", QStringLiteral("Observações"), FieldKind::Memo, 4, 0, 2);
    obs.width = 320;
    FieldSpec site = MakeField("EditSITE", "SITE", QStringLiteral("Site"), FieldKind::Text, 4, 2, 2);
    site.maxLength = 100;
    site.upperCase = false;
    site.width = 260;
    d.fields = {dat, tip, nom, fan, cnpj, ie, im, iss, issR, obs, site};
    d.firstField = QStringLiteral("EditTIP");

    // One name may be registered only once, whatever its CPF or CNPJ: NOM is the sole column
    // compared.
    DuplicateCheck sameName;
    sameName.columns = {QStringLiteral("NOM")};
    sameName.message = QStringLiteral("Cadastro já informado com o Código [ '{KEY}' ]! Favor verificar.");
    sameName.focusField = QStringLiteral("EditNOM");
    d.duplicates = {sameName};

    d.deleteGuards = {
        {QStringLiteral("ASS"), {}}, {QStringLiteral("CADGER_AGD"), {}},
        {QStringLiteral("CONFIX"), {}}, {QStringLiteral("LAN"), {}},
    };
    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Cadastro ");
    d.printLogText = QStringLiteral("Imprimido registro");
    // Every refusal row of this form carries the alteration's code, whatever was refused.
    d.insertRefusedOperation = LogOperation::Alter;
    d.deleteRefusedOperation = LogOperation::Alter;
    d.printRefusedOperation = LogOperation::Alter;

    d.reportFormName = QString::fromLatin1(TFCADGER_I::Name);
    d.reportCaption = QStringLiteral("Relatório de Cadastros");
    d.reportTitle = QStringLiteral("Listagem de Cadastros");
    d.reportColumns = TFCADGER_I::Columns();

    // Cancelar is reached with its button or Alt+R only.
    d.cancelShortcut = false;
    return d;
}

TFCADGER_P::TFCADGER_P(QWidget *parent)
    : MaintenanceForm(Describe(), parent)
{
    // Has to come before EditTIPClick, which writes through the label pointers that are set in
    // here.
    buildEditPage();

    QComboBox *tip = ComboField(QStringLiteral("EditTIP"));
    // The change signal covers kinds set by code as well as by the user. The activated signal
    // below adds the case where the user picks the kind already shown, which sends no change; when
    // both arrive, the second run just repeats the same settings.
    connect(tip, &QComboBox::currentIndexChanged, this, [this] { EditTIPClick(); });
    connect(tip, &QComboBox::activated, this, [this] { EditTIPClick(); });
    // Selecting a row on the list leaves the edit page empty; turning to the
    // edit page shows the row.
    connect(PC_CAD, &QTabWidget::currentChanged, this, [this] {
        // The edit mode test keeps a change of page from loading the row again over values being
        // typed.
        if (PC_CAD->currentWidget() == TS_CAD && !InEditMode())
            G_LISTAClick();
    });
    EditTIPClick();
    resize(1080, 760);
}

void TFCADGER_P::buildEditPage()
{
    // The template's labels, under the names the person kind rewrites.
    auto rename = [this](const char *field, const char *name) {
        // The template names a label after its field, so EditNOM is found as Label_EditNOM and
        // becomes LabelNOM. After that the old name finds nothing. EditTIPClick uses the five
        // labels without a null check, so their fields have to stay in Describe().
        auto *label = P_CAD->findChild<QLabel *>(QStringLiteral("Label_") + QString::fromLatin1(field));
        if (label)
            label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    LabelNOM = rename("EditNOM", "LabelNOM");
    LabelFAN = rename("EditFAN", "LabelFAN");
    LabelCNPJ = rename("EditCNPJ", "LabelCNPJ");
    LabelIE = rename("EditIE", "LabelIE");
    LabelIM = rename("EditIM", "LabelIM");
    SetLowerCase(LineField(QStringLiteral("EditSITE")));
    if (auto *obs = qobject_cast<QPlainTextEdit *>(Field(QStringLiteral("EditOBS"))))
        obs->setMaximumHeight(70);

    auto *middle = new QHBoxLayout;
    GB_REF = new QGroupBox(QStringLiteral(" Cadastro Referente a "), P_CAD);
    GB_REF->setObjectName(QStringLiteral("GB_REF"));
    auto *refs = new QHBoxLayout(GB_REF);
    auto box = [this, refs](const char *name, const QString &caption) {
        auto *b = new QCheckBox(caption, GB_REF);
        b->setObjectName(QString::fromLatin1(name));
        refs->addWidget(b);
        return b;
    };
    // The order of creation is only the order on screen. The number each box has in the database
    // comes from the arrays in REF, LoadRow and FormShow, which all list the boxes in this same
    // sequence.
    CB_CLI = box("CB_CLI", QStringLiteral("Cliente"));
    CB_FRN = box("CB_FRN", QStringLiteral("Fornecedor"));
    CB_PAR = box("CB_PAR", QStringLiteral("Parceiro"));
    CB_FUN = box("CB_FUN", QStringLiteral("Funcionário"));
    CB_OUT = box("CB_OUT", QStringLiteral("Outros"));
    middle->addWidget(GB_REF);
    EditDAT_N = new TickedDateTimeEdit(TickedDateTimeEdit::Kind::Date, QStringLiteral("EditDAT_N"),
                                       QStringLiteral("Data Nascimento"), P_CAD);
    middle->addWidget(EditDAT_N);
    middle->addStretch(1);

    auto *addresses = new QHBoxLayout;
    // The prefix has to be set before the block is built, since the object names are made from it.
    // The same text later forms the column names: E_ with FAX gives the widget EditE_FAX and the
    // column E_FAX.
    E.prefix = QStringLiteral("E_");
    C.prefix = QStringLiteral("C_");
    buildAddressBlock(E, QStringLiteral("  Endereço de Entrega / Correspondência  "));
    buildAddressBlock(C, QStringLiteral("  Endereço de Cobrança  "));
    addresses->addWidget(E.Box);
    addresses->addWidget(C.Box);

    QVBoxLayout *page = EditPageLayout();
    // Inserting at count - 1 places the row just before the last item of the page. As the count
    // has grown by one for the second call, the addresses land below this row and still above that
    // last item.
    page->insertLayout(page->count() - 1, middle);
    page->insertLayout(page->count() - 1, addresses);
}

void TFCADGER_P::buildAddressBlock(AddressBlock &block, const QString &title)
{
    const QString p = block.prefix;
    block.Box = new QGroupBox(title, P_CAD);
    block.Box->setObjectName(QStringLiteral("GB_") + p + QStringLiteral("END"));
    auto *grid = new QGridLayout(block.Box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);

    // A field with a mask takes its length from the mask and ignores maxLength, which is why the
    // masked fields below pass 0.
    auto edit = [&](const QString &column, int maxLength, const QString &mask, bool upper) {
        auto *e = new QLineEdit(block.Box);
        e->setObjectName(QStringLiteral("Edit") + p + column);
        if (!mask.isEmpty())
            ApplyEditMask(e, mask);
        else
            e->setMaxLength(maxLength);
        if (upper)
            SetUpperCase(e);
        return e;
    };
    // Each logical row uses two grid rows, the label above and its widget below. The city block at
    // row 5, for example, has its label in grid row 10 and itself in row 11, across all six
    // columns.
    auto place = [&](QWidget *w, const QString &label, int row, int col, int span = 1) {
        auto *l = new QLabel(label, block.Box);
        l->setBuddy(w);
        grid->addWidget(l, row * 2, col, 1, span);
        grid->addWidget(w, row * 2 + 1, col, 1, span);
    };

    block.CON = edit(QStringLiteral("CON"), 40, {}, true);
    block.CEL = edit(QStringLiteral("CEL"), 0, PhoneEditMask, false);
    block.TEL = edit(QStringLiteral("TEL"), 0, PhoneEditMask, false);
    block.TEL_R = edit(QStringLiteral("TEL_R"), 0, kExtensionMask, false);
    block.FAX = edit(QStringLiteral("FAX"), 0, PhoneEditMask, false);
    block.FAX_R = edit(QStringLiteral("FAX_R"), 0, kExtensionMask, false);
    block.MAIL = edit(QStringLiteral("MAIL"), 100, {}, false);
    SetLowerCase(block.MAIL);
    block.CEP = edit(QStringLiteral("CEP"), 0, kGeneralRegisterPostalCodeMask, false);
    block.LGR = edit(QStringLiteral("LGR"), 60, {}, true);
    block.NUM = edit(QStringLiteral("NUM"), 20, {}, true);
    block.CMP = edit(QStringLiteral("CMP"), 20, {}, true);
    block.BAI = edit(QStringLiteral("BAI"), 40, {}, true);

    block.SB_CEP = new QToolButton(block.Box);
    block.SB_CEP->setObjectName(QStringLiteral("SB_") + p + QStringLiteral("CEP"));
    block.SB_CEP->setText(QStringLiteral("..."));
    block.SB_CEP->setToolTip(QStringLiteral("Localizar CEP"));
    // Clicking the button leaves the focus where it is, so the click alone does not count as
    // leaving the field being typed in.
    block.SB_CEP->setFocusPolicy(Qt::NoFocus);
    // The edit and its button share one container, so that place() can treat them as a single cell
    // under one label.
    auto *cep = new QWidget(block.Box);
    auto *cepRow = new QHBoxLayout(cep);
    cepRow->setContentsMargins(0, 0, 0, 0);
    cepRow->setSpacing(2);
    cepRow->addWidget(block.CEP);
    cepRow->addWidget(block.SB_CEP);

    CityBlockSettings city = CityBlockSettings::Named(p);
    city.launcher = [](const QString &text, int column) { return OpenCitySearch(text, column); };
    city.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FCID")); };
    // This form has no handler on the change of a city code: emptying the
    // code leaves the name and state, and the name stays read-only while a
    // code is present.
    city.clearNameWithCode = false;
    city.nameReadOnlyWhileCoded = true;
    city.telaName = kFormName;
    block.CID = new CityBlock(city, block.Box);

    // Takes the postal code, city, district, street and button widgets as arguments, so it has to
    // be created after all five of them.
    block.Fill = new PostalCodeFill(block.CEP, block.CID, block.BAI, block.LGR, block.SB_CEP, this);
    block.Fill->TelaName = kFormName;
    block.Fill->PostalCodeSearch = [this] { return OpenPostalCodeSearch(this); };

    place(block.CON, QStringLiteral("Pessoa de Contato"), 0, 0, 3);
    place(block.MAIL, QStringLiteral("e-mail"), 0, 3, 3);
    place(block.CEL, QStringLiteral("Celular"), 1, 0, 2);
    place(block.TEL, QStringLiteral("Telefone"), 1, 2, 2);
    place(block.TEL_R, QStringLiteral("Ramal"), 1, 4);
    place(block.FAX, QStringLiteral("Fax"), 2, 0, 2);
    place(block.FAX_R, QStringLiteral("Ramal"), 2, 2);
    place(cep, QStringLiteral("CEP"), 2, 3, 3);
    place(block.LGR, QStringLiteral("Logradouro"), 3, 0, 6);
    place(block.NUM, QStringLiteral("Número"), 4, 0, 2);
    place(block.CMP, QStringLiteral("Complemento"), 4, 2, 2);
    place(block.BAI, QStringLiteral("Bairro"), 4, 4, 2);
    place(block.CID, QStringLiteral("Dados da Cidade (Código / Nome)"), 5, 0, 6);
}

void TFCADGER_P::Focus(QWidget *w)
{
    // The page is turned first so that the widget is visible when it gets the focus. A null or
    // disabled widget does nothing at all, and the current page stays.
    if (w && w->isEnabled()) {
        PC_CAD->setCurrentWidget(TS_CAD);
        w->setFocus(Qt::OtherFocusReason);
    }
}

// --- values ---------------------------------------------------------------

QString TFCADGER_P::REF() const
{
    // Each ticked box adds its number, 1 to 5 in the order of the array: CB_CLI and CB_PAR ticked
    // give "13". With no box ticked the text is empty, which Validate refuses. Stored rows depend
    // on these numbers, so a box must keep its place.
    QString ref;
    const QCheckBox *boxes[] = {CB_CLI, CB_FRN, CB_PAR, CB_FUN, CB_OUT};
    for (int i = 0; i < 5; ++i)
        if (boxes[i]->isChecked())
            ref += QString::number(i + 1);
    return ref;
}

QString TFCADGER_P::MESDIA() const
{
    // Month and day of the birth date as four digits, month first: 7 March gives "0307", so the
    // texts sort in calendar order whatever the year. Without a ticked birth date the result is
    // empty, in step with the Null stored in DAT_N.
    if (!EditDAT_N->Checked())
        return {};
    const QDate d = EditDAT_N->Date();
    return PadZeros(2, QString::number(d.month())) + PadZeros(2, QString::number(d.day()));
}

QList<QPair<QString, QString>> TFCADGER_P::ColumnValues() const
{
    // Returns every column except the key, each value already written as an SQL literal, so the
    // callers add no quotes. The order is that of the table's columns, because InsertStatement
    // relies on position alone; a new column has to be added here at the place it has in CADGER.
    auto text = [this](const char *field) { return SqlQuote(FieldValue(QString::fromLatin1(field))); };
    auto combo = [this](const char *field) {
        const QComboBox *c = ComboField(QString::fromLatin1(field));
        return SqlQuote(c->currentIndex() < 0 ? QString() : c->currentText());
    };
    const auto *dat = qobject_cast<const QDateEdit *>(Field(QStringLiteral("EditDAT")));
    QList<QPair<QString, QString>> v = {
        {QStringLiteral("REF"), SqlQuote(REF())},
        {QStringLiteral("TIP"), combo("EditTIP")},
        {QStringLiteral("NOM"), text("EditNOM")},
        {QStringLiteral("FAN"), text("EditFAN")},
        {QStringLiteral("DAT"), SqlDate(dat->date())},
        {QStringLiteral("CNPJ"), SqlQuote(MaskedText(LineField(QStringLiteral("EditCNPJ"))))},
        {QStringLiteral("IE"), text("EditIE")},
        {QStringLiteral("IM"), text("EditIM")},
        {QStringLiteral("ISS"), SqlQuote(AmountField(QStringLiteral("EditISS"))->SqlText())},
        {QStringLiteral("ISS_R"), combo("EditISS_R")},
        {QStringLiteral("SITE"), text("EditSITE")},
        // The only bare value: a quoted date, or Null when no birth date is ticked.
        {QStringLiteral("DAT_N"), EditDAT_N->Checked() ? SqlDate(EditDAT_N->Date()) : QStringLiteral("Null")},
        {QStringLiteral("MESDIA"), SqlQuote(MESDIA())},
    };
    // All thirteen E_ columns come first, then the thirteen C_ columns, and OBS closes the row.
    for (const AddressBlock *b : {&E, &C})
        for (const QString &column : AddressBlock::Columns())
            v.append({b->prefix + column, SqlQuote(b->Value(column))});
    v.append({QStringLiteral("OBS"), text("EditOBS")});
    return v;
}

QString TFCADGER_P::InsertStatement(const QString &key) const
{
    // No column names are sent, so the values must match the table in number and order: the key,
    // 13 general values, 26 address values and OBS make 41. A column added to CADGER without a
    // value here makes the statement fail.
    QStringList values = {SqlQuote(key)};
    for (const auto &[column, value] : ColumnValues())
        values << value;
    return QStringLiteral("Insert Into CADGER Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString TFCADGER_P::UpdateStatement(const QString &key) const
{
    // The pairs name their columns, so order plays no part here. The key is not among them and
    // appears only in the condition, so an alteration cannot change a row's code.
    QStringList pairs;
    for (const auto &[column, value] : ColumnValues())
        pairs << column + QLatin1Char('=') + value;
    return QStringLiteral("Update CADGER Set ") + pairs.join(QStringLiteral(", ")) + QStringLiteral(" Where ID_CADGER=")
           + SqlQuote(key);
}

// --- search -----------------------------------------------------------------

QString TFCADGER_P::RegistrationDateForSearch(const QString &typed)
{
    // A full date such as 05/03/2024 has ten characters; any other length after trimming gives an
    // empty text. Ten characters that form no date end the same way, since an invalid QDate turns
    // into an empty string.
    const QString text = typed.trimmed();
    if (text.size() != 10)
        return {};
    return DateFromText(text).toString(QStringLiteral("yyyy-MM-dd"));
}

QString TFCADGER_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    // The registration date is searched as the template searches a date,
    // except that a day typed in full that is no date is refused.
    const QString text = item.date ? RegistrationDateForSearch(typedText) : typedText;
    // An empty text lists the whole table ordered by the searched column. An incomplete or
    // impossible date arrives here as empty too, so it shows every row rather than none.
    if (text.isEmpty())
        return QStringLiteral("Select * From CADGER\nOrder By ") + item.column;
    // No quotes are added around the pattern, so SearchPattern has to return a complete literal.
    return QStringLiteral("Select * FROM CADGER Where CADGER.") + item.column + QStringLiteral(" LIKE ")
           + SearchPattern(text, anywhere) + QStringLiteral("\nOrder By CADGER.") + item.column;
}

// --- showing ----------------------------------------------------------------

void TFCADGER_P::FormShow()
{
    m_rememberedKey.clear();
    Guarded([this] {
        // The parameters query is shared, so it is opened only when it is not open yet, and it is
        // left open.
        if (!FDados->QPAR.Active())
            FDados->OpenParameters();
        // CG1 to CG5 of the parameters row use the same numbers as REF(): CG3 holding "1" enables
        // CB_PAR, and any other value, empty included, disables it. Only the enabling changes. A
        // disabled box can still be ticked by LoadRow or ShowNewRowValues, and REF() still counts
        // it.
        QCheckBox *boxes[] = {CB_CLI, CB_FRN, CB_PAR, CB_FUN, CB_OUT};
        for (int i = 0; i < 5; ++i)
            boxes[i]->setEnabled(FDados->QPAR.Text(QStringLiteral("CG%1").arg(i + 1)).trimmed()
                                 == QLatin1String("1"));
    });
    MaintenanceForm::FormShow();
}

void TFCADGER_P::EditTIPClick()
{
    // Sets the captions and the number mask for the selected person kind. It runs from the combo's
    // signals and directly from the constructor, LoadRow and ShowNewRowValues, so it has to give
    // the same result however often it is called.
    const QComboBox *tip = ComboField(QStringLiteral("EditTIP"));
    const QString kind = tip->currentIndex() < 0 ? QString() : tip->currentText();
    QLineEdit *cnpj = LineField(QStringLiteral("EditCNPJ"));
    // Read while the old mask is still on, because the new mask would reshape the text; it goes
    // back in at the end, under the new one.
    const QString document = MaskedText(cnpj);
    if (kind == PersonKindFisica) {
        LabelNOM->setText(QStringLiteral("Nome"));
        LabelFAN->setText(QStringLiteral("Apelido"));
        LabelCNPJ->setText(QStringLiteral("C.P.F."));
        LabelIE->setText(QStringLiteral("Cart. Identidade"));
        LabelIM->setText(QStringLiteral("Cart. Trabalho"));
        ApplyEditMask(cnpj, CpfEditMask);
    } else if (kind == PersonKindJuridica) {
        LabelNOM->setText(QStringLiteral("Razão Social"));
        LabelFAN->setText(QStringLiteral("Nome Fantasia"));
        LabelCNPJ->setText(QStringLiteral("C.N.P.J."));
        LabelIE->setText(QStringLiteral("Insc. Estadual"));
        LabelIM->setText(QStringLiteral("Insc. Municipal"));
        ApplyEditMask(cnpj, CnpjEditMask);
    } else {
        // With no kind selected the captions name both meanings and the number has no mask, so a
        // plain limit of 20 characters takes its place.
        LabelNOM->setText(QStringLiteral("Nome / Razão Social"));
        LabelFAN->setText(QStringLiteral("Apelido / Nome Fantasia"));
        LabelCNPJ->setText(QStringLiteral("CPF / CNPJ"));
        LabelIE->setText(QStringLiteral("CI / IE"));
        LabelIM->setText(QStringLiteral("CT / IM"));
        ApplyEditMask(cnpj, QString());
        cnpj->setMaxLength(20);
    }
    // The digits typed stay; only their punctuation follows the new kind.
    SetMaskedText(cnpj, document);
    for (const char *name : {"EditIE", "EditIM"}) {
        QLineEdit *e = LineField(QString::fromLatin1(name));
        ApplyEditMask(e, QString());
        e->setMaxLength(20);
    }
}

void TFCADGER_P::EditCNPJExit()
{
    // Runs from eventFilter when the number loses the focus. The kind decides which check applies,
    // and with no kind selected nothing is asked.
    const QComboBox *tip = ComboField(QStringLiteral("EditTIP"));
    QLineEdit *cnpj = LineField(QStringLiteral("EditCNPJ"));
    const QString number = MaskedText(cnpj).trimmed();
    QString question;
    if (tip->currentText() == PersonKindFisica && tip->currentIndex() >= 0 && !IsValidCPF(number))
        question = QStringLiteral("CPF inválido! Deseja continuar?");
    else if (tip->currentText() == PersonKindJuridica && tip->currentIndex() >= 0 && !IsValidCNPJ(number))
        question = QStringLiteral("CNPJ inválido! Deseja continuar?");
    // This is a question and not a barrier: answering yes keeps the number as typed, and Validate
    // does not look at it again. After a no, the timer is tied to the edit, so nothing runs if the
    // edit is destroyed first.
    if (question.isEmpty() || AskYesNo(question))
        return;
    // Back to the number once the exit that asked is over.
    QTimer::singleShot(0, cnpj, [cnpj] { cnpj->setFocus(Qt::OtherFocusReason); });
}

void TFCADGER_P::ShowNewRowValues()
{
    EditCOD->clear();
    qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT")))->setDate(Clock::Today());
    ComboField(QStringLiteral("EditTIP"))->setCurrentText(PersonKindJuridica);
    for (const char *name : {"EditNOM", "EditFAN", "EditCNPJ", "EditIE", "EditIM", "EditSITE"})
        LineField(QString::fromLatin1(name))->clear();
    // A new counterparty is a customer, whether or not the parameters row
    // lets the box be changed.
    CB_CLI->setChecked(true);
    for (QCheckBox *b : {CB_FRN, CB_PAR, CB_FUN, CB_OUT})
        b->setChecked(false);
    AmountField(QStringLiteral("EditISS"))->SetValue(Amount());
    ComboField(QStringLiteral("EditISS_R"))->setCurrentText(QStringLiteral("Não"));
    // Unticked, the birth date is stored as Null and MESDIA as empty; today's date set below is
    // then only the value the editor holds.
    EditDAT_N->SetChecked(false);
    EditDAT_N->SetDate(Clock::Today());
    SetFieldValue(QStringLiteral("EditOBS"), QVariant());
    E.Clear();
    C.Clear();
    // Called directly because setting the kind that is already selected sends no signal, and the
    // labels and mask must fit in that case too.
    EditTIPClick();
}

void TFCADGER_P::NewRowDefaults()
{
    // The template puts the focus on the kind (the first field) afterwards.
    ShowNewRowValues();
}

void TFCADGER_P::LoadRow(const QString &key)
{
    // The row is read only for the edit page; on the list page a selection
    // leaves the edit page as a new row's.
    if (key.isEmpty() || PC_CAD->currentWidget() != TS_CAD) {
        ShowNewRowValues();
        return;
    }
    EditCOD->setText(key);
    DataQuery &q = FDados->QAUX;
    q.Open(QStringLiteral("Select * From CADGER where ID_CADGER = ") + SqlQuote(key));
    // The city look-ups below may open a picker that uses the shared queries.
    const QSqlRecord r = q.Query().record();
    q.Close();

    QComboBox *tip = ComboField(QStringLiteral("EditTIP"));
    const QString kind = StoredText(r, QStringLiteral("TIP"));
    // These positions follow the order of the items given to EditTIP in Describe().
    if (kind == PersonKindFisica)
        tip->setCurrentIndex(0);
    else if (kind == PersonKindJuridica)
        tip->setCurrentIndex(1);
    // Has to come before the number is loaded below, so that the digits go in under the mask of
    // this row's kind. The direct call also covers a row of the same kind as the last one, where
    // the combo sends no change.
    EditTIPClick();

    qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT")))->setDate(StoredDate(r, QStringLiteral("DAT")));
    LineField(QStringLiteral("EditNOM"))->setText(StoredText(r, QStringLiteral("NOM")));
    LineField(QStringLiteral("EditFAN"))->setText(StoredText(r, QStringLiteral("FAN")));
    SetMaskedText(LineField(QStringLiteral("EditCNPJ")), StoredText(r, QStringLiteral("CNPJ")));
    LineField(QStringLiteral("EditIE"))->setText(StoredText(r, QStringLiteral("IE")));
    LineField(QStringLiteral("EditIM"))->setText(StoredText(r, QStringLiteral("IM")));

    const QString ref = StoredText(r, QStringLiteral("REF"));
    QCheckBox *boxes[] = {CB_CLI, CB_FRN, CB_PAR, CB_FUN, CB_OUT};
    // Reverses REF(): "13" ticks CB_CLI and CB_PAR. Searching for the number inside the text works
    // only while every box has a single digit; a box numbered 10 would also match 1.
    for (int i = 0; i < 5; ++i)
        boxes[i]->setChecked(ref.contains(QString::number(i + 1)));

    SetFieldValue(QStringLiteral("EditISS"), r.value(QStringLiteral("ISS")));
    // Only the exact text "Sim" selects it; an empty or any other stored value shows as "Não".
    ComboField(QStringLiteral("EditISS_R"))
        ->setCurrentText(StoredText(r, QStringLiteral("ISS_R")) == QLatin1String("Sim") ? QStringLiteral("Sim")
                                                                                         : QStringLiteral("Não"));
    // A row without a valid birth date unticks the box and puts today in the editor. Since
    // ColumnValues looks at the tick first, saving such a row writes Null again and not today's
    // date.
    const QDate born = StoredDate(r, QStringLiteral("DAT_N"));
    EditDAT_N->SetChecked(born.isValid());
    EditDAT_N->SetDate(born.isValid() ? born : Clock::Today());
    LineField(QStringLiteral("EditSITE"))->setText(StoredText(r, QStringLiteral("SITE")));
    SetFieldValue(QStringLiteral("EditOBS"), StoredText(r, QStringLiteral("OBS")));

    // The prefix completes the column name, so C_ and CEP read C_CEP. The city code is kept out of
    // the inner loop because SetValue would set the code alone.
    for (AddressBlock *b : {&E, &C}) {
        for (const QString &column : AddressBlock::Columns())
            if (column != QLatin1String("ID_CID"))
                b->SetValue(column, StoredText(r, b->prefix + column));
        // Name and state follow the code as on leaving it.
        b->CID->ShowCode(StoredText(r, b->prefix + QStringLiteral("ID_CID")));
    }
}

// --- commands ---------------------------------------------------------------

void TFCADGER_P::B_ALTERARClick()
{
    MaintenanceForm::B_ALTERARClick();
    // The focus moves only if the base call has left the form in edit mode. An alteration starts
    // at the name, not at EditTIP, the first field named in Describe().
    if (InEditMode())
        FocusField(QStringLiteral("EditNOM"));
}

void TFCADGER_P::PrintList()
{
    // The report lists exactly the set of the current search, in its order.
    TFCADGER_I report({});
    // The lambda holds the local report by reference, so it has to be run before this method
    // returns.
    PreviewListRows(QString::fromLatin1(TFCADGER_I::Name), [&](RowSource &rows) { report.Preview(rows, this); });
}

bool TFCADGER_P::Validate()
{
    // The checks stop at the first failure, so the user sees one warning at a time with the focus
    // on its field. A name made only of spaces counts as empty.
    if (FieldValue(QStringLiteral("EditNOM")).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Cadastro informado! Favor verificar."));
        FocusField(QStringLiteral("EditNOM"));
        return false;
    }
    // At least one reference is required. If the parameters have disabled CB_CLI, the warning
    // still appears, but Focus leaves the focus where it was.
    if (REF().isEmpty()) {
        ShowWarning(QStringLiteral("Nenhum Cadastro de referência informado! Favor verificar."));
        Focus(CB_CLI);
        return false;
    }
    return true;
}

void TFCADGER_P::UpdateListRow(const QString &key)
{
    // Puts the saved values straight into the current list row, limited to the six columns the
    // grid shows; an empty list has no row to change. The phones come from Value(), the same form
    // in which ColumnValues stores them, and the column format of the grid does the rest.
    if (!ListModel()->HasRows())
        return;
    const int row = Row();
    MaintenanceListModel *m = ListModel();
    m->SetValue(QStringLiteral("ID_CADGER"), row, key);
    m->SetValue(QStringLiteral("NOM"), row, FieldValue(QStringLiteral("EditNOM")));
    m->SetValue(QStringLiteral("DAT"), row, qobject_cast<QDateEdit *>(Field(QStringLiteral("EditDAT")))->date());
    m->SetValue(QStringLiteral("E_CON"), row, E.Value(QStringLiteral("CON")));
    m->SetValue(QStringLiteral("E_CEL"), row, E.Value(QStringLiteral("CEL")));
    m->SetValue(QStringLiteral("E_TEL"), row, E.Value(QStringLiteral("TEL")));
}

// --- keyboard -----------------------------------------------------------------

void TFCADGER_P::EditE_FAXKeyPress()
{
    // Overwrites the fax and its extension with the telephone's, even when the telephone is empty.
    SetMaskedText(E.FAX, MaskedText(E.TEL));
    SetMaskedText(E.FAX_R, MaskedText(E.TEL_R));
}

void TFCADGER_P::EditC_FAXKeyPress()
{
    SetMaskedText(C.FAX, MaskedText(C.TEL));
    SetMaskedText(C.FAX_R, MaskedText(C.TEL_R));
}

void TFCADGER_P::EditC_CONKeyPress()
{
    // Copies the whole delivery address into the billing address, replacing what was there, empty
    // fields included.
    for (const QString &column : AddressBlock::Columns())
        C.SetValue(column, E.Value(column));
    // SetValue has passed on only the city code, so name and state follow separately. This also
    // carries over a city that was typed by name without a code.
    C.CID->SetName(E.CID->Name());
    C.CID->StateCombo->setCurrentIndex(E.CID->StateCombo->currentIndex());
}

bool TFCADGER_P::FormKeyPress(QKeyEvent *event)
{
    // Ctrl+T in the fax or the billing contact copies; the key goes no further.
    if (event->key() == Qt::Key_T && (event->modifiers() & Qt::ControlModifier)
        && !(event->modifiers() & Qt::AltModifier)) {
        // The focused widget decides what is copied; with the focus anywhere else, Ctrl+T goes on
        // to the base form like other keys. Combinations that include Alt never get here, so AltGr
        // characters that arrive as Ctrl+Alt are not taken for the command.
        const QWidget *focus = QApplication::focusWidget();
        if (focus == E.FAX) {
            EditE_FAXKeyPress();
            return true;
        }
        if (focus == C.FAX) {
            EditC_FAXKeyPress();
            return true;
        }
        if (focus == C.CON) {
            EditC_CONKeyPress();
            return true;
        }
    }
    return MaintenanceForm::FormKeyPress(event);
}

bool TFCADGER_P::eventFilter(QObject *watched, QEvent *event)
{
    // The number is checked only on a real exit within the visible form. Focus lost to another
    // window or a popup is ignored, so opening a message box over the field does not raise the
    // question. The event always goes on to the base filter, because the check only looks on and
    // does not consume it.
    if (event->type() == QEvent::FocusOut && watched == Field(QStringLiteral("EditCNPJ")) && isVisible()
        && !LeavesTheWindow(event))
        EditCNPJExit();
    return MaintenanceForm::eventFilter(watched, event);
}
