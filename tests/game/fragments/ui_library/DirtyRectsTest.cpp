// The dirty-rectangle list over sequences of frames: which elements a screen draws in which frame
// when they appear, stay, move, vanish, overflow the pool, have no width or cover each other; and
// the list's lookups, node helpers and propagation steps on their own.

#include "../../GameFixtures.h"

#include "game/fragments/ui_library/UiLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// An element of a screen, shown in frames first..last.
struct Element {
    // The key an element is looked up by. It must not be 0, which the list refuses to record.
    std::uint64_t owner;
    UiRect rect;
    int first = 0;
    // Inclusive, and beyond the length of the runs below, so that by default an element stays to
    // the end.
    int last = 1000;
    std::int32_t always = 0;
};

using Drawn = std::map<std::uint64_t, std::vector<int>>;

class DirtyRects : public ::testing::Test {
  protected:
    // Runs the frames of a screen whose elements are drawn in the order given; for each owner, the
    // frames in which the screen draws it (UiLib_IsDirty after resolving).
    Drawn Run(const std::vector<Element>& elements, int frames) {
        Drawn drawn;
        for (const Element& e : elements) {
            // Makes an empty entry, so that an owner that is not drawn in any frame still shows up
            // in the result and at() does not throw for it.
            drawn[e.owner];
        }
        // The order within a frame matters: begin, add the elements back to front, resolve, then
        // ask. Asking has to wait until the frame is resolved, because an element added later can
        // still change the answer for an earlier one, for example by covering it.
        for (int f = 0; f < frames; ++f) {
            UiLib_BeginDirtyFrame(mList);
            for (const Element& e : elements) {
                if (f >= e.first && f <= e.last) {
                    UiLib_AddDirtyRect(mList, e.owner, e.always, e.rect.x, e.rect.y, e.rect.width,
                                       e.rect.height);
                }
            }
            UiLib_ResolveDirtyRects(mList);
            for (const Element& e : elements) {
                // The frame range is tested again because UiLib_IsDirty answers 1 for an owner it
                // does not know; without the test an element that is gone would count as drawn. It
                // also lets two entries share an owner, as the moving element does, as long as
                // their ranges do not overlap.
                if (f >= e.first && f <= e.last && UiLib_IsDirty(mList, e.owner) != 0) {
                    drawn[e.owner].push_back(f);
                }
            }
        }
        return drawn;
    }

    // Both ends count: Frames(2, 6) is five frames.
    static std::vector<int> Frames(int first, int last) {
        std::vector<int> frames;
        for (int f = first; f <= last; ++f) {
            frames.push_back(f);
        }
        return frames;
    }
    // Appends without sorting, so the earlier range has to be passed first to match the rising
    // order in which Run records frames.
    static std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // Has to stay ahead of mList, whose initialiser takes its memory from this arena.
    TestArena mArena{64 * 1024};
    // Room for 28 elements, which gives a pool of 4 * 28 + 1 = 113 nodes.
    UiDirtyRectList* mList = UiLib_CreateDirtyRects(mArena.Get(), 1, 28);
};

// One line per owner in rising order, as the map iterates, so that a failed comparison shows the
// frames as text.
std::string Describe(const Drawn& drawn) {
    std::string text;
    for (const auto& [owner, frames] : drawn) {
        text += std::to_string(owner) + ":";
        for (const int f : frames) {
            text += " " + std::to_string(f);
        }
        text += "\n";
    }
    return text;
}

TEST_F(DirtyRects, AnElementThatAppearsAndStaysIsDrawnInFiveFrames) {
    const Drawn drawn = Run({{1, {100, 100, 50, 50}, 2}}, 20);
    EXPECT_EQ(drawn.at(1), Frames(2, 6)) << "the frame it shows up in and the next four";
}

TEST_F(DirtyRects, ASteadyElementIsDrawnAgainWhenSomethingBehindItIsDirty) {
    // B shows up behind E (drawn first, overlapping it) long after E settled.
    const Drawn drawn = Run({{2, {80, 80, 50, 50}, 10}, {1, {100, 100, 50, 50}, 2}}, 24);
    EXPECT_EQ(drawn.at(2), Frames(10, 14));
    EXPECT_EQ(drawn.at(1), Join(Frames(2, 6), Frames(10, 18)))
        << "drawn while B is, then its own ages count up again in both frame lists";
}

