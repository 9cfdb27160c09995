#pragma once
// What the register suites share: a form shown offscreen as the built-in
// user, a search run on it, and its printed list read back line by line.
#include "app/maintenance_form.h"
#include "common/app_state.h"
#include "common/report/report_preview.h"
#include "common/widgets/edit_mask.h"
#include "support/gui_helpers.h"
#include "support/test_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace RegisterFixture {

// The built-in user passes every rights check, so the suites see the
// registers' own behaviour only.
inline void UseBuiltInUser()
{
    AppState().CurrentUserId = QStringLiteral("QJX");
    AppState().CurrentUserIdCopy = QStringLiteral("QJX");
}

template <typename Form>
std::unique_ptr<Form> Open(int tag = 0)
{
    auto form = std::make_unique<Form>();
    form->Tag = tag;
    form->show();
    return form;
}

// Searches `text` in search column `column` as the user would: the column is
// chosen (which sets the search box's mask), the text typed, Pesquisar pressed.
inline void Search(MaintenanceForm *form, int column, const QString &text, bool anywhere = false)
{
    form->CB_PESQ->setChecked(false);
    form->CB_FIELD->setCurrentIndex(column);
    form->CB_FIELDChange();
    SetMaskedText(form->EditPESQ, text);
    (anywhere ? form->RG_QLQ : form->RG_INI)->setChecked(true);
    form->B_PESQClick();
}

// A search the server fails: `table`, which the list reads, is away (renamed)
// while it runs, and back once it ended.
inline void SearchWhileTableAway(MaintenanceForm *form, const QString &table)
{
    TestDatabase::Exec(QStringLiteral("Rename Table %1 To %1_AWAY").arg(table));
    Search(form, 0, QString());
    TestDatabase::Exec(QStringLiteral("Rename Table %1_AWAY To %1").arg(table));
}

// The list's data rows as the grid shows them, cells joined by "|".
inline QStringList GridRows(const MaintenanceForm *form)
{
    QStringList rows;
    const int columns = int(form->Description().gridColumns.size());
    for (int r = 1; r < form->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << form->Cell(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The keys of the listed rows (none for the empty list's row).
inline QStringList ListedKeys(const MaintenanceForm *form)
{
    QStringList keys;
    for (int r = 1; r < form->RowCount(); ++r)
        if (!form->Cell(0, r).isEmpty())
            keys << form->Cell(0, r);
    return keys;
}

// Selects the grid row whose key is `key`.
inline bool SelectKey(MaintenanceForm *form, const QString &key)
{
    for (int r = 1; r < form->RowCount(); ++r)
        if (form->Cell(0, r) == key) {
            form->SetRow(r);
            return true;
        }
    return false;
}

// A right mouse press on the grid row of `key`, as the user opens the list's
// pop-up menu on it (the row becomes the current one, as in a real window).
inline bool RightClickKey(MaintenanceForm *form, const QString &key)
{
    for (int r = 1; r < form->RowCount(); ++r)
        if (form->Cell(0, r) == key) {
            const QRect cell = form->G_LISTA->visualRect(form->G_LISTA->model()->index(r - 1, 0));
            QTest::mouseClick(form->G_LISTA->viewport(), Qt::RightButton, {}, cell.center());
            return true;
        }
    return false;
}

// Every text of a laid-out report, in layout order.
inline QStringList ReportTexts(const ReportDocument &doc)
{
    QStringList texts;
    for (const PageText &t : doc.texts())
        texts << t.text;
    return texts;
}

// Novo, or Alterar on the row of `key` after listing the whole register.
inline void StartEdit(MaintenanceForm *form, const QString &key)
{
    if (key.isEmpty()) {
        form->B_NOVOClick();
        return;
    }
    Search(form, 0, QString());
    QVERIFY2(SelectKey(form, key), qPrintable(key));
    form->B_ALTERARClick();
}

// Excluir on the row of `key` after listing the whole register.
inline void DeleteRow(MaintenanceForm *form, const QString &key)
{
    Search(form, 0, QString());
    QVERIFY2(SelectKey(form, key), qPrintable(key));
    form->B_EXCLUIRClick();
}

// The access log: form, record id, operation and text of every row.
inline QStringList LogRows()
{
    return TestDatabase::Rows(QStringLiteral("Select ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS"));
}

// Presses Imprimir and returns the laid-out list instead of previewing it.
inline ReportDocument Print(MaintenanceForm *form)
{
    ReportDocument printed;
    const ReportPreview::Interceptor previous =
        ReportPreview::SetInterceptor([&printed](const ReportDocument &doc) { printed = doc; });
    form->B_IMPRIMIRClick();
    ReportPreview::SetInterceptor(previous);
    return printed;
}

// The first page's texts grouped into lines (same top edge), each left to right.
inline QList<QStringList> Lines(const ReportDocument &doc)
{
    QMap<qint64, QStringList> byTop;
    for (const PageText &t : doc.textsOnPage(1))
        byTop[qRound64(t.rect.top() * 100)] << t.text;
    return byTop.values();
}

} // namespace RegisterFixture
