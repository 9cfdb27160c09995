#pragma once
// Numbered series: the keys of the registers and books ("000001"), the
// registration number, the numbers of a member's dependants. A number once
// handed out never goes to a second row, also after its row is deleted:
// slips, receipts and postings carry theirs on paper, and a list read before
// the deletion would take the new row for the old one. Each series keeps its
// last number in ORBEX_NUMERACAO (its mark); the next number is the greater
// of the mark and the greatest number stored, plus one. The greatest stored
// still counts: rows come in by the database import and by hand. Only keys
// that are all digits count as numbers, and only by number: a key typed as
// "X0001" is no number of the series and hides none of them, one typed as
// "5" is number 5 (not above "00012"), and one of more digits than the
// series' width ("1234567" in a series of six) is no number the series could
// print: it neither fills the series nor stops it.
#include "db.h"

#include <stdexcept>

// Thrown by NextKey when the series has handed out its last number (all nines).
class KeyRangeFull : public std::runtime_error {
public:
    KeyRangeFull() : std::runtime_error("key range full") {}
};

// Series numbered apart per owner: a member's dependants ("01", "02" for each
// member), an agreement's price bands. `column` is the owner's column in the
// numbered table, `value` the owner's key. Empty: one series for the table.
struct KeyScope {
    QString column;
    QString value;
    bool isEmpty() const { return column.isEmpty(); }
};

// The next number of `column` of `table` (within `scope`), zero-padded to
// `width` ("00001" for the first row), and the series' mark raised to it.
// Inside RunUnitOfWork the mark's row stays locked until the unit ends, so a
// second station asking for the same series waits for it, and a unit undone
// hands nothing out; the unit's later numbers of the same series are counted
// on from there without asking the server again, their mark written with the
// unit. Outside a unit the number is handed out at once. Throws KeyRangeFull
// when the series is at its last number and DbError on a refused statement.
QString NextKey(const QString &table, const QString &column, int width, const KeyScope &scope = {},
                const QSqlDatabase &db = MainDb());

// The number NextKey would hand out now, without handing it out (a number
// shown before the save takes its own). Empty when the series is full.
QString PeekNextKey(const QString &table, const QString &column, int width, const KeyScope &scope = {},
                    const QSqlDatabase &db = MainDb());

// The greatest number the series of `width` digits has handed out or holds
// (0: none yet): the greater of its mark and its greatest number stored.
qlonglong GreatestKeyTaken(const QString &table, const QString &column, int width, const KeyScope &scope = {},
                           const QSqlDatabase &db = MainDb());

// SQL text of the same figure, for a statement that reads it with others.
QString GreatestKeyTakenExpression(const QString &table, const QString &column, int width,
                                   const KeyScope &scope = {});

// The table of the series' marks.
inline const QString kKeyMarksTable = QStringLiteral("ORBEX_NUMERACAO");

// The condition that `column` holds a number of its series of `width`
// digits: one to `width` digits, around blanks. What is typed otherwise
// ("X0001", a member key "M9125", more digits than the series has) is no
// number of the series and hides none of them.
QString NumericKeyCondition(const QString &column, int width);

// The select of the greatest number stored in `column` of `table` (within
// `scope`), by number: one row of one value, NULL when no key is a number.
// It reads a short range at the top of the key's index, never the whole
// index of a table of padded keys, so it is cheap on the save's path.
QString GreatestStoredKeySelect(const QString &table, const QString &column, int width, const KeyScope &scope = {});

// The same for every owner of a series numbered per owner at once: rows of
// the owner (`ownerColumn`) and its greatest number, owners with no number
// left out. It reads the whole table.
QString GreatestStoredKeyPerOwnerSelect(const QString &table, const QString &column, int width,
                                        const QString &ownerColumn);

// Numbers of a series handed out a block at a time, to a run that saves many
// rows (the billing run, the slip batches): the run takes them one by one
// from its block instead of raising the series' mark with every row, so two
// runs at once, or a run beside stations saving single rows, wait on the
// mark once a block rather than once a row.
struct KeyBlock {
    qlonglong next = 1;
    qlonglong last = 0; // below `next`: the block is used up
    int width = 6;
    // The block's next number, zero-padded; empty once the block is used up.
    QString take();
    bool isEmpty() const { return next > last; }
};

// Claims the next `count` numbers of the series (fewer when the series ends
// first: never past its last number) in a unit of work of their own,
// committed at once: the mark's row is not held while the run goes on. Call
// it outside any unit of work on `db`. A number of the block whose row meets
// a duplicate key (typed in by hand) is passed over; numbers a stopped run
// leaves unused stay as gaps: the series never hands them out again. A lost
// answer to the claim's commit is answered by claiming again (a lost block
// is only a gap). Throws KeyRangeFull when the series has no number left,
// and DbError.
KeyBlock ClaimKeyBlock(const QString &table, const QString &column, int width, int count, const KeyScope &scope = {},
                       const QSqlDatabase &db = MainDb());

// Gives the numbers of `block` not taken yet (from its next on) back to the
// series it was claimed from, once the run takes no more of it (it ended,
// stopped, or wrote fewer rows than it claimed for): where nothing was
// handed out after the block (the mark still at the block's last number)
// the mark goes back to the last number taken, in a short unit of work of
// its own. A run so never uses up numbers it did not write. Call it outside
// any unit of work on `db`. Throws nothing: a rest not given back (a number
// handed out after the block, a lost answer) stays a gap.
void GiveBackKeyBlockRest(const QString &table, const QString &column, const KeyBlock &block,
                          const KeyScope &scope = {}, const QSqlDatabase &db = MainDb());

namespace KeySeriesInUnit {
// Run by RunUnitOfWork: a new attempt forgets the numbers the last one
// counted; before the unit commits, the marks of the numbers it counted on
// (statements to send, then forgotten).
void Forget();
QStringList PendingMarks();
// The unit was given up on a duplicate key, after its attempts had each
// taken a number after the last one's: the numbers of its last attempt are
// kept handed out (the series' marks raised to them in a unit of their own,
// on `db`), so the clerk's next press of "Gravar" takes others rather than
// meet the same rows again.
void PassOver(const QSqlDatabase &db);
}
