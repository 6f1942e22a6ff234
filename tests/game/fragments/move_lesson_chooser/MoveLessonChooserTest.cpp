// The move lesson's chooser: the candidate moves of a creature by its level-up list, the menus'
// callbacks with the states and cues they give and the answer they store, and the set-up over the
// game's Cartlink code with a synthetic cartridge.

#include "../../cartlink/CartlinkFixture.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/fragments/move_lesson_chooser/MoveLessonChooser.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/PlayerNotices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t> sCues;

class Chooser : public CartlinkGameTest {
  protected:
    Chooser() {
        MoveLessonChooser_ResetForTests();
        sCues.clear();
        Sound_SetCueListenerForTests([](std::int32_t cue) { sCues.push_back(cue); });
    }
    ~Chooser() override {
        Sound_SetCueListenerForTests(nullptr);
        for (const std::int32_t species : mSpecies) {
            gSpeciesLines[species].levelUpMoves = nullptr;
        }
        std::memset(gMachineMovesGen2, 0, sizeof gMachineMovesGen2);
        MoveLessonChooser_ResetForTests();
    }

    // The species' level-up list: (level, move, edition bits) triples, the end added.
    void LevelUp(std::int32_t species, std::vector<std::uint8_t> triples) {
        triples.insert(triples.end(), {0, 0, 0});
        mLists.push_back(std::move(triples));
        gSpeciesLines[species].levelUpMoves = mLists.back().data();
        mSpecies.push_back(species);
    }

    static MonRecord Monster(std::uint8_t species, std::uint8_t level, std::vector<std::uint8_t> moves) {
        MonRecord m{};
        m.species = species;
        m.level = level;
        for (std::size_t i = 0; i < moves.size() && i < 4; ++i) {
            m.moves[i] = moves[i];
        }
        return m;
    }

    static std::vector<std::uint8_t> List(const MonRecord& m, std::int32_t gameId) {
        std::uint8_t list[MOVE_LESSON_CANDIDATES];
        std::memset(list, 0xEE, sizeof list);
        const std::int32_t n = MoveLessonChooser_ListMoves(list, &m, gameId);
        for (std::int32_t i = n; i < MOVE_LESSON_CANDIDATES; ++i) {
            EXPECT_EQ(list[i], 0) << "zero after the candidates, at " << i;
        }
        return {list, list + n};
    }

    std::vector<std::vector<std::uint8_t>> mLists;
    std::vector<std::int32_t> mSpecies;
};

// More learnable moves than the list holds: the first 14 found in the list's order, then by level
// with equal levels in the order found; a move listed at two levels once, at the first level
// found; moves of another edition, above the level or known left out.
TEST_F(Chooser, TheCandidatesAreTheFirstFourteenLearnableMovesSortedByLevel) {
    std::vector<std::uint8_t> triples = {1, 1, 0x04, 1, 2, 0x04, 5, 3, 0x04, 3, 4, 0x04, 4, 5, 0x04,
                                         2, 5, 0x04, 9, 6, 0x01, 8, 8, 0x04};
    for (std::uint8_t move = 20; move < 36; ++move) {
        triples.insert(triples.end(), {10, move, 0x04});
    }
    triples.insert(triples.end(), {60, 7, 0x04});
    LevelUp(10, triples);
    EXPECT_EQ(List(Monster(10, 50, {8}), 5),
              (std::vector<std::uint8_t>{1, 2, 4, 5, 3, 20, 21, 22, 23, 24, 25, 26, 27, 28}));
    // The first edition's bit only.
    EXPECT_EQ(List(Monster(10, 50, {8}), 1), std::vector<std::uint8_t>{6});
}

TEST_F(Chooser, ACreatureThatKnowsEverythingOrHasNoListHasNoCandidates) {
    LevelUp(10, {1, 1, 0x04, 5, 2, 0x04});
    const struct {
        MonRecord monster;
        std::int32_t gameId;
    } cases[] = {
        {Monster(10, 50, {2, 1}), 5},
        {Monster(10, 50, {}), 0},
        {Monster(11, 50, {}), 5},
        {Monster(0, 50, {}), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.monster.species) + " in game " + std::to_string(c.gameId));
        EXPECT_TRUE(List(c.monster, c.gameId).empty());
    }
}

