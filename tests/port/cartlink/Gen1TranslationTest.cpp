/*
 * Builds Japanese Gen 1 saves, lets the translation present them in the western layout, edits the
 * presented image as the game would, and checks what folds back. Build copies a save into mStored
 * and fills mPresented and mState from it; Decode then writes the presented changes into mStored
 * with the help of that state, so a build has to come first. The save object keeps its own bytes
 * for comparison. The registry of record origins lives outside the fixture and is cleared around
 * the tests.
 */
#include "port/cartlink/Gen1Translation.h"
#include "port/cartlink/HandheldText.h"
#include "port/cartlink/RecordOrigins.h"

#include "support/JapaneseGen1Save.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace KorvaneTest;
using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAreArray;

// Tiny species-name tables: species 1 and 2 have names (2 has a full five-character Japanese
// name); every other species has none.
const std::array<Gen1JapaneseSpeciesName, 2> kJapaneseNames = {{
    {0x80, 0x81, 0x50, 0x50, 0x50},
    {0x85, 0x86, 0x87, 0x88, 0x89},
}};
// Rows follow the Japanese table, the first row being species 1. A row has ten codes and a
// presented nickname eleven, so an expected nickname is the row plus one more 0x50.
const std::array<Gen1WesternSpeciesName, 2> kWesternNames = {{
    {0x8C, 0x8E, 0x8D, 0x80, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}, // MONA
    {0x8C, 0x8E, 0x8D, 0x81, 0x81, 0x50, 0x50, 0x50, 0x50, 0x50}, // MONBB
}};
// Installed by address, so it must live as long as the test that uses it; namespace scope ensures
// that.
const Gen1SpeciesNames kSpeciesNames = {kJapaneseNames, kWesternNames};

class Gen1Translation : public ::testing::Test {
  protected:
    void SetUp() override { port_CartlinkClearOrigins(); }
    void TearDown() override {
        port_CartlinkClearOrigins();
        // A null pointer ends the use of a test's own name tables, so that a later test does not
        // see them.
        Port::SetCartlinkGen1SpeciesNamesForTests(nullptr);
    }

    // Works on a copy of the save's bytes. Decode changes mStored, and the caller's save stays as
    // the reference for the comparison.
    void Build(const JapaneseGen1Save& save) {
        mStored = save.Bytes();
        port_CartlinkBuildGen1Image(mStored, mPresented, mState);
    }
    void Decode() { port_CartlinkDecodeGen1Changes(mPresented, mStored, mState); }

    // Reads the box's slot in the banks. The selected box also has a working copy at currentBox,
    // which has to be read separately.
    std::vector<Gen1Entry> WesternBox(int i) const {
        return ReadGen1List(mPresented, kWesternPlaces.Box(i), kWesternBox);
    }
    std::vector<Gen1Entry> StoredBox(int i) const {
        return ReadGen1List(mStored, kJapanesePlaces.Box(i), kJapaneseBox);
    }
    // Writes the list and leaves the checksums to the caller; tests that look at checksums after
    // the fold-back call SealGen1 first.
    void PutWesternBox(int i, const std::vector<Gen1Entry>& entries) {
        PutGen1Entries(mPresented, kWesternPlaces.Box(i), kWesternBox, entries);
    }

    Bytes mStored;
    Bytes mPresented;
    // What the build remembers for the fold-back, such as the player name as shown, the split
    // counts of the overflow boxes and the origins of the records.
    Gen1TranslationState mState;
};

// The Japanese monster as the western layout should show it: names romanised, data as it is.
Gen1Entry Western(const Gen1Monster& m, int dataSize) {
    // Short names are filled up to the six-code field: 0x80 0x81 becomes 0x80 0x81 and four 0x50.
    // A name of more than six codes would run past these buffers.
    Bytes nickname(6, 0x50), ot(6, 0x50);
    std::copy(m.nickname.begin(), m.nickname.end(), nickname.begin());
    std::copy(m.otName.begin(), m.otName.end(), ot.begin());
    // The second argument limits the letters, ten for a nickname and seven for a trainer name. The
    // result is taken whole, padding included, because the lists hold fixed-width names.
    const auto westernNick = port_CartlinkRomanizeName(nickname.data(), 10);
    const auto westernOt = port_CartlinkRomanizeName(ot.data(), 7);
    const auto data = m.Data();
    // The box form of a record is the beginning of its party form, so one cut serves both: 44
    // bytes for the party, 33 for boxes and day-care.
    return {m.species, Bytes(data.begin(), data.begin() + dataSize),
            Bytes(westernOt.begin(), westernOt.end()), Bytes(westernNick.begin(), westernNick.end())};
}

