// The Cartlink save dialog: its update from the lead-in through the write, the check of a swapped
// cartridge and the wait before writing again; its box, frame and texts at both resolutions.

#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <cstdint>

namespace {

// Steps a save dialog forward one call at a time and draws it, with all its progress held in a
// state object that the caller owns. CartlinkSaveBox_Init must come first; the caller then repeats
// CartlinkSaveBox_Update with a port and follows it with CartlinkSaveBox_Draw. Update goes through
// lead-in and write, and after a failed write through check and wait back to the write. Its result
// is nonzero just once the write has worked, and CartlinkSaveBox_HasFailed tells a dialog that
// gave up from one still at work. The message field links the halves: Update sets it, and Draw
// picks box size and texts from it.
constexpr std::int32_t kImagesLow = 448;
constexpr std::int32_t kImagesHigh = 349;
constexpr std::int32_t kMessages = 39;
constexpr std::int32_t kTextWriting = 9;
constexpr std::int32_t kTextFailed = 10;
constexpr std::int32_t kTextOtherCartridge = 11;
constexpr std::int32_t kTextInsert = 12;
constexpr std::int32_t kNoText = -1;
constexpr std::int32_t kExpandedBytes = 128;

constexpr std::int32_t kCueWritten = 17;
constexpr std::int32_t kCueFailed = 5;
constexpr std::int32_t kCueWriteAgain = 330;
constexpr std::int32_t kWaitFrames = 2;
constexpr std::int32_t kCheckSame = 2;

constexpr std::uint16_t kBoxColour = 0x6001;

struct Rect {
    std::int32_t x, y, w, h;
};

// One resolution's geometry: the small box tells that the write runs, the large one a problem.
struct Layout {
    // In the arrays of two, index 0 is the small box and 1 the large one.
    Rect fill[2];
    Rect frame[2];
    std::int32_t font;
    std::int32_t lineHeight;
    std::int32_t centreX;
    std::int32_t firstLineY[2];
    std::int32_t secondLineY;
};

// Each frame reaches past its fill by the same margin on all sides: 3 pixels at low resolution (94
// to 226 around 97 to 223) and 6 at high. The text centre is the middle of both frames, so a
// change to one rectangle has to be carried through to the others.
constexpr Layout kLow = {{{97, 106, 126, 28}, {42, 74, 236, 93}}, {{94, 103, 132, 34}, {39, 71, 242, 99}}, 1, 13,
                         160, {118, 86}, 108};
constexpr Layout kHigh = {{{194, 211, 252, 58}, {84, 147, 472, 186}}, {{188, 205, 264, 70}, {78, 141, 484, 198}},
                          8, 26, 320, {235, 171}, 215};

// The texts of a message: first line, second line.
struct Lines {
    std::int32_t first;
    std::int32_t second;
};

// Both writing messages share one text, yet they look different: Draw gives the small box to the
// no-problem message alone, so a second try is announced in the large one.
Lines LinesOf(std::int32_t message) {
    switch (message) {
    case CARTLINK_SAVE_BOX_NO_PROBLEM:
    case CARTLINK_SAVE_BOX_WRITING_AGAIN:
        return {kTextWriting, kNoText};
    case CARTLINK_SAVE_BOX_CARTRIDGE_OUT:
        return {kNoText, kTextInsert};
    case CARTLINK_SAVE_BOX_WRITE_FAILED:
        return {kTextFailed, kTextInsert};
    case CARTLINK_SAVE_BOX_OTHER_CARTRIDGE:
        return {kTextOtherCartridge, kTextInsert};
    default:
        return {kNoText, kNoText};
    }
}

// These two check results double as message values, which is why callers store them in the message
// field unchanged.
bool IsCheckAnswer(std::int32_t r) {
    return r == CARTLINK_SAVE_BOX_CARTRIDGE_OUT || r == CARTLINK_SAVE_BOX_OTHER_CARTRIDGE;
}

// The call count is left alone, so a fresh start on another port does not go through the lead-in
// again.
void StartAfresh(CartlinkSaveBoxState& d) {
    d.state = CARTLINK_SAVE_BOX_WRITE;
    d.message = CARTLINK_SAVE_BOX_NO_PROBLEM;
    d.failures = 0;
}

// A write of the port's cartridge; powers it off again either way.
std::int32_t Write(CartlinkSaveBoxState& d, std::int32_t port) {
    const std::int32_t written = Cartlink_StoreAll(port);
    // On success the state stays at the write step, so a further Update would write again; callers
    // stop at the first nonzero result.
    if (written != 0) {
        Sound_PlayCue(kCueWritten);
        d.message = CARTLINK_SAVE_BOX_NO_PROBLEM;
        d.failures = 0;
        Cartlink_RestorePower(port, 0);
        d.shown = 0;
        return written;
    }
    Sound_PlayCue(kCueFailed);
    // Counts failures in a row: a success or a change of port sets the count back to 0.
    if (++d.failures >= CARTLINK_SAVE_BOX_WRITE_ATTEMPTS) {
        // A cartridge that takes no write (a save file that cannot be replaced) would otherwise
        // keep the dialog checking, and its caller waiting, for ever.
        d.state = CARTLINK_SAVE_BOX_GAVE_UP;
        d.message = CARTLINK_SAVE_BOX_NO_PROBLEM;
        d.shown = 0;
        Cartlink_RestorePower(port, 0);
        return 0;
    }
    d.state = CARTLINK_SAVE_BOX_CHECK;
    d.message = CARTLINK_SAVE_BOX_WRITE_FAILED;
    // Counts anew after each failed write, so every retry gets the full number of checks.
    d.stillIn = 0;
    const std::int32_t check = Cartlink_StepCheckSame(port);
    // The first check runs at once, before the power is restored, and may replace the failure
    // message straight away. From then on the still-in count in Update no longer runs, and only a
    // check that finds the same cartridge leads to another write.
    if (IsCheckAnswer(check)) {
        d.message = check;
    }
    Cartlink_RestorePower(port, 0);
    return 0;
}

void DrawLine(const Layout& at, std::int32_t y, std::int32_t text) {
    const char* line = nullptr;
    char expanded[kExpandedBytes];
    // Only this text is expanded, taking in the port number that Draw sets beforehand; the others
    // are drawn as stored.
    if (text == kTextFailed) {
        line = Message_Expand(expanded, kExpandedBytes, kMessages, text);
    } else if (text != kNoText) {
        line = Message_Get(kMessages, text);
    }
    if (line != nullptr) {
        Text_DrawAligned(at.centreX, y, 1, line);
    }
}

} // namespace

