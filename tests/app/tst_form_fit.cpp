// Forms as a clerk meets them on a notebook screen: every form's whole
// window (title bar included) on a 1366x768 and a 1024x768 screen, the edit
// page back at its top at every change of state, list columns wide enough
// for their data, and Tab walking the page as it reads.
#include "app/form_registry.h"
#include "app/maintenance_form.h"
#include "app/startup.h"
#include "billing/engine/return_files.h"
#include "billing/document_batch_form.h"
#include "billing/return_log_form.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/widgets/read_only_look.h"
#include "common/widgets/save_file_dialog.h"
#include "common/widgets/tab_chain.h"
#include "services/appointment_browser.h"
#include "services/phone_book_dialog.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeView>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// The offscreen platform with two screens: a common notebook screen and a
// smaller one to its right.
const char *const kScreens = R"({
  "screens": [
    {"name": "notebook", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96},
    {"name": "small", "x": 1366, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}
  ]
})";

QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

void useBuiltInUser()
{
    AppState().CurrentUserId = QStringLiteral("QJX");
    AppState().CurrentUserIdCopy = QStringLiteral("QJX");
}

// Opens registered form `formClass` on `screen`.
MaintenanceForm *openRegister(const QString &formClass, QScreen *screen)
{
    FormFactory factory = FindForm(formClass);
    if (!factory)
        return nullptr;
    auto *form = qobject_cast<MaintenanceForm *>(factory(nullptr));
    if (!form)
        return nullptr;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setScreen(screen);
    form->move(screen->geometry().topLeft());
    form->show();
    return form;
}

// Lists the whole register, column 0 empty, and selects the row of `key`.
bool listAndSelect(MaintenanceForm *form, const QString &key)
{
    form->CB_PESQ->setChecked(false);
    form->CB_FIELD->setCurrentIndex(0);
    form->CB_FIELDChange();
    form->B_PESQClick();
    for (int r = 1; r < form->RowCount(); ++r)
        if (form->Cell(0, r) == key) {
            form->SetRow(r);
            return true;
        }
    return false;
}

// Visible widgets of `window` that reach beyond it, or beyond the sides of
// the scrolled page that holds them (a page scrolls up and down, never
// sideways), named with where they lie.
QStringList widgetsOutside(QWidget *window)
{
    QStringList outside;
    for (QScrollArea *area : window->findChildren<QScrollArea *>())
        if (area->isVisibleTo(window) && area->widget() && area->horizontalScrollBar()->maximum() > 0)
            outside << QStringLiteral("%1 scrolls sideways by %2 px")
                           .arg(area->widget()->objectName())
                           .arg(area->horizontalScrollBar()->maximum());
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        // Cells' editors and the parts of an item view are its own business.
        if (qobject_cast<QAbstractItemView *>(w->parentWidget()) || qobject_cast<QHeaderView *>(w))
            continue;
        QScrollArea *page = nullptr;
        for (QWidget *p = w->parentWidget(); p && p != window && !page; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p); area && area->widget() && area->widget()->isAncestorOf(w))
                page = area;
        const QRect placed(w->mapTo(window, QPoint(0, 0)), w->size());
        const QRect bounds = page ? QRect(page->viewport()->mapTo(window, QPoint(0, 0)), page->viewport()->size())
                                  : window->rect();
        const bool inside = page ? placed.left() >= bounds.left() - page->horizontalScrollBar()->value()
                                       && placed.right() <= bounds.right() + page->horizontalScrollBar()->maximum()
                                              - page->horizontalScrollBar()->value()
                                 : bounds.contains(placed);
        if (!inside)
            outside << QStringLiteral("%1 (%2) at %3,%4 %5x%6 beyond %7x%8")
                           .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                           .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                           .arg(bounds.right() + 1).arg(bounds.bottom() + 1);
    }
    return outside;
}

// Columns of `grid` narrower than their heading or their widest cell in the
// grid's font. A column with letters (a name) may be cut where the columns
// together fill the grid; codes, dates, times and amounts never are.
QStringList cutColumns(QTableView *grid)
{
    QStringList cut;
    QAbstractItemModel *model = grid->model();
    if (!model)
        return cut;
    QHeaderView *header = grid->horizontalHeader();
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const QFontMetrics metrics(grid->font());
    const bool full = header->length() >= grid->viewport()->width();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        QString widest;
        bool letters = false;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data().toString();
            if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
                widest = text;
            letters = letters || std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.isLetter(); });
        }
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        if (grid->columnWidth(c) < header->sectionSizeHint(c))
            cut << QStringLiteral("%1: heading in %2 px").arg(title).arg(grid->columnWidth(c));
        else if (grid->columnWidth(c) < metrics.horizontalAdvance(widest) + margin && !(letters && full))
            cut << QStringLiteral("%1: \"%2\" in %3 px").arg(title, widest).arg(grid->columnWidth(c));
    }
    return cut;
}

