/*
 * Stands in for a cartridge behind the record streams, holding its areas in memory. The callbacks
 * in kAreas find their list through Area in sAreas, which a test fills with Party and Box, and
 * each accepted write is also logged there until TakeStreamWrites empties the log. sAreas outlives
 * a single test, so the constructor and the destructor both reset it. The constructor must install
 * kAreas before a stream is used, and the destructor takes it out again.
 */
#include "MgLibraryFixture.h"

#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"
#include "game/save/RecordStreams.h"

#include <algorithm>
#include <cstring>

namespace KorvaneTest {

namespace {

struct Areas {
    std::map<std::tuple<int, int, int>, std::vector<MonRecord>> lists;
    std::vector<StreamWrite> writes;
};

Areas sAreas;

// An area that was not set comes into being here as an empty list, so asking for its count gives 0
// instead of failing.
std::vector<MonRecord>& Area(int kind, int port, int group) {
    return sAreas.lists[{kind, port, group}];
}

const RecordStreamCartridge kAreas{
    [](int32_t kind) { return Cartlink_GetKindEntryCount(kind); },
    [](int32_t) { return static_cast<int32_t>(sizeof(MonRecord)); },
    [](int32_t kind, int32_t port, int32_t group) { return static_cast<int32_t>(Area(kind, port, group).size()); },
    [](int32_t kind, int32_t port, int32_t group, int32_t index, void* out) {
        const std::vector<MonRecord>& list = Area(kind, port, group);
        if (index < 0 || index >= static_cast<int32_t>(list.size())) {
            return 0;
        }
        std::memcpy(out, &list[static_cast<std::size_t>(index)], sizeof(MonRecord));
        return 1;
    },
    [](int32_t kind, int32_t port, int32_t group, int32_t index, const void* in) {
        std::vector<MonRecord>& list = Area(kind, port, group);
        // An index equal to the list's size appends, a larger one would leave a gap: with 3
        // records, 3 is accepted and 4 refused. The kind's entry count caps the list.
        if (index < 0 || index > static_cast<int32_t>(list.size()) || index >= Cartlink_GetKindEntryCount(kind)) {
            return 0;
        }
        MonRecord mon;
        std::memcpy(&mon, in, sizeof mon);
        if (index == static_cast<int32_t>(list.size())) {
            list.push_back(mon);
        } else {
            list[static_cast<std::size_t>(index)] = mon;
        }
        sAreas.writes.push_back({kind, port, group, index, mon.species});
        return 1;
    },
    [](int32_t kind, int32_t port, int32_t group, int32_t n) {
        std::vector<MonRecord>& list = Area(kind, port, group);
        // A negative n has to become 0 before the cast, or it would turn into a huge size and keep
        // the whole list. The list can only shrink: 5 on a list of 3 keeps 3.
        list.resize(std::min(list.size(), static_cast<std::size_t>(std::max(n, 0))));
    },
};

void ClearTables() {
    std::memset(gMgDefaultSpecies, 0, sizeof gMgDefaultSpecies);
    std::memset(gMgCandidates, 0, sizeof gMgCandidates);
    std::memset(gMgCandidateAllowed, 0, sizeof gMgCandidateAllowed);
}

} // namespace

MgLibraryTest::MgLibraryTest() {
    sAreas = Areas{};
    RecordStream_SetCartridgeForTests(&kAreas);
    for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
        gMgDefaultSpecies[k] = DefaultSpecies(k);
    }
    std::memset(&mSession, 0, sizeof mSession);
    for (PadState& pad : gPadStates) {
        pad.held = 0;
    }
    gMgSaveBox = CartlinkSaveBoxState{};
}

MgLibraryTest::~MgLibraryTest() {
    RecordStream_SetCartridgeForTests(nullptr);
    sAreas = Areas{};
    ClearTables();
    for (PadState& pad : gPadStates) {
        pad.held = 0;
    }
    gMgSaveBox = CartlinkSaveBoxState{};
}

MonRecord Creature(std::uint8_t species, std::uint8_t flags, std::uint8_t friendship) {
    MonRecord mon{};
    mon.species = species;
    mon.flags = flags;
    mon.friendship = friendship;
    mon.level = 30;
    // Nine letters and the closing null make the 10 bytes.
    std::memcpy(mon.nickname, "CARTRIDGE", 10);
    return mon;
}

void MgLibraryTest::Party(int port, std::vector<MonRecord> creatures) {
    Area(0x20, port, 0) = std::move(creatures);
}

void MgLibraryTest::Box(int port, int box, std::vector<MonRecord> creatures) {
    Area(0x21, port, box) = std::move(creatures);
}

std::vector<StreamWrite> MgLibraryTest::TakeStreamWrites() {
    std::vector<StreamWrite> writes;
    // The swap hands over the log and leaves an empty one behind, so the next call reports only
    // later writes.
    writes.swap(sAreas.writes);
    return writes;
}

void MgLibraryTest::Edition(int port, std::uint8_t gameId) {
    gCartlinkSlots[port].gameId = gameId;
}

} // namespace KorvaneTest
