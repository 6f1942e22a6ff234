// The clock editor's day range, edits, writes and refusals over the game's Cartlink code, with a
// synthetic cartridge whose clock is the test's own.

#include "../../cartlink/CartlinkFixture.h"
#include "../../cartlink/HandheldSaves.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/clock_editor/ClockEditor.h"

#include "port/cartlink/Cartlink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

struct FakeClock {
    ClockTime now{10, 5, 6, 7};
    bool readFails = false;
    bool writeFails = false;
    std::vector<ClockTime> sets;
};
FakeClock sClock;

std::int32_t ReadFake(std::int32_t, std::uint16_t* day, std::uint8_t* h, std::uint8_t* m, std::uint8_t* s) {
    *day = sClock.now.day;
    *h = sClock.now.hour;
    *m = sClock.now.minute;
    *s = sClock.now.second;
    return sClock.readFails ? 1 : 0;
}

// The fake has no latch: both reads give its time.
const CartlinkClockCalls kClock = {
    ReadFake,
    [](std::int32_t, std::uint16_t day, std::uint8_t h, std::uint8_t m, std::uint8_t s) -> std::int32_t {
        if (sClock.writeFails) {
            return 1;
        }
        sClock.sets.push_back({day, h, m, s});
        return 0;
    },
    ReadFake,
};

