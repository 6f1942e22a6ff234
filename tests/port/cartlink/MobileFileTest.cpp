/*
 * Checks how two blocks and one extra byte are saved to a file beside a cartridge's save and
 * loaded back, and what becomes of a file already at that path that is damaged or cannot be read.
 * The fixture plugs a cartridge, sets its save path and calls Open, so a test starts with no
 * mobile file. Tests that need a fresh start call Forget and then Open before they place a file,
 * and leave it to the next load or save to find it. Results are judged by bytes on disk, return
 * values, stderr and the messages held in Port.
 */
#include "CartlinkFixture.h"

#include "port/runtime/PlayerNotices.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/HostilePaths.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <algorithm>
#include <functional>

namespace {

using CartlinkTesting::CartlinkTest;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

constexpr std::uint32_t kN1 = 4096;
constexpr std::uint32_t kN2 = 544;

// The fixture's helpers count controllers from 1 while the port_ functions count ports from 0, so
// the cartridge plugged as controller 2 is port 1 in the calls, and the messages say "controller
// 2".
class MobileFile : public CartlinkTest {
  protected:
    void SetUp() override {
        CartlinkTest::SetUp();
        PlugRom(2, {.cartridgeType = 0x10, .ramSizeCode = 3});
        // The save has a folder of its own, which lets AFailedSaveIsReported replace that folder
        // with a plain file.
        mSave = SetSave(2, "mobile/cart.sav");
        mMobile = mSave + ".mobile";
        Open();
        // Values wrap at 256: i = 86 gives 258, stored as 2. The second block has another step and
        // start, so exchanged blocks would not compare equal.
        for (std::uint32_t i = 0; i < kN1; ++i) {
            mBlock1[i] = static_cast<std::uint8_t>(i * 3);
        }
        for (std::uint32_t i = 0; i < kN2; ++i) {
            mBlock2[i] = static_cast<std::uint8_t>(i * 5 + 1);
        }
    }
    // Loads into buffers filled with 0xEE; the result, and the buffers in out1, out2, outByte.
    int Load(int port = 1) {
        std::fill(std::begin(mOut1), std::end(mOut1), 0xEE);
        std::fill(std::begin(mOut2), std::end(mOut2), 0xEE);
        mOutByte = 0xEE;
        return port_CartlinkLoadMobile(port, mOut1, kN1, mOut2, kN2, &mOutByte);
    }
    // A load that returns 0 must leave the caller's buffers alone. This looks at the latest Load
    // only, since each one refills the buffers with 0xEE first.
    bool OutUntouched() const {
        return std::all_of(std::begin(mOut1), std::end(mOut1), [](std::uint8_t b) { return b == 0xEE; }) &&
               std::all_of(std::begin(mOut2), std::end(mOut2), [](std::uint8_t b) { return b == 0xEE; }) &&
               mOutByte == 0xEE;
    }

