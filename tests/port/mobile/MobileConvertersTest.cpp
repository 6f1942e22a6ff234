// The mobile mode's widget-record converters on a synthetic big-endian image: the cache by address
// and kind, the lists and their end records, widgets with their state lists, menus, boxes, the
// reverse index, unresolved functions and data pointers, the full table, and the end of the process
// on a record the image lacks.

#include "MobileImage.h"

#include "game/fragments/mobile_velodra/MobileVelodra.h"

#include "port/runtime/PlayerNotices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The expected messages below spell addresses out in full, so they hold only while this is
// 0x83000000.
constexpr std::uint32_t kBase = MobileImage::kBase;

// These handlers do nothing; the tests only compare their addresses with what the converters put
// in the callback fields.
void InitWidget(Widget*, WidgetScreen*) {}
void EnterState(Widget*, WidgetScreen*) {}
void DrawState(Widget*, WidgetScreen*, const UiRect*) {}
void PickItem(WidgetScreen*, int32_t) {}

void* Host(auto f) {
    return reinterpret_cast<void*>(f);
}

TEST(MobileConverters, OneCopyPerAddressAndKind) {
    MobileImage image;
    const std::uint32_t at = kBase + 0x100;
    // Three converters read these same eight bytes. As a rectangle they are four signed halves, so
    // 0xFFEE is -18 and 0x8002 is -32766. As an image reference the second half is unsigned and
    // stays 0xFFEE. As a label style the first word is whole and the rest are bytes, 0x80 giving
    // -128.
    image.Put32(at, 0x0011FFEE);
    image.Put32(at + 4, 0x80020003);

    const UiRect* rect = MobileVelodra_ConvertRect(at);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->x, 0x11);
    EXPECT_EQ(rect->y, -18);
    EXPECT_EQ(rect->width, -32766);
    EXPECT_EQ(rect->height, 3);
    EXPECT_EQ(MobileVelodra_ConvertRect(at), rect) << "the cached copy";

    const ImageRef* ref = MobileVelodra_ConvertImageRef(at);
    ASSERT_NE(ref, nullptr);
    EXPECT_NE(static_cast<const void*>(ref), static_cast<const void*>(rect)) << "another kind, another copy";
    EXPECT_EQ(ref->group, 0x11);
    EXPECT_EQ(ref->index, 0xFFEE);

    const LabelStyle* style = MobileVelodra_ConvertLabelStyle(at);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->align, 0x0011FFEEu);
    EXPECT_EQ(style->font, -128);
    EXPECT_EQ(style->spacing, 2);
    EXPECT_EQ(style->lineHeight, 0);
    EXPECT_EQ(style->value, 3);

    // The rectangle is kind 7 and was the first record converted here, so it sits in the slot its
    // index names and was not pushed further by a collision.
    const MobileCacheSlot& slot = MobileVelodra_GetRecordCache()->slots[MobileVelodra_CacheSlotIndex(at, 7)];
    EXPECT_EQ(slot.address, at);
    EXPECT_EQ(slot.kind, 7u);
    EXPECT_EQ(slot.host, rect);
    // The index is 433 x address + 567 x kind, modulo 1024: 9 x 567 = 5103, which leaves 1007.
    // kBase is a multiple of 1024 and adds nothing, so in the next check only the 1 counts.
    EXPECT_EQ(MobileVelodra_CacheSlotIndex(0, 9), 1007u);
    EXPECT_EQ(MobileVelodra_CacheSlotIndex(kBase + 1, 2), (433u + 2 * 567u) % 1024u);

    // Address 0 means no record and gives null, where another address without data would end the
    // process.
    for (auto* null : {static_cast<const void*>(MobileVelodra_ConvertRect(0)),
                       static_cast<const void*>(MobileVelodra_ConvertWidget(0)),
                       static_cast<const void*>(MobileVelodra_ConvertMenu(0)),
                       static_cast<const void*>(MobileVelodra_ConvertLabels(0)),
                       static_cast<const void*>(MobileVelodra_ConvertSprites(0))}) {
        EXPECT_EQ(null, nullptr);
    }
}

