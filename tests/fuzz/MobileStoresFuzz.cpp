// The Mobile Velodra mode's own stores read from the flash save, whose rule sets, battle records and
// teams may come from another program or a damaged file. Byte 0 picks the record (kinds 24, 25 and
// 27 of the save); the rest is written over that record's bytes in the loaded bank, from its start.
// The mode then loads its stores without a cartridge, and they must pass the checks of
// FuzzMobileStores.h. The seeds are records the mode itself wrote and read back.
#include "FuzzGameSave.h"
#include "FuzzMobileStores.h"
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"

#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::int32_t kKinds[3] = {MOBILE_KIND_OWN_RULES, MOBILE_KIND_OWN_RECORDS, MOBILE_KIND_OWN_TEAMS};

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
    // A seed is only worth keeping when the mode reads back what it wrote.
    static MobileWork again;
    std::memset(&again, 0, sizeof again);
    MobileVelodra_InitRuleStore(&again.stores.ownRules, 1, 0);
    MobileVelodra_InitRecordStore(&again.stores.ownRecords, 1, 0);
    MobileVelodra_InitTeamStore(&again.stores.ownTeams, 1, 0);
    MobileVelodra_ReadRuleStore(&again.stores.ownRules);
    MobileVelodra_ReadRecordStore(&again.stores.ownRecords);
    MobileVelodra_ReadTeamStore(&again.stores.ownTeams);
    if (again.stores.ownRules.header.count != w.stores.ownRules.header.count ||
        again.stores.ownRecords.header.count != w.stores.ownRecords.header.count ||
        again.stores.ownTeams.header.count != w.stores.ownTeams.header.count) {
        KorvaneFuzz::MobileFail("a store the seed writer wrote did not read back with its count");
    }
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
    if (s.cartRules.header.count != 0 || s.cartRecords.header.count != 0 || s.cartTeam.header.count != 0) {
        KorvaneFuzz::MobileFail("a cartridge store read without a cartridge");
    }
    KorvaneFuzz::CheckMobileStores(w);
    return 0;
}