    std::string mSave;
    std::string mMobile;
    std::uint8_t mBlock1[kN1];
    std::uint8_t mBlock2[kN2];
    std::uint8_t mOut1[kN1];
    std::uint8_t mOut2[kN2];
    std::uint8_t mOutByte = 0;
};

TEST_F(MobileFile, SavedDataLoadsBackFromTheFileBesideTheSave) {
    EXPECT_EQ(Load(), 0) << "no file yet";
    EXPECT_EQ(port_CartlinkSaveMobile(1, mBlock1, kN1, mBlock2, kN2, 0x42), 1);
    const std::vector<std::uint8_t> file = FileBytes(mMobile);
    ASSERT_EQ(file.size(), 64u + kN1 + kN2);
    // The magic is in bytes 0 to 3, the version at 4, the lengths at 8 and 12 and the extra byte
    // at 16. Numbers are stored low byte first: 4096 is 0x1000 and reads 00 10 00 00, 544 is 0x220
    // and reads 20 02 00 00. The last four bytes are the checksum's place, so the comparison stops
    // after 20.
    const std::uint8_t header[24] = {'Q', 'D', 'V',  'K',  1, 0, 0,    0, 0x00, 0x10,
                                     0,   0,   0x20, 0x02, 0, 0, 0x42, 0, 0,    0};
    EXPECT_TRUE(std::equal(header, header + 20, file.begin()));
    // The checksum covers the 4640 payload bytes from offset 64 and nothing of the header, so a
    // changed header field has to be noticed by looking at the field itself.
    const uLong crc = crc32(crc32(0, nullptr, 0), file.data() + 64, kN1 + kN2);
    // The top byte is widened before the shift: as an int, a value of 0x80 or more would reach the
    // sign bit and spread ones through a 64-bit uLong.
    EXPECT_EQ(file[20] | file[21] << 8 | file[22] << 16 | static_cast<uLong>(file[23]) << 24, crc);
    EXPECT_TRUE(std::all_of(file.begin() + 24, file.begin() + 64, [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(mBlock1, mBlock1 + kN1, file.begin() + 64));
    EXPECT_TRUE(std::equal(mBlock2, mBlock2 + kN2, file.begin() + 64 + kN1));

    ASSERT_EQ(Load(), 1);
    EXPECT_TRUE(std::equal(mBlock1, mBlock1 + kN1, mOut1));
    EXPECT_TRUE(std::equal(mBlock2, mBlock2 + kN2, mOut2));
    EXPECT_EQ(mOutByte, 0x42);

    // Only a port with a cartridge has a mobile file.
    for (int port : {0, 4, -1}) {
        EXPECT_EQ(Load(port), 0) << port;
        EXPECT_EQ(port_CartlinkSaveMobile(port, mBlock1, kN1, mBlock2, kN2, 1), 0) << port;
    }
    EXPECT_TRUE(OutUntouched());
}

TEST_F(MobileFile, AnInvalidFileIsReportedAndSetAsideBeforeANewOneIsSaved) {
    port_CartlinkSaveMobile(1, mBlock1, kN1, mBlock2, kN2, 7);
    // Every later save in this test passes the same blocks and the same byte 7, so each new file
    // must equal these bytes exactly.
    const std::vector<std::uint8_t> good = FileBytes(mMobile);
    const std::string broken = mMobile + ".broken";
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // The cases reach different checks. Setting byte 8 to 1 turns the first length from 4096 into
    // 4097 while the file keeps its size; the flipped bit is at index 10 of the second block,
    // where only the checksum can tell. An empty file counts as damaged, not as absent.
    const Case cases[] = {
        {"one byte longer", [](std::vector<std::uint8_t>& f) { f.push_back(0); }},
        {"one byte shorter", [](std::vector<std::uint8_t>& f) { f.pop_back(); }},
        {"version 2", [](std::vector<std::uint8_t>& f) { f[4] = 2; }},
        {"another magic", [](std::vector<std::uint8_t>& f) { f[0] = 'X'; }},
        {"another first length", [](std::vector<std::uint8_t>& f) { f[8] = 1; }},
        {"a flipped payload bit", [](std::vector<std::uint8_t>& f) { f[64 + kN1 + 10] ^= 0x04; }},
        {"empty", [](std::vector<std::uint8_t>& f) { f.clear(); }},
    };
    // Found by a load, or by the first save when nothing loaded it. A file kept elsewhere through a
    // link keeps its role: its bytes are copied aside and the new file is saved through the link.
    const std::string elsewhere = (mDir / "elsewhere" / "kept.mobile").string();
    for (const bool linked : {false, true}) {
        for (const bool loadFirst : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (loadFirst ? ", loaded first" : ", saved first") +
                             (linked ? ", through a link" : ""));
                Forget();
                Open();
                // The plain ".broken" name has to be free again, or the next file would be kept
                // under a numbered name and the expected message would not match.
                fs::remove(broken);
                // On a link this removes the link and not its target; create_symlink below fails
                // if the path still exists.
                fs::remove(mMobile);
                std::vector<std::uint8_t> damaged = good;
                c.damage(damaged);
                if (linked) {
                    mDir.Write(elsewhere, KorvaneTest::AsString(damaged));
                    fs::create_symlink(elsewhere, mMobile);
                } else {
                    mDir.Write(mMobile, KorvaneTest::AsString(damaged));
                }
                ::testing::internal::CaptureStderr();
                if (loadFirst) {
                    EXPECT_EQ(Load(), 0);
                    EXPECT_TRUE(OutUntouched());
                }
                port_CartlinkSaveMobile(1, mBlock1, kN1, mBlock2, kN2, 7);
                // The whole text is compared, so after a load has reported the file the save must
                // not report it a second time.
                EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                          "[lumopak] controller 2: " + mMobile +
                              " is not a valid Mobile Velodra file; kept it as " + broken +
                              " and starting a new one\n");
                // symlink_status does not follow links, so this fails if the link itself was
                // renamed to the ".broken" name instead of its bytes being copied.
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(broken)));
                EXPECT_EQ(FileBytes(broken), damaged);
                EXPECT_EQ(FileBytes(mMobile), good);
                EXPECT_EQ(fs::is_symlink(fs::symlink_status(mMobile)), linked);
                if (linked) {
                    EXPECT_EQ(FileBytes(elsewhere), good) << "saved through the link";
                }
            }
        }
    }
}

