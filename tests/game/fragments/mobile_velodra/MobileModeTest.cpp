// The Mobile Velodra mode as the state-18 handler reaches it through the overlay registry on the
// running engine core, with the cartridge choice scripted, widget lists of the test's own for both
// lists of the definitions, scripted controllers and, where asked, a third-edition cartridge behind
// the host's emulated Cartlink: a cancelled choice, a run without a cartridge left from the top menu,
// the long list of the third edition, and the resume of a screen left for a battle.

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

#include "port/cartlink/Cartlink.h"

#include "support/LumoRomBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000;

// The session a test hands the overlay, and what the overlay then left in it.
MobileSession sStarted;

void StartTeamBattle(WidgetScreen* screen, int32_t choice) {
    if (choice > 0) {
        MobileWork& w = *reinterpret_cast<MobileWork*>(screen);
        w.session->outcome = MOBILE_OUTCOME_TEAM;
        w.quit = 1;
    }
}

// The widget lists the converters hand the mode: every widget laid out by the library, the first
// with the top menu on state 1 and a menu that starts a team battle on state 19.
struct FakeScreen {
    Widget widgets[MOBILE_WIDGETS_LONG];
    Widget* list[MOBILE_WIDGETS_LONG + 1];
    WidgetStateEntry entries[3];
    WidgetState top;
    WidgetState confirm;
    WidgetMenu topMenu;
    WidgetMenu confirmMenu;
};
FakeScreen sScreen;
std::vector<std::pair<std::uint32_t, std::int32_t>> sLists;

WidgetState MenuState(WidgetMenu* menu) {
    WidgetState s{};
    s.update = WidgetLib_RunStateCallback;
    s.layout = WidgetLib_LerpStateRect;
    s.rect = {10, 10, 100, 40};
    s.menu = menu;
    return s;
}

Widget** FakeList(std::uint32_t address, std::int32_t count) {
    sLists.emplace_back(address, count);
    FakeScreen& f = sScreen;
    f = FakeScreen{};
    f.topMenu.callback = MobileVelodra_OnTopMenu;
    f.confirmMenu.callback = StartTeamBattle;
    f.top = MenuState(&f.topMenu);
    f.confirm = MenuState(&f.confirmMenu);
    f.entries[0] = {1, {}, &f.top};
    f.entries[1] = {19, {}, &f.confirm};
    f.entries[2] = {-1, {}, nullptr};
    for (std::int32_t i = 0; i < count && i < MOBILE_WIDGETS_LONG; ++i) {
        f.widgets[i].defaultState.layout = WidgetLib_LerpStateRect;
        f.widgets[i].defaultState.key = WIDGET_KEY_ALWAYS_ALIKE;
        f.list[i] = &f.widgets[i];
    }
    f.widgets[0].states = f.entries;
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
        std::memset(&gMobileWork, 0, sizeof gMobileWork);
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

    // The state-18 handler's turn, after the scan of the cartridges; the state after it.
    std::int32_t RunState() {
        std::int32_t after = 0;
        OnGameThread([&] {
            Pad_Init();
            // The scan keeps the cartridges' data on the heap.
            Heap_PushTag(GAME_TAG('S', 'C', 'A', 'N'));
            testing::internal::CaptureStderr();
            Cartlink_ScanPorts();
            (void)testing::internal::GetCapturedStderr();
            GameState_Set(GAME_STATE_MAIN_MENU);
            GameState_Set(GAME_STATE_MOBILE);
            GameMain_Step();
            after = GameState_Get();
            Heap_PopTag(GAME_TAG('S', 'C', 'A', 'N'));
        });
        return after;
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

// A run that left for a team battle on state 19 comes back there with its selections, without the
// cartridge choice, and leaves the resume block for the next return.
TEST_F(MobileMode, AResumedRunReopensOnItsStateWithoutTheChoice) {
    ScriptedPads pads(Pressing(kA));
    OnGameThread([] {
        Pad_Init();
        static MobileSession session;
        session = MobileSession{};
        session.resume[MOBILE_RESUME_PORT] = 7;
        session.resume[3] = 2;  // team source: the own save
        session.resume[4] = 1;  // the chosen team
        session.resume[MOBILE_RESUME_STATE] = 19;
        EXPECT_EQ(MobileVelodra_Main(0, &session), 0u);
        sStarted = session;
    });
    EXPECT_TRUE(mChoices.empty());
    EXPECT_EQ(sStarted.outcome, MOBILE_OUTCOME_TEAM);
    EXPECT_EQ(sStarted.resume[MOBILE_RESUME_STATE], 19);
    EXPECT_EQ(sStarted.resume[MOBILE_RESUME_PORT], 7);
    EXPECT_EQ(sStarted.resume[3], 2);
    EXPECT_EQ(sStarted.resume[4], 1);
    EXPECT_EQ(gMobileWork.sel.teamSource, 2);
    EXPECT_EQ(sLists.size(), 1u);
}

} // namespace
} // namespace KorvaneTest
