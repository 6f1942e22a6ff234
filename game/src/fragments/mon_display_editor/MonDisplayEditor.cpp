// The species display editor: its frame and loop, the menu, the four placement editors over their
// tables and model views, the icon maker's batch and shrink, and the drawing.

#include "game/fragments/mon_display_editor/MonDisplayEditor.h"

#include "game/audio/SoundCues.h"
#include "game/core/Dma.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/Animation.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Edits how species are placed on screen and makes their icons, within one loop that reads the
// pads, refreshes the view, draws, and then steps a state machine. The menu opens either an editor
// over one of the placement tables or the icon batch, and B leads back. Edits go straight into the
// table in memory, and the view copies them onto the model each frame; writing to ROM is a
// separate row. The batch renders a portrait, shrinks it and writes it, one icon after another.
// What a sub mode allocates lies under a heap tag that is pushed on entry and popped on leaving.
SpeciesDisplayEditor gSpeciesDisplayEditor;
uint16_t gSpeciesEditorMenuMessages[SPECIES_EDITOR_CHOICES];
// One fewer than the menu's entries, because the icon maker shows the species as its heading
// instead.
uint16_t gSpeciesEditorChoiceNames[SPECIES_EDITOR_CHOICES - 1];
// Pushed when a sub mode opens and popped when it closes, so the two calls must stay paired.
int32_t gSpeciesEditorSubModeTag;
uint8_t gSpeciesEditorWindowColours[2][3];
int16_t gSpeciesEditorIconOrigin[2];

