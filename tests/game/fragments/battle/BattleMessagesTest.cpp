// The shown event's playback: the message box and the trainer line with their delays, the picture's
// signals and its loading, the messages' hooks, the hit-point, member and status changes of both
// sides; the message box's set-up; and the trainer lines of computer sides, their triggers, modes and
// precedence.

#include "BattleFixture.h"

#include "game/core/Random.h"
#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using namespace Game::Battle;

class BattlePlayback : public BattleTest {
  protected:
    BattlePlayback() {
        mTexts[{BATTLE_MESSAGE_GROUP, 201}] = "one";
        mTexts[{BATTLE_MESSAGE_GROUP, 203}] = "one\ntwo\nthree";
        mApp.Enh_OnItemMessage = [](std::int32_t side, std::int32_t id, const char* text) {
            Note("item " + std::to_string(side) + " " + std::to_string(id) + " " + text);
        };
        mApp.Enh_OnSendOut = [](std::int32_t side, std::int32_t member) {
            Note("send out " + std::to_string(side) + " " + std::to_string(member));
        };
        Install();
        PrepareSides();
        InitState();
        LayOutElements();
        Element_SetUpAll();
        mLog.clear();
    }

    BattleEvent& Shown() { return gBattle.events.shown; }

    // One frame of the shown event's playback.
    void Frame() {
        Element_UpdateAll();
        BattleMsg_Update();
        BattleShown_Update();
        Shown().signals = 0;
    }

    const ScreenElement& Get(std::int32_t kind, std::int32_t side = 0) { return *Element_Get(kind, side, 0); }
    bool Shows(std::int32_t kind) {
        const ScreenElement& e = Get(kind);
        return (e.flags & ELEMENT_HIDE_AT_END) == 0 && ((e.flags & ELEMENT_HIDDEN) == 0 || e.running == kSlideIn);
    }
};

// The message box shows for 10 frames a line plus 30 after its delay: 60 frames for three lines, 40
// for one; then it slides out.
TEST_F(BattlePlayback, AMessageStaysTenFramesALinePlusThirty) {
    struct Case {
        std::int32_t id;
        std::int16_t delay;
        int frames;
    };
    for (const Case& c : {Case{203, 5, 60}, Case{201, 0, 40}}) {
        SCOPED_TRACE(c.id);
        Shown() = BattleEvent{};
        BattleEvent_AddMessageIn(&Shown(), c.id);
        BattleEvent_SetMessageSideIn(&Shown(), 1, c.delay);
        int first = 0;
        int last = 0;
        for (int frame = 1; frame <= 100; ++frame) {
            Frame();
            if (Shows(kElementMessageBox)) {
                first = first == 0 ? frame : first;
                last = frame;
            }
        }
        EXPECT_EQ(first, c.delay + 1);
        EXPECT_EQ(last - first + 1, c.frames);
        EXPECT_EQ(Get(kElementMessageBox).sub, gBattle.input[1].ports[0]) << "the box takes the side's colour";
    }
    EXPECT_EQ(Lines(mLog, "item"), (std::vector<std::string>{"item 1 203 one\ntwo\nthree", "item 1 201 one"}))
        << "the hooks once per showing";
}

// While the picture loads (hold -1) nothing advances; a delay of -1 waits for picture signal bit 0
// (bit 2 for a status), then counts from 0.
TEST_F(BattlePlayback, TheLoadingPictureHoldsAndItsSignalsRelease) {
    BattleEvent_AddMessageIn(&Shown(), 201);
    BattleEvent_SetMessageSideIn(&Shown(), 0, -1);
    BattleEvent_SetChangeIn(&Shown(), 0, -1, -20, BATTLE_CHANGE_HP);
    BattleEvent_SetStatusIn(&Shown(), 0, -1, 0x08);
    Shown().hold = -1;
    Shown().signals = 5;
    Frame();
    EXPECT_EQ(Shown().messageDelay, 0) << "the signal is taken";
    EXPECT_EQ(Shown().messageDisplayCount, 40);
    EXPECT_EQ(gBattle.shown[0].hp, 100.0f);
    EXPECT_EQ(gBattle.shown[0].status, 0);
    Shown().hold = 0;
    Frame();
    EXPECT_EQ(Shown().messageDisplayCount, 39);
    EXPECT_EQ(gBattle.shown[0].hp, 100.0f) << "the change waits for its signal";
    EXPECT_EQ(Shown().changes[0].delay, -1);
    Shown().signals = 1;
    Frame();
    EXPECT_LT(gBattle.shown[0].hp, 100.0f);
    EXPECT_EQ(gBattle.shown[0].status, 0) << "bit 0 does not release a status";
    Shown().signals = 4;
    Frame();
    EXPECT_EQ(gBattle.shown[0].status, 0x08);
    EXPECT_EQ(Shown().statuses[0].pending, 0);
}

