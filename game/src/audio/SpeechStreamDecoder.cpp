// The speech stream decoder: opening, the refill and decode step, playback's share, and reading the
// stream's frames from the compressed ring.

#include "game/audio/SpeechStream.h"

#include "port/runtime/MessageQueues.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kHeaderBits = SPEECH_HEADER_BYTES * 8;
// Bytes ahead of the reader at which another block is asked for, and the bytes a frame with its
// run header may take.
constexpr std::uint32_t kRefillAhead = 3 * SPEECH_BLOCK_BYTES;
constexpr std::uint32_t kFrameBytes = 37;
// Buffered samples at which decoding pauses, and at which a starting stream counts as primed.
constexpr std::uint32_t kStopAhead = 2400;
constexpr std::uint32_t kPrimedAhead = 2240;
constexpr std::uint32_t kBlockWords = SPEECH_BLOCK_BYTES / 4;

std::uint32_t Waiting(const SpeechStreamDecoder* d) {
    return d->decodedSamples - d->consumedSamples;
}

// The next n bits, least significant first, from the big-endian words of the compressed ring.
std::uint32_t ReadBits(SpeechStreamDecoder* d, int n) {
    std::uint32_t value = 0;
    for (int got = 0; got < n;) {
        const std::uint32_t byte = (d->bitPos >> 5) * 4 % SPEECH_COMPRESSED_BYTES;
        const std::uint8_t* w = d->compressed + byte;
        const std::uint32_t word = std::uint32_t{w[0]} << 24 | std::uint32_t{w[1]} << 16 |
                                   std::uint32_t{w[2]} << 8 | w[3];
        const int at = static_cast<int>(d->bitPos & 31);
        const int take = n - got < 32 - at ? n - got : 32 - at;
        const std::uint32_t bits = (word >> at) & (take == 32 ? ~0u : (1u << take) - 1);
        value |= bits << got;
        got += take;
        d->bitPos += static_cast<std::uint32_t>(take);
    }
    return value;
}

void SilentFrame(SpeechStreamDecoder* d, std::int16_t* out) {
    std::memset(out, 0, sizeof(std::int16_t) * GSM_FRAME_SAMPLES);
    d->gsm.silentFrames -= 1;
}

// Step 1: a block that arrived; the first one carries the header.
void TakeArrivedBlock(SpeechStreamDecoder* d) {
    if (!d->pending || Port_RecvMesg64(&d->completionQueue, nullptr, 0) != 0) {
        return;
    }
    std::uint32_t words = d->wordsRemaining;
    if (d->fetchedBytes == 0) {
        const std::uint8_t* h = d->compressed;
        d->framesLeft = static_cast<std::int16_t>(h[4] << 8 | h[5]);
        d->headerValue = static_cast<std::uint16_t>(h[6] << 8 | h[7]);
        words = std::uint32_t{h[9]} << 16 | std::uint32_t{h[10]} << 8 | h[11];
        d->bitPos = kHeaderBits;
    }
    d->fetchedBytes += SPEECH_BLOCK_BYTES;
    d->wordsRemaining = words < kBlockWords ? 0 : words - kBlockWords;
    d->pending = 0;
}

// Step 2: the next block while no more than 3 KiB are ahead of the reader.
void RequestBlock(SpeechStreamDecoder* d) {
    if (d->pending || d->state < SPEECH_STREAM_STARTING || d->state > SPEECH_STREAM_PLAYING ||
        d->fetchedBytes - d->consumedBytes > kRefillAhead || d->readCallback == nullptr) {
        return;
    }
    std::uint32_t length = SPEECH_BLOCK_BYTES;
    if (d->fetchedBytes != 0) {
        if (d->wordsRemaining == 0) {
            return;
        }
        if (d->wordsRemaining <= kBlockWords) {
            length = d->wordsRemaining * 4;
        }
    }
    d->pending = 1;
    d->readCallback(d->streamBase + d->fetchedBytes,
                    d->compressed + d->fetchedBytes % SPEECH_COMPRESSED_BYTES, length, &d->completionQueue);
}

// Whether the reader may take a frame: 37 bytes ahead of it, or the whole stream in. The last
// frames of a stream that ends close behind a block's end would otherwise never be read.
bool FrameAvailable(const SpeechStreamDecoder* d) {
    if (d->fetchedBytes == 0) {
        return false;
    }
    return d->fetchedBytes - d->consumedBytes >= kFrameBytes || (d->wordsRemaining == 0 && !d->pending);
}

} // namespace

