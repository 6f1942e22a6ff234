// The lesson reader's course: its layouts loaded at once into slots by the course's list, and the
// menu's scroll kept while a lesson is open.

#include "game/fragments/vevov_zantrel_academy/LessonReader.h"

#include "../../core/BigEndian.h"
#include "AcademyAccess.h"
#include "game/core/Heap.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"

#include <algorithm>
#include <cstdint>

// Turns a course number into a set of loaded layouts and keeps a small stack of menu scroll
// positions. Loading a course clamps its number, walks the big-endian id list for it, builds each
// layout's node tree in its own arena and hands the tree to BindLessonLayout for its callbacks.
// Slots follow the order of that list, so a later lookup by id walks the list again and depends on
// the course still being the one that was loaded.
LessonReader gLessonReader = {};
LessonReaderGlobals gLessonReaderGlobals = {};

namespace {

constexpr std::uint32_t kOgscTag = GAME_TAG('O', 'G', 'S', 'C');
constexpr std::int32_t kTexts = 55;
// Entries are read as signed 16-bit values, so 0xFFFF in the list compares equal to this.
constexpr std::int16_t kListEnd = -1;
// The courses' menus.
constexpr std::int32_t kMenus[ACADEMY_COURSE_COUNT] = {89, 66, 77};

LessonReaderGlobals& G() {
    return gLessonReaderGlobals;
}

const std::uint8_t* LayoutList(const LessonReader* reader) {
    const std::int32_t course = reader->course;
    return course >= 0 && course < ACADEMY_COURSE_COUNT
               ? static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.lessonLayouts[course]))
               : nullptr;
}

std::int32_t MenuOf(const LessonReader* reader) {
    return reader->course >= 0 && reader->course < ACADEMY_COURSE_COUNT ? kMenus[reader->course] : -1;
}

// The reading overlay and the lesson pages load hidden. Of the menus only the course's own starts
// shown, and BindLessonLayout binds a menu only when it is shown.
bool ShownAtStart(const LessonReader* reader, std::int32_t id) {
    return id == LESSON_FRAME_LAYOUT || id == LESSON_MENU_LAYOUT || id == LESSON_DECORATION_LAYOUT ||
           id == MenuOf(reader);
}

} // namespace

namespace AcademyDetail {

void ResetLessonReader() {
    gLessonReader = LessonReader{};
    gLessonReaderGlobals = LessonReaderGlobals{};
    // Input is accepted only while soundOwner is negative, so a plain zero here would hold the
    // pages still.
    gLessonReaderGlobals.soundOwner = -1;
    gLessonReaderGlobals.soundPending = -1;
    gLessonReaderGlobals.openLesson = -1;
    gLessonReaderParts = LessonReaderParts{};
    gLessonReaderResume = LessonReaderResume{};
}

} // namespace AcademyDetail

