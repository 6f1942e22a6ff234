// The interpreter's side of the frame interpolation: a snapshot of the replayable state so one list
// can be run several times from the same start, and the tracking of 2D elements from one real frame
// to the next.
//
// Index
//   1. Process-wide state: switches, the snapshot
//   2. Replayable state copies
//   3. SaveReplaySnapshot, EnterReplay, ExitReplay
//   4. Hand-over at run start, InterpolateIncremental, CoveringRectMoves
//   5. TrackFrameElements: the walk
//   6. TrackFrameElements: matching

#include "orro/interpreter/ElementTracking.h"

#include "CommandHandlers.h"
#include "FrameWalker.h"

#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/FrameAnalysis.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/TextureMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace Orro {

// ---- 1. Process-wide state -----------------------------------------------------------------

namespace {

EnvSwitch sInterp2d("PORT_INTERP_2D");
EnvSwitch sInterpIncremental("PORT_INTERP_INCREMENTAL");

// Set to a value that reads as the number 0 (as the rectangle code reads PORT_INTERP_2D).
bool SwitchedOff(EnvSwitch& sw) {
    if (!sw.IsSet()) {
        return false;
    }
    const char* text = sw.Value().c_str();
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // An unset switch, an empty text or a word such as "off" leaves the switch on, because strtol
    // then reads no digits and end stays at the start.
    return end != text && value == 0;
}

// What one run of a list starts from and changes.
struct ReplayableState {
    std::unique_ptr<GeometryState> geometry = std::make_unique<GeometryState>();
    DisplayProcessorState display;
    std::uint64_t segments[16] = {};
    std::int32_t nativeWidth = 0;
    std::int32_t nativeHeight = 0;
    // The TMEM slots in display may point into the bytes held here, so display and records have to
    // be copied or moved together.
    TmemLoadRecords records;
};

struct ReplaySnapshot {
    // frameStart may be replayed only while this is true; EnterReplay and ExitReplay do nothing
    // otherwise.
    bool holdsSnapshot = false;
    // True from the first EnterReplay after a save until ExitReplay, so that live is filled just
    // once per snapshot.
    bool liveStateSaved = false;
    ReplayableState frameStart; // the state at the start of the game frame
    ReplayableState live;       // the live state, put aside while pictures are replayed
};

struct InterpolationState {
    std::unique_ptr<ReplaySnapshot> snapshot;
    // The live state while the element tracking runs the texture commands of the list.
    ReplayableState tracking;
};

InterpolationState& State() {
    static InterpolationState state;
    return state;
}

} // namespace

bool ElementInterpolationEnabled() {
    return !SwitchedOff(sInterp2d);
}

void ResetElementTrackingForTests() {
    ResetElementTablesForTests();
    State() = InterpolationState{};
}

// ---- 2. Replayable state copies ------------------------------------------------------------

