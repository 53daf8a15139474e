// Allocations that outside libraries keep until the process ends; the leak
// checker of the sanitizer build is told that these are the libraries', not
// ours: the independent metafile reader keeps its copy of the SVG namespace
// prefix after every conversion, and the font configuration that Qt loads
// keeps its caches.
extern "C" const char* __lsan_default_suppressions() { return "leak:libemf2svg.so\nleak:libfontconfig.so\n"; }
