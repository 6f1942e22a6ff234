// The ceremony's stage: its set-up by the stage asset's own code, its lights, the background clear,
// the frame with its letterbox bars, and the sparkles around the trophy.

#include "game/fragments/sequence/SeqCeremony.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/BlobInterpreter.h"

#include <cstdint>

extern "C" {

// Prepares the stage once through SeqStage_Setup and then draws it frame by frame through
// SeqStage_DrawFrame, which clears, draws the node tree and lays the overlays on top. The light
// and switch functions are node callbacks: they take an event number, read gSeqCeremony and the
// colour and fade tables below, and write into the node they are given. Set-up has to come first,
// since it resets the fades and blend and yields the tree and background word that drawing uses.
// The sparkles are a fixed pool, filled by SeqSparkles_Init, moved by SeqSparkles_Step and drawn
// once the ceremony reaches its trophy state.
uint8_t gSeqStageColours[SEQ_STAGE_COLOUR_ROWS][12];
GfxVertex gSeqSparkleQuad[4];
// Divides a 16-bit random number in NextRandom, so it must hold its non-zero value before a
// sparkle is spawned.
double gSeqSparkleDivisor;
float gSeqSparkleSizeStep, gSeqSparkleSizeBase;
SeqSparkle gSeqSparkles[SEQ_SPARKLES];
uint16_t gSeqStageEntry;
// Read as three cases by SeqStage_ClearBackground: 0, a 16-bit colour, or anything above 0xFFFF.
uint32_t gSeqStageBackground;
// Indexed by light, then channel; 255 leaves a channel at its table value and 0 makes it black.
uint8_t gSeqStageFades[3][3];
// Red, green and blue to mix into the background, then the weight of the mix; weight 0 leaves the
// background as it is.
uint8_t gSeqStageBlend[4];
float gSeqStageScale;

} // extern "C"

namespace {

constexpr std::int32_t kSparkleGroup = 147;
constexpr std::uint64_t kFullWidthOn = 0x00500001u;
constexpr std::uint64_t kFullWidthOff = 0x00500000u;

// The cast only lets the address table hold these functions; they must be called through their
// real signature.
GameFunction Code(std::int32_t (*f)(std::int32_t, SceneNode*)) {
    return reinterpret_cast<GameFunction>(f);
}

// The table colour of light n (0, 1 or the ambient 2), each channel faded when any fade is down.
void StageColour(std::int32_t n, std::uint8_t out[3]) {
    // A row holds three colours of four bytes, of which the first three are read: the ambient, n =
    // 2, takes bytes 8 to 10. An entry beyond the table falls back to row 0.
    const std::uint8_t* row = gSeqStageColours[gSeqStageEntry < SEQ_STAGE_COLOUR_ROWS ? gSeqStageEntry : 0] + 4 * n;
    const std::uint8_t* fade = gSeqStageFades[n];
    const bool faded = fade[0] < 255 || fade[1] < 255 || fade[2] < 255;
    for (std::int32_t i = 0; i < 3; ++i) {
        // A table value of 200 with a fade of 128 gives 25600 / 255 = 100. A channel whose own
        // fade is 255 comes out unchanged.
        out[i] = faded ? static_cast<std::uint8_t>(row[i] * fade[i] / 255) : row[i];
    }
}

// The low byte stays 0. The casts come before the shifts because a byte shifted by 24 as a signed
// int could overflow.
std::uint32_t ColourWord(const std::uint8_t c[3]) {
    return static_cast<std::uint32_t>(c[0]) << 24 | static_cast<std::uint32_t>(c[1]) << 16 |
           static_cast<std::uint32_t>(c[2]) << 8;
}

// The pitch and yaw of the current camera, from its target toward its eye.
void CameraAngles(std::int16_t* pitch, std::int16_t* yaw) {
    const SeqCeremony& c = gSeqCeremony;
    float d = 0.0f;
    Vec3f_GetDistAndAngles(&c.target, &c.eye, &d, pitch, yaw);
}

// Event 0 sets the colour alone; event 2 also turns the light with the camera. Other events leave
// the node untouched.
std::int32_t Light(std::int32_t event, SceneNode* node, std::int32_t n) {
    auto* light = reinterpret_cast<SceneLight*>(node);
    std::uint8_t colour[3];
    if (event != 0 && event != 2) return 0;
    StageColour(n, colour);
    light->color = ColourWord(colour);
    if (event == 2) {
        std::int16_t p = 0, y = 0;
        CameraAngles(&p, &y);
        // Angles are 16-bit, 0x10000 to a turn, and the cast wraps them. With the camera at 0, 0,
        // light 0 gets pitch 0x2000 and yaw 0xE000, light 1 pitch 0xE000 and yaw 0x6000: negated
        // pitch and half a turn of yaw, so the two face opposite ways.
        light->pitch = static_cast<std::uint16_t>(n == 0 ? p + 0x2000 : -p - 0x2000);
        light->yaw = static_cast<std::uint16_t>(n == 0 ? y - 0x2000 : y + 0x6000);
    }
    return 0;
}

double NextRandom() {
    return static_cast<double>(Random_NextU16()) / gSeqSparkleDivisor;
}

std::int32_t Trunc(double v) {
    return static_cast<std::int32_t>(v);
}

// The four-row strips at 28 and 208 are drawn first, then the opaque bars over rows 0 to 29 and
// 210 to 239, which leaves rows 30, 31, 208 and 209 to the strips. The combiner and render mode
// follow the first setup list so that they replace what it set.
void DrawBars() {
    Game::Put(kFullWidthOn, 0);
    Gfx_CallList(gXluFillSetupList);
    Game::Put(0xFCFFFFFFu, 0xFFFE793Cu);
    Game::Put(Game::kRenderMode, 0x00504240u);
    Gfx_FillRectRgba(0, 28, 320, 4, 0, 0, 0, 0);
    Gfx_FillRectRgba(0, 208, 320, 4, 0, 0, 0, 0);
    Gfx_CallList(gOpaqueFillSetupList);
    Gfx_FillRectRgb(0, 0, 320, 30, 0, 0, 0);
    Gfx_FillRectRgb(0, 210, 320, 30, 0, 0, 0);
    Game::Put(kFullWidthOff, 0);
}

} // namespace