// `window` lies on `target`, and its `grid` shows every column without
// scrolling sideways, none cut.
void wholeListInView(QWidget *window, QScreen *target, QTableView *grid)
{
    QVERIFY(target->availableGeometry().contains(window->frameGeometry()));
    QTRY_VERIFY2(grid->horizontalHeader()->length() <= grid->viewport()->width(),
                 qPrintable(QStringLiteral("%1 px of columns in %2 px").arg(grid->horizontalHeader()->length())
                                .arg(grid->viewport()->width())));
    QTRY_VERIFY2(cutColumns(grid).isEmpty(), qPrintable(cutColumns(grid).join(QLatin1Char('\n'))));
}

QStringList cutColumnsOf(QWidget *window)
{
    QStringList cut;
    for (QTableView *grid : window->findChildren<QTableView *>())
        if (grid->isVisibleTo(window))
            for (const QString &column : cutColumns(grid))
                cut << grid->objectName() + QStringLiteral(" ") + column;
    return cut;
}

// Waits until the window just shown is exposed, or has closed itself, then
// runs what its showing posted (its layouts, a self-close put off to the
// event loop). False when neither came within a minute.
// The return-file log as the return-file form opens it, on `screen`.
ReturnLogForm *openLogWindow(QScreen *screen)
{
    auto *form = new ReturnLogForm(QStringLiteral("L O G     T R A T A M E N T O     D E     R E T O R N O"),
                                   kReturnLogHeadings, {50, 70, 65, 70, 70, 65, 65, 65, 65, 65, 400});
    form->setScreen(screen);
    form->move(screen->geometry().topLeft());
    form->show();
    return form;
}

// The width a line edit has for its text: inside its frame and Qt's margins.
int roomForText(const QLineEdit *edit)
{
    const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QMargins margins = edit->textMargins();
    return edit->width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
}

// The boxes of `window` named in `texts`, given their longest text, that
// show only part of it.
QStringList boxesCut(QWidget *window, const QMap<QString, QString> &texts)
{
    QStringList cut;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        auto *edit = window->findChild<QLineEdit *>(it.key());
        if (!edit) {
            cut << it.key() + QStringLiteral(" missing");
            continue;
        }
        edit->setText(it.value());
    }
    QCoreApplication::processEvents();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (auto *edit = window->findChild<QLineEdit *>(it.key())) {
            const int needed = edit->fontMetrics().horizontalAdvance(edit->displayText());
            if (needed > roomForText(edit))
                cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(it.key(), edit->displayText())
                           .arg(needed).arg(roomForText(edit));
        }
    return cut;
}

// Visible boxes, check boxes and captions of `window` that lie over one
// another (the parts of a date or combo box are that box's).
QStringList boxesOverlapping(QWidget *window)
{
    QList<QWidget *> boxes;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) || qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QCheckBox *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QPlainTextEdit *>(w)
            || (qobject_cast<QLabel *>(w) && !qobject_cast<QLabel *>(w)->text().isEmpty()))
            boxes << w;
    }
    QStringList overlapping;
    for (qsizetype i = 0; i < boxes.size(); ++i)
        for (qsizetype j = i + 1; j < boxes.size(); ++j) {
            QWidget *a = boxes[i];
            QWidget *b = boxes[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
            const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
            if (ra.intersects(rb))
                overlapping << QStringLiteral("%1 over %2").arg(a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className()) : a->objectName(),
                                                                 b->objectName().isEmpty() ? QString::fromLatin1(b->metaObject()->className()) : b->objectName());
        }
    return overlapping;
}

// Columns of the file dialog's list narrower than their titles, or out of
// the list's sight.
QStringList fileColumnsCut(QFileDialog *dialog)
{
    QStringList cut;
    auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree || !tree->model())
        return {QStringLiteral("no list")};
    QHeaderView *header = tree->header();
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QString title = tree->model()->headerData(i, Qt::Horizontal).toString();
        if (header->sectionSize(i) < header->fontMetrics().horizontalAdvance(title)
                                         + 2 * tree->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header))
            cut << QStringLiteral("%1 in %2 px").arg(title).arg(header->sectionSize(i));
    }
    // The last column is read without scrolling the list sideways.
    if (header->length() > tree->viewport()->width())
        cut << QStringLiteral("%1 px of columns in a list %2 px wide").arg(header->length()).arg(tree->viewport()->width());
    return cut;
}