// A second damaged file is kept beside the first one, never over it, and the player is told which
// file keeps each; with no free name left the file stays where it is and nothing is saved over it.
TEST_F(MobileFile, EveryDamagedFileIsKeptUnderAFreeNameAndTheNameIsTold) {
    // The notices are compared as a complete list below, so any left by an earlier test must go
    // first.
    Port::ResetNoticesForTests();
    const std::string first(700, 'a'), second(10, 'b');
    for (const std::string& damaged : {first, second}) {
        Forget();
        Open();
        mDir.Write(mMobile, damaged);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Load(), 0);
        port_CartlinkSaveMobile(1, mBlock1, kN1, mBlock2, kN2, 7);
        ::testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(mDir.Read(mMobile + ".broken"), first);
    EXPECT_EQ(mDir.Read(mMobile + ".broken.1"), second);
    // There is one notice for each damaged file, although a load and a save both ran on it.
    EXPECT_EQ(Port::TakeNotices(), (std::vector<std::string>{
                                       "The Mobile Velodra file of controller 2 was damaged: it is kept as " +
                                           mMobile + ".broken, and a new one is started.",
                                       "The Mobile Velodra file of controller 2 was damaged: it is kept as " +
                                           mMobile + ".broken.1, and a new one is started."}));

    // With ".broken" and ".broken.1" already taken, filling 2 to 99 uses up all 100 names that are
    // tried.
    for (int n = 2; n < 100; ++n) {
        mDir.Write(mMobile + ".broken." + std::to_string(n), "kept");
    }
    Forget();
    Open();
    mDir.Write(mMobile, "damaged again");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Load(), 0);
    port_CartlinkSaveMobile(1, mBlock1, kN1, mBlock2, kN2, 7);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("could not be set aside"));
    EXPECT_EQ(mDir.Read(mMobile), "damaged again") << "not saved over";
    EXPECT_EQ(mDir.Read(mMobile + ".broken"), first);
    EXPECT_EQ(mDir.Read(mMobile + ".broken.99"), "kept");
    EXPECT_THAT(Port::TakeSaveFailure(), HasSubstr(mMobile));
}

TEST_F(MobileFile, AnUnreadableFileIsNeverSavedOver) {
    // Found by a load, or by the first save when nothing loaded it.
    for (const KorvaneTest::Hostile kind :
         {KorvaneTest::Hostile::Folder, KorvaneTest::Hostile::Fifo, KorvaneTest::Hostile::LinkToDevice})
        for (const bool loadFirst : {true, false}) {
            SCOPED_TRACE(KorvaneTest::HostileName(kind));
            Forget();
            Open();
            // The previous round may have left a folder here, so remove_all is used; it deletes a
            // link without touching the device behind it.
            fs::remove_all(mMobile);
            fs::create_directories(fs::path(mMobile).parent_path());
            KorvaneTest::MakeHostile(kind, mMobile, 0);
            ::testing::internal::CaptureStderr();
            if (loadFirst) {
                EXPECT_EQ(Load(), 0);
            }
            EXPECT_EQ(port_CartlinkSaveMobile(1, mBlock1, kN1, mBlock2, kN2, 7), 0);
            // The refusal has to last: a second save must not take the path for a fresh start
            // after the first one failed.
            EXPECT_EQ(port_CartlinkSaveMobile(1, mBlock1, kN1, mBlock2, kN2, 7), 0);
            const std::string text = ::testing::internal::GetCapturedStderr();
            EXPECT_THAT(text, HasSubstr("[lumopak] controller 2: cannot read " + mMobile)) << loadFirst;
            EXPECT_THAT(Port::TakeSaveFailure(), HasSubstr("Cannot read the Mobile Velodra file " + mMobile));
            // The folder, pipe or link must still be there as the same kind of thing, neither
            // replaced nor moved aside.
            EXPECT_EQ(KorvaneTest::HostileFound(mMobile, 0), KorvaneTest::HostileName(kind));
            EXPECT_EQ(Load(), 0);
            EXPECT_TRUE(OutUntouched());
        }
}

TEST_F(MobileFile, AFailedSaveIsReported) {
    // With a plain file in the folder's place, nothing can be created below that path, whatever
    // rights the user running the test has.
    fs::remove_all(fs::path(mSave).parent_path());
    mDir.Write(fs::path(mSave).parent_path(), "a file where the folder should be");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(port_CartlinkSaveMobile(1, mBlock1, kN1, mBlock2, kN2, 7), 0);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("[lumopak] MOBILE SAVE FAILED: "));
    EXPECT_FALSE(Port::TakeSaveFailure().empty());
}

} // namespace