TEST_F(DirtyRects, MovingAndVanishingElementsHaveTheirOldAreaRepainted) {
    const UiRect container{0, 0, 300, 300};
    const UiRect inner{5, 5, 100, 100};
    const UiRect element{10, 10, 20, 20};
    // An element that lies over a newly shown one is drawn four frames longer than it: in the case
    // with two containers the outer one settles after frame 4, the inner after 8, and the element
    // would after 12 but is gone after 11. A change of place or a disappearance at frame 12 costs
    // six frames, 12..17, one more than a first appearance. The repaint falls to the smallest
    // element that contains the old area, and to none if nothing contains it.
    const struct {
        const char* what;
        std::vector<Element> elements;
        Drawn drawn;
    } cases[] = {
        {"moves out of its container at frame 12",
         {{10, container}, {1, element, 0, 11}, {1, {400, 10, 20, 20}, 12}},
         {{10, Join(Frames(0, 4), Frames(12, 17))}, {1, Join(Frames(0, 8), Frames(12, 17))}}},
        {"vanishes at frame 12: its container repaints the area",
         {{10, container}, {1, element, 0, 11}},
         {{10, Join(Frames(0, 4), Frames(12, 17))}, {1, Frames(0, 8)}}},
        {"vanishes from two containers: the smaller one repaints",
         {{10, container}, {11, inner}, {1, element, 0, 11}},
         {{10, Frames(0, 4)}, {11, Join(Frames(0, 8), Frames(12, 17))}, {1, Frames(0, 11)}}},
        {"vanishes partly off the screen: the whole-screen element repaints",
         {{10, {0, 0, 640, 480}}, {1, {620, 460, 40, 40}, 0, 11}},
         {{10, Join(Frames(0, 4), Frames(12, 17))}, {1, Frames(0, 8)}}},
        {"vanishes with nothing around it: nothing repaints",
         {{10, {0, 0, 50, 50}}, {1, {400, 400, 20, 20}, 0, 11}},
         {{10, Frames(0, 4)}, {1, Frames(0, 4)}}},
    };
    for (const auto& c : cases) {
        // A new list for each case, so that no ages or nodes are left from the one before. Run
        // works on mList, which is why it is replaced; the older lists simply stay in the arena.
        UiDirtyRectList* list = UiLib_CreateDirtyRects(mArena.Get(), 1, 28);
        ASSERT_NE(list, nullptr);
        mList = list;
        Drawn drawn = Run(c.elements, 24);
        EXPECT_EQ(Describe(drawn), Describe(c.drawn)) << c.what;
    }
}

TEST_F(DirtyRects, AnElementWithoutWidthIsNeverDrawnAndNeverCascades) {
    // Z shows up behind the settled S, over it.
    const Drawn drawn = Run({{2, {10, 10, 0, 50}, 12}, {1, {0, 0, 100, 100}}}, 20);
    EXPECT_TRUE(drawn.at(2).empty());
    EXPECT_EQ(drawn.at(1), Frames(0, 4));
}

TEST_F(DirtyRects, ADirtyElementThatCoversAnEarlierOneSparesIt) {
    // The cover is drawn for nine frames rather than five: the new element below it still makes it
    // dirty, although that element is itself spared.
    const Drawn drawn = Run({{2, {10, 10, 20, 20}}, {1, {0, 0, 100, 100}}}, 12);
    EXPECT_TRUE(drawn.at(2).empty()) << "the cover paints over it each time";
    EXPECT_EQ(drawn.at(1), Frames(0, 8));
}

TEST_F(DirtyRects, AnElementDrawnAlwaysIsDirtyEveryFrame) {
    // The two boxes are apart, so the element that is dirty in each frame does not pull the other
    // along, which settles after frame 4 as usual.
    const Drawn drawn = Run({{1, {0, 0, 100, 100}}, {2, {200, 0, 10, 10}, 0, 1000, 1}}, 10);
    EXPECT_EQ(drawn.at(2), Frames(0, 9));
    EXPECT_EQ(drawn.at(1), Frames(0, 4));
}

