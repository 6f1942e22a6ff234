// The monster cards and the monster dialog in a real window: a flash list's cards as they are
// painted, a card opened by a click, a name typed through the window system, and the dialog's
// result stored in the list.

#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2Tables.h"
#include "port/save_codec/MonEdit.h"
#include "port/save_editor/MonLookups.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "support/Requirements.h"

#include "EditorWindowHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using KorvaneTest::EditorWindowHost;
using json = velodra_save::Document;
using Port::SaveEditor;
namespace zantrel = velodra_save::zantrel;

void ExpectDialogColour(const std::array<int, 3>& pixel, std::uint32_t rgb, int tolerance = 2) {
    const int want[3] = {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                         static_cast<int>(rgb & 0xFF)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pixel[i], want[i], tolerance) << "channel " << i << " of " << std::hex << rgb;
    }
}

// A species of two types that differ, so that the dot's halves do.
int SpeciesOfTwoTypes() {
    for (int n = 1; n <= zantrel::kGen2SpeciesCount; ++n) {
        const auto [first, second] = zantrel::Gen2SpeciesTypes(n);
        if (first && second && *first != *second && Port::TypeColor(*first) != Port::TypeColor(*second)) {
            return n;
        }
    }
    return 0;
}

json FlashEntry(int species, const char* nickname) {
    return velodra_save::ValidateFlashMonEdit({{"species", species},
                                               {"level", 20},
                                               {"nickname", nickname},
                                               {"ot_name", "ROWAN"},
                                               {"caught", 0x0102},
                                               {"moves", json::array({{{"move", 1}}})}})
        .at("mon");
}

TEST(MonDialogWindow, AFlashListsCardsOpenTheDialogAndItsResultReachesTheList) {
    KORVANE_REQUIRE_DISPLAY();
    SaveEditor editor;
    SaveEditor::Impl& state = editor.State();
    EditorWindowHost host(editor);
    ASSERT_TRUE(host.Ok()) << host.Error();
    const int species = SpeciesOfTwoTypes();
    ASSERT_NE(species, 0);
    json document = {{"box", json::array({FlashEntry(species, "ALPHA"), FlashEntry(species, "BETA")})}};
    int edits = 0;
    SaveEditor::Impl::MonCtx ctx;
    ctx.caption = "Box 1";
    ctx.form = SaveEditor::Impl::MonForm::Flash;
    // The last page drawn was of the first generation.
    Port::SetCurrentGeneration(1);
    state.mPageHookForTests = [&] {
        state.BoxCells(
            "box", document["box"], 4, ctx, false,
            [&](const SaveEditor::Impl::ListEdit& op) {
                op(document["box"]);
                ++edits;
            },
            nullptr, 150.0f);
    };
    host.Watched = {"card", "+ Add", "##nick", "Done"};
    host.Frames(2);

    // The card's fill, the dot's halves in the colours of the species' two types, and the outline
    // of the free slot after "+ Add".
    const ImRect card = host.RectOf("card", 0);
    const float middle = (card.Min.y + card.Max.y) / 2.0f;
    ExpectDialogColour(host.PixelAt(card.Max.x - 8.0f, middle), 0x2A313C);
    const auto [first, second] = zantrel::Gen2SpeciesTypes(species);
    ExpectDialogColour(host.PixelAt(card.Min.x + 20.0f, middle - 6.0f), Port::TypeColor(first), 3);
    ExpectDialogColour(host.PixelAt(card.Min.x + 20.0f, middle + 6.0f), Port::TypeColor(second), 3);
    const ImRect add = host.RectOf("+ Add");
    const float pitch = add.Min.x - host.RectOf("card", 1).Min.x;
    const float outlineX = add.Min.x + pitch + 75.0f;
    // The line may fall across two pixel rows.
    const int edge =
        std::max(host.PixelAt(outlineX, add.Min.y)[2], host.PixelAt(outlineX, add.Min.y + 1.0f)[2]);
    const std::array<int, 3> inside = host.PixelAt(outlineX, add.Min.y + 10.0f);
    ExpectDialogColour(inside, 0x1A1F27);
    EXPECT_GT(edge, inside[2] + 3) << "the free slot's outline";

    host.Click("card", 1);
    ASSERT_TRUE(state.mMonDialog);
    EXPECT_TRUE(state.mMonDialog->flash);
    host.Click("##nick");
    host.Type("ZIPPY");
    host.PressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    ASSERT_TRUE(state.mMonDialog);
    EXPECT_EQ(state.mMonDialog->nickname, "ZIPPY");
    EXPECT_EQ(edits, 0);
    host.Click("Done");
    EXPECT_FALSE(state.mMonDialog);
    EXPECT_EQ(edits, 1);
    json stored = document["box"][1];
    EXPECT_EQ(stored["nickname"], "ZIPPY");
    EXPECT_EQ(stored["caught"], 0x0102);
    EXPECT_EQ(stored["level"], 20);
    EXPECT_EQ(document["box"][0], FlashEntry(species, "ALPHA"));
    Port::SetCurrentGeneration(1);
}

} // namespace