extern "C" {

void CartlinkSaveBox_Init(CartlinkSaveBoxState* dialog) {
    *dialog = CartlinkSaveBoxState{};
    dialog->message = CARTLINK_SAVE_BOX_NO_PROBLEM;
    dialog->port = CARTLINK_SAVE_BOX_NO_PORT;
    // Both image groups are loaded, since the resolution is asked for anew at each draw.
    Image_LoadGroup(kImagesLow);
    Image_LoadGroup(kImagesHigh);
    Message_LoadGroup(kMessages);
}

int32_t CartlinkSaveBox_Update(CartlinkSaveBoxState* dialog, int32_t port) {
    CartlinkSaveBoxState& d = *dialog;
    // After giving up, the same port gets 0 and a hidden box without another write; a different
    // port starts over.
    if (d.state == CARTLINK_SAVE_BOX_GAVE_UP) {
        if (port == d.port) {
            d.shown = 0;
            return 0;
        }
        StartAfresh(d);
    }
    d.shown = 1;
    // The box is already marked as shown during the lead-in, so it can be seen before the write
    // begins. With a lead-in of 3, calls 1 to 3 would return here and call 4 would write.
    if (++d.calls <= CARTLINK_SAVE_BOX_LEAD_IN) {
        return 0;
    }
    if (port != d.port) {
        d.failures = 0;
    }
    d.port = port;
    switch (d.state) {
    case CARTLINK_SAVE_BOX_CHECK: {
        const std::int32_t check = Cartlink_StepCheckSame(port);
        // A cartridge left in its port since the failed write is written again after a short
        // wait, so that its failures come to an end without a swap.
        const bool leftIn = check == 0 && d.message == CARTLINK_SAVE_BOX_WRITE_FAILED &&
                            ++d.stillIn >= CARTLINK_SAVE_BOX_STILL_IN_CHECKS;
        // The still-in count grows only while the check gives 0 and the message is still the write
        // failure, because the conditions before the increment cut it off otherwise.
        if (check == kCheckSame || leftIn) {
            d.state = CARTLINK_SAVE_BOX_WAIT;
            d.wait = kWaitFrames;
            d.message = CARTLINK_SAVE_BOX_WRITING_AGAIN;
        } else if (IsCheckAnswer(check)) {
            d.message = check;
        }
        return 0;
    }
    case CARTLINK_SAVE_BOX_WAIT:
        // With a wait of 2, the first call here lowers it to 1, plays the cue and returns; the
        // second lowers it to 0 and writes. The cue thus comes one call ahead of the write.
        if (--d.wait == 1) {
            Sound_PlayCue(kCueWriteAgain);
            return 0;
        }
        if (d.wait > 0) {
            return 0;
        }
        // Set before the write because a success leaves the state as it is, while a failure
        // replaces it.
        d.state = CARTLINK_SAVE_BOX_WRITE;
        return Write(d, port);
    default:
        return Write(d, port);
    }
}

int32_t CartlinkSaveBox_HasFailed(const CartlinkSaveBoxState* dialog) {
    return dialog->state == CARTLINK_SAVE_BOX_GAVE_UP ? 1 : 0;
}

void CartlinkSaveBox_Draw(const CartlinkSaveBoxState* dialog) {
    const CartlinkSaveBoxState& d = *dialog;
    // Closing hides just the plain writing box; problems and the second try still appear.
    if (d.shown == 0 || (d.message == CARTLINK_SAVE_BOX_NO_PROBLEM && d.closed != 0)) {
        return;
    }
    const Layout& at = Screen_IsHighRes() != 0 ? kHigh : kLow;
    const int size = d.message == CARTLINK_SAVE_BOX_NO_PROBLEM ? 0 : 1;
    const Rect& fill = at.fill[size];
    const Rect& frame = at.frame[size];
    Gfx_FillRect(&gDlCursor, fill.x, fill.y, fill.w, fill.h, kBoxColour);
    Gfx_CallList(gTexRectSetupList);
    CartlinkSaveBox_DrawFrame(frame.x, frame.y, frame.w, frame.h);
    Gfx_CallList(g2dRestoreList);
    // Ports count from 0 but are shown from 1, so port 0 reads as 1.
    Message_SetArgNumber(1, d.port + 1);
    const Lines lines = LinesOf(d.message);
    Text_Begin();
    Text_SetFont(at.font, 0);
    Text_SetLineHeight(at.lineHeight);
    DrawLine(at, at.firstLineY[size], lines.first);
    DrawLine(at, at.secondLineY, lines.second);
    Text_End();
}

void CartlinkSaveBox_DrawFrame(int32_t x, int32_t y, int32_t w, int32_t h) {
    Image_DrawPieceFrame(x, y, w, h, Image_Get(Screen_IsHighRes() != 0 ? kImagesHigh : kImagesLow, 0));
}

// Hides without stopping: Update goes on writing and checking as before, and only Init clears the
// flag.
void CartlinkSaveBox_Close(CartlinkSaveBoxState* dialog) {
    dialog->closed = 1;
}

} // extern "C"
