// Entries of the save's lists by kind: the overwrite-or-append rule and its refusals, the stored
// and game forms of mail, rule sets, match records, named teams and gift lists, and every kind's
// game form through a write, a seal, a bank write and a reload.

#include "SaveFixture.h"

#include "game/save/HandheldText.h"
#include "game/core/Language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>

namespace KorvaneTest {
namespace {

// Each test starts with the banks loaded from a freshly formatted flash, since LoadedSave's
// constructor has already run. The two buffers carry every kind's game form in and out.
class SaveEntries : public LoadedSave {
  protected:
    SaveEntries() {
        // The language value the boot sets: English.
        Lang_SetEnglish(1);
        // The second table (languages 2, 3) reads 0x80.. as lower case, the third (4, 5) as 'Z'..'A'.
        for (int i = 0; i < 26; ++i) {
            // Stored 0x87 is 'H' in the first table, which LoadedSave fills, 'h' in this one and
            // 'S' in the third ('Z' - 7). The same stored bytes therefore show which table decoded
            // them.
            gCartlinkCharTables[1][0x80 + i] = static_cast<std::uint8_t>('a' + i);
            gCartlinkCharTables[2][0x80 + i] = static_cast<std::uint8_t>('Z' - i);
        }
    }

    // Writes the count byte straight into the record, so a test can set a count that no series of
    // appends would reach, such as 200. The address is used unchecked: the kind and index must
    // name a record in a loaded bank.
    static void SetCount(int kind, int index, std::uint8_t count) {
        Save_GetRecordAddress(kind, index, 0)[1] = count;
    }

    // A stored mail: the message and author in handheld characters, the mark, id, species, item.
    static MailEntry StoredMail(const char* message, const char* author, std::uint8_t mark0,
                                std::uint8_t mark1) {
        MailEntry e{};
        const auto m = Handheld(message);
        // This copy has no bound: the text and the end byte that Handheld adds must fit the
        // message field.
        std::copy(m.begin(), m.end(), e.message);
        const auto a = Handheld(author);
        // A name longer than the field is cut off here and loses its end byte, but it can't run
        // into the language mark behind it.
        std::copy_n(a.begin(), std::min<std::size_t>(a.size(), sizeof e.author), e.author);
        e.languageMark[0] = mark0;
        e.languageMark[1] = mark1;
        // The high byte goes first, so these two read back as 0x1234.
        e.authorId[0] = 0x12;
        e.authorId[1] = 0x34;
        e.species = 25;
        e.item = 181;
        return e;
    }

