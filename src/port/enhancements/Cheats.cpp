// The battle cheats and the handheld cheat codes: the cheat table, the port masks of the settings
// or PORT_CHEATS, the hooks the battle engine asks at its decision points, and the code lists of
// the Cartlink slots parsed once per change and written into the emulated handheld every frame.
//
//   1. Table and names   2. Settings   3. Side coverage   4. Battle hooks   5. Handheld codes

#include "port/enhancements/Cheats.h"

#include "game/core/MatchSession.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/save/Monsters.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/Enhancements.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// ---- 1. Table and names ----------------------------------------------------------------------------

// The descriptions of Infinite HP, Your moves never miss and Always your turn first describe the
// game's moves and item instead of naming them (implementer's choice of wording).
constexpr CheatKindInfo kCheats[CHEAT_KINDS] = {
    {"InfiniteHp", "Infinite HP",
     "Your Zantrel take no damage from moves, recoil, poison, burn, weather or traps. Moves that make "
     "the user faint, take their foe along or count down to fainting still knock them out"},
    {"InfinitePp", "Infinite PP", "Your moves use no PP"},
    {"NoStatus", "Status always good",
     "Sleep, poison, burn, freeze, paralysis and confusion are cured before your Zantrel's turn and before "
     "poison or burn would hurt it"},
    {"NeverMiss", "Your moves never miss",
     "Your moves skip the accuracy roll. A foe that protects itself, a target underground or in the air "
     "and moves that cannot work still fail"},
    {"FoeNeverHits", "Opponent never hits", "Every move aimed at your Zantrel misses"},
    {"MoveFirst", "Always your turn first",
     "You act first every turn, whatever the Speed, the move's priority or a held item that gives a "
     "chance to act first. Switching still comes before moves"},
    {"PerfectStats", "Perfect stats",
     "Your Zantrel battle with perfect DVs and stat experience: Attack, Defense, Speed, Sp. Atk and Sp. Def "
     "as high as their level allows (HP is unchanged)"},
    {"FoeMinStats", "Opponent minimum stats",
     "Your opponents' Zantrel battle with zero DVs and stat experience: the lowest Attack, Defense, Speed, "
     "Sp. Atk and Sp. Def for their level"},
};

// One bit for each controller port. Higher bits of a setting or of PORT_CHEATS are dropped: 0x1F
// counts as 0xF.
constexpr int kPortBits = 0xF;

// ---- 3. Side coverage -------------------------------------------------------------------------------

const BattleSide* SideRecord(std::int32_t side) {
    // Null stands for no battle or no such side. The hooks rely on this test before they index the
    // battle's arrays with side.
    if (gBattle.setup == nullptr || side < 0 || side > 1) {
        return nullptr;
    }
    return gBattle.sides[side];
}

// Whether a human player on this side has the cheat switched on. A side run by the computer and a
// demonstration battle are not covered, whatever the mask says.
bool Covered(std::int32_t kind, std::int32_t side) {
    const BattleSide* s = SideRecord(side);
    if (s == nullptr || s->computer != 0 || gBattle.demonstration != 0) {
        return false;
    }
    // A battle of mode group 2 takes no cheat.
    if (MatchSession_Get() != nullptr && ((MatchSession_GetMode() >> 8) & 0xFF) == 2) {
        return false;
    }
    const std::int32_t mask = Cheats_GetPortMask(kind);
    // With mask 0x5, a side on port 2 is covered, since (5 >> 2) & 1 is 1, and one on port 1 is
    // not. The second port counts only in control mode 2, where either of the two is enough to
    // cover the whole side.
    const bool first = ((mask >> (s->ports[0] % 4)) & 1) != 0;
    const bool second = s->controlMode == 2 && ((mask >> (s->ports[1] % 4)) & 1) != 0;
    return first || second;
}

// The debug switch skips each test in Covered, including the one for a valid side. That is why
// callers also ask SideRecord before they use side as an index.
bool ForcedOrCovered(std::int32_t kind, std::int32_t side) {
    return Cheats_IsDebugForced() != 0 || Covered(kind, side);
}

// ---- 4. Battle hooks --------------------------------------------------------------------------------

// The event index each side's last cure belongs to, -1 for none.
using CuredStatusMark = std::int32_t;
// Set by Cheats_IsStatusGood and taken back by Cheats_OnEventShown or, once the queue has run
// empty, by Cheats_OnBattleFrame.
std::array<CuredStatusMark, 2> sCuredStatusMarks{-1, -1};

