/*
 * Presents Gen 2 saves of three regional kinds in the western layout and checks both that view and
 * what the game's edits do to the stored save. Build picks the kind, copies the save into mStored
 * and fills mPresented and mState; Decode folds the presented image back, using that state. The
 * Src and West helpers follow the kind of the last build, so it has to come before them. The
 * record registry, the name tables and the pending save failure lie outside the fixture and are
 * reset after a test.
 */
#include "port/cartlink/Gen2Translation.h"
#include "port/cartlink/HandheldText.h"
#include "port/cartlink/KoreanText.h"
#include "port/cartlink/RecordOrigins.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/Gen2RegionSave.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace KorvaneTest;
using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Tiny species-name tables: species 1 and 2 have names (2 fills its whole row); every other species
// has none.
const std::array<Gen2JapaneseSpeciesName, 2> kGen2JapaneseNames = {{
    {0x80, 0x81, 0x50, 0x50, 0x50},
    {0x85, 0x86, 0x87, 0x88, 0x89},
}};
// A Korean syllable takes two bytes, so a row of ten holds five syllables. The second row uses
// them all and has no 0x50 to end it.
const std::array<Gen2LongSpeciesName, 2> kKoreanNames = {{
    {0x01, 0x03, 0x01, 0x04, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}, // 간갇
    {0x01, 0x01, 0x01, 0x02, 0x01, 0x03, 0x01, 0x04, 0x01, 0x01},
}};
const std::array<Gen2LongSpeciesName, 2> kGen2WesternNames = {{
    {0x8C, 0x8E, 0x8D, 0x80, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}, // MONA
    {0x8C, 0x8E, 0x8D, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81}, // MONBBBBBBB
}};
// The order is Japanese, Korean, western, and a row number means the same species in all three
// tables.
const Gen2SpeciesNames kGen2SpeciesNames = {kGen2JapaneseNames, kKoreanNames, kGen2WesternNames};

// Kind 2 has Korean text and 11-byte names; kinds 1 and 3 have Japanese text and 6-byte names.
constexpr int kKinds[] = {1, 2, 3};

// Copies n bytes from `at`; the range has to lie inside the image, as nothing here checks it.
Bytes Slice(const Bytes& image, std::size_t at, std::size_t n) {
    return {image.begin() + static_cast<std::ptrdiff_t>(at),
            image.begin() + static_cast<std::ptrdiff_t>(at + n)};
}

std::string Latin(const Bytes& image, std::size_t at, std::size_t n) {
    return port_CartlinkWesternToLatin(&image[at], n);
}

// Fills the field with 0x50 first, so a shorter text is ended and padded: "EGG" gives three
// letters and eight 0x50. The default of 11 is a western name; box names pass 9.
Bytes WesternText(const std::string& text, std::size_t width = 11) {
    Bytes field(width, 0x50);
    port_CartlinkLatinTextToWestern(text, field.data(), width);
    return field;
}

// The western name the translation should show for a source name (the conversions themselves are
// tested on their own).
Bytes Shown(int kind, const Bytes& name, int limit) {
    // The source field has to have its full width before conversion, 11 bytes for Korean and 6 for
    // Japanese, since a test may give a shorter name.
    const Bytes field = Gen2Field(name, kind == 2 ? 11 : 6);
    const std::array<std::uint8_t, 11> shown = kind == 2
                                                   ? port_CartlinkKoreanNameToWestern(field.data(), 11, limit)
                                                   : port_CartlinkRomanizeName(field.data(), limit);
    return {shown.begin(), shown.end()};
}

Gen2Entry Shown(int kind, const Gen2Monster& m) {
    // Takes the box form of the record, so the result can be compared with box lists. Party lists
    // need the party form and are put together where they are checked.
    const Gen2Places& p = Gen2SourcePlaces(kind);
    Gen2Entry entry = Gen2EntryOf(m, p.box);
    return {entry.listSpecies, entry.data, Shown(kind, m.otName, 7), Shown(kind, m.nickname, 10)};
}

// Covers the half-open range from `from` to `to`, so that a source box can be compared in two
// parts, the one shown in place and the one in the overflow box.
std::vector<Gen2Entry> Shown(int kind, const std::vector<Gen2Monster>& monsters, std::size_t from,
                             std::size_t to) {
    std::vector<Gen2Entry> entries;
    for (std::size_t i = from; i < to; ++i) {
        entries.push_back(Shown(kind, monsters[i]));
    }
    return entries;
}

std::vector<Gen2Entry> Concat(std::vector<Gen2Entry> a, const std::vector<Gen2Entry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Gen2Translation : public ::testing::Test {
  protected:
    void SetUp() override { port_CartlinkClearOrigins(); }
    void TearDown() override {
        // The registry outlives a test object, and origins left behind could answer lookups that a
        // later test expects to fail.
        port_CartlinkClearOrigins();
        Port::SetCartlinkGen2SpeciesNamesForTests(nullptr);
        (void)Port::TakeSaveFailure();
    }

    void Build(const Gen2RegionSave& save) {
        // Src and West choose their layouts by mKind, so it has to be set before either is used.
        mKind = save.Kind();
        mStored = save.Bytes();
        port_CartlinkBuildBoxList(mKind, mStored, mPresented, mState);
    }
    // Folds the presented image back; twice, as every later transfer does, which must give the same.
    void Decode() {
        // Drops the answer of the fold-back. A test that cares whether it was refused calls the
        // function itself.
        port_CartlinkDecodeSaveChanges(mPresented, mStored, mState);
        // The second pass starts from the result of the first, with the same presented image and
        // state. A fold-back that added to what is stored, and did not derive it afresh, would
        // show up here.
        Bytes again = mStored;
        port_CartlinkDecodeSaveChanges(mPresented, again, mState);
        EXPECT_EQ(again, mStored) << "a second fold-back of the same image changed the save";
    }

    const Gen2Places& Src() const { return Gen2SourcePlaces(mKind); }
    const Gen2Places& West() const { return Gen2ShownPlaces(mKind); }
    // Reads the slot of box k; the working copy of the selected box is a separate list at
    // currentBox.
    std::vector<Gen2Entry> ShownBox(int k) const {
        return ReadGen2Entries(mPresented, West().Box(k), West().box);
    }
    std::vector<Gen2Entry> StoredBox(int k) const {
        return ReadGen2Entries(mStored, Src().Box(k), Src().box);
    }
    void PutShownBox(int k, const std::vector<Gen2Entry>& entries) {
        PutGen2Entries(mPresented, West().Box(k), West().box, entries);
    }
    // Offsets at which the stored image differs from `before`.
    std::vector<std::size_t> Differences(const Bytes& before) const {
        // Compares byte by byte over the length of `before`, so mStored must be at least that
        // long.
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] != mStored[i]) {
                at.push_back(i);
            }
        }
        return at;
    }

    // 0 until the first build, which is no kind of its own.
    int mKind = 0;
    Bytes mStored;
    Bytes mPresented;
    // Filled by the build and needed by the fold-back: the image as presented, the split counts
    // and the origins of records, nicknames and mail.
    Gen2TranslationState mState;
};

