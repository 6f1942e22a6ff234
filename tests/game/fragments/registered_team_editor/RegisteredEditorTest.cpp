// The registered-team editor over the real save: what a confirmed value does to the creature, the
// digit popup, the kana keyboard's cut and voiced forms, the layout table's byte order, browsing,
// and the compacted save of the ten areas.

#include "../../GameFixtures.h"
#include "../../save/SaveFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/fragments/registered_team_editor/RegisteredEditor.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Drives the registered-team editor by direct calls on one zero-started state over a loaded save,
// with no screen or frame loop in between. Edits go to the member picked by the state's slot and
// member, either straight through the apply calls or through a popup opened from a layout row and
// fed button by button. The save tests fill the ten areas by hand, save, load again and compare
// the areas with the stored slot bytes. The layout rows and the team mode are globals, so the
// fixture puts both back after each test.
class RegisteredEditor : public LoadedSave {
  protected:
    RegisteredEditor() {
        // The fifth number is the base PP, 10. The tables have to be lifted after the move is set,
        // or the editor would not see it.
        mCreatures.Move(1, {0, 40, 0, 255, 10, 0});
        mCreatures.Lift();
        RegisteredEditor_Init(&mEditor);
        Save_SelectTeamMode(0);
    }
    // A row left behind would give the next test neighbours and fields it never set.
    ~RegisteredEditor() override {
        std::memset(gRegisteredEditorRows, 0, sizeof gRegisteredEditorRows);
        Save_SelectTeamMode(0);
    }

    // Asks the editor on every call, so the result follows a change of slot or member.
    MonRecord& Current() { return *RegisteredEditor_Current(&mEditor); }

    // The current member: species 1 at level 20 with full HP.
    void PutMember() {
        // Only experience is given here. The recalculation derives level and stats from it, and
        // full HP can be copied only once maxHp is known.
        Current() = Mon(1, Mon_ExpForLevel(1, 20), "ALPHA");
        Mon_RecalcLevelAndStats(&Current());
        Current().hp = Current().maxHp;
    }

    // The neighbours stay 0, so a test that moves between rows has to set them itself.
    static RegisteredEditorRow Row(std::uint16_t field, std::uint16_t editor, std::uint16_t size) {
        RegisteredEditorRow r{};
        r.field = field;
        r.editor = editor;
        r.size = size;
        r.x = 300;
        r.y = 100;
        return r;
    }

    RegisteredEditorState mEditor{};
};

TEST_F(RegisteredEditor, LevelAndStatEditsRebuildTheCreature) {
    PutMember();
    // The level is stored as experience too: it becomes the amount level 50 starts at, and HP is
    // refilled to the new maximum.
    RegisteredEditor_ApplyNumber(&mEditor, REGISTERED_FIELD_LEVEL, 50);
    EXPECT_EQ(Current().level, 50);
    EXPECT_EQ(Current().experience, Mon_ExpForLevel(1, 50));
    EXPECT_EQ(Current().hp, Current().maxHp);
    EXPECT_EQ(Current().maxHp, Mon_CalcStat(0, 1, Current().statExperience[0], 50, 0xFFFF));

    // A stat takes the stat experience that yields it: never above the wish, and two more points
    // would pass it. The two specials share the fifth stat experience.
    for (const std::int32_t kind : {1, 5}) {
        SCOPED_TRACE(kind);
        // Seven above the stat without any stat experience, so the editor has to find a value
        // above zero that still lies well inside 16 bits. At 65535 the cast of exp + 2 below would
        // wrap to 1.
        const std::uint16_t wish = static_cast<std::uint16_t>(Mon_CalcStat(kind, 1, 0, 50, 0xFFFF) + 7);
        RegisteredEditor_ApplyNumber(&mEditor, REGISTERED_FIELD_MAX_HP + kind, wish);
        // statExperience starts with HP while stats does not, so kind 1 is experience 1 but stat
        // 0. Kinds 4 and 5 meet in experience 4, yet kind 5 keeps a stat of its own at 4.
        const std::uint16_t exp = Current().statExperience[kind == 1 ? 1 : 4];
        // The value found is odd, so exp + 2 is the next candidate. Together with the two checks
        // below this makes it the largest odd value that does not pass the wish.
        EXPECT_EQ(exp % 2, 1);
        const std::uint16_t stat = kind == 1 ? Current().stats[0] : Current().stats[4];
        EXPECT_LE(stat, wish);
        EXPECT_GT(Mon_CalcStat(kind, 1, static_cast<std::uint16_t>(exp + 2), 50, 0xFFFF), wish);
    }
    // Stat experience of every stat at once.
    RegisteredEditor_ApplyNumber(&mEditor, REGISTERED_FIELD_ALL_STAT_EXP, 1000);
    // A value entered directly is stored as it is: 1000 stays even, unlike the odd values derived
    // from a wished stat.
    for (const std::uint16_t e : Current().statExperience) {
        EXPECT_EQ(e, 1000);
    }
    // HP is held under the maximum.
    RegisteredEditor_ApplyNumber(&mEditor, REGISTERED_FIELD_HP, 999);
    EXPECT_EQ(Current().hp, Current().maxHp);
}