// Each callback's answer to a value: the state it asks for, the cue, and the answer bytes.
TEST_F(Chooser, TheCallbacksAskForTheirStatesWithTheirCues) {
    using Callback = void (*)(WidgetScreen*, std::int32_t);
    constexpr std::int32_t kUnchanged = -1;
    const auto fullSlots = [](MoveLessonChooserScreen&) {};
    const struct Case {
        const char* name;
        Callback callback;
        std::int32_t value;
        std::function<void(MoveLessonChooserScreen&)> arrange;
        std::int32_t state;
        std::int32_t cue;
    } cases[] = {
        {"team cancelled", MoveLessonChooser_OnTeamPick, -1, fullSlots, 10, 3},
        {"empty entry", MoveLessonChooser_OnTeamPick, 3, fullSlots, kUnchanged, 5},
        {"not from a cartridge", MoveLessonChooser_OnTeamPick, 2, fullSlots, 4, 5},
        {"slot flag 18", MoveLessonChooser_OnTeamPick, 1, [](MoveLessonChooserScreen& c) { c.slotFlag18 = 1; }, 3, 5},
        {"nothing to learn", MoveLessonChooser_OnTeamPick, 1,
         [](MoveLessonChooserScreen& c) { std::memset(c.candidates, 0, sizeof c.candidates); }, 2, 5},
        {"team picked", MoveLessonChooser_OnTeamPick, 1, fullSlots, 5, 144},
        {"moves cancelled", MoveLessonChooser_OnMovePick, -1, fullSlots, 1, 3},
        {"move for a full creature", MoveLessonChooser_OnMovePick, 2, fullSlots, 6, 144},
        {"move for a free slot", MoveLessonChooser_OnMovePick, 2,
         [](MoveLessonChooserScreen& c) { c.allSlotsTaken = 0; }, 9, 144},
        {"empty move position", MoveLessonChooser_OnMovePick, 3, fullSlots, kUnchanged, 5},
        {"forget cancelled", MoveLessonChooser_OnForgetPick, -1, fullSlots, 5, 3},
        {"machine move above 50", MoveLessonChooser_OnForgetPick, 2, fullSlots, 7, 5},
        {"first-generation machine numbers", MoveLessonChooser_OnForgetPick, 2,
         [](MoveLessonChooserScreen& c) { c.head.gameId = 2; }, 8, 2},
        {"move forgotten", MoveLessonChooser_OnForgetPick, 1, fullSlots, 8, 2},
        {"empty slot", MoveLessonChooser_OnForgetPick, 4,
         [](MoveLessonChooserScreen& c) { c.head.team[0].moves[3] = 0; }, kUnchanged, 5},
        {"notice", MoveLessonChooser_OnNotice, 1, fullSlots, 1, 3},
        {"machine notice", MoveLessonChooser_OnMachineNotice, -1, fullSlots, 6, 3},
        {"replace: no", MoveLessonChooser_OnConfirmReplace, 2, fullSlots, 6, 3},
        {"learn: no", MoveLessonChooser_OnConfirmLearn, -1, fullSlots, 5, 3},
        {"quit: yes", MoveLessonChooser_OnQuit, 1, fullSlots, 0, 20},
        {"quit: no", MoveLessonChooser_OnQuit, 2, fullSlots, 1, 3},
        {"nothing happened", MoveLessonChooser_OnConfirmLearn, 0, fullSlots, kUnchanged, -1},
    };
    std::uint8_t buffer[MOVE_LESSON_BUFFER_BYTES] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveLessonChooserScreen& s = gMoveLessonChooser;
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        s.buffer = buffer;
        buffer[MOVE_LESSON_ANSWER_ENTRY] = MOVE_LESSON_NONE;
        s.head.team[0] = Monster(10, 40, {8, 9, 10, 11});
        s.head.team[1] = Monster(11, 40, {1});
        s.eligible[0] = 0;
        s.eligible[1] = MOVE_LESSON_NONE;
        s.head.gameId = 5;
        s.teamCursor = s.listCursor = 1;
        s.candidates[0] = 1;
        s.candidates[1] = 2;
        s.allSlotsTaken = 1;
        s.screen.requested = 99;
        gMachineMovesGen2[50] = 9;
        c.arrange(s);
        sCues.clear();
        c.callback(&s.screen, c.value);
        EXPECT_EQ(s.screen.requested, c.state == kUnchanged ? 99 : c.state);
        EXPECT_EQ(sCues, c.cue < 0 ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{c.cue});
        EXPECT_EQ(buffer[MOVE_LESSON_ANSWER_ENTRY], MOVE_LESSON_NONE) << "no answer";
    }
}

