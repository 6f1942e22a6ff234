// The battle clock and the command clock. Both count video retraces, so they keep the display's
// time whatever the game's frame rate; the clocks show hundredths of a second, rounded up.

#include "game/fragments/battle/BattleCommands.h"

#include "BattleInternal.h"

#include "game/audio/SoundVoices.h"
#include "game/core/Video.h"
#include "game/fragments/battle/BattleElements.h"

#include <algorithm>

using namespace Game::Battle;

namespace {

constexpr std::int32_t kSoundBattleSecond = 50;
constexpr std::int32_t kSoundCommandSecond = 51;
// Warning levels of the command clock: above 10 seconds left, above 3, the rest.
constexpr std::int32_t kCalmSeconds = 10;
constexpr std::int32_t kUrgentSeconds = 3;

std::int32_t Hundredths(std::int64_t retraces, std::int32_t fps) {
    return static_cast<std::int32_t>(retraces * 100 / fps + 99);
}

} // namespace

extern "C" {

void BattleTimer_Update(void) {
    BattleTimer& timer = gBattle.timer;
    const bool battleClock = (timer.flags & BATTLE_TIMER_BATTLE_CLOCK) != 0;
    const bool commandClock = (timer.flags & BATTLE_TIMER_COMMAND_CLOCK) != 0;
    if ((!battleClock && !commandClock) || (timer.flags & BATTLE_TIMER_NOT_STARTED) != 0) {
        return;
    }
    const std::uint8_t step = Video_GetLastRetraces();
    timer.battleElapsed += step;
    timer.commandElapsed = static_cast<std::uint16_t>(timer.commandElapsed + step);
    const std::int32_t fps = std::max(Video_GetFramesPerSecond(), 1);

    // A clock that is off never runs out: only the clocks the battle has can end it or its
    // commands.
    std::int64_t battleLeft = std::int64_t{timer.battleLimit} - timer.battleElapsed;
    if (battleLeft < 0) {
        if (battleClock) {
            gBattle.battleTimeUp = 1;
        }
        battleLeft = 0;
    }
    std::int64_t commandLeft = std::int64_t{timer.commandLimit} - timer.commandElapsed;
    const std::int32_t level = commandLeft > kCalmSeconds * fps ? 0 : commandLeft > kUrgentSeconds * fps ? 1 : 2;
    for (std::int32_t s = 0; s < 2; ++s) {
        Element_Command(kElementCommandClock, s, 0, kColour, level);
    }
    if (commandLeft < 0) {
        if (commandClock) {
            gBattle.commandTimeUp = 1;
        }
        commandLeft = 0;
    }

    const std::int32_t battleShown = Hundredths(battleLeft, fps);
    const std::int32_t commandShown = Hundredths(std::min<std::int64_t>(timer.commandLimit, commandLeft), fps);
    if (gBattle.demonstration == 0) {
        if (Element_IsHidden(kElementBattleClock, 0, 0) == 0 &&
            battleShown / 100 != Element_GetValue(kElementBattleClock, 0, 0) / 100) {
            Sound_PlayEventSound(kSoundBattleSecond, 0);
        }
        const bool commandShownOnScreen =
            Element_IsHidden(kElementCommandClock, 0, 0) == 0 || Element_IsHidden(kElementCommandClock, 1, 0) == 0;
        const std::int32_t before = Element_GetValue(kElementCommandClock, 0, 0);
        if (commandShownOnScreen && before != 0 && commandShown / 100 != before / 100) {
            Sound_PlayEventSound(kSoundCommandSecond, commandShown / 100);
        }
    }
    timer.secondsElapsed = static_cast<std::uint16_t>(timer.battleElapsed / static_cast<std::uint32_t>(fps));
    Element_Command(kElementBattleClock, 0, 0, kSetValue, battleShown);
    for (std::int32_t s = 0; s < 2; ++s) {
        Element_Command(kElementCommandClock, s, 0, kSetValue, commandShown);
    }
}

} // extern "C"