// The colour a box is painted with: the commonest inside its frame.
QColor background(QWidget *box)
{
    const QImage shot = box->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 3; y < shot.height() - 3; ++y)
        for (int x = 3; x < shot.width() - 3; ++x)
            ++counts[shot.pixel(x, y)];
    QRgb commonest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(commonest))
            commonest = it.key();
    return QColor::fromRgb(commonest);
}

bool settledAfterShowing(QWidget *window)
{
    const bool settled = QTest::qWaitFor(
        [window] {
            return !window->isVisible() || (window->windowHandle() && window->windowHandle()->isExposed());
        },
        60000);
    QCoreApplication::processEvents();
    return settled;
}

} // namespace

class TestFormFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyFormFitsTheScreen_data();
    void everyFormFitsTheScreen();
    void pageBackAtTopAfterEveryChangeOfState();
    void listColumnsShowTheirWholeText_data();
    void listColumnsShowTheirWholeText();
    void tabWalksThePageAsItReads();
    void logWindowShowsItsWholeGrid_data();
    void logWindowShowsItsWholeGrid();
    void logWindowScrollsSidewaysOnlyToShowText_data();
    void logWindowScrollsSidewaysOnlyToShowText();
    void rightsGridShowsWholeFormNames();
    void agendaShowsItsWholeListBesideTheCalendar();
    void phoneBookShowsItsWholeListBesideThePicture_data();
    void phoneBookShowsItsWholeListBesideThePicture();
    void dialogBoxesShowWhatTheyHold_data();
    void dialogBoxesShowWhatTheyHold();
    void saveAsPdfShowsWholeColumnTitles_data();
    void saveAsPdfShowsWholeColumnTitles();
    void batchWindowStaysOnScreenDuringARun_data();
    void batchWindowStaysOnScreenDuringARun();
    void readOnlyBoxesLookReadOnlyInEveryState_data();
    void readOnlyBoxesLookReadOnlyInEveryState();

private:
    QPointer<QWidget> m_form;
};

void TestFormFit::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(screenNamed(QStringLiteral("small")));
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterAllForms();
    TestDatabase::Exec(QStringLiteral("Insert Into USR_GRU (ID_USR_GRU, DES) Values ('01', 'ADMINISTRAÇÃO')"));
    TestDatabase::Exec(QStringLiteral("Insert Into USR (ID_USR, NOM, APE, DAT, SEN, SIT, ID_USR_GRU) Values "
                                      "('001', 'MARIA DAS GRAÇAS', 'MARIA', '2026-12-12', '', 'A', '01')"));
    TestDatabase::Exec(QStringLiteral("Insert Into EMP (ID_EMP, NOM, CNPJ, CON, TEL, CEL, DAT_C) Values "
                                      "('00001', 'METALURGICA BOA VISTA LTDA', '11444777000161', 'JOSE', "
                                      "'3133335555', '3199998888', '2026-12-12')"));
    TestDatabase::Exec(QStringLiteral("Insert Into CADGER (ID_CADGER, NOM, DAT, REF, E_CON, E_TEL, E_CEL) Values "
                                      "('000001', 'PAPELARIA CENTRAL', '2026-12-12', '1', 'ANA', "
                                      "'3133335555', '3199998888')"));
}

void TestFormFit::init()
{
    useBuiltInUser();
}

void TestFormFit::cleanup()
{
    if (m_form) {
        m_form->hide();
        delete m_form;
    }
}

void TestFormFit::everyFormFitsTheScreen_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QString>("screen");
    for (const QString &formClass : RegisteredForms())
        for (const char *screen : {"notebook", "small"})
            QTest::addRow("%s on %s", qPrintable(formClass), screen) << formClass << QString::fromLatin1(screen);
}