// A line with at most one message goes before the message and cancels it; a line of delay -2 waits
// behind the message: the box shows once and asks the loop to wait, then the line shows alone.
TEST_F(BattlePlayback, TrainerLinesBeforeAndBehindTheMessage) {
    BattleEvent_AddMessageIn(&Shown(), 201);
    Shown().lineDisplayCount = 25;
    Shown().lineDelay = 2;
    Shown().lineSide = 1;
    Shown().lineSideCopy = 1;
    int lineFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        lineFrames += Shows(kElementLine) ? 1 : 0;
        EXPECT_FALSE(Shows(kElementMessageBox));
    }
    EXPECT_EQ(lineFrames, 25);
    EXPECT_EQ(Shown().messageDisplayCount, 0) << "the message is cancelled";
    EXPECT_EQ(Get(kElementLine).side, 1);
    EXPECT_EQ(Get(kElementFace).side, 1);
    EXPECT_EQ(Lines(mLog, "item").size(), 1u) << "the line runs the message hooks";

    Shown() = BattleEvent{};
    BattleEvent_AddMessageIn(&Shown(), 201);
    Shown().lineDisplayCount = 10;
    Shown().lineDelay = -2;
    gBattle.waitForLine = 0;
    std::vector<std::string> seen;
    for (int frame = 0; frame < 80; ++frame) {
        Frame();
        const std::string now = Shows(kElementMessageBox) ? "box" : Shows(kElementLine) ? "line" : "none";
        if (seen.empty() || seen.back() != now) {
            seen.push_back(now);
        }
        if (frame == 0) {
            EXPECT_EQ(gBattle.waitForLine, 1);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"box", "none", "line", "none"}));
    EXPECT_EQ(Shown().lineDisplayCount, 0);
}

// A message with a line that is not pending behind it drops the line when the box shows; an event of
// two messages never shows a line.
TEST_F(BattlePlayback, AnEventOfTwoMessagesDropsItsLine) {
    BattleEvent_AddMessageIn(&Shown(), 201);
    BattleEvent_AddMessageIn(&Shown(), 201);
    Shown().lineDisplayCount = 10;
    Frame();
    EXPECT_TRUE(Shows(kElementMessageBox));
    EXPECT_EQ(Shown().lineDisplayCount, 0);
    EXPECT_EQ(Lines(mLog, "item"), (std::vector<std::string>{"item 0 201 one", "item 0 201 one"}));
}

// Hit points count toward the change, amount / frames left each frame, and end on a whole number;
// a change that shakes starts the panel's shake. A maximum of 0 counts as 1 for the frames.
TEST_F(BattlePlayback, HitPointChangesCountDownAndEndWhole) {
    mSetup->sides[1].roster[0].maxHp = 0;
    BattleEvent_SetChangeIn(&Shown(), 1, 2, -3, BATTLE_CHANGE_HP_SHAKE);
    EXPECT_EQ(Shown().changes[1].framesLeft, 270) << "3 x 90 / 1";
    mSetup->sides[1].roster[0].maxHp = 100;
    BattleEvent_SetChangeIn(&Shown(), 1, 2, -7, BATTLE_CHANGE_HP_SHAKE);
    gBattle.shown[1].hp = 50.4f;
    std::vector<float> hps;
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        hps.push_back(gBattle.shown[1].hp);
        if (frame == 2) {
            EXPECT_EQ(Get(kElementPanel, 1).running, kShake);
            EXPECT_EQ(Shown().changes[1].type, BATTLE_CHANGE_HP);
        }
    }
    EXPECT_FLOAT_EQ(hps[0], 50.4f) << "the delay first";
    EXPECT_FLOAT_EQ(hps[1], 50.4f);
    EXPECT_FLOAT_EQ(hps[2], 50.4f - 7.0f / 6.0f);
    EXPECT_EQ(hps[7], 43.0f) << "50.4 - 7, rounded";
    EXPECT_EQ(Shown().changes[1].framesLeft, 0);
    EXPECT_EQ(Shown().changes[1].amount, 0.0f);
}