namespace {

// The palettes of a display-processor state may point into its own palette buffers; a copy's must
// point into the copy's.
void RebasePalettes(DisplayProcessorState& to, const DisplayProcessorState& from) {
    // Expects to to be a plain copy of from already, with its palettes still aimed at the buffers
    // of from. A pointer 32 bytes into those buffers ends up 32 bytes into the buffers of to;
    // palettes stored elsewhere are left alone.
    for (const std::uint8_t*& palette : to.palettes) {
        const std::uint8_t* base = &from.paletteBuffers[0][0];
        if (palette >= base && palette < base + sizeof from.paletteBuffers) {
            palette = &to.paletteBuffers[0][0] + (palette - base);
        }
    }
}

// Copies every record's bytes; the slots of display that read a copied record are moved onto the
// copy, so a slot never reads the list it was copied from.
void CopyRecords(TmemLoadRecords& to, const TmemLoadRecords& from, DisplayProcessorState& display) {
    to.clear();
    to.reserve(from.size());
    // Once a slot is moved, its data points into a new copy; the flag keeps the remaining records
    // from being tested against that new address.
    bool moved[2] = {false, false};
    for (const TmemLoadRecord& record : from) {
        TmemLoadRecord copy = record;
        if (record.bytes) {
            // The buffer starts uninitialised, which is fine because the next line fills its whole
            // length. Records without bytes are copied as they are.
            copy.bytes = std::make_shared_for_overwrite<std::uint8_t[]>(record.length);
            std::memcpy(copy.bytes.get(), record.bytes.get(), record.length);
        }
        for (int i = 0; i < 2; ++i) {
            TmemSlot& slot = display.tmem[i];
            const std::uint8_t* begin = record.bytes.get();
            if (!moved[i] && begin != nullptr && slot.data >= begin && slot.data < begin + record.length) {
                // The offset is kept: a slot reading 16 bytes into the old record reads 16 bytes
                // into the copy. Replacing keepAlive as well ties the slot to the buffer it now
                // reads.
                slot.data = copy.bytes.get() + (slot.data - begin);
                slot.keepAlive = copy.bytes;
                moved[i] = true;
            }
        }
        to.push_back(std::move(copy));
    }
}

void CopyFixedState(ReplayableState& to, const Interpreter& in) {
    // Copied as raw bytes, so GeometryState has to stay trivially copyable.
    std::memcpy(to.geometry.get(), in.mGeometry.get(), sizeof(GeometryState));
    to.display = *in.mDisplay;
    RebasePalettes(to.display, *in.mDisplay);
    std::memcpy(to.segments, in.mSegments, sizeof to.segments);
    to.nativeWidth = in.mNativeWidth;
    to.nativeHeight = in.mNativeHeight;
}

void RestoreFixedState(Interpreter& in, const ReplayableState& from) {
    std::memcpy(in.mGeometry.get(), from.geometry.get(), sizeof(GeometryState));
    *in.mDisplay = from.display;
    RebasePalettes(*in.mDisplay, from.display);
    std::memcpy(in.mSegments, from.segments, sizeof in.mSegments);
    in.mNativeWidth = from.nativeWidth;
    in.mNativeHeight = from.nativeHeight;
}

// The live state into a copy, its records copied.
void SaveLiveCopy(ReplayableState& to, const Interpreter& in) {
    // The fixed state goes first, because CopyRecords then redirects the slots of to.display; the
    // other order would overwrite them with slots that read the live records.
    CopyFixedState(to, in);
    CopyRecords(to.records, in.mTmemRecords, to.display);
}

// The live state into a copy, its records moved (the live list becomes empty).
void SaveLiveMove(ReplayableState& to, Interpreter& in) {
    CopyFixedState(to, in);
    // Moving the list hands over the byte buffers at their old addresses, so the slots in
    // to.display stay right without being redirected. The clear below makes sure the live list is
    // empty after the move.
    to.records = std::move(in.mTmemRecords);
    in.mTmemRecords.clear();
}

// A copy into the live state, its records copied.
void RestoreLiveCopy(Interpreter& in, const ReplayableState& from) {
    // Same order as in SaveLiveCopy. The source is left untouched, so one snapshot can be restored
    // any number of times.
    RestoreFixedState(in, from);
    CopyRecords(in.mTmemRecords, from.records, *in.mDisplay);
}

// A copy into the live state, its records moved back.
void RestoreLiveMove(Interpreter& in, ReplayableState& from) {
    RestoreFixedState(in, from);
    // Uses up the source: its records are gone afterwards, so each SaveLiveMove pairs with one
    // RestoreLiveMove.
    in.mTmemRecords = std::move(from.records);
    from.records.clear();
}

} // namespace

// ---- 3. SaveReplaySnapshot, EnterReplay, ExitReplay ----------------------------------------

void Interpreter::SaveReplaySnapshot(int mark) {
    InterpolationState& state = State();
    SetReplayMark(mark);
    // The colour images of the new game frame get history framebuffers afresh.
    mColourImageHistory.clear();
    if (!state.snapshot) {
        state.snapshot = std::make_unique<ReplaySnapshot>();
    }
    ReplaySnapshot& snapshot = *state.snapshot;
    SaveLiveCopy(snapshot.frameStart, *this);
    snapshot.holdsSnapshot = true;
    snapshot.liveStateSaved = false;
}

