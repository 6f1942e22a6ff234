#include "StorageFixture.h"

#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstring>

namespace KorvaneTest {
namespace {

std::int32_t EntrySize(std::int32_t kind) {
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
    default:
        return 0;
    }
}

std::vector<std::vector<std::uint8_t>>* AreaOf(std::int32_t kind, std::int32_t port, std::int32_t group) {
    if (port != StorageTest::kPort || StorageTest::sCurrent == nullptr) {
        return nullptr;
    }
    return &StorageTest::sCurrent->mAreas[{kind, group}];
}

std::string Args(std::int32_t kind, std::int32_t group) {
    return std::to_string(kind) + " " + std::to_string(group);
}

const RecordStreamCartridge kCartridge{
    [](int32_t kind) { return Cartlink_GetKindEntryCount(kind); },
    [](int32_t kind) { return EntrySize(kind); },
    [](int32_t kind, int32_t port, int32_t group) {
        auto* area = AreaOf(kind, port, group);
        return area != nullptr ? static_cast<int32_t>(area->size()) : 0;
    },
    [](int32_t kind, int32_t port, int32_t group, int32_t index, void* out) {
        auto* area = AreaOf(kind, port, group);
        if (area == nullptr || index >= static_cast<int32_t>(area->size())) {
            return 0;
        }
        std::memcpy(out, (*area)[static_cast<std::size_t>(index)].data(), static_cast<std::size_t>(EntrySize(kind)));
        return 1;
    },
    [](int32_t kind, int32_t port, int32_t group, int32_t index, const void* in) {
        auto* area = AreaOf(kind, port, group);
        if (area == nullptr || index > static_cast<int32_t>(area->size()) || index >= Cartlink_GetKindEntryCount(kind)) {
            return 0;
        }
        StorageTest::sCurrent->mCalls.push_back("write " + Args(kind, group));
        const auto* bytes = static_cast<const std::uint8_t*>(in);
        std::vector<std::uint8_t> entry(bytes, bytes + EntrySize(kind));
        if (index == static_cast<int32_t>(area->size())) {
            area->push_back(entry);
        } else {
            (*area)[static_cast<std::size_t>(index)] = entry;
        }
        return 1;
    },
    [](int32_t kind, int32_t port, int32_t group, int32_t n) {
        if (auto* area = AreaOf(kind, port, group); area != nullptr && n < static_cast<int32_t>(area->size())) {
            area->resize(static_cast<std::size_t>(n));
        }
    },
};

const LabStorageCartlink kCartlink{
    [](int32_t, int32_t species, uint16_t, int32_t mode) {
        StorageTest::sCurrent->mDexSpecies.push_back(species);
        return mode;
    },
    [](int32_t, int32_t box, char* out) {
        std::strncpy(out, StorageTest::sCurrent->mBoxNames[box].c_str(), 17);
    },
    [](int32_t, int32_t box, const char* text) {
        StorageTest::sCurrent->mCalls.push_back("setBoxName " + std::to_string(box));
        StorageTest::sCurrent->mBoxNames[box] = text;
        return 1;
    },
    [](int32_t port) {
        StorageTest::sCurrent->mCalls.push_back("storeAll " + std::to_string(port));
        return StorageTest::sCurrent->mStoreResult;
    },
    [](int32_t port) {
        StorageTest::sCurrent->mCalls.push_back("powerOff " + std::to_string(port));
        return 1;
    },
    [](int32_t port) {
        StorageTest::sCurrent->mCalls.push_back("storeIdentity " + std::to_string(port));
        return 1;
    },
};

} // namespace

StorageTest* StorageTest::sCurrent = nullptr;

StorageTest::StorageTest() {
    sCurrent = this;
    RecordStream_SetCartridgeForTests(&kCartridge);
    LabStorage_SetCartlinkForTests(&kCartlink);
    mPool = Pool_Create(0x30000, 0);
    UseGame(5);
}

StorageTest::~StorageTest() {
    RecordStream_SetCartridgeForTests(nullptr);
    LabStorage_ResetForTests();
    LabPc_ResetForTests();
    LabLib_ResetForTests();
    Cartlink_ResetSlot(kPort);
    sCurrent = nullptr;
}

void StorageTest::UseGame(std::uint8_t gameId) {
    gCartlinkSlots[kPort].gameId = gameId;
    gLabCartridgeCard.port = kPort;
    gLabCartridgeCard.gameId = gameId;
    gLabCartridgeCard.trainerId = kTrainerId;
    std::strcpy(gLabCartridgeCard.trainerName, "RED");
}

MonRecord StorageTest::Creature(std::uint8_t species, std::uint8_t held, std::vector<std::uint8_t> moves) {
    MonRecord mon{};
    mon.species = species;
    mon.heldItem = held;
    std::copy(moves.begin(), moves.end(), mon.moves);
    mon.hp = 20;
    mon.level = 10;
    mon.friendship = 5;
    return mon;
}

void StorageTest::PutCartridgeMon(std::int32_t kind, std::int32_t group, const MonRecord& mon) {
    Area(kind, group).push_back(Bytes(&mon, sizeof mon));
}

void StorageTest::PutSaveMon(std::int32_t box, const MonRecord& mon) {
    const std::int32_t at = Save_GetEntryCount(17, box);
    ASSERT_EQ(Save_WriteEntry(17, box, at, &mon), 1);
    Save_SealRecord(17, box);
}

std::vector<std::string> StorageTest::TakeCalls() {
    std::vector<std::string> calls;
    calls.swap(mCalls);
    return calls;
}

} // namespace KorvaneTest