TEST_F(DirtyRects, BeyondThePoolNothingIsRecordedAndTheElementIsDrawnAnyway) {
    UiDirtyRectList* list = UiLib_CreateDirtyRects(mArena.Get(), 1, 2);
    ASSERT_NE(list, nullptr);
    // 4 * 2 + 1 nodes for two elements.
    EXPECT_EQ(list->capacity, 9);
    UiLib_BeginDirtyFrame(list);
    // Nine owners fill the pool exactly. They are 20 pixels apart and 10 wide, so none of them
    // touch.
    for (std::uint64_t owner = 1; owner <= 9; ++owner) {
        EXPECT_NE(UiLib_AddDirtyRect(list, owner, 0, 20 * static_cast<int>(owner), 0, 10, 10), nullptr)
            << owner;
    }
    // Running out is no error for the caller: the add returns null, and the later question about
    // that owner is answered with dirty, so the element is drawn too often rather than missed.
    EXPECT_EQ(UiLib_AddDirtyRect(list, 10, 0, 300, 0, 10, 10), nullptr);
    EXPECT_EQ(UiLib_AddDirtyRect(list, 0, 0, 300, 0, 10, 10), nullptr) << "a null owner is never recorded";
    UiLib_ResolveDirtyRects(list);
    EXPECT_EQ(UiLib_IsDirty(list, 10), 1);
    EXPECT_EQ(UiLib_IsDirty(list, 12345), 1) << "an owner the list does not know is drawn";
}

TEST_F(DirtyRects, TheListLivesInItsArenaAndTakesNothingAfter) {
    // Space for the list's header and three nodes, while a list for one element needs 4 * 1 + 1 =
    // 5.
    TestArena small(sizeof(UiDirtyRectList) + 3 * sizeof(UiDirtyRect));
    const std::int64_t before = small.Used();
    EXPECT_EQ(UiLib_CreateDirtyRects(small.Get(), 1, 1), nullptr) << "five nodes do not fit";
    EXPECT_EQ(small.Used(), before) << "nothing of it is left taken";
    EXPECT_EQ(UiLib_CreateDirtyRects(mArena.Get(), 1, -1), nullptr);

    ASSERT_NE(mList, nullptr);
    EXPECT_EQ(mList->capacity, 113);
    EXPECT_EQ(mList->current, 1);
    // Measured after the list is made; the forty frames below must get by with the nodes of the
    // pool.
    const std::int64_t used = mArena.Used();
    std::vector<Element> elements;
    // The full 28 elements, one more showing up in each of the frames 0..27 and all gone after
    // frame 30. At 30 wide and 20 apart, neighbours overlap, so the run also goes through the
    // cascades and the freeing of nodes.
    for (std::uint64_t i = 0; i < 28; ++i) {
        elements.push_back({i + 1, {static_cast<std::int16_t>(20 * i), 0, 30, 30}, static_cast<int>(i), 30});
    }
    Run(elements, 40);
    EXPECT_EQ(mArena.Used(), used);
}

// ---- Lookups, node helpers and propagation on their own ---------------------------------------

