#pragma once

/* Subtitles of the announcer's voice clips: the sound driver reports each clip, the frame builder
 * draws the current one into the frame's display list with the port font, in the text language, for
 * as long as the voice plays and 44 frames after. Game threads only (one at a time), so nothing here
 * takes a lock. */

#include "port/runtime/DisplayListTranslation.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* gPort.Subtitles, read at every call; its default is on only while PORT_SUBTITLE_TEST is set. */
bool Subtitles_IsEnabled(void);
/* Writes gPort.Subtitles and saves the settings. */
void Subtitles_SetEnabled(bool on);
/* The subtitle of a voice clip in the text language, null when subtitles are off or the clip has
 * none (another announcer's clip falls back to the English announcer's row). */
const char* Subtitles_GetText(int32_t line);
/* Every announcer clip the sound driver starts; only ids 0x2000..0x3FFF count. */
void Subtitles_OnTextLine(uint32_t id);
/* Once per finished frame: appends the subtitle's commands at the cursor, which moves on; outside
 * the high-resolution frame every coordinate is halved and glyphs are drawn at half size. */
void Subtitles_Draw(DisplayCommand** cursor, int32_t highResolution);

/* One wrapped row: byte offsets into the text. */
typedef struct SubtitleLine {
    int32_t start;
    int32_t end;
} SubtitleLine;

/* The width of a code point at a byte offset of the text. */
typedef int32_t (*SubtitleMeasure)(uint32_t codePoint, int32_t byteOffset, void* user);

/* Wraps at most 512 code points into at most maxRows rows no wider than maxWidth (a word that is
 * wider is cut); the literal characters backslash and n and a LF end a row. Without a measure every
 * code point counts 1. The number of rows. */
int32_t Subtitles_WrapUtf8(const char* text, int32_t maxWidth, SubtitleMeasure measure, void* user, SubtitleLine* rows,
                           int32_t maxRows);

#ifdef __cplusplus
}

namespace Port {

struct SubtitleState {
    uint32_t counter = 0;
    int32_t line = 0;
    int16_t timer = 0;
    uint8_t active = 0;
    uint8_t changed = 0;
};

/* One drawn frame: whether the subtitle shows. */
bool Subtitles_Update(SubtitleState& state, uint32_t counter, int32_t line, bool voicePlaying);
/* Shows the line as if a clip had just started. */
void Subtitles_ForceLine(SubtitleState& state, int32_t line);
bool Subtitles_IsIdeograph(uint32_t codePoint);
bool Subtitles_NoLineStart(uint32_t codePoint);

/* The announcer's voice query (null: the sound driver's; tests only). */
void SetSubtitleVoiceForTests(int32_t (*noteRemaining)(int32_t player, int32_t channel, int32_t layer));
/* Forgets the state, the clip record and the test line (tests only). */
void ResetSubtitlesForTests();

} // namespace Port
#endif
