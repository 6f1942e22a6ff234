// Frames of the heaviest pages: the second-generation Zantdex tab with its 251 cells (goal under
// 2 ms) and the two-pane Lab boxes page with a full Lab box beside a Lumetta party (goal under 1 ms).

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/Gen1Save.h"
#include "port/save_codec/Gen2Save.h"
#include "port/save_codec/MonEdit.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "support/Gen1Saves.h"
#include "support/Gen2Saves.h"
#include "support/HeadlessImGui.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

namespace {

using json = velodra_save::Document;
using Impl = Port::SaveEditor::Impl;
namespace zantrel = velodra_save::zantrel;

// The page of mPage in a window over the whole display.
void PageFrame(Impl& impl) {
    ImGui::NewFrame();
    // Position and size apply to the next window begun, so both calls have to come before Begin.
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("##page", nullptr, ImGuiWindowFlags_NoDecoration);
    impl.DrawPage();
    // ImGui wants one End for each Begin, whatever Begin returned.
    ImGui::End();
    KorvaneTest::HeadlessImGui::Render();
}

// Draws one frame before the timed loop, so that work done only on a page's first frame is not
// counted. The ImGui calls need a live context, hence gui is created ahead of it.
void RunFrames(benchmark::State& state, Impl& impl) {
    KorvaneTest::HeadlessImGui gui;
    PageFrame(impl);
    for (auto _ : state) {
        PageFrame(impl);
    }
    // An error, a prompt or an open monster dialog means that the timed frames may have shown
    // something other than the plain page, so the result is rejected.
    if (!impl.mError.empty() || impl.mPrompt || impl.mMonDialog) {
        state.SkipWithError(impl.mError.empty() ? "the page was clicked" : impl.mError.c_str());
    }
}

// Builds an editor entry from a generated save. The two false arguments have to agree: one picks
// the layout the image is made in, the other the layout it is read as.
Impl::LumoSave Gen2Save() {
    Impl::LumoSave save;
    save.ownerLabel = "Player 1";
    save.title = "Zantrel Argolin";
    save.kind = "argolin";
    save.generation = 2;
    save.loaded = zantrel::DecodeGen2Save(zantrel::Gen2Save(KorvaneTest::FullGen2Save(false), false));
    // Equal copies stand for a save with no edits yet.
    save.working = save.loaded;
    return save;
}

void BM_FrameOfTheSecondGenerationZantdex(benchmark::State& state) {
    Port::SaveEditor editor;
    Impl& impl = editor.State();
    impl.mLumo.push_back(Gen2Save());
    // Every state once: caught, seen and not seen.
    json& dex = impl.mLumo[0].working["zantdex"];
    dex["owned"] = json::array();
    dex["seen"] = json::array();
    // The remainder by 3 picks the state: 3 goes into both lists, 4 only into seen, 5 into
    // neither. Over 251 species that makes 83 caught, 84 only seen and 84 unseen.
    for (int k = 1; k <= 251; ++k) {
        if (k % 3 == 0) {
            dex["owned"].push_back(k);
        }
        if (k % 3 != 2) {
            dex["seen"].push_back(k);
        }
    }
    impl.mLumoTab = 4;
    impl.mPage = "lumo0";
    RunFrames(state, impl);
}
BENCHMARK(BM_FrameOfTheSecondGenerationZantdex)->Unit(benchmark::kMicrosecond);

void BM_FrameOfTheTwoPaneBoxesPage(benchmark::State& state) {
    Port::SaveEditor editor;
    Impl& impl = editor.State();
    impl.mDoc = velodra_save::DecodeFlash(velodra_save::NewFlashImage());
    json& entries = impl.mDoc["boxes"][0]["entries"];
    // Species run from 1 to 229 in steps of 12, passing 151 from i = 13 (157) on, and levels from
    // 5 to 24.
    for (int i = 0; i < 20; ++i) {
        // Species above 151 too, whose arrows a first-generation save keeps disabled.
        entries.push_back(velodra_save::ValidateFlashMonEdit({{"species", 1 + i * 12},
                                                             {"level", 5 + i},
                                                             {"nickname", "LAB " + std::to_string(i)},
                                                             {"moves", json::array({{{"move", 1 + i}}})}})
                              .at("mon"));
    }
    // Copied only after the box is filled, so that the loaded and current documents match and the
    // added monsters do not count as a difference.
    impl.mLoaded = impl.mDoc;
    Impl::LumoSave save;
    save.ownerLabel = "Player 1";
    save.title = "Zantrel Morvic";
    save.kind = "morvic";
    save.loaded = zantrel::DecodeGen1Save(zantrel::Gen1Save(KorvaneTest::FullGen1Save()));
    save.working = save.loaded;
    // Takes out the sixth member, leaving a party of five with one free place. Only the working
    // copy changes, so this save, unlike the flash document, differs from its loaded state.
    save.working["party"].erase(5);
    impl.mLumo.push_back(std::move(save));
    impl.mPage = "boxes";
    RunFrames(state, impl);
}
BENCHMARK(BM_FrameOfTheTwoPaneBoxesPage)->Unit(benchmark::kMicrosecond);

} // namespace
