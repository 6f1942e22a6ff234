// The battle record editor: a battle record of the cartridge image completed with its title, side
// texts and opponents, and saved into the own save and the cartridge image.

#include "game/fragments/battle_record_editor/BattleRecordEditor.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DebugTools.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/ai_editor/AiEditor.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"
#include "game/save/HandheldText.h"
#include "game/save/Monsters.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Runs a tool screen in which a battle record gets the parts it lacks and is then saved. Each
// frame passes the pad to the handler of the current mode (browsing items, changing a number or
// typing text) and then draws; the loop ends once the mode is leaving. Edits live in
// gBattleRecordEditor, apart from the raw record in gBattleRecordEditorRecord, and are merged into
// it only by the save. A status code links the two: it is recomputed after edits and loads, names
// the first thing missing, and must be 0 before a save goes ahead.
BattleRecordEditorState gBattleRecordEditor;
// Not cleared when the tool starts, so a record from an earlier run is still there.
TeamPairRecord gBattleRecordEditorRecord;
// The item, key and message tables that drive the screen; BattleRecordEditor_LoadFromImage also
// changes its bound switch.
BattleRecordEditorData gBattleRecordEditorData;

namespace {

constexpr DebugToolFrame kFrame = {
    GAME_TAG('R', 'C', 'E', 'D'),           0x10000, 1, 0, 2, 0, 2, 11, {6, 75},
    {340, 193, 257, 258, 121, 27, 28, 175}, 28,      0, -1};
constexpr std::int32_t kGroup = 75;
constexpr std::int32_t kFadeFrames = 10;
constexpr std::uint32_t kBarFill = 0xFFC7FFC1u;
constexpr std::uint8_t kLineBreak = 10;
// Bytes per opponent in the table that BattleRecordEditor_Save reads profiles from.
constexpr std::int32_t kOpponentSize = 68;

std::uint8_t* RecordBytes() {
    return reinterpret_cast<std::uint8_t*>(&gBattleRecordEditorRecord);
}

// One byte inside the record tells whether the buffer holds one; a zeroed buffer counts as empty.
bool Present() {
    return RecordBytes()[BATTLE_RECORD_PRESENT] != 0;
}

// The remainder keeps the lookup inside the table whatever the index holds.
const BattleRecordEditorItem& CurrentItem() {
    return gBattleRecordEditorData.items[gBattleRecordEditor.item % BATTLE_RECORD_EDITOR_ITEMS];
}

// A byte of 0x80 or more is the second byte of a two-byte character before it.
std::int32_t CharBefore(const char* text, std::int32_t cursor) {
    return cursor >= 2 && static_cast<std::uint8_t>(text[cursor - 1]) >= 0x80 ? 2 : cursor > 0 ? 1 : 0;
}

std::uint8_t Byte(const char* text, std::int32_t i) {
    return static_cast<std::uint8_t>(text[i]);
}

bool InRange(std::uint32_t code, std::uint32_t low, std::uint32_t high) {
    return code >= low && code <= high;
}

void ApplyStatus() {
    gBattleRecordEditor.status = BattleRecordEditor_ComputeStatus();
}

// A message that cannot be found is left out without further notice.
void DrawMessage(std::int32_t x, std::int32_t y, std::int32_t align, std::int32_t message) {
    if (const char* text = Message_Get(kGroup, message)) {
        Text_DrawAligned(x, y, align, text);
    }
}

void DrawFrame(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const ImageRecord* image = Image_Get(257, 4);
    // Below 32 pixels the middle pieces, h - 32 high, would get a negative size.
    if (w < 32 || h < 32 || image == nullptr) {
        return;
    }
    Image_LoadTexture(image);
    // Steps have 10 fraction bits, so this is one texel per pixel; texture positions have 5, so 15
    // << 5 is row 15.
    constexpr std::int32_t kOne = 1 << 10;
    Gfx_DrawTexRect(x, y, w - 16, 16, 0, 0, kOne, kOne, 0);
    // The zero vertical step repeats row 15 all the way down, so the side can have any height.
    Gfx_DrawTexRect(x, y + 16, w - 16, h - 32, 0, 15 << 5, kOne, 0, 0);
    Gfx_DrawTexRect(x + w - 16, y, 16, 16, 0, 16 << 5, kOne, kOne, 0);
    Gfx_DrawTexRect(x + w - 16, y + 16, 16, h - 32, 0, 31 << 5, kOne, 0, 0);
    Gfx_DrawTexRect(x, y + h - 16, w - 16, 16, 0, 32 << 5, kOne, kOne, 0);
    Gfx_DrawTexRect(x + w - 16, y + h - 16, 16, 16, 0, 48 << 5, kOne, kOne, 0);
}

void DrawPanel(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t fill) {
    // The fill is inset by 8 pixels and drawn first, so the frame covers its edges: a panel 145 by
    // 125 gets a fill of 129 by 109.
    DebugTool_FillBar(x + 8, y + 8, w - 16, h - 16, fill);
    DrawFrame(x, y, w, h);
}

void DrawPanels() {
    static constexpr struct {
        std::int16_t x, y, w, h;
        std::uint32_t fill;
    } kPanels[] = {
        {60, 75, 145, 125, 0x52BF52BFu},  {200, 75, 400, 125, 0x52BF52BFu},  {140, 195, 360, 50, 0x52BF52BFu},
        {60, 240, 265, 200, 0x5CBF5CBFu}, {320, 240, 265, 200, 0x07D907D9u}, {130, 255, 110, 60, 0x0BFB0BFBu},
        {390, 255, 110, 60, 0x07150715u},
    };
    // Table order is drawing order: the two small panels at the end lie on top of the large ones.
    for (const auto& p : kPanels) {
        DrawPanel(p.x, p.y, p.w, p.h, p.fill);
    }
}

// One glyph per character: a two-byte character as one code, high byte first.
void DrawEditText(const char* text, std::int32_t x, std::int32_t y) {
    std::int32_t k = 0;
    // i counts bytes and k glyphs, so a two-byte character still takes a single 18-pixel cell.
    for (std::int32_t i = 0; i < 31 && text[i] != 0; ++k) {
        if (Byte(text, i) == kLineBreak) {
            // A line break gets a visible glyph in its own colour, and white is restored for the
            // characters after it.
            Text_SetColor(255, 128, 100, 255);
            Text_DrawGlyphAt(175 + 20 * k, y, 0xA1D7);
            Text_SetColor(255, 255, 255, 255);
            ++i;
        } else if (Byte(text, i) >= 0x80 && text[i + 1] != 0) {
            Text_DrawGlyphAt(x + 18 * k, y,
                             static_cast<std::uint32_t>(Byte(text, i) << 8 | Byte(text, i + 1)));
            i += 2;
        } else {
            Text_DrawGlyphAt(x + 18 * k, y, Byte(text, i));
            ++i;
        }
    }
}

// Steps from the start by lead byte, as the drawing does: with two two-byte characters and a
// single byte before it, cursor 5 gives 3.
std::int32_t CharsBefore(const char* text, std::int32_t cursor) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < cursor; ++n) {
        i += Byte(text, i) >= 0x80 ? 2 : 1;
    }
    return n;
}

