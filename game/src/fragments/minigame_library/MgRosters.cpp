// The session's rosters: the default creatures, the searches of a cartridge's party and boxes, the
// loading of every player's roster, the creature each player uses per mini-game, and the Cartlink
// polling that drops players whose cartridge went away.

#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The creature bytes the rosters read.
static_assert(offsetof(MonRecord, friendship) == 28 && offsetof(MonRecord, flags) == 30 &&
              offsetof(MonRecord, nickname) == 52);

// Fills each player's roster with creatures from a cartridge, or with defaults, and picks from it
// the creature that player uses in each mini-game. Resetting the rosters prepares the flags and
// the default roster, loading them reads the cartridges, and the assignment that ends the loading
// stores pointers into the rosters. A later loss of a cartridge overwrites the entries in place,
// so those pointers stay valid and show the default creatures. An entry's slot tells the two
// sources apart: 0 for a default, otherwise the position counted from 1. The species at a roster
// position is fixed by the default table, whichever source fills it.
uint8_t gMgDefaultSpecies[MG_ROSTER_ENTRIES];
// Roster positions per game, in order of candidate; a value outside the roster, such as a negative
// one, means no candidate.
int8_t gMgCandidates[MG_GAME_COUNT][MG_CANDIDATES];
// Consulted just for creatures that are not from a cartridge; zero sends the choice back to
// candidate 0.
uint8_t gMgCandidateAllowed[MG_GAME_COUNT][MG_CANDIDATES];

