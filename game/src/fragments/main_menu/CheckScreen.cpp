// The controller and cartridge check screen: the ports' status, the panels sliding in and out, the
// cartridge effects, the message frame's morph, the nodes of layout 20 and the frame.
//
// Index: 1. ports / 2. motion / 3. effects / 4. nodes / 5. drawing / 6. set-up, loop and states

#include "game/fragments/main_menu/CheckScreen.h"

#include "../../graphics/DisplayWords.h"
#include "MainMenuArena.h"
#include "MainMenuNodes.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/DisplayListTranslation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Runs a menu screen that shows four controller ports and their cartridges until A or B ends it.
// Set-up clears the shared state, reads the ports, builds the node tree and binds handlers that
// note where their nodes start. Each frame the loop then refreshes the ports, moves the panels,
// morphs the message frame and draws; the handlers copy the moved positions into their nodes while
// the tree is drawn. The step function comes last in the frame and picks the next state, so what
// it changes is seen one frame later. Set-up has to come before the loop, which does nothing
// without a scene.
CheckScreen gCheckScreen;
int32_t gCheckSlideInFrames;
float gCheckStartVelocity[2];
// Also serves as the threshold of visibility: things are shown while their offset is greater than
// this. Offsets rest at 0, so the limit must be negative for anything to show before the slide
// out.
int16_t gCheckSlideOutLimit;
// Coefficients of the slide-out offset: [0] multiplies the time and [1] its square.
float gCheckCurve[2];
uint8_t gCheckPromptColour[3];
uint8_t gCheckParticleColours[4][3];
int32_t gCheckGlowPeriod;
int32_t gCheckTransferLength;
// Starts out as a lone end-of-list command, so calling it before it is filled returns at once.
DisplayCommand gCheckPictureList[CHECK_PICTURE_LIST_CAPACITY] = {{0xDF000000u, 0}};
int32_t gCheckSlideInDelay;
// In the order left, right, top, bottom. Margins of 20, 20, 100 and 50 give a redraw area at
// 20,100 that is 600 wide and 330 high.
int32_t gCheckRedrawMargins[4];
char gCheckIdFormat[8];
float gCheckParticleScale[2];
// Screen positions, not offsets from the controller: PlaceCartridge takes the panel's home off and
// adds its base.
int16_t gCheckCartridgeFinal[CHECK_SCREEN_PORTS][2];
int16_t gCheckCartridgeWaiting[CHECK_SCREEN_PORTS][2];

