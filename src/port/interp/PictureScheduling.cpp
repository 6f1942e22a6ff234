// In-between picture scheduling: how long a series is, when its pictures are drawn, when the rest
// is dropped, and the budget that turns in-between pictures off after repeated lateness.

#include "port/interp/PictureScheduling.h"

#include "port/interp/InterpRecords.h"
#include "port/runtime/FrameHooks.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace Port {
namespace {

// One refresh at 60 per second, in nanoseconds.
constexpr std::int64_t kPeriodNs = 16666667;
constexpr std::int64_t kLateMarginNs = 2000000;

struct Switches {
    bool loaded = false;
    bool interpolateSet = false;
    long interpolate = 0;
    bool immediate = false;
    bool immediateLate = false;
    bool budgetZero = false;
    bool oldRules = false;
    bool lagSet = false;
    double lagMs = 0.0;
    bool debugHold = false;
    bool showForced = false;
    long log = 0;
    std::uint64_t shotsFirst = 1;
    std::uint64_t shotsLast = 0;
    std::string screenshotDir;
    bool screenshotDirSet = false;
};

// The series being shown. Its fields hold meaning only while active is set, and
// Port_InterpEndSeries clears them except for the two flags that its callers manage. The shared
// pointers keep both frames alive until then.
struct Series {
    std::atomic<bool> active{false};
    int pictures = 0;
    // Counts pictures already drawn, so it is also the number of periods from the start to the
    // next one.
    int shown = 0;
    std::int64_t start = 0;
    std::int64_t period = 0;
    std::uint64_t generation = 0;
    std::uint64_t frame = 0;
    bool restore = false;
    std::int64_t nextFrameDue = 0;
    bool late = false;
    Orro::DisplayCommand* displayList = nullptr;
    std::shared_ptr<Frame> older;
    std::shared_ptr<Frame> newer;
    std::vector<InterpBlend> blends;
    // Set only while Port_InterpFinishSeries draws the closing picture of a series that was cut
    // short.
    bool forced = false;
    bool fromNewerFrame = false;
};

// Decides how long in-between pictures stay off after an overrun. The flag overrun is a request
// that ApplyBudget takes up at the next game frame; mode tells that the pause is running.
struct Budget {
    bool overrun = false;
    bool mode = false;
    // Length of the next pause in game frames. It doubles with each new pause and shrinks again
    // after a long good stretch.
    std::uint64_t length = 60;
    std::uint64_t remaining = 0;
    std::uint64_t goodFrames = 0;
    std::uint64_t overruns = 0;
    int dropRun = 0;
    std::uint32_t lateHistory = 0;
    int historyCount = 0;
    int lateRun = 0;
    int holdCountdown = 0;
};

// The newest record drawn and the retrace count at that time. The next frame blends from it and
// measures its gap against it.
struct Reference {
    std::shared_ptr<Frame> frame;
    std::uint64_t retrace = 0;
};

struct State {
    Switches switches;
    Series series;
    Budget budget;
    Reference reference;
    InterpSchedulingServices services = DefaultInterpSchedulingServices();
};

State& S() {
    static State state;
    return state;
}

// Any text that isn't empty counts as set, even "0".
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

const Switches& Sw() {
    Switches& s = S().switches;
    if (s.loaded) {
        return s;
    }
    s.loaded = true;
    if (const char* v = std::getenv("PORT_INTERPOLATE"); v != nullptr && *v != '\0') {
        s.interpolateSet = true;
        s.interpolate = std::strtol(v, nullptr, 10);
    }
    if (const char* v = std::getenv("PORT_INTERP_IMMEDIATE"); v != nullptr && *v != '\0') {
        s.immediate = true;
        s.immediateLate = std::strcmp(v, "late") == 0;
    }
    if (const char* v = std::getenv("PORT_INTERP_BUDGET"); v != nullptr && *v != '\0') {
        char* end = nullptr;
        // Only text that really parses to 0 turns the budget off; a word without digits also gives
        // 0 from strtol but leaves end at the start.
        s.budgetZero = std::strtol(v, &end, 10) == 0 && end != v;
    }
    s.oldRules = IsSet("PORT_INTERP_OLD_BUDGET");
    if (const char* v = std::getenv("PORT_INTERP_LAG_MS"); v != nullptr && *v != '\0') {
        char* end = nullptr;
        const double ms = std::strtod(v, &end);
        if (end != v && ms >= 0.0) {
            s.lagSet = true;
            s.lagMs = ms;
        }
    }
    s.debugHold = IsSet("PORT_DEBUG_INTERP_HOLD");
    s.showForced = IsSet("PORT_INTERP_SHOW_FORCED");
    if (const char* v = std::getenv("PORT_INTERP_LOG"); v != nullptr && *v != '\0') {
        // Setting the variable at all gives at least level 1, so "0" still logs here.
        s.log = std::max(1L, std::strtol(v, nullptr, 10));
    }
    if (const char* v = std::getenv("PORT_INTERP_SHOTS"); v != nullptr) {
        unsigned long long first = 0, last = 0;
        // Both ends are needed. Otherwise the defaults 1 and 0 stay, an empty range that selects
        // no frame.
        if (std::sscanf(v, "%llu-%llu", &first, &last) == 2) {
            s.shotsFirst = first;
            s.shotsLast = last;
        }
    }
    if (const char* v = std::getenv("PORT_SCREENSHOT_DIR"); v != nullptr && *v != '\0') {
        s.screenshotDirSet = true;
        s.screenshotDir = v;
    }
    return s;
}

double Ms(std::int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

std::uint64_t RetraceCount() {
    // Each service may be absent; these wrappers then give a neutral value, so the scheduling also
    // runs with just part of them set.
    return S().services.retraceCount ? S().services.retraceCount() : 0;
}

std::int64_t Now() {
    return S().services.nowNs ? S().services.nowNs() : 0;
}

std::shared_ptr<InterpSeriesTarget> Target() {
    return S().services.interpreter ? S().services.interpreter() : nullptr;
}

void PrintOverrun(const char* reason) {
    Budget& b = S().budget;
    if (Sw().log != 0 && !b.overrun) {
        std::fprintf(stderr, "[interp] overrun at frame %llu: %s\n", static_cast<unsigned long long>(RetraceCount()),
                     reason);
    }
    // Set even with logging off, as ApplyBudget depends on it. Until it is taken up, further
    // reasons are not printed.
    b.overrun = true;
}

// The limit on the pictures of this game frame's series: 1 while the budget is on, else 8.
int ApplyBudget() {
    // Besides returning the limit this advances the counters, so it must run once per game frame
    // even if no series is possible.
    if (Port_InterpUnlimited()) {
        return 8;
    }
    Budget& b = S().budget;
    const bool old = Sw().oldRules;
    if (b.overrun) {
        // Only the start of a pause uses up the length: the first lasts 60 frames and sets the
        // next to 120, then 240 and so on up to the cap. An overrun during a pause doesn't
        // lengthen it.
        if (!b.mode) {
            b.remaining = b.length;
            b.length = std::min<std::uint64_t>(2 * b.length, old ? 9000 : 1800);
            ++b.overruns;
            if (Sw().log != 0) {
                std::fprintf(stderr, "[interp] budget: one picture per game frame for %llu frames (overrun %llu)\n",
                             static_cast<unsigned long long>(b.remaining),
                             static_cast<unsigned long long>(b.overruns));
            }
        }
        b.mode = true;
        b.overrun = false;
        // The late history is forgotten with the pause, or the same late series would trigger
        // another overrun straight after it.
        b.goodFrames = 0;
        b.dropRun = 0;
        b.lateHistory = 0;
        b.historyCount = 0;
        b.lateRun = 0;
        return 1;
    }
    if (b.mode) {
        const std::int64_t lag = S().services.retraceLag ? S().services.retraceLag() : 0;
        // While the clock is still far behind, the pause holds for at least 30 more frames, so
        // pictures don't return in the middle of a slow stretch.
        if (lag > (old ? 4000000 : 33333333)) {
            b.remaining = std::max<std::uint64_t>(b.remaining, 30);
            return 1;
        }
        if (b.remaining > 0) {
            --b.remaining;
            return 1;
        }
        b.mode = false;
        // For the next 16 series Port_InterpEndSeries is stricter and asks for two late ones in a
        // row instead of five.
        b.holdCountdown = 16;
        return 8;
    }
    // After 1800 frames outside a pause the next one is halved, for example from 240 to 120, but
    // not below 60.
    if (++b.goodFrames == 1800) {
        b.goodFrames = 0;
        b.length = std::max<std::uint64_t>(b.length / 2, 60);
    }
    return 8;
}

// Draws the first picture of a series at once, at the fraction 1/k, and leaves the others to
// Port_InterpShowNext. The reference must still be the older frame, so the caller replaces it only
// afterwards.
void StartSeries(Orro::DisplayCommand* dl, std::shared_ptr<Frame> newer, InterpMatchResult match, int k,
                 std::uint64_t gap, bool restore, bool prepared, const std::shared_ptr<InterpSeriesTarget>& target) {
    State& st = S();
    Series& s = st.series;
    s.late = false;
    s.displayList = dl;
    s.older = st.reference.frame;
    s.newer = std::move(newer);
    s.blends = std::move(match.blends);
    s.pictures = k;
    // Already counts the picture drawn further down, which makes the second one due one period
    // after the start.
    s.shown = 1;
    s.start = Now();
    s.period = kPeriodNs;
    s.generation = InterpGeneration();
    s.frame = RetraceCount();
    s.restore = restore;
    // The next game frame is expected after as many refreshes as this one took: a gap of 3 gives
    // about 50 ms.
    s.nextFrameDue = s.start + static_cast<std::int64_t>(gap) * kPeriodNs;

    const float t = 1.0f / static_cast<float>(k);
    if (!prepared) {
        target->Prepare2DInterpolation(dl);
    }
    // Must come before the first drawing, because Port_InterpShowNext restores this state ahead of
    // each later picture.
    target->SaveSeriesState(restore);
    target->SetPictureFraction(t);

    const MatrixOverrides overrides = Port_InterpBuildOverrides(s.blends, t);
    if (st.services.drawAndPresent) {
        st.services.drawAndPresent(dl, &overrides, false, false);
    }
    Port_InterpNotePicture(s.frame, 0, k);
    // Has to precede the check below: under the newer rules Port_InterpReportLate ignores reports
    // while no series is active.
    s.active.store(true, std::memory_order_release);

    if (Now() - s.start > 2 * s.period) {
        Port_InterpReportLate("the first picture took two refreshes");
    }
    if (Sw().immediate && !Sw().immediateLate) {
        // Ends because Port_InterpShowNext closes the series after its last picture or when the
        // generation has changed.
        while (s.active.load(std::memory_order_relaxed)) {
            Port_InterpShowNext();
        }
    }
}

} // namespace

void SetInterpSchedulingServices(InterpSchedulingServices services) {
    S().services = std::move(services);
}

void ResetInterpSchedulingForTests() {
    State& st = S();
    st.switches = Switches{};
    // Cleared field by field, since the atomic member makes the struct impossible to assign.
    st.series.active.store(false);
    st.series.pictures = st.series.shown = 0;
    st.series.start = st.series.period = st.series.nextFrameDue = 0;
    st.series.generation = st.series.frame = 0;
    st.series.restore = st.series.late = st.series.forced = st.series.fromNewerFrame = false;
    st.series.displayList = nullptr;
    st.series.older.reset();
    st.series.newer.reset();
    st.series.blends.clear();
    st.budget = Budget{};
    st.reference = Reference{};
    st.services = DefaultInterpSchedulingServices();
}

} // namespace Port

