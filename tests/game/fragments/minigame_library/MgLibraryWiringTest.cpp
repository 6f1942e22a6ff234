// The library's session routines as the program reaches them: the mode's dispatcher calls them at
// their console addresses in the mapped library overlay, and the code-address entries the program
// binds from the resident data name them, as they name the callbacks that game data names; a
// mini-game without room for its screen leaves at once.

#include "../../ModeFixture.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Game.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_00/Minigame00.h"
#include "game/fragments/minigame_01/Minigame01.h"
#include "game/fragments/minigame_02/Minigame02.h"
#include "game/fragments/minigame_04/Minigame04.h"
#include "game/fragments/minigame_05/Minigame05.h"
#include "game/fragments/minigame_07/Minigame07.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgTags.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace KorvaneTest {
namespace {

template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

template <typename Function>
std::uint64_t Host(Function f) {
    return reinterpret_cast<std::uintptr_t>(f);
}

const struct {
    MgLibraryRoutine routine;
    GameFunction function;
} kRoutines[] = {
    {MG_LIB_LOAD_ROSTERS, Code(&MgSession_LoadRosters)},  {MG_LIB_SET_HUMANS, Code(&MgSession_AssignCreatures)},
    {MG_LIB_COUNT_CREATURE_USE, Code(&MgSession_TallySeriesWin)}, {MG_LIB_RESET_ROSTERS, Code(&MgSession_ResetRosters)},
    {MG_LIB_INIT_CARTRIDGES, Code(&MgSession_InitCartridges)}, {MG_LIB_POLL_CARTRIDGES, Code(&MgSession_PollCartridges)},
};

class MgLibraryWiring : public ModeTest {
  protected:
    MgLibraryWiring() {
        std::memset(&gMgSession, 0, sizeof gMgSession);
        for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
            gMgDefaultSpecies[k] = static_cast<std::uint8_t>(100 + k);
        }
        for (const auto& r : kRoutines) {
            gMgLibraryAddresses[r.routine] = mOverlays.AddFunction("fragment64", 0x100u * (r.routine + 1), r.function);
        }
        Cartlink_SetFatalHookForTests([](std::int32_t, std::int32_t) {});
        Cartlink_SetPollMask(0x6);
    }
    ~MgLibraryWiring() override {
        std::memset(gMgLibraryAddresses, 0, sizeof gMgLibraryAddresses);
        std::memset(gMgDefaultSpecies, 0, sizeof gMgDefaultSpecies);
        MgSession_SetDemoIndex(0);
        Cartlink_ResetForTests();
        Cartlink_SetFatalHookForTests(nullptr);
    }
};

// Demo play: the defaults reset and loaded for all four, the creatures chosen from their own
// rosters, the polling stopped while the game runs.
TEST_F(MgLibraryWiring, DemoPlayRunsTheGameWithTheLibrarysRostersAndThePollingStopped) {
    bool ran = false;
    mOverlays.OnRun("fragment49", [&](std::uint32_t, void* pointer) {
        const auto* s = static_cast<const MgSession*>(pointer);
        ran = true;
        for (int p = 0; p < MG_PLAYERS; ++p) {
            EXPECT_EQ(s->players[p].roster[4].mon.species, 104);
            EXPECT_EQ(s->creatureUsed[p][0], &s->players[p].roster[0]) << p;
        }
        EXPECT_EQ(s->defaultRoster[17].mon.species, 117);
        EXPECT_EQ(s->savedPollMask, 0x6);
        EXPECT_EQ(Cartlink_GetPollMask(), 0);
        return 3u;
    });
    MgSession_SetDemoIndex(0);
    OnGameThread([] { MgSession_Dispatch(1); });
    EXPECT_TRUE(ran);
}

