#pragma once

// Synthetic ROM data in either byte order: in console order inside a relocatable blob, addressed
// through the blob's window, or in host order in a buffer bound to segment 6 (data the host
// converted). The same bytes written through it read the same to code that honours the order.

#include "game/core/Segments.h"

#include "port/runtime/CodeAddresses.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace KorvaneTest {

enum class ByteOrder { Console, Host };

inline void PrintTo(ByteOrder order, std::ostream* out) {
    *out << (order == ByteOrder::Console ? "console order" : "host order");
}

// Names the cases of a test parameterised by the order.
struct OrderName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param == ByteOrder::Console ? "Console" : "Host";
    }
};

class OrderedData {
  public:
    static constexpr std::uint32_t kSegment = 6;

    explicit OrderedData(ByteOrder order, std::size_t size = 0x2000) : mOrder(order), mBytes(size, 0) {
        if (order == ByteOrder::Console) {
            mBase = Port_VblobAlloc(mBytes.data(), static_cast<std::uint32_t>(size), 0);
        } else {
            Segment_Set(kSegment, mBytes.data(), size);
            mBase = kSegment << 24;
        }
    }
    ~OrderedData() {
        if (mOrder == ByteOrder::Console) {
            Port_VblobFree(mBytes.data());
        } else {
            Segment_Clear(kSegment);
        }
    }
    OrderedData(const OrderedData&) = delete;
    OrderedData& operator=(const OrderedData&) = delete;

    void Put8(std::size_t offset, std::uint8_t v) { mBytes.at(offset) = v; }
    void Put16(std::size_t offset, std::uint16_t v) {
        if (mOrder == ByteOrder::Console) {
            mBytes.at(offset) = static_cast<std::uint8_t>(v >> 8);
            mBytes.at(offset + 1) = static_cast<std::uint8_t>(v);
        } else {
            std::memcpy(At(offset, sizeof v), &v, sizeof v);
        }
    }
    void Put32(std::size_t offset, std::uint32_t v) {
        if (mOrder == ByteOrder::Console) {
            Put16(offset, static_cast<std::uint16_t>(v >> 16));
            Put16(offset + 2, static_cast<std::uint16_t>(v));
        } else {
            std::memcpy(At(offset, sizeof v), &v, sizeof v);
        }
    }
    // Command words one after the other from the offset.
    void PutWords(std::size_t offset, const std::vector<std::uint32_t>& words) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            Put32(offset + 4 * i, words[i]);
        }
    }

    std::uint32_t Address(std::size_t offset) const { return mBase + static_cast<std::uint32_t>(offset); }
    std::uint8_t* Host(std::size_t offset) { return mBytes.data() + offset; }
    std::uint64_t HostWord(std::size_t offset) { return reinterpret_cast<std::uintptr_t>(Host(offset)); }

  private:
    std::uint8_t* At(std::size_t offset, std::size_t length) {
        (void)mBytes.at(offset + length - 1); // a test writing past its data fails loudly
        return mBytes.data() + offset;
    }

    ByteOrder mOrder;
    std::vector<std::uint8_t> mBytes;
    std::uint32_t mBase = 0;
};

} // namespace KorvaneTest