namespace {

constexpr std::int32_t kPartyKind = 0x20;
constexpr std::int32_t kBoxKind = 0x21;
constexpr std::int32_t kTag = GAME_TAG('m', 'Q', 'X', 'm');
// The bytes before this offset in the trainer card are left alone when the name is terminated.
constexpr std::uint32_t kTrainerNameStart = 2;
// The second generation's boxes; the first generation has 12.
constexpr std::int32_t kMostBoxes = 14;

bool IsPlayer(std::int32_t player) {
    return player >= 0 && player < MG_PLAYERS;
}

// Texts that come from a handheld save or the game's data end inside their field.
void EndInside(std::uint8_t* field, std::size_t size) {
    // A text that already ends inside the field stays whole; otherwise its last byte is given up
    // for the terminator.
    if (std::memchr(field, 0, size) == nullptr) {
        field[size - 1] = 0;
    }
}

void ReadTrainerCard(MgPlayer& player, std::int32_t port) {
    Cartlink_GetTrainerCard(port, player.trainerCard);
    EndInside(player.trainerCard + kTrainerNameStart, sizeof player.trainerCard - kTrainerNameStart);
}

void ResetRoster(MgRosterEntry* roster) {
    for (std::int32_t k = 0; k < MG_ROSTER_ENTRIES; ++k) {
        MgSession_ResetEntry(&roster[k], k);
    }
}

// Puts a player back on default creatures. The cartridge-read mark is left as it was, so where it
// is set MgSession_LoadRosters keeps passing this player over until MgSession_ResetRosters clears
// it.
void ResetPlayer(MgSession& s, std::int32_t player) {
    MgPlayer& p = s.players[player];
    p.flags &= ~MG_PLAYER_FROM_CARTRIDGE;
    ReadTrainerCard(p, player);
    ResetRoster(p.roster);
}

// Species other than the partner's pass at once. The partner species needs its own-partner mark or
// enough friendship.
bool Qualifies(const MonRecord& mon) {
    return mon.species != MG_PARTNER_SPECIES || (mon.flags & MG_MON_OWN_PARTNER) != 0 ||
           mon.friendship >= MG_PARTNER_FRIENDSHIP;
}

// Up to n records of one party or box; 0 when its stream does not open.
std::int32_t ReadArea(std::int32_t kind, std::int32_t port, std::int32_t group, MonRecord* records, std::int32_t n) {
    RecordStream* stream = RecordStream_Open(kind, port, group, RECORD_STREAM_READ);
    if (stream == nullptr) {
        return 0;
    }
    const std::int32_t read = RecordStream_Read(records, n, stream);
    RecordStream_Close(stream);
    return read;
}

// One party or box read whole and searched.
std::int32_t SearchArea(std::int32_t kind, std::int32_t port, std::int32_t group, std::int32_t box,
                        MgRosterEntry* entry, std::int32_t species) {
    const std::int32_t n = Cartlink_GetKindEntryCount(kind);
    auto* records = static_cast<MonRecord*>(Heap_Alloc(static_cast<std::uint32_t>(n) * sizeof(MonRecord), 0));
    // Without memory the area counts as holding no match, so the caller goes on to the next area
    // or to the default.
    if (records == nullptr) {
        return 0;
    }
    const std::int32_t read = ReadArea(kind, port, group, records, n);
    const std::int32_t found = MgSession_FindInList(entry, box, records, read, species);
    Heap_Free(records);
    return found;
}

// A cartridge's whole roster, each position as MgSession_FillEntry finds it; but the party and
// each box are read only once, where a search per position would convert the same creatures up to
// eighteen times over.
void FillRoster(MgRosterEntry* roster, std::int32_t port) {
    const std::int32_t partySize = Cartlink_GetKindEntryCount(kPartyKind);
    const std::int32_t boxSize = Cartlink_GetKindEntryCount(kBoxKind);
    // The limit also protects boxCounts, which has room for kMostBoxes counts.
    const std::int32_t boxes = std::min(Cartlink_GetKindGroupCount(port, kBoxKind), kMostBoxes);
    // One block holds the party first and then the boxes at equal strides. With a party of 6 and
    // 14 boxes of 20, for example, that is 286 records, the records of box 2 starting at 6 + 40.
    const std::uint32_t bytes = static_cast<std::uint32_t>(partySize + boxes * boxSize) * sizeof(MonRecord);
    auto* party = static_cast<MonRecord*>(Heap_Alloc(bytes, 0));
    // When the large block does not fit, each position is searched separately, which needs room
    // for one party or box at a time and costs repeated reading.
    if (party == nullptr) {
        for (std::int32_t k = 0; k < MG_ROSTER_ENTRIES; ++k) {
            MgSession_FillEntry(&roster[k], port, k);
        }
        return;
    }
    MonRecord* boxRecords = party + partySize;
    // Counts start at zero, and a box that does not open also gives zero, so unread memory is
    // never searched.
    std::int32_t boxCounts[kMostBoxes] = {};
    const std::int32_t partyCount = ReadArea(kPartyKind, port, 0, party, partySize);
    for (std::int32_t b = 0; b < boxes; ++b) {
        boxCounts[b] = ReadArea(kBoxKind, port, b, boxRecords + b * boxSize, boxSize);
    }
    for (std::int32_t k = 0; k < MG_ROSTER_ENTRIES; ++k) {
        MgRosterEntry* entry = &roster[k];
        const std::int32_t species = gMgDefaultSpecies[k];
        bool found = MgSession_FindInList(entry, MG_BOX_PARTY, party, partyCount, species) != 0;
        // Same order as MgSession_FillEntry: the party, then the boxes upwards, ending at the
        // first match. An unfit partner ends the search of its own area, not of the boxes after
        // it.
        for (std::int32_t b = 0; !found && b < boxes; ++b) {
            found = MgSession_FindInList(entry, b, boxRecords + b * boxSize, boxCounts[b], species) != 0;
        }
        if (!found) {
            MgSession_ResetEntry(entry, k);
        }
    }
    Heap_Free(party);
}

// A candidate's roster position, or -1 for none (and for a position outside the roster).
std::int32_t CandidateIndex(std::int32_t game, std::int32_t j) {
    const std::int32_t index = gMgCandidates[game][j];
    return index >= 0 && index < MG_ROSTER_ENTRIES ? index : -1;
}

// Relies on MgSession_ResetEntry writing slot 0 and MgSession_FindInList writing at least 1 for
// list positions up to 254.
bool FromCartridge(const MgRosterEntry* entry) {
    return entry != nullptr && entry->slot != 0;
}

// Stored earlier: the party (box 255, as a signed byte -1) first, then by box, then by slot.
bool StoredBefore(const MgRosterEntry& a, const MgRosterEntry& b) {
    const auto boxA = static_cast<std::int8_t>(a.box);
    const auto boxB = static_cast<std::int8_t>(b.box);
    // Party slot 6 compares as box -1 and so comes before slot 1 of box 0; within box 0, slot 3
    // comes before slot 9.
    return boxA != boxB ? boxA < boxB : a.slot < b.slot;
}

// C-up wins over C-left when both are held. The last case stands for C-right, as the caller has
// checked that one of the three is held.
std::int32_t ForcedCandidate(std::uint16_t held) {
    if ((held & PAD_BUTTON_C_UP) != 0) {
        return 2;
    }
    return (held & PAD_BUTTON_C_LEFT) != 0 ? 0 : 1;
}

// Chooses in three stages: a held C button, else the cartridge creature stored earliest, else a
// coin toss. The fallbacks to candidate 0 come afterwards, so they also correct a forced choice. A
// player who is not own gets an entry of the shared default roster.
MgRosterEntry* ChooseCreature(MgSession& s, std::int32_t player, std::int32_t game, bool own) {
    MgRosterEntry* roster = own ? s.players[player].roster : s.defaultRoster;
    MgRosterEntry* candidates[MG_CANDIDATES];
    for (std::int32_t j = 0; j < MG_CANDIDATES; ++j) {
        const std::int32_t index = CandidateIndex(game, j);
        candidates[j] = index >= 0 ? &roster[index] : nullptr;
    }
    constexpr std::uint16_t kForcing = PAD_BUTTON_C_UP | PAD_BUTTON_C_LEFT | PAD_BUTTON_C_RIGHT;
    // The buttons are sampled at the moment of assignment, from the pad with the player's own
    // number.
    const std::uint16_t held = PadStatePtrs[player]->held;
    std::int32_t chosen = -1;
    if (own && (held & kForcing) != 0) {
        chosen = ForcedCandidate(held);
    } else {
        for (std::int32_t j = 0; j < MG_CANDIDATES; ++j) {
            // An absent candidate is not from a cartridge, so the null pointer is never
            // dereferenced here.
            if (FromCartridge(candidates[j]) && (chosen < 0 || StoredBefore(*candidates[j], *candidates[chosen]))) {
                chosen = j;
            }
        }
        if (chosen < 0) {
            // The draw is scaled by 2 to the power of 32: 2147483648 becomes 0.5 and picks
            // candidate 1, a smaller one picks 0. Candidate 2 is never tossed for.
            const double toss = static_cast<double>(Random_Next()) * (1.0 / 4294967296.0);
            chosen = toss >= 0.5 ? 1 : 0;
        }
    }
    // This must precede the permission test, which would otherwise judge a candidate that does not
    // exist.
    if (candidates[chosen] == nullptr) {
        chosen = 0;
    }
    // A creature from a cartridge is accepted without the permission; a default one needs it.
    if (gMgCandidateAllowed[game][chosen] == 0 && !FromCartridge(candidates[chosen])) {
        chosen = 0;
    }
    // Candidate 0 is always there in the game's table; a table without it gets the first position.
    return candidates[chosen] != nullptr ? candidates[chosen] : &roster[0];
}

} // namespace

