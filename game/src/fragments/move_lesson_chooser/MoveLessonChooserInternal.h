#pragma once

// What the chooser's files share: the screen record behind the library's header and the creature
// under the team cursor.

#include "game/fragments/move_lesson_chooser/MoveLessonChooser.h"

namespace MoveLessonChooser {

inline MoveLessonChooserScreen& Of(WidgetScreen* screen) {
    return *reinterpret_cast<MoveLessonChooserScreen*>(screen);
}

// Null for a cursor off the team or an empty entry.
inline const MonRecord* Monster(const MoveLessonChooserScreen& c) {
    const int i = c.teamCursor - 1;
    return i >= 0 && i < MOVE_LESSON_TEAM_ENTRIES && c.head.team[i].species != 0 ? &c.head.team[i] : nullptr;
}

} // namespace MoveLessonChooser