TEST_F(RegisteredEditor, PpUpsTakeTheTopBitsAndTheirPpAndAChosenMoveStartsWithout) {
    PutMember();
    // Base PP 10: each PP-up adds a fifth.
    RegisteredEditor_ApplyNumber(&mEditor, REGISTERED_FIELD_PP1, 3);
    // Three PP-ups add 3 * (10 / 5) = 6 to the base 10. The low six bits hold 16 and the top two
    // hold 3, which makes 0xD0.
    EXPECT_EQ(Current().pp[0], 0xC0 | 16);
    // Reading the field gives the number of PP-ups alone, the same number ApplyNumber takes; the
    // text shows the resulting PP as well.
    EXPECT_EQ(RegisteredEditor_ReadField(&mEditor, REGISTERED_FIELD_PP1), 3u);
    char text[32];
    RegisteredEditor_FieldText(&mEditor, REGISTERED_FIELD_PP1, text, sizeof text);
    EXPECT_STREQ(text, "3(16)");
}

TEST_F(RegisteredEditor, TeamSlotNumbersWrapIntoOneToTen) {
    // This is no remainder: 99 goes to slot 0, where (99 - 1) % 10 would give 8. Zero goes the
    // other way, to the last team.
    const struct {
        std::uint32_t value;
        std::int32_t slot;
    } cases[] = {{0, 9}, {1, 0}, {3, 2}, {10, 9}, {11, 0}, {99, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        RegisteredEditor_ApplyNumber(&mEditor, REGISTERED_FIELD_SLOT, c.value);
        EXPECT_EQ(mEditor.slot, c.slot);
    }
}

TEST_F(RegisteredEditor, TheDigitPopupStartsRightmostWrapsInItsBaseAndComposesTheValue) {
    PutMember();
    const RegisteredEditorRow level = Row(REGISTERED_FIELD_LEVEL, REGISTERED_EDIT_DECIMAL, 3);
    ASSERT_EQ(RegisteredEditor_OpenPopup(&mEditor, &level), 1);
    EXPECT_EQ(mEditor.editState, REGISTERED_POPUP);
    // The digits are stored highest first, so level 20 in three places is 0, 2, 0 and index 2 is
    // the ones place.
    EXPECT_EQ(mEditor.popup.cursor, 2);
    EXPECT_EQ(mEditor.popup.digits[0], 0);
    EXPECT_EQ(mEditor.popup.digits[1], 2);
    // 020: the last digit down wraps to 9, the middle one up to 3, right stops at the last.
    for (const std::uint16_t b : {PAD_BUTTON_D_DOWN, PAD_BUTTON_D_LEFT, PAD_BUTTON_D_UP, PAD_BUTTON_D_RIGHT,
                                  PAD_BUTTON_D_RIGHT, PAD_BUTTON_A}) {
        RegisteredEditor_HandlePopup(&mEditor, b, 0);
    }
    EXPECT_EQ(mEditor.editState, REGISTERED_BROWSING);
    // 020 becomes 029, then 039. The wrapped last digit borrows nothing from its neighbour, and
    // the second press to the right leaves the cursor where it is.
    EXPECT_EQ(Current().level, 39);

    const RegisteredEditorRow dv = Row(REGISTERED_FIELD_DV, REGISTERED_EDIT_HEX, 4);
    ASSERT_EQ(RegisteredEditor_OpenPopup(&mEditor, &dv), 1);
    RegisteredEditor_HandlePopup(&mEditor, PAD_BUTTON_D_UP, 0);  // F wraps to 0
    RegisteredEditor_HandlePopup(&mEditor, PAD_BUTTON_B, 0);
    EXPECT_EQ(Current().dvWord, 0xFFFF) << "B drops the change";
    // Opening again reads the creature's word afresh. Had the dropped 0 survived, one more step up
    // would end in 0xFFF1.
    ASSERT_EQ(RegisteredEditor_OpenPopup(&mEditor, &dv), 1);
    RegisteredEditor_HandlePopup(&mEditor, PAD_BUTTON_D_UP, 0);
    RegisteredEditor_HandlePopup(&mEditor, PAD_BUTTON_A, 0);
    // F goes to 0 without a carry, so the three digits before it stay F.
    EXPECT_EQ(Current().dvWord, 0xFFF0);

    // Rows without a value to edit open nothing.
    const RegisteredEditorRow experience = Row(REGISTERED_FIELD_EXPERIENCE, REGISTERED_EDIT_DECIMAL, 5);
    // The two refusals differ: experience has a fitting editor but cannot be edited, while the
    // level can be edited but not as text.
    const RegisteredEditorRow wrongKind = Row(REGISTERED_FIELD_LEVEL, REGISTERED_EDIT_TEXT, 12);
    EXPECT_EQ(RegisteredEditor_OpenPopup(&mEditor, &experience), 0);
    EXPECT_EQ(RegisteredEditor_OpenPopup(&mEditor, &wrongKind), 0);
}

TEST_F(RegisteredEditor, TheKeyboardKeepsSixCharactersAndMakesVoicedForms) {
    RegisteredPopup p{};
    p.size = 12;
    // Eight two-byte characters would need 16 bytes; the text stops at six of them, which fill the
    // 12 bytes.
    for (int i = 0; i < 8; ++i) {
        RegisteredEditor_TypeKey(&p, 0xA4A2, 0);
    }
    EXPECT_EQ(std::strlen(p.text), 12u);
    EXPECT_EQ(p.insertion, 12);
    RegisteredPopup ascii{};
    ascii.size = 12;
    for (int i = 0; i < 8; ++i) {
        RegisteredEditor_TypeKey(&ascii, 0x24, 0);
    }
    // Six one-byte characters take only half of the 12 bytes, so the limit counts characters and
    // not just bytes.
    EXPECT_STREQ(ascii.text, "$$$$$$");

    // L held gives the voiced form, one code up, and R the half-voiced one, two codes up. A key
    // without such a form is typed unchanged, as 0xA4AB is with R.
    const struct {
        std::uint16_t key;
        std::uint16_t held;
        std::uint16_t typed;
    } cases[] = {
        {0xA4AB, PAD_BUTTON_L, 0xA4AC}, {0xA5CF, PAD_BUTTON_L, 0xA5D0}, {0xA4A2, PAD_BUTTON_L, 0xA4A2},
        {0xA4CF, PAD_BUTTON_R, 0xA4D1}, {0xA5D2, PAD_BUTTON_R, 0xA5D4}, {0xA4AB, PAD_BUTTON_R, 0xA4AB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        RegisteredPopup q{};
        q.size = 12;
        RegisteredEditor_TypeKey(&q, c.key, c.held);
        // The high byte comes first. char may be signed, and without the casts a byte such as 0xA4
        // would spread its sign over the upper bits.
        EXPECT_EQ(static_cast<std::uint8_t>(q.text[0]) << 8 | static_cast<std::uint8_t>(q.text[1]), c.typed);
    }
    // The voiced mark changes the character before the cursor when it takes one.
    RegisteredPopup mark{};
    mark.size = 12;
    for (const std::uint16_t key : {0xA4CF, 0x212B, 0xA4A2, 0x212B, 0x212C}) {
        RegisteredEditor_TypeKey(&mark, key, 0);
    }
    // The first mark turns 0xA4CF into 0xA4D0. The other two follow 0xA4A2, which takes neither,
    // and are dropped instead of being typed as characters.
    EXPECT_EQ(std::string(mark.text), "\xA4\xD0\xA4\xA2");
    EXPECT_EQ(RegisteredEditor_TypeKey(&mark, 0x5E, 0), 1);
}

TEST_F(RegisteredEditor, TextPopupEditsAndEmptyTextsTakeTheirDefaults) {
    PutMember();
    const RegisteredEditorRow nickname = Row(REGISTERED_FIELD_NICKNAME, REGISTERED_EDIT_TEXT, 12);
    ASSERT_EQ(RegisteredEditor_OpenPopup(&mEditor, &nickname), 1);
    EXPECT_STREQ(mEditor.popup.text, "ALPHA");
    // The cursor opens before the first character, not after the last. Two steps right put it
    // behind the L, and the deletion takes the character before it.
    EXPECT_EQ(mEditor.popup.insertion, 0);
    // C-right twice, C-left deletes the L, then the end key from Start.
    for (const std::uint16_t b : {PAD_BUTTON_C_RIGHT, PAD_BUTTON_C_RIGHT, PAD_BUTTON_C_LEFT}) {
        RegisteredEditor_HandlePopup(&mEditor, b, 0);
    }
    EXPECT_STREQ(mEditor.popup.text, "APHA");
    // Start changes no text and does not confirm by itself; the A after it presses the end key.
    RegisteredEditor_HandlePopup(&mEditor, PAD_BUTTON_START, 0);
    RegisteredEditor_HandlePopup(&mEditor, PAD_BUTTON_A, 0);
    EXPECT_EQ(mEditor.editState, REGISTERED_BROWSING);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Current().nickname)), "APHA");

    // Emptied with C-up: the species' name.
    ASSERT_EQ(RegisteredEditor_OpenPopup(&mEditor, &nickname), 1);
    RegisteredEditor_HandlePopup(&mEditor, PAD_BUTTON_C_UP, 0);
    RegisteredEditor_HandlePopup(&mEditor, PAD_BUTTON_START, 0);
    RegisteredEditor_HandlePopup(&mEditor, PAD_BUTTON_A, 0);
    // An empty nickname is never stored: confirming it puts the species' name in its place.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Current().nickname)), Species_GetNameOrDefault(1));
}