// Clears only the copy that is displayed; the creature's record was already cured when the mark
// was set.
void ClearShownStatus(std::int32_t side) {
    gBattle.shown[side].status = 0;
}

// ---- 5. Handheld codes -------------------------------------------------------------------------------

struct LumoCodeCache {
    // The text that codes was parsed from. A new text replaces both and resets announced.
    std::string text;
    std::vector<LumoCheatCode> codes;
    bool announced = false;
};

// Guards the caches: they are read and replaced only while it is held.
std::mutex sCodeMutex;
std::array<LumoCodeCache, CHEATS_LUMO_SLOTS>& Caches() {
    // Allocated once and not destroyed, so it stays valid for a caller that still runs while the
    // program shuts down.
    static auto* caches = new std::array<LumoCodeCache, CHEATS_LUMO_SLOTS>;
    return *caches;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char first.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A PORT_CHEATS value: digits only (decimal, hexadecimal after 0x, octal after a leading 0) up to the
// first character that does not fit. No sign and no blank before it: "-1" must not switch a cheat
// on for every port, and neither must a number too large for 32 bits, which counts as 0.
std::uint32_t SwitchValue(const char* text) {
    // "12,NeverMiss=1" gives 12, "0x1F" gives 31 and "010" gives 8. A lone "0" goes through the
    // octal branch and gives 0.
    unsigned base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    } else if (text[0] == '0') {
        base = 8;
    }
    std::uint64_t value = 0;
    for (; *text != '\0'; ++text) {
        const int digit = HexDigit(*text);
        // HexDigit also accepts letters, so the base decides: "1f" without 0x stops at the f and
        // gives 1.
        if (digit < 0 || static_cast<unsigned>(digit) >= base) {
            break;
        }
        value = value * base + static_cast<unsigned>(digit);
        // Tested after every digit, so the 64-bit value stays far too small to overflow however
        // long the text is.
        if (value > 0xFFFFFFFFu) {
            return 0;
        }
    }
    return static_cast<std::uint32_t>(value);
}

// Reads eight hex digits as four bytes: 01, the value, the address's low byte, its high byte.
// "01FF16D0" gives address 0xD016 and value 0xFF, packed as 0x00FFD016. Hyphens are dropped
// wherever they stand, and out is written only on success.
bool ParseCode(const std::string& token, LumoCheatCode* out) {
    std::string digits;
    for (const char c : token) {
        if (c != '-') {
            digits.push_back(c);
        }
    }
    if (digits.size() != 8) {
        return false;
    }
    std::uint32_t bytes[4];
    for (int b = 0; b < 4; ++b) {
        const int high = HexDigit(digits[static_cast<std::size_t>(2 * b)]);
        const int low = HexDigit(digits[static_cast<std::size_t>(2 * b + 1)]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes[b] = static_cast<std::uint32_t>(high << 4 | low);
    }
    const std::uint32_t address = bytes[3] << 8 | bytes[2];
    // Only codes that start with 01 and point into 0xC000 to 0xDFFF are taken; an address such as
    // 0x8000 is refused.
    if (bytes[0] != 0x01 || address < 0xC000 || address > 0xDFFF) {
        return false;
    }
    *out = address | bytes[1] << 16;
    return true;
}

// The slot's list as the settings or PORT_LUMO_CHEATS give it.
std::string CodeText(std::int32_t slot) {
    // Once the variable is set, the settings are ignored for all slots. "2:" followed by codes
    // serves slot index 1 and leaves the others without codes; a value without such a prefix gives
    // no slot any.
    if (const char* env = std::getenv("PORT_LUMO_CHEATS")) {
        if (env[0] >= '1' && env[0] <= '4' && env[1] == ':' && env[0] - '1' == slot) {
            return env + 2;
        }
        return std::string();
    }
    return CVarGetString(Cheats_LumoCodesCVarName(slot).c_str(), "");
}

} // namespace

// ---- 1. Table and names ----------------------------------------------------------------------------

const CheatKindInfo* Cheats_GetKindInfo(int32_t kind) {
    // There is no range check here or in Cheats_KindCVarName: kind has to be from 0 to CHEAT_KINDS
    // - 1.
    return &kCheats[kind];
}

std::string Cheats_KindCVarName(int32_t kind) {
    return std::string("gCheats.") + kCheats[kind].key;
}

std::string Cheats_LumoCodesCVarName(int32_t slot) {
    // Slots count from 0 and names from 1, so slot 0 is "gCheats.Lumo1.Codes".
    return "gCheats.Lumo" + std::to_string(slot + 1) + ".Codes";
}

// ---- 2. Settings -------------------------------------------------------------------------------------

