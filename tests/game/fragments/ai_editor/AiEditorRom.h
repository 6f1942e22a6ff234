/*
 * Answers the opponent editor's cartridge reads and writes from memory and logs them in order. The
 * editor calls through a table of two functions without captures, which find the object through a
 * static pointer, so one instance may be alive at a time. Reads compute their bytes from the
 * address, and writes are logged without changing what later reads return.
 */
#pragma once

// A cartridge image of opponent records for the opponent editor: each record's bytes made from its
// number, every read and write noted.

#include "game/fragments/ai_editor/AiEditor.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {

// The end address is exclusive, so bytes holds end - start entries.
struct AiRomAccess {
    bool write;
    std::uint32_t start;
    std::uint32_t end;
    std::vector<std::uint8_t> bytes;
};

class AiEditorFakeRom {
  public:
    AiEditorFakeRom() {
        // The pointer is set before the table is installed and cleared after it is removed, so an
        // installed table has an object to log to.
        sCurrent = this;
        AiEditor_SetRomForTests(&kCalls);
    }
    ~AiEditorFakeRom() {
        AiEditor_SetRomForTests(nullptr);
        sCurrent = nullptr;
    }
    static std::uint8_t ByteOf(std::uint32_t romAddress) {
        return static_cast<std::uint8_t>(romAddress * 3 + 1);
    }

    std::vector<AiRomAccess> accesses;

  private:
    static inline AiEditorFakeRom* sCurrent = nullptr;
    static inline const AiEditorRom kCalls = {
        [](void* destination, std::uint32_t start, std::uint32_t end) -> std::int32_t {
            auto* out = static_cast<std::uint8_t*>(destination);
            for (std::uint32_t a = start; a < end; ++a) {
                out[a - start] = ByteOf(a);
            }
            // Copies the bytes, so later edits of the editor's buffer leave the log unchanged.
            sCurrent->accesses.push_back({false, start, end, {out, out + (end - start)}});
            return 0;
        },
        [](const void* source, std::uint32_t start, std::uint32_t end) -> std::int32_t {
            const auto* in = static_cast<const std::uint8_t*>(source);
            sCurrent->accesses.push_back({true, start, end, {in, in + (end - start)}});
            return 0;
        },
    };
};

// An item of the table at (column, row) of a page.
inline AiEditItem AiItem(std::uint8_t kind, std::uint8_t column, std::uint8_t row, std::uint32_t minimum = 0,
                         std::uint32_t maximum = 0, std::uint32_t value = 0, std::uint8_t page = 0) {
    // Fields without a parameter stay zero.
    AiEditItem item{};
    item.kind = kind;
    item.page = page;
    item.column = column;
    item.row = row;
    item.minimum = minimum;
    item.maximum = maximum;
    item.value = value;
    std::strcpy(item.label, "ITEM");
    return item;
}

} // namespace KorvaneTest
