// The book library: the states of species and lettered forms, the hand-off of a view's rotation,
// the type icons and the animated type background behind the models.

#include "game/fragments/book_library/BookLibrary.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/Video.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using Game::Put;

constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSetTileSize = 0xF2000000u;
constexpr std::int32_t kTypeIcons = 332;
constexpr std::int32_t kBackgroundGroup = 2;
// Start of the second texture in tile memory, so the first texture has to fit below it.
constexpr std::int32_t kSecondTexture = 256;
// TypesOf puts this value in both type slots. Equal types make BookLib_SetBackgroundTypes choose
// the static phase, so such a species never fades between two backgrounds.
constexpr std::uint8_t kOnlySeenType = 19;
// Tile sizes span 32 texels of the texture, in quarter texels.
constexpr std::int32_t kTileSpan = 124;

// Indexed by type code. Codes 6 and 10 to 19 share icon 3, which BookLib_DrawTypeIcon also uses
// for codes outside the table.
constexpr std::uint8_t kTypeIconIndex[28] = {12, 5, 7, 13, 10, 15, 3, 0, 8, 16, 3, 3, 3, 3,
                                             3,  3, 3, 3, 3,  3,  6, 17, 9, 2, 14, 11, 1, 4};

// Clamps as well as rounds, because repeated float steps can end slightly outside the byte range.
// Without the clamp, -1 would wrap to 255 and flash at full brightness.
std::uint8_t RoundByte(float v) {
    const long r = std::lround(v);
    return static_cast<std::uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}

// keys[i] belongs to records[i], and the first match wins. An unknown type gets the last record,
// so callers always have a valid record. The reference points into gBookLibData, which is why it
// can be kept in gBookBackground.record.
const BookTypeBackground& RecordOf(std::uint8_t type) {
    for (std::int32_t i = 0; i < BOOK_BACKGROUND_KEYS; ++i) {
        if (gBookLibData.keys[i] == type) {
            return gBookLibData.records[i];
        }
    }
    return gBookLibData.records[BOOK_BACKGROUND_RECORDS - 1];
}

// The floats hold the exact fade state and the bytes are what gets drawn. Alpha is left out
// because it does not fade; BookLib_SetBackgroundTypes copies it from the record.
void ColorBytes(BookBackground& b) {
    for (std::int32_t i = 0; i < 3; ++i) {
        b.prim[i] = RoundByte(b.primF[i]);
        b.env[i] = RoundByte(b.envF[i]);
    }
}

void StepColors(BookBackground& b, float times) {
    for (std::int32_t i = 0; i < 3; ++i) {
        b.primF[i] += b.primStep[i] * times;
        b.envF[i] += b.envStep[i] * times;
    }
}

// Enters a phase from its beginning with the types already stored, which also sets the frame
// counter back to zero.
void Start(std::int32_t phase) {
    BookLib_SetBackgroundTypes(gBookBackground.typeA, gBookBackground.typeB, phase, 0);
}

// Species ids of the lettered forms past 251 count as 201.
std::int32_t Species(std::int32_t id) {
    return id >= BOOK_FORM_IDS_FROM ? BOOK_FORM_SPECIES : id;
}

void TypesOf(std::int32_t species, std::uint8_t* a, std::uint8_t* b) {
    const std::int32_t s = Species(species);
    if (BookLib_GetSpeciesState(s) == 1) {
        *a = *b = kOnlySeenType;
        return;
    }
    *a = Species_GetType1(s);
    *b = Species_GetType2(s);
}

void LoadTile(const ImageRecord* image, std::int32_t tmem, std::int32_t tile, std::uint8_t shiftS,
              std::uint8_t shiftT, std::int8_t offsetS, std::int8_t offsetT) {
    // A rejected image skips the tile size too, so the tile keeps its earlier state.
    if (image == nullptr || image->bitSize > TEX_SIZ_32BIT) {
        return;
    }
    Gfx_LoadTextureTile(Image_GetPixels(image), tmem, tile, image->format, image->bitSize, image->width,
                        image->height, 0, 0, TEX_WRAP, TEX_WRAP, 5, 5, shiftS, shiftT);
    // Sign extension followed by the 12-bit mask keeps a negative offset inside its field. An
    // offset of -4 becomes 0xFFC, and its far edge 0xFFC + 124 = 0x1078 is masked to 0x078 instead
    // of carrying into the neighbouring bits.
    const auto s = static_cast<std::uint32_t>(offsetS) & 0xFFFu;
    const auto t = static_cast<std::uint32_t>(offsetT) & 0xFFFu;
    Put(kSetTileSize | s << 12 | t, static_cast<std::uint64_t>(tile) << 24 | ((s + kTileSpan) & 0xFFFu) << 12 |
                                        ((t + kTileSpan) & 0xFFFu));
}

} // namespace

