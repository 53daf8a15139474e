// Files and programs the framework and the dialogs share: file lists and
// names, starting programs (always with an argument vector, never through a
// shell), the report viewer and printing, and the fingerprint value in which
// documents and files are compared.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

class CFileList {
public:
    // Every file matching pattern ("folder/mask", "*" and "?" in the mask),
    // "." and ".." left out, as the pattern's folder part followed by the
    // name, in file-name order. attributeFilter 0 takes every file; another
    // filter skips files whose attributes (0x01 read-only, 0x10 folder) are
    // not 0 and share no bit with it. No match or no folder: an empty list.
    static std::vector<std::string> ListFiles(const std::string& pattern, unsigned attributeFilter = 0);
    // True when the file's status can be read.
    static bool FileExists(const std::string& fileName);
};

// False when the status cannot be read; else the last change (seconds since 1970).
bool GetFileModTime(const std::string& fileName, std::time_t& time);
// Everything up to and including the last "/" or "\" ("" when there is none);
// without keepDrive a drive ("C:") at its start is removed as well.
std::string GetDirectoryPart(const std::string& path, bool keepDrive);
// Ascending, by character codes with exactCase, else ignoring letter case.
void SortStringList(std::vector<std::string>& list, bool exactCase);
// Copies source to destination (created, or emptied when it exists) in
// blocks of 64 KiB and gives it the source's modification time and
// permissions; false, with nothing copied, when the source does not exist or
// either file cannot be opened.
bool CopyFileBuffered(const std::string& destination, const std::string& source);

// Programs are started from an argument vector: arguments[0] is the program
// file by its absolute path (a bare name is refused: no search path is
// used), no argument passes through a shell, no descriptor but the standard
// three is inherited. showCommand is kept for the callers (1 = normal).
// RunProcess waits and returns the exit code (0 after a start error, which is
// shown as an error under the caption "Fehler"); StartProcess does not wait.
int RunProcess(const std::vector<std::string>& arguments, int showCommand = 1);
bool StartProcess(const std::vector<std::string>& arguments, int showCommand = 1);
// The absolute file of a program: the name itself when it is absolute, else
// the first of the system's program folders (/usr/local/bin, /usr/bin, /bin)
// that holds it; "" when none does or the name holds a folder.
std::string find_system_program(const std::string& name);

// Starts the viewer of the settings (the host's lister, else "Viewer") on a
// file, not waiting; false after the message when no such program is
// installed (ui::find_viewer: the file named, an error) or it does not start.
bool start_viewer(const std::string& fileName);
// Opens a report with the viewer (start_viewer); a file that cannot be read
// gets "Fehler beim Öffnen der Datei " and the name.
void OpenInViewer(const std::string& fileName);
// Hands a readable file to the print spooler ("lp"); else "Datei '%s' nicht gefunden!".
void PrintFile(const std::string& fileName);

// Sixteen bytes as four words, all 0 for none; filled from the document
// library's fingerprints and compared word by word.
class CFingerPrint {
public:
    CFingerPrint() = default;
    virtual ~CFingerPrint() = default;
    CFingerPrint(const CFingerPrint&) = default;
    CFingerPrint& operator=(const CFingerPrint&) = default;

    // From an element tree or a file; false (and all 0) when it cannot be taken.
    bool from_element(int32_t element);
    bool from_file(const std::string& fileName);
    bool is_none() const { return m_words[0] == 0 && m_words[1] == 0 && m_words[2] == 0 && m_words[3] == 0; }
    bool operator==(const CFingerPrint& other) const;
    bool operator!=(const CFingerPrint& other) const { return !(*this == other); }

    uint32_t m_words[4] = {0, 0, 0, 0};
};

// The Rich Textbox a dialog embeds, as far as the framework fills it: an RTF
// file or a plain message, the caret at the start with nothing selected. The
// front end shows m_text; m_bIsRtf says how to read it; m_nRepaints counts
// the requests to draw it again.
class CRichText {
public:
    // A file read ahead on another thread, with the file's state before the
    // read (an empty name: nothing read).
    struct ReadAhead {
        std::string fileName;
        std::string bytes;
        std::int64_t size = -1, inode = -1;
        std::int64_t changedSeconds = 0, changedNanoseconds = 0, statusSeconds = 0, statusNanoseconds = 0;
    };
    // Reads a file for take_read_ahead; may run on any thread.
    static ReadAhead read_file_ahead(const std::string& fileName);
    // The next ShowRtfFile of that file takes these bytes in place of reading
    // it again, unless the file has changed since; any other call drops them.
    void take_read_ahead(ReadAhead&& ahead) { m_readAhead = std::move(ahead); }
    // False (and the box emptied) when the file cannot be read.
    bool ShowRtfFile(const std::string& fileName);
    void ShowText(const std::string& text);

    std::string m_text;
    bool m_bIsRtf = false;
    long m_nSelStart = 0, m_nSelLength = 0;
    int m_nRepaints = 0;

private:
    ReadAhead m_readAhead;
};
