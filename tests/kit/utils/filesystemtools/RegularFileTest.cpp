/*
 * Checks the functions that read, append to, open for writing and resolve files by path, and that
 * a path holding something other than a regular file is refused with a status and left as found.
 * The refusal tests share one pattern: make one kind of obstacle in a fresh or cleared place, run
 * the call, compare status and output, then look at the path again to see the same kind still
 * there. The link tests pair LinkedTarget, which finds where a write should land, with
 * MayReplaceWithFile, which decides whether a rename may go there.
 */
#include "kit/utils/filesystemtools/RegularFile.h"
#include "support/FileSizeLimit.h"
#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using KorvaneTest::Hostile;

// The bound is inclusive: five bytes pass a bound of 5, and an empty file passes a bound of 0.
// Whatever the output held before is replaced, so "old" becomes empty.
TEST(ReadRegularFile, ReadsARegularFileWholeUpToItsBound) {
    KorvaneTest::TempDir dir;
    std::vector<std::uint8_t> bytes;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(dir.Write("a", "12345").string(), 5, bytes);
    EXPECT_TRUE(read.Read());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "12345");
    std::string text = "old";
    EXPECT_TRUE(Kit::ReadRegularFile(dir.Write("empty", "").string(), 0, text).Read());
    EXPECT_EQ(text, "");

    const Kit::RegularFileRead missing = Kit::ReadRegularFile((dir / "none/a").string(), 5, bytes);
    EXPECT_EQ(missing.status, Kit::RegularFileStatus::Missing);
    EXPECT_EQ(missing.Clause(), "does not exist");
}

// Each kind of thing at the path is refused at once, by what it is, and left as it was.
TEST(ReadRegularFile, RefusesEveryOtherKindOfFileWithoutBlockingOrReading) {
    constexpr std::uint64_t kBound = 4096;
    const std::string loop = std::string("cannot be opened (") + std::strerror(ELOOP) + ")";
    const std::string denied = std::string("cannot be opened (") + std::strerror(EACCES) + ")";
    // Reading and replacing are judged apart: an oversized or unreadable file is refused to a
    // reader but may still be replaced, because a rename needs rights on the folder rather than on
    // the old file.
    const struct {
        Hostile kind;
        Kit::RegularFileStatus status;
        std::string clause;
        std::string reason;
        bool replaceable; // by a file renamed over it
    } cases[] = {
        {Hostile::Fifo, Kit::RegularFileStatus::NotRegular, "is not a regular file", "not a regular file",
         false},
        {Hostile::LinkToDevice, Kit::RegularFileStatus::NotRegular, "is not a regular file",
         "not a regular file", false},
        {Hostile::Folder, Kit::RegularFileStatus::Folder, "is a folder", "a folder", false},
        {Hostile::OverBound, Kit::RegularFileStatus::TooLarge,
         "is 4097 bytes, larger than the 4096 it may hold", "4097 bytes, larger than 4096", true},
        {Hostile::LinkLoop, Kit::RegularFileStatus::CannotOpen, loop, std::strerror(ELOOP), false},
        // A missing file, to a reader; the link itself is no file to replace.
        {Hostile::DanglingLink, Kit::RegularFileStatus::Missing, "does not exist", std::strerror(ENOENT),
         false},
        {Hostile::Unreadable, Kit::RegularFileStatus::CannotOpen, denied, std::strerror(EACCES), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KorvaneTest::HostileName(c.kind));
        KorvaneTest::TempDir dir;
        const fs::path path = dir / "file";
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(c.kind, path, kBound);
        // Starts with stale bytes, so the empty check below shows that a refusal clears the
        // output.
        std::vector<char> bytes(3, 'x');
        const Kit::RegularFileRead read = Kit::ReadRegularFile(path.string(), kBound, bytes);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.Clause(), c.clause);
        EXPECT_EQ(read.Reason(), c.reason);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(Kit::MayReplaceWithFile(path.string()), c.replaceable) << "only a file is";
        // Looks at the path once more after the calls: a reader must not change what it refused.
        EXPECT_EQ(KorvaneTest::HostileFound(path, kBound), KorvaneTest::HostileName(c.kind));
    }
}

