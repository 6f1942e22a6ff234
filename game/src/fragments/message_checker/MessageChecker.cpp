// The message fit checker: its frame and loop, the widest texts in the argument slots, browsing and
// the automatic run with its pause at a text too wide, and the drawing of the window, the face
// picture, the overflow mark and the labels.

#include "game/fragments/message_checker/MessageChecker.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Runs a tool screen that expands messages, with argument slots filled by the widest names, and
// measures whether they fit. Each frame reads the pad, lets an automatic run advance by one text
// and then draws, all on one shared state whose mode selects menu, browsing or running. The
// expanded text in that state is what gets measured, scanned for a face and drawn, so a change of
// group or index has to expand it again. The argument slots must be filled before the first text
// is expanded. Pictures are scaled in strips small enough for one texture load.
MessageCheckerState gMessageChecker;
MessageCheckerData gMessageCheckerData;

namespace {

constexpr std::int32_t kLabels = 74;
constexpr std::int32_t kGroup16 = 16;
constexpr DebugToolFrame kFrame = {
    GAME_TAG('R', 'C', 'E', 'D'), 0x10000, 0, 1, 2, 0, 2, 67, {kLabels, kGroup16, 6, 8, 12},
    {32, 33, 31, 356, 122},       6,       0, -1};
constexpr std::int32_t kFadeFrames = 10;
constexpr std::int32_t kMenuLast = 4;
// Texture steps count 1024 to a texel, the same scale that Image_ScaledStep returns.
constexpr std::int32_t kOneToOne = 1024;

// While this is null, Measure uses the real text measuring.
MessageCheckerMeasure sMeasure = nullptr;

std::int32_t Measure(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    // The text is passed through "%s", so a percent sign in it is not taken for a format.
    return sMeasure != nullptr ? sMeasure(text) : Text_MeasureF(2, -1, "%s", text);
}

const char* Label(std::int32_t message) {
    const char* text = Message_Get(kLabels, message);
    // Callers measure and print labels without a test for null, so a missing one becomes an empty
    // text.
    return text != nullptr ? text : "";
}

// The widest of the texts, the first of equally wide ones; null when none is wider than 0.
template <typename Next>
const char* Widest(std::int32_t count, Next next) {
    const char* widest = nullptr;
    std::int32_t width = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const char* text = next(i);
        const std::int32_t w = Measure(text);
        if (w > width) {
            width = w;
            // Only the pointer is kept, so the texts that next returns must stay valid while later
            // ones are fetched.
            widest = text;
        }
    }
    return widest;
}

void Expand(MessageCheckerState& s, std::int32_t group, std::int32_t index) {
    if (Message_Expand(s.text, MESSAGE_CHECKER_TEXT_BYTES, group, index) == nullptr) {
        // Without this the previous text would still be shown and measured under the new number.
        s.text[0] = '\0';
    }
}

void ExpandWithFace(MessageCheckerState& s) {
    Expand(s, s.group, s.index);
    // The scan reads the expanded text, so it has to follow the expansion.
    Text_ScanTags(&s.faceGroup, &s.faceIndex, s.text);
}

std::int16_t Wrap(std::int32_t value, std::int32_t first, std::int32_t last) {
    // Passing one end lands on the other: in 0..4, -1 gives 4 and 5 gives 0. Callers step by one,
    // so the size of an overshoot is not carried over.
    return static_cast<std::int16_t>(value < first ? last : value > last ? first : value);
}