// Yes stores the chosen entry's index in the buffer, the slot (the forget cursor's, or 255 for a
// free slot) and the move under the move-list cursor.
TEST_F(Chooser, YesStoresTheAnswerBytes) {
    const struct {
        void (*callback)(WidgetScreen*, std::int32_t);
        std::uint8_t slot;
    } cases[] = {{MoveLessonChooser_OnConfirmReplace, 2}, {MoveLessonChooser_OnConfirmLearn, MOVE_LESSON_NONE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.slot});
        std::uint8_t buffer[MOVE_LESSON_BUFFER_BYTES] = {};
        MoveLessonChooserScreen& s = gMoveLessonChooser;
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        s.buffer = buffer;
        s.head.team[3] = Monster(10, 40, {8, 9, 10, 11});
        s.eligible[3] = 3;
        s.teamCursor = 4;
        s.moveCursor = 2;
        s.forgetCursor = 3;
        s.candidates[0] = 21;
        s.candidates[1] = 22;
        sCues.clear();
        c.callback(&s.screen, 1);
        EXPECT_EQ(s.screen.requested, 0);
        EXPECT_EQ(sCues, std::vector<std::int32_t>{17});
        EXPECT_EQ(buffer[MOVE_LESSON_ANSWER_ENTRY], 3);
        EXPECT_EQ(buffer[MOVE_LESSON_ANSWER_SLOT], c.slot);
        EXPECT_EQ(buffer[MOVE_LESSON_ANSWER_MOVE], 22);
    }
}

// The leading entries are copied; those from a cartridge in a ready port are eligible and their
// port required, with the cartridge's game id; a cartridge entry whose port is not ready fails it.
TEST_F(Chooser, TheSetUpMarksTheCartridgeEntriesAndFailsOnAPortThatIsNotReady) {
    HandheldSave save(HandheldGeneration::Second);
    save.Seal();
    Plug(1, save);
    Scan();
    std::uint8_t buffer[MOVE_LESSON_BUFFER_BYTES] = {};
    const auto entry = [&](int i, std::uint8_t species, std::uint8_t portPlusOne) {
        buffer[i * MOVE_LESSON_TEAM_ENTRY_BYTES] = species;
        buffer[i * MOVE_LESSON_TEAM_ENTRY_BYTES + MOVE_LESSON_ENTRY_PORT] = portPlusOne;
    };
    entry(0, 10, 0);
    entry(1, 11, 2);
    entry(3, 12, 2);
    MoveLessonChooserScreen& s = gMoveLessonChooser;
    ASSERT_EQ(MoveLessonChooser_Setup(&s, buffer), 1);
    EXPECT_EQ(s.head.team[0].species, 10);
    EXPECT_EQ(s.head.team[1].species, 11);
    EXPECT_EQ(s.head.team[3].species, 0) << "only the leading entries";
    EXPECT_EQ(std::vector<std::uint8_t>(s.eligible, s.eligible + 6),
              (std::vector<std::uint8_t>{255, 1, 255, 255, 255, 255}));
    EXPECT_EQ(s.head.gameId, Cartlink_GetGameId(1));
    EXPECT_GE(s.head.gameId, 5);
    EXPECT_EQ(Cartlink_GetRequiredMask() & 0x2, 0x2);

    entry(2, 13, 3); // port 2 has no cartridge
    EXPECT_EQ(MoveLessonChooser_Setup(&s, buffer), 0);
}

// A chooser that cannot run answers nothing and shows no screen: without its widget table, or
// with a cartridge entry whose port is not ready.
TEST_F(Chooser, AChooserThatCannotRunAnswersNothing) {
    Widget widget{};
    for (const bool widgets : {false, true}) {
        SCOPED_TRACE(widgets);
        gMoveLessonChooserWidgets[0] = widgets ? &widget : nullptr;
        std::uint8_t buffer[MOVE_LESSON_BUFFER_BYTES] = {};
        buffer[0] = 10;
        buffer[MOVE_LESSON_ENTRY_PORT] = 1;
        buffer[MOVE_LESSON_ANSWER_ENTRY] = 0;
        Port::ResetNoticesForTests();
        testing::internal::CaptureStderr();
        EXPECT_EQ(MoveLessonChooser_Main(0, buffer), 0u);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(buffer[MOVE_LESSON_ANSWER_ENTRY], MOVE_LESSON_NONE);
        EXPECT_EQ(said.find("widget table is missing") != std::string::npos, !widgets);
        const std::vector<std::string> notices = Port::TakeNotices();
        EXPECT_EQ(notices.size(), widgets ? 0u : 1u) << "a missing table is told in the window";
        if (!notices.empty()) {
            EXPECT_NE(notices[0].find("no tables of the move lesson's chooser,\nso no move can be taught"),
                      std::string::npos);
        }
    }
}

} // namespace
} // namespace KorvaneTest
