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

const QString kPhoneMask = QStringLiteral("!(99)#999-9999;0;_");
const QString kCpfMask = QStringLiteral("999.999.999-99;0;_");
const QString kCnpjMask = QStringLiteral("99.999.999/9999-99;0;_");
const QStringList kEstablishments = {QStringLiteral("Único"), QStringLiteral("Principal"), QStringLiteral("Filial"),
                                     QStringLiteral("Outros")};

FieldSpec textSpec(const char *name, const char *column, const QString &label, int length, int row, int col,
                   int span = 1, bool upper = true)
{
    FieldSpec f;
    f.name = QString::fromLatin1(name);
    f.column = QString::fromLatin1(column);
    f.label = label;
    f.maxLength = length;
    f.upperCase = upper;
    f.gridRow = row;
    f.gridColumn = col;
    f.columnSpan = span;
    return f;
}

FieldSpec maskedSpec(const char *name, const char *column, const QString &label, const QString &mask, int row,
                     int col)
{
    FieldSpec f = textSpec(name, column, label, 0, row, col);
    f.kind = FieldKind::Masked;
    f.editMask = mask;
    return f;
}

QList<FieldSpec> allPersonFields()
{
    FieldSpec tip = textSpec("EditTIP", "TIP", QStringLiteral("Pessoa"), 0, 0, 0);
    tip.kind = FieldKind::Combo;
    tip.items = {QStringLiteral("Física"), QStringLiteral("Jurídica")};
    tip.store = ComboStore::Text;
    FieldSpec datC = textSpec("EditDAT_C", "DAT_C", QStringLiteral("Cadastro"), 0, 1, 2);
    datC.kind = FieldKind::Date;
    FieldSpec status = textSpec("EditSTATUS", "STATUS", QStringLiteral("Status"), 0, 2, 2);
    status.kind = FieldKind::Combo;
    status.items = {QStringLiteral("Ativo"), QStringLiteral("Inativo")};
    status.store = ComboStore::Text;
    FieldSpec datU = textSpec("EditDAT_U", "DAT_U", QStringLiteral("Última Alteração"), 0, 7, 2);
    datU.kind = FieldKind::Date;
    FieldSpec obs = textSpec("EditOBS", "OBS", QStringLiteral("Observações"), 0, 8, 0, 4, false);
    obs.kind = FieldKind::Memo;
    return {
        tip,
        textSpec("EditNOM", "NOM", QStringLiteral("Nome / Razão Social"), 60, 0, 1, 3),
        textSpec("EditFAN", "FAN", QStringLiteral("Nome Fantasia"), 40, 1, 0, 2),
        datC,
        maskedSpec("EditCNPJ", "CNPJ", QStringLiteral("CNPJ"), kCnpjMask, 1, 3),
        textSpec("EditIE", "IE", QStringLiteral("Insc. Estadual"), 20, 2, 0),
        textSpec("EditIM", "IM", QStringLiteral("Insc. Municipal"), 20, 2, 1),
        status,
        textSpec("EditSITE", "SITE", QStringLiteral("Site"), 50, 3, 0, 2, false),
        textSpec("EditE_MAIL", "E_MAIL", QStringLiteral("e-mail (Geral)"), 100, 3, 2, 2, false),
        textSpec("EditCON", "CON", QStringLiteral("Contato"), 30, 4, 0, 2),
        textSpec("EditMAIL", "MAIL", QStringLiteral("e-mail"), 100, 4, 2, 2, false),
        maskedSpec("EditCEL", "CEL", QStringLiteral("Celular"), kPhoneMask, 5, 0),
        maskedSpec("EditTEL", "TEL", QStringLiteral("Telefone"), kPhoneMask, 5, 1),
        maskedSpec("EditFAX", "FAX", QStringLiteral("Fax"), kPhoneMask, 5, 2),
        maskedSpec("EditCEP", "CEP", QStringLiteral("CEP"), QStringLiteral("99999-999;0;_"), 5, 3),
        textSpec("EditBAI", "BAI", QStringLiteral("Bairro"), 40, 6, 0, 2),
        textSpec("EditLOGR", "LOGR", QStringLiteral("Logradouro"), 60, 6, 2, 2),
        textSpec("EditNUM", "NUM", QStringLiteral("Nº"), 6, 7, 0),
        textSpec("EditCMP", "CMP", QStringLiteral("Complemento"), 25, 7, 1),
        datU,
        textSpec("EditUSR", "USR", QStringLiteral("Alterado por"), 60, 7, 3),
        obs,
    };
}