// Takes the half-open range from `from` to `to`, which lets a test split one source box into the
// part shown in place and the part shown in the overflow box. `to` must not exceed the number of
// monsters.
std::vector<Gen1Entry> Western(const std::vector<Gen1Monster>& monsters, std::size_t from, std::size_t to) {
    std::vector<Gen1Entry> entries;
    for (std::size_t i = from; i < to; ++i) {
        entries.push_back(Western(monsters[i], 33));
    }
    return entries;
}

TEST_F(Gen1Translation, BuildShowsTheSaveInTheWesternLayout) {
    JapaneseGen1Save save;
    const std::vector<Gen1Monster> party = Gen1Monsters(3, 300);
    const std::vector<Gen1Monster> box0 = Gen1Monsters(30, 0);
    const std::vector<Gen1Monster> box1 = Gen1Monsters(25, 30);
    const std::vector<Gen1Monster> box3 = Gen1Monsters(5, 60);
    save.SetParty(party);
    save.SetBox(0, box0);
    save.SetBox(1, Gen1Monsters(3, 90)); // stale: box 1 is selected, its working copy counts
    save.SetBox(3, box3);
    save.SetCurrentBox(1, true, box1);
    Gen1Monster dayCare = Gen1Monsters(1, 200)[0];
    save.SetDayCare(dayCare);
    Build(save.Seal());

    ASSERT_EQ(mPresented.size(), 0x8000u);
    EXPECT_THAT(
        Bytes(&mPresented[0x2598], &mPresented[0x2598 + 11]),
        ElementsAreArray({0x8A, 0x98, 0x80, 0x92, 0x8E, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50})); // KYASO
    EXPECT_THAT(Bytes(&mPresented[0x25F6], &mPresented[0x25F6 + 11]),
                ElementsAreArray({0x91, 0x94, 0x93, 0x8E, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50})); // RUTO
    EXPECT_EQ(std::vector<std::uint8_t>(mState.playerName.begin(), mState.playerName.end()),
              Bytes(&mPresented[0x2598], &mPresented[0x2598 + 11]));

    // The shared blocks are copied; what only the Japanese layout has stays zero.
    const struct {
        // A name takes six bytes in the Japanese layout and eleven in the western one, so what
        // follows the first name moves by 5 (0x259E to 0x25A3) and what follows the second by 10
        // (0x25F7 to 0x2601).
        std::size_t japanese, western, length;
    } blocks[] = {{0, 0, 9624},        {0x259E, 0x25A3, 83},  {0x25F7, 0x2601, 1330},
                  {0x2CA0, 0x2CED, 7}, {0x2CD5, 0x2D2C, 512}, {0x3593, 0x3522, 1}};
    for (const auto& block : blocks) {
        for (std::size_t i = 0; i < block.length; ++i) {
            // The build may set the box bit in this byte, so it need not equal the stored one; it
            // is checked on its own further down.
            if (block.western + i != kWesternPlaces.currentBoxNumber) {
                ASSERT_EQ(mPresented[block.western + i], mStored[block.japanese + i])
                    << std::hex << block.western + i;
            }
        }
    }
    // The gap between two blocks: the third ends at 0x2601 + 1330 = 0x2B33, and the next one
    // starts at 0x2CED.
    for (std::size_t i = 0x2B33; i < 0x2CED; ++i) {
        ASSERT_EQ(mPresented[i], 0) << std::hex << i;
    }

    std::vector<Gen1Entry> westernParty;
    for (const Gen1Monster& m : party) {
        westernParty.push_back(Western(m, 44));
    }
    EXPECT_EQ(ReadGen1List(mPresented, kWesternPlaces.party, kWesternParty), westernParty);

    // Day-care: in use, names romanised, data copied.
    const Gen1Entry care = Western(dayCare, 33);
    // The western day-care is a flag byte, the nickname, the trainer name and the box form of the
    // record: 1 + 11 + 11 + 33 = 56 bytes.
    const std::size_t at = kWesternPlaces.dayCare;
    EXPECT_EQ(mPresented[at], 1);
    EXPECT_EQ(Bytes(&mPresented[at + 1], &mPresented[at + 12]), care.nickname);
    EXPECT_EQ(Bytes(&mPresented[at + 12], &mPresented[at + 23]), care.otName);
    EXPECT_EQ(Bytes(&mPresented[at + 23], &mPresented[at + 56]), care.data);

    // 30 and 25 records: 20 each in their boxes, the rest in box 8, the even box's first.
    EXPECT_EQ(WesternBox(0), Western(box0, 0, 20));
    EXPECT_EQ(WesternBox(1), Western(box1, 0, 20));
    // Box 8 takes the rest of boxes 0 and 1: 30 - 20 = 10 records and then 25 - 20 = 5, fifteen in
    // all.
    std::vector<Gen1Entry> overflow = Western(box0, 20, 30);
    const std::vector<Gen1Entry> fromOdd = Western(box1, 20, 25);
    overflow.insert(overflow.end(), fromOdd.begin(), fromOdd.end());
    EXPECT_EQ(WesternBox(8), overflow);
    EXPECT_EQ(WesternBox(3), Western(box3, 0, 5));
    for (int i : {2, 4, 5, 6, 7, 9, 10, 11}) {
        // An empty list is a count of 0 with the end mark 0xFF directly behind it. A slot left all
        // zero would lack the mark.
        EXPECT_EQ(mPresented[kWesternPlaces.Box(i)], 0) << i;
        EXPECT_EQ(mPresented[kWesternPlaces.Box(i) + 1], 0xFF) << i;
    }
    // The selected box appears twice, in its slot and as the working copy, and both must show the
    // same twenty records.
    EXPECT_EQ(ReadGen1List(mPresented, kWesternPlaces.currentBox, kWesternBox), Western(box1, 0, 20));
    // 0x80 is the bit that says the banks are in use, and the low bits are the box number, here 1.
    EXPECT_EQ(mPresented[kWesternPlaces.currentBoxNumber], 0x81);
    // A split count is the number of records at the head of an overflow box that came from the
    // even box. The five records from box 1 are not counted here.
    EXPECT_THAT(mState.splitCounts, ElementsAreArray({10, 0, 0, 0}));
    EXPECT_EQ(mState.sourceBoxByte, 0x81);
    // The sum has 25 for box 1, from its working copy; the three stale records in its slot must
    // leave no origin.
    EXPECT_EQ(mState.recordOrigins.size(), 3u + 30 + 25 + 5 + 1);

    EXPECT_TRUE(Gen1MainHolds(mPresented, kWesternPlaces));
    EXPECT_TRUE(Gen1BankHolds(mPresented, kWesternPlaces, 0));
    EXPECT_TRUE(Gen1BankHolds(mPresented, kWesternPlaces, 1));
}