void Interpreter::EnterReplay() {
    ReplaySnapshot* snapshot = State().snapshot.get();
    if (snapshot == nullptr || !snapshot->holdsSnapshot) {
        return;
    }
    // With three replayed pictures, the second and third call find replayed state in the
    // interpreter. Saving that would overwrite the real live state, so only the first call puts it
    // aside.
    if (!snapshot->liveStateSaved) {
        SaveLiveMove(snapshot->live, *this);
        snapshot->liveStateSaved = true;
    }
    RestoreLiveCopy(*this, snapshot->frameStart);
}

void Interpreter::ExitReplay() {
    InterpolationState& state = State();
    ReplaySnapshot* snapshot = state.snapshot.get();
    if (snapshot == nullptr || !snapshot->holdsSnapshot) {
        return;
    }
    // Without an EnterReplay since the save, the interpreter still holds its live state and there
    // is nothing to bring back.
    if (snapshot->liveStateSaved) {
        RestoreLiveMove(*this, snapshot->live);
    }
    // Drops the copied texture bytes now; the snapshot object itself stays allocated for the next
    // save.
    snapshot->frameStart.records.clear();
    snapshot->holdsSnapshot = false;
    snapshot->liveStateSaved = false;
    SetReplayMark(0);
}

// ---- 4. Hand-over at run start, InterpolateIncremental, CoveringRectMoves ------------------

void Interpreter::HandOnElementPositions(bool previousRunWasReal) {
    ElementTables& tables = GetElementTables();
    // Only a real run's elements become the previous ones. After a replayed run its positions are
    // simply emptied, and previous keeps those of the last real run.
    if (previousRunWasReal) {
        std::swap(tables.previous, tables.current);
    }
    tables.EmptyCurrent();
    tables.EmptyOccurrences();
}

bool Interpreter::InterpolateIncremental() {
    return mRendersToFramebuffer != 0 && !SwitchedOff(sInterpIncremental);
}

bool Interpreter::CoveringRectMoves() const {
    if (!GetRepaintCoveredWithoutFill()) {
        return false;
    }
    const std::vector<OpaqueRect>& opaque = GetRepaintOpaqueRects();
    for (const ElementRect& m : GetElementTables().moving) {
        for (const OpaqueRect& o : opaque) {
            // All four edges have to be equal; a moving element that merely lies inside an opaque
            // rectangle does not count. The moving list is the one left by the latest
            // TrackFrameElements.
            if (m.x0 == o.ulx && m.y0 == o.uly && m.x1 == o.lrx && m.y1 == o.lry) {
                return true;
            }
        }
    }
    return false;
}

// ---- 5. TrackFrameElements: the walk -------------------------------------------------------

