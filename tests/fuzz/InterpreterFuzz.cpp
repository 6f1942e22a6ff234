// The display-list interpreter running a fuzzed list on the null rendering API.
//
// The interpreter trusts the host pointers in its lists: the host runtime's translation made them
// (that has a target of its own). Here every operand that carries an address is turned into a
// pointer into a data area of the target's own, every call or branch into a command of the fuzzed
// list, and the host-only commands that name resources by path or hash become no-ops.
//
// Input: the microcode (0-5), then commands of 8 bytes (w0, w1 big-endian) up to a zero command,
// then the bytes of the data area.
#include "FuzzSeeds.h"
#include "FuzzInterpreter.h"

#include "orro/interpreter/DisplayCommand.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxCommands = 4096;
// Pointers land in the first 64 KiB; the rest is room for reads whose length the command states
// (a texture line 4,096 texels of 4 bytes wide, 1,024 lines).
constexpr std::size_t kDataWindow = 0x10000;
constexpr std::size_t kDataBytes = kDataWindow + 4096 * 4 * 1024 + 0x10000;

enum class Operand { Value, Address, List, Dropped };

bool IsLegacy(std::uint32_t microcode) {
    return microcode <= 3;
}

Operand OperandOf(std::uint32_t microcode, std::uint32_t op, std::uint32_t w0) {
    switch (op) {
    case 0xFD: // texture, depth and colour images
    case 0xFE:
    case 0xFF:
        return Operand::Address;
    default:
        break;
    }
    if (op >= 0x20 && op <= 0x4A) {
        // The host's own extensions: keep those that carry no pointer, path or hash.
        switch (op) {
        case 0x26: case 0x34: case 0x37: case 0x38: case 0x39: case 0x3A: case 0x40:
        case 0x45: case 0x46: case 0x49: case 0x4A:
            return Operand::Value;
        default:
            return Operand::Dropped;
        }
    }
    if (IsLegacy(microcode)) {
        switch (op) {
        case 0x01: case 0x03: case 0x04:
            return Operand::Address;
        case 0x06:
            return Operand::List;
        case 0xBC:
            return (w0 & 0xFF) == 6 ? Operand::Address : Operand::Value;
        case 0xC0: // a no-op of kind 7 names its source file
            return ((w0 >> 16) & 0xFF) == 7 ? Operand::Address : Operand::Value;
        default:
            return Operand::Value;
        }
    }
    if (microcode == 5) {
        switch (op) {
        case 0x01: case 0x09: case 0x0A:
            return Operand::Address;
        case 0xDE:
            return Operand::List;
        default:
            return Operand::Value;
        }
    }
    switch (op) {
    case 0x01: case 0xDA: case 0xDC:
        return Operand::Address;
    case 0x00:
    case 0xE0:
        return ((w0 >> 16) & 0xFF) == 7 ? Operand::Address : Operand::Value;
    case 0xDE:
        return Operand::List;
    case 0xDB:
        return ((w0 >> 16) & 0xFF) == 6 ? Operand::Address : Operand::Value;
    default:
        return Operand::Value;
    }
}

