#pragma once
// The bulk value adjustment of pre-billing templates: for up to three account
// items, every template of a status that charges the item (in any of its
// three charge lines) gets a new amount or a percentage raise, and its total
// recomputed; with no item given only the totals are recomputed. The whole
// run is one unit of work with its log row: it lands entirely or not at all,
// so running it again after a failure never raises a template twice.
#include "common/amount.h"
#include "common/db.h"

#include <QList>
#include <QString>
#include <functional>

// amount * numerator / denominator cut toward zero to the centavo (the
// companion of Amount::scaled, which rounds half away from zero). Throws
// ConversionError on a zero denominator or a result beyond the range.
Amount ScaledTowardZero(const Amount &amount, qint64 numerator, qint64 denominator);
// amount raised by `percent` (an amount of hundredths: 10,00 is ten per cent),
// cut toward zero: 33,33 raised by 10,00 gives 36,66.
Amount RaisedByPercent(const Amount &amount, const Amount &percent);

struct ValueAdjustment {
    QString account;        // the item's code; empty: the row does nothing
    Amount current;         // above 0: only lines holding exactly this amount
    bool byPercent = false; // "Porcent." raises, "Valor" replaces
    Amount adjustment;      // 0: the row does nothing
};

struct ValueAdjustmentRun {
    QString status;                // "Ativo" or "Inativo"
    QList<ValueAdjustment> rows;   // in order; a later row sees what an earlier one wrote
    // Runs first inside the unit of work (the access-log row).
    std::function<void()> logRow;
    // After each template's update, inside the unit of work (tests inject failures here).
    std::function<void(const QString &key)> afterUpdate;
    // Progress of the current pass: `done` of `total` templates.
    std::function<void(int done, int total)> progress;
};

struct ValueAdjustmentOutcome {
    bool done = false;
    int updates = 0;   // statements run (a template in two lines counts twice)
    int changed = 0;   // templates whose stored amounts the run changed
    QString message;   // why nothing was changed (also when done, with changed 0)
};

// "Valor ajustado acima do limite na Pré-Cobrança 000001! Nenhum valor foi alterado."
QString AdjustmentOverLimitMessage(const QString &key);

// The end of a run that changed no template (NoTemplateChangedMessage's
// kind): "Nenhuma Pré-Cobrança foi alterada: nenhuma Pré-Cobrança (Ativo)
// tinha ..."; `byAccount`: items were given, else only totals recomputed.
QString NothingAdjustedMessage(const QString &status, bool byAccount);

// Runs the adjustment in one unit of work. An amount or total that would pass
// its maximum refuses the whole run (outcome with the message, nothing
// written). Throws DbError on a refused statement (nothing written either).
ValueAdjustmentOutcome AdjustPreBillingValues(const ValueAdjustmentRun &run, const QSqlDatabase &db = MainDb());
