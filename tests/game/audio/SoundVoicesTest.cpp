// The voices: announcer line timing, banks and subtitles; the announcer's species names; cries and
// their banks; battle cries from a synthetic ROM index and range table; the event sounds, effect
// sources, auxiliary and quiz sounds; and the handheld engine's bridge.

#include "FrontEndFixture.h"

#include "game/audio/LumoSound.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SoundVoices.h"
#include "game/audio/Sound.h"

#include "port/runtime/RomImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// The tests ask for a voice and compare the port writes it queues. A write's word holds the player
// in bits 16-23, the channel in bits 8-15 and the port in the low byte. Announcer lines are first
// armed and then counted down by Sound_StartAnnouncerLines, so the helper below runs frames until
// one starts; the other sounds queue their words at once.
class SoundVoicesTest : public FrontEndFixture {
  protected:
    // Frames of Sound_StartAnnouncerLines until a line's port-0 write on the channel.
    static int FramesUntilStart(std::uint32_t channel) {
        // Frames count from 1, so a line with delay d is reported at d + 1. The limit of 40 lies
        // above the longest delay used here, 27, and turns a line that does not start into -1.
        // Words taken along the way are lost to the caller.
        for (int frame = 1; frame <= 40; ++frame) {
            Sound_StartAnnouncerLines();
            for (const Q& w : Take()) {
                if (w.word == (0x06040000u | channel << 8)) {
                    return frame;
                }
            }
        }
        return -1;
    }
    // The scene value the event sounds read, through a battle scene's row 0.
    static void SetSceneValue(int value) {
        // The scene value is the second byte of a row, after the profile. Loading is enough to
        // make it current; the scene need not be applied.
        gSoundBattleSoundSets[1] = static_cast<std::uint8_t>(value);
        Sound_LoadScene(8, 0, 0);
        Take();
    }
};

TEST_F(SoundVoicesTest, ALineStartsAfterItsDelayWithZeroCountingAsTwo) {
    struct Case {
        int delay;
        int frames;
    };
    // Delay 0 behaves as 2 and so starts on the third frame; 1 starts sooner than 0, on the
    // second.
    for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 3}, Case{5, 6}}) {
        Sound_PlayAnnouncerLine(70, c.delay, 90);
        EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06040003u, 1)})) << "armed";
        EXPECT_EQ(FramesUntilStart(0), c.frames) << "delay " << c.delay;
    }
    Sound_PlayAnnouncerLine(70, 1, 90);
    Take();
    Sound_StartAnnouncerLines();
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06040003u, 1)})) << "port 3 again one frame before";
    Sound_StartAnnouncerLines();
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06040000u, 70 % 64), Q::S8(0x06040001u, 1), Q::S8(0x06040002u, 90)}));
}

TEST_F(SoundVoicesTest, CommentaryLinesCarryTheirBankAndReachTheSubtitles) {
    // The top hex digit selects the bank and the rest is the line. 0x123 is 291, sent as 35 and 4,
    // and digit 3 goes to port 4 as 2. Commentary uses channel 1.
    Sound_PlayAnnouncerLine(0x3123, 1, 80);
    Sound_StartAnnouncerLines();
    Take();
    Sound_StartAnnouncerLines();
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06040100u, 0x123 % 64), Q::S8(0x06040101u, 0x123 / 64),
                                      Q::S8(0x06040102u, 80), Q::S8(0x06040104u, 2)}));
    // The two commentary lines compete for channel 1, while the name waits on channel 0 and is not
    // disturbed. That leaves three words for the name and four for 0x2200, seven in all.
    Sound_PlayAnnouncerLine(0x2123, 1, 80);
    Sound_PlayAnnouncerLine(0x2200, 1, 80);
    Sound_PlayAnnouncerLine(265, 1, 80);
    Sound_StartAnnouncerLines();
    Take();
    Sound_StartAnnouncerLines();
    const auto words = Take();
    ASSERT_EQ(words.size(), 7u);
    EXPECT_EQ(words[0], Q::S8(0x06040000u, 265 % 64)) << "265 is a name on channel 0";
    EXPECT_EQ(words[3], Q::S8(0x06040100u, 0x200 % 64)) << "the later line replaced the waiting one";
    EXPECT_EQ(words[6], Q::S8(0x06040104u, 1));
    EXPECT_EQ(SubtitleLines(), (std::vector<std::int32_t>{0x3123, 0x2123, 0x2200}))
        << "every commentary line as it is armed, even one replaced before it started";
}

