// The JPEG decoder: the marker scan, the tables, the bit reader and the Huffman decoding of each MCU,
// and the decode loop that hands every MCU to a coprocessor JPEG task.

#include "game/core/Jpeg.h"

#include "game/core/Pools.h"
#include "game/core/Scheduler.h"
#include "game/core/Video.h"

#include "port/runtime/JpegTask.h"
#include "port/runtime/MessageQueues.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Huff_BuildTable writes at most 256 code lengths and a closing 0, which is 257 bytes, and at most
// 256 codes of two bytes, which is 512; both areas have room for that.
constexpr std::uint32_t kSizeWorkBytes = 272;
constexpr std::uint32_t kCodeWorkBytes = 528;
constexpr std::uint8_t kSampling2x1 = 0x21;
constexpr std::uint16_t kNoCode = 0xFFFF;
constexpr std::uint64_t kUnbounded = ~std::uint64_t{0};

// The JPEG task's buffers: the host runs the task without them, but the record names them.
alignas(16) std::uint8_t sTaskBoot[208];
alignas(16) std::uint8_t sTaskCode[4096];
alignas(16) std::uint8_t sTaskData[2048];
alignas(16) std::uint8_t sTaskYield[512];

std::uint32_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}

// --- Bit reader ----------------------------------------------------------------------------------

void ReaderStart(JpegBitReader& r, const std::uint8_t* data, const std::uint8_t* end) {
    // The clear also wipes r.end. Jpeg_DecodeMcus passes that very field, which works because end
    // arrives by value.
    r = JpegBitReader{};
    r.data = data;
    r.end = end;
}

// Whole bytes until at least 25 bits are held; a 0x00 after 0xFF is stuffing and skipped.
void Refill(JpegBitReader& r) {
    // The held bits sit at the top of the 32-bit buffer, so a further byte fits while at most 24
    // are held. Past the end zeros are fed in and position still counts them, which is what
    // Overrun measures. The bytes FF 00 3F give the data FF 3F.
    while (r.bits <= 24) {
        std::uint32_t byte = 0;
        for (;;) {
            byte = r.position < static_cast<std::uint64_t>(r.end - r.data) ? r.data[r.position] : 0;
            r.position += 1;
            if (r.lastWasFF && byte == 0x00) {
                r.lastWasFF = 0;
                continue;
            }
            break;
        }
        r.lastWasFF = byte == 0xFF ? 1 : 0;
        r.buffer |= byte << (24 - r.bits);
        r.bits += 8;
    }
}

std::uint32_t Peek16(JpegBitReader& r) {
    Refill(r);
    return r.buffer >> 16;
}

void Consume(JpegBitReader& r, int n) {
    r.buffer <<= n;
    r.bits -= n;
}

std::uint32_t ReadBits(JpegBitReader& r, int n) {
    if (n == 0) {
        return 0;
    }
    Refill(r);
    const std::uint32_t value = r.buffer >> (32 - n);
    Consume(r, n);
    return value;
}

// Bits were taken from past the stream's end: it was cut short. The reader looks ahead by a few
// bytes, so only what was consumed counts.
bool Overrun(const JpegBitReader& r) {
    // A byte used only in part counts as consumed: with a stream of 10 bytes, position 12 and 15
    // bits held, 12 - 1 = 11 is past the end, while with 24 bits held 12 - 3 = 9 is not.
    const auto consumed = static_cast<std::uint64_t>(r.position) - static_cast<std::uint64_t>(r.bits / 8);
    return consumed > static_cast<std::uint64_t>(r.end - r.data);
}

// F.2.2.1: the extra bits as a signed value.
std::int32_t Extend(std::uint32_t bits, int size) {
    if (size == 0) {
        return 0;
    }
    const auto v = static_cast<std::int32_t>(bits);
    // The lower half of the range stands for negative values: with size 3, the bits 2 become 2 - 8
    // + 1 = -5, and 5 stays 5.
    return v < (1 << (size - 1)) ? v - (1 << size) + 1 : v;
}