// Lists run to and include the first record whose first byte has bit 7 set; their colour records
// are pointers into the loaded data image, or null when the address lifts to nothing there.
TEST(MobileConverters, LabelAndSpriteListsEndWithTheirMarkedRecord) {
    MobileImage image;
    const struct {
        int records;
    } cases[] = {{1}, {3}};
    std::uint32_t at = kBase + 0x200;
    for (const auto& c : cases) {
        image.Labels(at, c.records);
        // The same helper writes the sprite list, which works because the fields checked here lie
        // at the same places in both kinds of record.
        image.Labels(at + 0x400, c.records);
        const WidgetLabel* labels = MobileVelodra_ConvertLabels(at);
        const WidgetImage* sprites = MobileVelodra_ConvertSprites(at + 0x400);
        ASSERT_NE(labels, nullptr);
        ASSERT_NE(sprites, nullptr);
        for (int i = 0; i < c.records; ++i) {
            EXPECT_EQ(labels[i].index, 10 + i);
            EXPECT_EQ(sprites[i].index, 10 + i);
        }
        EXPECT_EQ(labels[c.records - 1].group, -1) << "the end record is converted too";
        // Each case gets addresses of its own; reusing one would return the cached list of the
        // case before.
        at += 0x100;
    }

    const std::uint32_t label = kBase + 0x900;
    image.Labels(label, 1);
    image.Put16(label + 4, 0xFFF6);
    image.Put16(label + 6, 12);
    image.Put32(label + 8, 3);
    // Four signed bytes share this word: font 8, spacing 0xFE = -2, line height 0x1A = 26, and the
    // unused byte 7.
    image.Put32(label + 12, 0x08FE1A07);
    image.Put32(label + 16, 1);
    // One colour address lifts to a host pointer and the other is handed back unchanged, which the
    // converter has to recognise as a failure. The third stays 0 and gives null as well.
    const void* colour = image.Lifted(kBase + 0x5000);
    image.Unlifted(kBase + 0x5010);
    image.Put32(label + 20, kBase + 0x5000);
    image.Put32(label + 24, kBase + 0x5010);
    testing::internal::CaptureStderr();
    const WidgetLabel* l = MobileVelodra_ConvertLabels(label);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(l->x, -10);
    EXPECT_EQ(l->y, 12);
    EXPECT_EQ(l->align, 3u);
    EXPECT_EQ(l->font, 8);
    EXPECT_EQ(l->spacing, -2);
    EXPECT_EQ(l->lineHeight, 26);
    EXPECT_EQ(l->unused15, 7);
    EXPECT_EQ(l->pulse, 1u);
    EXPECT_EQ(static_cast<const void*>(l->materials[0]), colour);
    EXPECT_EQ(l->materials[1], nullptr) << "the lift handed the address back";
    EXPECT_EQ(l->materials[2], nullptr);
    EXPECT_NE(err.find("0x83005010 is not in a loaded data image"), std::string::npos) << err;
}