bool Same(const ClockTime& a, const ClockTime& b) {
    return a.day == b.day && a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

class ClockEditor : public CartlinkGameTest {
  protected:
    ClockEditor() {
        sClock = FakeClock{};
        Cartlink_SetClockForTests(&kClock);
        Pad_ResetForTests();
    }
    ~ClockEditor() override {
        Cartlink_SetClockForTests(nullptr);
        Video_SetFramesPerSecondForTests(0);
    }

    // A cartridge whose save keeps the game's clock the days, hours, minutes and seconds ahead of
    // the cartridge's (3 days and 2 hours unless said).
    void PlugAndSetUp(HandheldGeneration generation, std::uint8_t days = 3, std::uint8_t hours = 2,
                      std::uint8_t minutes = 0, std::uint8_t seconds = 0) {
        HandheldSave save(generation);
        if (generation != HandheldGeneration::First) {
            save.Main(68) = days;
            save.Main(69) = hours;
            save.Main(70) = minutes;
            save.Main(71) = seconds;
        }
        save.Seal();
        Plug(0, save);
        ASSERT_NE(Scan() & 1u, 0u);
        ClockEditor_Setup(&mState);
    }
    int32_t Press(std::uint16_t buttons, std::uint16_t dpad = 0, std::uint16_t second = 0) {
        PadState one{};
        PadState two{};
        one.pressed = buttons;
        two.pressed = second;
        return ClockEditor_HandleInput(&mState, &one, dpad, &two);
    }

    ClockEditorState mState{};
};

TEST_F(ClockEditor, TheDayRangeFollowsTheGamesOffsetAndTheFieldsStopAtTheirLimits) {
    PlugAndSetUp(HandheldGeneration::Second);
    ASSERT_EQ(mState.mode, CLOCK_EDITOR_HAS_CLOCK);
    EXPECT_TRUE(Same(mState.running, ClockTime{13, 7, 6, 7}));
    EXPECT_TRUE(Same(mState.edited, mState.running));
    EXPECT_EQ(mState.lowestDay, 3);
    EXPECT_EQ(mState.highestDay, 3 + 511);

    const struct {
        std::uint16_t cursor;
        ClockTime from;
        std::uint16_t dpad;
        ClockTime to;
    } cases[] = {
        {CLOCK_EDITOR_HOUR, {13, 23, 0, 0}, PAD_BUTTON_D_RIGHT, {13, 23, 0, 0}},
        {CLOCK_EDITOR_HOUR, {13, 22, 0, 0}, PAD_BUTTON_D_RIGHT, {13, 23, 0, 0}},
        {CLOCK_EDITOR_DAY, {514, 0, 0, 0}, PAD_BUTTON_D_RIGHT, {514, 0, 0, 0}},
        {CLOCK_EDITOR_DAY, {3, 0, 0, 0}, PAD_BUTTON_D_LEFT, {3, 0, 0, 0}},
        {CLOCK_EDITOR_MINUTE, {13, 0, 0, 0}, PAD_BUTTON_D_LEFT, {13, 0, 0, 0}},
        {CLOCK_EDITOR_SECOND, {13, 0, 0, 59}, PAD_BUTTON_D_RIGHT, {13, 0, 0, 59}},
        {CLOCK_EDITOR_SECOND, {13, 0, 0, 30}, PAD_BUTTON_D_LEFT, {13, 0, 0, 29}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " dpad " << c.dpad);
        mState.cursor = c.cursor;
        mState.edited = c.from;
        Press(0, c.dpad);
        EXPECT_TRUE(Same(mState.edited, c.to));
    }
    // The cursor wraps from the second to the day and back.
    mState.cursor = CLOCK_EDITOR_SECOND;
    Press(0, PAD_BUTTON_D_DOWN);
    EXPECT_EQ(mState.cursor, CLOCK_EDITOR_DAY);
    Press(0, PAD_BUTTON_D_UP);
    EXPECT_EQ(mState.cursor, CLOCK_EDITOR_SECOND);
    // Start gives the highest day; B leaves.
    Press(PAD_BUTTON_START);
    EXPECT_EQ(mState.edited.day, 514);
    EXPECT_EQ(Press(PAD_BUTTON_B), 1);
}

TEST_F(ClockEditor, AWritesTheEditedTimeLessTheOffsetAndARefusalKeepsTheRunningClock) {
    PlugAndSetUp(HandheldGeneration::Second);
    mState.edited = ClockTime{20, 8, 30, 0};
    Press(PAD_BUTTON_A);
    ASSERT_EQ(sClock.sets.size(), 1u);
    EXPECT_TRUE(Same(sClock.sets[0], ClockTime{17, 6, 30, 0}));
    EXPECT_TRUE(Same(mState.running, mState.edited));

    // A time before the game's offset, and a write the cartridge fails.
    const struct {
        ClockTime edited;
        bool writeFails;
    } refusals[] = {{{3, 1, 0, 0}, false}, {{40, 0, 0, 0}, true}};
    for (const auto& r : refusals) {
        sClock.sets.clear();
        sClock.writeFails = r.writeFails;
        const ClockTime running = mState.running;
        mState.edited = r.edited;
        Press(PAD_BUTTON_A);
        EXPECT_TRUE(sClock.sets.empty());
        EXPECT_TRUE(Same(mState.running, running)) << r.edited.day;
    }
}

TEST_F(ClockEditor, TheSecondControllersStartSetsTheCartridgeClockToItsLastSecond) {
    PlugAndSetUp(HandheldGeneration::Second);
    Press(0, 0, PAD_BUTTON_START);
    ASSERT_EQ(sClock.sets.size(), 1u);
    EXPECT_TRUE(Same(sClock.sets[0], ClockTime{511, 23, 59, 59}));
    EXPECT_TRUE(Same(mState.running, ClockTime{514, 23, 59, 59}));
    EXPECT_TRUE(Same(mState.edited, mState.running));
    // One second on, the day counter runs over to 0.
    Video_SetFramesPerSecondForTests(60);
    mState.retraces = 60;
    ClockEditor_Tick(&mState);
    EXPECT_TRUE(Same(mState.running, ClockTime{0, 0, 0, 0}));
}

TEST_F(ClockEditor, WithoutAClockOrWhenItCannotBeReadTheEditorRunsOnItsOwnCopy) {
    PlugAndSetUp(HandheldGeneration::First);
    EXPECT_EQ(mState.mode, CLOCK_EDITOR_NO_CLOCK);
    EXPECT_TRUE(Same(mState.running, ClockTime{1, 1, 0, 0}));
    EXPECT_EQ(mState.highestDay, 511);
    mState.edited.day = 7;
    Press(PAD_BUTTON_A);
    Press(0, 0, PAD_BUTTON_START);
    EXPECT_TRUE(sClock.sets.empty()) << "a cartridge without a clock is never written";
    EXPECT_TRUE(Same(mState.running, ClockTime{511, 23, 59, 59}));

    ResetPorts();
    Cartlink_SetClockForTests(&kClock);
    sClock.readFails = true;
    PlugAndSetUp(HandheldGeneration::Second);
    EXPECT_EQ(mState.mode, CLOCK_EDITOR_READ_FAILED);
    EXPECT_EQ(mState.lowestDay, 0);
    EXPECT_EQ(mState.highestDay, 511);
    EXPECT_TRUE(Same(mState.edited, ClockTime{1, 1, 0, 0}));
}

TEST_F(ClockEditor, TheRunningClockTicksOncePerFrameRateOfRetraces) {
    PlugAndSetUp(HandheldGeneration::Second);
    for (const std::int32_t fps : {50, 60}) {
        SCOPED_TRACE(fps);
        Video_SetFramesPerSecondForTests(fps);
        mState.running = ClockTime{13, 7, 59, 59};
        mState.retraces = static_cast<std::uint16_t>(fps - 1);
        ClockEditor_Tick(&mState);
        EXPECT_EQ(mState.running.second, 59);
        mState.retraces = static_cast<std::uint16_t>(fps);
        ClockEditor_Tick(&mState);
        EXPECT_TRUE(Same(mState.running, ClockTime{13, 8, 0, 0}));
        EXPECT_EQ(mState.retraces, 0);
    }
}

std::vector<std::int32_t> sCues;

// The cartridge's clock registers as the handheld latches and reads them, the whole 9-bit day.
ClockTime ClockRegisters() {
    port_CartlinkStoreByte(0, 0x0000, 0x0A);
    port_CartlinkStoreByte(0, 0x6000, 0);
    port_CartlinkStoreByte(0, 0x6000, 1);
    std::uint8_t r[5] = {};
    for (std::uint8_t i = 0; i < 5; ++i) {
        port_CartlinkStoreByte(0, 0x4000, static_cast<std::uint8_t>(8 + i));
        r[i] = port_CartlinkFetchByte(0, 0xA000);
    }
    return ClockTime{static_cast<std::uint16_t>((r[4] & 1) << 8 | r[3]), r[2], r[1], r[0]};
}

// On the cartridge's own clock registers, whose day counter has 9 bits: raw day 10 22:00 with an
// offset of 5 hours shows day 11 03:00, and the highest day, 512, lies one raw day past the counter.
TEST_F(ClockEditor, ATimePastTheCountersLastSecondIsRefusedAndTheClockKept) {
    Cartlink_SetClockForTests(nullptr);
    mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_RTC", std::to_string(10 * 86400 + 22 * 3600)));
    PlugAndSetUp(HandheldGeneration::Second, 0, 5);
    ASSERT_EQ(mState.mode, CLOCK_EDITOR_HAS_CLOCK);
    EXPECT_TRUE(Same(mState.running, ClockTime{11, 3, 0, 0}));
    EXPECT_EQ(mState.highestDay, 512);
    Sound_SetCueListenerForTests([](std::int32_t cue) { sCues.push_back(cue); });

    const struct {
        ClockTime edited;
        bool accepted;
    } cases[] = {{{512, 23, 0, 0}, false}, {{512, 5, 0, 0}, false}, {{512, 4, 59, 59}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edited.day << " " << int{c.edited.hour} << ":" << int{c.edited.minute});
        sCues.clear();
        const ClockTime running = mState.running;
        mState.edited = c.edited;
        Press(PAD_BUTTON_A);
        EXPECT_EQ(sCues, std::vector<std::int32_t>{c.accepted ? 2 : 5});
        EXPECT_TRUE(Same(ClockRegisters(), c.accepted ? ClockTime{511, 23, 59, 59} : ClockTime{10, 22, 0, 0}));
        EXPECT_TRUE(Same(mState.running, c.accepted ? c.edited : running));
    }
    Sound_SetCueListenerForTests(nullptr);
}

// The cartridge's fixed clock, in seconds.
std::string FixedClock(const ClockTime& t) {
    return std::to_string(t.day * 86400 + t.hour * 3600 + t.minute * 60 + t.second);
}

// A with nothing edited writes back the day the editor read, the whole 9-bit day and not the game's
// day modulo 140: past raw day 139 the clock is not set back.
TEST_F(ClockEditor, AWithNothingEditedKeepsTheCartridgesWholeDay) {
    Cartlink_SetClockForTests(nullptr);
    Sound_SetCueListenerForTests([](std::int32_t cue) { sCues.push_back(cue); });
    for (const std::uint16_t day : {140, 300, 511}) {
        SCOPED_TRACE(day);
        ResetPorts();
        const ClockTime clock{day, 12, 34, 56};
        mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_RTC", FixedClock(clock)));
        PlugAndSetUp(HandheldGeneration::Second, 0, 0);
        ASSERT_EQ(mState.mode, CLOCK_EDITOR_HAS_CLOCK);
        EXPECT_TRUE(Same(mState.running, clock));
        EXPECT_TRUE(Same(mState.raw, clock));
        sCues.clear();
        Press(PAD_BUTTON_A);
        EXPECT_EQ(sCues, std::vector<std::int32_t>{2});
        EXPECT_TRUE(Same(ClockRegisters(), clock)) << ClockRegisters().day;
    }
    Sound_SetCueListenerForTests(nullptr);
}

// The game's day is the cartridge's plus the offset's day and the hours' carry, up to 256 days more:
// the range starts there in full, and a value read is never limited to a range, so A with nothing
// edited writes back the clock as it was, also past an offset of 255 days with a carry and with a
// damaged offset whose hours make the game's hour 26.
TEST_F(ClockEditor, AWithNothingEditedKeepsTheClockWhateverTheOffset) {
    Cartlink_SetClockForTests(nullptr);
    Sound_SetCueListenerForTests([](std::int32_t cue) { sCues.push_back(cue); });
    const struct {
        std::uint8_t days, hours;
        std::uint16_t rawDay;
        ClockTime game;
        std::uint16_t lowestDay;
    } cases[] = {
        {255, 20, 300, {556, 16, 0, 0}, 256},
        {255, 20, 511, {767, 16, 0, 0}, 256},
        {0, 30, 300, {301, 26, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int{c.days} << " d " << int{c.hours} << " h, raw day " << c.rawDay);
        ResetPorts();
        const ClockTime clock{c.rawDay, 20, 0, 0};
        mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_RTC", FixedClock(clock)));
        PlugAndSetUp(HandheldGeneration::Second, c.days, c.hours);
        ASSERT_EQ(mState.mode, CLOCK_EDITOR_HAS_CLOCK);
        EXPECT_TRUE(Same(mState.running, c.game)) << mState.running.day << " " << int{mState.running.hour};
        EXPECT_EQ(mState.lowestDay, c.lowestDay);
        EXPECT_EQ(mState.highestDay, c.lowestDay + 511);
        sCues.clear();
        Press(0);
        EXPECT_TRUE(Same(mState.edited, c.game)) << "an idle frame changes nothing read";
        Press(PAD_BUTTON_A);
        EXPECT_EQ(sCues, std::vector<std::int32_t>{2});
        EXPECT_TRUE(Same(ClockRegisters(), clock))
            << ClockRegisters().day << " " << int{ClockRegisters().hour};
    }
    Sound_SetCueListenerForTests(nullptr);
}

// After a failed read the edited time is the start value, nobody's time: A is refused until a
// press chose one, which it then writes.
TEST_F(ClockEditor, AfterAFailedReadAWritesOnlyATimeThePlayerChose) {
    sClock.readFails = true;
    Sound_SetCueListenerForTests([](std::int32_t cue) { sCues.push_back(cue); });
    // No offset: the start value itself would be a time the cartridge takes.
    PlugAndSetUp(HandheldGeneration::Second, 0, 0);
    ASSERT_EQ(mState.mode, CLOCK_EDITOR_READ_FAILED);
    sCues.clear();
    Press(0);
    Press(PAD_BUTTON_A);
    EXPECT_EQ(sCues, std::vector<std::int32_t>{5});
    EXPECT_TRUE(sClock.sets.empty()) << "the start value is not written";
    EXPECT_TRUE(Same(mState.running, ClockTime{1, 1, 0, 0}));

    // Start chooses the highest day, which A writes.
    sCues.clear();
    Press(PAD_BUTTON_START);
    Press(PAD_BUTTON_A);
    EXPECT_EQ(sCues, (std::vector<std::int32_t>{2, 2}));
    ASSERT_EQ(sClock.sets.size(), 1u);
    EXPECT_TRUE(Same(sClock.sets[0], ClockTime{511, 1, 0, 0}));
    Sound_SetCueListenerForTests(nullptr);
}

std::int64_t sHostNow = 0;

// The editor latches the clock itself: the game's driver latches once a run, so without that an
// entry after a write would show the time before it, and on a running clock A would put back the
// time of the first latch. No latch of the test's own comes between.
TEST_F(ClockEditor, EachEntryShowsTheClockAsItIsNow) {
    Cartlink_SetClockForTests(nullptr);
    mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_RTC", FixedClock({10, 22, 0, 0})));
    PlugAndSetUp(HandheldGeneration::Second, 0, 0);
    EXPECT_TRUE(Same(mState.running, ClockTime{10, 22, 0, 0}));
    mState.edited = ClockTime{100, 12, 0, 0};
    Press(PAD_BUTTON_A);
    ClockEditorState again{};
    ClockEditor_Setup(&again);
    EXPECT_TRUE(Same(again.running, ClockTime{100, 12, 0, 0})) << again.running.day;
    EXPECT_TRUE(Same(again.raw, ClockTime{100, 12, 0, 0}));

    // The host's clock runs: an hour and a second after a write, the editor shows it, and A with
    // nothing edited keeps it.
    ResetPorts();
    sHostNow = 1'000'000'000;
    Port::SetCartlinkClockForTests([] { return sHostNow; });
    PlugAndSetUp(HandheldGeneration::Second, 0, 0);
    mState.edited = ClockTime{20, 8, 0, 0};
    Press(PAD_BUTTON_A);
    sHostNow += 3601;
    ClockEditor_Setup(&mState);
    EXPECT_TRUE(Same(mState.running, ClockTime{20, 9, 0, 1})) << int{mState.running.hour};
    Press(PAD_BUTTON_A);
    EXPECT_TRUE(Same(ClockRegisters(), ClockTime{20, 9, 0, 1}));
    Port::SetCartlinkClockForTests(nullptr);
}

// A damaged offset whose hours, minutes or seconds are past their range cannot make the time edited:
// A is refused with cue 5 and the clock kept.
TEST_F(ClockEditor, AnOffsetFieldOutOfItsRangeRefusesTheWrite) {
    Cartlink_SetClockForTests(nullptr);
    Sound_SetCueListenerForTests([](std::int32_t cue) { sCues.push_back(cue); });
    const ClockTime clock{10, 20, 0, 0};
    const struct {
        std::uint8_t hours, minutes, seconds;
        ClockTime edited;
    } cases[] = {
        {30, 0, 0, {11, 5, 0, 0}},
        {0, 70, 0, {10, 21, 5, 0}},
        {0, 0, 70, {10, 20, 1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int{c.hours} << " h " << int{c.minutes} << " min " << int{c.seconds} << " s");
        ResetPorts();
        mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_RTC", FixedClock(clock)));
        PlugAndSetUp(HandheldGeneration::Second, 0, c.hours, c.minutes, c.seconds);
        ASSERT_EQ(mState.mode, CLOCK_EDITOR_HAS_CLOCK);
        sCues.clear();
        mState.edited = c.edited;
        Press(PAD_BUTTON_A);
        EXPECT_EQ(sCues, std::vector<std::int32_t>{5});
        EXPECT_TRUE(Same(ClockRegisters(), clock));
    }
    Sound_SetCueListenerForTests(nullptr);
}

} // namespace
} // namespace KorvaneTest