void Move(MessageCheckerState& s, std::int32_t step) {
    switch (s.mode) {
    case MESSAGE_CHECKER_MENU:
        // The sum is a signed int, so going up from 0 gives -1, which wraps to the last line, and
        // not 65535.
        s.cursor = static_cast<std::uint16_t>(Wrap(s.cursor + step, 0, kMenuLast));
        break;
    case MESSAGE_CHECKER_BROWSE16:
        s.index16 = Wrap(s.index16 + step, MESSAGE_CHECKER_FIRST_INDEX16, MESSAGE_CHECKER_LAST_INDEX16);
        Expand(s, kGroup16, s.index16);
        break;
    case MESSAGE_CHECKER_BROWSE_GROUPS:
        // Column 0 steps the group, the other column the index.
        if (s.column != 0) {
            s.index = Wrap(s.index + step, MESSAGE_CHECKER_FIRST_INDEX, MESSAGE_CHECKER_LAST_INDEX);
        } else {
            // The old group is freed while s.group still holds its number. The index is kept and
            // applies to the new group.
            Message_FreeGroup(s.group);
            s.group = Wrap(s.group + step, MESSAGE_CHECKER_FIRST_GROUP, MESSAGE_CHECKER_LAST_GROUP);
            Message_LoadGroup(s.group);
        }
        ExpandWithFace(s);
        break;
    // Stepping has no effect during the automatic runs.
    default:
        break;
    }
}

void PutPrimColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Game::Put(0xFA000000u, Game::Rgba(r, g, b, 255));
}

void CallDataList(std::uint32_t address) {
    // An address of 0 stands for no list.
    if (address != 0) {
        Gfx_CallList(reinterpret_cast<const DisplayCommand*>(static_cast<std::uintptr_t>(address)));
    }
}

std::int32_t TexelsPerLoad(std::int32_t bitSize) {
    // Each size fills the same 4096 bytes: 8192 texels of half a byte, or 1024 texels of four
    // bytes.
    switch (bitSize) {
    case TEX_SIZ_4BIT:
        return 8192;
    case TEX_SIZ_8BIT:
        return 4096;
    case TEX_SIZ_16BIT:
        return 2048;
    default:
        return 1024;
    }
}

std::int32_t RowsPerStrip(std::int32_t imageWidth, std::int32_t bitSize) {
    // The division comes before the mask, which makes the count even: a 16-bit image 96 wide gives
    // 2048 / 96 = 21 and so 20. A width that leaves room for fewer than two rows gives 0, meaning
    // that it cannot be drawn in strips.
    return imageWidth > 0 ? TexelsPerLoad(bitSize) / imageWidth & ~1 : 0;
}

} // namespace

