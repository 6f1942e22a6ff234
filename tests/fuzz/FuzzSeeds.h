#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaneFuzz {

// Where a target writes the seed inputs it makes from the test builders. `scripts/fuzz --seeds`
// runs every target with KORVANE_FUZZ_WRITE_SEEDS set to its corpus folder; the files are kept in
// the repository, next to the findings.
class Seeds {
  public:
    explicit Seeds(std::filesystem::path folder) : mFolder(std::move(folder)) {}
    void Add(const std::string& name, std::string_view bytes);
    void Add(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        Add(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

  private:
    std::filesystem::path mFolder;
};

// Reads the fuzz input from the front: fixed-size values, then whatever is left.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
    std::uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    std::uint32_t Word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = value << 8 | Byte();
        }
        return value;
    }
    std::string_view Rest() {
        std::string_view rest(reinterpret_cast<const char*>(mData) + mAt, mSize - mAt);
        mAt = mSize;
        return rest;
    }
    // Up to `count` bytes, fewer at the end.
    std::string_view Take(std::size_t count) {
        const std::size_t n = count < mSize - mAt ? count : mSize - mAt;
        std::string_view part(reinterpret_cast<const char*>(mData) + mAt, n);
        mAt += n;
        return part;
    }
    std::size_t Left() const { return mSize - mAt; }

  private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

} // namespace KorvaneFuzz

// Each target defines this; it writes the target's seed inputs.
void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds);