extern "C" {

// Writes the slot, box, species, nickname and own-partner bit; the rest of the creature record
// keeps its contents.
void MgSession_ResetEntry(MgRosterEntry* entry, int32_t k) {
    const std::uint8_t species = gMgDefaultSpecies[k];
    entry->slot = 0;
    entry->box = 0;
    entry->mon.species = species;
    const char* name = Species_GetNameOrDefault(species);
    std::strncpy(reinterpret_cast<char*>(entry->mon.nickname), name, sizeof entry->mon.nickname - 1);
    // strncpy adds no terminator when the name fills the count, so the last byte is set
    // separately.
    entry->mon.nickname[sizeof entry->mon.nickname - 1] = 0;
    // The entry may still carry the flags of a creature copied in earlier, so the bit is cleared
    // for other species as well as set for the partner's.
    entry->mon.flags = static_cast<std::uint8_t>(species == MG_PARTNER_SPECIES ? entry->mon.flags | MG_MON_OWN_PARTNER
                                                                               : entry->mon.flags & ~MG_MON_OWN_PARTNER);
}

// Copies the match into the entry and returns 1; on 0 the entry is untouched, so callers can try
// another list or reset it.
int32_t MgSession_FindInList(MgRosterEntry* entry, int32_t box, const MonRecord* records, int32_t count,
                             int32_t species) {
    for (std::int32_t i = 0; i < count; ++i) {
        const MonRecord& mon = records[i];
        // Unusable creatures are skipped and do not count as the first of their species.
        if ((mon.flags & MG_MON_NOT_USABLE) != 0 || mon.species != species) {
            continue;
        }
        // The first usable one of the species decides: a later one is never taken instead.
        if (!Qualifies(mon)) {
            return 0;
        }
        entry->mon = mon;
        EndInside(entry->mon.nickname, sizeof entry->mon.nickname);
        // Index 0 is stored as slot 1, leaving 0 free to mark a default entry.
        entry->slot = static_cast<std::uint8_t>(i + 1);
        entry->box = static_cast<std::uint8_t>(box);
        return 1;
    }
    return 0;
}

int32_t MgSession_FindInParty(int32_t port, MgRosterEntry* entry, int32_t species) {
    return SearchArea(kPartyKind, port, 0, MG_BOX_PARTY, entry, species);
}

int32_t MgSession_FindInBoxes(int32_t port, MgRosterEntry* entry, int32_t species) {
    const std::int32_t boxes = std::min(Cartlink_GetKindGroupCount(port, kBoxKind), kMostBoxes);
    for (std::int32_t b = 0; b < boxes; ++b) {
        if (SearchArea(kBoxKind, port, b, b, entry, species) != 0) {
            return 1;
        }
    }
    return 0;
}

void MgSession_FillEntry(MgRosterEntry* entry, int32_t port, int32_t k) {
    const std::int32_t species = gMgDefaultSpecies[k];
    // The boxes are read just when the party has no match, and the default is written when both
    // fail.
    if (MgSession_FindInParty(port, entry, species) == 0 && MgSession_FindInBoxes(port, entry, species) == 0) {
        MgSession_ResetEntry(entry, k);
    }
}

// Clears the cartridge marks so that a following load reads every requested player again. The
// players' own rosters are not filled here, while the default roster is and must be ready before
// creatures are assigned.
void MgSession_ResetRosters(MgSession* session) {
    const std::uint32_t present = Cartlink_GetPresentMask();
    for (std::int32_t n = 0; n < MG_PLAYERS; ++n) {
        MgPlayer& p = session->players[n];
        // Bit n of the present mask lands in bit 0: a mask of 4 gives player 2 a one, since 4 >> 2
        // & 1 is 1.
        p.flags = (p.flags & ~(MG_PLAYER_FROM_CARTRIDGE | MG_PLAYER_CARTRIDGE_READ)) | (present >> n & 1u);
        ReadTrainerCard(p, n);
    }
    ResetRoster(session->defaultRoster);
}

// Bit n of the mask names player n. With read zero nobody is loaded, and players not yet marked as
// read get default rosters.
void MgSession_LoadRosters(MgSession* session, uint8_t mask, int32_t read) {
    port_osGetTime();
    Heap_PushTag(kTag);
    for (std::int32_t n = 0; n < MG_PLAYERS; ++n) {
        MgPlayer& p = session->players[n];
        // A cartridge already read keeps its roster, so calling this again does not repeat the
        // slow reading.
        if ((p.flags & MG_PLAYER_CARTRIDGE_READ) != 0) {
            continue;
        }
        const bool named = read != 0 && (mask >> n & 1) != 0;
        if (named && Cartlink_LoadBoxesScanSpecies(n) != 0) {
            p.flags |= MG_PLAYER_FROM_CARTRIDGE | MG_PLAYER_CARTRIDGE_READ;
        }
        if (named && (p.flags & MG_PLAYER_FROM_CARTRIDGE) != 0) {
            FillRoster(p.roster, n);
        } else {
            ResetPlayer(*session, n);
        }
    }
    // Runs after the loop because the choice compares the slots and boxes just filled in. It
    // covers players the loop skipped, too.
    MgSession_AssignCreatures(session, mask);
    Heap_PopTag(kTag);
}

// Stores pointers, not copies, so the session must stay where it is while they are in use.
void MgSession_AssignCreatures(MgSession* session, uint8_t mask) {
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        const bool own = (mask >> p & 1) != 0;
        for (std::int32_t g = 0; g < MG_GAME_COUNT; ++g) {
            session->creatureUsed[p][g] = ChooseCreature(*session, p, g, own);
        }
    }
}