void DrawKeyboard() {
    const auto& entry = gBattleRecordEditor.entry;
    DrawPanel(150, 100, 340, 330, 0x52BF52BFu);
    const std::int32_t n = CharsBefore(entry.text, entry.cursor);
    // Uses the same origin and 18-pixel cell as the text, so after three characters the bar is at
    // x 234, under the next one.
    DebugTool_FillBar(180 + 18 * n, 130, 20, 2, kBarFill);
    const std::int32_t c = entry.column;
    const std::int32_t r = entry.row;
    // Each group of five columns is followed by 5 extra pixels, as for the keys below: column 7
    // lies at 165 + 140 + 5 = 310.
    DebugTool_FillBar(165 + 20 * c + 5 * (c / 5), 156 + 20 * r, 16, 2, kBarFill);
    Text_Begin();
    Text_SetFont(8, 0);
    Text_SetColor(255, 255, 255, 255);
    DrawEditText(entry.text, 180, 110);
    Text_SetFont(4, 0);
    for (std::int32_t row = 0; row < BATTLE_RECORD_KEY_ROWS; ++row) {
        for (std::int32_t col = 0; col < BATTLE_RECORD_KEY_COLUMNS; ++col) {
            Text_DrawGlyphAt(165 + 20 * col + 5 * (col / 5), 140 + 20 * row,
                             gBattleRecordEditorData.keys[row][col]);
        }
    }
    Text_End();
}