using Port::S;
using Port::Sw;

extern "C" {

// Entry point for each new display list: closes the running series, takes the record of this
// frame, picks the number of pictures from the elapsed retraces, and then starts a series or draws
// the frame alone. With force the count stays 0 and the budget isn't advanced, so the frame is
// drawn alone.
void Port_InterpolateFrames(Orro::DisplayCommand* dl, bool force) {
    Port::State& st = S();
    Port::Series& s = st.series;
    const Port::Switches& sw = Sw();

    // 1. On only at the normal speed, unless immediate pictures are asked for.
    const long setting = sw.interpolateSet ? sw.interpolate
                                           : (st.services.interpolateSetting ? st.services.interpolateSetting() : 0);
    const double speed = st.services.speed ? st.services.speed() : 1.0;
    const bool on = setting != 0 && (sw.immediate || speed == 1.0);
    // Takes effect with the next record, as Port_InterpEndGameFrame opens one only while recording
    // is on.
    Port::InterpExchangeRecording(on);

    // 2. Pictures held back for the next game frame.
    if (sw.immediateLate && s.active.load(std::memory_order_acquire) &&
        s.generation == Port::InterpGeneration()) {
        while (s.active.load(std::memory_order_relaxed)) {
            Port_InterpShowNext();
        }
    }
    // 3-4. A newer frame cuts the running series short.
    if (s.active.load(std::memory_order_acquire) && s.shown < s.pictures && sw.log != 0) {
        std::fprintf(stderr, "[interp] drop at frame %llu picture %d/%d: newer frame (%.1f ms after the first)\n",
                     static_cast<unsigned long long>(s.frame), s.shown + 1, s.pictures,
                     Port::Ms(Port::Now() - s.start));
    }
    // Tells Port_InterpShowNext that a closing picture would be overtaken at once by the new frame
    // and needn't be presented.
    s.fromNewerFrame = true;
    Port_InterpFinishSeries(true, false);
    s.fromNewerFrame = false;

    // 5. Off: drawn plainly.
    if (!on) {
        // Forgotten so that switching back on later doesn't blend from a frame drawn long before.
        st.reference = Port::Reference{};
        const std::uint64_t frame = Port::RetraceCount();
        if (Port_InterpShotsWanted(frame)) {
            if (st.services.drawAndPresent) {
                st.services.drawAndPresent(dl, nullptr, false, true);
            }
        } else if (st.services.drawGameFrame) {
            st.services.drawGameFrame(dl);
        }
        Port_InterpNotePicture(frame, 0, 1);
        return;
    }

    // 6-7. The series length from the retraces since the reference.
    std::shared_ptr<Port::Frame> newer = Port_InterpTakeFrame(dl);
    const std::uint64_t now = Port::RetraceCount();
    const Port::Reference& ref = st.reference;
    int k = 0;
    // The counts are unsigned, so a retrace count that went backwards would wrap to a huge gap
    // without this test.
    const std::uint64_t gap = now >= ref.retrace ? now - ref.retrace : 0;
    // A series needs two different records in order, one to four retraces apart. Reference at 100
    // and now at 102 gives k = 2, with pictures at 0.5 and 1; a gap of 1 gives k = 1, which is
    // drawn alone. Longer gaps leave k at 0.
    if (newer && ref.frame && !force && ref.frame->Serial() < newer->Serial() && now >= ref.retrace &&
        gap >= 1 && gap <= 4) {
        k = static_cast<int>(std::min<std::uint64_t>(8, gap));
    }
    // 8. The budget.
    if (!force) {
        k = std::min(k, Port::ApplyBudget());
    }

    // 9. Whether the interpreter can draw the pictures in between.
    std::shared_ptr<Port::InterpSeriesTarget> target = Port::Target();
    int repaint = 0;
    bool series = false;
    bool restore = false;
    bool prepared = false;
    Port::InterpMatchResult match;
    if (k >= 2 && target) {
        // A complete picture can simply be painted again, with nothing to restore, unless its
        // covering rectangle moves. In that case, or for a picture that isn't complete, the
        // interpreter must support incremental drawing with a restored state.
        if (target->IsCompletePicture(dl)) {
            target->Prepare2DInterpolation(dl);
            // Remembered so that StartSeries doesn't prepare the same display list a second time.
            prepared = true;
            if (!target->CoveringRectMoves()) {
                repaint = 1;
                series = true;
                restore = false;
            } else if (sw.log != 0) {
                std::fprintf(stderr, "[interp] frame %llu: a covering rectangle moves: restore\n",
                             static_cast<unsigned long long>(now));
            }
        }
        if (!series && target->CanInterpolateIncremental(dl)) {
            series = true;
            restore = true;
        }
        if (series) {
            // Both pointers are set here, since k can reach 2 only with a reference and a new
            // record. A scene cut doesn't cancel the series: its pictures then all use the newer
            // matrices.
            match = Port_InterpMatchFrames(*ref.frame, *newer);
        }
    }

    // 10. The frame line.
    if (sw.log != 0) {
        const Port::InterpStats& m = match.stats;
        std::fprintf(stderr,
                     "[interp] frame %llu: %s k %d repaint %d mats %d matched %d regrouped %d reordered %d ambiguous "
                     "%d misindexed %d blended %d cuts %d (turn %d move %d projection %d)%s max move %.1f\n",
                     static_cast<unsigned long long>(now), newer ? "recorded" : "no record", k, repaint, m.mats,
                     m.matched, m.regrouped, m.reordered, m.ambiguous, m.misindexed, m.blended, m.cuts, m.turn,
                     m.move, m.projection, m.sceneCut ? " SCENE CUT" : "", static_cast<double>(m.maxMove));
    }

    // 11. The series, or the frame alone.
    const bool takeAsReference = !newer || !ref.frame || ref.frame->Serial() < newer->Serial();
    if (series) {
        Port::StartSeries(dl, newer, std::move(match), k, gap, restore, prepared, target);
    } else {
        if (target) {
            // A former series may have left the fraction below 1.
            target->SetPictureFraction(1.0f);
        }
        if (st.services.drawGameFrame) {
            st.services.drawGameFrame(dl);
        }
        Port_InterpNotePicture(now, 0, 1);
    }

    // 12. The newest record drawn is the next reference.
    if (takeAsReference) {
        st.reference.frame = std::move(newer);
        st.reference.retrace = now;
    }
}

// Draws the next picture of the series while holding the picture mutex, which is what
// Port_BumpGeneration waits for. Nothing called from here may bump the generation, or the thread
// would wait for itself.
void Port_InterpShowNext(void) {
    Port::State& st = S();
    Port::Series& s = st.series;
    std::lock_guard<std::mutex> lock(Port::InterpPictureMutex());
    // Checked under the lock: once the generation has moved on, the display list and its data may
    // no longer be used, so the series ends undrawn.
    if (Port::InterpGeneration() != s.generation) {
        Port_InterpEndSeries();
        return;
    }
    const int i = ++s.shown;
    // With three pictures the second is drawn at 2/3 and the last at exactly 1, which makes
    // Port_InterpBuildOverrides copy the newer matrices.
    const float t = i < s.pictures ? static_cast<float>(i) / static_cast<float>(s.pictures) : 1.0f;
    const Port::MatrixOverrides overrides = Port_InterpBuildOverrides(s.blends, t);
    if (std::shared_ptr<Port::InterpSeriesTarget> target = Port::Target()) {
        target->RestoreSeriesState();
        target->SetPictureFraction(t);
    }
    // A closing picture overtaken by a newer frame runs its commands without being presented or
    // noted, unless the switch asks to see it.
    if (s.forced && s.fromNewerFrame && !Sw().showForced) {
        if (st.services.runFrameCommands) {
            st.services.runFrameCommands(s.displayList, &overrides);
        }
    } else {
        if (st.services.drawAndPresent) {
            st.services.drawAndPresent(s.displayList, &overrides, true, Port_InterpShotsWanted(s.frame));
        }
        Port_InterpNotePicture(s.frame, i - 1, s.pictures);
    }
    // Must come before the series is ended below, which clears the due time and enters the late
    // flag into the history.
    if (Port::Now() > s.nextFrameDue + Port::kLateMarginNs) {
        Port_InterpReportLate("a picture ended after the next game frame was due");
    }
    if (s.shown >= s.pictures) {
        if (!s.forced && !Sw().oldRules) {
            st.budget.dropRun = 0;
        }
        Port_InterpEndSeries();
    }
}

// Meant to be called repeatedly between game frames. Each call draws at most one picture when it
// is due, or cuts the series short if the game needs the time.
void Port_InterpHoldCheck(void) {
    Port::State& st = S();
    Port::Series& s = st.series;
    if (!s.active.load(std::memory_order_acquire) || Sw().debugHold) {
        return;
    }
    if (Port::InterpGeneration() != s.generation) {
        Port_InterpEndSeries();
        return;
    }
    const Port::Switches& sw = Sw();
    // An explicit lag setting wins over the old rules' 4 ms, and one refresh period is the
    // default.
    const std::int64_t limit = sw.lagSet             ? static_cast<std::int64_t>(sw.lagMs * 1e6)
                               : sw.oldRules ? 4000000
                                             : Port::kPeriodNs;
    const bool pending = st.services.tasksPending && st.services.tasksPending();
    const std::int64_t lag = st.services.retraceLag ? st.services.retraceLag() : 0;
    if (!pending && lag <= limit) {
        // The series started with shown at 1, so the second picture is due one period after the
        // start and the third after two.
        if (Port::Now() >= s.start + s.shown * s.period) {
            Port_InterpShowNext();
        }
        return;
    }
    if (sw.log != 0 && s.shown < s.pictures) {
        std::fprintf(stderr, "[interp] drop at frame %llu picture %d/%d: %s (lag %.1f ms, %.1f ms after the first)\n",
                     static_cast<unsigned long long>(s.frame), s.shown + 1, s.pictures,
                     pending ? "next game frame waiting" : "clock lag", Port::Ms(lag), Port::Ms(Port::Now() - s.start));
    }
    Port_InterpFinishSeries(true, limit < lag);
}

// Ends a series early or on time and decides whether pictures left over count against the budget.
// counting is false for a reset, and lagging tells that the game clock is behind.
void Port_InterpFinishSeries(bool counting, bool lagging) {
    Port::State& st = S();
    Port::Series& s = st.series;
    Port::Budget& b = st.budget;
    const Port::Switches& sw = Sw();
    const bool active = s.active.load(std::memory_order_acquire);

    bool notDue = false;
    if (!sw.oldRules && !lagging && active) {
        // A picture whose time hasn't come yet isn't late, so dropping it for a new frame costs
        // nothing. When lagging, the drop counts regardless of the time.
        notDue = s.start + s.shown * s.period >= Port::Now();
    }
    if (active) {
        if (notDue || !counting || s.shown >= s.pictures) {
            b.dropRun = 0;
        } else if (sw.oldRules) {
            const int before = b.dropRun++;
            // The old value is compared, so the third drop in a row is the one that reports an
            // overrun.
            if (before >= 2 && !Port_InterpUnlimited()) {
                Port::PrintOverrun("pictures dropped in 3 game frames in a row");
            }
        } else if (!Port_InterpUnlimited()) {
            if (!s.late && sw.log != 0) {
                std::fprintf(stderr, "[interp] late at frame %llu: %s\n",
                             static_cast<unsigned long long>(Port::RetraceCount()),
                             lagging ? "an in-between picture dropped: game time behind"
                                     : "an in-between picture dropped late");
            }
            s.late = true;
        }
    }
    // A series that changed what the interpreter keeps still draws its exact last picture.
    if (active && s.restore && s.shown < s.pictures && s.generation == Port::InterpGeneration()) {
        // One below the total, so the increment in Port_InterpShowNext lands on the last picture
        // and the ones between are skipped. That call also ends the series, hence the return. The
        // forced flag is reset here because ending a series leaves it alone.
        s.shown = s.pictures - 1;
        s.forced = true;
        Port_InterpShowNext();
        s.forced = false;
        return;
    }
    Port_InterpEndSeries();
}

void Port_InterpEndSeries(void) {
    Port::State& st = S();
    Port::Series& s = st.series;
    Port::Budget& b = st.budget;
    // Statistics are taken only for a series that was running; this function is also reached
    // without one, and that must not enter the history as a series on time.
    if (s.active.load(std::memory_order_acquire)) {
        if (std::shared_ptr<Port::InterpSeriesTarget> target = Port::Target()) {
            target->EndSeriesState();
        }
        if (!Port_InterpUnlimited() && !Sw().oldRules) {
            // The newest series goes into the lowest bit, 1 for late, and the older ones move up.
            // The mask below looks at the last 16.
            b.lateHistory = b.lateHistory * 2 + (s.late ? 1 : 0);
            b.historyCount = std::min(16, b.historyCount + 1);
            b.lateRun = s.late ? b.lateRun + 1 : 0;
            // The value before the decrement is used, so the stricter limit covers all 16 series
            // after a pause.
            const int h = b.holdCountdown;
            if (h > 0) {
                b.holdCountdown = h - 1;
            }
            const int n = std::popcount(b.lateHistory & 0xFFFFu);
            char message[96] = {};
            // Two ways to an overrun: at least 8 late among the last 16, or an unbroken run of 5,
            // which is shortened to 2 soon after a pause.
            if (n >= 8) {
                std::snprintf(message, sizeof message, "%d of the last %d series of pictures came late", n,
                              b.historyCount);
            } else if (b.lateRun >= (h > 0 ? 2 : 5)) {
                std::snprintf(message, sizeof message, "%d series of pictures in a row came late%s", b.lateRun,
                              h > 0 ? " (after a hold)" : "");
            }
            if (message[0] != '\0') {
                Port::PrintOverrun(message);
            }
        }
    }
    s.active.store(false, std::memory_order_release);
    // Cleared only after it was entered in the history above, so the next series starts as on
    // time.
    s.late = false;
    s.displayList = nullptr;
    s.older.reset();
    s.newer.reset();
    s.blends.clear();
    s.pictures = 0;
    s.shown = 0;
    s.start = 0;
    s.period = 0;
    s.generation = 0;
    s.frame = 0;
    s.restore = false;
    s.nextFrameDue = 0;
}

void Port_InterpReportLate(const char* reason) {
    Port::State& st = S();
    // The old rules turn each late report into an overrun at once. The newer ones only mark the
    // series, and Port_InterpEndSeries weighs the marks over several series.
    if (Sw().oldRules) {
        if (!Port_InterpUnlimited()) {
            Port::PrintOverrun(reason);
        }
        return;
    }
    if (Port_InterpUnlimited() || !st.series.active.load(std::memory_order_acquire)) {
        return;
    }
    if (!st.series.late && Sw().log != 0) {
        std::fprintf(stderr, "[interp] late at frame %llu: %s\n", static_cast<unsigned long long>(Port::RetraceCount()),
                     reason);
    }
    st.series.late = true;
}

void Port_InterpReset(void) {
    // Left-over pictures don't count as late here. A series with restored state still draws its
    // last picture, so this has to run while its display list is valid.
    Port_InterpFinishSeries(false, false);
    S().reference = Port::Reference{};
}

bool Port_InterpUnlimited(void) {
    // Without a budget no series is judged late, and ApplyBudget allows up to 8 pictures.
    return Sw().immediate || Sw().budgetZero;
}

bool Port_InterpShotsWanted(std::uint64_t frame) {
    const Port::Switches& sw = Sw();
    return sw.shotsFirst <= frame && frame <= sw.shotsLast && sw.screenshotDirSet;
}

// Takes a zero-based index but logs and names pictures from 1: frame 12 with index 0 and k = 2
// gives interp_00012_1of2.ppm.
void Port_InterpNotePicture(std::uint64_t frame, int index, int k) {
    const Port::Switches& sw = Sw();
    if (sw.log >= 3) {
        std::fprintf(stderr, "[picture] frame %llu %d/%d at %.2f ms\n", static_cast<unsigned long long>(frame),
                     index + 1, k, Port::Ms(Port::Now()));
    }
    if (Port_InterpShotsWanted(frame)) {
        // A folder name too long for the path buffer is cut, like any other path here.
        char path[1024];
        std::snprintf(path, sizeof path, "%s/interp_%05llu_%dof%d.ppm", sw.screenshotDir.c_str(),
                      static_cast<unsigned long long>(frame), index + 1, k);
        if (S().services.saveScreenshotPpm) {
            S().services.saveScreenshotPpm(path);
        }
    }
}

} // extern "C"
