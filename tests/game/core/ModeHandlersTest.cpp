// The front-end states' handlers on the running engine core: the main menu's and the hub's ways on,
// the tower around the handheld emulator, the Lab's screens, the cartridge viewer, the gift screen
// and the credits, with every overlay a scripted test function.

#include "game/core/ModeHandlers.h"

#include "../ModeFixture.h"

#include "game/cartlink/Cartlink.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/Heap.h"
#include "game/core/LumoEmu.h"
#include "game/core/MatchSession.h"
#include "game/core/Video.h"
#include "game/fragments/main_menu/MainMenu.h"
#include "game/save/Save.h"

#include "port/runtime/MessageQueues.h"
#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace KorvaneTest {
namespace {

std::uint32_t Result(std::int32_t r) {
    return static_cast<std::uint32_t>(r);
}

std::int32_t sMobile = 0;

std::int32_t MobileSwitch() {
    return sMobile;
}

class Handlers : public ModeTest {
  protected:
    Handlers() {
        sMobile = 0;
        mApp.Enh_GetMobileVelodra = MobileSwitch;
        mApp.Port_SetForcedAspect = [](std::int32_t on) { sAspect.push_back(on); };
        InstallApplication();
        sAspect.clear();
        gCartlinkActivePort = -1;
    }
    ~Handlers() override {
        std::memset(gPortScreenArgs, 0, sizeof gPortScreenArgs);
        gCartlinkActivePort = -1;
        GameFlow_ClearContinuePending();
        GameFlow_SetEntryFlag(0);
        GameFlow_SetEntryValue(0);
    }

    static std::vector<std::int32_t> sAspect;
};

std::vector<std::int32_t> Handlers::sAspect;

// The main menu's results and what its result record holds, each to its state.
TEST_F(Handlers, TheMainMenuMapsItsResultToTheNextState) {
    struct Case {
        std::int32_t result;
        std::uint8_t continueGroup;
        std::int32_t mobile;
        std::int32_t state;
        bool continuePending;
    };
    const Case cases[] = {
        {1, 0, 0, GAME_STATE_VERSUS, false},
        {2, 0, 0, GAME_STATE_HUB, false},
        {3, 0, 0, GAME_STATE_EVENT, false},
        {4, 0, 0, GAME_STATE_GIFT, false},
        {5, 0, 0, GAME_STATE_DEBUG_OR_OPTIONS, false},
        {6, 0, 1, GAME_STATE_MOBILE, false},
        {6, 0, 0, GAME_STATE_TITLE, false}, // the enhancement off
        {7, 0, 0, GAME_STATE_CUP, true},
        {7, 3, 0, GAME_STATE_CASTLE, true},
        {7, 5, 0, GAME_STATE_HUB, false},
        {0, 0, 0, GAME_STATE_TITLE, false},
        {8, 0, 0, GAME_STATE_TITLE, false},
        {-1, 0, 0, GAME_STATE_TITLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.result) + "/" + std::to_string(c.continueGroup));
        sMobile = c.mobile;
        GameFlow_SetContinuePending(); // the menu clears it first
        mOverlays.OnRun("fragment17", [&](std::uint32_t, void* pointer) {
            EXPECT_TRUE(mOverlays.Loaded("fragment11"));
            EXPECT_EQ(GameFlow_GetContinuePending(), 0);
            // The menu's own record: players and difficulty, and the continue's mode code whose high
            // byte (byte 9 of the record) names the mode a continue resumes.
            auto* answer = static_cast<MainMenuResult*>(pointer);
            answer->players = 1;
            answer->difficulty = 0x1234;
            const std::uint16_t mode = static_cast<std::uint16_t>(c.continueGroup << 8 | 0x21);
            std::memcpy(answer->continueHeader, &mode, 2);
            EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(answer)[9], c.continueGroup);
            return Result(c.result);
        });
        GameFlow_SetEntryFlag(0);
        EXPECT_EQ(Turn(GAME_STATE_MAIN_MENU, GAME_STATE_HUB), c.state);
        EXPECT_EQ(GameFlow_GetContinuePending() != 0, c.continuePending);
        EXPECT_EQ(GameFlow_GetEntryFlag(), c.result == 1 ? 1 : 0);
        if (c.result == 1) {
            EXPECT_EQ(GameFlow_GetEntryValue(), 0x1234);
        }
        if (c.result == 2) {
            EXPECT_EQ(GameFlow_GetHubCursor(), 1);
        }
    }
}

