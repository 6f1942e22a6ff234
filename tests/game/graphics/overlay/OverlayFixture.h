#pragma once
// Synthetic game data for the shared model overlay: big-endian records laid into a buffer that the
// host sees as a relocatable blob (so the overlay reads it in console order), addressed by the
// blob's console addresses; and a frame being drawn with one current object.

#include "../../GameFixtures.h"

#include "game/graphics/Objects.h"

#include "port/runtime/DisplayListTranslation.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace KorvaneTest {

class BigEndianBlob {
  public:
    explicit BigEndianBlob(std::uint32_t size = 0x10000);
    ~BigEndianBlob();
    BigEndianBlob(const BigEndianBlob&) = delete;
    BigEndianBlob& operator=(const BigEndianBlob&) = delete;

    // Each returns the console address of what it laid down (4-byte aligned).
    std::uint32_t Words(std::initializer_list<std::uint32_t> words);
    std::uint32_t WordList(const std::vector<std::uint32_t>& words);
    std::uint32_t Halves(const std::vector<std::uint16_t>& halves);
    std::uint32_t Bytes(const std::vector<std::uint8_t>& bytes);
    std::uint8_t* Host(std::uint32_t address);

  private:
    std::vector<std::uint8_t> mBytes;
    std::uint32_t mBase = 0;
    std::uint32_t mUsed = 0;
};

// Two halves in one word, the first in the upper half.
constexpr std::uint32_t Pair16(std::uint32_t hi, std::uint32_t lo) {
    return (hi & 0xFFFF) << 16 | (lo & 0xFFFF);
}

// A frame list with a current object (species, alpha) and the host's translation state reset
// around it.
class OverlayScene {
  public:
    explicit OverlayScene(std::int16_t species = 1, std::uint32_t consoleSize = 0x8000);
    ~OverlayScene();
    OverlayScene(const OverlayScene&) = delete;
    OverlayScene& operator=(const OverlayScene&) = delete;

    SceneObject& Object() { return mObject; }
    FrameList& Frame() { return mFrame; }
    // The commands written from the mark to the cursor.
    std::vector<DisplayCommand> Since(const DisplayCommand* mark) const { return mFrame.Since(mark); }

  private:
    TranslationDrops mDrops;
    FrameList mFrame;
    SceneObject mObject{};
};

// A creature model under the scene's object: a model part whose header names an expression
// record in the blob.
class CreatureModel {
  public:
    CreatureModel(OverlayScene& scene, BigEndianBlob& blob);
    ~CreatureModel();
    CreatureModel(const CreatureModel&) = delete;
    CreatureModel& operator=(const CreatureModel&) = delete;

    ExpressionRecord& Record() { return *mRecord; }
    void SetParticleBlock(std::uint32_t address);
    void SetMeshEffect(int i, std::uint32_t address);

  private:
    SceneModelPart mPart{};
    ExpressionRecord* mRecord;
};

// A host list of one marker command and its end, to recognise calls.
struct MarkerList {
    explicit MarkerList(std::uint32_t marker) : commands{{0xE0000000u | marker, 0}, {0xDF000000u, 0}} {}
    std::uint64_t Address() const { return reinterpret_cast<std::uintptr_t>(commands); }
    DisplayCommand commands[2];
};

// The commands of a list from its start up to and including its G_ENDDL.
std::vector<DisplayCommand> ListOf(std::uint64_t list);

} // namespace KorvaneTest
