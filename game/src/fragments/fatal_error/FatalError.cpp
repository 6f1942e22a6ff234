// The fatal error screen: the ports' controllers bobbing over their cables, the port in error
// shaking under a blinking marker, the error message and the figure's eyes, for good.

#include "game/fragments/fatal_error/FatalError.h"

#include "../../graphics/DisplayWords.h"
#include "../front_end/FrontEndTrees.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/GameLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" {

// Runs the error screen as one loop in FatalError_Main, which fills gFatalError, builds and binds
// three node trees, then alternates FatalError_Animate and FatalError_Draw. Animate only computes
// phases and offsets; the node callbacks apply them while the trees are drawn, so positions are
// settled during the draw itself. Callbacks share results through gFatalError: the plug leaves the
// cable's end for the controller, and the controller in error leaves the marker's place for
// DrawMarker, which runs after the trees. Without a test frame limit the loop does not end.
uint8_t gFatalMarkerColours[2][8];
UiImageAnimSequence gFatalEyeSequences[4];
// Added to the font height to make the message's line height, so it counts once per line; the
// centring in FatalError_MessageCallback takes one back because nothing follows the last line.
int16_t gFatalExtraSpacing;
FatalErrorScreen gFatalError;

const FragmentRegistryEntry gFatalErrorFragment = {FATAL_ERROR_ROM_START, FATAL_ERROR_CONSOLE_BASE, FatalError_Main,
                                                   FATAL_ERROR_NAME, FATAL_ERROR_ROM_END};

} // extern "C"

