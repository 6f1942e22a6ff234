#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace KorvaneTest {

// Lays out a handheld ROM from byte lists: code and data at chosen addresses, labels, relative
// (JR) and absolute (JP, CALL, LD rr,nn) references resolved at the end, and the header at
// 0x100..0x14F (NOP; JP 0x0150 and the cartridge fields the emulator reads).
class LumoAssembler {
  public:
    struct Header {
        std::uint8_t colour = 0x00;   // 0x143: 0x80 colour capable, 0xC0 colour only
        std::uint8_t type = 0x00;     // 0x147
        std::uint8_t romSize = 0x00;  // 0x148
        std::uint8_t ramSize = 0x00;  // 0x149
        std::uint16_t entry = 0x0150; // JP target at 0x101
    };

    explicit LumoAssembler(std::size_t size = 0x8000) : mRom(size, 0x00) {}

    LumoAssembler& SetHeader(const Header& header) {
        Org(0x100).Bytes({0x00, 0xC3, static_cast<std::uint8_t>(header.entry),
                          static_cast<std::uint8_t>(header.entry >> 8)});
        mRom.at(0x143) = header.colour;
        mRom.at(0x147) = header.type;
        mRom.at(0x148) = header.romSize;
        mRom.at(0x149) = header.ramSize;
        return *this;
    }
    // The place the next bytes go: a ROM offset (bank b's 0x4000 window starts at b x 0x4000)
    // whose address, for labels, is `address` (default: the offset, or its 0x4000 window).
    LumoAssembler& Org(std::size_t offset) {
        mAt = offset;
        mBase = offset < 0x4000 ? 0 : offset - 0x4000 - (offset - 0x4000) % 0x4000;
        return *this;
    }
    LumoAssembler& Label(const std::string& name) {
        mLabels[name] = Address();
        return *this;
    }
    LumoAssembler& Bytes(std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) {
            mRom.at(mAt++) = b;
        }
        return *this;
    }
    LumoAssembler& Bytes(const std::vector<std::uint8_t>& bytes) {
        for (std::uint8_t b : bytes) {
            mRom.at(mAt++) = b;
        }
        return *this;
    }
    // A signed byte: label minus the address after it.
    LumoAssembler& Rel(const std::string& label) {
        mFixups.push_back({mAt, static_cast<std::uint16_t>(Address() + 1), label, false});
        mRom.at(mAt++) = 0;
        return *this;
    }
    // A little-endian word: the label's address.
    LumoAssembler& Abs(const std::string& label) {
        mFixups.push_back({mAt, 0, label, true});
        mAt += 2;
        return *this;
    }
    std::uint16_t Address() const { return static_cast<std::uint16_t>(mAt - mBase); }
    std::uint16_t AddressOf(const std::string& label) const { return mLabels.at(label); }

    std::vector<std::uint8_t> Build() const {
        std::vector<std::uint8_t> rom = mRom;
        for (const Fixup& f : mFixups) {
            const auto found = mLabels.find(f.label);
            if (found == mLabels.end()) {
                throw std::runtime_error("unknown label " + f.label);
            }
            if (f.absolute) {
                rom.at(f.at) = static_cast<std::uint8_t>(found->second);
                rom.at(f.at + 1) = static_cast<std::uint8_t>(found->second >> 8);
            } else {
                const int offset = static_cast<int>(found->second) - static_cast<int>(f.from);
                if (offset < -128 || offset > 127) {
                    throw std::runtime_error("relative jump out of range to " + f.label);
                }
                rom.at(f.at) = static_cast<std::uint8_t>(offset);
            }
        }
        return rom;
    }

  private:
    struct Fixup {
        std::size_t at;
        std::uint16_t from;
        std::string label;
        bool absolute;
    };
    std::vector<std::uint8_t> mRom;
    std::size_t mAt = 0;
    std::size_t mBase = 0;
    std::map<std::string, std::uint16_t> mLabels;
    std::vector<Fixup> mFixups;
};

} // namespace KorvaneTest