// A header and a digest read the same files, at the same bound, as the whole-file reader does.
TEST(ReadRegularFile, HeadsAndPiecesTakeOnlyARegularFileWithinTheBound) {
    constexpr std::uint64_t kBound = 4096;
    KorvaneTest::TempDir dir;
    std::vector<std::uint8_t> head(3, 1);
    const std::string file = dir.Write("file", "123456789").string();
    EXPECT_TRUE(Kit::ReadRegularFileHead(file, kBound, 4, head).Read());
    EXPECT_EQ(std::string(head.begin(), head.end()), "1234");
    // Asking for 64 bytes of a nine-byte file succeeds with nine. The bound limits the file's
    // size, the count how much of it is returned.
    const Kit::RegularFileRead whole = Kit::ReadRegularFileHead(file, kBound, 64, head);
    EXPECT_TRUE(whole.Read());
    EXPECT_EQ(whole.size, 9u);
    EXPECT_EQ(std::string(head.begin(), head.end()), "123456789") << "a shorter file is all its bytes";
    std::vector<char> tail;
    EXPECT_TRUE(Kit::ReadRegularFileTail(file, 3, tail).Read());
    EXPECT_EQ(std::string(tail.begin(), tail.end()), "789");
    EXPECT_TRUE(Kit::ReadRegularFileTail(file, 64, tail).Read());
    EXPECT_EQ(std::string(tail.begin(), tail.end()), "123456789");
    std::string pieces;
    // Nine bytes in pieces of at most two take five calls or more, and joining them in the order
    // of arrival must give the file back.
    EXPECT_TRUE(Kit::ReadRegularFileInPieces(file, kBound, 2, [&](const std::uint8_t* bytes, std::size_t n) {
                    EXPECT_LE(n, 2u);
                    pieces.append(reinterpret_cast<const char*>(bytes), n);
                }).Read());
    EXPECT_EQ(pieces, "123456789");

    for (const Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        const fs::path path = dir / "hostile";
        // The same path serves each kind, so the last one is cleared first. remove_all removes a
        // link itself, not the device or file it names.
        fs::remove_all(path);
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, kBound);
        const Kit::RegularFileRead headRead = Kit::ReadRegularFileHead(path.string(), kBound, 4, head);
        EXPECT_FALSE(headRead.Read());
        EXPECT_TRUE(head.empty());
        std::vector<char> tail(2, 'x');
        const Kit::RegularFileRead tailRead = Kit::ReadRegularFileTail(path.string(), 4, tail);
        // The file made for OverBound is one byte past the bound, so head and pieces refuse it,
        // yet its last four bytes can be read.
        EXPECT_EQ(tailRead.Read(), kind == Hostile::OverBound) << "a tail has no bound but its length";
        EXPECT_EQ(tail.size(), kind == Hostile::OverBound ? 4u : 0u);
        std::size_t taken = 0;
        const Kit::RegularFileRead pieceRead = Kit::ReadRegularFileInPieces(
            path.string(), kBound, 1024, [&](const std::uint8_t*, std::size_t n) { taken += n; });
        EXPECT_EQ(pieceRead.status, headRead.status);
        EXPECT_EQ(taken, 0u) << "refused before a byte is read";
        EXPECT_EQ(KorvaneTest::HostileFound(path, kBound), KorvaneTest::HostileName(kind));
    }
}

// The file a writer replaces for a link: where the chain ends, relative links taken from their own
// folder; a loop ends on a link, which is never replaced.
TEST(LinkedTarget, FollowsAChainOfLinksToItsEnd) {
    KorvaneTest::TempDir dir;
    fs::create_directory(dir / "real");
    dir.Write("real/cache.bin", "x");
    fs::create_symlink("real/cache.bin", dir / "middle");
    // This link is absolute and the one before it relative: cache.bin leads to middle, and
    // middle's "real/cache.bin" is taken from the folder middle lies in.
    fs::create_symlink(dir / "middle", dir / "cache.bin");
    EXPECT_EQ(fs::path(Kit::LinkedTarget((dir / "cache.bin").string())), dir / "real/cache.bin");
    EXPECT_EQ(Kit::LinkedTarget((dir / "real/cache.bin").string()), (dir / "real/cache.bin").string());
    fs::create_symlink("nothing-yet", dir / "dangling");
    // The end of the chain need not exist: a writer can then create the file where the link
    // points.
    EXPECT_EQ(fs::path(Kit::LinkedTarget((dir / "dangling").string())), dir / "nothing-yet");
    fs::create_symlink("loop", dir / "loop");
    EXPECT_FALSE(Kit::MayReplaceWithFile(Kit::LinkedTarget((dir / "loop").string())));
    fs::create_symlink("/dev/zero", dir / "zero");
    EXPECT_FALSE(Kit::MayReplaceWithFile(Kit::LinkedTarget((dir / "zero").string())));
}

