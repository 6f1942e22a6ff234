// The item-storage fill: its frame with the Lab storage of the cartridge's trainer, its timed fades,
// the fill and its write, and its screen.

#include "game/fragments/item_fill/ItemFill.h"

#include "../../core/FormatCheck.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/DebugTools.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/graphics/Text.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

ItemFillState gItemFill;
// Row i holds the item numbers for the list kSaveLists[i]. Entry k becomes the k-th pair of that
// list.
uint8_t gItemFillItems[2][ITEM_FILL_ENTRIES];
float gItemFillFadeIn;
float gItemFillFadeOut;
char gItemFillTitle[ITEM_FILL_TEXT_BYTES];
char gItemFillLines[ITEM_FILL_LINES][ITEM_FILL_TEXT_BYTES];
char gItemFillLabels[2][ITEM_FILL_TEXT_BYTES];
char gItemFillCountFormat[8];

namespace {

constexpr std::int32_t kPort = 0;
constexpr DebugToolFrame kFrame = {GAME_TAG('I', 'F', 'U', 'L'), 0x10000, 1, 0, 2, 0, 2, 3, {}, {}, 24, 0, kPort};
constexpr std::int32_t kSaveBank = 3;
// The store's lists of the save's two item storage records.
constexpr std::uint32_t kSaveLists[2] = {2, 3};
constexpr std::int32_t kCueChoose = 2;
constexpr std::int32_t kCueLeave = 3;
constexpr std::int32_t kCueRefuse = 5;
constexpr const char* kFailedText = "The item storage could not be saved.";
constexpr const char* kNoTableText = "No item table in the cartridge image: nothing filled.";

struct Line {
    std::int16_t x, y;
    std::uint8_t r, g, b;
};
// Entry i places and colours gItemFillLines[i], so both arrays must keep the same order.
constexpr Line kLines[ITEM_FILL_LINES] = {
    {50, 210, 255, 200, 200}, {50, 240, 255, 200, 200}, {50, 270, 255, 200, 200},
    {50, 310, 255, 255, 255}, {50, 360, 255, 100, 100}, {50, 390, 255, 100, 100},
};

// Texts of the overlay's data are drawn only when they end inside their field.
void DrawText(std::int32_t x, std::int32_t y, std::int32_t align, const char* text, std::size_t size) {
    // The search stops at the field's size, so a text without a terminator is skipped instead of
    // being read past its end.
    if (std::memchr(text, 0, size) != nullptr) {
        Text_DrawAligned(x, y, align, text);
    }
}

// A list is stored as byte pairs, item then count. Any number other than 2 selects the third list,
// so callers pass only values from kSaveLists.
std::uint8_t* Pairs(LabItemStore& store, std::uint32_t list) {
    return list == 2 ? store.pairs2 : store.pairs3;
}

// Returns a reference so that the fill can set the count in the store itself.
std::uint8_t& Count(LabItemStore& store, std::uint32_t list) {
    return list == 2 ? store.count2 : store.count3;
}

// The storage library's trainer is the one of the cartridge in port 1.
void SetTrainer() {
    const DebugToolCartlink& c = *DebugTools_Cartlink();
    LabCartridgeCard& card = gLabCartridgeCard;
    card.port = kPort;
    card.trainerId = static_cast<std::uint16_t>(c.trainerId(kPort));
    card.gameId = static_cast<std::uint8_t>(c.gameId(kPort));
    char name[LAB_TRAINER_NAME_BYTES + 1] = {};
    // Without a name the buffer is cut to an empty string, so the card does not keep the name of
    // an earlier trainer.
    if (c.trainerName(kPort, name) == nullptr) {
        name[0] = 0;
    }
    std::memcpy(card.trainerName, name, LAB_TRAINER_NAME_BYTES - 1);
    card.trainerName[LAB_TRAINER_NAME_BYTES - 1] = 0;
    c.loadMainData(kPort);
    c.loadExtraBlock(kPort);
}

// Draws frames until the fade reaches the given state. The second test ends the wait when there is
// no current screen, as the state might then never arrive.
void DrawUntilFade(std::int32_t state) {
    while (Screen_GetFadeState() != state && Screen_GetCurrent() != nullptr) {
        ItemFill_Draw();
    }
}

} // namespace

