#include "common/widgets/error_message.h"

#include "common/db.h"
#include "common/errors.h"
#include "common/widgets/message_service.h"

#include <exception>

bool RunShowingErrors(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DbError &e) {
        ShowError(e.message());
    } catch (const ConversionError &e) {
        ShowError(e.message());
    } catch (const std::exception &e) {
        // Other failures (an unreadable image among them) carry their
        // sentence as the exception's text.
        ShowError(QString::fromUtf8(e.what()));
    }
    return false;
}
