/*
 * Keeps a state combo and a city lookup pair in step, in both directions. When the pair settles on
 * a code, the combo moves to that city's state; when the user leaves the combo, the name shown and
 * the state chosen are searched together, and a code found goes back through SetCode. Focus events
 * caught in eventFilter drive the second path, and m_rememberedState carries the position from
 * entry to exit so that a failed search can restore it.
 */
#include "city_block.h"

#include "common/db.h"
#include "common/sql.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>

CityBlockSettings CityBlockSettings::Named(const QString &prefix)
{
    CityBlockSettings s;
    s.table = QStringLiteral("CID");
    s.keyColumn = QStringLiteral("ID_CID");
    s.nameColumn = QStringLiteral("NOM");
    s.keyWidth = 5;
    s.codeEditName = QStringLiteral("Edit") + prefix + QStringLiteral("ID_CID");
    s.nameEditName = QStringLiteral("Edit") + prefix + QStringLiteral("CIDNOM");
    s.buttonName = QStringLiteral("SB_") + prefix + QStringLiteral("CID");
    s.stateComboName = QStringLiteral("Edit") + prefix + QStringLiteral("CIDEST");
    return s;
}

const QStringList &StateAbbreviations()
{
    // The order matters: ShowStateOfCity uses a number read from CID_EST as an index here, so 0
    // shows AC, 25 SP and 26 TO. Sorting or inserting entries would shift the states shown.
    static const QStringList states = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO"),
    };
    return states;
}

CityBlock::CityBlock(CityBlockSettings settings, QWidget *parent)
    : LookupPair(settings, parent)
{
    StateCombo = new QComboBox(this);
    StateCombo->setObjectName(settings.stateComboName.isEmpty() ? QStringLiteral("EditE_CIDEST")
                                                                : settings.stateComboName);
    StateCombo->addItems(StateAbbreviations());
    // Filling an empty combo selects its first item; without this a new block would show AC with
    // no city chosen.
    StateCombo->setCurrentIndex(-1);
    StateCombo->installEventFilter(this);
    RowLayout()->addWidget(StateCombo);
}

QString CityBlock::State() const
{
    return StateCombo->currentIndex() < 0 ? QString() : StateCombo->currentText();
}

void CityBlock::SelectState(const QString &abbreviation)
{
    // indexOf gives -1 for an unknown abbreviation, which clears the combo; " sp " is trimmed and
    // raised to SP, position 25.
    StateCombo->setCurrentIndex(int(StateAbbreviations().indexOf(abbreviation.trimmed().toUpper())));
}

void CityBlock::ShowStateOfCity(const QString &code)
{
    // Stays -1 through every failed step below, so a state left from an earlier city is cleared,
    // not kept.
    int position = -1;
    if (!code.isEmpty()) {
        const QString state = Lookup(QStringLiteral("ID_CID"), QStringLiteral("EST"), QStringLiteral("CID"), code);
        if (!state.isEmpty()) {
            const QString id = Lookup(QStringLiteral("EST"), QStringLiteral("ID_CID_EST"), QStringLiteral("CID_EST"),
                                      state);
            // toInt returns 0 on failure, which is also the position of AC; only ok tells the two
            // apart.
            bool ok = false;
            const int n = id.toInt(&ok);
            if (ok && n >= 0 && n < StateCombo->count())
                position = n;
        }
    }
    StateCombo->setCurrentIndex(position);
}

QString CityBlock::CityOfNameAndState() const
{
    // The name alone may match cities in several states, so the extra condition narrows the search
    // to the selected one.
    return Lookup(QStringLiteral("NOM"), QStringLiteral("ID_CID"), QStringLiteral("CID"), Name(),
                  QStringLiteral(" and (CID.EST = ") + SqlQuote(State()) + QStringLiteral(")"));
}

void CityBlock::StateEnter()
{
    m_rememberedState = StateCombo->currentIndex();
}

void CityBlock::StateExit()
{
    Guarded([this] {
        const QString code = CityOfNameAndState();
        if (!code.isEmpty())
            SetCode(code);
        else
            StateCombo->setCurrentIndex(m_rememberedState);
    });
}

void CityBlock::CodeSettled()
{
    ShowStateOfCity(Code());
}

void CityBlock::CodeEmptied()
{
    LookupPair::CodeEmptied();
    // With no code there is no city to take a state from.
    StateCombo->setCurrentIndex(-1);
}

bool CityBlock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StateCombo) {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Back from the combo's own list is no new entry.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                StateEnter();
        } else if (event->type() == QEvent::FocusOut) {
            // Opening the list takes the focus from the combo too; a search at that moment would
            // run before the user has picked a state.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible()
                && !PairExitsHeld::Held(this))
                StateExit();
        }
        return false;
    }
    return LookupPair::eventFilter(watched, event);
}
