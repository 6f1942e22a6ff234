// The main menu's continue dialog, opened by item 1 when a continue is stored: a main window with
// the stored run and three options (go on, start anew, delete), and a confirmation window for
// deleting the continue. Each window slides in from its start offset and back out.
//
// Index: 1. window motion / 2. set-up and queries / 3. update / 4. drawing

#include "game/fragments/main_menu/MainMenuDialogs.h"

#include "game/audio/SoundCues.h"
#include "game/core/BattleMode.h"
#include "game/core/Pads.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveRecords.h"

#include <cstdint>
#include <cstring>

// Runs a small dialog as a phase machine over one shared record, gContinueDialog, which also holds
// its two sliding windows. Set-up has to come first, since it decides from the stored state
// whether the dialog is enabled at all; opening then only sets the phase. Each update handles the
// phase, with the buttons if that phase takes them, and then moves both windows one step. Drawing
// changes nothing in the record: it places the windows by their offsets and reads the stored state
// through the pointer kept at set-up. The caller polls for the answer, which is -1 until the
// player has decided.
ContinueDialog gContinueDialog;
// Message indices in group kMessages, one per row. Their order has to match the switch in
// UpdateMain, which acts on the row number alone.
int16_t gContinueMainOptions[3];
int16_t gContinueConfirmOptions[2];
uint32_t gContinueOpeningFrames;
uint32_t gContinueClosingFrames;