extern "C" {

// Searches the raw list, not the slots, so an id is found even before its layout is loaded. The
// first of two equal ids wins, and -1 is never found because the end mark is tested first.
int32_t LessonReader_IndexOf(const LessonReader* reader, int32_t id) {
    const std::uint8_t* list = reader != nullptr ? LayoutList(reader) : nullptr;
    for (std::int32_t n = 0; list != nullptr && n < LESSON_LAYOUT_SLOTS; ++n) {
        const auto entry = static_cast<std::int16_t>(Game::ReadBe16(list + 2 * n));
        if (entry == kListEnd) {
            break;
        }
        if (entry == id) {
            return n;
        }
    }
    return -1;
}

LessonLayoutSlot* LessonReader_SlotOf(LessonReader* reader, int32_t id) {
    const std::int32_t n = LessonReader_IndexOf(reader, id);
    return n >= 0 ? &reader->slots[n] : nullptr;
}

void LessonReader_LoadLayout(LessonReader* reader, int32_t id, int32_t shown) {
    if (reader == nullptr || reader->layoutCount > LESSON_LAYOUT_SLOTS - 1) {
        return;
    }
    const void* layout = UiLayout_Get(id);
    UiNode* root = nullptr;
    // A layout the cartridge image lacks has no tree; its null would be read as console address 0.
    if (layout != nullptr) {
        // The arena claims all free heap because the tree is built before its size is known, then
        // shrinks so that the next layout has room. The max keeps a negative count from turning
        // into a huge unsigned size.
        Arena* arena = Arena_Create(static_cast<std::uint32_t>(std::max(Heap_GetFreeBytes(), 0)), 0);
        if (arena != nullptr) {
            root = UiNode_BuildTree(arena, layout);
            Arena_ShrinkToFit(arena);
        }
    }
    if (LessonLayoutSlot* slot = LessonReader_SlotOf(reader, id)) {
        *slot = LessonLayoutSlot{root, AcademyLib_FindNode(root, AcademyDetail::Name("endl")), layout};
    }
    AcademyLib_CollectPanels(root);
    LessonReader_BindTabs(root);
    AcademyDetail::BindLessonLayout(reader, id, root, layout, shown != 0);
    if (root != nullptr) {
        root->flags = static_cast<std::uint16_t>(shown != 0 ? root->flags | UI_NODE_ACTIVE | UI_NODE_SHOWN
                                                            : root->flags & ~(UI_NODE_ACTIVE | UI_NODE_SHOWN));
    }
    // Loading any layout empties the scroll stack, so positions pushed before it cannot be popped
    // afterwards.
    G().stackCount = 0;
    G().firstInView = 0;
    G().lastInView = 0;
}

void LessonReader_LoadCourse(LessonReader* reader) {
    if (reader == nullptr) {
        return;
    }
    G().drawn = 0;
    if (gAcademy.ogscOpen == 0) {
        AcademyLib_PushTag(kOgscTag);
        gAcademy.ogscOpen = 1;
    }
    Message_LoadGroup(kTexts);
    AcademyLib_ResetScissor();
    reader->layoutCount = 0;
    G().lock = 0;
    G().state = 0;
    G().soundOwner = -1;
    // Clamped before the list and menu lookups, which both reject a course out of range.
    reader->course = std::clamp(reader->course, 0, ACADEMY_COURSE_COUNT - 1);
    const std::uint8_t* list = LayoutList(reader);
    // Past the hundredth entry nothing more loads, so the list is read no further.
    for (std::int32_t n = 0; list != nullptr && reader->layoutCount < LESSON_LAYOUT_SLOTS; ++n) {
        const auto id = static_cast<std::int16_t>(Game::ReadBe16(list + 2 * n));
        if (id == kListEnd) {
            break;
        }
        LessonReader_LoadLayout(reader, id, ShownAtStart(reader, id) ? 1 : 0);
        ++reader->layoutCount;
    }
    reader->currentLayout = MenuOf(reader);
}

// The count rises even when the stack is full, so pushes and pops stay paired: with ten entries,
// an eleventh push stores nothing, its pop leaves the scroll alone, and the next pop restores the
// tenth entry.
void LessonReader_PushScroll(LessonReader* reader) {
    LessonReaderGlobals& g = G();
    if (g.stackCount < LESSON_SCROLL_STACK) {
        g.stack[g.stackCount] = LessonScrollEntry{reader->scrollX, reader->scrollY};
    }
    ++g.stackCount;
}

void LessonReader_PopScroll(LessonReader* reader) {
    LessonReaderGlobals& g = G();
    // An empty stack has nothing to give back, and only the ten entries stored are read.
    if (g.stackCount <= 0) {
        return;
    }
    --g.stackCount;
    if (g.stackCount < LESSON_SCROLL_STACK) {
        reader->scrollX = g.stack[g.stackCount].x;
        reader->scrollY = g.stack[g.stackCount].y;
    }
}

} // extern "C"
