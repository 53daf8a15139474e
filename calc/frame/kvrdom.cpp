// Document binding of the calculation code (kvrdom).
#include "kvrdom.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ftnrt.h"
#include "kvdom.h"
#include "kvrrtfx_report.h"
#include "marked_texts.h"
#include "system.h"

namespace {

// The forms of this run's texts beyond code page 1252.
sys::MarkedTexts g_position_texts;

// Terminated form of a calculation-code text: trailing blanks removed,
// converted from code page 1252 to the document's UTF-8.
std::string terminated(std::string_view text) { return ftn::cp1252_to_utf8(ftn::trimmed(text)); }

// Copies a code-page-1252 text into a caller's buffer: at most buffer.size()
// characters, a zero byte behind them when there is room. Returns the count.
int32_t deliver(std::string_view text, std::span<char> buffer)
{
    std::size_t n = std::min(text.size(), buffer.size());
    if (n > 0) std::memcpy(buffer.data(), text.data(), n);
    if (n < buffer.size()) buffer[n] = '\0';
    return static_cast<int32_t>(n);
}

// Reads a whole UTF-8 text through a ...P call of the library and gives it in
// code page 1252; absent (-1 from the library) gives nullopt-like -1 length.
template <class Read>
int32_t read_text(Read read, int32_t length, std::string& out)
{
    std::string utf8(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    int32_t n = read(utf8.data(), static_cast<int32_t>(utf8.size()));
    if (n < 0) {
        out.clear();
        return -1;
    }
    if (n >= static_cast<int32_t>(utf8.size())) {  // grew between the two calls
        utf8.assign(static_cast<std::size_t>(n) + 1, '\0');
        n = read(utf8.data(), static_cast<int32_t>(utf8.size()));
    }
    utf8.resize(static_cast<std::size_t>(std::clamp<int32_t>(n, 0, static_cast<int32_t>(utf8.size()) - 1)));
    // A text with characters beyond code page 1252 gets a form of its own (a
    // mark for each such character) and is noted with its original: the report
    // writes the original wherever the text comes to it, whole or cut short.
    sys::MarkedTexts::Form form = g_position_texts.form_of(utf8);
    out = std::move(form.cp1252);
    if (form.marked) kvrrtfx_note_original_text(out.c_str(), utf8.c_str());
    return static_cast<int32_t>(out.size());
}

std::string padded256(std::string_view text)
{
    std::string out(256, ' ');
    std::string_view t = ftn::trimmed(text.substr(0, std::min<std::size_t>(text.size(), 256)));
    out.replace(0, t.size(), t);
    return out;
}

}  // namespace

void forget_position_texts()
{
    g_position_texts.clear();
    kvrrtfx_forget_original_texts();
}

// ---- Names and errors ----------------------------------------------------
int32_t ID_MAKEVALIDELEMENTNAME(std::string_view text, std::span<char> buffer)
{
    std::string t = terminated(text);
    std::string name;
    read_text([&](char* b, int32_t s) { return KVDOM_MakeValidElementNameP(t.c_str(), b, s); },
              KVDOM_MakeValidElementNameLength(t.c_str()), name);
    return deliver(name, buffer);
}
int32_t ID_MAKEVALIDELEMENTNAMELENGTH(std::string_view text)
{
    return KVDOM_MakeValidElementNameLength(terminated(text).c_str());
}
int32_t ID_GETLASTERROR() { return KVDOM_GetLastError(); }
int32_t ID_GETLASTERRORSTRING(std::span<char> buffer)
{
    std::string text;
    read_text([&](char* b, int32_t s) { return KVDOM_GetLastErrorStringP(b, s); }, KVDOM_GetLastErrorStringLength(),
              text);
    return deliver(text, buffer);
}
int32_t ID_GETLASTERRORSTRINGLENGTH() { return KVDOM_GetLastErrorStringLength(); }
int32_t ID_ONERRORSHOWMESSAGE() { return KVDOM_OnErrorShowMessage(); }

// ---- Documents -------------------------------------------------------------
// File names are file-system bytes: handed through without code-page conversion.
int32_t ID_CREATEDOC(std::string_view text) { return KVDOM_CreateDoc(terminated(text).c_str()); }
int32_t ID_OPENDOC(std::string_view file) { return KVDOM_OpenDoc(std::string(ftn::trimmed(file)).c_str()); }
int32_t ID_SAVEDOC(int32_t document) { return KVDOM_SaveDoc(document); }
void ID_SAVEDOCAS(int32_t document, std::string_view file)
{
    KVDOM_SaveDocAs(document, std::string(ftn::trimmed(file)).c_str());
}
int32_t ID_CLOSEDOC(int32_t document) { return KVDOM_CloseDoc(document); }
int32_t ID_GETROOTELEMENT(int32_t document) { return KVDOM_GetRootElement(document); }

int32_t ID_GETCOMPLETEFILENAME(int32_t document, std::span<char> buffer)
{
    std::string path = kvdom::get_complete_file_name(document);
    if (path.size() > buffer.size()) {  // a cut path would name another file
        if (!buffer.empty()) buffer[0] = '\0';
        return -1;
    }
    return deliver(path, buffer);
}
int32_t ID_DUMPELEMENTTOXML(int32_t element, std::string_view text)
{
    return KVDOM_DumpElementToXml(element, std::string(ftn::trimmed(text)).c_str());
}

// ---- Elements ----------------------------------------------------------------
int32_t ID_GETELEMENTNAME(int32_t element, std::span<char> buffer)
{
    return deliver(ftn::utf8_to_cp1252(kvdom::get_element_name(element)), buffer);
}
int32_t ID_GETELEMENTNAMELENGTH(int32_t element) { return KVDOM_GetElementNameLength(element); }
void ID_SETELEMENTNAME(int32_t element, std::string_view name)
{
    KVDOM_SetElementName(element, terminated(name).c_str());
}
void ID_DELETEELEMENT(int32_t element) { KVDOM_DeleteElement(element); }
void ID_CLONEELEMENTTREE(int32_t source, int32_t destination) { KVDOM_CloneElementTree(source, destination); }
int32_t ID_GETFIRSTCHILD(int32_t element) { return KVDOM_GetFirstChild(element); }
int32_t ID_GETNEXTCHILD(int32_t child) { return KVDOM_GetNextChild(child); }
int32_t ID_FINDFIRSTCHILD(int32_t parent, std::string_view name)
{
    return KVDOM_FindFirstChild(parent, terminated(name).c_str());
}
int32_t ID_FINDNEXTCHILD(int32_t child, std::string_view name)
{
    return KVDOM_FindNextChild(child, terminated(name).c_str());
}
int32_t ID_ADDCHILDELEMENT(int32_t parent, std::string_view name)
{
    return KVDOM_AddChildElement(parent, terminated(name).c_str());
}

// ---- Attributes by handle ---------------------------------------------------
int32_t ID_GETFIRSTATTRHANDLE(int32_t element) { return KVDOM_GetFirstAttrHandle(element); }
int32_t ID_GETNEXTATTRHANDLE(int32_t attribute) { return KVDOM_GetNextAttrHandle(attribute); }
int32_t ID_GETATTRNAMEBYHANDLE(int32_t attribute, std::span<char> buffer)
{
    return deliver(ftn::utf8_to_cp1252(kvdom::get_attr_name(attribute)), buffer);
}
int32_t ID_GETATTRNAMEBYHANDLELENGTH(int32_t attribute) { return KVDOM_GetAttrNameByHandleLength(attribute); }
void ID_SETATTRNAMEBYHANDLE(int32_t attribute, std::string_view name)
{
    KVDOM_SetAttrNameByHandle(attribute, terminated(name).c_str());
}
int32_t ID_GETATTRTYPEBYHANDLE(int32_t attribute) { return KVDOM_GetAttrTypeByHandle(attribute); }
int32_t ID_GETINTBYHANDLE(int32_t attribute) { return KVDOM_GetIntByHandle(attribute); }
void ID_SETINTBYHANDLE(int32_t attribute, int32_t value) { KVDOM_SetIntByHandle(attribute, value); }
void ID_GETDOUBLEBYHANDLE(int32_t attribute, double& value) { KVDOM_GetDoubleByHandleP(attribute, &value); }
void ID_SETDOUBLEBYHANDLE(int32_t attribute, double value) { KVDOM_SetDoubleByHandle(attribute, value); }
int32_t ID_GETSTRINGBYHANDLE(int32_t attribute, std::span<char> buffer)
{
    std::string text;
    int32_t n = read_text([&](char* b, int32_t s) { return KVDOM_GetStringByHandleP(attribute, b, s); },
                          KVDOM_GetStringByHandleLength(attribute), text);
    if (n < 0) return deliver({}, buffer), -1;
    return deliver(text, buffer);
}
int32_t ID_GETSTRINGBYHANDLELENGTH(int32_t attribute) { return KVDOM_GetStringByHandleLength(attribute); }
void ID_SETSTRINGBYHANDLE(int32_t attribute, std::string_view text)
{
    KVDOM_SetStringByHandle(attribute, terminated(text).c_str());
}
int32_t ID_GETBINDATALENGTHBYHANDLE(int32_t attribute) { return KVDOM_GetBinDataLengthByHandle(attribute); }
void ID_GETBINDATABYHANDLE(int32_t attribute, int32_t count, void* array)
{
    if (array == nullptr || count <= 0) return;
    KVDOM_GetBinDataByHandle(attribute, array, count);
}
void ID_GETBINREALDATABYHANDLE(int32_t attribute, int32_t count, float* array)
{
    ID_GETBINDATABYHANDLE(attribute, count, array);
}
void ID_SETBINDATABYHANDLE(int32_t attribute, int32_t count, const void* array, int32_t flag)
{
    KVDOM_SetBinDataByHandle(attribute, count, array, flag);
}

// ---- Attributes by name -----------------------------------------------------
int32_t ID_GETTYPE(int32_t element, std::string_view name) { return KVDOM_GetType(element, terminated(name).c_str()); }
void ID_DELETEATTR(int32_t element, std::string_view name) { KVDOM_DeleteAttr(element, terminated(name).c_str()); }

int32_t ID_GETINT(int32_t element, std::string_view name) { return KVDOM_GetInt(element, terminated(name).c_str()); }
int32_t ID_GETINT(int32_t element, std::string_view name, int32_t absent)
{
    int32_t value = absent;
    kvdom_get_int_p(element, terminated(name).c_str(), &value);
    return value;
}
void ID_SETINT(int32_t element, std::string_view name, int32_t value)
{
    KVDOM_SetInt(element, terminated(name).c_str(), value);
}
void ID_GETDOUBLE(int32_t element, std::string_view name, double& value)
{
    KVDOM_GetDoubleP(element, terminated(name).c_str(), &value);
}

namespace {
double g_kept_double = 0.0;  // receiving double of DD_GETDOUBLE
}

double DD_GETDOUBLE(int32_t element, std::string_view name)
{
    // Cleared before every read: an absent attribute reads as 0.0 and never
    // as the value of the previous read.
    g_kept_double = 0.0;
    ID_GETDOUBLE(element, name, g_kept_double);
    return g_kept_double;
}
double DD_GETDOUBLE(int32_t element, std::string_view name, double absent)
{
    g_kept_double = absent;
    ID_GETDOUBLE(element, name, g_kept_double);
    return g_kept_double;
}
void ID_SETDOUBLE(int32_t element, std::string_view name, double value)
{
    KVDOM_SetDouble(element, terminated(name).c_str(), value);
}

int32_t ID_GETSTRING(int32_t element, std::string_view name, std::span<char> buffer)
{
    std::string n = terminated(name);
    std::string text;
    int32_t length = read_text([&](char* b, int32_t s) { return KVDOM_GetStringP(element, n.c_str(), b, s); },
                               KVDOM_GetStringLength(element, n.c_str()), text);
    if (length < 0) {
        deliver({}, buffer);
        return -1;
    }
    return deliver(text, buffer);
}

std::string SD_GETSTRING(int32_t element, std::string_view name)
{
    static char kept[256];
    int32_t n = ID_GETSTRING(element, name, std::span<char>(kept));
    int32_t m = n < 0 ? 0 : n;
    return padded256(std::string_view(kept, static_cast<std::size_t>(m)));
}
std::string SD_GETSTRING(int32_t element, std::string_view name, std::string_view absent)
{
    if (ID_GETTYPE(element, name) == KVDOM_TYPE_NONE) return padded256(absent);
    return SD_GETSTRING(element, name);
}
int32_t ID_GETSTRINGLENGTH(int32_t element, std::string_view name)
{
    std::string text;
    std::string n = terminated(name);
    int32_t length = read_text([&](char* b, int32_t s) { return KVDOM_GetStringP(element, n.c_str(), b, s); },
                               KVDOM_GetStringLength(element, n.c_str()), text);
    return length < 0 ? 0 : length;
}
void ID_SETSTRING(int32_t element, std::string_view name, std::string_view text)
{
    KVDOM_SetString(element, terminated(name).c_str(), terminated(text).c_str());
}
int32_t ID_GETBINDATALENGTH(int32_t element, std::string_view name)
{
    return KVDOM_GetBinDataLength(element, terminated(name).c_str());
}
void ID_GETBINDATA(int32_t element, std::string_view name, int32_t count, void* array)
{
    if (array == nullptr || count <= 0) return;
    KVDOM_GetBinData(element, terminated(name).c_str(), array, count);
}
void ID_SETBINDATA(int32_t element, std::string_view name, int32_t count, const void* array, int32_t flag)
{
    KVDOM_SetBinData(element, terminated(name).c_str(), count, array, flag);
}

// ---- Files and fingerprints -------------------------------------------------
void ID_STOREFILEINATTR(int32_t element, std::string_view name, std::string_view file, int32_t flag)
{
    KVDOM_StoreFileInAttr(element, terminated(name).c_str(), std::string(ftn::trimmed(file)).c_str(), flag);
}
void ID_LOADFILEFROMATTR(int32_t element, std::string_view name, std::string_view file)
{
    KVDOM_LoadFileFromAttr(element, terminated(name).c_str(), std::string(ftn::trimmed(file)).c_str());
}
void ID_GETFINGERPRINT(int32_t element, std::span<uint8_t, 16> array) { KVDOM_GetFingerPrint(element, array.data()); }