TEST(MobileConverters, WidgetsWithTheirStatesAndCallbacks) {
    MobileImage image;
    // The widgets are 0x40 apart, enough for their 52 bytes, so no record overwrites the next.
    const std::uint32_t noList = kBase + 0x100, endOnly = kBase + 0x140, first = kBase + 0x180,
                        second = kBase + 0x1C0, shared = kBase + 0x300, own = kBase + 0x340;
    const std::uint32_t endList = kBase + 0x400, listA = kBase + 0x410, listB = kBase + 0x440;
    image.Function(0x83100000, Host(&InitWidget));
    image.Function(0x83100010, Host(&EnterState));
    image.Function(0x83100020, Host(&DrawState));
    image.Widget(noList, 0x83100000, 0);
    image.Widget(endOnly, 0, endList);
    image.StateList(endList, {});
    image.Widget(first, 0, listA);
    image.Widget(second, 0, listB);
    // The shared definition appears in both lists under different ids, and id 9 has no definition
    // at all.
    image.StateList(listA, {{4, shared}, {7, own}, {9, 0}});
    image.StateList(listB, {{5, shared}});
    image.State(shared, {0x83100010, 0, 0x83100020, 0}, {10, -20, 300, 40}, 6, 0, 0, 0, 0);
    // Handlers are given in the order enter, update, draw, layout. This layout address has no
    // function registered, so it must be reported and replaced by the library's layout.
    image.State(own, {0, 0, 0, 0x83100099}, {0, 0, 0, 0}, -2, 0, 0, 0, 0);

    const Widget* w = MobileVelodra_ConvertWidget(noList);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(w->init), Host(&InitWidget));
    EXPECT_EQ(w->states, nullptr);
    // The height of 4 and the key of -2 are not set in this test; they come from the default state
    // that the image helper writes for a widget.
    EXPECT_EQ(w->defaultState.rect.height, 4);
    EXPECT_EQ(w->defaultState.key, -2);
    EXPECT_EQ(w->defaultState.layout, &WidgetLib_LerpStateRect) << "the library's layout without one of the image's";

    const Widget* e = MobileVelodra_ConvertWidget(endOnly);
    // A list with nothing but its end entry still becomes an array, whereas a widget without a
    // list has a null pointer. Code that walks the states has to allow for both.
    ASSERT_NE(e->states, nullptr);
    EXPECT_EQ(e->states[0].id, -1);
    EXPECT_EQ(e->states[0].state, nullptr);

    // Notices left by earlier tests would spoil the count of one checked below.
    Port::ResetNoticesForTests();
    testing::internal::CaptureStderr();
    const Widget* a = MobileVelodra_ConvertWidget(first);
    const Widget* b = MobileVelodra_ConvertWidget(second);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(a->states, nullptr);
    ASSERT_NE(b->states, nullptr);
    EXPECT_EQ(a->states[0].id, 4);
    EXPECT_EQ(a->states[1].id, 7);
    EXPECT_EQ(a->states[2].id, -1) << "an entry without a definition is left out";
    // Dropping the entry moves the end mark up: three entries in the image give two states, and
    // the -1 is at index 2, not 3.
    EXPECT_EQ(b->states[0].id, 5);
    EXPECT_EQ(b->states[1].id, -1);
    // The id belongs to the list entry and the definition to the cache, so a change made through
    // one widget's state is seen by the other widget too.
    EXPECT_EQ(a->states[0].state, b->states[0].state) << "a shared definition is converted once";
    const WidgetState& s = *a->states[0].state;
    EXPECT_EQ(reinterpret_cast<void*>(s.enter), Host(&EnterState));
    EXPECT_EQ(reinterpret_cast<void*>(s.draw), Host(&DrawState));
    EXPECT_EQ(s.update, nullptr);
    EXPECT_EQ(s.rect.y, -20);
    EXPECT_EQ(s.rect.width, 300);
    EXPECT_EQ(s.key, 6);
    EXPECT_EQ(a->states[1].state->layout, &WidgetLib_LerpStateRect);
    // The exact match also shows that handlers with address 0 are passed over silently: only the
    // address that could not be resolved is reported.
    EXPECT_EQ(err, "mobile velodra: no host function for 0x83100099\n");
    const std::vector<std::string> notices = Port::TakeNotices();
    ASSERT_EQ(notices.size(), 1u) << "told in the window too";
    EXPECT_NE(notices[0].find("the Mobile Velodra screens' handlers"), std::string::npos);
    EXPECT_EQ(MobileVelodra_ConvertWidget(first), a);
}