namespace {

constexpr std::uint32_t Bits(std::uint64_t word, int low, int high) {
    // Both ends are included: Bits(word, 12, 23) shifts by 12 and masks with 0xFFF. The range must
    // be narrower than 64 bits, or the shift that builds the mask is undefined.
    return static_cast<std::uint32_t>((word >> low) & ((1ull << (high - low + 1)) - 1));
}

// The source of the newest load record holding a TMEM byte address.
std::uint64_t RecordSourceAt(const TmemLoadRecords& records, std::uint32_t address) {
    const TmemLoadRecord* record = NewestRecordAt(records, address);
    return record != nullptr ? reinterpret_cast<std::uintptr_t>(record->source) : 0;
}

using PositionTable = ElementMap<std::vector<ElementPosition>>;

// Runs the fill colour and texture commands for real, which changes the interpreter's state, so
// the caller has to put that state aside first. Positions of a key are appended in drawing order,
// and displacements later use the same index.
void CollectElements(Interpreter& in, const DisplayCommand* list, PositionTable& found) {
    std::uintptr_t colourImage = 0;
    std::uintptr_t depthImage = 0;
    // The run draws on screen until a colour image says otherwise.
    bool screen = true;
    const Detail::RunningScope running(&in);
    Detail::WalkFrameList(in, list, [&](const DisplayCommand& cmd) {
        DisplayCommand* slot = const_cast<DisplayCommand*>(&cmd);
        switch (OpcodeOf(cmd)) {
        case 0xF7:
            Handlers::SetFillColor(&slot);
            break;
        case 0xFE:
            // Both image addresses are resolved, so the fill case can compare them even when they
            // were given through different segments.
            depthImage = ResolveSegmentedAddress(&in, cmd.w1);
            break;
        case 0xFF: {
            const std::uint32_t field = Bits(cmd.w0, 0, 11);
            colourImage = ResolveSegmentedAddress(&in, cmd.w1);
            screen = field == 639 || field == 319;
            break;
        }
        case 0xE4:
        case 0xE5: {
            if (screen) {
                const std::uint32_t ulx = Bits(cmd.w1, 12, 23), uly = Bits(cmd.w1, 0, 11);
                const std::uint32_t lrx = Bits(cmd.w0, 12, 23), lry = Bits(cmd.w0, 0, 11);
                const TileDescriptor& tile = in.mDisplay->tiles[Bits(cmd.w1, 24, 26)];
                // The key leaves the position out, so the same picture is found again after it has
                // moved. It joins the texture source at the tile's TMEM byte address, the size,
                // and w1 of the next command, which separates rectangles that share a texture and
                // size but differ there.
                const ElementKey key{
                    RecordSourceAt(in.mTmemRecords, static_cast<std::uint32_t>(tile.tmem) * 8),
                    static_cast<std::int32_t>(lrx - ulx), static_cast<std::int32_t>(lry - uly),
                    static_cast<std::uint32_t>((&cmd)[1].w1), 0};
                found[key].push_back(ElementPosition{ulx, uly});
            }
            // Needed off screen too: the commands that follow are operands of this one and must
            // not be run on their own.
            return Detail::WalkStep::SkipTwo;
        }
        case 0xF6:
            // A fill into the depth image is not a visible element. Both addresses start at 0, so
            // the test for 0 keeps a fill before any image command from being taken for a depth
            // fill.
            if (screen && !(colourImage != 0 && colourImage == depthImage)) {
                const std::uint32_t ulx = Bits(cmd.w1, 12, 23), uly = Bits(cmd.w1, 0, 11);
                const std::uint32_t lrx = Bits(cmd.w0, 12, 23), lry = Bits(cmd.w0, 0, 11);
                const ColourRGBA& c = in.mDisplay->fillColour;
                // A fill has no texture source and is told apart by its colour, packed as RGBA:
                // opaque red gives 0xFF0000FF. The final 1 marks the kind, where textured
                // rectangles have 0.
                const ElementKey key{
                    0, static_cast<std::int32_t>(lrx - ulx), static_cast<std::int32_t>(lry - uly),
                    static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
                        static_cast<std::uint32_t>(c.b) << 8 | c.a,
                    1};
                found[key].push_back(ElementPosition{ulx, uly});
            }
            break;
        default:
            // Keeps tiles and load records as they stand at this point of the list, which the
            // source lookup for textured rectangles depends on.
            Detail::RunTextureCommand(OpcodeOf(cmd), &slot);
            break;
        }
        return Detail::WalkStep::Next;
    });
}

// ---- 6. TrackFrameElements: matching -------------------------------------------------------

constexpr std::size_t kVoteLimit = 64;
// Largest move per axis, in the quarter pixels of the rectangle commands, so 48 pixels. It also
// sets the size of the voting grid.
constexpr std::int32_t kMoveLimit = 192;

struct KeyMatch {
    // key, next and old point into the tables of found and previous elements, which must not
    // change while a match is in use.
    const ElementKey* key;
    const std::vector<ElementPosition>* next;
    const std::vector<ElementPosition>* old; // null: the previous frame had none
    std::vector<std::uint8_t> nextMatched;
    std::vector<std::uint8_t> oldMatched;
    std::vector<ElementDisplacement> displacement;
    // Set only when old is not null; the candidate loop relies on that before it dereferences old.
    bool takesPart = false;
};

std::uint64_t PackDifference(std::int32_t dx, std::int32_t dy) {
    // Going through 32 unsigned bits keeps the sign of dy out of the upper half: (8, -4) packs to
    // 0x00000008FFFFFFFC.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(dx)) << 32 | static_cast<std::uint32_t>(dy);
}

ElementDisplacement Difference(const ElementPosition& next, const ElementPosition& old) {
    // New minus old: from x 100 to 108 gives 8, and from 108 to 100 gives -8.
    return ElementDisplacement{static_cast<std::int32_t>(next.x - old.x),
                               static_cast<std::int32_t>(next.y - old.y)};
}

bool SamePosition(const ElementPosition& a, const ElementPosition& b) {
    return a.x == b.x && a.y == b.y;
}

bool WithinMoveLimit(const ElementDisplacement& d) {
    // Has to hold before a difference reaches DifferenceGrid, whose index would otherwise land in
    // a wrong cell or outside the grid.
    return d.dx >= -kMoveLimit && d.dx <= kMoveLimit && d.dy >= -kMoveLimit && d.dy <= kMoveLimit;
}

// Votes per difference within the move limit, and whether it is a single move; only the touched
// cells are cleared again.
struct DifferenceGrid {
    static constexpr std::uint32_t kSide = 2 * kMoveLimit + 1;
    // The top bit is a flag beside the count in the lower 31 bits, so both fit one cell.
    static constexpr std::uint32_t kSingle = 0x80000000u;
    std::vector<std::uint32_t> cells = std::vector<std::uint32_t>(kSide * kSide, 0);
    std::vector<std::uint32_t> touched;