// --- The decode ----------------------------------------------------------------------------------

struct WorkAreas {
    std::uint8_t* sizes = static_cast<std::uint8_t*>(Pool_AllocSystem(kSizeWorkBytes));
    std::uint16_t* codes = static_cast<std::uint16_t*>(Pool_AllocSystem(kCodeWorkBytes));
    ~WorkAreas() {
        Pool_FreeSystem(codes);
        Pool_FreeSystem(sizes);
    }
    bool Ok() const { return sizes != nullptr && codes != nullptr; }
};

// Header, quantisation and Huffman tables; false when any of them is missing or invalid.
bool ReadTables(JpegDecoder& d, const std::uint8_t* stream, const std::uint8_t* end) {
    const WorkAreas work;
    if (!work.Ok() || Jpeg_ParseHeader(&d.header, stream, end) != 0) {
        return false;
    }
    const JpegHeader& h = d.header;
    if (h.quantEnd - h.quantSegment < 2 * 65) {
        return false;
    }
    Jpeg_CopyQuantTables(h.quantSegment, d.quant, 2);
    return Huff_ParseTables(h.huffmanSegment, h.huffmanEnd, d.tables, work.sizes, work.codes, 4) == 0;
}

// Once prepared, the task points at params in the same object and its queue at replyCell, so the
// object must stay where it is.
struct JpegTask {
    SchedTask task{};
    JpegTaskParams params{};
};

void PrepareTask(JpegTask& t, const JpegDecoder& d) {
    SpTask& sp = t.task.task;
    sp.type = PORT_TASK_JPEG;
    sp.ucodeBoot = sTaskBoot;
    sp.ucodeBootSize = sizeof sTaskBoot;
    sp.ucode = sTaskCode;
    sp.ucodeSize = sizeof sTaskCode;
    sp.ucodeData = sTaskData;
    sp.ucodeDataSize = sizeof sTaskData;
    sp.yieldData = sTaskYield;
    sp.yieldDataSize = sizeof sTaskYield;
    sp.data = &t.params;
    sp.dataSize = sizeof t.params;
    t.params.count = 1;
    t.params.mode = static_cast<std::uint64_t>(d.header.mode);
    t.params.yTable = d.quant[0];
    t.params.cbTable = d.quant[1];
    t.params.crTable = d.quant[1];
    port_osCreateMesgQueue(&t.task.replyQueue, &t.task.replyCell, 1);
}

} // namespace