// Overflow out of the selected box sets the box bit, so that the game reads the banks at all.
TEST_F(Gen1Translation, OverflowOfTheSelectedBoxMarksTheBanksInUse) {
    JapaneseGen1Save save;
    save.SetBox(0, Gen1Monsters(4, 100)); // not in use: the banks hold no valid boxes
    save.SetCurrentBox(3, false, Gen1Monsters(22));
    Build(save.Seal());
    // The stored byte was 3 without the bit. Two of the 22 records went to box 9, which the game
    // could not reach without it, so the byte becomes 0x80 + 3.
    EXPECT_EQ(mPresented[kWesternPlaces.currentBoxNumber], 0x83);
    // The stored bit was clear, so the four records in the slot of box 0 were never valid. Setting
    // the bit must not bring them to light.
    EXPECT_TRUE(WesternBox(0).empty());
    EXPECT_EQ(WesternBox(3).size(), 20u);
    EXPECT_EQ(WesternBox(9).size(), 2u);
    EXPECT_THAT(mState.splitCounts, ElementsAreArray({0, 0, 0, 0})); // box 9's two came from odd box 3

    JapaneseGen1Save odd;
    odd.SetCurrentBox(9, false, Gen1Monsters(5)); // no box 9: box 0 is the working copy
    Build(odd.Seal());
    // Five records cause no overflow, so the box bit stays clear while the number 9 falls back to
    // 0.
    EXPECT_EQ(mPresented[kWesternPlaces.currentBoxNumber], 0x00);
    EXPECT_EQ(WesternBox(0).size(), 5u);
    EXPECT_EQ(ReadGen1List(mPresented, kWesternPlaces.currentBox, kWesternBox).size(), 5u);
}

