#pragma once
// What the maintenance forms share beside their template: reference checks,
// search preferences, grid navigation and the messages of rows another
// station deleted.
#include <QString>

// A row as it was stored when a page read it: its key and the digest of every
// column (StoredRowDigest).
struct StoredRowSeen {
    QString key;
    QString digest;
};

// What a list can vouch for of its set, for a run over the whole list
// (MaintenanceListModel::SetListedRows).
enum class ListedSetState {
    AsShown,       // each row comes with what the list showed of it
    Moved,         // the count or sums of rows never shown moved since the search
    NotVouchedFor, // the list kept nothing to tell a row changed since it was shown
};

// A run over the whole list refused because the list cannot tell which of its
// rows another station changed since the search: acting on them as now
// stored would act on rows the clerk never saw so.
inline const QString kListNotVouchedFor =
    QStringLiteral("Esta listagem não permite conferir se as suas linhas foram alteradas por outra estação desde a "
                   "pesquisa, e o comando não foi executado.");

// A command on a listed row the list read without its digest (a list whose
// statement cannot read one): whether another station changed it since the
// search cannot be told, so the command was not run; the page shows the row
// as stored, and the next command acts on it.
inline const QString kRowNotVouchedFor =
    QStringLiteral("Não foi possível conferir se este registro foi alterado por outra estação desde a pesquisa, e o "
                   "comando não foi executado. A tela mostra agora o registro como está gravado; confira-o antes de "
                   "repetir o comando.");

// ---------------------------------------------------------------------------
// Shared services of the maintenance forms
// ---------------------------------------------------------------------------

// True when no row of `table` has `column` = `key` (on QPES). The columns
// "ID_EMPASS_A" and "ID_EMPASS_E" look for billing documents of a member, and
// of a company or its guides.
// With `lockingRead` (inside a unit of work) what is read stays locked until
// the unit ends, so no reference can be saved meanwhile.
bool IsUnreferenced(const QString &column, const QString &key, const QString &table, bool lockingRead = false);

// The grid row to select after the current row `row` of `rowCount` rows was deleted.
int RowAfterDelete(int row, int rowCount);

// Search preferences of a user on a form (table PESQ, on QPES). With `ord`
// "E" reads them: the column index followed by the automatic-search flag
// ("21"; "01" for a new row, which is created; "0" when the saved index is
// negative). Any other `ord` saves `ord` and `aut` and returns empty.
QString SearchPreferences(const QString &ord, const QString &aut, const QString &userId,
                          const QString &formId);

// Navigation of the city form: `button` 1 first, 2 previous, 3 next, 4 last.
// A state digit ("0" one data row; "1" at the first row; "2" at the last;
// "3" between) followed by the target row.
QString GridNavigation(int button, int row, int rowCount);

// The full-register message: "Não é possivel cadastrar mais " + plural + ".Favor ...".
QString RegisterFullMessage(const QString &pluralSubject);

// A command on a row that another station deleted since the list was searched.
inline const QString kDeletedByAnotherStation =
    QStringLiteral("Este registro foi excluído por outra estação! Pesquise novamente para atualizar a lista.");
// The same once this station's own deletion, whose answer was lost, is found
// to have landed.
inline const QString kDeletedHere =
    QStringLiteral("Este registro foi excluído: a exclusão feita nesta estação foi concluída.");
// The same when it cannot be told whether this station's deletion or another
// station removed it.
inline const QString kDeletedUntold =
    QStringLiteral("Este registro não está mais gravado: ele foi excluído pela exclusão feita nesta estação, "
                   "cuja conclusão não pôde ser conferida, ou por outra estação.");