// A series game won by one player counts a win for the creature it played; the front end loads the
// rosters as the real one does.
TEST_F(MgLibraryWiring, ASeriesWinIsTalliedForTheWinnersCreature) {
    mOverlays.OnRun("fragment63", [](std::uint32_t, void* pointer) {
        auto* s = static_cast<MgSession*>(pointer);
        if (s->seriesMode == 2) {
            return static_cast<std::uint32_t>(MG_NUMBER_END);
        }
        MgSession_LoadRosters(s, 0x3, 1);
        s->seriesMode = 2;
        s->game = 2;
        s->humans = 0x3;
        s->entries[1].flags = MG_FLAG_LEADER;
        return 2u;
    });
    mOverlays.Script("fragment53", {2});
    EXPECT_EQ(Turn(GAME_STATE_MINIGAMES), GAME_STATE_HUB);
    EXPECT_EQ(gMgSession.creatureUsed[1][2], &gMgSession.players[1].roster[0]);
    EXPECT_EQ(gMgSession.entries[1].winsByCreature[0], 1);
    EXPECT_EQ(gMgSession.entries[0].winsByCreature[0], 0);
}

// A mini-game whose screen or display-list buffers find no room in the heap cannot run (no fade
// would end, no frame time pass, and a list opened without buffers writes through a null cursor): its
// entry leaves at once with one line, as left, or as the demo's end in demo play, and hands the heap
// back as it found it. The sizes leave room for the buffers and not the screen (0x90000; game 1's
// larger buffers fit in none of them), or for a screen and not the buffers (0x78000 for the games
// with two framebuffers, 0xA0000 and 0xB0000 for game 1's three).
TEST_F(MgLibraryWiring, AMiniGameWithoutRoomForItsScreenOrItsBuffersLeavesAtOnce) {
    // Games 3, 6, 9, 10 and 11 open through the same routines as 0, 2 and 4, once their data is there.
    const struct {
        std::int32_t game;
        FragmentEntryFunction entry;
    } games[] = {{0, gMinigame00Fragment.entry}, {1, gMinigame01Fragment.entry}, {2, gMinigame02Fragment.entry},
                 {4, gMinigame04Fragment.entry}, {5, gMinigame05Fragment.entry}, {7, gMinigame07Fragment.entry},
                 {8, gMinigame08Fragment.entry}};
    // The race leaves earlier without its scene and speeds: give it them, so that the screen decides.
    const Mg08Data keptRaceData = gMg08Data;
    gMg08Data.layoutList = 0x80400000u;
    gMg08Data.verticalSpeed = 0.3f;
    gMg08Data.courseZScale = 0.1f;
    for (const auto& g : games) {
        for (const std::int32_t room : {0x90000, 0xA0000, 0xB0000, 0x78000}) {
            for (const std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{MG_KIND_DEMO}}) {
                SCOPED_TRACE(std::to_string(g.game) + " room " + std::to_string(room) + " kind " + std::to_string(kind));
                gMgSession.kind = kind;
                gMgSession.humans = kind == MG_KIND_DEMO ? 0x0F : 0x01;
                std::uint32_t outcome = 99;
                std::int32_t change = -1;
                testing::internal::CaptureStderr();
                OnGameThread(
                    [&] {
                        void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - room), 1);
                        const std::int32_t before = Heap_GetFreeBytes();
                        outcome = g.entry(0, &gMgSession);
                        change = Heap_GetFreeBytes() - before;
                        Heap_Free(filler);
                    },
                    60);
                const std::string errors = testing::internal::GetCapturedStderr();
                EXPECT_EQ(outcome, kind == MG_KIND_DEMO ? 3u : 0u);
                EXPECT_EQ(change, 0);
                const std::string line =
                    "[minigame] mini-game " + std::to_string(g.game) + " found no room for its screen; it is left\n";
                EXPECT_NE(errors.find(line), std::string::npos) << errors;
                EXPECT_EQ(errors.find(line), errors.rfind(line)) << "one line";
            }
        }
    }
    gMg08Data = keptRaceData;
}