TEST_F(Gen2Translation, ProfilesFollowTheKind) {
    EXPECT_EQ(port_CartlinkGen2Profile(2).nameWidth, 11);
    EXPECT_TRUE(port_CartlinkGen2Profile(2).koreanText);
    EXPECT_EQ(port_CartlinkGen2Profile(3).layouts->source->party, 0x281Au);
    // Unknown kinds get the profile of kind 1, whose party is at 0x283E, so a lookup has a usable
    // result for any number.
    for (const std::int32_t other : {0, 1, 4, -1}) {
        const Gen2RegionProfile& profile = port_CartlinkGen2Profile(other);
        EXPECT_EQ(profile.layouts->source->party, 0x283Eu) << other;
        EXPECT_EQ(profile.boxCapacity, 30);
    }
    // A Japanese box of 30 fills 1,352 of its 1,354-byte slot, a western one 1,102 of 1,104.
    EXPECT_EQ(kGen2JapanesePlaces.box.Size(), 1352u);
    // A box is a count, the species list and an end mark, followed by the records: 1 + 30 + 1 + 30
    // * (32 + 6 + 6) = 1352 and 1 + 20 + 1 + 20 * (32 + 11 + 11) = 1102.
    EXPECT_EQ(kGen2WesternPlaces.box.Size(), 1102u);
    EXPECT_EQ(port_CartlinkGen2Profile(1).layouts->source->BoxOffset(6), 0x6000u);
    // Box 6 begins a new bank at 0x6000 and does not follow box 5 directly, so later boxes count
    // from there: box 8 is two slots on.
    EXPECT_EQ(port_CartlinkGen2Profile(1).layouts->source->BoxOffset(8), 0x6000u + 2 * 1354);
    // One extra byte stands before mail 12 and another before mail 22. An offset is therefore one
    // too small from 12 on and two too small from 22 on if they are left out, hence + 1 and + 2.
    EXPECT_EQ(port_CartlinkGen2Profile(2).layouts->western->MailOffset(12), 0x600u + 12 * 47 + 1);
    EXPECT_EQ(port_CartlinkGen2Profile(2).layouts->source->MailOffset(31), 0x600u + 31 * 79 + 2);
}

TEST_F(Gen2Translation, BuildShowsEachKindInTheWesternLayout) {
    for (const int kind : kKinds) {
        SCOPED_TRACE(kind);
        Gen2RegionSave save(kind);
        const Gen2Places& p = save.Places();
        // 30 for the Japanese kinds and 20 for the Korean one, so the same calls give boxes that
        // overflow in one case and fit in the other.
        const int capacity = static_cast<int>(p.box.capacity);
        std::vector<Gen2Monster> party = Gen2Monsters(kind, 3, 500);
        party[1].egg = true;
        const std::vector<Gen2Monster> box0 = Gen2Monsters(kind, capacity, 0);
        const std::vector<Gen2Monster> box1 = Gen2Monsters(kind, capacity - 5, 100);
        const std::vector<Gen2Monster> last = Gen2Monsters(kind, capacity, 200);
        const std::vector<Gen2Monster> current = Gen2Monsters(kind, 7, 300);
        save.SetParty(party);
        save.SetBox(0, box0);
        save.SetBox(1, box1);
        save.SetBox(p.boxes - 1, last);
        save.SetBox(2, Gen2Monsters(kind, 3, 400)); // stale: box 2 is selected, its working copy counts
        save.SetCurrentBox(2, current);
        save.SetLength(1000);
        Build(save.Seal());

        ASSERT_EQ(mPresented.size(), 0x8000u);
        EXPECT_EQ(mState.kind, kind);
        EXPECT_EQ(mState.restoredFromBackup, 0);
        EXPECT_EQ(mState.presentedCopy, mPresented);
        const Gen2Places& w = West();
        EXPECT_TRUE(Gen2MainHolds(mPresented, w));
        // These bytes must have the stored values in the presented image, although they lie at
        // other offsets there.
        EXPECT_EQ(mPresented[w.check1], mStored[p.check1]);
        EXPECT_EQ(mPresented[w.check2], mStored[p.check2]);
        EXPECT_EQ(mPresented[w.single], mStored[p.single]);
        EXPECT_EQ(Slice(mPresented, w.three, 3), Slice(mStored, p.three, 3));
        EXPECT_THAT(Slice(mPresented, w.length, 2), ElementsAreArray({3, 3})) << "1,000 mm is 3 ft 3 in";

        std::vector<Gen2Entry> shownParty;
        for (const Gen2Monster& m : party) {
            Gen2Entry entry = Gen2EntryOf(m, p.partyShape);
            // An egg is shown with the fixed name EGG in place of its romanised nickname; its
            // trainer name is treated like any other.
            shownParty.push_back({entry.listSpecies, entry.data, Shown(kind, m.otName, 7),
                                  m.egg ? WesternText("EGG") : Shown(kind, m.nickname, 10)});
        }
        EXPECT_EQ(ReadGen2Entries(mPresented, w.party, w.partyShape), shownParty);

        EXPECT_EQ(mPresented[w.boxNumber], 2);
        EXPECT_EQ(ShownBox(2), Shown(kind, current, 0, 7));
        // Slot and working copy must agree, and both come from the seven records of the stored
        // working copy, not from the three stale ones in the slot.
        EXPECT_EQ(ReadGen2Entries(mPresented, w.currentBox, w.box), Shown(kind, current, 0, 7));
        EXPECT_EQ(ShownBox(0), Shown(kind, box0, 0, 20));
        // Box 1 has capacity - 5 records: 25 for the Japanese kinds, of which 20 fit, and 15 for
        // the Korean one, which are all shown.
        EXPECT_EQ(ShownBox(1), Shown(kind, box1, 0, std::min<std::size_t>(20, box1.size())));
        EXPECT_EQ(ShownBox(p.boxes - 1), Shown(kind, last, 0, 20));
        if (kind == 2) {
            // Fourteen boxes of 20 on both sides: one to one, no overflow.
            EXPECT_THAT(mState.splitCounts, ElementsAreArray({-1, -1, -1, -1, -1}));
            EXPECT_TRUE(ShownBox(13).size() == 20u);
        } else {
            // The rest of boxes 1 and 2 (counted from 1) shares BOX1&2; box 9's rest has BOX9-2.
            EXPECT_EQ(ShownBox(9), Concat(Shown(kind, box0, 20, 30), Shown(kind, box1, 20, 25)));
            EXPECT_EQ(ShownBox(13), Shown(kind, last, 20, 30));
            EXPECT_TRUE(ShownBox(10).empty());
            // The first count is 10 because box 0 has ten records in the shared box; the five of
            // box 1 behind them are not counted. The last overflow box serves one source box,
            // whose ten records all count.
            EXPECT_THAT(mState.splitCounts, ElementsAreArray({10, 0, 0, 0, 10}));
            const char* names[] = {"BOX1&2", "BOX3&4", "BOX5&6", "BOX7&8", "BOX9-2"};
            for (int b = 9; b < 14; ++b) {
                EXPECT_EQ(Slice(mPresented, w.boxNames + 9 * b, 9), WesternText(names[b - 9], 9))
                    << names[b - 9];
            }
        }
        // The three stale records are left out of the sum. It comes to 95 for the Japanese kinds
        // and 65 for the Korean one.
        const std::size_t records = party.size() + box0.size() + box1.size() + last.size() + current.size();
        EXPECT_EQ(mState.recordOrigins.size(), records);
        // The same number on the presented side shows that no record was dropped or shown twice on
        // the way into the overflow boxes.
        EXPECT_EQ(Gen2MonsterCount(mPresented, w, true), records);
    }
}

