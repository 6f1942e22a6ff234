/*
 * Builds and tears down the environment that storage tests run in. The constructor publishes the
 * test through a static pointer, installs the scripted Cartlink table and sets up a cartridge for
 * game 5. The scripted transfers then read their answers from the test's fields and note
 * themselves in its call list. The destructor resets the Lab's state and the cartridge slot before
 * that pointer is cleared.
 */
#include "StorageFixture.h"

#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstring>

namespace KorvaneTest {
namespace {

// The lambdas capture nothing and reach the running test through sCurrent, so it must be set
// before a transfer runs.
const LabStorageCartlink kCartlink{
    [](int32_t, int32_t species, uint16_t, int32_t mode) {
        StorageTest::sCurrent->mDexSpecies.push_back(species);
        return mode;
    },
    [](int32_t, int32_t box, char* out) {
        // Copies 17 bytes with zero padding, so a name of up to 16 characters arrives terminated;
        // an unnamed box reads as empty.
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
    // The real check and count: a test that needs other answers scripts its own.
    nullptr,
    nullptr,
};

} // namespace

StorageTest* StorageTest::sCurrent = nullptr;

StorageTest::StorageTest() {
    sCurrent = this;
    LabStorage_SetCartlinkForTests(&kCartlink);
    mPool = Pool_Create(0x30000, 0);
    UseGame(5);
}

StorageTest::~StorageTest() {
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
    // The caller keeps the list within the record's move slots.
    std::copy(moves.begin(), moves.end(), mon.moves);
    mon.hp = 20;
    mon.level = 10;
    mon.friendship = 5;
    return mon;
}

void StorageTest::PutCartridgeMon(std::int32_t kind, std::int32_t group, const MonRecord& mon) {
    mCartridge.Put(kind, group, &mon);
}

std::vector<std::uint8_t> StorageTest::Mail(std::uint8_t mark, std::uint8_t stationery) {
    std::vector<std::uint8_t> mail(118, 0);
    mail[kMailMark] = mark;
    mail.back() = stationery;
    return mail;
}

void StorageTest::PutSaveMon(std::int32_t box, const MonRecord& mon) {
    // The count is the first free index, so repeated calls append.
    const std::int32_t at = Save_GetEntryCount(17, box);
    ASSERT_EQ(Save_WriteEntry(17, box, at, &mon), 1);
    Save_SealRecord(17, box);
}

std::vector<std::string> StorageTest::TakeCalls() {
    std::vector<std::string> calls;
    // Swapping empties mCalls in place, so the pointer mCartridge holds to it stays valid.
    calls.swap(mCalls);
    return calls;
}

} // namespace KorvaneTest