BookLibData gBookLibData;
// While this is zero the background is still drawn, but its scrolling and its phase stand still.
int32_t gBookBackgroundAnimating;
BookBackground gBookBackground;
// Two texture pairs: entries 0 and 1 serve records whose texturePair is zero, entries 2 and 3 the
// others.
const ImageRecord* gBookBackgroundImages[4];
BookRecord* gBookRecord;
uint8_t gBookListCount;
uint16_t** gBookList;
LabList* gBookListInUse;
uint8_t gBookSearchIndex[2];

extern "C" {

// Gives a letter number counted from 1. The base species is letter 1, and a form id such as 254
// gives 258 & 0xFF = 2. Ordinary species ids are not rejected, so the caller must know that it
// holds a form id.
int32_t BookLib_FormLetter(int32_t id) {
    return id == BOOK_FORM_SPECIES ? 1 : (id + 4) & 0xFF;
}

int32_t BookLib_GetSpeciesState(int32_t id) {
    const BookRecord* r = gBookRecord;
    if (r == nullptr) {
        return 0;
    }
    // In the form lists the id selects a letter, in the other lists a species. Both tables are
    // indexed from id 1, and anything out of range reads as state 0.
    if (r->listKind >= BOOK_LIST_FORMS_SEEN) {
        const std::int32_t letter = BookLib_FormLetter(id);
        return letter >= 1 && letter <= BOOK_FORMS ? r->formStates[letter - 1] : 0;
    }
    const std::int32_t s = Species(id);
    return s >= 1 && s <= BOOK_SPECIES ? r->speciesStates[s - 1] : 0;
}

// Needs gBookRecord to be set. A view without an object still saves its speed and delay, while the
// angles and animation time in the record keep their previous values.
uint16_t BookLib_SaveView(const ModelView* view) {
    BookRecord& r = *gBookRecord;
    if (const SceneObject* root = view->object) {
        r.savedAnimTime = root->animTime;
        r.savedPitch = root->rotation.x;
        r.savedYaw = root->rotation.y;
        r.savedRoll = root->rotation.z;
    }
    r.savedSpeed = view->spinSpeed;
    r.savedIdle = static_cast<std::uint16_t>(view->spinDelay);
    return r.savedIdle;
}

// Counterpart of BookLib_SaveView, to be called after it, since the record's values are applied
// unchecked. The cast back to a signed delay undoes the unsigned storage, so a saved 65535 returns
// as -1.
void BookLib_RestoreView(ModelView* view) {
    const BookRecord& r = *gBookRecord;
    if (SceneObject* root = view->object) {
        root->animTime = r.savedAnimTime;
        root->rotation = {r.savedPitch, r.savedYaw, r.savedRoll};
    }
    view->spinSpeed = r.savedSpeed;
    view->spinDelay = static_cast<std::int16_t>(r.savedIdle);
}

void BookLib_DrawTypeIcon(int32_t x, int32_t y, int32_t typeCode) {
    const std::int32_t index = typeCode >= 0 && typeCode < 28 ? kTypeIconIndex[typeCode] : 3;
    Image_Draw(x, y, Image_Get(kTypeIcons, index), 0, 0);
}

// Has to run before BookLib_SetBackgroundTypes, which copies these image pointers and divides by
// fadeFrames.
void BookLib_LoadBackground(void) {
    Image_LoadGroup(kBackgroundGroup);
    const std::int32_t entries[4] = {0, 1, 5, 6};
    for (std::int32_t i = 0; i < 4; ++i) {
        gBookBackgroundImages[i] = Image_Get(kBackgroundGroup, entries[i]);
    }
    const std::int32_t fps = Video_GetFramesPerSecond();
    // Two seconds of hold and a quarter second of fade: 120 and 15 frames at 60 fps, 100 and 12 at
    // 50. Both counts are stored in a byte.
    gBookBackground.holdFrames = static_cast<std::uint8_t>(fps * 2);
    gBookBackground.fadeFrames = static_cast<std::uint8_t>(fps / 4);
}

// Sets up a phase completely: record, textures, colours and fade steps. A nonzero framesDone
// re-enters a phase partway through.
void BookLib_SetBackgroundTypes(uint8_t typeA, uint8_t typeB, int32_t phase, uint8_t framesDone) {
    BookBackground& b = gBookBackground;
    b.frames = framesDone;
    // Scrolling restarts only where a background newly appears. Holds and fade-outs keep the
    // offsets, otherwise the pattern would jump in the middle of its display.
    if (phase == BOOK_PHASE_START || phase == BOOK_PHASE_STATIC || phase == BOOK_PHASE_FADE_B_IN ||
        phase == BOOK_PHASE_FADE_A_IN) {
        std::memset(b.offsets, 0, sizeof b.offsets);
    }
    const bool second = phase == BOOK_PHASE_FADE_B_IN || phase == BOOK_PHASE_HOLD_B || phase == BOOK_PHASE_FADE_B_OUT;
    if (phase == BOOK_PHASE_START) {
        phase = BOOK_PHASE_HOLD_A;
    }
    const BookTypeBackground& r = RecordOf(second ? typeB : typeA);
    b.record = &r;
    const std::uint32_t pair = r.texturePair != 0 ? 2 : 0;
    b.textures[0] = gBookBackgroundImages[pair];
    b.textures[1] = gBookBackgroundImages[pair + 1];
    const bool fadingIn = phase == BOOK_PHASE_FADE_B_IN || phase == BOOK_PHASE_FADE_A_IN;
    // A fade-in starts from black and climbs; the other phases start at the record's full colour.
    for (std::int32_t i = 0; i < 3; ++i) {
        b.primF[i] = fadingIn ? 0.0f : r.prim[i];
        b.envF[i] = fadingIn ? 0.0f : r.env[i];
    }
    b.prim[3] = r.prim[3];
    b.env[3] = r.env[3];
    ColorBytes(b);
    b.phase = phase;
    // A static background needs no steps and leaves the stored types as they were, since
    // BookLib_DrawBackground returns before its phase switch.
    if (phase == BOOK_PHASE_STATIC) {
        return;
    }
    b.typeA = typeA;
    b.typeB = typeB;
    if (typeA == typeB) {
        b.phase = BOOK_PHASE_STATIC;
        return;
    }
    // The fallback to 1 avoids a division by zero when fadeFrames has not been set.
    const float fade = b.fadeFrames != 0 ? static_cast<float>(b.fadeFrames) : 1.0f;
    for (std::int32_t i = 0; i < 3; ++i) {
        b.primStep[i] = r.prim[i] / fade;
        b.envStep[i] = r.env[i] / fade;
    }
    // Replays the steps already taken. With a colour of 150 and 15 fade frames the step is 10, so
    // a fade-out resumed at frame 5 continues from 100. Holds have nothing to replay.
    if (framesDone != 0) {
        if (phase == BOOK_PHASE_FADE_A_OUT || phase == BOOK_PHASE_FADE_B_OUT) {
            StepColors(b, -static_cast<float>(framesDone));
        } else if (fadingIn) {
            StepColors(b, static_cast<float>(framesDone));
        }
        ColorBytes(b);
    }
}

void BookLib_SetSpeciesBackground(int32_t species, int32_t phase) {
    std::uint8_t a = 0, b = 0;
    TypesOf(species, &a, &b);
    BookLib_SetBackgroundTypes(a, b, phase, 0);
}

// Keeps the current phase and frame count, so the animation carries on where it stood instead of
// starting again with the first type.
void BookLib_ResumeSpeciesBackground(int32_t species) {
    std::uint8_t a = 0, b = 0;
    TypesOf(species, &a, &b);
    BookLib_SetBackgroundTypes(a, b, gBookBackground.phase, gBookBackground.frames);
}

// Emits the current state first and advances it afterwards, so a colour step shows on the next
// draw. Time is counted in calls: each animated call is one frame of the cycle.
void BookLib_DrawBackground(int32_t secondMode) {
    BookBackground& b = gBookBackground;
    const BookTypeBackground& r = b.record != nullptr ? *b.record : gBookLibData.records[BOOK_BACKGROUND_RECORDS - 1];
    Gfx_CallList(gBookLibData.setupList);
    Put(Game::kRenderMode, secondMode != 0 ? 0x0C184340u : 0x0F0A4000u);
    // For other combinerKind values the combiner stays as the setup list left it.
    if (r.combinerKind == 1) {
        Put(0xFC776660u, 0x45FD7F78u);
    } else if (r.combinerKind == 0) {
        Put(0xFC176660u, 0x25FD7F78u);
    }
    Put(kSetPrimColor | r.lodFraction, Game::Rgba(b.prim[0], b.prim[1], b.prim[2], b.prim[3]));
    Put(kSetEnvColor, Game::Rgba(b.env[0], b.env[1], b.env[2], b.env[3]));
    const bool animating = gBookBackgroundAnimating != 0;
    if (animating) {
        for (std::int32_t i = 0; i < 4; ++i) {
            // The signed byte may wrap: 126 + 4 becomes -126, a jump of 256 quarter texels or 64
            // texels. That is two whole repeats of the 32-texel pattern, so no seam shows.
            b.offsets[i] = static_cast<std::int8_t>(b.offsets[i] + r.scroll[i]);
        }
        // Clears just the top bit of each marked byte and keeps the lower seven, for example 0x85
        // to 0x05.
        for (std::uint8_t* mark : gBookLibData.marks) {
            if (mark != nullptr) {
                *mark &= 0x7F;
            }
        }
    }
    LoadTile(b.textures[0], 0, 0, r.shifts[0], r.shifts[1], b.offsets[0], b.offsets[1]);
    LoadTile(b.textures[1], kSecondTexture, 1, r.shifts[2], r.shifts[3], b.offsets[2], b.offsets[3]);
    // Static backgrounds have already scrolled above; only the phase changes are skipped for them.
    if (b.phase == BOOK_PHASE_STATIC || !animating) {
        return;
    }
    ++b.frames;
    // The cycle is hold A, fade A out, fade B in, hold B, fade B out, fade A in, and back to hold
    // A. At 60 fps that is 2 * (120 + 15 + 15) = 300 frames.
    switch (b.phase) {
    case BOOK_PHASE_HOLD_A:
    case BOOK_PHASE_HOLD_B:
        if (b.frames >= b.holdFrames) {
            Start(b.phase == BOOK_PHASE_HOLD_A ? BOOK_PHASE_FADE_A_OUT : BOOK_PHASE_FADE_B_OUT);
        }
        return;
    case BOOK_PHASE_FADE_A_OUT:
    case BOOK_PHASE_FADE_B_OUT:
        // With 15 fade frames, 14 steps are taken here. The 15th frame starts the next phase,
        // which sets its own colours exactly and so discards accumulated rounding error.
        if (b.frames < b.fadeFrames) {
            StepColors(b, -1.0f);
        } else {
            Start(b.phase == BOOK_PHASE_FADE_A_OUT ? BOOK_PHASE_FADE_B_IN : BOOK_PHASE_FADE_A_IN);
        }
        break;
    case BOOK_PHASE_FADE_B_IN:
    case BOOK_PHASE_FADE_A_IN:
        if (b.frames < b.fadeFrames) {
            StepColors(b, 1.0f);
        } else {
            Start(b.phase == BOOK_PHASE_FADE_B_IN ? BOOK_PHASE_HOLD_B : BOOK_PHASE_HOLD_A);
        }
        break;
    default:
        return;
    }
    // On reaching a hold, Start has already written the full colours as bytes.
    if (b.phase != BOOK_PHASE_HOLD_A && b.phase != BOOK_PHASE_HOLD_B) {
        ColorBytes(b);
    }
}

// The background state is loaded and advanced even when the view has no area; only the rectangle
// is left out.
void BookLib_DrawViewBackground(const ModelView* view, int32_t secondMode) {
    BookLib_DrawBackground(secondMode);
    const BookTypeBackground* r = gBookBackground.record;
    const std::int32_t w = view->width;
    const std::int32_t h = view->height;
    if (r == nullptr || w <= 0 || h <= 0) {
        return;
    }
    // Texture step per pixel, where 1024 is one texel. The record's repeats of 32 texels are
    // spread over the view: 2 repeats over 128 pixels give 2 * 32 * 1024 / 128 = 512, half a texel
    // per pixel.
    const auto dsdx = static_cast<std::int32_t>(std::lround(r->repeatX * 32.0f * 1024.0f / static_cast<float>(w)));
    const auto dtdy = static_cast<std::int32_t>(std::lround(r->repeatY * 32.0f * 1024.0f / static_cast<float>(h)));
    Gfx_DrawTexRect(0, 0, w, h, -16, -16, dsdx, dtdy, 0x100000u);
}

void BookLib_ViewBackgroundCallback(ModelView* view, int32_t /*zero*/, DisplayCommand** /*cursor*/) {
    BookLib_DrawViewBackground(view, 0);
}

// Clears the shared globals so that one test cannot affect the next. Pointers are dropped, and
// nothing they pointed to is freed.
void BookLib_ResetForTests(void) {
    gBookLibData = BookLibData{};
    gBookBackgroundAnimating = 0;
    gBookBackground = BookBackground{};
    std::memset(gBookBackgroundImages, 0, sizeof gBookBackgroundImages);
    gBookRecord = nullptr;
    gBookListCount = 0;
    gBookList = nullptr;
    gBookListInUse = nullptr;
    std::memset(gBookSearchIndex, 0, sizeof gBookSearchIndex);
}

} // extern "C"