TEST(MgLibraryCodeAddresses, BoundFromTheResidentDataTheyNameTheLibrarysRoutines) {
    const std::uint32_t addresses[MG_LIB_ROUTINES] = {0x87F01234u, 0x87F00100u, 0x87F0A000u,
                                                      0x87F00200u, 0x87F05550u, 0x87F00040u};
    const std::uint32_t callbacks[MG_LIB_CALLBACKS] = {0x87F02000u, 0x87F00010u, 0x87F0B000u, 0x87F03000u,
                                                         0x87F0C000u, 0x87F0C100u, 0x87F0C200u, 0x87F0C300u, 0x87F0C400u};
    std::memcpy(gMgLibraryAddresses, addresses, sizeof addresses);
    std::memcpy(gMgLibraryCallbackAddresses, callbacks, sizeof callbacks);
    GameTables tables{};
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The program's side: the slot assignment binds the game's tables, which the lookup searches.
    Game_InstallInterface();
    // The library's window at 0x87F00000 is fragment slot 0x6F.
    Port_FragmentAssignSlot(0x6F, MG_LIBRARY_ROM_START);
    const CodeAddressEntry* e = gMgLibraryCodeAddresses;
    ASSERT_EQ(gMgLibraryCodeAddressCount, static_cast<std::uint32_t>(MG_LIB_CODE_ADDRESSES));
    for (std::uint32_t i = 1; i < gMgLibraryCodeAddressCount; ++i) {
        EXPECT_LT(std::tie(e[i - 1].romOffset, e[i - 1].consoleAddress),
                  std::tie(e[i].romOffset, e[i].consoleAddress));
    }
    for (const auto& r : kRoutines) {
        EXPECT_EQ(Port_CodeAddressToHost(addresses[r.routine]), Host(r.function)) << r.routine;
    }
    // The callbacks game data names: the countdown card's draw hook, the three pulses and the marker
    // model's render hook, the effect cards' and the tags' draw
    // hooks.
    EXPECT_EQ(Port_CodeAddressToHost(callbacks[MG_LIB_COUNT_DRAW_CARD]), Host(&MgCount_DrawCard));
    EXPECT_EQ(Port_CodeAddressToHost(callbacks[MG_LIB_PULSE_NODE]), Host(&MgIntro_OnPulseNode));
    EXPECT_EQ(Port_CodeAddressToHost(callbacks[MG_LIB_PAIR_PULSE_NODE]), Host(&MgIntro_OnPairPulseNode));
    EXPECT_EQ(Port_CodeAddressToHost(callbacks[MG_LIB_WAVE_PULSE_NODE]), Host(&MgIntro_OnWavePulseNode));
    EXPECT_EQ(Port_CodeAddressToHost(callbacks[MG_LIB_MARKER_RENDER]), Host(&MgMarker_RenderCallback));
    EXPECT_EQ(Port_CodeAddressToHost(callbacks[MG_LIB_FX_DRAW_FLASH]), Host(&MgFx_DrawFlash));
    EXPECT_EQ(Port_CodeAddressToHost(callbacks[MG_LIB_FX_DRAW_PUFF]), Host(&MgFx_DrawPuff));
    EXPECT_EQ(Port_CodeAddressToHost(callbacks[MG_LIB_FX_DRAW_DRIFT]), Host(&MgFx_DrawDrift));
    EXPECT_EQ(Port_CodeAddressToHost(callbacks[MG_LIB_TAG_DRAW]), Host(&MgTag_Draw));
    EXPECT_EQ(Port_CodeAddressToHost(0x87F01238u), 0u) << "no routine there";
    std::memset(gMgLibraryAddresses, 0, sizeof gMgLibraryAddresses);
    std::memset(gMgLibraryCallbackAddresses, 0, sizeof gMgLibraryCallbackAddresses);
    Port_FragmentAssignSlot(0x6F, MG_LIBRARY_ROM_START);
    Port_InstallGameInterface(nullptr);
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
}

} // namespace
} // namespace KorvaneTest