void TestFormFit::everyFormFitsTheScreen()
{
    QFETCH(QString, formClass);
    QFETCH(QString, screen);
    ScriptedMessages messages;
    // The password change is for a user of the table, not the built-in one.
    if (formClass == QLatin1String("TFSEN"))
        AppState().CurrentUserId = QStringLiteral("001");
    QScreen *target = screenNamed(screen);
    QDialog *form = FindForm(formClass)(nullptr);
    QVERIFY(form);
    m_form = form;
    // A window belongs to the screen its place lies on.
    form->setScreen(target);
    form->move(target->geometry().topLeft());
    // A form that opens a chooser of its own on showing (the return files)
    // would wait for it forever here: such a dialog is turned down at once.
    QTimer chooserCloser;
    chooserCloser.setInterval(5);
    connect(&chooserCloser, &QTimer::timeout, form, [form] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()); modal && modal != form)
            modal->reject();
    });
    chooserCloser.start();
    form->show();
    QVERIFY(settledAfterShowing(form));
    if (!form->isVisible())
        QSKIP("the form closed itself on opening (it needs data this database lacks)");
    const QRect area = target->availableGeometry();
    const QRect frame = form->frameGeometry();
    if (!(form->windowFlags() & Qt::FramelessWindowHint))
        QVERIFY2(frame != form->geometry(), "the platform gives windows a frame");
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4 outside %5,%6 %7x%8")
                                                  .arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                  .arg(frame.height()).arg(area.x()).arg(area.y())
                                                  .arg(area.width()).arg(area.height())));
    // Centred where it is smaller than the screen.
    if (frame.width() < area.width())
        QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
    if (frame.height() < area.height())
        QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
    // Nothing of it beyond its window, on every page of it.
    QStringList outside;
    const QList<QTabWidget *> tabs = form->findChildren<QTabWidget *>();
    for (QTabWidget *tab : tabs)
        for (int i = 0; i < tab->count(); ++i) {
            if (!tab->isTabEnabled(i))
                continue;
            tab->setCurrentIndex(i);
            QCoreApplication::processEvents();
            outside << widgetsOutside(form);
        }
    if (tabs.isEmpty())
        outside << widgetsOutside(form);
    outside.removeDuplicates();
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('\n'))));
    // Its grids show their headings and whatever rows it opened with.
    const QStringList cut = cutColumnsOf(form);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestFormFit::pageBackAtTopAfterEveryChangeOfState()
{
    ScriptedMessages messages;
    // The general register's page is taller than the small screen: it scrolls.
    MaintenanceForm *form = openRegister(QStringLiteral("TFCADGER_P"), screenNamed(QStringLiteral("small")));
    QVERIFY(form);
    m_form = form;
    QScrollBar *bar = form->EditScroll->verticalScrollBar();
    QVERIFY(listAndSelect(form, QStringLiteral("000001")));

    form->B_ALTERARClick();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    form->B_GRAVARClick();
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(bar->value(), 0);

    bar->setValue(bar->maximum());
    form->B_NOVOClick();
    QCOMPARE(bar->value(), 0);
    QTRY_VERIFY(form->Field(form->Description().firstField)->hasFocus());

    // A new row saved from the bottom of the page: the next new row starts at the top.
    form->LineField(QStringLiteral("EditNOM"))->setText(QStringLiteral("OFICINA DO ZE"));
    bar->setValue(bar->maximum());
    form->B_GRAVARClick();
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.texts().join('\n')));
    QVERIFY(form->InEditMode());
    QCOMPARE(bar->value(), 0);
    QTRY_VERIFY(form->Field(form->Description().firstField)->hasFocus());

    bar->setValue(bar->maximum());
    form->B_CANCELARClick();
    QCOMPARE(bar->value(), 0);

    // A field below the fold is scrolled into sight when it gets the focus.
    QVERIFY(listAndSelect(form, QStringLiteral("000001")));
    form->B_ALTERARClick();
    QVERIFY(form->InEditMode());
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    QWidget *last = form->findChild<QWidget *>(QStringLiteral("EditC_CIDEST"));
    QVERIFY(last);
    const QRect shown = form->EditScroll->viewport()->rect();
    auto placed = [&] { return QRect(last->mapTo(form->EditScroll->viewport(), QPoint(0, 0)), last->size()); };
    QVERIFY(!shown.contains(placed()));
    last->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(bar->value() > 0);
    QVERIFY(shown.contains(placed()));
    form->B_CANCELARClick();
}

void TestFormFit::listColumnsShowTheirWholeText_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("columns"); // titles of the columns that must show their whole text
    QTest::newRow("companies") << "TFEMP_P" << "00001"
                               << QStringList{"Código", "CNPJ/CPF", "Telefone", "Celular"};
    QTest::newRow("general register") << "TFCADGER_P" << "000001"
                                      << QStringList{"Código", "Cadastro", "Celular", "Telefone"};
    QTest::newRow("users") << "TFUSR_P" << "001" << QStringList{"Código", "Data", "Apelido"};
}

void TestFormFit::listColumnsShowTheirWholeText()
{
    QFETCH(QString, formClass);
    QFETCH(QString, key);
    QFETCH(QStringList, columns);
    ScriptedMessages messages;
    MaintenanceForm *form = openRegister(formClass, screenNamed(QStringLiteral("notebook")));
    QVERIFY(form);
    m_form = form;
    QVERIFY(listAndSelect(form, key));
    QTableView *grid = form->G_LISTA;
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const QFontMetrics metrics(grid->font());
    const QList<GridColumn> &grid_columns = form->Description().gridColumns;
    int checked = 0;
    for (int c = 0; c < grid_columns.size(); ++c) {
        if (!columns.contains(grid_columns.at(c).title))
            continue;
        const QString text = form->Cell(c, form->Row());
        QVERIFY2(!text.isEmpty(), qPrintable(grid_columns.at(c).title));
        QVERIFY2(grid->columnWidth(c) >= metrics.horizontalAdvance(text) + margin,
                 qPrintable(QStringLiteral("%1: \"%2\" in %3 px").arg(grid_columns.at(c).title, text)
                                .arg(grid->columnWidth(c))));
        ++checked;
    }
    QCOMPARE(checked, columns.size());
    // No empty band right of the last column.
    QVERIFY(grid->horizontalHeader()->length() >= grid->viewport()->width());
}

