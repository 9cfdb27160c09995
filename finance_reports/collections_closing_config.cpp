/*
 * Collects the choices for a collections closing, grouped by account or by billing type, and
 * shapes its sheet and preview. RG_REL decides the grouping, and PerAccount carries that answer to
 * the ranges, the request, the titles, the columns, the total rows and the print layout. The two
 * ranges keep their names but swap their content when the grouping changes, so code that reads
 * them has to ask PerAccount first. The query is built straight from Request, which reads the form
 * at the moment of the call.
 */
#include "finance_reports/collections_closing_config.h"

#include "app/data_module.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/report/report_preview.h"
#include "common/widgets/folder_list.h"
#include "finance_reports/collections_closing_report.h"
#include "common/text_utils.h"
#include "common/report/page_frame.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// These two names stand for the first and second range on the form, not for what they select. COD
// holds accounts when closing per account and billing types when closing per billing type; SELCOD
// holds the other.
const QString kFirst = QStringLiteral("COD");
const QString kSecond = QStringLiteral("SELCOD");
const QString kBillingTypes = QStringLiteral("TFTIP_COB_P");

ReportRange Accounts(const QString &name, const QString &title)
{
    ReportRange r{name, title, QString(), 5, QStringLiteral("TFPLC_P"), QStringLiteral("PLC.ID_PLC")};
    r.pickerTag = 3; // the chart of accounts hands back ID_PLC under Tag 3
    return r;
}

ReportRange BillingTypes(const QString &name, const QString &title)
{
    return {name, title, QString(), 3, kBillingTypes, QStringLiteral("COB_CB.ID_TIP_COB")};
}

// Makes a column of kind Amount, the kind used for the fields that the total rows add up.
SheetColumn AmountColumn(const char *title, const char *field)
{
    SheetColumn c{QString::fromUtf8(title), QString::fromLatin1(field)};
    c.kind = SheetColumn::Kind::Amount;
    return c;
}

} // namespace

ReportConfigDescription TFFECHPLC_C::Describe()
{
    ReportConfigDescription d;
    d.formName = QStringLiteral("FFECHPLC_C");
    d.reportFormName = QString::fromLatin1(TFFECHPLC_I::Name);
    d.caption = QStringLiteral("Configuração de Fechamento - Cobranças");
    d.reportCaption = TFFECHPLC_I::Caption();
    d.logForm = QStringLiteral("FFIN_C2");
    d.logText = QStringLiteral("Imprimindo Relatorio de Fechamento - Cobrança");
    d.printShortcut = false;
    // The form's order group serves as the choice of situation. Request reads it by index, so
    // these captions cannot be reordered on their own.
    d.orders = {QStringLiteral("Em Aberto"), QStringLiteral("Liquidados"), QStringLiteral("Todos")};
    // Until the grouping is first clicked the ranges carry their short captions.
    d.ranges = {Accounts(kFirst, QStringLiteral("Sel. de Plano de Contas")),
                BillingTypes(kSecond, QStringLiteral("Sel. de Tip. de Cobranças"))};
    d.period = true;
    d.periodTitle = QStringLiteral("Selecione o Período");
    d.periodStartLabel = QStringLiteral("Inicio");
    d.periodEndLabel = QStringLiteral("Fim");
    return d;
}

TFFECHPLC_C::TFFECHPLC_C(QWidget *parent)
    : ReportConfigForm(Describe(), parent)
{
    RG_TIP->hide();
    RG_ORD->setTitle(QStringLiteral(" Situação "));
    Folders = AddFolderList();
    RG_REL = new TRadioGroup(QStringLiteral(" Fechamento por "),
                             {QStringLiteral("Plano de Contas"), QStringLiteral("Tipo de Cobrança")}, 2, this);
    RG_REL->setObjectName(QStringLiteral("RG_REL"));
    // Index 0 is the closing per account, which agrees with the ranges set up in Describe:
    // accounts first, billing types second.
    RG_REL->SetItemIndex(0);
    connect(RG_REL, &TRadioGroup::Click, this, [this] { RG_RELClick(); });
    ExtraLayout()->addWidget(RG_REL);
    // Only the start fields are watched, since the Ctrl+T handled in eventFilter copies from a
    // start to its end.
    for (const QString &range : {kFirst, kSecond})
        StartEdit(range)->installEventFilter(this);
}

