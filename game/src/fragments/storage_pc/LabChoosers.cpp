// The storage PC's chooser lists: their entry arrays and scrolling lists, and which one a chooser
// mode uses.

#include "game/fragments/storage_pc/LabChoosers.h"

#include "game/core/Video.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Prepares the lists and hands them out by mode number through one shared table. The two init
// functions each allocate entry arrays from the caller's pool and fill their own three places in
// the table, so either can run without the other. Lookups give null until then, and again after
// clearing.
constexpr std::uint16_t kDirections = 0xF0C;
constexpr std::int32_t kMoveCue = 70;

LabChooserList* sChoosers[LAB_CHOOSER_MODES];

// A null chooser is skipped, and its modes then look up as null. The list is set up even if the
// allocation fails, leaving entries null. The repeat speed is rounded per frame: 9 pixels at 60
// frames a second, 11 at 50.
void InitChooser(MemPool* pool, LabChooserList* chooser, std::uint32_t entries, std::int16_t baseY) {
    if (chooser == nullptr) {
        return;
    }
    // At least one pointer is requested, so a count of 0 does not become a zero-byte allocation.
    const std::uint32_t bytes = std::max<std::uint32_t>(entries, 1) * sizeof(void*);
    chooser->entries = pool != nullptr ? static_cast<void**>(Pool_Alloc(pool, bytes)) : nullptr;
    if (chooser->entries == nullptr) {
        std::fprintf(stderr, "[storage] no room for a chooser of %u entries: it lists nothing\n", entries);
    } else {
        std::memset(chooser->entries, 0, bytes);
    }
    // A repeated row move covers 540 pixels a second at either rate.
    LabLib_ListInit(&chooser->list, 1, LAB_CHOOSER_VISIBLE_ROWS, baseY, LAB_CHOOSER_ROW_HEIGHT, 12,
                    static_cast<std::int16_t>(std::lround(540.0 / Video_GetFramesPerSecond())), 32, 32,
                    kDirections, kMoveCue);
}

std::uint32_t LoadedCreatures() {
    // A negative count cast directly would become huge: -1 would ask for 4294967295 entries.
    return gLabMonCount > 0 ? static_cast<std::uint32_t>(gLabMonCount) : 0;
}

} // namespace

extern "C" {

void LabPc_InitItemChoosers(MemPool* pool, LabChooserList* first, LabChooserList* second) {
    InitChooser(pool, first, LAB_CHOOSER_ITEM_ENTRIES, LAB_CHOOSER_LIST_SCREEN_Y);
    InitChooser(pool, second, LAB_CHOOSER_ITEM_ENTRIES, LAB_CHOOSER_LIST_SCREEN_Y);
    sChoosers[0] = first;
    // Modes 0 and 1 share one list, and with it its entries and scroll state.
    sChoosers[1] = first;
    sChoosers[2] = second;
}

void LabPc_InitMailChoosers(MemPool* pool, LabChooserList* items, LabChooserList* receivers,
                            LabChooserList* holders) {
    InitChooser(pool, items, LAB_CHOOSER_ITEM_ENTRIES, LAB_CHOOSER_MAIL_SCREEN_Y);
    // Sized from the creature count at this moment, so the creatures must be loaded beforehand;
    // the array does not grow later.
    InitChooser(pool, receivers, LoadedCreatures(), LAB_CHOOSER_MAIL_SCREEN_Y);
    InitChooser(pool, holders, LoadedCreatures(), LAB_CHOOSER_MAIL_SCREEN_Y);
    sChoosers[3] = items;
    sChoosers[4] = receivers;
    sChoosers[5] = holders;
}

LabChooserList* LabPc_GetChooserList(uint32_t mode) {
    return mode < LAB_CHOOSER_MODES ? sChoosers[mode] : nullptr;
}

void LabPc_ClearChoosers(void) {
    // Drops the pointers only; the entry arrays still belong to their pool.
    std::fill(std::begin(sChoosers), std::end(sChoosers), nullptr);
}

void LabPc_ResetChoosersForTests(void) {
    std::fill(std::begin(sChoosers), std::end(sChoosers), nullptr);
}

} // extern "C"
