#pragma once

// The move lesson as the program reaches it: the castle's handler and the title's debug command on
// the running engine core, the chooser and the scene through their registry entries, every other
// overlay a scripted test function, a synthetic second-generation cartridge in controller port 1 of
// the host's emulated Cartlink, and the chooser's widget table built by the test: one widget whose
// records of states 1..10 hold the menus the chooser's callbacks answer.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "../../cartlink/HandheldSaves.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/GameFlow.h"
#include "game/core/MatchSession.h"
#include "game/fragments/move_lesson/MoveLesson.h"
#include "game/fragments/move_lesson_chooser/MoveLessonChooser.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include "port/cartlink/Cartlink.h"

#include "support/LumoRomBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneTest {

// The chooser's widget table: states 1..10, each with the menu of its callback.
class ChooserWidgets {
  public:
    ChooserWidgets() {
        const auto field = [](std::size_t offset) {
            return static_cast<std::int32_t>(offset) - WIDGET_SCREEN_FIELD_BIAS;
        };
        for (std::size_t i = 0; i < sizeof mItems / sizeof mItems[0]; ++i) {
            mItems[i].links[0] = static_cast<std::uint8_t>(i);     // up: the item before
            mItems[i].links[1] = static_cast<std::uint8_t>(i + 2); // down: the one after
        }
        Menu(1, 6, field(offsetof(MoveLessonChooserScreen, teamCursor)), MoveLessonChooser_OnTeamPick,
             MoveLessonChooser_DrawTeam);
        for (const int notice : {2, 3, 4}) {
            Menu(notice, 0, 0, MoveLessonChooser_OnNotice, nullptr);
        }
        Menu(5, MOVE_LESSON_CANDIDATES, field(offsetof(MoveLessonChooserScreen, moveCursor)),
             MoveLessonChooser_OnMovePick, MoveLessonChooser_DrawMoveGrid);
        Menu(6, 4, field(offsetof(MoveLessonChooserScreen, forgetCursor)), MoveLessonChooser_OnForgetPick,
             MoveLessonChooser_DrawSummary);
        Menu(7, 0, 0, MoveLessonChooser_OnMachineNotice, nullptr);
        const std::int32_t yesNo = field(offsetof(MoveLessonChooserScreen, unused3800));
        Menu(8, 2, yesNo, MoveLessonChooser_OnConfirmReplace, MoveLessonChooser_DrawKnownMoveDetail);
        Menu(9, 2, yesNo, MoveLessonChooser_OnConfirmLearn, MoveLessonChooser_DrawListedMoveDetail);
        Menu(10, 2, yesNo, MoveLessonChooser_OnQuit, MoveLessonChooser_ClearScreen);
        mEntries[10].id = -1;
        mWidget.defaultState.layout = WidgetLib_LerpStateRect;
        mWidget.states = mEntries;
        gMoveLessonChooserWidgets[0] = &mWidget;
    }
    ~ChooserWidgets() { gMoveLessonChooserWidgets[0] = nullptr; }
    ChooserWidgets(const ChooserWidgets&) = delete;
    ChooserWidgets& operator=(const ChooserWidgets&) = delete;

  private:
    void Menu(int state, int items, std::int32_t choice, WidgetMenuCallback callback, WidgetDrawCallback draw) {
        WidgetMenu& m = mMenus[state];
        m.items = items != 0 ? mItems : nullptr;
        m.count = static_cast<std::uint8_t>(items);
        m.defaultChoice = 1;
        m.choiceOffset = choice;
        m.callback = callback;
        WidgetState& s = mStates[state];
        s.update = WidgetLib_RunStateCallback;
        s.layout = WidgetLib_LerpStateRect;
        s.draw = draw;
        s.rect = UiRect{20, 20, 400, 300};
        s.key = state;
        s.menu = &m;
        mEntries[state - 1] = WidgetStateEntry{static_cast<std::int16_t>(state), {}, &s};
    }

    WidgetMenuItem mItems[MOVE_LESSON_CANDIDATES]{};
    WidgetMenu mMenus[11]{};
    WidgetState mStates[11]{};
    WidgetStateEntry mEntries[11]{};
    Widget mWidget{};
};

class LessonMode : public ModeTest {
  protected:
    static constexpr std::uint8_t kSpecies = 10;
    static constexpr std::uint8_t kMoves[3] = {52, 53, 54};

    LessonMode() {
        mOverlays.Link(MOVE_LESSON_CHOOSER_NAME, gMoveLessonChooserFragment.entry);
        for (const char* name : {"PORT_LUMO_ROM", "PORT_LUMO_ROM2", "PORT_LUMO_ROM3", "PORT_LUMO_ROM4",
                                 "PORT_LUMO_SAVE", "PORT_LUMO_SAVE2", "PORT_LUMO_SAVE3", "PORT_LUMO_SAVE4",
                                 "PORT_LUMO_RTC"}) {
            mEnv.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
        }
        mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_REGION_COMPAT", "0"));
        Plug();
        Port::ResetCartlinkForTests();
        Cartlink_ResetForTests();
        // Species 10 learns the three moves by level 8 in the second generation's games.
        mLevelUp = {4, kMoves[0], 0x04, 6, kMoves[1], 0x04, 8, kMoves[2], 0x04, 0, 0, 0};
        gSpeciesLines[kSpecies].levelUpMoves = mLevelUp.data();
        for (const std::uint8_t move : kMoves) {
            gMoveData[move - 1] = MoveData{0, 40, 0, 255, 25, 0};
        }
    }
    ~LessonMode() override {
        gSpeciesLines[kSpecies].levelUpMoves = nullptr;
        for (const std::uint8_t move : kMoves) {
            gMoveData[move - 1] = MoveData{};
        }
        MoveLessonChooser_ResetForTests();
        MoveLesson_ResetForTests();
        Cartlink_ResetForTests();
        Port::ResetCartlinkForTests();
    }