// The menu starts at its last result, but at 0 when the title came before it.
TEST_F(Handlers, TheMainMenuCursorStartsAtZeroAfterTheTitle) {
    mOverlays.Script("fragment17", {3, 4, 0});
    Turn(GAME_STATE_MAIN_MENU, GAME_STATE_HUB);
    Turn(GAME_STATE_MAIN_MENU, GAME_STATE_EVENT);
    Turn(GAME_STATE_MAIN_MENU, GAME_STATE_TITLE);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment17 0", "fragment17 3", "fragment17 0"}));
}

// Without its overlay the menu waits in place, one frame a turn, instead of bouncing off the title.
TEST_F(Handlers, WithoutItsOverlayTheMainMenuWaits) {
    ScriptedOverlays none(mRom, {});
    testing::internal::CaptureStderr();
    EXPECT_EQ(Turn(GAME_STATE_MAIN_MENU), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(Turn(GAME_STATE_MAIN_MENU), GAME_STATE_MAIN_MENU);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[game] this build has no main menu yet: the game waits there\n") << "said once";
}

TEST_F(Handlers, TheHubTableSendsEachResultToItsMode) {
    const std::int32_t states[] = {2, 8, 16, 5, 9, 10, 15, 7, 4, 6};
    for (std::int32_t r = -1; r <= 11; ++r) {
        SCOPED_TRACE(r);
        mOverlays.Clear();
        mOverlays.OnRun("fragment25", [&](std::uint32_t, void*) {
            EXPECT_TRUE(mOverlays.Loaded("fragment11") && mOverlays.Loaded("fragment4"));
            return Result(r);
        });
        GameFlow_SetHubCursor(42);
        EXPECT_EQ(Turn(GAME_STATE_HUB), r >= 0 && r <= 9 ? states[r] : GAME_STATE_TITLE);
        EXPECT_EQ(Log(), std::vector<std::string>{"fragment25 42"});
        EXPECT_EQ(GameFlow_GetHubCursor(), r);
    }
}

// A port above 3 on the tower's port screen goes back to the hub without the emulator.
TEST_F(Handlers, TheTowerWithoutAPortReturnsToTheHub) {
    gPortScreenArgs[PORT_SCREEN_TOWER] = {{0, 0x826E0400u}};
    for (const std::int32_t port : {4, -1}) {
        mOverlays.Clear();
        mOverlays.OnRun("fragment10", [&](std::uint32_t, void* pointer) {
            EXPECT_EQ(static_cast<const PortScreenArgs*>(pointer)->words[1], 0x826E0400u);
            return Result(port);
        });
        EXPECT_EQ(Turn(GAME_STATE_TOWER), GAME_STATE_HUB);
        EXPECT_EQ(Log(), std::vector<std::string>{"fragment10 0"});
        EXPECT_EQ(LumoEmu_GetControl(), nullptr);
        EXPECT_EQ(Cartlink_GetActivePort(), -1);
    }
}

// The emulator runs with the tower's settings between its blank frames and is stopped; a non-zero
// end code shows the fatal error with the port and the code. Destroyed game threads never end their
// host threads, so each case runs in a child process.
TEST_F(Handlers, TheTowerRunsTheEmulatorAndShowsAnErrorForItsEndCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const std::uint64_t code : {0ull, 1ull}) {
        SCOPED_TRACE(code);
        const auto towerRun = [&] {
            mOnIdle = [this, code] {
                static bool sPosted = false;
                LumoEmuRecord* control = LumoEmu_GetControl();
                if (control == nullptr || sPosted || Retraces() < 2) {
                    return false;
                }
                sPosted = true;
                Port_SendMesgNoBlock(&control->reply, code);
                return true;
            };
            mOverlays.Script("fragment10", {2});
            std::uint32_t errorPort = 99;
            std::uintptr_t errorCode = 99;
            mOverlays.OnRun("fragment23", [&](std::uint32_t argument, void* pointer) {
                errorPort = argument;
                errorCode = reinterpret_cast<std::uintptr_t>(pointer);
                return 0u;
            });
            RunGame(
                [&] {
                    Heap_PushTag(GAME_TAG('G', 'A', 'M', 'E'));
                    const std::int32_t before = Heap_GetFreeBytes();
                    GameState_Set(GAME_STATE_TOWER);
                    GameMain_Step();
                    EXPECT_EQ(GameState_Get(), GAME_STATE_HUB);
                    EXPECT_EQ(Heap_GetFreeBytes(), before) << "down to the run's mark, which stays";
                    EXPECT_EQ(Cartlink_GetActivePort(), 2);
                    EXPECT_EQ(LumoEmu_GetControl(), nullptr) << "stopped";
                    Heap_PopTag(GAME_TAG('G', 'A', 'M', 'E'));
                },
                kScheduler | kVideo, 400, false);
            EXPECT_EQ(Log(), (code == 0 ? std::vector<std::string>{"fragment10 0"}
                                        : std::vector<std::string>{"fragment10 0", "fragment23 2"}));
            if (code != 0) {
                EXPECT_EQ(errorPort, 2u);
                EXPECT_EQ(errorCode, code);
            }
            std::fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        };
        EXPECT_EXIT(towerRun(), testing::ExitedWithCode(0), "");
    }
}