namespace {

constexpr std::int32_t kGroup = 66;
// Opening and closing the tool both take this description, so they agree on what was set up.
constexpr DebugToolFrame kFrame = {
    GAME_TAG('I', 'C', 'M', 'K'), 0x18000, 1, 0, 2, 0, 2, 3, {kGroup}, {}, 24, 1, -1};
constexpr std::int32_t kFadeFrames = 5;
constexpr std::int32_t kLastRow = SPECIES_EDITOR_ROWS - 1;
constexpr std::int32_t kRowSpecies = 0;
constexpr std::int32_t kRowAngle = 4;
constexpr std::int32_t kRowScale = 5;
constexpr std::int32_t kRowFrame = 6;
constexpr std::int32_t kRowWrite = 7;
// Its lowest bit, the coverage bit read by the shrink, is 0, so background texels do not count
// towards an icon's opaque pixels.
constexpr std::uint16_t kPortraitClear = 0x7BDE;
// The packed offset's fields: x and z signed 10 bits, y signed 12.
constexpr std::int32_t kOffsetLimit[3] = {511, 2047, 511};
// With 16 columns this makes ten rows before the positions start over.
constexpr std::int32_t kIconsPerGrid = 160;
constexpr std::int32_t kIconColumns = 16;

// One placement editor: the size of its view, the table it edits and the rows it lacks.
struct Choice {
    std::int16_t width;
    std::int16_t height;
    std::int8_t block; // -1: the resident table
    bool clearColour;
    std::uint8_t disabled; // bit n: row n
};

// Indexed by the menu choice. The second entry works on the resident table without the angle and
// frame rows, the third without the angle row alone.
constexpr Choice kChoices[SPECIES_EDITOR_ICON_CHOICE] = {
    {118, 144, 0, false, 0},
    {132, 105, -1, false, 1u << 4 | 1u << 6},
    {40, 40, -1, true, 1u << 4},
    {80, 80, 1, false, 0},
};

// One run of the icon batch: where it starts and how many icons it makes.
struct IconOption {
    std::int16_t firstSpecies;
    std::int16_t count;
};
// The first two runs cover species 1 to 279; the second also sets the alternate flag. The third
// makes nine icons of a single species, which differ by pattern.
constexpr IconOption kIconOptions[3] = {{1, 279}, {1, 279}, {SPECIES_WITH_PATTERNS, 9}};

SpeciesEditorRomWriter sRomWriter = nullptr;

// Block and icon writes pass through here, so a test writer can catch them. The resident table
// does not: Species_WriteDisplayTable writes it.
std::int32_t WriteRom(const void* source, std::uint32_t start, std::uint32_t end) {
    return sRomWriter != nullptr ? sRomWriter(source, start, end) : Dma_WriteRom(source, start, end);
}

const char* Label(std::int32_t message) {
    return Message_Get(kGroup, message);
}

void DrawText(std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    if (text != nullptr) {
        Text_DrawAligned(x, y, align, text);
    }
}

// ---- The edited table's values ------------------------------------------------------------------

Vec3f Offset(const SpeciesDisplayEditor& e) {
    Vec3f v{};
    // A null table means the resident one. The other getters and setters make the same test, so
    // they must agree with the table chosen in SpeciesDisplayEditor_OpenEditor.
    if (e.table != nullptr) {
        SpeciesBlock_GetPosition(e.table, e.species, &v);
    } else {
        Species_GetModelOffset(e.species, &v);
    }
    return v;
}

float Scale(const SpeciesDisplayEditor& e) {
    return e.table != nullptr ? SpeciesBlock_GetScale(e.table, e.species) : Species_GetModelScale(e.species);
}

std::int32_t Frame(const SpeciesDisplayEditor& e) {
    return e.table != nullptr ? SpeciesBlock_GetFrame(e.table, e.species)
                              : Species_GetDisplayFrame(e.species);
}

// Each change is stored at once; a component is kept inside its packed field so that it never
// wraps to the other end.
void MoveOffset(SpeciesDisplayEditor& e, std::int32_t axis, std::int32_t step) {
    // Reads all three components, moves one and stores all three again, because the setters take a
    // whole position.
    const Vec3f v = Offset(e);
    std::int32_t c[3] = {static_cast<std::int32_t>(v.x), static_cast<std::int32_t>(v.y),
                         static_cast<std::int32_t>(v.z)};
    // The lower limit lies one further out than the upper, as in two's complement: x and z run
    // from -512 to 511, y from -2048 to 2047. Stepping up from 511 stays at 511.
    c[axis] = std::clamp(c[axis] + step, -kOffsetLimit[axis] - 1, kOffsetLimit[axis]);
    if (e.table != nullptr) {
        const Vec3s s{static_cast<std::int16_t>(c[0]), static_cast<std::int16_t>(c[1]),
                      static_cast<std::int16_t>(c[2])};
        SpeciesBlock_SetPosition(e.table, e.species, &s);
    } else {
        const Vec3f f{static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
        Species_SetModelOffset(e.species, &f);
    }
}

void SetScale(SpeciesDisplayEditor& e, float scale) {
    if (e.table != nullptr) {
        SpeciesBlock_SetScale(e.table, e.species, scale);
    } else {
        Species_SetModelScale(e.species, scale);
    }
}

void SetFrame(SpeciesDisplayEditor& e, std::int32_t frame) {
    if (e.table != nullptr) {
        SpeciesBlock_SetFrame(e.table, e.species, static_cast<std::uint8_t>(frame));
    } else {
        Species_SetDisplayFrame(e.species, static_cast<std::uint8_t>(frame));
    }
}

// Null without a view and also while the view has no model yet, so callers must handle both.
SceneObject* ViewObject(const SpeciesDisplayEditor& e) {
    return e.view != nullptr ? e.view->object : nullptr;
}

// Returns 0 without a model, which stops the frame row from stepping up until one is loaded.
std::int32_t AnimFrameCount(const SpeciesDisplayEditor& e) {
    const SceneObject* object = ViewObject(e);
    return object != nullptr ? Anim_GetFrameCount(static_cast<const AnimRecord*>(object->animRecord)) : 0;
}

void RequestSpecies(SpeciesDisplayEditor& e) {
    if (e.view != nullptr) {
        ModelView_ShowSpecies(e.view, e.species);
    }
}

std::int32_t Direction(std::uint16_t buttons) {
    return ((buttons & PAD_BUTTON_D_RIGHT) != 0 ? 1 : 0) - ((buttons & PAD_BUTTON_D_LEFT) != 0 ? 1 : 0);
}

// The rows read the pad differently: offsets move on each frame a direction is held, other values
// follow the repeated presses, and writing needs a fresh press of A.
void ChangeRow(SpeciesDisplayEditor& e, std::int32_t row, std::uint16_t pressed, std::uint16_t repeated,
               std::uint16_t held) {
    const std::int32_t stepped = Direction(repeated);
    switch (row) {
    case kRowSpecies: {
        const std::int32_t species =
            std::clamp(e.species + stepped, SPECIES_EDITOR_FIRST_SPECIES, SPECIES_EDITOR_LAST_SPECIES);
        // At either end of the range the clamp leaves the number as it was, and the model is not
        // requested again.
        if (species != e.species) {
            e.species = static_cast<std::int16_t>(species);
            RequestSpecies(e);
        }
        break;
    }
    case 1:
    case 2:
    case 3:
        if (Direction(held) != 0) {
            MoveOffset(e, row - 1, Direction(held));
        }
        break;
    case kRowAngle:
        // The yaw is kept in the blocks alone, so the row has nothing to change for the resident
        // table.
        if (stepped != 0 && e.table != nullptr) {
            // The 16-bit cast lets the angle wrap: 0 minus 64 becomes 0xFFC0, and 1,024 steps in
            // one direction return to the start.
            SpeciesBlock_SetYaw(
                e.table, e.species,
                static_cast<std::uint16_t>(SpeciesBlock_GetYaw(e.table, e.species) + 64 * stepped));
        }
        break;
    case kRowScale:
        if (stepped != 0) {
            SetScale(e, Scale(e) + static_cast<float>(stepped));
        }
        break;
    case kRowFrame: {
        // The frame stays between 0 and the last frame of the loaded animation.
        const std::int32_t frame = Frame(e);
        if (stepped < 0 && frame > 0) {
            SetFrame(e, frame - 1);
        } else if (stepped > 0 && frame < AnimFrameCount(e) - 1) {
            SetFrame(e, frame + 1);
        }
        break;
    }
    case kRowWrite:
        if ((pressed & PAD_BUTTON_A) != 0) {
            SpeciesDisplayEditor_WriteTable(&e);
        }
        break;
    default:
        break;
    }
}

// The next enabled row in the direction, wrapping; the row itself when no other is enabled.
std::int32_t NextRow(const SpeciesDisplayEditor& e, std::int32_t row, std::int32_t direction) {
    // Going through all the rows ends on the starting one, so the loop is finite even with every
    // other row disabled. Adding the row count keeps the remainder from going negative when moving
    // up from row 0. With rows 4 and 6 off, moving down from 3 gives 5.
    for (std::int32_t n = 0; n < SPECIES_EDITOR_ROWS; ++n) {
        row = (row + direction + SPECIES_EDITOR_ROWS) % SPECIES_EDITOR_ROWS;
        if (e.rowEnabled[row] != 0) {
            return row;
        }
    }
    return row;
}

void CloseSubMode(SpeciesDisplayEditor& e) {
    Sound_PlayCue(3);
    // Releases what was allocated after the matching push in MenuInput.
    Heap_PopTag(gSpeciesEditorSubModeTag);
    // The frame loop and the drawing take a non-null pointer as a sign that the object is alive,
    // so these must be cleared along with the memory. The table pointer can stay, as the blocks
    // were loaded before the push.
    e.view = nullptr;
    e.viewImage = nullptr;
    e.portraits = nullptr;
    e.icon = nullptr;
}

std::int32_t MenuInput(SpeciesDisplayEditor& e, std::uint16_t pressed, std::uint16_t repeated) {
    const std::int32_t before = e.choice;
    if ((repeated & PAD_BUTTON_D_UP) != 0) {
        e.choice = static_cast<std::int16_t>(e.choice == 0 ? SPECIES_EDITOR_CHOICES - 1 : e.choice - 1);
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
        e.choice = static_cast<std::int16_t>(e.choice == SPECIES_EDITOR_CHOICES - 1 ? 0 : e.choice + 1);
    }
    if (e.choice != before) {
        Sound_PlayCue(1);
    }
    // Left and right pick the icon run while the cursor is on the icon maker. The clamp matches
    // the three entries of kIconOptions.
    if (e.choice == SPECIES_EDITOR_ICON_CHOICE) {
        e.iconOption = static_cast<std::int16_t>(std::clamp(e.iconOption + Direction(repeated), 0, 2));
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        Sound_PlayCue(2);
        // Must come before either open call, so that the view, the portraits and the icon fall
        // under the tag and are released with it.
        Heap_PushTag(gSpeciesEditorSubModeTag);
        if (e.choice == SPECIES_EDITOR_ICON_CHOICE) {
            SpeciesDisplayEditor_OpenIconMaker(&e);
            return SPECIES_EDITOR_ICONS;
        }
        SpeciesDisplayEditor_OpenEditor(&e, e.choice);
        return SPECIES_EDITOR_EDITING;
    }
    // A has already returned by now, so pressing both buttons opens the entry.
    if ((pressed & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(3);
        Screen_StartFadeOut(kFadeFrames);
        return SPECIES_EDITOR_FADING_OUT;
    }
    return SPECIES_EDITOR_MENU;
}

// ---- Drawing --------------------------------------------------------------------------------------

// In strips of as many rows (an even number) as fit 4,096 bytes of 16-bit texels.
void DrawViewImage(const SpeciesDisplayEditor& e) {
    // A zero width would divide by zero in the strip height below.
    if (e.view == nullptr || e.viewImage == nullptr || e.view->width == 0) {
        return;
    }
    const std::int32_t width = e.view->width;
    const std::int32_t height = e.view->height;
    // For a width of 118, 2048 / 118 is 17, and clearing the low bit gives 16 rows, or 3,776 bytes
    // a strip; an image 144 high takes nine strips. The minimum of 1 keeps the loop moving for
    // very wide images.
    const std::int32_t rows = std::max<std::int32_t>(2048 / width & ~1, 1);
    const auto* pixels = static_cast<const std::uint16_t*>(e.viewImage);
    for (std::int32_t row = 0; row < height; row += rows) {
        // The last strip takes what is left: at 132 by 105 there are seven strips of 14 rows and
        // one of 7.
        const std::int32_t n = std::min(rows, height - row);
        Gfx_DrawImage16(100, 100 + row, width, n, pixels + row * width, width, 0);
    }
}

void DrawMenu(const SpeciesDisplayEditor& e) {
    Window_Draw(120, 120, 400, 180, gSpeciesEditorWindowColours[0], gSpeciesEditorWindowColours[1]);
    Text_Begin();
    Text_SetFont(8, 0);
    Text_UseTwoColorGlyphs();
    Text_SetColor(255, 255, 255, 255);
    DrawText(140, 140, 0, Label(19));
    Text_UseDirectGlyphs();
    for (std::int32_t i = 0; i < SPECIES_EDITOR_CHOICES; ++i) {
        DebugTool_SetEntryColor(i == e.choice ? 1 : 0);
        DrawText(140, 180 + 22 * i, 0, Label(gSpeciesEditorMenuMessages[i]));
    }
    Text_SetColor(255, 255, 255, 255);
    // The label numbers of the three icon runs follow one another from 34, so their order must
    // match kIconOptions.
    DrawText(500, 268, 2, Label(34 + e.iconOption));
    Text_End();
}

void DrawRows(const SpeciesDisplayEditor& e) {
    const SceneObject* object = ViewObject(e);
    // A loaded model supplies the numbers, which SpeciesDisplayEditor_RefreshView copied from the
    // table earlier in the frame. Until then the table is read directly.
    const Vec3f position = object != nullptr ? object->position : Offset(e);
    const std::int32_t values[3] = {static_cast<std::int32_t>(position.x),
                                    static_cast<std::int32_t>(position.y),
                                    static_cast<std::int32_t>(position.z)};
    for (std::int32_t row = 0; row < SPECIES_EDITOR_ROWS; ++row) {
        // Yellow marks the cursor, white an enabled row and grey a row that the cursor skips.
        if (row == e.cursor) {
            Text_SetColor(255, 255, 0, 255);
        } else if (e.rowEnabled[row] != 0) {
            Text_SetColor(255, 255, 255, 255);
        } else {
            Text_SetColor(128, 128, 128, 255);
        }
        // Row 0 fills two lines, at 100 and 120, so row 1 starts at 140 and row 7 would be at 260,
        // the height written out below.
        const std::int32_t y = 100 + 20 * (row + 1);
        switch (row) {
        case kRowSpecies: {
            DrawText(400, 100, 2, Label(23));
            DrawText(400, 120, 2, Label(24));
            Text_Print(400, 100, "%03d", e.species);
            const char* name = Species_GetName(e.species);
            Text_Print(400, 120, "%s", name != nullptr ? name : "");
            break;
        }
        case 1:
        case 2:
        case 3:
            DrawText(400, y, 2, Label(24 + row));
            Text_Print(400, y, "%4d", values[row - 1]);
            break;
        case kRowAngle:
            DrawText(400, y, 2, Label(28));
            // The unsigned cast keeps a negative angle to four digits: -64 prints as FFC0 and not
            // as FFFFFFC0.
            Text_Print(400, y, "%04X",
                       object != nullptr ? static_cast<std::uint16_t>(object->rotation.y) : 0u);
            break;
        case kRowScale:
            DrawText(400, y, 2, Label(29));
            Text_Print(400, y, "%5.2f", static_cast<double>(e.view != nullptr ? e.view->scale : Scale(e)));
            break;
        case kRowFrame:
            DrawText(400, y, 2, Label(30));
            Text_Print(400, y, "%3d", object != nullptr ? Obj_GetNextAnimFrame(object) : Frame(e));
            break;
        default:
            DrawText(400, 260, 1, Label(31));
            break;
        }
    }
}

void DrawTexts(const SpeciesDisplayEditor& e) {
    Text_Begin();
    Text_UseTwoColorGlyphs();
    Text_SetFont(16, 0);
    Text_SetColor(0, 0, 255, 255);
    Text_SetPrimColor(255, 255, 255, 255);
    DrawText(320, 40, 1, Label(8));
    if (e.loopState == SPECIES_EDITOR_EDITING || e.loopState == SPECIES_EDITOR_ICONS) {
        Text_SetFont(8, 0);
        Text_SetPrimColor(0, 255, 255, 255);
        if (e.loopState == SPECIES_EDITOR_EDITING) {
            // The mask limits the index to 0 through 3.
            DrawText(320, 64, 1, Label(gSpeciesEditorChoiceNames[e.choice & 3]));
            Text_UseDirectGlyphs();
            DrawRows(e);
        } else {
            const char* name = Species_GetName(e.species);
            Text_PrintAligned(320, 64, 1, "%03d:%s", e.species, name != nullptr ? name : "");
        }
    }
    Text_End();
}

} // namespace

extern "C" {

// Registers the tool with its ROM range and name, and gives SpeciesDisplayEditor_Main as the
// function to enter.
const FragmentRegistryEntry gSpeciesDisplayEditorFragment = {
    SPECIES_DISPLAY_EDITOR_ROM_START, SPECIES_DISPLAY_EDITOR_CONSOLE_BASE, SpeciesDisplayEditor_Main,
    SPECIES_DISPLAY_EDITOR_NAME, SPECIES_DISPLAY_EDITOR_ROM_END};

// Passing null restores the real ROM writes.
void SpeciesDisplayEditor_SetRomWriterForTests(SpeciesEditorRomWriter writer) {
    sRomWriter = writer;
}

uint32_t SpeciesDisplayEditor_Main(uint32_t /*argument*/, void* /*pointer*/) {
    SpeciesDisplayEditor& e = gSpeciesDisplayEditor;
    GameScreen* screen = DebugTool_Open(&kFrame);
    // Closing is still called after a failed open, with the same frame description.
    if (screen == nullptr) {
        DebugTool_Close(&kFrame);
        return 0;
    }
    // The editor is a global and would otherwise keep the pointers and counters of an earlier run.
    e = SpeciesDisplayEditor{};
    e.species = SPECIES_EDITOR_START_SPECIES;
    // A negative counter makes the drawing clear the screen on each frame.
    e.clearCounter = -1;
    e.loader = ModelLoader_Create(5);
    // Both blocks are loaded before any sub mode pushes its heap tag, so they last, edits
    // included, until the tool ends.
    e.blocks[0] = Species_LoadDisplayBlock(0);
    e.blocks[1] = Species_LoadDisplayBlock(1);
    Model_InitSystem();
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    for (e.loopState = SPECIES_EDITOR_FADING_IN; e.loopState != SPECIES_EDITOR_DONE;) {
        Pad_Update();
        // Refreshing comes before drawing because it renders the view image that the drawing puts
        // on screen.
        SpeciesDisplayEditor_RefreshView(&e);
        if (e.portraits != nullptr) {
            PortraitSet_Update(e.portraits, 1);
        }
        SpeciesDisplayEditor_Draw(&e);
        const PadState* pad = PadStatePtrs[0];
        // Input is handled after the drawing, so a change shows in the next frame. The state is
        // stored before that frame starts, which the drawing relies on to pick its parts.
        e.loopState = SpeciesDisplayEditor_Step(&e, e.loopState, pad->pressed, pad->repeated, pad->held);
    }
    Screen_Close();
    DebugTool_Close(&kFrame);
    return 0;
}

// Handles one frame of the given state and returns the state for the next. Both fades just wait
// for the screen: fading in leads to the menu, fading out ends the loop.
int32_t SpeciesDisplayEditor_Step(SpeciesDisplayEditor* editor, int32_t state, uint16_t pressed,
                                  uint16_t repeated, uint16_t held) {
    SpeciesDisplayEditor& e = *editor;
    switch (state) {
    case SPECIES_EDITOR_FADING_IN:
        return Screen_GetFadeState() == SCREEN_FADE_CLEAR ? SPECIES_EDITOR_MENU : state;
    case SPECIES_EDITOR_MENU:
        return MenuInput(e, pressed, repeated);
    case SPECIES_EDITOR_EDITING:
        // Editing comes before the test for B, so a value changed in the same frame is stored
        // before the view closes.
        SpeciesDisplayEditor_EditorInput(&e, pressed, repeated, held);
        if ((pressed & PAD_BUTTON_B) != 0) {
            CloseSubMode(e);
            return SPECIES_EDITOR_MENU;
        }
        return state;
    case SPECIES_EDITOR_ICONS:
        SpeciesDisplayEditor_IconStep(&e);
        // A batch runs to its last icon: the icons before would otherwise be half a set.
        if (e.batchState == SPECIES_ICONS_DONE && (pressed & PAD_BUTTON_B) != 0) {
            CloseSubMode(e);
            // Opening the icon maker limited the clearing to two frames; the menu needs it on
            // every frame again.
            e.clearCounter = -1;
            return SPECIES_EDITOR_MENU;
        }
        return state;
    case SPECIES_EDITOR_FADING_OUT:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? SPECIES_EDITOR_DONE : state;
    // An unknown state ends the loop instead of leaving it stuck.
    default:
        return SPECIES_EDITOR_DONE;
    }
}

void SpeciesDisplayEditor_OpenEditor(SpeciesDisplayEditor* editor, int32_t choice) {
    SpeciesDisplayEditor& e = *editor;
    const Choice& c = kChoices[std::clamp<std::int32_t>(choice, 0, SPECIES_EDITOR_ICON_CHOICE - 1)];
    for (std::int32_t row = 0; row < SPECIES_EDITOR_ROWS; ++row) {
        // Bit n of the mask turns row n off: with bits 4 and 6 set, rows 4 and 6 get 0 and the
        // others 1.
        e.rowEnabled[row] = static_cast<std::int16_t>((c.disabled >> row & 1u) == 0 ? 1 : 0);
    }
    // A block number of -1 gives a null table, which directs the getters and setters to the
    // resident one.
    e.table = c.block >= 0 ? e.blocks[c.block] : nullptr;
    e.view = e.loader != nullptr ? ModelView_Create(e.loader, c.width, c.height) : nullptr;
    if (e.view != nullptr) {
        if (c.clearColour) {
            ModelView_SetClearColor(e.view, SPECIES_EDITOR_CLEAR_COLOUR);
        }
        // The d-pad edits the values here: it must not turn the model, nor may the view spin it;
        // requests are polled so that a slow load never stalls the frame.
        e.view->viewFlags &= static_cast<std::uint8_t>(~(MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN));
        e.view->waitFlag &= static_cast<std::uint8_t>(~1u);
    }
    // The view is new and has been asked for no species yet, so the current one is requested here;
    // without a view this does nothing.
    RequestSpecies(e);
    e.cursor = 0;
}

void SpeciesDisplayEditor_EditorInput(SpeciesDisplayEditor* editor, uint16_t pressed, uint16_t repeated,
                                      uint16_t held) {
    SpeciesDisplayEditor& e = *editor;
    const std::int32_t before = e.cursor;
    if ((repeated & PAD_BUTTON_D_UP) != 0) {
        e.cursor = static_cast<std::int16_t>(NextRow(e, e.cursor, -1));
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
        e.cursor = static_cast<std::int16_t>(NextRow(e, e.cursor, 1));
    }
    if (e.cursor != before) {
        Sound_PlayCue(1);
    }
    // Uses the cursor after the move, so left or right pressed together with up or down changes
    // the newly selected row.
    ChangeRow(e, e.cursor, pressed, repeated, held);
}

void SpeciesDisplayEditor_WriteTable(const SpeciesDisplayEditor* editor) {
    // The resident table has its own write function, while a block is written whole, with the
    // edits of all its species. The end address is exclusive.
    if (editor->table == nullptr) {
        Species_WriteDisplayTable();
        return;
    }
    const std::uint32_t start = RomAssetTable_GetOffset(SPECIES_EDITOR_BLOCK_ASSET);
    WriteRom(editor->table, start, start + SPECIES_DISPLAY_BLOCK_BYTES);
}

void SpeciesDisplayEditor_RefreshView(SpeciesDisplayEditor* editor) {
    SpeciesDisplayEditor& e = *editor;
    if (e.view == nullptr) {
        return;
    }
    // Read before polling, so that comparing it with the state afterwards catches the one call in
    // which a load finishes.
    const bool pending = (e.view->state & MODEL_VIEW_PENDING) != 0;
    ModelView_PollLoad(e.view);
    SceneObject* object = e.view->object;
    if (object != nullptr) {
        if (pending && (e.view->state & MODEL_VIEW_PENDING) == 0) {
            // Done once for each finished load, while the values below are applied on every call.
            object->rotation.x = 0;
        }
        // The model is set from the table again each frame, so the input code has to change the
        // table alone and a newly loaded model takes its place at once.
        object->position = Offset(e);
        if (e.table != nullptr) {
            object->rotation.y = static_cast<std::int16_t>(SpeciesBlock_GetYaw(e.table, e.species));
            Obj_SetAnimFrame(object, Frame(e));
        } else if (e.rowEnabled[kRowFrame] != 0) {
            Obj_SetAnimFrame(object, Frame(e));
        }
    }
    // Has to be set before the draw call, which renders the image with it.
    e.view->scale = Scale(e);
    e.viewImage = ModelView_Draw(e.view);
}

// Prepares a batch without rendering anything; SpeciesDisplayEditor_IconStep does the work over
// the following frames. Portraits or the icon buffer may end up null, and the step then finishes
// the batch at once.
void SpeciesDisplayEditor_OpenIconMaker(SpeciesDisplayEditor* editor) {
    SpeciesDisplayEditor& e = *editor;
    const IconOption& option = kIconOptions[std::clamp<std::int32_t>(e.iconOption, 0, 2)];
    // The screen is cleared for two more frames and then left alone, so finished icons stay
    // visible while new ones are added.
    e.clearCounter = 2;
    e.batchState = SPECIES_ICONS_REQUEST;
    e.species = option.firstSpecies;
    e.iconCount = option.count;
    // Minus one means that no icon is finished; storing raises the index before using it, so the
    // first icon gets 0.
    e.iconIndex = -1;
    e.idleFrames = 0;
    e.portraits = e.loader != nullptr ? PortraitSet_Create(e.loader, 1, SPECIES_EDITOR_PORTRAIT_SIDE,
                                                           SPECIES_EDITOR_PORTRAIT_SIDE)
                                      : nullptr;
    e.icon = static_cast<std::uint16_t*>(Heap_Alloc(SPECIES_EDITOR_ICON_BYTES, 0));
    if (e.icon != nullptr) {
        std::memset(e.icon, 0, SPECIES_EDITOR_ICON_BYTES);
    }
    if (e.portraits != nullptr) {
        PortraitSet_SetClearColor(e.portraits, 0, kPortraitClear);
        if (e.iconOption == 1) {
            e.portraits->flags |= PORTRAIT_ALTERNATE;
        }
    }
}

// Makes one move through request, rendering and store, then goes back to request for the next
// icon. A picture takes several frames, so this has to be called once a frame until the batch is
// done.
void SpeciesDisplayEditor_IconStep(SpeciesDisplayEditor* editor) {
    SpeciesDisplayEditor& e = *editor;
    // Without a portrait set or an icon image (no room) the batch has nothing to make.
    if (e.portraits == nullptr || e.icon == nullptr) {
        e.batchState = SPECIES_ICONS_DONE;
        return;
    }
    switch (e.batchState) {
    case SPECIES_ICONS_REQUEST:
        PortraitSet_SetSpecies(e.portraits, 0, e.species);
        if (e.iconOption == 2) {
            // The index still names the icon before this one, so adding one gives patterns 0 to 8
            // over the nine icons.
            PortraitSet_OverridePattern(e.iconIndex + 1);
        }
        e.idleFrames = 0;
        e.batchState = SPECIES_ICONS_RENDERING;
        break;
    case SPECIES_ICONS_RENDERING:
        // One more frame after the portrait is finished, so that it is in its image.
        if (PortraitSet_IsIdle(e.portraits) && ++e.idleFrames > 1) {
            e.batchState = SPECIES_ICONS_STORE;
        }
        break;
    case SPECIES_ICONS_STORE: {
        ++e.iconIndex;
        const auto* portrait = static_cast<const std::uint16_t*>(PortraitSet_GetImage(e.portraits, 0));
        if (portrait != nullptr) {
            SpeciesDisplayEditor_ShrinkPortrait(portrait, e.icon);
        }
        // Uses the index just raised, so each icon goes to its own slot in the order of the run.
        const std::uint32_t at = SpeciesDisplayEditor_IconRomOffset(e.iconIndex);
        WriteRom(e.icon, at, at + SPECIES_EDITOR_ICON_BYTES);
        // With a count of 9 the icons have indices 0 to 8; at 8 the test 9 < 9 fails and the batch
        // ends.
        if (e.iconIndex + 1 < e.iconCount) {
            e.batchState = SPECIES_ICONS_REQUEST;
            // The pattern run stays on its one species, and the other runs move to the next.
            if (e.iconOption != 2) {
                ++e.species;
            }
        } else {
            e.batchState = SPECIES_ICONS_DONE;
        }
        break;
    }
    default:
        break;
    }
}

// Averages blocks of 4 by 4 texels into one icon texel. The portrait therefore needs at least four
// times the icon's side in both directions, with rows of SPECIES_EDITOR_PORTRAIT_SIDE texels.
void SpeciesDisplayEditor_ShrinkPortrait(const uint16_t* portrait, uint16_t* icon) {
    constexpr std::int32_t kSide = SPECIES_EDITOR_PORTRAIT_SIDE;
    for (std::int32_t y = 0; y < SPECIES_EDITOR_ICON_SIDE; ++y) {
        for (std::int32_t x = 0; x < SPECIES_EDITOR_ICON_SIDE; ++x) {
            std::uint32_t r = 0, g = 0, b = 0, a = 0;
            const std::uint16_t* block = portrait + 4 * y * kSide + 4 * x;
            for (std::int32_t j = 0; j < 4; ++j) {
                for (std::int32_t i = 0; i < 4; ++i) {
                    const std::uint32_t p = block[j * kSide + i];
                    // A texel holds five bits each of red, green and blue and one coverage bit.
                    // The channels are added separately, since adding packed texels would carry
                    // from one into the next.
                    r += p >> 11 & 31u;
                    g += p >> 6 & 31u;
                    b += p >> 1 & 31u;
                    a += p & 1u;
                }
            }
            // Sixteen texels of at most 31 add up to 496, so dividing by 16 fits five bits again:
            // eight of 31 and eight of 0 give 15. Coverage takes five of the sixteen texels; four
            // leave the icon texel transparent.
            icon[y * SPECIES_EDITOR_ICON_SIDE + x] = static_cast<std::uint16_t>(
                (r / 16) << 11 | (g / 16) << 6 | (b / 16) << 1 | (a >= 5 ? 1u : 0u));
        }
    }
}

// Icons lie back to back from the start of the asset, so the index has to be 0 or more.
uint32_t SpeciesDisplayEditor_IconRomOffset(int32_t index) {
    return RomAssetTable_GetOffset(SPECIES_EDITOR_ICON_ASSET) +
           static_cast<std::uint32_t>(SPECIES_EDITOR_ICON_BYTES) * static_cast<std::uint32_t>(index);
}

// Fills rows of 16 from the origin. After 160 icons a new grid begins, moved up by 400: icon 165
// is in column 5 of row 10, less one such shift.
void SpeciesDisplayEditor_IconPosition(int32_t index, int32_t* x, int32_t* y) {
    *x = gSpeciesEditorIconOrigin[0] + SPECIES_EDITOR_ICON_SIDE * (index % kIconColumns);
    *y = gSpeciesEditorIconOrigin[1] + SPECIES_EDITOR_ICON_SIDE * (index / kIconColumns) -
         400 * (index / kIconsPerGrid);
}

void SpeciesDisplayEditor_Draw(SpeciesDisplayEditor* editor) {
    SpeciesDisplayEditor& e = *editor;
    Screen_BeginFrame();
    // Below zero the screen is cleared each frame, above zero it is cleared and counted down, and
    // at zero the earlier picture stays.
    if (e.clearCounter != 0) {
        Gfx_ClearRenderTarget(&gDlCursor, SPECIES_EDITOR_CLEAR_COLOUR);
        if (e.clearCounter > 0) {
            --e.clearCounter;
        }
    }
    if (e.loopState == SPECIES_EDITOR_MENU || e.loopState == SPECIES_EDITOR_FADING_IN ||
        e.loopState == SPECIES_EDITOR_FADING_OUT) {
        DrawMenu(e);
    }
    // Draws nothing outside the placement editors, because closing one sets the view to null.
    DrawViewImage(e);
    // Until the first icon is stored the index is negative, and there is neither a position nor a
    // picture to show.
    if (e.loopState == SPECIES_EDITOR_ICONS && e.icon != nullptr && e.iconIndex >= 0) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        SpeciesDisplayEditor_IconPosition(e.iconIndex, &x, &y);
        Image_DrawAligned40(x, y, e.icon, 0, 0);
    }
    DrawTexts(e);
    Screen_EndFrame();
}

} // extern "C"