int32_t Cheats_GetPortMask(int32_t kind) {
    // Tested before kind is used as an index into kCheats; an unknown kind is on for no port.
    if (kind < 0 || kind >= CHEAT_KINDS) {
        return 0;
    }
    const char* env = std::getenv("PORT_CHEATS");
    if (env == nullptr) {
        return CVarGetInteger(Cheats_KindCVarName(kind).c_str(), 0) & kPortBits;
    }
    // The switch replaces the settings of all eight: a key counts at the start or after a comma or
    // blank, and only with "=" or ":" and a value behind it.
    const char* key = kCheats[kind].key;
    const std::size_t length = std::strlen(key);
    // A hit inside a longer word, as in "XInfiniteHp=1", is passed over and the search goes on one
    // character later. The first valid entry wins: "InfiniteHp=1,InfiniteHp=4" gives 1.
    for (const char* at = std::strstr(env, key); at != nullptr; at = std::strstr(at + 1, key)) {
        const bool starts = at == env || at[-1] == ',' || at[-1] == ' ' || at[-1] == '\t';
        const char sign = at[length];
        if (starts && (sign == '=' || sign == ':')) {
            // "InfiniteHp=0x13" gives 0x13 & 0xF = 3, the first two ports.
            return static_cast<int32_t>(SwitchValue(at + length + 1) & kPortBits);
        }
    }
    return 0;
}

// Keeps the codes in the order of the text, duplicates included. rejected may be null; otherwise
// it receives each refused token, so the caller can show what was not accepted.
std::vector<LumoCheatCode> Cheats_ParseLumoCodes(const char* text, std::vector<std::string>* rejected) {
    std::vector<LumoCheatCode> codes;
    const std::string all = text != nullptr ? text : "";
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t start = all.find_first_not_of(" \t\r\n\v\f,;", at);
        if (start == std::string::npos) {
            break;
        }
        // The last token has no separator behind it; find_first_of then returns npos and the
        // minimum turns that into the end of the text.
        const std::size_t end = std::min(all.find_first_of(" \t\r\n\v\f,;", start), all.size());
        const std::string token = all.substr(start, end - start);
        at = end;
        LumoCheatCode code = 0;
        if (!ParseCode(token, &code)) {
            if (rejected != nullptr) {
                rejected->push_back(token);
            }
        } else if (codes.size() >= CHEATS_LUMO_MAX_CODES) {
            // Reached only by readable codes beyond the limit, so refused tokens do not use up
            // places. The added note tells them apart from unreadable ones.
            if (rejected != nullptr) {
                rejected->push_back(token + " (more than " + std::to_string(CHEATS_LUMO_MAX_CODES) + " codes)");
            }
        } else {
            codes.push_back(code);
        }
    }
    return codes;
}

// Asks the settings only: cheats switched on through PORT_CHEATS or PORT_LUMO_CHEATS do not count
// here. A code list in which no token can be read counts as empty.
extern "C" bool Cheats_AnyActive(void) {
    for (int kind = 0; kind < CHEAT_KINDS; ++kind) {
        if ((CVarGetInteger(Cheats_KindCVarName(kind).c_str(), 0) & kPortBits) != 0) {
            return true;
        }
    }
    for (int slot = 0; slot < CHEATS_LUMO_SLOTS; ++slot) {
        if (!Cheats_ParseLumoCodes(CVarGetString(Cheats_LumoCodesCVarName(slot).c_str(), ""), nullptr).empty()) {
            return true;
        }
    }
    return false;
}

extern "C" void Cheats_ClearAll(void) {
    for (int kind = 0; kind < CHEAT_KINDS; ++kind) {
        CVarClear(Cheats_KindCVarName(kind).c_str());
    }
    for (int slot = 0; slot < CHEATS_LUMO_SLOTS; ++slot) {
        CVarClear(Cheats_LumoCodesCVarName(slot).c_str());
    }
}

// ---- 4. Battle hooks --------------------------------------------------------------------------------

