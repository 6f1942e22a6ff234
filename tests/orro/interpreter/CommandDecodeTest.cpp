// The command set: for each (microcode, command words) the fields that reach the interpreter's
// state or its calls into the triangle, texture, target and rectangle code.

#include "InterpreterFixture.h"

#include "support/LogCapture.h"

#include <functional>

namespace KorvaneTest {
namespace {

using Orro::DisplayCommand;
using Orro::Interpreter;

// Builds the first word of a command with the opcode in bits 24 to 31. Widening before the shift
// keeps opcodes of 0x80 and above from running into the sign bit of an int, and the mask keeps the
// operand out of the opcode.
constexpr std::uint64_t Op(std::uint8_t op, std::uint32_t low24 = 0) {
    return static_cast<std::uint64_t>(op) << 24 | (low24 & 0xFFFFFF);
}

// One case of the table. An empty seams list is a check of its own: the run must then make no
// recorded call and draw no triangle. The preset runs on a fresh interpreter just before the list,
// and the check runs after it.
struct Row {
    const char* what;
    std::uint32_t microcode;
    std::vector<DisplayCommand> cmds;
    std::vector<RecordedSeam> seams = {};
    std::function<void(Interpreter&)> preset = nullptr;
    std::function<void(const Interpreter&)> check = nullptr;
};

// x 2 px, scale 1.0, 32 px wide; y 3 px, scale 2.0, 16 px high.
alignas(8) const std::uint16_t sObject[8] = {8, 1024, 32 << 5, 0, 12, 2048, 16 << 5, 0};

// Only the address matters: it serves as the depth image, and in one row as the colour image too.
std::uint8_t sZImage[16];
// Byte n is n & 0xFF.
const std::uint8_t* const sPalette = [] {
    // Static, so the pointer returned by the lambda stays valid for the whole run. The bytes
    // repeat after 256, so byte 511 is 255 again.
    static std::uint8_t bytes[512];
    for (int i = 0; i < 512; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}();
const auto kZ = reinterpret_cast<std::uint64_t>(sZImage);

std::vector<Row> Rows() {
    using S = RecordedSeam;
    // In most triangle commands a slot number is stored doubled, hence the shifts by 17, 9 and 1;
    // microcode 1 stores it times 10, so 10, 20 and 30 are slots 1, 2 and 3. A triangle that names
    // a slot past 63 is dropped on its own: the quad with slot 70 still draws its first half.
    return {
        // Triangles: every microcode's vertex fields, and slots past the loaded ones.
        {"G_TRI1", 4, {{Op(0x05, 3 << 17 | 5 << 9 | 7 << 1), 0}}, {S{"EmitTriangle", {3, 5, 7, 0}}}},
        {"G_TRI1_WIDE", 4, {{Op(0x49, 63 << 17 | 0 << 9 | 62 << 1), 0}}, {S{"EmitTriangle", {63, 0, 62, 0}}}},
        {"G_TRI1 past slot 63", 4, {{Op(0x05, 64 << 17 | 1 << 9 | 2 << 1), 0}}, {}},
        {"G_TRI2",
         4,
         {{Op(0x06, 1 << 17 | 2 << 9 | 3 << 1), 4 << 17 | 5 << 9 | 6 << 1}},
         {S{"EmitTriangle", {1, 2, 3, 0}}, S{"EmitTriangle", {4, 5, 6, 0}}}},
        {"G_QUAD",
         4,
         {{Op(0x07, 1 << 17 | 2 << 9 | 3 << 1), 70 << 17 | 5 << 9 | 6 << 1}},
         {S{"EmitTriangle", {1, 2, 3, 0}}}},
        {"G_TRI1_TESH", 4, {{Op(0x26, 4), 5 << 16 | 6}}, {S{"EmitTriangle", {4, 5, 6, 0}}}},
        {"G_TRI1 ucode 1", 1, {{Op(0xBF), 10 << 16 | 20 << 8 | 30}}, {S{"EmitTriangle", {1, 2, 3, 0}}}},
        {"G_TRI1 ucode 2", 2, {{Op(0xBF), 8 << 17 | 9 << 9 | 10 << 1}}, {S{"EmitTriangle", {8, 9, 10, 0}}}},
        {"G_TRI2 ucode 0",
         0,
         {{Op(0xB1, 1 << 17 | 2 << 9 | 3 << 1), 4 << 17 | 5 << 9 | 6 << 1}},
         {S{"EmitTriangle", {1, 2, 3, 0}}, S{"EmitTriangle", {4, 5, 6, 0}}}},
        {"G_QUAD ucode 3",
         3,
         {{Op(0xB5), 4ull << 25 | 1 << 17 | 2 << 9 | 3 << 1}},
         {S{"EmitTriangle", {1, 2, 3, 0}}, S{"EmitTriangle", {1, 3, 4, 0}}}},

        // Tiles and loads.
        {"G_SETTILESIZE",
         4,
         {{Op(0xF2, 0x123 << 12 | 0x456), 3 << 24 | 0x789 << 12 | 0xABC}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // The first word holds the upper left corner and the second the tile number and the
             // lower right corner, 12 bits for each coordinate. They reach the tile as plain
             // numbers, without scaling.
             const auto& t = in.mDisplay->tiles[3];
             EXPECT_EQ(std::vector<float>({t.uls, t.ult, t.lrs, t.lrt}),
                       std::vector<float>({0x123, 0x456, 0x789, 0xABC}));
         }},
        {"G_LOADTILE",
         4,
         {{Op(0xF4, 0x001 << 12 | 0x002), 7 << 24 | 0x003 << 12 | 0x004}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // Loading a tile also sets its size, so the same four fields are checked as for
             // G_SETTILESIZE.
             const auto& t = in.mDisplay->tiles[7];
             EXPECT_EQ(std::vector<float>({t.uls, t.ult, t.lrs, t.lrt}), std::vector<float>({1, 2, 3, 4}));
         }},
        // 4-bit texels: half a byte each.
        {"G_LOADBLOCK",
         4,
         {{Op(0xF3, 0xFFFFFF), 2 << 24 | 0x7FF << 12 | 0x100}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_EQ(in.mDisplay->tmem[0].loadedSize, 0x400u); }},
        {"G_LOADBLOCK_WIDE",
         4,
         {{Op(0x47, 5), 0x12345}, {0, 0xFFFF0ABC}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_EQ(in.mDisplay->tmem[0].loadedSize, 0x12346u / 2); }},
        {"G_LOADTLUT",
         4,
         {{Op(0xF0), 6 << 24 | 255 << 14}},
         {},
         [](Interpreter& in) {
             // The palette is read from the current texture image, so the preset points that at
             // the 512 known bytes.
             in.mDisplay->textureImage.address = sPalette;
             // Must be the tile named in the command, 6 here, because the place in texture memory
             // comes from that tile.
             in.mDisplay->tiles[6].tmem = 256;
         },
         [](const Interpreter& in) {
             // The count field 255 means 256 entries of two bytes, which fill both halves of the
             // palette. The first byte of the first half and the last byte of the second are
             // checked, so a load that stops short shows.
             EXPECT_EQ(in.mDisplay->paletteBuffers[0][0], 0);
             EXPECT_EQ(in.mDisplay->paletteBuffers[1][255], 255);
         }},
        {"G_SETTILE",
         4,
         {{Op(0xF5, 2 << 21 | 1 << 19 | 3 << 9 | 0x100),
           7 << 24 | 5 << 20 | 2 << 18 | 4 << 14 | 3 << 10 | 1 << 8 | 5 << 4 | 6}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // Every field has a value that tells it from its neighbours, so swapped fields are
             // noticed. The line length is converted from 64-bit words to bytes, 3 * 8 = 24, and
             // the texture memory address 0x100 selects slot 1.
             const auto& t = in.mDisplay->tiles[7];
             EXPECT_EQ(std::vector<int>({t.format, t.size, static_cast<int>(t.line), t.tmem, t.palette, t.cmT,
                                         t.maskT, t.shiftT, t.cmS, t.maskS, t.shiftS, t.slot}),
                       std::vector<int>({2, 1, 24, 0x100, 5, 2, 4, 3, 1, 5, 6, 1}));
         }},
        {"G_INVALTEXCACHE",
         4,
         {{Op(0x34), 0x1234}},
         {},
         [](Interpreter& in) {
             // Two cached textures that differ in address alone. The command names 0x1234, so
             // exactly that entry has to go and 0x5678 has to stay.
             Orro::TextureKey key;
             key.address = 0x1234;
             in.LookupOrCreateTexture(0, key);
             key.address = 0x5678;
             in.LookupOrCreateTexture(0, key);
         },
         [](const Interpreter& in) {
             ASSERT_EQ(in.mTextureCache.map.size(), 1u);
             EXPECT_EQ(in.mTextureCache.map.begin()->first.address, 0x5678u);
         }},

        // Rectangles.
        {"G_FILLRECT",
         4,
         {{Op(0xF6, 0x140 << 12 | 0xF0), 0x10 << 12 | 0x20}},
         {S{"FillRectangle", {0x10, 0x20, 0x140, 0xF0}}}},
        {"G_FILLWIDERECT",
         4,
         {{Op(0x38, 0xFFFFF0), 0x000500}, {0xFFFFFC, 0x000010}},
         {S{"FillRectangle", {-4, 16, -16, 0x500}}}},
        {"G_TEXRECT",
         4,
         {{Op(0xE4, 0x100 << 12 | 0x080), 2 << 24 | 0x010 << 12 | 0x020}, {0, 0xFFE00040}, {0, 0x04000400}},
         {S{"TextureRectangle", {0x10, 0x20, 0x100, 0x80, 2, -32, 64, 1024, 1024, 0}}}},
        {"G_TEXRECTFLIP",
         4,
         {{Op(0xE5, 0), 0}, {0, 0}, {0, 0}},
         {S{"TextureRectangle", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}}},
        {"G_TEXRECT_WIDE",
         4,
         {{Op(0x37, 0x800000), 3ull << 24 | 0x000100}, {0x000004, 0xFFFFF8}, {0x00010002, 0x0003FFFF}},
         {S{"TextureRectangle", {4, -8, -0x800000, 0x100, 3, 1, 2, 3, -1, 0}}}},
        {"G_IMAGERECT",
         4,
         {{Op(0x3C, 0xFFF9), 0x00200010}, {0x0001FFFF, 0x00030004}, {0x00050006, 0x00070008}},
         {S{"ImageRectangle", {1, 0x20, 0x10, 1, -1, 3, 4, 5, 6, 7, 8}}}},
        {"G_OBJ_RECTANGLE",
         5,
         {{Op(0x01), reinterpret_cast<std::uintptr_t>(sObject)}},
         {S{"TextureRectangle", {8, 12, 136, 44, 0, 16, 8, 1024, 2048, 0}}},
         [](Interpreter& in) {
             // The object's left edge is 8 quarter pixels, and 32 px at scale 1.0 add 128, giving
             // 136. Vertically, 16 px at scale 2.0 shrink to 8 px, so 12 + 32 = 44. The texture
             // start comes from the tile's corner: 2.5 is cut to 2 and multiplied by 8 to give 16,
             // and 1 gives 8.
             in.mDisplay->tiles[0].uls = 2.5f;
             in.mDisplay->tiles[0].ult = 1.0f;
         }},
        {"G_BG_1CYC", 5, {{Op(0x09), 0xABCDEF}}, {S{"DrawBackground1Cycle", {0xABCDEF}}}},
        {"G_BG_COPY", 5, {{Op(0x0A), 0xABCDEF}}, {S{"DrawBackgroundCopy", {0xABCDEF}}}},
        {"G_BG_COPY after G_MARKER",
         5,
         {{Op(0x33), 0}, {0xDEADBEEF, 0}, {Op(0x0A), 0xABCDEF}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_FALSE(in.mMarkerSet); }},

        // Targets: the colour image and the scissor.
        {"G_SETCIMG wide",
         4,
         {{Op(0xFF, 0 << 21 | 2 << 19 | 639), 0x7F0000000000ull}},
         {S{"SetColorImage", {0, 2, 639, 0x7F0000000000ll}}},
         nullptr,
         [](const Interpreter& in) {
             // The width field holds the width minus one, so 639 means 640 pixels. That width
             // raises the native size to 640 x 480, and the row after this one shows a 320 wide
             // image bringing it down again.
             EXPECT_EQ(in.mDisplay->colourImage, 0x7F0000000000u);
             EXPECT_EQ(in.mDisplay->colourImageSize, 2);
             EXPECT_EQ(in.mColourImageWidth, 640u);
             EXPECT_EQ(in.mNativeWidth, 640);
             EXPECT_EQ(in.mNativeHeight, 480);
         }},
        {"G_SETCIMG narrow",
         4,
         {{Op(0xFF, 3 << 21 | 2 << 19 | 319), 0x7F0000000000ull}},
         {S{"SetColorImage", {3, 2, 319, 0x7F0000000000ll}}},
         [](Interpreter& in) { in.SetNativeDimensions(640, 480); },
         [](const Interpreter& in) { EXPECT_EQ(in.mNativeWidth, 320); }},
        {"G_SETCIMG of the depth image keeps the native size",
         4,
         {{Op(0xFE), kZ}, {Op(0xFF, 639), kZ}},
         {S{"SetColorImage", {0, 0, 639, static_cast<std::int64_t>(kZ)}}},
         nullptr,
         [](const Interpreter& in) {
             // When the colour image is the depth image, the game is clearing depth, not changing
             // its picture. The width field says 640 here, yet the native width has to stay 320.
             EXPECT_EQ(in.mDisplay->depthImage, kZ);
             EXPECT_EQ(in.mNativeWidth, 320);
         }},
        {"G_SETSCISSOR",
         4,
         {{Op(0xED, 8 << 12 | 12), 648 << 12 | 972}},
         {S{"SetScissor", {0, 8, 12, 648, 972}}},
         [](Interpreter& in) { in.mDisplay->viewportOrScissorChanged = false; },
         [](const Interpreter& in) {
             // 2 px from the left, 243 px from the bottom -> 240 - 243 = -3 on a 320 x 240 picture.
             EXPECT_EQ(in.mDisplay->scissor, (Orro::ScreenRect{2, -3, 160, 240}));
             // The preset cleared the flag, so finding it set proves that this command did it. The
             // size follows from quarter pixels: (648 - 8) / 4 = 160 and (972 - 12) / 4 = 240.
             EXPECT_TRUE(in.mDisplay->viewportOrScissorChanged);
         }},

        // Other modes: n bits from bit s (microcodes 0-3), n + 1 bits ending 32 - s from the top (4).
        {"G_SETOTHERMODE_L ucode 4",
         4,
         {{Op(0xE2, 3 << 8 | 1), 0}},
         {},
         [](Interpreter& in) { in.mDisplay->otherModeL = 0xFFFFFFFF; },
         [](const Interpreter& in) { EXPECT_EQ(in.mDisplay->otherModeL, ~(3u << 27)); }},
        {"G_SETOTHERMODE_L ucode 1",
         1,
         {{Op(0xB9, 3 << 8 | 1), 0}},
         {},
         [](Interpreter& in) { in.mDisplay->otherModeL = 0xFFFFFFFF; },
         [](const Interpreter& in) { EXPECT_EQ(in.mDisplay->otherModeL, ~(1u << 3)); }},
        {"G_SETOTHERMODE_L high word into H",
         4,
         {{Op(0xE2, 0 << 8 | 31), 0x0000000500000006ull}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // A length field of 31 stands for 32 bits and the position works out as 32 - 0 - 32 =
             // 0, so both mode words are replaced whole: the low half of w1 goes to L and the high
             // half to H. In the microcode 4 row further up, fields 3 and 1 give two bits at 32 -
             // 3 - 2 = 27.
             EXPECT_EQ(in.mDisplay->otherModeL, 6u);
             EXPECT_EQ(in.mDisplay->otherModeH, 5u);
         }},
        {"G_SETOTHERMODE_H ucode 4",
         4,
         {{Op(0xE3, 20 << 8 | 1), 1 << 10}},
         {},
         [](Interpreter& in) { in.mDisplay->otherModeH = 0xFFFFFFFF; },
         [](const Interpreter& in) { EXPECT_EQ(in.mDisplay->otherModeH, ~(3u << 10) | 1u << 10); }},
        {"G_SETOTHERMODE_H ucode 2",
         2,
         {{Op(0xBA, 4 << 8 | 2), 0}},
         {},
         [](Interpreter& in) { in.mDisplay->otherModeH = 0xFFFFFFFF; },
         [](const Interpreter& in) { EXPECT_EQ(in.mDisplay->otherModeH, ~(3u << 4)); }},
        {"mQzkSETOTHERMODE",
         4,
         {{Op(0xEF, 0xABCDEF), 0x1111222233334444ull}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // H takes the 24 operand bits of w0. L takes the low 32 bits of w1, and the upper
             // half, 0x11112222, is dropped.
             EXPECT_EQ(in.mDisplay->otherModeH, 0xABCDEFu);
             EXPECT_EQ(in.mDisplay->otherModeL, 0x33334444u);
         }},

        // Colours, keys, conversion, depth.
        {"G_SETFILLCOLOR white",
         4,
         {{Op(0xF7), 0xFFFF}},
         {},
         nullptr,
         [](const Interpreter& in) {
             EXPECT_EQ(in.mDisplay->fillColour, (Orro::ColourRGBA{255, 255, 255, 255}));
         }},
        {"G_SETFILLCOLOR alpha bit",
         4,
         {{Op(0xF7), 0x0001}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // Bit 0 alone is alpha, and it expands to either 0 or 255.
             EXPECT_EQ(in.mDisplay->fillColour, (Orro::ColourRGBA{0, 0, 0, 255}));
         }},
        {"G_SETFILLCOLOR 5 bits",
         4,
         {{Op(0xF7), 16 << 11 | 1 << 6 | 30 << 1}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // Five bits are widened by * 255 / 31, rounded down: 16 gives 131, 1 gives 8 and 30
             // gives 246. Repeating the top bits instead would give 132 and 247, so this row pins
             // the method.
             EXPECT_EQ(in.mDisplay->fillColour, (Orro::ColourRGBA{131, 8, 246, 0}));
         }},
        {"colours",
         4,
         {{Op(0xF8), 0x01020304},
          {Op(0xF9), 0x05060708},
          {Op(0xFB), 0x090A0B0C},
          {Op(0xFA, 0xAB7F), 0x0D0E0F10},
          {Op(0x40), 0x11121314}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // Each colour unpacks from the highest byte to the lowest as red, green, blue, alpha.
             // The bytes differ across all five commands, so a colour that lands in the wrong
             // field is noticed.
             EXPECT_EQ(in.mDisplay->fogColour, (Orro::ColourRGBA{1, 2, 3, 4}));
             EXPECT_EQ(in.mDisplay->blendColour, (Orro::ColourRGBA{5, 6, 7, 8}));
             EXPECT_EQ(in.mDisplay->envColour, (Orro::ColourRGBA{9, 10, 11, 12}));
             EXPECT_EQ(in.mDisplay->primColour, (Orro::ColourRGBA{13, 14, 15, 16}));
             // Comes from the lowest byte of w0; the 0xAB above it must not leak in.
             EXPECT_EQ(in.mDisplay->primLodFraction, 0x7F);
             EXPECT_EQ(in.mDisplay->grayscaleColour, (Orro::ColourRGBA{17, 18, 19, 20}));
         }},
        {"keys",
         4,
         {{Op(0xEA), 0x01020304}, {Op(0xEB), 0xFFFF0506}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // The first command carries green and blue, the second red. The 0xFFFF in the upper
             // half of the second must not reach the centre or the scale.
             const auto& d = *in.mDisplay;
             EXPECT_EQ(std::vector<int>(
                           {d.keyCentreG, d.keyScaleG, d.keyCentreB, d.keyScaleB, d.keyCentreR, d.keyScaleR}),
                       std::vector<int>({1, 2, 3, 4, 5, 6}));
         }},
        {"G_SETCONVERT",
         4,
         {{Op(0xEC, 0x1FFu << 13 | 0x100u << 4 | 0x5), 0x1Fu << 27 | 0xFFu << 18 | 0x101u << 9 | 1}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // Six signed 9-bit values: 0x1FF is -1, 0x100 is -256 and 0x101 is 257 - 512 = -255.
             // The third value is split across the words, with its low four bits' worth of w0 on
             // top: 5 << 5 | 0x1F = 191.
             const auto* k = in.mDisplay->convert;
             EXPECT_EQ(std::vector<int>(k, k + 6), std::vector<int>({-1, -256, 191, 255, -255, 1}));
         }},
        {"G_SETPRIMDEPTH",
         4,
         {{Op(0xEE), 0xFFFF1234}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_EQ(in.mDisplay->primDepth, 0x7FFF); }},
        {"G_SETGRAYSCALE",
         4,
         {{Op(0x39), 5}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_TRUE(in.mDisplay->grayscale); }},

        // Geometry modes.
        {"G_GEOMETRYMODE",
         4,
         {{Op(0xD9, 0xFFFF00), 0x1}},
         {},
         [](Interpreter& in) { in.mGeometry->geometryMode = 0xFF00FF; },
         [](const Interpreter& in) { EXPECT_EQ(in.mGeometry->geometryMode, 0xFF0001u); }},
        {"G_CLEARGEOMETRYMODE then G_SETGEOMETRYMODE",
         0,
         {{Op(0xB6), 0xF0}, {Op(0xB7), 0x3}},
         {},
         [](Interpreter& in) { in.mGeometry->geometryMode = 0xFF; },
         [](const Interpreter& in) { EXPECT_EQ(in.mGeometry->geometryMode, 0x0Fu); }},
        {"G_EXTRAGEOMETRYMODE",
         4,
         {{Op(0x3A, 0xFFFFFE), 0x2}},
         {},
         [](Interpreter& in) { in.mGeometry->extraGeometryMode = 0x5; },
         [](const Interpreter& in) { EXPECT_EQ(in.mGeometry->extraGeometryMode, 0x6u); }},

        // Words and vertices.
        {"G_MOVEWORD light count",
         4,
         {{Op(0xDB, 2 << 16), 48}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_EQ(in.mGeometry->lightCount, 3); }},
        {"G_MOVEWORD ucode 1 light count",
         1,
         {{Op(0xBC, 0 << 8 | 2), 0x80000000u + 32 * 3}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_EQ(in.mGeometry->lightCount, 3); }},
        {"G_MOVEWORD light count limited to the slots",
         4,
         {{Op(0xDB, 2 << 16), 24 * 200}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_EQ(in.mGeometry->lightCount, 33); }},
        {"G_MOVEWORD ucode 1 light count 0",
         1,
         {{Op(0xBC, 2), 0x80000000u}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_EQ(in.mGeometry->lightCount, 1); }},
        {"G_MOVEWORD segment",
         4,
         {{Op(0xDB, 6 << 16 | 24), 0x12345678}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_EQ(in.mSegments[6], 0x12345678u); }},
        {"G_MOVEWORD ucode 2 segment",
         2,
         {{Op(0xBC, 60 << 8 | 6), 0x9999}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_EQ(in.mSegments[15], 0x9999u); }},
        {"G_MOVEWORD segment past the table",
         4,
         {{Op(0xDB, 6 << 16 | 0xFFFC), 0x12345678}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // The byte offset divided by 4 is the segment number: 24 gives 6 and 60 gives 15 in
             // the rows above. Here 0xFFFC gives 16383, far past the table, so the write has to be
             // dropped and all entries stay 0.
             for (std::uint64_t s : in.mSegments) {
                 EXPECT_EQ(s, 0u);
             }
             // Two members outside the table are checked too, so a write that missed the table but
             // hit the interpreter would not go unnoticed.
             EXPECT_EQ(in.mDrawingToFramebuffer, 0);
             EXPECT_EQ(in.mActiveFramebuffer, nullptr);
         }},
        {"G_MOVEWORD fog",
         4,
         {{Op(0xDB, 8 << 16), 0xFF000100}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // Both halves are signed 16-bit numbers: 0xFF00 is -256 and 0x0100 is 256.
             EXPECT_EQ(in.mGeometry->fogMultiplier, -256);
             EXPECT_EQ(in.mGeometry->fogOffset, 256);
         }},
        {"G_MOVEWORD interpolation segment",
         4,
         {{Op(0xDB, 7 << 16 | 0x13), 0x777}, {Op(0xDB, 7 << 16 | 0x04), 0x888}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // The low digit is the segment and the next one the interpolation index. The index is
             // still 0, so 0x13, segment 3 for index 1, is ignored, while 0x04 sets segment 4.
             EXPECT_EQ(in.mSegments[3], 0u);
             EXPECT_EQ(in.mSegments[4], 0x888u);
         }},
        {"G_MODIFYVTX",
         4,
         {{Op(0x02, 0x12 << 16 | 3 << 1), 0xFFFF0010}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // The slot is stored doubled, and the new coordinates are signed halves of w1: 0xFFFF
             // becomes -1 and 0x0010 becomes 16, kept without scaling.
             EXPECT_EQ(in.mGeometry->vertices[3].u, -1.0f);
             EXPECT_EQ(in.mGeometry->vertices[3].v, 16.0f);
         }},
        {"G_MODIFYVTX past slot 63",
         4,
         {{Op(0x02, 64 << 1), 0xFFFF0010}},
         {},
         nullptr,
         [](const Interpreter& in) { EXPECT_EQ(in.mGeometry->vertices[64].u, 0.0f); }},
        {"G_TEXTURE",
         4,
         {{Op(0xD7, 3 << 8 | 1 << 1), 0x80004000}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // The scales are unsigned. Read as a signed half, 0x8000 would turn negative.
             EXPECT_EQ(in.mGeometry->textureScaleS, 0x8000);
             EXPECT_EQ(in.mGeometry->textureScaleT, 0x4000);
             EXPECT_EQ(in.mDisplay->firstTile, 3);
             EXPECT_TRUE(in.mDisplay->texturesChanged[0]);
         }},

        // Tile size interpolation.
        {"G_SETTILESIZE_INTERP for another index",
         4,
         {{Op(0x46), 1},
          {Op(0x45, 0), 1 << 24},
          {0x3F800000, 0x40000000},
          {0x40400000, 0x40800000},
          {Op(0xF6), 0}},
         {S{"FillRectangle", {0, 0, 0, 0}}}},
        {"G_SETTILESIZE_INTERP",
         4,
         {{Op(0x46), 0},
          {Op(0x45, 4 << 12 | 8), 1 << 24 | 12 << 12 | 16},
          {0x3F800000, 0x40000000},
          {0x40400000, 0x40800000}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // The index matches, so the four floats in the extra words replace the whole-number
             // corners 4, 8, 12 and 16 of the command. The row before has another index: there the
             // extra words must still be skipped, or the G_FILLRECT after them would not be
             // decoded.
             const auto& t = in.mDisplay->tiles[1];
             EXPECT_EQ(std::vector<float>({t.uls, t.ult, t.lrs, t.lrt}), std::vector<float>({1, 2, 3, 4}));
         }},
        {"G_SETTILESIZE_INTERP of NaN, infinity, below 0 and past 12 bits",
         4,
         {{Op(0x46), 0}, {Op(0x45), 1 << 24}, {0x7FC00000, 0x7F800000}, {0xC1200000, 0x46000000}},
         {},
         nullptr,
         [](const Interpreter& in) {
             // NaN becomes 0, infinity becomes 4095, -10 becomes 0 and 8192 becomes 4095. Each
             // case has its own corner, so the limits apply per coordinate.
             const auto& t = in.mDisplay->tiles[1];
             EXPECT_EQ(std::vector<float>({t.uls, t.ult, t.lrs, t.lrt}), std::vector<float>({0, 4095, 0, 4095}));
         }},
        {"G_SETTILESIZE_LERP",
         4,
         {{Op(0x4A), 2 << 24}, {0x3F800000, 0x40000000}, {0x40400000, 0x40800000}, {0x41200000, 0}, {0, 0}},
         {},
         [](Interpreter& in) { in.mLerpFactor = 0.5f; },
         [](const Interpreter& in) {
             // Halfway between the two sets of four floats, (1, 2, 3, 4) and (10, 0, 0, 0): 1 and
             // 10 give 5.5, 2 and 0 give 1, 3 and 0 give 1.5, 4 and 0 give 2.
             const auto& t = in.mDisplay->tiles[2];
             EXPECT_EQ(std::vector<float>({t.uls, t.ult, t.lrs, t.lrt}),
                       std::vector<float>({5.5f, 1, 1.5f, 2}));
             EXPECT_TRUE(in.mDisplay->texturesChanged[1]);
         }},

        // No-op markers.
        {"G_NOOP HUD anchor",
         4,
         {{Op(0x00, 0x52 << 16 | 3), 0}},
         {},
         nullptr,
         [](const Interpreter&) { EXPECT_EQ(Orro::GetCommandMarks().HudAnchor, 2); }},
        {"G_SPNOOP marks",
         4,
         {{Op(0xE0, 0x50 << 16 | 1), 0}, {Op(0x00, 0x51 << 16 | 1), 0}, {Op(0x00, 0x53 << 16 | 1), 0}},
         {},
         nullptr,
         [](const Interpreter&) {
             // The mark is chosen by bits 16 to 23 of w0, whichever of the two no-op opcodes
             // carries it: 0x50 arrives through G_SPNOOP, the others through G_NOOP.
             const auto& marks = Orro::GetCommandMarks();
             EXPECT_TRUE(marks.NoopMark50);
             EXPECT_TRUE(marks.NoopMark51);
             EXPECT_TRUE(marks.SceneMark3d);
         }},
        {"G_NOOP ucode 0 opens a disp",
         0,
         {{Op(0xC0, 7 << 16 | 42), reinterpret_cast<std::uintptr_t>("scene.c")}},
         {},
         nullptr,
         [](const Interpreter&) {
             const auto& disps = Orro::GetDisplayListStack().openDisps;
             // Fatal, because the next lines read the first entry.
             ASSERT_EQ(disps.size(), 1u);
             EXPECT_STREQ(disps[0].name, "scene.c");
             EXPECT_EQ(disps[0].line, 42u);
         }},
    };
}

class CommandDecode : public InterpreterTest {};

// Runs each row on a new interpreter and compares everything it caused. The calls come from two
// sources: the seam probe reports targets and rectangles, and triangles are recovered from the
// vertices in the drawn batches. Triangles are appended after the probe's calls, so a row that
// expected both would have to list them in that order.
TEST_F(CommandDecode, EveryRowDecodesItsFields) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        // Has to come before the probe and the microcode are set for this row. Marks, open disps
        // and recorded calls live outside the interpreter, so a new interpreter alone would not
        // clear them.
        ResetInterpreterProcessState();
        // The arguments are a pointer and a count, so they are copied into a vector while the call
        // is still running.
        Orro::SetSeamProbeForTests([](const Orro::SeamCall& call) {
            RecordedSeams().push_back(
                RecordedSeam{call.name, std::vector<std::int64_t>(call.args, call.args + call.count)});
        });
        mInterpreter = std::make_shared<Interpreter>();
        mInterpreter->SetRenderingApi(&mApi);
        // The scissor row depends on this size: its -3 is 240 - 243.
        mInterpreter->mPictureWidth = mInterpreter->mOutputWidth = mInterpreter->mWindowWidth = 320;
        mInterpreter->mPictureHeight = mInterpreter->mOutputHeight = mInterpreter->mWindowHeight = 240;
        // Every slot's x names the slot, so the drawn batch tells which triangles were emitted.
        for (int slot = 0; slot < Orro::kTransformedVertexSlots; ++slot) {
            Orro::TransformedVertex& v = mInterpreter->mGeometry->vertices[slot];
            // Dividing by 128 is exact in a float, so multiplying by 128 later returns the slot
            // number: slot 5 is 0.0390625 and comes back as 5. Slots up to 63 stay below 0.5, well
            // inside w = 1, so clipping leaves these vertices alone.
            v.x = static_cast<float>(slot) / 128.0f;
            v.w = 1.0f;
        }
        // With no colour inputs a vertex is just its four position floats, which the decoding of
        // the batches below relies on.
        mApi.InputCount = 0;
        mApi.KeepBatches = true;
        // The fake API is shared by all rows, unlike the interpreter, so batches of the previous
        // row must be removed.
        mApi.Batches.clear();
        if (row.preset) {
            row.preset(*mInterpreter);
        }
        Orro::SetMicrocodeIndex(row.microcode);
        DisplayListBuilder list;
        for (const DisplayCommand& c : row.cmds) {
            list.Cmd(c.w0, c.w1);
        }
        // Microcodes 0 to 3 end a list with 0xB8 and the later ones with 0xDF. The wrong one would
        // not end the list.
        list.Op(row.microcode <= 3 ? 0xB8 : 0xDF);
        Run(list);
        // A copy, since the triangles are added to it below.
        std::vector<RecordedSeam> seen = RecordedSeams();
        // Rectangles draw triangles of their own; their rows check the decoded call.
        const bool rectangleRow = std::any_of(row.seams.begin(), row.seams.end(), [](const RecordedSeam& s) {
            return s.name.find("Rectangle") != std::string::npos || s.name.find("Background") != std::string::npos;
        });
        // For rectangle rows an empty list takes the place of the batches, so their own triangles
        // do not count as unexpected calls.
        for (const std::vector<float>& batch : rectangleRow ? std::vector<std::vector<float>>{} : mApi.Batches) {
            // Records of 4 floats (position only), three a triangle.
            for (std::size_t i = 0; i + 12 <= batch.size(); i += 12) {
                // A triangle is 12 floats with the x of its corners at 0, 4 and 8. The x values
                // 3/128, 5/128 and 7/128 become {3, 5, 7, 0}, the form the rows are written in.
                seen.push_back(RecordedSeam{"EmitTriangle",
                                            {std::lround(batch[i] * 128), std::lround(batch[i + 4] * 128),
                                             std::lround(batch[i + 8] * 128), 0}});
            }
        }
        // Compares the whole list, so a surplus call fails a row just as a missing one does.
        EXPECT_EQ(seen, row.seams);
        if (row.check) {
            row.check(*mInterpreter);
        }
    }
}

TEST_F(CommandDecode, CombineWordPacksEachFieldInItsPlace) {
    // Bits low to high of the source word must arrive at bit position at of the combine word.
    struct Field {
        bool fromW1;
        int low, high, at;
    };
    // The first eight entries are one cycle, colour A to D and then alpha A to D; the last eight
    // are the next cycle, 28 bits higher. Every bit of the result belongs to exactly one entry.
    const Field fields[] = {
        {false, 20, 23, 0},  {true, 28, 31, 4},  {false, 15, 19, 8}, {true, 15, 17, 13},
        {false, 12, 14, 16}, {true, 12, 14, 19}, {false, 9, 11, 22}, {true, 9, 11, 25},
        {false, 5, 8, 28},   {true, 24, 27, 32}, {false, 0, 4, 36},  {true, 6, 8, 41},
        {true, 21, 23, 44},  {true, 3, 5, 47},   {true, 18, 20, 50}, {true, 0, 2, 53},
    };
    for (const Field& f : fields) {
        // Fills one field with ones. For bits 28 to 31 this is 0xF << 28, and with at = 4 the
        // expected word is 0xF0.
        const std::uint64_t ones = ((1ull << (f.high - f.low + 1)) - 1) << f.low;
        DisplayListBuilder list;
        list.Cmd(Op(0xFC, f.fromW1 ? 0 : static_cast<std::uint32_t>(ones)), f.fromW1 ? ones : 0).EndDl();
        Run(list);
        // Compares the whole word, so a field that also sets bits elsewhere is caught.
        EXPECT_EQ(mInterpreter->mDisplay->combineWord, ((1ull << (f.high - f.low + 1)) - 1) << f.at)
            << "bits " << f.low << "-" << f.high << (f.fromW1 ? " of w1" : " of w0");
    }
    // With everything set, the 24 operand bits of w0 and the 32 bits of w1 must give exactly 56
    // ones, so no input bit is lost and no two fields overlap.
    DisplayListBuilder all;
    all.Cmd(Op(0xFC, 0xFFFFFF), 0xFFFFFFFF).EndDl();
    Run(all);
    EXPECT_EQ(mInterpreter->mDisplay->combineWord, (1ull << 56) - 1);
}

TEST_F(CommandDecode, HudAnchorIsZeroWithItsSwitchAndCloseWithoutOpenWarns) {
    // The same HUD anchor command gives 2 in the table above; with this switch on it has to give
    // 0. The switches are reset after the variable is set so that the new value is read.
    setenv("PORT_NO_HUD_ANCHOR", "1", 1);
    Orro::EnvSwitch::ResetAllForTests();
    DisplayListBuilder list;
    // The second no-op closes a disp while none is open, with 8 and 9 as the numbers that the
    // warning repeats.
    list.Op(0x00, 0x52 << 16 | 3).Op(0x00, 8 << 16 | 9).EndDl();
    LogCapture log;
    Run(list);
    // The environment belongs to the whole process, so the variable is removed before the checks
    // and does not reach later tests.
    unsetenv("PORT_NO_HUD_ANCHOR");
    EXPECT_EQ(Orro::GetCommandMarks().HudAnchor, 0);
    EXPECT_TRUE(log.HasLine("warning", "CLOSE_DISPS without matching open 8:9")) << log.Text();
}

TEST_F(CommandDecode, MatrixFlagsDependOnTheMicrocode) {
    // The list stores only the address of this data, so it has to live until Run returns.
    const auto identity = IdentityConsoleMatrix();
    DisplayListBuilder list;
    // Microcode 4, w0 bits 0-7 = 0: params 1, the push bit there.
    list.Op(0xDA, 0, reinterpret_cast<std::uintptr_t>(identity.data())).EndDl();
    Run(list);
    // The depth starts at 1, so 2 means one push.
    EXPECT_EQ(mInterpreter->mGeometry->modelviewDepth, 2);

    // Microcode 1: w0 bits 16-23 = 1, its projection bit; the projection is multiplied.
    const float twice[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}};
    const auto scale = ConsoleMatrix(twice);
    // A starting value that tells multiplying from loading: 3 * 2 = 6, whereas a load would leave
    // 2.
    mInterpreter->mGeometry->projection[0][0] = 3.0f;
    Orro::SetMicrocodeIndex(1);
    DisplayListBuilder legacy;
    legacy.Op(0x01, 1 << 16, reinterpret_cast<std::uintptr_t>(scale.data())).Op(0xB8);
    Run(legacy);
    EXPECT_EQ(mInterpreter->mGeometry->projection[0][0], 6.0f);
    // A projection matrix leaves the modelview stack alone, and the depth is back at 1 although
    // the first run ended at 2.
    EXPECT_EQ(mInterpreter->mGeometry->modelviewDepth, 1);
}