TEST(MayReplaceWithFile, OnlyNothingOrARegularFile) {
    KorvaneTest::TempDir dir;
    EXPECT_TRUE(Kit::MayReplaceWithFile((dir / "none").string()));
    EXPECT_TRUE(Kit::MayReplaceWithFile((dir / "file/below").string())) << "the write says why it fails";
    EXPECT_TRUE(Kit::MayReplaceWithFile(dir.Write("file", "x").string()));
    // A rename onto a link replaces the link, not what it names, so a writer has to pass the path
    // through LinkedTarget first.
    fs::create_symlink(dir / "file", dir / "link");
    EXPECT_FALSE(Kit::MayReplaceWithFile((dir / "link").string())) << "the link would become a file";
}

TEST(AppendLineToList, AddsWholeLinesAndDropsATornOneFirst) {
    KorvaneTest::TempDir dir;
    const std::string path = (dir / "list.txt").string();
    ASSERT_TRUE(Kit::AppendLineToList(path, "a 1\n"));
    ASSERT_TRUE(Kit::AppendLineToList(path, "b 2\n"));
    EXPECT_EQ(dir.Read("list.txt"), "a 1\nb 2\n");

    // A write cut short left half a line: the next one is not glued onto it.
    dir.Write("list.txt", "a 1\nb 2\nc 3");
    // "c 3" has no newline, so it is taken for a torn line and the file is cut back to the end of
    // "b 2" before "d 4" goes in.
    ASSERT_TRUE(Kit::AppendLineToList(path, "d 4\n"));
    EXPECT_EQ(dir.Read("list.txt"), "a 1\nb 2\nd 4\n");
    dir.Write("list.txt", "torn");
    // With no newline anywhere the whole content is the fragment, so nothing of it stays in front
    // of the new line.
    ASSERT_TRUE(Kit::AppendLineToList(path, "e 5\n"));
    EXPECT_EQ(dir.Read("list.txt"), "e 5\n");
    // A last line longer than any of the program's is nobody's fragment: it is ended, not cut.
    const std::string longLine(300, 'z');
    dir.Write("list.txt", longLine);
    // The 300 bytes without a newline are kept and given the missing one, so the new line still
    // starts on its own.
    ASSERT_TRUE(Kit::AppendLineToList(path, "f 6\n"));
    EXPECT_EQ(dir.Read("list.txt"), longLine + "\nf 6\n");

    // Keeps the text up to and including the last newline; without one nothing is left.
    EXPECT_EQ(Kit::WholeLines("a 1\nb 2\nc 3"), "a 1\nb 2\n");
    EXPECT_EQ(Kit::WholeLines("c 3"), "");
    EXPECT_EQ(Kit::WholeLines("a 1\n"), "a 1\n");
}

TEST(AppendLineToList, AFullDiskAddsNothingAtAll) {
    KorvaneTest::TempDir dir;
    const std::string path = (dir / "list.txt").string();
    dir.Write("list.txt", "a 1\n");
    std::string error;
    {
        // Room for four bytes more: the five-byte line would have been cut off after four.
        KorvaneTest::ScopedFileSizeLimit limit(8);
        // Whatever part of the line did reach the file has to be taken back by the time the
        // failure is reported, so a later append finds the old end.
        EXPECT_FALSE(Kit::AppendLineToList(path, "b 22\n", &error));
    }
    EXPECT_EQ(dir.Read("list.txt"), "a 1\n");
    EXPECT_NE(error.find(path), std::string::npos) << error;
    ASSERT_TRUE(Kit::AppendLineToList(path, "c 3\n"));
    EXPECT_EQ(dir.Read("list.txt"), "a 1\nc 3\n");
}

