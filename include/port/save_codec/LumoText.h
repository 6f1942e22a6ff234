#pragma once

// Names as the saves store them: fixed-length byte fields in the Lumetta character set (0x50 ends a
// text, 0x5D stands for the player's name, written "<PLAYER>") or in its 8-bit variant (a byte is
// its Latin-1 character, four codes are special glyphs, 0x00 ends a text). A byte without a
// character is written "<%02X>" in text, so every field decodes to a text; TextCodec keeps the exact
// bytes beside the text where encoding the text would not give them back.

#include "port/save_codec/Codec.h"
#include "port/save_codec/Document.h"
#include "port/save_codec/Values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velodra_save {

inline constexpr std::uint8_t kLumoTerminator = 0x50;
inline constexpr std::uint8_t kLumoPlayer = 0x5D;

using TextIndex = std::map<std::string, std::uint8_t, std::less<>>;

// The Lumetta character of each byte, empty where it has none (0x50 and 0x5D included: the
// conversions handle those two). Built once, on first use, and never changed.
const std::array<std::string, 256>& LumoCharTable();
// The table's inverse over its 102 characters.
const TextIndex& LumoCharIndex();
// The 8-bit variant's special codes: the male and female signs, "<ZN>" and "<TR>".
const TextIndex& Latin1Specials();

// Up to `count` bytes of the Lumetta set as text, ending at 0x50. Never fails.
std::string DecodeLumoText(const std::uint8_t* bytes, std::size_t count);
// Exactly `length` bytes: the text, 0x50, then `fill`. Fails with
// "character '…' has no Lumetta encoding" or "text '…' needs N bytes, field has L".
Bytes EncodeLumoText(std::string_view text, std::size_t length, std::uint8_t fill);
// Whether EncodeLumoText(text, length, 0) succeeds; if not and message is given, the failure.
bool LumoTextFits(std::string_view text, std::size_t length, std::string* message = nullptr);

// The same pair for the 8-bit variant; the encoder pads with 0x00 and fails with
// "'latin-1' codec can't encode character '…'" above U+00FF.
std::string DecodeLatin1Text(const std::uint8_t* bytes, std::size_t count);
Bytes EncodeLatin1Text(std::string_view text, std::size_t length);

// A text's tokens: a run from '<' to the next '>' is one; every other code point is one.
std::vector<std::string> SplitTextTokens(std::string_view text);
// A character of the Lumetta set that stands in for a typographic one it lacks (curly quotes,
// dashes, "<M>", "<F>"), or empty.
std::string TextFallback(std::string_view token);
// The byte of an escape "<hh>": its inner text in base 16, 0..255 ("byte must be in range(0, 256)").
std::uint8_t HexTokenByte(std::string_view token);
// The text between apostrophes, as the messages quote it.
std::string Repr(std::string_view text);
// The text of a name in either JSON form: a string, or an object's "text" string; else empty.
std::string TextOf(const velodra_save::Document& value);

// One name field of `length` bytes. It decodes to a string when encoding that string gives the
// field's exact bytes, else to {"text", "raw"}; an object whose "text" is unchanged (or absent)
// encodes as its "raw", which must then be `length` bytes, and otherwise as its new "text".
class TextCodec final : public Codec {
  public:
    TextCodec(std::size_t length, bool lumoCharset) : Codec(length), mLumoCharset(lumoCharset) {}
    velodra_save::Document Decode(const std::uint8_t* at) const override;
    Bytes Encode(const velodra_save::Document& value) const override;

    bool LumoCharset() const { return mLumoCharset; }

  private:
    std::string DecodeText(const std::uint8_t* at, std::size_t count) const;
    Bytes EncodeText(std::string_view text) const;

    bool mLumoCharset;
};

} // namespace velodra_save