TEST_F(Gen2Translation, BuildCopiesTheSharedBlocksAndNames) {
    Gen2RegionSave save(1);
    save.SetName(0x200B, {0x86, 0xAD, 0x8E}); // the player: KYASO
    save.SetName(0x0B6C, {0xA6, 0x93});       // RUTO
    Build(save.Seal());
    EXPECT_EQ(Slice(mPresented, 0x200B, 11), WesternText("KYASO"));
    EXPECT_EQ(Slice(mPresented, 0x0BFE, 11), WesternText("RUTO"));
    const struct {
        // A block moves further once a name has been passed. The name at 0x0B6C takes 6 bytes and
        // the one at 0x0BFE takes 11, so a distance of 0x92 before it becomes 0x97 after it
        // (0x0B72 to 0x0C09).
        std::size_t source, western, length;
    } blocks[] = {{0x0B50, 0x0BE2, 28},   {0x0B72, 0x0C09, 39},  {0x2000, 0x2000, 8},
                  {0x2033, 0x2052, 1749}, {0x275B, 0x27A7, 227}, {0x2A92, 0x2B2E, 109}};
    for (const auto& block : blocks) {
        for (std::size_t i = 0; i < block.length; ++i) {
            // The shown box number need not be the stored one: a number beyond the source boxes is
            // shown as 0.
            if (block.western + i != kGen2WesternPlaces.boxNumber) {
                ASSERT_EQ(mPresented[block.western + i], mStored[block.source + i])
                    << std::hex << block.western + i;
            }
        }
    }
    EXPECT_EQ(Slice(mPresented, 0x204C, 6), Bytes(6, 0)) << "only the western layout has these bytes";

    // The Quartzel block from 0x8000 needs the 64 KiB image; a 32 KiB one leaves it out.
    Gen2RegionSave big(3);
    Build(big.Seal());
    EXPECT_EQ(Slice(mPresented, 0x3E3D, 7), Slice(mStored, 0x8000, 7));
    // Exactly 32 KiB, so offset 0x8000 is one past the end. The build must leave those seven bytes
    // zero without reading them, and still seal the image.
    Gen2RegionSave small(3, 1, 0x8000);
    Build(small.Seal());
    EXPECT_EQ(Slice(mPresented, 0x3E3D, 7), Bytes(7, 0));
    EXPECT_TRUE(Gen2MainHolds(mPresented, kGen2WesternQuartzelPlaces));

    // Under 32 KiB there is nothing to show.
    Gen2RegionSave tiny(2, 1, 0x8000);
    // One byte below the limit. The image is not sealed again, because the size alone must stop
    // the build.
    tiny.Bytes().resize(0x7FFF);
    Build(tiny);
    EXPECT_EQ(mPresented, Bytes(0x8000, 0));
    // An empty copy marks a state without a build, so a later fold-back has nothing to compare
    // with.
    EXPECT_TRUE(mState.presentedCopy.empty());
}

TEST_F(Gen2Translation, BoxNames) {
    struct Case {
        int kind;
        Bytes source;
        // Null means that the name is no default box name and its letters are expected to be
        // romanised.
        const char* shown;
    };
    const Bytes jp = {0x1C, 0xAC, 0x87, 0x8C};
    const Bytes kr = {0x04, 0xDA, 0x06, 0x4A};
    // The prefix is taken by value, so the shared `jp` and `kr` prefixes stay as they are for the
    // next case.
    const auto with = [](Bytes prefix, std::initializer_list<std::uint8_t> rest) {
        prefix.insert(prefix.end(), rest);
        return prefix;
    };
    // Digits are the codes 0xF6 for 0 up to 0xFF for 9. 0xF7 0xF8 is therefore 12, and 0xFB is 5.
    // A default name is the prefix followed by a box number and nothing else.
    const Case cases[] = {
        {1, with(jp, {0xF7, 0xF8}), "BOX12"},
        {3, with(jp, {0xFB}), "BOX5"},
        {2, with(kr, {0xF7, 0xFA}), "BOX14"},
        {1, with(jp, {0xF6}), nullptr},       // no box 0: the letters
        {1, jp, nullptr},                     // no digits
        {1, with(jp, {0xF7, 0x85}), nullptr}, // not only digits
        {1, {0x86, 0xAD, 0x8E}, "KYASO"},
        {1, {0x80, 0x81, 0x82, 0x83, 0x84, 0x80, 0x81}, "AIUEOAI"}, // all seven kana of the name
        {2, {0x01, 0x01, 0x01, 0x02}, "GAGAK"},
    };
    for (const Case& c : cases) {
        Gen2RegionSave save(c.kind);
        save.SetBoxName(4, c.source);
        Build(save.Seal());
        // A western box name has nine bytes, so box 4 (counted from 0) starts 36 bytes into the
        // block.
        const std::size_t at = West().boxNames + 4 * 9;
        const Bytes entry = Slice(mPresented, at, 9);
        if (c.shown != nullptr) {
            EXPECT_EQ(entry, WesternText(c.shown, 9)) << c.shown;
        } else {
            const Bytes field = Gen2Field(c.source, 11);
            // At most eight letters fit, because the ninth byte has to stay 0x50 to end the name.
            const std::array<std::uint8_t, 11> letters = port_CartlinkRomanizeName(field.data(), 8, 9);
            Bytes expected(letters.begin(), letters.begin() + 8);
            expected.push_back(0x50);
            EXPECT_EQ(entry, expected) << Latin(entry, 0, 9);
            EXPECT_LE(Latin(entry, 0, 9).size(), 8u);
        }
    }
}

TEST_F(Gen2Translation, MailIsShownAsTwoLinesOfSixteen) {
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        Gen2RegionSave save(kind);
        // Mail 0 with a line break, mail 12 (after the first count byte) without one, and mail 31.
        if (kind == 2) {
            save.SetMail(0, {0x01, 0x01, 0x4E, 0x01, 0x02, 0x50}, {0x01, 0x03}, {1, 2, 3, 4});
        } else {
            save.SetMail(0, {0x86, 0xAD, 0x4E, 0xA6, 0x93}, {0xA6, 0x93}, {1, 2, 3, 4});
        }
        // Code 0x80 is a letter in both character sets, so one text serves both kinds. Twenty of
        // them without a break do not fit a western line of 16.
        save.SetMail(12, Bytes(20, 0x80), {0x80}, {5, 6, 7, 8}); // 20 letters A (kana A in Japanese)
        save.SetMail(31, {0x81}, {}, {9, 9, 9, 9});
        // A two-byte Korean code whose second byte is 0x50 is no line end.
        const Bytes pair = {0x01, 0x01, 0x0B, 0x50, 0x01, 0x02};
        save.SetMail(5, pair, {}, {0, 0, 0, 0});
        const Gen2Places& p = save.Places();
        // These two bytes stand between mail records and belong to none of them, so they have to
        // be carried over separately.
        save.Bytes()[p.Mail(12) - 1] = 7;
        save.Bytes()[p.Mail(22) - 1] = 3;
        Build(save.Seal());

        const Gen2Places& w = West();
        // A western mail is a line of 16, the break 0x4E, a second line of 16, ten bytes of author
        // and four more bytes copied from the source: 16 + 1 + 16 + 10 + 4 = 47.
        const Bytes first = Slice(mPresented, w.Mail(0), 47);
        EXPECT_EQ(Slice(first, 0, 16), WesternText(kind == 2 ? "GA" : "KYA", 16));
        EXPECT_EQ(first[16], 0x4E);
        EXPECT_EQ(Slice(first, 17, 16), WesternText(kind == 2 ? "GAK" : "RUTO", 16));
        EXPECT_EQ(Slice(first, 33, 10), WesternText(kind == 2 ? "GAN" : "RUTO", 10));
        EXPECT_THAT(Slice(first, 43, 4), ElementsAreArray({1, 2, 3, 4}));
        // Twenty letters without a break: the first 16, then the rest; a Korean line is romanised
        // within 16 letters.
        const Bytes twelfth = Slice(mPresented, w.Mail(12), 47);
        // A Korean line is cut to fit, with a full stop as the sixteenth character, and nothing
        // runs on into the second line. The Japanese text goes on there with its last four
        // letters.
        EXPECT_EQ(Slice(twelfth, 0, 16),
                  WesternText(kind == 2 ? "AAAAAAAAAAAAAAA." : "AAAAAAAAAAAAAAAA", 16));
        EXPECT_EQ(Slice(twelfth, 17, 16), WesternText(kind == 2 ? "" : "AAAA", 16));
        EXPECT_EQ(mPresented[w.Mail(12) - 1], 7);
        EXPECT_EQ(mPresented[w.Mail(22) - 1], 3);
        EXPECT_EQ(Slice(mPresented, w.Mail(31) + 43, 4), Bytes(4, 9));
        if (kind == 2) {
            const std::string line = port_CartlinkRomanizeHangulLimited(
                port_CartlinkKoreanToUnicode(pair.data(), pair.size()), 16);
            EXPECT_EQ(Slice(mPresented, w.Mail(5), 16), WesternText(line, 16)) << line;
            // Had the 0x50 inside the pair been taken for an end, the first line would have
            // stopped early. The whole text is one line, so the second stays blank.
            EXPECT_EQ(Slice(mPresented, w.Mail(5) + 17, 16), Bytes(16, 0x50));
        }
        // The 47 presented bytes are the key to the exact source record, which lets the fold-back
        // restore mail that conversion alone could not rebuild.
        EXPECT_EQ(mState.mailOrigins.at(std::string(first.begin(), first.end())),
                  Slice(mStored, p.Mail(0), p.mailSize));
    }
}

