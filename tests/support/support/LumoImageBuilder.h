#pragma once

// What the builders of both Lumetta generations' 32 KiB save images share: bytes put at offsets,
// item lists of pairs and species flag fields. Each generation's builder derives from it and adds
// its own lists and checksums. Header-only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace KorvaneTest {

template <typename Derived>
class LumoImageBuilder {
  public:
    Derived& Put(std::size_t at, const std::vector<std::uint8_t>& bytes) {
        std::copy(bytes.begin(), bytes.end(), mImage.begin() + static_cast<std::ptrdiff_t>(at));
        return Self();
    }
    Derived& Byte(std::size_t at, std::uint8_t value) {
        mImage[at] = value;
        return Self();
    }
    // Count, pairs, 0xFF.
    Derived& Items(std::size_t at, const std::vector<std::pair<std::uint8_t, std::uint8_t>>& pairs) {
        mImage[at] = static_cast<std::uint8_t>(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            mImage[at + 1 + 2 * i] = pairs[i].first;
            mImage[at + 2 + 2 * i] = pairs[i].second;
        }
        mImage[at + 1 + 2 * pairs.size()] = 0xFF;
        return Self();
    }
    // Species s sets bit (s - 1) % 8 of byte (s - 1) / 8.
    Derived& Flags(std::size_t at, const std::vector<int>& species) {
        for (const int s : species) {
            mImage[at + static_cast<std::size_t>(s - 1) / 8] |= static_cast<std::uint8_t>(1 << ((s - 1) % 8));
        }
        return Self();
    }

    const std::vector<std::uint8_t>& Image() const { return mImage; }

  protected:
    std::vector<std::uint8_t> mImage = std::vector<std::uint8_t>(32768, 0);

  private:
    Derived& Self() { return static_cast<Derived&>(*this); }
};

} // namespace KorvaneTest
