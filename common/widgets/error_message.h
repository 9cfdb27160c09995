#pragma once
// The one place a failure that ends what the user asked for becomes a
// message: a database failure, a text that is not the value it should be, or
// any other error is shown in an error box instead of reaching the event loop.
#include <QString>

#include <exception>
#include <functional>

class DbError;

// Runs `work`; true when it ran to its end, false after the error box.
bool RunShowingErrors(const std::function<void()> &work);

// The sentence of a failure that was caught: a database failure's message, a
// text that is not the value it should be, any other error's own text.
QString FailureText(const std::exception_ptr &failure);

// For as long as it lives, what follows a save that landed runs (the list
// read again, the next record's proposals): a database failure in it is no
// failure of the save. The first one, wherever it is caught (a form's guard,
// a lookup pair's), is shown after `done` ("O registro foi incluído. O que
// se seguiu à gravação falhou:"); the others not at all, as they are the
// same absent server told again.
class FollowingSave {
public:
    explicit FollowingSave(QString done);
    ~FollowingSave();
    FollowingSave(const FollowingSave &) = delete;
    FollowingSave &operator=(const FollowingSave &) = delete;

    // A database failure was met meanwhile.
    bool Failed() const { return m_failed; }

private:
    friend bool ToldAfterSave(const DbError &failure);
    QString m_done;
    bool m_failed = false;
    FollowingSave *m_outer;
};

// Inside a FollowingSave: `failure` told as that scope says (shown the first
// time) and true; outside one false, nothing shown.
bool ToldAfterSave(const DbError &failure);
