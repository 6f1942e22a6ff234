/*
 * Puts a cartridge held in memory under the game's record streams. The constructor registers a
 * table of callbacks, and the streams' reads, writes and cuts then land in the entry lists of the
 * installed object. The callbacks get no context argument and find that object through a static
 * pointer, so only one may exist at a time. A port other than its own has no area, and the
 * callbacks then answer 0 or do nothing.
 */
#include "CartridgeAreas.h"

#include "game/cartlink/CartlinkKinds.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/save/RecordStreams.h"

#include "port/runtime/GameRecords.h"

#include <cstring>

namespace KorvaneTest {

CartridgeAreas* CartridgeAreas::sCurrent = nullptr;

// A friend of the class, so that the free callbacks can reach its private members through it.
struct CartridgeAreasOps {
    static CartridgeAreas::Area* Find(std::int32_t kind, std::int32_t port, std::int32_t group) {
        return CartridgeAreas::sCurrent != nullptr ? CartridgeAreas::sCurrent->Find(kind, port, group) : nullptr;
    }
    // Reads sCurrent unchecked, so call it only after Find has returned an area.
    static void Note(std::int32_t kind, std::int32_t group) {
        if (CartridgeAreas::sCurrent->mLog != nullptr) {
            CartridgeAreas::sCurrent->mLog->push_back("write " + std::to_string(kind) + " " + std::to_string(group));
        }
    }
};

namespace {

// The lambdas are matched to the table's fields by position, so their order matters.
const RecordStreamCartridge kOps{
    [](int32_t kind) { return Cartlink_GetKindEntryCount(kind); },
    [](int32_t kind) { return CartridgeAreas::EntrySize(kind); },
    [](int32_t kind, int32_t port, int32_t group) {
        const auto* area = CartridgeAreasOps::Find(kind, port, group);
        return area != nullptr ? static_cast<int32_t>(area->size()) : 0;
    },
    [](int32_t kind, int32_t port, int32_t group, int32_t index, void* out) {
        const auto* area = CartridgeAreasOps::Find(kind, port, group);
        if (area == nullptr || index >= static_cast<int32_t>(area->size())) {
            return 0;
        }
        std::memcpy(out, (*area)[static_cast<std::size_t>(index)].data(),
                    static_cast<std::size_t>(CartridgeAreas::EntrySize(kind)));
        return 1;
    },
    [](int32_t kind, int32_t port, int32_t group, int32_t index, const void* in) {
        auto* area = CartridgeAreasOps::Find(kind, port, group);
        // An index equal to the count appends and a larger one is refused, so no gaps arise: with
        // 2 entries, index 2 is taken and 3 fails. Refused writes are not logged.
        if (area == nullptr || index > static_cast<int32_t>(area->size()) || index >= Cartlink_GetKindEntryCount(kind)) {
            return 0;
        }
        CartridgeAreasOps::Note(kind, group);
        const auto* bytes = static_cast<const std::uint8_t*>(in);
        std::vector<std::uint8_t> entry(bytes, bytes + CartridgeAreas::EntrySize(kind));
        if (index == static_cast<int32_t>(area->size())) {
            area->push_back(std::move(entry));
        } else {
            (*area)[static_cast<std::size_t>(index)] = std::move(entry);
        }
        return 1;
    },
    [](int32_t kind, int32_t port, int32_t group, int32_t n) {
        // Only ever shortens; a larger n leaves the list as it is.
        if (auto* area = CartridgeAreasOps::Find(kind, port, group); area != nullptr && n < static_cast<int32_t>(area->size())) {
            area->resize(static_cast<std::size_t>(n));
        }
    },
};

} // namespace

CartridgeAreas::CartridgeAreas(std::int32_t port, std::vector<std::string>* log) : mPort(port), mLog(log) {
    sCurrent = this;
    RecordStream_SetCartridgeForTests(&kOps);
}

CartridgeAreas::~CartridgeAreas() {
    // The table goes first, so that no stream can call in once sCurrent is null.
    RecordStream_SetCartridgeForTests(nullptr);
    sCurrent = nullptr;
}

void CartridgeAreas::Put(std::int32_t kind, std::int32_t group, const void* entry) {
    const auto* bytes = static_cast<const std::uint8_t*>(entry);
    Of(kind, group).emplace_back(bytes, bytes + EntrySize(kind));
}

std::int32_t CartridgeAreas::EntrySize(std::int32_t kind) {
    switch (kind) {
    case 0x20:
    case 0x21:
        return static_cast<std::int32_t>(sizeof(MonRecord));
    case 0x22:
        return 2;
    case 0x23:
        return LAB_BAG_SIZE;
    case 0x24:
    case 0x25:
        return 118;
    // An unknown kind has size 0, so Put would add an empty entry for it.
    default:
        return 0;
    }
}

CartridgeAreas::Area* CartridgeAreas::Find(std::int32_t kind, std::int32_t port, std::int32_t group) {
    // The map creates a missing area on first access, so an unused group on the right port is an
    // empty list and not null.
    return port == mPort ? &mAreas[{kind, group}] : nullptr;
}

} // namespace KorvaneTest
