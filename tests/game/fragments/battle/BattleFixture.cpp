/*
 * Runs a battle's loop and rules on game threads while the test stands in for the application. The
 * hooks are plain functions with no context argument, so they reach the current test through one
 * static pointer, which the constructor sets before it registers them. Most hooks turn a call into
 * a log line; others hand the call to a function the test has set. A made-up move script leads
 * from the rules to TurnCommand and from there to the test's per-turn function. The destructor
 * clears or detaches the globals that the set-up filled and drops the static pointer last.
 */
#include "BattleFixture.h"

#include "game/audio/Commentary.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundVoices.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/MoveScript.h"

#include "support/GameThreadHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace KorvaneTest {

namespace {

// Set from the constructor to the end of the destructor. The hooks use it without a null check, so
// they may run only within that span, and only one BattleTest can exist at a time.
BattleTest* sTest = nullptr;

} // namespace

// The hooks note what they are told; the loop's leave and the texts are the test's.
struct BattleHooks {
    static void HueRemember(std::int32_t slot, std::int32_t side, const MonRecord* record) {
        BattleTest::Note("hue " + std::to_string(slot) + " side " + std::to_string(side) + " species " +
                         std::to_string(record != nullptr ? record->species : 0));
    }
    static void HueSelect(std::int32_t slot) { BattleTest::Note("select " + std::to_string(slot)); }
    static void TagEvent(std::int32_t slot, std::int32_t side, std::int32_t move) {
        BattleTest::Note("tag " + std::to_string(slot) + " " + std::to_string(side) + " " + std::to_string(move));
    }
    static void LearnFromMessage(std::int32_t slot) {
        // The kind goes into the log before the slot, because noting a "shown" line calls mOnShown
        // at once and that callback may look for the event line.
        BattleTest::Note("event " + std::to_string(gBattle.events.shown.kind));
        BattleTest::Note("shown " + std::to_string(slot));
    }
    static void Element(std::int32_t kind, std::int32_t side, std::int32_t sub, std::int32_t command,
                        std::int32_t argument) {
        if (sTest->mOnElement) {
            sTest->mOnElement(kind, side, sub, command, argument);
            return;
        }
        BattleTest::Note("element " + std::to_string(kind) + " " + std::to_string(side) + " " + std::to_string(sub) +
                         " " + std::to_string(command) + " " + std::to_string(argument));
    }
    static void Cue(std::int32_t cue) { BattleTest::Note("cue " + std::to_string(cue)); }
    static void Sound(std::int32_t kind, std::int32_t argument) {
        BattleTest::Note("sound " + std::to_string(kind) + " " + std::to_string(argument));
    }
    static void Frame() { ++sTest->mFrames; }
    // With no mLeave set the answer is 0, so the loop isn't told to leave through this hook.
    static std::int32_t LeaveRequested() { return sTest->mLeave && sTest->mLeave() ? 1 : 0; }
    static void BattleStart() { BattleTest::Note("battle start"); }
    static void BattleEnd() { BattleTest::Note("battle end"); }
    static const char* Text(std::int32_t group, std::int32_t index) {
        // The returned pointer belongs to the string in mTexts, so it holds only while that entry
        // is unchanged. A pair without an entry gives null.
        const auto found = sTest->mTexts.find({group, index});
        return found != sTest->mTexts.end() ? found->second.c_str() : nullptr;
    }
};

void BattleTest::Note(const std::string& line) {
    sTest->mLog.push_back(line);
    // "shown " is six characters long, so "shown 3" calls mOnShown(3). The line is already in the
    // log by then, and the callback runs on the thread that noted it.
    if (line.rfind("shown ", 0) == 0 && sTest->mOnShown) {
        sTest->mOnShown(std::stoi(line.substr(6)));
    }
}