TEST_F(SoundVoicesTest, TheAnnouncerSaysSpeciesByKind) {
    // The table has four bytes a species. Byte 0 is the delay for kind 2, hence 9 for species 25,
    // and byte 1 the delay for kind 1, hence 4.
    gSoundAnnouncerSpecies[4 * 25] = 9;
    gSoundAnnouncerSpecies[4 * 25 + 1] = 4;
    gSoundAnnouncerSpecies[4 * 201] = 6;
    struct Case {
        int species;
        int kind;
        int line;
        int delay;
        int third;
    };
    const Case cases[] = {
        {25, 0, 24, 2, 102},  {25, 1, 24, 4, 90},   {25, 2, 24, 9, 77},    {300, 1, 251, 3, 102},
        {279, 2, 256, 20, 77}, {260, 3, 200, 6, 84}, {300, 4, 255, 27, 102}, {25, 7, 24, 3, 38},
        {25, 8, 24, 7, 64},   {25, 9, 24, 2, 90},   {265, 10, 264, 16, 102}, {300, 10, 299, 10, 102},
    };
    for (const Case c : cases) {
        // A line left waiting from the case before would otherwise be counted as this one's start.
        Sound_ClearAnnouncerLines();
        Sound_AnnounceSpecies(c.species, c.kind);
        Take();
        // Lines from 266 on are spoken on channel 1 and the names below them on channel 0; of
        // these cases, 299 alone takes channel 1.
        const int frames = FramesUntilStart(c.line >= 266 ? 1 : 0);
        EXPECT_EQ(frames, c.delay + 1) << c.species << "/" << c.kind;
    }
    for (const auto [species, kind] : {std::pair{0, 2}, std::pair{252, 1}, std::pair{300, 5}, std::pair{300, 6}}) {
        Sound_AnnounceSpecies(species, kind);
        EXPECT_TRUE(Take().empty()) << species << "/" << kind;
    }
    // Sets the special index to 2 and lets its own line play out, so that the one word expected
    // below can come from species 300 alone. The same request was silent in the loop above.
    Sound_AnnounceSpecial(2);
    Take();
    FramesUntilStart(0);
    Sound_AnnounceSpecies(300, 6);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06040003u, 1)})) << "with a special index of 2 or more";
}

