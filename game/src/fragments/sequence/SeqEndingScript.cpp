// The parade's script: the cut tables, the callback arrays and their runner, the cut scheduler, the
// camera presets, the stage lights and the closing image.

#include "game/fragments/sequence/SeqEnding.h"

#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/CodeAddresses.h"

#include <cstdint>
#include <cstring>

extern "C" {

uint16_t gSeqEndingOrder[SEQ_ENDING_CUTS];
uint16_t gSeqEndingDurations[SEQ_ENDING_CUTS];
// Held as a program address, not a host pointer; SeqEnding_ReplaceSelf passes it through Host
// before storing it in a slot.
uint32_t gSeqEndingNoOp;
// One row per cut: bytes 0-2 and 3-5 are the RGB of the two directional lights, 6-8 the ambient
// RGB, and from byte 10 on come two pairs of 16-bit pitch and yaw offsets.
uint8_t gSeqEndingLights[41][18];
SeqEnding gSeqEnding;
SeqActor gSeqActors[SEQ_ENDING_ACTORS];
SceneObject gSeqProps[3];

} // extern "C"

namespace {

constexpr std::int32_t kClosingGroup = 193;
constexpr std::int32_t kFadeFrames = 8;
constexpr std::int32_t kSwitchDelay = 12;
constexpr std::int32_t kScriptRowBytes = 16;

// What an address the program cannot resolve, or a row it cannot read, stands for.
void NoOp() {}

// The game's function table first, then the overlay's code-address rows.
SeqCallback Host(std::uint32_t address) {
    if (auto f = reinterpret_cast<SeqCallback>(Port_GameFunctionToHost(address))) return f;
    if (const std::uint64_t code = Port_CodeAddressToHost(address); code != 0 && code != address) {
        return reinterpret_cast<SeqCallback>(static_cast<std::uintptr_t>(code));
    }
    return NoOp;
}

// Fills all four slots from one 16-byte row of big-endian addresses. Row 3 starts at byte 48 and
// is read only if the table has at least 64 bytes; otherwise every slot becomes NoOp, so nothing
// of the previous group survives.
void LoadGroup(SeqCallback* array, std::uint32_t table, std::uint32_t bytes, std::int32_t row) {
    const std::uint32_t offset = static_cast<std::uint32_t>(row) * kScriptRowBytes;
    const std::uint8_t* raw = offset + kScriptRowBytes <= bytes ? Seq_RawData(table + offset, kScriptRowBytes) : nullptr;
    for (std::int32_t i = 0; i < 4; ++i) {
        array[i] = raw != nullptr ? Host(Seq_Be32(raw, static_cast<std::uint32_t>(4 * i))) : NoOp;
    }
}

// The eye is derived from target, angles and distance, so those must be set first. It is updated
// even without a camera, because LightDirection reads it too.
void PlaceEye(SeqEnding* e) {
    Vec3f_AddPolar(&e->target, &e->eye, static_cast<std::uint16_t>(e->pitch), static_cast<std::uint16_t>(e->yaw),
                   static_cast<float>(e->distance));
    if (e->camera != nullptr) {
        SceneCamera_SetLookAt(e->camera, 0, e->eye.x, e->eye.y, e->eye.z, e->target.x, e->target.y, e->target.z);
    }
}

struct Preset {
    std::int16_t height, pitch, yaw, distance;
};

// Indexed by preset number minus one. Angles above 0x7FFF are stored as negative values, and
// PlaceEye's cast restores the bits: 0xE600 is held as -6656 and comes back as 0xE600.
constexpr Preset kPresets[13] = {
    {30, 0, 0, 190},
    {15, 0, 0, 150},
    {15, 0, 0x1A00, 90},
    {15, 0, static_cast<std::int16_t>(0xE600), 90},
    {15, 0, 0, 140},
    {15, 0x1900, 0x1900, 130},
    {15, static_cast<std::int16_t>(0xE900), static_cast<std::int16_t>(0xEC00), 150},
    {15, 0x1900, 0, 140},
    {15, 0, 0, 150},
    {15, 0, 0, 180},
    {15, 0, 0, 120},
    {0, 0, 0, 270},
    {15, 0, 0, 150},
};

// Binds the preset number at compile time, giving each preset its own function without parameters,
// which is the shape a script slot calls.
template <std::int32_t N>
void PresetN() {
    SeqEnding_Preset(N);
}

// Measures the angles from target to eye, so the stage lights turn with the camera and the row's
// values act as offsets from the view direction. The distance is discarded.
void LightDirection(std::int16_t* p, std::int16_t* y) {
    float d = 0.0f;
    Vec3f_GetDistAndAngles(&gSeqEnding.target, &gSeqEnding.eye, &d, p, y);
}

const std::uint8_t* LightRow() {
    const std::int32_t cut = gSeqEnding.cut;
    return gSeqEndingLights[cut >= 0 && cut < 41 ? cut : 0];
}

std::int16_t RowI16(const std::uint8_t* row, std::int32_t offset) {
    std::int16_t v;
    std::memcpy(&v, row + offset, sizeof v);
    return v;
}

// Acts on event 2 only. For n = 1 the colour comes from bytes 3-5, pitch from byte 14 and yaw from
// byte 16. The angle sums are cut to 16 bits and so wrap: 0xF000 plus 0x2000 gives 0x1000. The
// node must really be a SceneLight, since the cast does not check.
std::int32_t StageLight(std::int32_t event, SceneNode* node, std::int32_t n) {
    if (event != 2) return 0;
    const std::uint8_t* row = LightRow();
    auto* light = reinterpret_cast<SceneLight*>(node);
    light->color = static_cast<std::uint32_t>(row[3 * n]) << 24 | static_cast<std::uint32_t>(row[3 * n + 1]) << 16 |
                   static_cast<std::uint32_t>(row[3 * n + 2]) << 8;
    std::int16_t p = 0, y = 0;
    LightDirection(&p, &y);
    light->pitch = static_cast<std::uint16_t>(p + RowI16(row, 10 + 4 * n));
    light->yaw = static_cast<std::uint16_t>(y + RowI16(row, 12 + 4 * n));
    return 0;
}

// Erases the signature so that callbacks of different shapes fit in one table; whoever calls an
// entry has to cast it back to its real type first.
template <typename F>
GameFunction Code(F f) {
    return reinterpret_cast<GameFunction>(f);
}

constexpr std::uint32_t kRom = SEQ_ROM_START;

} // namespace

