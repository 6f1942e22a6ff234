// Team entry windows drawn over synthetic image and message groups: the C-button arrows of the
// summary panel's move diamond and the registered-team list's title.

#include "../ui_library/UiDrawingFixture.h"
#include "../../GameFixtures.h"

#include "game/core/BattleRules.h"
#include "game/fragments/team_entry/TeamEntry.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class TeamEntryDrawing : public UiDrawingTest {
  protected:
    TeamEntryDrawing() {
        Load([] {
            Image_LoadGroup(51);
            Message_LoadGroup(15);
        });
        Summary_Init(&mPanel, nullptr, nullptr);
        mEntry.monster.species = 5;
        mEntry.monster.level = 30;
        mEntry.monster.moves[0] = 33;
        const UiRect at{100, 100, 117, 40};
        Summary_Show(&mPanel, 0, &mEntry, SUMMARY_KIND_VIEW, nullptr, &at, &at, 146);
        // Open, with move 0's detail shown.
        mPanel.state = SUMMARY_DETAIL;
        mPanel.openProgress = 1.0f;
        mPanel.detailProgress = 12.0f;
        mPanel.selectedMove = 0;
        mList = UiLib_CreateDirtyRects(mArena.Get(), 1, 28);
    }
    // Whether the arrow image is drawn right after a primitive colour of the given grey level.
    bool ArrowDrawnIn(std::int32_t index, std::uint8_t level) {
        const std::vector<DisplayCommand> drawn = Drawn();
        const std::vector<DisplayCommand> load = Load(Image_Get(51, index));
        const DisplayCommand prim{0xFA000000u, static_cast<std::uint64_t>(level) << 24 |
                                                   static_cast<std::uint64_t>(level) << 16 | level << 8 | 0xFFu};
        for (auto at = drawn.begin(); (at = std::search(at, drawn.end(), load.begin(), load.end())) != drawn.end(); ++at) {
            const auto before = std::find(std::make_reverse_iterator(at), drawn.rend(), prim);
            const auto other = std::find_if(std::make_reverse_iterator(at), drawn.rend(), [](const DisplayCommand& c) {
                return (c.w0 >> 24) == 0xFA;
            });
            if (before != drawn.rend() && before == other) {
                return true;
            }
        }
        return false;
    }

    MonSummaryPanel mPanel{};
    UiPartySlot mEntry{};
    TestArena mArena{16 * 1024};
    UiDirtyRectList* mList = nullptr;
};

// The selected move's arrow (C-up: image 6) is tinted grey over half of every 32 frames, never
// left out; the others stay white.
TEST_F(TeamEntryDrawing, TheSelectedMovesArrowBlinksGrey) {
    struct Case {
        float blink;
        std::uint8_t selected;
    };
    for (const Case c : {Case{20.0f, 128}, Case{5.0f, 255}}) {
        SCOPED_TRACE(c.blink);
        mPanel.blink = c.blink;
        Mark();
        Summary_Draw(&mPanel, mList);
        EXPECT_TRUE(ArrowDrawnIn(6, c.selected));
        EXPECT_TRUE(ArrowDrawnIn(5, 255)) << "C-right, not selected";
    }
}

// The list's title is message 15/77 with the rules' name in its string placeholder 20.
TEST_F(TeamEntryDrawing, TheTeamListsTitleNamesTheRules) {
    auto block = std::make_unique<EntryRecord>();
    BattleRules rules{};
    rules.nameIndex = 90; // message 15/90
    block->rules = &rules;
    block->teamSizeClass = 0xFF;
    TeamEntryState& state = gTeamEntryState;
    state = TeamEntryState{};
    state.block = block.get();
    RegisteredTeamList& list = state.teamList;
    TeamList_Init(&list, &state, 0, 0);
    list.state = TEAM_LIST_INPUT;
    list.openProgress = 16.0f;
    TakePrinted();
    TeamList_Draw(&list, mList);
    const std::vector<PrintedText> printed = TakePrinted();
    EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](const PrintedText& p) { return p.text == "Teams One"; }))
        << testing::PrintToString(printed);
    state = TeamEntryState{};
}

} // namespace
} // namespace KorvaneTest