// Anything but index 1 counts as per account, so a group with no choice falls back to that
// closing.
bool TFFECHPLC_C::PerAccount() const
{
    return RG_REL->ItemIndex() != 1;
}

// Puts the range that matches the grouping first. Both ranges are reshaped in either branch,
// because changing one alone would leave two ranges of the same sort and none of the other.
void TFFECHPLC_C::RG_RELClick()
{
    const QString accounts = QStringLiteral("Seleção de Plano de Contas");
    const QString types = QStringLiteral("Seleção de Tip. de Cobranças");
    if (PerAccount()) {
        ReshapeRange(kFirst, Accounts(kFirst, accounts));
        ReshapeRange(kSecond, BillingTypes(kSecond, types));
    } else {
        ReshapeRange(kFirst, BillingTypes(kFirst, types));
        ReshapeRange(kSecond, Accounts(kSecond, accounts));
    }
}

QString TFFECHPLC_C::OpenRangePicker(const QString &formClass, int tag)
{
    // Pickers other than the one for billing types do not need the kind cleared and go straight to
    // the base form.
    if (formClass != kBillingTypes)
        return ReportConfigForm::OpenRangePicker(formClass, tag);
    // Every billing type may be chosen here, whatever kind the last billing
    // form left behind; that form's kind is put back for it.
    const QString kind = AppState().BillingKind;
    AppState().BillingKind.clear();
    QString picked;
    // BillingKind is application-wide state, so it has to be restored on both ways out. The catch
    // block puts it back and rethrows, which leaves the error to the caller; without it a failing
    // picker would leave the kind empty for the next billing form.
    try {
        picked = ReportConfigForm::OpenRangePicker(formClass, tag);
    } catch (...) {
        AppState().BillingKind = kind;
        throw;
    }
    AppState().BillingKind = kind;
    return picked;
}

bool TFFECHPLC_C::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked out and the rest must be exactly Control, so Ctrl+Shift+T and
        // Ctrl+Alt+T do not match.
        if (key->key() == Qt::Key_T && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            // Ctrl+T makes the range a single key: the start goes into the end.
            for (const QString &range : {kFirst, kSecond})
                if (watched == StartEdit(range)) {
                    EndEdit(range)->setText(StartEdit(range)->text());
                    // Returning true ends the event here, and the line edit does not see the key.
                    // Other keys and other widgets fall through to the base form's filter.
                    return true;
                }
        }
    }
    return ReportConfigForm::eventFilter(watched, event);
}

bool TFFECHPLC_C::CheckRanges()
{
    return true;
}

CollectionsClosingRequest TFFECHPLC_C::Request() const
{
    CollectionsClosingRequest r;
    r.start = EditDAT_I->date();
    r.end = EditDAT_F->date();
    const int situation = RG_ORD->ItemIndex();
    // Index 1 is settled and 2 is all; 0, or no choice, means open.
    r.situation = situation == 1   ? CollectionsSituation::Settled
                  : situation == 2 ? CollectionsSituation::All
                                   : CollectionsSituation::Open;
    r.grouping = PerAccount() ? CollectionsGrouping::PerAccount : CollectionsGrouping::PerBillingType;
    r.folders = Folders->Codes();
    r.exceptFolders = Folders->Except();
    // Finds which range holds what under the present grouping. Per billing type, the accounts are
    // read from SELCOD and the types from COD; reading fixed names would send account bounds as
    // billing types after a switch.
    const QString accounts = PerAccount() ? kFirst : kSecond;
    const QString types = PerAccount() ? kSecond : kFirst;
    r.firstAccount = StartBound(accounts);
    r.lastAccount = EndBound(accounts);
    r.firstBillingType = StartBound(types);
    r.lastBillingType = EndBound(types);
    return r;
}

QStringList TFFECHPLC_C::StatementLines() const
{
    return {CollectionsClosingStatement(Request())};
}