using Counters = std::array<std::uint8_t, SAVE_PROGRESS_COUNTERS_SIZE>;

// Bank 3's progress counters: read, or written first when given.
Counters TowerCounters(const Counters* write = nullptr) {
    Counters counters{};
    Heap_PushTag(GAME_TAG('T', 'S', 'A', 'V'));
    EXPECT_EQ(Save_EnsureBankLoaded(3), 1);
    if (write != nullptr) {
        Save_SetProgressCounters(write->data());
        Save_SealRecord(SAVE_KIND_PROGRESS, 0);
        EXPECT_EQ(Save_WriteBank(3), 1);
    }
    Save_GetProgressCounters(counters.data());
    Heap_PopTag(GAME_TAG('T', 'S', 'A', 'V'));
    return counters;
}

// The tower hands the emulator its settings from the save read before it runs and writes back only
// what the emulator handed back changed, onto the save as read after it: a save the first read
// could not take leaves the emulator its defaults, which never go over the save, whether the flash
// could not be read then or the heap was full (the emulator cannot start either, and its error
// screen gives the heap back); a change the second read cannot take is told to the player. Each
// case in a child process, as the emulator's threads are never ended.
TEST_F(Handlers, TheTowerRecordsOnlyTheSettingsChangedOntoTheSaveAsReadAfterTheEmulator) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Buttons 0x0102 (Start from L, Select from C-left) in bytes 0-1, the speed levels {2, 1} in 4-5,
    // the port screen's switch in byte 2.
    const Counters saved = {0x02, 0x01, 0x41, 0x00, 0x02, 0x01, 0x00, 0x00};
    const Counters rebound = {0x00, 0x03, 0x41, 0x00, 0x02, 0x01, 0x00, 0x00}; // Start from C-left, Select L
    const std::string untold;
    const std::string notRead = "The handheld's button setting was not recorded in the game's save: the save "
                                "could not be read from the flash memory.";
    enum class Unread { Never, HeapFullBefore, FlashBefore, FlashAfter };
    struct Case {
        const char* name;
        Unread unread;
        // The buttons the emulator hands back; 0xFFFF: those it was given.
        std::uint16_t back;
        const Counters& after;
        const std::string& told;
    };
    const Case cases[] = {
        {"read, unchanged", Unread::Never, 0xFFFF, saved, untold},
        {"read, rebound", Unread::Never, 0x0300, rebound, untold},
        {"no room before", Unread::HeapFullBefore, 0xFFFF, saved, untold},
        {"flash unread before, unchanged", Unread::FlashBefore, 0xFFFF, saved, untold},
        {"flash unread before, rebound", Unread::FlashBefore, 0x0300, rebound, untold},
        {"rebound, flash unread after", Unread::FlashAfter, 0x0300, saved, notRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto towerRun = [&] {
            bool unreadable = false;
            std::uint16_t given = 0xFFFF;
            mOnIdle = [&] {
                // The first read is over once the tower blanks the picture for the emulator.
                if (unreadable && c.unread == Unread::FlashBefore && Video_GetBlankColour() == 1) {
                    Save_SetFlashDeviceForTests(nullptr);
                    unreadable = false;
                }
                static bool sPosted = false;
                LumoEmuRecord* control = LumoEmu_GetControl();
                if (control == nullptr || sPosted || Retraces() < 2) {
                    return false;
                }
                sPosted = true;
                LumoParams params{};
                std::memcpy(&params, control->params, sizeof params);
                given = params.buttons;
                if (c.back != 0xFFFF) {
                    params.buttons = c.back;
                }
                std::memcpy(control->params, &params, sizeof params);
                if (c.unread == Unread::FlashAfter) {
                    Save_SetFlashDeviceForTests(UnreadableFlash());
                }
                Port_SendMesgNoBlock(&control->reply, 0);
                return true;
            };
            mOverlays.Script("fragment10", {2});
            Counters after{};
            std::string said;
            RunGame(
                [&] {
                    Heap_PushTag(GAME_TAG('G', 'A', 'M', 'E'));
                    const std::int32_t before = Heap_GetFreeBytes();
                    TowerCounters(&saved);
                    Port::ResetSaveFileWriterForTests();
                    Video_FillBlankImage(0);
                    if (c.unread == Unread::FlashBefore) {
                        Save_SetFlashDeviceForTests(UnreadableFlash());
                        unreadable = true;
                    }
                    // Room for the port screen and the tower's marks, none for the save's bank nor the
                    // emulator's records; the error screen pops the heap back to the run's mark.
                    if (c.unread == Unread::HeapFullBefore) {
                        LeaveRoom(0x3000);
                    }
                    testing::internal::CaptureStderr();
                    GameState_Set(GAME_STATE_TOWER);
                    GameMain_Step();
                    said = testing::internal::GetCapturedStderr();
                    EXPECT_EQ(GameState_Get(), GAME_STATE_HUB);
                    Save_SetFlashDeviceForTests(nullptr);
                    after = TowerCounters();
                    EXPECT_EQ(Heap_GetFreeBytes(), before);
                    Heap_PopTag(GAME_TAG('G', 'A', 'M', 'E'));
                },
                kScheduler | kVideo, 400, false);
            const bool noRoom = c.unread == Unread::HeapFullBefore;
            std::vector<std::string> runs = {"fragment10 0"};
            if (noRoom) {
                runs.push_back("fragment23 2"); // the emulator's "no work area"
            }
            EXPECT_EQ(Log(), runs);
            EXPECT_EQ(said.find("[save] no room in the game's memory for bank 3") != std::string::npos,
                      noRoom)
                << said;
            EXPECT_EQ(said.find("[save] bank 3 could not be read from the flash") != std::string::npos,
                      c.unread == Unread::FlashBefore || c.unread == Unread::FlashAfter)
                << said;
            if (!noRoom) {
                EXPECT_EQ(given, c.unread == Unread::FlashBefore ? 0x0000 : 0x0102)
                    << "the save's buttons, or the defaults";
            }
            EXPECT_EQ(after, c.after);
            EXPECT_EQ(Port::TakeSaveFailure(), c.told);
            PrintFailures();
            std::fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        };
        EXPECT_EXIT(towerRun(), testing::ExitedWithCode(0), "");
    }
}

