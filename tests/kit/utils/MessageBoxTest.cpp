#include "kit/utils/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Broken(const std::string& text, std::size_t width, std::size_t outSize = 4096) {
    std::string out(outSize, '?');
    return Kit::BreakMessageBoxLines(text.c_str(), out.data(), out.size(), width);
}

// The system's boxes do not wrap: a line wider than the box's width is broken at its last space
// within it, what stands on its own line stays, and a path longer than a line is kept whole.
TEST(MessageBoxLines, ALongLineBreaksAtItsLastSpaceAndALongWordStaysWhole) {
    struct Case {
        const char* text;
        std::size_t width;
        const char* lines;
    };
    const Case cases[] = {
        {"short enough", 20, "short enough"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"exactly nine", 7, "exactly\nnine"},
        {"abcdefghi", 9, "abcdefghi"},
        {"kept\nas it is, then broken", 10, "kept\nas it is,\nthen\nbroken"},
        {"read /a/very/long/path/to/an/image.z64 here", 10, "read\n/a/very/long/path/to/an/image.z64\nhere"},
        {"/a/very/long/path/to/an/image.z64", 10, "/a/very/long/path/to/an/image.z64"},
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Broken(c.text, c.width), c.lines) << c.text;
    }
}

TEST(MessageBoxLines, TheDefaultWidthKeepsEveryLineWithinIt) {
    std::string text;
    for (int word = 0; word < 200; ++word) {
        text += "word" + std::to_string(word) + (word % 17 == 0 ? "\n" : " ");
    }
    const std::string lines = Broken(text, Kit::kMessageBoxLineWidth);
    std::size_t start = 0;
    for (std::size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_LE(end - start, Kit::kMessageBoxLineWidth);
    }
    EXPECT_LE(lines.size() - start, Kit::kMessageBoxLineWidth);
}

TEST(MessageBoxLines, ATextLongerThanTheBufferIsCutToIt) {
    EXPECT_EQ(Broken("abcdef ghij", 4, 6), "abcde");
    EXPECT_EQ(Broken("ab cd", 80, 1), "");
}

} // namespace
