// The parade's species name labels: shown at a frame fixed for the species, four outline copies
// whose spread contracts, colours through key frames over 30 steps, then out again.

#include "game/fragments/sequence/SeqEnding.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/Video.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Text.h"

#include <cmath>
#include <cstdint>

extern "C" {

// Keeps each label's step, spread and four colour tracks in a slot of gSeqLabels, which
// SeqLabels_Step advances and SeqLabels_Draw only reads. SeqLabels_Reset has to run before the
// slots are used again, because a finished label clears its state but keeps its last step, and
// only step 0 loads the first colour keys.
int16_t gSeqLabelAnchors[6][3];
float gSeqLabelKeys1[3][4], gSeqLabelKeys2[3][3], gSeqLabelKeys3[5][4], gSeqLabelKeys4[4][3];
SeqLabel gSeqLabels[SEQ_ENDING_SLOTS];

} // extern "C"

namespace {

constexpr std::int32_t kFont = 4;
constexpr std::uint32_t kListFace = 0x12F18u;
constexpr std::uint32_t kListOutline = 0x12F48u;
constexpr std::int32_t kHoldCut = 39;

// Steps first to last, both included, move a value toward key row to. The ranges within a track do
// not overlap, so at most one applies at a step; in a gap, such as steps 15 to 25 of the first
// track, the colour holds.
struct Segment {
    std::uint8_t first, last, from, to, steps;
};

struct Track {
    float* (*value)(SeqLabel&);
    const float* keys;
    std::int32_t channels;
    Segment segments[4];
    std::int32_t count;
};

const Track kTracks[4] = {
    {[](SeqLabel& l) { return l.l1; }, &gSeqLabelKeys1[0][0], 4, {{12, 14, 0, 1, 3}, {26, 29, 1, 2, 4}}, 2},
    {[](SeqLabel& l) { return l.l2; }, &gSeqLabelKeys2[0][0], 3, {{1, 11, 0, 1, 11}, {12, 14, 1, 2, 3}}, 2},
    {[](SeqLabel& l) { return l.l3; }, &gSeqLabelKeys3[0][0], 4,
     {{1, 5, 0, 1, 5}, {6, 11, 1, 2, 6}, {12, 13, 2, 3, 2}, {14, 24, 3, 4, 10}}, 4},
    {[](SeqLabel& l) { return l.l4; }, &gSeqLabelKeys4[0][0], 3, {{6, 11, 0, 1, 6}, {12, 13, 1, 2, 2}, {14, 24, 2, 3, 10}}, 3},
};

// The tracks at the label's step: key 0 at step 0, else one move of the segment holding it.
void StepTracks(SeqLabel& l) {
    for (const Track& track : kTracks) {
        float* v = track.value(l);
        if (l.step == 0) {
            for (std::int32_t ch = 0; ch < track.channels; ++ch) v[ch] = track.keys[ch];
            continue;
        }
        for (std::int32_t s = 0; s < track.count; ++s) {
            const Segment& seg = track.segments[s];
            if (l.step < seg.first || l.step > seg.last) continue;
            const float* from = track.keys + seg.from * track.channels;
            const float* to = track.keys + seg.to * track.channels;
            for (std::int32_t ch = 0; ch < track.channels; ++ch) {
                // The from key only sets the size of the move; the value goes on from where the
                // segment before left it. Keys 30 and 90 over 3 steps move by 20 a call: 50, 70,
                // 90.
                const float step = std::fabs(to[ch] - from[ch]) / static_cast<float>(seg.steps);
                v[ch] = Math_StepFloat(v[ch], to[ch], step, step);
            }
        }
    }
}

void StepSpread(SeqLabel& l) {
    l.spread = Math_StepFloat(l.spread, 0.0f, 0.66f, 0.66f);
}

// The species' row of the label table: its appear frame and anchor.
bool LabelRow(std::int32_t species, std::int32_t* appear, std::int32_t* anchor) {
    if (species < 1 || species > SEQ_ENDING_LABEL_ROWS) return false;
    // Species count from 1 and a row takes 4 bytes, so species 25 reads 96 bytes into the table.
    // On failure the two outputs stay untouched.
    const std::uint8_t* row = Seq_RawData(SEQ_ENDING_LABEL_TABLE + 4u * static_cast<std::uint32_t>(species - 1), 4);
    if (row == nullptr) return false;
    *appear = Seq_Be16(row, 0);
    *anchor = row[2];
    return true;
}

std::int32_t SlotCount() {
    const std::int32_t cut = gSeqEnding.cut;
    return cut >= 36 && cut <= 38 ? 1 : SEQ_ENDING_SLOTS;
}

std::uint8_t Channel(float v) {
    // Going through int32 makes a value outside 0 to 255 wrap, 260.7 to 4, where a direct
    // conversion from float to a byte would be undefined.
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(v));
}