extern "C" {

// Pairs a console address with the host function that answers for it. The functions share the
// signature that Code accepts.
const CodeAddressEntry gSeqStageCodeAddresses[] = {
    {SEQ_ROM_START, 0x829057F0u, Code(&SeqStage_TrophyLight)}, {SEQ_ROM_START, 0x82905830u, Code(&SeqStage_Light1)},
    {SEQ_ROM_START, 0x82905A88u, Code(&SeqStage_Light2)},      {SEQ_ROM_START, 0x82905CE4u, Code(&SeqStage_Ambient)},
    {SEQ_ROM_START, 0x82905EE4u, Code(&SeqStage_GreyLight)},   {SEQ_ROM_START, 0x82905F00u, Code(&SeqStage_Switch)},
};
const uint32_t gSeqStageCodeAddressCount = sizeof gSeqStageCodeAddresses / sizeof gSeqStageCodeAddresses[0];

// The defaults are written before the blob's first run, so whatever that run changes is kept;
// resetting afterwards would wipe it. Without a blob the defaults stand and the background word is
// 0.
void SeqStage_Setup(uint16_t entry, Arena* arena, const uint8_t* blob) {
    gSeqStageEntry = entry;
    gSeqStageBlend[0] = gSeqStageBlend[1] = gSeqStageBlend[2] = 255;
    gSeqStageBlend[3] = 0;
    for (auto& fade : gSeqStageFades) fade[0] = fade[1] = fade[2] = 255;
    gSeqStageScale = 1.0f;
    if (blob != nullptr) Port_RunBlobCode(blob, 0, 0);
    gSeqCeremony.stageRoot = Geo_Build(arena, SEQ_ADDRESS(SEQ_STAGE_GEO_LAYOUT));
    // The second run passes 1 instead of 0, comes after the tree is built, and its result is the
    // background word.
    gSeqStageBackground = blob != nullptr ? Port_RunBlobCode(blob, 1, 0) : 0;
}

// Numbering here is one ahead of the tables: this light uses colour 0 and fade 0, SeqStage_Light2
// colour 1 and fade 1.
int32_t SeqStage_Light1(int32_t event, SceneNode* node) {
    return Light(event, node, 0);
}

int32_t SeqStage_Light2(int32_t event, SceneNode* node) {
    return Light(event, node, 1);
}

int32_t SeqStage_Ambient(int32_t event, SceneNode* node) {
    if (event == 0 || event == 2) {
        std::uint8_t colour[3];
        StageColour(2, colour);
        auto* ambient = reinterpret_cast<SceneAmbient*>(node);
        ambient->r = colour[0];
        ambient->g = colour[1];
        ambient->b = colour[2];
    }
    return 0;
}

// The event is ignored, so the colour is written on whichever call arrives; the direction is left
// alone.
int32_t SeqStage_GreyLight(int32_t /*event*/, SceneNode* node) {
    reinterpret_cast<SceneLight*>(node)->color = 0x64646400u;
    return 0;
}

int32_t SeqStage_TrophyLight(int32_t event, SceneNode* node) {
    if (event == 2) {
        auto* light = reinterpret_cast<SceneLight*>(node);
        light->color = 0xFFFFFF00u;
        // An eighth of a turn is added to the trophy's own angles, so the light turns along with
        // the trophy.
        light->pitch = static_cast<std::uint16_t>(gSeqCeremony.trophyPitch + 0x2000);
        light->yaw = static_cast<std::uint16_t>(gSeqCeremony.trophyYaw + 0x2000);
    }
    return 0;
}

// Relies on the order of the state values: from SEQ_CEREMONY_TROPHY onward child 1 is selected,
// before it child 0. Event 0 goes back to child 0 whatever the state.
int32_t SeqStage_Switch(int32_t event, SceneNode* node) {
    auto* sw = reinterpret_cast<SceneSwitch*>(node);
    if (event == 2) sw->selected = gSeqCeremony.state >= SEQ_CEREMONY_TROPHY ? 1 : 0;
    if (event == 0) sw->selected = 0;
    return 0;
}

void SeqStage_ClearBackground(void) {
    const std::uint32_t b = gSeqStageBackground;
    if (b > 0xFFFF) {
        // Colour 1 is black with the lowest, alpha bit set.
        Gfx_ClearRenderTarget(&gDlCursor, 1);
        return;
    }
    if (b == 0) {
        // With no background colour just the depth is cleared, so the colours already in the
        // target stay.
        Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
        return;
    }
    const std::uint32_t f = gSeqStageBlend[3];
    if (f == 0) {
        Gfx_ClearRenderTarget(&gDlCursor, static_cast<std::uint16_t>(b | 1));
        return;
    }
    std::uint32_t colour = 1;
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::uint32_t shift = 11 - 5 * static_cast<std::uint32_t>(i);
        const std::uint32_t c = (b >> shift) & 31;
        // Widens five bits to eight by repeating the top bits, so 31 becomes 255 and 16 becomes
        // 132.
        const std::uint32_t c8 = c << 3 | c >> 2;
        // 2040 is 255 * 8: one division takes the weighted mean and returns to five bits. For c =
        // 16, blend 255 and f = 128 it is (132 * 127 + 255 * 128) / 2040 = 24. The largest result
        // is 31, so a channel can't spill into its neighbour.
        colour |= ((c8 * (255 - f) + gSeqStageBlend[i] * f) / 2040) << shift;
    }
    Gfx_ClearRenderTarget(&gDlCursor, static_cast<std::uint16_t>(colour));
}

