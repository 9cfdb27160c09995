// "Excluir Lote" of the billing-document forms: the documents of the chosen
// row's batch as the list showed them.
#include "billing/billing_document_form.h"

#include "billing/engine/document_batch.h"
#include "common/amount.h"
#include "common/sql.h"
#include "common/widgets/message_service.h"
#include "ledger/settlement_page.h"

#include <QHash>
#include <QSqlQuery>

namespace {

const QString kNotInBatch = QStringLiteral("Boleto selecionado não pertence a um lote! Favor verificar.");

} // namespace

QList<ListedBatchRow> BillingDocumentForm::ListedBatchRows(const QList<ListedRow> &listed, const QString &batch) const
{
    const BatchDeletionScope &scope = m_kind.batchScope;
    const MaintenanceListModel *model = ListModel();
    // The rows the list holds the values of say whether it showed them in
    // the batch; the others it vouched for as they stand now.
    QHash<QString, int> held;
    for (int r = 1; r <= model->DataRows(); ++r) {
        const QVariant key = model->HeldValue(Description().keyColumn, r);
        if (key.isValid() && model->HasValues(r))
            held.insert(key.toString().trimmed(), r);
    }
    QList<ListedBatchRow> rows;
    rows.reserve(listed.size());
    for (const ListedRow &row : listed) {
        ListedBatchRow l{row, std::nullopt};
        const int r = held.value(row.key, 0);
        const QVariant lot = r > 0 ? model->HeldValue(QStringLiteral("LOT"), r) : QVariant();
        if (lot.isValid()) {
            const std::optional<Amount> settled =
                Amount::tryFromSql(model->HeldValue(QStringLiteral("VLR_BX"), r).toString().trimmed());
            l.inBatch = BatchNumberOfLot(lot.toString(), scope) == batch
                        && model->HeldValue(QStringLiteral("TIP"), r).toString().trimmed() == scope.kind
                        && (!settled || settled->isZero());
        }
        rows << l;
    }
    return rows;
}

void BillingDocumentForm::B_EXCClick()
{
    // The row chosen on the list first, as "Excluir" asks: a row another
    // station changed or deleted since it was listed is told so, the list
    // read again, and no batch is taken from it.
    if (ShownRecordGoneRefused() || ShownRecordChangedRefused())
        return;
    bool searchAgain = true;
    Guarded([&] {
        if (!Allowed(QStringLiteral("EXC")))
            return;
        const QString key = ShownKey();
        const BatchDeletionScope &scope = m_kind.batchScope;
        // Company documents: no selection, no batch, nothing to say.
        if (key.isEmpty() && !scope.numberAlone)
            return;
        QString lot;
        if (!key.isEmpty()) {
            QSqlQuery q = RunSql(QStringLiteral("Select LOT From COB_CB Where (ID_COB_CB = ") + SqlQuote(key)
                                 + QStringLiteral(")"));
            if (q.next())
                lot = q.value(0).toString().trimmed();
        }
        // Without a batch number there is no batch: never every unsettled document.
        const QString batch = BatchNumberOfLot(lot, scope);
        if (batch.isEmpty()) {
            ShowWarning(kNotInBatch);
            return;
        }
        if (!AskYesNo(QStringLiteral("Deseja excluir Lote ") + lot + QStringLiteral(" ?"), kAtencao, false,
                      MessageIcon::Information))
            return;
        // The batch as the list showed it: a list that can no longer vouch
        // for its rows was told (and read again), and deletes nothing.
        const std::optional<QList<ListedRow>> set = ListedSetAsShown();
        if (!set) {
            searchAgain = false;
            return;
        }
        const ListedBatchDeletion listed = ReadListedBatchDeletion(
            batch, ListedBatchRows(*set, batch),
            [this](const QStringList &keys) { return ListModel()->KeysAnsweringSearch(keys); }, scope);
        // The question counts what is deleted: the documents listed in the
        // batch and still stored as listed; the others are told after.
        BatchDeletionOutcome done;
        if (!listed.asListed.isEmpty()) {
            if (!AskYesNo(QStringLiteral("Serão excluidos ") + QString::number(listed.asListed.size())
                              + QStringLiteral(" Lote(s).Deseja Continuar? "),
                          kAtencao, false, MessageIcon::Information))
                return;
            done = DeleteBatchRows(batch, listed.asListed, scope);
        }
        done.TakeListed(listed);
        if (done.leftAlone() > 0)
            ShowWarning(
                done.Text(Settlements->Description().listNoun, Settlements->Description().listNounFeminine));
    });
    if (searchAgain)
        B_PESQClick();
}
