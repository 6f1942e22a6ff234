#pragma once

#include "support/DisplayListBuilder.h"

#include <array>
#include <cstdint>
#include <vector>

namespace KorvaneTest {

// A synthetic frame of 5,024 lit triangles: a perspective view of one 32-vertex strip drawn 157
// times (32 triangles a batch), colour = shade. Every eighth vertex lies behind the near plane, so
// a share of the triangles is clipped. The model scale sets how much of the picture the strip
// covers: 0.01 much of it (fill-heavy), 0.001 little. Keep the object alive while the list runs.
class TriangleFrame {
  public:
    static constexpr int kGroups = 157;

    explicit TriangleFrame(float scale = 0.01f) {
        const float n = 1.0f, f = 1000.0f;
        const float perspective[4][4] = {
            {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -(f + n) / (f - n), -1}, {0, 0, -2 * f * n / (f - n), 0}};
        const float view[4][4] = {{scale, 0, 0, 0}, {0, scale, 0, 0}, {0, 0, 0.01f, 0}, {0, 0, -5.0f, 1}};
        mProjection = ConsoleMatrix(perspective);
        mModelview = ConsoleMatrix(view);
        mVertices.resize(32);
        for (int i = 0; i < 32; ++i) {
            const bool behind = i % 8 == 7;
            mVertices[i] = {static_cast<std::int16_t>((i % 2 == 0 ? -1 : 1) * (50 + i * 12)),
                            static_cast<std::int16_t>(i * 9 - 150),
                            static_cast<std::int16_t>(behind ? 460 : -i * 3),
                            0,
                            static_cast<std::int16_t>(i * 32),
                            64,
                            static_cast<std::uint8_t>(i * 8),
                            80,
                            100,
                            255};
        }
        Begin(mList);
        // One cycle, colour = shade.
        mList.Op(0xFC, 15u << 20 | 31u << 15 | 7u << 12 | 7u << 9,
                 15ull << 28 | 4u << 15 | 7u << 12 | 4u << 9);
        for (int g = 0; g < kGroups; ++g) {
            Strip(mList);
        }
        mList.EndDl();
    }
    TriangleFrame(const TriangleFrame&) = delete;
    TriangleFrame& operator=(const TriangleFrame&) = delete;

    Orro::DisplayCommand* List() { return mList.Data(); }

    // The pieces, for lists of other shapes over the same scene: projection, view and light, then
    // any number of strips (the 32 vertices and 32 triangles over them).
    void Begin(DisplayListBuilder& list) const {
        list.Mtx(mProjection.data(), 0x4 | 0x2).Mtx(mModelview.data(), 0x2);
        list.Op(0xD9, 0xFFFFFF, 0x20000) // lighting
            .MoveMem(10, (48 / 8) << 8, mLight)
            .MoveMem(10, (72 / 8) << 8, mAmbient)
            .MoveWord(2, 0, 24);
    }
    void Strip(DisplayListBuilder& list) const {
        list.Vtx(mVertices.data(), 32, 0);
        for (std::uint32_t t = 0; t < 32; t += 2) {
            const std::uint32_t a = t % 30, b = a + 1, c = a + 2;
            list.Op(0x06, a << 17 | b << 9 | c << 1, (b << 17 | c << 9 | (c + 1) << 1));
        }
    }

  private:
    std::array<std::uint32_t, 16> mProjection{};
    std::array<std::uint32_t, 16> mModelview{};
    std::vector<ConsoleVertex> mVertices;
    alignas(8) std::uint8_t mLight[16] = {200, 150, 100, 0, 200, 150, 100, 0, 20, 90, 90, 0};
    alignas(8) std::uint8_t mAmbient[16] = {30, 30, 30, 0, 30, 30, 30, 0};
    DisplayListBuilder mList;
};

} // namespace KorvaneTest
