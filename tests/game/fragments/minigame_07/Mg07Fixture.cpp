/*
 * Keeps the one song list that the music listener appends to.
 */
#include "Mg07Fixture.h"

namespace KorvaneTest {

std::vector<std::int32_t>& Songs() {
    static std::vector<std::int32_t> songs;
    return songs;
}

} // namespace KorvaneTest