namespace {

using MainMenuDetail::BindNode;
using MainMenuDetail::LoadedImage;
using MainMenuDetail::RgbaWord;
using MainMenuDetail::SetShown;

constexpr std::uint16_t kButtonA = 0x8000;
constexpr std::uint16_t kButtonB = 0x4000;
constexpr std::int32_t kMessages = 23;
constexpr std::int32_t kFadeFrames = 5;
// Both the state that ends the loop in CheckScreen_Run and the step's answer to any state it does
// not know.
constexpr std::int32_t kEnd = 5;
constexpr std::int16_t kSlideInStop = 20;
constexpr std::int16_t kSlideOutStop = 1024;
constexpr UiRect kFullScreen = {0, 0, 640, 480};
// The rectangle the message frame ends on, whatever place and size the layout gave it.
constexpr UiRect kMorphedFrame = {59, 363, 500, 85};
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::int32_t kCableGroup = 14;
constexpr std::int32_t kCableImage = 1;
constexpr float kCableHalfWidth = 3.5f;
// Alphas of a transfer particle by its age.
constexpr std::uint8_t kParticleAlphas[10] = {255, 228, 202, 177, 151, 126, 100, 75, 49, 24};
// Cartridge pictures by game id 1..7, then for other ids: ports 0 and 1, ports 2 and 3 (mirrored).
constexpr std::uint16_t kCartridgeImages[2][8] = {{11, 7, 1, 15, 9, 13, 3, 5}, {10, 6, 0, 14, 8, 12, 2, 4}};

CheckScreen& S() {
    return gCheckScreen;
}

// Rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. A plain cast would cut
// toward zero and make movement uneven on either side of it.
std::int32_t Round(float v) {
    return static_cast<std::int32_t>(v > 0.0f ? v + 0.5f : v - 0.5f);
}

// The range matters beyond the name: the id less one indexes the four rows of
// gCheckParticleColours, so callers test this before an effect is started or drawn.
bool IsFirstGeneration(std::int32_t gameId) {
    return gameId >= 1 && gameId <= 4;
}

// The order of the tests decides the class. A known game id wins over the controller bit, and a
// load still under way wins over the saved place. Without an id, load state 2 means unknown; any
// other load state falls back to whether a controller is connected.
std::int32_t ClassOf(const PortStatus& p) {
    if (p.gameId != 0) {
        if (p.loadState != 0) {
            return CHECK_PORT_LOADING;
        }
        return p.savedAtAllowedPlace != 0 ? CHECK_PORT_CARTRIDGE : CHECK_PORT_NOT_SAVED;
    }
    if (p.loadState == 2) {
        return CHECK_PORT_UNKNOWN;
    }
    return p.controller != 0 ? CHECK_PORT_CONTROLLER : CHECK_PORT_EMPTY;
}

// Takes in unknown and loading cartridges as well, so a port that has not yet given a game id can
// still count toward the slide in.
bool HasCartridgeClass(std::int32_t c) {
    return c == CHECK_PORT_CARTRIDGE || c == CHECK_PORT_NOT_SAVED || c == CHECK_PORT_LOADING ||
           c == CHECK_PORT_UNKNOWN;
}

// Bobs the panel up to 10 pixels above and below its home, leaving x alone. It always starts from
// home, so rounding does not build up from frame to frame.
void SetBase(CheckPanel& panel) {
    panel.base[0] = panel.home[0];
    panel.base[1] = static_cast<std::int16_t>(panel.home[1] + Round(10.0f * Math_SinS(panel.phase)));
}

void PlaceCartridge(CheckPanel& panel, const std::int16_t (&target)[2]) {
    for (std::int32_t a = 0; a < 2; ++a) {
        // The home cancels out and leaves the target plus the current bob. With a home y of 100, a
        // base y of 107 and a target y of 80 the cartridge lies at 87, so it moves in step with
        // its controller.
        panel.cartridge[a] = static_cast<std::int16_t>(target[a] - panel.home[a] + panel.base[a]);
    }
}

// The start velocity of a port: x negated for the ports on the right.
float Velocity(std::int32_t port, std::int32_t axis) {
    // A start velocity of 4,-6 stays so for ports 0 and 1 and becomes -4,-6 for ports 2 and 3,
    // which makes the two sides mirror each other.
    return axis == 0 && port >= 2 ? -gCheckStartVelocity[0] : gCheckStartVelocity[axis];
}

float Curve(float t) {
    // A parabola through 0 at t = 0. With coefficients 6 and -1 it gives 8 at t = 2, 0 at t = 6
    // and -40 at t = 10: a short move one way, then an ever faster one the other way.
    return (gCheckCurve[1] * t + gCheckCurve[0]) * t;
}

// ---- 3. Effects ---------------------------------------------------------------------------------

void StartTransfer(CartridgeEffect& e) {
    e.state = 2;
    e.counter = 0;
    e.startAlpha = e.glowAlpha;
    e.startLevel = e.glowLevel;
    e.startScale = e.scale;
}

bool LiveParticles(const CartridgeEffect& e) {
    return std::any_of(std::begin(e.particles), std::end(e.particles),
                       [](const CheckParticle& p) { return p.active != 0; });
}

void ClearParticles(CartridgeEffect& e) {
    for (CheckParticle& p : e.particles) {
        p = CheckParticle{};
    }
}

// Takes the first free slot and places the particle up to 32 pixels from the effect's centre. With
// no slot free nothing is spawned. The centre must already be set for this frame, which
// OnCartridge does before it updates the effect.
void SpawnParticle(CartridgeEffect& e) {
    for (CheckParticle& p : e.particles) {
        if (p.active != 0) {
            continue;
        }
        const auto angle = static_cast<std::uint16_t>(Random_NextU16());
        const float r = static_cast<float>(Random_NextU16() % 33);
        p.active = 1;
        p.counter = 0;
        p.x = static_cast<std::int16_t>(e.centre[0] + Round(r * Math_CosS(angle)));
        p.y = static_cast<std::int16_t>(e.centre[1] + Round(r * Math_SinS(angle)));
        // A random size from gCheckParticleScale[1] up to the sum of both entries, in steps of a
        // hundredth of the first.
        p.scale = static_cast<float>(Random_NextU16() % 101) * gCheckParticleScale[0] / 100.0f +
                  gCheckParticleScale[1];
        return;
    }
}

void DrawCentred(const ImageRecord* image, std::int32_t x, std::int32_t y, float scale) {
    const auto w = static_cast<std::int32_t>(static_cast<float>(image->width) * scale);
    const auto h = static_cast<std::int32_t>(static_cast<float>(image->height) * scale);
    // A small scale can cut a side down to 0 pixels, which would divide by zero in the texture
    // steps below.
    if (w <= 0 || h <= 0) {
        return;
    }
    Gfx_LoadTexture(Image_GetPixels(image), image->format, image->bitSize, image->width, image->height, 0, 0,
                    TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    // The position is the picture's middle. A texture step of 1024 is one texel per pixel, so a
    // 32-pixel picture at scale 1.5 is drawn 48 wide with a step of 682.
    Gfx_DrawTexRect(x - w / 2, y - h / 2, w, h, 0, 0, image->width * 1024 / w, image->height * 1024 / h, 0);
}

void DrawEffect(const CartridgeEffect& e) {
    // Leaves before the colour lookup, since any id outside 1 to 4 would index past the colour
    // table.
    if (e.state == 0 || !IsFirstGeneration(e.gameId)) {
        return;
    }
    const std::uint8_t* colour = gCheckParticleColours[e.gameId - 1];
    Gfx_CallList(gTexRectSetupList);
    if (const ImageRecord* glow = LoadedImage(149, 1)) {
        Gfx_Put(&gDlCursor, kSetEnvColor, RgbaWord(colour, e.glowLevel));
        DrawCentred(glow, e.centre[0], e.centre[1], 2.0f * e.scale);
    }
    if (const ImageRecord* dot = LoadedImage(147, 0)) {
        for (const CheckParticle& p : e.particles) {
            // The counter is an index into the ten alphas, so its bounds are checked here too,
            // apart from the ageing that retires a particle at 10.
            if (p.active != 0 && p.counter >= 0 && p.counter < 10) {
                Gfx_Put(&gDlCursor, kSetEnvColor, RgbaWord(colour, kParticleAlphas[p.counter]));
                DrawCentred(dot, p.x, p.y, 2.0f * p.scale);
            }
        }
    }
    Gfx_CallList(g2dRestoreList);
}

// ---- 4. Nodes -----------------------------------------------------------------------------------

std::int32_t PortOf(const UiNode* node) {
    // The mask drops bit 2, which some handlers use as a flag of their own: a value of 6 is port 2
    // with the flag set.
    return static_cast<std::int32_t>(node->value & 3);
}

bool GroupShown(std::int32_t port) {
    return S().panels[port].groupOffsetY > gCheckSlideOutLimit;
}

// The cable picture (7 pixels wide) as one quad from the controller's socket to the end its plug
// recorded, its long edges 3.5 pixels either side of the line between them, drawn in screen pixels
// behind the controller; nothing for a cable of no length.
void DrawCable(const std::int32_t from[2], const std::int16_t to[2]) {
    const ImageRecord* image = LoadedImage(kCableGroup, kCableImage);
    const float dx = static_cast<float>(to[0] - from[0]);
    const float dy = static_cast<float>(to[1] - from[1]);
    const float length = std::hypot(dx, dy);
    if (image == nullptr || length == 0.0f) {
        return;
    }
    auto* v = static_cast<GfxVertex*>(Gfx_AllocDynamic(4 * sizeof(GfxVertex)));
    if (v == nullptr) {
        return;
    }
    // The unit vector across the cable, scaled to half its width. For a level cable running right
    // at y = 100 this is 0,3.5, and the corners round to 104 and 97, so the full 7 pixels are
    // kept.
    const float nx = -dy / length * kCableHalfWidth;
    const float ny = dx / length * kCableHalfWidth;
    const auto corner = [](float at, float offset) { return static_cast<std::int16_t>(Round(at + offset)); };
    const float x0 = static_cast<float>(from[0]), y0 = static_cast<float>(from[1]);
    const float x1 = static_cast<float>(to[0]), y1 = static_cast<float>(to[1]);
    // Across the picture's width, along its height stretched over the cable's length.
    const auto s1 = static_cast<std::int16_t>(image->width << 5);
    // Vertex texture coordinates carry five fraction bits, hence the shift. The whole height is
    // spread over the cable, so a longer cable stretches the picture instead of repeating it.
    const auto t1 = static_cast<std::int16_t>(image->height << 5);
    Gfx_SetVertex(&v[0], corner(x0, nx), corner(y0, ny), -1, 0, 0, 255, 255, 255, 255);
    Gfx_SetVertex(&v[1], corner(x0, -nx), corner(y0, -ny), -1, s1, 0, 255, 255, 255, 255);
    Gfx_SetVertex(&v[2], corner(x1, -nx), corner(y1, -ny), -1, s1, t1, 255, 255, 255, 255);
    Gfx_SetVertex(&v[3], corner(x1, nx), corner(y1, ny), -1, 0, t1, 255, 255, 255, 255);
    Gfx_CallList(gTexRectSetupList);
    UiLib_SetOrthoProjection();
    Game::Put(Game::kGeometryMode | 0xFDFFFEu, 0);
    Game::Put(Game::kGeometryMode | 0xFFFFFFu, 0x00200004u);
    Game::Put(Game::kTextureOn, 0xFFFFFFFFu);
    Gfx_LoadTexture(Image_GetPixels(image), image->format, image->bitSize, image->width, image->height, 0, 0,
                    TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    Game::Put(0x01004008u, Game::PointerWord(Port_ResolveVertices(Game::PointerWord(v), 4)));
    // Vertex numbers are doubled in this command: 0,2,4 and 0,4,6 name the triangles 0,1,2 and
    // 0,2,3, which share the diagonal of the quad.
    Game::Put(0x06000000u | 0 << 16 | 2 << 8 | 4, 0 << 16 | 4 << 8 | 6);
    Game::Put(Game::kTextureOff, 0);
    Gfx_CallList(g2dRestoreList);
}

// Stores the layout position as the panel's home when bound, and afterwards overwrites the node
// from the base that CheckScreen_MovePanels worked out. The base is 0 until then, so the panels
// must be moved before the first draw.
void OnController(std::int32_t event, UiNode* node) {
    const std::int32_t port = PortOf(node);
    CheckPanel& panel = S().panels[port];
    if (event == UI_EVENT_BOUND) {
        panel.home[0] = node->x;
        panel.home[1] = node->y;
        return;
    }
    const bool shown = S().ports[port].statusClass != CHECK_PORT_EMPTY && GroupShown(port);
    SetShown(node, shown);
    node->x = panel.base[0];
    node->y = static_cast<std::int16_t>(panel.base[1] + panel.groupOffsetY);
    // A plug later in the tree than its controller records the end after it: until then, no cable.
    if (shown && event == UI_EVENT_DRAW && panel.cableRecorded != 0) {
        std::int32_t at[2];
        UiNode_GetDrawPos(at);
        // The node's position is relative to its parent, so the draw position is added to reach
        // screen pixels. The socket lies 66 pixels in from the node's left for ports 0 and 1, and
        // 36 for the others.
        const std::int32_t socket[2] = {at[0] + node->x + 36 + (port < 2 ? 30 : 0), at[1] + node->y + 8};
        DrawCable(socket, panel.cableEnd);
    }
}

// Slides out with the group but ignores the bob, so the controller seems to float above a shadow
// that stays put.
void OnShadow(std::int32_t event, UiNode* node) {
    const std::int32_t port = PortOf(node);
    CheckPanel& panel = S().panels[port];
    if (event == UI_EVENT_BOUND) {
        panel.shadow[0] = node->x;
        panel.shadow[1] = node->y;
        return;
    }
    SetShown(node, S().ports[port].statusClass != CHECK_PORT_EMPTY && GroupShown(port));
    node->x = panel.shadow[0];
    node->y = static_cast<std::int16_t>(panel.shadow[1] + panel.groupOffsetY);
}

// Kept as an offset from the controller's home, so it follows the bob. The controller's bound
// event must therefore have stored the home before this one subtracts it.
void OnMarker(std::int32_t event, UiNode* node) {
    const std::int32_t port = PortOf(node);
    CheckPanel& panel = S().panels[port];
    if (event == UI_EVENT_BOUND) {
        panel.marker[0] = static_cast<std::int16_t>(node->x - panel.home[0]);
        panel.marker[1] = static_cast<std::int16_t>(node->y - panel.home[1]);
        return;
    }
    SetShown(node, IsFirstGeneration(S().ports[port].gameId) && GroupShown(port));
    node->x = static_cast<std::int16_t>(panel.base[0] + panel.marker[0]);
    node->y = static_cast<std::int16_t>(panel.base[1] + panel.marker[1] + panel.groupOffsetY);
}

// The plugs of ports 0 and 1 leave with the logo half of their index; those of ports 2 and 3,
// which that two-entry table does not cover, leave with their own controller.
void OnPlug(std::int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        return;
    }
    const std::int32_t port = PortOf(node);
    const bool away = port < 2 ? S().logoOffsetY[port] <= gCheckSlideOutLimit : !GroupShown(port);
    SetShown(node, S().ports[port].statusClass != CHECK_PORT_EMPTY && !away);
    std::int32_t at[2];
    UiNode_GetDrawPos(at);
    // Recorded after the node's own position is added, and even while the plug is hidden, so that
    // OnController has an end point as soon as the cable shows.
    S().panels[port].cableEnd[0] = static_cast<std::int16_t>(at[0] + node->x + 9);
    S().panels[port].cableEnd[1] = static_cast<std::int16_t>(at[1] + node->y + 14);
    S().panels[port].cableRecorded = 1;
}

// value: the port, plus 4 for the picture in front of the plug.
void OnCartridge(std::int32_t event, UiNode* node) {
    if (node->type != UI_NODE_IMAGE) {
        return;
    }
    const std::int32_t port = PortOf(node);
    const bool front = (node->value & 4) != 0;
    auto* image = reinterpret_cast<UiImageNode*>(node);
    CheckScreen& s = S();
    const PortStatus& status = s.ports[port];
    if (event == UI_EVENT_BOUND) {
        // The picture is chosen once, when the node is bound, so the ports must have been read
        // before that. Game id 3 gives picture 1 on port 0 and picture 0 on port 2; ids outside 1
        // to 7 share the last entry.
        const std::int32_t id = status.gameId >= 1 && status.gameId <= 7 ? status.gameId - 1 : 7;
        image->index = kCartridgeImages[port >= 2 ? 1 : 0][id];
        // The node stays hidden because this handler draws the picture itself, with an effect
        // behind it and a position of its own.
        SetShown(node, false);
        return;
    }
    CheckPanel& panel = s.panels[port];
    CartridgeEffect& effect = s.effects[port];
    if (status.statusClass == CHECK_PORT_CONTROLLER || status.statusClass == CHECK_PORT_EMPTY) {
        // Effects of a port without a cartridge are no longer updated, so particles left here
        // would never age and would stay active.
        ClearParticles(effect);
        return;
    }
    // Each port has two cartridge nodes, one behind the plug and one in front. Just one of them
    // passes here: the back one until half of the slide in, the front one from then on. This lets
    // the cartridge change sides of the plug and keeps it from being drawn twice.
    if ((panel.halfway != 0) != front) {
        return;
    }
    const std::int32_t x = panel.cartridge[0];
    const std::int32_t y = panel.cartridge[1] + panel.cartridgeOffsetY;
    if (front || effect.state != 0) {
        // The transfer flag stays set, but only a pulsing effect may start. StartTransfer sets
        // state 2, so later frames do not restart the blend.
        if (s.transfer != 0 && effect.state == 1 && IsFirstGeneration(status.gameId)) {
            StartTransfer(effect);
        }
        const ImageRecord* picture = LoadedImage(image->group, image->index);
        // The centre is set before the update because new particles are placed around it, and anew
        // each time so that the glow follows a moving cartridge.
        effect.centre[0] = static_cast<std::int16_t>(x + (picture != nullptr ? picture->width / 2 : 0));
        effect.centre[1] = static_cast<std::int16_t>(y + (picture != nullptr ? picture->height / 2 : 0));
        CheckScreen_UpdateEffect(port);
        DrawEffect(effect);
    }
    const ImageRecord* picture = LoadedImage(image->group, image->index);
    if (picture == nullptr) {
        return;
    }
    Gfx_CallList(gCheckPictureList);
    const std::int32_t alpha = effect.state != 0 ? effect.glowAlpha : 0;
    // The glow's alpha goes into the low byte of the command word, the LOD fraction of the
    // primitive colour, while the colour itself stays opaque black. Without an effect it is 0.
    Gfx_Put(&gDlCursor, kSetPrimColor | static_cast<std::uint8_t>(alpha), 0x000000FFu);
    Image_DrawEx(x, y, picture, 0, port >= 2 ? IMAGE_MIRROR : 0, 0);
}

void OnLogo(std::int32_t event, UiNode* node) {
    const auto half = static_cast<std::int32_t>(node->value & 1);
    CheckScreen& s = S();
    if (event == UI_EVENT_BOUND) {
        s.logo[half][0] = node->x;
        s.logo[half][1] = node->y;
        if (half == 1) {
            SetShown(node, false);
        }
        return;
    }
    SetShown(node, s.logoOffsetY[half] > gCheckSlideOutLimit);
    node->y = static_cast<std::int16_t>(s.logo[half][1] + s.logoOffsetY[half]);
}

void OnFrame(std::int32_t event, UiNode* node) {
    CheckWindow& w = S().window;
    if (event == UI_EVENT_BOUND) {
        w.state = 1;
        w.counter = 0;
        // The rectangle from the layout is both the current one and the start of the morph. State
        // 1 means at rest, and only from there does pressing A begin the morph.
        w.from = w.rect = UiRect{node->x, node->y, node->width, node->height};
        if (node->type == UI_NODE_BOX) {
            const auto* box = reinterpret_cast<const UiBoxNode*>(node);
            // The gap between the outer and inner size is kept through the morph. An outer width
            // of 300 with an inner one of 280 gives 20, so at 500 wide the inner width is 480.
            w.marginX = static_cast<std::int16_t>(node->width - box->innerWidth);
            w.marginY = static_cast<std::int16_t>(node->height - box->innerHeight);
        }
        return;
    }
    node->x = w.rect.x;
    node->y = w.rect.y;
    node->width = w.rect.width;
    node->height = w.rect.height;
    if (node->type == UI_NODE_BOX) {
        auto* box = reinterpret_cast<UiBoxNode*>(node);
        box->innerWidth = static_cast<std::int16_t>(w.rect.width - w.marginX);
        box->innerHeight = static_cast<std::int16_t>(w.rect.height - w.marginY);
    }
}

// The prompt's colour stays the data's first colour word; the cycle toward the word after it does
// not run.
void OnPrompt(std::int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        return;
    }
    const auto bit = static_cast<std::uint32_t>(node->value & 1);
    // Bits of the display mask: 1 and 2 show the two prompts, 4 the A button, 8 the trainer fields
    // and status texts.
    SetShown(node, (S().display & (1u << bit)) != 0);
    if (bit == 0 && node->type == UI_NODE_TEXT) {
        auto* text = reinterpret_cast<UiTextNode*>(node);
        std::memcpy(text->colour1, gCheckPromptColour, 3);
        std::memcpy(text->colour2, gCheckPromptColour, 3);
    }
}

void OnAButton(std::int32_t event, UiNode* node) {
    if (event != UI_EVENT_BOUND) {
        SetShown(node, (S().display & 4u) != 0);
    }
}

// value: the port, plus 4 for the ID.
void OnTrainer(std::int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        return;
    }
    CheckScreen& s = S();
    const std::int32_t port = PortOf(node);
    const bool id = (node->value & 4) != 0;
    const std::int32_t c = s.ports[port].statusClass;
    const char* text = nullptr;
    if (c == CHECK_PORT_CARTRIDGE || c == CHECK_PORT_NOT_SAVED) {
        text = id ? s.ids[port] : s.names[port];
    } else if (c == CHECK_PORT_LOADING || c == CHECK_PORT_UNKNOWN) {
        text = Message_Get(kMessages, id ? 65 : 64);
    }
    SetShown(node, (s.display & 8u) != 0 && text != nullptr);
    if (text != nullptr) {
        // All ports share the two argument slots, 21 for the name and 22 for the ID, so each node
        // has to put its own text there at its own event and not once for the whole screen.
        Message_SetArgString(id ? 22 : 21, text);
    }
}

