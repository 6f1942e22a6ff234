// The Mobile Velodra mode's own stores read from the flash save, whose rule sets, battle records and
// teams may come from another program or a damaged file. Byte 0 picks the record (kinds 24, 25 and
// 27 of the save); the rest is written over that record's bytes in the loaded bank, from its start.
// The mode then loads its stores without a cartridge: every count must stay within its store's
// capacity, every text end inside its field, and every team hold its valid members first, no egg,
// no species outside the handheld games' and no member without a level; then every team is checked
// against every rule set as the team-battle menu checks them.
#include "FuzzGameSave.h"
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"

#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveRecords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::int32_t kKinds[3] = {MOBILE_KIND_OWN_RULES, MOBILE_KIND_OWN_RECORDS, MOBILE_KIND_OWN_TEAMS};

[[noreturn]] void Fail(const char* what) {
    KorvaneFuzz::QuietStderr::Loud();
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

template <std::size_t N>
bool Ended(const std::uint8_t (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

// A record as the mode itself writes it: two rule sets, a battle record and a team of three.
std::string Written(std::int32_t kind) {
    KorvaneFuzz::StartGameSave();
    Save_EnsureAllBanksLoaded();
    static MobileWork w;
    std::memset(&w, 0, sizeof w);
    MobileVelodra_InitRuleStore(&w.stores.ownRules, 1, 0);
    MobileVelodra_InitRecordStore(&w.stores.ownRecords, 1, 0);
    MobileVelodra_InitTeamStore(&w.stores.ownTeams, 1, 0);
    BattleRules rules{};
    std::memcpy(rules.name, "OWN RULES", 9);
    rules.maxLevel = 55;
    MobileVelodra_AddRule(&w.stores.ownRules, &rules);
    MobileVelodra_AddRule(&w.stores.ownRules, &rules);
    static TeamPairRecord record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.title, "TITLE", 5);
    record.ruleKind = 16;
    MobileVelodra_AddRecord(&w.stores.ownRecords, &record);
    TeamRecord team{};
    for (int i = 0; i < 3; ++i) {
        team.members[i].species = static_cast<std::uint8_t>(1 + i);
        team.members[i].level = 50;
    }
    MobileVelodra_AddTeam(&w.stores.ownTeams, &team);
    MobileVelodra_WriteRuleStore(&w.stores.ownRules);
    MobileVelodra_WriteRecordStore(&w.stores.ownRecords);
    MobileVelodra_WriteTeamStore(&w.stores.ownTeams);
    const std::uint8_t* at = Save_GetRecordAddress(kind, 0, 0);
    return at != nullptr ? std::string(reinterpret_cast<const char*>(at), Save_GetKindRecordSize(kind)) : "";
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    for (std::uint8_t k = 0; k < 3; ++k) {
        seeds.Add("written-" + std::to_string(kKinds[k]), std::string(1, static_cast<char>(k)) + Written(kKinds[k]));
    }
    seeds.Add("counts-too-large", std::string("\x02\x01\xFF\xFF\xFF", 5));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::int32_t kind = kKinds[input.Byte() % 3];
    const std::string_view rest = input.Rest();
    KorvaneFuzz::StartGameSave();
    KorvaneFuzz::QuietStderr quiet;
    Save_EnsureAllBanksLoaded();
    if (std::uint8_t* record = Save_GetRecordAddress(kind, 0, 0)) {
        std::memcpy(record, rest.data(), std::min<std::size_t>(rest.size(), Save_GetKindRecordSize(kind)));
    }

    static MobileWork w;
    static MobileSession session;
    std::memset(&w, 0, sizeof w);
    session = MobileSession{};
    w.session = &session;
    w.sel.port = 7;
    MobileVelodra_LoadStores(&w);

    const MobileStores& s = w.stores;
    if (s.ownRules.header.count > MOBILE_OWN_RULES || s.ownRecords.header.count > MOBILE_OWN_RECORDS ||
        s.ownTeams.header.count > MOBILE_OWN_TEAMS || s.cartRules.header.count != 0 ||
        s.cartRecords.header.count != 0 || s.cartTeam.header.count != 0) {
        Fail("a store's count past what it holds");
    }
    for (std::int32_t i = 0; i < s.ownRules.header.count; ++i) {
        if (!Ended(s.ownRules.entries[i].name)) {
            Fail("a rule set's name runs past its field");
        }
    }
    for (std::int32_t i = 0; i < s.ownRecords.header.count; ++i) {
        const TeamPairRecord& r = s.ownRecords.entries[i];
        if (!Ended(r.title) || !Ended(r.sides[0].displayName) || !Ended(r.sides[1].displayName)) {
            Fail("a battle record's text runs past its field");
        }
    }
    for (std::int32_t i = 0; i < s.ownTeams.header.count; ++i) {
        const TeamRecord& t = s.ownTeams.entries[i];
        if (!Ended(t.name)) {
            Fail("a team's name runs past its field");
        }
        bool ended = false;
        for (const MonRecord& m : t.members) {
            if (m.species == 0) {
                ended = true;
            } else if (ended || m.species >= 252 || m.level == 0 || (m.flags & 1) != 0) {
                Fail("a team keeps a member it cannot use, or a gap before one");
            }
        }
    }
    if (MobileVelodra_HasChanges(&w) != 0) {
        Fail("the stores differ from their snapshot after the load");
    }
    // The check reads the rule sets and teams as loaded: each team against every rule set.
    for (std::int32_t i = 0; i < s.ownTeams.header.count; ++i) {
        std::memcpy(w.party, s.ownTeams.entries[i].members, sizeof w.party);
        MobileVelodra_CheckAllRuleSets(&w, &s.ownTeams.entries[i]);
        for (std::int32_t r = 0; r < s.ownRules.header.count; ++r) {
            MobileVelodra_CheckPartyAndTeam(&w, &s.ownRules.entries[r], &s.ownTeams.entries[i]);
            if (w.checkA.code > MOBILE_CHECK_SAME_ITEM || (w.checkStatus != 0) != (w.checkA.code != 0)) {
                Fail("a check with no code of its own");
            }
        }
    }
    return 0;
}