TEST_F(Gen1Translation, UnchangedImageFoldsBackByteForByte) {
    struct Case {
        const char* what;
        bool banksValid;
        bool dayCare;
        int current;
    };
    const Case cases[] = {
        {"boxes in use, day-care", true, true, 2},
        {"boxes in use", true, false, 7},
        {"only the selected box", false, true, 5},
    };
    for (const Case& c : cases) {
        JapaneseGen1Save save(static_cast<std::uint32_t>(c.current));
        save.SetPlayerName({0x85, 0xB6, 0xAC, 0x90, 0xAD, 0xE3}); // romanisation loses script and length
        save.SetParty(Gen1Monsters(6, 400));
        if (c.banksValid) {
            for (int i = 0; i < 8; ++i) {
                // The counts run from 0 to 28 in steps of 4, which covers an empty box, boxes with
                // room, one of exactly 20 and two that overflow.
                save.SetBox(i, Gen1Monsters(i * 4, 30 * i));
            }
            // Slot and working copy get the same 30 monsters, so the byte comparison does not
            // depend on which of the two the fold-back writes.
            save.SetBox(c.current, Gen1Monsters(30, 300));
        }
        // More than 20 records would overflow and set the box bit in the presented image, so the
        // case without valid banks stays at 20.
        save.SetCurrentBox(c.current, c.banksValid, Gen1Monsters(c.banksValid ? 30 : 20, 300));
        save.SetDayCare(c.dayCare ? std::optional(Gen1Monsters(1, 500)[0]) : std::nullopt);
        save.Seal();
        Build(save);
        Decode();
        EXPECT_EQ(mStored, save.Bytes()) << c.what;
        // And again: a back-conversion leaves the state as built.
        Decode();
        EXPECT_EQ(mStored, save.Bytes()) << c.what;
    }
}

TEST_F(Gen1Translation, RecordsTheGameMovesGoBackToTheirSourceBoxes) {
    JapaneseGen1Save save;
    const std::vector<Gen1Monster> box0 = Gen1Monsters(29, 0);
    const std::vector<Gen1Monster> box3 = Gen1Monsters(2, 40);
    save.SetBox(0, box0);
    save.SetBox(3, box3);
    save.SetCurrentBox(0, true, box0);
    Build(save.Seal());
    const JapaneseGen1Save before = save;

    // The game takes the first record of box 8 and puts it at the end of box 3.
    std::vector<Gen1Entry> box8 = WesternBox(8);
    // 29 records in box 0 leave nine for box 8, so its first record is source record 20, counted
    // from 0.
    ASSERT_EQ(box8.size(), 9u);
    std::vector<Gen1Entry> box3Shown = WesternBox(3);
    box3Shown.push_back(box8.front());
    box8.erase(box8.begin());
    PutWesternBox(8, box8);
    PutWesternBox(3, box3Shown);
    // Without new checksums the edited image would count as damaged, and the fold-back would carry
    // that into the stored save.
    SealGen1(mPresented, kWesternPlaces);
    Decode();

    const std::vector<Gen1Entry> source0 =
        ReadGen1List(before.Bytes(), kJapanesePlaces.currentBox, kJapaneseBox);
    std::vector<Gen1Entry> expected0 = source0;
    expected0.erase(expected0.begin() + 20);
    EXPECT_EQ(StoredBox(0), expected0);
    // Box 0 is the selected one, so its slot and its working copy must both lose the record.
    EXPECT_EQ(ReadGen1List(mStored, kJapanesePlaces.currentBox, kJapaneseBox), expected0);
    std::vector<Gen1Entry> expected3 = ReadGen1List(before.Bytes(), kJapanesePlaces.Box(3), kJapaneseBox);
    expected3.push_back(source0[20]); // its Japanese names exactly as stored
    EXPECT_EQ(StoredBox(3), expected3);
    EXPECT_EQ(mStored[kJapanesePlaces.currentBoxNumber], 0x80);
    EXPECT_TRUE(Gen1MainHolds(mStored, kJapanesePlaces));
    EXPECT_TRUE(Gen1BankHolds(mStored, kJapanesePlaces, 0));
    EXPECT_TRUE(Gen1BankHolds(mStored, kJapanesePlaces, 1));
}

