// The party panel's records: cursor moves and their glide, slot changes and their flashes, the
// counts and trio sums, the chain of panels and the gender marks.

#include "UiLibraryFixture.h"

#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Gives each test a freshly initialised panel that listens to controller 1. The tests drive it
// through UiLib calls, and some write its fields directly to set up a state no single call
// produces.
class PartyPanel : public UiLibraryTest {
  protected:
    PartyPanel() {
        Pad_ResetForTests();
        UiLib_InitPartyPanel(mPanel.get(), 1, nullptr);
    }
    // Pad state is global, so a button left pressed by Press would otherwise reach the next test.
    ~PartyPanel() override { Pad_ResetForTests(); }

    // The remaining monster fields stay zero. Identity matters to UiLib_SetPartySlot: a nonzero
    // one lets it recognise the entry it already holds.
    static UiPartySlot Slot(std::uint8_t species, std::uint32_t identity, std::uint8_t level = 10) {
        UiPartySlot slot{};
        slot.monster.species = species;
        slot.monster.level = level;
        slot.identity = identity;
        return slot;
    }
    // Replaces the buttons rather than adding to them, and they stay set until the next Press. A
    // test can therefore call the move several times on one press.
    void Press(std::uint16_t buttons) { PadStatePtrs[1]->repeated = buttons; }
    UiRect CursorRect() const {
        UiRect r{};
        UiLib_GetPartyCursorRect(mPanel.get(), &r);
        return r;
    }

    // make_unique zeroes the panel, and as a member it exists before the constructor body
    // initialises it.
    std::unique_ptr<UiPartyPanel> mPanel = std::make_unique<UiPartyPanel>();
};

