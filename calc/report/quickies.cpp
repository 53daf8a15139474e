// Quick mode (QUICKIES): single texts written into RTF files of their own.
#include "quickies.h"

#include <string>

#include "ftnrt.h"
#include "report.h"
#include "session.h"
#include "textutil.h"

QuickiesState QUICKIES;

namespace {

template <std::size_t N>
std::string_view view_of(const std::array<char, N>& a)
{
    return {a.data(), N};
}

template <std::size_t N>
void Assign(std::array<char, N>& a, std::string_view text)
{
    ftn::text_assign(std::span<char>(a), text);
}

// The value of keyword in the capitalised option text, taken with the case of the text
// as the host gave it (capitals change only letters, so positions agree). File names
// keep their case: on this system "kurz" and "KURZ" are different files.
std::string option_value_as_given(std::string_view upper, std::string_view given, const std::string& keyword)
{
    const std::size_t at = ftn::trimmed(upper).find(keyword);
    if (at == std::string_view::npos || given.size() != upper.size()) return CFINDOPTION(upper, keyword);
    std::string mixed(upper.substr(0, at + keyword.size()));
    mixed += given.substr(at + keyword.size());
    return CFINDOPTION(mixed, keyword);
}

int32_t open_job(int32_t i)
{
    std::string name(ftn::trimmed(view_of(QUICKIES.fileName[static_cast<std::size_t>(i - 1)])));
    name += ".rtf";
    static const char kOptions[] = {'n', 'o', 'l', 'o', 'g', 'o', '\0', 'n', 'o', 'h', 'e', 'a', 'd', '\0'};
    // A file that cannot be opened (or a report already open) opens no text:
    // the caller must not write into, or close, a report that is not the job's.
    if (IR_OPEN(name, 0, 1, 0, std::string_view(kOptions, sizeof kOptions)) <= 0) return 0;
    SITZUNG.noOutput = 0;
    return i;
}

}  // namespace

int32_t IQ_INIT()
{
    QUICKIES.jobCount = 0;
    for (auto& f : QUICKIES.fileName) f.fill(' ');
    for (auto& t : QUICKIES.textName) t.fill(' ');
    for (auto& row : QUICKIES.parameter)
        for (auto& p : row) p.fill(' ');
    SITZUNG.noOutput = 0;

    char answer[256];
    int32_t n = IKV_INFO("Option/Quick", std::span<char>(answer));
    // The answer is the quick flag: "1" switches quick mode on.
    QUICKIES.quick = (n > 0 && ftn::trimmed(std::string_view(answer, static_cast<std::size_t>(n))) == "1") ? 1 : 0;
    if (QUICKIES.quick == 1) SITZUNG.noOutput = 1;

    QUICKIES.optionText.fill(' ');
    std::array<char, 2056> options;
    options.fill(' ');
    n = IKV_INFO("Optionen", std::span<char>(options));
    std::string_view got(options.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    Assign(QUICKIES.optionText, got);
    const std::array<char, 2056> given = QUICKIES.optionText;
    GROSS(std::span<char>(QUICKIES.optionText));

    std::string_view option = view_of(QUICKIES.optionText);
    for (int i = 1; i <= 32; ++i) {
        auto idx = static_cast<std::size_t>(i - 1);
        Assign(QUICKIES.fileName[idx], option_value_as_given(option, view_of(given), "F" + std::to_string(i)));
        Assign(QUICKIES.textName[idx], CFINDOPTION(option, "O" + std::to_string(i)));
        if (!ftn::trimmed(view_of(QUICKIES.fileName[idx])).empty()) ++QUICKIES.jobCount;
        for (int j = 1; j <= 32; ++j)
            Assign(QUICKIES.parameter[idx][static_cast<std::size_t>(j - 1)],
                   CFINDOPTION(option, "P" + std::to_string(i) + "_" + std::to_string(j)));
    }
    return QUICKIES.quick;
}

int32_t IQ_FINDINDEXOFTODO(std::string_view textName)
{
    std::string_view wanted = ftn::trimmed(textName);
    for (int32_t i = 1; i <= QUICKIES.jobCount && i <= 32; ++i) {
        std::string_view name = ftn::trimmed(view_of(QUICKIES.textName[static_cast<std::size_t>(i - 1)]));
        if (name.find(wanted) != std::string_view::npos) return i;
    }
    return 0;
}

int32_t IQ_ISTODOOFI_EQUAL(int32_t i, std::string_view textName)
{
    if (i < 1 || i > 32 || ftn::trimmed(textName).empty()) return 0;
    std::array<char, 256> name = QUICKIES.textName[static_cast<std::size_t>(i - 1)];
    GROSS(std::span<char>(name));
    return ftn::text_equal(view_of(name), textName.substr(0, std::min<std::size_t>(textName.size(), 256))) ? 1 : 0;
}

int32_t IQ_OPENTEXT(std::string_view textName)
{
    int32_t i = IQ_FINDINDEXOFTODO(textName);
    if (i <= 0) return 0;
    return open_job(i);
}

int32_t IQ_OPENTEXTINDEX(int32_t i)
{
    if (i < 1 || i > 32) return 0;  // never beyond job 32
    return open_job(i) > 0 ? 1 : 0;
}

int32_t IQ_CLOSETEXT()
{
    IR_CLOSE(0);
    SITZUNG.noOutput = 1;
    return 1;
}

int32_t IQ_STRINGSAREEQUAL(std::string_view a, std::string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    return a.substr(0, n) == b.substr(0, n) ? 1 : 0;
}