TEST_F(SoundVoicesTest, ACryBankStartsOnceForCriesOfTheSameBank) {
    // A bank start is five words: the sequence on player 1, its volume and three 0xF8 words. They
    // must come before the clip's port write, which plays from that bank.
    const std::vector<Q> bank = {Q::S32(0x82010B00u, 0), Q::F32(0x41010000u, 0.585f), Q::S32(0xF8000000u, 0),
                                 Q::S32(0xF8000000u, 0), Q::S32(0xF8000000u, 0)};
    // Species 12 and 15 share sequence 11, at places 1 and 4. A place spans seven clips, so mode 4
    // of species 12 is 1 * 7 + 3 = 10 and mode 3 of species 15 is 4 * 7 + 2 = 30. The word before
    // the clip fades player 3, the battle cries.
    Sound_PlayCry(12, 12, 4, 0, 0);
    auto expected = bank;
    expected.push_back(Q::S32(0x83030000u, 60));
    expected.push_back(Q::S8(0x06010000u, 1 * 7 + 3));
    EXPECT_EQ(Take(), expected);
    Sound_PlayCry(15, 15, 3, 0, 0);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S32(0x83030000u, 60), Q::S8(0x06010000u, 4 * 7 + 2)}));
    Sound_PlayCry(0, 0, 3, 0, 0);
    Sound_PlayCry(252, 252, 3, 0, 0);
    EXPECT_TRUE(Take().empty());

    // The highest bit of byte 0 belongs to species 1. With it set, the fade of player 3 is left
    // out and the clip alone follows the bank.
    gSoundCryAvailable[0] = 0x80;
    Sound_PlayCry(1, 1, 0, 0, 0);
    auto words = Take();
    ASSERT_EQ(words.size(), bank.size() + 1) << "a species with a cry bit does not fade the battle cries";
    EXPECT_EQ(words.back(), Q::S8(0x06010000u, 1));
    // Mode 1 plays on channel 1 and first stops channel 0 through port 5. Species 251 stands at
    // place 10 of its bank, giving clip 70 + 4 = 74.
    Sound_PlayCry(251, 251, 1, 0, 0);
    words = Take();
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0], Q::S32(0x82012200u, 0)) << "species 251 is in bank 34";
    EXPECT_EQ(words[words.size() - 2], Q::S8(0x06010005u, 1));
    EXPECT_EQ(words.back(), Q::S8(0x06010100u, 70 + 4));

    // The fade is due on the second update, so the words of the first are dropped and the second
    // must hold a fade of player 1 with value 40.
    Sound_SetCryFadeDelay(2, 40);
    Sound_UpdateFrame();
    Take();
    Sound_UpdateFrame();
    words = Take();
    EXPECT_NE(std::find(words.begin(), words.end(), Q::S32(0x83010000u, 40)), words.end()) << "the delayed fade";
}

TEST_F(SoundVoicesTest, CryRulesOfTheGameDataChangeAModesClip) {
    // A rule record holds the species as a big-endian half-word, then the rule in byte 4 and its
    // argument in byte 5. The two bytes between are left as they are.
    const auto rule = [](int row, int species, int rule, int argument) {
        std::uint8_t* p = gSoundCryRules + row * SOUND_CRY_RULE_BYTES;
        PutBe16(p, static_cast<std::uint16_t>(species));
        p[4] = static_cast<std::uint8_t>(rule);
        p[5] = static_cast<std::uint8_t>(argument);
    };
    rule(0, 5, SOUND_CRY_RULE_CLIP_7, 0);
    rule(1, 6, SOUND_CRY_RULE_MODE1_FADE, 30);
    // Sets the cry bits of the first eight species, so the clip is the last word with no fade of
    // player 3 around it.
    gSoundCryAvailable[0] = 0xFF;
    Sound_PlayCry(5, 5, 0, 0, 0);
    // Species 5 is at place 4, and the rule makes mode 0 play the seventh clip of that place, 35,
    // where mode 0 otherwise plays the first.
    EXPECT_EQ(Take().back(), Q::S8(0x06010000u, 4 * 7 + 7));
    Sound_PlayCry(6, 6, 1, 0, 0);
    EXPECT_EQ(Take().back(), Q::S8(0x06010100u, 5 * 7 + 4)) << "no port-5 stop before it";
    // The rule's argument is 30. After that many updates the fade of player 1, with value 180,
    // must be among the words collected over the whole loop.
    for (int frame = 0; frame < 30; ++frame) {
        Sound_UpdateFrame();
    }
    const auto words = Take();
    EXPECT_NE(std::find(words.begin(), words.end(), Q::S32(0x83010000u, 180)), words.end());
}

// Builds a ROM image in memory that holds the index and the level range tables, so the lookups run
// on known numbers. The constructor writes the tables, installs the image and then has the index
// loaded; the last step must come after the other two, since it reads from the image.
class BattleCryTest : public SoundVoicesTest {
  protected:
    static constexpr std::uint32_t kBase = 0x1550000u;