// A send-out makes the roster member the side's member in play on the screen: its record, the shown
// values from the change, the controller of a shared side, and the panel back in.
TEST_F(BattlePlayback, ASendOutShowsTheNewMember) {
    BattleSide& side = mSetup->sides[1];
    side.controlMode = 2;
    side.splitIndex = 2;
    side.roster[2].hp = 44;
    side.roster[2].level = 9;
    Element_Command(kElementPanel, 1, 0, kSetFlags, ELEMENT_DIMMED);
    BattleEvent_SetChangeIn(&Shown(), 1, 0, 2, BATTLE_CHANGE_SEND_OUT);
    Frame();
    EXPECT_EQ(gBattle.active[1], &side.roster[2]);
    EXPECT_EQ(gBattle.shown[1].hp, 44.0f);
    EXPECT_EQ(gBattle.shown[1].level, 9);
    EXPECT_EQ(gBattle.shown[1].species, side.roster[2].species);
    EXPECT_EQ(gBattle.input[1].secondController, 1);
    EXPECT_EQ(Get(kElementPanel, 1).flags & ELEMENT_DIMMED, 0);
    EXPECT_EQ(Get(kElementPanel, 1).running, kSlideIn);
    EXPECT_EQ(Get(kElementGiveUp, 1).sub, 1) << "the side's elements take the second controller";
    EXPECT_EQ(Lines(mLog, "send out"), std::vector<std::string>{"send out 1 2"});

    // At once: the same switch, no element moves.
    Element_SetUpAll();
    mLog.clear();
    BattleEvent event{};
    BattleEvent_SetChangeIn(&event, 1, -1, 1, BATTLE_CHANGE_SEND_OUT);
    BattleEvent_SetStatusIn(&event, 1, -1, 0x40);
    BattleEvent_AddMessageIn(&event, 201);
    event.hold = -1;
    BattleShown_ApplyAtOnce(&event);
    EXPECT_EQ(gBattle.active[1], &side.roster[1]);
    EXPECT_EQ(gBattle.input[1].secondController, 0);
    EXPECT_EQ(gBattle.shown[1].status, 0x40);
    EXPECT_EQ(event.hold, 0);
    EXPECT_EQ(Lines(mLog, "element"), std::vector<std::string>{});
    EXPECT_EQ(Lines(mLog, "item").size(), 1u);
}

// The set-up centres the give-up question's answers with its gaps, hides every element and, in a
// demonstration without a standard controller 1, shows the demonstration notice.
TEST_F(BattlePlayback, TheSetUpPlacesTheAnswersAndHidesTheScreen) {
    for (BattleElementLayout& row : gBattleElementData.layouts[kElementGiveUp]) {
        row.words[4] = 8;
        row.words[5] = 12;
    }
    gBattleElements[51].type = kElementDemoNotice;
    mTexts[{22, 0}] = "Press a button";
    BattleMsg_Setup(1);
    const ScreenElement& question = Get(kElementGiveUp);
    EXPECT_EQ(question.words[0], 160 - 10) << "no font: the answers have no width";
    EXPECT_EQ(question.words[2], 160 - 10 + 20);
    const ScreenElement& notice = *Element_Get(kElementDemoNotice, 0, 0);
    EXPECT_EQ(notice.flags & (ELEMENT_HIDDEN | ELEMENT_NO_CONTENTS), 0);
    EXPECT_EQ(notice.width, 80);
    EXPECT_NE(Get(kElementPanel).flags & ELEMENT_HIDDEN, 0);

    BattleMsg_Setup(0);
    EXPECT_NE(notice.flags & ELEMENT_HIDDEN, 0) << "no notice outside a demonstration";
}