TEST(AppendLineToList, NeverWritesIntoAnythingButARegularFile) {
    for (const Hostile kind : {Hostile::Fifo, Hostile::LinkToDevice, Hostile::Folder}) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        KorvaneTest::TempDir dir;
        const fs::path path = dir / "list.txt";
        KorvaneTest::MakeHostile(kind, path, 0);
        std::string error;
        EXPECT_FALSE(Kit::AppendLineToList(path.string(), "a 1\n", &error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_EQ(KorvaneTest::HostileFound(path, 0), KorvaneTest::HostileName(kind));
    }
}

// A file the program writes is opened only when it is one: a FIFO, with a reader or none, a device,
// a folder, a loop of links, a link into a missing folder or a file the user may not write is
// refused at once and left as it is.
TEST(OpenRegularFileForWriting, OpensOnlyARegularFileAndNeverWaits) {
    struct Case {
        Hostile kind;
        // Without a reader, a non-blocking open of a FIFO for writing fails by itself. With one it
        // succeeds, and only a look at the kind of file can refuse it.
        bool reader; // a FIFO with a reader at its other end
        Kit::RegularFileStatus status;
    };
    const Case cases[] = {
        {Hostile::Fifo, false, Kit::RegularFileStatus::NotRegular},
        {Hostile::Fifo, true, Kit::RegularFileStatus::NotRegular},
        {Hostile::LinkToDevice, false, Kit::RegularFileStatus::NotRegular},
        {Hostile::Folder, false, Kit::RegularFileStatus::Folder},
        {Hostile::LinkLoop, false, Kit::RegularFileStatus::CannotOpen},
        {Hostile::DanglingLink, false, Kit::RegularFileStatus::CannotOpen},
        {Hostile::Unreadable, false, Kit::RegularFileStatus::CannotOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KorvaneTest::HostileName(c.kind)) + (c.reader ? " with a reader" : ""));
        KorvaneTest::TempDir dir;
        const fs::path path = dir / "out.log";
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(c.kind, path, 0);
        // O_NONBLOCK lets the test open the reading end without waiting for a writer.
        const int reader = c.reader ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        Kit::RegularFileRead found;
        // Truncation is asked for, so a refusal must come before anything is emptied.
        EXPECT_EQ(Kit::OpenRegularFileForWriting(path.string(), true, found), -1);
        // A dangling link is CannotOpen here though a reader calls it Missing: a writer would
        // create the file, and the folder for it is what is lacking.
        EXPECT_EQ(found.status, c.status);
        if (reader >= 0) {
            ::close(reader);
        }
        EXPECT_EQ(KorvaneTest::HostileFound(path, 0), KorvaneTest::HostileName(c.kind));
    }

    KorvaneTest::TempDir dir;
    for (const bool truncate : {false, true}) {
        SCOPED_TRACE(truncate ? "emptied" : "kept");
        const std::string path = dir.Write("out.log", "12345").string();
        Kit::RegularFileRead found;
        const int fd = Kit::OpenRegularFileForWriting(path, truncate, found);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "blocking once open";
        // The size is the one after any truncation, so it tells how much the opened file still
        // holds.
        EXPECT_EQ(found.size, truncate ? 0u : 5u);
        ::close(fd);
        EXPECT_EQ(dir.Read("out.log"), truncate ? "" : "12345");
    }
    Kit::RegularFileRead found;
    const int made = Kit::OpenRegularFileForWriting((dir / "new.log").string(), true, found);
    EXPECT_GE(made, 0);
    ::close(made);
    EXPECT_TRUE(fs::is_regular_file(dir / "new.log")) << "made when missing";
    // A missing file is created, but a missing folder is not.
    EXPECT_EQ(Kit::OpenRegularFileForWriting((dir / "no/such.log").string(), true, found), -1);
    EXPECT_EQ(found.status, Kit::RegularFileStatus::CannotOpen);
    EXPECT_EQ(found.Clause(), "cannot be opened (No such file or directory)");
}
