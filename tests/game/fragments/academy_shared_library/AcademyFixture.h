#pragma once

// What the academy library's drawing tests share: a frame being written over a 640 x 480 render
// target, node trees built in an arena, the library's data lifted at console addresses of the
// test's own, image and message groups of the test's own in the current asset set, a font of
// known glyph widths, and every state of the library reset at the end.

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"
#include "../../graphics/AssetGroups.h"

#include "game/core/RenderTargets.h"
#include "game/graphics/Images.h"
#include "game/graphics/UiNodes.h"

#include "port/runtime/GameTables.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

class AcademyTest : public ::testing::Test {
  protected:
    // Console addresses of the library's data.
    static constexpr std::uint32_t kTintedList = 0x81E60000u;
    static constexpr std::uint32_t kPictureList = 0x81E60100u;
    static constexpr std::uint32_t kShadeTexture = 0x81E60200u;
    static constexpr std::uint32_t kBaseColors = 0x81E60300u;
    static constexpr std::uint32_t kFlatList = 0x81E60400u;
    static constexpr std::uint32_t kTiledList = 0x81E60500u;
    static constexpr std::uint32_t kBlendList = 0x81E60600u;
    static constexpr std::uint32_t kMarkerList = 0x81E60700u;
    static constexpr std::uint32_t kLineColor = 0x81E60800u;
    static constexpr std::uint32_t kFrameSequence = 0x81E60900u;
    static constexpr std::uint32_t kMarkerSpeed = 0x81E60A00u;
    static constexpr std::uint32_t kMarkerLift = 0x81E60A04u;
    static constexpr std::uint32_t kMarkerPull = 0x81E60A08u;
    static constexpr std::uint32_t kMarkerFade = 0x81E60A0Cu;
    // Markers of the library's lists as they show among the drawn commands.
    static constexpr std::uint64_t kTintedMark = 0xA1;
    static constexpr std::uint64_t kPictureMark = 0xA2;
    static constexpr std::uint64_t kFlatMark = 0xA3;
    static constexpr std::uint64_t kTiledMark = 0xA4;
    static constexpr std::uint64_t kBlendMark = 0xA5;
    static constexpr std::uint64_t kMarkerMark = 0xA6;

    // heapBytes: the heap beside the frame's display-list buffers.
    explicit AcademyTest(std::uint32_t heapBytes = 0x10000);
    ~AcademyTest() override;

    // Lifts the library's lists, its shade texture, these 72 bytes of base colours, the line colour,
    // the frame sequence and the burst constants (the members below) at their addresses and names
    // them in the library's data record.
    void InstallLibraryData(const std::vector<std::uint8_t>& baseColors = std::vector<std::uint8_t>(72, 0));
    // Data of the test's own lifted beside the library's (ascending addresses above the library's).
    void InstallData(const std::vector<GameAddressEntry>& data);

    void Mark() { mMark = gDlCursor; }
    // From the mark to the cursor as written, and as the interpreter runs it (lists entered).
    std::vector<DisplayCommand> Written() const { return mFrame.Since(mMark); }
    std::vector<DisplayCommand> Drawn() const { return DisplayListReader::Run(mMark, gDlCursor); }

    // Group n of the current set's images (as loading leaves it) or messages.
    void AddImageGroup(std::uint32_t n, const std::vector<SyntheticImage>& images);
    void AddMessageGroup(std::uint32_t n, const std::vector<std::string>& texts);
    // Layout n, and entry n of ROM asset 8 (page backgrounds), as loaded.
    void AddLayout(std::uint32_t n, const Bytes& layout);
    void AddEntry8(std::uint32_t n, const Bytes& entry);
    // That font (1 unless given): 'W' 10 pixels wide, 'i' 3, with spacing 0.
    void InstallFont(std::int32_t fontId = 1);

    // Tree builders: nodes appended to the parent, the root at (0, 0).
    UiNode* Root();
    UiNode* Group(UiNode* parent, std::uint32_t name, std::int16_t x, std::int16_t y, std::int16_t w = 0,
                  std::int16_t h = 0);
    UiNode* Image(UiNode* parent, std::uint32_t name, std::int16_t x, std::int16_t y, std::uint16_t group,
                  std::uint16_t index, std::int16_t w = 16, std::int16_t h = 8);
    UiNode* Text(UiNode* parent, std::uint32_t name, std::int16_t x, std::int16_t y, std::uint16_t group,
                 std::uint16_t index);

    FrameList mFrame;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    TestArena mArena{32768};
    MarkedList mTinted{kTintedMark};
    MarkedList mPicture{kPictureMark};
    MarkedList mFlat{kFlatMark};
    MarkedList mTiled{kTiledMark};
    MarkedList mBlend{kBlendMark};
    MarkedList mMarker{kMarkerMark};
    std::uint32_t mLineColor = 0x0A0B0C0Du;
    UiImageAnimSequence mSequence{0, 0, nullptr};
    float mMarkerSpeed = 0.0f, mMarkerLift = 0.0f, mMarkerPull = 0.0f;
    std::int16_t mMarkerFade = 0;
    std::vector<std::uint8_t> mShade = std::vector<std::uint8_t>(32, 0x5A);
    std::vector<std::uint8_t> mBaseColors;

  private:
    DisplayCommand* mMark = nullptr;
    std::vector<GameAddressEntry> mData;
    std::vector<GameAddressEntry> mExtraData;
    GameTables mTables{};
    Bytes mCharset;
    Bytes mFont;
};

// The G_TEXRECT (or G_TEXRECTFLIP) words from (x0, y0) to (x1, y1), tile 0.
std::vector<DisplayCommand> TexRect(int x0, int y0, int x1, int y1, int s, int t, int dsdx, int dtdy,
                                    bool flipped = false);
// The commands of one opcode among these.
std::vector<DisplayCommand> OfOp(const std::vector<DisplayCommand>& commands, std::uint32_t op);

} // namespace KorvaneTest