TEST(MobileConverters, MenusWithAndWithoutItems) {
    MobileImage image;
    const std::uint32_t empty = kBase + 0x100, bare = kBase + 0x120, full = kBase + 0x140, items = kBase + 0x200,
                        labels = kBase + 0x300;
    image.Function(0x83100030, Host(&PickItem));
    // The empty menu has an item address but a count of 0, and the bare one a count of 3 but no
    // items.
    image.Put32(empty, items);
    image.Put32(bare, 0);
    image.Put8(bare + 4, 3);
    image.Put32(full, items);
    image.Put8(full + 4, 2);
    image.Put8(full + 5, 1);
    image.Put32(full + 8, 0x3C);
    image.Put32(full + 12, 0x40);
    image.Put32(full + 16, 0x20000000);
    image.Put32(full + 20, 0x83100030);
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t item = items + 24 * i;
        for (int k = 0; k < 6; ++k) {
            // The six bytes are an unused one, four links and another unused one. For item 1 they
            // run from 10 to 15, so links[3] is 14.
            image.Put8(item + k, static_cast<std::uint8_t>(10 * i + k));
        }
        image.Put16(item + 6, 100 + i);
        image.Put16(item + 12, 0xFFFF);
        image.Put32(item + 16, labels);
    }
    image.Labels(labels, 2);

    const WidgetMenu* none = MobileVelodra_ConvertMenu(empty);
    ASSERT_NE(none->items, nullptr) << "count 0 with items: one zero entry";
    EXPECT_EQ(none->count, 0);
    EXPECT_EQ(none->items[0].labels, nullptr);
    EXPECT_EQ(MobileVelodra_ConvertMenu(bare)->items, nullptr);
    // The count is carried over even though there are no items, so a reader has to check the
    // pointer before trusting the count.
    EXPECT_EQ(MobileVelodra_ConvertMenu(bare)->count, 3);

    const WidgetMenu* m = MobileVelodra_ConvertMenu(full);
    EXPECT_EQ(m->count, 2);
    EXPECT_EQ(m->defaultChoice, 1);
    EXPECT_EQ(m->choiceOffset, 0x3C);
    EXPECT_EQ(m->maskOffset, 0x40);
    EXPECT_EQ(m->flags, WIDGET_MENU_SKIP_DISABLED);
    EXPECT_EQ(reinterpret_cast<void*>(m->callback), Host(&PickItem));
    EXPECT_EQ(m->items[1].unused0, 10);
    EXPECT_EQ(m->items[1].links[3], 14);
    EXPECT_EQ(m->items[1].unused5, 15);
    EXPECT_EQ(m->items[1].x, 101);
    EXPECT_EQ(m->items[1].height, -1);
    EXPECT_EQ(m->items[0].labels, m->items[1].labels) << "one list through the cache";
    EXPECT_EQ(m->items[0].labels, MobileVelodra_ConvertLabels(labels));
    // The array has one entry more than the count, left at zero as an end mark.
    EXPECT_EQ(m->items[2].x, 0);
    EXPECT_EQ(m->items[2].labels, nullptr) << "the end entry stays zero";
}

TEST(MobileConverters, BoxesKeepTheirValuesAndPointIntoTheDataImage) {
    MobileImage image;
    const std::uint32_t state = kBase + 0x100, box = kBase + 0x200;
    image.State(state, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, box, 0, 0, 0);
    // The box is filled with running numbers so that a field read from the wrong offset shows at
    // once. Six halves and a pointer make the frame, then come four corners of four halves, the
    // fill laid out like the frame, and eight halves for the fill's position, size and insets.
    for (std::uint32_t i = 0; i < 6; ++i) {
        image.Put16(box + 2 * i, 1 + i);
    }
    for (std::uint32_t i = 0; i < 22; ++i) {
        image.Put16(box + 16 + 2 * i, 0x8000 + i);
    }
    for (std::uint32_t i = 0; i < 8; ++i) {
        image.Put16(box + 64 + 2 * i, 40 + i);
    }
    const void* frame = image.Lifted(kBase + 0x6000);
    image.Put32(box + 12, kBase + 0x6000);
    // The fill has no material, and address 0 has to give null without a lift.
    image.Put32(box + 60, 0);

    WidgetState native{};
    // This converter fills a state the caller owns from bytes already located, while the box it
    // points to is a converted record of its own.
    MobileVelodra_ConvertWidgetState(&native, image.At(state));
    const WidgetBox* b = native.box;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->frame.group, 1);
    EXPECT_EQ(b->frame.bottom, 6);
    EXPECT_EQ(static_cast<const void*>(b->frame.material), frame);
    EXPECT_EQ(b->corners[0].s, -32768);
    // Corner 3 starts at half 12, so its scale is half 14, 0x800E, and the unused pair behind it
    // is 0x800F.
    EXPECT_EQ(b->corners[3].scale, static_cast<std::int16_t>(0x800E));
    std::uint16_t carried = 0;
    // The unused field is raw bytes, so it is copied out to be read as a number. It must arrive in
    // host order, not in the image's big-endian order.
    std::memcpy(&carried, b->corners[3].unused6, 2);
    EXPECT_EQ(carried, 0x800F);
    EXPECT_EQ(b->fill.group, static_cast<std::int16_t>(0x8010));
    EXPECT_EQ(b->fill.bottom, static_cast<std::int16_t>(0x8015));
    EXPECT_EQ(b->fill.material, nullptr);
    EXPECT_EQ(b->fillS, 40);
    EXPECT_EQ(b->fillHeight, 43);
    EXPECT_EQ(b->insets[3], 47);
}

