/*
 * Encodes quiz data as the game's own loaders read it: word lists that finish with an end word,
 * bank entries in big-endian halfwords, and layouts as a run of commands. QuizRaceParts names the
 * race's nodes, QuizParts gives each a place, and QuizLayoutFile turns the parts into bytes.
 */
#include "QuizTables.h"

#include "game/fragments/zantrel_quiz/Quiz.h"

#include <cstring>

namespace KorvaneTest {

std::vector<std::uint16_t> QuizChoices(std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> pairs) {
    std::vector<std::uint16_t> words;
    for (const auto& [group, index] : pairs) {
        words.push_back(group);
        words.push_back(index);
    }
    words.push_back(QUIZ_LIST_END);
    return words;
}

Bytes QuizBankEntry(const std::vector<std::uint16_t>& words) {
    Bytes entry;
    for (std::size_t i = 0; i < words.size(); ++i) {
        PutBe16(entry, 2 * i, words[i]);
    }
    return entry;
}

Bytes QuizLayoutFile(const std::vector<QuizLayoutPart>& parts) {
    Bytes out;
    // Appends a zeroed command with its code in the first halfword. It returns an offset and not a
    // pointer, since the next resize may move the buffer.
    const auto command = [&out](std::uint16_t code, std::size_t size) {
        const std::size_t at = out.size();
        out.resize(at + size, 0);
        PutBe16(out, at, code);
        return at;
    };
    const std::size_t screen = command(16, 16);
    std::memcpy(out.data() + screen + 4, "SCRN", 4);
    command(1, 4);
    for (const QuizLayoutPart& p : parts) {
        // A text command is 36 bytes and an image command 24; fields not written below stay zero
        // from the resize.
        const std::size_t at = command(p.text ? 19 : 18, p.text ? 36 : 24);
        // Copies exactly four characters without a terminator, so a name must have at least four.
        std::memcpy(out.data() + at + 4, p.name, 4);
        PutBe16(out, at + 8, static_cast<std::uint16_t>(p.x));
        PutBe16(out, at + 10, static_cast<std::uint16_t>(p.y));
        PutBe16(out, at + 12, static_cast<std::uint16_t>(p.w));
        PutBe16(out, at + 14, static_cast<std::uint16_t>(p.h));
        if (p.text) {
            // Font 1, white on white, aligned left.
            PutBe32(out, at + 16, 1);
            PutBe32(out, at + 20, 0xFFFFFFFFu);
            PutBe32(out, at + 24, 0xFFFFFFFFu);
            out[at + 28] = 2;
            PutBe16(out, at + 32, p.group);
            PutBe16(out, at + 34, p.index);
        } else {
            PutBe16(out, at + 16, p.group);
            PutBe16(out, at + 18, p.index);
        }
    }
    command(0, 4);
    return out;
}

std::vector<QuizLayoutPart> QuizParts(std::initializer_list<const char*> imageNames,
                                      std::initializer_list<const char*> textNames, std::uint16_t images,
                                      std::uint16_t messages) {
    std::vector<QuizLayoutPart> parts;
    // One y runs through both lists, so texts go on below the images. Rows are 4 apart: the race's
    // 57 images start at 8, which puts its first text at 8 + 57 * 4 = 236.
    std::int16_t y = 8;
    for (const char* name : imageNames) {
        parts.push_back({name, false, 20, y, 16, 8, images, 0});
        y = static_cast<std::int16_t>(y + 4);
    }
    for (const char* name : textNames) {
        parts.push_back({name, true, 120, y, 100, 20, messages, 0});
        y = static_cast<std::int16_t>(y + 4);
    }
    return parts;
}

std::vector<QuizLayoutPart> QuizRaceParts(std::uint16_t images, std::uint16_t messages) {
    // Nodes are found by these names, as the tie-break test does with pln1, so a renamed or
    // dropped entry is a node the lookup cannot find.
    return QuizParts({"cbu1", "cbu2", "cbu3", "cbu4", "cor1", "cor2", "cor3", "cor4", "cor5", "cor6", "cor7",
                      "cor8", "anb1", "anb2", "anb3", "anb4", "pli1", "pli2", "pli3", "pli4", "who1", "who2",
                      "who3", "who4", "rea1", "rea2", "rea3", "rea4", "pic1", "pic2", "pic3", "pic4", "fin1",
                      "fin2", "fin3", "nok1", "nok2", "nok3", "nok4", "qwfi", "efct", "timw", "qwu1", "qwu2",
                      "qws1", "qws2", "qwsl", "qwsr", "gooo", "abu1", "meta", "sile", "atim", "pln1", "pln2", "pln3", "pln4"},
                     {"ans1", "ans2", "ans3", "ans4", "mond", "mess", "rule", "qit1", "qit2", "qit3", "qit4"},
                     images, messages);
}

} // namespace KorvaneTest
