#pragma once

// Sound fonts as the cartridge image holds them, for the sound driver's tests: big-endian records
// that point at each other by offsets from the font's start. The header (drum list, effect list,
// one offset per instrument) comes first; every record is appended after it and its offset
// returned, so a test can point records at each other, share them, or point outside the font.

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {

struct FontSampleSpec {
    bool leading = false;
    std::uint8_t codec = 0;
    // 0 the first bank, 1 the second, 2 and 3 addressed directly.
    std::uint8_t medium = 0;
    bool preload = false;
    bool relocated = false;
    std::uint32_t size = 0x100;
    // From the start of its bank (media 0 and 1), else a device address.
    std::uint32_t data = 0;
    std::uint32_t loop = 0;
    std::uint32_t book = 0;
};

// A sample reference: a sample header's offset and a tuning.
struct FontSampleRef {
    std::uint32_t sample = 0;
    float tuning = 1.0f;
};

class SoundFontBuilder {
  public:
    explicit SoundFontBuilder(int instruments) : mInstruments(instruments) {
        bytes.resize(8 + 4 * static_cast<std::size_t>(instruments));
        Align();
    }

    std::vector<std::uint8_t> bytes;

    std::uint32_t Sample(const FontSampleSpec& s) {
        const std::uint32_t at = Here();
        Put8(static_cast<std::uint8_t>((s.leading ? 0x80 : 0) | (s.codec & 7) << 4 | (s.medium & 3) << 2 |
                                       (s.preload ? 2 : 0) | (s.relocated ? 1 : 0)));
        Put8(static_cast<std::uint8_t>(s.size >> 16));
        Put8(static_cast<std::uint8_t>(s.size >> 8));
        Put8(static_cast<std::uint8_t>(s.size));
        Put32(s.data);
        Put32(s.loop);
        Put32(s.book);
        return at;
    }
    // Decoder state byte i is 0x40 + i; withState false writes the 16 bytes of a loop without it.
    std::uint32_t Loop(std::uint32_t start, std::uint32_t end, std::int32_t count, std::uint32_t sampleEnd,
                       bool withState = true) {
        const std::uint32_t at = Here();
        Put32(start);
        Put32(end);
        Put32(static_cast<std::uint32_t>(count));
        Put32(sampleEnd);
        for (int i = 0; withState && i < 32; ++i) {
            Put8(static_cast<std::uint8_t>(0x40 + i));
        }
        return at;
    }
    // Coefficient byte i is 0x80 + i (mod 256).
    std::uint32_t Book(std::uint32_t order, std::uint32_t predictors, std::uint32_t written = ~0u) {
        const std::uint32_t at = Here();
        Put32(order);
        Put32(predictors);
        const std::uint32_t n = written != ~0u ? written : order * predictors * 16;
        for (std::uint32_t i = 0; i < n; ++i) {
            Put8(static_cast<std::uint8_t>(0x80 + i));
        }
        return at;
    }
    std::uint32_t Envelope() {
        const std::uint32_t at = Here();
        for (std::uint32_t word : {0x00010002u, 0xFFFF0000u}) {
            Put32(word);
        }
        return at;
    }
    std::uint32_t Instrument(std::uint8_t lowTop, std::uint8_t highBottom, std::uint8_t release,
                             std::uint32_t envelope, FontSampleRef low, FontSampleRef normal,
                             FontSampleRef high) {
        const std::uint32_t at = Here();
        Put8(1); // the image's loaded flag, which the build ignores
        Put8(lowTop);
        Put8(highBottom);
        Put8(release);
        Put32(envelope);
        for (const FontSampleRef& r : {low, normal, high}) {
            PutRef(r);
        }
        return at;
    }
    std::uint32_t Drum(std::uint8_t release, std::uint8_t pan, FontSampleRef sound, std::uint32_t envelope) {
        const std::uint32_t at = Here();
        Put8(release);
        Put8(pan);
        Put8(1);
        Put8(0);
        PutRef(sound);
        Put32(envelope);
        return at;
    }
    void SetInstrument(int index, std::uint32_t offset) {
        Patch32(8 + 4 * static_cast<std::uint32_t>(index), offset);
    }
    // The drum list (one offset each, 0 for none) at the end; the header points at it.
    void SetDrums(const std::vector<std::uint32_t>& drums) {
        Patch32(0, Here());
        for (std::uint32_t d : drums) {
            Put32(d);
        }
    }
    void SetEffects(const std::vector<FontSampleRef>& effects) {
        Patch32(4, Here());
        for (const FontSampleRef& e : effects) {
            PutRef(e);
        }
    }
    void Patch32(std::uint32_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::uint32_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
        }
    }
    std::uint32_t Here() {
        Align();
        return static_cast<std::uint32_t>(bytes.size());
    }
    int instruments() const { return mInstruments; }

  private:
    void Align() {
        while (bytes.size() % 4 != 0) {
            bytes.push_back(0);
        }
    }
    void Put8(std::uint8_t v) { bytes.push_back(v); }
    void Put32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            Put8(static_cast<std::uint8_t>(v >> (24 - 8 * i)));
        }
    }
    void PutRef(const FontSampleRef& r) {
        Put32(r.sample);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &r.tuning, sizeof bits);
        Put32(bits);
    }

    int mInstruments;
};

} // namespace KorvaneTest
