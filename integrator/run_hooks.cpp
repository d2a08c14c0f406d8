// The run's hooks, unwired until the program or a test wires them.
#include "integrator/run_hooks.h"

RunHooksRecord RunHooks{};