extern "C" {

void SpeechStream_Open(SpeechStreamDecoder* decoder, std::uint32_t streamBase, SpeechStreamReadCallback readCallback) {
    Gsm_InitState(&decoder->gsm);
    decoder->readCallback = readCallback;
    decoder->streamBase = streamBase;
    port_osCreateMesgQueue(&decoder->completionQueue, &decoder->completionMessage, 1);
    decoder->state = readCallback != nullptr && streamBase != 0 ? SPEECH_STREAM_STARTING : SPEECH_STREAM_CLOSED;
    decoder->pending = 0;
    decoder->framesLeft = 0;
    decoder->headerValue = 0;
    decoder->wordsRemaining = 0;
    decoder->bitPos = 0;
    decoder->consumedBytes = 0;
    decoder->fetchedBytes = 0;
    decoder->consumedSamples = 0;
    decoder->decodedSamples = 0;
    decoder->framesPerStep = 2;
}

std::uint32_t SpeechStream_Step(SpeechStreamDecoder* d) {
    TakeArrivedBlock(d);
    RequestBlock(d);

    // A stream only decodes the frames its header counts: past them the bits are not its own.
    std::uint32_t w = Waiting(d);
    if (w < kStopAhead) {
        for (int i = 0; i < d->framesPerStep && d->framesLeft > 0 && FrameAvailable(d); ++i) {
            Gsm_ReadStreamFrame(d, d->ring + d->decodedSamples % SPEECH_RING_SAMPLES);
            d->consumedBytes = (d->bitPos >> 3) & ~3u;
            d->decodedSamples += GSM_FRAME_SAMPLES;
            d->framesLeft -= 1;
            w += GSM_FRAME_SAMPLES;
            if (w >= kStopAhead) {
                break;
            }
        }
    }
    // A stream shorter than the priming amount is primed once all of it is decoded.
    const bool allDecoded = d->fetchedBytes != 0 && d->framesLeft <= 0;
    if (d->state == SPEECH_STREAM_STARTING && (w >= kPrimedAhead || allDecoded)) {
        d->state = SPEECH_STREAM_PRIMED;
    }
    return d->decodedSamples;
}

std::uint32_t SpeechStream_Consume(SpeechStreamDecoder* d, std::uint32_t n) {
    if (d->state != SPEECH_STREAM_PLAYING) {
        return 0;
    }
    const std::uint32_t available = Waiting(d);
    const std::uint32_t taken = n < available ? n : available;
    if (n >= available && d->framesLeft <= 0) {
        d->state = SPEECH_STREAM_ENDED;
    }
    d->consumedSamples += taken;
    return taken;
}

void SpeechStream_Start(SpeechStreamDecoder* d) {
    if (d->state == SPEECH_STREAM_PRIMED) {
        d->state = SPEECH_STREAM_PLAYING;
    }
}

void SpeechStream_End(SpeechStreamDecoder* d) {
    d->state = SPEECH_STREAM_ENDED;
}

void Gsm_ReadStreamFrame(SpeechStreamDecoder* d, std::int16_t out[GSM_FRAME_SAMPLES]) {
    GsmState& g = d->gsm;
    if (g.silentFrames != 0) {
        SilentFrame(d, out);
        return;
    }
    if (g.framesInRun == 0) {
        if (ReadBits(d, 1) != 0) {
            g.silentFrames = static_cast<std::uint16_t>(ReadBits(d, 4) + 1);
            SilentFrame(d, out);
            return;
        }
        g.framesInRun = static_cast<std::uint16_t>(ReadBits(d, 7) + 1);
    }
    GsmFrame frame;
    for (int i = 0; i < GSM_LAR_COUNT; ++i) {
        frame.lar[i] = static_cast<std::uint8_t>(ReadBits(d, kGsmLarBits[i]));
    }
    for (GsmSubframe& s : frame.sub) {
        s.lag = static_cast<std::uint8_t>(ReadBits(d, 7));
        s.gain = static_cast<std::uint8_t>(ReadBits(d, 2));
        s.grid = static_cast<std::uint8_t>(ReadBits(d, 2));
        s.blockMax = static_cast<std::uint8_t>(ReadBits(d, 6));
        for (std::uint8_t& p : s.pulses) {
            p = static_cast<std::uint8_t>(ReadBits(d, 3));
        }
    }
    g.framesInRun -= 1;
    Gsm_DecodeFrame(d, &frame, out);
}

void Gsm_DecodeFrame(SpeechStreamDecoder* decoder, const GsmFrame* frame, std::int16_t out[GSM_FRAME_SAMPLES]) {
    Gsm_DecodeFrameState(&decoder->gsm, frame, out);
}

void Gsm_DecodeLarAndSynthesize(SpeechStreamDecoder* decoder, const std::uint8_t codes[GSM_LAR_COUNT],
                                const std::int16_t residual[GSM_FRAME_SAMPLES], std::int16_t out[GSM_FRAME_SAMPLES]) {
    Gsm_DecodeLarAndSynthesizeState(&decoder->gsm, codes, residual, out);
}

void Gsm_DecodeStandardFrame(SpeechStreamDecoder* decoder, const std::uint8_t bytes[GSM_STANDARD_FRAME_BYTES],
                             std::int16_t out[GSM_FRAME_SAMPLES]) {
    GsmFrame frame;
    Gsm_UnpackStandardFrame(bytes, &frame);
    Gsm_DecodeFrame(decoder, &frame, out);
}

} // extern "C"
