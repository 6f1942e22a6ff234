#pragma once

// What the Lab library's tests share: a frame being written over a 640 x 480 render target, the
// cues the library plays, controller 1's frames, the video's frame rate, image groups of the test's
// own in the current asset set and a small text state; everything back to its start afterwards.

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace KorvaneTest {

// An image of a group as the loaded group holds it: host-order record, then its pixels.
struct LabImage {
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t format;
    std::uint8_t bitSize;
};

// The images' records (no pixels) as the image group of the archive, which is made on first use in
// the game's heap and registered with the asset set.
void InstallImageGroup(AssetArchive*& archive, std::int32_t group, const std::vector<LabImage>& images);

class LabTest : public ::testing::Test {
  protected:
    LabTest();
    ~LabTest() override;

    // Controller 1 holds these buttons this frame; the ones not held last frame count as pressed.
    static void Hold(std::uint16_t buttons);
    // The cues played since the last call.
    static std::vector<std::int32_t> TakeCues();

    // From here on Written() and Drawn() show what was appended.
    void Mark() { mMark = gDlCursor; }
    std::vector<DisplayCommand> Written() const { return mFrame.Since(mMark); }
    // In the order the list runs (calls followed).
    std::vector<DisplayCommand> Drawn() const { return DisplayListReader::Run(mMark, gDlCursor); }

    // Image group n of the current asset set made of these images (archive of 400 groups).
    void InstallImageGroup(std::int32_t group, const std::vector<LabImage>& images);
    // A text state with fonts 1 (cell 16 x 10), 2 (16 x 12) and 8 (24 x 20) over a single-byte character set
    // that knows 'A' (8 pixels wide), 'B' (9) and ' ' (4).
    void UseText();
    // Message (group, index) of the text state's application from now on.
    static void SetMessage(std::int32_t group, std::int32_t index, const char* text);

    FrameList mFrame{0x10000};
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    DisplayCommand* mMark = nullptr;

  private:
    AssetArchive* mImages = nullptr;
    std::vector<std::uint8_t> mCharset;
    std::vector<std::uint8_t> mFont1;
    std::vector<std::uint8_t> mFont2;
    std::vector<std::uint8_t> mFont8;
};

// The words of a textured rectangle of tile `tile` from (x0, y0) to (x1, y1) as the command holds
// them, with its origin and steps.
struct TexRect {
    int tile;
    int x0, y0, x1, y1;
    int s, t, dsdx, dtdy;
    bool operator==(const TexRect&) const = default;
};
void PrintTo(const TexRect& r, std::ostream* out);
// The textured rectangles among the commands, in order.
std::vector<TexRect> TexRects(const std::vector<DisplayCommand>& commands);
// The commands of one opcode.
std::vector<DisplayCommand> OfOp(const std::vector<DisplayCommand>& commands, std::uint8_t op);
// The environment colours among the commands, as R, G, B, A words.
std::vector<std::uint32_t> EnvColors(const std::vector<DisplayCommand>& commands);

// While it lives, a resident display list holds only a mark of the test's own (words 0 and id), so
// that Drawn() shows where the list was called; the list's own commands come back at the end.
class ListMark {
  public:
    ListMark(DisplayCommand* list, std::uint64_t id);
    ~ListMark();
    ListMark(const ListMark&) = delete;
    ListMark& operator=(const ListMark&) = delete;

  private:
    DisplayCommand* mList;
    DisplayCommand mSaved[2];
};
// The ids of these marks among the commands, in order.
std::vector<std::uint64_t> MarksIn(const std::vector<DisplayCommand>& commands,
                                   const std::vector<std::uint64_t>& ids);

// A 16-bit image record of the test's own with room for its pixels behind it.
struct OwnImage {
    std::vector<std::uint8_t> bytes;
    OwnImage(std::uint16_t width, std::uint16_t height);
    ImageRecord* Get() { return reinterpret_cast<ImageRecord*>(bytes.data()); }
};

} // namespace KorvaneTest