// The trainer lines of a computer side: the defaults of its class and its bank's own triggers.
class BattleLines : public BattleTest {
  protected:
    BattleLines() {
        PrepareSides();
        mSetup->sides[1].computer = 7;
        mSetup->sides[1].trainerClass = 4;
        mApp.Enh_IsExtraTrainerCode = [](std::int32_t code) { return code == 255 ? 1 : 0; };
        Install();
        InitState();
    }

    static constexpr std::int32_t kBank = BATTLE_TRAINER_GROUP_BASE + 4;

    std::vector<std::string> Entries(std::int32_t side) {
        std::vector<std::string> entries;
        const BattleLineTable& t = gBattle.lines[side];
        for (std::int32_t i = 0; i < t.count; ++i) {
            const BattleLineEntry& e = t.entries[i];
            entries.push_back(std::to_string(e.kind) + "/" + std::to_string(e.mode) + "/" + std::to_string(e.argument) +
                              "/" + std::to_string(e.message));
        }
        return entries;
    }

    // The line the trigger fires into a fresh event, "" for none.
    std::string Try(std::int32_t kind, std::int32_t argument, std::int32_t side = 1) {
        BattleLine_Arm(side, kind);
        BattleEvent event{};
        BattleEvent_TryTrainerLine(&event, side, 4, 50, kind, argument);
        return event.lineDisplayCount != 0 ? std::string(event.lineText) : std::string();
    }
};

TEST_F(BattleLines, AClassGetsItsDefaultsAndItsBanksOwnTriggers) {
    mTexts[{kBank, 21}] = "Zzz <NEMURI 2>";
    mTexts[{kBank, 23}] = "<WAZA 33 1>Take this!";
    BattleLine_Init();
    EXPECT_EQ(Entries(1), (std::vector<std::string>{"1/1/0/12", "2/1/0/13", "3/3/0/14", "4/3/0/15", "5/4/0/16",
                                                     "6/4/0/17", "7/3/0/18", "6/2/1/21", "8/1/33/23"}));
    EXPECT_EQ(gBattle.lines[1].kindsPresent, 0x1FEu);
    EXPECT_EQ(BattleLine_HasKind(1, 8), 1);
    EXPECT_EQ(BattleLine_HasKind(1, 9), 0);
    EXPECT_EQ(Entries(0), std::vector<std::string>{}) << "a human side has none";

    // The extra castle trainer: its own three kinds, the type lines firing on a coin flip.
    mSetup->sides[1].trainerClass = 255;
    BattleLine_Init();
    EXPECT_EQ(Entries(1), (std::vector<std::string>{"3/3/0/14", "4/3/0/15", "5/4/1/16", "5/4/2/16", "5/4/3/16",
                                                     "5/4/4/16", "5/4/5/16", "5/4/6/16"}));
    EXPECT_EQ(gBattle.lines[1].kindsPresent, 0x38u);

    BattleLine_AddDefaults(1);
    EXPECT_EQ(gBattle.lines[1].count, BATTLE_LINE_ENTRIES) << "the table keeps at most 13";
}

// The modes: 1 every time, 2 once, 3 once and then on a coin flip, 4 on a coin flip, 0 never; only an
// armed kind fires, and only once per arming.
TEST_F(BattleLines, TheModesOfALine) {
    for (std::int32_t mode = 0; mode <= 4; ++mode) {
        mTexts[{kBank, 30 + mode}] = "mode " + std::to_string(mode);
        BattleLine_AddEntry(1, 10 + mode, mode, 0, 30 + mode);
    }
    BattleEvent event{};
    BattleEvent_TryTrainerLine(&event, 1, 0, 50, 11, 0);
    EXPECT_EQ(event.lineDisplayCount, 0) << "not armed";
    const auto fired = [this](std::int32_t kind) {
        std::string seen;
        for (int i = 0; i < 8; ++i) {
            seen += Try(kind, 0).empty() ? '-' : 'x';
        }
        return seen;
    };
    Random_SetSeed(1);
    EXPECT_EQ(fired(11), "xxxxxxxx");
    EXPECT_EQ(fired(12), "x-------");
    EXPECT_EQ(fired(10), "--------");
    // The generator's lowest bit alternates: every second flip comes up.
    const std::string first = fired(13);
    EXPECT_EQ(first.substr(0, 1), "x");
    EXPECT_TRUE(first.substr(1) == "-x-x-x-" || first.substr(1) == "x-x-x-x") << first;
    const std::string flips = fired(14);
    EXPECT_TRUE(flips == "-x-x-x-x" || flips == "x-x-x-x-") << flips;

    BattleLine_Arm(1, 11);
    BattleEvent_TryTrainerLine(&event, 1, 3, 50, 11, 0);
    EXPECT_EQ(std::string(event.lineText), "mode 1");
    EXPECT_EQ(event.lineDelay, 3);
    EXPECT_EQ(event.lineSide, 1);
    BattleEvent other{};
    BattleEvent_TryTrainerLine(&other, 1, 3, 50, 11, 0);
    EXPECT_EQ(other.lineDisplayCount, 0) << "disarmed by the line";
}