QString TFFECHPLC_C::SheetTitle() const
{
    return (PerAccount() ? QStringLiteral("Fechamento Plano de Contas  -  De ")
                         : QStringLiteral("Fechamento Tipos de Documentos  -  De "))
           + DateToText(EditDAT_I->date()) + QStringLiteral(" até ") + DateToText(EditDAT_F->date());
}

// The order of these columns is relied on by SpreadsheetShape, which places its totals by column
// number counted from 0. Both shapes start with two text columns, so the amounts begin at column
// 2.
QList<SheetColumn> TFFECHPLC_C::SheetColumns() const
{
    if (PerAccount())
        return {SheetText("Código", "PLC"), SheetText("Plano de Contas", "PLCNOM"), AmountColumn("Total", "TOT")};
    return {SheetText("Código", "COB"),
            SheetText("Cobrança", "DES"),
            AmountColumn("Valor do Titulo", "VLR_R"),
            AmountColumn("Acréscimos", "VLR_A"),
            AmountColumn("Descontos", "VLR_D"),
            AmountColumn("Valor Liquido", "VLR_L"),
            AmountColumn("Valor Baixado", "VLR_B"),
            AmountColumn("Saldo", "SLD_T")};
}

// Adjusts the base form's shape and adds the total rows to its first table. With no table there is
// nothing to total, and calling first() on an empty list is not allowed, hence the early return.
SheetShape TFFECHPLC_C::SpreadsheetShape(RowSource *rows) const
{
    SheetShape shape = ReportConfigForm::SpreadsheetShape(rows);
    shape.titleSize = 12;
    shape.amountFormat = QStringLiteral("0.00");
    if (shape.tables.isEmpty())
        return shape;
    if (PerAccount()) {
        SheetTotalRow total;
        // "Total" goes under the account's name in column 1 and the sum under TOT in column 2.
        total.cells = {{1, SheetTotalCell::Kind::Text, QStringLiteral("Total")}, {2, SheetTotalCell::Kind::Sum}};
        shape.tables.first().totals = {total};
        return shape;
    }
    const QStringList labels = {QStringLiteral("Total Titulo"),  QStringLiteral("Total Acréscimos"),
                                QStringLiteral("Total Descontos"), QStringLiteral("Total Liquido"),
                                QStringLiteral("Total Baixado"), QStringLiteral("Saldo Total")};
    SheetTotalRow captions;
    SheetTotalRow sums;
    // Writes a caption and a sum for each of the six amounts, in the order of SheetColumns. For i
    // = 0 both land in column 2, "Valor do Titulo"; for i = 5 in column 7, "Saldo". A new amount
    // column needs its label at the same place in this list.
    for (int i = 0; i < labels.size(); ++i) {
        captions.cells.append({2 + i, SheetTotalCell::Kind::Text, labels.at(i)});
        sums.cells.append({2 + i, SheetTotalCell::Kind::Sum});
    }
    // Two rows are added, the captions first, so that each sum stands beneath its own name.
    shape.tables.first().totals = {captions, sums};
    return shape;
}

void TFFECHPLC_C::PreviewReport()
{
    QueryRowSource rows = AuxRowsFromStart();
    if (PerAccount()) {
        // The logo of the parameters row.
        DataQuery &par = FDados->QAUX1;
        par.Open(QStringLiteral("Select * From PAR Where (PAR.COD = '000')"));
        // The code is taken out before the query is closed, as it is still needed to load the
        // picture. When no picture can be loaded, value_or supplies a null image.
        const QString code = par.Text(QStringLiteral("COD"));
        par.Close();
        const QImage logo = LoadRecordImage(QStringLiteral("PAR"), code).value_or(QImage());
        ReportPreview::Exec(TFFECHPLC_I::RPLC(rows, EditDAT_I->date(), EditDAT_F->date(), logo), this);
        return;
    }
    // The closing per billing type prefers the logo file and turns to the picture stored with the
    // parameters row only if the file gives no image.
    QImage logo = ReportImageFromFile(AppState().ReportLogoPath);
    if (logo.isNull())
        logo = LoadRecordImage(QStringLiteral("PAR"), QStringLiteral("000")).value_or(QImage());
    ReportPreview::Exec(TFFECHPLC_I::RDOC(rows, EditDAT_I->date(), EditDAT_F->date(), logo), this);
}
