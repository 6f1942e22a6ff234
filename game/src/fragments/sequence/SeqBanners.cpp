// The ceremony's 2D overlays: the banner rows that slide in, change colour and pulse, the title
// image and number banner, and the monster's name title in four coloured layers.

#include "game/fragments/sequence/SeqCeremony.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

extern "C" {

// Moves and draws the ceremony's overlays from shared global state. Three rows of four banner
// pieces slide to the middle with SeqBanners_StepSlide, change colour with SeqBanners_StepColours
// and then pulse; the first two steps advance the ceremony's state when they finish.
// SeqBanners_Reset has to run before the slide, as it sets positions and clears speeds and flags.
// The name title is separate: SeqNameTitle_Step runs seven value tracks through key rows by frame
// number, and SeqNameTitle_Draw prints the layers from the results.
int32_t gSeqBannerTopImages[4], gSeqBannerMiddleImages[4], gSeqBannerTitleImages[4];
uint8_t gSeqBannerTrailAlphas[4];
float gSeqBannerTrailAccels[4];
// One table per title track: each row is a key, and its length has to match the channel count
// given in Tracks.
float gSeqTitleKeys1[3][3], gSeqTitleKeys2[2][4], gSeqTitleKeys3[3][3], gSeqTitleKeys4[4][4];
float gSeqTitleKeys5[4][4], gSeqTitleKeys6[3][3], gSeqTitleKeys7[2][4];
char gSeqTitleFormats[6][4];
char gSeqNumberFormat[4];
SeqBannerPiece gSeqBanners[SEQ_BANNER_PIECES];
SeqNameTitle gSeqNameTitle;

} // extern "C"

namespace {

constexpr std::int32_t kGroup = 67;
constexpr std::int32_t kBottomImage = 4;
// First index of each row in gSeqBanners. Rows hold four pieces, a leading one and three trailing
// copies; the title has a single entry, used for its flags.
constexpr std::int32_t kTop = 0, kMiddle = 4, kBottom = 8, kTitle = 12;
// The x where the rows stop. DrawPiece takes x as the image's centre.
constexpr float kArrival = 160.0f;
constexpr std::int32_t kColourStep = 20;
constexpr std::int32_t kFont = 16;
constexpr std::int32_t kTitleY = 180;
constexpr std::int32_t kMessageGroup = 51;

const SeqCeremonyRow& Row() {
    return *SeqCeremony_Row();
}

// Moves piece 0's colours toward the targets; on arrival its bit 1 toggles.
void StepColour(SeqBannerPiece& p, const std::uint16_t prim[3], const std::uint16_t env[3]) {
    bool arrived = true;
    for (std::int32_t i = 0; i < 3; ++i) {
        p.prim[i] = static_cast<std::uint16_t>(Math_StepInt(p.prim[i], prim[i], kColourStep, kColourStep));
        p.env[i] = static_cast<std::uint16_t>(Math_StepInt(p.env[i], env[i], kColourStep, kColourStep));
        arrived = arrived && p.prim[i] == prim[i] && p.env[i] == env[i];
    }
    // The bit flips on each call that ends on the target, so a row that stays there flips it again
    // the next time. Both callers depend on this.
    if (arrived) p.flags ^= 2;
}

constexpr std::uint16_t kWhite[3] = {255, 255, 255};
constexpr std::uint16_t kBlue[3] = {0, 100, 255};
constexpr std::uint16_t kBrightBlue[3] = {0, 200, 255};
constexpr std::uint16_t kGold[3] = {255, 200, 0};

// Gives -1 when the ceremony row names an image outside the table, and DrawPiece then draws
// nothing. Pieces of the bottom row share one fixed image.
std::int32_t ImageOf(std::int32_t piece) {
    const SeqCeremonyRow& row = Row();
    if (piece >= kBottom) return kBottomImage;
    if (piece >= kMiddle) return row.middleImage < 4 ? gSeqBannerMiddleImages[row.middleImage] : -1;
    return row.topImage < 4 ? gSeqBannerTopImages[row.topImage] : -1;
}

void DrawPiece(const SeqBannerPiece& p, std::int32_t image, std::int32_t y) {
    // Flag bit 0 is visibility; bit 1 belongs to StepColour.
    if ((p.flags & 1) == 0 || image < 0) return;
    const ImageRecord* record = Image_Get(kGroup, image);
    SeqGfx_CallSetupList(SEQ_SETUP_LIST_CEREMONY);
    SeqGfx_SetPrimColour(static_cast<std::uint8_t>(p.prim[0]), static_cast<std::uint8_t>(p.prim[1]),
                         static_cast<std::uint8_t>(p.prim[2]), p.alpha);
    SeqGfx_SetEnvColour(static_cast<std::uint8_t>(p.env[0]), static_cast<std::uint8_t>(p.env[1]),
                        static_cast<std::uint8_t>(p.env[2]), p.alpha);
    Image_Draw(static_cast<std::int32_t>(p.x) - Image_GetWidth(record) / 2, y, record, 0, 0);
}

// ---- Name title tracks ----------------------------------------------------------------------------

struct Segment {
    std::uint8_t first, last, from, to, frames;
};

struct Track {
    float* value;
    const float* keys; // rows of `channels` values
    std::int32_t channels;
    Segment segments[3];
    std::int32_t segmentCount;
};

// Refills the static table on each call, tying every track to its value in gSeqNameTitle. Later
// segments start from the key the one before ended on; the second track goes back to its first key
// in frames 39 to 44.
Track* Tracks() {
    SeqNameTitle& t = gSeqNameTitle;
    static Track tracks[7];
    tracks[0] = {t.t1, &gSeqTitleKeys1[0][0], 3, {{4, 11, 0, 1, 7}, {12, 39, 1, 2, 27}}, 2};
    tracks[1] = {t.t2, &gSeqTitleKeys2[0][0], 4, {{1, 3, 0, 1, 2}, {39, 44, 1, 0, 5}}, 2};
    tracks[2] = {t.t3, &gSeqTitleKeys3[0][0], 3, {{4, 11, 0, 1, 7}, {12, 29, 1, 2, 17}}, 2};
    tracks[3] = {t.t4, &gSeqTitleKeys4[0][0], 4, {{1, 3, 0, 1, 2}, {4, 11, 1, 2, 7}, {12, 29, 2, 3, 17}}, 3};
    tracks[4] = {t.t5, &gSeqTitleKeys5[0][0], 4, {{1, 3, 0, 1, 2}, {4, 11, 1, 2, 7}, {12, 34, 2, 3, 22}}, 3};
    tracks[5] = {t.t6, &gSeqTitleKeys6[0][0], 3, {{4, 11, 0, 1, 7}, {12, 34, 1, 2, 22}}, 2};
    tracks[6] = {t.t7, &gSeqTitleKeys7[0][0], 4, {{12, 38, 0, 1, 26}}, 1};
    return tracks;
}

void StepOffsets(SeqNameTitle& t) {
    t.offset2 = Math_StepFloat(t.offset2, 18.0f, 0.5f, 0.5f);
    t.offset1 = Math_StepFloat(t.offset1, 36.0f, 1.0f, 1.0f);
}

std::uint8_t Channel(float v) {
    // Converting an out-of-range float straight to a byte is undefined in C++; going through an
    // integer keeps the low byte, so 256.0 becomes 0.
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(v));
}

