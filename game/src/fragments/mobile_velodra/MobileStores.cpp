// The Mobile Velodra mode's six stores (rule sets, battle records and teams, on the cartridge and in
// the own save): their operations, the load at the start of a run, the save of what changed, the
// handheld party, and the records the battles take. Sections: the stores' operations; reading and
// writing; loading and saving; the party and the battle records.

#include "game/fragments/mobile_velodra/MobileVelodra.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Application.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Messages.h"
#include "game/save/HandheldText.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/SaveFileWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kPlayerPictureGroup = 64;
constexpr std::int32_t kPlayerPictureIndex = 1;
constexpr std::int32_t kPartyTextGroup = 41;
constexpr std::int32_t kPartyTextIndex = 41;

// ---- The stores' operations ----

// The same steps for the three kinds of store, by the type of their entries.
template <typename Store>
bool Own(const Store& store) {
    return (store.header.place & MOBILE_PLACE_OWN) != 0;
}

template <typename Store>
std::int32_t PortOf(const Store& store) {
    return Own(store) ? 0 : (store.header.place >> 1) & 3;
}

template <typename Store>
void Init(Store& store, std::int32_t own, std::int32_t port, std::uint8_t ownCapacity,
          std::uint8_t cartCapacity) {
    std::memset(&store, 0, sizeof store);
    store.header.capacity = own != 0 ? ownCapacity : cartCapacity;
    store.header.place = static_cast<std::uint16_t>((own != 0 ? MOBILE_PLACE_OWN : 0u) | (port & 3) << 1);
}

// The entries from the count up to the capacity cleared.
template <typename Store>
void ClearTail(Store& store) {
    const std::uint32_t count = std::min(store.header.count, store.header.capacity);
    std::memset(&store.entries[count], 0, sizeof store.entries[0] * (store.header.capacity - count));
}

template <typename Store, typename Entry>
void Add(Store& store, const Entry& entry) {
    if (store.header.count < store.header.capacity) {
        store.entries[store.header.count++] = entry;
    }
}

template <typename Store, typename Entry>
void Replace(Store& store, std::int32_t index, const Entry& entry) {
    if (index >= 0 && index < store.header.count) {
        store.entries[index] = entry;
    }
}

template <typename Store>
void Remove(Store& store, std::int32_t index) {
    if (index < 0 || index >= store.header.count) {
        return;
    }
    std::memmove(&store.entries[index], &store.entries[index + 1],
                 sizeof store.entries[0] * static_cast<std::size_t>(store.header.count - index - 1));
    --store.header.count;
    std::memset(&store.entries[store.header.count], 0, sizeof store.entries[0]);
}

template <typename Store>
void Swap(Store& store, std::int32_t a, std::int32_t b) {
    if (a >= 0 && b >= 0 && a < store.header.count && b < store.header.count) {
        std::swap(store.entries[a], store.entries[b]);
    }
}

template <typename Store>
bool Differs(const Store& a, const Store& b) {
    return std::memcmp(&a, &b, sizeof a) != 0;
}

// ---- Reading and writing ----

// Up to the capacity entries of the store's record kind; the count is what was read. Text fields
// from the cartridge or the save are ended inside their fields before anything draws them.
template <typename Store>
void Read(Store& store, std::int32_t ownKind, std::int32_t cartKind) {
    RecordStream* stream =
        RecordStream_Open(Own(store) ? ownKind : cartKind, PortOf(store), 0, RECORD_STREAM_READ);
    if (stream == nullptr) {
        return;
    }
    const std::int32_t read = RecordStream_Read(store.entries, store.header.capacity, stream);
    store.header.count = static_cast<std::uint8_t>(std::clamp<std::int32_t>(read, 0, store.header.capacity));
    RecordStream_Close(stream);
}

// True when the kind took every entry of the store.
template <typename Store>
bool Write(Store& store, std::int32_t ownKind, std::int32_t cartKind) {
    RecordStream* stream =
        RecordStream_Open(Own(store) ? ownKind : cartKind, PortOf(store), 0, RECORD_STREAM_REWRITE);
    if (stream == nullptr) {
        return false;
    }
    const std::int32_t written = RecordStream_Write(store.entries, store.header.count, stream);
    RecordStream_Close(stream);
    return written == store.header.count;
}