TEST_F(Gen1Translation, AFullOverflowBoxIsSharedOutByTheRoomLeft) {
    JapaneseGen1Save save;
    save.SetBox(2, Gen1Monsters(20, 100));
    save.SetBox(3, Gen1Monsters(20, 120));
    save.SetCurrentBox(0, true, Gen1Monsters(20, 0));
    Build(save.Seal());
    const std::vector<Gen1Entry> source0 =
        ReadGen1List(save.Bytes(), kJapanesePlaces.currentBox, kJapaneseBox);

    // All of box 0 moves into box 9, which the build left empty (split count 0).
    PutWesternBox(9, WesternBox(0));
    // The working copy counts for the selected box, so emptying the slot alone would leave the
    // twenty records in two places.
    PutWesternBox(0, {});
    PutGen1Entries(mPresented, kWesternPlaces.currentBox, kWesternBox, {});
    Decode();

    std::vector<Gen1Entry> expected2 = ReadGen1List(save.Bytes(), kJapanesePlaces.Box(2), kJapaneseBox);
    // A split count of 0 would give all twenty to box 3, which has room for 30 - 20 = 10. The
    // first ten therefore go to box 2 and the last ten to box 3.
    expected2.insert(expected2.end(), source0.begin(), source0.begin() + 10);
    std::vector<Gen1Entry> expected3 = ReadGen1List(save.Bytes(), kJapanesePlaces.Box(3), kJapaneseBox);
    expected3.insert(expected3.end(), source0.begin() + 10, source0.end());
    EXPECT_EQ(StoredBox(2), expected2);
    EXPECT_EQ(StoredBox(3), expected3);
    EXPECT_TRUE(StoredBox(0).empty());
}