TEST(MobileConverters, WidgetListsAndTheIndexOfAConvertedWidget) {
    MobileImage image;
    const std::uint32_t base = kBase + 0x1000, list = kBase + 0x100;
    for (std::uint32_t i = 0; i < 4; ++i) {
        // The widgets lie back to back, 52 bytes each, because the index below is worked out from
        // the distance between addresses.
        image.Widget(base + 52 * i, 0, 0);
        image.Put32(list + 4 * i, base + 52 * i);
    }
    Widget** widgets = MobileVelodra_ConvertWidgetList(list, 4);
    ASSERT_NE(widgets, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(widgets[i], MobileVelodra_ConvertWidget(base + 52 * i)) << i;
    }
    // The host list has a null entry after the four asked for.
    EXPECT_EQ(widgets[4], nullptr);
    EXPECT_EQ(MobileVelodra_ConvertWidgetList(list, 4), widgets);
    EXPECT_EQ(MobileVelodra_WidgetIndex(widgets[3], base), 3);
    // The distance is -26, and -26 / 52 truncates to 0. Unsigned arithmetic would give a huge
    // index, and rounding down would give -1, which means not found.
    EXPECT_EQ(MobileVelodra_WidgetIndex(widgets[0], base + 26), 0) << "signed division";
    // This widget was never converted, so there is no console address to find for it.
    const Widget stranger{};
    EXPECT_EQ(MobileVelodra_WidgetIndex(&stranger, base), -1);
    EXPECT_EQ(MobileVelodra_WidgetIndex(nullptr, base), -1);
}

// With every slot taken the probe stops after one round: later records are converted afresh, with
// one line, instead of the search going on for ever.
TEST(MobileConverters, AFullTableConvertsWithoutCaching) {
    // A rectangle takes 8 bytes, so the image has room for one per slot and two more that no
    // longer fit in the cache.
    MobileImage image(8 * (MOBILE_RECORD_CACHE_SLOTS + 2));
    for (std::uint32_t i = 0; i < MOBILE_RECORD_CACHE_SLOTS; ++i) {
        ASSERT_NE(MobileVelodra_ConvertRect(kBase + 8 * i), nullptr);
    }
    const std::uint32_t extra = kBase + 8 * MOBILE_RECORD_CACHE_SLOTS;
    image.Put16(extra, 77);
    testing::internal::CaptureStderr();
    const UiRect* a = MobileVelodra_ConvertRect(extra);
    // The second record that finds no slot must add no line of its own; the exact match on the
    // message below depends on it.
    const UiRect* b = MobileVelodra_ConvertRect(extra + 8);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(a->x, 77);
    EXPECT_NE(b, nullptr);
    // Converting the same address again makes another copy, so once the table is full, equal
    // addresses no longer mean equal pointers.
    EXPECT_NE(MobileVelodra_ConvertRect(extra), a) << "not cached";
    EXPECT_EQ(MobileVelodra_ConvertRect(kBase), MobileVelodra_ConvertRect(kBase)) << "the cached ones still hit";
    EXPECT_EQ(err, "mobile velodra: record cache full; 0x83002000 (kind 7) and later records are not cached\n");
}