// A specific argument beats argument 0, then the higher mode; kind 6 with argument 0 matches every
// argument but the weathers 14, 15 and 16.
TEST_F(BattleLines, WhichLineOfAKindFires) {
    mTexts[{kBank, 40}] = "any";
    mTexts[{kBank, 41}] = "three";
    mTexts[{kBank, 42}] = "any, higher mode";
    mTexts[{kBank, 43}] = "weather";
    BattleLine_AddEntry(1, 5, 1, 0, 40);
    BattleLine_AddEntry(1, 5, 1, 3, 41);
    BattleLine_AddEntry(1, 7, 1, 0, 40);
    BattleLine_AddEntry(1, 7, 3, 0, 42);
    BattleLine_AddEntry(1, 6, 1, 0, 40);
    EXPECT_EQ(Try(5, 3), "three");
    EXPECT_EQ(Try(5, 4), "any");
    EXPECT_EQ(Try(7, 2), "any, higher mode");
    EXPECT_EQ(Try(6, 2), "any");
    EXPECT_EQ(Try(6, 15), "") << "argument 0 does not take a weather";
    BattleLine_AddEntry(1, 6, 1, 15, 43);
    EXPECT_EQ(Try(6, 15), "weather");
}

// Lines only for computer sides with lines, not for a side that counts as computer for the trainer
// memory; the port may refuse a line or its event.
TEST_F(BattleLines, WhoSpeaksAndWhatThePortAllows) {
    mTexts[{kBank, 12}] = "Go!";
    BattleLine_AddDefaults(1);
    BattleLine_AddDefaults(0);
    EXPECT_EQ(Try(1, 0), "Go!");
    EXPECT_EQ(Try(1, 0, 0), "") << "a human side";
    mSetup->sides[1].computer = 255;
    EXPECT_EQ(Try(1, 0), "") << "a computer without lines";
    mSetup->sides[1].computer = 7;
    mSetup->sides[1].computerForLines = 1;
    EXPECT_EQ(Try(1, 0), "");
    mSetup->sides[1].computerForLines = 0;

    static std::vector<std::string> asked;
    asked.clear();
    mApp.Enh_MentorLineFitsEvent = [](std::int32_t code, std::int32_t kind, std::int32_t argument, std::int32_t moveType,
                                      std::int32_t type1, std::int32_t type2) {
        asked.push_back(std::to_string(code) + " " + std::to_string(kind) + " " + std::to_string(argument) + " " +
                        std::to_string(moveType) + " " + std::to_string(type1) + " " + std::to_string(type2));
        return 0;
    };
    Install();
    gBattle.battlers[1]->move = 0;
    gBattle.battlers[1]->types[0] = 3;
    gBattle.battlers[1]->types[1] = 9;
    EXPECT_EQ(Try(1, 6), "");
    EXPECT_EQ(asked, std::vector<std::string>{"4 1 6 255 3 9"}) << "a move of no type is 255";
    mApp.Enh_MentorLineFitsEvent = nullptr;
    mApp.Enh_GetMentorLine = [](std::int32_t, std::int32_t, std::int32_t line) { return line == 12 ? 0 : 1; };
    Install();
    EXPECT_EQ(Try(1, 0), "");
}

} // namespace
} // namespace KorvaneTest
