#include "services/phone_book_browser.h"

#include "app/artwork.h"
#include "common/app_state.h"
#include "common/sql.h"
#include "common/text_utils.h"
#include "common/widgets/grid_fit.h"
#include "common/widgets/message_service.h"
#include "services/phone_book_dialog.h"
#include "services/phone_book_report.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QTabBar>
#include <QTabWidget>

namespace {

const QString kPhoneBookBrowserFormName = QStringLiteral("FTEL_P");
const QString kPhoneBookBrowserFormKey = QStringLiteral("FTEL");
constexpr int kBirthItem = 4; // "Nascimento"

QString KindName(const QVariant &value)
{
    static const QStringList names = {QStringLiteral("Pessoal"), QStringLiteral("Grupo"), QStringLiteral("Todos")};
    const QString stored = value.toString();
    return stored.size() == 1 && stored.at(0) >= QLatin1Char('0') && stored.at(0) <= QLatin1Char('2')
               ? names.at(stored.toInt())
               : QString();
}

// The layout that holds `w` directly, searched from `layout` down.
QLayout *LayoutHolding(QLayout *layout, QWidget *w)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(w) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *found = LayoutHolding(layout->itemAt(i)->layout(), w))
            return found;
    return nullptr;
}

// A search text of the birth date holds nothing while its digits are blank.
bool BlankDate(const QString &text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return false;
    return true;
}

} // namespace

RegisterDescription TFTEL_P::Describe()
{
    RegisterDescription d;
    d.formName = kPhoneBookBrowserFormName;
    d.formKey = kPhoneBookBrowserFormKey;
    d.caption = QStringLiteral("Manutenção de Agenda de Telefones");

    d.table = QStringLiteral("TEL");
    d.keyColumn = QStringLiteral("ID_TEL");
    d.keyWidth = 6;

    const FieldFormat phone = FieldFormat::with([](const QVariant &v) { return FormatPhone(v.toString()); });
    d.gridColumns = {
        {QStringLiteral("Código"), 42, QStringLiteral("ID_TEL")},
        {QStringLiteral("Nome"), 196, QStringLiteral("NOM")},
        {QStringLiteral("Celular"), 101, QStringLiteral("CEL"), phone},
        {QStringLiteral("Telefone"), 97, QStringLiteral("TEL"), phone},
        {QStringLiteral("Nascimento"), 68, QStringLiteral("DAT_N"), FieldFormat::date()},
        {QStringLiteral("Disp"), 40, QStringLiteral("TIP"), FieldFormat::with(&KindName)},
    };
    d.searchItems = {
        {QStringLiteral("Código"), QStringLiteral("ID_TEL"), QStringLiteral("99999;0;_")},
        {QStringLiteral("Nome"), QStringLiteral("NOM"), {}, 50},
        {QStringLiteral("Celular"), QStringLiteral("CEL"), {}, 15},
        {QStringLiteral("Telefone"), QStringLiteral("TEL"), {}, 15},
        {QStringLiteral("Nascimento"), QStringLiteral("DAT_N"), QStringLiteral("!99/99/9999;1;_"), 0, true},
    };
    // The statements are the browser's own (ListStatement): every one is
    // limited to the current user's contacts.
    d.plainSelect = QStringLiteral("Select * From TEL Where (1=0)");
    d.filteredOpening = QStringLiteral("Select * FROM TEL Where (");

    d.deleteQuestion = QStringLiteral("Deseja realmente excluir o Contato ");
    d.deleteQuestionEnd = QStringLiteral("!");
    d.printLogText = QStringLiteral("FTEL - Imprimindo Dados");

    d.reportFormName = QString::fromLatin1(TFTEL_I::Name);
    d.reportCaption = QStringLiteral("Relatório de Agenda de Telefones");
    d.reportTitle = QStringLiteral("Listagem de Agenda de Telefones");
    d.reportColumns = TFTEL_I::Columns();
    d.printNeedsRow = false;
    d.logoFromFile = true;
    return d;
}

