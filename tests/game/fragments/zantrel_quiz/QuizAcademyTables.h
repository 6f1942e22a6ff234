#pragma once

// The academy layout (224) as the quiz's tests make it: every node the test, the all-questions mode
// and the retest bind.

#include "QuizTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

// Every node of the academy layout, as QuizParts makes them.
std::vector<QuizLayoutPart> QuizAcademyParts(std::uint16_t images, std::uint16_t messages);
// n message lines: the prefix and the line's number.
std::vector<std::string> QuizLines(const std::string& prefix, int n);

} // namespace KorvaneTest
