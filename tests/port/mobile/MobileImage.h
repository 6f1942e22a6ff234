#pragma once

// A synthetic big-endian overlay image for the mobile converters: console addresses from a base
// onward, a map of lifted data addresses to host storage of its own, and a map of code addresses to
// host functions, served to the converters as their image source while the object lives.

#include "port/mobile/MobileConverters.h"
#include "port/runtime/GameTables.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace KorvaneTest {

class MobileImage {
  public:
    static constexpr std::uint32_t kBase = 0x83000000u;

    explicit MobileImage(std::uint32_t size = 0x10000) : mBytes(size, 0) {
        sCurrent = this;
        Port::Mobile::ResetRecordCacheForTests();
        Port::Mobile::SetImageSourceForTests(&kSource);
    }
    ~MobileImage() {
        Port::Mobile::SetImageSourceForTests(nullptr);
        Port::Mobile::ResetRecordCacheForTests();
        sCurrent = nullptr;
    }
    MobileImage(const MobileImage&) = delete;
    MobileImage& operator=(const MobileImage&) = delete;

    std::uint8_t* At(std::uint32_t address) { return mBytes.data() + (address - kBase); }
    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }
    void Put8(std::uint32_t address, std::uint8_t v) { *At(address) = v; }
    void Put16(std::uint32_t address, std::uint32_t v) {
        At(address)[0] = static_cast<std::uint8_t>(v >> 8);
        At(address)[1] = static_cast<std::uint8_t>(v);
    }
    void Put32(std::uint32_t address, std::uint32_t v) {
        Put16(address, v >> 16);
        Put16(address + 2, v & 0xFFFF);
    }

    // A data address that lifts to host storage inside the image's data; its host pointer.
    const void* Lifted(std::uint32_t address) {
        mLifted[address] = mData.data() + (mLifted.size() % mData.size());
        return mLifted[address];
    }
    // A data address the lift knows nothing about: it hands the address back.
    void Unlifted(std::uint32_t address) { mLifted[address] = reinterpret_cast<void*>(std::uintptr_t{address}); }
    void Function(std::uint32_t address, void* host) { mFunctions[address] = host; }
    // Code addresses through the host runtime's function table from now on.
    void UseRuntimeFunctions() { Port::Mobile::SetImageSourceForTests(&kRuntimeFunctions); }

    // Widget state, console form, at an address: callbacks, rectangle, key and sub-record addresses.
    void State(std::uint32_t at, const std::uint32_t (&callbacks)[4], const std::int16_t (&rect)[4], std::int32_t key,
               std::uint32_t box, std::uint32_t menu, std::uint32_t labels, std::uint32_t sprites) {
        for (int i = 0; i < 4; ++i) {
            Put32(at + 4 * i, callbacks[i]);
            Put16(at + 16 + 2 * i, static_cast<std::uint16_t>(rect[i]));
        }
        Put32(at + 24, static_cast<std::uint32_t>(key));
        Put32(at + 28, box);
        Put32(at + 32, menu);
        Put32(at + 36, labels);
        Put32(at + 40, sprites);
    }
    // A widget: its callback, default state and the address of its state list.
    void Widget(std::uint32_t at, std::uint32_t init, std::uint32_t stateList, std::uint32_t labels = 0) {
        Put32(at, init);
        State(at + 4, {0, 0, 0, 0}, {1, 2, 3, 4}, -2, 0, 0, labels, 0);
        Put32(at + 48, stateList);
    }
    // A state list of (id, definition) entries and its end entry.
    void StateList(std::uint32_t at, const std::vector<std::pair<std::int16_t, std::uint32_t>>& entries) {
        std::uint32_t p = at;
        for (const auto& [id, state] : entries) {
            Put16(p, static_cast<std::uint16_t>(id));
            Put32(p + 4, state);
            p += 8;
        }
        Put16(p, 0xFFFF);
    }
    // A label (or sprite) list of n records, the last one marked as its end.
    void Labels(std::uint32_t at, int n, std::int16_t group = 5) {
        for (int i = 0; i < n; ++i) {
            Put16(at + 32 * i, static_cast<std::uint16_t>(i + 1 == n ? -1 : group));
            Put16(at + 32 * i + 2, static_cast<std::uint16_t>(10 + i));
        }
    }

  private:
    static const std::uint8_t* SegmentData(std::uint32_t address, std::uint32_t length) {
        const std::uint64_t end = static_cast<std::uint64_t>(address) + length;
        if (address < kBase || end > kBase + sCurrent->mBytes.size()) {
            return nullptr;
        }
        return sCurrent->At(address);
    }
    static void* Lift(std::uint32_t address) {
        const auto it = sCurrent->mLifted.find(address);
        return it != sCurrent->mLifted.end() ? it->second : reinterpret_cast<void*>(std::uintptr_t{address});
    }
    static bool IsImageData(const void* host) {
        const auto* p = static_cast<const std::uint8_t*>(host);
        return p >= sCurrent->mData.data() && p < sCurrent->mData.data() + sCurrent->mData.size();
    }
    static void* FunctionToHost(std::uint32_t address) {
        const auto it = sCurrent->mFunctions.find(address);
        return it != sCurrent->mFunctions.end() ? it->second : nullptr;
    }

    static constexpr Port::Mobile::ImageSource kSource{SegmentData, Lift, IsImageData, FunctionToHost};
    static constexpr Port::Mobile::ImageSource kRuntimeFunctions{SegmentData, Lift, IsImageData, Port_GameFunctionToHost};
    static inline MobileImage* sCurrent = nullptr;

    std::vector<std::uint8_t> mBytes;
    std::vector<std::uint8_t> mData = std::vector<std::uint8_t>(256, 0);
    std::map<std::uint32_t, void*> mLifted;
    std::map<std::uint32_t, void*> mFunctions;
};

} // namespace KorvaneTest