// Drawing order is what layers the picture: overlays follow the tree, and the bars follow the name
// title. The number banner belongs to the settled state alone, not to states beyond it.
void SeqStage_DrawFrame(void) {
    Screen_BeginFrame();
    SeqStage_ClearBackground();
    Gfx_TickEffectClock();
    SeqCeremony& c = gSeqCeremony;
    if (c.stageRoot != nullptr) Obj_DrawTree(c.stageRoot);
    if (c.state >= SEQ_CEREMONY_TROPHY) {
        SeqSparkles_Draw();
        if (c.state == SEQ_CEREMONY_SETTLED) SeqNumberBanner_Draw();
        SeqBanners_Draw();
    } else {
        SeqNameTitle_Draw(c.species);
        DrawBars();
    }
    Screen_EndFrame();
}

// With NextRandom at 0.5 the sparkle lands level with the point in z and 120 above it in y, and
// its target spin is 273 + 728 = 1001.
void SeqSparkles_Respawn(SeqSparkle* s, const Vec3f* p) {
    s->position.z = p->z + static_cast<float>(static_cast<std::int16_t>(Trunc(NextRandom() * 200.0))) - 100.0f;
    s->position.y = p->y + static_cast<float>(static_cast<std::int16_t>(Trunc(NextRandom() * 120.0))) + 60.0f;
    s->position.x = p->x - 50.0f - 50.0f * Random_NextFloat();
    s->targetSpin = static_cast<std::uint16_t>(Trunc(NextRandom() * 546.0) + 728);
    s->spin = 0;
    // 0xC000 is minus a quarter turn, where the cosine is 0, so a new sparkle starts with no size.
    s->flip = 0xC000;
    (void)NextRandom();
    // The discarded draw just before this still advances the random sequence; dropping it would
    // change the values that follow.
    s->tint = static_cast<std::uint8_t>(Trunc(NextRandom() * 155.0) + 99);
    s->rollSpeed = static_cast<std::uint16_t>(Trunc(NextRandom() * 2.0) * 182 + 728);
    s->roll = 0;
    s->size = static_cast<float>(Trunc(NextRandom() * 6.0)) * gSeqSparkleSizeStep + gSeqSparkleSizeBase;
}

