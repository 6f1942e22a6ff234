#include "kit/resource/archive/GlobMatch.h"

#include <gtest/gtest.h>

TEST(GlobMatch, Table) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    const Case cases[] = {
        {"", "", true},
        {"", "a", false},
        {"*", "", true},
        {"*", "any/thing.png", true},
        {"***", "abc", true},
        {"?", "", false},
        {"?", "a", true},
        {"??", "a", false},
        {"a?c", "a/c", true},
        {"*.png", "a/b.png", true},
        {"*.png", "a/b.PNG", false},
        {"textures/*", "textures/a/b.png", true},
        {"textures/*", "fonts/a.otf", false},
        {"*/b.png", "a/b.png", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*a", "ba", true},
        {"*ab", "aab", true},
        // Sets, ranges and negation.
        {"[abc]", "b", true},
        {"[abc]", "d", false},
        {"[a-c]x", "bx", true},
        {"[c-a]", "b", false},
        {"[!a-c]", "d", true},
        {"[!a-c]", "b", false},
        {"[!a]", "", false},
        {"[a]", "", false},
        {"[]]", "]", true},
        {"[]a]", "a", true},
        {"[!]]", "]", false},
        {"[a-]", "-", true},
        {"[a-]", "b", false},
        {"[\xe0-\xef]", "\xe5", true},
        {"x[*]", "x*", true},
        // An unclosed '[' is an ordinary byte.
        {"[", "[", true},
        {"[ab", "[ab", true},
        {"[ab", "a", false},
        {"[", "", false},
        // Backslash escapes.
        {"\\*", "*", true},
        {"\\*", "a", false},
        {"\\*", "**", false},
        {"a\\?", "a?", true},
        {"a\\", "a", true},
        {"a\\", "ab", false},
        // Only the most recent '*' is retried.
        {"*a*b", "xaxxb", true},
        {"*.meta", "fonts/x.otf.meta", true},
        {"*.meta", "fonts/x.otf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + c.text + "'");
        EXPECT_EQ(Kit::GlobMatch(c.pattern, c.text), c.match);
    }
}