namespace {

constexpr std::uint16_t kButtonA = 0x8000;
constexpr std::uint16_t kButtonB = 0x4000;
constexpr std::uint16_t kButtonUp = 0x0800;
constexpr std::uint16_t kButtonDown = 0x0400;
constexpr std::int32_t kMessages = 23;
constexpr std::int32_t kModeMessages = 18;
constexpr std::int32_t kShadowGroup = 82;
constexpr std::int32_t kFrameGroup = 81;
constexpr std::int32_t kIconGroup = 285;
constexpr std::int32_t kFont = 8;

enum Window : std::int16_t { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3 };

ContinueDialog& D() {
    return gContinueDialog;
}

ContinueWindow MakeWindow(std::int16_t id, std::int16_t w, std::int16_t h, std::int16_t x, std::int16_t y,
                          std::int16_t startX, std::int16_t startY) {
    return ContinueWindow{id, kClosed, 0, w, h, startX, startY, startX, startY, x, y};
}

// ---- 1. Window motion ---------------------------------------------------------------------------

// A frame count of 0 would divide by zero: such a motion ends at once.
void Animate(ContinueWindow& w) {
    if (w.state == kOpening) {
        ++w.counter;
        const auto frames = static_cast<std::int32_t>(gContinueOpeningFrames);
        if (w.counter < frames) {
            // Computed anew from the counter, so rounding doesn't add up. With startY -480 and 10
            // frames, step 1 gives -480 + 48 = -432, and step 10 takes the other branch and lands
            // on exactly 0.
            w.offsetX = static_cast<std::int16_t>(w.startX - w.counter * w.startX / frames);
            w.offsetY = static_cast<std::int16_t>(w.startY - w.counter * w.startY / frames);
        } else {
            w.state = kOpen;
            w.offsetX = w.offsetY = 0;
        }
    } else if (w.state == kClosing) {
        ++w.counter;
        const auto frames = static_cast<std::int32_t>(gContinueClosingFrames);
        if (w.counter < frames) {
            w.offsetX = static_cast<std::int16_t>(w.counter * w.startX / frames);
            w.offsetY = static_cast<std::int16_t>(w.counter * w.startY / frames);
        } else {
            w.state = kClosed;
            w.offsetX = w.startX;
            w.offsetY = w.startY;
        }
    }
}

void Start(ContinueWindow& w, Window state) {
    w.state = state;
    w.counter = 0;
}

// Up then down, pressed only, within 0..top; cue 1 on a change.
std::int16_t MoveCursor(std::int16_t cursor, std::int16_t top, std::uint16_t pressed) {
    // With up and down pressed together, row 1 goes to 0 and back to 1, which is no change and
    // plays no cue; from row 0 the up is refused and the down still moves to 1.
    std::int16_t c = cursor;
    if ((pressed & kButtonUp) != 0 && c > 0) {
        --c;
    }
    if ((pressed & kButtonDown) != 0 && c < top) {
        ++c;
    }
    if (c != cursor) {
        Sound_PlayCue(1);
    }
    return c;
}

// ---- 3. Update ----------------------------------------------------------------------------------

void UpdateMain(std::uint16_t pressed) {
    ContinueDialog& d = D();
    // The cursor moves before A is looked at, so down and A in one frame choose the new row. B has
    // no effect here.
    d.mainCursor = MoveCursor(d.mainCursor, 2, pressed);
    if ((pressed & kButtonA) == 0) {
        return;
    }
    switch (d.mainCursor) {
    case 0:
        d.answer = 1;
        d.phase = CONTINUE_ANSWERED;
        Sound_PlayCue(147);
        break;
    case 1:
        d.answer = 0;
        d.phase = CONTINUE_ANSWERED;
        Sound_PlayCue(163);
        break;
    default:
        d.phase = CONTINUE_CONFIRM;
        // Starts on row 1, the one that cancels, so a second press of A can't delete the continue.
        d.confirmCursor = 1;
        Sound_PlayCue(16);
        break;
    }
}

void UpdateConfirm(std::uint16_t pressed) {
    ContinueDialog& d = D();
    // Reached on the first update after the choice, or once an earlier closing motion has run out.
    // The buttons of this update are dropped.
    if (d.confirm.state == kClosed) {
        Start(d.confirm, kOpening);
        d.focus = 1;
        Sound_PlayCue(166);
        return;
    }
    // Neither sliding in nor sliding out takes input. If the player picks delete again while the
    // window is still leaving, this waits until it is closed and the branch above opens it anew.
    if (d.confirm.state != kOpen) {
        return;
    }
    d.confirmCursor = MoveCursor(d.confirmCursor, 1, pressed);
    if ((pressed & kButtonA) != 0 && d.confirmCursor == 0) {
        // The record is reset before the answer is set, so a caller that sees the 0 comes after
        // the reset. Starting anew gives the same 0.
        Save_ResetRecord(SAVE_KIND_CONTINUE, 0);
        d.answer = 0;
        d.phase = CONTINUE_ANSWERED;
        Sound_PlayCue(67);
    } else if ((pressed & (kButtonA | kButtonB)) != 0) {
        // B cancels from either row, and A does so from row 1. The phase returns at once, so the
        // main window takes input while this one is still sliding out.
        d.phase = CONTINUE_MAIN;
        Start(d.confirm, kClosing);
        Sound_PlayCue(3);
        Sound_PlayCue(168);
        d.focus = 0;
    }
}

// ---- 4. Drawing ---------------------------------------------------------------------------------

void SetEnvColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The red is widened first because shifting a value of 128 or more by 24 would run into the
    // sign bit of an int. (220, 150, 150) gives 0xDC9696FF, with the alpha fixed at 255.
    Gfx_Put(&gDlCursor, 0xFB000000u, static_cast<std::uint64_t>(r) << 24 | g << 16 | b << 8 | 255u);
}