TEST_F(DirtyRects, LookupsTellCarriedNewAndPreviousNodesApart) {
    UiLib_BeginDirtyFrame(mList);
    UiLib_AddDirtyRect(mList, 1, 0, 0, 0, 10, 10);
    UiLib_AddDirtyRect(mList, 2, 0, 20, 0, 10, 10);
    UiLib_ResolveDirtyRects(mList);
    UiLib_BeginDirtyFrame(mList);
    // Belongs to frame 1. Two frame lists take turns, so in frame 2 this node is still reachable
    // as one of the previous frame's.
    UiDirtyRect* previous3 = UiLib_AddDirtyRect(mList, 3, 0, 40, 0, 10, 10);
    UiLib_ResolveDirtyRects(mList);

    // The list of frame 0 comes back with its two nodes carried over.
    UiLib_BeginDirtyFrame(mList);
    UiDirtyRect* carried1 = UiLib_FindDirtyRect(mList, 1);
    // The mark is the last carried node; what is added in the current frame is linked behind it.
    // The lookups below differ in where they start relative to it.
    UiDirtyRect* carried2 = mList->currentList->mark;
    ASSERT_NE(carried1, nullptr);
    ASSERT_NE(carried2, nullptr);
    EXPECT_EQ(carried2->owner, 2u);
    EXPECT_EQ(carried1->dirty, 0u) << "carried flags start clear";
    // Owner 1 now has two nodes in the same list, the carried one before the mark and this one
    // after it. The search from the mark has to find the new one.
    UiDirtyRect* new1 = UiLib_AddDirtyRect(mList, 1, 0, 5, 5, 10, 10);
    UiDirtyRect* new4 = UiLib_AddDirtyRect(mList, 4, 0, 60, 0, 10, 10);
    EXPECT_EQ(UiLib_GetFirstNewDirtyRect(mList), new1);
    EXPECT_EQ(UiLib_FindNewDirtyRect(mList, 1), new1);
    EXPECT_EQ(UiLib_FindNewDirtyRect(mList, 2), nullptr);
    EXPECT_EQ(UiLib_FindDirtyRectFromMark(mList, 2), carried2) << "the mark itself counts";
    EXPECT_EQ(UiLib_FindDirtyRectFromMark(mList, 1), new1);
    EXPECT_EQ(UiLib_FindPrevDirtyRect(mList, 3), previous3);
    EXPECT_EQ(UiLib_FindPrevDirtyRect(mList, 1), nullptr);

    // Switching the flag on makes the node dirty at once. Switching it off works the state out
    // again, and owner 4 stays dirty because the previous frame has no node for it.
    EXPECT_EQ(UiLib_SetDirtyRectAlways(mList, 4, 1), new4);
    EXPECT_EQ(new4->always, 1u);
    EXPECT_EQ(new4->dirty, 1u);
    EXPECT_EQ(UiLib_SetDirtyRectAlways(mList, 4, 0), new4);
    EXPECT_EQ(new4->dirty, 1u) << "not in the previous list: new";
    EXPECT_EQ(UiLib_SetDirtyRectAlways(mList, 2, 1), nullptr) << "only rectangles added this frame";
    // A null node has to be tolerated; there is no result to compare, so returning from the call
    // is the test.
    UiLib_SetNodeAlways(mList, nullptr, 4, 1);

    // Removes the nodes at the delicate places in turn: the mark itself, then the first node,
    // which is also the mark by then, then the last. The mark becomes null once no carried node is
    // left, and new1 ends up alone in the list.
    UiLib_RemoveDirtyRect(mList, carried2);
    EXPECT_EQ(mList->currentList->mark, carried1) << "the mark moves back";
    EXPECT_EQ(carried2->owner, 0u) << "freed";
    UiLib_RemoveDirtyRect(mList, carried1);
    EXPECT_EQ(mList->currentList->mark, nullptr);
    EXPECT_EQ(mList->currentList->first, new1);
    EXPECT_EQ(new1->back, nullptr);
    UiLib_RemoveDirtyRect(mList, new4);
    EXPECT_EQ(mList->currentList->last, new1);
    EXPECT_EQ(new1->next, nullptr);

    UiLib_ResolveDirtyRects(mList);
    EXPECT_EQ(mList->currentList->first, new1);
    EXPECT_EQ(mList->currentList->mark, new1) << "after resolving, the mark is the last node";
}

TEST_F(DirtyRects, ResolvingFreesTheCarriedNodesAndTheFreeNodesComeFirstInPoolOrder) {
    UiLib_BeginDirtyFrame(mList);
    UiLib_AddDirtyRect(mList, 1, 0, 0, 0, 10, 10);
    UiLib_ResolveDirtyRects(mList);
    // The empty frame 1 uses the other list. Frame 2 gets frame 0's list back with owner 1 carried
    // in it, and resolving frees that node because nothing new follows for it.
    UiLib_BeginDirtyFrame(mList);
    UiLib_ResolveDirtyRects(mList);
    UiLib_BeginDirtyFrame(mList);
    UiLib_ResolveDirtyRects(mList);
    EXPECT_EQ(mList->currentList->first, nullptr) << "frame 0's node was carried and freed";
    EXPECT_EQ(mList->currentList->last, nullptr);
    EXPECT_EQ(mList->pool[0].owner, 0u);
    mList->pool[1].owner = 99;
    // Owner 0 stands for a free node. pool[0] went back to 0 when it was freed, so a search in
    // pool order comes to it first, and it is handed out with its link cleared.
    UiDirtyRect* free = UiLib_TakeFreeDirtyNode(mList);
    EXPECT_EQ(free, &mList->pool[0]);
    EXPECT_EQ(free->next, nullptr);
}

