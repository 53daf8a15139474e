// The document file: UTF-8 XML, one XML element per element, one XML
// attribute per attribute with its type in front of the value:
//   i:42   d:0.1   s:text   b:BASE64
// The root element "root" carries "progname", "modulename" and "version"
// first; as texts they are written without the type prefix so that the
// header can be read from the first bytes of the file without parsing it.
// Files are read with the XML parser and written directly, one element a
// line indented by two blanks a level.
// Files are written atomically: a new file created exclusively under a
// unique name in the target's folder, flushed and synced (a scratch file in a
// private temporary folder of the process is not synced), then renamed over
// the target, which keeps its owner, group and mode. A link is followed to
// the real file; a write-protected or hard-linked file is refused.
#include "store.h"

#include "kvdom.h"
#include "system.h"

#include <openssl/evp.h>
#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace kvdom_store {

namespace {

using namespace std::string_view_literals;

std::string system_error_text(int error_number) { return std::strerror(error_number); }

bool is_header_name(std::string_view name)
{
    for (std::string_view h : header_names)
        if (h == name) return true;
    return false;
}

bool has_type_prefix(std::string_view value)
{
    return value.size() >= 2 && value[1] == ':' &&
           (value[0] == 'i' || value[0] == 'd' || value[0] == 's' || value[0] == 'b');
}

// Appends bytes in base64 (standard alphabet, "=" padding, no line breaks).
void append_base64(std::string& out, std::string_view bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t whole = bytes.size() / 3 * 3;
    const size_t start = out.size();
    out.resize(start + 4 * ((bytes.size() + 2) / 3));
    char* q = out.data() + start;
    for (size_t i = 0; i < whole; i += 3, q += 4) {
        const uint32_t group = uint32_t{p[i]} << 16 | uint32_t{p[i + 1]} << 8 | p[i + 2];
        q[0] = alphabet[group >> 18];
        q[1] = alphabet[(group >> 12) & 63];
        q[2] = alphabet[(group >> 6) & 63];
        q[3] = alphabet[group & 63];
    }
    const size_t rest = bytes.size() - whole;
    if (rest == 0) return;
    const uint32_t group = uint32_t{p[whole]} << 16 | (rest == 2 ? uint32_t{p[whole + 1]} << 8 : 0);
    q[0] = alphabet[group >> 18];
    q[1] = alphabet[(group >> 12) & 63];
    q[2] = rest == 2 ? alphabet[(group >> 6) & 63] : '=';
    q[3] = '=';
}

bool base64_decode(std::string_view text, std::string& bytes)
{
    if (text.size() % 4 != 0) return false;
    if (text.empty()) {
        bytes.clear();
        return true;
    }
    size_t padding = 0;
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    // EVP_DecodeBlock skips blanks and accepts "=" anywhere near the end;
    // the stored form has neither, so only the canonical alphabet passes.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        char c = text[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!ok) return false;
    }
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) < padding) return false;
    out.resize(static_cast<size_t>(n) - padding);
    bytes = std::move(out);
    return true;
}

// Appends text as an attribute value: control characters become numeric
// references of two digits, the quote, "&" and "<" entity references; every
// other byte is written as it is.  A zero byte ends the text.
void append_escaped(std::string& out, std::string_view text)
{
    size_t plain = 0;  // start of the bytes not yet written
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '&' && c != '<') continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        switch (c) {
        case 0:
            return;
        case '"':
            out += "&quot;"sv;
            break;
        case '&':
            out += "&amp;"sv;
            break;
        case '<':
            out += "&lt;"sv;
            break;
        default: {
            const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
            out.append(reference, sizeof reference);
        }
        }
    }
    out.append(text, plain, text.size() - plain);
}

