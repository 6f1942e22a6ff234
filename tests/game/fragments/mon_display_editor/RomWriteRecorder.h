/*
 * Swaps the editor's writer for a function that copies each write into one static list, which
 * tests read back in call order.
 */
#pragma once

// The editor's cartridge writes recorded instead of made, for as long as the recorder lives.

#include "game/fragments/mon_display_editor/MonDisplayEditor.h"

#include <cstdint>
#include <vector>

namespace KorvaneTest {

struct RomWrite {
    std::uint32_t start;
    std::uint32_t end;
    std::vector<std::uint8_t> bytes;
};

class RomWriteRecorder {
  public:
    // The list is shared by all recorders, so it is emptied at both ends of a recorder's life, and
    // two must not live at once.
    RomWriteRecorder() {
        SpeciesDisplayEditor_SetRomWriterForTests(Record);
        sWrites.clear();
    }
    ~RomWriteRecorder() {
        SpeciesDisplayEditor_SetRomWriterForTests(nullptr);
        sWrites.clear();
    }
    RomWriteRecorder(const RomWriteRecorder&) = delete;
    RomWriteRecorder& operator=(const RomWriteRecorder&) = delete;

    const std::vector<RomWrite>& Writes() const { return sWrites; }

  private:
    // The end is exclusive, so end - start bytes are copied, and later edits to the source leave
    // the record unchanged.
    static std::int32_t Record(const void* source, std::uint32_t start, std::uint32_t end) {
        const auto* bytes = static_cast<const std::uint8_t*>(source);
        sWrites.push_back({start, end, std::vector<std::uint8_t>(bytes, bytes + (end - start))});
        return 0;
    }
    static inline std::vector<RomWrite> sWrites;
};

} // namespace KorvaneTest
