// Mesa's software driver is unloaded before the leak check runs at exit, so what it keeps for the
// life of the process shows up as leaks from an unknown module that no suppression can match.
// The render tests therefore skip the leak check; address and undefined-behaviour checks stay on,
// and the engine and game suites keep theirs.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