extern "C" {

// Looks for markers and notes where the segments lie; nothing is copied. The search runs on
// through the scan data to the end marker or the end of the stream, and a missing end marker is no
// error. Returns 1 for a segment that leaves the stream or a missing piece.
int32_t Jpeg_ParseHeader(JpegHeader* result, const uint8_t* stream, const uint8_t* end) {
    *result = JpegHeader{};
    const std::uint8_t* p = stream;
    // A segment's body: from past its length word to its end, which must lie in the stream.
    const auto segment = [&](const std::uint8_t** start, const std::uint8_t** stop) {
        // The length word counts itself, so it is at least 2: a length of 67 gives a body of 65
        // bytes.
        if (end - p < 2 || Be16(p) < 2 || Be16(p) > static_cast<std::uint32_t>(end - p)) {
            return false;
        }
        const std::uint8_t* next = p + Be16(p);
        if (start != nullptr) {
            *start = p + 2;
            *stop = next;
        }
        p = next;
        return true;
    };
    bool ended = false;
    while (!ended && p < end) {
        if (*p++ != 0xFF || p >= end) {
            continue;
        }
        const std::uint8_t marker = *p++;
        bool ok = true;
        switch (marker) {
        case 0xC0:
            ok = segment(&result->frameHeader, &result->frameEnd);
            break;
        case 0xC4:
            ok = segment(&result->huffmanSegment, &result->huffmanEnd);
            break;
        case 0xDB:
            ok = segment(&result->quantSegment, &result->quantEnd);
            break;
        case 0xDA:
            ok = segment(nullptr, nullptr);
            result->scanData = p;
            break;
        case 0xD9:
            ended = true;
            break;
        case 0x00:
        case 0xD8:
        case 0xFF:
            // Stuffing, the image's start, or a fill byte before a marker.
            if (marker == 0xFF) {
                // Stepping back lets the second FF open a marker itself: in FF FF D9 the end
                // marker is still seen.
                --p;
            }
            break;
        default:
            if (marker >= 0xD0 && marker <= 0xD7) {
                result->restart = 1;
            } else {
                ok = segment(nullptr, nullptr);
            }
            break;
        }
        if (!ok) {
            return 1;
        }
    }
    const std::uint8_t* frame = result->frameHeader;
    if (frame == nullptr || result->frameEnd - frame < 8 || result->quantSegment == nullptr ||
        result->huffmanSegment == nullptr || result->scanData == nullptr) {
        return 1;
    }
    result->height = static_cast<std::uint16_t>(Be16(frame + 1));
    result->width = static_cast<std::uint16_t>(Be16(frame + 3));
    // Any sampling other than 2 x 1 is treated as mode 2, with four luma blocks to an MCU.
    result->mode = frame[7] == kSampling2x1 ? 0 : 2;
    return 0;
}

void Jpeg_CopyQuantTables(const uint8_t* source, uint16_t (*tables)[64], int32_t count) {
    for (std::int32_t t = 0; t < count; ++t) {
        const std::uint8_t* table = source + 65 * t + 1;
        for (int i = 0; i < 64; ++i) {
            tables[t][i] = table[i];
        }
    }
}

// Returns the number of symbols, or 0 for an unusable table. values is left pointing at the bytes
// after the 16 counts, so the caller must check that they lie in the segment.
int32_t Huff_BuildTable(const uint8_t* counts, HuffTable* table, uint8_t* sizeWork, uint16_t* codeWork,
                        int32_t tableClass) {
    std::int32_t total = 0;
    for (int l = 0; l < 16; ++l) {
        total += counts[l];
    }
    const std::int32_t limit = tableClass == 0 ? 16 : tableClass == 1 ? 256 : 0;
    if (total == 0 || total > limit) {
        return 0;
    }
    // C.1: the code length of every symbol, a 0 after the last.
    std::int32_t k = 0;
    for (int l = 1; l <= 16; ++l) {
        for (int i = 0; i < counts[l - 1]; ++i) {
            sizeWork[k++] = static_cast<std::uint8_t>(l);
        }
    }
    sizeWork[k] = 0;
    // C.2: canonical codes; a code that needs more bits than its length has makes the table invalid.
    std::uint32_t code = 0;
    std::uint32_t size = sizeWork[0];
    // One code of length 2 and two of length 3 give 00, then 010 and 011: after the first, code is
    // 1, and the shift to the next length makes it 2. Lengths without symbols only shift.
    for (k = 0; sizeWork[k] != 0;) {
        while (sizeWork[k] == size) {
            if (code >= (1u << size)) {
                return 0;
            }
            codeWork[k++] = static_cast<std::uint16_t>(code++);
        }
        code <<= 1;
        ++size;
    }
    // F.15: per length the first symbol's index and the smallest and largest code.
    std::int32_t j = 0;
    for (int l = 1; l <= 16; ++l) {
        if (counts[l - 1] == 0) {
            table->maxCode[l] = kNoCode;
            table->minCode[l] = 0;
            table->valueIndex[l] = 0;
            continue;
        }
        // In the same example length 3 gets index 1, smallest code 2 and largest code 3.
        table->valueIndex[l] = static_cast<std::uint16_t>(j);
        table->minCode[l] = codeWork[j];
        j += counts[l - 1];
        table->maxCode[l] = codeWork[j - 1];
    }
    table->values = counts + 16;
    return total;
}

int32_t Huff_ParseTables(const uint8_t* segment, const uint8_t* end, HuffTable* tables, uint8_t* sizeWork,
                         uint16_t* codeWork, int32_t count) {
    const std::uint8_t* p = segment;
    for (std::int32_t i = 0; i < count; ++i) {
        if (end - p < 17) {
            return 1;
        }
        // Tables are stored in the order they come: the high half of the first byte gives the
        // class, and the low half, the table's number, is not looked at. The indices used in
        // Jpeg_DecodeMcus thus rely on that order in the segment.
        const std::int32_t n = Huff_BuildTable(p + 1, &tables[i], sizeWork, codeWork, p[0] >> 4);
        if (n == 0 || end - (p + 17) < n) {
            return 1;
        }
        p += 17 + n;
    }
    return 0;
}

// Tries the code lengths from 1 up and takes the first whose largest code is not exceeded. With
// the codes 00, 010 and 011, input 011 passes length 2 because 1 > 0, and at length 3 selects
// symbol 1 + 3 - 2 = 2.
int32_t Jpeg_DecodeSymbol(JpegDecoder* decoder, const HuffTable* table, int32_t* value, int32_t* run) {
    JpegBitReader& r = decoder->reader;
    const std::uint32_t bits = Peek16(r);
    for (int length = 1; length <= 16; ++length) {
        const std::uint32_t code = bits >> (16 - length);
        const std::uint16_t largest = table->maxCode[length];
        if (largest == kNoCode || code > largest) {
            continue;
        }
        if (code < table->minCode[length]) {
            return 1;
        }
        const std::uint8_t symbol = table->values[table->valueIndex[length] + code - table->minCode[length]];
        Consume(r, length);
        const int size = symbol & 0x0F;
        *value = Extend(ReadBits(r, size), size);
        *run = symbol >> 4;
        return Overrun(r) ? 1 : 0;
    }
    return 1;
}

// Leaves the coefficients in the order of the stream and unscaled; the quantisation tables go to
// the task instead. predictor carries the component's DC value from block to block, as the stream
// holds only the difference.
int32_t Jpeg_DecodeBlock(JpegDecoder* decoder, const HuffTable* dcTable, const HuffTable* acTable,
                         int16_t* coefficients, int16_t* predictor) {
    std::memset(coefficients, 0, 64 * sizeof *coefficients);
    std::int32_t value = 0;
    std::int32_t run = 0;
    if (Jpeg_DecodeSymbol(decoder, dcTable, &value, &run) != 0) {
        return 1;
    }
    *predictor = static_cast<std::int16_t>(*predictor + value);
    coefficients[0] = *predictor;
    for (int k = 1; k < 64;) {
        if (Jpeg_DecodeSymbol(decoder, acTable, &value, &run) != 0) {
            return 1;
        }
        // Only size 0 yields the value 0, since Extend gives -1 or 1 at size 1 and never 0 above
        // it, so this test finds the symbols without a coefficient.
        if (value == 0) {
            // Size 0: sixteen zeros for run 15, else the rest of the block.
            if (run != 15) {
                break;
            }
            k += 16;
            // Reaching 64 exactly is a full block: sixteen zeros from 48 end there, while from 50
            // they would reach 66.
            if (k > 64) {
                return 1;
            }
            continue;
        }
        k += run;
        if (k > 63) {
            return 1;
        }
        coefficients[k++] = static_cast<std::int16_t>(value);
    }
    return 0;
}

// Starts at the scan data when resume is 0, else goes on from the last call's reader and
// predictors. out receives the blocks without gaps, 4 x 64 coefficients per MCU in mode 0 and 6 x
// 64 in mode 2. Returns 2 when a block fails.
int32_t Jpeg_DecodeMcus(JpegDecoder* decoder, int16_t* out, int32_t count, int32_t resume) {
    if (resume == 0) {
        ReaderStart(decoder->reader, decoder->header.scanData, decoder->reader.end);
        std::memset(decoder->predictors, 0, sizeof decoder->predictors);
    }
    const int lumaBlocks = decoder->header.mode == 0 ? 2 : 4;
    const HuffTable* t = decoder->tables;
    int16_t* block = out;
    for (std::int32_t mcu = 0; mcu < count; ++mcu) {
        for (int b = 0; b < lumaBlocks; ++b, block += 64) {
            if (Jpeg_DecodeBlock(decoder, &t[JPEG_LUMA_DC], &t[JPEG_LUMA_AC], block,
                                 &decoder->predictors[0]) != 0) {
                return 2;
            }
        }
        for (int c = 1; c <= 2; ++c, block += 64) {
            if (Jpeg_DecodeBlock(decoder, &t[JPEG_CHROMA_DC], &t[JPEG_CHROMA_AC], block,
                                 &decoder->predictors[c]) != 0) {
                return 2;
            }
        }
    }
    return 0;
}

// Each MCU is decoded at its own place in out and handed to the task there. Returns the bytes
// covered, or 0 on a failure, even when earlier MCUs are already written.
uint32_t Jpeg_DecodeBounded(void* out, uint32_t outSize, const void* stream, uint64_t streamSize) {
    const auto* start = static_cast<const std::uint8_t*>(stream);
    // An unknown size reaches as far as a pointer can without wrapping.
    const std::uint64_t room =
        std::min<std::uint64_t>(UINTPTR_MAX - reinterpret_cast<std::uintptr_t>(start), PTRDIFF_MAX);
    const std::uint8_t* end = start + static_cast<std::ptrdiff_t>(std::min(streamSize, room));
    JpegDecoder decoder{};
    if (!ReadTables(decoder, start, end)) {
        return 0;
    }
    decoder.reader.end = end;
    JpegTask task;
    PrepareTask(task, decoder);
    Video_WaitUntilReady();

    auto* bytes = static_cast<std::uint8_t*>(out);
    std::uint32_t mcus = 0;
    // A 2 x 1-sampled MCU covers 16 x 8 pixels, so its rows are half as tall.
    const std::uint32_t mcuHeight = decoder.header.mode == 0 ? 8 : 16;
    // Sizes round up to whole MCUs: a width of 100 pixels needs 7. An image of 320 x 240 takes 20
    // x 15 = 300 MCUs in mode 2 and 20 x 30 = 600 in mode 0.
    for (std::uint32_t y = 0; y < decoder.header.height; y += mcuHeight) {
        for (std::uint32_t x = 0; x < decoder.header.width; x += 16) {
            const std::uint64_t at = std::uint64_t{JPEG_MCU_BYTES} * mcus;
            if (at + JPEG_MCU_COEFFICIENT_BYTES > outSize) {
                return 0;
            }
            auto* mcu = reinterpret_cast<std::int16_t*>(bytes + at);
            if (Jpeg_DecodeMcus(&decoder, mcu, 1, mcus > 0 ? 1 : 0) != 0) {
                return 0;
            }
            task.params.macroblocks = mcu;
            // A refused task would leave this MCU as coefficients; each one is waited for.
            if (Sched_QueueTask(&task.task, 1) == 0) {
                return 0;
            }
            // The wait comes before the next turn because the same task record and reply queue are
            // used again.
            Port_RecvMesg64(&task.task.replyQueue, nullptr, 1);
            ++mcus;
        }
    }
    return JPEG_MCU_BYTES * mcus;
}

uint32_t Jpeg_Decode(void* out, uint32_t outSize, const void* stream) {
    return Jpeg_DecodeBounded(out, outSize, stream, kUnbounded);
}

} // extern "C"
