// Report library and host services of the suite.
#pragma once

// ===========================================================================
// Host services
//
// The calculation asks the host for its paths, options and letterhead lines
// through a key/value query. Keys are compared without regard to case.
// Answers come from the values the host sets for the run (the position's
// files, the project folder, options) and otherwise from the settings file:
// the value named as the key under "software\KVR\Vektra2005\HostInfo"
// (for example "Common", "gets/Material", "Option/Quick", "Briefkopf/1").
//
// Keys derived from the position document (path /p/proj/pos1.kvx):
//   "file/dpfe"  full path                        /p/proj/pos1.kvx
//   "file/dpf"   full path without extension      /p/proj/pos1
//   "file/dp"    folder with a trailing slash     /p/proj/
//   "file/f"     full path without extension      /p/proj/pos1
//                (so names built from it lie beside the document)
//   "file/fe"    file name with extension         pos1.kvx
//   "projekt"    project folder (default: the position's folder)
//
// Texts are zero-terminated bytes, passed through unchanged (paths stay as
// the file system spells them).
// ===========================================================================

#ifdef __cplusplus
extern "C" {
#endif

// Starts a session with a command text such as
//   LintraDINr.dll "/p/proj/pos1.kvx" /noform
// Inside the quotes \" stands for " and \\ for \ (other backslashes are
// kept). Returns 0 when the session is refused (empty text, or a quoted
// document name that is missing, unterminated or empty), otherwise 1. When the host has not
// set the position for the run, the document named in the text becomes the
// position.
int kvr_init_ex(const char* command);

// Key/value query: writes at most `capacity` bytes of the answer into buffer
// (and a terminating zero when there is room) and returns the number of
// bytes written; returns -1 and leaves the buffer untouched when the key has
// no answer (or the key or the buffer is null, or the capacity is below 0).
int kvr_info(const char* key, char* buffer, int capacity);

// Key/value update for the rest of the process: the next query of the key
// answers `value`; a null value removes the run's value, so that the
// settings file answers again. Returns 1, or 0 for a null or empty key.
int kvr_set_info(const char* key, const char* value);

// Progress text of a long step; shows nothing in this system. Returns 1.
int kvr_progress(int step, int count, const char* text);

// --- Host side -------------------------------------------------------------

// Sets the position document of the run: derives the "file/..." keys from its
// path (made absolute) and sets "projekt" to `project`, or to the position's
// folder when project is null or empty.
void kvr_host_set_position(const char* documentPath, const char* project);

// Forgets every value set for the run and the session's command text.
void kvr_host_reset(void);

// The command text of the last accepted kvr_init_ex ("" when none).
const char* kvr_session_command(void);

// True (1) when the last accepted session asked for " /noform".
int kvr_session_no_form(void);

#ifdef __cplusplus
}
#endif

// ===========================================================================
// Report functions
// ===========================================================================
