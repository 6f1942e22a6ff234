#include "port/language/PortText.h"

#include "LanguageFixtures.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace KorvaneTest {
namespace {

using PortTextTable = LanguageTest;

// The first lookups of several threads load the table once; every thread waits for it.
TEST_F(PortTextTable, ThreadsThatAskFirstTogetherAllSeeTheLoadedTable) {
    WriteTable("port.csv", "id,en\nOK,Fine\n");
    std::vector<const char*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = PortText_Get("OK", "en"); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const char* text : seen) {
        EXPECT_EQ(text, seen[0]);
        EXPECT_STREQ(text, "Fine");
    }
}

} // namespace
} // namespace KorvaneTest
