// Stand-in for the load-takeover table of the statics bindings, for as long
// as the bindings do not write it: there is nothing to write. Weak, so the
// real routine takes its place; the owner deletes it here.
#include <cstdint>

__attribute__((weak)) int32_t ILU_WRITERTF() { return 1; }