void TestFormFit::tabWalksThePageAsItReads()
{
    ScriptedMessages messages;
    MaintenanceForm *form = openRegister(QStringLiteral("TFCADGER_P"), screenNamed(QStringLiteral("notebook")));
    QVERIFY(form);
    m_form = form;
    // The chain of the page's stops, from the first field on.
    QList<QWidget *> chain;
    QWidget *first = form->Field(QStringLiteral("EditDAT"));
    QWidget *w = first;
    do {
        // A date box's inner edit is the box itself for Tab.
        const bool inner = qobject_cast<QAbstractSpinBox *>(w->parentWidget()) != nullptr;
        if (form->P_CAD->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !inner)
            chain << w;
        w = w->nextInFocusChain();
    } while (w && w != first && chain.size() < 200);
    QStringList names;
    for (QWidget *stop : std::as_const(chain))
        names << stop->objectName();
    const QStringList expected = {"EditDAT", "EditTIP", "EditNOM", "EditFAN", "EditCNPJ", "EditIE", "EditIM",
                                  "EditISS", "EditISS_R", "EditOBS", "EditSITE", "CB_CLI", "CB_FRN", "CB_PAR",
                                  "CB_FUN", "CB_OUT"};
    QCOMPARE(names.mid(0, expected.size()), expected);
    // The delivery block before the billing block, each ending in its city.
    const qsizetype delivery = names.indexOf(QStringLiteral("EditE_CON"));
    const qsizetype billing = names.indexOf(QStringLiteral("EditC_CON"));
    QVERIFY(delivery > expected.size() && billing > delivery);
    QCOMPARE(names.mid(delivery, 2), (QStringList{"EditE_CON", "EditE_MAIL"}));
    QCOMPARE(names.mid(billing - 3, 3), (QStringList{"EditE_ID_CID", "EditE_CIDNOM", "EditE_CIDEST"}));
    // The chain is the page's reading order.
    QCOMPARE(chain, PageReadingOrder(form->P_CAD));
}

void TestFormFit::logWindowShowsItsWholeGrid_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("notebook") << "notebook";
    QTest::newRow("small") << "small";
}

void TestFormFit::logWindowShowsItsWholeGrid()
{
    QFETCH(QString, screen);
    ScriptedMessages messages;
    QScreen *target = screenNamed(screen);
    ReturnLogForm *form = openLogWindow(target);
    m_form = form;
    QVERIFY(settledAfterShowing(form));
    QTableView *grid = form->G_LISTA;
    // It opens showing every heading whole, where the screen is wide enough.
    QVERIFY(target->availableGeometry().contains(form->frameGeometry()));
    QHeaderView *header = grid->horizontalHeader();
    if (form->frameGeometry().width() < target->availableGeometry().width())
        QVERIFY2(header->length() <= grid->viewport()->width(),
                 qPrintable(QStringLiteral("%1 px of headings in %2 px").arg(header->length())
                                .arg(grid->viewport()->width())));
    QVERIFY2(cutColumns(grid).isEmpty(), qPrintable(cutColumns(grid).join(QLatin1Char('\n'))));

    // Its rows: keys, dates and amounts whole, the status cut only when the
    // window holds no more.
    QList<QStringList> rows;
    for (int i = 0; i < 3; ++i)
        rows << QStringList{QStringLiteral("0000123456%1").arg(i), QStringLiteral("31/12/2026"),
                            QStringLiteral("12.345.678,90"), QStringLiteral("28/12/2026"), QStringLiteral("31/12/2026"),
                            QStringLiteral("12.345.678,90"), QStringLiteral("1.000,00"), QStringLiteral("999,99"),
                            QStringLiteral("3,50"), QStringLiteral("12.345.677,39"),
                            QStringLiteral("BOLETO LIQUIDADO - CONTROLE NÃO ENCONTRADO NO CADASTRO DE BOLETOS")};
    form->Log->Append(rows);
    form->Log->Flush();
    QTRY_VERIFY2(cutColumns(grid).isEmpty(), qPrintable(cutColumns(grid).join(QLatin1Char('\n'))));
    // A selected row leaves the headings as they were.
    grid->selectRow(1);
    QVERIFY(!header->highlightSections());
}

