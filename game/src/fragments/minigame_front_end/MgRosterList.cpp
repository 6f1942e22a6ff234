// The developers' listing of the four players' rosters and the two small setters beside it.

#include "game/fragments/minigame_front_end/MgSelect.h"

#include "game/audio/SoundEffects.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/Pads.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include "../../core/FormatCheck.h"
#include "../minigame_library/MgDrawWords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Draws an overlay that lists each player's roster, with a short name and a friendship value per
// entry, over a darkened screen. A flag in the listing, flipped by the start button, decides
// whether it is drawn. The titles and formats are fixed-size arrays that need not end in a zero,
// so they are copied into ended buffers, and a format is checked before it is used as one.
char gMgRosterTitleA[28];
char gMgRosterTitleB[8];
char gMgRosterHeaderFormat[8];
char gMgRosterHeaderText[8];
char gMgRosterNameFormat[4];
char gMgRosterNoNumber[4];
char gMgRosterNumberFormat[4];

namespace {

constexpr std::uint16_t kStart = 0x1000;
constexpr std::int32_t kEffectConfirm = 52994;
constexpr std::int32_t kShortNameCharacters = 4;
constexpr std::uint8_t kColours[MG_PLAYERS][3] = {{130, 130, 255}, {130, 255, 130}, {255, 130, 130}, {255, 255, 130}};

// A text field of the data, ended.
template <std::size_t N>
struct Field {
    // Holds one byte more than the source field, so a field filled to its last byte still ends: 4
    // bytes of format become a 5-byte string.
    explicit Field(const char (&field)[N]) {
        std::memcpy(text, field, N);
        text[N] = '\0';
    }
    char text[N + 1];
};

void PrintNumber(std::int32_t x, std::int32_t y, const char* format, std::int32_t value) {
    // A format of the data is used only when it converts exactly the one value it is handed.
    if (Game::FormatTakes(format, "i")) {
        Text_Print(x, y, format, value);
    } else {
        // A format that fails the check is printed as plain text through a fixed format, so
        // percent signs in it are not acted on.
        Text_Print(x, y, "%s", format);
    }
}

void PrintText(std::int32_t x, std::int32_t y, const char* format, const char* value) {
    if (Game::FormatTakes(format, "s")) {
        Text_Print(x, y, format, value);
    } else {
        Text_Print(x, y, "%s", format);
    }
}

void Darken() {
    // The pipe sync lets earlier drawing finish before the render mode changes under it.
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kRenderMode, 0x00504240u);
    Game::Put(MgDraw::kSetCombine | 0xFFFFFFu, 0xFFFEFB7Du);
    Game::Put(MgDraw::kSetEnvColor, Game::Rgba(0, 0, 0, 200));
    Gfx_DrawTexRect(0, 0, 320, 240, 0, 0, 0, 0, 0);
}

} // namespace

extern "C" {

// Takes up to four characters, not bytes, so out needs room for 9: four of two bytes and the end.
// With length 3 and the bytes 'A', 'B', 0x82, the last character would run past the field and the
// result is "AB".
void MgSelect_ShortName(char* out, const uint8_t* nickname, int32_t length) {
    std::int32_t i = 0, o = 0;
    for (std::int32_t shown = 0; shown < kShortNameCharacters && i < length && nickname[i] != 0; ++shown) {
        // A byte of 0x80 or more starts a two-byte character; one cut off by the field ends the name.
        const std::int32_t size = nickname[i] >= 0x80 ? 2 : 1;
        if (i + size > length || (size == 2 && nickname[i + 1] == 0)) {
            break;
        }
        std::memcpy(out + o, nickname + i, static_cast<std::size_t>(size));
        i += size;
        o += size;
    }
    out[o] = '\0';
}

void MgSelect_DrawRosterList(const MgRosterListing* listing) {
    // MgSelect_DrawRosterList accepts a null or hidden listing; the two setters below need a valid
    // one.
    if (listing == nullptr || (listing->flags & MG_ROSTER_LISTING_SHOWN) == 0 || listing->session == nullptr) {
        return;
    }
    const MgSession& session = *listing->session;
    Darken();
    Text_Begin();
    Text_SetFont(1, 0);
    Text_SetColor(255, 255, 255, 255);
    Text_Print(20, 10, "%s", Field(gMgRosterTitleA).text);
    Text_Print(20, 20, "%s", Field(gMgRosterTitleB).text);
    const Field headerFormat(gMgRosterHeaderFormat);
    const Field header(gMgRosterHeaderText);
    const Field nameFormat(gMgRosterNameFormat);
    const Field noNumber(gMgRosterNoNumber);
    const Field numberFormat(gMgRosterNumberFormat);
    for (std::int32_t c = 0; c < MG_PLAYERS; ++c) {
        const MgPlayer& player = session.players[c];
        Text_SetColor(kColours[c][0], kColours[c][1], kColours[c][2], 255);
        // The save counter is shown only if the slot has its flag and the player came from a
        // cartridge; otherwise the column gets the fixed header text.
        if (Cartlink_GetSlotFlag14(c) != 0 && (player.flags & MG_PLAYER_FROM_CARTRIDGE) != 0) {
            PrintNumber(50 * c + 60, 20, headerFormat.text, Cartlink_GetSaveCounter(c));
        } else {
            Text_Print(50 * c + 60, 20, "%s", header.text);
        }
        for (std::int32_t k = 0; k < MG_ROSTER_ENTRIES; ++k) {
            const MgRosterEntry& entry = player.roster[k];
            const std::int32_t y = 30 + 10 * k;
            // The dashes stay for an empty entry. A filled one with an empty nickname overwrites
            // them with an empty string.
            char name[2 * kShortNameCharacters + 1] = "  - ";
            if (entry.slot != 0) {
                MgSelect_ShortName(name, entry.mon.nickname, sizeof entry.mon.nickname);
            }
            // Columns are 70 apart and rows 10: player 1's third entry has its name at (90, 50)
            // and its number at (137, 50).
            PrintText(70 * c + 20, y, nameFormat.text, name);
            if (entry.slot != 0) {
                PrintNumber(70 * c + 67, y, numberFormat.text, entry.mon.friendship);
            } else {
                Text_Print(70 * c + 67, y, "%s", noNumber.text);
            }
        }
    }
    Text_End();
}

void MgSelect_ToggleOnStart(MgRosterListing* listing) {
    if ((PadStatePtrs[2]->pressed & kStart) != 0) {
        // The exclusive or flips the one flag, so a second press hides the list again and the
        // other flags keep their values.
        listing->flags ^= MG_ROSTER_LISTING_SHOWN;
        Sound_PlayEffect(kEffectConfirm);
    }
}

void MgSelect_SetValueClearMark(MgRosterListing* listing, int32_t value) {
    listing->value = value;
    listing->flags = static_cast<std::uint8_t>(listing->flags & ~MG_ROSTER_LISTING_MARK);
}

} // extern "C"
