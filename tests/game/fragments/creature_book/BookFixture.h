#pragma once

// What the creature book's tests share: the Lab's cartridge in port 1 with a main data block of the
// test's own, species tables of their own (regional order 152..251 then 1..151, list order by
// number backwards), a fake of the views' model requests, and a system pool.

#include "../storage_library/StorageFixture.h"

#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pools.h"
#include "game/fragments/book_library/BookLibrary.h"
#include "game/fragments/creature_book/CreatureBook.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {

inline std::vector<std::int32_t> sRequests;
inline bool sRefuse = false;

inline const BookViews kViews{[](ModelView*, int32_t species) {
    sRequests.push_back(species);
    return sRefuse ? 0 : 1;
}};


class BookTest : public StorageTest {
  protected:
    BookTest() : mMain(4032, 0) {
        std::memcpy(mOrder, gSpeciesOrder, sizeof mOrder);
        std::memcpy(mListAt, gListSpeciesAt, sizeof mListAt);
        std::memcpy(mListPosition, gListSpeciesPosition, sizeof mListPosition);
        std::memcpy(mSpecies, gSpeciesData, sizeof mSpecies);
        // Regional order: 152.. 251 first, then 1..151; list order: by number backwards.
        for (int p = 1; p <= 251; ++p) {
            gSpeciesOrder[p - 1] = static_cast<std::uint8_t>(p <= 100 ? p + 151 : p - 100);
            gListSpeciesAt[p - 1] = static_cast<std::uint8_t>(252 - p);
            gListSpeciesPosition[p - 1] = static_cast<std::uint8_t>(252 - p);
        }
        CartlinkSlot& slot = gCartlinkSlots[kPort];
        slot.mainData = mMain.data();
        slot.flags |= CARTLINK_FLAG_MAIN;
        Book_SetViewsForTests(&kViews);
        sRequests.clear();
        sRefuse = false;
        gSystemPool = Pool_Create(0x8000, 0);
    }
    ~BookTest() override {
        std::memcpy(gSpeciesOrder, mOrder, sizeof mOrder);
        std::memcpy(gListSpeciesAt, mListAt, sizeof mListAt);
        std::memcpy(gListSpeciesPosition, mListPosition, sizeof mListPosition);
        std::memcpy(gSpeciesData, mSpecies, sizeof mSpecies);
        gCartlinkSlots[kPort].mainData = nullptr;
        gCartlinkSlots[kPort].flags &= ~CARTLINK_FLAG_MAIN;
        gSystemPool = nullptr;
        Book_ResetForTests();
        BookLib_ResetForTests();
    }
    // The species' book state on the cartridge: 1 seen, 2 owned (the held bit comes of the scan).
    static void Dex(std::int32_t species, std::int32_t state, std::uint16_t dv = 0) {
        Cartlink_UpdateDexFlags(kPort, species, dv, state);
    }
    void Load() {
        gBookRecord = &mRecord;
        Book_LoadCartridgeData();
    }
    void Lists(std::int32_t kind) {
        mRecord.listKind = kind;
        Book_InitLists();
    }
    std::vector<int> Rows() const {
        std::vector<int> rows;
        for (int i = 0; i < gBookListCount; ++i) {
            rows.push_back(Book_EntrySpecies(i));
        }
        return rows;
    }
    // A DV word whose form is that letter.
    static std::uint16_t FormDv(std::int32_t letter) {
        for (std::uint32_t dv = 0; dv <= 0xFFFF; ++dv) {
            if (Mon_GetFormFromDvs(static_cast<std::uint16_t>(dv)) == letter) {
                return static_cast<std::uint16_t>(dv);
            }
        }
        return 0;
    }
    static void Types(std::int32_t species, std::uint8_t a, std::uint8_t b) {
        gSpeciesData[species - 1].type1 = a;
        gSpeciesData[species - 1].type2 = b;
    }

    std::vector<std::uint8_t> mMain;
    BookRecord mRecord{};
    std::uint8_t mOrder[CREATURE_SPECIES_COUNT];
    std::uint8_t mListAt[LIST_ORDER_SPECIES];
    std::uint8_t mListPosition[LIST_ORDER_SPECIES];
    SpeciesData mSpecies[CREATURE_SPECIES_COUNT];
};


} // namespace KorvaneTest