// Appends the stored form of a's value (type prefix and value, escaped).
void append_value(std::string& out, const Attribute& a, bool header)
{
    char digits[32];
    switch (a.type) {
    case KVDOM_TYPE_INT: {
        out += "i:"sv;
        auto r = std::to_chars(digits, digits + sizeof digits, a.int_value);
        out.append(digits, r.ptr);
        return;
    }
    case KVDOM_TYPE_DOUBLE:
        out += "d:"sv;
        out += format_double(a.double_value);
        return;
    case KVDOM_TYPE_STRING:
        if (!header || has_type_prefix(a.bytes)) out += "s:"sv;
        append_escaped(out, a.bytes);
        return;
    default:
        out += "b:"sv;
        append_base64(out, a.bytes);
        return;
    }
}

// Parses one stored value into a; false when the value is malformed.
bool decode_value(std::string_view value, bool header, Attribute& a)
{
    if (header && !has_type_prefix(value)) {
        a.type = KVDOM_TYPE_STRING;
        a.bytes = std::string(value);
        return true;
    }
    if (!has_type_prefix(value)) return false;
    std::string_view body = value.substr(2);
    switch (value[0]) {
    case 'i': {
        int32_t v = 0;
        auto r = std::from_chars(body.data(), body.data() + body.size(), v);
        if (body.empty() || r.ec != std::errc() || r.ptr != body.data() + body.size()) return false;
        a.type = KVDOM_TYPE_INT;
        a.int_value = v;
        return true;
    }
    case 'd': {
        double v = 0.0;
        if (!parse_double_exact(body, v)) return false;
        a.type = KVDOM_TYPE_DOUBLE;
        a.double_value = v;
        return true;
    }
    case 's':
        a.type = KVDOM_TYPE_STRING;
        a.bytes = std::string(body);
        return true;
    default:
        if (!base64_decode(body, a.bytes)) return false;
        a.type = KVDOM_TYPE_BINARY;
        return true;
    }
}

int line_of_offset(const std::string& bytes, ptrdiff_t offset)
{
    int line = 1;
    for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(bytes.size()); ++i)
        if (bytes[static_cast<size_t>(i)] == '\n') ++line;
    return line;
}

// Converts one parsed XML element into target (already created, named and
// registered); false with the last error set on malformed content.
bool convert_element(const pugi::xml_node& node, Element& target, const std::string& path)
{
    const bool root = target.parent == nullptr;
    size_t count = 0;
    for (pugi::xml_attribute xa = node.first_attribute(); xa; xa = xa.next_attribute()) ++count;
    target.attributes.reserve(count);
    // A duplicate name is looked for among the attributes read so far; past
    // a handful of them a set of the names keeps loading linear.
    constexpr size_t few_attributes = 16;
    std::unordered_set<std::string_view> seen;
    if (count > few_attributes) seen.reserve(count);
    for (pugi::xml_attribute xa : node.attributes()) {
        std::string_view name = xa.name();
        if (!is_valid_name(name))
            return fail(KVDOM_ERR_FILE_FORMAT, "Ungültiger Attributname \"" + std::string(name) + "\" im Element \"" +
                                                   target.name + "\": " + path);
        const bool duplicate =
            count > few_attributes ? !seen.insert(name).second : find_attribute_by_name(target, name) != nullptr;
        if (duplicate)
            return fail(KVDOM_ERR_FILE_FORMAT,
                        "Attribut \"" + std::string(name) + "\" doppelt im Element \"" + target.name + "\": " + path);
        target.attributes.emplace_back();
        Attribute& a = target.attributes.back();
        a.name = std::string(name);
        if (!decode_value(xa.value(), root && is_header_name(name), a)) {
            const std::string message =
                "Ungültiger Wert des Attributs \"" + a.name + "\" im Element \"" + target.name + "\": " + path;
            target.attributes.pop_back();
            return fail(KVDOM_ERR_FILE_FORMAT, message);
        }
        a.handle = new_handle();
        if (a.handle == 0) {
            target.attributes.pop_back();
            return false;
        }
        register_attribute(a.handle, &target);
    }
    order_root_attributes(target);
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return fail(KVDOM_ERR_FILE_FORMAT, "Text im Element \"" + target.name + "\" ist nicht erlaubt: " + path);
        if (child.type() != pugi::node_element) continue;
        if (!is_valid_name(child.name()))
            return fail(KVDOM_ERR_FILE_FORMAT, "Ungültiger Elementname \"" + std::string(child.name()) + "\": " + path);
        if (target.depth + 1 > max_depth) return fail(KVDOM_ERR_FILE_FORMAT, "Elemente zu tief verschachtelt: " + path);
        Element* added = add_child(target, child.name());
        if (!added || !convert_element(child, *added, path)) return false;
    }
    return true;
}