    BattleCryTest() : rom(kBase + 0x2000, 0) {
        // The ROM stores the index address less a bias. Writing kBase minus that bias makes the
        // index resolve to kBase, where Table puts its entries.
        PutBe32(rom.data() + SOUND_BATTLE_CRY_INDEX_ROM, kBase - SOUND_BATTLE_CRY_INDEX_BIAS);
        // Species 7: clip 0 by level 1-20 and 21-50, clip 1 for levels 1-100.
        Table(7, 0x100, 52, {8, 36, 2, 1, 20, 5, 21, 50, 6, 1, 1, 100, 9});
        // Species 8: its header claims 400 bytes; clip index 1 points past the 160 kept, and the
        // triples of clip index 2 run past them.
        Table(8, 0x400, 400, {12, 200, 28, 1, 1, 1, 3, 40});
        Port_SetRomImageForTests(rom.data(), rom.size());
        Sound_LoadBattleCryIndex();
    }
    // Species s has its offset at 8 * s - 4 and its length at 8 * s from the index start. A table
    // opens with one byte offset per clip index, each leading to a count and then triples of
    // lowest level, highest level and clip. For species 7, offset 8 leads to count 2 with 1-20 as
    // clip 5 and 21-50 as clip 6, and offset 36 to count 1 with 1-100 as clip 9.
    void Table(int species, std::uint32_t offset, std::uint32_t length, std::vector<std::uint32_t> words) {
        PutBe32(rom.data() + kBase + species * 8 - 4, offset);
        PutBe32(rom.data() + kBase + species * 8, length);
        for (std::size_t i = 0; i < words.size(); ++i) {
            PutBe32(rom.data() + kBase + offset + 4 * i, words[i]);
        }
    }
    std::vector<std::uint8_t> rom;
};

TEST_F(BattleCryTest, TheFirstTripleHoldingTheLevelPlays) {
    // -2 means that neither slot holds the species, while species 0 gives -1.
    EXPECT_EQ(Sound_FindBattleCrySlot(7), -2);
    Sound_PlayBattleCry(0, 7, 0, 0, 30);
    // The shift is six for each level below the top of the triple's range. Level 30 in 21-50 gives
    // 120, sent as a high byte of 0 with bit 7 set, 0x80, and a low byte of 120.
    const int shift = (50 - 30) * 6;
    const std::vector<Q> expected = {Q::S32(0x83030000u, 0),    Q::S32(0xE3000000u, 0),
                                     Q::S32(0x82032300u, 0),    Q::F32(0x41030000u, 0.63f),
                                     Q::S8(0x06030000u, 6),     Q::S8(0x06030002u, (shift >> 8) | 0x80),
                                     Q::S8(0x06030003u, shift)};
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(Sound_FindBattleCrySlot(7), 0);

    // Level 100 is the top of clip index 1's range, so the shift is 0 and clip 9 plays.
    Sound_PlayBattleCry(0, 7, 1, 0, 100);
    const auto words = Take();
    ASSERT_EQ(words.size(), 7u) << "the last slot again: the previous cry stops first, the bank stays";
    EXPECT_EQ(words[0], Q::S32(0x83030000u, 0));
    EXPECT_EQ(words[2], Q::S32(0x82032300u, 0));
    EXPECT_EQ(words[4], Q::S8(0x06030000u, 9));

    // The first argument differs from the one before, so not even a stop is queued; compare the
    // failing lookups of the next test, which repeat it and do stop the previous cry.
    Sound_PlayBattleCry(1, 7, 0, 0, 60);
    EXPECT_TRUE(Take().empty()) << "no triple holds level 60";
    Sound_PlayBattleCry(2, 7, 0, 0, 30);
    EXPECT_TRUE(Take().empty()) << "slots 0 and 1 only";
    EXPECT_EQ(Sound_FindBattleCrySlot(0), -1);
    // Species 279 is looked up as species 1. Neither is loaded, so both sides give the same
    // answer.
    EXPECT_EQ(Sound_FindBattleCrySlot(279), Sound_FindBattleCrySlot(1));
}