void OnStatusAnchor(std::int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        // The node itself is never shown. It lends its place, font and colours to DrawStatusTexts,
        // which reads it through this pointer, so the tree must outlive the drawing.
        S().statusAnchors[PortOf(node)] = node;
        SetShown(node, false);
    }
}

} // namespace

// Ties node names to handlers; the number given with each becomes the node's value, from which the
// handler reads its port and flag. Does nothing without a tree.
extern "C" void CheckScreen_BindNodes(UiNode* tree) {
    if (tree == nullptr) {
        return;
    }
    BindNode(tree, "QVDL", OnLogo, 0);
    BindNode(tree, "QVDR", OnLogo, 1);
    BindNode(tree, "ABTN", OnAButton, 0);
    BindNode(tree, "WIN1", OnFrame, 0);
    BindNode(tree, "MSG0", OnPrompt, 0);
    BindNode(tree, "MSG1", OnPrompt, 1);
    for (std::int32_t p = 0; p < CHECK_SCREEN_PORTS; ++p) {
        // The layout counts some names from 1 and others from 0: port 2 is CNT3, SDW3 and PLG3,
        // but NAM2, ID02, ERR2 and WAP2.
        const auto one = static_cast<char>('1' + p);
        const auto zero = static_cast<char>('0' + p);
        const auto v = static_cast<std::uint64_t>(p);
        const char cnt[] = {'C', 'N', 'T', one, 0}, sdw[] = {'S', 'D', 'W', one, 0},
                   plg[] = {'P', 'L', 'G', one, 0};
        const char qxu[] = {'Q', 'X', 'U', one, 0}, qxd[] = {'Q', 'X', 'D', one, 0};
        const char nam[] = {'N', 'A', 'M', zero, 0}, id[] = {'I', 'D', '0', zero, 0};
        const char err[] = {'E', 'R', 'R', zero, 0}, wap[] = {'W', 'A', 'P', zero, 0};
        // CNT has to be bound before WAP, whose bound event needs the controller's home.
        BindNode(tree, cnt, OnController, v);
        BindNode(tree, sdw, OnShadow, v);
        BindNode(tree, wap, OnMarker, v);
        BindNode(tree, plg, OnPlug, v);
        BindNode(tree, qxd, OnCartridge, v);
        BindNode(tree, qxu, OnCartridge, v | 4);
        BindNode(tree, nam, OnTrainer, v);
        BindNode(tree, id, OnTrainer, v | 4);
        BindNode(tree, err, OnStatusAnchor, v);
    }
}