extern "C" {

const FragmentRegistryEntry gMessageCheckerFragment = {MESSAGE_CHECKER_ROM_START,
                                                       MESSAGE_CHECKER_CONSOLE_BASE, MessageChecker_Main,
                                                       MESSAGE_CHECKER_NAME, MESSAGE_CHECKER_ROM_END};

void MessageChecker_SetMeasureForTests(MessageCheckerMeasure measure) {
    sMeasure = measure;
}

uint32_t MessageChecker_Main(uint32_t /*argument*/, void* /*pointer*/) {
    MessageCheckerState& s = gMessageChecker;
    GameScreen* screen = DebugTool_Open(&kFrame);
    if (screen == nullptr) {
        DebugTool_Close(&kFrame);
        return 0;
    }
    MessageChecker_Init(&s);
    // Without its input switch the tool would see no buttons and could never be left.
    if (gMessageCheckerData.inputSwitch == 0) {
        std::fprintf(stderr, "[debug] message fit checker: its input is switched off; leaving\n");
        // Setting the mode skips the loop but still passes through the screen's normal opening and
        // closing.
        s.mode = MESSAGE_CHECKER_LEAVING;
    }
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    while (s.mode != MESSAGE_CHECKER_LEAVING) {
        Pad_Update();
        // Input comes before the automatic step, so the press that ends a pause also moves on to
        // the next text in the same frame.
        MessageChecker_HandleInput(&s, PadStatePtrs[0]->pressed, PadStatePtrs[0]->repeated);
        MessageChecker_AutoStep(&s);
        Screen_BeginFrame();
        MessageChecker_Draw(&s);
        Screen_EndFrame();
    }
    Screen_Close();
    DebugTool_Close(&kFrame);
    return 0;
}

void MessageChecker_Init(MessageCheckerState* state) {
    MessageChecker_PrepareArgs();
    MessageCheckerState& s = *state;
    // Start values other than 0 have to be set after this.
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    s.index16 = MESSAGE_CHECKER_FIRST_INDEX16;
    s.group = MESSAGE_CHECKER_FIRST_GROUP;
    s.index = MESSAGE_CHECKER_FIRST_INDEX;
    // Nothing is in the picture buffer yet.
    s.loadedGroup = -1;
    s.loadedIndex = -1;
    const std::int32_t w7 = Measure(Label(7));
    const std::int32_t w8 = Measure(Label(8));
    // Centres both labels as one row around x 160, with 80 after the first and 30 after the second
    // for their numbers. With widths 40 and 50, c is 100: the labels start at 60 and 180 and the
    // row ends at 260.
    const std::int32_t c = (w7 + w8 + 110) / 2;
    s.groupLabelX = static_cast<std::uint16_t>(160 - c);
    s.indexLabelX = static_cast<std::uint16_t>(w7 - c + 240);
}

// Gives the argument slots their widest candidates, so that a message which fits here also fits
// with the narrower ones.
void MessageChecker_PrepareArgs(void) {
    Message_SetArgString(25, Label(10));
    Message_SetArgString(26, Label(10));
    Message_SetArgString(27, Label(11));
    Message_SetArgString(28, Label(11));
    const char* move = Widest(251, [](std::int32_t i) { return Move_GetName(i + 1); });
    // Widest returns null when no name measures above 0; the first move then stands in.
    if (move == nullptr) {
        move = Move_GetName(1);
    }
    Message_SetArgString(29, move);
    Message_SetArgString(30, move);
    Message_SetArgString(42, Widest(255, [](std::int32_t i) { return Item_GetName(i + 1); }));
    // The order matters only between equally wide texts, where the first one wins.
    static constexpr std::int32_t kGroup16Texts[] = {9, 11, 13, 14, 15, 12, 10, 8};
    Message_SetArgString(43,
                         Widest(8, [](std::int32_t i) { return Message_Get(kGroup16, kGroup16Texts[i]); }));
    Message_SetArgString(44, Widest(18, [](std::int32_t i) { return Type_GetName(Type_FromIndex(i)); }));
}

void MessageChecker_HandleInput(MessageCheckerState* state, uint16_t pressed, uint16_t repeated) {
    MessageCheckerState& s = *state;
    // One direction counts per frame: up beats down, and both beat left and right. As there are
    // two columns, left and right do the same thing and switch to the other one.
    if ((repeated & PAD_BUTTON_D_UP) != 0) {
        MessageChecker_Up(&s);
    } else if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
        MessageChecker_Down(&s);
    } else if ((repeated & (PAD_BUTTON_D_LEFT | PAD_BUTTON_D_RIGHT)) != 0 &&
               s.mode == MESSAGE_CHECKER_BROWSE_GROUPS) {
        s.column ^= 1u;
    }
    // Handled after the movement, so A confirms the line the cursor has just reached. A also wins
    // over B.
    if ((pressed & PAD_BUTTON_A) != 0) {
        MessageChecker_Confirm(&s);
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        if (s.mode == MESSAGE_CHECKER_MENU) {
            // In the menu B only moves the cursor to the last line; leaving still takes a press of
            // A.
            s.cursor = kMenuLast;
        } else if (s.mode <= MESSAGE_CHECKER_RUN_GROUPS) {
            s.mode = MESSAGE_CHECKER_MENU;
        }
    }
}

void MessageChecker_Up(MessageCheckerState* state) {
    Move(*state, -1);
}

void MessageChecker_Down(MessageCheckerState* state) {
    Move(*state, 1);
}

