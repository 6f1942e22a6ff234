/*
 * Matches a whole text against a wildcard pattern, byte by byte and without recursion. GlobMatch
 * walks both strings and, on a mismatch, goes back to the most recent '*' and lets it take one
 * more byte; MatchSet decides the bracket expressions. A '*' also runs across '/'.
 */
#include "kit/resource/archive/GlobMatch.h"

namespace Kit {
namespace {

// Unclosed is kept apart from NoMatch so that the caller can treat the '[' as an ordinary
// character.
enum class SetResult { Match, NoMatch, Unclosed };

// The bracket expression at set (just after its '['), tested against the byte ch; end receives the
// position of the closing ']'.
SetResult MatchSet(const char* set, unsigned char ch, const char*& end) {
    const char* q = set;
    const bool negated = *q == '!';
    if (negated) {
        ++q;
    }
    bool inSet = false;
    for (bool first = true;; first = false) {
        if (*q == '\0') {
            return SetResult::Unclosed;
        }
        // A ']' in first place is a member of the set, so "[]a]" matches ']' or 'a'.
        if (*q == ']' && !first) {
            break;
        }
        const auto lo = static_cast<unsigned char>(*q++);
        // A '-' just before the closing ']' is an ordinary member: "[a-]" matches 'a' or '-'.
        if (*q == '-' && q[1] != ']' && q[1] != '\0') {
            const auto hi = static_cast<unsigned char>(q[1]);
            inSet = inSet || (lo <= ch && ch <= hi);
            q += 2;
        } else {
            inSet = inSet || lo == ch;
        }
    }
    end = q;
    // For "[!a]" and 'b' this is false != true, a match.
    return inSet != negated ? SetResult::Match : SetResult::NoMatch;
}

} // namespace

bool GlobMatch(const char* pattern, const char* text) {
    const char* p = pattern;
    const char* t = text;
    // Where matching resumes after the most recent '*' when the rest fails.
    const char* resumePattern = nullptr;
    const char* resumeText = nullptr;

    for (;;) {
        const auto ch = static_cast<unsigned char>(*t);
        bool matched = false;
        switch (*p) {
        case '*':
            while (*p == '*') {
                ++p;
            }
            if (*p == '\0') {
                return true;
            }
            resumePattern = p;
            resumeText = t;
            continue;
        case '?':
            if (ch == 0) {
                return false;
            }
            ++p;
            ++t;
            continue;
        case '[': {
            if (ch == 0) {
                break;
            }
            const char* end = nullptr;
            switch (MatchSet(p + 1, ch, end)) {
            case SetResult::Match:
                p = end + 1;
                ++t;
                matched = true;
                break;
            case SetResult::NoMatch:
                break;
            case SetResult::Unclosed:
                if (ch == '[') {
                    ++p;
                    ++t;
                    matched = true;
                }
                break;
            }
            break;
        }
        case '\\':
            if (static_cast<unsigned char>(p[1]) == ch) {
                // Returning at the terminator keeps both pointers from moving past the end of
                // their strings.
                if (ch == 0) {
                    return true;
                }
                p += 2;
                ++t;
                matched = true;
            }
            break;
        default:
            if (static_cast<unsigned char>(*p) == ch) {
                if (ch == 0) {
                    return true;
                }
                ++p;
                ++t;
                matched = true;
            }
            break;
        }
        if (matched) {
            continue;
        }
        // At the end of the text a longer '*' would only leave less to match, so going back cannot
        // help.
        if (ch == 0 || resumePattern == nullptr) {
            return false;
        }
        // With "*ab" and "aab" the 'b' fails on the second 'a'; the '*' takes the first 'a' and
        // "ab" matches from there.
        t = ++resumeText;
        p = resumePattern;
    }
}

} // namespace Kit
