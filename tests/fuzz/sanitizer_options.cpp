// Built into every fuzz program: an undefined-behaviour finding aborts with its stack, so that
// libFuzzer keeps the input, whether or not UBSAN_OPTIONS is set.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:abort_on_error=1:print_stacktrace=1";
}
