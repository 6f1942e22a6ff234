// The Mobile Velodra mode as the state-18 handler reaches it through the overlay registry on the
// running engine core, with the cartridge choice scripted, widget lists of the test's own for both
// lists of the definitions, scripted controllers and, where asked, a third-edition cartridge behind
// the host's emulated Cartlink: a cancelled choice, a run without a cartridge left from the top menu,
// the long list of the third edition, a record moved and saved, a record battle fought by the
// handler with the mode called again on its screen, and the resume of a team battle's screen.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "../../cartlink/HandheldSaves.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/fragments/port_select/PortSelect.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/SaveDevices.h"

#include "support/LumoRomBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000;

// The session a test hands the overlay, and what the overlay then left in it.
MobileSession sStarted;
TeamBlockSide sTeams[2];
BattleRules sRules;

// The choices taken on a battle record's action menu.
std::vector<std::int32_t> sActions;
void OnRecordAction(WidgetScreen* screen, int32_t choice) {
    sActions.push_back(choice);
    MobileVelodra_OnRecordAction(screen, choice);
}

// The widget lists the converters hand the mode: the first widget holds a menu of the mode's own
// handlers on each state a test plays (its items start on the choice that test takes: management,
// battle records, move, the first record, yes; save), the others draw with the mode's draw
// callbacks and lay out with its rectangle callbacks.
struct MenuSpec {
    std::uint8_t state;
    std::uint8_t count;
    std::uint8_t first;
    WidgetMenuCallback handler;
};
MenuSpec kMenus[] = {
    {1, 4, 3, MobileVelodra_OnTopMenu},    {4, 3, 1, MobileVelodra_OnManageMenu},
    {20, 4, 1, MobileVelodra_OnManageAction}, {24, 3, 1, MobileVelodra_OnCartRecords},
    {26, 2, 1, MobileVelodra_OnManageConfirm}, {7, 3, 1, MobileVelodra_OnSavePrompt},
    {19, 3, 1, MobileVelodra_OnTeamConfirm}, {2, 2, 1, MobileVelodra_OnRecordPlace},
    {10, 3, 1, MobileVelodra_OnRecordList}, {11, 3, 1, OnRecordAction},
};
// The top menu's first item: the management unless a test takes another.
constexpr std::uint8_t kTopDefault = 3;
constexpr std::size_t kMenuStates = sizeof kMenus / sizeof kMenus[0];
const WidgetDrawCallback kDraws[] = {
    MobileVelodra_DrawBackground, MobileVelodra_DrawTitle,      MobileVelodra_DrawTopHint,
    MobileVelodra_DrawActionMenu, MobileVelodra_DrawCartRules,  MobileVelodra_DrawOwnRules,
    MobileVelodra_DrawRuleChoice, MobileVelodra_DrawCartRecords, MobileVelodra_DrawOwnRecords,
    MobileVelodra_DrawCartTeam,   MobileVelodra_DrawOwnTeams,   MobileVelodra_DrawTeamPanel,
    MobileVelodra_DrawRecordPanel, MobileVelodra_DrawRecordList, MobileVelodra_DrawRecordSide,
    MobileVelodra_DrawPartyPanel, MobileVelodra_DrawCheckMessage, MobileVelodra_DrawTextLine,
    MobileVelodra_DrawHelpPage,
};
const WidgetLayoutCallback kLayouts[] = {MobileVelodra_LayoutRecordRow, MobileVelodra_LayoutTeamRow,
                                         MobileVelodra_LayoutRecordList, MobileVelodra_LayoutCheckMessage};

struct FakeScreen {
    Widget widgets[MOBILE_WIDGETS_LONG];
    Widget* list[MOBILE_WIDGETS_LONG + 1];
    WidgetStateEntry entries[kMenuStates + 1];
    WidgetState states[kMenuStates];
    WidgetMenu menus[kMenuStates];
    WidgetMenuItem items[kMenuStates][4];
};
FakeScreen sScreen;
std::vector<std::pair<std::uint32_t, std::int32_t>> sLists;

