#pragma once

#include "InterpreterFixture.h"

#include "orro/interpreter/ElementTables.h"
#include "orro/interpreter/RenderTargets.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace KorvaneTest {

// The video interface's frame buffers as the host runtime would report them.
struct FakeViRegistry {
    static std::set<const void*>& Buffers() {
        static std::set<const void*> buffers;
        return buffers;
    }
    static std::int32_t Query(const void* pointer) {
        if (Buffers().size() < 2) {
            return -1;
        }
        return Buffers().count(pointer) != 0 ? 1 : 0;
    }
};

// An interpreter with console memory as a byte array, the fake frame-buffer registry and a null
// API that logs its calls and reads back pixels 0x1000 + i.
class RenderTargetTest : public InterpreterTest {
  protected:
    RenderTargetTest() : mMemory(1 << 20, 0) {
        FakeViRegistry::Buffers().clear();
        Orro::SetViFrameBufferQuery(&FakeViRegistry::Query);
        mApi.LogCalls = true;
        mApi.PixelReader = [](int, std::uint32_t w, std::uint32_t h, std::uint16_t* out) {
            for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
                out[i] = static_cast<std::uint16_t>(0x1000 + i);
            }
        };
    }
    ~RenderTargetTest() override { FakeViRegistry::Buffers().clear(); }

    Orro::Interpreter& In() { return *mInterpreter; }
    std::uint8_t* At(std::size_t offset) { return mMemory.data() + offset; }
    std::uintptr_t Address(std::size_t offset) { return reinterpret_cast<std::uintptr_t>(At(offset)); }
    // Two frame buffers the game shows, at offsets 0x80000 and 0xC0000.
    void KnowScreens() {
        FakeViRegistry::Buffers().insert(At(0x80000));
        FakeViRegistry::Buffers().insert(At(0xC0000));
    }
    void ColourImage(std::size_t offset, std::uint32_t width) {
        In().SetColorImage(0, 2, width - 1, Address(offset));
    }
    void Scissor(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry) {
        In().SetScissor(0, ulx, uly, lrx, lry);
    }
    // A width x height target at the offset, created as the game does: colour image, then scissor.
    void MakeTarget(std::size_t offset, std::uint32_t width, std::uint32_t height) {
        ColourImage(offset, width);
        Scissor(0, 0, static_cast<std::int32_t>(width * 4), static_cast<std::int32_t>(height * 4));
    }
    // Leaves the target for one of the screens.
    void OnScreen() { ColourImage(0x80000, 320); }

    std::vector<std::uint8_t> mMemory;
};

} // namespace KorvaneTest