TEST_F(BattleCryTest, ATableIsReadNoFurtherThanItsSlot) {
    Sound_PlayBattleCry(1, 8, 0, 0, 1);
    EXPECT_EQ(Take().back(), Q::S8(0x06030003u, 0)) << "clip index 0 at offset 12: level 1..1";
    // The stop comes before the clip is looked up, so it is queued even when the table then yields
    // no clip.
    Sound_PlayBattleCry(1, 8, 1, 0, 1);
    auto words = Take();
    EXPECT_EQ(words, (std::vector<Q>{Q::S32(0x83030000u, 0)})) << "offset 200 lies past the slot: nothing";
    // Clip index 2 starts at byte 28 with a count of 40. The triples take 40 * 12 = 480 bytes, far
    // beyond the 160 kept, so the list is refused as a whole.
    Sound_PlayBattleCry(1, 8, 2, 0, 50);
    words = Take();
    EXPECT_EQ(words, (std::vector<Q>{Q::S32(0x83030000u, 0)})) << "40 triples do not fit: nothing";
    // The offset of clip index 45 would stand at byte 180, past the 160 kept.
    Sound_PlayBattleCry(1, 8, 45, 0, 50);
    EXPECT_EQ(Take().size(), 1u) << "a clip index past the table";
    // The slot does not follow the first argument: species 8 was played with 1 and sits in slot 0,
    // and species 7, played with 0, goes to slot 1.
    EXPECT_EQ(Sound_FindBattleCrySlot(8), 0);
    Sound_PlayBattleCry(0, 7, 0, 0, 30);
    EXPECT_EQ(Sound_FindBattleCrySlot(7), 1) << "the two slots are used in turn";
    Sound_ResetBattleCries();
    EXPECT_EQ(Sound_FindBattleCrySlot(7), -2);
    Take();
}

TEST_F(BattleCryTest, TheSpecialFormSaysItsNameFirst) {
    // Species 300 reads the table of species 1, so that one is added, with a single range of
    // levels 1-100.
    Table(1, 0x200, 20, {4, 1, 1, 100, 3});
    Port_SetRomImageForTests(rom.data(), rom.size());
    Sound_PlayBattleCry(0, 300, 3, 0, 5);
    const auto words = Take();
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0], Q::S8(0x06040003u, 1)) << "the special name is armed";
    EXPECT_EQ(Sound_GetSpecialIndex(), 3);
    // Started on the 27th frame, the name was armed with a delay of 26.
    EXPECT_EQ(FramesUntilStart(0), 27);
}

// A channel of -1 marks a request that must queue nothing.
struct EventCase {
    int kind;
    int argument;
    int channel;
    int code;
};