// The Lab's screens by its screen variable: the front, the storage, the port change (a new port is
// required in place of the old one), the book with its area map and zoom view, the exchange, and an
// unknown screen number ending the Lab.
TEST_F(Handlers, TheLabRunsItsScreensUntilOneEndsIt) {
    mOverlays.Script("fragment10", {1, 3}); // the Lab's port, then the port change
    // The Lab library stays mapped for the whole visit: every Lab screen calls it.
    std::vector<std::uint32_t> frontScreens = {0, 6, 1, 5};
    mOverlays.OnRun("fragment30", [&](std::uint32_t, void*) {
        EXPECT_TRUE(mOverlays.Loaded("fragment29"));
        const std::uint32_t next = frontScreens.front();
        frontScreens.erase(frontScreens.begin());
        return next;
    });
    mOverlays.Script("fragment31", {7});
    mOverlays.Script("fragment34", {9}); // no such screen
    // The book leaves the area map, then the zoom view, then the front.
    std::vector<std::int32_t> bookScreens = {3, 2, 7};
    mOverlays.OnRun("fragment32", [&](std::uint32_t, void* entry) {
        EXPECT_TRUE(mOverlays.Loaded("fragment29"));
        GameFlow_SetLabScreen(bookScreens.front());
        bookScreens.erase(bookScreens.begin());
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry) + 1);
    });
    mOverlays.OnRun("fragment46", [](std::uint32_t, void* entry) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry) + 10);
    });
    mOverlays.OnRun("fragment33", [](std::uint32_t, void* entry) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry) + 100);
    });
    EXPECT_EQ(Turn(GAME_STATE_LAB), GAME_STATE_HUB);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment10 -1", "fragment30 8", "fragment31 7",
                                               "fragment30 0", "fragment10 1", "fragment30 6", "fragment32 0",
                                               "fragment46 0", "fragment32 2", "fragment33 0", "fragment32 1",
                                               "fragment30 1", "fragment34 0"}));
    // The book's entries went 152, 153 (map) 163, 164 (zoom) 264.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mOverlays.Runs()[6].pointer), 152u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mOverlays.Runs()[8].pointer), 163u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mOverlays.Runs()[10].pointer), 264u);
    EXPECT_EQ(Cartlink_GetActivePort(), 3);
    EXPECT_EQ(GameFlow_GetLabScreen(), 8);

    // -1 on the port screen returns at once.
    mOverlays.Clear();
    mOverlays.Script("fragment10", {Result(-1)});
    EXPECT_EQ(Turn(GAME_STATE_LAB), GAME_STATE_HUB);
    EXPECT_EQ(Log(), std::vector<std::string>{"fragment10 -1"});
}

