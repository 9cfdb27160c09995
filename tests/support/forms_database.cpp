// Suites with forms open their database as the program does at login: the
// main connection and the data module whose queries the forms borrow. This
// file is linked into each such suite as an object, so the registration below
// always runs; engine suites never link it, nor anything of app/.
#include "app/data_module.h"
#include "support/test_database.h"

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    TestDatabase::SetAfterOpen([] {
        if (!FDados)
            new TFDados;
    });
    return true;
}();
}