TEST_F(SoundVoicesTest, EventSoundsByKind) {
    SetSceneValue(1);
    // Kinds 7 and 12 look the species up in this table, four bytes a species. Species 10 sounds
    // for both kinds, while species 11, whose first byte is 3, stays silent for kind 7.
    gSoundEventSpecies[4 * 10] = 1;
    gSoundEventSpecies[4 * 10 + 1] = 2;
    gSoundEventSpecies[4 * 11] = 3;
    const EventCase cases[] = {
        {0, 0, 0, 1},    {1, 0, 1, 3},    {2, 0, 0, 5},    {3, 0, 0, 52},   {4, 1, 1, 12},   {4, 0, 2, 11},
        {5, 0, 2, 13},   {9, 0, 1, 19},   {14, 0, 1, 27},  {20, 0, 1, 35},  {24, 0, 1, 39},  {28, 0, 0, 43},
        {36, 0, 1, 73},  {40, 0, 1, 30},  {42, 0, 0, 71},  {45, 0, 2, 76},  {47, 0, 1, 79},  {51, 2, 1, 59},
        {51, 10, 1, 57}, {51, 5, -1, 0},  {52, 0, 2, 69},  {61, 0, 2, 77},  {70, 0, 2, 75},  {103, 0, 0, 65},
        {26, 0, 0, 41},  {99, 0, 0, 41},  {7, 10, 1, 16},  {7, 300, 1, 17}, {7, 0, -1, 0},   {7, 11, -1, 0},
        {12, 10, 1, 22}, {12, 279, 1, 25},
    };
    for (const EventCase c : cases) {
        Sound_PlayEventSound(c.kind, c.argument);
        const auto expected = c.channel < 0 ? std::vector<Q>{}
                                            : std::vector<Q>{Q::S8(0x06020000u | static_cast<std::uint32_t>(c.channel) << 8,
                                                                   c.code)};
        EXPECT_EQ(Take(), expected) << c.kind << "/" << c.argument;
    }
    // Kind 39 plays code 48 and swallows the next kind 50, so of the two that follow the second
    // alone plays its code, 56.
    Sound_PlayEventSound(39, 0);
    Sound_PlayEventSound(50, 0);
    Sound_PlayEventSound(50, 0);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06020200u, 48), Q::S8(0x06020200u, 56)})) << "39 silences one 50";

    // Output mode 4 turns kind 2's code from 5 into 9. Scene value 3 then turns kind 0's code from
    // 1 into 62 and silences kind 1, which is why two calls leave one word.
    Sound_SetOutputMode(4);
    Sound_PlayEventSound(2, 0);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S32(0xF0000000u, 4), Q::S8(0x06020000u, 9)})) << "surround";
    SetSceneValue(3);
    Sound_PlayEventSound(0, 0);
    Sound_PlayEventSound(1, 0);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06020000u, 62)}));

    // A stop writes 1 to port 5 of a channel. Three calls leave two words, one on channel 0 and
    // one on channel 1.
    Sound_StopEventSound(27);
    Sound_StopEventSound(35);
    Sound_StopEventSound(29);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06020005u, 1), Q::S8(0x06020105u, 1)}));
}

TEST_F(SoundVoicesTest, EffectSourcesKeepPanDepthAndVolume) {
    // Word 0 tells whether the source is in use, word 1 is the pan, 64 here, and word 3 the
    // volume. At 90000 the volume falls to 0, and a negative first value frees the source.
    Sound_SetEffectSource(1, 15000.0f, 16384.0f);
    EXPECT_EQ(Sound_GetSourceWord(1, 0), 1);
    EXPECT_EQ(Sound_GetSourceWord(1, 1), 64);
    EXPECT_EQ(Sound_GetSourceWord(1, 2), 0);
    EXPECT_EQ(Sound_GetSourceWord(1, 3), 16384);
    Sound_SetEffectSource(1, 90000.0f, 16384.0f);
    EXPECT_EQ(Sound_GetSourceWord(1, 3), 0);
    Sound_SetEffectSource(1, -1.0f, 0.0f);
    EXPECT_EQ(Sound_GetSourceWord(1, 0), 0);
    // The index equal to the count is the first one out of range: setting it is ignored and
    // reading it gives 0.
    Sound_SetEffectSource(SOUND_EFFECT_SOURCES, 1.0f, 0.0f);
    EXPECT_EQ(Sound_GetSourceWord(SOUND_EFFECT_SOURCES, 0), 0);
    SetSceneValue(9);
    Sound_SetEffectSource(2, 0.0f, 16384.0f);
    EXPECT_TRUE(Take().empty()) << "without a battle setup nothing goes to the crowd channel";
}