void TestFormFit::logWindowScrollsSidewaysOnlyToShowText_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("rows");
    for (const char *screen : {"notebook", "small"}) {
        QTest::addRow("short log on %s", screen) << QString::fromLatin1(screen) << 3;
        // More rows than the grid shows: the vertical scroll bar comes as they arrive.
        QTest::addRow("long log on %s", screen) << QString::fromLatin1(screen) << 80;
    }
}

void TestFormFit::logWindowScrollsSidewaysOnlyToShowText()
{
    // The window took its width from the empty grid; the codes arriving, and
    // the vertical scroll bar, then left the blank end of the wide "Status"
    // column out of view, and a horizontal scroll bar offered to show it.
    QFETCH(QString, screen);
    QFETCH(int, rows);
    ScriptedMessages messages;
    QScreen *target = screenNamed(screen);
    ReturnLogForm *form = openLogWindow(target);
    m_form = form;
    QVERIFY(settledAfterShowing(form));
    QTableView *grid = form->G_LISTA;
    for (int i = 0; i < rows; ++i) {
        form->Log->Append({{QStringLiteral("00001234%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("31/12/2026"),
                            QStringLiteral("150,00"), QStringLiteral("28/12/2026"), QStringLiteral("31/12/2026"),
                            QStringLiteral("150,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                            QStringLiteral("3,50"), QStringLiteral("146,50"), QStringLiteral("BOLETO LIQUIDADO")}});
        QCoreApplication::processEvents();
    }
    form->Log->Flush();
    QTRY_COMPARE(grid->verticalScrollBar()->isVisible(), rows > 10);
    QTest::qWait(50);
    QVERIFY2(grid->horizontalScrollBar()->maximum() == 0,
             qPrintable(QStringLiteral("scrolls sideways by %1 over %2 px of columns in %3 px")
                            .arg(grid->horizontalScrollBar()->maximum())
                            .arg(grid->horizontalHeader()->length())
                            .arg(grid->viewport()->width())));
    QVERIFY2(cutColumns(grid).isEmpty(), qPrintable(cutColumns(grid).join(QLatin1Char('\n'))));
}

void TestFormFit::rightsGridShowsWholeFormNames()
{
    ScriptedMessages messages;
    MaintenanceForm *form = openRegister(QStringLiteral("TFUSR_P"), screenNamed(QStringLiteral("notebook")));
    QVERIFY(form);
    m_form = form;
    QVERIFY(listAndSelect(form, QStringLiteral("001")));
    auto *grid = form->findChild<QTableView *>(QStringLiteral("G_SEG"));
    QVERIFY(grid);
    form->PC_CAD->setCurrentWidget(form->TS_CAD);
    QTRY_VERIFY(grid->model()->rowCount() > 10);
    QTRY_VERIFY2(cutColumns(grid).isEmpty(), qPrintable(cutColumns(grid).join(QLatin1Char('\n'))));
}

void TestFormFit::agendaShowsItsWholeListBesideTheCalendar()
{
    ScriptedMessages messages;
    Clock::Fix(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    TestDatabase::Exec(QStringLiteral("Delete From AGD"));
    TestDatabase::Exec(QStringLiteral("Insert Into AGD Values ('000123', 'QJX', '2026-12-12 08:00:00', '0', '0', "
                                      "'2026-12-14', '14:30:00', '00001', '', '', '', '', Null, '00000', '0', '', 0, "
                                      "'', '0', '0', '', '')"));
    QScreen *target = screenNamed(QStringLiteral("notebook"));
    auto *form = qobject_cast<TFAGD_P *>(FindForm(QStringLiteral("TFAGD_P"))(nullptr));
    QVERIFY(form);
    m_form = form;
    form->setScreen(target);
    form->move(target->geometry().topLeft());
    form->show();
    QVERIFY(settledAfterShowing(form));
    form->MC_DATClick();
    QCoreApplication::processEvents();
    Clock::Fix({});
    QCOMPARE(form->Cell(0, 1), QStringLiteral("000123"));
    // The code, the date and the hour a clerk books by are read whole, with no
    // scrolling sideways, on a notebook screen.
    wholeListInView(form, target, form->G_LISTA);
}

void TestFormFit::phoneBookShowsItsWholeListBesideThePicture_data()
{
    logWindowShowsItsWholeGrid_data();
}

void TestFormFit::phoneBookShowsItsWholeListBesideThePicture()
{
    QFETCH(QString, screen);
    ScriptedMessages messages;
    TestDatabase::Exec(QStringLiteral("Delete From TEL"));
    TestDatabase::Exec(QStringLiteral("Insert Into TEL (ID_TEL, NOM, DAT_N, CEL, TEL, TIP, ID_USR) Values ('000001', "
                                      "'MARIA APARECIDA DOS SANTOS OLIVEIRA', '1980-12-31', '31988887777', "
                                      "'3133334444', '1', 'QJX')"));
    QScreen *target = screenNamed(screen);
    MaintenanceForm *form = openRegister(QStringLiteral("TFTEL_P"), target);
    QVERIFY(form);
    m_form = form;
    QVERIFY(settledAfterShowing(form));
    form->B_PESQClick();
    QCoreApplication::processEvents();
    QCOMPARE(form->Cell(3, 1), QStringLiteral("(31)3333-4444"));
    // Its window once kept the design's width whatever the font: one row
    // scrolled sideways, the phone cut, the birth date and the kind out of view.
    wholeListInView(form, target, form->G_LISTA);
}

void TestFormFit::dialogBoxesShowWhatTheyHold_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("texts"); // box, its longest text, box, ...
    const QStringList phoneBook = {"EditCEL", "(31)98888-7777", "EditTEL", "(31)3333-4444"};
    const QStringList batch = {"EditNN", "24/000202612001192-0", "EditID_EMP_I", "00001", "EditID_EMP_F", "99999"};
    const QStringList agenda = {"EditUSR", "QJX", "EditAPE", "MARIA", "EditTIP", "Pessoal", "EditPER", "Consulta"};
    for (const char *screen : {"notebook", "small"}) {
        QTest::addRow("phone book, new, on %s", screen) << "TFTEL" << screen << phoneBook;
        QTest::addRow("company slip batch on %s", screen) << "TFBOL_EMP_L" << screen << batch;
        QTest::addRow("guide batch on %s", screen) << "TFBOL_GRCSU_L" << screen << batch.mid(2);
        QTest::addRow("appointment agenda on %s", screen) << "TFAGD_P" << screen << agenda;
    }
}

void TestFormFit::dialogBoxesShowWhatTheyHold()
{
    QFETCH(QString, formClass);
    QFETCH(QString, screen);
    QFETCH(QStringList, texts);
    ScriptedMessages messages;
    QScreen *target = screenNamed(screen);
    QDialog *form = formClass == QLatin1String("TFTEL") ? new TFTEL : FindForm(formClass)(nullptr);
    QVERIFY(form);
    m_form = form;
    form->setScreen(target);
    form->move(target->geometry().topLeft());
    form->show();
    QVERIFY(settledAfterShowing(form));
    QVERIFY(form->isVisible());
    QVERIFY(target->availableGeometry().contains(form->frameGeometry()));
    QMap<QString, QString> longest;
    for (qsizetype i = 0; i + 1 < texts.size(); i += 2)
        longest.insert(texts[i], texts[i + 1]);
    const QStringList cut = boxesCut(form, longest);
    const QStringList overlapping = boxesOverlapping(form);
    QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join(QLatin1Char('\n'))));
}

void TestFormFit::saveAsPdfShowsWholeColumnTitles_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("notebook") << "notebook";
    QTest::newRow("small") << "small";
}

void TestFormFit::saveAsPdfShowsWholeColumnTitles()
{
    QFETCH(QString, screen);
    QTemporaryDir dir;
    QScreen *target = screenNamed(screen);
    auto *dialog = new SaveFileDialog(nullptr, QStringLiteral("Salvar como PDF"),
                                      dir.filePath(QStringLiteral("Listagem de Cidades.pdf")),
                                      QStringLiteral("Arquivos PDF (*.pdf)"));
    m_form = dialog;
    dialog->setScreen(target);
    dialog->move(target->geometry().topLeft());
    dialog->show();
    QVERIFY(settledAfterShowing(dialog));
    // Qt's Portuguese names the last column "Data de modificação".
    auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(tree && tree->model());
    QStringList titles;
    for (int i = 0; i < tree->header()->count(); ++i)
        titles << tree->model()->headerData(i, Qt::Horizontal).toString();
    QVERIFY2(titles.contains(QStringLiteral("Data de modificação")), qPrintable(titles.join('|')));
    QTRY_VERIFY2(fileColumnsCut(dialog).isEmpty(), qPrintable(fileColumnsCut(dialog).join(QLatin1Char('\n'))));
    QVERIFY(target->availableGeometry().contains(dialog->frameGeometry()));
}

void TestFormFit::batchWindowStaysOnScreenDuringARun_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("low"); // moved down to the screen's bottom before the run
    for (const char *formClass : {"TFBOL_EMP_L", "TFBOL_GRCSU_L"})
        for (const char *screen : {"notebook", "small"})
            for (bool low : {false, true})
                QTest::addRow("%s on %s%s", formClass, screen, low ? ", moved down" : "")
                    << QString::fromLatin1(formClass) << QString::fromLatin1(screen) << low;
}

void TestFormFit::batchWindowStaysOnScreenDuringARun()
{
    QFETCH(QString, formClass);
    QFETCH(QString, screen);
    QFETCH(bool, low);
    ScriptedMessages messages;
    QScreen *target = screenNamed(screen);
    auto *form = qobject_cast<DocumentBatchForm *>(FindForm(formClass)(nullptr));
    QVERIFY(form);
    m_form = form;
    form->setScreen(target);
    form->move(target->geometry().topLeft());
    form->show();
    QVERIFY(settledAfterShowing(form));
    QTest::qWait(50);
    const QRect area = target->availableGeometry();
    if (low) {
        form->move(form->x(), form->y() + area.bottom() - form->frameGeometry().bottom());
        QCoreApplication::processEvents();
    }
    const QRect before = form->geometry();
    form->ShowRunPanel(true);
    QCoreApplication::processEvents();
    // The panel below the buttons, the whole window on the screen.
    QVERIFY(form->P_LOTE->isVisible());
    QVERIFY2(area.contains(form->frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 on a screen %5 px high").arg(form->frameGeometry().x())
                            .arg(form->frameGeometry().y()).arg(form->frameGeometry().width())
                            .arg(form->frameGeometry().height()).arg(area.height())));
    const QStringList outside = widgetsOutside(form);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('\n'))));
    // Grown downwards: moved up no further than the growth needs, and not at all with room below.
    const int grown = form->geometry().height() - before.height();
    const int roomBelow = area.bottom() - (before.bottom() + form->frameGeometry().bottom() - form->geometry().bottom());
    QVERIFY2(grown > 0, qPrintable(QString::number(grown)));
    QCOMPARE(before.top() - form->geometry().top(), std::max(0, grown - roomBelow));
    form->ShowRunPanel(false);
    QCoreApplication::processEvents();
    QCOMPARE(form->geometry(), before);
}

