#pragma once

// Byte scripts of sequences for the sound driver's tests: commands are written as bytes, with big-
// endian 16-bit values, var values, and references to labels (absolute offsets from the sequence's
// start, or 16- and 8-bit offsets relative to the end of the field) that Bytes() resolves. One
// assembler writes a whole sequence: the player's script, its channels' and its layers' scripts
// and their data, each at a label.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace KorvaneTest {

class SeqAssembler {
  public:
    // Raw bytes (each 0..255).
    SeqAssembler& Op(std::initializer_list<int> bytes) {
        for (int b : bytes) {
            mBytes.push_back(static_cast<std::uint8_t>(b));
        }
        return *this;
    }
    SeqAssembler& U16(int value) {
        return Op({(value >> 8) & 0xFF, value & 0xFF});
    }
    // One byte below 0x80, else two with bit 15 set.
    SeqAssembler& Var(int value) {
        return value < 0x80 ? Op({value}) : Op({0x80 | ((value >> 8) & 0x7F), value & 0xFF});
    }
    SeqAssembler& Label(const std::string& name) {
        mLabels[name] = Here();
        return *this;
    }
    // The label's offset as a big-endian u16.
    SeqAssembler& At(const std::string& name) {
        mFixups.push_back({Here(), name, Kind::Absolute});
        return U16(0);
    }
    // The label's distance from the end of this s16.
    SeqAssembler& Rel16(const std::string& name) {
        mFixups.push_back({Here(), name, Kind::Relative16});
        return U16(0);
    }
    // The label's distance from the end of this s8.
    SeqAssembler& Rel8(const std::string& name) {
        mFixups.push_back({Here(), name, Kind::Relative8});
        return Op({0});
    }
    SeqAssembler& Fill(std::size_t count, int value = 0) {
        mBytes.insert(mBytes.end(), count, static_cast<std::uint8_t>(value));
        return *this;
    }
    std::uint32_t Here() const { return static_cast<std::uint32_t>(mBytes.size()); }
    std::uint32_t Offset(const std::string& name) const {
        const auto it = mLabels.find(name);
        if (it == mLabels.end()) {
            throw std::invalid_argument("no label " + name);
        }
        return it->second;
    }

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out = mBytes;
        for (const Fixup& f : mFixups) {
            const std::int64_t target = Offset(f.label);
            if (f.kind == Kind::Relative8) {
                out[f.at] = static_cast<std::uint8_t>(target - (f.at + 1));
                continue;
            }
            const std::int64_t value = f.kind == Kind::Absolute ? target : target - (f.at + 2);
            out[f.at] = static_cast<std::uint8_t>(value >> 8);
            out[f.at + 1] = static_cast<std::uint8_t>(value);
        }
        return out;
    }

  private:
    enum class Kind { Absolute, Relative16, Relative8 };
    struct Fixup {
        std::uint32_t at;
        std::string label;
        Kind kind;
    };
    std::vector<std::uint8_t> mBytes;
    std::map<std::string, std::uint32_t> mLabels;
    std::vector<Fixup> mFixups;
};

} // namespace KorvaneTest