TEST_F(SoundVoicesTest, AuxiliaryAndQuizSoundsWriteTheirPorts) {
    // Sounds 1, 3 and 4 go to channels 0, 1 and 2 of player 3, and 13 queues nothing. They also
    // leave a pending flag behind, on which the species call below depends.
    Sound_PlayAuxSound(1);
    Sound_PlayAuxSound(3);
    Sound_PlayAuxSound(4);
    Sound_PlayAuxSound(13);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06030000u, 1), Q::S8(0x06030100u, 3), Q::S8(0x06030200u, 4)}));
    gSoundAnnouncerSpecies[4 * 5] = 1;
    SetSceneValue(1);
    Sound_AnnounceSpecies(5, 4);
    EXPECT_EQ(Take().size(), 1u) << "the auxiliary pending flag holds back event sound 2";

    gSoundQuizBytes[5] = 33;
    // Seven calls queue eight words, so calls and words do not pair up one to one. 65548 is
    // 0x1000C and sends its low byte, 12, on channel 7; 70000 is 0x11170 and sends 0x70, 112, on
    // channel 5. The table byte of sound 5, 33, goes out on port 1 of channel 1.
    Sound_PlayQuizSound(100, 2, 0);
    Sound_PlayQuizSound(101, 4, 0);
    Sound_PlayQuizSound(101, 0, 0);
    Sound_PlayQuizSound(65548, 0, 0);
    Sound_PlayQuizSound(70000, 0, 0);
    Sound_PlayQuizSound(5, 1, 4);
    Sound_PlayQuizSound(5, 4, 4);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06040500u, 8), Q::S8(0x06040600u, 1), Q::S8(0x06040400u, 3),
                                      Q::S8(0x06040600u, 5), Q::S8(0x06040700u, 12),
                                      Q::S8(0x06040500u, 70000 & 0xFF), Q::S8(0x06040100u, 5),
                                      Q::S8(0x06040101u, 33)}));
    // Between them the two calls queue a stop of player 4 and then sequence 7 on it with its
    // volume.
    Sound_SetQuizMusic(2);
    Sound_SetQuizMusic(3);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S32(0x83040000u, 0), Q::S32(0x82040700u, 0), Q::F32(0x41040000u, 0.63f)}));
}

TEST_F(SoundVoicesTest, TheHandheldEngineRendersIntoItsThreeBuffersInTurn) {
    EXPECT_EQ(LumoSound_SampleHook(nullptr, 16, 1, 0, 0, 0), nullptr) << "not running";
    // Passing the buffer one byte in makes its address odd, so the engine has to round it up; the
    // extra byte makes room for that shift.
    std::vector<std::uint8_t> buffer(LUMO_SOUND_BUFFER_BYTES + 1);
    LumoSound_Start(buffer.data() + 1);
    const auto words = Take();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], Q::S32(0x82030300u, 0));
    EXPECT_EQ(words[1].word, 0xE2000700u);
    EXPECT_EQ(words[2], Q::S8(0x06030000u, 0));
    // The value of the 0xE2 word is the address of the instrument the engine built, so its fields
    // can be checked directly.
    const auto* instrument = reinterpret_cast<const Instrument*>(words[1].value);
    const SampleHeader* sample = instrument->normalSample.sample;
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(SampleHeader_Codec(sample), 4u);
    EXPECT_EQ(sample->loop->start, 0u);
    // The sample loops from 0 to 65536 with a count other than 0, so the voice keeps running while
    // the hook supplies the sound.
    EXPECT_EQ(sample->loop->end, 65536u);
    EXPECT_NE(sample->loop->count, 0);
    EXPECT_FLOAT_EQ(instrument->normalSample.tuning, 0.5f);
    EXPECT_EQ(instrument->releaseRate, 0xF0);

    // Rounds up to the next multiple of 16, as the engine must: an address ending in 1 moves on by
    // 15 bytes.
    const auto aligned = (reinterpret_cast<std::uintptr_t>(buffer.data() + 1) + 15) & ~std::uintptr_t{15};
    // The PCM buffers lie one after another behind the work area. Four calls use 0, 1, 2 and 0
    // again, which shows the wrap; the third argument is 1 on the first call only.
    for (int i = 0; i < 4; ++i) {
        const auto* out = static_cast<const std::uint8_t*>(LumoSound_SampleHook(nullptr, 32, i == 0, 0, 0, 0));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(out),
                  aligned + LUMO_SOUND_WORK_BYTES + (i % 3) * LUMO_SOUND_PCM_BYTES);
    }
    // After the stop the hook gives null again, as it did before the start.
    LumoSound_Stop();
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S32(0x83030000u, 0)}));
    EXPECT_EQ(LumoSound_SampleHook(nullptr, 16, 0, 0, 0, 0), nullptr);
}

} // namespace
} // namespace KorvaneTest
