/*
 * Provides shared codecs for little-endian integer fields, one class set up by width and
 * signedness. Decode joins the bytes and extends the sign, while Encode splits the number from
 * IntFieldValue back into the same byte order. Each accessor builds its codec on first use and
 * returns that same object afterwards.
 */
#include "port/save_codec/LittleInt.h"

#include "CodecDetail.h"

namespace velodra_save {

using json = velodra_save::Document;

namespace {

// The twin of the big-endian integer codec: lowest byte first.
class LittleIntCodec final : public Codec {
  public:
    LittleIntCodec(std::size_t width, bool isSigned) : Codec(width), mSigned(isSigned) {}

    json Decode(const std::uint8_t* at) const override {
        std::uint64_t value = 0;
        for (std::size_t i = Size(); i-- > 0;) {
            value = value << 8 | at[i];
        }
        const unsigned bits = static_cast<unsigned>(Size() * 8);
        // With width 2, the bytes FE FF join to 0xFFFE; bit 15 is set, so the bits from 16 up are
        // filled and the result is -2. A signed width must stay below 8 bytes, as a shift by 64 is
        // undefined.
        if (mSigned && (value >> (bits - 1) & 1) != 0) {
            value |= ~std::uint64_t{0} << bits;
        }
        return static_cast<std::int64_t>(value);
    }

    Bytes Encode(const json& value) const override {
        const auto number = static_cast<std::uint64_t>(IntFieldValue(value, Size(), mSigned));
        Bytes bytes(Size());
        for (std::size_t i = 0; i < Size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(number >> (8 * i));
        }
        return bytes;
    }

  private:
    bool mSigned;
};

} // namespace

CodecPtr LeU8Ptr() {
    static const CodecPtr codec = std::make_shared<LittleIntCodec>(1, false);
    return codec;
}

CodecPtr LeU16Ptr() {
    static const CodecPtr codec = std::make_shared<LittleIntCodec>(2, false);
    return codec;
}

CodecPtr LeI16Ptr() {
    static const CodecPtr codec = std::make_shared<LittleIntCodec>(2, true);
    return codec;
}

CodecPtr LeU32Ptr() {
    static const CodecPtr codec = std::make_shared<LittleIntCodec>(4, false);
    return codec;
}

} // namespace velodra_save
