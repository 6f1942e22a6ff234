/*
 * Lays big-endian records into a byte buffer that is registered under console addresses, then
 * hangs a scene object and a model part on the draw globals. The blob hands out space by moving a
 * cursor forward and gives nothing back until it is destroyed. A model takes its expression record
 * from the blob and links its part under the scene's object, so both must stay alive while the
 * model is in use. The clock and the phases derived around it are shared by all scenes.
 */
#include "OverlayFixture.h"

#include "game/core/EffectPhases.h"

#include "port/runtime/CodeAddresses.h"

#include <cstring>
#include <stdexcept>

namespace KorvaneTest {

BigEndianBlob::BigEndianBlob(std::uint32_t size) : mBytes(size) {
    // The registration is keyed by the buffer's own storage, so the vector must keep its size from
    // here on; the destructor withdraws the same range.
    mBase = Port_VblobAlloc(mBytes.data(), size, 0x80400000u);
    if (mBase == 0) {
        throw std::runtime_error("no blob window for the test data");
    }
    mUsed = 16; // address 0 names nothing
}

BigEndianBlob::~BigEndianBlob() {
    Port_VblobForget(mBytes.data(), mBytes.size());
}

std::uint32_t BigEndianBlob::Bytes(const std::vector<std::uint8_t>& bytes) {
    const std::uint32_t at = mUsed;
    if (at + bytes.size() > mBytes.size()) {
        throw std::runtime_error("test blob full");
    }
    std::memcpy(mBytes.data() + at, bytes.data(), bytes.size());
    // Rounds the cursor up to a multiple of 4: five bytes laid at 16 end at 21, and the next
    // record starts at 24.
    mUsed = (at + static_cast<std::uint32_t>(bytes.size()) + 3u) & ~3u;
    return mBase + at;
}

std::uint32_t BigEndianBlob::WordList(const std::vector<std::uint32_t>& words) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t w : words) {
        // Splitting by shifts gives the same order on every host: 0x12345678 becomes 12 34 56 78.
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(w >> 24), static_cast<std::uint8_t>(w >> 16),
                                   static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)});
    }
    return Bytes(bytes);
}

std::uint32_t BigEndianBlob::Words(std::initializer_list<std::uint32_t> words) {
    return WordList(std::vector<std::uint32_t>(words));
}

std::uint32_t BigEndianBlob::Halves(const std::vector<std::uint16_t>& halves) {
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t h : halves) {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h)});
    }
    return Bytes(bytes);
}

std::uint8_t* BigEndianBlob::Host(std::uint32_t address) {
    // Inverse of the addresses handed out by Bytes. The address must come from this blob, as
    // nothing checks the range.
    return mBytes.data() + (address - mBase);
}

OverlayScene::OverlayScene(std::int16_t species, std::uint32_t consoleSize) : mFrame(consoleSize) {
    const Vec3f position{0, 0, 0};
    const Vec3s rotation{0, 0, 0};
    const Vec3f scale{1, 1, 1};
    SceneNode_CreateObject(nullptr, &mObject, species, &position, &rotation, &scale);
    mObject.species = species;
    mObject.alpha = 255;
    mObject.animIndex = -1;
    gSceneDraw.object = &mObject;
    // Set before the phases are updated, so that a scene does not start from a clock left by an
    // earlier test.
    gEffectClock = 0;
    Gfx_UpdateEffectPhases();
}

OverlayScene::~OverlayScene() {
    gEffectClock = 0;
    Gfx_UpdateEffectPhases();
}

namespace {
// A host function's header is in the host form, its expression record a host pointer.
ModelHeader sHeader;
void* CreatureHeader(int32_t, int32_t) {
    return &sHeader;
}
} // namespace

CreatureModel::CreatureModel(OverlayScene& scene, BigEndianBlob& blob) {
    const std::uint32_t record = blob.Bytes(std::vector<std::uint8_t>(sizeof(ExpressionRecord), 0));
    mRecord = reinterpret_cast<ExpressionRecord*>(blob.Host(record));
    // The header is one static object shared by all models, so values from the previous model are
    // wiped first.
    sHeader = ModelHeader{};
    sHeader.expression = mRecord;
    SceneNode_InitHeader(&mPart.node, SCENE_MODEL_PART);
    mPart.headerSource = reinterpret_cast<std::uintptr_t>(&CreatureHeader);
    scene.Object().node.firstChild = &mPart.node;
    gSceneDraw.modelPart = &mPart;
}

CreatureModel::~CreatureModel() {
    gSceneDraw.modelPart = nullptr;
}

void CreatureModel::SetParticleBlock(std::uint32_t address) {
    const std::uint8_t be[4] = {static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
                                static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
    std::memcpy(mRecord->particleBlock, be, 4);
}

void CreatureModel::SetMeshEffect(int i, std::uint32_t address) {
    const std::uint8_t be[4] = {static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
                                static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
    std::memcpy(mRecord->meshEffects[i], be, 4);
}

std::vector<DisplayCommand> ListOf(std::uint64_t list) {
    std::vector<DisplayCommand> out;
    const auto* c = reinterpret_cast<const DisplayCommand*>(static_cast<std::uintptr_t>(list));
    // A null list gives an empty result, and the cap ends the walk when no end command turns up.
    for (int i = 0; c != nullptr && i < 1000; ++i) {
        out.push_back(c[i]);
        if ((c[i].w0 >> 24) == 0xDF) {
            break;
        }
    }
    return out;
}

} // namespace KorvaneTest