TEST_F(Gen2Translation, ABadMainChecksumFallsBackToAGoodBackup) {
    struct Case {
        int kind;
        bool backupGood;
    };
    const Case cases[] = {{1, true}, {1, false}, {2, true}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << (c.backupGood ? " good" : " bad") << " backup");
        Gen2RegionSave save(c.kind);
        save.SetParty(Gen2Monsters(c.kind, 2, 0));
        save.Seal();
        const Gen2Places& p = save.Places();
        // The main party is then damaged: one monster more, checksum not updated.
        Gen2Bytes& bytes = save.Bytes();
        // Written after sealing, so the main checksum is now wrong while the backup still holds
        // the two monsters from before. The party size then tells which copy was used.
        PutGen2List(bytes, p.party, p.partyShape, Gen2Monsters(c.kind, 3, 0));
        if (!c.backupGood) {
            // Changes one byte inside the backup so that its own checksum fails as well. For the
            // Japanese kinds the backup of main offset x is at x + 0x5200, which puts this byte in
            // the party's copy.
            bytes[c.kind == 2 ? 0x106B + 7 : 0x7200 + 0x283E - 0x2000 + 60] ^= 0x11;
        }
        ASSERT_FALSE(Gen2MainHolds(bytes, p));
        Build(save);
        EXPECT_EQ(mState.restoredFromBackup, c.backupGood ? 1 : 0);
        // With no good backup the damaged main data is shown and its checksum is left bad, not
        // recalculated.
        EXPECT_EQ(Gen2MainHolds(mPresented, West()), c.backupGood)
            << "the game sees what the cartridge would";
        EXPECT_EQ(ReadGen2Entries(mPresented, West().party, West().partyShape).size(),
                  c.backupGood ? 2u : 3u);
        EXPECT_EQ(mStored, save.Bytes()) << "a build never changes the stored image";
    }
    // The Korean backup needs its two marks too.
    Gen2RegionSave save(2);
    save.Seal();
    save.Bytes()[0x2010] ^= 1;
    // The main data is bad, so the backup would be used, but one of its marks is gone. That alone
    // must be enough to refuse it.
    save.Bytes()[0x7E6D] = 0;
    Build(save);
    EXPECT_EQ(mState.restoredFromBackup, 0);
}

TEST_F(Gen2Translation, RecordNamesUseTheSpeciesNamesWhenKnown) {
    Port::SetCartlinkGen2SpeciesNamesForTests(&kGen2SpeciesNames);
    struct Case {
        int kind;
        std::uint8_t species;
        Bytes nickname;
        bool egg;
        const char* shown; // null: the romanised nickname
    };
    const Case cases[] = {
        {1, 1, {0x80, 0x81}, false, "MONA"},
        {1, 2, {0x85, 0x86, 0x87, 0x88, 0x89}, false, "MONBBBBBBB"}, // the whole five-byte name
        {1, 1, {0x80, 0x81, 0x82}, false, nullptr},                  // renamed
        {1, 3, {0x80, 0x81}, false, nullptr},                        // no name known for species 3
        {1, 1, {0x80, 0x81}, true, "EGG"},
        {2, 1, {0x01, 0x03, 0x01, 0x04}, false, "MONA"},
        {2, 2, {0x01, 0x01, 0x01, 0x02, 0x01, 0x03, 0x01, 0x04, 0x01, 0x01}, false, "MONBBBBBBB"},
        {2, 1, {0x01, 0x03}, false, nullptr},
        {2, 1, {0x01, 0x03}, true, "EGG"},
    };
    for (const Case& c : cases) {
        const Gen2RegionProfile& profile = port_CartlinkGen2Profile(c.kind);
        const std::size_t width = static_cast<std::size_t>(profile.nameWidth);
        Gen2ListRecord record;
        // An egg is marked by 0xFD in the species list, while the first data byte keeps the
        // species that is inside it.
        record.listSpecies = c.egg ? 0xFD : c.species;
        record.data[0] = c.species;
        record.nickname = Gen2Field(c.nickname, width);
        record.otName = Gen2Field({0x80}, width);
        Gen2TranslationState state;
        const Gen2ListRecord western = port_CartlinkGen2RecordToWestern(record, profile, state);
        const Bytes expected = c.shown != nullptr ? WesternText(c.shown) : Shown(c.kind, c.nickname, 10);
        EXPECT_EQ(western.nickname, expected) << c.kind << " " << int(c.species);
        EXPECT_EQ(western.nickname.size(), 11u);

        // What is remembered gives the source names back.
        const std::string key =
            port_CartlinkRecordKey(2, western.data.data(), western.nickname.data(), western.otName.data());
        // A record origin is stored as the source nickname followed directly by the trainer name,
        // both at full width, so it can be split again by the width alone.
        Bytes both = record.nickname;
        both.insert(both.end(), record.otName.begin(), record.otName.end());
        EXPECT_EQ(state.recordOrigins.at(key), both);
        // A second map goes by the western nickname alone. It still answers when the record's
        // data, and with it the key, has changed.
        EXPECT_EQ(state.nicknameOrigins.at(std::string(western.nickname.begin(), western.nickname.end())),
                  record.nickname);
        // The registry does not belong to one save's state. Its keys have a "2" in front of the
        // record key.
        const RecordOrigin origin = port_CartlinkLookupOrigin("2" + key);
        // The registry notes the script of the names, 2 for Korean and 1 for Japanese.
        EXPECT_EQ(origin.kind, c.kind == 2 ? 2 : 1);
        EXPECT_EQ(origin.otName, record.otName);
        // The state is the one filled just above, so the exact source names must come back, even
        // where the western side shows EGG or a species name.
        const Gen2ListRecord back = port_CartlinkGen2RecordToSource(western, profile, state);
        EXPECT_EQ(back.nickname, record.nickname);
        EXPECT_EQ(back.otName, record.otName);
    }
}