TEST_F(PartyPanel, TheCursorMovesARowOrAColumnWithoutWrapping) {
    // The slots form two rows of three, 0 1 2 above 3 4 5. Up and down change the index by 3, left
    // and right by 1, and a move that would leave its row or column is refused.
    const struct {
        std::int32_t from;
        std::uint16_t buttons;
        std::int32_t to;
    } moves[] = {
        {2, PAD_BUTTON_D_RIGHT, 2},
        {3, PAD_BUTTON_D_LEFT, 3},
        {4, PAD_BUTTON_D_UP, 1},
        {1, PAD_BUTTON_D_DOWN, 4},
        {0, PAD_BUTTON_D_UP, 0},
        {5, PAD_BUTTON_D_DOWN, 5},
        {1, PAD_BUTTON_D_RIGHT, 2},
        {5, PAD_BUTTON_D_LEFT, 4},
        // Up before right, down before left, right before left.
        {4, PAD_BUTTON_D_UP | PAD_BUTTON_D_RIGHT, 1},
        {1, PAD_BUTTON_D_DOWN | PAD_BUTTON_D_LEFT, 4},
        {1, PAD_BUTTON_D_RIGHT | PAD_BUTTON_D_LEFT, 2},
        {4, PAD_BUTTON_A, 4},
    };
    for (const auto& m : moves) {
        // Besides placing the cursor, this ends the glide the previous case may have started.
        // Without it the next move would be ignored.
        UiLib_SetCursorWrap6(mPanel.get(), m.from);
        Press(m.buttons);
        const bool moved = m.to != m.from;
        EXPECT_EQ(UiLib_MovePartyCursor(mPanel.get()), moved ? 1 : 0) << m.from << " " << m.buttons;
        EXPECT_EQ(UiLib_GetCursor(mPanel.get()), m.to) << m.from << " " << m.buttons;
        // Holds for both outcomes: an accepted move records where it started, and a refused one
        // leaves the value set above.
        EXPECT_EQ(mPanel->previousCursor, m.from);
        // TakeCues also empties the list, so each case sees only its own sound.
        EXPECT_EQ(TakeCues(), moved ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
    }
    // The last case left the cursor on 4, from where right would lead to 5. Only the change of pad
    // can explain the refusal.
    Press(PAD_BUTTON_D_RIGHT);
    mPanel->pad = 0;
    EXPECT_EQ(UiLib_MovePartyCursor(mPanel.get()), 0) << "another controller's buttons";
}

TEST_F(PartyPanel, TheCursorGlidesForFourFramesAndIgnoresMovesMeanwhile) {
    Press(PAD_BUTTON_D_RIGHT);
    ASSERT_EQ(UiLib_MovePartyCursor(mPanel.get()), 1);
    TakeCues();
    std::vector<std::int16_t> xs;
    std::vector<std::int32_t> gliding;
    for (int frame = 0; frame < 5; ++frame) {
        // Right is still held and the cursor is already on 1, so each attempt would go on to slot
        // 2 if the glide did not block it.
        if (frame < 4) {
            EXPECT_EQ(UiLib_MovePartyCursor(mPanel.get()), 0) << "a move during the glide";
        }
        gliding.push_back(UiLib_UpdatePartyCursor(mPanel.get()));
        xs.push_back(CursorRect().x);
    }
    EXPECT_TRUE(TakeCues().empty());
    EXPECT_EQ(gliding, (std::vector<std::int32_t>{1, 1, 1, 1, 0}));
    // Each frame adds a quarter of 154, which is 38.5, and the fraction is dropped: 50.5 gives 50
    // and 127.5 gives 127. The fourth frame reaches 166 but still reports gliding; the fifth
    // reports the end.
    EXPECT_EQ(xs, (std::vector<std::int16_t>{50, 89, 127, 166, 166})) << "from x 12 to 166";
    const UiRect rest = CursorRect();
    EXPECT_EQ(rest.y, 9);
    EXPECT_EQ(rest.width, 140);
    EXPECT_EQ(rest.height, 57);
    EXPECT_EQ(mPanel->progress, 0.0f);

    // With two retraces per frame each update covers half the way: 9 + 65 / 2 = 41.5, read as 41.
    SetFrame(2, 60);
    Press(PAD_BUTTON_D_DOWN);
    ASSERT_EQ(UiLib_MovePartyCursor(mPanel.get()), 1);
    EXPECT_EQ(UiLib_UpdatePartyCursor(mPanel.get()), 1);
    EXPECT_EQ(CursorRect().y, 41) << "halfway down to 74";
    EXPECT_EQ(UiLib_UpdatePartyCursor(mPanel.get()), 1);
    // The cursor holds the target slot while the glide has yet to report its end.
    EXPECT_EQ(UiLib_GetCursor(mPanel.get()), 4);
    EXPECT_EQ(UiLib_UpdatePartyCursor(mPanel.get()), 0) << "two frames of two retraces";

    // The remainder must come out non-negative: -7 leaves -1 in C++, which becomes 5, while -6
    // leaves 0 and must not become 6.
    const struct { std::int32_t n, slot; } wraps[] = {{-1, 5}, {6, 0}, {13, 1}, {-7, 5}, {-6, 0}};
    for (const auto& w : wraps) {
        UiLib_SetCursorWrap6(mPanel.get(), w.n);
        EXPECT_EQ(UiLib_GetCursor(mPanel.get()), w.slot) << w.n;
        EXPECT_EQ(mPanel->previousCursor, w.slot);
    }
}

TEST_F(PartyPanel, ASlotChangesUnlessItAlreadyHoldsTheSameEntry) {
    const UiPartySlot a = Slot(25, 7);
    EXPECT_EQ(UiLib_SetPartySlot(mPanel.get(), &a, 2, 1), 1);
    EXPECT_EQ(mPanel->slots[2].monster.species, 25);
    EXPECT_EQ(mPanel->flash[2], 1);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{152});

    // Cleared by hand so that a flash restarted by the refused copy would show.
    mPanel->flash[2] = 0;
    EXPECT_EQ(UiLib_SetPartySlot(mPanel.get(), &a, 2, 1), 0) << "the same identity and species";
    EXPECT_EQ(mPanel->flash[2], 0);
    EXPECT_TRUE(TakeCues().empty());
    // Identity alone is not enough for a match: 7 is the same here, but the species differs.
    const UiPartySlot otherSpecies = Slot(26, 7);
    EXPECT_EQ(UiLib_SetPartySlot(mPanel.get(), &otherSpecies, 2, 0), 1);
    EXPECT_TRUE(TakeCues().empty()) << "without sound";
    const UiPartySlot anonymous = Slot(26, 0);
    EXPECT_EQ(UiLib_SetPartySlot(mPanel.get(), &anonymous, 2, 0), 1);
    EXPECT_EQ(UiLib_SetPartySlot(mPanel.get(), &anonymous, 2, 0), 1) << "identity 0 always copies";
    // Index 6 is one past the last slot and is refused.
    EXPECT_EQ(UiLib_SetPartySlot(mPanel.get(), &anonymous, 6, 0), 0);

    // Reset again, so the 1 expected below can only come from the clear.
    mPanel->flash[2] = 0;
    EXPECT_EQ(UiLib_ClearPartySlot(mPanel.get(), 2, 1), 1);
    EXPECT_EQ(mPanel->slots[2].monster.species, 0);
    EXPECT_EQ(mPanel->slots[2].identity, 0u);
    EXPECT_EQ(mPanel->flash[2], 1);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{152});
    EXPECT_EQ(UiLib_ClearPartySlot(mPanel.get(), 2, 1), 0) << "already empty";
    EXPECT_TRUE(TakeCues().empty());
}

