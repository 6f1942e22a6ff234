// The grid of monster cards without a window: which slots show cards, "+ Add" and outlines, what a
// card's dialog may do to the list, the extra column, and the form a list's cards read.

#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_editor/MonLookups.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KorvaneTest::EditorHeadlessHost;
using json = velodra_save::Document;
using Port::SaveEditor;
using MonForm = SaveEditor::Impl::MonForm;
namespace zantrel = velodra_save::zantrel;

json Mons(int count) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"species", std::string(zantrel::SpeciesNames[static_cast<std::size_t>(i + 1)])},
                        {"level", 10 + i},
                        {"nickname", "N" + std::to_string(i)}});
    }
    return list;
}

// A page with one list in its document, drawn through BoxCells; its edits count.
struct ListPage {
    SaveEditor editor;
    SaveEditor::Impl& state = editor.State();
    EditorHeadlessHost host{editor};
    json document;
    int slots = 6;
    bool allowEmpty = false;
    int edits = 0;
    SaveEditor::Impl::MonCtx ctx;
    SaveEditor::Impl::CellExtra extra;

    explicit ListPage(json list) : document({{"list", std::move(list)}}) {
        Port::SetCurrentGeneration(1);
        state.mPageHookForTests = [this] {
            state.BoxCells(
                "box", document["list"], slots, ctx, allowEmpty,
                [this](const SaveEditor::Impl::ListEdit& op) {
                    op(document["list"]);
                    ++edits;
                },
                extra, 150.0f);
            ImGui::SameLine();
            ImGui::Button("end", ImVec2(10.0f, 10.0f));
            state.FocusHook();
        };
        host.Watched = {"card", "+ Add", "end"};
        host.Frame();
    }
    std::size_t Cards() const { return host.Items.count("card") ? host.Items.at("card").size() : 0; }
};

TEST(BoxCells, CardsFillTheSlotsThenAddThenOutlines) {
    const struct {
        int entries;
        std::size_t cards;
        bool add;
    } cases[] = {{4, 4, true}, {0, 0, true}, {6, 6, false}, {7, 6, false}};
    for (const auto& c : cases) {
        ListPage page(Mons(c.entries));
        EXPECT_EQ(page.Cards(), c.cards) << c.entries;
        EXPECT_EQ(page.host.Has("+ Add"), c.add) << c.entries;
        if (c.add && c.entries > 0) {
            // "+ Add" follows the last card on its row.
            const ImRect last = page.host.RectOf("card", c.cards - 1);
            const ImRect add = page.host.RectOf("+ Add");
            EXPECT_EQ(add.Min.y, last.Min.y);
            EXPECT_GT(add.Min.x, last.Max.x);
        }
    }
    // A null list is an empty one.
    ListPage none(nullptr);
    EXPECT_EQ(none.Cards(), 0u);
    EXPECT_TRUE(none.host.Has("+ Add"));
}

TEST(BoxCells, ACardOpensTheDialogWhoseResultGoesThroughTheEdit) {
    ListPage page(Mons(2));
    page.ctx.caption = "Box 3";
    page.ctx.level = 33;
    page.host.Click("card", 1);
    ASSERT_TRUE(page.state.mMonDialog);
    const SaveEditor::Impl::MonCtx& opened = page.state.mMonDialog->ctx;
    EXPECT_EQ(opened.caption, "Box 3");
    EXPECT_EQ(opened.mon, page.document["list"][1]);
    ASSERT_TRUE(opened.onSave);
    ASSERT_TRUE(opened.onDelete);
    EXPECT_EQ(page.edits, 0);

    opened.onSave({{"species", "CHANGED"}});
    EXPECT_EQ(page.document["list"][1], (json{{"species", "CHANGED"}}));
    EXPECT_EQ(page.document["list"][0], Mons(1)[0]);
    page.state.mMonDialog->ctx.onDelete();
    EXPECT_EQ(page.document["list"], Mons(1));
    EXPECT_EQ(page.edits, 2);

    // The last monster of a list that must keep one cannot be removed; with allowEmpty it can.
    page.state.mMonDialog.reset();
    page.host.Click("card");
    ASSERT_TRUE(page.state.mMonDialog);
    EXPECT_FALSE(page.state.mMonDialog->ctx.onDelete);
    page.state.mMonDialog.reset();
    page.allowEmpty = true;
    page.host.Click("card");
    ASSERT_TRUE(page.state.mMonDialog && page.state.mMonDialog->ctx.onDelete);
    page.state.mMonDialog->ctx.onDelete();
    EXPECT_EQ(page.document["list"], json::array());
}

