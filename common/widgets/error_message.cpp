/*
 * Turns exceptions into error boxes. RunShowingErrors offers a DbError first to ToldAfterSave,
 * which claims it while a FollowingSave lives on the same thread; other standard exceptions get
 * their sentence from FailureText. Nested scopes form a per-thread stack linked through m_outer,
 * with g_following at its top.
 */
#include "common/widgets/error_message.h"

#include "common/db.h"
#include "common/errors.h"
#include "common/widgets/message_service.h"

#include <exception>

namespace {
// The innermost FollowingSave of the thread.
thread_local FollowingSave *g_following = nullptr;
} // namespace

FollowingSave::FollowingSave(QString done)
    : m_done(std::move(done))
    , m_outer(g_following)
{
    g_following = this;
}

FollowingSave::~FollowingSave()
{
    // Scopes must end in reverse order of creation, as locals do, or this restores the wrong one.
    g_following = m_outer;
}

bool ToldAfterSave(const DbError &failure)
{
    FollowingSave *following = g_following;
    if (!following)
        return false;
    // A second failure in the same scope skips the box yet still returns true, so the caller stays
    // silent too.
    if (!following->m_failed)
        ShowError(following->m_done + QStringLiteral("\n\n") + failure.message());
    following->m_failed = true;
    return true;
}

bool RunShowingErrors(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DbError &e) {
        if (!ToldAfterSave(e))
            ShowError(e.message());
    } catch (const std::exception &) {
        ShowError(FailureText(std::current_exception()));
    }
    return false;
}

QString FailureText(const std::exception_ptr &failure)
{
    // An exception_ptr shows its type only when rethrown; it must not be null.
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