namespace {

// ---- 5. Drawing ---------------------------------------------------------------------------------

void DrawStatusTexts() {
    CheckScreen& s = S();
    if ((s.display & 8u) == 0 || Text_GetState() == nullptr) {
        return;
    }
    for (std::int32_t p = 0; p < CHECK_SCREEN_PORTS; ++p) {
        const std::int32_t c = s.ports[p].statusClass;
        // Only these three classes have a status text. Others get -1 and are skipped, as an
        // ordinary cartridge shows its trainer's name and ID instead.
        const std::int32_t message = c == CHECK_PORT_NOT_SAVED ? 26
                                     : c == CHECK_PORT_LOADING ? 25
                                     : c == CHECK_PORT_UNKNOWN ? 27
                                                               : -1;
        const UiNode* anchor = s.statusAnchors[p];
        const char* text = message >= 0 ? Message_Get(kMessages, message) : nullptr;
        if (anchor == nullptr || anchor->type != UI_NODE_TEXT || text == nullptr) {
            continue;
        }
        const auto& node = *reinterpret_cast<const UiTextNode*>(anchor);
        // Only the root's offset is added, so the place is right for an anchor that lies directly
        // beneath the root.
        const std::int32_t x = s.tree->x + anchor->x;
        const std::int32_t y = s.tree->y + anchor->y;
        const std::int32_t align = node.align & 0x0F;
        Text_Begin();
        Text_SetFont(node.fontId, 0);
        Text_SetLineHeight(node.lineHeight);
        Text_SetColor(node.colour1[0], node.colour1[1], node.colour1[2], node.colour1[3]);
        Text_SetPrimColor(node.colour2[0], node.colour2[1], node.colour2[2], node.colour2[3]);
        // The node's alignment codes differ from those of the text call: 0 becomes 1, 1 becomes 2
        // and anything else becomes 0.
        Text_DrawAligned(x, y, align == 0 ? 1 : align == 1 ? 2 : 0, text);
        Text_End();
    }
}

// Paints from back to front: background, this screen's nodes, the frame tree, then the status
// texts on top. Only the redraw area of the background is restored, so anything that moves outside
// it would leave traces.
void DrawFrame() {
    CheckScreen& s = S();
    Screen_BeginFrame();
    UiLib_DrawBackgroundRect(static_cast<const UiBackgroundImage*>(s.scene->framePicture), s.redraw.x,
                             s.redraw.y, s.redraw.width, s.redraw.height);
    // Opens the scissor to the whole screen again, since the nodes may lie outside the area just
    // redrawn.
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    UiNode_Draw(s.tree);
    UiNode_Draw(s.scene->frameTree);
    DrawStatusTexts();
    Screen_EndFrame();
}

constexpr std::int32_t CHECK_SCREEN_INLINE_IMAGES = 4;
InlineImageSlot sInlineImages[CHECK_SCREEN_INLINE_IMAGES];

void YellowImage(InlineImageSlot*, InlineImagePlacement*) {
    const std::uint8_t yellow[3] = {255, 255, 0};
    Gfx_Put(&gDlCursor, kSetEnvColor, RgbaWord(yellow, 255));
}

void MorphWindow() {
    CheckWindow& w = S().window;
    if (w.state != 2) {
        return;
    }
    ++w.counter;
    // Counts 1 to 7 are blended and the eighth sets the target itself. An x going from 19 to 59 is
    // 39 at count 4.
    if (w.counter >= 8) {
        w.rect = kMorphedFrame;
        w.state = 3;
        return;
    }
    const auto lerp = [&w](std::int16_t from, std::int16_t to) {
        return static_cast<std::int16_t>(from + (to - from) * w.counter / 8);
    };
    w.rect = UiRect{lerp(w.from.x, kMorphedFrame.x), lerp(w.from.y, kMorphedFrame.y),
                    lerp(w.from.width, kMorphedFrame.width), lerp(w.from.height, kMorphedFrame.height)};
}

} // namespace

