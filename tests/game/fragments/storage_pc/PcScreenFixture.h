#pragma once

// What the tests of the storage PC's screens and dialogs share: the storage of StorageFixture, the
// Lab's widgets, messages of the test's own, the cues played, 60 frames a second and a frame being
// written over a 640 x 480 target whose heap leaves room for a screen's own pool.

#include "../storage_library/StorageFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Video.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabGroupMenu.h"
#include "game/fragments/storage_pc/LabItemChooser.h"
#include "game/fragments/storage_pc/LabMoveDest.h"
#include "game/fragments/storage_pc/LabListMenu.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcScreen.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {

class PcScreenTest : public StorageTest {
  protected:
    PcScreenTest() {
        Messages().clear();
        Cues().clear();
        static const GameApplication kTexts = [] {
            GameApplication app{};
            app.Enh_GetMentorText = [](std::int32_t group, std::int32_t index) -> const char* {
                const auto found = Messages().find({group, index});
                return found != Messages().end() ? found->second.c_str() : nullptr;
            };
            return app;
        }();
        Game_InstallApplication(&kTexts);
        Sound_SetCueListenerForTests([](int32_t cue) { Cues().push_back(cue); });
        Video_SetFramesPerSecondForTests(60);
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        LabLib_InitWidgets();
    }
    ~PcScreenTest() override {
        LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
        // A screen that was left brought the select screen's panels back.
        LabPanel_FreeSet();
        LabPanel_ResetForTests();
        LabPc_ResetScreenForTests();
        Sound_SetCueListenerForTests(nullptr);
        Video_SetFramesPerSecondForTests(0);
        LabPcDialogs_ResetForTests();
        MsgPanel_ResetForTests();
        Pad_ResetForTests();
        Lang_SetEnglish(0);
        Game_InstallApplication(nullptr);
        Gfx_ResetScissor();
        LabItemChooser_ResetForTests();
        LabListMenu_ResetForTests();
        LabGroupMenu_ResetForTests();
        gLabMoveDest = nullptr;
    }
    static void SetMessage(std::int32_t group, std::int32_t index, const char* text) {
        Messages()[{group, index}] = text;
    }
    // The cues played since the test began (or was cleared).
    static std::vector<std::int32_t>& Cues() {
        static std::vector<std::int32_t> cues;
        return cues;
    }
    // The message panel's text, empty while none is open.
    static std::string Shown() { return gMsgPanel != nullptr ? gMsgPanel->text : ""; }
    // One frame: controller 1 pressing the buttons, then the caller's work on a fresh list.
    template <typename Work>
    void Frames(int n, std::uint16_t press, Work work) {
        for (int i = 0; i < n; ++i) {
            gPadStates[0].pressed = i == 0 ? press : 0;
            gPadStates[0].held = i == 0 ? press : 0;
            gDlCursor = mFrame.Start();
            work();
        }
        gPadStates[0].pressed = gPadStates[0].held = 0;
    }

    // The frame's heap is the game's from here on: room for a screen's own pool.
    FrameList mFrame{0x10000, 0x60000};
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};

  private:
    static std::map<std::pair<std::int32_t, std::int32_t>, std::string>& Messages() {
        static std::map<std::pair<std::int32_t, std::int32_t>, std::string> messages;
        return messages;
    }
};

} // namespace KorvaneTest