void MessageChecker_Confirm(MessageCheckerState* state) {
    MessageCheckerState& s = *state;
    switch (s.mode) {
    case MESSAGE_CHECKER_RUN16:
    case MESSAGE_CHECKER_RUN_GROUPS:
        // A resumes a paused run and is ignored while one is running or stopped.
        if (s.runState == MESSAGE_CHECKER_PAUSED) {
            s.runState = MESSAGE_CHECKER_RUNNING;
        }
        break;
    case MESSAGE_CHECKER_MENU:
        switch (s.cursor) {
        case 0:
            s.mode = MESSAGE_CHECKER_BROWSE16;
            Expand(s, kGroup16, s.index16);
            break;
        case 1:
            s.mode = MESSAGE_CHECKER_BROWSE_GROUPS;
            // The group has to be loaded before one of its texts is expanded.
            Message_LoadGroup(s.group);
            ExpandWithFace(s);
            break;
        case 2:
            s.mode = MESSAGE_CHECKER_RUN16;
            s.runState = MESSAGE_CHECKER_RUNNING;
            s.index16 = MESSAGE_CHECKER_FIRST_INDEX16;
            break;
        case 3:
            s.mode = MESSAGE_CHECKER_RUN_GROUPS;
            s.runState = MESSAGE_CHECKER_RUNNING;
            s.group = MESSAGE_CHECKER_FIRST_GROUP;
            s.index = MESSAGE_CHECKER_FIRST_INDEX;
            Message_LoadGroup(s.group);
            ExpandWithFace(s);
            break;
        // The last line, cursor 4, ends up here and ends the loop in MessageChecker_Main.
        default:
            s.mode = MESSAGE_CHECKER_LEAVING;
            break;
        }
        break;
    default:
        break;
    }
}

void MessageChecker_AutoStep(MessageCheckerState* state) {
    MessageCheckerState& s = *state;
    // A paused or stopped run keeps its current text until MessageChecker_Confirm sets it running
    // again.
    if (s.runState != MESSAGE_CHECKER_RUNNING) {
        return;
    }
    if (s.mode == MESSAGE_CHECKER_RUN_GROUPS) {
        if (++s.index > MESSAGE_CHECKER_LAST_INDEX) {
            // The first text of a new group is shown unchecked.
            Message_FreeGroup(s.group);
            // After the last group the run stops and returns to the first one, which is loaded
            // below like any other group.
            if (++s.group > MESSAGE_CHECKER_LAST_GROUP) {
                s.runState = MESSAGE_CHECKER_STOPPED;
                s.group = MESSAGE_CHECKER_FIRST_GROUP;
            }
            s.index = MESSAGE_CHECKER_FIRST_INDEX;
            Message_LoadGroup(s.group);
            ExpandWithFace(s);
            return;
        }
        ExpandWithFace(s);
    } else if (s.mode == MESSAGE_CHECKER_RUN16) {
        if (++s.index16 > MESSAGE_CHECKER_LAST_INDEX16) {
            s.index16 = MESSAGE_CHECKER_FIRST_INDEX16;
            s.runState = MESSAGE_CHECKER_STOPPED;
            Expand(s, kGroup16, s.index16);
            return;
        }
        Expand(s, kGroup16, s.index16);
    } else {
        // The run state can still be running after B has gone back to the menu; in that case
        // nothing advances.
        return;
    }
    // A text of exactly the maximum width still passes. The pause leaves the index on the wide
    // text, and the run later continues with the one after it.
    if (Measure(s.text) > MESSAGE_CHECKER_MAX_WIDTH) {
        s.runState = MESSAGE_CHECKER_PAUSED;
    }
}

void MessageChecker_Draw(MessageCheckerState* state) {
    MessageCheckerState& s = *state;
    Gfx_ClearRenderTarget(&gDlCursor, 0x0001);
    MessageChecker_DrawWindow();
    switch (s.mode) {
    case MESSAGE_CHECKER_MENU:
        // Rows are 14 apart, so cursor 4 points at 50 + 56 = 106, where the last menu line is
        // drawn.
        UiCursor_DrawBobbing(25, 50 + 14 * s.cursor);
        break;
    case MESSAGE_CHECKER_BROWSE16:
        UiCursor_DrawBobbing(75, 70);
        break;
    case MESSAGE_CHECKER_BROWSE_GROUPS:
        UiCursor_DrawBobbing((s.column != 0 ? s.indexLabelX : s.groupLabelX) - 25, 70);
        break;
    default:
        break;
    }
    CallDataList(gMessageCheckerData.pictureList);
    if (s.mode == MESSAGE_CHECKER_BROWSE_GROUPS || s.mode == MESSAGE_CHECKER_RUN_GROUPS) {
        MessageChecker_DrawFace(&s);
    }
    if ((s.mode == MESSAGE_CHECKER_RUN16 || s.mode == MESSAGE_CHECKER_RUN_GROUPS) &&
        s.runState == MESSAGE_CHECKER_PAUSED) {
        MessageChecker_DrawOverflowMark();
    }
    // The texts come last so that they lie over the window and the pictures.
    MessageChecker_DrawTexts(&s);
}