// The layout under `root` that holds `widget` itself.
QLayout *LayoutHolding(QLayout *root, QWidget *widget)
{
    if (!root)
        return nullptr;
    if (root->indexOf(widget) >= 0)
        return root;
    for (int i = 0; i < root->count(); ++i)
        if (QLayout *found = LayoutHolding(root->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

} // namespace

FieldSpec PersonField(const QString &name)
{
    for (const FieldSpec &f : allPersonFields())
        if (f.name == name)
            return f;
    return {};
}

QString PersonPhoneCell(const QVariant &value)
{
    return FormatPhone(value.toString().trimmed());
}

QList<FieldSpec> PlainPersonFields(const QString &kind)
{
    QList<FieldSpec> fields;
    for (const char *name : {"EditTIP", "EditNOM", "EditFAN", "EditDAT_C", "EditCNPJ", "EditIE", "EditIM", "EditSITE",
                             "EditE_MAIL", "EditCON", "EditMAIL", "EditCEL", "EditTEL", "EditFAX", "EditCEP", "EditBAI",
                             "EditLOGR", "EditNUM", "EditCMP", "EditOBS"})
        fields << PersonField(QString::fromLatin1(name));
    fields.first().defaultValue = kind;
    return fields;
}

QList<GridColumn> PersonGridColumns(const QString &keyColumn, const std::array<int, 6> &widths)
{
    return {
        {QStringLiteral("Código"), widths[0], keyColumn},
        {QStringLiteral("Nome"), widths[1], kPersonNameCell},
        {QStringLiteral("CNPJ / CPF"), widths[2], QStringLiteral("CNPJ")},
        {QStringLiteral("Contato"), widths[3], QStringLiteral("CON")},
        {QStringLiteral("Telefone"), widths[4], QStringLiteral("TEL"), FieldFormat::with(&PersonPhoneCell)},
        {QStringLiteral("Celular"), widths[5], QStringLiteral("CEL"), FieldFormat::with(&PersonPhoneCell)},
    };
}

QList<SearchItem> PersonSearchItems(const QString &keyColumn)
{
    return {
        {QStringLiteral("Código"), keyColumn, QStringLiteral("99999;0;_")},
        {QStringLiteral("Pessoa Física/Jurídica"), QStringLiteral("TIP"), {}, 50},
        {QStringLiteral("Nome"), QStringLiteral("NOM")},
        {QStringLiteral("Data de Cadastro"), QStringLiteral("DAT_C"), QStringLiteral("99/99/9999;1;_"), 0, true},
        {QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ")},
        {QStringLiteral("Telefone"), QStringLiteral("TEL"), {}, 15},
        {QStringLiteral("Cidade"), QStringLiteral("ID_CID")},
    };
}

// ---------------------------------------------------------------------------
// What the company and accounting-firm forms share
// ---------------------------------------------------------------------------

PersonRegisterForm::PersonRegisterForm(RegisterDescription description, PersonSearch search, QWidget *parent)
    : MaintenanceForm(std::move(description), parent)
    , m_search(std::move(search))
{
    for (const char *name : {"EditSITE", "EditE_MAIL", "EditMAIL"})
        if (QLineEdit *e = LineField(QString::fromLatin1(name)))
            SetLowerCase(e);
    for (const char *name : {"EditDAT_C", "EditDAT_U", "EditUSR"})
        if (QWidget *w = Field(QString::fromLatin1(name)))
            w->setEnabled(false);

    m_refs = new QGridLayout;
    m_refs->setHorizontalSpacing(8);
    m_refs->setColumnStretch(1, 1);
    EditPageLayout()->insertLayout(EditPageLayout()->count() - 1, m_refs);

    const QString formName = Description().formName;
    CityBlockSettings city = CityBlockSettings::Named(m_search.cityPrefix);
    city.launcher = &OpenCitySearch;
    city.savedColumn = [] { return SavedSearchColumn(QStringLiteral("FCID")); };
    city.telaName = formName;
    city.unknownOnDisplay = m_search.unknownCityOpensPicker ? UnknownCode::OpenPicker : UnknownCode::LeaveNameEmpty;
    CID = new CityBlock(city, P_CAD);

    SB_C_CEP = new QToolButton(P_CAD);
    SB_C_CEP->setObjectName(QStringLiteral("SB_C_CEP"));
    SB_C_CEP->setText(QStringLiteral("CEP..."));
    SB_C_CEP->setToolTip(QStringLiteral("Pesquisar CEP"));
    SB_C_CEP->setFocusPolicy(Qt::NoFocus);
    CepFill = new PostalCodeFill(LineField(QStringLiteral("EditCEP")), CID, LineField(QStringLiteral("EditBAI")),
                                 LineField(QStringLiteral("EditLOGR")), SB_C_CEP, this);
    CepFill->TelaName = formName;
    CepFill->PostalCodeSearch = [this] { return OpenPostalCodeSearch(this); };
    AddReferenceRow(QStringLiteral("Cidade"), CID, SB_C_CEP);

    connect(ComboField(QStringLiteral("EditTIP")), &QComboBox::currentIndexChanged, this, [this] { EditTIPChange(); });
    EditTIPChange();
}

void PersonRegisterForm::AddReferenceRow(const QString &caption, QWidget *widget, QWidget *extra)
{
    const int row = m_refs->rowCount();
    auto *label = new QLabel(caption, P_CAD);
    label->setBuddy(widget);
    m_refs->addWidget(label, row, 0);
    m_refs->addWidget(widget, row, 1);
    if (extra)
        m_refs->addWidget(extra, row, 2);
}

bool PersonRegisterForm::IsNaturalPerson() const
{
    return ComboField(QStringLiteral("EditTIP"))->currentText() == QStringLiteral("Física");
}

bool PersonRegisterForm::DuplicateOfNameOrDocument(bool inserting, const QString &key, bool documentOnAlteration)
{
    const RegisterDescription &d = Description();
    const QString document = FieldValue(QStringLiteral("EditCNPJ")).trimmed();
    QString sql = QStringLiteral("Select * From ") + d.table
                  + (inserting ? QStringLiteral(" Where (NOM = ") : QStringLiteral(" where (NOM = "))
                  + SqlQuote(FieldValue(QStringLiteral("EditNOM")));
    if (!document.isEmpty() && (inserting || documentOnAlteration))
        sql += QStringLiteral(" OR CNPJ=") + SqlQuote(document);
    sql += QStringLiteral(")");
    if (!inserting)
        sql += QStringLiteral(" and (") + d.keyColumn + QStringLiteral(" <> ") + SqlQuote(key) + QStringLiteral(")");
    DataQuery &q = FDados->QAUX;
    q.Open(sql);
    if (q.Eof()) {
        q.Close();
        return false;
    }
    const QString found = q.Text(d.keyColumn);
    q.Close();
    ShowWarning(inserting ? DES_S + QStringLiteral(" já cadastrad") + TIP + QStringLiteral(" com o Código [ '") + found
                                + QStringLiteral("' ]! Favor verificar.")
                          : DES_S + QStringLiteral(" já cadastrada com o Código [ '") + found
                                + QStringLiteral("' ]! Favor verificar."));
    FocusField(QStringLiteral("EditNOM"));
    return true;
}

// --- the list -----------------------------------------------------------------

namespace {
bool isItem(const RegisterDescription &d, const SearchItem &item, int index)
{
    return index >= 0 && index < d.searchItems.size() && d.searchItems.at(index).caption == item.caption;
}
}

QString PersonSearch::Statement(const RegisterDescription &d, const SearchItem &item, const QString &typedText,
                                bool anywhere) const
{
    const QString table = d.table;
    const QString plain = QStringLiteral("Select * From ") + table;
    if (typedText.trimmed().isEmpty())
        return plain + QStringLiteral("\nOrder By ") + item.column;

    if (isItem(d, item, dateItem)) {
        // Only a whole date filters; a part of one lists the whole register.
        QString day = MaintenanceForm::TypedDateAsStored(typedText);
        if (dateRead && (anywhere || typedText.trimmed().size() == 10))
            day = DateFromText(typedText).toString(QStringLiteral("yyyy-MM-dd"));
        if (day.isEmpty())
            return plain + QStringLiteral("\nOrder By DAT_C");
        const QString filtered = plain + QStringLiteral(" Where (DAT_C LIKE ")
                                 + MaintenanceForm::SearchPattern(day, anywhere) + QStringLiteral(")");
        return anywhere || dateAlwaysOrdered ? filtered + QStringLiteral("\nOrder By DAT_C") : filtered;
    }
    const auto byNameOf = [&](const QString &other, const QString &key) {
        return QStringLiteral("Select ") + table + QStringLiteral(".* From ") + table + QStringLiteral(" left join ")
               + other + QStringLiteral(" on ") + table + QLatin1Char('.') + key + QStringLiteral(" = ") + other
               + QLatin1Char('.') + key + QStringLiteral(" Where (") + other + QStringLiteral(".NOM LIKE ")
               + MaintenanceForm::SearchPattern(typedText, anywhere) + QStringLiteral(")\nOrder By ") + key;
    };
    if (isItem(d, item, cityItem))
        return byNameOf(QStringLiteral("CID"), QStringLiteral("ID_CID"));
    if (isItem(d, item, regionalItem))
        return byNameOf(QStringLiteral("REG"), QStringLiteral("ID_REG"));
    return {};
}

void PersonSearch::ColumnChosen(MaintenanceForm *form) const
{
    const bool date = form->CB_FIELD->currentIndex() == dateItem;
    if (date)
        form->CB_PESQ->setChecked(false);
    form->CB_PESQ->setEnabled(!date);
}

QString PersonRegisterForm::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    const QString statement = m_search.Statement(Description(), item, typedText, anywhere);
    return statement.isEmpty() ? MaintenanceForm::ListStatement(item, typedText, anywhere) : statement;
}

void PersonRegisterForm::CB_FIELDChange()
{
    MaintenanceForm::CB_FIELDChange();
    const int item = CB_FIELD->currentIndex();
    if (item >= 0 && item < Description().searchItems.size()) {
        // A column without a limit of its own keeps the last one set.
        const SearchItem &s = Description().searchItems.at(item);
        if (s.maxLength > 0)
            m_lastSearchLength = s.maxLength;
        else if (s.editMask.isEmpty() && m_lastSearchLength > 0)
            EditPESQ->setMaxLength(m_lastSearchLength);
    }
    m_search.ColumnChosen(this);
}

void PersonRegisterForm::MontarLista()
{
    MaintenanceForm::MontarLista();
    MaintenanceListModel *model = ListModel();
    for (int row = 1; row <= model->DataRows(); ++row)
        model->SetValue(kPersonNameCell, row,
                        JoinParts({{{}, model->Value(QStringLiteral("NOM"), row).toString()},
                                   {QStringLiteral(" - "), model->Value(QStringLiteral("FAN"), row).toString()}}));
}

void PersonRegisterForm::UpdateListRow(const QString &key)
{
    if (!ListModel()->HasRows())
        return;
    // Until the next search the row shows the plain name.
    ListModel()->SetValue(Description().keyColumn, Row(), key);
    ListModel()->SetValue(kPersonNameCell, Row(), FieldValue(QStringLiteral("EditNOM")));
}

QString PersonRegisterForm::PickedKey(bool) const
{
    // A range of the register's report configuration ordered by name takes
    // the name as the list shows it.
    if ((!m_search.reportConfigForm.isEmpty() && ReportConfigForm::IsOpenInNameOrder(m_search.reportConfigForm))
        || (!m_search.reportConfigTable.isEmpty() && ReportConfigForm::IsNameRangeOpenOn(m_search.reportConfigTable)))
        return Cell(1, Row());
    return CurrentKey();
}

// --- the edit page ------------------------------------------------------------

void PersonRegisterForm::EditTIPChange()
{
    const bool fisica = IsNaturalPerson();
    const auto label = [this](const char *field, const QString &caption) {
        if (auto *l = findChild<QLabel *>(QStringLiteral("Label_") + QString::fromLatin1(field)))
            l->setText(caption);
    };
    label("EditFAN", fisica ? QStringLiteral("Apelido") : QStringLiteral("Nome Fantasia"));
    label("EditCNPJ", fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    label("EditIE", fisica ? QStringLiteral("Cart. Identidade") : QStringLiteral("Insc. Estadual"));
    label("EditIM", fisica ? QStringLiteral("Outro documento") : QStringLiteral("Insc. Municipal"));
    QLineEdit *cnpj = LineField(QStringLiteral("EditCNPJ"));
    const QString mask = fisica ? kCpfMask : kCnpjMask;
    if (EditMaskOf(cnpj) != mask) {
        const QString digits = MaskedText(cnpj);
        ApplyEditMask(cnpj, mask);
        SetMaskedText(cnpj, digits);
    }
}

bool PersonRegisterForm::EditCNPJExit()
{
    const QString digits = MaskedText(LineField(QStringLiteral("EditCNPJ"))).trimmed();
    const bool fisica = IsNaturalPerson();
    if (fisica ? IsValidCPF(digits) : IsValidCNPJ(digits))
        return true;
    if (AskYesNo(fisica ? QStringLiteral("CPF inválido! Deseja continuar?")
                        : QStringLiteral("CNPJ inválido! Deseja continuar?")))
        return true;
    LineField(QStringLiteral("EditCNPJ"))->setFocus(Qt::OtherFocusReason);
    return false;
}

QHash<QString, QVariant> PersonRegisterForm::ReadRow(const QString &key, const QStringList &extraColumns)
{
    const RegisterDescription &d = Description();
    EditCOD->setText(key);
    DataQuery &q = FDados->QAUX;
    q.Open(QStringLiteral("Select * From ") + d.table + QStringLiteral(" Where (") + d.keyColumn
           + QStringLiteral(" = ") + SqlQuote(key) + QStringLiteral(")"));
    QHash<QString, QVariant> row;
    for (const QString &column : extraColumns)
        row.insert(column, q.Text(column));
    row.insert(QStringLiteral("ID_CID"), q.Text(QStringLiteral("ID_CID")));
    for (const FieldSpec &spec : d.fields)
        row.insert(spec.column, q.Value(spec.column));
    q.Close();

    // The kind first: it sets the mask the document is shown through.
    ComboField(QStringLiteral("EditTIP"))
        ->setCurrentIndex(row.value(QStringLiteral("TIP")).toString() == QStringLiteral("Jurídica") ? 1 : 0);
    EditTIPChange();
    for (const FieldSpec &spec : d.fields)
        if (spec.name != QLatin1String("EditTIP") && spec.kind != FieldKind::Combo)
            SetFieldValue(spec.name, row.value(spec.column));
    CID->ShowCode(row.value(QStringLiteral("ID_CID")).toString());
    return row;
}

void PersonRegisterForm::LoadRow(const QString &key)
{
    if (key.isEmpty())
        NewRowDefaults();
    else
        ReadRow(key, {});
}

void PersonRegisterForm::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    CID->Clear();
    EditTIPChange();
}

bool PersonRegisterForm::Validate()
{
    const auto refuse = [this](const QString &message, QWidget *focus) {
        ShowWarning(message);
        PC_CAD->setCurrentWidget(TS_CAD);
        focus->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (FieldValue(QStringLiteral("EditNOM")).trimmed().isEmpty())
        return refuse(QStringLiteral("Nenhum") + TIP + QLatin1Char(' ') + DES_S + QStringLiteral("! Favor verificar."),
                      Field(QStringLiteral("EditNOM")));
    if (ComboField(QStringLiteral("EditTIP"))->currentIndex() < 0)
        return refuse(QStringLiteral("Campo \"Tipo(Física/Juridica)\" em branco! Favor verificar."),
                      Field(QStringLiteral("EditTIP")));
    if (CID->Code().isEmpty())
        return refuse(QStringLiteral("Nenhuma CIDADE informada! Favor verificar."), CID->CodeEdit);
    return true;
}

QString PersonRegisterForm::InsertStatement(const QString &key) const
{
    QStringList values = {SqlQuote(key)};
    for (const FieldSpec &spec : Description().fields) {
        values << FieldSql(spec.name);
        if (spec.column == QLatin1String("CEP"))
            values << SqlQuote(CID->Code());
    }
    return QStringLiteral("Insert Into ") + Description().table + QStringLiteral(" Values (")
           + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString PersonRegisterForm::UpdateStatement(const QString &key) const
{
    const RegisterDescription &d = Description();
    QString sql = QStringLiteral("Update ") + d.table + QStringLiteral(" Set NOM=") + FieldSql(QStringLiteral("EditNOM"));
    for (const FieldSpec &spec : d.fields) {
        if (spec.column == QLatin1String("NOM") || spec.column == QLatin1String("DAT_C"))
            continue;
        sql += QStringLiteral(", ") + spec.column + QLatin1Char('=') + FieldSql(spec.name);
        if (spec.column == QLatin1String("CEP"))
            sql += QStringLiteral(", ID_CID=") + SqlQuote(CID->Code());
    }
    return sql + QStringLiteral(" Where ") + d.keyColumn + QLatin1Char('=') + SqlQuote(key);
}

bool PersonRegisterForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !m_askingDocument && watched == Field(QStringLiteral("EditCNPJ"))) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && P_CAD->isEnabled()) {
            m_askingDocument = true;
            EditCNPJExit();
            m_askingDocument = false;
        }
    }
    return MaintenanceForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The company form
// ---------------------------------------------------------------------------

RegisterDescription TFEMP_P::Describe()
{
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
        {QStringLiteral("Telefone"), 95, QStringLiteral("TEL"), FieldFormat::with(&PersonPhoneCell)},
        {QStringLiteral("Celular"), 95, QStringLiteral("CEL"), FieldFormat::with(&PersonPhoneCell)},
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
    d.filteredOpening = QStringLiteral("Select * From EMP Where (");

    for (const QString &name :
         {QStringLiteral("EditTIP"), QStringLiteral("EditNOM"), QStringLiteral("EditFAN"), QStringLiteral("EditDAT_C"),
          QStringLiteral("EditCNPJ"), QStringLiteral("EditIE"), QStringLiteral("EditIM"), QStringLiteral("EditSTATUS"),
          QStringLiteral("EditSITE"), QStringLiteral("EditE_MAIL"), QStringLiteral("EditCON"), QStringLiteral("EditMAIL"),
          QStringLiteral("EditCEL"), QStringLiteral("EditTEL"), QStringLiteral("EditFAX"), QStringLiteral("EditCEP"),
          QStringLiteral("EditBAI"), QStringLiteral("EditLOGR"), QStringLiteral("EditNUM"), QStringLiteral("EditCMP"),
          QStringLiteral("EditDAT_U"), QStringLiteral("EditUSR"), QStringLiteral("EditOBS")})
        d.fields << PersonField(name);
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
    s.dateItem = 3;
    s.cityItem = 8;
    s.regionalItem = 9;
    return s;
}
}