extern "C" {

// ---- 1. Ports -----------------------------------------------------------------------------------

int32_t CheckScreen_RefreshPorts(void) {
    // Reads every port afresh, so classes and texts follow what is plugged in or removed while the
    // screen is open. The number of ports with a cartridge class is returned; set-up uses it to
    // choose whether the cartridges slide in.
    CheckScreen& s = S();
    const std::uint8_t connected = Pad_GetConnectedMask();
    std::int32_t cartridges = 0;
    for (std::int32_t p = 0; p < CHECK_SCREEN_PORTS; ++p) {
        PortStatus& status = s.ports[p];
        status.loadState = Cartlink_GetLoadState(p);
        status.gameId = static_cast<std::uint8_t>(Cartlink_GetGameId(p));
        status.driverByte = Cartlink_GetDriverByte(p);
        status.savedAtAllowedPlace =
            static_cast<std::uint8_t>(Cartlink_IsSavedAtAllowedPlace(p) != 0 ? 1 : 0);
        status.controller = static_cast<std::uint8_t>((connected >> p) & 1);
        std::uint8_t card[16] = {};
        Cartlink_GetTrainerCard(p, card);
        // The first two bytes of the card are the trainer's number and the name follows directly.
        std::memcpy(&status.trainerValue, card, 2);
        std::memcpy(status.trainerName, card + 2, sizeof status.trainerName);
        status.statusClass = static_cast<std::uint8_t>(ClassOf(status));
        cartridges += HasCartridgeClass(status.statusClass) ? 1 : 0;
        std::memcpy(s.names[p], status.trainerName, sizeof status.trainerName);
        // The stored name may fill its field without a terminator, so one is added; the text
        // buffer must be at least one byte longer than the field.
        s.names[p][sizeof status.trainerName] = 0;
        // The cast to 16 bits keeps a number with its top bit set from printing as a huge value.
        // With the fallback format, 42 prints as 00042.
        std::snprintf(s.ids[p], sizeof s.ids[p], gCheckIdFormat[0] != 0 ? gCheckIdFormat : "%05u",
                      static_cast<unsigned>(static_cast<std::uint16_t>(status.trainerValue)));
    }
    return cartridges;
}

// ---- 2. Motion ----------------------------------------------------------------------------------

void CheckScreen_MovePanels(void) {
    const std::int32_t n = gCheckSlideInFrames;
    for (std::int32_t port = 0; port < CHECK_SCREEN_PORTS; ++port) {
        CheckPanel& panel = S().panels[port];
        switch (panel.state) {
        case 0:
            // The phase is not advanced while waiting, so controller and cartridge hold still and
            // the slide starts from a fixed place.
            SetBase(panel);
            PlaceCartridge(panel, gCheckCartridgeWaiting[port]);
            break;
        case 1: {
            const std::int32_t l = ++panel.counter;
            if (l < n) {
                for (std::int32_t a = 0; a < 2; ++a) {
                    const float t = static_cast<float>(l);
                    // Position after l frames on a parabola whose coefficient CheckScreen_SlideIn
                    // solved. From 0 to 100 in 10 frames at velocity 4 the coefficient is 0.6,
                    // which gives 35 at frame 5 and 100 at frame 10. The base stays unchanged
                    // here, since the end point was worked out from it.
                    panel.cartridge[a] = static_cast<std::int16_t>(
                        panel.start[a] + Round((panel.path[a] * t + Velocity(port, a)) * t));
                }
                // Doubling avoids a rounded half: for 15 frames the change to the front picture
                // comes at frame 8.
                if (2 * l >= n) {
                    panel.halfway = 1;
                }
            } else {
                panel.state = 2;
                panel.halfway = 1;
                // Sets the exact end point, so no rounding is left over and the bob carries on
                // from the same base.
                panel.cartridge[0] = panel.end[0];
                panel.cartridge[1] = panel.end[1];
            }
            break;
        }
        default:
            // A full turn of the phase is 65536, so one bob takes 64 frames; the 16-bit cast makes
            // it wrap.
            panel.phase = static_cast<std::uint16_t>(panel.phase + 1024);
            SetBase(panel);
            PlaceCartridge(panel, gCheckCartridgeFinal[port]);
            break;
        }
    }
}

// Starts the slide after the delay, then answers 1 once all panels have reached state 2.
// CheckScreen_MovePanels does the moving, so this must be called every frame alongside it. The
// call that starts the slide still answers 0.
int32_t CheckScreen_SlideIn(void) {
    CheckScreen& s = S();
    if (s.slideIn < kSlideInStop) {
        ++s.slideIn;
    }
    if (s.slideStarted == 0) {
        // From the frame of the delay on: a delay the counter never equals (none, or past its stop)
        // would hold the screen for good.
        if (s.slideIn < std::min<std::int32_t>(gCheckSlideInDelay, kSlideInStop)) {
            return 0;
        }
        s.slideStarted = 1;
        // A slide of no frames lands at once instead of dividing by zero.
        const std::int32_t n = std::max(gCheckSlideInFrames, 1);
        for (std::int32_t port = 0; port < CHECK_SCREEN_PORTS; ++port) {
            CheckPanel& panel = s.panels[port];
            // Panels that start out bobbing, as they do when no port has a cartridge, have nothing
            // to slide.
            if (panel.state != 0) {
                continue;
            }
            panel.state = 1;
            panel.counter = 0;
            for (std::int32_t a = 0; a < 2; ++a) {
                panel.start[a] = panel.cartridge[a];
                panel.end[a] =
                    static_cast<std::int16_t>(gCheckCartridgeFinal[port][a] - panel.home[a] + panel.base[a]);
                panel.path[a] = (static_cast<float>(panel.end[a] - panel.start[a]) -
                                 static_cast<float>(n) * Velocity(port, a)) /
                                static_cast<float>(n * n);
            }
        }
        return 0;
    }
    return std::all_of(std::begin(s.panels), std::end(s.panels),
                       [](const CheckPanel& p) { return p.state == 2; })
               ? 1
               : 0;
}

int32_t CheckScreen_SlideOut(void) {
    CheckScreen& s = S();
    if (s.slideOut < kSlideOutStop) {
        ++s.slideOut;
    }
    const std::int16_t limit = gCheckSlideOutLimit;
    const auto offset = [limit](float t) {
        // The curve is cut off at the limit, so the offset comes to equal it exactly; the shown
        // tests and the comparisons below rely on that.
        return static_cast<std::int16_t>(std::max<std::int32_t>(limit, Round(Curve(t))));
    };
    const std::int16_t group = offset(static_cast<float>(s.slideOut));
    // The logo starts four frames after the panels: its time is 0 up to a count of 4, then 1 at a
    // count of 5.
    const std::int16_t logo = offset(static_cast<float>(std::max<std::int32_t>(s.slideOut, 4) - 4));
    for (CheckPanel& panel : s.panels) {
        panel.groupOffsetY = panel.cartridgeOffsetY = group;
    }
    s.logoOffsetY[0] = s.logoOffsetY[1] = logo;
    const bool particles = std::any_of(std::begin(s.effects), std::end(s.effects), LiveParticles);
    return group == limit && logo == limit && s.window.state != 2 && !particles ? 1 : 0;
}

void CheckScreen_UpdateEffect(int32_t port) {
    CartridgeEffect& e = S().effects[port & 3];
    if (e.state == 1) {
        ++e.counter;
        e.scale = 1.5f;
        const std::int32_t period = std::max(gCheckGlowPeriod, 1);
        // The added three quarters of a turn start the pulse at its lowest point. With a period of
        // 24, count 0 gives level 128 and alpha 0, and count 12 gives level 255 and alpha 128.
        const auto angle = static_cast<std::uint16_t>((e.counter % period) * 65536 / period + 0xC000);
        const float w = (Math_SinS(angle) + 1.0f) / 2.0f;
        e.glowLevel = static_cast<std::int16_t>(Round(127.0f * w) + 128);
        e.glowAlpha = static_cast<std::int16_t>(Round(128.0f * w));
    } else if (e.state == 2) {
        const std::int32_t length = std::max(gCheckTransferLength, 1);
        if (e.counter < length) {
            ++e.counter;
        }
        // Runs from 0 to 1 and then stays there, because the counter stops at the length. The glow
        // thus settles at scale 2, level 255 and alpha 255.
        const float t = static_cast<float>(e.counter) / static_cast<float>(length);
        e.scale = e.startScale + (2.0f - e.startScale) * t;
        e.glowLevel =
            static_cast<std::int16_t>(e.startLevel + Round(static_cast<float>(255 - e.startLevel) * t));
        e.glowAlpha =
            static_cast<std::int16_t>(e.startAlpha + Round(static_cast<float>(255 - e.startAlpha) * t));
        for (CheckParticle& p : e.particles) {
            // Ageing comes before spawning, so a new particle is first drawn at age 0 with full
            // alpha and is gone after age 9.
            if (p.active != 0 && ++p.counter >= 10) {
                p = CheckParticle{};
            }
        }
        SpawnParticle(e);
        SpawnParticle(e);
    }
}

// ---- 6. Set-up, loop and states -----------------------------------------------------------------

void CheckScreen_Setup(MainMenuScene* scene) {
    CheckScreen& s = S();
    // Clears whatever an earlier visit left behind, so it must come before anything is stored, the
    // scene included.
    s = CheckScreen{};
    s.scene = scene;
    // Must come before the nodes are bound, as the cartridge pictures are picked from these game
    // ids. The count also decides how the panels start.
    const std::int32_t cartridges = CheckScreen_RefreshPorts();
    Image_LoadGroup(149);
    Image_LoadGroup(147);
    for (std::int32_t p = 0; p < CHECK_SCREEN_PORTS; ++p) {
        CartridgeEffect& e = s.effects[p];
        // Copied once: the colour of an effect stays that of the cartridge found here, even when
        // the port is read again later.
        e.gameId = s.ports[p].gameId;
        if (IsFirstGeneration(e.gameId)) {
            e.state = 1;
            // A random start keeps several cartridges from pulsing in step.
            e.counter = static_cast<std::uint16_t>(Random_NextU16() % 24);
            e.glowLevel = 128;
            e.scale = 1.5f;
        }
    }
    if (Arena* arena = MainMenuDetail::FreeHeapArena()) {
        if (void* layout = scene->layouts[MAIN_MENU_LAYOUT_CHECK]) {
            s.tree = UiNode_BuildTree(arena, layout);
        }
        Arena_ShrinkToFit(arena);
    }
    // Stays -1 when the screen is left with B; A sets it to 0, which lets the caller tell the two
    // apart.
    scene->selectedItem = -1;
    // Quarter turns apart, so the waiting controllers sit 0, 10, 0 and -10 pixels from home and do
    // not bob as one.
    const std::uint16_t phases[CHECK_SCREEN_PORTS] = {0, 0x4000, 0x8000, 0xC000};
    for (std::int32_t p = 0; p < CHECK_SCREEN_PORTS; ++p) {
        // State 0 waits for the slide in. With no cartridge the panels go straight to state 2 and
        // bob from the first frame.
        s.panels[p].state = cartridges > 0 ? 0 : 2;
        s.panels[p].phase = phases[p];
    }
    // 8 + 2 + 1: both prompts and the trainer fields, but not the A button, which appears once the
    // slide in is over.
    s.display = 11;
    CheckScreen_BindNodes(s.tree);
    s.redraw = kFullScreen;
    Image_LoadGroup(322);
    // The prompt's texts show the A button picture in yellow.
    Text_ClearInlineImages(sInlineImages, CHECK_SCREEN_INLINE_IMAGES);
    Text_SetInlineImages(sInlineImages, CHECK_SCREEN_INLINE_IMAGES);
    Text_SetInlineImage(0, Image_Get(322, 1), YellowImage, 0);
}

// Returns the next state without storing it; CheckScreen_Run does that. States: 0 waits for the
// fade in, 1 slides in, 2 waits for a button, 3 slides out after A, 4 fades out after B. Only the
// first pad is read.
int32_t CheckScreen_Step(int32_t state) {
    CheckScreen& s = S();
    const std::uint16_t pressed = gPadStates[0].pressed;
    switch (state) {
    case 0:
        // The wait counts only while no fade is running, so the slide begins two frames after the
        // fade in ends.
        if (Screen_GetFadeState() == 0 && ++s.wait >= 2) {
            s.slideIn = 0;
            s.transfer = 0;
            s.wait = 0;
            return 1;
        }
        return 0;
    case 1: {
        const std::int32_t* m = gCheckRedrawMargins;
        s.redraw = UiRect{static_cast<std::int16_t>(m[0]), static_cast<std::int16_t>(m[2]),
                          static_cast<std::int16_t>(640 - m[0] - m[1]),
                          static_cast<std::int16_t>(480 - m[2] - m[3])};
        if (CheckScreen_SlideIn() == 0) {
            return 1;
        }
        s.display |= 4u;
        return 2;
    }
    case 2:
        // A is tested first, so it wins when both buttons are pressed in the same frame.
        if ((pressed & kButtonA) != 0) {
            Sound_PlayCue(51);
            s.scene->selectedItem = 0;
            // The panels are about to leave the reduced area, so the whole background has to be
            // redrawn from here on.
            s.redraw = kFullScreen;
            s.slideOut = 0;
            if (s.window.state == 1) {
                s.window.state = 2;
                s.window.counter = 0;
            }
            // Only sets a flag: the effects change over in OnCartridge at the next draw.
            s.transfer = 1;
            s.display &= ~0xFu;
            return 3;
        }
        if ((pressed & kButtonB) != 0) {
            Sound_PlayCue(3);
            s.redraw = kFullScreen;
            Screen_StartFadeOut(kFadeFrames);
            Sound_FadeOutAllScaled(15);
            s.display &= ~4u;
            return 4;
        }
        return 2;
    case 3:
        return CheckScreen_SlideOut() != 0 ? kEnd : 3;
    case 4:
        // Leaves only once the fade has reported state 1, so the screen does not end part way
        // through it.
        return Screen_GetFadeState() == 1 ? kEnd : 4;
    default:
        return kEnd;
    }
}

void CheckScreen_Run(void) {
    CheckScreen& s = S();
    if (s.scene == nullptr) {
        return;
    }
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    s.state = 0;
    while (s.state != kEnd) {
        // The pads come first so that the step at the end of this pass sees this frame's presses,
        // and the ports are read before the drawing that depends on their classes.
        Pad_Update();
        CheckScreen_RefreshPorts();
        CheckScreen_MovePanels();
        MorphWindow();
        DrawFrame();
        s.state = CheckScreen_Step(s.state);
    }
}

void CheckScreen_ResetForTests(void) {
    gCheckScreen = CheckScreen{};
}

} // extern "C"
