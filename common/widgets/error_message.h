#pragma once
// The one place a failure that ends what the user asked for becomes a
// message: a database failure, a text that is not the value it should be, or
// any other error is shown in an error box instead of reaching the event loop.
#include <exception>
#include <functional>

class QString;

// Runs `work`; true when it ran to its end, false after the error box.
bool RunShowingErrors(const std::function<void()> &work);

// The sentence of a failure that was caught: a database failure's message, a
// text that is not the value it should be, any other error's own text.
QString FailureText(const std::exception_ptr &failure);