// The mode's callbacks named by console address in its definitions reach its functions through the
// game's function table, as a table set made from the mode's code-address table holds them.
TEST(MobileConverters, TheModesCallbacksAreReachedUnderTheirConsoleAddresses) {
    MobileImage image;
    // From here the image's code addresses are looked up in the installed game tables, not among
    // functions registered on the image.
    image.UseRuntimeFunctions();
    std::vector<GameAddressEntry> functions;
    for (std::uint32_t i = 0; i < MOBILE_CALLBACKS; ++i) {
        functions.push_back({0x83001000u + 8 * i, 0, reinterpret_cast<void*>(gMobileVelodraCallbacks[i])});
    }
    GameTables tables{};
    // The pointer is taken only after the last push_back, since growing the vector could move its
    // entries.
    tables.functions = functions.data();
    tables.functionCount = static_cast<std::uint32_t>(functions.size());
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // Finds the made-up address of a callback by its place in the table. A function that is not in
    // the table gives 0, and the matching check below then fails.
    const auto address = [](void* f) {
        for (std::uint32_t i = 0; i < MOBILE_CALLBACKS; ++i) {
            if (reinterpret_cast<void*>(gMobileVelodraCallbacks[i]) == f) {
                return 0x83001000u + 8 * i;
            }
        }
        return 0u;
    };
    const std::uint32_t widget = kBase + 0x100, menu = kBase + 0x200;
    image.Widget(widget, 0, 0);
    // The default state starts 4 bytes into the widget, behind the init handler, so this replaces
    // the one the helper wrote.
    image.State(widget + 4, {address(Host(&MobileVelodra_EnterScreen)), address(Host(&MobileVelodra_UpdateHelpPages)),
                             address(Host(&MobileVelodra_DrawHelpPage)), address(Host(&MobileVelodra_LayoutCheckMessage))},
                {0, 0, 10, 10}, 9, 0, menu, 0, 0);
    image.Put32(menu + 20, address(Host(&MobileVelodra_OnHelpBack)));
    const Widget* w = MobileVelodra_ConvertWidget(widget);
    // The tables are taken out before the first assertion, which may leave the test early. They
    // point into local variables and must not stay installed after it returns.
    Port_InstallGameTables(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->defaultState.enter, &MobileVelodra_EnterScreen);
    EXPECT_EQ(w->defaultState.update, &MobileVelodra_UpdateHelpPages);
    EXPECT_EQ(w->defaultState.draw, &MobileVelodra_DrawHelpPage);
    EXPECT_EQ(w->defaultState.layout, &MobileVelodra_LayoutCheckMessage);
    ASSERT_NE(w->defaultState.menu, nullptr);
    EXPECT_EQ(w->defaultState.menu->callback, &MobileVelodra_OnHelpBack);
}

// A record the image cannot supply ends the process with its address and the size asked.
TEST(MobileConvertersDeathTest, AMissingRecordEndsTheProcess) {
    // In this style the child process runs the test again from its start instead of continuing
    // from a fork. The image is built inside each statement, so it is the child that sets it up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // This is the first address behind the default image.
    const std::uint32_t past = kBase + 0x10000;
    EXPECT_DEATH(
        {
            MobileImage image;
            MobileVelodra_ConvertRect(past);
        },
        "mobile velodra: no image data at 0x83010000 \\(8 bytes\\)");
    // Only 40 of the widget's 52 bytes are in the image. The range check has to cover the whole
    // record, not just its first address.
    EXPECT_DEATH(
        {
            MobileImage image;
            MobileVelodra_ConvertWidget(past - 40);
        },
        "no image data at 0x8300FFD8 \\(52 bytes\\)");
    EXPECT_DEATH(
        {
            // A label list that runs off the image without its end record.
            MobileImage image;
            for (std::uint32_t at = past - 0x40; at < past; at += 32) {
                // Two records of 32 bytes reach exactly to the end of the image. Their first byte
                // is 0, so neither ends the list, and the search for the end mark asks for the 4
                // bytes behind them.
                image.Put16(at, 5);
            }
            MobileVelodra_ConvertLabels(past - 0x40);
        },
        "no image data at 0x83010000 \\(4 bytes\\)");
}

} // namespace
} // namespace KorvaneTest