TEST_F(Gen2Translation, RecordsFromElsewhereGetNamesByTheLookupOrder) {
    Port::SetCartlinkGen2SpeciesNamesForTests(&kGen2SpeciesNames);
    const Gen2RegionProfile& japanese = port_CartlinkGen2Profile(1);
    const Gen2RegionProfile& korean = port_CartlinkGen2Profile(2);
    // Makes a record as the game would hold it, with western names at full width. The last
    // argument goes into data byte 22, which sets records apart that would otherwise be alike.
    const auto westernRecord = [](std::uint8_t species, const char* nickname, const char* ot,
                                  std::uint8_t dvs) {
        Gen2ListRecord record;
        record.listSpecies = species;
        record.data[0] = species;
        record.data[22] = dvs;
        record.nickname = WesternText(nickname);
        record.otName = WesternText(ot);
        return record;
    };
    // A state without any origins, so the names below can come from the registry, the species
    // tables or conversion alone.
    const Gen2TranslationState none;

    // A Korean cartridge presented a record; a Japanese one receives it.
    Gen2TranslationState koreanState;
    Gen2ListRecord fromKorea;
    fromKorea.listSpecies = 1;
    fromKorea.data[0] = 1;
    fromKorea.nickname = Gen2Field({0x01, 0x01}, 11);
    fromKorea.otName = Gen2Field({0x01, 0x02}, 11);
    // Converting to western also enters the Korean names in the registry, which is what the lookup
    // without state relies on further down.
    const Gen2ListRecord moved = port_CartlinkGen2RecordToWestern(fromKorea, korean, koreanState);
    const Gen2ListRecord inJapan = port_CartlinkGen2RecordToSource(moved, japanese, none);
    EXPECT_EQ(inJapan.nickname, Gen2Field({0x80, 0x81}, 6)) << "the species name";
    // Korean names mean nothing in the Japanese set, so the trainer name becomes a fixed word, cut
    // to five kana, and the six-byte field keeps its end code.
    EXPECT_EQ(inJapan.otName, Gen2Field(port_CartlinkLatinToKana("KANKOKU", 5), 6));
    // Back on a Korean cartridge without this port's state, the registry gives the names.
    const Gen2ListRecord backInKorea = port_CartlinkGen2RecordToSource(moved, korean, none);
    EXPECT_EQ(backInKorea.nickname, fromKorea.nickname);
    EXPECT_EQ(backInKorea.otName, fromKorea.otName);

    // Records the game made itself.
    const Gen2ListRecord made =
        port_CartlinkGen2RecordToSource(westernRecord(3, "REX", "ASH", 1), japanese, none);
    EXPECT_EQ(made.nickname, port_CartlinkWesternNameToSource(japanese, WesternText("REX").data(), 6));
    EXPECT_EQ(made.otName, Gen2Field(port_CartlinkLatinToKana("SEIYOU", 5), 6));
    const Gen2ListRecord egg =
        port_CartlinkGen2RecordToSource(westernRecord(0xFD, "EGG", "ASH", 2), japanese, none);
    EXPECT_EQ(egg.nickname, Gen2Field({0x8F, 0x9D, 0x09}, 6));
    const Gen2ListRecord koreanEgg =
        port_CartlinkGen2RecordToSource(westernRecord(0xFD, "EGG", "ASH", 2), korean, none);
    EXPECT_EQ(koreanEgg.nickname, Gen2Field({0x06, 0xCB}, 11));

    // Korean: the species name only when the western one is kept, else the name converted.
    EXPECT_EQ(port_CartlinkGen2RecordToSource(westernRecord(1, "MONA", "ASH", 3), korean, none).nickname,
              Gen2Field({0x01, 0x03, 0x01, 0x04}, 11));
    // Species 1 has a Korean name, but REX is not its western name MONA, so the player's choice is
    // converted and kept.
    const Gen2ListRecord renamed =
        port_CartlinkGen2RecordToSource(westernRecord(1, "REX", "ASH", 4), korean, none);
    EXPECT_EQ(renamed.nickname, Gen2Field({0x91, 0x84, 0x97}, 11)) << "Latin letters are Korean codes too";
    EXPECT_EQ(renamed.otName, Gen2Field({0x80, 0x92, 0x87}, 11));
    // A name with nothing the Korean set can show gives the species name.
    EXPECT_EQ(port_CartlinkGen2RecordToSource(westernRecord(1, "", "ASH", 5), korean, none).nickname,
              Gen2Field({0x01, 0x03, 0x01, 0x04}, 11));
    // The port's name maps: a record whose key changed (experience) keeps its names.
    Gen2ListRecord trained = moved;
    // Byte 10 is part of the record key, so neither the key map nor the registry finds this
    // record. The names have to come from the maps that go by name.
    trained.data[10] ^= 0x40;
    const Gen2ListRecord kept = port_CartlinkGen2RecordToSource(trained, korean, koreanState);
    EXPECT_EQ(kept.nickname, fromKorea.nickname);
    EXPECT_EQ(kept.otName, fromKorea.otName);

    // Registry entries of the wrong width do not count.
    Gen2ListRecord odd = westernRecord(7, "ODD", "ASH", 6);
    // The five-byte nickname is too short for a Japanese field of six. The entry is passed over as
    // a whole, and the trainer name falls back to the fixed word although its own width is right.
    port_CartlinkRegisterOrigin(
        "2" + port_CartlinkRecordKey(2, odd.data.data(), odd.nickname.data(), odd.otName.data()), 1,
        Bytes(5, 0x80), Bytes(6, 0x80));
    EXPECT_EQ(port_CartlinkGen2RecordToSource(odd, japanese, none).otName,
              Gen2Field(port_CartlinkLatinToKana("SEIYOU", 5), 6));
}

// ---- Folding back ----

// A full save of the kind: party, boxes of both sizes, user and default box names, mail and a
// length record.
Gen2RegionSave FullSave(int kind, std::uint32_t seed = 1) {
    // The seed has a default, so two calls for the same kind ask for the same save, and a test may
    // compare its result with a fresh one.
    Gen2RegionSave save(kind, seed);
    const Gen2Places& p = save.Places();
    const int capacity = static_cast<int>(p.box.capacity);
    save.SetParty(Gen2Monsters(kind, 6, 1000));
    for (int k = 0; k < p.boxes; ++k) {
        // The sizes repeat in threes: full, 20 and 4. Numbers 40 apart leave room for the 30
        // monsters of the largest box, so the boxes do not share numbers.
        save.SetBox(k, Gen2Monsters(kind, k % 3 == 0 ? capacity : k % 3 == 1 ? 20 : 4, 40 * k));
    }
    // Box 3 was filled above with the same monsters, as 3 % 3 is 0 and 40 * 3 is 120. The slot is
    // therefore not stale, and an unchanged image can fold back without a difference.
    save.SetCurrentBox(3, Gen2Monsters(kind, capacity, 120));
    const Bytes prefix = kind == 2 ? Bytes{0x04, 0xDA, 0x06, 0x4A} : Bytes{0x1C, 0xAC, 0x87, 0x8C};
    for (int k = 0; k < p.boxes; ++k) {
        Bytes name = prefix;
        // The highest box number is 14, so the tens digit can be nothing but 1, code 0xF7. Box 10
        // becomes 0xF7 0xF6.
        if (k + 1 > 9) {
            name.push_back(0xF7);
        }
        name.push_back(static_cast<std::uint8_t>(0xF6 + (k + 1) % 10));
        save.SetBoxName(k, name);
    }
    save.SetBoxName(1, kind == 2 ? Bytes{0x01, 0x01, 0x01, 0x04} : Bytes{0x8B, 0xB6, 0x85}); // the user's own
    // The last four bytes contain the mail's number, so no two records are alike in their
    // presented form, which serves as the key for finding the source again.
    for (int k = 0; k < 32; ++k) {
        const Bytes text = kind == 2 ? Bytes{0x01, static_cast<std::uint8_t>(1 + k % 4), 0x4E, 0x80}
                                     : Bytes{static_cast<std::uint8_t>(0x85 + k % 20), 0x4E, 0xB6};
        save.SetMail(k, text, kind == 2 ? Bytes{0x01, 0x02} : Bytes{0xA6, 0x93},
                     {static_cast<std::uint8_t>(k), 1, 2, 3});
    }
    // 5 ft 7 in is 1701.8 mm, so feet and inches need not turn back into 1702. An unchanged length
    // has to be left as stored.
    save.SetLength(1702);
    return save.Seal();
}

TEST_F(Gen2Translation, AnUnchangedImageChangesNothing) {
    for (const int kind : kKinds) {
        Build(FullSave(kind));
        const Bytes before = mStored;
        Decode();
        EXPECT_EQ(mStored, before) << kind;
        // Without a build (a fresh state) a changed image is not folded back either.
        mPresented[0x2100] ^= 1;
        // A fresh state has no copy of a presented image, so the changed byte cannot be told from
        // an unchanged one and nothing may be written.
        Gen2TranslationState fresh;
        port_CartlinkDecodeSaveChanges(mPresented, mStored, fresh);
        EXPECT_EQ(mStored, before) << kind;
    }
}

