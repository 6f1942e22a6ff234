#pragma once

// Synthetic model and curve files of the game's model archives, in the cartridge's big-endian
// layout. Nothing here comes from a real cartridge.

#include "support/ConsoleCode.h"
#include "support/GameRomBuilder.h"

#include <cstdint>

namespace KorvaneTest {

// A data fragment for the jump slot whose code hands out the console model header at 0x100: model
// id = species, one animation (curve 1). The body past the header fills `size` bytes.
inline Bytes ModelBlobFile(std::uint16_t species, std::uint32_t size = 0x300, std::uint32_t slot = 3) {
    OverlayBlockSpec spec;
    spec.jumpSlot = slot;
    spec.imageSize = size;
    spec.sizeInMemory = size + 0x40;
    spec.relocationOffset = size;
    spec.dataFragment = true;
    Bytes blob = OverlayBlock(spec);
    blob.resize(size + 4);
    PutBe32(blob, size, 0);
    PutBe32(blob, 0x20, Insn::Lui(2, 0x8130));
    PutBe32(blob, 0x24, Insn::Addiu(2, 2, 0x100));
    PutBe32(blob, 0x28, Insn::Jr(31));
    PutBe32(blob, 0x2C, Insn::Nop());
    PutBe16(blob, 0x100, species);
    blob[0x103] = 0;
    blob[0x104] = 1;
    blob[0x105] = 0;
    PutBe32(blob, 0x10C, 0x81300180u);
    PutBe32(blob, 0x180, 1);
    return blob;
}

// A curve block: word 0 the record's offset (0x10), its four tables at 0x40..0x70 inside it.
inline Bytes CurveBlock(std::uint32_t size = 0x80) {
    Bytes block = Pattern(size);
    PutBe32(block, 0, 0x10);
    for (std::uint32_t t = 0; t < 4; ++t) {
        PutBe32(block, 0x10 + 12 + 4 * t, 0x40 + 0x10 * t);
    }
    return block;
}

} // namespace KorvaneTest
