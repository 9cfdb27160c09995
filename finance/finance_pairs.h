#pragma once
// The five references of a posting and of a contract or fixed cost: the
// movement folder, the document type, the counterparty of the general
// register, the account and the billing type, each a code/name pair with its
// register's picker. Both kinds of form lay them out, check them and show
// them alike.
#include <QList>
#include <QString>

class LookupPair;
class QGridLayout;
class QSqlRecord;
class QVBoxLayout;
class QWidget;

struct FinancePairs {
    LookupPair *PMV = nullptr;
    LookupPair *TIP_DOC = nullptr;
    LookupPair *CADGER = nullptr;
    LookupPair *PLC = nullptr;
    LookupPair *TIP_COB = nullptr;

    // The pairs of the window named `formName` (put back into `Tela` after
    // every picker), children of `parent`. The billing-type pair accepts a
    // type of any layout, whichever billing form set the kind before.
    static FinancePairs Make(const QString &formName, QWidget *parent);

    QList<LookupPair *> All() const { return {PMV, TIP_DOC, CADGER, PLC, TIP_COB}; }
    // The pair of code column `column` ("ID_PMV"), or null.
    LookupPair *OfColumn(const QString &column) const;

    // The caption over each pair, and the pair under its caption.
    static QString Caption(const QString &table);
    QVBoxLayout *Box(LookupPair *pair, QWidget *parent) const;
    // The folder and document type on one row, the counterparty and the
    // account on the next.
    QGridLayout *Grid(QWidget *parent) const;

    // The first pair left empty, in the order they are required, with its
    // message; null when every pair holds a code.
    LookupPair *FirstEmpty(QString *message) const;
    // Shows the codes of `record` (its columns ID_PMV ... ID_TIP_COB).
    void ShowCodes(const QSqlRecord &record) const;
    void Clear() const;
};