TEST_F(Gen1Translation, NamesOfChangedAndNewRecords) {
    Port::SetCartlinkGen1SpeciesNamesForTests(&kSpeciesNames);
    JapaneseGen1Save save;
    Gen1Monster named = Gen1Monsters(1, 10)[0];
    named.species = 1;
    named.nickname = {0x80, 0x81}; // species 1's name
    Gen1Monster fullName = Gen1Monsters(1, 11)[0];
    fullName.species = 2;
    // The species name fills its five-code row, and the 0x50 in the sixth place makes this an
    // exact match. In the next record a sixth letter stands there, so that name is romanised
    // instead.
    fullName.nickname = {0x85, 0x86, 0x87, 0x88, 0x89, 0x50};
    Gen1Monster notQuite = Gen1Monsters(1, 12)[0];
    notQuite.species = 2;
    notQuite.nickname = {0x85, 0x86, 0x87, 0x88, 0x89, 0x8A}; // a sixth code: not the species name
    save.SetParty({named, fullName, notQuite});
    Build(save.Seal());

    const std::vector<Gen1Entry> party = ReadGen1List(mPresented, kWesternPlaces.party, kWesternParty);
    ASSERT_EQ(party.size(), 3u);
    EXPECT_THAT(party[0].nickname,
                ElementsAreArray({0x8C, 0x8E, 0x8D, 0x80, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}));
    EXPECT_THAT(party[1].nickname,
                ElementsAreArray({0x8C, 0x8E, 0x8D, 0x81, 0x81, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}));
    const auto romanised = port_CartlinkRomanizeName(notQuite.nickname.data(), 10);
    EXPECT_EQ(party[2].nickname, Bytes(romanised.begin(), romanised.end()));

    // The game adds two records of its own, changes the player name and leaves the rival's.
    std::vector<Gen1Entry> edited = party;
    Gen1Entry made = party[0];
    made.data[12] ^= 0xFF; // another trainer: no origin anywhere
    made.listSpecies = 1;
    Gen1Entry unknown = made;
    unknown.data[0] = 77; // a species without a name here
    unknown.listSpecies = 77;
    unknown.nickname = {0x8F, 0x88, 0x8A, 0x8E, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}; // PIKO
    edited.push_back(made);
    edited.push_back(unknown);
    PutGen1Entries(mPresented, kWesternPlaces.party, kWesternParty, edited);
    const Bytes newName = {0x8D, 0x80, 0x8C, 0x88, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}; // NAMI
    std::copy(newName.begin(), newName.end(), &mPresented[kWesternPlaces.playerName]);
    SealGen1(mPresented, kWesternPlaces);
    Decode();

    const std::vector<Gen1Entry> stored = ReadGen1List(mStored, kJapanesePlaces.party, kJapaneseParty);
    const std::vector<Gen1Entry> original = ReadGen1List(save.Bytes(), kJapanesePlaces.party, kJapaneseParty);
    ASSERT_EQ(stored.size(), 5u);
    // Romanising loses information, so equal names here mean that they came from the remembered
    // origins and not from converting the shown letters back.
    EXPECT_EQ(std::vector(stored.begin(), stored.begin() + 3), original);
    const Bytes seiyou = {0x8D, 0x81, 0xA4, 0x82, 0x50, 0x50};
    EXPECT_THAT(stored[3].nickname, ElementsAreArray({0x80, 0x81, 0x50, 0x50, 0x50, 0x50}));
    // A record without an origin gets this fixed trainer name, whatever western one it carried.
    EXPECT_EQ(stored[3].otName, seiyou);
    EXPECT_EQ(stored[3].data, made.data);
    EXPECT_THAT(stored[4].nickname, ElementsAreArray({0x41, 0x89, 0x50, 0x50, 0x50, 0x50})); // PI KO
    EXPECT_EQ(stored[4].otName, seiyou);
    EXPECT_THAT(Bytes(&mStored[0x2598], &mStored[0x2598 + 6]),
                ElementsAreArray({0x94, 0x9E, 0x50, 0x50, 0x50, 0x50}));
    // The rival's name was not edited, so its stored bytes must survive exactly and not be
    // replaced by a conversion of the romanised form.
    EXPECT_EQ(Bytes(&mStored[0x25F1], &mStored[0x25F1 + 6]),
              Bytes(&save.Bytes()[0x25F1], &save.Bytes()[0x25F1 + 6]));
}

TEST_F(Gen1Translation, WithoutTheBoxBitOnlyTheSelectedBoxAndTheMainChecksumChange) {
    JapaneseGen1Save save;
    save.SetCurrentBox(2, false, Gen1Monsters(12));
    Build(save.Seal());
    // The game changes a byte of one record in the selected box that is not part of its key.
    std::vector<Gen1Entry> current = ReadGen1List(mPresented, kWesternPlaces.currentBox, kWesternBox);
    current[4].data[1] ^= 0x01;
    PutGen1Entries(mPresented, kWesternPlaces.currentBox, kWesternBox, current);
    SealGen1(mPresented, kWesternPlaces);
    Decode();

    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < mStored.size(); ++i) {
        if (mStored[i] != save.Bytes()[i]) {
            changed.push_back(i);
        }
    }
    // The list starts with a count, 30 species and an end mark, 32 bytes, followed by records of
    // 33 bytes. Byte 1 of record 4 is therefore at 32 + 132 + 1 = 165.
    const std::size_t changedByte = kJapanesePlaces.currentBox + 32 + 4 * 33 + 1;
    // The offsets were collected in rising order, so the record byte comes before the checksum.
    // The slot of box 2 is not in the list, because the banks are not in use.
    EXPECT_THAT(changed, ElementsAreArray({changedByte, kJapanesePlaces.mainChecksum}));
    EXPECT_TRUE(Gen1MainHolds(mStored, kJapanesePlaces));
}