// The picture stretched over w x h at (x, y).
void DrawStretched(const ImageRecord* image, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (image == nullptr || image->width == 0 || image->height == 0 || w <= 0 || h <= 0) {
        return;
    }
    Gfx_LoadTexture(Image_GetPixels(image), image->format, image->bitSize, image->width, image->height, 0, 0,
                    TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    // The steps are in 1/1024 texel per pixel: a picture 64 wide drawn 128 wide steps by 512. The
    // check above keeps both divisors above zero.
    Gfx_DrawTexRect(x, y, w, h, 0, 0, image->width * 1024 / w, image->height * 1024 / h, 0);
}

void DrawText(std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    if (text != nullptr) {
        Text_DrawAligned(x, y, align, text);
    }
}

void Colour(const std::uint8_t (&c)[3]) {
    Text_SetColor(c[0], c[1], c[2], 255);
}

constexpr std::uint8_t kWhite[3] = {255, 255, 255};
constexpr std::uint8_t kHighlight[3] = {255, 255, 0};
constexpr std::uint8_t kRun[3] = {210, 0, 0};

// The shadow under the window and its outline, in the environment colour set before.
void DrawShadowAndFrame(const ContinueWindow& w, std::int32_t x, std::int32_t y) {
    if (w.width > 10 && w.height > 10) {
        DrawStretched(Image_Get(kShadowGroup, 1), x + 5, y + 5, w.width - 10, w.height - 10);
    }
    Image_DrawPieceFrame(x, y, w.width, w.height, Image_Get(kFrameGroup, 1));
}

void DrawMain(const ContinueDialog& d, std::int32_t x, std::int32_t y) {
    const ContinueWindow& w = d.main;
    Gfx_CallList(gTexRectSetupList);
    SetEnvColour(255, 255, 255);
    DrawShadowAndFrame(w, x, y);
    Gfx_CallList(g2dRestoreList);
    Gfx_FillRectRgb(x + 58, y + 40, 292, 89, 0, 0, 0);
    Gfx_FillRectRgb(x + 58, y + 176, 292, 74, 0, 0, 0);
    const std::uint8_t* header = d.header;
    std::uint16_t mode;
    // Mode and room are stored in host byte order; copying them avoids assuming that the byte
    // buffer is aligned for 16-bit reads.
    std::memcpy(&mode, header, 2);
    std::int16_t room;
    std::memcpy(&room, header + 2, 2);
    Gfx_CallList(gTexRectSetupList);
    const ImageRecord* box = Image_Get(kFrameGroup, 0);
    Image_DrawPieceFrame(x + 54, y + 36, 300, 97, box);
    Image_DrawPieceFrame(x + 54, y + 172, 300, 82, box);
    if (header[4] != 0) {
        Image_DrawEx(x + 67, y + 40, Image_Get(kIconGroup, 0), 0, 0, 0);
    }
    Gfx_CallList(g2dRestoreList);
    if (d.focus == 0) {
        UiCursor_DrawBobbing(x + 60, y + 181 + 22 * d.mainCursor);
    }
    Text_Begin();
    Text_SetFont(kFont, 0);
    Text_SetLineHeight(24);
    Colour(kWhite);
    DrawText(x + 54, y + 10, 0, Message_Get(kMessages, 34));
    DrawText(x + 54, y + 146, 0, Message_Get(kMessages, 35));
    DrawText(x + w.width / 2, y + 261, 1, Message_Get(kMessages, 39));
    for (std::int32_t i = 0; i < 3; ++i) {
        Colour(i == d.mainCursor ? kHighlight : kWhite);
        DrawText(x + 102, y + 180 + 22 * i, 0, Message_Get(kMessages, gContinueMainOptions[i]));
    }
    Colour(kRun);
    DrawText(x + 92, y + 42, 0, Message_Get(kModeMessages, BattleMode_GetTitleTextId(mode)));
    DrawText(x + 92, y + 64, 0, Message_Get(kModeMessages, BattleMode_GetRoomTextId(room)));
    char title[128];
    DrawText(x + 92, y + 86, 0,
             BattleMode_FormatTitle(title, sizeof title, mode, room, header[5], header[7]));
    if (mode < 256) {
        Colour(kWhite);
        char count[128];
        Message_SetArgNumber(1, header[6]);
        DrawText(x + 313, y + 108, 2, Message_Expand(count, sizeof count, kMessages, 40));
    }
    Text_End();
}

void DrawConfirm(const ContinueDialog& d, std::int32_t x, std::int32_t y) {
    const ContinueWindow& w = d.confirm;
    Gfx_CallList(gTexRectSetupList);
    SetEnvColour(220, 150, 150);
    DrawShadowAndFrame(w, x, y);
    Gfx_CallList(g2dRestoreList);
    if (d.focus == 1) {
        UiCursor_DrawBobbing(x + 192, y + 78 + 27 * d.confirmCursor);
    }
    Text_Begin();
    Text_SetFont(kFont, 0);
    Text_SetLineHeight(24);
    Colour(kWhite);
    DrawText(x + w.width / 2, y + 17, 1, Message_Get(kMessages, 30));
    for (std::int32_t i = 0; i < 2; ++i) {
        Colour(i == d.confirmCursor ? kHighlight : kWhite);
        DrawText(x + 234, y + 74 + 27 * i, 0, Message_Get(kMessages, gContinueConfirmOptions[i]));
    }
    Text_End();
}

} // namespace