void DrawItem(const BattleRecordEditorItem& item, std::int32_t index) {
    const BattleRecordEditorState& e = gBattleRecordEditor;
    std::uint32_t size = 0;
    // Null for an item whose address matches no editor field; a title or side text then shows its
    // message, and an opponent shows nothing.
    const std::uint8_t* field = BattleRecordEditor_FieldOf(&item, &size);
    switch (item.kind) {
    case BATTLE_ITEM_TITLE:
        if (field != nullptr && field[0] != 0) {
            Text_DrawAligned(320, item.y, 1, reinterpret_cast<const char*>(field));
        } else {
            DrawMessage(320, item.y, 1, item.message);
        }
        break;
    case BATTLE_ITEM_SIDE_TEXT:
        if (field != nullptr && field[0] != 0) {
            Text_DrawAligned(item.x, item.y, 0, reinterpret_cast<const char*>(field));
        } else {
            DrawMessage(item.x, item.y, 0, item.message);
        }
        break;
    case BATTLE_ITEM_OPPONENT:
        if (field != nullptr) {
            // The number is yellow only while it is being changed; the colour is set back to white
            // below for the items that follow.
            if (e.mode == BATTLE_RECORD_NUMBER && index == e.item) {
                Text_SetColor(255, 255, 0, 255);
            }
            const char* label = Message_Get(kGroup, item.message);
            Text_Print(item.x, item.y, "%s %3d", label != nullptr ? label : "", field[0]);
            Text_SetColor(255, 255, 255, 255);
        }
        break;
    default:
        // The remaining kinds up to BATTLE_ITEM_LEAVE are plain labels; higher kinds draw nothing.
        if (item.kind <= BATTLE_ITEM_LEAVE) {
            DrawMessage(item.x, item.y, 0, item.message);
        }
        break;
    }
}

void DrawTexts() {
    const BattleRecordEditorState& e = gBattleRecordEditor;
    const BattleRecordEditorData& d = gBattleRecordEditorData;
    Text_Begin();
    Text_SetColor(255, 255, 255, 255);
    Text_SetFont(16, 0);
    DrawMessage(320, 45, 1, 0);
    if (Present()) {
        for (std::int32_t side = 0; side < 2; ++side) {
            const std::int32_t x = d.sideX[side];
            Text_DrawAligned(x + 30, 310, 0, e.sides[side].trainerName);
            const std::uint8_t* order = gBattleRecordEditorRecord.sides[side].chosen;
            for (std::int32_t n = 0; n < 3; ++n) {
                // chosen lists team positions in order, so each number goes under its own icon:
                // with 4 as the first entry, the 1 is drawn at x + 38 * 4 + 25. The remainder
                // keeps the position among the six icons.
                Text_Print(x + 38 * (order[n] % 6) + 25, 380, "%d", n + 1);
            }
        }
    }
    Text_SetFont(8, -1);
    Text_SetLineHeight(22);
    // Status 0 shows no message; 1 to 7 use entries 0 to 6 of the table.
    if (e.status >= 1 && e.status <= 7) {
        DrawMessage(220, 100, 0, d.statusMessages[e.status - 1]);
    }
    for (std::int32_t i = 0; i < BATTLE_RECORD_EDITOR_ITEMS; ++i) {
        DrawItem(d.items[i], i);
    }
    Text_End();
}

} // namespace

