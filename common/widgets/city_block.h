#pragma once
// The city of an address: a lookup pair on the city register plus a state
// combo that always shows the chosen city's state. The state is not stored; it
// follows the city, and choosing another state switches the code to the city
// of the same name in that state (or, when there is none, puts the previous
// state back).
#include "common/widgets/lookup_pair.h"

#include <QStringList>

class QComboBox;

struct CityBlockSettings : LookupPairSettings {
    QString stateComboName;   // empty: "EditE_CIDEST"

    // The city register with the names an address block gives its controls:
    // prefix "E_" gives EditE_ID_CID, EditE_CIDNOM, SB_E_CID and EditE_CIDEST;
    // "C_" the billing block's EditC_...; "" EditID_CID, EditCIDNOM, SB_CID,
    // EditCIDEST.
    static CityBlockSettings Named(const QString &prefix = QStringLiteral("E_"));
};

// The 27 states in the order of the combo; an item's position is its
// ID_CID_EST in CID_EST.
const QStringList &StateAbbreviations();

class CityBlock : public LookupPair {
    Q_OBJECT
public:
    explicit CityBlock(CityBlockSettings settings, QWidget *parent = nullptr);

    QComboBox *StateCombo = nullptr;

    // The abbreviation shown ("" when none).
    QString State() const;
    // Selects the item equal to `abbreviation`, or none when no item is.
    void SelectState(const QString &abbreviation);
    // Selects the state of city `code` through CID_EST (none when the city
    // or its state is unknown).
    void ShowStateOfCity(const QString &code);
    // The code of the city with the name shown in the state selected; empty
    // when there is none. Changes nothing.
    QString CityOfNameAndState() const;

    // State combo handlers: entering remembers the position, leaving looks
    // the city up by name and state.
    void StateEnter();
    void StateExit();
    int RememberedState() const { return m_rememberedState; }

protected:
    void CodeSettled() override;
    void CodeEmptied() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_rememberedState = -1;
};
