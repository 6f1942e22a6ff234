/*
 * Checks the SHA-1 code and the verdicts on game images, given as files or as buffers. Digests are
 * compared with published vectors, between the scalar and the default compression, and between
 * one-shot, piecewise and file input. The verdict tests then combine size, accepted digests and
 * PORT_ANY_ROM. The accepted digests and the choice of compression are global to the process, so
 * the fixture sets them back around its tests.
 */
#include "port/RomCheck.h"

#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class RomCheck : public ::testing::Test {
  protected:
    void SetUp() override { Port::SetAcceptedRomDigestsForTests({}); }
    // Some tests end with the scalar compression still switched on, so it is reset here and not in
    // each test.
    void TearDown() override {
        Port::SetAcceptedRomDigestsForTests({});
        Port::UseScalarSha1ForTests(false);
    }
};

// FIPS 180-4 example messages, through both compression paths and at block edges.
TEST_F(RomCheck, Sha1Vectors) {
    struct Case {
        std::string message;
        const char* digest;
    };
    // The short lengths sit where the padding changes: 55 bytes plus the 0x80 byte and the 8-byte
    // length fill exactly one 64-byte block, 56 need a second, and 64 leave a whole block of
    // padding.
    const Case cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
    };
    for (bool scalar : {false, true}) {
        Port::UseScalarSha1ForTests(scalar);
        for (const Case& c : cases) {
            EXPECT_EQ(Port_Sha1(c.message.data(), c.message.size()), c.digest)
                << c.message.size() << " bytes, scalar " << scalar;
        }
        // An empty image held in memory has no buffer at all.
        EXPECT_EQ(Port_Sha1(nullptr, 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    }
}

TEST_F(RomCheck, IncrementalAndFileDigestsAgreeWithOneShot) {
    std::vector<std::uint8_t> data(3 * 1048576 + 77);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The multiplied term alone repeats every 256 bytes; the shifted term changes it every
        // 512, so a block read twice or out of order alters the digest.
        data[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
    }
    const std::string oneShot = Port_Sha1(data.data(), data.size());
    Port::Sha1 pieces;
    // Pieces of 1, 4, 13, 40, 121 bytes and so on, so updates start and stop at many offsets
    // within a block. `at` advances by the old step before the next one is computed, and the min
    // cuts the last piece to what is left.
    for (std::size_t at = 0, step = 1; at < data.size(); at += step, step = step * 3 % 100003 + 1) {
        pieces.Update(data.data() + at, std::min(step, data.size() - at));
    }
    EXPECT_EQ(pieces.Finish(), oneShot);
    // Stays on for the rest of the test, so the file digest below is also made with the scalar
    // compression.
    Port::UseScalarSha1ForTests(true);
    EXPECT_EQ(Port_Sha1(data.data(), data.size()), oneShot);

    KorvaneTest::TempDir dir;
    dir.Write("image.z64", std::string(reinterpret_cast<const char*>(data.data()), data.size()));
    EXPECT_EQ(Port_Sha1File((dir / "image.z64").string()), oneShot);
    EXPECT_EQ(Port_Sha1File((dir / "missing").string()), "");
}

// The file digest against the buffer digest and the scalar compression at the edges of the
// 64-byte blocks and of the 1 MiB reads, and the FIPS 180-4 messages read from files.
TEST_F(RomCheck, FileDigestsAtBlockAndReadEdges) {
    KorvaneTest::TempDir dir;
    const struct {
        std::string message;
        const char* digest;
    } fips[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : fips) {
        const std::string path = dir.Write("fips.bin", c.message).string();
        EXPECT_EQ(Port_Sha1File(path), c.digest) << c.message.size() << " bytes";
    }

    // 119 and 120 are the padding edge of the second block, as 55 and 56 are of the first. The
    // sizes around 1048576 end just before, at and just after a read, where a partial block has to
    // carry over into the next one.
    const std::size_t sizes[] = {0, 55, 56, 63, 64, 65, 119, 120, 128,
                                 1048575, 1048576, 1048577, 2 * 1048576, 2 * 1048576 + 63};
    std::string bytes(2 * 1048576 + 63, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7 + (i >> 11));
    }
    for (std::size_t size : sizes) {
        const std::string path = dir.Write("edge.bin", std::string_view(bytes.data(), size)).string();
        // The scalar digest is the reference; the default compression is switched back on before
        // the buffer and the file are compared with it.
        Port::UseScalarSha1ForTests(true);
        const std::string scalar = Port_Sha1(bytes.data(), size);
        Port::UseScalarSha1ForTests(false);
        EXPECT_EQ(Port_Sha1(bytes.data(), size), scalar) << size;
        EXPECT_EQ(Port_Sha1File(path), scalar) << size;
    }
}