TFEMP_P::TFEMP_P(QWidget *parent)
    : PersonRegisterForm(Describe(), companySearch(), parent)
{
    RdgESTB = new TRadioGroup(QStringLiteral(" Estabelecimento "), kEstablishments, 4, P_CAD);
    RdgESTB->setObjectName(QStringLiteral("RdgESTB"));
    ReferenceLayout()->addWidget(RdgESTB, ReferenceLayout()->rowCount(), 0, 1, 3);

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
    B_ABX->setEnabled(IsFormRegistered(QStringLiteral("TFABX_L")));
    connect(B_ABX, &QPushButton::clicked, this, [this] { B_ABXClick(); });
    if (auto *buttons = qobject_cast<QBoxLayout *>(LayoutHolding(layout(), B_CANCELAR)))
        buttons->insertWidget(buttons->indexOf(B_CANCELAR) + 1, B_ABX);
    else
        EditPageLayout()->insertWidget(EditPageLayout()->count() - 1, B_ABX);

    connect(ComboField(QStringLiteral("EditSTATUS")), &QComboBox::currentIndexChanged, this, [this] { StatusColour(); });
    StatusColour();
}

void TFEMP_P::StatusColour()
{
    QComboBox *status = ComboField(QStringLiteral("EditSTATUS"));
    const bool active = status->currentText() == QLatin1String("Ativo");
    ColourClosedCombo(status, active ? QStringLiteral("#00c000") : QStringLiteral("red"), QStringLiteral("black"));
}