void MessageChecker_DrawWindow(void) {
    const MessageCheckerData& d = gMessageCheckerData;
    CallDataList(d.windowList);
    PutPrimColor(d.windowRgb[0], d.windowRgb[1], d.windowRgb[2]);
    const std::int32_t w = d.windowW;
    const std::int32_t h = d.windowH;
    // A width of 6 must be kept out because w - 6 is the divisor of the texture step. That step
    // spreads 64 texels over the inside: at 128 pixels it is 65536 / 128 = 512, half a texel per
    // pixel.
    if (Image_LoadTexture(Image_Get(31, 0)) != 0 && w > 6 && h > 6) {
        // The texture's one row stretched over the inside.
        Gfx_DrawTexRect(d.windowX + 2, d.windowY + 2, w - 6, h - 6, 0, 0, 0x10000 / (w - 6), 0, 0);
    }
    if (Image_LoadTexture(Image_Get(33, 3)) != 0) {
        MessageChecker_DrawWindowFrame();
    }
}

void MessageChecker_DrawWindowFrame(void) {
    const MessageCheckerData& d = gMessageCheckerData;
    const std::int32_t x = d.windowX;
    const std::int32_t y = d.windowY;
    const std::int32_t w = d.windowW;
    const std::int32_t h = d.windowH;
    // The first four numbers are the place on the screen, s is where the piece starts in the
    // shared texture, and the last two are its texture steps.
    struct Piece {
        std::int32_t x, y, w, h, s, dsdx, dtdy;
    };
    // In the bottom, right and top edges a step of 0 repeats the same texels along the edge, which
    // lets them follow the window's size. The corners are drawn one to one.
    const Piece pieces[] = {
        {x - 2, y - 2, 4, h - 2, 0, kOneToOne, kOneToOne},
        {x - 1, y + h - 4, 4, 4, 256, kOneToOne, kOneToOne},
        {x + 3, y + h - 4, w - 7, 4, 352, 0, kOneToOne},
        {x + w - 4, y + h - 4, 4, 4, 384, kOneToOne, kOneToOne},
        {x + w - 4, y + 2, 4, h - 6, 384, kOneToOne, 0},
        {x + w - 5, y - 2, 4, 4, 128, kOneToOne, kOneToOne},
        {x + 2, y - 2, w - 7, 4, 128, 0, kOneToOne},
    };
    for (const Piece& p : pieces) {
        Gfx_DrawTexRect(p.x, p.y, p.w, p.h, p.s, 0, p.dsdx, p.dtdy, 0);
    }
}

void MessageChecker_DrawFace(MessageCheckerState* state) {
    MessageCheckerState& s = *state;
    // The picture is loaded only when the text names another face than the one in the buffer, not
    // on every frame.
    if (s.faceGroup != s.loadedGroup || s.faceIndex != s.loadedIndex) {
        // A failed load keeps the old numbers, so the next frame tries again.
        if (Picture_Load(&s.picture, s.faceGroup, s.faceIndex) == nullptr) {
            return;
        }
        s.loadedGroup = s.faceGroup;
        s.loadedIndex = s.faceIndex;
    }
    const MessageCheckerData& d = gMessageCheckerData;
    const ImageRecord& r = s.picture.record;
    // The pixels follow directly after the image record in the same buffer.
    Image_DrawScaledStrips(d.faceX, d.faceY, d.faceW, d.faceH, r.width, r.height, s.picture.bytes + sizeof r,
                           r.format, r.bitSize);
}