TEST_F(CommandDecode, CustomShadersPushTheSameIdForTheSameNameAndRefuseOtherText) {
    static const char kWater[] = "__TESH__shaders/water";
    static const char kLava[] = "__TESH__shaders/lava";
    static const char kPlain[] = "shaders/plain";
    DisplayListBuilder list;
    // The pushes are water, lava, water, then two that must be refused: a name without the marker
    // and the small number 0x10, which is no pointer to text. The pop then removes the second
    // water and leaves ids 0 and 1. Had a refused push gone through, the pop would have taken that
    // instead.
    list.Op(0x43, 0, reinterpret_cast<std::uintptr_t>(kWater))
        .Op(0x43, 0, reinterpret_cast<std::uintptr_t>(kLava))
        .Op(0x43, 0, reinterpret_cast<std::uintptr_t>(kWater))
        .Op(0x43, 0, reinterpret_cast<std::uintptr_t>(kPlain))
        .Op(0x43, 0, 0x10)
        .Op(0x44)
        .Op(0xF6)
        .EndDl();
    LogCapture log;
    // The stack is emptied by the run's reset, so look at it from the last command's seam.
    static std::vector<std::uint64_t> seen;
    // The variable is static so that the probe can reach it without a capture, and it therefore
    // keeps its contents if the test is repeated in one process.
    seen.clear();
    Orro::SetSeamProbeForTests([](const Orro::SeamCall& call) {
        // The 0xF6 command at the end of the list triggers this call, when all pushes and the pop
        // are done.
        if (std::string(call.name) == "FillRectangle") {
            seen = Orro::GetCurrentInterpreter()->mCustomShaderStack;
        }
    });
    Run(list);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 1}));
    EXPECT_STREQ(Orro::GetCustomShaderName(0), "shaders/water");
    EXPECT_STREQ(Orro::GetCustomShaderName(1), "shaders/lava");
    // Just two names were registered: the second water reused id 0 and the refused pushes took
    // none.
    EXPECT_EQ(Orro::GetCustomShaderName(2), nullptr);
    EXPECT_TRUE(log.HasLine(
        "error", "G_PUSH_SHADER: Shader is not a valid TESH resource name, unable to register push shader"));
}