namespace {

using Game::Put;
using Game::FrontEnd::BindNode;
using Game::FrontEnd::BuildTree;

constexpr std::int32_t kTag = GAME_TAG('F', 'A', 'T', 'L');
constexpr std::int32_t kBackgroundGroup = 115;
constexpr std::int32_t kMarkerGroup = 116;
constexpr std::int32_t kImageGroups[3] = {115, 116, 14};
constexpr std::int32_t kPortsLayout = 20;
constexpr std::int32_t kMessageLayout = 36;
constexpr std::int32_t kFigureLayout = 13;
constexpr std::uint64_t kPrimColor = 0xFA000000u;
constexpr std::uint64_t kEnvColor = 0xFB000000u;
// Frames 0..29 blend the first colour set into the second, 30..44 back.
constexpr std::uint32_t kMarkerCycle = 45;
constexpr std::uint32_t kMarkerRise = 30;

// Zero or less lets FatalError_Main loop without end; a positive value stops it after that many
// frames so that its teardown runs.
std::int32_t sFrameLimit = 0;

// Cartridge icons by game id 1..7, then the one for any other id: ports 0 and 1, ports 2 and 3.
constexpr std::uint16_t kIcons[2][8] = {{11, 7, 1, 15, 9, 13, 3, 5}, {10, 6, 0, 14, 8, 12, 2, 4}};

constexpr std::uint32_t kHiddenNodes[] = {
    UI_NAME('W', 'I', 'N', '0'), UI_NAME('M', 'S', 'G', '0'), UI_NAME('W', 'I', 'N', '1'),
    UI_NAME('M', 'S', 'G', '1'), UI_NAME('A', 'B', 'T', 'N'), UI_NAME('E', 'R', 'R', '0'),
    UI_NAME('E', 'R', 'R', '1'), UI_NAME('E', 'R', 'R', '2'), UI_NAME('E', 'R', 'R', '3'),
    UI_NAME('Q', 'X', 'D', '1'), UI_NAME('Q', 'X', 'D', '2'), UI_NAME('Q', 'X', 'D', '3'),
    UI_NAME('Q', 'X', 'D', '4'), UI_NAME('N', 'A', 'M', '0'), UI_NAME('N', 'A', 'M', '1'),
    UI_NAME('N', 'A', 'M', '2'), UI_NAME('N', 'A', 'M', '3'), UI_NAME('I', 'D', '0', '0'),
    UI_NAME('I', 'D', '0', '1'), UI_NAME('I', 'D', '0', '2'), UI_NAME('I', 'D', '0', '3'),
    UI_NAME('W', 'A', 'P', '0'), UI_NAME('W', 'A', 'P', '1'), UI_NAME('W', 'A', 'P', '2'),
    UI_NAME('W', 'A', 'P', '3'),
};

FatalErrorScreen& S() { return gFatalError; }

// The mask keeps the result in 0..3, so it can index the per-port arrays without a further check.
std::int32_t PortOf(const UiNode* node) {
    return static_cast<std::int32_t>(node->value & 3u);
}

// A port whose game id reads 0 still shows a cartridge when its load state is 2;
// FatalError_IconIndex then gives it the last icon of its row.
bool ShowsCartridge(std::int32_t port) {
    return S().gameId[port] != 0 || S().loadState[port] == 2;
}

// Clears the one bit and leaves the node's other flags. No callback here sets it again, so a node
// hidden while drawing stays hidden until the trees are built anew.
void Hide(UiNode* node) {
    node->flags = static_cast<std::uint16_t>(node->flags & ~UI_NODE_SHOWN);
}

// The node's place on the screen while its tree is drawn.
void ScreenPosition(const UiNode* node, std::int32_t* x, std::int32_t* y) {
    std::int32_t pos[2];
    UiNode_GetDrawPos(pos);
    *x = pos[0] + node->x;
    *y = pos[1] + node->y;
}

// The cable: a two-pixel line of small fills from the controller to the plug.
void DrawCable(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // One fill for every two pixels along the longer axis leaves no gap. From (100, 50) to (110,
    // 54) there are 5 steps: x goes 100, 102 up to 110 and y goes 50, 50, 51, 52, 53, 54. Ends
    // less than two pixels apart give 0 steps, which draws a single fill and must not reach the
    // division.
    const std::int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 2;
    for (std::int32_t i = 0; i <= steps; ++i) {
        const std::int32_t x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
        const std::int32_t y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
        Gfx_FillRectRgb(x, y, 2, 2, 40, 40, 40);
    }
}



// The screen's per-port state must be filled before this runs, because the cartridge callback
// chooses its icon from gameId on the bound event. Node names count ports from 1 and the bound
// value from 0: the node ending in '1' belongs to port 0.
void BindTrees(FatalErrorScreen& screen) {
    for (std::uint32_t p = 0; p < FATAL_ERROR_PORTS; ++p) {
        const auto digit = static_cast<char>('1' + p);
        BindNode(screen.ports, UI_NAME('P', 'L', 'G', digit), FatalError_PlugCallback, p);
        BindNode(screen.ports, UI_NAME('C', 'N', 'T', digit), FatalError_ControllerCallback, p);
        BindNode(screen.ports, UI_NAME('S', 'D', 'W', digit), FatalError_ShadowCallback, p);
        BindNode(screen.ports, UI_NAME('Q', 'X', 'U', digit), FatalError_CartridgeCallback, p);
    }
    for (const std::uint32_t name : kHiddenNodes) {
        // A name the layout lacks is passed over, so the list may hold more names than the tree
        // has.
        UiNode* node = screen.ports != nullptr ? UiNode_FindByName(screen.ports, name) : nullptr;
        if (node != nullptr) {
            Hide(node);
        }
    }
    BindNode(screen.message, UI_NAME('M', 'S', 'G', '0'), FatalError_MessageCallback, 0);
    BindNode(screen.figure, UI_NAME('E', 'Y', 'E', 'S'), FatalError_EyesCallback, 0);
}

void DrawBackground() {
    const ImageRecord* image = Image_Get(kBackgroundGroup, 0);
    if (image == nullptr) {
        return;
    }
    const std::int32_t width = Image_GetWidth(image);
    const std::int32_t height = Image_GetHeight(image);
    Gfx_CallList(gTexRectSetupList);
    // Up to 128 rows of the image are loaded as four bands of 32, and each band is drawn at once
    // everywhere it repeats, so it is loaded once per frame. The band at 32 lands at y 32, 160,
    // 288 and 416; together the four bands cover 480 rows. The texture row is given in 1/32
    // texels, hence off * 32.
    for (std::int32_t off = 0; off < 128 && off < height; off += 32) {
        Gfx_LoadTextureRect(Image_GetPixels(image), Image_GetFormat(image), Image_GetBitSize(image), width, height, 0,
                            off, width - 1, off + 31, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        for (std::int32_t y = off; y < 480; y += 128) {
            Gfx_DrawTexRect(0, y, width, 32, 0, off * 32, 1024, 1024, 0);
        }
    }
}

std::uint8_t Blend(std::uint8_t a, std::uint8_t b, std::uint32_t t, std::uint32_t of) {
    // The difference is taken signed because the second colour may be the darker one: from 200 to
    // 100 at 10 of 30 gives 200 - 33 = 167. A t of 0 gives a exactly and t equal to of gives b.
    return static_cast<std::uint8_t>(a + (static_cast<std::int32_t>(b) - a) * static_cast<std::int32_t>(t) /
                                             static_cast<std::int32_t>(of));
}

void DrawMarker(FatalErrorScreen& screen) {
    const std::uint32_t f = screen.markerFrame % kMarkerCycle;
    // Counted before the early returns, so the blink keeps its rhythm in frames where the marker
    // is not drawn.
    ++screen.markerFrame;
    // FatalError_Main starts the position at -1, and it stays there until the controller in error
    // has been drawn.
    if (screen.markerX < 0) {
        return;
    }
    const ImageRecord* marker = Image_Get(kMarkerGroup, 0);
    if (marker == nullptr) {
        return;
    }
    // How far the blend is from the first set to the second.
    const std::uint32_t t = f < kMarkerRise ? f : kMarkerCycle - f;
    // The rise takes 30 frames and the fall 15, so the divisor changes with the direction. Frame
    // 15 is 15/30, halfway; frame 30 is 15/15, wholly the second set; frame 44 is 1/15, and frame
    // 0 is back at the first set.
    const std::uint32_t of = f < kMarkerRise ? kMarkerRise : kMarkerCycle - kMarkerRise;
    std::uint8_t c[8];
    for (std::size_t i = 0; i < 8; ++i) {
        c[i] = Blend(gFatalMarkerColours[0][i], gFatalMarkerColours[1][i], t, of);
    }
    // Bytes 0..2 of a colour set are the primitive colour, drawn at full alpha; bytes 4..7 are the
    // environment colour with its own alpha.
    Put(kPrimColor, Game::Rgba(c[0], c[1], c[2], 255));
    Put(kEnvColor, Game::Rgba(c[4], c[5], c[6], c[7]));
    Image_DrawEx(screen.markerX, screen.markerY, marker, 0, IMAGE_WITH_MIRRORED_COPY, 0);
}

} // namespace

extern "C" {

void FatalError_SetFrameLimitForTests(int32_t frames) {
    sFrameLimit = frames;
}

// Ids 1..7 pick their own icon and any other id the eighth. Id 3 is image 1 on port 0 and image 0
// on port 2; id 0 on port 0 is image 5.
uint16_t FatalError_IconIndex(int32_t port, int32_t gameId) {
    const std::uint16_t* icons = kIcons[port < 2 ? 0 : 1];
    return gameId >= 1 && gameId <= 7 ? icons[gameId - 1] : icons[7];
}

void FatalError_PlugCallback(int32_t event, UiNode* node) {
    const std::int32_t port = PortOf(node);
    if (event != UI_EVENT_DRAW) {
        return;
    }
    if (S().connected[port] == 0) {
        Hide(node);
        return;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    ScreenPosition(node, &x, &y);
    // The cable's far end, a fixed offset into the plug's image, kept for
    // FatalError_ControllerCallback to draw to.
    S().cableX[port] = static_cast<std::int16_t>(x + 9);
    S().cableY[port] = static_cast<std::int16_t>(y + 14);
}

void FatalError_ControllerCallback(int32_t event, UiNode* node) {
    FatalErrorScreen& screen = S();
    const std::int32_t port = PortOf(node);
    FatalPortAnim& anim = screen.anim[port];
    if (event == UI_EVENT_BOUND) {
        // The layout's place is kept once, and each draw sets base plus offset. Adding the offset
        // to the node's current place instead would make the controller drift away.
        anim.baseX = node->x;
        anim.baseY = node->y;
        return;
    }
    if (screen.connected[port] == 0) {
        Hide(node);
        return;
    }
    node->x = static_cast<std::int16_t>(anim.baseX + anim.xOffset);
    node->y = static_cast<std::int16_t>(anim.baseY + anim.yOffset);
    std::int32_t x = 0;
    std::int32_t y = 0;
    ScreenPosition(node, &x, &y);
    // Drawn from the place just moved to, so the cable's near end follows the bob and the shake
    // while its far end stays on the plug.
    DrawCable(x + (port < 2 ? 66 : 36), y + 8, screen.cableX[port], screen.cableY[port]);
    if (port != screen.errorPort || node->type != UI_NODE_IMAGE) {
        return;
    }
    const auto* image = reinterpret_cast<const UiImageNode*>(node);
    const ImageRecord* controller = Image_Get(image->group, image->index);
    const ImageRecord* marker = Image_Get(kMarkerGroup, 0);
    const std::int32_t cw = controller != nullptr ? Image_GetWidth(controller) : 0;
    const std::int32_t ch = controller != nullptr ? Image_GetHeight(controller) : 0;
    const std::int32_t mw = marker != nullptr ? Image_GetWidth(marker) : 0;
    const std::int32_t mh = marker != nullptr ? Image_GetHeight(marker) : 0;
    // Puts the marker's right edge on the controller's centre line and centres it vertically: a
    // controller 100 wide at x 60 with a marker 32 wide gives 50 + 60 - 32 = 78. As x already
    // holds the shake, the marker moves with the controller. A missing image counts as size 0.
    screen.markerX = static_cast<std::int16_t>(cw / 2 + x - mw);
    screen.markerY = static_cast<std::int16_t>(ch / 2 + y - mh / 2);
}

void FatalError_ShadowCallback(int32_t event, UiNode* node) {
    FatalErrorScreen& screen = S();
    const std::int32_t port = PortOf(node);
    if (event == UI_EVENT_BOUND) {
        screen.anim[port].shadowBaseX = node->x;
        return;
    }
    if (screen.connected[port] == 0) {
        Hide(node);
        return;
    }
    // The shadow follows the sideways shake but not the bob, so yOffset is left out here.
    node->x = static_cast<std::int16_t>(screen.anim[port].shadowBaseX + screen.anim[port].xOffset);
}

void FatalError_CartridgeCallback(int32_t event, UiNode* node) {
    const std::int32_t port = PortOf(node);
    if (event == UI_EVENT_BOUND) {
        if (node->type == UI_NODE_IMAGE) {
            reinterpret_cast<UiImageNode*>(node)->index = FatalError_IconIndex(port, S().gameId[port]);
        }
        return;
    }
    if (S().connected[port] == 0 || !ShowsCartridge(port)) {
        Hide(node);
    }
}

void FatalError_MessageCallback(int32_t event, UiNode* node) {
    FatalErrorScreen& screen = S();
    if (node->type != UI_NODE_TEXT) {
        return;
    }
    auto* text = reinterpret_cast<UiTextNode*>(node);
    if (event == UI_EVENT_BOUND) {
        screen.messageBaseX = node->x;
        screen.messageBaseY = node->y;
        text->lineHeight = static_cast<std::uint8_t>(Text_GetCurrentFontHeight(text->fontId) + gFatalExtraSpacing);
        return;
    }
    if (screen.messageCode <= 0) {
        Hide(node);
        return;
    }
    // Error codes count from 1 and messages from 0, so code 1 shows message 0; a code of 0 or less
    // has hidden the node above.
    text->index = static_cast<std::uint16_t>(screen.messageCode - 1);
    screen.text[0] = '\0';
    Message_Expand(screen.text, FATAL_ERROR_MESSAGE_BYTES, text->group, text->index);
    const std::int32_t lines = Text_CountLines(screen.text);
    // Centres the block on the layout's y, whatever its number of lines. With a line height of 20,
    // an extra spacing of 4 and three lines, the block is 60 - 4 = 56 high and starts 28 above the
    // base.
    node->y = static_cast<std::int16_t>(screen.messageBaseY - (text->lineHeight * lines - gFatalExtraSpacing) / 2);
}

void FatalError_EyesCallback(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        UiNode_AttachImageAnim(node, &S().eyes);
    }
    // The bound event falls through to here too, so a first sequence can be set at once. Testing
    // for a null sequence first means the end is not asked of an animation that has none; after
    // that, each finished sequence is followed by a random one of the four.
    if (S().eyes.sequence == nullptr || UiImageAnim_IsAtEnd(node) != 0) {
        UiNode_SetImageAnim(node, &gFatalEyeSequences[Random_LibNext() % 4]);
    }
}

void FatalError_Animate(FatalErrorScreen* screen) {
    if (screen->frame % 60 == 0) {
        // Gives a step of 512..1024, drawn anew every 60 frames beginning with the first, so the
        // shake's speed varies.
        screen->shakeStep = static_cast<std::uint16_t>(Random_LibNext() % 513 + 512);
    }
    ++screen->frame;
    screen->shakePhase = static_cast<std::uint16_t>(screen->shakePhase + screen->shakeStep);
    for (std::int32_t p = 0; p < FATAL_ERROR_PORTS; ++p) {
        FatalPortAnim& anim = screen->anim[p];
        if (p == screen->errorPort) {
            // The 16-bit phase wraps by itself. A step of 512 wraps in 128 frames against 64 for
            // the other ports' 1024, so the port in error bobs at half their speed. Both offsets
            // stay within 10 pixels either way.
            anim.bobPhase = static_cast<std::uint16_t>(anim.bobPhase + 512);
            anim.xOffset = static_cast<std::int16_t>(10.0f * Math_SinS(screen->shakePhase));
        } else {
            anim.bobPhase = static_cast<std::uint16_t>(anim.bobPhase + 1024);
            anim.xOffset = 0;
        }
        anim.yOffset = static_cast<std::int16_t>(10.0f * Math_SinS(anim.bobPhase));
    }
}

void FatalError_Draw(FatalErrorScreen* screen) {
    Screen_BeginFrame();
    DrawBackground();
    // The ports' tree is drawn before the marker so that DrawMarker uses the place found in this
    // same frame. A tree that is null is skipped.
    for (UiNode* tree : {screen->ports, screen->message, screen->figure}) {
        if (tree != nullptr) {
            UiNode_Draw(tree);
        }
    }
    Gfx_CallList(g2dSetupList);
    DrawMarker(*screen);
    Screen_EndFrame();
}

uint32_t FatalError_Main(uint32_t port, void* messageCode) {
    Heap_PushTag(kTag);
    GameScreen* gameScreen = Screen_OpenWithBuffers(0x18000, 1, 0, 2, 0, 2);
    if (gameScreen == nullptr) {
        // The error is told here rather than on a screen that would never be shown; the caller goes on.
        std::fprintf(stderr,
                     "[fatal error] no room for its screen: error %d on controller port %u; check the "
                     "cartridge in that port\n",
                     static_cast<int>(reinterpret_cast<std::intptr_t>(messageCode)), port + 1);
        // The heap tag pushed at the top has to be popped on this early return as well.
        Heap_PopTag(kTag);
        return 0;
    }
    Assets_Init(259);
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    Text_Init(28, 0);
    Segment_LoadRom(1, 0x446E30, 0x447D00, 0);
    FatalErrorScreen& screen = S();
    // The state is global, so whatever an earlier run left is cleared here, before the trees are
    // bound; the eyes' callback depends on starting with no sequence.
    screen = FatalErrorScreen{};
    screen.errorPort = static_cast<std::int32_t>(port);
    // The pointer argument carries the error code itself as an integer and is not dereferenced.
    screen.messageCode = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(messageCode));
    screen.markerX = -1;
    screen.markerY = -1;
    screen.shakeStep = 512;
    const std::uint8_t mask = Pad_GetConnectedMask();
    for (std::int32_t p = 0; p < FATAL_ERROR_PORTS; ++p) {
        screen.loadState[p] = Cartlink_GetLoadState(p);
        screen.gameId[p] = static_cast<std::uint8_t>(Cartlink_GetGameId(p));
        screen.connected[p] = static_cast<std::uint8_t>((mask >> p) & 1u);
        // Starts the ports a quarter of the phase range apart (0, 16384, 32768, 49152), so the
        // controllers do not bob in step.
        screen.anim[p].bobPhase = static_cast<std::uint16_t>(p * 16384);
    }
    screen.message = BuildTree(kMessageLayout);
    screen.figure = BuildTree(kFigureLayout);
    screen.ports = BuildTree(kPortsLayout);
    BindTrees(screen);
    Screen_Activate(gameScreen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(5);
    for (std::int32_t frames = 0; sFrameLimit <= 0 || frames < sFrameLimit; ++frames) {
        FatalError_Animate(&screen);
        FatalError_Draw(&screen);
    }
    // Reached only when a frame limit is set. The tag pushed first is popped last.
    Screen_Close();
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    return 0;
}

} // extern "C"