TFTEL_P::TFTEL_P(QWidget *parent)
    : DialogBrowser(Describe(), parent)
{
    // A small window: the list beside the picture, without tabs or banner.
    PC_CAD->tabBar()->hide();
    Banner->hide();
    HideWhileEditing = true;

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedWidth(125);
    Image1->setScaledContents(true);
    Image1->setPixmap(PanelPicture(QSize(125, 346), QStringLiteral("Agenda"), QStringLiteral("de Telefones")));
    if (auto *row = qobject_cast<QBoxLayout *>(LayoutHolding(layout(), PC_CAD)))
        row->insertWidget(0, Image1);
}

void TFTEL_P::showEvent(QShowEvent *event)
{
    DialogBrowser::showEvent(event);
    // The browser's own size, as far as its controls allow, widened for its
    // list's columns where the screen has room: at its design width a font
    // wider than the design's pushed the phones, the birth date and the kind
    // out of view.
    if (event->spontaneous())
        return;
    layout()->activate();
    // What the list's columns ask for, beside the picture and the buttons.
    const int listWidth = width() - G_LISTA->width() + FittedGridWidth(G_LISTA);
    QSize size = QSize(qMax(714, listWidth), 346).expandedTo(minimumSizeHint());
    const QScreen *s = screen();
    if (!s) {
        resize(size);
        return;
    }
    const QRect area = s->availableGeometry();
    const int frame = frameGeometry().width() - width();
    size.setWidth(qMax(minimumSizeHint().width(), qMin(size.width(), area.width() - frame)));
    resize(size);
    QRect placed = frameGeometry();
    placed.moveCenter(area.center());
    move(placed.topLeft());
}

// --- search ---------------------------------------------------------------

QString TFTEL_P::ListStatement(const SearchItem &item, const QString &typedText, bool anywhere) const
{
    const QString owner = QStringLiteral("(ID_USR = ") + SqlQuote(AppState().CurrentUserId) + QStringLiteral(")");
    const QString order = QStringLiteral("Order By ") + item.column;
    QString text = typedText;
    if (item.date) {
        if (BlankDate(text)) {
            text.clear();
        } else if (text.trimmed().size() != 10) {
            // Less than a whole date: the first ten contacts by birth date.
            return QStringLiteral("Select * From TEL Where ") + owner + QLatin1Char(' ') + order
                   + QStringLiteral(" Limit 0,10");
        } else {
            text = TypedDateAsStored(text);
        }
    }
    if (text.isEmpty())
        return QStringLiteral("Select * From TEL Where ") + owner + QLatin1Char('\n') + order;
    return QStringLiteral("Select * FROM TEL Where (") + item.column + QStringLiteral(" LIKE ")
           + SearchPattern(text, anywhere) + QStringLiteral(") and ") + owner + QLatin1Char('\n') + order;
}

bool TFTEL_P::SearchAllowed()
{
    if (CB_FIELD->currentIndex() != kBirthItem)
        return true;
    const QString text = SearchText().trimmed();
    if (text.size() == 10 && !QDate::fromString(text, QStringLiteral("dd/MM/yyyy")).isValid()) {
        ShowWarning(QStringLiteral("Data inválida! Favor verificar."));
        return false;
    }
    return true;
}

// --- commands -------------------------------------------------------------

DialogBrowser::DialogOutcome TFTEL_P::ExecEditDialog(int tag, const QString &key)
{
    TFTEL dialog(this);
    dialog.Tag = tag;
    dialog.ContactCode = key;
    dialog.FullMessage = RegisterFullMessage(DES);
    dialog.exec();
    // The contact saved last: the list searched again shows it, even where
    // it was empty when the dialog opened.
    return {dialog.SavedCode, dialog.RowGoneFound()};
}

bool TFTEL_P::ConfirmDeletion(const QString &question)
{
    // A contact's deletion writes no access-log row.
    return AskOkCancel(question, MessageIcon::Error);
}

void TFTEL_P::ConfigureReport(ListReport &report) const
{
    TFTEL_I::Configure(report);
}