TEST(BoxCells, AddOpensANewMonsterAndAppends) {
    ListPage page(Mons(1));
    page.ctx.level = 33;
    page.ctx.otName = "ROWAN";
    page.ctx.otId = 4321;
    const int resets = page.host.FocusResets;
    page.host.PadConfirm("+ Add");
    ASSERT_TRUE(page.state.mMonDialog);
    const SaveEditor::Impl::MonDialogState& s = *page.state.mMonDialog;
    EXPECT_TRUE(s.ctx.mon.is_null());
    EXPECT_FALSE(s.ctx.onDelete);
    EXPECT_EQ(s.level, 33);
    EXPECT_EQ(s.otName, "ROWAN");
    EXPECT_EQ(s.otId, 4321);
    EXPECT_TRUE(s.species.empty());
    EXPECT_TRUE(s.preview.is_null());
    EXPECT_EQ(page.host.FocusResets, resets + 1);
    s.ctx.onSave({{"species", "NEW"}});
    EXPECT_EQ(page.document["list"].size(), 2u);
    EXPECT_EQ(page.document["list"][1], (json{{"species", "NEW"}}));

    // A list that is not there yet is made by the first monster added to it.
    ListPage none(nullptr);
    none.host.Click("+ Add");
    ASSERT_TRUE(none.state.mMonDialog);
    none.state.mMonDialog->ctx.onSave({{"species", "NEW"}});
    EXPECT_EQ(none.document["list"], json::array({{{"species", "NEW"}}}));
}

TEST(BoxCells, TheExtraColumnKeepsFreeSlotsInLineAndCanStopTheGrid) {
    ListPage page(Mons(2));
    std::vector<int> seen;
    page.extra = [&](int index, const json& entry) {
        seen.push_back(index);
        EXPECT_EQ(entry, page.document["list"][static_cast<std::size_t>(index)]);
        ImGui::Button("x", ImVec2(30.0f, 20.0f));
        return false;
    };
    page.host.Frame();
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    // Two cards, "+ Add" and three outlines, each as wide as a card with its extra column: the mark
    // behind the grid stands where a seventh cell would.
    const ImRect first = page.host.RectOf("card", 0);
    const ImRect second = page.host.RectOf("card", 1);
    const float pitch = second.Min.x - first.Min.x;
    // The editor spaces items 6 apart.
    EXPECT_NEAR(pitch, 150.0f + 4.0f + 30.0f + 6.0f, 0.5f);
    const ImRect add = page.host.RectOf("+ Add");
    EXPECT_NEAR(add.Min.x - first.Min.x, 2.0f * pitch, 0.5f);
    const ImRect end = page.host.RectOf("end");
    const float rowStart = first.Min.x;
    const float column = std::fmod(end.Min.x - rowStart, pitch);
    EXPECT_NEAR(column, 0.0f, 0.5f) << end.Min.x;

    // An extra that changes the list stops the grid at once.
    page.extra = [&](int index, const json&) {
        seen.push_back(index);
        return true;
    };
    seen.clear();
    page.host.Frame();
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_EQ(page.Cards(), 1u);
    EXPECT_FALSE(page.host.Has("+ Add"));
}

TEST(BoxCells, AListOfAFormReadsItsOwnTables) {
    // A second-generation page was drawn last; the flash list's cards still read the tables of
    // the flash save, and its dialog works in them.
    ListPage page(json::array({{{"species", std::string(zantrel::Gen2SpeciesName(200))}, {"level", 20}}}));
    page.ctx.form = MonForm::Flash;
    Port::SetCurrentGeneration(1);
    page.host.Frame();
    EXPECT_EQ(Port::CurrentGeneration(), 2);
    page.host.Click("card");
    ASSERT_TRUE(page.state.mMonDialog);
    EXPECT_EQ(page.state.mMonDialog->generation, 2);
    EXPECT_TRUE(page.state.mMonDialog->flash);
    EXPECT_EQ(page.state.mMonDialog->species, zantrel::Gen2SpeciesName(200));

    // A list of the current form follows whatever generation is current.
    page.state.mMonDialog.reset();
    page.ctx.form = MonForm::Current;
    Port::SetCurrentGeneration(1);
    page.host.Frame();
    EXPECT_EQ(Port::CurrentGeneration(), 1);
    Port::SetCurrentGeneration(1);
}

} // namespace