TEST_F(RegisteredEditor, ABigEndianLayoutIsSwappedOnceAndItsNeighboursKept) {
    RegisteredEditorRow rows[REGISTERED_EDITOR_ROWS] = {};
    // 37 as a little-endian host reads it from big-endian bytes. The other rows are zero and look
    // the same in both orders, so this row alone gives the order away.
    rows[1].field = 0x2500;  // 37
    rows[1].x = 0x4001;
    rows[1].size = 0x0C00;
    rows[1].neighbours[0] = 7;
    EXPECT_EQ(RegisteredEditor_FixRowOrder(rows), 1);
    EXPECT_EQ(rows[1].field, 37);
    EXPECT_EQ(rows[1].x, 0x0140);
    EXPECT_EQ(rows[1].size, 12);
    // The neighbours are single bytes and have no order to fix.
    EXPECT_EQ(rows[1].neighbours[0], 7);
    // In host order already, a field kind of 37 is not a sign of the other order.
    EXPECT_EQ(RegisteredEditor_FixRowOrder(rows), 0);
    // A second swap would bring 0x2500 back, so calling the function again has to be harmless.
    EXPECT_EQ(rows[1].field, 37);
}

TEST_F(RegisteredEditor, BrowsingFollowsTheNeighboursAndBLeadsToTheSaveRow) {
    gRegisteredEditorRows[0] = Row(REGISTERED_FIELD_LEAVE, REGISTERED_EDIT_DECIMAL, 0);
    gRegisteredEditorRows[0].neighbours[1] = 5;
    gRegisteredEditorRows[5] = Row(REGISTERED_FIELD_EXPERIENCE, REGISTERED_EDIT_DECIMAL, 5);
    RegisteredEditor_HandleBrowse(&mEditor, PAD_BUTTON_D_DOWN | PAD_BUTTON_D_LEFT);
    EXPECT_EQ(mEditor.row, 0) << "two directions move nothing";
    RegisteredEditor_HandleBrowse(&mEditor, PAD_BUTTON_D_DOWN);
    EXPECT_EQ(mEditor.row, 5);
    RegisteredEditor_HandleBrowse(&mEditor, PAD_BUTTON_A);
    EXPECT_EQ(mEditor.editState, REGISTERED_BROWSING) << "a row without an edit";
    RegisteredEditor_HandleBrowse(&mEditor, PAD_BUTTON_C_UP);
    // C-up steps back from member 0, and the wrap brings the selection round to the last of the
    // six. The member is an array index, so the wrap belongs before its next use.
    RegisteredEditor_WrapSelection(&mEditor);
    EXPECT_EQ(mEditor.member, 5);
    RegisteredEditor_HandleBrowse(&mEditor, PAD_BUTTON_B);
    // Row 2 is as blank here as rows 1 and 3, so B jumps to a fixed row number and does not search
    // for the field.
    EXPECT_EQ(mEditor.row, 2);
    mEditor.row = 0;
    RegisteredEditor_HandleBrowse(&mEditor, PAD_BUTTON_A);
    EXPECT_EQ(mEditor.editState, REGISTERED_LEAVING);
}

