// The rosters written back to the players' cartridges behind the library's Cartlink save dialog,
// the series tally of the creatures that won, and the music fade-out of every mini-game's end.

#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include "game/audio/SoundFrontEnd.h"
#include "game/save/RecordStreams.h"

#include "port/runtime/Timers.h"

#include <cstdint>
#include <cstdio>

// Writes a player's roster to the cartridge, tallies series wins and decides whether the music
// fades. MgSession_StoreRoster is made to be called repeatedly: it writes the used entries through
// MgSession_StoreEntry, updates gMgSaveBox, and returns 0 while the save goes on and 1 once it is
// done, not needed or given up. The save box is shared by all players, so its port tells whose
// failure it holds.
CartlinkSaveBoxState gMgSaveBox;

namespace {

constexpr std::int32_t kPartyKind = 0x20;
constexpr std::int32_t kBoxKind = 0x21;
constexpr std::int32_t kSeriesMode = 2;
constexpr std::int32_t kSongKeptPlaying = 72;
constexpr std::int32_t kFadeFrames = 40;
// A creature's tally stays at 255 instead of going past it.
constexpr std::uint8_t kWinCap = 255;

// Tied leaders are all counted, so the result can be more than 1.
std::int32_t CountWinners(const MgSession& s) {
    std::int32_t n = 0;
    for (const MgScore& score : s.entries) {
        n += (score.flags & MG_FLAG_LEADER) != 0 ? 1 : 0;
    }
    return n;
}

} // namespace

extern "C" {

void MgSession_StoreEntry(int32_t port, const MgRosterEntry* entry) {
    const bool party = entry->box == MG_BOX_PARTY;
    RecordStream* stream =
        RecordStream_Open(party ? kPartyKind : kBoxKind, port, party ? 0 : entry->box, RECORD_STREAM_APPEND);
    if (stream == nullptr) {
        return;
    }
    // Slots count from 1 and records from 0: slot 1 is record 0. A slot of 0 would seek to -1, so
    // callers must skip it.
    RecordStream_Seek(stream, entry->slot - 1);
    RecordStream_Write(&entry->mon, 1, stream);
    RecordStream_Close(stream);
}

int32_t MgSession_StoreRoster(MgSession* session, int32_t player) {
    // The range is tested first because player indexes the array. A roster that is not from a
    // cartridge counts as done.
    if (player < 0 || player >= MG_PLAYERS || (session->players[player].flags & MG_PLAYER_FROM_CARTRIDGE) == 0) {
        return 1;
    }
    port_osGetTime();
    for (const MgRosterEntry& entry : session->players[player].roster) {
        if (entry.slot != 0) {
            MgSession_StoreEntry(player, &entry);
        }
    }
    // Each cartridge given up is told once, in the update that gives it up.
    const bool toldBefore = CartlinkSaveBox_HasFailed(&gMgSaveBox) != 0 && gMgSaveBox.port == player;
    if (CartlinkSaveBox_Update(&gMgSaveBox, player) != 0) {
        return 1;
    }
    // Neither finished nor failed: 0 asks the caller to come back, and the entries are written
    // again on that call.
    if (CartlinkSaveBox_HasFailed(&gMgSaveBox) == 0) {
        return 0;
    }
    if (!toldBefore) {
        std::fprintf(stderr, "[minigame] the cartridge in port %d could not be written\n", static_cast<int>(player));
    }
    return 1;
}

void MgSession_InitSaveBox(void) {
    CartlinkSaveBox_Init(&gMgSaveBox);
    CartlinkSaveBox_Close(&gMgSaveBox);
}

void MgSession_DrawSaveBox(void) {
    CartlinkSaveBox_Draw(&gMgSaveBox);
}

int32_t MgSession_GetSaveBoxMessage(void) {
    return gMgSaveBox.message;
}

void MgSession_TallySeriesWin(MgSession* session, int32_t game) {
    if (game < 0 || game >= MG_GAME_COUNT) {
        return;
    }
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        MgScore& score = session->entries[p];
        const MgRosterEntry* entry = session->creatureUsed[p][game];
        // Each tied leader gets a win; a player with no creature recorded for this game gets none.
        if ((score.flags & MG_FLAG_LEADER) == 0 || entry == nullptr) {
            continue;
        }
        for (std::int32_t k = 0; k < MG_ROSTER_ENTRIES; ++k) {
            // The place in gMgDefaultSpecies is also the place in winsByCreature. A species that
            // is not in the list adds nothing.
            if (gMgDefaultSpecies[k] == entry->mon.species) {
                if (score.winsByCreature[k] < kWinCap) {
                    ++score.winsByCreature[k];
                }
                break;
            }
        }
    }
}

void MgSound_FadeOutMusic(MgSession* session) {
    const std::int32_t song = Sound_GetCurrentSong();
    // In series mode the song is not considered: the music fades only with exactly one leader, so
    // a tie keeps it playing.
    const bool fade = session->seriesMode == kSeriesMode ? CountWinners(*session) == 1 : song != kSongKeptPlaying;
    if (fade) {
        Sound_StopMusic(kFadeFrames);
    }
}

} // extern "C"
