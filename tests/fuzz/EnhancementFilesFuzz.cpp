// The enhancements' own files beside the flash save, read back at start-up whatever a user, a crash
// or a hand edit left in them: the trainer memory ("QZTM") and the hue and shiny choices ("QZHU").
// Byte 0: bit 0 picks the file kind, bit 1 makes the input's last four bytes the checksum of the
// rest so that the records are reached. The rest is the file. Whatever it holds, a parse that takes
// it must write out a file that parses again to the same bytes.
#include "FuzzSeeds.h"

#include "port/enhancements/HueChoice.h"
#include "port/enhancements/TrainerMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

Bytes Take(std::uint8_t* raw, std::size_t size) {
    Bytes bytes(raw, raw + size);
    std::free(raw);
    return bytes;
}

struct Memory {
    TrainerMemoryStore* store = TrainerMemoryStore_Create();
    ~Memory() {
        std::free(store->records);
        std::free(store);
    }
    int Parse(const Bytes& b) { return TrainerMemoryStore_Parse(store, b.data(), b.size()); }
    Bytes Write() const {
        std::uint8_t* raw = nullptr;
        const std::size_t size = TrainerMemoryStore_Serialize(store, &raw);
        return Take(raw, size);
    }
};

struct Hues {
    HueStore store{};
    ~Hues() { std::free(store.entries); }
    int Parse(const Bytes& b) { return HueStore_Parse(&store, b.data(), b.size()); }
    Bytes Write() const {
        std::uint8_t* raw = nullptr;
        const std::size_t size = HueStore_Serialize(&store, &raw);
        return Take(raw, size);
    }
};

template <typename Store>
void RoundTrip(const Bytes& file) {
    Store first;
    if (first.Parse(file) != 0) {
        return;
    }
    const Bytes written = first.Write();
    Store second;
    if (second.Parse(written) != 0) {
        Fail("a file the store wrote does not parse");
    }
    if (second.Write() != written) {
        Fail("a file the store wrote does not read back to the same bytes");
    }
}

void Seal(Bytes& file) {
    if (file.size() < 4) {
        return;
    }
    const std::uint32_t crc = TrainerMemory_Crc32(file.data(), file.size() - 4);
    for (int i = 0; i < 4; ++i) {
        file[file.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    Memory memory;
    const TrainerMemoryTeamEntry team[2] = {{25, 40, {10, 11, 12, 13}}, {26, 41, {20, 21, 0, 0}}};
    TrainerMemoryStore_SetTeam(memory.store, 7, team, 2);
    TrainerMemoryStore_SetName(memory.store, 7, "RED");
    TrainerMemoryStore_NoteMove(memory.store, 7, 25, 11);
    TrainerMemoryStore_NoteItem(memory.store, 7, 26, 3);
    TrainerMemoryStore_MarkCardSeen(memory.store, 9, 150, 70);
    Bytes file = memory.Write();
    file.insert(file.begin(), 0);
    seeds.Add("memory", file);
    file[0] = 2;
    file[1 + 20] ^= 0xFF; // inside the first record
    seeds.Add("memory-record-byte-sealed", file);

    Hues hues;
    HueStore_Put(&hues.store, 9, 300);
    HueStore_Put(&hues.store, 0x123456789ULL, 23039);
    file = hues.Write();
    file.insert(file.begin(), 1);
    seeds.Add("hue", file);
    file[0] = 3;
    file[7] ^= 1; // another record size
    seeds.Add("hue-record-size-sealed", file);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Bytes file(data + 1, data + size);
    if ((data[0] & 2) != 0) {
        Seal(file);
    }
    if ((data[0] & 1) == 0) {
        RoundTrip<Memory>(file);
    } else {
        RoundTrip<Hues>(file);
    }
    return 0;
}
