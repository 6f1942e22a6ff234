#pragma once

// What the targets over the Mobile Velodra mode's stores check of them once loaded: each count
// within its store's capacity, each text ended inside its field, each team's valid members first
// (no egg, no species outside the handheld games', none without a level) and nothing after them,
// and every team checked against every rule set as the team-battle menu checks them.

#include "FuzzQuiet.h"

#include "game/fragments/mobile_velodra/MobileVelodra.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace KorvaneFuzz {

[[noreturn]] inline void MobileFail(const char* what) {
    QuietStderr::Loud();
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

template <std::size_t N>
bool MobileTextEnded(const std::uint8_t (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

inline void CheckMobileRules(const MobileRuleStore& store) {
    if (store.header.count > store.header.capacity) {
        MobileFail("a rule-set store's count past what it holds");
    }
    for (std::int32_t i = 0; i < store.header.count; ++i) {
        if (!MobileTextEnded(store.entries[i].name)) {
            MobileFail("a rule set's name runs past its field");
        }
    }
}

inline void CheckMobileRecords(const MobileRecordStore& store) {
    if (store.header.count > store.header.capacity) {
        MobileFail("a battle-record store's count past what it holds");
    }
    for (std::int32_t i = 0; i < store.header.count; ++i) {
        const TeamPairRecord& r = store.entries[i];
        if (!MobileTextEnded(r.title) || !MobileTextEnded(r.sides[0].displayName) ||
            !MobileTextEnded(r.sides[1].displayName)) {
            MobileFail("a battle record's text runs past its field");
        }
    }
}

inline void CheckMobileTeams(const MobileTeamStore& store) {
    if (store.header.count > store.header.capacity) {
        MobileFail("a team store's count past what it holds");
    }
    for (std::int32_t i = 0; i < store.header.count; ++i) {
        const TeamRecord& t = store.entries[i];
        if (!MobileTextEnded(t.name)) {
            MobileFail("a team's name runs past its field");
        }
        bool ended = false;
        for (const MonRecord& m : t.members) {
            if (m.species == 0) {
                ended = true;
            } else if (ended || m.species >= 252 || m.level == 0 || (m.flags & 1) != 0) {
                MobileFail("a team keeps a member it cannot use, or a gap before one");
            }
        }
    }
}

// The six stores as a load leaves them, and the check of each team of a store against each rule set
// of the other.
inline void CheckMobileStores(MobileWork& w) {
    const MobileStores& s = w.stores;
    CheckMobileRules(s.cartRules);
    CheckMobileRules(s.ownRules);
    CheckMobileRecords(s.cartRecords);
    CheckMobileRecords(s.ownRecords);
    CheckMobileTeams(s.cartTeam);
    CheckMobileTeams(s.ownTeams);
    if (MobileVelodra_HasChanges(&w) != 0) {
        MobileFail("the stores differ from their snapshot after the load");
    }
    for (const MobileTeamStore* teams : {&s.cartTeam, &s.ownTeams}) {
        for (std::int32_t i = 0; i < teams->header.count; ++i) {
            std::memcpy(w.party, teams->entries[i].members, sizeof w.party);
            MobileVelodra_CheckAllRuleSets(&w, &teams->entries[i]);
            for (const MobileRuleStore* rules : {&s.cartRules, &s.ownRules}) {
                for (std::int32_t r = 0; r < rules->header.count; ++r) {
                    MobileVelodra_CheckPartyAndTeam(&w, &rules->entries[r], &teams->entries[i]);
                    if (w.checkA.code > MOBILE_CHECK_SAME_ITEM || (w.checkStatus != 0) != (w.checkA.code != 0)) {
                        MobileFail("a check with no code of its own");
                    }
                }
            }
        }
    }
}

} // namespace KorvaneFuzz
