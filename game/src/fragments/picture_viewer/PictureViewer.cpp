// The picture viewer: its frame and its loop over the two resolutions, the three rows, the load of
// the chosen picture with its group's count, and the drawing.

#include "game/fragments/picture_viewer/PictureViewer.h"

#include "../../core/FormatCheck.h"

#include "game/core/Dma.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Shows one picture at a time from the picture archive, in either of two resolutions, for the user
// of the first pad. PictureViewer_Main runs an outer loop that makes a screen for the current
// resolution and an inner one that passes through the frames. In a frame PictureViewer_Load
// carries out a pending request, PictureViewer_Draw shows the state, and only then is the input
// read. PictureViewer_HandleInput loads nothing itself: it sets reload, so a new choice appears in
// the following frame.
PictureViewerState gPictureViewer;
uint16_t gPictureViewerLabels[3];
uint16_t gPictureViewerResolutionNames[2];
char gPictureViewerFormat[PICTURE_VIEWER_FORMAT_BYTES];

namespace {

constexpr std::int32_t kGroup = 66;
constexpr DebugToolFrame kFrame = {
    GAME_TAG('T', 'R', 'N', 'V'), 0x10000, 1, 0, 2, 0, 2, 67, {kGroup}, {}, 63, 1, -1};
constexpr std::int32_t kScreenTag = GAME_TAG('d', 'i', 's', 'p');
constexpr std::int32_t kFadeFrames = 5;
constexpr std::uint16_t kBackground = 0x5295;
constexpr std::uint32_t kBandBytes = 4096;

// Gives an empty text for a missing message, so callers may pass the result on unchecked.
const char* Label(std::int32_t message) {
    const char* text = Message_Get(kGroup, message);
    return text != nullptr ? text : "";
}

// One step of a value within 0..count - 1, wrapping; with nothing to choose it stays.
std::int16_t Cycle(std::int32_t value, std::int32_t count, std::uint16_t repeated) {
    // A count of 0 is normal for the pictures before a load has succeeded. With a count of 5, left
    // from 0 gives 4 and right from 4 gives 0.
    if (count <= 0) {
        return static_cast<std::int16_t>(value);
    }
    if ((repeated & PAD_BUTTON_D_LEFT) != 0) {
        value = value <= 0 ? count - 1 : value - 1;
    }
    if ((repeated & PAD_BUTTON_D_RIGHT) != 0) {
        value = value < count - 1 ? value + 1 : 0;
    }
    return static_cast<std::int16_t>(value);
}

// Reads the first 16 bytes of the group and takes the first four as a big-endian number: 00 00 01
// 02 gives 258. The caller must have checked the archive and the group. A failed allocation or
// read gives 0, which keeps the picture row from moving.
std::int32_t ReadPictureCount(const PictureViewerState& s) {
    const AssetArchiveEntry& entry = s.archive->entries[s.group];
    auto* head = static_cast<std::uint8_t*>(Heap_Alloc(16, 0));
    if (head == nullptr) {
        return 0;
    }
    const std::uint32_t start = s.archive->romOffset + entry.offset;
    std::int64_t count = 0;
    if (Dma_ReadRom(head, start, start + 16, 0) == 0) {
        // The 64-bit type keeps a first byte of 0x80 or more from turning the count negative and
        // slipping under the limit below.
        count = static_cast<std::int64_t>(head[0]) << 24 | head[1] << 16 | head[2] << 8 | head[3];
    }
    Heap_Free(head);
    // The count comes from the user's image: it is kept to what the row can show.
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, INT16_MAX));
}

} // namespace

