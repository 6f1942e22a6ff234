// Subtitles: the clip record, the per-frame state, the text lookup, the line breaking and the
// display-list commands of one subtitle.
//
// Sections: 1. setting and text; 2. clips and the state; 3. line breaking; 4. drawing.

#include "port/language/Subtitles.h"

#include "game/audio/AudioFrame.h"
#include "game/core/DisplayBuffers.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/language/Announcer.h"
#include "port/language/PortFont.h"
#include "port/language/PortText.h"
#include "port/language/Translation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Shows the announcer's spoken lines as subtitles, drawn over a box whose height follows the
// number of rows. Subtitles_OnTextLine records the latest clip and raises a counter;
// Subtitles_Draw, through Subtitles_Update, compares that counter with its own copy to start a
// line and then ages it. An active line's text is looked up in the port's table, broken into rows
// of byte offsets, and written glyph by glyph to the display list. The clip, the state and the
// test settings share one global record, which Subtitles_Draw changes on each call, even when it
// draws nothing.
constexpr int32_t kGlyphHeight = 24;
constexpr int32_t kRowPitch = 26;
constexpr int32_t kMaxRows = 6;
constexpr int32_t kWrapWidth = 360;
constexpr int32_t kTextLeft = 76;
constexpr int32_t kMaxCodePoints = 512;

struct ClipRecord {
    uint32_t lastId = 0;
    // Counts clips, so that the same line spoken twice in a row still starts a new subtitle, which
    // comparing ids would miss.
    uint32_t counter = 0;
};

struct SubtitleGlobals {
    ClipRecord clip;
    Port::SubtitleState state;
    bool testRead = false;
    int32_t testLine = -1;
    // Stands in for Sound_GetNoteRemaining when set; null selects the real one.
    int32_t (*noteRemaining)(int32_t, int32_t, int32_t) = nullptr;
};

SubtitleGlobals& G() {
    static SubtitleGlobals globals;
    return globals;
}

bool TestLineSet() {
    const char* value = std::getenv("PORT_SUBTITLE_TEST");
    return value != nullptr && value[0] != '\0';
}

} // namespace

// ---- 1. Setting and text ----

extern "C" bool Subtitles_IsEnabled(void) {
    // The test variable only changes the default: a stored setting of 0 still keeps subtitles off.
    return CVarGetInteger("gPort.Subtitles", TestLineSet() ? 1 : 0) != 0;
}

extern "C" void Subtitles_SetEnabled(bool on) {
    CVarSetInteger("gPort.Subtitles", on ? 1 : 0);
    CVarSave();
}

extern "C" const char* Subtitles_GetText(int32_t line) {
    if (!Subtitles_IsEnabled()) {
        return nullptr;
    }
    const std::string language = Lang_GetTextLanguage();
    const char* announcer = Lang_GetAnnouncer();
    char id[48];
    // The id's low 16 bits name the clip, as four hex digits in the table's ids: 0x2041 looks up
    // SUBTITLE_ANNOUNCER_2041.
    const unsigned clip = static_cast<unsigned>(line) & 0xFFFFu;
    if (announcer == nullptr || std::string(announcer) == "en") {
        std::snprintf(id, sizeof id, "SUBTITLE_ANNOUNCER_%04X", clip);
        return PortText_Find(id, language.c_str());
    }
    // Another announcer's own text comes first, under an id with the upper-case code in it; the id
    // without a code is the fallback when the table has none.
    std::string code = announcer;
    for (char& c : code) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::snprintf(id, sizeof id, "SUBTITLE_ANNOUNCER_%s_%04X", code.c_str(), clip);
    if (const char* text = PortText_Find(id, language.c_str())) {
        return text;
    }
    std::snprintf(id, sizeof id, "SUBTITLE_ANNOUNCER_%04X", clip);
    return PortText_Find(id, language.c_str());
}

// ---- 2. Clips and the state ----

extern "C" void Subtitles_OnTextLine(uint32_t id) {
    // Accepts only ids whose bits 13 to 15 hold 1, which is 0x2000 to 0x3FFF in the low 16 bits:
    // 0x2041 passes, 0x4041 is ignored.
    if ((id >> 13 & 7u) != 1u) {
        return;
    }
    ClipRecord& clip = G().clip;
    clip.lastId = id;
    clip.counter += 1;
    if (std::getenv("PORT_TRACE_SUBTITLES") != nullptr) {
        const char* text = Subtitles_GetText(static_cast<int32_t>(id));
        std::fprintf(stderr, "[subtitles] line %04X: %s\n", id, text != nullptr ? text : "(none)");
    }
}