    static std::uint32_t Index(const ElementDisplacement& d) {
        // Rows are dy and columns dx, both shifted to start at 0: (3, -2) gives 190 * 385 + 195 =
        // 73345, and At turns that back into (3, -2).
        return static_cast<std::uint32_t>(d.dy + kMoveLimit) * kSide +
               static_cast<std::uint32_t>(d.dx + kMoveLimit);
    }
    static ElementDisplacement At(std::uint32_t index) {
        return ElementDisplacement{static_cast<std::int32_t>(index % kSide) - kMoveLimit,
                                   static_cast<std::int32_t>(index / kSide) - kMoveLimit};
    }
    std::uint32_t& Cell(const ElementDisplacement& d) {
        std::uint32_t& cell = cells[Index(d)];
        // Zero means not touched yet. Callers must make the cell non-zero straight away, or the
        // next access would list it a second time.
        if (cell == 0) {
            touched.push_back(Index(d));
        }
        return cell;
    }
    void Vote(const ElementDisplacement& d) { ++Cell(d); }
    void MarkSingle(const ElementDisplacement& d) { Cell(d) |= kSingle; }
    void Clear() {
        // Visits just the cells in use instead of all 148225.
        for (const std::uint32_t at : touched) {
            cells[at] = 0;
        }
        touched.clear();
    }
};

DifferenceGrid& Grid() {
    // Shared by all calls, so each one has to leave it cleared.
    static DifferenceGrid grid;
    return grid;
}

struct Element {
    std::int64_t x0, y0, x1, y1;
    KeyMatch* match;
    std::size_t index;
    // An element is moving, unmatched, or neither; the last is one matched at its old position.
    bool moving;
    bool unmatched;
};

bool Overlaps(const Element& a, const Element& b) {
    // Shared edges count as overlap, so an element ending at x 80 touches one starting there.
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

} // namespace

void Interpreter::TrackFrameElements(const DisplayCommand* list) {
    ElementTables& tables = GetElementTables();
    // Emptied before the early returns, so a frame that is not tracked cannot use the results of
    // an earlier one.
    tables.displacements.clear();
    tables.moving.clear();
    if (!ElementInterpolationEnabled()) {
        return;
    }
    // After a real run its elements are still in current, because HandOnElementPositions swaps
    // them into previous only when the next run starts.
    const PositionTable& previous = mPreviousRunWasReal ? tables.current : tables.previous;
    if (previous.empty()) {
        return;
    }

    // 3. The new frame's elements, with texture memory and the fill colour as the frame has them.
    PositionTable found;
    // For a list at a lower address, found stays empty and so do the results.
    if (reinterpret_cast<std::uintptr_t>(list) > 0xFFFFFFFFu) {
        ReplayableState& saved = State().tracking;
        // The real records are moved aside and the walk works on a copy, with the display slots
        // pointing into that copy. Moving the saved state back discards whatever the texture
        // commands changed and returns the original buffers.
        SaveLiveMove(saved, *this);
        CopyRecords(mTmemRecords, saved.records, *mDisplay);
        CollectElements(*this, list, found);
        RestoreLiveMove(*this, saved);
    }

    // 4. Equal positions, single moves and votes.
    std::vector<KeyMatch> matches;
    matches.reserve(found.size());
    // The fills of all keys are counted beforehand, because the decision for each fill key below
    // needs the total.
    std::size_t fillPositions = 0;
    for (const auto& [key, positions] : found) {
        if (key.kind == 1) {
            fillPositions += positions.size();
        }
    }
    DifferenceGrid& grid = Grid();
    for (const auto& [key, positions] : found) {
        KeyMatch& m = matches.emplace_back();
        m.key = &key;
        m.next = &positions;
        const auto it = previous.find(key);
        m.old = it != previous.end() ? &it->second : nullptr;
        m.nextMatched.assign(positions.size(), 0);
        m.displacement.assign(positions.size(), ElementDisplacement{});
        // A key the previous frame did not have leaves its positions unmatched with zero
        // displacement; they still stop moving elements they touch.
        if (m.old == nullptr) {
            continue;
        }
        const std::vector<ElementPosition>& old = *m.old;
        m.oldMatched.assign(old.size(), 0);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            for (std::size_t j = 0; j < old.size(); ++j) {
                // Elements at rest are paired off first, so they cast no votes. Each old position
                // is used once: two new elements on one spot need two old ones there.
                if (!m.oldMatched[j] && SamePosition(old[j], positions[i])) {
                    m.nextMatched[i] = m.oldMatched[j] = 1;
                    break;
                }
            }
        }
        // Fills differ only in size and colour and are easily confused, so they take part only in
        // frames with at most 64 fills and when the key occurs as often as before.
        m.takesPart = key.kind == 0 || (fillPositions <= kVoteLimit && positions.size() == old.size());
        if (!m.takesPart) {
            continue;
        }
        // One old and one new position leave a single possible pairing, so this difference needs
        // no further votes.
        if (positions.size() == 1 && old.size() == 1 && !m.nextMatched[0]) {
            const ElementDisplacement d = Difference(positions[0], old[0]);
            if (WithinMoveLimit(d)) {
                grid.MarkSingle(d);
            }
        }
        if (positions.size() <= kVoteLimit && old.size() <= kVoteLimit) {
            for (std::size_t i = 0; i < positions.size(); ++i) {
                if (m.nextMatched[i]) {
                    continue;
                }
                // Each remaining pair votes, right or wrong. Positions 0, 40, 80, 120 shifted by 8
                // give four votes for 8 but three each for 48 and -32.
                for (std::size_t j = 0; j < old.size(); ++j) {
                    if (m.oldMatched[j]) {
                        continue;
                    }
                    const ElementDisplacement d = Difference(positions[i], old[j]);
                    if (WithinMoveLimit(d)) {
                        grid.Vote(d);
                    }
                }
            }
        }
    }

