/*
 * Holds the single ApplicationState, built on the first AppState() call.
 */
#include "app_state.h"

ApplicationState &AppState()
{
    static ApplicationState state;
    return state;
}
