/*
 * Makes the inputs the academy quiz tests share: the layout's parts, built by QuizParts from fixed
 * node names and the caller's image and message groups, and numbered message lines.
 */
#include "QuizAcademyTables.h"

namespace KorvaneTest {

std::vector<QuizLayoutPart> QuizAcademyParts(std::uint16_t images, std::uint16_t messages) {
    return QuizParts({"job1", "job2", "eye_", "cbu1", "cbu2", "cbu3", "cbu4", "cor1", "cor2", "cor3", "cor4",
                      "anb1", "anb2", "anb3", "anb4", "pic1", "pic2", "pic3", "pic4", "pcn1", "pcn2", "pcn3",
                      "pcn4", "gooo", "cdnb", "fki1", "fki2", "WP00", "WP01", "WP02", "qusn", "sen1", "sen2",
                      "sen3", "sen4", "moj0", "moj1", "abu1", "papp", "scor", "sile"},
                     {"ans1", "ans2", "ans3", "ans4", "mond", "mess"}, images, messages);
}

std::vector<std::string> QuizLines(const std::string& prefix, int n) {
    std::vector<std::string> lines;
    // Numbering starts at 0, so a line's text gives its own index.
    for (int i = 0; i < n; ++i) {
        lines.push_back(prefix + std::to_string(i));
    }
    return lines;
}

} // namespace KorvaneTest