extern "C" {

// ---- 2. Set-up and queries ----------------------------------------------------------------------

void ContinueDialog_Setup(const uint8_t* header) {
    ContinueDialog& d = D();
    d = ContinueDialog{};
    std::uint16_t mode;
    // Read before any check, so the header must not be null and must already hold the stored
    // state. The word is tested just once: a later change to the header doesn't enable the dialog.
    std::memcpy(&mode, header, 2);
    d.enabled = static_cast<std::int16_t>(Save_IsWordSet(&mode));
    d.phase = CONTINUE_CLOSED;
    d.focus = -1;
    d.answer = -1;
    // Both start offsets put the window off the 640 x 480 screen: the main one begins at y 75 -
    // 480 = -405, its lower edge 84 pixels above the top, and the other begins at x 116 + 640 =
    // 756.
    d.main = MakeWindow(0, 407, 321, 116, 75, 0, -480);
    d.confirm = MakeWindow(1, 407, 134, 116, 173, 640, 0);
    // Only the pointer is kept, so the caller's buffer has to outlive the dialog's use.
    d.header = header;
    Image_LoadGroup(kShadowGroup);
    Image_LoadGroup(kFrameGroup);
    Image_LoadGroup(kIconGroup);
    Image_LoadGroup(121);
    Message_LoadGroup(kModeMessages);
}

void ContinueDialog_Open(void) {
    ContinueDialog& d = D();
    // A repeated call while the dialog is in use, or after an answer, changes nothing; set-up has
    // to run again before it can reopen.
    if (d.enabled != 0 && d.phase == CONTINUE_CLOSED) {
        d.phase = CONTINUE_OPENING;
        d.answer = -1;
    }
}

int32_t ContinueDialog_GetAnswer(void) {
    return D().answer;
}

int32_t ContinueDialog_IsInUse(void) {
    return D().enabled != 0 && D().phase != CONTINUE_CLOSED ? 1 : 0;
}

int32_t ContinueDialog_IsInteractive(void) {
    return D().enabled != 0 && (D().phase == CONTINUE_MAIN || D().phase == CONTINUE_CONFIRM) ? 1 : 0;
}

void ContinueDialog_Update(void) {
    ContinueDialog& d = D();
    if (d.enabled == 0) {
        return;
    }
    const std::uint16_t pressed = gPadStates[0].pressed;
    switch (d.phase) {
    case CONTINUE_OPENING:
        // The window reaches kOpen in Animate at the end of one update, the phase changes in the
        // next, and buttons are read from the one after that.
        if (d.main.state == kOpen) {
            d.phase = CONTINUE_MAIN;
        } else if (d.main.state == kClosed) {
            Start(d.main, kOpening);
            d.focus = 0;
            Sound_PlayCue(169);
        }
        break;
    case CONTINUE_MAIN:
        UpdateMain(pressed);
        break;
    case CONTINUE_CONFIRM:
        UpdateConfirm(pressed);
        break;
    default:
        break;
    }
    // After the phase step, so a window started above makes its first move in the same update.
    Animate(d.main);
    Animate(d.confirm);
}

void ContinueDialog_Draw(void) {
    const ContinueDialog& d = D();
    if (d.enabled == 0 || d.header == nullptr) {
        return;
    }
    if (d.main.state != kClosed) {
        DrawMain(d, d.main.baseX + d.main.offsetX, d.main.baseY + d.main.offsetY);
    }
    if (d.confirm.state != kClosed) {
        DrawConfirm(d, d.confirm.baseX + d.confirm.offsetX, d.confirm.baseY + d.confirm.offsetY);
    }
}

void ContinueDialog_ResetForTests(void) {
    gContinueDialog = ContinueDialog{};
}

} // extern "C"