TEST_F(CommandDecode, PushCdKeepsTheDirectoryOfThePath) {
    static const char kMarked[] = "__TESH__objects/tree/leaf";
    static const char kWindows[] = "objects\\rock";
    static const char kBare[] = "plain";
    static std::vector<std::string> seen;
    // Copies the directories while the list is still running, because they are gone when Run
    // returns.
    Orro::SetSeamProbeForTests([](const Orro::SeamCall& call) {
        if (std::string(call.name) == "FillRectangle") {
            seen = Orro::GetCurrentInterpreter()->mResourceDirectories;
        }
    });
    DisplayListBuilder list;
    list.Op(0x28, 0, reinterpret_cast<std::uintptr_t>(kMarked))
        .Op(0x28, 0, reinterpret_cast<std::uintptr_t>(kWindows))
        .Op(0x28, 0, reinterpret_cast<std::uintptr_t>(kBare))
        .Op(0xF6)
        .EndDl();
    Run(list);
    // The marker is removed and the last part of the path is cut off, with a backslash accepted as
    // a separator too. A path without any separator is kept whole, so "plain" stays "plain".
    EXPECT_EQ(seen, (std::vector<std::string>{"objects/tree", "objects", "plain"}));
    // The list pushed three directories and popped none, so the run itself has to clear them, or
    // they would apply to the next picture.
    EXPECT_TRUE(mInterpreter->mResourceDirectories.empty());
}

} // namespace
} // namespace KorvaneTest