// The game rewrites everything it has read, as its save routine does: same bytes, nothing changes.
TEST_F(Gen2Translation, AGameEditChangesOnlyItsRegionsAndTheChecksums) {
    for (const int kind : kKinds) {
        SCOPED_TRACE(kind);
        Gen2RegionSave save = FullSave(kind);
        Build(save);
        const Bytes before = mStored;
        const Gen2Places& w = West();
        const Gen2Places& p = Src();

        // The game heals the second party monster and seals its save.
        std::vector<Gen2Entry> party = ReadGen2Entries(mPresented, w.party, w.partyShape);
        // Byte 34 lies behind the 32 bytes that a box record has, so this is data found in party
        // records alone.
        party[1].data[34] ^= 0x3C;
        PutGen2Entries(mPresented, w.party, w.partyShape, party);
        SealGen2Main(mPresented, w);
        Decode();

        std::vector<Gen2Entry> expected = ReadGen2Entries(before, p.party, p.partyShape);
        expected[1].data[34] ^= 0x3C;
        EXPECT_EQ(ReadGen2Entries(mStored, p.party, p.partyShape), expected) << "the names are kept exactly";
        EXPECT_TRUE(Gen2MainHolds(mStored, p));
        Gen2RegionSave after(kind);
        // The helper that compares main data and backup belongs to the save class, so the folded
        // bytes are put into a second object of the same kind.
        after.Bytes() = mStored;
        EXPECT_TRUE(after.BackupMatchesMain());
        const std::size_t changedByte = p.party + p.partyShape.Data(1) + 34;
        for (const std::size_t at : Differences(before)) {
            // The Korean backup does not lie at one fixed distance: the party's part is at main -
            // 0x28CC + 0x1534, and its checksum is at 0x7E6B. For the Japanese kinds everything is
            // 0x5200 further on.
            const bool backup = kind == 2
                                    ? at == changedByte - 0x28CC + 0x1534 || at == 0x7E6B || at == 0x7E6C
                                    : at == changedByte + 0x5200 || at == p.sumPlace + 0x5200 ||
                                          at == p.sumPlace + 1 + 0x5200;
            // A list of permitted offsets and not of required ones, since a new checksum may
            // happen to leave one of its two bytes as it was.
            EXPECT_TRUE(at == changedByte || at == p.sumPlace || at == p.sumPlace + 1 || backup)
                << std::hex << at;
        }
    }
}

TEST_F(Gen2Translation, ABoxChangeLeavesTheMainDataAndBackup) {
    for (const int kind : kKinds) {
        // A stored box number beyond the boxes is shown as box 0, and kept as it is.
        for (const std::uint8_t number : {std::uint8_t{3}, std::uint8_t{0x8B}}) {
            SCOPED_TRACE(testing::Message() << kind << " " << int(number));
            port_CartlinkClearOrigins();
            Gen2RegionSave save = FullSave(kind);
            // The number belongs to the main data, so the save is sealed again; otherwise the
            // build would turn to the backup with the old number.
            save.Bytes()[save.Places().boxNumber] = number;
            Build(save.Seal());
            const Bytes before = mStored;
            const Gen2Places& p = Src();
            // The game releases the last monster of box 1 (counted from 0), which holds 20.
            std::vector<Gen2Entry> box = ShownBox(1);
            box.pop_back();
            PutShownBox(1, box);
            Decode();

            std::vector<Gen2Entry> expected = ReadGen2Entries(before, p.Box(1), p.box);
            expected.pop_back();
            EXPECT_EQ(StoredBox(1), expected);
            for (const std::size_t at : Differences(before)) {
                // The box slots lie in the banks from 0x4000 to 0x7FFF, so a release from a box
                // that is not selected may touch nothing outside them.
                EXPECT_TRUE(at >= 0x4000 && at < 0x8000) << std::hex << at;
            }
            // The main data must be equal including its checksum, and the odd stored number 0x8B
            // must not be replaced by the 0 that was shown.
            EXPECT_EQ(Slice(mStored, 0x2000, 0x2000), Slice(before, 0x2000, 0x2000));
            EXPECT_EQ(Gen2MonsterCount(mStored, p, false), Gen2MonsterCount(before, p, false) - 1);
        }
    }
}

TEST_F(Gen2Translation, MonstersMovedAmongTheBoxesLandInTheRightSourceBox) {
    Gen2RegionSave save(1);
    const std::vector<Gen2Monster> box2 = Gen2Monsters(1, 19, 0);   // BOX3
    const std::vector<Gen2Monster> box3 = Gen2Monsters(1, 30, 100); // BOX4, 10 of them in BOX3&4
    save.SetBox(2, box2);
    save.SetBox(3, box3);
    // Selects an empty box 0, so that boxes 2 and 3 are read from their slots and no working copy
    // gets in between.
    save.SetCurrentBox(0, {});
    Build(save.Seal());
    ASSERT_EQ(ShownBox(10).size(), 10u);
    // Box 2 has 19 records and adds none to the shared box, so all ten there belong to box 3.
    ASSERT_EQ(mState.splitCounts[1], 0);

    // The game moves the first record of BOX3&4 into BOX3: it goes to source box 3, the rest
    // stays in source box 4.
    std::vector<Gen2Entry> overflow = ShownBox(10);
    std::vector<Gen2Entry> three = ShownBox(2);
    three.push_back(overflow.front());
    overflow.erase(overflow.begin());
    PutShownBox(2, three);
    PutShownBox(10, overflow);
    Decode();
    const auto source = [](const std::vector<Gen2Monster>& monsters, std::size_t from, std::size_t to) {
        std::vector<Gen2Entry> entries;
        for (std::size_t i = from; i < to; ++i) {
            entries.push_back(Gen2EntryOf(monsters[i], kGen2JapanesePlaces.box));
        }
        return entries;
    };
    // The moved record was the first beyond the twenty shown in place, source record 20. It is
    // expected at the end of box 2 with its own Japanese names.
    EXPECT_EQ(StoredBox(2), Concat(source(box2, 0, 19), source(box3, 20, 21)));
    EXPECT_EQ(StoredBox(3), Concat(source(box3, 0, 20), source(box3, 21, 30)));
}