Widget** FakeList(std::uint32_t address, std::int32_t count) {
    sLists.emplace_back(address, count);
    FakeScreen& f = sScreen;
    f = FakeScreen{};
    // One choice byte for every menu: each starts on its first choice again when its state is entered.
    const auto choice = static_cast<std::int32_t>(offsetof(MobileWork, sel) + offsetof(MobileSelection, reserved28)) -
                        WIDGET_SCREEN_FIELD_BIAS;
    for (std::size_t i = 0; i < kMenuStates; ++i) {
        WidgetMenu& m = f.menus[i];
        m.items = f.items[i];
        m.count = kMenus[i].count;
        m.defaultChoice = kMenus[i].first;
        m.choiceOffset = choice;
        m.flags = WIDGET_MENU_RESET_ON_ENTER;
        m.callback = kMenus[i].handler;
        WidgetState& s = f.states[i];
        s.enter = MobileVelodra_EnterScreen;
        s.update = WidgetLib_RunStateCallback;
        s.layout = WidgetLib_LerpStateRect;
        s.rect = {10, 10, 100, 40};
        s.menu = &m;
        f.entries[i] = {kMenus[i].state, {}, &s};
    }
    f.entries[kMenuStates] = {-1, {}, nullptr};
    for (std::int32_t i = 0; i < count && i < MOBILE_WIDGETS_LONG; ++i) {
        WidgetState& s = f.widgets[i].defaultState;
        s.layout = i < 4 ? kLayouts[i] : WidgetLib_LerpStateRect;
        s.rect = {0, 0, 320, 240};
        s.key = WIDGET_KEY_ALWAYS_ALIKE;
        s.draw = i >= 1 && static_cast<std::size_t>(i) <= std::size(kDraws) ? kDraws[i - 1] : nullptr;
        f.list[i] = &f.widgets[i];
    }
    f.widgets[0].states = f.entries;
    f.widgets[0].defaultState.draw = nullptr;
    return f.list;
}

std::int32_t MobileOn() {
    return 1;
}

class MobileMode : public ModeTest {
  protected:
    MobileMode() {
        sLists.clear();
        std::memset(&gMobileWork, 0, sizeof gMobileWork);
        // The banks and the flash image an earlier test loaded stay in memory; each test reads its own.
        Save_ResetForTests();
        Port::ResetSaveDevicesForTests();
        mApp.Enh_GetMobileVelodra = MobileOn;
        mApp.MobileVelodra_ConvertWidgetList = FakeList;
        InstallApplication();
        mOverlays.Link(MOBILE_VELODRA_NAME, gMobileVelodraFragment.entry);
        mOverlays.OnRun(PORT_SELECT_NAME, [this](std::uint32_t port, void* pointer) {
            mChoices.push_back({port, static_cast<const PortSelectRequest*>(pointer)->options});
            const std::int32_t result = mChoiceResults.empty() ? -1 : mChoiceResults.front();
            if (!mChoiceResults.empty()) {
                mChoiceResults.erase(mChoiceResults.begin());
            }
            return static_cast<std::uint32_t>(result);
        });
        Cartlink_ResetForTests();
    }
    ~MobileMode() override {
        kMenus[0].first = kTopDefault;
        std::memset(&gMobileWork, 0, sizeof gMobileWork);
        Save_ResetForTests();
        Port::ResetSaveDevicesForTests();
        Pad_ResetForTests();
        Cartlink_ResetForTests();
        Port::ResetCartlinkForTests();
    }

    // A third-edition cartridge in controller 1.
    void PlugThirdEdition() {
        const std::vector<std::uint8_t> rom = MakeLumoRom(
            {.size = 0x8000, .title = HandheldTitle(HandheldGeneration::Quartzel), .cartridgeType = 0x10, .ramSizeCode = 3});
        HandheldSave save(HandheldGeneration::Quartzel);
        save.Seal();
        mDir.Write("cart1.gb", std::string(rom.begin(), rom.end()));
        mDir.Write("cart1.sav", std::string(save.Bytes().begin(), save.Bytes().end()));
        for (const char* name : {"PORT_LUMO_ROM2", "PORT_LUMO_ROM3", "PORT_LUMO_ROM4", "PORT_LUMO_SAVE",
                                 "PORT_LUMO_SAVE2", "PORT_LUMO_SAVE3", "PORT_LUMO_SAVE4", "PORT_LUMO_RTC"}) {
            mEnv.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
        }
        mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_ROM", (mDir / "cart1.gb").string()));
        mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_REGION_COMPAT", "0"));
        Port::ResetCartlinkForTests();
    }