    // 5. Candidates by score, single moves first.
    struct Candidate {
        std::uint64_t difference;
        std::uint64_t score;
    };
    std::vector<Candidate> candidates;
    for (const std::uint32_t at : grid.touched) {
        const std::uint32_t cell = grid.cells[at];
        const std::uint32_t count = cell & ~DifferenceGrid::kSingle;
        const bool single = (cell & DifferenceGrid::kSingle) != 0;
        // In that example only the move by 8 reaches four votes and becomes a candidate.
        if (count >= 4 || single) {
            const ElementDisplacement d = DifferenceGrid::At(at);
            // The bonus ranks single moves above voted ones: a single move that also got its own
            // vote scores 1000001.
            candidates.push_back(Candidate{PackDifference(d.dx, d.dy), count + (single ? 1000000ull : 0ull)});
        }
    }
    grid.Clear();
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    for (const Candidate& c : candidates) {
        const ElementDisplacement d{static_cast<std::int32_t>(c.difference >> 32),
                                    static_cast<std::int32_t>(static_cast<std::uint32_t>(c.difference))};
        // Better candidates claim their pairs first, and later ones get what is left. Keys with
        // more than 64 positions cast no votes but can still be matched here.
        for (KeyMatch& m : matches) {
            if (!m.takesPart) {
                continue;
            }
            const std::vector<ElementPosition>& next = *m.next;
            const std::vector<ElementPosition>& old = *m.old;
            for (std::size_t i = 0; i < next.size(); ++i) {
                if (m.nextMatched[i]) {
                    continue;
                }
                for (std::size_t j = 0; j < old.size(); ++j) {
                    const ElementDisplacement e = Difference(next[i], old[j]);
                    if (!m.oldMatched[j] && e.dx == d.dx && e.dy == d.dy) {
                        m.nextMatched[i] = m.oldMatched[j] = 1;
                        m.displacement[i] = d;
                        break;
                    }
                }
            }
        }
    }