// Prints the name in one pair of colours. A negative offset prints it once at x0; otherwise two
// copies stand the same distance left and right of x0, the second using the next format. The env
// colour is opaque, while prim takes its alpha from the fourth channel.
void PrintLayer(std::uint32_t list, const float* env, const float* prim, std::int32_t x0, std::int32_t offset,
                const char* name, std::int32_t format) {
    Text_Begin();
    Text_SetFont(kFont, 0);
    SeqGfx_CallSetupList(SEQ_ADDRESS(list));
    Game::Put(Game::kPipeSync, 0);
    Game::Put(0xFB000000u, Game::Rgba(Channel(env[0]), Channel(env[1]), Channel(env[2]), 255));
    Game::Put(0xFA000000u, Game::Rgba(Channel(prim[0]), Channel(prim[1]), Channel(prim[2]), Channel(prim[3])));
    if (offset < 0) {
        Text_Print(x0, kTitleY, gSeqTitleFormats[format], name);
    } else {
        Text_Print(x0 - offset, kTitleY, gSeqTitleFormats[format], name);
        Text_Print(x0 + offset, kTitleY, gSeqTitleFormats[format + 1], name);
    }
    Text_End();
}

} // namespace

extern "C" {

// Places the top row off to the left and the middle row to the right; the bottom row starts on the
// side its direction leads away from. Flags of 0 keep the pieces hidden until the slide shows
// them.
void SeqBanners_Reset(void) {
    const float bottomStart = Row().bottomDirection >= 0 ? -220.0f : 540.0f;
    for (std::int32_t i = 0; i < 4; ++i) {
        const float starts[3] = {-120.0f, 570.0f, bottomStart};
        for (std::int32_t row = 0; row < 3; ++row) {
            SeqBannerPiece& p = gSeqBanners[4 * row + i];
            p = SeqBannerPiece{{255, 255, 255}, {0, 100, 255}, starts[row], 0.0f, 0.0f, 0, gSeqBannerTrailAlphas[i]};
        }
    }
    gSeqBanners[kTitle].flags = 0;
}

void SeqBanners_StepSlide(SeqCeremony* c) {
    const SeqCeremonyRow& row = Row();
    const auto d = static_cast<float>(row.bottomDirection);
    for (std::int32_t i = 0; i < 4; ++i) {
        const float a = gSeqBannerTrailAccels[i];
        SeqBannerPiece& top = gSeqBanners[kTop + i];
        top.acceleration = a;
        // Speed grows before it is applied, so after n calls a piece has moved a * n * (n + 1) /
        // 2. At an acceleration of 1 the top row's 280 pixels, from -120 to 160, take 24 calls.
        top.velocity += a;
        top.flags |= 1;
        top.x = std::min(kArrival, top.x + top.velocity);
        SeqBannerPiece& middle = gSeqBanners[kMiddle + i];
        middle.acceleration = -a;
        middle.velocity -= a;
        // A hidden middle row slides all the same, because the step below waits for its arrival.
        middle.flags |= row.middleVisible;
        middle.x = std::max(kArrival, middle.x + middle.velocity);
        SeqBannerPiece& bottom = gSeqBanners[kBottom + i];
        bottom.acceleration = a * d;
        bottom.velocity += a * d;
        bottom.flags |= 1;
        bottom.x += bottom.velocity;
        // The side on which to stop depends on the direction of travel, so the overshoot test is
        // turned round for a negative direction.
        if (d >= 0.0f ? bottom.x >= kArrival : bottom.x <= kArrival) bottom.x = kArrival;
    }
    // Exact comparison works since arrival assigns kArrival itself. Only the last copy of each row
    // is asked.
    if (gSeqBanners[kTop + 3].x == kArrival && gSeqBanners[kMiddle + 3].x == kArrival &&
        gSeqBanners[kBottom + 3].x == kArrival) {
        if (c->record != nullptr && c->record->flag0 != 0) gSeqBanners[kTitle].flags |= 1;
        c->state = SEQ_CEREMONY_COLOURS;
        Sound_PlayCue(124);
    }
}

void SeqBanners_StepColours(SeqCeremony* c) {
    for (std::int32_t row = 0; row < 3; ++row) {
        // The trailing copies are hidden once the slide is over, leaving piece 0 of each row; the
        // mask clears bit 0 and keeps the others.
        for (std::int32_t i = 1; i < 4; ++i) gSeqBanners[4 * row + i].flags &= static_cast<std::uint8_t>(~1u);
    }
    StepColour(gSeqBanners[kTop], kWhite, kBrightBlue);
    StepColour(gSeqBanners[kMiddle], kWhite, kBrightBlue);
    StepColour(gSeqBanners[kBottom], kWhite, kGold);
    // All three bits must be set in the same call, although a row that has arrived keeps flipping
    // its own. At 20 a call from the reset colours, top and middle arrive on call 5 and hold the
    // bit on odd calls; the bottom row needs 13 calls for its change of 255, so they meet there.
    // Other colours or another step size would shift this timing.
    if ((gSeqBanners[kTop].flags & gSeqBanners[kMiddle].flags & gSeqBanners[kBottom].flags & 2) != 0) {
        c->state = SEQ_CEREMONY_SETTLED;
    }
}

void SeqBanners_StepPulse(void) {
    StepColour(gSeqBanners[kTop], kWhite, kBlue);
    StepColour(gSeqBanners[kMiddle], kWhite, kBlue);
    // The bottom row swings between two colours: bit 1 set sends it to blue, arrival clears the
    // bit and sends it back to gold. Top and middle keep one target, so their flipping bits have
    // no effect here.
    StepColour(gSeqBanners[kBottom], kWhite, (gSeqBanners[kBottom].flags & 2) != 0 ? kBlue : kGold);
}

void SeqBanners_Draw(void) {
    const std::int32_t bottomY = gSeqCeremony.record != nullptr && gSeqCeremony.record->mode == 2 ? 158 : 172;
    // Copies are drawn from 0 to 3, so a higher copy covers a lower one where they overlap.
    for (std::int32_t i = 0; i < 4; ++i) {
        DrawPiece(gSeqBanners[kTop + i], ImageOf(kTop + i), 16);
        DrawPiece(gSeqBanners[kMiddle + i], ImageOf(kMiddle + i), 44);
        DrawPiece(gSeqBanners[kBottom + i], ImageOf(kBottom + i), bottomY);
    }
    if ((gSeqBanners[kTitle].flags & 1) != 0 && Row().titleImage < 4) {
        const ImageRecord* image = Image_Get(kGroup, gSeqBannerTitleImages[Row().titleImage]);
        SeqGfx_CallSetupList(SEQ_SETUP_LIST_CEREMONY);
        SeqGfx_SetPrimColour(255, 255, 255, 255);
        SeqGfx_SetEnvColour(255, 0, 0, 255);
        Image_Draw(26, 9, image, 0, 0);
    }
}

void SeqNumberBanner_Draw(void) {
    if (gSeqCeremony.record == nullptr || gSeqCeremony.record->mode != 2) return;
    Message_SetArgNumber(3, gSeqCeremony.number);
    char text[64] = {};
    Message_Expand(text, sizeof text, kMessageGroup, 0);
    const std::int32_t w = Text_Measure(1, 0, text);
    // The panel is five pixels wider than the text on both sides: a text 50 wide gets a panel from
    // x 130, 60 wide.
    SeqGfx_DrawShadedQuad(160 - (w + 10) / 2, 208, w + 10, 16, 0, 0, 50);
    Text_SetFont(1, 0);
    Text_PrintAligned(160, 211, 1, gSeqNumberFormat, text);
}

// Takes one frame's step. Phase 0 loads the first key of each track, phase 1 counts k from 1 to
// 61, and phase 2 holds the result. The offsets are not reset in phase 0 and go on from what they
// hold.
void SeqNameTitle_Step(void) {
    SeqNameTitle& t = gSeqNameTitle;
    Track* tracks = Tracks();
    switch (t.phase) {
    case 0:
        t.phase = 1;
        t.k = 0;
        for (std::int32_t n = 0; n < 7; ++n) {
            for (std::int32_t ch = 0; ch < tracks[n].channels; ++ch) tracks[n].value[ch] = tracks[n].keys[ch];
        }
        StepOffsets(t);
        break;
    case 1:
        ++t.k;
        for (std::int32_t n = 0; n < 7; ++n) {
            const Track& track = tracks[n];
            for (std::int32_t s = 0; s < track.segmentCount; ++s) {
                const Segment& seg = track.segments[s];
                if (t.k < seg.first || t.k > seg.last) continue;
                const float* from = track.keys + seg.from * track.channels;
                const float* to = track.keys + seg.to * track.channels;
                for (std::int32_t ch = 0; ch < track.channels; ++ch) {
                    // The step comes from the distance between the keys, not from the current
                    // value, so the speed stays even through a segment. Passing the target to the
                    // step function lets the spare last step settle on it.
                    const float step = std::fabs(to[ch] - from[ch]) / static_cast<float>(seg.frames);
                    track.value[ch] = Math_StepFloat(track.value[ch], to[ch], step, step);
                }
            }
        }
        StepOffsets(t);
        if (t.k >= 61) t.phase = 2;
        break;
    default: break;
    }
}

void SeqNameTitle_Draw(int32_t species) {
    const SeqNameTitle& t = gSeqNameTitle;
    // Before the first step the tracks hold no key values, so nothing is drawn.
    if (t.phase == 0) return;
    const char* name = Species_GetName(species);
    if (name == nullptr) return;
    const std::int32_t x0 = 160 - Text_Measure(kFont, 0, name) / 2;
    const auto o1 = static_cast<std::int32_t>(t.offset1);
    const auto o2 = static_cast<std::int32_t>(t.offset2);
    // Layers go from back to front: the pair with the wider final offset, the narrower pair, then
    // the single centred copy. The formats used are 0 and 1, 2 and 3, then 4.
    PrintLayer(SEQ_TITLE_LIST_OUTLINE, t.t3, t.t4, x0, o1, name, 0);
    PrintLayer(SEQ_TITLE_LIST_OUTLINE, t.t6, t.t5, x0, o2, name, 2);
    PrintLayer(SEQ_TITLE_LIST_FACE, t.t1, t.t2, x0, -1, name, 4);
    // The last layer, printed on top at the same x0, takes just its alpha from the seventh track;
    // its colours are fixed.
    const std::uint8_t alpha = Channel(t.t7[3]);
    Text_Begin();
    Text_SetFont(kFont, 0);
    Text_UseTwoColorGlyphs();
    Text_SetColor(0, 128, 255, alpha);
    Text_SetPrimColor(255, 255, 255, alpha);
    Text_Print(x0, kTitleY, gSeqTitleFormats[5], name);
    Text_UseDirectGlyphs();
    Text_End();
}

} // extern "C"
