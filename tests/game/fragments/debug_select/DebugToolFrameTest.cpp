// The tools' cursor bars: a fill rectangle of a fill word that may hold two different pixels.

#include "../../GameFixtures.h"

#include "game/core/DisplayBuffers.h"
#include "game/fragments/debug_select/DebugToolFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

TEST(DebugToolFrame, ABarFillsItsRectangleWithTheWholeFillWord) {
    FrameList frame;
    DisplayCommand* mark = gDlCursor;
    DebugTool_FillBar(180, 123, 28, 2, 0xFFC7FFC1u);
    DebugTool_FillBar(10, 10, 0, 2, 0xFFC7FFC1u);
    const std::vector<DisplayCommand> list = frame.Since(mark);
    ASSERT_EQ(list.size(), 5u) << "an empty bar draws nothing";
    EXPECT_EQ(list[3].w0, 0xF7000000u);
    EXPECT_EQ(list[3].w1, 0xFFC7FFC1u);
    // Corners in 10.2 fixed point, both included: (180, 123) to (207, 124).
    EXPECT_EQ(list[4].w0, 0xF6000000u | (207u * 4) << 12 | 124u * 4);
    EXPECT_EQ(list[4].w1, (180u * 4) << 12 | 123u * 4);
}

} // namespace
} // namespace KorvaneTest
