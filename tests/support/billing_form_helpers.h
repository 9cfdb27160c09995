#pragma once
// What the suites of the billing-document forms (member slips, company slips
// and guides) share: fields set as a user would, a stored document read back,
// a settlement row, the authorisation prompt answered, another station
// holding the next document key for a moment, and another station settling.
#include "app/maintenance_form.h"
#include "ledger/engine/settlements.h"
#include "common/amount.h"
#include "common/db.h"
#include "common/text_utils.h"
#include "common/widgets/float_edit.h"
#include "common/widgets/lookup_pair.h"
#include "support/gui_helpers.h"
#include "support/other_station.h"
#include "support/test_database.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSqlError>
#include <QSemaphore>
#include <QSqlQuery>
#include <QThread>
#include <atomic>

namespace BillingFormHelpers {

inline QDate D(const char *ddmmyyyy)
{
    return DateFromText(QString::fromLatin1(ddmmyyyy));
}

inline QDateEdit *DateField(MaintenanceForm *form, const char *name)
{
    return qobject_cast<QDateEdit *>(form->Field(QString::fromLatin1(name)));
}

inline void SetAmount(MaintenanceForm *form, const char *name, const char *text)
{
    form->AmountField(QString::fromLatin1(name))->SetValue(Amount::fromText(QString::fromLatin1(text)));
}

inline void SetPair(LookupPair *pair, const QString &code)
{
    pair->SetCode(code);
    pair->CodeExit();
}

// Columns of document `key` joined by "|" as the server writes them.
inline QString Stored(const QString &key, const QString &columns)
{
    return TestDatabase::Scalar(
        QStringLiteral("Select Concat_WS('|', %1) From COB_CB Where ID_COB_CB = '%2'").arg(columns, key));
}

// The settlements of `document` summed as the server writes them: what its VLR_BX must hold.
inline QString SettledBySettlements(const QString &document)
{
    return TestDatabase::Scalar(
        QStringLiteral("Select Cast(Coalesce(Sum(VLR_S), 0) As Char) From COB_CB_BX Where ID_COB_CB = '%1'")
            .arg(document));
}

// Another station records a settlement of `principal` on `document` (holder
// 00001, composition 001) on its own connection and commits.
inline void OtherStationSettles(const QString &document, const char *principal, const QDate &date)
{
    OtherStation other;
    Settlement s;
    s.documentKey = document;
    s.holderId = QStringLiteral("00001");
    s.cashCompositionId = QStringLiteral("001");
    s.date = date;
    s.principal = Amount::fromText(QString::fromLatin1(principal));
    QVERIFY(RecordSettlement(s, {}, {}, false, other.db()).recorded());
}

// Settlement `key` of 10,00 on `document` by `holder` on `date` (yyyy-mm-dd).
inline void Settle(const char *key, const char *document, const char *holder, const char *date)
{
    TestDatabase::Exec(QStringLiteral("Insert Into COB_CB_BX (ID_COB_CB_BX, ID_COB_CB, ID_POR, DAT_B, VLR_B, VLR_S) "
                                      "Values ('%1', '%2', '%3', '%4', 10, 10)")
                           .arg(QString::fromLatin1(key), QString::fromLatin1(document), QString::fromLatin1(holder),
                                QString::fromLatin1(date)));
}

// The next authorisation prompt: `password` typed and confirmed, or cancelled when empty.
inline void AnswerPrompt(const QString &password)
{
    WhenModalShown([password](QWidget *modal) {
        if (password.isEmpty()) {
            Click(modal, QStringLiteral("B_Cancelar"));
            return;
        }
        QTest::keyClicks(modal->findChild<QLineEdit *>(QStringLiteral("EditSEN")), password);
        Click(modal, QStringLiteral("B_Entrar"));
    });
}

// Another station's save of a document of `kind`, holding key 000001
// uncommitted until the form's save is seen waiting for the number:
// start it, wait for `inserted`, then save; `waited` tells whether the save
// was seen waiting (the station commits after a minute without).
class KeyHoldingStation : public QThread {
public:
    explicit KeyHoldingStation(const char *kind) : m_kind(QString::fromLatin1(kind)) {}
    ~KeyHoldingStation() override { wait(); }
    QString error;
    QSemaphore inserted;
    std::atomic<bool> waited = false;

protected:
    void run() override
    {
        {
            QSqlDatabase db =
                OpenConnection(QStringLiteral("station"), TestDatabase::Settings(TestDatabase::SuiteName()));
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("Start Transaction"))
                || !q.exec(QStringLiteral("Select Max(ID_COB_CB) From COB_CB for update"))
                || !q.exec(QStringLiteral("Insert Into COB_CB (ID_COB_CB, TIP, LOT) Values ('000001', '%1', "
                                          "'000001 - 1 / 1')")
                               .arg(m_kind)))
                error = q.lastError().text();
            inserted.release();
            waited = AnotherSessionWaitsIn(QStringLiteral("%Insert Into COB_CB%"), db);
            q.exec(QStringLiteral("Commit"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("station"));
    }

private:
    QString m_kind;
};

} // namespace BillingFormHelpers
