#pragma once

// What the mode handlers share: mapping and running overlays by name, the guard that keeps a mode
// loop from spinning, the told-once notes, and the battle modes' round steps.

#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/Video.h"

#include <cstdint>
#include <initializer_list>

namespace Game {

// Maps the library overlays, in order.
inline void MapOverlays(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        Fragment_LoadNamed(name);
    }
}

// The overlay's result as the signed value the handlers compare; a missing overlay answers absent,
// the way out of the screen (0 for most of them).
inline std::int32_t RunOverlay(const char* name, std::int32_t argument, void* pointer, std::int32_t absent = 0) {
    const std::uint32_t result = Fragment_RunNamed(name, static_cast<std::uint32_t>(argument), pointer);
    return result == FRAGMENT_ABSENT ? absent : static_cast<std::int32_t>(result);
}

// One turn of a mode's loop. A turn that ran no overlay (the build or the image lacks the mode's
// overlays) waits a video frame at its end: nothing else in it gives the run token away, and the
// other game threads would hang.
class LoopTurn {
  public:
    LoopTurn() : mStart(Fragment_GetEntriesRun()) {}
    ~LoopTurn() {
        if (Fragment_GetEntriesRun() == mStart) {
            Video_WaitFrames(1);
        }
    }
    LoopTurn(const LoopTurn&) = delete;
    LoopTurn& operator=(const LoopTurn&) = delete;

  private:
    std::uint64_t mStart;
};

// A heap mark held for a scope.
class HeapMark {
  public:
    explicit HeapMark(std::int32_t tag) : mTag(tag) { Heap_PushTag(tag); }
    ~HeapMark() { Heap_PopTag(mTag); }
    HeapMark(const HeapMark&) = delete;
    HeapMark& operator=(const HeapMark&) = delete;

  private:
    std::int32_t mTag;
};

// A battle mode's handler: its mark for the whole mode, and where it goes when it leaves. At the end
// the match record is cleared and the mark popped before the next state (and the hub's cursor,
// when given) is set.
class ModeScope {
  public:
    ModeScope(std::int32_t tag, std::int32_t state, std::int32_t hubCursor = -1)
        : mTag(tag), mState(state), mHubCursor(hubCursor) {
        Heap_PushTag(tag);
    }
    ~ModeScope();
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

    void Leave() { mLeaving = true; }
    void Leave(std::int32_t state, std::int32_t hubCursor = -1) {
        mState = state;
        mHubCursor = hubCursor;
        mLeaving = true;
    }
    bool Leaving() const { return mLeaving; }

  private:
    std::int32_t mTag;
    std::int32_t mState;
    std::int32_t mHubCursor;
    bool mLeaving = false;
};

// The battle modes' marks: one for the mode, one for each turn of its round steps.
constexpr std::int32_t kBattleModeTag = GAME_TAG('b', 't', 'p', 'c');
constexpr std::int32_t kBattleTurnTag = GAME_TAG('b', 't', 'l', 'p');

// Prints the line once per flag.
void TellOnce(bool& told, const char* line);

// The forced 4:3 picture on (1) or off (0), where the application provides it.
void SetForcedAspect(std::int32_t on);
// The Mobile Velodra enhancement's switch (off where the application has none).
bool MobileVelodraOn();

// ---- The battle modes' round steps ---------------------------------------------------------------

// Which teams the line-up stores into the entry record afterwards.
enum class StoreTeams { WhenGiven, Always, Never };

struct LineUp {
    // The computer teams' overlay (fragment81) is mapped first.
    bool computerTeams = false;
    StoreTeams store = StoreTeams::WhenGiven;
    // Only the row and the row count are taken, the category stays.
    bool keepCategory = false;
    // The round's category (null: BattleMode_GetCategory of the record's mode, room and row).
    std::int32_t (*category)(std::uint16_t mode, std::int32_t room, std::int32_t row) = nullptr;
};

// Team entry (fragment14); its result, or -1 when the match record has no entry record.
std::int32_t RunEntryStep();
// The round line-up (fragment20 mode 1); false when nothing of it was built (its screens or its
// round table found no room, or the overlay could not be loaded): the round is not to be fought,
// and the mode goes back as from a backed-out order screen.
bool RunLineUpStep(const LineUp& options);
// The battle order (fragment12); its result, or -1 without an order record.
std::int32_t RunOrderStep();
// The category's sound set, sound scene 8 with the two values, music 90 and the battle (fragment79);
// the battle's result. The castle tells its enhancement the category and fights only a category of
// 0 or more (0 is the result without a battle).
std::int32_t RunBattleStep(std::int32_t first, std::int32_t second, bool castle = false);
// The round result (fragment20 mode 2); its result, or -1 without a round record. With carried,
// the record's last word is handed from one result run to the next.
std::int32_t RunResultStep(std::int32_t* carried = nullptr);
// The sound-scene variant of the match record's kind.
std::int32_t SceneVariant();

// Creates the battle mode's match record with all its blocks; null, and nothing of it left
// current, when the heap has no room for them.
MatchSession* CreateMatch(std::int32_t loadUnlockFlag, ContinueHeader* header = nullptr,
                          MonRecord* members = nullptr);
// The player bytes from the resident defaults, player 1's replaced when it is given (not -2).
void SetDefaultPlayers(std::int32_t player1 = -2);

} // namespace Game