// The arguments come as game then player, but the table is indexed by player first; either one out
// of range gives null.
MgRosterEntry* MgSession_GetCreatureEntry(MgSession* session, int32_t game, int32_t player) {
    if (game < 0 || game >= MG_GAME_COUNT || !IsPlayer(player)) {
        return nullptr;
    }
    return session->creatureUsed[player][game];
}

// Releases the ports and sets an empty poll mask, keeping the returned value for
// MgSession_PollCartridges to put back. It must therefore run before the first poll.
void MgSession_InitCartridges(MgSession* session) {
    for (std::int32_t port = 0; port < MG_PLAYERS; ++port) {
        Cartlink_ReleasePort(port);
    }
    session->savedPollMask = static_cast<std::int32_t>(Cartlink_SetPollMask(0));
}

void MgSession_PollCartridges(MgSession* session) {
    Cartlink_SetPollMask(static_cast<std::uint32_t>(session->savedPollMask));
    // Four rounds over the four ports: a cartridge that went is noticed on each.
    for (int i = 0; i < 4 * MG_PLAYERS; ++i) {
        Cartlink_PollNextPort();
    }
    for (std::int32_t n = 0; n < MG_PLAYERS; ++n) {
        // Players already on default creatures are not verified.
        if ((session->players[n].flags & MG_PLAYER_FROM_CARTRIDGE) != 0 && Cartlink_VerifyOrRemove(n) == 0) {
            ResetPlayer(*session, n);
        }
    }
}