void MessageChecker_DrawOverflowMark(void) {
    MessageCheckerData& d = gMessageCheckerData;
    CallDataList(d.pictureList);
    const std::int32_t c = d.markCounter;
    // The counter runs from 0 to 10 and starts over: picture 0 for two draws, then 1, 2 and 1 for
    // three draws each.
    const std::int32_t image = c <= 1 ? 0 : c <= 4 ? 1 : c <= 7 ? 2 : 1;
    Image_Draw(105, 90, Image_Get(356, image), 0, 0);
    // The counter belongs to the tool's data and not to the state, so MessageChecker_Init does not
    // reset it. It advances only when the mark is drawn, that is, during a pause.
    d.markCounter = c >= 10 ? 0 : c + 1;
}

void MessageChecker_DrawTexts(const MessageCheckerState* state) {
    const MessageCheckerState& s = *state;
    const MessageCheckerData& d = gMessageCheckerData;
    const std::int32_t textX = d.windowX + d.textDx;
    const std::int32_t textY = d.windowY + d.textDy;
    Text_Begin();
    Text_SetFont(4, 0);
    Text_SetColor(255, 255, 255, 255);
    Text_DrawAligned(160, 25, 1, Label(0));
    Text_SetFont(2, -1);
    Text_SetLineHeight(d.lineHeight);
    switch (s.mode) {
    case MESSAGE_CHECKER_MENU:
        for (std::int32_t i = 0; i < 4; ++i) {
            Text_DrawAligned(50, 50 + 14 * i, 0, Label(1 + i));
        }
        Text_DrawAligned(50, 106, 0, Label(5));
        break;
    case MESSAGE_CHECKER_BROWSE16:
        Text_DrawAligned(50, 50, 0, Label(1));
        Text_Print(100, 70, "%s:%3d", Label(8), s.index16 + 2);
        Text_DrawAligned(textX, textY, 0, s.text);
        break;
    case MESSAGE_CHECKER_BROWSE_GROUPS:
        Text_DrawAligned(50, 50, 0, Label(2));
        // Groups are shown counting from 0 at the first one, whereas text numbers are shown two
        // above the index.
        Text_Print(s.groupLabelX, 70, "%s:%3d", Label(7), s.group - MESSAGE_CHECKER_FIRST_GROUP);
        Text_Print(s.indexLabelX, 70, "%s:%3d", Label(8), s.index + 2);
        Text_DrawAligned(textX, textY, 0, s.text);
        break;
    case MESSAGE_CHECKER_RUN16:
        Text_DrawAligned(50, 50, 0, Label(3));
        Text_Print(100, 70, "%s:%2d", Label(8), s.index16 + 2);
        break;
    case MESSAGE_CHECKER_RUN_GROUPS:
        Text_DrawAligned(50, 50, 0, Label(4));
        Text_Print(s.groupLabelX, 70, "%s:%3d", Label(7), s.group - MESSAGE_CHECKER_FIRST_GROUP);
        Text_Print(s.indexLabelX, 70, "%s:%2d", Label(8), s.index + 2);
        break;
    default:
        break;
    }
    if (s.mode == MESSAGE_CHECKER_RUN16 || s.mode == MESSAGE_CHECKER_RUN_GROUPS) {
        // A stopped run shows label 9 in place of a text. A paused one keeps its text and adds
        // label 6 at the same position, which the two states never share at once.
        if (s.runState != MESSAGE_CHECKER_STOPPED) {
            Text_DrawAligned(textX, textY, 0, s.text);
        } else {
            Text_DrawAligned(130, 90, 0, Label(9));
        }
        if (s.runState == MESSAGE_CHECKER_PAUSED) {
            Text_DrawAligned(130, 90, 0, Label(6));
        }
    }
    Text_End();
}

