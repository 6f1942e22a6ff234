#pragma once

// The quiz's tables as its tests make them: question scripts and choice lists, their bank entries in
// the cartridge's big-endian words, and layouts in its layout commands.

#include "support/GameRomBuilder.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace KorvaneTest {

// A script command word.
constexpr std::uint16_t QuizCmd(std::uint16_t op) {
    return static_cast<std::uint16_t>(0x8000u | op);
}

// A choice list of (group, index) pairs with its end word.
std::vector<std::uint16_t> QuizChoices(std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> pairs);

// The words as a bank entry in the cartridge image.
Bytes QuizBankEntry(const std::vector<std::uint16_t>& words);

// A layout of the test's own: a group holding image and text nodes.
struct QuizLayoutPart {
    const char* name;
    bool text;
    std::int16_t x, y, w, h;
    std::uint16_t group, index;
};
Bytes QuizLayoutFile(const std::vector<QuizLayoutPart>& parts);
// Image nodes of picture 0 of the image group, then text nodes of the message group's first line,
// one under the other.
std::vector<QuizLayoutPart> QuizParts(std::initializer_list<const char*> imageNames,
                                      std::initializer_list<const char*> textNames, std::uint16_t images,
                                      std::uint16_t messages);
// Every node of the race's layout: images of picture 0 of the image group, texts of the message
// group's first line.
std::vector<QuizLayoutPart> QuizRaceParts(std::uint16_t images, std::uint16_t messages);

} // namespace KorvaneTest