TEST_F(RomCheck, Verdicts) {
    KorvaneTest::TempDir dir;
    const std::string empty = dir.Write("empty.z64", "").string();
    const std::string small = dir.Write("small.z64", "12345").string();
    // A sparse 64 MiB file of zeros: the right size, the wrong digest.
    const std::string zeros = (dir / "zeros.z64").string();
    const int fd = ::open(zeros.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Extending the file gives it its full size without writing 64 MiB of data.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(Port::kExpectedRomSize)), 0);
    ::close(fd);

    EXPECT_EQ(Port_CheckRomFile(empty), "Not the original dump");
    EXPECT_EQ(Port_CheckRomFile(small), "Not the original dump");
    EXPECT_EQ(Port_CheckRomFile((dir / "missing.z64").string()), "Cannot open the file");
    EXPECT_EQ(Port_CheckRomFile(zeros), "Not the original dump");

    // The same bytes as the sparse file, so accepting this buffer's digest later accepts the file
    // as well.
    std::vector<std::uint8_t> image(Port::kExpectedRomSize, 0);
    EXPECT_EQ(Port_CheckRomBuffer(image.data(), image.size()), "Not the original dump");
    EXPECT_EQ(Port_CheckRomBuffer(image.data(), 100), "Not the original dump");

    // Accepted once the build knows the digest (a test digest here).
    Port::SetAcceptedRomDigestsForTests({"0000000000000000000000000000000000000000",
                                         Port_Sha1(image.data(), image.size())});
    EXPECT_EQ(Port_CheckRomBuffer(image.data(), image.size()), "");
    EXPECT_EQ(Port_CheckRomFile(zeros), "");
    // One byte short is refused even though the full image is accepted by now.
    EXPECT_EQ(Port_CheckRomBuffer(image.data(), image.size() - 1), "Not the original dump");
}

// A FIFO, a device, a folder or a file past an image's size is neither waited on nor hashed: the
// launcher's check of its image and every digest of a file answer at once.
TEST_F(RomCheck, WhatIsNoImageIsRefusedUnhashed) {
    const std::uint64_t bound = KorvaneTest::LauncherLanguageBound("the launcher's image check");
    // The launcher has its own copy of the size limit; the two must agree, or it would judge a
    // file differently from the port.
    ASSERT_EQ(bound, Port::kExpectedRomSize);
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        KorvaneTest::TempDir dir;
        const std::string path = (dir / "image.z64").string();
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, bound);
        // The counter is read before the calls, so an unchanged value afterwards shows that none
        // of them computed a digest.
        const std::uint64_t digests = Port::DigestsComputedForTests();
        EXPECT_EQ(Port_Sha1File(path), "");
        // A file over the bound can be opened and is refused for its size; the other kinds are
        // refused as files that cannot be opened.
        EXPECT_EQ(Port_CheckRomFile(path),
                  kind == KorvaneTest::Hostile::OverBound ? "Not the original dump" : "Cannot open the file");
        EXPECT_EQ(Port::DigestsComputedForTests(), digests) << "nothing hashed";
        // The check must also leave the path as it was: what was made there is still found
        // afterwards.
        EXPECT_EQ(KorvaneTest::HostileFound(path, bound), KorvaneTest::HostileName(kind));
    }
}

TEST_F(RomCheck, AnyRomAcceptsWithoutReading) {
    KorvaneTest::ScopedEnv any("PORT_ANY_ROM", "1");
    Port::SetAcceptedRomDigestsForTests({});
    EXPECT_EQ(Port_CheckRomFile("/nonexistent/rom.z64"), "");
    // A null buffer with a length of 3 would fail if a byte of it were read.
    EXPECT_EQ(Port_CheckRomBuffer(nullptr, 3), "");
}

// Any digest, not any size: beyond the 64 MiB the game addresses a file is never its image.
TEST_F(RomCheck, AnyRomStillRefusesAFileLargerThanTheGameAddresses) {
    KorvaneTest::ScopedEnv any("PORT_ANY_ROM", "1");
    Port::SetAcceptedRomDigestsForTests({});
    KorvaneTest::TempDir dir;
    const std::string huge = (dir / "huge.z64").string();
    const int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // 4 GiB is 2 to the power 32, which becomes 0 when cut to 32 bits, so this size is caught only
    // if it is compared in a wider type.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(4ull << 30)), 0) << "a sparse 4 GiB file";
    ::close(fd);
    EXPECT_EQ(Port_CheckRomFile(huge), "Not the original dump");
    EXPECT_EQ(Port_CheckRomBuffer(nullptr, Port::kExpectedRomSize + 1), "Not the original dump");
    // The limit is inclusive: exactly 64 MiB passes and one byte more does not.
    EXPECT_EQ(Port_CheckRomBuffer(nullptr, Port::kExpectedRomSize), "") << "the release's size itself";
}

TEST(RomCheckBuild, ShipsNoDigestUnlessTheBuildGivesOne) {
    // An empty list passes; any digest present must have 40 characters, the hexadecimal form of
    // SHA-1's 20 bytes.
    for (const std::string& digest : Port::AcceptedRomDigests()) {
        EXPECT_EQ(digest.size(), 40u);
    }
}

} // namespace