extern "C" {

// Ties overlay addresses to host functions, in ascending address order, which is why preset 14
// stands before 12. Several addresses may share one function.
const CodeAddressEntry gSeqEndingCodeAddresses[] = {
    {kRom, 0x82908270u, Code(&SeqEnding_Light1)},
    {kRom, 0x82908370u, Code(&SeqEnding_Light2)},
    {kRom, 0x82908470u, Code(&SeqEnding_Ambient)},
    {kRom, 0x829084DCu, Code(&SeqEnding_Empty)},
    {kRom, 0x82908638u, Code(&SeqEnding_Empty)},
    {kRom, 0x829086F0u, Code(&SeqEnding_Empty)},
    {kRom, 0x829086F8u, Code(&PresetN<13>)},
    {kRom, 0x829087E0u, Code(&SeqEnding_ClosingAndLabelsCallback)},
    {kRom, 0x8290A2F4u, Code(&SeqEnding_Empty)},
    {kRom, 0x8290D72Cu, Code(&SeqEnding_Finish)},
    {kRom, 0x8290D738u, Code(&PresetN<1>)},
    {kRom, 0x8290D7C8u, Code(&PresetN<2>)},
    {kRom, 0x8290D858u, Code(&PresetN<3>)},
    {kRom, 0x8290D8ECu, Code(&PresetN<4>)},
    {kRom, 0x8290D980u, Code(&PresetN<5>)},
    {kRom, 0x8290DA10u, Code(&PresetN<6>)},
    {kRom, 0x8290DAA4u, Code(&PresetN<7>)},
    {kRom, 0x8290DB3Cu, Code(&PresetN<8>)},
    {kRom, 0x8290DBD0u, Code(&PresetN<9>)},
    {kRom, 0x8290DC60u, Code(&PresetN<10>)},
    {kRom, 0x8290DCF0u, Code(&PresetN<11>)},
    {kRom, 0x8290DD80u, Code(&PresetN<14>)},
    {kRom, 0x8290DED4u, Code(&PresetN<12>)},
    {kRom, 0x8290DF64u, Code(&SeqEnding_Empty)},
    {kRom, 0x8290DF6Cu, Code(&SeqEnding_ClosingImageCallback)},
    {kRom, 0x8290E014u, Code(&SeqEnding_ClosingAndLabelsCallback)},
};
const uint32_t gSeqEndingCodeAddressCount = sizeof gSeqEndingCodeAddresses / sizeof gSeqEndingCodeAddresses[0];

// Reads big-endian word n of a cut's row, so n = 15 is at byte 30. A bad index or unreadable row
// yields 0, which a caller cannot tell from a stored 0; used as a script row, it selects row 0.
uint16_t SeqEnding_CutEntry(int32_t cut, int32_t n) {
    if (cut < 0 || cut >= SEQ_ENDING_CUTS || n < 0 || n > 16) return 0;
    const std::uint8_t* raw = Seq_RawData(SEQ_ENDING_CUT_TABLE + static_cast<std::uint32_t>(cut) * SEQ_ENDING_CUT_ROW_BYTES,
                                          SEQ_ENDING_CUT_ROW_BYTES);
    return raw != nullptr ? Seq_Be16(raw, static_cast<std::uint32_t>(2 * n)) : 0;
}

void SeqEnding_LoadGroupA(int32_t row) {
    LoadGroup(gSeqEnding.a, SEQ_ENDING_SCRIPT_A, SEQ_ENDING_SCRIPT_A_BYTES, row);
}

void SeqEnding_LoadGroupB(int32_t row) {
    LoadGroup(gSeqEnding.b, SEQ_ENDING_SCRIPT_B, SEQ_ENDING_SCRIPT_B_BYTES, row);
}

// The position lives in the shared runner field and is read again after each call, so a callback
// can steer the run: setting it to 1 in slot 0 continues at slot 2, setting it to 3 ends the run,
// and -1 starts over.
void SeqEnding_RunArray(SeqCallback* array) {
    SeqEnding& e = gSeqEnding;
    SeqCallback* outer = e.runningArray;
    e.runningArray = array;
    e.runner = 0;
    for (;;) {
        const std::int32_t at = e.runner;
        if (at < 0 || at > 3) break;
        (array[at] != nullptr ? array[at] : NoOp)();
        const std::int32_t p = e.runner;
        e.runner = p + 1;
        if (p >= 3) break;
    }
    e.runningArray = outer;
}

// Lets a callback run once: its slot stays a no-op until the group is loaded again. Call it before
// changing runner, or another slot is overwritten; outside slots 0 to 3 it does nothing.
void SeqEnding_ReplaceSelf(void) {
    SeqEnding& e = gSeqEnding;
    if (e.runningArray != nullptr && e.runner >= 0 && e.runner <= 3) e.runningArray[e.runner] = Host(gSeqEndingNoOp);
}

void SeqEnding_StepCut(void) {
    SeqEnding& e = gSeqEnding;
    SeqLabels_Step();
    std::int32_t d = e.cut >= 0 && e.cut < SEQ_ENDING_CUTS ? gSeqEndingDurations[e.cut] : 0;
    // The product is truncated: 250 frames become 207. The fade then starts at frame 207 and the
    // cut changes at 219.
    if (Video_GetFramesPerSecond() != 60) d = static_cast<std::int32_t>(static_cast<float>(d) * 0.83f);
    if (e.frame == d) Screen_StartFadeOut(kFadeFrames);
    // Both tests are for equality and frame is only read here, so the counter has to pass through
    // every value; a skipped one would lose the fade or the change of cut.
    if (e.frame != d + kSwitchDelay) return;
    if (e.position + 1 >= SEQ_ENDING_CUTS) {
        // Past the order's last entry there is no cut to show: the parade ends as its finish does.
        e.running = 0;
        return;
    }
    ++e.position;
    // position walks the play order, while cut is the number found there; durations, lights and
    // cut rows are all looked up by cut.
    e.cut = static_cast<std::int16_t>(gSeqEndingOrder[e.position]);
    for (std::int32_t i = 0; i < 4; ++i) {
        Obj_DetachModel(&gSeqActors[i].node);
        gSeqActors[i].active = 0;
    }
    // Words 15 and 16 of the cut's row name its script rows. Reloading both groups also undoes any
    // slot that SeqEnding_ReplaceSelf had silenced.
    SeqEnding_LoadGroupA(SeqEnding_CutEntry(e.cut, 15));
    SeqEnding_LoadGroupB(SeqEnding_CutEntry(e.cut, 16));
    e.closingImage = 0;
    for (SceneObject& prop : gSeqProps) Obj_DetachModel(&prop);
}

void SeqEnding_Finish(void) {
    gSeqEnding.running = 0;
}

void SeqEnding_Empty(void) {}

void SeqEnding_Preset(int32_t n) {
    SeqEnding& e = gSeqEnding;
    // Preset 14 depends on the cut: 36, 37 and 38 pick entries 0, 1 and 2, so cut 37 gets yaw
    // 0x4500 at distance 150. On other cuts the current view values stay and only the eye is
    // placed again.
    if (n == 14) {
        static constexpr Preset kClosing[3] = {{30, static_cast<std::int16_t>(0xFC00), 0x3A00, 120},
                                                {30, static_cast<std::int16_t>(0xF800), 0x4500, 150},
                                                {30, static_cast<std::int16_t>(0xFC00), 0x3700, 150}};
        if (e.cut >= 36 && e.cut <= 38) {
            const Preset& p = kClosing[e.cut - 36];
            e.target = {0.0f, static_cast<float>(p.height), 0.0f};
            e.pitch = p.pitch;
            e.yaw = p.yaw;
            e.distance = p.distance;
        }
        PlaceEye(&e);
        return;
    }
    if (n < 1 || n > 13) return;
    const Preset& p = kPresets[n - 1];
    e.target = {0.0f, static_cast<float>(p.height), 0.0f};
    e.pitch = p.pitch;
    e.yaw = p.yaw;
    e.distance = p.distance;
    PlaceEye(&e);
    // Only preset 13 sets the clip range, keeping the field of view; the other presets leave the
    // camera's perspective as they find it.
    if (n == 13 && e.camera != nullptr) SceneCamera_SetPerspective(e.camera, e.camera->persp.fov, 10.0f, 6400.0f);
}

// Needs both a closing cut and the closingImage flag, which SeqEnding_StepCut clears at each
// change, so the image stays hidden until the flag is set again.
void SeqEnding_DrawClosingImage(void) {
    const SeqEnding& e = gSeqEnding;
    if (e.cut < 36 || e.cut > 38 || e.closingImage == 0) return;
    Gfx_CallList(g2dSetupList);
    Image_Draw(e.closingX, e.closingY, Image_Get(kClosingGroup, 0), 0, 0);
}

void SeqEnding_ClosingImageCallback(void) {
    SeqEnding_DrawClosingImage();
}

// The image goes first so that the labels are drawn over it.
void SeqEnding_ClosingAndLabelsCallback(void) {
    SeqEnding_DrawClosingImage();
    SeqLabels_Draw();
}

int32_t SeqEnding_Light1(int32_t event, SceneNode* node) {
    return StageLight(event, node, 0);
}

int32_t SeqEnding_Light2(int32_t event, SceneNode* node) {
    return StageLight(event, node, 1);
}

// Takes bytes 6-8 of the same row as the two lights; ambient light has no direction, so the camera
// plays no part.
int32_t SeqEnding_Ambient(int32_t event, SceneNode* node) {
    if (event != 2) return 0;
    const std::uint8_t* row = LightRow();
    auto* ambient = reinterpret_cast<SceneAmbient*>(node);
    ambient->r = row[6];
    ambient->g = row[7];
    ambient->b = row[8];
    return 0;
}

} // extern "C"