void Put(std::string& bytes, std::uint32_t w0, std::uint32_t w1) {
    for (const std::uint32_t w : {w0, w1}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>(w >> shift);
        }
    }
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    // A textured, lit triangle pair in the default microcode; operands are offsets into the data.
    std::string tris(1, '\4');
    Put(tris, 0xD9000000u, 0x00220405u);             // geometry mode
    Put(tris, 0xDA380003u, 0x00000000u);             // matrix at 0
    Put(tris, 0xDB020000u, 0x00000001u);             // number of lights
    Put(tris, 0xDC08000Au, 0x00000100u);             // light
    Put(tris, 0x01004008u, 0x00000200u);             // four vertices at 0x200
    Put(tris, 0xFC121824u, 0xFF33FFFFu);             // combiner
    Put(tris, 0xE3001001u, 0x00008000u);             // other mode
    Put(tris, 0xFD100000u, 0x00001000u);             // texture image at 0x1000
    Put(tris, 0xF5100000u, 0x07000000u);             // tile 7
    Put(tris, 0xF3000000u, 0x073FF100u);             // load block
    Put(tris, 0xF5101000u, 0x00014050u);             // tile 0
    Put(tris, 0xF2000000u, 0x0007C07Cu);             // tile size 32 x 32
    Put(tris, 0xD7000002u, 0xFFFFFFFFu);             // texture on
    Put(tris, 0x06000204u, 0x00040602u);             // two triangles
    Put(tris, 0x05000204u, 0x00000000u);             // one triangle
    Put(tris, 0xDE000000u, 0x00000012u);             // call the list's command 18
    Put(tris, 0xDF000000u, 0x00000000u);
    Put(tris, 0xF6000000u, 0x00000000u);             // fill rectangle (called)
    Put(tris, 0xE4000000u, 0x00000000u);             // texture rectangle
    Put(tris, 0xDF000000u, 0x00000000u);
    Put(tris, 0, 0);
    std::string data(0x1400, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>((i * 13) ^ (i >> 3));
    }
    seeds.Add("default-triangles", tris + data);

    std::string legacy(1, '\1');
    Put(legacy, 0x01000040u, 0x00000000u);          // matrix
    Put(legacy, 0x04300040u, 0x00000200u);          // vertices
    Put(legacy, 0xBF000000u, 0x00000A14u);          // triangle
    Put(legacy, 0xBC000006u, 0x00000000u);          // segment
    Put(legacy, 0x06000000u, 0x00000005u);          // call
    Put(legacy, 0xB8000000u, 0x00000000u);
    Put(legacy, 0, 0);
    seeds.Add("legacy", legacy + data);

    std::string objects(1, '\5');
    Put(objects, 0x01000000u, 0x00000300u);         // object rectangle
    Put(objects, 0x09000000u, 0x00000400u);         // background
    Put(objects, 0x0A000000u, 0x00000400u);
    Put(objects, 0xDF000000u, 0x00000000u);
    Put(objects, 0, 0);
    seeds.Add("objects", objects + data);

    std::string fills(1, '\4');
    Put(fills, 0xFF10013Fu, 0x00000000u);           // colour image
    Put(fills, 0xEF382CF0u, 0x00000000u);           // fill mode
    Put(fills, 0xF7000000u, 0xFFFEFFFEu);
    Put(fills, 0xED000000u, 0x005003C0u);           // scissor
    Put(fills, 0xF64FC3BCu, 0x00000000u);           // whole-screen fill
    Put(fills, 0xDF000000u, 0x00000000u);
    Put(fills, 0, 0);
    seeds.Add("fills", fills);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Orro::Interpreter& in = KorvaneFuzz::FuzzedInterpreter();
    static const std::unique_ptr<std::uint8_t[]> area = [] {
        auto bytes = std::make_unique<std::uint8_t[]>(kDataBytes);
        std::memset(bytes.get(), 0, kDataBytes);
        return bytes;
    }();
    static std::vector<Orro::DisplayCommand> list;

    KorvaneFuzz::Input input(data, size);
    const std::uint32_t microcode = input.Byte() % 6;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> words;
    while (input.Left() >= 8 && words.size() < kMaxCommands) {
        const std::uint32_t w0 = input.Word();
        const std::uint32_t w1 = input.Word();
        if (w0 == 0 && w1 == 0) {
            break;
        }
        words.emplace_back(w0, w1);
    }
    std::memset(area.get(), 0, kDataWindow);
    const std::string_view rest = input.Take(kDataWindow);
    std::memcpy(area.get(), rest.data(), rest.size());

    // The list ends with its end command, after as many more as the longest command reads beyond
    // its own word (the in-between tile size takes four), so the end is always reached.
    const std::uint64_t end = IsLegacy(microcode) ? 0xB8000000u : 0xDF000000u;
    list.assign(words.size() + 8, Orro::DisplayCommand{end, 0});
    for (std::size_t i = 0; i < words.size(); ++i) {
        auto [w0, w1] = words[i];
        const std::uint32_t op = w0 >> 24;
        std::uint64_t operand = w1;
        switch (OperandOf(microcode, op, w0)) {
        case Operand::Value:
            break;
        case Operand::Address: {
            std::uint8_t* record = area.get() + (w1 % kDataWindow & ~std::size_t{7});
            operand = reinterpret_cast<std::uintptr_t>(record);
            if (microcode == 5 && (op == 0x09 || op == 0x0A)) {
                // A background record holds its image as a host pointer, which the game's own code
                // writes: one of the fuzzed size is pointed into the data area, as command operands
                // are. Console addresses stay as they are.
                std::uint64_t image = 0;
                std::memcpy(&image, record + 16, sizeof image);
                if (image > 0xFFFFFFFFull) {
                    image = reinterpret_cast<std::uintptr_t>(area.get() + (image % kDataWindow & ~std::uint64_t{7}));
                    std::memcpy(record + 16, &image, sizeof image);
                    // The image is as large as the record says; the game's images fit what it has,
                    // so its size (quarter texels) is held to what the data area holds.
                    for (const std::size_t field : {std::size_t{2}, std::size_t{10}}) {
                        std::uint16_t size = 0;
                        std::memcpy(&size, record + field, sizeof size);
                        size = static_cast<std::uint16_t>(size % (field == 2 ? 4096u * 4 : 1024u * 4));
                        std::memcpy(record + field, &size, sizeof size);
                    }
                }
            }
            break;
        }
        case Operand::List:
            operand = reinterpret_cast<std::uintptr_t>(list.data() + w1 % list.size());
            break;
        case Operand::Dropped:
            w0 = 0;
            operand = 0;
            break;
        }
        list[i] = Orro::DisplayCommand{w0, operand};
    }
    Orro::SetMicrocodeIndex(microcode);
    Orro::ResetTextureCache();
    Orro::gfx_step(&in, list.data(), nullptr);
    return 0;
}