// Appends element and its subtree, one element a line, indented by two
// blanks a level; an element without children is closed in its own tag.
void append_element(std::string& out, const Element& element, size_t depth)
{
    const bool root = element.parent == nullptr;
    out.append(2 * depth, ' ');
    out += '<';
    out += element.name;
    for (const Attribute& a : element.attributes) {
        out += ' ';
        out += a.name;
        out += "=\""sv;
        append_value(out, a, root && is_header_name(a.name));
        out += '"';
    }
    if (element.children.empty()) {
        out += " />\n"sv;
        return;
    }
    out += ">\n"sv;
    for (const auto& child : element.children) append_element(out, *child, depth + 1);
    out.append(2 * depth, ' ');
    out += "</"sv;
    out += element.name;
    out += ">\n"sv;
}

}  // namespace

std::string absolute_path(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) return path;
    return p.lexically_normal().string();
}

bool read_file_bytes(const std::string& path, std::string& bytes)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        if (e == ENOENT) return fail(KVDOM_ERR_FILE_READ, "Datei nicht gefunden: " + path);
        return fail(KVDOM_ERR_FILE_READ,
                    "Datei kann nicht geöffnet werden: " + path + " (" + system_error_text(e) + ")");
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(KVDOM_ERR_FILE_READ, "Keine gewöhnliche Datei: " + path);
    }
    std::string data;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            return fail(KVDOM_ERR_FILE_READ,
                        "Datei kann nicht gelesen werden: " + path + " (" + system_error_text(e) + ")");
        }
        if (n == 0) break;
        data.append(chunk, static_cast<size_t>(n));
        if (data.size() > static_cast<size_t>(INT32_MAX)) {
            ::close(fd);
            return fail(KVDOM_ERR_LIMIT, "Datei zu groß: " + path);
        }
    }
    ::close(fd);
    bytes = std::move(data);
    return true;
}