QString TFEMP_P::estabText() const
{
    const int i = RdgESTB->ItemIndex();
    return i >= 0 ? kEstablishments.at(i) : QString();
}

void TFEMP_P::clearReferences()
{
    for (LookupPair *p : {CTB, REG, ATI, static_cast<LookupPair *>(CID)})
        p->Clear();
}

void TFEMP_P::LoadRow(const QString &key)
{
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
    const QHash<QString, QVariant> row = ReadRow(
        key, {QStringLiteral("ESTAB"), QStringLiteral("ID_CTB"), QStringLiteral("ID_REG"), QStringLiteral("ID_ATI")});
    const int estab = int(kEstablishments.indexOf(row.value(QStringLiteral("ESTAB")).toString()));
    RdgESTB->SetItemIndex(estab >= 0 && estab < 3 ? estab : 3);
    ComboField(QStringLiteral("EditSTATUS"))
        ->setCurrentIndex(row.value(QStringLiteral("STATUS")).toString() == QLatin1String("Ativo") ? 0 : 1);
    StatusColour();
    ATI->ShowCode(row.value(QStringLiteral("ID_ATI")).toString());
    CTB->ShowCode(row.value(QStringLiteral("ID_CTB")).toString());
    REG->ShowCode(row.value(QStringLiteral("ID_REG")).toString());
}