    // The tests cast these buffers to the game's structs, so they need the alignment and must be
    // at least as large as the biggest form that passes through them.
    alignas(8) std::uint8_t mIn[SAVE_MATCH_RECORD_SIZE] = {};
    alignas(8) std::uint8_t mOut[SAVE_MATCH_RECORD_SIZE] = {};
};

// A position below the count overwrites and keeps the count; a position equal to it appends, as
// long as the list has room; the rest is refused. With three stored, position 2 leaves the count
// at 3, position 3 makes it 4 and position 4 is turned down.
TEST_F(SaveEntries, OverwriteBelowTheCountAppendAtItAndRefuseTheRest) {
    struct Case {
        const char* what;
        int kind, index;
        int count; // the stored count byte (-1: a fixed kind, left alone)
        int position;
        // The results expected of the read and of the write, 1 or 0, and the count reported after
        // both.
        int read, written, countAfter;
    };
    // A forged count of 200 is cut to the team's capacity of 6, so position 5 is still an entry
    // while 6 is neither read nor appended. Fixed kinds report their number of slots whatever has
    // been stored: 30 for kind 23, which makes 29 its last valid position. Kinds 20 and 21 have
    // records but no entries, so even position 0 is refused.
    const Case cases[] = {
        {"a team of three, its last", 16, 0, 3, 2, 1, 1, 3},
        {"a team of three, behind it", 16, 0, 3, 3, 0, 1, 4},
        {"a team of three, past it", 16, 0, 3, 4, 0, 0, 3},
        {"a full team", 16, 0, 6, 6, 0, 0, 6},
        {"a forged team count", 16, 1, 200, 6, 0, 0, 6},
        {"a forged team count, its last", 16, 1, 200, 5, 1, 1, 6},
        {"before the list", 16, 0, 3, -1, 0, 0, 3},
        {"a box of nineteen", 17, 6, 19, 19, 0, 1, 20},
        {"a full box", 17, 6, 20, 20, 0, 0, 20},
        {"an empty item list", 18, 1, 0, 0, 0, 1, 1},
        {"the last mail slot", 23, 0, -1, 29, 1, 1, 30},
        {"behind the mail slots", 23, 0, -1, 30, 0, 0, 30},
        {"the last academy byte", 19, 0, -1, 44, 1, 1, 45},
        {"the progress record", 20, 0, -1, 0, 0, 0, 0},
        {"the continue record", 21, 0, -1, 0, 0, 0, 0},
        {"the match record", 26, 0, 1, 0, 1, 1, 1},
        {"a second match record", 26, 0, 1, 1, 0, 0, 1},
        {"the last gift flag", 30, 0, -1, 69, 1, 1, 70},
        {"no kind", 31, 0, -1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one loaded save, and several use the same list. Setting the count afresh
        // keeps an append by one row from shifting the next.
        if (c.count >= 0) {
            SetCount(c.kind, c.index, static_cast<std::uint8_t>(c.count));
        }
        // A kind without a record gives no address; the calls below must still refuse it, so the
        // row goes on without the flag checks.
        std::uint8_t* r = Save_GetRecordAddress(c.kind, c.index, 0);
        if (r != nullptr) {
            // Cleared first because an earlier row may have left the flag set, which would hide
            // whether this write sets it.
            r[0] &= ~SAVE_RECORD_DIRTY;
        }
        // The read has to come before the write: an append fills the position, and the "behind it"
        // rows would then read 1 instead of 0.
        EXPECT_EQ(Save_ReadEntry(c.kind, c.index, c.position, mOut), c.read);
        EXPECT_EQ(Save_WriteEntry(c.kind, c.index, c.position, mIn), c.written);
        EXPECT_EQ(Save_GetEntryCount(c.kind, c.index), c.countAfter);
        if (r != nullptr) {
            EXPECT_EQ(r[0] & SAVE_RECORD_DIRTY, c.written != 0 ? SAVE_RECORD_DIRTY : 0u);
        }
    }
    // Slot 0 is valid in kind 23, so with the banks freed the refusal can only come from the
    // missing bank.
    DropBanks();
    EXPECT_EQ(Save_ReadEntry(23, 0, 0, mOut), 0) << "no bank in memory";
    EXPECT_EQ(Save_WriteEntry(23, 0, 0, mIn), 0);
}

// The table is picked by both mark bytes. With 0x84 first, 0x85 and 0x86 select the second table,
// 0x88 and 0x92 the third; another first byte, or an unlisted second one such as 0x87, falls back
// to the first table.
TEST_F(SaveEntries, MailDecodesItsMessageWithTheTableItsMarkNames) {
    struct Case {
        std::uint8_t mark0, mark1;
        const char* message;
    };
    // HELLO is stored as 87 84 8B 8B 8E in hex. Counted back from 'Z' in the third table, those
    // give S, V, O, O, L.
    const Case cases[] = {
        {0x84, 0x84, "HELLO"}, {0x84, 0x85, "hello"}, {0x84, 0x86, "hello"}, {0x84, 0x88, "SVOOL"},
        {0x84, 0x92, "SVOOL"}, {0x00, 0x00, "HELLO"}, {0x85, 0x88, "HELLO"}, {0x84, 0x87, "HELLO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int{c.mark0} << " " << int{c.mark1});
        const MailEntry stored = StoredMail("HELLO", "BOB", c.mark0, c.mark1);
        MailGameForm mail;
        // The fill tells fields that unpacking writes from those it leaves alone: messageEnd must
        // change, unused34 must not.
        std::memset(&mail, 0xEE, sizeof mail);
        Mail_UnpackEntry(&mail, &stored);
        EXPECT_STREQ(mail.text, c.message);
        EXPECT_STREQ(mail.author, "BOB") << "the author always in the current table";
        EXPECT_EQ(mail.languageMark[0], c.mark0);
        EXPECT_EQ(mail.languageMark[1], c.mark1);
        // The stored bytes come back next to the decoded text, and it is these that packing uses
        // again.
        EXPECT_EQ(std::memcmp(mail.message, stored.message, sizeof mail.message), 0);
        EXPECT_EQ(mail.messageEnd, CARTLINK_TEXT_END);
        EXPECT_EQ(mail.authorId, 0x1234) << "big-endian in the entry";
        EXPECT_EQ(mail.unused34[0], 0xEE) << "not the mail's";
    }

    // Species outside 1..251 and items that are no mail read as the defaults.
    for (const auto& [species, item, wantSpecies, wantItem] :
         {std::tuple{0, 181, 132, 181}, std::tuple{252, 158, 132, 158}, std::tuple{251, 5, 251, 186},
          std::tuple{1, 190, 1, 186}}) {
        // The two fields are judged separately: species 0 with item 181 becomes 132 and keeps its
        // item, while species 251 with item 5 keeps its species and gets item 186.
        MailEntry stored = StoredMail("A", "B", 0x84, 0x84);
        stored.species = static_cast<std::uint8_t>(species);
        stored.item = static_cast<std::uint8_t>(item);
        MailGameForm mail{};
        Mail_UnpackEntry(&mail, &stored);
        EXPECT_EQ(mail.species, wantSpecies) << species;
        EXPECT_EQ(mail.item, wantItem) << item;
    }

    // A message and an author without end bytes stay inside their fields.
    MailEntry full = StoredMail("A", "B", 0x84, 0x88);
    // 0x81 is 'Y' in the third table, which the mark 0x84 0x88 selects. With no end byte, the text
    // must stop after 33 characters.
    std::memset(full.message, 0x81, sizeof full.message);
    std::memset(full.author, 0x82, sizeof full.author);
    MailGameForm mail{};
    Mail_UnpackEntry(&mail, &full);
    EXPECT_EQ(std::string(mail.text), std::string(33, 'Y'));
    // Decoding runs past the eight author bytes of 0x82 ('C') into the mark, where 0x84 reads as
    // 'E' and 0x88 as 'I' in the current table.
    EXPECT_EQ(std::string(mail.author), "CCCCCCCCEI") << "ten bytes: the author's eight and the mark";
}

// Packing copies the encoded message and ignores the text: the entry holds KEPT although the text
// says otherwise. A change made to the text alone would not be stored.
TEST_F(SaveEntries, MailPacksItsStoredMessageAndTheFirstEightAuthorBytes) {
    MailGameForm mail{};
    std::strcpy(mail.text, "NOT ENCODED");
    const auto message = Handheld("KEPT");
    std::copy(message.begin(), message.end(), mail.message);
    std::strcpy(mail.author, "ALICE");
    mail.authorId = 0xBEEF;
    mail.species = 25;
    mail.item = 183;
    // The stamp has to precede the packing, which copies the mark as it finds it.
    Mail_StampLanguage(&mail);
    EXPECT_EQ(mail.languageMark[0], 0x84);
    EXPECT_EQ(mail.languageMark[1], 0x84) << "English, the game's language";

    MailEntry e;
    std::memset(&e, 0xEE, sizeof e);
    Mail_PackEntry(&e, &mail);
    EXPECT_EQ(std::memcmp(e.message, mail.message, sizeof e.message), 0);
    // A, L, I, C, E, then the end byte 0x50. The zeros replace the 0xEE fill, so a short name
    // leaves no old bytes behind it.
    const std::uint8_t author[8] = {0x80, 0x8B, 0x88, 0x82, 0x84, 0x50, 0, 0};
    EXPECT_EQ(std::memcmp(e.author, author, sizeof author), 0);
    EXPECT_EQ(e.languageMark[1], 0x84);
    EXPECT_EQ(e.authorId[0], 0xBE);
    EXPECT_EQ(e.authorId[1], 0xEF);
    EXPECT_EQ(e.species, 25);
    EXPECT_EQ(e.item, 183);

    std::strcpy(mail.author, "ABCDEFGHIJK");
    Mail_PackEntry(&e, &mail);
    // The eighth letter, H, is 0x87. A ninth byte would land in the language mark.
    EXPECT_EQ(e.author[7], 0x87) << "eight characters, no room for the end";
    EXPECT_EQ(e.languageMark[0], 0x84) << "the mark behind them kept";
}

TEST_F(SaveEntries, RuleSetsKeepSixFlagsAndTheirFields) {
    BattleRules rules{};
    std::memcpy(rules.name, "CUSTOM RULES", 12);
    rules.allowedSpecies[0] = 0x80;
    rules.allowedSpecies[31] = 0x01;
    rules.freeBattleRow = 14;
    rules.minLevel = 5;
    rules.maxLevel = 50;
    rules.levelSumCap = 0x0073;
    rules.picture = 9;
    rules.value60 = 9;
    rules.nameIndex = 9;
    // Bits 31 and 29 are among the six stored flags; the low 26 bits are set only to show that
    // they are dropped.
    rules.flags = 0xA0000000u | 0x03FFFFFFu;

    std::uint8_t e[SAVE_RULES_ENTRY_SIZE];
    std::memset(e, 0xEE, sizeof e);
    Save_PackRules(e, &rules);
    // The levels come first, then the cap with its low byte first, then one byte for each flag
    // from bit 31 down to bit 26: 0xA0000000 becomes 1, 0, 1, 0, 0, 0. Byte 11 holds
    // freeBattleRow. The 9s set in picture, value60 and nameIndex do not appear.
    const std::uint8_t head[20] = {5, 50, 0x73, 0x00, 1, 0, 1, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(e, head, sizeof head), 0);
    EXPECT_EQ(std::memcmp(e + 20, rules.allowedSpecies, 32), 0);
    EXPECT_EQ(std::memcmp(e + 52, rules.name, 20), 0);

    BattleRules back;
    std::memset(&back, 0xEE, sizeof back);
    EXPECT_EQ(Save_UnpackRules(&back, e), 1);
    EXPECT_EQ(back.flags, 0xA0000000u) << "only bits 31..26";
    EXPECT_EQ(back.freeBattleRow, 14);
    EXPECT_EQ(back.minLevel, 5);
    EXPECT_EQ(back.maxLevel, 50);
    EXPECT_EQ(back.levelSumCap, 0x0073);
    EXPECT_EQ(std::memcmp(back.allowedSpecies, rules.allowedSpecies, 32), 0);
    EXPECT_EQ(std::memcmp(back.name, rules.name, 20), 0);
    // Compared as raw bytes, so the expected order is that of a little-endian host. Unpacking puts
    // these constants in whatever the packed rule set held.
    const std::uint8_t* b = reinterpret_cast<const std::uint8_t*>(&back);
    const std::uint8_t fixed[6] = {0x17, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(b + 58, fixed, sizeof fixed), 0) << "0xFFFF0017 at 58, 0xFFFF at 62";

    e[9] = 2;
    // Byte 9 is the last flag byte and stands for bit 26, which adds 0x04000000.
    Save_UnpackRules(&back, e);
    EXPECT_EQ(back.flags, 0xA4000000u) << "any non-zero flag byte sets its bit";
}

// An edited save passes its byte-sum check: each stored field comes back in the editor's ranges.
TEST_F(SaveEntries, AStoredRuleSetIsBroughtIntoTheEditorsRanges) {
    struct Case {
        const char* what;
        std::uint8_t type, min, max;
        std::uint16_t cap;
        std::uint8_t wantMin, wantMax;
        std::uint16_t wantCap;
    };
    // The order of the limits matters. Levels are first held to 1..100, then the minimum is
    // lowered to the maximum, and a non-zero cap is then held between three times each. With 60
    // and 40 the minimum becomes 40, so the cap's range is 120..120; from the unlowered minimum it
    // would start at 180, above its own end. A cap of 0 means none and stays 0.
    const Case cases[] = {
        {"as the editor makes it", 14, 1, 100, 300, 1, 100, 300},
        {"another type", 3, 10, 20, 0, 10, 20, 0},
        {"levels 0 and 200", 14, 0, 200, 300, 1, 100, 300},
        {"the minimum above the maximum", 14, 60, 40, 120, 40, 40, 120},
        {"a cap below three minimums", 14, 30, 50, 20, 30, 50, 90},
        {"a cap above three maximums", 14, 30, 50, 999, 30, 50, 150},
        {"no cap", 14, 30, 50, 0, 30, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint8_t e[SAVE_RULES_ENTRY_SIZE] = {};
        e[0] = c.min;
        e[1] = c.max;
        // The cap needs both bytes: 300 is 0x012C, stored as 0x2C, 0x01.
        e[2] = static_cast<std::uint8_t>(c.cap);
        e[3] = static_cast<std::uint8_t>(c.cap >> 8);
        e[11] = c.type;
        // All 20 bytes are filled with no terminator, so the last character must give way to one.
        std::memset(e + 52, 'A', 20);
        BattleRules back;
        ASSERT_EQ(Save_UnpackRules(&back, e), 1);
        EXPECT_EQ(back.freeBattleRow, 14);
        EXPECT_EQ(back.minLevel, c.wantMin);
        EXPECT_EQ(back.maxLevel, c.wantMax);
        EXPECT_EQ(back.levelSumCap, c.wantCap);
        EXPECT_EQ(back.name[19], 0) << "a name of 20 characters is ended within its field";
        EXPECT_EQ(back.name[18], 'A');
    }
    std::uint8_t zero[SAVE_RULES_ENTRY_SIZE] = {};
    BattleRules back;
    EXPECT_EQ(Save_UnpackRules(&back, zero), 0) << "an empty entry holds no rule set";
}

// A forged count of 200 over three stored rule sets, one of them empty: the stream reads the two.
TEST_F(SaveEntries, TheRuleSetStreamPassesOverEmptyEntries) {
    BattleRules rules{};
    rules.minLevel = 1;
    rules.maxLevel = 100;
    rules.freeBattleRow = 14;
    // Entries can only be appended at the count, so the positions have to be written in rising
    // order.
    for (int i = 0; i < 3; ++i) {
        rules.name[0] = static_cast<std::uint8_t>('A' + i);
        ASSERT_EQ(Save_WriteEntry(SAVE_KIND_RULES, 0, i, &rules), 1);
    }
    const BattleRules empty{};
    // Position 1 is below the count of 3, so this overwrites in place and leaves a hole between A
    // and C.
    ASSERT_EQ(Save_WriteEntry(SAVE_KIND_RULES, 0, 1, &empty), 1) << "stored as zeros";
    SetCount(SAVE_KIND_RULES, 0, 200);
    // Room for more than the two expected sets, so a surplus entry would show in the returned
    // number.
    BattleRules read[8];
    RecordStream* stream = RecordStream_Open(SAVE_KIND_RULES, 0, 0, 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(RecordStream_Read(read, 8, stream), 2);
    RecordStream_Close(stream);
    EXPECT_EQ(read[0].name[0], 'A');
    // A skipped entry takes no place in the output: the third stored set arrives as the second one
    // read.
    EXPECT_EQ(read[1].name[0], 'C');
}

TEST_F(SaveEntries, AMatchRecordKeepsItsFirst1152Bytes) {
    for (std::size_t i = 0; i < sizeof mIn; ++i) {
        // The factor is odd, so the pattern repeats only after 256 bytes and a copy shifted by
        // less than that would not match.
        mIn[i] = static_cast<std::uint8_t>(i * 13);
    }
    ASSERT_EQ(Save_WriteEntry(SAVE_KIND_MATCH, 0, 0, mIn), 1);
    EXPECT_EQ(Save_GetEntryCount(SAVE_KIND_MATCH, 0), 1);
    std::memset(mOut, 0xEE, sizeof mOut);
    ASSERT_EQ(Save_ReadEntry(SAVE_KIND_MATCH, 0, 0, mOut), 1);
    EXPECT_EQ(std::memcmp(mOut, mIn, SAVE_MATCH_STORED_SIZE), 0);
    EXPECT_TRUE(std::all_of(mOut + SAVE_MATCH_STORED_SIZE, std::end(mOut), [](std::uint8_t v) {
        return v == 0xEE;
    })) << "the caller's last 16 bytes untouched";
    const std::uint8_t* r = Save_MatchAddress(0);
    EXPECT_EQ(r[8 + 1151], mIn[1151]);
    // The list starts 8 bytes into the record and ends at 8 + 1152 = 1160. As mIn[1152] is 0x80,
    // copying one byte too many would show here.
    EXPECT_EQ(r[1160] | r[1161], 0) << "nothing stored between the list and the footer";
}

TEST_F(SaveEntries, NamedTeamsPackAllSixMembersAndANameInsideItsField) {
    NamedTeam team{};
    std::strcpy(team.name, "ABCDEFGHIJK");
    // This overwrites the NUL that strcpy put in the last byte, so packing has to stop at the
    // field's size.
    team.name[11] = 'L'; // no NUL in the field
    team.value = 0x4321;
    team.members[0] = Mon(1, 1000, "ONE");
    team.members[1] = Mon(2, 2000, "TWO");
    NamedTeamEntry e;
    std::memset(&e, 0xEE, sizeof e);
    Save_PackNamedTeam(&team, &e);
    EXPECT_EQ(e.name[10], 0x8A);
    EXPECT_EQ(e.name[11], CARTLINK_TEXT_END) << "11 characters";
    EXPECT_EQ(e.value, 0x4321);
    // The 0xEE fill is gone from members that were never set: each is written as an empty one
    // instead of being skipped.
    EXPECT_EQ(e.members[5].head[0], 0) << "the empty members too";
    EXPECT_EQ(e.members[5].nickname[0], CARTLINK_TEXT_END);

    // 0x83 is 'D'. Twelve stored bytes give eleven letters, as the last place is kept for the NUL.
    std::memset(e.name, 0x83, sizeof e.name);
    NamedTeam back;
    std::memset(&back, 0xEE, sizeof back);
    Save_UnpackNamedTeam(&back, &e);
    EXPECT_EQ(std::string(back.name), "DDDDDDDDDDD") << "a field without its end byte";
    EXPECT_EQ(back.value, 0x4321);
    EXPECT_EQ(back.members[1].species, 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(back.members[1].nickname), "TWO");
    EXPECT_EQ(back.members[1].hp, back.members[1].maxHp);
    // Mon leaves hp and maxHp at zero, so a positive value shows that they are worked out on the
    // way through and not carried over.
    EXPECT_GT(back.members[1].maxHp, 0);
}

TEST_F(SaveEntries, GiftEntriesCarryTheirWordsAndANameInsideItsField) {
    GiftFormA a{{0x1111, 0x2222, 0x3333}, {0xAB, 0xCD}, "ABCDEFGHIJK"};
    a.name[11] = 'L';
    GiftEntryA storedA;
    std::memset(&storedA, 0xEE, sizeof storedA);
    Save_PackGiftEntryA(&a, &storedA);
    EXPECT_EQ(storedA.words[0], 0x1111);
    EXPECT_EQ(storedA.words[2], 0x3333);
    EXPECT_EQ(storedA.unused6[0], 0xEE) << "never written";
    // The 'L' in the last place gives way to the end byte, as in a team's name.
    EXPECT_EQ(storedA.name[11], CARTLINK_TEXT_END);
    GiftFormA backA{};
    Save_UnpackGiftEntryA(&backA, &storedA);
    EXPECT_EQ(backA.words[1], 0x2222);
    EXPECT_STREQ(backA.name, "ABCDEFGHIJK");

    GiftFormB b{{0x0102, 0x0304}, "GIFT"};
    GiftEntryB storedB{};
    Save_PackGiftEntryB(&b, &storedB);
    EXPECT_EQ(storedB.words[1], 0x0304);
    const auto name = Handheld("GIFT");
    // The comparison includes the end byte, which Handheld appends.
    EXPECT_TRUE(std::equal(name.begin(), name.end(), storedB.name));
    std::memset(storedB.name, 0x80, sizeof storedB.name);
    GiftFormB backB{};
    Save_UnpackGiftEntryB(&backB, &storedB);
    EXPECT_EQ(backB.words[0], 0x0102);
    EXPECT_EQ(std::string(backB.name), std::string(11, 'A'));
}

// Each kind's game form written, sealed, put in flash, loaded again and read back.
TEST_F(SaveEntries, EveryKindsGameFormSurvivesAReload) {
    struct Kind {
        int kind, index;
        std::function<void(std::uint8_t*)> make;
        std::function<void(const std::uint8_t*)> check;
    };
    const auto monster = [](std::uint8_t* in) { *reinterpret_cast<MonRecord*>(in) = Mon(2, 4000, "STORED"); };
    const auto monsterBack = [](const std::uint8_t* out) {
        const auto* mon = reinterpret_cast<const MonRecord*>(out);
        EXPECT_EQ(mon->species, 2);
        EXPECT_EQ(mon->experience, 4000u);
        EXPECT_STREQ(reinterpret_cast<const char*>(mon->nickname), "STORED");
        EXPECT_EQ(mon->hp, mon->maxHp);
    };
    const auto bytes = [](std::size_t n) {
        return [n](std::uint8_t* in) {
            for (std::size_t i = 0; i < n; ++i) {
                // Counting from 1 keeps a one-byte entry distinct from the zeroed buffer.
                in[i] = static_cast<std::uint8_t>(i + 1);
            }
        };
    };
    const auto bytesBack = [](std::size_t n) {
        return [n](const std::uint8_t* out) {
            for (std::size_t i = 0; i < n; ++i) {
                // A failed ASSERT leaves just this lambda, so a bad entry reports its first wrong
                // byte and the loop over the kinds goes on.
                ASSERT_EQ(out[i], static_cast<std::uint8_t>(i + 1)) << i;
            }
        };
    };
    const auto mail = [](std::uint8_t* in) {
        auto* m = reinterpret_cast<MailGameForm*>(in);
        const auto message = Handheld("DEAR");
        // Only the encoded message is filled in. The text "dear" expected later comes from
        // decoding it with the second table, which the mark 0x84 0x85 selects.
        std::copy(message.begin(), message.end(), m->message);
        std::strcpy(m->author, "ME");
        m->languageMark[0] = 0x84;
        m->languageMark[1] = 0x85;
        m->authorId = 77;
        m->species = 9;
        m->item = 181;
    };
    const auto mailBack = [](const std::uint8_t* out) {
        const auto* m = reinterpret_cast<const MailGameForm*>(out);
        EXPECT_STREQ(m->text, "dear");
        EXPECT_STREQ(m->author, "ME");
        EXPECT_EQ(m->authorId, 77);
        EXPECT_EQ(m->species, 9);
        EXPECT_EQ(m->item, 181);
    };
    // Kinds 20 and 21 are left out because they take no entries.
    const Kind kinds[] = {
        {16, 2, monster, monsterBack},
        {17, 6, monster, monsterBack},
        {18, 1, bytes(2), bytesBack(2)},
        {19, 0, bytes(1), bytesBack(1)},
        {22, 0, mail, mailBack},
        {23, 0, mail, mailBack},
        {24, 0,
         [](std::uint8_t* in) {
             auto* r = reinterpret_cast<BattleRules*>(in);
             r->maxLevel = 55;
             r->flags = BATTLE_RULES_SAME_ITEM;
         },
         [](const std::uint8_t* out) {
             const auto* r = reinterpret_cast<const BattleRules*>(out);
             EXPECT_EQ(r->maxLevel, 55);
             EXPECT_EQ(r->flags, BATTLE_RULES_SAME_ITEM);
         }},
        {25, 0, bytes(SAVE_MATCH_STORED_SIZE), bytesBack(SAVE_MATCH_STORED_SIZE)},
        {26, 0, bytes(SAVE_MATCH_STORED_SIZE), bytesBack(SAVE_MATCH_STORED_SIZE)},
        {27, 0,
         [](std::uint8_t* in) {
             auto* t = reinterpret_cast<NamedTeam*>(in);
             std::strcpy(t->name, "TEAM");
             t->value = 5;
             // Members 0 to 2 stay empty, so the check also shows that a gap in the team is not
             // closed up.
             t->members[3] = Mon(1, 900, "FOURTH");
         },
         [](const std::uint8_t* out) {
             const auto* t = reinterpret_cast<const NamedTeam*>(out);
             EXPECT_STREQ(t->name, "TEAM");
             EXPECT_EQ(t->value, 5);
             EXPECT_STREQ(reinterpret_cast<const char*>(t->members[3].nickname), "FOURTH");
         }},
        {28, 0,
         [](std::uint8_t* in) {
             auto* g = reinterpret_cast<GiftFormA*>(in);
             g->words[0] = 1;
             g->words[2] = 3;
             std::strcpy(g->name, "GIFT A");
         },
         [](const std::uint8_t* out) {
             const auto* g = reinterpret_cast<const GiftFormA*>(out);
             EXPECT_EQ(g->words[2], 3);
             EXPECT_STREQ(g->name, "GIFT A");
         }},
        {29, 0,
         [](std::uint8_t* in) {
             auto* g = reinterpret_cast<GiftFormB*>(in);
             g->words[1] = 2;
             std::strcpy(g->name, "GIFT B");
         },
         [](const std::uint8_t* out) {
             const auto* g = reinterpret_cast<const GiftFormB*>(out);
             EXPECT_EQ(g->words[1], 2);
             EXPECT_STREQ(g->name, "GIFT B");
         }},
        {30, 0, bytes(1), bytesBack(1)},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        // Cleared for each kind, as the makers set only some fields and would otherwise inherit
        // bytes from the kind before.
        std::memset(mIn, 0, sizeof mIn);
        k.make(mIn);
        ASSERT_EQ(Save_WriteEntry(k.kind, k.index, 0, mIn), 1);
        // Sealed once the entry is in place and before the banks are written, because the record's
        // sum covers the entry's bytes.
        Save_SealRecord(k.kind, k.index);
    }
    // One bit for each of the four banks: the kinds above touch all of them.
    EXPECT_EQ(Save_WriteAllBanks(), 0xF);
    // Without this the load would find the banks still in memory, and flash would not be tested.
    DropBanks();
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(Save_EnsureAllBanksLoaded(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no record was lost";
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        // Cleared so that a read that stores nothing can't pass on the previous kind's result.
        std::memset(mOut, 0, sizeof mOut);
        ASSERT_EQ(Save_ReadEntry(k.kind, k.index, 0, mOut), 1);
        k.check(mOut);
    }
}

} // namespace
} // namespace KorvaneTest
