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
    } catch (const std::exception &) {
        ShowError(FailureText(std::current_exception()));
    }
    return false;
}

QString FailureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DbError &e) {
        return e.message();
    } catch (const ConversionError &e) {
        return e.message();
    } catch (const std::exception &e) {
        // Other failures (an unreadable image among them) carry their
        // sentence as the exception's text.
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Erro desconhecido.");
}