    // The state-18 handler's turn, after the scan of the cartridges (and, when given, with that party
    // in the cartridge in controller 1); the state after it.
    std::int32_t RunState(const std::vector<std::uint8_t>& party = {}, int maxRetraces = 2000) {
        std::int32_t after = 0;
        OnGameThread([&] {
            Pad_Init();
            // The scan keeps the cartridges' data on the heap.
            Heap_PushTag(GAME_TAG('S', 'C', 'A', 'N'));
            testing::internal::CaptureStderr();
            Cartlink_ScanPorts();
            (void)testing::internal::GetCapturedStderr();
            if (!party.empty()) {
                WriteParty(party);
            }
            GameState_Set(GAME_STATE_MAIN_MENU);
            GameState_Set(GAME_STATE_MOBILE);
            GameMain_Step();
            after = GameState_Get();
            Heap_PopTag(GAME_TAG('S', 'C', 'A', 'N'));
        }, maxRetraces);
        return after;
    }

    static void WriteParty(const std::vector<std::uint8_t>& species) {
        ASSERT_NE(Cartlink_LoadAllScanSpecies(0), 0);
        std::vector<MonRecord> party(species.size());
        for (std::size_t i = 0; i < species.size(); ++i) {
            party[i].species = species[i];
            party[i].level = 40;
            party[i].experience = 64000;
        }
        RecordStream* stream = RecordStream_Open(MOBILE_KIND_PARTY, 0, 0, RECORD_STREAM_REWRITE);
        ASSERT_NE(stream, nullptr);
        RecordStream_Write(party.data(), static_cast<std::int32_t>(party.size()), stream);
        RecordStream_Close(stream);
    }

    // Every other frame the buttons pressed.
    static std::vector<PadFrame> Pressing(std::uint16_t buttons, int frames = 600) {
        std::vector<PadFrame> script;
        for (int f = 0; f < frames; ++f) {
            script.push_back(Port1((f & 1) != 0 ? buttons : 0));
        }
        return script;
    }

    struct Choice {
        std::uint32_t port;
        std::uint32_t options;
        bool operator==(const Choice&) const = default;
    };
    std::vector<Choice> mChoices;
    std::vector<std::int32_t> mChoiceResults;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
    TempDir mDir;
    std::vector<std::unique_ptr<ScopedEnv>> mEnv;
};

