// Linked into every fuzz target: LeakSanitizer reads fuzz/lsan.supp without
// an LSAN_OPTIONS setting. Options given in LSAN_OPTIONS still apply after
// these.
extern "C" const char* __lsan_default_options() { return "suppressions=" DW_LSAN_SUPPRESSIONS; }
