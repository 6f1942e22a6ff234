// The pulse highlights: set-up over an arena of the free heap, the common beat and the render
// callback that colours each player's highlight.

#include "game/fragments/pulse_highlights/MgPulse.h"

#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/Text.h"

#include "../../graphics/DisplayWords.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Draws one pulsing sprite per player, all on a common beat. MgPulse_Init builds the model, sprite
// list and scene nodes, so it has to run before MgPulse_Start, which places a player's node and
// restarts the beat. Each MgPulse_Update then writes one scale to the nodes marked as shown. While
// a node is being drawn, the render callback finds its player through the node's id and emits that
// player's colours and the shared sprite.
MgPulseState gMgPulse;
uint32_t gMgPulseModelLists[2];
uint8_t gMgPulseColours[MG_PULSE_PLAYERS][7];
char gMgPulseDebugFormats[3][MG_PULSE_FORMAT_BYTES];
uint32_t gMgPulseRomStart;
uint32_t gMgPulseCallbackAddress;
CodeAddressEntry gMgPulseCodeAddresses[1] = {
    {0, 0, reinterpret_cast<GameFunction>(&MgPulse_RenderCallback)},
};

namespace {

constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSegment15 = 0xDB06003Cu;
constexpr std::uint64_t kCombine = 0xFC30B3FFu;
constexpr std::uint64_t kCombineLow = 0x5FFEFE38u;
// Offset 0 of segment 15, not a real address: the list built in MgPulse_Init carries it, and the
// render callback points the segment at the image's pixels before calling the list.
constexpr std::uint32_t kSpriteTexture = 0x0F000000u;

// A format of the overlay data taken only when it converts exactly one value of the expected kind
// ('d' an integer, 'f' a float), so the data cannot make the print read what it was not given.
bool TakesOne(const char* format, char kind) {
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            continue;
        }
        ++p;
        if (*p == '%') {
            continue;
        }
        // Skips flags, width and precision, so "%5.2f" reaches its 'f'. A '*' or a length letter
        // as in "%ld" is not skipped and fails the test below, as does a '%' at the very end,
        // before the loop could step past the terminator.
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '0' || *p == '#' || *p == '.' ||
               (*p >= '0' && *p <= '9')) {
            ++p;
        }
        const bool integer = *p == 'd' || *p == 'i';
        const bool real = *p == 'f' || *p == 'e' || *p == 'g';
        if ((kind == 'd' && !integer) || (kind == 'f' && !real)) {
            return false;
        }
        ++conversions;
    }
    return conversions == 1;
}

const char* Format(int line, char kind) {
    const char* f = gMgPulseDebugFormats[line];
    // The terminator is looked for first, within the row's own bytes, because TakesOne scans until
    // it meets one.
    return std::memchr(f, '\0', MG_PULSE_FORMAT_BYTES) != nullptr && TakesOne(f, kind) ? f : nullptr;
}

} // namespace

extern "C" {

void MgPulse_BindCodeAddresses(void) {
    gMgPulseCodeAddresses[0].romOffset = gMgPulseRomStart;
    gMgPulseCodeAddresses[0].consoleAddress = gMgPulseCallbackAddress;
}

void MgPulse_Init(void) {
    MgPulseState& s = gMgPulse;
    s.speed = MG_PULSE_SPEED;
    s.debugCursor = 0;
    s.debugValue = 0.0f;
    s.blink = 0;
    s.model = nullptr;
    // The arena takes the whole free heap, as the model's size is not known beforehand, and gives
    // back the rest before the image group is loaded. If it cannot be created, the model stays
    // null and MgPulse_Start attaches nothing.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        s.model = Geo_Build(arena, gMgPulseModelLists[s.altModel != 0 ? 1 : 0]);
        Arena_ShrinkToFit(arena);
    }
    s.amplitude = 0.0f;
    s.phase = 0;
    Image_LoadGroup(MG_PULSE_GROUP);
    s.sprite = MgSprite_BuildDisplayList(Image_Get(MG_PULSE_GROUP, 0), kSpriteTexture);
    SceneGroup_Create(nullptr, &s.group);
    for (std::int32_t p = 0; p < MG_PULSE_PLAYERS; ++p) {
        s.nodes[p] = SceneObject{};
        Obj_InitInGroup(&s.nodes[p], &s.group);
        s.shown[p] = 0;
    }
}