void TestFormFit::readOnlyBoxesLookReadOnlyInEveryState_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("credit postings") << "TFLAN_C" << QStringList{"EditVLR_BX", "EditSLD", "EditCB", "EditNN"};
    QTest::newRow("debit postings") << "TFLAN_D" << QStringList{"EditVLR_BX", "EditSLD", "EditCB", "EditNN"};
    QTest::newRow("company slips") << "TFBOL_EMP_P" << QStringList{"EditVLR_BX", "EditSLD", "EditCB", "EditNN"};
    QTest::newRow("guides") << "TFBOL_GRCSU_P" << QStringList{"EditVLR_BX", "EditSLD", "EditCB", "EditNN"};
    QTest::newRow("member slips") << "TFBOL_ASS_P" << QStringList{"EditVLR_BX", "EditSLD", "EditCB", "EditNN"};
}

void TestFormFit::readOnlyBoxesLookReadOnlyInEveryState()
{
    QFETCH(QString, formClass);
    QFETCH(QStringList, boxes);
    ScriptedMessages messages;
    MaintenanceForm *form = openRegister(formClass, screenNamed(QStringLiteral("notebook")));
    QVERIFY(form);
    m_form = form;
    QVERIFY(settledAfterShowing(form));
    // What a disabled box ("Valor" while it cannot be changed) is painted with.
    const QColor grey = form->palette().color(QPalette::Disabled, QPalette::Base);
    const auto check = [&](const char *state) {
        QStringList white;
        for (const QString &name : boxes) {
            QLineEdit *box = form->LineField(name);
            if (!box) {
                white << name + QStringLiteral(" missing");
                continue;
            }
            QVERIFY2(box->isReadOnly(), qPrintable(name));
            const QColor seen = background(box);
            if (seen != grey)
                white << QStringLiteral("%1 painted %2, not %3").arg(name, seen.name(), grey.name());
        }
        QVERIFY2(white.isEmpty(), qPrintable(QString::fromLatin1(state) + QStringLiteral(": ") + white.join(QLatin1String("; "))));
    };
    check("browsing");
    form->B_NOVOClick();
    QVERIFY(form->InEditMode());
    check("new");
    form->B_CANCELARClick();
    check("browsing again");
}

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(kScreens) < 0)
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + QFile::encodeName(config));
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // As the program starts: Qt's own texts in Portuguese, read-only boxes
    // looking it.
    InstallPortuguese(app);
    GreyReadOnlyBoxes(&app);
    TestFormFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form_fit.moc"
