// Conversion of a material pair and everything it names from game data into host records, carved
// from one scratch buffer that every pair conversion starts afresh.

#include "game/graphics/Materials.h"

#include "MaterialReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Copies game records into host structures that all lie in one static buffer. Take hands out the
// next free bytes and nothing is freed singly: Port_ConvertMaterialPair and Port_ConvertColorTrack
// set the buffer back to empty, so what earlier calls returned gets overwritten and must not be
// kept. Port_ConvertMaterial and Port_CopyGameBytes add behind what is there. The converters
// follow the addresses in a record downwards; an address that resolves to nothing, or a full
// buffer, leaves a null in that place while the rest is still converted.
alignas(16) std::uint8_t sScratch[MAT_SCRATCH_BYTES];
std::uint32_t sScratchUsed = 0;

// Blocks are rounded up to 8 bytes, so the next one is aligned even for the 64-bit image list: 5
// bytes use 8. sScratchUsed never exceeds the buffer size, which keeps the subtraction from
// wrapping.
void* Take(std::uint32_t bytes) {
    const std::uint32_t rounded = (bytes + 7u) & ~7u;
    if (rounded > MAT_SCRATCH_BYTES - sScratchUsed) {
        return nullptr;
    }
    void* block = sScratch + sScratchUsed;
    sScratchUsed += rounded;
    return block;
}

template <typename T>
T* TakeRecord() {
    // The bytes may still hold an earlier conversion, so the caller has to set the fields it hands
    // on.
    return static_cast<T*>(Take(sizeof(T)));
}

using Game::GameRecord;

MatTextureFormat* ConvertFormat(std::uint64_t address) {
    const GameRecord r(address);
    if (!r) {
        return nullptr;
    }
    auto* f = TakeRecord<MatTextureFormat>();
    if (f != nullptr) {
        f->format = r.Byte(0);
        f->size = r.Byte(1);
        f->cms = r.Byte(2);
        f->cmt = r.Byte(3);
        f->masks = r.Byte(4);
        f->maskt = r.Byte(5);
        f->shifts = r.Byte(6);
        f->shiftt = r.Byte(7);
        // Halves 4 and 5 are bytes 8 to 11, right behind the eight single bytes.
        f->width = static_cast<std::int16_t>(r.Half(4));
        f->height = static_cast<std::int16_t>(r.Half(5));
    }
    return f;
}

MatTextureRef* ConvertTexture(std::uint64_t address) {
    const GameRecord r(address);
    if (!r) {
        return nullptr;
    }
    auto* t = TakeRecord<MatTextureRef>();
    if (t != nullptr) {
        t->image = r.Word(0);
        t->palette = static_cast<std::int32_t>(r.Word(1));
        t->format = ConvertFormat(r.Word(2));
    }
    return t;
}

std::int16_t* ConvertHalves(std::uint64_t address, std::uint32_t count) {
    const GameRecord r(address);
    if (!r) {
        return nullptr;
    }
    auto* out = static_cast<std::int16_t*>(Take(count * 2));
    if (out != nullptr) {
        for (std::uint32_t i = 0; i < count; ++i) {
            out[i] = static_cast<std::int16_t>(r.Half(i));
        }
    }
    return out;
}

std::uint8_t* ConvertBytes(std::uint64_t address, std::uint32_t count) {
    const GameRecord r(address);
    if (!r) {
        return nullptr;
    }
    auto* out = static_cast<std::uint8_t*>(Take(count));
    if (out != nullptr) {
        for (std::uint32_t i = 0; i < count; ++i) {
            out[i] = r.Byte(i);
        }
    }
    return out;
}

MatColorTrack* ConvertTrack(std::uint64_t address) {
    const GameRecord r(address);
    if (!r) {
        return nullptr;
    }
    // Read before a record is taken, so an empty track uses no buffer space.
    const auto length = static_cast<std::int16_t>(r.Half(1));
    // A track without frames has nothing to play.
    if (length <= 0) {
        return nullptr;
    }
    auto* t = TakeRecord<MatColorTrack>();
    if (t == nullptr) {
        return nullptr;
    }
    const std::int32_t keys = std::clamp<std::int32_t>(static_cast<std::int16_t>(r.Half(2)), 0, MAT_TRACK_MAX_KEYS);
    // Stepped tracks index their colours by frame and the others by key, so the arrays cover the
    // larger number. Length 30 with 4 keys gives 30 entries, 150 prim and 120 env bytes, if the
    // cap allows.
    const std::int32_t entries = std::min<std::int32_t>(std::max<std::int32_t>(length, keys), MAT_TRACK_MAX_KEYS);
    t->interpolation = static_cast<std::int16_t>(r.Half(0));
    t->length = length;
    t->keyCount = static_cast<std::int16_t>(keys);
    t->entries = static_cast<std::int16_t>(entries);
    const auto m = static_cast<std::uint32_t>(entries);
    t->times = ConvertHalves(r.Word(2), m);
    t->prim = ConvertBytes(r.Word(3), 5 * m);
    t->env = ConvertBytes(r.Word(4), 4 * m);
    return t;
}