TEST_F(PartyPanel, CountsStopAtTheFirstEmptySlotAndTriosNeedThree) {
    UiLib_ClearPartySlots(mPanel.get());
    // The trio is the smallest sum of three levels among the counted slots, not of neighbours: 50
    // + 50 + 30 = 130, and 12 + 11 + 13 = 36. With fewer than three counted, the result is 600,
    // even when filled slots follow the gap.
    const struct {
        std::vector<std::uint8_t> levels; // 0: an empty slot
        std::int32_t count, trio;
    } teams[] = {
        {{50, 50, 55, 30, 0, 0}, 4, 130},
        {{50, 50, 0, 30, 0, 0}, 2, 600},
        {{0, 50, 55, 30, 40, 20}, 0, 600},
        {{90, 12, 40, 11, 13, 99}, 6, 36},
    };
    for (const auto& t : teams) {
        for (std::size_t i = 0; i < 6; ++i) {
            // Level 0 becomes species 0, which is what marks a slot as empty.
            mPanel->slots[i] = Slot(t.levels[i] != 0 ? 1 : 0, 0, t.levels[i]);
        }
        EXPECT_EQ(UiLib_CountActiveSlots(mPanel.get()), t.count);
        EXPECT_EQ(UiLib_IsPartyFull(mPanel.get()), t.count == 6 ? 1 : 0);
        EXPECT_EQ(UiLib_GetMinTrioLevelSum(mPanel.get()), t.trio) << t.count;
    }
    std::memcpy(mPanel->teamName, "TEAM", 5);
    mPanel->teamValue = 12;
    // Differs from both the old first letter and zero, so the check below proves that the reset
    // name takes its first byte from this variable.
    gUiLibEmptyNameByte = 0x50;
    UiLib_ResetPartyPanelTeam(mPanel.get());
    EXPECT_EQ(UiLib_CountActiveSlots(mPanel.get()), 0);
    EXPECT_EQ(mPanel->teamValue, 0);
    EXPECT_EQ(mPanel->teamName[0], 0x50);
}

TEST_F(PartyPanel, AFlashRunsForThirtyTwoFramesAndMarksAreCleared) {
    mPanel->flash[0] = 1;
    mPanel->flash[4] = 200;
    int frames = 0;
    // The result stays 1 while any slot is flashing. Slot 4 gets from 200 to 256 in 7 calls, but
    // slot 0 needs 32, as 1 + 8 * 31 = 249 is still short.
    while (UiLib_AdvanceSlotFlashes(mPanel.get()) == 1) {
        ++frames;
        // Stops the test if a flash never ends.
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 32) << "1 to 256 in steps of 8";
    EXPECT_EQ(mPanel->flash[0], 0);
    EXPECT_EQ(mPanel->flash[4], 0);
    SetFrame(3, 60);
    mPanel->flash[1] = 1;
    UiLib_AdvanceSlotFlashes(mPanel.get());
    // Three retraces advance it by 3 * 8, so 1 becomes 25.
    EXPECT_EQ(mPanel->flash[1], 25);
    UiLib_ClearSlotFlashes(mPanel.get());
    EXPECT_EQ(UiLib_AdvanceSlotFlashes(mPanel.get()), 0);

    for (UiPartySlot& slot : mPanel->slots) {
        slot.monster.flags = 0x07;
    }
    UiLib_ClearSlotMarks(mPanel.get());
    for (const UiPartySlot& slot : mPanel->slots) {
        // Only bit 0x02 is the mark; the neighbouring bits must survive.
        EXPECT_EQ(slot.monster.flags, 0x05);
    }
}

