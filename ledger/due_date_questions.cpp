/*
 * Confirms a due date in two steps: a holiday on a Saturday brings up both questions, while a No
 * to the first skips the holiday look-up.
 */
#include "due_date_questions.h"

#include "ledger/engine/due_date.h"
#include "common/widgets/message_service.h"

bool VerificarDataUtil(const QDate &dueDate)
{
    if (IsWeekend(dueDate) && !AskYesNo(QStringLiteral("Data de vencimento ocorrerá em final de semana!Deseja continuar?")))
        return false;
    if (IsHoliday(dueDate) && !AskYesNo(QStringLiteral("Data de vencimento ocorrerá em um feriado!Deseja continuar?")))
        return false;
    return true;
}
