#pragma once

// The creature list screen over the real Lab widgets, the in-memory storage and the list model,
// with the screen's frame order and the controller's buttons; what the list screen's tests and
// those of its dialogs share.

#include "PcScreenFixture.h"

#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabBoxList.h"
#include "game/fragments/storage_pc/LabListMenu.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabListScreen.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

constexpr std::uint16_t kListA = 0x8000;
constexpr std::uint16_t kListB = 0x4000;
constexpr std::uint16_t kListR = 0x0010;
constexpr std::uint16_t kListL = 0x0020;
constexpr std::uint16_t kListUp = 0x0800;
constexpr std::uint16_t kListDown = 0x0400;
constexpr std::uint16_t kListLeft = 0x0200;
constexpr std::uint16_t kListRight = 0x0100;
constexpr std::uint16_t kListCLeft = 0x0002;
constexpr std::uint16_t kListCRight = 0x0001;

class LabListScreenTest : public PcScreenTest {
  protected:
    ~LabListScreenTest() override {
        if (gLabListScreen != nullptr) {
            LabListScreen_OnExit();
        }
    }
    // The screen up to its box list panel, open and idle on confirm.
    void StartAtBoxList(const std::vector<int>& listedCartBoxes = {}) {
        LabListScreen_Init();
        ASSERT_NE(gLabListScreen, nullptr);
        for (const int b : listedCartBoxes) {
            gLabMonSources[1].boxes[b]->listed = 1;
        }
        Frames(60);
        ASSERT_NE(gLabBoxList, nullptr);
        Cues().clear();
    }
    void Start() {
        LabListScreen_Init();
        ASSERT_NE(gLabListScreen, nullptr);
        Frames(60);
        ASSERT_EQ(gLabPcPanels[0].state, static_cast<std::uint32_t>(LAB_WIDGET_OPEN));
        // The box list panel opened on top; B leaves it as it is.
        ASSERT_NE(gLabBoxList, nullptr);
        Frames(1, kListB);
        Frames(30);
        ASSERT_EQ(gLabBoxList, nullptr);
        ASSERT_EQ(gLabPcDialogDone, 1);
        Cues().clear();
    }
    // Frames in the storage PC's order: the screen, then the widgets, then the drawing.
    void Frames(int n, std::uint16_t press = 0) {
        PcScreenTest::Frames(n, press, [] {
            LabListScreen_Update();
            LabLib_UpdateWidgets();
            LabListScreen_Draw();
            LabLib_DrawWidgets();
        });
    }
    // A frame with A pressed while the system pool has no room for a dialog, then the frames in
    // which the dialog that was left closes.
    void PressAWithoutRoom() {
        MemPool* const pool = gSystemPool;
        gSystemPool = Pool_Create(64, 0);
        Frames(1, kListA);
        gSystemPool = pool;
        Frames(20);
    }
    // Every box of every source listed, in storage order.
    static void ListAll() {
        for (LabMonSource* s = gLabMonSources; s < gLabMonSources + LAB_MON_SOURCES; ++s) {
            for (std::uint32_t b = 0; b < s->boxCount; ++b) {
                s->boxes[b]->listed = 1;
            }
        }
        LabList_BuildEntries(0);
        LabLib_ListSetCount(&gLabList, std::max<std::uint16_t>(gLabListCount, 1), LAB_LIST_VISIBLE_ROWS);
    }
    static std::int16_t IndexOf(std::uint8_t species) {
        for (std::uint16_t i = 0; i < gLabListCount; ++i) {
            if (gLabListEntries[i]->mon.species == species) {
                return static_cast<std::int16_t>(i);
            }
        }
        return -1;
    }
    // The held-item swap of the creature at the index, its panel open and the partner being picked.
    void StartSwap(std::int16_t first) {
        gLabListScreen->firstIndex = first;
        gLabPcCurrentMon = gLabListEntries[first];
        LabSwapItems_Open(&gLabPcCurrentMon->mon);
        Frames(20);
        ASSERT_EQ(gLabListMode, static_cast<std::uint32_t>(LAB_LIST_SWAP_PARTNER));
        Cues().clear();
    }
};

} // namespace KorvaneTest