    // 6. One element per new position.
    std::vector<Element> elements;
    for (KeyMatch& m : matches) {
        const ElementKey& key = *m.key;
        for (std::size_t i = 0; i < m.next->size(); ++i) {
            const ElementPosition& p = (*m.next)[i];
            const std::int64_t x = p.x, y = p.y;
            const ElementDisplacement& d = m.displacement[i];
            // A fill gets 4 more units, one pixel, on its far edges: x 40 and width 28 give x1 =
            // 72, where a textured rectangle ends at 68.
            elements.push_back(Element{x, y, x + key.width + 4 * key.kind, y + key.height + 4 * key.kind, &m,
                                       i, d.dx != 0 || d.dy != 0, !m.nextMatched[i]});
        }
    }

    // 7. A moving element that touches an unmatched one stops, and counts as unmatched itself.
    std::vector<std::size_t> unmatched;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        if (elements[k].unmatched) {
            unmatched.push_back(k);
        }
    }
    // Stopping spreads: if A touches an unmatched element it stops, and B touching A then stops
    // too. Passes repeat until one changes nothing, which must happen since a stopped element
    // never moves again.
    for (bool changed = !unmatched.empty(); changed;) {
        changed = false;
        for (std::size_t k = 0; k < elements.size(); ++k) {
            Element& e = elements[k];
            if (!e.moving) {
                continue;
            }
            for (const std::size_t u : unmatched) {
                if (u != k && Overlaps(e, elements[u])) {
                    e.moving = false;
                    e.unmatched = true;
                    // This array is what reaches the displacement table, so clearing the flags in
                    // the element alone would not stop it.
                    e.match->displacement[e.index] = ElementDisplacement{};
                    // Growing the vector may invalidate the iterators of the loop running over it;
                    // the break leaves that loop before they are used again.
                    unmatched.push_back(k);
                    changed = true;
                    break;
                }
            }
        }
    }

    // 8. What is still moving, and the displacements the in-between pictures apply.
    for (const Element& e : elements) {
        if (e.moving) {
            // The rectangles are those of the new frame, not of the old positions.
            tables.moving.push_back(
                ElementRect{static_cast<std::int32_t>(e.x0), static_cast<std::int32_t>(e.y0),
                            static_cast<std::int32_t>(e.x1), static_cast<std::int32_t>(e.y1)});
        }
    }
    for (KeyMatch& m : matches) {
        // Each key gets one entry per new position, with zeros for those at rest or unmatched. The
        // arrays are moved out, so this has to be the last use of the matches.
        tables.displacements.emplace(*m.key, std::move(m.displacement));
    }
}

} // namespace Orro