int32_t Image_ScaledStep(int32_t imageSize, int32_t size) {
    if (size <= 0) {
        return 0;
    }
    // The result is texels per pixel with ten bits of fraction: 64 texels on 48 pixels are 1.333,
    // so 1024 + 341 = 1365, and 64 on 128 give 512. The whole part wraps at 32, so a ratio of 33
    // counts as 1.
    const double ratio = static_cast<double>(imageSize) / size;
    const auto whole = static_cast<std::int32_t>(ratio);
    const double fraction = ratio - whole;
    return (whole % 32) * 1024 + static_cast<std::int32_t>(fraction * 1024 + 0.5);
}

int32_t Image_ScaledStripHeights(int32_t h, int32_t imageWidth, int32_t imageHeight, int32_t bitSize,
                                 int32_t* heights, int32_t capacity) {
    const std::int32_t rows = RowsPerStrip(imageWidth, bitSize);
    // An image too wide for two rows a load cannot be drawn in strips.
    if (rows <= 0 || imageHeight <= 0 || h <= 0) {
        return 0;
    }
    const double scale = static_cast<double>(h) / imageHeight;
    // The fraction cut off one strip is carried to the next, so the heights add up to h: 96 rows
    // on 80 pixels in strips of 32 are 26.67 each and become 26, 27 and 27.
    double carried = 0;
    std::int32_t n = 0;
    // Strips beyond the capacity are left out, so the heights may then cover only the top of the
    // image.
    for (std::int32_t row = 0; row < imageHeight && n < capacity; row += rows) {
        const double exact = std::min(rows, imageHeight - row) * scale;
        std::int32_t height = static_cast<std::int32_t>(exact);
        carried += exact - height;
        // The tolerance catches sums such as 0.33 + 0.67 that land just short of 1 in floating
        // point.
        if (carried >= 1.0 - 1e-9) {
            ++height;
            carried -= 1.0;
        }
        heights[n++] = height;
    }
    return n;
}

void Image_DrawScaledStrips(int32_t x, int32_t y, int32_t w, int32_t h, int32_t imageWidth,
                            int32_t imageHeight, const void* pixels, int32_t format, int32_t bitSize) {
    // The bit size is limited to 0 to 3 because the row length below is derived from it with a
    // shift.
    if (w == 0 || h == 0 || imageWidth == 0 || pixels == nullptr || bitSize < 0 || bitSize > 3) {
        return;
    }
    constexpr std::int32_t kMaxStrips = 256;
    std::int32_t heights[kMaxStrips];
    const std::int32_t strips =
        Image_ScaledStripHeights(h, imageWidth, imageHeight, bitSize, heights, kMaxStrips);
    const std::int32_t rows = RowsPerStrip(imageWidth, bitSize);
    const std::int32_t across = Image_ScaledStep(imageWidth, w);
    const std::int32_t down = Image_ScaledStep(imageHeight, h);
    // Four-bit texels share a byte: a row is width / 2 bytes.
    const std::int64_t rowBytes =
        bitSize == TEX_SIZ_4BIT ? imageWidth / 2 : imageWidth * (1 << (bitSize - 1));
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    std::int32_t screenRow = y;
    for (std::int32_t i = 0; i < strips; ++i) {
        const std::int32_t top = screenRow;
        // Moved on before the visibility test, so a skipped strip still takes up its height.
        // Strips that start beyond row 319 or end at or above row 0 are not loaded.
        screenRow += heights[i];
        if (top > 319 || screenRow <= 0) {
            continue;
        }
        const std::int32_t first = i * rows;
        // The last strip may be shorter: 72 rows in strips of 32 leave 8.
        const std::int32_t n = std::min(rows, imageHeight - first);
        // Each strip is loaded as a texture of its own, so every rectangle starts at the same
        // texture coordinates and the steps stay the same.
        Gfx_LoadTexture(bytes + first * rowBytes, format, bitSize, imageWidth, n, 0, 0, 0, 0, 0, 0, 0, 0);
        Gfx_DrawTexRect(x, top, w, heights[i], -16, -16, across, down, 0);
    }
}

} // extern "C"