TEST_F(RegisteredEditor, TheSpeciesListOpensAroundTheCreatureAndNoneEmptiesIt) {
    // Species 2 comes first and species 1 second, so a position cannot be mistaken for a species
    // number. Both orders get the same list, and the tables are lifted again because the
    // constructor's lift came before them.
    mCreatures.ListOrder(0, 1, {2, 1});
    mCreatures.ListOrder(1, 1, {2, 1});
    mCreatures.Lift();
    PutMember();
    const RegisteredEditorRow species = Row(REGISTERED_FIELD_SPECIES, REGISTERED_EDIT_LIST, 10);
    ASSERT_EQ(RegisteredEditor_OpenPopup(&mEditor, &species), 1);
    const std::int32_t start = ListOrder_GetSpeciesPosition(1);
    ASSERT_EQ(start, 2);
    EXPECT_EQ(mEditor.popup.selection, start);
    // The window opens five positions above the selection but not before the list's start: 2 - 5
    // is held at 0.
    EXPECT_EQ(mEditor.popup.top, std::max(start - 5, 0));
    // Pages down stop at the last position with the window's top at last - 9.
    for (int i = 0; i < 30; ++i) {
        RegisteredEditor_HandlePopup(&mEditor, PAD_BUTTON_D_RIGHT, 0);
    }
    // Thirty pages are more than the list has, so both values show the stop: ten positions are
    // visible, 244 to 253.
    EXPECT_EQ(mEditor.popup.selection, 253);
    EXPECT_EQ(mEditor.popup.top, 244);
    RegisteredEditor_HandlePopup(&mEditor, PAD_BUTTON_B, 0);
    // Position 0 is the "None" entry. It is applied directly, as B has just closed the popup
    // without taking position 253.
    RegisteredEditor_ApplyListPosition(&mEditor, REGISTERED_FIELD_SPECIES, 0);
    EXPECT_EQ(Current().species, 0);
}