namespace Port {

bool Subtitles_Update(SubtitleState& state, uint32_t counter, int32_t line, bool voicePlaying) {
    state.changed = 0;
    // Any difference starts the newest line, so of several clips recorded between two updates only
    // the last is shown. It also cuts short a line still on screen.
    if (counter != state.counter) {
        state.counter = counter;
        state.line = line;
        state.timer = 45;
        state.active = 1;
        state.changed = 1;
        return true;
    }
    if (state.active == 0) {
        return false;
    }
    // The countdown stands still while the voice plays. From 45, the first 44 silent updates still
    // return true and the 45th ends the line.
    if (voicePlaying) {
        return true;
    }
    state.timer = static_cast<int16_t>(state.timer - 1);
    if (state.timer > 0) {
        return true;
    }
    state.active = 0;
    return false;
}

void Subtitles_ForceLine(SubtitleState& state, int32_t line) {
    // Meant to run after Subtitles_Update, as in Subtitles_Draw: refilling the timer on each call
    // keeps the line from running out, and changed is set only when the line was not already
    // showing.
    state.changed = (state.active == 0 || state.line != line) ? 1 : 0;
    state.line = line;
    state.active = 1;
    state.timer = 45;
}

bool Subtitles_IsIdeograph(uint32_t codePoint) {
    // Takes in everything from U+2E80 up, kana and full-width signs included, as text that may
    // break between characters. Hangul syllables are left out, so Korean breaks at its spaces.
    return codePoint >= 0x2E80 && !(codePoint >= 0xAC00 && codePoint <= 0xD7A3);
}

bool Subtitles_NoLineStart(uint32_t codePoint) {
    // Closing punctuation, the long vowel mark and small kana, which should stay with the
    // character before them.
    static constexpr uint32_t kNoStart[] = {
        '!',    '?',    '.',    ',',    0x3001, 0x3002, 0xFF01, 0xFF1F, 0xFF0C, 0xFF0E, 0x2026, 0x300D,
        0x300F, 0xFF09, 0x30FC, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087,
        0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7,
    };
    for (const uint32_t c : kNoStart) {
        if (c == codePoint) {
            return true;
        }
    }
    return false;
}

void SetSubtitleVoiceForTests(int32_t (*noteRemaining)(int32_t, int32_t, int32_t)) {
    G().noteRemaining = noteRemaining;
}

void ResetSubtitlesForTests() {
    // The voice function survives the reset, so a test may set it once and reset between cases.
    const auto voice = G().noteRemaining;
    G() = SubtitleGlobals{};
    G().noteRemaining = voice;
}

} // namespace Port

// ---- 3. Line breaking ----

