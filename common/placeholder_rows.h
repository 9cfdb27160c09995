#pragma once
// The seeded rows that stand for "nobody": company "00000" "NÃO INFORMADA"
// and member "00000" "NÃO ASSOCIADO" (an empty agenda slot, a worker who is
// not a member). They stay in the registers and in their lists, but no batch,
// billing run or card print takes them: nobody is billed or carded for them.
#include "common/sql.h"

#include <QString>

inline const QString kPlaceholderCode = QStringLiteral("00000");

// "(column <> '00000')": the piece a run's selection adds on its member or
// company code column.
inline QString NotPlaceholder(const QString &column)
{
    return QStringLiteral("(") + column + QStringLiteral(" <> ") + SqlQuote(kPlaceholderCode) + QLatin1Char(')');
}
