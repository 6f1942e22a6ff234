/*
 * Discards every buffer, opens without fail and reports exactly the desired amount as buffered, so
 * a caller comparing the two finds nothing to make up.
 */
#include "kit/audio/NullAudioPlayer.h"

#include "kit/log/Log.h"

namespace Kit {

NullAudioPlayer::NullAudioPlayer(AudioSettings settings) : AudioPlayer(settings) {}

NullAudioPlayer::~NullAudioPlayer() {
    KIT_LOG_TRACE("destruct Null audio player");
}

std::int32_t NullAudioPlayer::Buffered() {
    return GetDesiredBuffered();
}

bool NullAudioPlayer::DoInit() {
    return true;
}

void NullAudioPlayer::DoClose() {}

void NullAudioPlayer::DoPlay(const std::uint8_t*, std::uint32_t) {}

} // namespace Kit