extern "C" int32_t Subtitles_WrapUtf8(const char* text, int32_t maxWidth, SubtitleMeasure measure, void* user,
                                      SubtitleLine* rows, int32_t maxRows) {
    if (text == nullptr || rows == nullptr || maxRows <= 0) {
        return 0;
    }
    uint32_t cps[kMaxCodePoints];
    // One entry more than the code points, so that a row ending at the end of the text also has an
    // end offset.
    int32_t offsets[kMaxCodePoints + 1];
    int32_t n = 0;
    const char* cursor = text;
    // Text past 512 code points is dropped.
    while (n < kMaxCodePoints && *cursor != '\0') {
        offsets[n] = static_cast<int32_t>(cursor - text);
        cps[n] = Utf8_NextCodePoint(&cursor);
        ++n;
    }
    offsets[n] = static_cast<int32_t>(cursor - text);

    const auto width = [&](int32_t at) {
        // Without a measure function each code point counts as 1, so maxWidth is then a number of
        // characters.
        return measure != nullptr ? measure(cps[at], offsets[at], user) : 1;
    };
    int32_t count = 0;
    int32_t at = 0;
    while (count < maxRows) {
        while (at < n && cps[at] == ' ') {
            ++at;
        }
        if (at >= n) {
            break;
        }
        const int32_t start = at;
        int32_t end = n;
        int32_t next = n;
        int32_t breakAt = -1;
        int32_t breakNext = -1;
        int32_t used = 0;
        for (int32_t j = start; j < n; ++j) {
            const uint32_t c = cps[j];
            // A backslash followed by n in the text breaks the row just like a real newline. Both
            // are tested before measuring, so they take no width.
            if (c == '\\' && j + 1 < n && cps[j + 1] == 'n') {
                end = j;
                next = j + 2;
                break;
            }
            if (c == '\n') {
                end = j;
                next = j + 1;
                break;
            }
            if (c == ' ') {
                // The break is noted before the width test, so a space that itself overflows ends
                // the row. With width 5 and no measure, "ab cde f" overflows at e and goes back to
                // the space, giving "ab" and "cde f".
                breakAt = j;
                breakNext = j + 1;
            } else if (j > start && cps[j - 1] != ' ' &&
                       (Port::Subtitles_IsIdeograph(c) || Port::Subtitles_IsIdeograph(cps[j - 1])) &&
                       !Port::Subtitles_NoLineStart(c)) {
                breakAt = j;
                breakNext = j;
            }
            const int32_t w = width(j);
            // The first character is accepted even when wider than maxWidth, so each row takes at
            // least one and the loop moves on.
            if (j > start && used + w > maxWidth) {
                if (breakAt > start) {
                    end = breakAt;
                    next = breakNext;
                } else {
                    // With no break noted, a long word is cut right before the character that
                    // overflows.
                    end = j;
                    next = j;
                }
                break;
            }
            used += w;
        }
        while (end > start && cps[end - 1] == ' ') {
            --end;
        }
        // Byte offsets into text, the end exclusive. Two newlines in a row give a row with start
        // equal to end, which still counts towards maxRows.
        rows[count].start = offsets[start];
        rows[count].end = offsets[end];
        ++count;
        at = next;
    }
    return count;
}

// ---- 4. Drawing ----

namespace {

// Bounded like every other writer of the frame's list: a full list takes no more subtitle.
void Emit(DisplayCommand**& cursor, uint64_t w0, uint64_t w1) {
    Gfx_Put(cursor, w0, w1);
}

int32_t Advance(uint32_t codePoint, int32_t /*byteOffset*/, void* /*user*/) {
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t advance = 0;
    // Uses the same fallbacks as the drawing loop, '?' and then half the glyph height, so that the
    // measured rows match the drawn ones.
    if (PortFont_GetGlyph(codePoint, kGlyphHeight, &pitch, &width, &advance) != nullptr ||
        PortFont_GetGlyph('?', kGlyphHeight, &pitch, &width, &advance) != nullptr) {
        return advance;
    }
    return kGlyphHeight / 2;
}

} // namespace

