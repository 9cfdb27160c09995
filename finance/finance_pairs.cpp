/*
 * Builds the five code/name pairs of a finance form and treats them as one set for layout,
 * checking, showing and clearing. Make creates the widgets under the caller's parent, while the
 * struct holds plain pointers, so it can be copied or put together again from the same widgets.
 * Settings, captions and the messages for an empty code come from RegisterPairs.
 */
#include "finance/finance_pairs.h"

#include "app/register_pairs.h"
#include "common/app_state.h"
#include "common/widgets/lookup_pair.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

LookupPair *MakePair(const RegisterPair &pair, const QString &formName, QWidget *parent)
{
    return new LookupPair(pair.Settings(formName), parent);
}

} // namespace

FinancePairs FinancePairs::Make(const QString &formName, QWidget *parent)
{
    FinancePairs p;
    p.PMV = MakePair(RegisterPairs::Folder(), formName, parent);
    p.TIP_DOC = MakePair(RegisterPairs::DocumentType(), formName, parent);
    p.CADGER = MakePair(RegisterPairs::GeneralRegister(), formName, parent);
    p.PLC = MakePair(RegisterPairs::Account(), formName, parent);
    LookupPairSettings type = RegisterPairs::BillingType().Settings(formName);
    // Cleared before every look-up and not once here, because another form may set the kind while
    // this one is open.
    type.beforeLookup = [] { AppState().BillingKind.clear(); };
    p.TIP_COB = new LookupPair(type, parent);
    return p;
}

LookupPair *FinancePairs::OfColumn(const QString &column) const
{
    for (LookupPair *pair : All())
        if (pair->KeyColumn().compare(column, Qt::CaseInsensitive) == 0)
            return pair;
    return nullptr;
}

QString FinancePairs::Caption(const QString &table)
{
    for (const RegisterPair *pair : {&RegisterPairs::Folder(), &RegisterPairs::DocumentType(),
                                     &RegisterPairs::GeneralRegister(), &RegisterPairs::Account()})
        if (pair->table == table)
            return pair->caption;
    // A table that matches none of the four gets the billing type's caption, so a further pair
    // would need its own entry in the list above.
    return RegisterPairs::BillingType().caption;
}

QVBoxLayout *FinancePairs::Box(LookupPair *pair, QWidget *parent) const
{
    auto *box = new QVBoxLayout;
    box->setSpacing(1);
    box->addWidget(new QLabel(Caption(pair->Settings().table), parent));
    box->addWidget(pair);
    return box;
}

// TIP_COB is not placed here; the caller puts its Box where the page needs it.
QGridLayout *FinancePairs::Grid(QWidget *parent) const
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->addLayout(Box(PMV, parent), 0, 0);
    grid->addLayout(Box(TIP_DOC, parent), 0, 1);
    grid->addLayout(Box(CADGER, parent), 1, 0);
    grid->addLayout(Box(PLC, parent), 1, 1);
    return grid;
}

// A code of blanks counts as empty. `message` may be null and is written only when a pair is
// returned.
LookupPair *FinancePairs::FirstEmpty(QString *message) const
{
    const QList<QPair<LookupPair *, QString>> required = {
        {PMV, RegisterPairs::Folder().emptyMessage},
        {TIP_DOC, RegisterPairs::DocumentType().emptyMessage},
        {CADGER, RegisterPairs::GeneralRegister().emptyMessage},
        {PLC, RegisterPairs::Account().emptyMessage},
        {TIP_COB, RegisterPairs::BillingType().emptyMessage},
    };
    for (const auto &[pair, text] : required)
        if (pair->Code().trimmed().isEmpty()) {
            if (message)
                *message = text;
            return pair;
        }
    return nullptr;
}

void FinancePairs::ShowCodes(const QSqlRecord &record) const
{
    for (LookupPair *pair : All()) {
        const QVariant v = record.value(pair->KeyColumn());
        // A null, blank or absent column clears its pair, so no code of the record shown before
        // stays behind.
        const QString code = v.isNull() ? QString() : v.toString().trimmed();
        if (code.isEmpty())
            pair->Clear();
        else
            pair->ShowCode(code);
    }
}

void FinancePairs::Clear() const
{
    for (LookupPair *pair : All())
        pair->Clear();
}
