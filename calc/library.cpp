// liblintraDINr.so: the calculation library. Its exports live in the
// subsystem folders (frame: LINTRA_Calc and the export lookup; design and
// section: the design kernels); this file only gives the library its name.
extern "C" const char* lintra_library_name() { return "lintraDINr"; }