extern "C" {

const FragmentRegistryEntry gBattleRecordEditorFragment = {
    BATTLE_RECORD_EDITOR_ROM_START, BATTLE_RECORD_EDITOR_CONSOLE_BASE, BattleRecordEditor_Main,
    BATTLE_RECORD_EDITOR_NAME, BATTLE_RECORD_EDITOR_ROM_END};

// Returns 0 on every path. Once the frame is open, the loop ends only through the leave item,
// which sets the leaving mode.
uint32_t BattleRecordEditor_Main(uint32_t /*argument*/, void* /*pointer*/) {
    const BattleRecordEditorData& d = gBattleRecordEditorData;
    bool leavable = false;
    for (const BattleRecordEditorItem& item : d.items) {
        leavable = leavable || item.kind == BATTLE_ITEM_LEAVE;
    }
    // Without its item table, or with its input switched off, the tool could never be left.
    if (!leavable || d.inputSwitch == 0) {
        std::fprintf(stderr, "[battle record editor] no item table in the cartridge image; not started\n");
        return 0;
    }
    GameScreen* screen = DebugTool_Open(&kFrame);
    if (screen == nullptr) {
        DebugTool_Close(&kFrame);
        return 0;
    }
    BattleRecordEditorState& e = gBattleRecordEditor;
    // Edits and status start afresh here, before BattleRecordEditor_Init; the record buffer is
    // left as it is.
    e = BattleRecordEditorState{};
    BattleRecordEditor_Init();
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    while (e.mode != BATTLE_RECORD_LEAVING) {
        Pad_Update();
        const PadState* pad = PadStatePtrs[0];
        // Read anew each frame; with the switch off the handlers see no buttons, while drawing
        // goes on.
        const bool input = gBattleRecordEditorData.inputSwitch != 0;
        BattleRecordEditor_HandleInput(input ? pad->held : 0, input ? pad->pressed : 0,
                                       input ? pad->repeated : 0);
        Screen_BeginFrame();
        BattleRecordEditor_Draw();
        Screen_EndFrame();
    }
    Screen_Close();
    // Releases the port only if BattleRecordEditor_Init required it, so the two calls stay paired.
    if (e.portRequired != 0) {
        DebugTools_Cartlink()->releasePort(0);
    }
    DebugTool_Close(&kFrame);
    return 0;
}

// Works out the first status in steps, returning at the first obstacle. The record is decoded only
// if the expected cartridge is there and the buffer holds a record.
void BattleRecordEditor_Init(void) {
    BattleRecordEditorState& e = gBattleRecordEditor;
    // Stays in force for a load state that is neither 0 nor unread.
    e.status = 4;
    const std::uint8_t load = Cartlink_GetLoadState(0);
    if (load == CARTLINK_LOAD_UNREAD) {
        e.status = 1;
        return;
    }
    if (load != 0) {
        return;
    }
    if (DebugTools_Cartlink()->gameId(0) != CARTLINK_RECORD_CART_GAME_ID) {
        e.status = 2;
        return;
    }
    // The record cartridge's read has no effect: the buffer keeps what it holds.
    (void)Cartlink_StubEmptyRecord();
    DebugTools_Cartlink()->requirePort(0);
    e.portRequired = 1;
    if (!Present()) {
        e.status = 3;
        return;
    }
    BattleRecordEditor_DecodeSides();
    ApplyStatus();
}

// The checks run in order of need and the first failure wins: with title and both texts filled in
// but one opponent still 0, the answer is 7. An answer of 0 is what BattleRecordEditor_Save
// requires.
uint8_t BattleRecordEditor_ComputeStatus(void) {
    const BattleRecordEditorState& e = gBattleRecordEditor;
    // With bound cleared, as after loading from the image, the record cartridge is no longer
    // demanded.
    if (DebugTools_Cartlink()->gameId(0) != CARTLINK_RECORD_CART_GAME_ID &&
        gBattleRecordEditorData.bound != 0) {
        return 2;
    }
    if (!Present()) {
        return 3;
    }
    if (e.title[0] == 0) {
        return 5;
    }
    if (e.sides[0].text[0] == 0 || e.sides[1].text[0] == 0) {
        return 6;
    }
    if (e.sides[0].opponent == 0 || e.sides[1].opponent == 0) {
        return 7;
    }
    return 0;
}

// Rebuilds names, team members and icons from the raw record. Title, side texts and opponent
// numbers are not read from it, so what was typed stays.
void BattleRecordEditor_DecodeSides(void) {
    for (std::int32_t s = 0; s < 2; ++s) {
        BattleRecordSide& side = gBattleRecordEditor.sides[s];
        const TeamPairHalf& half = gBattleRecordEditorRecord.sides[s];
        Cartlink_DecodeName(side.trainerName, half.handheldName);
        // Ends the name by force, whatever length was decoded.
        side.trainerName[sizeof side.trainerName - 1] = 0;
        for (std::int32_t i = 0; i < 6; ++i) {
            Mon_LoadFromSaveEntry(&side.members[i], &half.members[i]);
            // Both species values come from the member loaded just above, and the icon load below
            // needs the second one.
            side.species[i] = side.members[i].species;
            side.iconSpecies[i] = static_cast<std::uint8_t>(Mon_GetIconSpecies(&side.members[i]));
            Species_LoadModelData(side.icons[i], side.iconSpecies[i], &side.members[i]);
        }
    }
}

// Items carry fixed addresses that are only compared, never followed: kind and address must both
// match for the live field to be returned. Otherwise the answer is null with size 0, and callers
// must check for it.
uint8_t* BattleRecordEditor_FieldOf(const BattleRecordEditorItem* item, uint32_t* size) {
    BattleRecordEditorState& e = gBattleRecordEditor;
    for (std::int32_t s = 0; s < 2; ++s) {
        if (item->kind == BATTLE_ITEM_SIDE_TEXT && item->field == BATTLE_RECORD_EDITOR_TEXT_ADDRESS(s)) {
            *size = sizeof e.sides[s].text;
            return reinterpret_cast<std::uint8_t*>(e.sides[s].text);
        }
        if (item->kind == BATTLE_ITEM_OPPONENT && item->field == BATTLE_RECORD_EDITOR_NUMBER_ADDRESS(s)) {
            *size = 1;
            return &e.sides[s].opponent;
        }
    }
    if (item->kind == BATTLE_ITEM_TITLE && item->field == BATTLE_RECORD_EDITOR_TITLE_ADDRESS) {
        *size = sizeof e.title;
        return reinterpret_cast<std::uint8_t*>(e.title);
    }
    *size = 0;
    return nullptr;
}

void BattleRecordEditor_HandleInput(uint16_t held, uint16_t pressed, uint16_t repeated) {
    BattleRecordEditorState& e = gBattleRecordEditor;
    switch (e.mode) {
    case BATTLE_RECORD_BROWSE: {
        static constexpr std::uint16_t kDirections[4] = {PAD_BUTTON_D_UP, PAD_BUTTON_D_DOWN,
                                                         PAD_BUTTON_D_LEFT, PAD_BUTTON_D_RIGHT};
        // At most one move per frame: with several directions repeating, the first in the order
        // up, down, left, right is taken.
        for (std::int32_t i = 0; i < 4; ++i) {
            if ((repeated & kDirections[i]) != 0) {
                const std::uint8_t next = CurrentItem().neighbours[i];
                // A neighbour outside the table means no move; the cue plays all the same.
                e.item = next < BATTLE_RECORD_EDITOR_ITEMS ? next : e.item;
                Sound_PlayCue(1);
                break;
            }
        }
        // Tested after the move, so A acts on the item the cursor has just reached.
        if ((pressed & PAD_BUTTON_A) != 0) {
            BattleRecordEditor_Activate();
        }
        break;
    }
    case BATTLE_RECORD_NUMBER:
        BattleRecordEditor_EditNumber(pressed, repeated);
        break;
    case BATTLE_RECORD_TEXT:
        BattleRecordEditor_KeyboardInput(held, pressed, repeated);
        break;
    default:
        break;
    }
}

void BattleRecordEditor_Activate(void) {
    BattleRecordEditorState& e = gBattleRecordEditor;
    const BattleRecordEditorItem& item = CurrentItem();
    std::uint32_t size = 0;
    switch (item.kind) {
    case BATTLE_ITEM_FORMAT_CART:
        Cartlink_FormatRecordCart(0);
        // Formatting can change which cartridge is recognised, so the status is worked out again.
        ApplyStatus();
        Sound_PlayCue(2);
        break;
    case BATTLE_ITEM_SAVE:
        BattleRecordEditor_Save();
        break;
    case BATTLE_ITEM_LOAD:
        BattleRecordEditor_LoadFromImage();
        break;
    case BATTLE_ITEM_LEAVE:
        e.mode = BATTLE_RECORD_LEAVING;
        break;
    case BATTLE_ITEM_TITLE:
    case BATTLE_ITEM_SIDE_TEXT:
        // BattleRecordEditor_OpenTextEntry copies from the field without a check, so an item
        // without one must not get that far.
        if (BattleRecordEditor_FieldOf(&item, &size) != nullptr) {
            BattleRecordEditor_OpenTextEntry();
        }
        break;
    case BATTLE_ITEM_OPPONENT:
        if (BattleRecordEditor_FieldOf(&item, &size) != nullptr) {
            e.mode = BATTLE_RECORD_NUMBER;
        }
        break;
    default:
        break;
    }
}

// Changes the number directly in its field. There is no copy to go back to, so A and B both keep
// the result.
void BattleRecordEditor_EditNumber(uint16_t pressed, uint16_t repeated) {
    BattleRecordEditorState& e = gBattleRecordEditor;
    std::uint32_t size = 0;
    std::uint8_t* field = BattleRecordEditor_FieldOf(&CurrentItem(), &size);
    if (field == nullptr || CurrentItem().kind != BATTLE_ITEM_OPPONENT) {
        e.mode = BATTLE_RECORD_BROWSE;
        return;
    }
    static constexpr struct {
        std::uint16_t button;
        std::int32_t step;
    } kSteps[] = {
        {PAD_BUTTON_D_UP, 1}, {PAD_BUTTON_D_DOWN, -1}, {PAD_BUTTON_D_LEFT, -10}, {PAD_BUTTON_D_RIGHT, 10}};
    for (const auto& s : kSteps) {
        // The number is one byte and wraps: one down from 0 is 255, and ten up from 250 is 4. A 0
        // counts as no opponent chosen.
        if ((repeated & s.button) != 0) {
            *field = static_cast<std::uint8_t>(*field + s.step);
            Sound_PlayCue(19);
            break;
        }
    }
    if ((pressed & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0) {
        Sound_PlayCue(2);
        ApplyStatus();
        e.mode = BATTLE_RECORD_BROWSE;
    }
}

// Typing works on a copy, so leaving with B keeps the old field text. The caller must have made
// sure that the current item has a field.
void BattleRecordEditor_OpenTextEntry(void) {
    BattleRecordEditorState& e = gBattleRecordEditor;
    std::uint32_t size = 0;
    const std::uint8_t* field = BattleRecordEditor_FieldOf(&CurrentItem(), &size);
    auto& entry = e.entry;
    // Clears the text and both cursors before the field's bytes go in; the field must not be
    // larger than the entry's buffer.
    entry = {};
    std::memcpy(entry.text, field, size);
    entry.text[sizeof entry.text - 1] = 0;
    const bool side = CurrentItem().kind == BATTLE_ITEM_SIDE_TEXT;
    entry.limit = side ? BATTLE_RECORD_SIDE_LIMIT : BATTLE_RECORD_TITLE_LIMIT;
    // Side texts may hold a line break, the title may not.
    entry.lineBreaks = side ? 1 : 0;
    e.mode = BATTLE_RECORD_TEXT;
}

// Moves the key cursor first and then takes one button action, so A types the key just reached. Of
// several buttons pressed together, the first in the chain counts.
void BattleRecordEditor_KeyboardInput(uint16_t held, uint16_t pressed, uint16_t repeated) {
    BattleRecordEditorState& e = gBattleRecordEditor;
    auto& entry = e.entry;
    if ((repeated & PAD_BUTTON_D_UP) != 0) {
        // Rows and columns wrap at both ends: up from row 0 goes to the last row.
        entry.row = static_cast<std::int16_t>(entry.row == 0 ? BATTLE_RECORD_KEY_ROWS - 1 : entry.row - 1);
        Sound_PlayCue(1);
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
        entry.row = static_cast<std::int16_t>(entry.row == BATTLE_RECORD_KEY_ROWS - 1 ? 0 : entry.row + 1);
        Sound_PlayCue(1);
    } else if ((repeated & PAD_BUTTON_D_LEFT) != 0) {
        entry.column =
            static_cast<std::int16_t>(entry.column == 0 ? BATTLE_RECORD_KEY_COLUMNS - 1 : entry.column - 1);
        Sound_PlayCue(1);
    } else if ((repeated & PAD_BUTTON_D_RIGHT) != 0) {
        entry.column =
            static_cast<std::int16_t>(entry.column == BATTLE_RECORD_KEY_COLUMNS - 1 ? 0 : entry.column + 1);
        Sound_PlayCue(1);
    }
    char* text = entry.text;
    const std::int32_t length = static_cast<std::int32_t>(strnlen(text, sizeof entry.text));
    if ((pressed & PAD_BUTTON_A) != 0) {
        Sound_PlayCue(2);
        std::uint32_t code = gBattleRecordEditorData.keys[entry.row][entry.column];
        if ((held & PAD_BUTTON_R) != 0) {
            // With R held, a code in these ranges moves to the next one, so 0xA4AB becomes 0xA4AC;
            // other codes stay as they are.
            if (InRange(code, 0xA4AB, 0xA4C8) || InRange(code, 0xA4CF, 0xA4DB) ||
                InRange(code, 0xA5AB, 0xA5C8) || InRange(code, 0xA5CF, 0xA5DB)) {
                ++code;
            }
        } else if ((held & PAD_BUTTON_L) != 0 && InRange(code & ~0x100u, 0xA4CF, 0xA4DB)) {
            // Masking out 0x100 lets one range serve both the 0xA4 and 0xA5 codes: 0xA5CF is
            // tested as 0xA4CF and becomes 0xA5D1.
            code += 2;
        }
        if (code == BATTLE_RECORD_KEY_END) {
            BattleRecordEditor_CommitText();
        } else {
            BattleRecordEditor_InsertCode(static_cast<std::uint16_t>(code));
        }
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        // B deletes until the cursor is at the start; there it leaves the keyboard and drops the
        // typed text.
        if (entry.cursor == 0) {
            Sound_PlayCue(3);
            e.mode = BATTLE_RECORD_BROWSE;
        } else {
            const std::int32_t n = CharBefore(text, entry.cursor);
            // Moves everything from the cursor up to and including byte limit, so the ending zero
            // comes along. With limit 20 and cursor 6, a two-byte deletion moves 15 bytes down to
            // position 4.
            std::memmove(text + entry.cursor - n, text + entry.cursor,
                         static_cast<std::size_t>(entry.limit - entry.cursor + 1));
            entry.cursor = static_cast<std::int16_t>(entry.cursor - n);
        }
    } else if ((pressed & PAD_BUTTON_START) != 0) {
        // Only moves the key cursor; A must still be pressed to use the key there.
        entry.column = 14;
        entry.row = 8;
    } else if ((pressed & PAD_BUTTON_C_UP) != 0) {
        std::memset(text, 0, sizeof entry.text);
        entry.cursor = 0;
    } else if ((pressed & PAD_BUTTON_C_DOWN) != 0) {
        // One break at most, and only in a field that allows it; a second press finds the first
        // one and does nothing.
        if (entry.lineBreaks != 0 &&
            std::memchr(text, kLineBreak, static_cast<std::size_t>(length)) == nullptr) {
            BattleRecordEditor_InsertCode(kLineBreak);
        }
    } else if ((pressed & PAD_BUTTON_C_LEFT) != 0) {
        entry.cursor = static_cast<std::int16_t>(entry.cursor - CharBefore(text, entry.cursor));
    } else if ((pressed & PAD_BUTTON_C_RIGHT) != 0) {
        // Steps over a whole character by its lead byte, and stays put at the ending zero.
        const std::uint8_t at = Byte(text, entry.cursor);
        entry.cursor = static_cast<std::int16_t>(entry.cursor + (at >= 0x80 ? 2 : at != 0 ? 1 : 0));
    }
}

// Either alters the character before the cursor, for the two mark keys, or inserts one there. Each
// insertion ends with a trim that enforces the character limit and pulls the cursor back if it
// lies past the end.
void BattleRecordEditor_InsertCode(uint16_t code) {
    auto& entry = gBattleRecordEditor.entry;
    char* text = entry.text;
    const std::int32_t limit = entry.limit;
    const BattleRecordEditorData& d = gBattleRecordEditorData;
    if (code == BATTLE_RECORD_KEY_VOICED || code == BATTLE_RECORD_KEY_SEMI_VOICED) {
        // Both bytes of the character before the cursor must lie in the text.
        if (entry.cursor < 2) {
            return;
        }
        // Joined high byte first, as the tables store their codes.
        const std::uint16_t before =
            static_cast<std::uint16_t>(Byte(text, entry.cursor - 2) << 8 | Byte(text, entry.cursor - 1));
        const bool voiced = code == BATTLE_RECORD_KEY_VOICED;
        const std::uint16_t* table = voiced ? d.voiced : d.semiVoiced;
        const std::int32_t count = voiced ? 40 : 10;
        for (std::int32_t i = 0; i < count; ++i) {
            if (table[i] == before) {
                // A listed character changes in its low byte alone, by 1 or 2, so length and
                // cursor stay the same; one that is not listed is left alone.
                text[entry.cursor - 1] = static_cast<char>(text[entry.cursor - 1] + (voiced ? 1 : 2));
            }
        }
        return;
    }
    if (code < 0x100) {
        if (entry.cursor < limit) {
            // Opens a one-byte gap while keeping the moved bytes below limit - 1: with limit 20
            // and cursor 5, 13 bytes move from 5-17 to 6-18, and what lay beyond is lost.
            const std::int32_t move = limit - 2 - entry.cursor;
            if (move > 0) {
                std::memmove(text + entry.cursor + 1, text + entry.cursor, static_cast<std::size_t>(move));
            }
            text[entry.cursor++] = static_cast<char>(code);
        }
    } else if (entry.cursor < limit - 1) {
        // One less than above for the wider gap: with limit 20 and cursor 5, 12 bytes move from
        // 5-16 to 7-18.
        const std::int32_t move = limit - 3 - entry.cursor;
        if (move > 0) {
            std::memmove(text + entry.cursor + 2, text + entry.cursor, static_cast<std::size_t>(move));
        }
        text[entry.cursor] = static_cast<char>(code >> 8);
        text[entry.cursor + 1] = static_cast<char>(code & 0xFF);
        entry.cursor = static_cast<std::int16_t>(entry.cursor + 2);
    }
    // The character limit: each character, one byte or two, counts two against limit - 1.
    std::int32_t i = 0;
    // With limit 20 the loop passes at most ten characters, even if all of them are single bytes.
    for (std::int32_t k = 0; i < limit && text[i] != 0 && 2 * k < limit - 1; ++k) {
        i += Byte(text, i) >= 0x80 ? 2 : 1;
    }
    // A lead byte just before the limit can carry i one past it.
    i = i > limit ? limit : i;
    // Clears the whole tail, so no half character or old text remains behind the new end.
    std::memset(text + i, 0, sizeof entry.text - static_cast<std::size_t>(i));
    if (entry.cursor > i) {
        entry.cursor = static_cast<std::int16_t>(i);
    }
}

void BattleRecordEditor_CommitText(void) {
    BattleRecordEditorState& e = gBattleRecordEditor;
    std::uint32_t size = 0;
    // Copies as many bytes as the field has and ends it by force in its last byte, so a longer
    // entry is cut to fit.
    if (std::uint8_t* field = BattleRecordEditor_FieldOf(&CurrentItem(), &size)) {
        std::memcpy(field, e.entry.text, size);
        field[size - 1] = 0;
    }
    ApplyStatus();
    e.mode = BATTLE_RECORD_BROWSE;
}

// Sums the bytes before the mark onto a start value of 131 and keeps the low 16 bits: an all-zero
// record gives 131, and one with two bytes of 255 gives 641.
uint16_t BattleRecordEditor_Checksum(const uint8_t* record) {
    std::uint32_t sum = 131;
    for (std::int32_t i = 0; i < BATTLE_RECORD_MARK; ++i) {
        sum += record[i];
    }
    return static_cast<std::uint16_t>(sum);
}

int32_t BattleRecordEditor_Save(void) {
    BattleRecordEditorState& e = gBattleRecordEditor;
    // Any missing part, or a missing cartridge while one is demanded, stops the save before the
    // record is touched.
    if (e.status != 0) {
        Sound_PlayCue(5);
        return 0;
    }
    TeamPairRecord& r = gBattleRecordEditorRecord;
    std::uint8_t* bytes = RecordBytes();
    for (std::int32_t s = 0; s < 2; ++s) {
        std::memcpy(r.sides[s].displayName, e.sides[s].text, sizeof r.sides[s].displayName);
        if (const std::int32_t n = e.sides[s].opponent; n != 0) {
            // Opponent n starts 68 * n bytes into the table, so number 3 is read from offset 204.
            const std::uint32_t start = AI_RECORD_ROM + kOpponentSize * static_cast<std::uint32_t>(n);
            AiEditor_Rom()->read(&r.sides[s].profile, start, start + kOpponentSize);
        }
    }
    std::memcpy(bytes + BATTLE_RECORD_TITLE, e.title, sizeof e.title);
    const std::uint16_t mark = BATTLE_RECORD_MARK_VALUE;
    std::memcpy(bytes + BATTLE_RECORD_MARK, &mark, sizeof mark);
    // Needs the names, profiles and title in place first, because a later change to a byte before
    // the mark would no longer match the sum.
    const std::uint16_t sum = BattleRecordEditor_Checksum(bytes);
    std::memcpy(bytes + BATTLE_RECORD_CHECKSUM, &sum, sizeof sum);
    // The image is written before the save bank is loaded, so it keeps the new record even when a
    // later step fails and the answer is 0.
    AiEditor_Rom()->write(bytes, BATTLE_RECORD_IMAGE_START, BATTLE_RECORD_IMAGE_END);
    if (Save_LoadBankToRecord(3, "The battle record", nullptr) == 0) {
        Sound_PlayCue(5);
        return 0;
    }
    // The write mode empties the kind: the saved record is the only battle record left.
    RecordStream* stream = RecordStream_Open(BATTLE_RECORD_KIND, 0, 0, RECORD_STREAM_REWRITE);
    // A stream that did not open counts as not stored, and the write is not tried.
    const bool stored = stream != nullptr && RecordStream_Write(bytes, 1, stream) == 1;
    RecordStream_Close(stream);
    // The bank is written even if the record was not stored, yet success needs both results.
    const bool written = Save_WriteBankReported(3) > 0;
    Sound_PlayCue(stored && written ? 2 : 5);
    return stored && written ? 1 : 0;
}

// Reads from the same range of the image that BattleRecordEditor_Save writes.
void BattleRecordEditor_LoadFromImage(void) {
    BattleRecordEditorState& e = gBattleRecordEditor;
    AiEditor_Rom()->read(RecordBytes(), BATTLE_RECORD_IMAGE_START, BATTLE_RECORD_IMAGE_END);
    // Cleared before the status is computed, so a record from the image can be completed without
    // the record cartridge.
    gBattleRecordEditorData.bound = 0;
    if (!Present()) {
        e.status = 3;
    } else {
        BattleRecordEditor_DecodeSides();
        // The typed parts are not filled by decoding, so with a blank title the status becomes 5.
        ApplyStatus();
    }
    Sound_PlayCue(2);
}

void BattleRecordEditor_Draw(void) {
    const BattleRecordEditorState& e = gBattleRecordEditor;
    // The keyboard returns before the target is cleared and the panels are drawn, so its panel is
    // all that is drawn in this mode.
    if (e.mode == BATTLE_RECORD_TEXT) {
        DrawKeyboard();
        return;
    }
    Gfx_ClearRenderTarget(&gDlCursor, 0x0089);
    DrawPanels();
    if (Present()) {
        for (std::int32_t s = 0; s < 2; ++s) {
            for (std::int32_t i = 0; i < 6; ++i) {
                // Icons stand 38 pixels apart, the same spacing that DrawTexts uses for the order
                // numbers below them.
                Image_DrawAligned40(gBattleRecordEditorData.sideX[s] + 15 + 38 * i, 350, e.sides[s].icons[i],
                                    0, 0);
            }
        }
    }
    const BattleRecordEditorItem& item = CurrentItem();
    // Kinds past BATTLE_ITEM_OPPONENT get no cursor.
    if (item.kind <= BATTLE_ITEM_OPPONENT) {
        UiCursor_DrawBobbing(item.x - 40, item.y);
    }
    // Texts come last so that they lie on top of panels and icons.
    DrawTexts();
}

} // extern "C"