TEST_F(Gen2Translation, OverflowBoxesSplitBackByCountAndRoom) {
    struct Case {
        const char* what;
        int even, odd;             // source records of boxes 1 and 2 (counted from 1)
        int takeFromEven;          // the game takes this many from the head of presented box 1
        int addToOverflow;         // and puts this many new records into BOX1&2
        int storedEven, storedOdd; // what the source boxes hold after the fold-back
    };
    // In the second case 6 and 8 records overflow. The even box gets its 6 back on top of 17,
    // making 23, and the odd box 20 + 8. In the last case 2 + 10 + 4 = 16 records meet room for 10
    // in the odd box, so 6 go to the even one, 15 + 6 = 21.
    const Case cases[] = {
        {"as built", 30, 25, 0, 0, 30, 25},
        {"room in the even box is used first, up to the split count", 26, 28, 3, 0, 26 - 3, 28},
        {"new records go where there is room", 30, 25, 0, 3, 30, 28},
        {"more than the odd box has room for fills the even box first", 22, 30, 5, 4, 30, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        port_CartlinkClearOrigins();
        Gen2RegionSave save(1);
        save.SetBox(0, Gen2Monsters(1, c.even, 0));
        save.SetBox(1, Gen2Monsters(1, c.odd, 100));
        // Box 5 is selected and empty, so the edits to the slots of boxes 0 and 1 count and no
        // working copy replaces them.
        save.SetCurrentBox(5, {});
        Build(save.Seal());
        const std::size_t before = Gen2MonsterCount(mStored, Src(), false);
        std::vector<Gen2Entry> first = ShownBox(0);
        first.erase(first.begin(), first.begin() + c.takeFromEven);
        PutShownBox(0, first);
        std::vector<Gen2Entry> overflow = ShownBox(9);
        for (int i = 0; i < c.addToOverflow; ++i) {
            // Built directly in the western form and not taken from the save, so these records are
            // unknown to the state.
            overflow.push_back(Shown(1, Gen2Monsters(1, 1, 700 + i)[0]));
        }
        PutShownBox(9, overflow);
        Decode();
        EXPECT_EQ(static_cast<int>(StoredBox(0).size()), c.storedEven);
        EXPECT_EQ(static_cast<int>(StoredBox(1).size()), c.storedOdd);
        // Whatever the split, the total must come out right: no record lost and none stored twice.
        EXPECT_EQ(Gen2MonsterCount(mStored, Src(), false), before - c.takeFromEven + c.addToOverflow);
    }
}

// BOX9-2 holds at most the room of source box 9; what is beyond the room of its boxes goes to the
// first box with room, and when there is none the boxes stay as they were.
TEST_F(Gen2Translation, RecordsBeyondTheRoomOfTheirBoxesAreNotLost) {
    Gen2RegionSave save(1);
    for (int k = 0; k < 9; ++k) {
        save.SetBox(k, Gen2Monsters(1, 30, 40 * k));
    }
    // Leaves room for four, the only free places in the nine boxes once the others hold 30.
    save.SetBox(4, Gen2Monsters(1, 26, 160));
    save.SetCurrentBox(0, Gen2Monsters(1, 30, 0));
    save.SetParty(Gen2Monsters(1, 6, 900));
    Build(save.Seal());
    ASSERT_EQ(ShownBox(13).size(), 10u);

    // Four party monsters into BOX9-2, which source box 9 has no room for: they go to box 5.
    std::vector<Gen2Entry> party = ReadGen2Entries(mPresented, West().party, West().partyShape);
    std::vector<Gen2Entry> last = ShownBox(13);
    // Moves n monsters from the end of the party to the end of the last box, as a deposit would.
    // Both lists are written together, so no monster is in two places.
    const auto deposit = [&](int n) {
        for (int i = 0; i < n; ++i) {
            last.push_back(party.back());
            // A party record has 48 bytes of data and a box record the first 32 of them.
            last.back().data.resize(32);
            party.pop_back();
        }
        PutShownBox(13, last);
        PutGen2Entries(mPresented, West().party, West().partyShape, party);
        SealGen2Main(mPresented, West());
    };
    deposit(4);
    // Called directly to see the answer. Decode then folds the same image again, which must change
    // nothing more.
    EXPECT_TRUE(port_CartlinkDecodeSaveChanges(mPresented, mStored, mState));
    Decode();
    EXPECT_EQ(StoredBox(8).size(), 30u);
    EXPECT_EQ(StoredBox(4).size(), 30u);
    EXPECT_EQ(ReadGen2Entries(mStored, Src().party, Src().partyShape).size(), 2u);
    // 266 monsters in the boxes and 6 in the party, 272 as before: the four have moved and none is
    // gone.
    EXPECT_EQ(Gen2MonsterCount(mStored, Src(), false), 9u * 30 - 4 + 6);
    EXPECT_TRUE(Port::TakeSaveFailure().empty());

    // One more than there is room for anywhere: boxes and party stay, with a message.
    deposit(1);
    const Bytes stored = save.Bytes();
    // Goes back to the save as built, with four places still free and six in the party. A partly
    // applied fold-back would therefore be visible.
    mStored = stored;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(port_CartlinkDecodeSaveChanges(mPresented, mStored, mState)) << "the refusal is answered";
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(
        text,
        HasSubstr("[lumopak] Japanese Aurix/Argolin cartridge: the game's boxes hold 1 monster more than "
                  "the cartridge's 9 boxes of 30 have room for;"));
    EXPECT_THAT(Port::TakeSaveFailure(), HasSubstr("move 1 monster out of its boxes"));
    for (int k = 0; k < 9; ++k) {
        // The four records that would have fitted stay out as well, since a refusal covers the
        // boxes as a whole.
        EXPECT_EQ(StoredBox(k), ReadGen2Entries(stored, Src().Box(k), Src().box)) << k;
    }
    // The party must stay too, or the deposited monsters would be in neither place. The list is 8
    // bytes of count, species and end mark and six records of 48 + 12 bytes.
    EXPECT_EQ(Slice(mStored, Src().party, 8 + 6 * (48 + 12)), Slice(stored, Src().party, 8 + 6 * (48 + 12)));
    EXPECT_EQ(Gen2MonsterCount(mStored, Src(), false), Gen2MonsterCount(stored, Src(), false));
    EXPECT_TRUE(Gen2MainHolds(mStored, Src())) << "the rest of the main data is still sealed";
}

TEST_F(Gen2Translation, TheCurrentBoxNumberGoesBackWithinTheSourceBoxes) {
    struct Case {
        int kind;
        int to;              // the box the game switches to
        std::uint8_t shown;  // the number it writes
        std::uint8_t stored; // what the stored byte then is
    };
    // Presented box 12 is an overflow box of the Japanese kinds: the stored number (3) stays; 14
    // and above read as 0.
    const Case cases[] = {{1, 5, 5, 5}, {1, 12, 12, 3}, {1, 0, 20, 0}, {2, 12, 12, 12}, {3, 13, 13, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << int(c.shown));
        port_CartlinkClearOrigins();
        Build(FullSave(c.kind));
        const std::size_t monsters = Gen2MonsterCount(mStored, Src(), false);
        // As the game switches boxes: the working copy back to its slot, the new box into it.
        const std::vector<Gen2Entry> working = ReadGen2Entries(mPresented, West().currentBox, West().box);
        PutShownBox(mPresented[West().boxNumber], working);
        PutGen2Entries(mPresented, West().currentBox, West().box, ShownBox(c.to));
        mPresented[West().boxNumber] = c.shown;
        SealGen2Main(mPresented, West());
        Decode();
        EXPECT_EQ(mStored[Src().boxNumber], c.stored);
        EXPECT_TRUE(Gen2MainHolds(mStored, Src()));
        // When the game selects an overflow box the stored number stays 3, and so must the working
        // copy: it has to be box 3 and not the overflow records.
        EXPECT_EQ(ReadGen2Entries(mStored, Src().currentBox, Src().box), StoredBox(c.stored))
            << "the working copy is the selected box";
        // Switching boxes moves nothing, so a changed total would mean that the working copy was
        // counted into a second box.
        EXPECT_EQ(Gen2MonsterCount(mStored, Src(), false), monsters);
    }
}

TEST_F(Gen2Translation, BoxNamesGoBack) {
    struct Case {
        int kind;
        const char* shown;
        Bytes stored; // null: the letters converted
    };
    // The first three are a default name with a number the cartridge has, and get the source's own
    // default form. 15 and 0 are no box numbers and BOXES has no digits, so those go through the
    // letter conversion.
    const Case cases[] = {
        {1, "BOX5", {0x1C, 0xAC, 0x87, 0x8C, 0xFB}},
        {3, "BOX9", {0x1C, 0xAC, 0x87, 0x8C, 0xFF}},
        {2, "BOX14", {0x04, 0xDA, 0x06, 0x4A, 0xF7, 0xFA}},
        {1, "BOX15", {}},
        {1, "BOX0", {}},
        {1, "BOXES", {}},
        {2, "MY BOX", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        port_CartlinkClearOrigins();
        Build(FullSave(c.kind));
        const Bytes before = mStored;
        const std::size_t width = Src().boxNameWidth;
        const Bytes entry = WesternText(c.shown, 9);
        // Box 4 counted from 0, so the number in the new name need not match the box that carries
        // it.
        std::copy(entry.begin(), entry.end(), &mPresented[West().boxNames + 4 * 9]);
        SealGen2Main(mPresented, West());
        Decode();
        const Bytes name = Slice(mStored, Src().boxNames + 4 * width, width);
        if (!c.stored.empty()) {
            EXPECT_EQ(name, Gen2Field(c.stored, width));
        } else {
            // The converter is given a full 11-byte field, so the 9-byte box name is padded first.
            const Bytes field = Gen2Field(entry, 11);
            EXPECT_EQ(name, port_CartlinkWesternNameToSource(port_CartlinkGen2Profile(c.kind), field.data(),
                                                             width));
        }
        // The other names are kept, the user's own among them.
        EXPECT_EQ(Slice(mStored, Src().boxNames, 4 * width), Slice(before, Src().boxNames, 4 * width));
    }
}

TEST_F(Gen2Translation, MailGoesBackOneRecordAtATime) {
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        Build(FullSave(kind));
        const Bytes before = mStored;
        const Gen2Places& p = Src();
        const Gen2Places& w = West();
        // Mail 22 is replaced by a copy of mail 3 (its exact source comes back), mail 30 by a new one.
        std::copy_n(&mPresented[w.Mail(3)], 47, &mPresented[w.Mail(22)]);
        Bytes mail(47, 0x50);
        port_CartlinkLatinTextToWestern("HELLO", mail.data(), 16);
        mail[16] = 0x4E;
        port_CartlinkLatinTextToWestern("KAI", mail.data() + 17, 16);
        port_CartlinkLatinTextToWestern("ASH", mail.data() + 33, 10);
        // The temporary lives until the end of the statement, so its iterator is valid for the
        // whole copy.
        std::copy_n(Bytes{4, 3, 2, 1}.begin(), 4, mail.begin() + 43);
        std::copy(mail.begin(), mail.end(), &mPresented[w.Mail(30)]);
        // The byte in front of mail 22 lies outside the record and has to go back on its own.
        mPresented[w.Mail(22) - 1] = 9;
        Decode();

        EXPECT_EQ(Slice(mStored, p.Mail(22), p.mailSize), Slice(before, p.Mail(3), p.mailSize));
        EXPECT_EQ(mStored[p.Mail(22) - 1], 9);
        const Bytes made = Slice(mStored, p.Mail(30), p.mailSize);
        Bytes text;
        if (kind == 2) {
            // Latin letters have the same codes in the Korean set, so the lines are stored as they
            // are, with 0x4E between them. The Japanese text is turned into kana as one string
            // with a line break.
            text = WesternText("HELLO", 5);
            text.push_back(0x4E);
            const Bytes kai = WesternText("KAI", 3);
            text.insert(text.end(), kai.begin(), kai.end());
        } else {
            text = port_CartlinkLatinToKana("HELLO\nKAI", 32);
        }
        EXPECT_EQ(Slice(made, 0, p.mailText), Gen2Field(text, p.mailText));
        const Bytes author = Gen2Field(WesternText("ASH"), 11);
        // The author field is one byte shorter than a name, so it is converted to that width and
        // has no place for the end code of a full name.
        EXPECT_EQ(Slice(made, p.mailText, p.NameWidth() - 1),
                  port_CartlinkWesternNameToSource(port_CartlinkGen2Profile(kind), author.data(),
                                                   p.NameWidth() - 1));
        EXPECT_THAT(Slice(made, p.mailSize - 4, 4), ElementsAreArray({4, 3, 2, 1}));
        for (const std::size_t at : Differences(before)) {
            // The permitted ranges are mail 22 with the byte in front of it and mail 30. The other
            // thirty records must keep their exact bytes.
            EXPECT_TRUE((at >= p.Mail(22) - 1 && at < p.Mail(23)) || (at >= p.Mail(30) && at < p.Mail(31)))
                << std::hex << at;
        }
    }
}

TEST_F(Gen2Translation, NamesAndTheLengthGoBack) {
    for (const int kind : kKinds) {
        SCOPED_TRACE(kind);
        Build(FullSave(kind));
        const Bytes before = mStored;
        const Gen2Places& p = Src();
        const Gen2Places& w = West();
        const Bytes rival = WesternText("GARY");
        // The rival's name follows the player's at 0x200B, so its place depends on the name width:
        // 0x200B + 11 = 0x2016 here and in the Korean layout, 0x200B + 6 = 0x2011 in the Japanese
        // ones.
        std::copy(rival.begin(), rival.end(), &mPresented[0x2016]);
        mPresented[w.length] = 3;
        mPresented[w.length + 1] = 3;
        mPresented[w.single] ^= 0xFF;
        SealGen2Main(mPresented, w);
        Decode();
        // 39 inches are 990.6 mm, stored as 990 with the high byte first: 3 and 222.
        EXPECT_THAT(Slice(mStored, p.length, 2), ElementsAreArray({990 >> 8, 990 & 0xFF})) << "3 ft 3 in";
        const std::size_t rivalAt = kind == 2 ? 0x2016 : 0x2011;
        EXPECT_EQ(
            Slice(mStored, rivalAt, p.NameWidth()),
            port_CartlinkWesternNameToSource(port_CartlinkGen2Profile(kind), rival.data(), p.NameWidth()));
        EXPECT_EQ(mStored[p.single], before[p.single] ^ 0xFF);
        EXPECT_EQ(Slice(mStored, 0x200B, p.NameWidth()), Slice(before, 0x200B, p.NameWidth()))
            << "the player's name was not changed";
        EXPECT_TRUE(Gen2MainHolds(mStored, p));
    }
}

// Western 0x2100 lies in a block shared with the source layout at these offsets.
std::size_t SharedByteInSource(int kind) {
    // For kind 1 the block at western 0x2052 comes from 0x2033, a distance of 0x1F, and 0x2100 -
    // 0x1F is 0x20E1. The other kinds have distances of 0x06 and 0x1E.
    return kind == 2 ? 0x20FA : kind == 3 ? 0x20E2 : 0x20E1;
}

TEST_F(Gen2Translation, ChecksumsTheGameLeavesBadStayBad) {
    for (const int kind : kKinds) {
        SCOPED_TRACE(kind);
        // The game marks its own save as damaged: a changed byte, the checksum not updated.
        Build(FullSave(kind));
        // Deliberately not sealed afterwards, so the presented checksum no longer fits its data.
        mPresented[0x2100] ^= 0x01;
        Decode();
        EXPECT_FALSE(Gen2MainHolds(mStored, Src()));
        // A bad checksum does not stop the edit itself: the changed bit is stored, and the
        // checksum there is made to fail as well.
        EXPECT_EQ(mStored[SharedByteInSource(kind)], FullSave(kind).Bytes()[SharedByteInSource(kind)] ^ 0x01);

        // A stored save whose main data and backup are both bad, the game writing a byte: still bad.
        Gen2RegionSave damaged = FullSave(kind);
        damaged.Bytes()[0x2010] ^= 0x02;
        // The backup has to be bad too, or the build would restore from it and present a good
        // image. For the Japanese kinds this is the copy of the same byte, 0x2010 + 0x5200.
        damaged.Bytes()[kind == 2 ? 0x1A13 + 7 : 0x7210] ^= 0x04;
        Build(damaged);
        ASSERT_FALSE(Gen2MainHolds(mPresented, West()));
        mPresented[0x2100] ^= 0x01;
        Decode();
        EXPECT_FALSE(Gen2MainHolds(mStored, Src()));
    }
}

TEST_F(Gen2Translation, AChangeToDataFromTheBackupGoesOverTheBackup) {
    for (const int kind : kKinds) {
        SCOPED_TRACE(kind);
        Gen2RegionSave save = FullSave(kind);
        const Bytes good = save.Bytes();
        // A byte of the first party record, well away from the byte edited below, so the two
        // effects can be checked separately.
        const std::size_t damaged = save.Places().party + save.Places().partyShape.Data(0) + 5;
        save.Bytes()[damaged] ^= 0x20; // damaged main data, good backup
        Build(save);
        ASSERT_EQ(mState.restoredFromBackup, 1);
        ASSERT_TRUE(Gen2MainHolds(mPresented, West()));
        // The game edits what the build took from the backup, so the stored main data has to
        // become the backup's content plus this one bit.
        mPresented[0x2100] ^= 0x08;
        SealGen2Main(mPresented, West());
        Decode();
        EXPECT_TRUE(Gen2MainHolds(mStored, Src()));
        EXPECT_EQ(mStored[SharedByteInSource(kind)], good[SharedByteInSource(kind)] ^ 0x08);
        EXPECT_EQ(mStored[damaged], good[damaged]) << "the damaged byte is replaced by the backup's";
        Gen2RegionSave after(kind);
        after.Bytes() = mStored;
        // The backup must have received the edit as well; with the old content it would differ
        // from the new main data by that bit.
        EXPECT_TRUE(after.BackupMatchesMain());
    }
}

} // namespace