MatTextureList* ConvertTextureList(std::uint64_t address) {
    const GameRecord r(address);
    if (!r) {
        return nullptr;
    }
    const std::uint32_t count = std::min<std::uint32_t>(r.Word(0), MAT_TRACK_MAX_KEYS);
    // An empty list names no frame.
    if (count == 0) {
        return nullptr;
    }
    auto* list = TakeRecord<MatTextureList>();
    if (list == nullptr) {
        return nullptr;
    }
    // The count stays even when the images are missing, so readers must test images by itself.
    list->count = count;
    list->images = nullptr;
    const GameRecord images(r.Word(1));
    if (images) {
        list->images = static_cast<std::uint64_t*>(Take(count * 8));
        if (list->images != nullptr) {
            for (std::uint32_t i = 0; i < count; ++i) {
                list->images[i] = images.Word(i);
            }
        }
    }
    return list;
}

MatAnim* ConvertAnim(std::uint64_t address) {
    const GameRecord r(address);
    if (!r) {
        return nullptr;
    }
    auto* a = TakeRecord<MatAnim>();
    if (a == nullptr) {
        return nullptr;
    }
    a->rate = static_cast<std::int16_t>(r.Half(0));
    a->mode = static_cast<std::int16_t>(r.Half(1));
    // Start s and t, step s and t, width and height, in the order Mat_EmitTextureTile reads them.
    a->scroll = ConvertHalves(r.Word(1), 6);
    a->track = ConvertTrack(r.Word(2));
    a->textures = ConvertTextureList(r.Word(3));
    return a;
}

MatColorSet* ConvertColorSet(std::uint64_t address) {
    const GameRecord r(address);
    if (!r) {
        return nullptr;
    }
    auto* c = TakeRecord<MatColorSet>();
    if (c != nullptr) {
        c->combine = ConvertBytes(r.Word(0), 16);
        // A primitive colour has a fifth byte behind RGBA, an environment colour has none.
        c->prim = ConvertBytes(r.Word(1), 5);
        c->env = ConvertBytes(r.Word(2), 4);
    }
    return c;
}

MatGeometryTexture* ConvertGeometry(std::uint64_t address) {
    const GameRecord r(address);
    if (!r) {
        return nullptr;
    }
    auto* g = TakeRecord<MatGeometryTexture>();
    if (g != nullptr) {
        g->bits = static_cast<std::int32_t>(r.Word(0));
        g->s = static_cast<std::int16_t>(r.Half(2));
        g->t = static_cast<std::int16_t>(r.Half(3));
    }
    return g;
}

} // namespace

extern "C" {

MatMaterial* Port_ConvertMaterial(uint64_t address) {
    const GameRecord r(address);
    if (!r) {
        return nullptr;
    }
    auto* m = TakeRecord<MatMaterial>();
    if (m == nullptr) {
        return nullptr;
    }
    // There is no reset here: the second material of a pair must land behind the first.
    m->texture = ConvertTexture(r.Word(0));
    m->anim = ConvertAnim(r.Word(1));
    m->colors = ConvertColorSet(r.Word(2));
    m->geometry = ConvertGeometry(r.Word(3));
    return m;
}

MatPair* Port_ConvertMaterialPair(uint64_t address) {
    // This comes before the address test, so even a call that returns null ends the life of the
    // previous pair.
    sScratchUsed = 0;
    const GameRecord r(address);
    if (!r) {
        return nullptr;
    }
    auto* p = TakeRecord<MatPair>();
    if (p != nullptr) {
        p->first = Port_ConvertMaterial(r.Word(0));
        p->second = Port_ConvertMaterial(r.Word(1));
    }
    return p;
}

MatColorTrack* Port_ConvertColorTrack(uint64_t address) {
    sScratchUsed = 0;
    return ConvertTrack(address);
}

// Draws on the same buffer without a reset, so the copy lasts until the next pair or track
// conversion.
uint8_t* Port_CopyGameBytes(uint64_t address, uint32_t n) {
    return ConvertBytes(address, n);
}

uint32_t Mat_ScratchUsed(void) {
    return sScratchUsed;
}

} // extern "C"