    // The castle screen opens the castle's dialog once, with the creature in the match record's
    // first team as the team entry step would leave it (from the cartridge in port 1, its party's
    // entry `entry`), then leaves the castle.
    void ScriptCastle(const MonRecord& creature, std::uint8_t entry) {
        mOverlays.OnRun("fragment21", [this, creature, entry](std::uint32_t, void*) -> std::uint32_t {
            if (mScreens++ != 0) {
                return 0;
            }
            MatchSession* s = MatchSession_Get();
            EntryMember& member = s->entry->teams[0][0];
            member.mon = creature;
            member.extra[0] = 1; // port + 1
            member.extra[1] = 0; // the party
            member.extra[2] = entry;
            s->entry->sources[0] = 0;
            return 100;
        });
    }

    // Scans the ports, writes the party into the cartridge's save, then runs the body.
    void OnGameThreadWithCartridge(const std::vector<MonRecord>& party, const std::function<void()>& body) {
        OnGameThread(
            [&] {
                Heap_PushTag(GAME_TAG('S', 'C', 'A', 'N'));
                testing::internal::CaptureStderr();
                const std::uint32_t found = Cartlink_ScanPorts();
                (void)testing::internal::GetCapturedStderr();
                ASSERT_EQ(found, 1u);
                WriteParty(party);
                Pad_Init();
                body();
                Heap_PopTag(GAME_TAG('S', 'C', 'A', 'N'));
            },
            40000);
    }

    // A turn of the castle with the creature on the cartridge: what was said, and the party after it.
    void RunCastle(const MonRecord& creature, std::string* said, std::vector<MonRecord>* party) {
        OnGameThreadWithCartridge({creature}, [&] {
            GameState_Set(0);
            GameState_Set(GAME_STATE_CASTLE);
            testing::internal::CaptureStderr();
            GameMain_Step();
            *said = testing::internal::GetCapturedStderr();
            *party = Party();
        });
    }

    static MonRecord Creature(std::vector<std::uint8_t> moves) {
        MonRecord m{};
        m.species = kSpecies;
        m.level = 30;
        m.hp = m.maxHp = 40;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            m.moves[i] = moves[i];
        }
        m.nickname[0] = 0x50;
        m.trainerName[0] = 0x50;
        return m;
    }

    // The party as the cartridge holds it now.
    static std::vector<MonRecord> Party() {
        std::vector<MonRecord> mons(6);
        if (Cartlink_LoadPartsScanSpecies(0) != 1) {
            return {};
        }
        RecordStream* in = RecordStream_Open(0x20, 0, 0, RECORD_STREAM_READ);
        if (in == nullptr) {
            return {};
        }
        mons.resize(static_cast<std::size_t>(RecordStream_Read(mons.data(), 6, in)));
        RecordStream_Close(in);
        return mons;
    }

    ChooserWidgets mWidgets;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
    int mScreens = 0;

  private:
    void Plug() {
        HandheldSave save(HandheldGeneration::Second);
        save.Seal();
        const std::vector<std::uint8_t> rom = MakeLumoRom({.size = 0x8000,
                                                           .title = HandheldTitle(HandheldGeneration::Second),
                                                           .cartridgeType = 0x10,
                                                           .ramSizeCode = 3});
        mDir.Write("cart1.gb", std::string(rom.begin(), rom.end()));
        mDir.Write("cart1.sav", std::string(save.Bytes().begin(), save.Bytes().end()));
        mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_ROM", (mDir / "cart1.gb").string()));
    }

    static void WriteParty(const std::vector<MonRecord>& party) {
        ASSERT_EQ(Cartlink_LoadPartsScanSpecies(0), 1);
        RecordStream* out = RecordStream_Open(0x20, 0, 0, RECORD_STREAM_REWRITE);
        ASSERT_NE(out, nullptr);
        RecordStream_Write(party.data(), static_cast<std::int32_t>(party.size()), out);
        RecordStream_Close(out);
        ASSERT_EQ(Cartlink_PowerOn(0), 1);
        ASSERT_EQ(Cartlink_StoreMainData(0), 1);
        ASSERT_EQ(Cartlink_WriteChecksumBlock(0), 1);
        Cartlink_PowerOff(0);
    }

    TempDir mDir;
    std::vector<std::unique_ptr<ScopedEnv>> mEnv;
    std::vector<std::uint8_t> mLevelUp;
};

} // namespace KorvaneTest
