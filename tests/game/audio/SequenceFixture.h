#pragma once

// Sequences played by the driver on the real host runtime: a script assembled into sequence 0
// (support/SeqAssembler.h), its fonts (support/SoundFontBuilder.h), started on a player, and the
// sequences run update by update. At 8 kHz a frame is one update and every update is a tick at the
// default tempo.

#include "NoteFixture.h"

#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundLoad.h"

#include "support/SeqAssembler.h"
#include "support/SoundFontBuilder.h"

#include <cstdint>
#include <vector>

namespace KorvaneTest {

class SequenceFixture : public NoteFixture {
  protected:
    // Sequence 0 holds the script and lists the fonts; the driver starts with the notes.
    void Load(const SeqAssembler& script, std::vector<std::uint8_t> fonts = {}, std::uint8_t notes = 8,
              std::uint32_t rate = 8000) {
        data.sequences.assign(1, SoundEntry{});
        data.sequences[0].bytes = script.Bytes();
        // Room behind the script, as a sequence's data usually has.
        data.sequences[0].bytes.resize(data.sequences[0].bytes.size() + 16, 0);
        data.seqFonts = {std::move(fonts)};
        StartNotes(notes, rate);
    }
    // Load, then start sequence 0 on the player.
    void Play(const SeqAssembler& script, std::vector<std::uint8_t> fonts = {}, std::uint8_t notes = 8,
              std::uint32_t rate = 8000, int player = 0) {
        Load(script, std::move(fonts), notes, rate);
        SoundLoad_StartSeqPlayer(player, 0);
    }
    // A font of the builder's bytes with its counts, and a sample bank of the bytes.
    void AddFont(const SoundFontBuilder& font, std::uint8_t instruments, std::uint8_t drums, std::uint16_t effects,
                 std::uint8_t bank = 0xFF) {
        data.fonts.push_back(
            SoundEntry::FontBytes(font.bytes, SOUND_POLICY_TEMPORARY, instruments, drums, effects, bank));
    }
    static void Updates(int n) {
        for (int i = 0; i < n; ++i) {
            Audio_ProcessSequences(0);
        }
    }
    static SeqPlayer& Player(int index = 0) { return *SoundDriver_Player(index); }
    static SeqChannel& Channel(int index, int player = 0) { return *Player(player).channels[index]; }
    static SeqLayer* Layer(int channel, int slot = 0, int player = 0) {
        return Channel(channel, player).layers[slot];
    }
    // The byte at offset of the player's sequence.
    static std::uint8_t SeqByteOf(std::uint32_t offset, int player = 0) { return Player(player).seqData[offset]; }
};

} // namespace KorvaneTest
