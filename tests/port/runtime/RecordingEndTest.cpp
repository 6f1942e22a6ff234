/*
 * Checks the line that closes an input recording: its text for a given count, and the crash path
 * that writes it through a descriptor set beforehand. The first crash call uses up that
 * descriptor, so a later one fails and adds nothing.
 */
#include "port/runtime/RecordingEnd.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace KorvaneTest {
namespace {

TEST(RecordingEnd, FormatsTheRetraceCountInDecimal) {
    const struct {
        std::uint64_t count;
        const char* line;
    } cases[] = {
        {0, "# end 0\n"},
        {600, "# end 600\n"},
        {18446744073709551615ull, "# end 18446744073709551615\n"},
    };
    for (const auto& c : cases) {
        // The longest line takes 27 bytes: 6 for "# end ", 20 digits and the newline.
        char buffer[32];
        const std::size_t length = Port_FormatRecordingEnd(buffer, c.count);
        // Built from the returned length, so the check needs no terminating zero.
        EXPECT_EQ(std::string(buffer, length), c.line);
    }
}

TEST(RecordingEnd, TheCrashPathAppendsTheLineOnceToTheOpenRecording) {
    TempDir dir;
    const auto path = dir / "last_input.rec";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "1 0 0 0\n", 8), 8);
    Port_SetRecordingCrashDescriptor(fd);
    EXPECT_EQ(Port_RecordingEndOnCrash(1234), 0);
    EXPECT_EQ(Port_GetRecordingCrashDescriptor(), -1);
    EXPECT_EQ(Port_RecordingEndOnCrash(1235), -1);
    ::close(fd);
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1 0 0 0\n# end 1234\n");
    EXPECT_EQ(Port_WriteRecordingEnd(-1, 1), -1);
}

} // namespace
} // namespace KorvaneTest