bool write_file_atomically(const std::string& path, std::string_view bytes)
{
    if (path.empty()) return fail(KVDOM_ERR_BAD_ARGUMENT, "Kein Dateiname angegeben");
    auto cannot_write = [&](int e) {
        return fail(KVDOM_ERR_FILE_WRITE,
                    "Datei kann nicht geschrieben werden: " + path + " (" + system_error_text(e) + ")");
    };
    // A document reached through a symbolic link is saved where the link
    // points, so the link stays and the real file gets the new contents.
    std::string target = path;
    struct stat st {};
    bool exists = false;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char* real = ::realpath(path.c_str(), nullptr);
            if (real == nullptr || ::stat(real, &st) != 0) {
                std::free(real);
                return fail(
                    KVDOM_ERR_FILE_WRITE,
                    "Die Verknüpfung zeigt auf keine vorhandene Datei, das Dokument wird nicht gespeichert: " + path);
            }
            target = real;
            std::free(real);
        }
        exists = true;
        if (S_ISDIR(st.st_mode)) return cannot_write(EISDIR);
        if (!S_ISREG(st.st_mode))
            return fail(KVDOM_ERR_FILE_WRITE, "Keine gewöhnliche Datei, das Dokument wird nicht gespeichert: " + path);
        if ((st.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0)
            return fail(KVDOM_ERR_FILE_WRITE,
                        "Die Datei ist schreibgeschützt, das Dokument wird nicht gespeichert: " + path);
        // Replacing the file would cut it off from its other names.
        if (st.st_nlink > 1)
            return fail(KVDOM_ERR_FILE_WRITE, "Die Datei hat " + std::to_string(st.st_nlink) +
                                                  " harte Verknüpfungen und wird nicht ersetzt: " + path);
    } else if (errno != ENOENT) {
        return cannot_write(errno);
    }

    std::string temp;
    int error = 0;
    const int fd = sys::CreateFileBeside(target, temp, &error);
    if (fd < 0) return cannot_write(error);
    auto give_up = [&](int e) {
        ::close(fd);
        sys::RemoveCreatedFile(temp);
        return cannot_write(e);
    };
    // The new file keeps the owner, group and mode of the file it replaces
    // (the owner first: a change of owner clears set-id bits).
    if (exists) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            ::close(fd);
            sys::RemoveCreatedFile(temp);
            return fail(
                KVDOM_ERR_FILE_WRITE,
                "Besitzer und Gruppe der Datei können nicht erhalten werden, das Dokument wird nicht gespeichert: " +
                    path);
        }
        if (::fchmod(fd, st.st_mode & 07777) != 0) return give_up(errno);
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return give_up(errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // A scratch file in a private temporary folder goes with its folder; every
    // other file is on the disk before it replaces the old one.
    const bool durable = !sys::IsInPrivateTempFolder(target);
    if (durable && ::fsync(fd) != 0) return give_up(errno);
    if (::close(fd) != 0) {
        int e = errno;
        sys::RemoveCreatedFile(temp);
        return cannot_write(e);
    }
    if (!sys::MoveCreatedFile(temp, target, &error)) return cannot_write(error);
    if (!durable) return true;
    // Make the rename itself durable.
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (folder.empty()) folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::unique_ptr<Document> load_document(const std::string& path)
{
    std::string bytes;
    if (!read_file_bytes(path, bytes)) return nullptr;
    pugi::xml_document xml;
    pugi::xml_parse_result parsed =
        xml.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        fail(KVDOM_ERR_FILE_FORMAT, "Datei ist kein lesbares XML-Dokument: " + path + ", Zeile " +
                                        std::to_string(line_of_offset(bytes, parsed.offset)) + " (" +
                                        parsed.description() + ")");
        return nullptr;
    }
    pugi::xml_node top;
    int elements = 0;
    for (pugi::xml_node n : xml.children()) {
        if (n.type() == pugi::node_element) {
            ++elements;
            top = n;
        } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            fail(KVDOM_ERR_FILE_FORMAT, "Text außerhalb des Wurzelelements: " + path);
            return nullptr;
        }
    }
    if (elements != 1) {
        fail(KVDOM_ERR_FILE_FORMAT, elements == 0 ? "Datei enthält kein Wurzelelement: " + path
                                                  : "Datei enthält mehr als ein Wurzelelement: " + path);
        return nullptr;
    }
    if (std::string_view(top.name()) != "root" || !top.attribute("progname") || !top.attribute("modulename")) {
        fail(KVDOM_ERR_WRONG_DOC_TYPE,
             "Datei ist kein Positionsdokument (Wurzel \"root\" mit progname und modulename fehlt): " + path);
        return nullptr;
    }

    // Every handle is registered as soon as it is drawn, so that none is
    // drawn twice; a failure unregisters the half-built tree.
    auto doc = std::make_unique<Document>();
    doc->handle = new_handle();
    if (doc->handle == 0) return nullptr;
    register_document(doc.get());
    doc->label = path;
    doc->file = absolute_path(path);
    doc->root = std::make_unique<Element>();
    Element& root = *doc->root;
    root.handle = new_handle();
    if (root.handle != 0) {
        root.name = "root";
        root.document = doc.get();
        register_element(&root);
        if (convert_element(top, root, path)) return doc;
        unregister_subtree(root);
        unregister(root.handle);
    }
    unregister(doc->handle);
    return nullptr;
}

bool save_element(const Element& element, const std::string& path)
{
    std::string text;
    text.reserve(size_t{1} << 16);
    append_element(text, element, 0);
    return write_file_atomically(path, text);
}

}  // namespace kvdom_store
