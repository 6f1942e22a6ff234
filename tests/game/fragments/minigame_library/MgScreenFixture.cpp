#include "MgScreenFixture.h"

#include "game/core/Application.h"
#include "game/core/Handles.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/UiNodes.h"

namespace KorvaneTest {

MgScreenTest::MgScreenTest() {
    Gfx_SetRenderTarget(&gDlCursor, &mTarget);
    gSystemPool = Pool_Create(0x2000, 0);
    Assets_Init(0);
    Screen_Adopt(Screen_Create(0, 1, 2, 0, 2, 0));
    Screen_SetFadeState(0);
    SetFramesPerSecond(60);
    Mark();
}

MgScreenTest::~MgScreenTest() {
    Video_SetFramesPerSecondForTests(0);
    Text_ResetForTests();
    Game_InstallApplication(nullptr);
    Assets_ResetForTests();
    Handle_ResetForTests();
    UiNode_ResetForTests();
    Screen_ResetForTests();
    Gfx_ResetScissor();
    gSystemPool = nullptr;
}

void MgScreenTest::SetFramesPerSecond(std::int32_t fps) {
    Video_SetFramesPerSecondForTests(fps);
}

std::vector<DisplayCommand> OpsOf(const std::vector<DisplayCommand>& commands, std::uint32_t op) {
    std::vector<DisplayCommand> out;
    for (const DisplayCommand& c : commands) {
        if ((c.w0 >> 24) == op) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<DrawnRect> TexRectsOf(const std::vector<DisplayCommand>& commands) {
    std::vector<DrawnRect> out;
    for (std::size_t i = 0; i + 2 < commands.size(); ++i) {
        const DisplayCommand& c = commands[i];
        if ((c.w0 >> 24) != 0xE4 && (c.w0 >> 24) != 0xE5) {
            continue;
        }
        const auto x1 = static_cast<int>((c.w0 >> 14) & 0x3FF);
        const auto y1 = static_cast<int>((c.w0 >> 2) & 0x3FF);
        const auto x0 = static_cast<int>((c.w1 >> 14) & 0x3FF);
        const auto y0 = static_cast<int>((c.w1 >> 2) & 0x3FF);
        const std::uint64_t steps = commands[i + 2].w1;
        out.push_back({x0, y0, x1, y1, static_cast<std::int16_t>(steps >> 16), static_cast<std::int16_t>(steps)});
    }
    return out;
}

} // namespace KorvaneTest
