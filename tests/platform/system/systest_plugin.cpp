// Loaded by name in the loader tests.
extern "C" int systest_answer(int x) { return 40 + x; }