void MgSession_RecheckPlayer(MgSession* session, int32_t player) {
    MgSession_PollCartridges(session);
    // The poll before this may have reset the player already; the flag is then clear and the load
    // is not tried.
    if (IsPlayer(player) && (session->players[player].flags & MG_PLAYER_FROM_CARTRIDGE) != 0 &&
        Cartlink_LoadBoxesScanSpecies(player) == 0) {
        ResetPlayer(*session, player);
    }
    // Polling was switched on for the check, so it is suspended again here, whatever the outcome.
    MgSession_InitCartridges(session);
}

// With no cartridge to verify, or a number out of range, the number comes back unchanged.
// Otherwise the result of the verification is returned, 0 meaning that the player was reset.
int32_t MgSession_VerifyPlayer(MgSession* session, int32_t player) {
    if (!IsPlayer(player) || (session->players[player].flags & MG_PLAYER_FROM_CARTRIDGE) == 0) {
        return player;
    }
    const std::int32_t same = Cartlink_VerifyOrRemove(player);
    if (same == 0) {
        ResetPlayer(*session, player);
    }
    return same;
}

void MgSession_ResetPlayerRoster(MgSession* session, int32_t player) {
    if (IsPlayer(player)) {
        ResetPlayer(*session, player);
    }
}

} // extern "C"