extern "C" {

const FragmentRegistryEntry gItemFillFragment = {ITEM_FILL_ROM_START, ITEM_FILL_CONSOLE_BASE, ItemFill_Main,
                                                 ITEM_FILL_NAME, ITEM_FILL_ROM_END};

// Runs the tool from opening to closing and always returns 0. The trainer card and the save bank
// are set up before LabStorage_Load, and the storage is loaded before the first frame because
// ItemFill_Draw shows its item counts.
uint32_t ItemFill_Main(uint32_t /*argument*/, void* /*pointer*/) {
    GameScreen* screen = DebugTool_Open(&kFrame);
    if (screen == nullptr) {
        // The close is called after a failed open too, so every open has its close on both ways
        // out.
        DebugTool_Close(&kFrame);
        return 0;
    }
    // Clears the result of an earlier run, which would otherwise bring its message back on the
    // first frame.
    gItemFill = ItemFillState{};
    gItemFill.pool = Pool_Create(ITEM_FILL_POOL_BYTES, 0);
    SetTrainer();
    Save_EnsureBankLoaded(kSaveBank);
    LabStorage_Load(gItemFill.pool);
    Screen_Activate(screen);
    Screen_StartFadeIn(ItemFill_FadeFrames(gItemFillFadeIn));
    DrawUntilFade(SCREEN_FADE_CLEAR);
    for (bool leave = false; !leave;) {
        Pad_Update();
        // Input is read only in this loop, not during the fades. The frame on which B is pressed
        // is still drawn before the loop ends.
        leave = ItemFill_HandleInput(PadStatePtrs[0]->pressed) != 0;
        ItemFill_Draw();
    }
    const std::int32_t out = ItemFill_FadeFrames(gItemFillFadeOut);
    Screen_StartFadeOut(out);
    Sound_StopMusic(2 * out);
    DrawUntilFade(SCREEN_FADE_COVERED);
    Screen_Close();
    DebugTool_Close(&kFrame);
    return 0;
}

// Turns a fade factor into frames, half the frame rate for a factor of 1: 30 frames at 60 per
// second, 15 at 30.
int32_t ItemFill_FadeFrames(float factor) {
    const float n = static_cast<float>(Video_GetFramesPerSecond()) * factor * 0.5f;
    // The factor comes with the cartridge image: a fade is at least a frame and at most what a
    // screen counts.
    if (!(n >= 1.0f)) {
        // The negated test also catches a factor that is not a number, since every ordered
        // comparison with NaN is false.
        return 1;
    }
    // The upper limit is tested before the cast because converting a float too large for the
    // integer is undefined. Infinity gives 255 as well.
    return n > 255.0f ? 255 : static_cast<int32_t>(n);
}

// Overwrites the loaded lists from the tables and writes them through to the flash. One usable
// table is enough to go on, and ITEM_FILL_SAVED then means that the storage records and the flash
// were both written.
int32_t ItemFill_FillAndSave(void) {
    // A list whose item table is all zero (not in the cartridge image) is left alone: filled, it
    // would replace the user's items with 250 placeholders.
    bool hasTable[2] = {};
    for (std::uint32_t i = 0; i < 2; ++i) {
        for (const std::uint8_t item : gItemFillItems[i]) {
            hasTable[i] = hasTable[i] || item != 0;
        }
    }
    if (!hasTable[0] && !hasTable[1]) {
        std::fprintf(stderr, "[item fill] no item table in the cartridge image: nothing filled\n");
        return ITEM_FILL_NO_TABLE;
    }
    LabItemStore* store = gLabItemStore;
    if (store == nullptr) {
        std::fprintf(stderr, "[item fill] the item storage is not loaded: nothing filled\n");
        // Nothing has been changed at this point, neither the store nor the save.
        return ITEM_FILL_FAILED;
    }
    for (std::uint32_t i = 0; i < 2; ++i) {
        const std::uint32_t list = kSaveLists[i];
        if (!hasTable[i]) {
            std::fprintf(
                stderr,
                "[item fill] no item table for list %u in the cartridge image: that list is left alone\n",
                static_cast<unsigned>(i + 1));
            continue;
        }
        std::uint8_t* pairs = Pairs(*store, list);
        for (std::uint32_t k = 0; k < ITEM_FILL_ENTRIES; ++k) {
            // Pair k takes bytes 2k and 2k + 1, so entry 3 fills bytes 6 and 7. The end mark goes
            // right after the last pair, which means the array needs one byte more than its pairs.
            pairs[2 * k] = gItemFillItems[i][k];
            pairs[2 * k + 1] = ITEM_FILL_COUNT;
        }
        pairs[2 * ITEM_FILL_ENTRIES] = LAB_ITEM_END;
        // The count field is a single byte, so ITEM_FILL_ENTRIES must not exceed 255.
        Count(*store, list) = ITEM_FILL_ENTRIES;
        // The mark has to be set before LabStorage_SaveChanged, and it is also what shows
        // afterwards whether the list was written.
        store->changed[list] = 1;
    }
    LabStorage_SaveChanged();
    // A list that could not be written back keeps its mark.
    const bool listsWritten = store->changed[kSaveLists[0]] == 0 && store->changed[kSaveLists[1]] == 0;
    if (!listsWritten) {
        std::fprintf(stderr, "[item fill] the item storage records could not be written\n");
    }
    // Sealing comes before the write so that the flash receives the bank in its sealed form. Both
    // steps run even if a list failed, and the failure still shows in the result.
    Save_SealBank(kSaveBank);
    const bool flashWritten = Save_WriteBankReported(kSaveBank) != -1;
    return listsWritten && flashWritten ? ITEM_FILL_SAVED : ITEM_FILL_FAILED;
}

// Returns 1 to leave and 0 to stay. B is tested first, so pressing B and START in the same frame
// leaves without filling.
int32_t ItemFill_HandleInput(uint16_t pressed) {
    if ((pressed & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(kCueLeave);
        return 1;
    }
    if ((pressed & PAD_BUTTON_START) != 0) {
        // The result is kept because ItemFill_Draw reads it on every later frame. Another press of
        // START repeats the whole fill and replaces it.
        gItemFill.result = ItemFill_FillAndSave();
        Sound_PlayCue(gItemFill.result == ITEM_FILL_SAVED ? kCueChoose : kCueRefuse);
    }
    return 0;
}

void ItemFill_Draw(void) {
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, 0x0001);
    Gfx_FillRect(&gDlCursor, 50, 90, 310, 103, 0x7C67);
    Text_Begin();
    Text_SetFont(16, 2);
    Text_SetColor(50, 128, 255, 255);
    DrawText(60, 100, 0, gItemFillTitle, sizeof gItemFillTitle);
    for (std::int32_t i = 0; i < ITEM_FILL_LINES; ++i) {
        const Line& l = kLines[i];
        Text_SetColor(l.r, l.g, l.b, 255);
        DrawText(l.x, l.y, 0, gItemFillLines[i], sizeof gItemFillLines[i]);
    }
    // Only the two failures have a line here; a successful save is told by its cue.
    if (gItemFill.result == ITEM_FILL_FAILED || gItemFill.result == ITEM_FILL_NO_TABLE) {
        Text_SetColor(255, 100, 100, 255);
        Text_DrawAligned(50, 430, 0, gItemFill.result == ITEM_FILL_FAILED ? kFailedText : kNoTableText);
    }
    Text_SetFont(8, 1);
    Text_SetColor(255, 255, 255, 255);
    // The format comes with the overlay's data, so it must end inside its field and accept exactly
    // the integer passed below. The terminator is checked first because FormatTakes reads the text
    // as a string. If either test fails, the labels are drawn without counts.
    const bool countFormat = std::memchr(gItemFillCountFormat, 0, sizeof gItemFillCountFormat) != nullptr &&
                             Game::FormatTakes(gItemFillCountFormat, "i");
    for (std::uint32_t i = 0; i < 2; ++i) {
        const std::int32_t y = 140 + 25 * static_cast<std::int32_t>(i);
        DrawText(60, y, 0, gItemFillLabels[i], sizeof gItemFillLabels[i]);
        if (countFormat) {
            Text_PrintAligned(350, y, 2, gItemFillCountFormat, static_cast<int>(LabStorage_GetItemCount(kSaveLists[i])));
        }
    }
    Text_End();
    Screen_EndFrame();
}

} // extern "C"