class RegisteredEditorSave : public RegisteredEditor {
  protected:
    // Area a holds n members of species 1.
    void Fill(std::int32_t area, std::int32_t n, const char* name) {
        // Each member is one level above the one before, from level 10 up.
        for (std::int32_t j = 0; j < n; ++j) {
            MonRecord& m = mEditor.areas[area].members[j];
            m = Mon(1, Mon_ExpForLevel(1, 10 + j), "BETA");
            Mon_RecalcLevelAndStats(&m);
        }
        std::strncpy(mEditor.areas[area].name, name, sizeof mEditor.areas[area].name);
        // The value names the area a team came from, so it can still be recognised after it has
        // moved to another slot.
        mEditor.areas[area].value = static_cast<std::uint16_t>(100 + area);
    }
    std::int32_t StoredMembers(std::int32_t slot) {
        std::uint8_t bytes[SAVE_TEAM_SLOT_SIZE] = {};
        Save_ReadTeamSlot(bytes, slot);
        std::int32_t n = 0;
        for (std::int32_t j = 0; j < 6; ++j) {
            // A stored slot is 16 bytes followed by six entries of 60. An entry's first byte is
            // its species, and zero means no member.
            n += bytes[16 + 60 * j] != 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(RegisteredEditorSave, EmptyTeamsAreDroppedShortOnesByTheFullTeamFlagAndTheRestFreed) {
    // Area 1 is empty and is dropped both times. With the flag areas 0 and 4 end up in slots 0 and
    // 1; without it areas 0, 2, 3 and 4 fill slots 0 to 3.
    for (const std::int32_t fullTeam : {1, 0}) {
        SCOPED_TRACE(fullTeam);
        mEditor.fullTeam[0] = fullTeam;
        // The first round's load left LAST in area 1, which this test does not fill. Uncleared, it
        // would be saved as an extra team in the second round.
        std::memset(mEditor.areas, 0, sizeof mEditor.areas);
        Fill(0, 6, "FIRST");
        Fill(2, 5, "SHORT");
        Fill(3, 6, "");
        mEditor.areas[3].members[2].species = 0;  // "None": this member goes
        Fill(4, 6, "LAST");
        const int writes = mFlash.fileWrites;
        RegisteredEditor_SaveTeams(&mEditor);
        EXPECT_GT(mFlash.fileWrites, writes);

        RegisteredEditor_LoadTeams(&mEditor);
        std::int32_t slot = 0;
        EXPECT_STREQ(mEditor.areas[slot].name, "FIRST");
        EXPECT_EQ(mEditor.areas[slot++].value, 100);
        if (fullTeam == 0) {
            EXPECT_EQ(StoredMembers(slot), 5);
            EXPECT_STREQ(mEditor.areas[slot++].name, "SHORT");
        }
        // A team of five left by "None" counts as short too.
        if (fullTeam == 0) {
            EXPECT_EQ(StoredMembers(slot), 5);
            // Members 3 to 5 move down by one over the gap, so the empty place is now the last.
            EXPECT_EQ(mEditor.areas[slot].members[2].species, 1) << "the members close up";
            ++slot;
        }
        EXPECT_STREQ(mEditor.areas[slot].name, "LAST");
        EXPECT_EQ(mEditor.areas[slot++].value, 104);
        for (; slot < REGISTERED_EDITOR_TEAMS; ++slot) {
            EXPECT_EQ(Save_IsRecordUsed(SAVE_KIND_TEAM, slot), 0) << slot;
            // A free slot loads with 0xFFFF as its value, not with the 0 the areas were cleared
            // to.
            EXPECT_EQ(mEditor.areas[slot].value, 0xFFFF);
        }
    }
}

TEST_F(RegisteredEditorSave, AMemberOutOfRangeIsKeptAsItWasUntilACreatureIsPutThere) {
    mCreatures.ListOrder(0, 1, {2, 1});
    mCreatures.ListOrder(1, 1, {2, 1});
    mCreatures.Lift();
    // With the flag set, a member counted as missing would leave a team of five, and the whole
    // team would be dropped.
    mEditor.fullTeam[0] = 1;
    std::memset(mEditor.areas, 0, sizeof mEditor.areas);
    Fill(0, 6, "KEPT");
    mEditor.areas[0].members[3].heldItem = 254;  // beyond what the game shows or battles with
    RegisteredEditor_SaveTeams(&mEditor);
    std::uint8_t stored[SAVE_TEAM_SLOT_SIZE] = {};
    Save_ReadTeamSlot(stored, 0);
    // Copies the 60 bytes of entry 3, offsets 196 to 255, so that the stored form is compared and
    // not the creature shown.
    const auto member3 = [](const std::uint8_t* slot) {
        return std::vector<std::uint8_t>(slot + 16 + 60 * 3, slot + 16 + 60 * 4);
    };

    // Loaded it shows empty; saved unedited, the full team and the member's entry stay.
    RegisteredEditor_LoadTeams(&mEditor);
    EXPECT_EQ(mEditor.areas[0].members[3].species, 0);
    // The area holds only five visible creatures at this point; the sixth has to come from the
    // entry kept at loading.
    RegisteredEditor_SaveTeams(&mEditor);
    RegisteredEditor_LoadTeams(&mEditor);
    std::uint8_t again[SAVE_TEAM_SLOT_SIZE] = {};
    Save_ReadTeamSlot(again, 0);
    EXPECT_EQ(StoredMembers(0), 6);
    EXPECT_STREQ(mEditor.areas[0].name, "KEPT");
    EXPECT_EQ(member3(again), member3(stored));

    // A creature put in its place replaces it.
    mEditor.slot = 0;
    mEditor.member = 3;
    // The species goes in before the level, since the experience for a level depends on the
    // species.
    RegisteredEditor_ApplyListPosition(&mEditor, REGISTERED_FIELD_SPECIES, ListOrder_GetSpeciesPosition(1));
    RegisteredEditor_ApplyNumber(&mEditor, REGISTERED_FIELD_LEVEL, 20);
    RegisteredEditor_SaveTeams(&mEditor);
    RegisteredEditor_LoadTeams(&mEditor);
    EXPECT_EQ(mEditor.areas[0].members[3].species, 1);
    EXPECT_EQ(mEditor.areas[0].members[3].level, 20);
    // The mark is held per area and member, and is gone once a creature has taken the place.
    EXPECT_EQ(mEditor.kept[0][3], 0);
}

// The digit popup's cursor bar is a fill of the tools' fill word, two pixels that differ.
TEST(RegisteredEditorDrawing, ThePopupsBarFillsWithTheToolsFillWord) {
    FrameList frame;
    RegisteredEditorState s{};
    // A zeroed state has null name pointers; empty strings give the drawing something to read.
    for (const char*& name : s.modeNames) {
        name = "";
    }
    s.editState = REGISTERED_POPUP;
    s.popup.editor = REGISTERED_EDIT_DECIMAL;
    s.popup.field = REGISTERED_FIELD_LEVEL;
    s.popup.size = 3;
    s.popup.cursor = 1;
    s.popup.x = 300;
    s.popup.y = 100;
    // Taken before drawing, so that only the commands the editor adds are looked through.
    DisplayCommand* mark = gDlCursor;
    RegisteredEditor_Draw(&s);
    std::vector<std::uint32_t> fills;
    for (const DisplayCommand& c : frame.Since(mark)) {
        if (c.w0 == 0xF7000000u) {
            fills.push_back(c.w1);
        }
    }
    // The halves 0xFFC7 and 0xFFC1 differ, so a word made by doubling one pixel would fail. The
    // list also has to hold this one fill word and no other.
    EXPECT_EQ(fills, std::vector<std::uint32_t>{0xFFC7FFC1u});
}

} // namespace
} // namespace KorvaneTest