TEST_F(Handlers, TheCartridgeViewerAndTheGiftScreenRunForAChosenPort) {
    for (const std::int32_t port : {0, 3, 4, -1}) {
        SCOPED_TRACE(port);
        const bool isPort = port >= 0 && port <= 3;
        mOverlays.Clear();
        mOverlays.Script("fragment10", {Result(port)});
        mOverlays.OnRun("fragment13", [&](std::uint32_t, void*) {
            EXPECT_TRUE(mOverlays.Loaded("fragment3") && mOverlays.Loaded("fragment87") &&
                        mOverlays.Loaded("fragment26") && mOverlays.Loaded("fragment11"));
            return 0u;
        });
        EXPECT_EQ(Turn(GAME_STATE_CARTRIDGE_VIEWER), GAME_STATE_HUB);
        std::vector<std::string> viewer = {"fragment10 0"};
        if (isPort) {
            viewer.push_back("fragment13 " + std::to_string(port));
        }
        EXPECT_EQ(Log(), viewer);

        mOverlays.Clear();
        mOverlays.Script("fragment10", {Result(port)});
        mOverlays.OnRun("fragment40", [&](std::uint32_t, void*) {
            EXPECT_TRUE(mOverlays.Loaded("fragment88") && mOverlays.Loaded("fragment29"));
            return 0u;
        });
        EXPECT_EQ(Turn(GAME_STATE_GIFT), GAME_STATE_MAIN_MENU);
        std::vector<std::string> gift = {"fragment10 -1"};
        if (isPort) {
            gift.push_back("fragment40 " + std::to_string(port));
        }
        EXPECT_EQ(Log(), gift);
    }
}

// A port screen the build cannot run answers "back": no mode of a cartridge starts on a port.
TEST_F(Handlers, WithoutTheirPortScreenTheCartridgeModesGoBack) {
    mOverlays.Link("fragment10", nullptr);
    const std::pair<std::int32_t, std::int32_t> modes[] = {{GAME_STATE_TOWER, GAME_STATE_HUB},
                                                           {GAME_STATE_LAB, GAME_STATE_HUB},
                                                           {GAME_STATE_CARTRIDGE_VIEWER, GAME_STATE_HUB},
                                                           {GAME_STATE_GIFT, GAME_STATE_MAIN_MENU}};
    for (const auto& [state, next] : modes) {
        SCOPED_TRACE(state);
        mOverlays.Clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Turn(state), next);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Log(), std::vector<std::string>{}) << "no room, Lab or gift screen";
        EXPECT_EQ(LumoEmu_GetControl(), nullptr);
        EXPECT_EQ(Cartlink_GetActivePort(), -1);
    }
}

// The credits force the 4:3 picture around the credits and the ending and answer whether the
// ending asked for the epilogue; the ending gets the match record's flag bit 0.
TEST_F(Handlers, TheCreditsRunTheEndingInFourByThree) {
    for (const std::uint32_t ending : {0u, 5u}) {
        mOverlays.Clear();
        sAspect.clear();
        std::int16_t flag = -1;
        mOverlays.OnRun("fragment66", [&](std::uint32_t, void* pointer) {
            flag = *static_cast<const std::int16_t*>(pointer);
            return ending;
        });
        std::int32_t result = -1;
        OnGameThread([&] { result = GameFlow_RunCredits(); });
        EXPECT_EQ(result, ending != 0 ? 1 : 0);
        EXPECT_EQ(flag, 0) << "no match record";
        EXPECT_EQ(Log(), (std::vector<std::string>{"fragment67 2", "fragment66 0"}));
        EXPECT_EQ(sAspect, (std::vector<std::int32_t>{1, 0}));
    }
}

} // namespace
} // namespace KorvaneTest