// The nodes as one frame's list, dirty flags as given.
class Cascade : public ::testing::Test {
  protected:
    // The flag is set after the add, because an owner without a node in the previous frame comes
    // out dirty by itself. The pointer is used unchecked: the pool has 4 * 10 + 1 = 41 nodes and a
    // test adds at most nine.
    UiDirtyRect* Add(std::uint64_t owner, UiRect r, std::uint32_t dirty = 0) {
        UiDirtyRect* n = UiLib_AddDirtyRect(mList, owner, 0, r.x, r.y, r.width, r.height);
        n->dirty = dirty;
        return n;
    }
    // One digit per node in list order, which is the order of the Add calls.
    std::string Flags() const {
        std::string text;
        for (const UiDirtyRect* n = mList->currentList->first; n != nullptr; n = n->next) {
            text += n->dirty != 0 ? '1' : '0';
        }
        return text;
    }

    TestArena mArena{16 * 1024};
    UiDirtyRectList* mList = UiLib_CreateDirtyRects(mArena.Get(), 1, 10);
};

TEST_F(Cascade, ChainsRunForwardFromTheNodeGivenAndStopAtNodesWithoutArea) {
    UiLib_BeginDirtyFrame(mList);
    Add(1, {0, 0, 10, 10}); // before the start: never reached
    UiDirtyRect* start = Add(2, {5, 0, 10, 10});
    Add(3, {15, 0, 10, 10});     // touches 2
    Add(4, {25, 5, 10, 10});     // touches 3 only
    Add(5, {35, 0, 0, 40});      // touches 4 but has no width
    Add(6, {35, 30, 10, 10});    // touches only 5
    Add(7, {200, 0, 10, 10}, 1); // dirty, apart: not reached
    Add(8, {205, 5, 10, 10});    // overlaps only 7
    Add(9, {100, 100, 10, 10});  // apart
    // Node 2 ends at x = 15 where node 3 begins, and that shared edge is enough to pass the mark
    // on; 3 reaches 4 the same way at x = 25. Node 5 has no area and breaks the chain before 6.
    // Node 7 keeps the flag it was given but passes nothing to 8, since the chain did not start
    // there or reach it.
    UiLib_MarkDirtyCascade(start);
    EXPECT_EQ(Flags(), "011100100");
    for (const UiDirtyRect* n = mList->currentList->first; n != nullptr; n = n->next) {
        EXPECT_EQ(n->reached, 0u) << "scratch cleared";
    }

    // Started from a node without width, the cascade clears that node's own flag instead of
    // spreading it.
    UiDirtyRect* empty = UiLib_FindDirtyRect(mList, 5);
    empty->dirty = 1;
    UiLib_MarkDirtyCascade(empty);
    EXPECT_EQ(empty->dirty, 0u) << "a node without width is never dirty";
    EXPECT_EQ(UiLib_IsDirty(mList, 5), 0);
}

TEST_F(Cascade, ACoverClearsOnlyTheNodesBeforeItWhollyInside) {
    UiLib_BeginDirtyFrame(mList);
    Add(1, {10, 10, 20, 20}, 1); // inside
    Add(2, {90, 90, 20, 20}, 1); // sticks out
    UiDirtyRect* cover = Add(3, {0, 0, 100, 100}, 1);
    Add(4, {20, 20, 10, 10}, 1); // inside, but drawn after
    // Node 1 spans 10..30 and is cleared. Node 2 reaches 110, past the cover's edge at 100, and
    // node 4 comes after the cover and is painted on top of it, so both keep their flags.
    UiLib_UnmarkCoveredRects(cover);
    EXPECT_EQ(Flags(), "0111");
    cover->dirty = 0;
    UiLib_FindDirtyRect(mList, 2)->dirty = 1;
    UiDirtyRect* first = UiLib_FindDirtyRect(mList, 1);
    // The first call cleared this flag, so it has to be set again for the second call to have
    // something to leave alone.
    first->dirty = 1;
    UiLib_UnmarkCoveredRects(cover);
    EXPECT_EQ(first->dirty, 1u) << "a clean node covers nothing";
}

} // namespace
} // namespace KorvaneTest
