// The dirty-rectangle list: which of a screen's elements must be drawn again this frame, given what
// the framebuffer being drawn into already holds.
//
//   1. nodes and lookups
//   2. creating, beginning a frame, adding
//   3. resolving
//   4. the propagation steps

#include "game/fragments/ui_library/UiLibrary.h"

#include <cstdint>

namespace {

bool HasSize(const UiDirtyRect* n) {
    return n->width != 0 && n->height != 0;
}

UiRect RectOf(const UiDirtyRect* n) {
    return UiRect{n->x, n->y, n->width, n->height};
}

// Touching counts as overlapping.
bool Overlap(const UiDirtyRect* a, const UiDirtyRect* b) {
    const UiRect ra = RectOf(a);
    const UiRect rb = RectOf(b);
    return UiLib_RectsApart(&ra, &rb) == 0;
}

bool Contains(const UiDirtyRect* outer, const UiRect& inner) {
    const UiRect r = RectOf(outer);
    return UiLib_RectContains(&r, &inner) != 0;
}

std::int32_t Area(const UiDirtyRect* n) {
    return n->width * n->height;
}

bool SameRect(const UiDirtyRect* a, const UiDirtyRect* b) {
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

UiDirtyRect* FindFrom(UiDirtyRect* start, std::uint64_t owner) {
    for (UiDirtyRect* n = start; n != nullptr; n = n->next) {
        if (n->owner == owner) {
            return n;
        }
    }
    return nullptr;
}

// The carried nodes are first .. mark.
bool CarriedHas(const UiDirtyFrameList* l, std::uint64_t owner) {
    if (l->mark == nullptr) {
        return false;
    }
    for (const UiDirtyRect* n = l->first; n != nullptr; n = n->next) {
        if (n->owner == owner) {
            return true;
        }
        if (n == l->mark) {
            break;
        }
    }
    return false;
}

// The dirty flag a new rectangle starts with: an element the last frame drew normally is clean, a
// new one or one drawn every frame is not.
std::uint32_t DirtyOnAdd(const UiDirtyRectList* list, std::uint64_t owner, std::int32_t always) {
    if (always != 0) {
        return static_cast<std::uint32_t>(always);
    }
    const UiDirtyRect* before = FindFrom(list->previousList->first, owner);
    return before != nullptr && before->always != 1 ? 0u : 1u;
}

void Append(UiDirtyFrameList* l, UiDirtyRect* node) {
    node->back = l->last;
    node->next = nullptr;
    if (l->last != nullptr) {
        l->last->next = node;
    } else {
        l->first = node;
    }
    l->last = node;
}

// The element that will repaint a vanished or moved element's old area: the smallest new element
// containing it (a dirty one wins), or else one that covers the whole screen.
void RepairArea(const UiDirtyRectList* list, UiDirtyRect* firstNew, const UiDirtyRect* old) {
    const UiRect area = RectOf(old);
    UiDirtyRect* best = nullptr;
    for (UiDirtyRect* n = firstNew; n != nullptr; n = n->next) {
        if (Contains(n, area)) {
            if (best == nullptr || n->dirty != 0 || Area(n) <= Area(best)) {
                best = n;
            }
        } else if (best == nullptr) {
            const UiRect r = RectOf(n);
            if (UiLib_RectCoversScreen(&r, static_cast<std::int32_t>(list->highRes)) != 0) {
                best = n;
            }
        }
    }
    if (best != nullptr) {
        best->dirty = 1;
    }
}

// Whether a node drawn between start and n is dirty and overlaps n.
bool EarlierDirtyOverlaps(const UiDirtyRect* start, const UiDirtyRect* n) {
    for (const UiDirtyRect* r = start; r != n; r = r->next) {
        if (r->dirty != 0 && Overlap(r, n)) {
            return true;
        }
    }
    return false;
}

// What UiLib_MarkDirtyCascade leaves on the node itself; the nodes it would reach further are those
// that find this one dirty in front of them.
void MarkSelf(UiDirtyRect* n) {
    n->dirty = HasSize(n) ? 1u : 0u;
}

} // namespace

extern "C" {

// ---- 1. nodes and lookups ----------------------------------------------------------------------

UiDirtyRect* UiLib_FindDirtyRect(const UiDirtyRectList* list, uint64_t owner) {
    return FindFrom(list->currentList->first, owner);
}

UiDirtyRect* UiLib_FindPrevDirtyRect(const UiDirtyRectList* list, uint64_t owner) {
    return FindFrom(list->previousList->first, owner);
}

UiDirtyRect* UiLib_FindNewDirtyRect(const UiDirtyRectList* list, uint64_t owner) {
    return FindFrom(UiLib_GetFirstNewDirtyRect(list), owner);
}

UiDirtyRect* UiLib_FindDirtyRectFromMark(const UiDirtyRectList* list, uint64_t owner) {
    const UiDirtyFrameList* l = list->currentList;
    return FindFrom(l->mark != nullptr ? l->mark : l->first, owner);
}

UiDirtyRect* UiLib_GetFirstNewDirtyRect(const UiDirtyRectList* list) {
    const UiDirtyFrameList* l = list->currentList;
    return l->mark != nullptr ? l->mark->next : l->first;
}

UiDirtyRect* UiLib_TakeFreeDirtyNode(UiDirtyRectList* list) {
    for (std::int32_t i = 0; i < list->capacity; ++i) {
        UiDirtyRect* n = &list->pool[i];
        if (n->owner == 0) {
            UiLib_ClearDirtyNode(n);
            return n;
        }
    }
    return nullptr;
}

void UiLib_RemoveDirtyRect(UiDirtyRectList* list, UiDirtyRect* node) {
    if (node == nullptr) {
        return;
    }
    UiDirtyFrameList* l = list->currentList;
    if (l->first == node) {
        l->first = node->next;
    }
    if (l->last == node) {
        l->last = node->back;
    }
    if (l->mark == node) {
        l->mark = node->back;
    }
    UiLib_UnlinkDirtyNode(node);
    UiLib_ClearDirtyNode(node);
}

void UiLib_UnlinkDirtyNode(UiDirtyRect* node) {
    if (node->back != nullptr) {
        node->back->next = node->next;
    }
    if (node->next != nullptr) {
        node->next->back = node->back;
    }
    node->back = nullptr;
    node->next = nullptr;
}

void UiLib_ClearDirtyNode(UiDirtyRect* node) {
    *node = UiDirtyRect{};
}

// ---- 2. creating, beginning a frame, adding ------------------------------------------------------

UiDirtyRectList* UiLib_CreateDirtyRects(Arena* arena, int32_t highRes, int32_t count) {
    if (arena == nullptr || count < 0) {
        return nullptr;
    }
    const std::uint64_t capacity = 4 * static_cast<std::uint64_t>(count) + 1;
    const std::uint64_t poolBytes = capacity * sizeof(UiDirtyRect);
    if (poolBytes > UINT32_MAX) {
        return nullptr;
    }
    // The nodes hold pointers: host alignment, whatever the console's was.
    const std::int64_t used = arena->used;
    auto* list = static_cast<UiDirtyRectList*>(
        Arena_Alloc(arena, sizeof(UiDirtyRectList), static_cast<std::int32_t>(alignof(UiDirtyRectList))));
    auto* pool = list != nullptr
                     ? static_cast<UiDirtyRect*>(Arena_Alloc(arena, static_cast<std::uint32_t>(poolBytes),
                                                             static_cast<std::int32_t>(alignof(UiDirtyRect))))
                     : nullptr;
    if (pool == nullptr) {
        Arena_SetUsed(arena, used);
        return nullptr;
    }
    *list = UiDirtyRectList{};
    list->capacity = static_cast<std::int32_t>(capacity);
    list->current = 1;
    list->pool = pool;
    list->highRes = highRes != 0 ? 1u : 0u;
    for (std::uint64_t i = 0; i < capacity; ++i) {
        UiLib_ClearDirtyNode(&pool[i]);
    }
    list->currentList = &list->lists[1];
    list->previousList = &list->lists[0];
    return list;
}

void UiLib_BeginDirtyFrame(UiDirtyRectList* list) {
    list->previousList = list->currentList;
    list->current ^= 1;
    UiDirtyFrameList* l = &list->lists[list->current];
    list->currentList = l;
    // What this list still holds is the picture of two frames ago: all of it is carried over.
    l->mark = l->last;
    for (UiDirtyRect* n = l->first; n != nullptr; n = n->next) {
        n->dirty = 0;
    }
}

UiDirtyRect* UiLib_AddDirtyRect(UiDirtyRectList* list, uint64_t owner, int32_t always, int32_t x, int32_t y,
                                int32_t width, int32_t height) {
    if (owner == 0) {
        return nullptr;
    }
    UiDirtyRect* node = UiLib_TakeFreeDirtyNode(list);
    if (node == nullptr) {
        return nullptr;
    }
    node->x = static_cast<std::int16_t>(x);
    node->y = static_cast<std::int16_t>(y);
    node->width = static_cast<std::int16_t>(width);
    node->height = static_cast<std::int16_t>(height);
    node->owner = owner;
    node->age = 0;
    node->always = static_cast<std::uint32_t>(always);
    node->dirty = DirtyOnAdd(list, owner, always);
    Append(list->currentList, node);
    return node;
}

UiDirtyRect* UiLib_SetDirtyRectAlways(UiDirtyRectList* list, uint64_t owner, int32_t always) {
    UiDirtyRect* node = UiLib_FindNewDirtyRect(list, owner);
    UiLib_SetNodeAlways(list, node, owner, always);
    return node;
}

void UiLib_SetNodeAlways(UiDirtyRectList* list, UiDirtyRect* node, uint64_t owner, int32_t always) {
    if (node == nullptr) {
        return;
    }
    node->always = static_cast<std::uint32_t>(always);
    node->dirty = DirtyOnAdd(list, owner, always);
}

int32_t UiLib_IsDirty(const UiDirtyRectList* list, uint64_t owner) {
    const UiDirtyRect* node = UiLib_FindDirtyRect(list, owner);
    if (node == nullptr) {
        return 1;
    }
    if (node->width <= 0 || node->height <= 0) {
        return 0;
    }
    return node->dirty != 0 ? 1 : 0;
}

// ---- 3. resolving --------------------------------------------------------------------------------

void UiLib_ResolveDirtyRects(UiDirtyRectList* list) {
    UiDirtyFrameList* l = list->currentList;
    UiDirtyRect* const mark = l->mark;
    UiDirtyRect* const firstNew = UiLib_GetFirstNewDirtyRect(list);

    // What each carried element left in this framebuffer: kept, moved or gone.
    if (firstNew != nullptr) {
        for (const UiDirtyRect* p = mark; p != nullptr; p = p->back) {
            UiDirtyRect* n = FindFrom(firstNew, p->owner);
            if (n != nullptr && SameRect(n, p)) {
                n->age = n->dirty != 0 ? 0 : p->age;
                continue;
            }
            if (n != nullptr) {
                n->dirty = 1;
            }
            RepairArea(list, firstNew, p);
        }
    }

    // Ages and cascades in drawing order. A cascade only reaches later nodes, and every node it
    // reaches cascades again at its own turn, so a node is reached exactly when a node before it
    // ended dirty and overlaps it: one pass does what the cascades would.
    for (UiDirtyRect* n = firstNew; n != nullptr; n = n->next) {
        const bool overlapped = EarlierDirtyOverlaps(firstNew, n);
        if (overlapped) {
            MarkSelf(n);
        }
        bool marked = true;
        if (n->dirty != 0) {
            n->age = 0;
        } else if (n->age < 2) {
            // Until its age reaches 2 in both frame lists, so that both framebuffers receive it.
            ++n->age;
        } else {
            marked = mark == nullptr || !CarriedHas(l, n->owner) || overlapped;
        }
        if (marked) {
            MarkSelf(n);
        }
    }

    // The carried nodes are done with.
    if (mark != nullptr) {
        for (UiDirtyRect* p = l->first; p != nullptr;) {
            UiDirtyRect* next = p->next;
            const bool end = p == mark;
            UiLib_ClearDirtyNode(p);
            if (end) {
                break;
            }
            p = next;
        }
        l->first = firstNew;
        if (firstNew != nullptr) {
            firstNew->back = nullptr;
        } else {
            l->last = nullptr;
        }
    }
    l->mark = l->last;

    for (UiDirtyRect* d = l->last; d != nullptr; d = d->back) {
        UiLib_UnmarkCoveredRects(d);
    }
}

// ---- 4. the propagation steps --------------------------------------------------------------------

void UiLib_MarkDirtyCascade(UiDirtyRect* node) {
    if (!HasSize(node)) {
        node->dirty = 0;
        return;
    }
    // A node is reached when a reached node with a size lies before it and overlaps it: the chains
    // only run forward, so one pass finds them all, each node once.
    node->dirty = 1;
    node->reached = 1;
    for (UiDirtyRect* m = node->next; m != nullptr; m = m->next) {
        bool reached = false;
        for (const UiDirtyRect* r = node; r != m && !reached; r = r->next) {
            reached = r->reached != 0 && Overlap(r, m);
        }
        if (reached) {
            m->dirty = HasSize(m) ? 1u : 0u;
            m->reached = HasSize(m) ? 1u : 0u;
        }
    }
    for (UiDirtyRect* r = node; r != nullptr; r = r->next) {
        r->reached = 0;
    }
}

void UiLib_UnmarkCoveredRects(UiDirtyRect* node) {
    if (node->dirty == 0 || !HasSize(node)) {
        return;
    }
    const UiRect cover = RectOf(node);
    for (UiDirtyRect* n = node->back; n != nullptr; n = n->back) {
        const UiRect r = RectOf(n);
        if (UiLib_RectContains(&cover, &r) != 0) {
            n->dirty = 0;
        }
    }
}

} // extern "C"