extern "C" {

const FragmentRegistryEntry gPictureViewerFragment = {PICTURE_VIEWER_ROM_START, PICTURE_VIEWER_CONSOLE_BASE,
                                                      PictureViewer_Main, PICTURE_VIEWER_NAME,
                                                      PICTURE_VIEWER_ROM_END};

uint32_t PictureViewer_Main(uint32_t /*argument*/, void* /*pointer*/) {
    PictureViewerState& s = gPictureViewer;
    const bool buffers = DebugTool_OpenWithoutScreen(&kFrame) != 0;
    // Also empties the picture buffer, so nothing from an earlier visit is drawn.
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    s.archive = Assets_GetArchive(ASSET_ARCHIVE_PICTURES);
    s.chosenRes = 1;
    s.currentRes = 1;
    s.reload = 1;
    // Zero would name a real choice: PictureViewer_Load would take group 0, picture 0 as already
    // loaded and skip the first load that reload asks for.
    s.loadedGroup = -1;
    s.loadedPicture = -1;
    s.groupCount = static_cast<std::int16_t>(
        s.archive != nullptr ? std::min<std::uint32_t>(s.archive->count, INT16_MAX) : 0);
    // Without its buffers no frame would pass: the viewer is left at once.
    for (std::int32_t step = buffers ? PICTURE_VIEWER_FADING_IN : PICTURE_VIEWER_LEAVE;
         step != PICTURE_VIEWER_LEAVE;) {
        // Each screen gets its own heap tag, so its memory is released before the other
        // resolution's screen is made. The loaded picture is part of the state and survives the
        // change.
        Heap_PushTag(kScreenTag);
        GameScreen* screen = Screen_Create(static_cast<std::uint8_t>(s.currentRes), 0, 2, 0, 2, 1);
        if (screen == nullptr) {
            std::fputs("[debug] no room for the viewer's screen: back to the debug menu\n", stderr);
            Heap_PopTag(kScreenTag);
            break;
        }
        Screen_Activate(screen);
        Screen_ShowBlankFrames(2);
        Screen_StartFadeIn(kFadeFrames);
        // A change of resolution ends this loop at once and the outer loop makes the next screen;
        // an exit first stays in the fading-out step until the screen is covered.
        for (step = PICTURE_VIEWER_FADING_IN;
             step != PICTURE_VIEWER_LEAVE && step != PICTURE_VIEWER_OTHER_RESOLUTION;) {
            Pad_Update();
            PictureViewer_Load(&s);
            PictureViewer_Draw(&s);
            switch (step) {
            case PICTURE_VIEWER_FADING_IN:
                step = Screen_GetFadeState() == SCREEN_FADE_CLEAR ? PICTURE_VIEWER_CHOOSING : step;
                break;
            case PICTURE_VIEWER_CHOOSING: {
                // Input is read in the choosing step only, so buttons have no effect during a
                // fade.
                const std::int32_t asked =
                    PictureViewer_HandleInput(&s, PadStatePtrs[0]->pressed, PadStatePtrs[0]->repeated);
                if (asked != PICTURE_VIEWER_STAY) {
                    Screen_StartFadeOut(kFadeFrames);
                    step = asked == PICTURE_VIEWER_EXIT ? PICTURE_VIEWER_FADING_OUT
                                                        : PICTURE_VIEWER_OTHER_RESOLUTION;
                }
                break;
            }
            default:
                step = Screen_GetFadeState() == SCREEN_FADE_COVERED ? PICTURE_VIEWER_LEAVE : step;
                break;
            }
        }
        Screen_Close();
        Heap_PopTag(kScreenTag);
    }
    // Reached on every path, also when the buffers or a screen could not be had.
    DebugTool_Close(&kFrame);
    return 0;
}

int32_t PictureViewer_HandleInput(PictureViewerState* state, uint16_t pressed, uint16_t repeated) {
    PictureViewerState& s = *state;
    // The row moves first, so left, right and A in the same frame already act on the new row.
    // Moves use the repeating buttons, A and B only fresh presses.
    if ((repeated & PAD_BUTTON_D_UP) != 0 && s.row > 0) {
        --s.row;
    }
    if ((repeated & PAD_BUTTON_D_DOWN) != 0 && s.row < 2) {
        ++s.row;
    }
    const bool a = (pressed & PAD_BUTTON_A) != 0;
    switch (s.row) {
    case 2:
        // pictureCount belongs to the group loaded last, not to one that has merely been chosen in
        // the row above.
        s.picture = Cycle(s.picture, s.pictureCount, repeated);
        if (a) {
            s.reload = 1;
        }
        break;
    case 1:
        s.group = Cycle(s.group, s.groupCount, repeated);
        if (a) {
            s.reload = 1;
            // The old picture number may not exist in the new group, so the choice starts again at
            // 0.
            s.picture = 0;
        }
        break;
    default:
        if ((repeated & PAD_BUTTON_D_LEFT) != 0) {
            s.chosenRes = 0;
        }
        if ((repeated & PAD_BUTTON_D_RIGHT) != 0) {
            s.chosenRes = 1;
        }
        // A on the resolution already in use does nothing. currentRes changes while the old screen
        // is still open, which works because the caller draws no further frame on it.
        if (a && s.chosenRes != s.currentRes) {
            s.currentRes = s.chosenRes;
            return PICTURE_VIEWER_NEW_RESOLUTION;
        }
        break;
    }
    return (pressed & PAD_BUTTON_B) != 0 ? PICTURE_VIEWER_EXIT : PICTURE_VIEWER_STAY;
}

void PictureViewer_Load(PictureViewerState* state) {
    PictureViewerState& s = *state;
    if (s.reload == 0) {
        return;
    }
    // Cleared before the checks, so a refused or failed request is not repeated in every frame.
    s.reload = 0;
    // Only a group the archive has: without pictures nothing is read.
    if (s.archive == nullptr || s.group < 0 || s.group >= s.groupCount || s.picture < 0 ||
        (s.group == s.loadedGroup && s.picture == s.loadedPicture)) {
        return;
    }
    // An empty record has no width or height, and PictureViewer_Draw then leaves the picture out.
    // The choice still counts as loaded, so asking for it again does not retry it.
    if (Picture_Load(&s.buffer, s.group, s.picture) == nullptr) {
        s.buffer.record = ImageRecord{};
    }
    s.loadedGroup = s.group;
    s.loadedPicture = s.picture;
    s.pictureCount = static_cast<std::int16_t>(ReadPictureCount(s));
}

void PictureViewer_Draw(const PictureViewerState* state) {
    const PictureViewerState& s = *state;
    const bool high = s.currentRes != 0;
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, kBackground);
    const ImageRecord& record = s.buffer.record;
    if (s.loadedGroup >= 0 && record.width > 0 && record.height > 0) {
        if (high) {
            // The picture's top twice as large, in two bands of 32 rows.
            const std::uint8_t* pixels = s.buffer.bytes + sizeof record;
            // A band is 4096 bytes for 32 rows, so the second one starts at row 32 only when a row
            // takes 128 bytes, such as 64 pixels of 16 bits. Each band is drawn 64 pixels high,
            // which puts the second at 240 + 64 = 304.
            for (std::int32_t band = 0; band < 2; ++band) {
                Gfx_LoadTexture(pixels + band * kBandBytes, record.format, record.bitSize, record.width, 32,
                                0, 0, 0, 0, 0, 0, 0, 0);
                Gfx_DrawTexRect(172, 240 + 64 * band, 2 * record.width, 64, 0, 0, 512, 512, 0);
            }
        }
        Image_Draw(high ? 340 : 170, high ? 240 : 120, &s.buffer.record, 0, 0);
    }
    Text_Begin();
    Text_SetFont(high ? 16 : 2, 0);
    Text_UseTwoColorGlyphs();
    Text_SetColor(255, 255, 255, 255);
    Text_SetPrimColor(0, 0, 255, 255);
    Text_DrawAligned(high ? 320 : 160, high ? 40 : 20, 1, Label(10));
    Text_SetFont(high ? 8 : 1, 0);
    Text_UseDirectGlyphs();
    // The terminator is looked for first, so FormatTakes never reads past the array. A format that
    // does not take exactly the two integers passed below is not used, and the rows then show
    // their labels only.
    const char* format = std::memchr(gPictureViewerFormat, 0, sizeof gPictureViewerFormat) != nullptr &&
                                 Game::FormatTakes(gPictureViewerFormat, "ii")
                             ? gPictureViewerFormat
                             : nullptr;
    const std::int32_t x = high ? 320 : 160;
    for (std::int32_t row = 0; row < 3; ++row) {
        // The low resolution halves the position: row 1 lies at 92 or at 46.
        const std::int32_t y = high ? 70 + 22 * row : (70 + 22 * row) / 2;
        DebugTool_SetEntryColor(row == s.row ? 1 : 0);
        Text_DrawAligned(x, y, 2, Label(gPictureViewerLabels[row]));
        // Shows the resolution being chosen, which differs from the one in use until A is pressed.
        // The mask keeps the index within the two names.
        if (row == 0) {
            Text_DrawAligned(x, y, 0, Label(gPictureViewerResolutionNames[s.chosenRes & 1]));
        } else if (format != nullptr) {
            // Both numbers count from 0: the third of five pictures shows 2 and 4. Before a count
            // is known the second number is -1.
            Text_Print(x, y, format, row == 1 ? s.group : s.picture,
                       row == 1 ? s.groupCount - 1 : s.pictureCount - 1);
        }
    }
    Text_End();
    Screen_EndFrame();
}

} // extern "C"
