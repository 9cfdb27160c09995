#pragma once
// The suites of the widgets, the reports and the forms run under the
// program's own application object (GuardedApplication), as the program
// does: a failure escaping a handler is told in an error box, which the
// suite's scripted messages record, rather than ending the suite. The
// precompiled headers of the widget support carry this header, so
// QTEST_MAIN in those suites builds a GuardedApplication.
#include "common/widgets/guarded_application.h"

#include <QtTest>

#undef QTEST_MAIN
#define QTEST_MAIN(TestObject)                                                                                        \
    QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(GuardedApplication) QTEST_DISABLE_KEYPAD_NAVIGATION)
