#pragma once

// What the Lab storage's tests share: the real game save (every bank loaded, over a flash of the
// test's own), a cartridge in port 1 whose areas are the test's own lists of entries in their game
// form (capacities and entry sizes of the real kinds), the Cartlink's transfers scripted and
// noted, and a pool for the models. Everything is cleared again at the end.

#include "CartridgeAreas.h"

#include "../../save/SaveFixture.h"

#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_library/LabStorage.h"

#include "port/runtime/GameRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {

class StorageTest : public LoadedSave {
  public:
    static constexpr std::int8_t kPort = 1;
    static constexpr std::uint16_t kTrainerId = 4660;

  protected:
    StorageTest();
    ~StorageTest() override;

    // The Lab's cartridge holds this game (1..4 the first generation, 5..7 the second).
    void UseGame(std::uint8_t gameId);

    // A creature of the species with the moves and held item.
    static MonRecord Creature(std::uint8_t species, std::uint8_t held = 0, std::vector<std::uint8_t> moves = {33});
    // Cartridge creatures: group 0 of kind 0x20 is the party, group n of 0x21 box n.
    void PutCartridgeMon(std::int32_t kind, std::int32_t group, const MonRecord& mon);
    // Game-save box creatures (sealed); the bank is left clean.
    void PutSaveMon(std::int32_t box, const MonRecord& mon);
    // Any cartridge area's entries as raw bytes.
    CartridgeAreas::Area& Area(std::int32_t kind, std::int32_t group = 0) { return mCartridge.Of(kind, group); }
    // A mail in its game form: a mark in a byte of the stored message, which the save keeps as it
    // is, and its stationery in the last byte.
    static constexpr std::size_t kMailMark = 68;
    static constexpr std::uint8_t kMailItem = 181;
    static std::vector<std::uint8_t> Mail(std::uint8_t mark, std::uint8_t stationery = kMailItem);
    static std::vector<std::uint8_t> Bytes(const void* p, std::size_t n) {
        return {static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n};
    }

    // Cartlink calls and cartridge writes noted since the last call ("storeAll 1", "write 33 0").
    std::vector<std::string> TakeCalls();

  public:
    // What the fakes of the cartridge and the Cartlink reach.
    static StorageTest* sCurrent;
    std::vector<std::string> mCalls;
    CartridgeAreas mCartridge{kPort, &mCalls};
    std::int32_t mStoreResult = 1;
    // Dex updates: species noted per call.
    std::vector<std::int32_t> mDexSpecies;
    std::map<std::int32_t, std::string> mBoxNames;
    MemPool* mPool = nullptr;
};

} // namespace KorvaneTest
