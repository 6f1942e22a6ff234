/*
 * Builds a synthetic cartridge image from the rows, texts and pictures a test has put, and runs
 * the round entry over it with the screen's open, start and idle steps faked. The maps filled by
 * the Put methods reach the image only in Install, which Enter calls first, so a test puts its
 * data before entering. Enter then sets up pads, asset table, session and options bank on the game
 * thread, runs the entry and takes the session down again. The outcome is left in the caller's
 * record and in the members the open fake fills.
 */
#include "RoundFixture.h"

#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/save/SaveBanks.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace KorvaneTest {

namespace {

constexpr std::uint32_t kImagesAsset = 1;
constexpr std::uint32_t kMessagesAsset = 2;
constexpr std::uint32_t kRoundTablesAsset = 11;
constexpr std::uint32_t kPicturesAsset = 15;
// The overlay's data block and the species display block 0 after it, read at every build.
constexpr std::uint32_t kDataStart = 0x446E30u, kDataEnd = SPECIES_BLOCK0_ROM_END;

Bytes Archive(const std::map<std::int32_t, Bytes>& files, const Bytes& filler) {
    // Starts at 1 so that an empty map still gives an archive of one entry. Otherwise the count is
    // the highest index plus one: groups 76 and 78 alone make 79 entries, with the filler handed
    // over for the gaps.
    std::size_t n = 1;
    std::vector<std::pair<std::size_t, Bytes>> all;
    for (const auto& [index, file] : files) {
        n = std::max(n, static_cast<std::size_t>(index) + 1);
        all.emplace_back(static_cast<std::size_t>(index), file);
    }
    return SparseArchive(n, all, filler);
}

} // namespace

RoundTest::RoundTest() {
    Round_ResetForTests();
    // Runs while the entry's state is still alive. The copy in mOpened is shallow, so the portrait
    // set is measured here and kept as plain numbers, cleared first so that an open without a set
    // reports zeros.
    mFakes.open = [this](RoundState* state, std::int32_t kind) {
        mOpened = *state;
        mOpenKind = kind;
        mPortraits = {};
        if (const PortraitSet* set = state->portraits; set != nullptr && set->size > 0) {
            const FrameImage* image = set->entries[0].image;
            mPortraits = {set->size, image != nullptr ? image->width : 0, image != nullptr ? image->height : 0,
                          (set->flags & PORTRAIT_NO_HUE) != 0};
        }
        ++mOpens;
        return mActive ? 1 : 0;
    };
    mFakes.start = [] { return 1; };
    mFakes.isIdle = [] { return 1; };
    Game::Round::SetScreenFakesForTests(&mFakes);
    mOverlays.Link("fragment20", Round_Entry);
}

RoundTest::~RoundTest() {
    // The fakes were handed over by address and are a member of this object, so they are detached
    // before it goes.
    Game::Round::SetScreenFakesForTests(nullptr);
    Round_ResetForTests();
}

// Byte 0 counts the rows and the first row starts at byte 4. In a row the templates start at byte
// 8, so the second member's level in the first row lies at 4 + 8 + ROUND_TEMPLATE_BYTES. The
// 16-bit values are big-endian.
Bytes RoundTest::Table(const std::vector<TrainerRow>& rows) {
    Bytes table(4 + sizeof(RoundTrainer) * rows.size(), 0);
    table[0] = static_cast<std::uint8_t>(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TrainerRow& row = rows[r];
        const std::size_t at = 4 + sizeof(RoundTrainer) * r;
        table[at] = row.classText;
        table[at + 1] = row.nameText;
        table[at + 2] = row.identity2;
        table[at + 3] = row.textGroup;
        table[at + 4] = static_cast<std::uint8_t>(row.members.size());
        for (std::size_t m = 0; m < row.members.size() && m < ROUND_TRAINER_MEMBERS; ++m) {
            const Member& member = row.members[m];
            const std::size_t t = at + 8 + ROUND_TEMPLATE_BYTES * m;
            table[t] = member.level;
            table[t + 1] = member.species;
            table[t + 2] = member.item;
            std::memcpy(&table[t + 4], member.moves, 4);
            for (int k = 0; k < 5; ++k) {
                PutBe16(table, t + 10 + 2 * k, member.statExperience);
            }
        }
    }
    return table;
}

