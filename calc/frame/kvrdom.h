// Document binding of the calculation code: blank-padded texts in, the
// document library's zero-terminated texts out. A name or text handed in
// loses its trailing blanks; texts are converted between code page 1252
// (calculation code) and UTF-8 (document). Buffers that receive a text or a
// block carry their capacity: a longer value is cut, never overrun.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The texts read so far in a run beyond code page 1252 reach the calculation
// code each in a form of its own (sys::MarkedTexts), noted with its original
// for the report; forgotten at the start of each calculation.
void forget_position_texts();

// Names and errors
int32_t ID_MAKEVALIDELEMENTNAME(std::string_view text, std::span<char> buffer);
int32_t ID_MAKEVALIDELEMENTNAMELENGTH(std::string_view text);
int32_t ID_GETLASTERROR();
int32_t ID_GETLASTERRORSTRING(std::span<char> buffer);
int32_t ID_GETLASTERRORSTRINGLENGTH();
int32_t ID_ONERRORSHOWMESSAGE();

// Documents
int32_t ID_CREATEDOC(std::string_view text);
int32_t ID_OPENDOC(std::string_view file);
int32_t ID_SAVEDOC(int32_t document);
void ID_SAVEDOCAS(int32_t document, std::string_view file);
int32_t ID_CLOSEDOC(int32_t document);
int32_t ID_GETROOTELEMENT(int32_t document);
// Full path of the document's file into the buffer; result: characters written
// (the path does not fit: -1 and the buffer holds the empty text).
int32_t ID_GETCOMPLETEFILENAME(int32_t document, std::span<char> buffer);
int32_t ID_DUMPELEMENTTOXML(int32_t element, std::string_view text);

// Elements
int32_t ID_GETELEMENTNAME(int32_t element, std::span<char> buffer);
int32_t ID_GETELEMENTNAMELENGTH(int32_t element);
void ID_SETELEMENTNAME(int32_t element, std::string_view name);
void ID_DELETEELEMENT(int32_t element);
void ID_CLONEELEMENTTREE(int32_t source, int32_t destination);
int32_t ID_GETFIRSTCHILD(int32_t element);
int32_t ID_GETNEXTCHILD(int32_t child);
int32_t ID_FINDFIRSTCHILD(int32_t parent, std::string_view name);
int32_t ID_FINDNEXTCHILD(int32_t child, std::string_view name);
int32_t ID_ADDCHILDELEMENT(int32_t parent, std::string_view name);

// Attributes by handle
int32_t ID_GETFIRSTATTRHANDLE(int32_t element);
int32_t ID_GETNEXTATTRHANDLE(int32_t attribute);
int32_t ID_GETATTRNAMEBYHANDLE(int32_t attribute, std::span<char> buffer);
int32_t ID_GETATTRNAMEBYHANDLELENGTH(int32_t attribute);
void ID_SETATTRNAMEBYHANDLE(int32_t attribute, std::string_view name);
int32_t ID_GETATTRTYPEBYHANDLE(int32_t attribute);
int32_t ID_GETINTBYHANDLE(int32_t attribute);
void ID_SETINTBYHANDLE(int32_t attribute, int32_t value);
void ID_GETDOUBLEBYHANDLE(int32_t attribute, double& value);
void ID_SETDOUBLEBYHANDLE(int32_t attribute, double value);
int32_t ID_GETSTRINGBYHANDLE(int32_t attribute, std::span<char> buffer);
int32_t ID_GETSTRINGBYHANDLELENGTH(int32_t attribute);
void ID_SETSTRINGBYHANDLE(int32_t attribute, std::string_view text);
int32_t ID_GETBINDATALENGTHBYHANDLE(int32_t attribute);
// count is the size of the caller's array in bytes: at most that many are written.
void ID_GETBINDATABYHANDLE(int32_t attribute, int32_t count, void* array);
void ID_GETBINREALDATABYHANDLE(int32_t attribute, int32_t count, float* array);
void ID_SETBINDATABYHANDLE(int32_t attribute, int32_t count, const void* array, int32_t flag);

// Attributes by name
int32_t ID_GETTYPE(int32_t element, std::string_view name);
void ID_DELETEATTR(int32_t element, std::string_view name);
// Integer attribute; 0 when absent.
int32_t ID_GETINT(int32_t element, std::string_view name);
// Integer attribute; `absent` when the element does not carry it.
int32_t ID_GETINT(int32_t element, std::string_view name, int32_t absent);
void ID_SETINT(int32_t element, std::string_view name, int32_t value);
// Double attribute into value; an absent attribute leaves value unchanged.
void ID_GETDOUBLE(int32_t element, std::string_view name, double& value);
// Double attribute; 0.0 when absent (never the value of an earlier read).
double DD_GETDOUBLE(int32_t element, std::string_view name);
// Double attribute; `absent` when the element does not carry it, so a reader
// can write DD_GETDOUBLE(e, "fck", FCK) and keep the table's initial value.
double DD_GETDOUBLE(int32_t element, std::string_view name, double absent);
void ID_SETDOUBLE(int32_t element, std::string_view name, double value);
// Text attribute into the buffer (code page 1252, zero byte after it when it
// fits); result: characters delivered (at most buffer.size()), 0 when absent.
int32_t ID_GETSTRING(int32_t element, std::string_view name, std::span<char> buffer);
// Text attribute: at most 256 characters, blank-padded to 256; blank when absent.
std::string SD_GETSTRING(int32_t element, std::string_view name);
// The same; `absent` (blank-padded to 256) when the element does not carry it.
std::string SD_GETSTRING(int32_t element, std::string_view name, std::string_view absent);
int32_t ID_GETSTRINGLENGTH(int32_t element, std::string_view name);
void ID_SETSTRING(int32_t element, std::string_view name, std::string_view text);
int32_t ID_GETBINDATALENGTH(int32_t element, std::string_view name);
void ID_GETBINDATA(int32_t element, std::string_view name, int32_t count, void* array);
void ID_SETBINDATA(int32_t element, std::string_view name, int32_t count, const void* array, int32_t flag);

// Files and fingerprints
void ID_STOREFILEINATTR(int32_t element, std::string_view name, std::string_view file, int32_t flag);
void ID_LOADFILEFROMATTR(int32_t element, std::string_view name, std::string_view file);
void ID_GETFINGERPRINT(int32_t element, std::span<uint8_t, 16> array);