// No loaded bank still holds changes the flash has not taken.
bool BanksStored() {
    for (const SaveBank& bank : gSaveBanks) {
        if ((bank.flags & (SAVE_BANK_LOADED | SAVE_BANK_DIRTY)) == (SAVE_BANK_LOADED | SAVE_BANK_DIRTY)) {
            return false;
        }
    }
    return true;
}

template <std::size_t N>
void EndText(std::uint8_t (&field)[N]) {
    field[N - 1] = 0;
}

bool HasCartridge(std::int32_t port) {
    return port >= 0 && port <= 3;
}

// The cartridge's party as the mode takes it: each member restored, eggs and species outside the
// handheld games' left out, six at most; the number taken.
std::int32_t ReadCartridgeParty(std::int32_t port, MonRecord* members) {
    std::int32_t taken = 0;
    if (RecordStream* stream = RecordStream_Open(MOBILE_KIND_PARTY, port, 0, RECORD_STREAM_READ)) {
        MonRecord mon;
        while (taken < MATCH_TEAM_SIZE && RecordStream_Read(&mon, 1, stream) == 1) {
            Mon_HealFully(&mon);
            if ((mon.flags & 1) == 0 && mon.species >= 1 && mon.species <= 251) {
                members[taken++] = mon;
            }
        }
        RecordStream_Close(stream);
    }
    return taken;
}

} // namespace