// A checksum the game sees as bad (damage carried over, or the game's own invalidation) stays
// bad in the stored save after the game writes, however the back-conversion rewrote it.
TEST_F(Gen1Translation, BadChecksumsStayBad) {
    struct Case {
        bool mainBad;
        bool bank0Bad;
        bool bank1Bad;
        bool banksValid;
    };
    const Case cases[] = {
        {false, false, false, true}, {true, false, false, true},  {false, true, false, true},
        {true, false, true, true},   {true, false, false, false}, {false, true, true, false},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, so each case has to clear the registry itself.
        port_CartlinkClearOrigins();
        JapaneseGen1Save save;
        save.SetBox(5, Gen1Monsters(3));
        save.SetCurrentBox(1, c.banksValid, Gen1Monsters(4, 10));
        Build(save.Seal());
        mPresented[0x2610] ^= 0x40; // a byte of a shared block, as the game's stamp would
        // Makes every checksum right first, so that the ones inverted below are the only bad ones.
        SealGen1(mPresented, kWesternPlaces);
        // A complemented byte differs from the original in every bit, so the checksum is sure to
        // be wrong.
        const auto invert = [this](std::size_t at) {
            mPresented[at] = static_cast<std::uint8_t>(~mPresented[at]);
        };
        if (c.mainBad) {
            invert(kWesternPlaces.mainChecksum);
        }
        if (c.bank0Bad) {
            invert(kWesternPlaces.BankChecksum(0));
        }
        if (c.bank1Bad) {
            invert(kWesternPlaces.BankChecksum(1));
        }
        Decode();
        EXPECT_EQ(Gen1MainHolds(mStored, kJapanesePlaces), !c.mainBad);
        // Without the box bit the game never looks at the banks, and the stored ones are kept.
        EXPECT_EQ(Gen1BankHolds(mStored, kJapanesePlaces, 0), !(c.banksValid && c.bank0Bad));
        EXPECT_EQ(Gen1BankHolds(mStored, kJapanesePlaces, 1), !(c.banksValid && c.bank1Bad));
        // The edit arrives even when a checksum is bad. Western 0x2610 lies 15 bytes into the
        // block at 0x2601, which starts at 0x25F7 in the stored image, giving 0x2606.
        EXPECT_EQ(mStored[0x2606], save.Bytes()[0x2606] ^ 0x40);
    }
}

TEST_F(Gen1Translation, ListsWithImpossibleCountsReadAsEmpty) {
    JapaneseGen1Save save;
    save.SetParty(Gen1Monsters(3));
    save.SetCurrentBox(0, true, Gen1Monsters(3));
    save.SetBox(4, Gen1Monsters(3));
    // The counts are overwritten directly: 7 is above the party's 6, 31 is above a box's 30, and 0
    // stands before three records that are still there. Sealing comes afterwards, so the checksums
    // are right and the counts alone decide.
    save.Bytes()[kJapanesePlaces.party] = 7;
    save.Bytes()[kJapanesePlaces.currentBox] = 31;
    save.Bytes()[kJapanesePlaces.Box(4)] = 0;
    Build(save.Seal());
    EXPECT_EQ(mPresented[kWesternPlaces.party], 0);
    EXPECT_EQ(mPresented[kWesternPlaces.party + 1], 0xFF);
    EXPECT_TRUE(WesternBox(0).empty());
    EXPECT_TRUE(WesternBox(4).empty());
    EXPECT_TRUE(port_CartlinkParseGen1List(&save.Bytes()[kJapanesePlaces.party], 6, 44, 6).empty());
}

TEST_F(Gen1Translation, SmallImagesAreLeftAlone) {
    // Far shorter than the offsets the translation reads. The build still gives a presented image
    // of full size, all zero, and the fold-back must not write into the short one.
    Bytes small(0x2000, 0xAA);
    port_CartlinkBuildGen1Image(small, mPresented, mState);
    EXPECT_EQ(mPresented, Bytes(0x8000, 0));
    port_CartlinkDecodeGen1Changes(mPresented, small, mState);
    EXPECT_EQ(small, Bytes(0x2000, 0xAA));
}

} // namespace
