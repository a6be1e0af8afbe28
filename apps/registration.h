#pragma once
#include "startup/session.h"

// Registers the windows and programs of every layer in a run's Session; an
// edition's main program does this before it runs, and the tests of the
// names do the same.
void register_everything(startup::Session& session);
