// The editor's Save of an edited flash document (goal under 100 ms, with the backup copy and the
// forced writes), one frame of the editor over decoded documents, and one frame of its overview of
// the 88 records and of its teams page (goals under 1 ms each).

#include "port/save_codec/MonEdit.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "support/FlashImages.h"
#include "support/Gen1Saves.h"
#include "support/HeadlessImGui.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

namespace {

using json = velodra_save::Document;

// A folder of its own under the system's temporary folder, removed at the end.
struct BenchFolder {
    std::filesystem::path path;
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvane-editor-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(path / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (path / name).string();
    }
};

// A flash save with records filled the ways the game fills them, and a full first-generation save.
struct OpenEditor {
    BenchFolder folder;
    Port::SaveEditor editor;
    Port::SaveEditor::Impl& state = editor.State();
    bool ok = false;

    OpenEditor() {
        KorvaneTest::FlashImageGenerator generator(86);
        const std::string flash = folder.Write("korvane.flash", generator.Image());
        const std::string save = folder.Write("morvic.sav", KorvaneTest::FullGen1Save());
        std::vector<std::uint8_t> rom(336, 0);
        const std::string title = "ZANTREL MORVIC";
        std::copy(title.begin(), title.end(), rom.begin() + 0x134);
        const std::string romPath = folder.Write("morvic.gb", rom);
        ok = editor.Open(flash, {{"Player 1", save, romPath}}, -1);
    }
};

void BM_SaveOfAnEditedFlashDocument(benchmark::State& state) {
    OpenEditor e;
    if (!e.ok) {
        state.SkipWithError("the editor did not open");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        // A team renamed and a Lab box's name changed, each time to something new.
        const std::string name = (round++ % 2 == 0) ? "MORVIC" : "DALVINE";
        e.state.EditRecord(e.state.mDoc["teams"][2][0], [&name](json& r) { r["name"] = name; });
        e.state.EditRecord(e.state.mDoc["boxes"][3], [&name](json& r) { r["box_name"] = name; });
        e.state.Save();
        if (!e.state.mError.empty()) {
            state.SkipWithError(e.state.mError.c_str());
            return;
        }
    }
}
BENCHMARK(BM_SaveOfAnEditedFlashDocument)->Unit(benchmark::kMillisecond);

// One frame of the editor in the whole display, as the launcher draws it.
void EditorFrame(Port::SaveEditor& editor, const Port::SaveEditor::HostContext& host) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("##launcher", nullptr, ImGuiWindowFlags_NoDecoration);
    editor.Draw(host, ImVec2(16.0f, 58.0f), ImVec2(1044.0f, 540.0f));
    ImGui::End();
    KorvaneTest::HeadlessImGui::Render();
}

// Frames of the editor opened on the filled saves, after `prepare` changed its state.
void EditorFrames(benchmark::State& state, const std::function<void(Port::SaveEditor::Impl&)>& prepare) {
    OpenEditor e;
    if (!e.ok) {
        state.SkipWithError("the editor did not open");
        return;
    }
    KorvaneTest::HeadlessImGui gui;
    Port::SaveEditor::HostContext host;
    int hooks = 0;
    host.focusHook = [&hooks] { return ++hooks < 0; };
    prepare(e.state);
    EditorFrame(e.editor, host);
    for (auto _ : state) {
        EditorFrame(e.editor, host);
    }
    if (!e.state.mError.empty()) {
        state.SkipWithError(e.state.mError.c_str());
    }
    benchmark::DoNotOptimize(hooks);
}

void BM_EditorFrameOverDecodedDocuments(benchmark::State& state) {
    EditorFrames(state, [](Port::SaveEditor::Impl& editor) {
        // One edit, so that the badges compare documents that differ.
        editor.mLumo[0].working["trainer"]["money"] = 1;
        editor.UpdateDirty();
    });
}
BENCHMARK(BM_EditorFrameOverDecodedDocuments)->Unit(benchmark::kMicrosecond);

// A flash page of the editor, with a team of six in the slot the teams page shows.
void PageFrames(benchmark::State& state, const char* page) {
    EditorFrames(state, [page](Port::SaveEditor::Impl& editor) {
        editor.mPage = page;
        const json member = velodra_save::ValidateFlashMonEdit({{"species", 25}, {"level", 50}}).at("mon");
        editor.EditTeamAt(editor.mTeamMode, 0, [&member](json& slot) {
            slot["entries"] = json::array({member, member, member, member, member, member});
        });
    });
}

void BM_OverviewPageFrame(benchmark::State& state) {
    PageFrames(state, "overview");
}
BENCHMARK(BM_OverviewPageFrame)->Unit(benchmark::kMicrosecond);

void BM_TeamsPageFrame(benchmark::State& state) {
    PageFrames(state, "teams");
}
BENCHMARK(BM_TeamsPageFrame)->Unit(benchmark::kMicrosecond);

} // namespace