void TFEMP_P::NewRowDefaults()
{
    MaintenanceForm::NewRowDefaults();
    RdgESTB->SetItemIndex(0);
    clearReferences();
    EditTIPChange();
    StatusColour();
}

bool TFEMP_P::Validate()
{
    SetFieldValue(QStringLiteral("EditDAT_U"), Clock::Today());
    SetFieldValue(QStringLiteral("EditUSR"), AppState().CurrentUserNick);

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
    if (FieldValue(QStringLiteral("EditNOM")).trimmed().isEmpty())
        return refuse(QStringLiteral("Nenhum") + TIP + QLatin1Char(' ') + DES_S + QStringLiteral("! Favor verificar."),
                      Field(QStringLiteral("EditNOM")));
    if (RdgESTB->ItemIndex() < 0)
        return refuse(QStringLiteral("\"Tipo de Estabelecimento\" em branco ! Favor verificar."), RdgESTB);
    if (ATI->Code().isEmpty())
        return refuse(QStringLiteral("Nenhuma Atividade informada ! Favor verificar."), ATI->CodeEdit);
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
    if (inserting)
        sql = QStringLiteral("Select * From EMP Where (NOM = ") + SqlQuote(name) + QStringLiteral(") and (CNPJ=")
              + SqlQuote(FieldValue(QStringLiteral("EditCNPJ"))) + QStringLiteral(")");
    else
        sql = QStringLiteral("Select * From EMP where (NOM = ") + SqlQuote(name)
              + QStringLiteral(") and (ID_EMP <> ") + SqlQuote(key) + QStringLiteral(")");
    DataQuery &q = FDados->QAUX;
    q.Open(sql);
    if (q.Eof()) {
        q.Close();
        return false;
    }
    const QString found = q.Text(QStringLiteral("ID_EMP"));
    q.Close();
    ShowWarning(inserting ? DES_S + QStringLiteral(" já cadastrado ") + TIP + QStringLiteral(" com o Código [ '")
                                + found + QStringLiteral("' ]! Favor verificar.")
                          : DES_S + QStringLiteral(" já cadastrada com o Código [ '") + found
                                + QStringLiteral("' ]! Favor verificar."));
    FocusField(QStringLiteral("EditNOM"));
    return true;
}

QString TFEMP_P::InsertStatement(const QString &key) const
{
    const auto v = [this](const char *field) { return FieldSql(QString::fromLatin1(field)); };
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
    if (CurrentKey().isEmpty())
        return;
    if (const FormFactory factory = FindForm(QStringLiteral("TFABX_L"))) {
        std::unique_ptr<QDialog> list(factory(this));
        // The list shows the withdrawals of this company's members.
        if (auto *subject = dynamic_cast<WithdrawalListSubject *>(list.get())) {
            subject->SetSubject(QStringLiteral("EMP"), CurrentKey());
            list->exec();
        }
    }
    AppState().Tela = QStringLiteral("FEMP_P");
}