extern "C" {

int32_t Cheats_IsInfiniteHp(int32_t side, int32_t amount) {
    // An amount of 0 is no damage to prevent, so it returns 0 without a log line.
    if (amount == 0 || !ForcedOrCovered(CHEAT_INFINITE_HP, side) || SideRecord(side) == nullptr) {
        return 0;
    }
    const MonRecord* mon = gBattle.active[side];
    std::fprintf(stderr, "[cheats] Infinite HP: side %d took no damage (%d, HP %d/%d)\n", side, amount,
                 mon != nullptr ? mon->hp : 0, mon != nullptr ? mon->maxHp : 0);
    return 1;
}

int32_t Cheats_IsInfinitePp(int32_t side) {
    if (!ForcedOrCovered(CHEAT_INFINITE_PP, side) || SideRecord(side) == nullptr) {
        return 0;
    }
    std::fprintf(stderr, "[cheats] Infinite PP: side %d spent no PP\n", side);
    return 1;
}

int32_t Cheats_IsFoeNeverHits(int32_t attacker, int32_t defender) {
    // The defender is the side that must have the cheat on. A move a side aims at itself is left
    // alone, and the debug switch has no effect here.
    if (attacker == defender || !Covered(CHEAT_FOE_NEVER_HITS, defender)) {
        return 0;
    }
    std::fprintf(stderr, "[cheats] Opponent never hits: side %d's move missed\n", attacker);
    return 1;
}

int32_t Cheats_IsNeverMiss(int32_t side) {
    if (!ForcedOrCovered(CHEAT_NEVER_MISS, side) || SideRecord(side) == nullptr) {
        return 0;
    }
    std::fprintf(stderr, "[cheats] Your moves never miss: side %d skipped the accuracy roll\n", side);
    return 1;
}

int32_t Cheats_IsMoveFirst(int32_t orderCase) {
    const bool first = Covered(CHEAT_MOVE_FIRST, 0);
    const bool second = Covered(CHEAT_MOVE_FIRST, 1);
    if ((orderCase != 1 && orderCase != 2) || (!first && !second)) {
        return orderCase;
    }
    // Case 1 means side 0 acts first, case 2 side 1; other cases are returned unchanged above. If
    // only side 1 has the cheat, 1 becomes 2. If both have it, the game's own order stands.
    const int32_t result = first && !second ? 1 : second && !first ? 2 : orderCase;
    std::fprintf(stderr, "[cheats] Always your turn first: side %d acts first (the game picked side %d)\n",
                 result - 1, orderCase - 1);
    return result;
}

// Cures the record and the battler's flags at once, but leaves the displayed status to the marks,
// so that the screen does not run ahead of the events still to be shown.
void Cheats_IsStatusGood(int32_t side) {
    if (!ForcedOrCovered(CHEAT_NO_STATUS, side) || SideRecord(side) == nullptr) {
        return;
    }
    MonRecord* mon = gBattle.active[side];
    Battler* battler = gBattle.battlers[side];
    if (mon == nullptr || battler == nullptr) {
        return;
    }
    const std::uint8_t status = mon->status;
    const bool confused = (battler->flagsC & BATTLER_C_CONFUSED) != 0;
    const bool toxic = (battler->flagsD & BATTLER_D_TOXIC) != 0;
    if (status == 0 && !confused && !toxic) {
        return;
    }
    std::fprintf(stderr, "[cheats] Status always good: side %d status %02X confused %d toxic %d cured\n", side, status,
                 confused ? 1 : 0, toxic ? 1 : 0);
    // The cuts made when the monster came in go with the status.
    if ((status & 0x40) != 0) {
        // Multiplies Speed by four, up to 999: 60 becomes 240 and 300 becomes 999.
        battler->stats[2] = static_cast<std::uint16_t>(std::min(4 * battler->stats[2], 999));
    }
    if ((status & 0x10) != 0) {
        // Doubles Attack under the same cap: 120 becomes 240 and 600 becomes 999.
        battler->stats[0] = static_cast<std::uint16_t>(std::min(2 * battler->stats[0], 999));
    }
    mon->status = 0;
    battler->flagsC = static_cast<std::uint8_t>(battler->flagsC & ~BATTLER_C_CONFUSED);
    battler->flagsD = static_cast<std::uint8_t>(battler->flagsD & ~BATTLER_D_TOXIC);
    battler->counter19 = 0;
    battler->counter20 = 0;
    // A cure of confusion or toxic alone sets no mark and so does not touch the displayed status.
    if (status != 0) {
        // The screen keeps the status until it shows the event the rules append next.
        sCuredStatusMarks[static_cast<std::size_t>(side)] = gBattle.events.writeIndex;
    }
}

void Cheats_ApplyStatCheats(int32_t side) {
    if (SideRecord(side) == nullptr) {
        return;
    }
    MonRecord* mon = gBattle.active[side];
    Battler* battler = gBattle.battlers[side];
    // Stats are worked out only for species 1 to 251; anything else keeps the stats it has.
    if (mon == nullptr || battler == nullptr || battler->species < 1 || battler->species > 251) {
        return;
    }
    const bool perfect = Covered(CHEAT_PERFECT_STATS, side);
    // This cheat belongs to the opponent: side 0 gets the lowest stats when side 1 has it on.
    const bool lowest = Covered(CHEAT_FOE_MIN_STATS, 1 - side);
    // Equal means that neither applies or that both do; in the second case they cancel out and the
    // real stats stay.
    if (perfect == lowest) {
        return;
    }
    const std::uint16_t value = perfect ? 0xFFFF : 0;
    // Kinds 1 to 5 land in entries 0 to 4, in the order of the log line below. Kind 0 is left out,
    // so HP is not changed.
    for (int kind = 1; kind <= 5; ++kind) {
        const std::uint16_t stat = Mon_CalcStat(kind, battler->species, value, mon->level, value);
        // Written to both sets, so that the sent-out stats and the current ones agree.
        battler->sentOutStats[kind - 1] = stat;
        battler->stats[kind - 1] = stat;
    }
    std::fprintf(stderr, "[cheats] %s: side %d species %d L%d Atk %d Def %d Spd %d SpA %d SpD %d\n",
                 perfect ? kCheats[CHEAT_PERFECT_STATS].label : kCheats[CHEAT_FOE_MIN_STATS].label, side,
                 battler->species, mon->level, battler->stats[0], battler->stats[1], battler->stats[2],
                 battler->stats[3], battler->stats[4]);
}

// A mark left from one battle could equal an event index of the next and clear a status that is
// really there.
void Cheats_ResetStatusMarks(void) {
    sCuredStatusMarks = {-1, -1};
}

void Cheats_OnEventShown(int32_t slot) {
    for (std::int32_t side = 0; side < 2; ++side) {
        // Both sides are tested because both can be marked with the same index, when no event was
        // added between their cures.
        if (sCuredStatusMarks[static_cast<std::size_t>(side)] == slot) {
            sCuredStatusMarks[static_cast<std::size_t>(side)] = -1;
            ClearShownStatus(side);
        }
    }
}

void Cheats_OnBattleFrame(void) {
    // Equal indices mean the queue has been shown to its end. A mark still set then belongs to an
    // event that did not come, so the displayed status is cleared now rather than at some later,
    // unrelated event.
    if (gBattle.phase != 1 || gBattle.events.readIndex != gBattle.events.writeIndex) {
        return;
    }
    for (std::int32_t side = 0; side < 2; ++side) {
        if (sCuredStatusMarks[static_cast<std::size_t>(side)] != -1) {
            sCuredStatusMarks[static_cast<std::size_t>(side)] = -1;
            ClearShownStatus(side);
        }
    }
}

// ---- 5. Handheld codes -------------------------------------------------------------------------------

void Cheats_ApplyLumoCodes(LumoCheatWriter writer, int32_t slot) {
    if (writer == nullptr || slot < 0 || slot >= CHEATS_LUMO_SLOTS) {
        return;
    }
    // Locked inside the try, so a failing lock is logged and skips the codes for this call instead
    // of throwing out of a C function.
    std::unique_lock<std::mutex> lock(sCodeMutex, std::defer_lock);
    try {
        lock.lock();
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "[cheats] Lumetta (Cartlink %d): %s\n", slot + 1, e.what());
        return;
    }
    LumoCodeCache& cache = Caches()[static_cast<std::size_t>(slot)];
    // Compared and copied under the lock: the launcher may change the text at any time.
    const std::string text = CodeText(slot);
    // Parsing happens only when the text differs from the last one; otherwise the kept codes are
    // written again. The new text also gets its own log line, provided at least one code could be
    // read.
    if (text != cache.text) {
        cache.text = text;
        cache.codes = Cheats_ParseLumoCodes(text.c_str(), nullptr);
        cache.announced = false;
    }
    if (!cache.announced && !cache.codes.empty()) {
        cache.announced = true;
        std::fprintf(stderr, "[cheats] Lumetta (Cartlink %d): %zu cheat code(s) active\n", slot + 1,
                     cache.codes.size());
    }
    for (const LumoCheatCode code : cache.codes) {
        // Undoes ParseCode's packing: 0x00FFD016 writes 0xFF to address 0xD016.
        writer(static_cast<std::uint16_t>(code & 0xFFFF), static_cast<std::uint8_t>(code >> 16));
    }
}

} // extern "C"

namespace Port::Enhancements {

void ResetCheatsForTests() {
    std::lock_guard lock(sCodeMutex);
    // Fresh caches hold no text, so the next call that finds codes parses and announces them
    // again.
    Caches() = {};
    sCuredStatusMarks = {-1, -1};
}

} // namespace Port::Enhancements