// MgPulse_Init reads this flag without clearing it, so the call has to come before it to have an
// effect.
void MgPulse_UseAltModel(void) {
    gMgPulse.altModel = 1;
}

void MgPulse_Start(int32_t player, float x, float y, float amplitude) {
    if (player < 0 || player >= MG_PULSE_PLAYERS) {
        return;
    }
    MgPulseState& s = gMgPulse;
    // Amplitude and phase are shared: starting a second player restarts the beat and changes the
    // size for those already shown.
    s.amplitude = amplitude;
    s.shown[player] = 1;
    s.phase = 0;
    SceneObject& node = s.nodes[player];
    if (s.model != nullptr) {
        Obj_AttachModel(&node, 0, -1, s.model);
    }
    node.id = static_cast<std::uint16_t>(player);
    node.position.x = x;
    node.position.y = y;
    // Invisible until the next MgPulse_Update, which sets x and y; z stays 0.
    node.scale = Vec3f{0.0f, 0.0f, 0.0f};
}

void MgPulse_Update(void) {
    MgPulseState& s = gMgPulse;
    const float half = s.amplitude / 2.0f;
    // Swings between half the amplitude and all of it: with amplitude 2, a sine of 0 gives 1 and a
    // sine of 1 or -1 gives 2.
    const float scale = std::fabs(Math_SinS(s.phase)) * half + half;
    for (std::int32_t p = 0; p < MG_PULSE_PLAYERS; ++p) {
        if (s.shown[p] != 0) {
            s.nodes[p].scale.x = scale;
            s.nodes[p].scale.y = scale;
        }
    }
    // Wraps at 16 bits: 65000 + 1000 becomes 464.
    s.phase = static_cast<std::uint16_t>(s.phase + s.speed);
}

void MgPulse_StopAll(void) {
    MgPulseState& s = gMgPulse;
    for (std::int32_t p = 0; p < MG_PULSE_PLAYERS; ++p) {
        Obj_DetachModel(&s.nodes[p]);
        s.shown[p] = 0;
    }
    s.debugCursor = 0;
}

int32_t MgPulse_RenderCallback(int32_t event, SceneNode* /*node*/) {
    const SceneObject* drawn = gSceneDraw.object;
    const MgPulseState& s = gMgPulse;
    // Only under one of the highlights: its id tells whose colours to use.
    if (event != 5 || drawn < &s.nodes[0] || drawn >= &s.nodes[MG_PULSE_PLAYERS] ||
        Gfx_GetDynamicFree() < 32 * sizeof(DisplayCommand)) {
        return 0;
    }
    const std::uint8_t* c = gMgPulseColours[drawn->id % MG_PULSE_PLAYERS];
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kSetPrimColor, Game::Rgba(c[0], c[1], c[2], c[3]));
    // The second colour has no alpha byte of its own and shares the first one's, hence seven bytes
    // per player.
    Game::Put(kSetEnvColor, Game::Rgba(c[4], c[5], c[6], c[3]));
    Game::Put(kCombine, kCombineLow);
    Game::Put(kSegment15, Game::PointerWord(Image_GetPixels(Image_Get(MG_PULSE_GROUP, 0))));
    if (s.sprite != nullptr) {
        Gfx_CallList(s.sprite);
    }
    Render_ResetState();
    return 0;
}

void MgPulse_DrawDebug(void) {
    MgPulseState& s = gMgPulse;
    bool any = false;
    for (std::int32_t p = 0; p < MG_PULSE_PLAYERS; ++p) {
        any = any || s.shown[p] != 0;
    }
    if (!any) {
        return;
    }
    // Counts 0 to 20; the selected line is hidden for the ten values 0 to 9 and drawn for the
    // other eleven.
    s.blink = (s.blink + 1) % 21;
    Text_SetFont(1, 0);
    Text_SetColor(255, 255, 255, 255);
    const bool blinkOff = s.blink < 10;
    for (int line = 0; line < 3; ++line) {
        if (blinkOff && line == s.debugCursor) {
            continue;
        }
        const std::int32_t y = 40 + 10 * line;
        if (line == 0) {
            if (const char* f = Format(0, 'd')) {
                Text_Print(100, y, f, static_cast<int>(s.speed));
            }
        } else if (const char* f = Format(line, 'f')) {
            Text_Print(100, y, f, static_cast<double>(line == 1 ? s.amplitude : s.debugValue));
        }
    }
}

} // extern "C"