TEST_F(PartyPanel, TheChainIsFollowedForwardToItsEnd) {
    auto b = std::make_unique<UiPartyPanel>();
    auto c = std::make_unique<UiPartyPanel>();
    mPanel->forward = b.get();
    b->forward = c.get();
    c->forward = nullptr;
    EXPECT_EQ(UiLib_ListGetNth(mPanel.get(), 0), mPanel.get());
    // A negative position counts as 0 and gives the starting panel, whereas one past the end gives
    // null.
    EXPECT_EQ(UiLib_ListGetNth(mPanel.get(), -2), mPanel.get());
    EXPECT_EQ(UiLib_ListGetNth(mPanel.get(), 2), c.get());
    EXPECT_EQ(UiLib_ListGetNth(mPanel.get(), 3), nullptr);
}

// The gender texts and the species' names as the application hands them over.
class GenderMarks : public PartyPanel {
  protected:
    GenderMarks() {
        GameApplication app{};
        // Species names are in group 0 at species - 1, so index 28 belongs to species 29 and 31 to
        // species 32. The two marks are in group 13. The map is static because the returned
        // pointer must outlive the call.
        app.Enh_GetMentorText = [](std::int32_t group, std::int32_t index) -> const char* {
            static const std::map<std::pair<std::int32_t, std::int32_t>, std::string> texts = {
                {{13, 29}, "(M)"}, {{13, 30}, "(F)"}, {{0, 28}, "NIDORAN"}, {{0, 31}, "NIDORAN"}};
            const auto found = texts.find({group, index});
            return found != texts.end() ? found->second.c_str() : nullptr;
        };
        Game_InstallApplication(&app);
        // A ratio the attack DV decides, a male-only and a genderless species.
        gSpeciesData[28].genderRatio = 127;
        // The table is indexed by species - 1 too, so this is species 32.
        gSpeciesData[31].genderRatio = 0;
        gSpeciesData[0].genderRatio = 127;
        gSpeciesData[1].genderRatio = 255;
    }
    // Both the application and the species table are global, so they are put back to empty for the
    // tests that follow.
    ~GenderMarks() override {
        Game_InstallApplication(nullptr);
        std::memset(gSpeciesData, 0, sizeof gSpeciesData);
    }
    static MonRecord Named(std::uint8_t species, const char* name, std::uint16_t dv) {
        MonRecord m{};
        m.species = species;
        m.dvWord = dv;
        // strncpy adds no terminator when the name fills the field, so a long enough name is
        // stored without one.
        std::strncpy(reinterpret_cast<char*>(m.nickname), name, sizeof m.nickname);
        return m;
    }
};

TEST_F(GenderMarks, TwoSpeciesShowNoneWhileTheyKeepTheirName) {
    // With ratio 127 the DV word decides: 0xFFFF gives male, 0x0000 female. Species 32 is male
    // even at 0, as its ratio ignores the DVs. The last name only begins with the species' name,
    // so it counts as changed and the mark appears.
    const struct {
        MonRecord monster;
        const char* mark;
    } cases[] = {
        {Named(29, "NIDORAN", 0x0000), ""}, {Named(29, "NIDO", 0x0000), "(F)"},
        {Named(32, "NIDORAN", 0), ""},      {Named(32, "BUCK", 0), "(M)"},
        {Named(1, "ANY", 0xFFFF), "(M)"},   {Named(1, "ANY", 0x0000), "(F)"},
        {Named(2, "NONE", 0xFFFF), ""},     {Named(29, "NIDORANXXXXX", 0xFFFF), "(M)"},
    };
    for (const auto& c : cases) {
        // No mark means an empty string; a null pointer would fail here.
        EXPECT_STREQ(UiLib_GetGenderMark(&c.monster), c.mark) << static_cast<int>(c.monster.species);
    }
}

} // namespace
} // namespace KorvaneTest