std::vector<std::string> Lines(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        if (line.rfind(prefix, 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

BattleTest::BattleTest() {
    sTest = this;
    gBattle = BattleContext{};
    std::memset(mSetup.get(), 0, sizeof *mSetup);
    std::memset(mRecord.get(), 0, sizeof *mRecord);
    Pad_ResetForTests();
    mApp.Hue_RememberBattleSlot = BattleHooks::HueRemember;
    mApp.Hue_SelectBattleSlot = BattleHooks::HueSelect;
    mApp.Enh_TagEvent = BattleHooks::TagEvent;
    mApp.Enh_LearnFromMessage = BattleHooks::LearnFromMessage;
    mApp.PortDebug_LeaveRequested = BattleHooks::LeaveRequested;
    mApp.Enh_OnBattleStart = BattleHooks::BattleStart;
    mApp.Enh_OnBattleEnd = BattleHooks::BattleEnd;
    mApp.Enh_GetMentorText = BattleHooks::Text;
    mApp.OrderQueue_Update = BattleHooks::Frame;
    Game::Battle::SetElementCommandListenerForTests(BattleHooks::Element);
    Sound_SetCueListenerForTests(BattleHooks::Cue);
    Sound_SetEventSoundListenerForTests(BattleHooks::Sound);
    // Each frame takes one retrace, as the battle screen's frames do at 60 frames a second.
    Video_SetLastRetracesForTests(1);
    // Comes last, when mApp has all its hooks. A test that changes mApp later has to call Install
    // again, as CommandAtOnce does.
    Install();
}

BattleTest::~BattleTest() {
    // The tables point into this object (mFunction, mData and mScript), so they are withdrawn
    // before its members are destroyed.
    Port_InstallGameTables(nullptr);
    std::memset(gMoveCommandTable, 0, sizeof gMoveCommandTable);
    std::memset(gMoveEffectTable, 0, sizeof gMoveEffectTable);
    gMoveContext = MoveContext{};
    Game::Battle::SetElementCommandListenerForTests(nullptr);
    Game::Battle::ResetElementsForTests();
    Sound_SetCueListenerForTests(nullptr);
    Sound_SetEventSoundListenerForTests(nullptr);
    Video_SetLastRetracesForTests(0);
    std::memset(gBattleElements, 0, sizeof gBattleElements);
    std::memset(&gBattleElementData, 0, sizeof gBattleElementData);
    Game_InstallApplication(nullptr);
    Game::Sound::ResetCommentaryForTests();
    Pad_ResetForTests();
    gBattle = BattleContext{};
    sTest = nullptr;
}

// Runs for every action, but calls mOnTurn only when the turn counter has moved. In turn 0 the
// first action sees 0 against the initial -1, stores 0 and calls it; the second action sees 0
// against 0 and doesn't.
void BattleTest::TurnCommand() {
    if (sTest->mOnAction) {
        sTest->mOnAction(gMoveContext.attacker);
    }
    if (gBattle.turnCounter != sTest->mTurnPlayed && sTest->mOnTurn) {
        sTest->mTurnPlayed = gBattle.turnCounter;
        sTest->mOnTurn();
    }
}

void BattleTest::Install() {
    Game_InstallApplication(&mApp);
    // Two made-up game addresses, one for code and one for data, which the tables map to
    // TurnCommand and mScript. Effect 0 leads to the script, the script's first byte is 1, and
    // command 1 leads to the handler.
    constexpr std::uint32_t kHandler = 0x80400004u;
    constexpr std::uint32_t kScript = 0x80500000u;
    mFunction = GameAddressEntry{kHandler, 0, reinterpret_cast<void*>(&BattleTest::TurnCommand)};
    mData = GameAddressEntry{kScript, 0, mScript};
    mTables = GameTables{};
    mTables.functions = &mFunction;
    mTables.functionCount = 1;
    mTables.data = &mData;
    mTables.dataCount = 1;
    mTables.displayCommandType = -1;
    Port_InstallGameTables(&mTables);
    gMoveCommandTable[1] = kHandler;
    gMoveEffectTable[0] = kScript;
}

void BattleTest::PrepareSides() {
    for (std::int32_t s = 0; s < 2; ++s) {
        BattleSide& side = mSetup->sides[s];
        side.controlMode = 1;
        side.ports[0] = static_cast<std::uint8_t>(s);
        side.ports[1] = static_cast<std::uint8_t>(s);
        side.rosterCount = 3;
        side.memberCount = 3;
        side.membersAble = 3;
        for (std::int32_t i = 0; i < 3; ++i) {
            MonRecord& mon = side.roster[i];
            // Species start at 1 and don't repeat across the sides: side 1's member 2 is species
            // 13 with move 113. A log line's species therefore names one member.
            mon.species = static_cast<std::uint8_t>(10 * s + i + 1);
            mon.level = 50;
            mon.hp = 100;
            mon.maxHp = 100;
            mon.moves[0] = static_cast<std::uint8_t>(mon.species + 100);
        }
    }
}

void BattleTest::InitState(std::int32_t arena) {
    Battle_InitState(arena, mSetup.get());
}

void BattleTest::CommandAtOnce() {
    mApp.OrderQueue_FeedMenu = [](std::int32_t side) {
        // Only a side still in the early menu states gets the command, so a choice already made
        // isn't set a second time.
        if (gBattle.input[side].menuState <= BATTLE_MENU_ASK_COMPUTER) {
            BattleCmd_Set(side, 0);
        }
    };
    Install();
}

void BattleTest::LayOutElements() {
    std::int32_t n = 0;
    const auto add = [&n](std::int32_t kind, std::int32_t side, std::int32_t sub) {
        // The record number is simply the order of the add calls. Each side takes 16 + 2 + 4 = 22
        // records, so side 1 starts at 22, the single kinds at 44, and the last record is 51.
        ScreenElement& e = gBattleElements[n++];
        e = ScreenElement{};
        e.type = static_cast<std::uint8_t>(kind);
        e.side = static_cast<std::uint8_t>(side);
        e.sub = static_cast<std::uint8_t>(sub);
    };
    for (std::int32_t s = 0; s < 2; ++s) {
        for (std::int32_t kind = 0; kind <= 15; ++kind) {
            add(kind, s, 0);
        }
        add(11, s, 1);
        add(13, s, 1);
        for (const std::int32_t kind : {19, 20, 22, 28}) {
            add(kind, s, 0);
        }
    }
    for (const std::int32_t kind : {16, 17, 18, 21, 23, 24, 25, 26}) {
        add(kind, 0, 0);
    }
    BattleElementData& d = gBattleElementData;
    d = BattleElementData{};
    for (std::int32_t kind = 0; kind < BATTLE_ELEMENT_TYPES; ++kind) {
        // All rows of a kind are alike, so an element's place doesn't depend on which row is
        // picked: kind 11 lies at (110, 55).
        for (BattleElementLayout& row : d.layouts[kind]) {
            row.x = static_cast<std::int16_t>(10 * kind);
            row.y = static_cast<std::int16_t>(5 * kind);
            row.width = 40;
            row.height = 20;
        }
    }
    d.slideFrames = 4;
    d.menuInFrames = 4;
    d.menuOutFrames = 4;
    d.flashFrames = 8;
    d.wipeFrames = 4;
    d.stepX = 100;
    d.stepY = 50;
    d.screenWidth = 320;
    const std::int16_t easing[5] = {100, 60, 30, 10, 0};
    std::copy(std::begin(easing), std::end(easing), d.easing);
    Game::Battle::ResetElementsForTests();
}

void BattleTest::RulesForTurns(int turns, int events) {
    mOnTurn = [this, turns, events] {
        ++mTurns;
        for (int e = 0; e < events; ++e) {
            // The events alternate between the sides and count up from 10: three events are (0,
            // 10), (1, 11) and (0, 12).
            BattleEvent_Begin(e % 2, 10 + e);
            BattleEvent_SetMove(mTurns);
            BattleEvent_Next();
        }
        // Blocks the rules' thread until the loop has shown this turn's events, so the rules can't
        // be over while one still waits.
        Battle_WaitForShown();
        // Tested after the turn has been played, so even a count of 0 plays one turn.
        if (mTurns >= turns) {
            gBattle.rulesOver = 1;
        }
    };
    // Once the rules' thread has returned.
    mLeave = [] { return gBattle.rulesOver != 0 && gBattle.rulesRunning == 0; };
}

void BattleTest::RunBattle(std::vector<PadFrame> pads) {
    RunBattles(1, nullptr, std::move(pads));
}

void BattleTest::RunBattles(int count, const std::function<void(int battle)>& afterEach, std::vector<PadFrame> pads) {
    Install();
    // Declared before the harness and so destroyed after it: the scripted pads outlast the game
    // threads that read them.
    ScriptedPads scripted(std::move(pads));
    GameThreadHarness harness;
    harness.AddThread(6, 20, [this, count, &afterEach](GameThreadHarness&) {
        // Once for all the battles, since they share one runtime and one main thread.
        Pad_Init();
        for (int battle = 0; battle < count; ++battle) {
            if (battle > 0) {
                // Only gBattle is renewed. mSetup keeps what the last battle left in it, so a test
                // wanting fresh members has to restore them in afterEach.
                gBattle = BattleContext{};
            }
            Battle_InitState(3, mSetup.get());
            gBattle.exitCooldown = 10;
            Battle_RunLoop();
            Note("loop ended");
            if (afterEach) {
                afterEach(battle);
            }
        }
    });
    harness.Run(Start(0));
    EXPECT_TRUE(harness.WaitUntilEnded()) << "the battle's threads ended";
}

} // namespace KorvaneTest
