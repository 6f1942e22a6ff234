#pragma once

// An editor opened on a page without a window: a codec-made flash save whose Lab boxes and item
// lists the test fills, and the synthetic Lumetta saves of EditorFixtures.h.

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/MonEdit.h"
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorFixtures.h"
#include "EditorHeadlessHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {

// A Lab entry as the codec decodes it.
inline velodra_save::Document
LabMon(int species, int level, const std::string& nickname,
       const velodra_save::Document& moves = velodra_save::Document::array({{{"move", 33}}}),
       bool egg = false) {
    return velodra_save::ValidateFlashMonEdit({{"species", species},
                                               {"level", level},
                                               {"nickname", nickname},
                                               {"ot_name", "LAB"},
                                               {"ot_id", 4321},
                                               {"item", 12},
                                               {"egg", egg},
                                               {"moves", moves}})
        .at("mon");
}

// Which Lumetta saves a page editor opens.
enum class PageSaves { None, Gen1, Gen2, Both, Ostrel };

struct PageEditor {
    EditorFiles files;
    Port::SaveEditor editor;
    Port::SaveEditor::Impl& state = editor.State();
    EditorHeadlessHost host{editor};
    std::uint64_t now = 1000;

    // `flash` changes the flash document before it is written; the editor opens it afterwards.
    explicit PageEditor(PageSaves saves = PageSaves::Gen1,
                        const std::function<void(velodra_save::Document&)>& flash = nullptr) {
        if (flash) {
            velodra_save::Document document = velodra_save::DecodeFlash(velodra_save::NewFlashImage());
            flash(document);
            WriteFileBytes(files.dir, "korvane.flash", velodra_save::EncodeFlash(document));
        }
        state.mClock = [this] { return now; };
        std::vector<Port::SaveEditor::LumoFile> lumo;
        if (saves == PageSaves::Gen1 || saves == PageSaves::Both) {
            lumo.push_back({"Player 1", files.morvicSave, files.morvicRom});
        }
        if (saves == PageSaves::Gen2 || saves == PageSaves::Both) {
            lumo.push_back({"Player 2", files.argolinSave, files.argolinRom});
        }
        if (saves == PageSaves::Ostrel) {
            const std::string rom = WriteFileBytes(files.dir, "ostrel.gb", CartridgeHeader("ZANTREL OST"));
            lumo.push_back({"Player 1", files.morvicSave, rom});
        }
        std::string error;
        EXPECT_TRUE(editor.Open(files.flash, lumo, -1, &error)) << error;
        host.CaptureText = true;
    }

    void Show(const std::string& page) {
        state.mPage = page;
        host.Frame();
    }
    velodra_save::Document& Lumo(std::size_t i = 0) { return state.mLumo.at(i).working; }
    // Accepts the open prompt.
    void Accept() {
        ASSERT_TRUE(state.mPrompt);
        auto accept = state.mPrompt->accept;
        state.mPrompt.reset();
        accept();
    }
};

} // namespace KorvaneTest
