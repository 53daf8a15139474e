// Shared between the formatted writer and the formatted reader: the walk
// through a parsed format with its repeat counts, groups and reversion.
#pragma once

#include "ftnrt.h"

namespace ftn {

// What the walk asks of the side that writes or reads.
//   data(item)     one data edit descriptor (I, F, E, A); answers a status
//   control(item)  a literal, X, T, TL, TR (once per repeat)
//   next_record()  a '/' or a reversion; answers a status
// The walk ends when a data descriptor, a ':' or the end of the format is
// reached with no value left.
struct FormatReader {
    template <class Side>
    static int run(const Format& format, std::size_t value_count, Side& side)
    {
        const auto& items = format.items_;
        struct Level {
            std::size_t open;
            int remaining;
        };
        std::vector<Level> stack;
        std::size_t used = 0;
        std::size_t pc = 0;
        std::size_t used_at_pass_start = 0;
        bool reverted = false;
        // Nested repeat counts can ask for billions of steps or records; no
        // real format needs more than a few thousand.
        long budget = 1'000'000;
        while (true) {
            if (--budget < 0) return kFormatError;
            if (pc >= items.size()) {
                if (used >= value_count) return kOk;
                // A pass that took no value would loop for ever.
                if (used == used_at_pass_start && (reverted || !has_data(items))) return kFormatError;
                used_at_pass_start = used;
                reverted = true;
                if (int s = side.next_record(); s != kOk) return s;
                pc = static_cast<std::size_t>(format.reversion_);
                stack.clear();
                continue;
            }
            const FormatItem& item = items[pc];
            switch (item.type) {
            case FormatItem::Type::GroupOpen:
                stack.push_back({pc, item.repeat});
                ++pc;
                break;
            case FormatItem::Type::GroupClose:
                if (!stack.empty() && --stack.back().remaining > 0) {
                    pc = stack.back().open + 1;
                } else {
                    if (!stack.empty()) stack.pop_back();
                    ++pc;
                }
                break;
            case FormatItem::Type::Integer:
            case FormatItem::Type::Fixed:
            case FormatItem::Type::Exponent:
            case FormatItem::Type::Text:
                for (int r = 0; r < item.repeat; ++r) {
                    if (used >= value_count) return kOk;
                    if (int s = side.data(item, used); s != kOk) return s;
                    ++used;
                }
                ++pc;
                break;
            case FormatItem::Type::Colon:
                if (used >= value_count) return kOk;
                ++pc;
                break;
            case FormatItem::Type::Slash:
                budget -= item.repeat;
                if (budget < 0) return kFormatError;
                for (int r = 0; r < item.repeat; ++r) {
                    if (int s = side.next_record(); s != kOk) return s;
                }
                ++pc;
                break;
            default:
                budget -= item.repeat;
                for (int r = 0; r < item.repeat; ++r) side.control(item);
                ++pc;
                break;
            }
        }
    }

    static bool has_data(const std::vector<FormatItem>& items)
    {
        for (const auto& item : items) {
            if (item.type == FormatItem::Type::Integer || item.type == FormatItem::Type::Fixed ||
                item.type == FormatItem::Type::Exponent || item.type == FormatItem::Type::Text) {
                return true;
            }
        }
        return false;
    }
};

// Position after an X, TR, TL or T descriptor, the same for writing and
// reading: TL stops at the start of the record, Tn goes to column n. Other
// items leave the position where it is.
inline std::size_t position_after(const FormatItem& item, std::size_t pos)
{
    const auto width = static_cast<std::size_t>(item.width);
    switch (item.type) {
    case FormatItem::Type::Skip:
    case FormatItem::Type::TabRight:
        return pos + width;
    case FormatItem::Type::TabLeft:
        return pos >= width ? pos - width : 0;
    case FormatItem::Type::Tab:
        return width - 1;
    default:
        return pos;
    }
}

// A small per-thread cache of parsed formats: report lines use the same few
// formats over and over. Answers the parsed format, or nullptr for a
// malformed one; the pointer stays valid until the next call on the thread.
const Format* cached_format(std::string_view text);

}  // namespace ftn
