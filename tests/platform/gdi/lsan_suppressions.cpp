// The independent metafile reader keeps one small allocation (its copy of the
// SVG namespace prefix) after every conversion; the leak checker of the
// sanitizer build is told that this one is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libemf2svg.so\n"; }