extern "C" void Subtitles_Draw(DisplayCommand** cursor, int32_t highResolution) {
    SubtitleGlobals& g = G();
    if (!g.testRead) {
        g.testRead = true;
        if (TestLineSet()) {
            // Read as hexadecimal, once; the value stays until ResetSubtitlesForTests.
            g.testLine = static_cast<int32_t>(std::strtol(std::getenv("PORT_SUBTITLE_TEST"), nullptr, 16));
        }
    }
    const auto voice = g.noteRemaining != nullptr ? g.noteRemaining : Sound_GetNoteRemaining;
    // Comes before the early returns, so a line keeps ageing while subtitles are off or there is
    // no list to draw into.
    Port::Subtitles_Update(g.state, g.clip.counter, static_cast<int32_t>(g.clip.lastId), voice(4, 1, 0) != 0);
    if (g.testLine >= 0) {
        Port::Subtitles_ForceLine(g.state, g.testLine);
    }
    if (g.state.active == 0 || cursor == nullptr || *cursor == nullptr) {
        return;
    }
    const char* text = Subtitles_GetText(g.state.line);
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    SubtitleLine rows[kMaxRows];
    const int32_t n = Subtitles_WrapUtf8(text, kWrapWidth, Advance, nullptr, rows, kMaxRows);
    if (n <= 0) {
        return;
    }
    const bool high = highResolution != 0;
    // The box grows upwards from 320 by 26 per row, and the first row starts 6 below its top: two
    // rows give a top of 268 and text at 274 and 300.
    const uint32_t boxTop = static_cast<uint32_t>(320 - 26 * n);
    Emit(cursor, 0xE7000000, 0);
    Emit(cursor, 0xE3000A01, 0);
    Emit(cursor, 0xE3000C00, 0);
    Emit(cursor, 0xE3001001, 0);
    Emit(cursor, 0xE3001201, 0);
    Emit(cursor, 0xE200001C, 0x00504240);
    Emit(cursor, 0xFCFFFFFF, 0xFFFDF6FB);
    Emit(cursor, 0xFA000000, 0x000000A0);
    if (high) {
        Emit(cursor, 0xF6700540, 0x00100000 + (boxTop & 0x3FF) * 4);
    } else {
        // Low resolution halves the position before the same factor of 4: a top of 268 adds 536
        // here and 1072 in high resolution.
        Emit(cursor, 0xF63802A0, 0x00080000 + ((boxTop / 2) & 0x3FF) * 4);
    }
    Emit(cursor, 0xE7000000, 0);
    Emit(cursor, 0xFC119623, 0xFF2FFFFF);
    Emit(cursor, 0xFA000000, 0xFFFFFFFF);
    Emit(cursor, 0xD7000002, 0xFFFFFFFF);

    const uint32_t scale = high ? 4 : 2;
    const uint32_t h = kGlyphHeight;
    for (int32_t r = 0; r < n; ++r) {
        // An empty row draws nothing but keeps its height, since y comes from the row's index.
        if (rows[r].end <= rows[r].start) {
            continue;
        }
        const uint32_t y = static_cast<uint32_t>(326 - kRowPitch * n + kRowPitch * r);
        int32_t x = kTextLeft;
        const char* p = text + rows[r].start;
        const char* end = text + rows[r].end;
        while (p < end && *p != '\0') {
            const uint32_t codePoint = Utf8_NextCodePoint(&p);
            int32_t pitch = 0;
            int32_t width = 0;
            int32_t advance = 0;
            const uint8_t* pixels = PortFont_GetGlyph(codePoint, kGlyphHeight, &pitch, &width, &advance);
            if (pixels == nullptr) {
                pixels = PortFont_GetGlyph('?', kGlyphHeight, &pitch, &width, &advance);
            }
            if (pixels == nullptr) {
                x += kGlyphHeight / 2;
                continue;
            }
            // Spaces and glyphs without width emit no commands but still move x by their advance.
            if (codePoint != ' ' && width != 0) {
                const uint32_t pu = static_cast<uint32_t>(pitch);
                const uint32_t w = static_cast<uint32_t>(width);
                const uint32_t ux = static_cast<uint32_t>(x);
                // Half of pitch times height, rounded up: a pitch of 16 gives 192. With d = 2, the
                // last term below is 2048 / d, also rounded up, which is 1024.
                const uint32_t t = (pu * h + 1) / 2;
                const uint32_t d = pu < 8 ? 1 : pu / 8;
                // The list takes the address, not the pixels, so the glyph must stay in memory
                // until the list has been processed.
                Emit(cursor, 0xFD700000, reinterpret_cast<uintptr_t>(pixels));
                Emit(cursor, 0xF5700000, 0x07000000);
                Emit(cursor, 0xE6000000, 0);
                Emit(cursor, 0xF3000000, 0x07000000 + (std::min<uint32_t>(t, 4096) - 1) * 4096 + (2047 + d) / d);
                Emit(cursor, 0xE7000000, 0);
                Emit(cursor, 0xF5680000 + ((pu + 7) / 8) * 512, 0x00080200);
                Emit(cursor, 0xF2000000, (pu - 1) * 16384 + (h - 1) * 4);
                // Right and bottom edges go in the first word, left and top in the second. Each y
                // is even, so scaling by 2 or 4 gives a multiple of 4 and the masks lose nothing
                // from it.
                Emit(cursor, 0xE4000000 + ((((ux + w) * scale) * 4096) & 0xFFE000) + (((y + h) * scale) & 0xFFE),
                     (((ux * scale) * 4096) & 0xFFE000) + ((y * scale) & 0xFFC));
                Emit(cursor, 0xE1000000, 0);
                // The low-resolution rectangle has half the size, so its step through the glyph is
                // twice as large.
                Emit(cursor, 0xF1000000, high ? 0x04000400 : 0x08000800);
            }
            x += advance;
        }
    }
    Emit(cursor, 0xE7000000, 0);
}
