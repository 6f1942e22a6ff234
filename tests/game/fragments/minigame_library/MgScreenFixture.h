#pragma once

// What the tests of the library's screens share: a frame being written on a heap of its own over a
// 320 x 240 target, the current asset set with image and message groups of the test's own, a
// current screen for the fades, a frame rate the test switches between 60 and 50, the sine table
// filled with true sines, and the library's records and data cleared again at the end.

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"
#include "../../graphics/AssetGroups.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_library/MgRun.h"

#include "support/AudioCmdCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace KorvaneTest {

class MgScreenTest : public ::testing::Test {
  protected:
    // The heap's bytes beside the frame's buffers.
    explicit MgScreenTest(std::uint32_t heapBytes = 0x10000);
    ~MgScreenTest() override;

    static void SetFramesPerSecond(std::int32_t fps);
    // Every sound effect gets a channel and a code of its own, so that the sounds a call queues
    // tell which effects it played (the effect table is cleared again at the end).
    void UseDistinctEffects();
    void Mark() { mMark = gDlCursor; }
    // From the mark to the cursor as written, and as the interpreter runs it (lists entered).
    std::vector<DisplayCommand> Written() const { return mFrame.Since(mMark); }
    std::vector<DisplayCommand> Drawn() const { return DisplayListReader::Run(mMark, gDlCursor); }

    FrameList mFrame;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    SyntheticSineTable mSines;

  private:
    DisplayCommand* mMark = nullptr;
    bool mDistinctEffects = false;
};

// Every sound effect (its id and argument) and every song asked for while it lives, recorded
// instead of played.
class MgSoundLog {
  public:
    MgSoundLog();
    ~MgSoundLog();
    MgSoundLog(const MgSoundLog&) = delete;
    MgSoundLog& operator=(const MgSoundLog&) = delete;

    // The ids of the effects recorded, or of those among the given ones.
    std::vector<std::int32_t> EffectIds(std::initializer_list<std::int32_t> among = {}) const;

    std::vector<std::pair<std::int32_t, std::int32_t>>& effects;
    std::vector<std::int32_t>& songs;
};

// A layout of the test's own: a group holding image parts, each (name, x, y, group, index).
struct MgLayoutPart {
    const char* name;
    std::int16_t x, y;
    std::uint16_t group, index;
};
Bytes MgPartsLayout(const std::vector<MgLayoutPart>& parts);
// Menu parts named as given, 12 pixels apart from (40, 20), each picture 0 of the group.
std::vector<MgLayoutPart> MgMenuParts(const std::vector<const char*>& names, std::uint16_t group);

// The picture group the menu layouts' parts show.
constexpr std::uint16_t kMgMenuImages = 60;
// A menu layout of the parts named, pictures of group kMgMenuImages.
void InstallMgMenuLayout(std::uint32_t n, const std::vector<const char*>& names);
// The pause and after-game menus' layouts (118 and 117) and their parts' picture group.
void InstallMgMenuLayouts();

// The sound commands the call queues.
std::vector<QueuedCmd> MgSoundsOf(const std::function<void()>& call);
// Every sound effect a channel and a code of its own (Game::Sound::ResetFrontDataForTests clears
// them again).
void MgFillDistinctEffects();

// The commands of one opcode among these.
std::vector<DisplayCommand> OpsOf(const std::vector<DisplayCommand>& commands, std::uint32_t op);

// A texture rectangle as drawn: its corners in whole pixels and its texture steps.
struct DrawnRect {
    int x0, y0, x1, y1;
    int dsdx, dtdy;
    bool operator==(const DrawnRect&) const = default;
};
std::vector<DrawnRect> TexRectsOf(const std::vector<DisplayCommand>& commands);

} // namespace KorvaneTest