TEST_F(MobileMode, ACancelledChoiceEndsTheModeWithoutAScreen) {
    mChoiceResults = {-1};
    ScriptedPads pads(Pressing(0, 10));
    EXPECT_EQ(RunState(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment10 0"}));
    EXPECT_EQ(mChoices, (std::vector<Choice>{{0, 0x6C610404u}}));
    EXPECT_TRUE(sLists.empty());
}

// A heap with room for the display-list buffers but not for the screen: the mode ends at once with
// one line, before the cartridge choice.
TEST_F(MobileMode, WithoutRoomForItsScreenTheModeEndsBeforeTheChoice) {
    ScriptedPads pads(Pressing(0, 10));
    std::int32_t after = 0;
    testing::internal::CaptureStderr();
    OnGameThread([&after] {
        Pad_Init();
        void* filler = LeaveRoom(0x90000);
        GameState_Set(GAME_STATE_MAIN_MENU);
        GameState_Set(GAME_STATE_MOBILE);
        GameMain_Step();
        after = GameState_Get();
        Heap_Free(filler);
    });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
    EXPECT_TRUE(mChoices.empty());
    EXPECT_NE(errors.find("[mobile velodra] no room for the mode's screen: the mode ends\n"), std::string::npos)
        << errors;
    EXPECT_TRUE(sLists.empty()) << "no screen was set up";
}

// Without the converters the screen has no definitions: the run ends at once, and the mode with it.
TEST_F(MobileMode, AScreenWithoutItsDefinitionsEndsTheMode) {
    mApp.MobileVelodra_ConvertWidgetList = nullptr;
    InstallApplication();
    mChoiceResults = {PORT_SELECT_RESULT_NONE, 0};
    ScriptedPads pads(Pressing(0, 10));
    EXPECT_EQ(RunState(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(mChoices.size(), 1u) << "no second choice";
    EXPECT_EQ(gMobileWork.screen.widgets, nullptr);
}

// No cartridge chosen: the short list, empty cartridge stores; leaving the top menu asks for a
// cartridge again with the later flag word, and cancelling there ends the state.
TEST_F(MobileMode, WithoutACartridgeTheShortListRunsAndLeavingAsksAgain) {
    mChoiceResults = {PORT_SELECT_RESULT_NONE, -1};
    ScriptedPads pads(Pressing(kB));
    EXPECT_EQ(RunState(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(sLists, (std::vector<std::pair<std::uint32_t, std::int32_t>>{{MOBILE_WIDGET_LIST_SHORT, 27}}));
    EXPECT_EQ(mChoices, (std::vector<Choice>{{0, 0x6C610404u}, {0, 0x7C610404u}}));
    EXPECT_EQ(gMobileWork.sel.port, 7);
    EXPECT_EQ(gMobileWork.stores.cartRecords.header.count, 0);
    EXPECT_EQ(gMobileWork.stores.cartTeam.header.capacity, MOBILE_CART_TEAMS);
    EXPECT_EQ(gMobileWork.screen.target, 0) << "left from the top menu";
    EXPECT_EQ(gMobileWork.session->outcome, MOBILE_OUTCOME_NONE);
}

TEST_F(MobileMode, TheThirdEditionGetsTheLongListAndKeepsItsPortForTheNextChoice) {
    PlugThirdEdition();
    mChoiceResults = {0, -1};
    ScriptedPads pads(Pressing(kB));
    EXPECT_EQ(RunState(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(sLists, (std::vector<std::pair<std::uint32_t, std::int32_t>>{{MOBILE_WIDGET_LIST_LONG, 30}}));
    EXPECT_EQ(mChoices, (std::vector<Choice>{{0, 0x6C610404u}, {0, 0x7C610404u}}));
    EXPECT_EQ(gMobileWork.sel.port, 0);
    EXPECT_EQ(Cartlink_GetRequiredMask() & 1u, 0u) << "released at the end";
}

// The whole way through the program's path: the cartridge's seeded battle record moved into the own
// save through the management, the save prompt on leaving it, the commit with the save box writing
// the cartridge, the top menu left, and the cancelled choice ending state 18.
TEST_F(MobileMode, ARecordMovedAndSavedThroughTheScreensUntilTheModeEnds) {
    PlugThirdEdition();
    mChoiceResults = {0, -1};
    std::vector<PadFrame> script(80, Port1(0));
    for (const std::uint16_t press : {kA, kA, kA, kA, kA, kB, kB, kA, kB}) {
        script.push_back(Port1(press));
        script.resize(script.size() + 120, Port1(0));
    }
    ScriptedPads pads(script);
    EXPECT_EQ(RunState({1, 2, 3}, 20000), GAME_STATE_MAIN_MENU);
    const MobileWork& w = gMobileWork;
    EXPECT_EQ(mChoices.size(), 2u) << "left from the top menu, then cancelled";
    EXPECT_EQ(w.screen.target, 0);
    EXPECT_EQ(w.stores.cartRecords.header.count, 0);
    ASSERT_EQ(w.stores.ownRecords.header.count, 1) << "the record moved";
    EXPECT_EQ(w.stores.ownRecords.entries[0].ruleKind, 32) << "the seeded record";
    EXPECT_EQ(w.stores.ownRecords.entries[0].sides[0].members[2].head[0], 3);
    EXPECT_EQ(MobileVelodra_HasChanges(&w), 0) << "everything saved";
    EXPECT_EQ(w.saving, 0);
    EXPECT_GT(w.saveBox.calls, CARTLINK_SAVE_BOX_LEAD_IN) << "the cartridge written by the save box";
    EXPECT_TRUE(std::filesystem::exists(mDir / "cart1.sav.mobile"));
    EXPECT_EQ(Cartlink_GetRequiredMask() & 1u, 0u);
}

// A battle record fought as stored: the cartridge's seeded record chosen from the top menu, the
// mode left for the battle, the round played by the state-18 handler, and the mode called again on
// the record's action menu without the cartridge choice; backing out to the top menu and leaving
// it, the choice cancelled ends the state.
TEST_F(MobileMode, ARecordBattleIsFoughtAndTheModeComesBackToTheRecord) {
    PlugThirdEdition();
    kMenus[0].first = 1;
    sActions.clear();
    mChoiceResults = {0, -1};
    std::vector<std::string> battles;
    mOverlays.OnRun("fragment12", [&](std::uint32_t, void*) {
        const MatchSession* m = MatchSession_Get();
        battles.push_back(std::to_string(m->mode) + " " + std::to_string(m->teamPair->sides[0].members[1].head[0]));
        return 1u; // the order handed over
    });
    mOverlays.Script("fragment79", {0, 1});
    ScriptRounds({{0, 1}}, {});
    std::vector<PadFrame> script(80, Port1(0));
    for (const std::uint16_t press : {kA, kA, kA, kA, kB, kB, kB, kB}) {
        script.push_back(Port1(press));
        script.resize(script.size() + 120, Port1(0));
    }
    ScriptedPads pads(script);
    EXPECT_EQ(RunState({1, 2, 3}, 20000), GAME_STATE_MAIN_MENU);
    // The choice, the round, and after the mode's second run (no choice) the choice again.
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[3].rfind("fragment79 ", 0), 0u) << log[3];
    log[3] = "fragment79";
    EXPECT_EQ(log, (std::vector<std::string>{"fragment10 0", "fragment20 1", "fragment12 0", "fragment79",
                                             "fragment20 2", "fragment10 0"}));
    EXPECT_EQ(battles, (std::vector<std::string>{std::to_string(0x700 | 32) + " 2"})) << "the seeded record";
    EXPECT_EQ(mChoices.size(), 2u);
    EXPECT_EQ(gMobileWork.screen.target, 0) << "left from the top menu after the battle";
    EXPECT_EQ(sActions, (std::vector<std::int32_t>{1, -1})) << "the second run opened on the action menu";
    EXPECT_EQ(gMobileWork.sel.chosenRecord, 1);
    EXPECT_EQ(gMobileWork.session->outcome, MOBILE_OUTCOME_NONE);
}

// A run that left for a team battle on state 19 comes back there with its selections, without the
// cartridge choice: the battle's first item takes the own save's team as the opponent, the first
// built-in rule set and option 2, and the resume block is left for the next return.
TEST_F(MobileMode, AResumedRunReopensOnItsStateWithoutTheChoice) {
    ScriptedPads pads(Pressing(kA));
    OnGameThread([] {
        Pad_Init();
        // One team in the own save, whose bank goes with the test's mark.
        Heap_PushTag(GAME_TAG('T', 'E', 'A', 'M'));
        Save_EnsureBankLoaded(3);
        static MobileTeamStore store;
        MobileVelodra_InitTeamStore(&store, 1, 0);
        TeamRecord team{};
        team.trainerId = 4321;
        for (int i = 0; i < MATCH_TEAM_SIZE; ++i) {
            team.members[i].species = static_cast<std::uint8_t>(10 + i);
            team.members[i].level = 50;
        }
        MobileVelodra_AddTeam(&store, &team);
        MobileVelodra_WriteTeamStore(&store);
        static MobileSession session;
        session = MobileSession{};
        sTeams[0] = sTeams[1] = TeamBlockSide{};
        sRules = BattleRules{};
        session.teams[0] = &sTeams[0];
        session.teams[1] = &sTeams[1];
        session.rules = &sRules;
        session.resume[MOBILE_RESUME_PORT] = 7;
        session.resume[offsetof(MobileSelection, teamSource)] = 2;
        session.resume[offsetof(MobileSelection, chosenTeam)] = 1;
        session.resume[offsetof(MobileSelection, ruleChoice)] = 1;
        session.resume[MOBILE_RESUME_STATE] = 19;
        EXPECT_EQ(MobileVelodra_Main(0, &session), 0u);
        Heap_PopTag(GAME_TAG('T', 'E', 'A', 'M'));
        sStarted = session;
    });
    EXPECT_TRUE(mChoices.empty());
    EXPECT_EQ(sStarted.outcome, MOBILE_OUTCOME_TEAM);
    EXPECT_EQ(sStarted.battleOption, 2);
    EXPECT_EQ(sTeams[1].trainerId, 4321);
    EXPECT_EQ(sTeams[1].count, MATCH_TEAM_SIZE);
    EXPECT_EQ(sTeams[0].count, 0) << "no cartridge, no party";
    EXPECT_EQ(std::memcmp(&sRules, &gMobileWork.builtIn[0], sizeof sRules), 0);
    EXPECT_EQ(sStarted.resume[MOBILE_RESUME_STATE], 19);
    EXPECT_EQ(sStarted.resume[MOBILE_RESUME_PORT], 7);
    EXPECT_EQ(sStarted.resume[offsetof(MobileSelection, teamSource)], 2);
    EXPECT_EQ(sStarted.resume[offsetof(MobileSelection, chosenTeam)], 1);
    EXPECT_EQ(sLists.size(), 1u);
}

} // namespace
} // namespace KorvaneTest
