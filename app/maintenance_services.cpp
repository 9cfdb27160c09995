// What the maintenance forms share beside their template: reference checks,
// search preferences, grid navigation and their messages.
#include "maintenance_form.h"

#include "app/access_control.h"
#include "app/data_module.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/report/report_preview.h"
#include "common/sql.h"
#include "common/unit_of_work.h"
#include "common/widgets/edit_mask.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"
#include "common/widgets/tab_chain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/report/report_preview.h"
#include "common/report/list_pages.h"
#include "common/report/row_source.h"


// ---------------------------------------------------------------------------
// Shared services
// ---------------------------------------------------------------------------

bool IsUnreferenced(const QString &column, const QString &key, const QString &table, bool lockingRead)
{
    // Two accepted names are not real columns: both search ID_EMPASS and split the rows by TIP,
    // "A" for one, "E" or "G" for the other. The match is exact, so any other spelling falls
    // through and is used as a column name.
    QString sql;
    if (column == QLatin1String("ID_EMPASS_A")) {
        sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where (ID_EMPASS = ") + SqlQuote(key)
              + QStringLiteral(") and (TIP = ") + SqlQuote(QStringLiteral("A")) + QStringLiteral(")");
    } else if (column == QLatin1String("ID_EMPASS_E")) {
        sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where (ID_EMPASS = ") + SqlQuote(key)
              + QStringLiteral(") and ((TIP = ") + SqlQuote(QStringLiteral("E")) + QStringLiteral(") or (TIP = ")
              + SqlQuote(QStringLiteral("G")) + QStringLiteral("))");
    } else {
        // SqlQuote is applied to the key alone. Column and table go in as plain SQL text, so
        // callers must pass identifiers fixed in code.
        sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where (") + column + QStringLiteral(" = ")
              + SqlQuote(key) + QStringLiteral(")");
    }
    // Shared locks on what was found, and on the gaps where a new reference
    // would go, until the unit of work ends: no other station references the
    // row between this answer and the deletion.
    if (lockingRead)
        sql += QStringLiteral(" lock in share mode");
    // Opening QPES replaces the result it held, and SearchPreferences uses the same query, so no
    // caller may be halfway through reading it. Being at the end right after opening means no row
    // matched.
    FDados->QPES.Open(sql);
    return FDados->QPES.Eof();
}

// Row 0 is the heading, and rowCount is the count before the deletion. Of 5 rows, deleting row 4
// gives 3, the new last row; deleting row 2 gives 2, where the following row has moved up.
int RowAfterDelete(int row, int rowCount)
{
    // With a single data row the next test would give 0, the heading, so row 1 is returned
    // although no data is left.
    if (rowCount == 2)
        return 1;
    if (rowCount == row + 1)
        return row - 1;
    return row;
}

QString SearchPreferences(const QString &ord, const QString &aut, const QString &userId, const QString &formId)
{
    const QString where = QStringLiteral(" Where (ID_USR = ") + SqlQuote(userId) + QStringLiteral(") and (ID_FRM = ")
                          + SqlQuote(formId) + QStringLiteral(")");
    DataQuery &q = FDados->QPES;
    if (ord == QLatin1String("E")) {
        q.Open(QStringLiteral("Select * From PESQ") + where);
        // A first read stores index 0 and flag 1 and answers "01" without reading them back. A
        // duplicate key gets the same answer, since the row now exists.
        if (q.Eof()) {
            try {
                q.ExecSQL(QStringLiteral("Insert Into PESQ Values (") + SqlQuote(userId) + QStringLiteral(", ")
                          + SqlQuote(formId) + QStringLiteral(", ") + SqlQuote(QStringLiteral("0"))
                          + QStringLiteral(", ") + SqlQuote(QStringLiteral("1")) + QStringLiteral(")"));
            } catch (const DbError &e) {
                // Another station of the same user created it a moment ago.
                if (!e.isDuplicateKey())
                    throw;
            }
            return QStringLiteral("01");
        }
        // Text that is not a number converts to 0 and passes the test. A negative index gives "0"
        // alone, with no flag behind it, so callers must not expect a second character.
        const QString saved = q.Text(QStringLiteral("ORD")).trimmed();
        if (saved.toInt() < 0)
            return QStringLiteral("0");
        return saved + q.Text(QStringLiteral("AUT")).trimmed();
    }
    // The update matches nothing when the row does not exist; reading with "E" is what creates it.
    q.ExecSQL(QStringLiteral("Update PESQ Set ORD=") + SqlQuote(ord) + QStringLiteral(", AUT=") + SqlQuote(aut) + where);
    return {};
}

QString GridNavigation(int button, int row, int rowCount)
{
    // A move that is impossible, or an unknown button, keeps the current row, and the state is
    // still worked out for it.
    int target = row;
    switch (button) {
    case 1:
        if (row >= 2)
            target = 1;
        break;
    case 2:
        if (row >= 2)
            target = row - 1;
        break;
    case 3:
        if (row < rowCount - 1)
            target = row + 1;
        break;
    case 4:
        if (row < rowCount - 1)
            target = rowCount - 1;
        break;
    default:
        break;
    }
    // The single-row test comes first because row 1 is then both first and last. Button 3 on row 3
    // of 5 gives target 4, the last, so "24"; the row starts at the second character and may have
    // several digits.
    QString state;
    if (rowCount == 2)
        state = QStringLiteral("0");
    else if (target == 1 && target < rowCount - 1)
        state = QStringLiteral("1");
    else if (target == rowCount - 1)
        state = QStringLiteral("2");
    else
        state = QStringLiteral("3");
    return state + QString::number(target);
}

FieldSpec MakeField(const QString &name, const QString &column, const QString &label, FieldKind kind, int row, int col,
                    int span)
{
    FieldSpec f;
    f.name = name;
    f.column = column;
    f.label = label;
    f.kind = kind;
    f.gridRow = row;
    f.gridColumn = col;
    f.columnSpan = span;
    return f;
}

QString RegisterFullMessage(const QString &pluralSubject)
{
    return QStringLiteral("Não é possivel cadastrar mais ") + pluralSubject
           + QStringLiteral(".Favor entrar em contato com o suporte do software!");
}