void RoundTest::Install() {
    Bytes assets(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0);
    std::map<std::int32_t, Bytes> groups;
    for (const auto& [group, texts] : mMessages) {
        groups[group] = MessageTableFile(texts);
    }
    // Word n of the asset table, at byte 4 x n, takes what adding archive n returned. Messages are
    // always added; an archive the test put nothing into keeps the word 0.
    PutBe32(assets, 4 * kMessagesAsset, mRom.Add(Archive(groups, MessageTableFile({}))));
    if (!mImages.empty()) {
        PutBe32(assets, 4 * kImagesAsset, mRom.Add(Archive(mImages, ImageGroupFile({}))));
    }
    if (!mPictures.empty()) {
        PutBe32(assets, 4 * kPicturesAsset, mRom.Add(Archive(mPictures, ImageGroupFile({}))));
    }
    if (!mTables.empty()) {
        PutBe32(assets, 4 * kRoundTablesAsset, mRom.Add(Archive(mTables, Table({}))));
    }
    mRom.Put(ROM_ASSET_TABLE_ROM_START, assets);
    mRom.Put(kDataStart, Bytes(kDataEnd - kDataStart, 0));
}

RoundRecord RoundTest::Block(std::uint16_t mode, std::uint16_t room, std::vector<std::uint8_t> slots,
                             std::int16_t table) {
    RoundRecord block{};
    // Pads a short list with empty slots and cuts a long one, so that exactly MATCH_PLAYERS values
    // are copied.
    slots.resize(MATCH_PLAYERS, MATCH_PLAYER_NONE);
    std::copy(slots.begin(), slots.end(), block.slot);
    block.tableIndex = table;
    block.modeCode = mode;
    block.room = room;
    block.choice = -1;
    std::memset(block.faceOverride, 0xFF, sizeof block.faceOverride);
    std::memset(block.variantOverride, 0xFF, sizeof block.variantOverride);
    return block;
}

std::uint32_t RoundTest::Enter(std::uint32_t state, RoundRecord& block, const std::function<void()>& after) {
    Install();
    std::uint32_t result = 0;
    OnGameThread([&] {
        Pad_Init();
        RomAssetTable_Load();
        MatchSession* session = MatchSession_CreateSimple(0);
        // A failed assertion leaves only this lambda: the entry does not run and Enter returns the
        // initial 0.
        ASSERT_NE(session, nullptr);
        MatchSession_SetMode(block.modeCode);
        MatchSession_SetRoom(block.room);
        // Loaded outside the entry's heap region, the bank outlasts it for the test to read.
        Save_EnsureBankLoaded(SAVE_BANK_OPTIONS);
        if (mBefore) {
            mBefore();
        }
        result = Round_Entry(state, &block);
        if (after) {
            after();
        }
        MatchSession_Clear();
        Heap_Free(session);
        Pad_ResetForTests();
    });
    return result;
}

Bytes Faces(int face, int variants) {
    std::vector<SyntheticImage> pictures;
    for (int v = 0; v < variants; ++v) {
        SyntheticImage picture = MakeImage(64, 64, 0, 2);
        // Face 3, variant 2 gets width 32. The widths stay distinct between faces as long as a
        // face has at most ten variants.
        picture.width = static_cast<std::uint16_t>(10 * face + v);
        pictures.push_back(picture);
    }
    return ImageGroupFile(pictures);
}

std::string Nickname(const MonRecord& mon) {
    // The length is bounded by the field, since a nickname that fills it need not end in a zero
    // byte.
    return std::string(reinterpret_cast<const char*>(mon.nickname), strnlen(reinterpret_cast<const char*>(mon.nickname), sizeof mon.nickname));
}

std::string Name(const RoundRecord& block, std::int32_t position) {
    const auto* name = reinterpret_cast<const char*>(block.name[position]);
    return std::string(name, strnlen(name, ROUND_NAME_BYTES));
}

} // namespace KorvaneTest