extern "C" {

// ---- The stores' operations ----

void MobileVelodra_InitRuleStore(MobileRuleStore* store, int32_t own, int32_t port) {
    Init(*store, own, port, MOBILE_OWN_RULES, MOBILE_CART_RULES);
}

void MobileVelodra_InitRecordStore(MobileRecordStore* store, int32_t own, int32_t port) {
    Init(*store, own, port, MOBILE_OWN_RECORDS, MOBILE_CART_RECORDS);
}

void MobileVelodra_InitTeamStore(MobileTeamStore* store, int32_t own, int32_t port) {
    Init(*store, own, port, MOBILE_OWN_TEAMS, MOBILE_CART_TEAMS);
}

void MobileVelodra_AddRule(MobileRuleStore* store, const BattleRules* entry) {
    Add(*store, *entry);
    ClearTail(*store);
}

void MobileVelodra_AddRecord(MobileRecordStore* store, const TeamPairRecord* record) {
    Add(*store, *record);
}

void MobileVelodra_AddTeam(MobileTeamStore* store, const TeamRecord* team) {
    Add(*store, *team);
}

void MobileVelodra_ReplaceRule(MobileRuleStore* store, int32_t index, const BattleRules* entry) {
    Replace(*store, index, *entry);
    ClearTail(*store);
}

void MobileVelodra_ReplaceRecord(MobileRecordStore* store, int32_t index, const TeamPairRecord* record) {
    Replace(*store, index, *record);
}

void MobileVelodra_ReplaceTeam(MobileTeamStore* store, int32_t index, const TeamRecord* team) {
    Replace(*store, index, *team);
}

void MobileVelodra_RemoveRule(MobileRuleStore* store, int32_t index) {
    Remove(*store, index);
    ClearTail(*store);
}

void MobileVelodra_RemoveRecord(MobileRecordStore* store, int32_t index) {
    Remove(*store, index);
}

void MobileVelodra_RemoveTeam(MobileTeamStore* store, int32_t index) {
    Remove(*store, index);
}

void MobileVelodra_SwapRules(MobileRuleStore* store, int32_t a, int32_t b) {
    Swap(*store, a, b);
    ClearTail(*store);
}

void MobileVelodra_SwapRecords(MobileRecordStore* store, int32_t a, int32_t b) {
    Swap(*store, a, b);
}

void MobileVelodra_SwapTeams(MobileTeamStore* store, int32_t a, int32_t b) {
    Swap(*store, a, b);
}

int32_t MobileVelodra_IsRuleStoreFull(const MobileRuleStore* store) {
    return store->header.count >= store->header.capacity ? 1 : 0;
}

int32_t MobileVelodra_IsRecordStoreFull(const MobileRecordStore* store) {
    return store->header.count >= store->header.capacity ? 1 : 0;
}

int32_t MobileVelodra_IsTeamStoreFull(const MobileTeamStore* store) {
    return store->header.count >= store->header.capacity ? 1 : 0;
}

void MobileVelodra_ClearRuleTail(MobileRuleStore* store) {
    ClearTail(*store);
}

// ---- Reading and writing ----

void MobileVelodra_ReadRuleStore(MobileRuleStore* store) {
    Read(*store, MOBILE_KIND_OWN_RULES, MOBILE_KIND_CART_RULES);
    for (std::int32_t i = 0; i < store->header.count; ++i) {
        EndText(store->entries[i].name);
    }
}

void MobileVelodra_ReadRecordStore(MobileRecordStore* store) {
    Read(*store, MOBILE_KIND_OWN_RECORDS, MOBILE_KIND_CART_RECORDS);
    for (std::int32_t i = 0; i < store->header.count; ++i) {
        TeamPairRecord& r = store->entries[i];
        EndText(r.title);
        for (TeamPairHalf& side : r.sides) {
            EndText(side.displayName);
        }
    }
}

void MobileVelodra_ReadTeamStore(MobileTeamStore* store) {
    store->header.count = 0;
    Read(*store, MOBILE_KIND_OWN_TEAMS, MOBILE_KIND_CART_TEAM);
    for (std::int32_t i = 0; i < store->header.count; ++i) {
        EndText(store->entries[i].name);
        MobileVelodra_SanitizeTeam(&store->entries[i]);
    }
}

int32_t MobileVelodra_WriteRuleStore(MobileRuleStore* store) {
    ClearTail(*store);
    return Write(*store, MOBILE_KIND_OWN_RULES, MOBILE_KIND_CART_RULES) ? 1 : 0;
}

int32_t MobileVelodra_WriteRecordStore(MobileRecordStore* store) {
    return Write(*store, MOBILE_KIND_OWN_RECORDS, MOBILE_KIND_CART_RECORDS) ? 1 : 0;
}

int32_t MobileVelodra_WriteTeamStore(MobileTeamStore* store) {
    return Write(*store, MOBILE_KIND_OWN_TEAMS, MOBILE_KIND_CART_TEAM) ? 1 : 0;
}

// ---- Loading and saving ----

void MobileVelodra_LoadStores(MobileWork* work) {
    const std::int32_t port = work->sel.port;
    work->textLine = gMobileVelodraDefaultText != nullptr ? gMobileVelodraDefaultText : "";
    work->session->playerVariant = 0;
    if (HasCartridge(port)) {
        Cartlink_LoadAllScanSpecies(port);
        Cartlink_LoadSaveParts(port, 16);
        Cartlink_LoadSaveParts(port, 8);
        MobileVelodra_SeedCartridgeData(port);
        if (Cartlink_GetGameId(port) == 7 && Cartlink_GetQuartzelByte(port) != 0) {
            work->session->playerVariant = 1;
        }
        work->textLine = Cartlink_GetMobileText(port);
    }
    MobileStores& s = work->stores;
    // Without a cartridge the cartridge stores stay empty: nothing names a port to read them from.
    MobileVelodra_InitRecordStore(&s.cartRecords, 0, port);
    MobileVelodra_InitRecordStore(&s.ownRecords, 1, 0);
    MobileVelodra_InitRuleStore(&s.cartRules, 0, port);
    MobileVelodra_InitRuleStore(&s.ownRules, 1, 0);
    MobileVelodra_InitTeamStore(&s.cartTeam, 0, port);
    MobileVelodra_InitTeamStore(&s.ownTeams, 1, 0);
    if (HasCartridge(port)) {
        MobileVelodra_ReadRecordStore(&s.cartRecords);
        MobileVelodra_ReadRuleStore(&s.cartRules);
        MobileVelodra_ReadTeamStore(&s.cartTeam);
    }
    MobileVelodra_ReadRecordStore(&s.ownRecords);
    MobileVelodra_ReadRuleStore(&s.ownRules);
    MobileVelodra_ReadTeamStore(&s.ownTeams);
    work->snapshot = s;
    work->cartWritten = 0;
    MobileVelodra_ReadParty(work);
}

int32_t MobileVelodra_HasChanges(const MobileWork* work) {
    return std::memcmp(&work->stores, &work->snapshot, sizeof work->stores) != 0 ? 1 : 0;
}

// Every move goes from the cartridge into the own save, so the own stores are written first and
// their banks stored before the cartridge's mobile data loses anything: a kill, or a player who
// closes the program while the save box waits for a cartridge, leaves a moved entry in both places
// (a duplicate the player can delete), never in neither.
int32_t MobileVelodra_Commit(MobileWork* work) {
    MobileStores& s = work->stores;
    MobileStores& saved = work->snapshot;
    const std::int32_t port = work->sel.port;
    const bool records = Differs(s.ownRecords, saved.ownRecords);
    const bool rules = Differs(s.ownRules, saved.ownRules);
    const bool teams = Differs(s.ownTeams, saved.ownTeams);
    if (records || rules || teams) {
        bool stored = true;
        if (records) {
            stored = MobileVelodra_WriteRecordStore(&s.ownRecords) != 0 && stored;
            Save_SealRecord(MOBILE_KIND_OWN_RECORDS, 0);
        }
        if (rules) {
            stored = MobileVelodra_WriteRuleStore(&s.ownRules) != 0 && stored;
            Save_SealRecord(MOBILE_KIND_OWN_RULES, 0);
        }
        if (teams) {
            stored = MobileVelodra_WriteTeamStore(&s.ownTeams) != 0 && stored;
            Save_SealRecord(MOBILE_KIND_OWN_TEAMS, 0);
        }
        Save_WriteAllBanks();
        if (!stored || !BanksStored()) {
            // The cartridge keeps everything; the changes stay unsaved for another try or a discard.
            // A failed flash write was reported by the banks; a save that is not loaded is told here.
            std::fputs(
                "[mobile velodra] the game's save did not take the stores; the cartridge is left as it was\n",
                stderr);
            if (!stored) {
                Port::RecordSaveFailure("The Mobile Velodra data could not be put into the game's save, so "
                                        "nothing was moved off the cartridge. Leave the mode and try again.");
            }
            work->saving = 0;
            return 1;
        }
        saved.ownRecords = s.ownRecords;
        saved.ownRules = s.ownRules;
        saved.ownTeams = s.ownTeams;
    }
    const bool cartChanged = Differs(s.cartRecords, saved.cartRecords) ||
                             Differs(s.cartRules, saved.cartRules) || Differs(s.cartTeam, saved.cartTeam);
    if (cartChanged && HasCartridge(port)) {
        // The stores go into the mobile data, and its file, once; the frames after only step the
        // save box until the cartridge is written or given up. Each store is cut and then written
        // entry by entry: the file is written once for all three, so that no kill finds it holding
        // a store cut short.
        if (work->cartWritten == 0) {
            Cartlink_BeginMobileBatch(port);
            if (Differs(s.cartRecords, saved.cartRecords)) {
                MobileVelodra_WriteRecordStore(&s.cartRecords);
            }
            if (Differs(s.cartRules, saved.cartRules)) {
                MobileVelodra_WriteRuleStore(&s.cartRules);
            }
            if (Differs(s.cartTeam, saved.cartTeam)) {
                MobileVelodra_WriteTeamStore(&s.cartTeam);
            }
            if (Cartlink_EndMobileBatch(port) == 0) {
                // The file keeps what it held; the moved entries are in the game's save as well.
                // The cartridge half stays unsaved for another try. Why the file refused it (a full
                // disk, what stands at its name, a file that cannot be read) is told with the file's
                // name, and only that can say what to do.
                std::fputs("[mobile velodra] the mobile file did not take the cartridge's stores\n", stderr);
                Port::RecordSaveFailure(
                    "The cartridge's Mobile Velodra data could not be written to its file, so "
                    "the file was left as it was; what was moved off the cartridge is in the "
                    "game's save as well. What kept the file from it is told with the file's "
                    "name: once that is mended, save again.");
                work->saving = 0;
                return 1;
            }
            work->cartWritten = 1;
        }
        if (CartlinkSaveBox_Update(&work->saveBox, port) == 0 &&
            CartlinkSaveBox_HasFailed(&work->saveBox) == 0) {
            return 1;
        }
        saved.cartRecords = s.cartRecords;
        saved.cartRules = s.cartRules;
        saved.cartTeam = s.cartTeam;
        work->cartWritten = 0;
    }
    const std::int32_t differ = MobileVelodra_HasChanges(work);
    if (differ == 0) {
        work->saving = 0;
    }
    return differ;
}

// ---- The party and the battle records ----

void MobileVelodra_ReadParty(MobileWork* work) {
    const std::int32_t port = work->sel.port;
    std::memset(work->party, 0, sizeof work->party);
    const std::int32_t taken =
        HasCartridge(port) && Cartlink_GetLoadState(port) == 0 ? ReadCartridgeParty(port, work->party) : 0;
    if (taken > 0 && work->modelsLoaded != 0) {
        MobileVelodra_LoadTeamModels(work, MOBILE_PARTY_MODELS, work->party);
    }
    if (HasCartridge(port)) {
        Cartlink_GetTrainerCard(port, work->trainerCard);
    } else {
        std::memset(work->trainerCard, 0, sizeof work->trainerCard);
    }
}

void MobileVelodra_SanitizeTeam(TeamRecord* team) {
    MonRecord kept[MATCH_TEAM_SIZE] = {};
    std::int32_t n = 0;
    for (const MonRecord& m : team->members) {
        const bool invalid = (m.flags & 1) != 0 || m.species == 0 || m.species >= 252 || m.level == 0;
        if (!invalid) {
            kept[n++] = m;
        }
    }
    // The valid members first in their old order; the places after them empty.
    for (std::int32_t i = 0; i < MATCH_TEAM_SIZE; ++i) {
        if (i < n) {
            team->members[i] = kept[i];
        } else {
            team->members[i].species = 0;
        }
    }
}

void MobileVelodra_BuildPartySide(TeamPairHalf* side, const MobileWork* work) {
    const std::int32_t port = work->sel.port;
    char name[12] = {};
    std::uint16_t id = 0;
    if (HasCartridge(port)) {
        id = static_cast<std::uint16_t>(Cartlink_GetTrainerId(port));
        if (Cartlink_GetTrainerName(port, name) == nullptr) {
            name[0] = '\0';
        }
    } else if (gMobileVelodraDefaultName != nullptr) {
        std::strncpy(name, gMobileVelodraDefaultName, sizeof name - 1);
    }
    name[sizeof name - 1] = '\0';
    std::memset(side, 0, sizeof *side);
    Cartlink_EncodeTrainerName(side->handheldName, name);
    side->trainerId = id;
    std::int32_t n = 0;
    for (const MonRecord& m : work->party) {
        if (m.species == 0 || n == MATCH_TEAM_SIZE) {
            break;
        }
        Mon_PackToSaveEntry(&m, &side->members[n++]);
    }
    side->pictureGroup = kPlayerPictureGroup;
    side->pictureIndex = kPlayerPictureIndex;
    if (const char* text = Message_Get(kPartyTextGroup, kPartyTextIndex)) {
        std::strncpy(reinterpret_cast<char*>(side->displayName), text, sizeof side->displayName - 1);
    }
}

void MobileVelodra_BuildPartyTeam(TeamRecord* team, const MobileWork* work) {
    const std::int32_t port = work->sel.port;
    std::memset(team, 0, sizeof *team);
    std::memcpy(team->members, work->party, sizeof team->members);
    if (HasCartridge(port)) {
        team->trainerId = static_cast<std::uint16_t>(Cartlink_GetTrainerId(port));
        char name[12] = {};
        if (Cartlink_GetTrainerName(port, name) != nullptr) {
            std::memcpy(team->name, name, sizeof team->name - 1);
        }
    }
}

void MobileVelodra_TeamToBlock(TeamBlockSide* block, const TeamRecord* team) {
    std::memset(block, 0, sizeof *block);
    std::int32_t n = 0;
    while (n < MATCH_TEAM_SIZE && team->members[n].species != 0) {
        ++n;
    }
    block->count = static_cast<std::uint8_t>(n);
    block->trainerId = team->trainerId;
    std::memcpy(block->name, team->name, sizeof block->name);
    block->name[sizeof block->name - 1] = 0;
    std::memcpy(block->members, team->members, sizeof block->members);
}

void MobileVelodra_BuildSeedSide(TeamPairHalf* side, int32_t port, const MonRecord* members, int32_t count) {
    const std::int32_t n = std::clamp<std::int32_t>(count, 0, MATCH_TEAM_SIZE);
    char name[12] = {};
    if (Cartlink_GetTrainerName(port, name) == nullptr) {
        name[0] = '\0';
    }
    side->trainerId = static_cast<std::uint16_t>(Cartlink_GetTrainerId(port));
    Cartlink_EncodeTrainerName(side->handheldName, name);
    for (std::int32_t i = 0; i < n; ++i) {
        Mon_PackToSaveEntry(&members[i], &side->members[i]);
    }
    for (std::int32_t i = n; i < MATCH_TEAM_SIZE; ++i) {
        auto* place = reinterpret_cast<std::uint8_t*>(&side->members[i]);
        std::memset(place, 0, sizeof side->members[i]);
        place[36] = 0x50;
    }
    side->pictureGroup = kPlayerPictureGroup;
    side->pictureIndex = kPlayerPictureIndex;
    std::strncpy(reinterpret_cast<char*>(side->displayName), name, sizeof side->displayName - 1);
}

void MobileVelodra_SeedCartridgeData(int32_t port) {
    if (Game::Ask(&GameApplication::Enh_GetMobileVelodra, 0) == 0 || Cartlink_HasMobileData(port) == 0 ||
        Cartlink_GetLoadState(port) != 0) {
        return;
    }
    MonRecord members[MATCH_TEAM_SIZE] = {};
    const std::int32_t taken = ReadCartridgeParty(port, members);
    if (taken == 0) {
        return;
    }
    static TeamPairRecord record;
    std::memset(&record, 0, sizeof record);
    MobileVelodra_BuildSeedSide(&record.sides[0], port, members, taken);
    MobileVelodra_BuildSeedSide(&record.sides[1], port, members, taken);
    if (const BattleRules* rules = BattleRules_Get(5)) {
        record.rules = *rules;
    }
    record.ruleKind = 32;
    record.ruleValue = 0;
    // Entry 0 of the cartridge's records; the other entries stay.
    if (RecordStream* stream = RecordStream_Open(MOBILE_KIND_CART_RECORDS, port, 0, RECORD_STREAM_READ)) {
        RecordStream_Write(&record, 1, stream);
        RecordStream_Close(stream);
    }
    TeamRecord team{};
    char name[12] = {};
    if (Cartlink_GetTrainerName(port, name) != nullptr) {
        std::memcpy(team.name, name, sizeof team.name - 1);
    }
    team.trainerId = static_cast<std::uint16_t>(Cartlink_GetTrainerId(port));
    for (std::int32_t i = 0; i < taken; ++i) {
        team.members[i] = members[taken - 1 - i];
    }
    if (RecordStream* stream = RecordStream_Open(MOBILE_KIND_CART_TEAM, port, 0, RECORD_STREAM_READ)) {
        RecordStream_Write(&team, 1, stream);
        RecordStream_Close(stream);
    }
}

} // extern "C"
