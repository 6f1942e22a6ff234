// The monster widgets' costs: one GUI frame of a box of 20 cards (goal under 200 us) and the move
// picker's choices of the second generation's 251 moves (goal under 1 ms).

#include "port/save_codec/MonEdit.h"
#include "port/save_editor/MonLookups.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "support/HeadlessImGui.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

namespace {

using json = velodra_save::Document;

// Times BoxCells alone inside a bare window, without the page around it. The cards differ in
// species, level, nickname and move, so no two of the twenty are the same.
void BM_FrameOfBoxCellsWithTwentyCards(benchmark::State& state) {
    Port::SaveEditor editor;
    Port::SaveEditor::Impl& impl = editor.State();
    json box = json::array();
    for (int i = 0; i < 20; ++i) {
        box.push_back(velodra_save::ValidateFlashMonEdit({{"species", 1 + i * 12},
                                                          {"level", 5 + i},
                                                          {"nickname", "CARD " + std::to_string(i)},
                                                          {"moves", json::array({{{"move", 1 + i}}})}})
                          .at("mon"));
    }
    Port::SaveEditor::Impl::MonCtx ctx;
    ctx.form = Port::SaveEditor::Impl::MonForm::Flash;
    // Applies an edit straight to box, which is captured by reference and so has to outlive the
    // callback.
    const Port::SaveEditor::Impl::ListEditor edit = [&box](const Port::SaveEditor::Impl::ListEdit& op) {
        op(box);
    };
    KorvaneTest::HeadlessImGui gui;
    const auto frame = [&] {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("##page", nullptr, ImGuiWindowFlags_NoDecoration);
        impl.BoxCells("box", box, 20, ctx, false, edit, nullptr, 150.0f);
        ImGui::End();
        KorvaneTest::HeadlessImGui::Render();
    };
    // One untimed frame first, to keep first-frame work out of the loop.
    frame();
    for (auto _ : state) {
        frame();
    }
    // An open dialog would mean that a card had reacted to input, and the frames would no longer
    // be those of an idle box.
    if (impl.mMonDialog) {
        state.SkipWithError("a card was clicked");
    }
}
BENCHMARK(BM_FrameOfBoxCellsWithTwentyCards)->Unit(benchmark::kMicrosecond);

void BM_MoveOptionsOfTheSecondGeneration(benchmark::State& state) {
    // The generation is set outside the timed loop and outlasts this function, so it is put back
    // to 1 at the end for benchmarks that run later in the same process.
    Port::SetCurrentGeneration(2);
    for (auto _ : state) {
        // The list is built and destroyed within each iteration, so the time includes freeing it.
        Port::EditorChoices choices = Port::MoveOptions();
        benchmark::DoNotOptimize(choices.data());
    }
    Port::SetCurrentGeneration(1);
}
BENCHMARK(BM_MoveOptionsOfTheSecondGeneration)->Unit(benchmark::kMicrosecond);

} // namespace