void Colours(const float* env, const float* prim) {
    Game::Put(Game::kPipeSync, 0);
    Game::Put(0xFB000000u, Game::Rgba(Channel(env[0]), Channel(env[1]), Channel(env[2]), 255));
    Game::Put(0xFA000000u, Game::Rgba(Channel(prim[0]), Channel(prim[1]), Channel(prim[2]), Channel(prim[3])));
}

} // namespace

extern "C" {

void SeqLabels_Reset(void) {
    for (SeqLabel& l : gSeqLabels) {
        l.state = 0;
        l.step = 0;
        l.spread = 10.0f;
    }
}

void SeqLabels_Step(void) {
    const SeqEnding& e = gSeqEnding;
    const bool fifty = Video_GetFramesPerSecond() != 60;
    for (std::int32_t i = 0; i < SlotCount(); ++i) {
        const std::uint16_t species = SeqEnding_CutEntry(e.cut, i);
        std::int32_t appear = 0, anchor = 0;
        if (species == 0 || (species & 0x8000) != 0 || !LabelRow(species, &appear, &anchor)) continue;
        SeqLabel& l = gSeqLabels[i];
        if (l.state == 1) {
            ++l.step;
            StepSpread(l);
            StepTracks(l);
            if (e.cut == kHoldCut) {
                if (e.frame <= appear + 110) l.step = 24;
                if (e.frame == appear + 120) l.state = 0;
                if (l.step > 29) l.step = 29;
            } else if (l.step >= 30) {
                l.state = 0;
            }
        } else {
            // A rate other than 60 scales the start by 0.8, so frame 100 becomes 80. The test
            // below is for equality, so a start frame that e.frame jumps over leaves the slot
            // idle.
            const std::int32_t at = fifty ? static_cast<std::int32_t>(static_cast<float>(appear) * 0.8f) : appear;
            if (e.frame == at) {
                l.state = 1;
                StepSpread(l);
                StepTracks(l);
            }
        }
    }
}

void SeqLabels_Draw(void) {
    const SeqEnding& e = gSeqEnding;
    for (std::int32_t i = 0; i < SlotCount(); ++i) {
        // Signed, so entries with the high bit set turn negative and fail the same test as zero;
        // SeqLabels_Step masks that bit instead.
        const auto species = static_cast<std::int16_t>(SeqEnding_CutEntry(e.cut, i));
        std::int32_t appear = 0, anchor = 0;
        const SeqLabel& l = gSeqLabels[i];
        if (species <= 0 || l.state != 1 || !LabelRow(species, &appear, &anchor)) continue;
        const char* text = Species_GetName(species);
        if (text == nullptr) continue;
        // The anchor comes from an unsigned byte, so only its upper end needs the check.
        const std::int16_t* a = gSeqLabelAnchors[anchor < 6 ? anchor : 0];
        const std::int32_t x = a[0] - Text_Measure(kFont, 0, text) / 2;
        const std::int32_t y = a[1] - 8;
        // The first spread shown is 9.34, already one step below 10, which gives 9 pixels up and
        // down and 11 sideways. At 0 the four copies lie on the text's own position.
        const auto d = static_cast<std::int32_t>(l.spread);
        const auto dx = static_cast<std::int32_t>(l.spread * 1.2f);
        Text_Begin();
        Text_SetFont(kFont, 0);
        SeqGfx_CallSetupList(SEQ_ADDRESS(kListFace));
        Colours(l.l2, l.l1);
        Text_Print(x, y, "%s", text);
        Text_End();
        Text_Begin();
        Text_SetFont(kFont, 0);
        SeqGfx_CallSetupList(SEQ_ADDRESS(kListOutline));
        Colours(l.l4, l.l3);
        Text_Print(x - dx, y, "%s", text);
        Text_Print(x + dx, y, "%s", text);
        Text_Print(x, y - d, "%s", text);
        Text_Print(x, y + d, "%s", text);
        Text_End();
    }
}

} // extern "C"