// Replaces the target spin chosen by the respawn, with a range twice as wide for one sparkle in
// five, so the first pass runs at more varied speeds than later ones.
void SeqSparkles_Init(const Vec3f* point) {
    for (std::int32_t i = 0; i < SEQ_SPARKLES; ++i) {
        SeqSparkle& s = gSeqSparkles[i];
        SeqSparkles_Respawn(&s, point);
        const double range = i % 5 == 0 ? 1456.0 : 728.0;
        s.targetSpin = static_cast<std::uint16_t>(Trunc(NextRandom() * range) + 10);
    }
}

// Spin climbs by 182, about one degree, per step until it meets its target. Flip runs downward
// from 0xC000 through 0x8000 to 0x4000, half a turn, and the sparkle then starts again.
void SeqSparkles_Step(const Vec3f* point) {
    for (SeqSparkle& s : gSeqSparkles) {
        s.spin = static_cast<std::uint16_t>(Math_StepInt(s.spin, s.targetSpin, 182, 182));
        const std::int32_t flip = static_cast<std::int16_t>(s.flip);
        std::int32_t next = flip - s.spin;
        // Without this stop a step could jump past 0x4000 and the equality test below would miss
        // it: 0x4100 less a spin of 728 is already under 0x4000.
        if (flip >= 0x4000 && next <= 0x4000) next = 0x4000;
        s.flip = static_cast<std::uint16_t>(next);
        if (s.flip == 0x4000) SeqSparkles_Respawn(&s, point);
    }
}

// The texture is loaded once for the whole pool; if the image is missing, drawing goes on without
// loading one.
void SeqSparkles_Draw(void) {
    if (const ImageRecord* image = Image_Get(kSparkleGroup, 0)) {
        Game::Put(0xFD700000u, Game::PointerWord(Image_GetPixels(image)));
        Game::Put(0xF5700000u, 0x07000100u);
        Game::Put(Game::kLoadSync, 0);
        Game::Put(0xF3000000u, 0x071FF000u);
        Game::Put(Game::kPipeSync, 0);
        Game::Put(0xF5680800u, 0x00000100u);
        Game::Put(0xF2000000u, 0x0007C07Cu);
        Game::Put(Game::kPipeSync, 0);
    }
    SeqGfx_CallSetupList(SEQ_SETUP_LIST_CEREMONY);
    Game::Put(Game::kTextureOn, 0xFFFFFFFFu);
    Game::Put(Game::kCycleType, 0x00100000u);
    Game::Put(Game::kRenderMode, 0x0C184240u);
    Game::Put(0xFC3097FFu, 0x5FFEF238u);
    Game::Put(0xFA000000u, 0xFFFFFFFFu);
    void* quad = Port_ResolveVertices(Game::PointerWord(gSeqSparkleQuad), 4);
    for (SeqSparkle& s : gSeqSparkles) {
        // The tint is the green channel between full red and no blue, so a higher tint is more
        // yellow.
        Game::Put(0xFB000000u, Game::Rgba(255, s.tint, 0, 255));
        // Roll advances here and not in SeqSparkles_Step, so it follows the number of draws.
        s.roll = static_cast<std::uint16_t>(s.roll + s.rollSpeed);
        Mtxf m;
        const Vec3s rotation = {0, static_cast<std::int16_t>(0xC000), static_cast<std::int16_t>(s.roll)};
        Mtxf_FromTranslationRotation(&m, &s.position, &rotation);
        // The factor goes from 0 to minus the full size at flip 0x8000 and back to 0, which makes
        // the sparkle swell and shrink.
        const float k = s.size * Math_CosS(s.flip);
        const Vec3f scale = {k, k, k};
        Mtxf_Scale(&m, &m, &scale);
        auto* fixed = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
        // When the frame's dynamic memory runs out the remaining sparkles are left out of this
        // frame.
        if (fixed == nullptr) return;
        Mtxf_ToFixedMatrix(fixed, &m);
        Game::PutMatrix(0xDA380002u, fixed);
        Game::Put(0x01004008u, Game::PointerWord(quad));
        Game::Put(0x06000204u, 0x00000406u);
    }
}

} // extern "C"
