// The Mobile Velodra mode's widget definitions, big-endian records of its overlay in the game image,
// turned into the widget library's native records and cached by console address and kind.
//
//   1. the image source, reading and allocation
//   2. the table
//   3. values, callbacks and data pointers
//   4. the converters

#include "port/mobile/MobileConverters.h"

#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"
#include "port/runtime/PlayerNotices.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// ---- 1. The image source, reading and allocation ----

const Port::Mobile::ImageSource kRuntime{Port_SegmentDataPointer, Port_LiftPointer, Port_IsImageData,
                                         Port_GameFunctionToHost};
// The converters' reads of console data and their address lookups go through this pointer, so a
// test can put its own source in place.
const Port::Mobile::ImageSource* sSource = &kRuntime;

// The console bytes of a record; the mode cannot go on without them.
const std::uint8_t* Bytes(std::uint32_t address, std::uint32_t size) {
    // The pointer leads into the source's own data. Converters go on using it while they convert
    // nested records, so the source has to leave these bytes in place until the conversion is
    // done.
    const std::uint8_t* bytes = sSource->segmentData(address, size);
    if (bytes == nullptr) {
        std::fprintf(stderr, "mobile velodra: no image data at 0x%08X (%u bytes)\n", address, size);
        std::abort();
    }
    return bytes;
}

// Copies live as long as the process; the blocks are kept here so that a test's reset can free them.
std::vector<std::unique_ptr<std::uint8_t[]>> sBlocks;

template <typename T>
T* Allocate(std::size_t count = 1) {
    // make_unique clears the block, so a field that no converter sets is null or zero; a menu
    // without items and a widget without a state list rely on this. A count of 0 still gets room
    // for one. No constructor or destructor of T is run, so only plain records belong here.
    auto block = std::make_unique<std::uint8_t[]>(sizeof(T) * (count == 0 ? 1 : count));
    T* copy = reinterpret_cast<T*>(block.get());
    sBlocks.push_back(std::move(block));
    return copy;
}

// ---- 2. The table ----

MobileRecordCache sCache;
bool sFullReported = false;

// The slot holding (address, kind), or the free slot where it belongs; -1 when every slot holds
// another record. The mode needs far fewer records than the table has slots, so a full table means
// a fault in the data: its records are still converted, only not cached.
std::int32_t Probe(std::uint32_t address, std::uint32_t kind) {
    std::uint32_t i = MobileVelodra_CacheSlotIndex(address, kind);
    // Starts at the hashed slot and steps on by one, wrapping at the end. Slots are never freed
    // singly, so the first free one proves that the record is not further on. Address 0 marks a
    // free slot, which is why a null address is turned away before any lookup.
    for (std::uint32_t n = 0; n < MOBILE_RECORD_CACHE_SLOTS; ++n, i = (i + 1) % MOBILE_RECORD_CACHE_SLOTS) {
        const MobileCacheSlot& slot = sCache.slots[i];
        if (slot.address == 0 || (slot.address == address && slot.kind == kind)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

template <typename T>
T* Cached(std::uint32_t address, std::uint32_t kind) {
    const std::int32_t i = Probe(address, kind);
    // The host of a free slot is null, so a miss and a full table look alike to the caller, which
    // then converts the record.
    return i >= 0 ? static_cast<T*>(sCache.slots[i].host) : nullptr;
}

// Probed again, as converting the contents may have taken the slot found before.
void Register(std::uint32_t address, std::uint32_t kind, void* copy) {
    const std::int32_t i = Probe(address, kind);
    if (i >= 0) {
        sCache.slots[i] = {address, kind, copy};
    } else if (!sFullReported) {
        sFullReported = true;
        std::fprintf(stderr, "mobile velodra: record cache full; 0x%08X (kind %u) and later records are not cached\n",
                     address, kind);
    }
}

// ---- 3. Values, callbacks and data pointers ----

std::uint16_t U16(const std::uint8_t* p, std::size_t at) {
    // The bytes 0x12 0x34 give 0x1234, whatever the byte order of the host and the alignment of
    // the record.
    return static_cast<std::uint16_t>(p[at] << 8 | p[at + 1]);
}

std::int16_t S16(const std::uint8_t* p, std::size_t at) {
    // The bytes 0xFF 0xFE give 0xFFFE and so -2.
    return static_cast<std::int16_t>(U16(p, at));
}

std::uint32_t U32(const std::uint8_t* p, std::size_t at) {
    // Each of the upper bytes is widened first: a byte of 0x80 or more shifted by 24 would not fit
    // a signed int.
    return static_cast<std::uint32_t>(p[at]) << 24 | static_cast<std::uint32_t>(p[at + 1]) << 16 |
           static_cast<std::uint32_t>(p[at + 2]) << 8 | p[at + 3];
}

bool EndsList(const std::uint8_t* record) {
    // The records are big-endian, so this bit is the sign of the 16-bit group or id they begin
    // with; a negative one closes the list.
    return (record[0] & 0x80) != 0;
}

template <typename F>
F Function(std::uint32_t address) {
    if (address == 0) {
        return nullptr;
    }
    // A handler the host does not know is reported and left null, and the conversion goes on,
    // whereas missing record data ends the process in Bytes.
    void* host = sSource->functionToHost(address);
    if (host == nullptr) {
        std::fprintf(stderr, "mobile velodra: no host function for 0x%08X\n", address);
        Port::NoticeMissingPart("the Mobile Velodra screens' handlers", "their menus do nothing");
    }
    return reinterpret_cast<F>(host);
}

// A colour record or a box's picture: read by the library in place, so only a pointer into a loaded
// data image is handed on (the lift gives back the address itself when it knows none).
template <typename T>
const T* Data(std::uint32_t address) {
    if (address == 0) {
        return nullptr;
    }
    void* host = sSource->liftPointer(address);
    if (host == nullptr || reinterpret_cast<std::uintptr_t>(host) == address || !sSource->isImageData(host)) {
        std::fprintf(stderr, "mobile velodra: 0x%08X is not in a loaded data image; left null\n", address);
        return nullptr;
    }
    return static_cast<const T*>(host);
}

// Records counted up to and including the one whose first byte has bit 7 set.
std::uint32_t ListLength(std::uint32_t address, std::uint32_t step) {
    // The closing record is counted because it is converted too, and the native list carries no
    // other end mark. First bytes of 0x00, 0x00 and 0xFF give 3. Every list must have such a
    // record, as nothing else ends the loop short of Bytes aborting.
    std::uint32_t count = 1;
    while (!EndsList(Bytes(address + step * (count - 1), 4))) {
        ++count;
    }
    return count;
}

void ImageRefFrom(WidgetImageRef& ref, const std::uint8_t* c) {
    ref.group = S16(c, 0);
    ref.index = U16(c, 2);
    ref.left = S16(c, 4);
    ref.top = S16(c, 6);
    ref.right = S16(c, 8);
    ref.bottom = S16(c, 10);
    ref.material = Data<WidgetMaterial>(U32(c, 12));
}

const WidgetBox* ConvertBox(std::uint32_t address) {
    if (address == 0) {
        return nullptr;
    }
    if (auto* hit = Cached<WidgetBox>(address, MOBILE_RECORD_BOX)) {
        return hit;
    }
    const std::uint8_t* c = Bytes(address, MOBILE_BOX_BYTES);
    auto* box = Allocate<WidgetBox>();
    ImageRefFrom(box->frame, c);
    for (std::size_t k = 0; k < 4; ++k) {
        // The corners take 8 bytes each from offset 16: the last starts at 40 and ends where the
        // fill begins, at 48.
        const std::size_t at = 16 + 8 * k;
        box->corners[k].s = S16(c, at);
        box->corners[k].t = S16(c, at + 2);
        box->corners[k].scale = S16(c, at + 4);
        const std::uint16_t carried = U16(c, at + 6);
        // The value is turned to host order before its bytes are copied, so reading them as a
        // native 16-bit number gives the console's value.
        std::memcpy(box->corners[k].unused6, &carried, 2);
    }
    ImageRefFrom(box->fill, c + 48);
    box->fillS = S16(c, 64);
    box->fillT = S16(c, 66);
    box->fillWidth = S16(c, 68);
    box->fillHeight = S16(c, 70);
    for (std::size_t k = 0; k < 4; ++k) {
        box->insets[k] = S16(c, 72 + 2 * k);
    }
    Register(address, MOBILE_RECORD_BOX, box);
    return box;
}

// A listed state, shared by every widget that lists the same definition.
WidgetState* ConvertListedState(std::uint32_t address) {
    if (auto* hit = Cached<WidgetState>(address, MOBILE_RECORD_STATE)) {
        return hit;
    }
    auto* state = Allocate<WidgetState>();
    // Entered before it is filled, so a lookup of this definition during the conversion would get
    // this copy and not make a second one.
    Register(address, MOBILE_RECORD_STATE, state);
    MobileVelodra_ConvertWidgetState(state, Bytes(address, MOBILE_STATE_BYTES));
    return state;
}

// Entries up to the one whose id is negative, then the library's end entry. An entry without a
// definition is left out: the library then draws the widget's default state for its id.
const WidgetStateEntry* ConvertStateList(std::uint32_t address) {
    std::uint32_t count = 0;
    while (!EndsList(Bytes(address + MOBILE_STATE_ENTRY_BYTES * count, MOBILE_STATE_ENTRY_BYTES))) {
        ++count;
    }
    // Room for every counted entry and the end entry, though only n may be filled: ids 1, 2 and 3
    // with no definition for 2 become 1, 3 and -1, with one entry left unused.
    auto* list = Allocate<WidgetStateEntry>(count + 1);
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = Bytes(address + MOBILE_STATE_ENTRY_BYTES * i, MOBILE_STATE_ENTRY_BYTES);
        if (const std::uint32_t definition = U32(e, 4); definition != 0) {
            list[n].id = S16(e, 0);
            list[n].state = ConvertListedState(definition);
            ++n;
        }
    }
    list[n].id = -1;
    list[n].state = nullptr;
    return list;
}

} // namespace

extern "C" {

// ---- 4. The converters ----

uint32_t MobileVelodra_CacheSlotIndex(uint32_t address, uint32_t kind) {
    // Unsigned arithmetic wraps, so any address gives a slot in range. Address 16 with kind 1
    // gives 16 * 433 + 567 = 7495 before the remainder. The kind belongs to the key because one
    // address can be asked for as two kinds: a sprite, for one, begins with the same two fields as
    // an image reference.
    return (address * 433u + kind * 567u) % MOBILE_RECORD_CACHE_SLOTS;
}

const MobileRecordCache* MobileVelodra_GetRecordCache(void) {
    return &sCache;
}

// Fills storage that the caller owns, either a listed state or the default state inside a widget,
// and reads 44 bytes from console. The state gets no cache entry here, but its box, menu, labels
// and images do, so states that name the same address share them.
void MobileVelodra_ConvertWidgetState(WidgetState* native, const uint8_t* console) {
    const std::uint8_t* c = console;
    native->enter = Function<WidgetCallback>(U32(c, 0));
    native->update = Function<WidgetUpdateCallback>(U32(c, 4));
    native->draw = Function<WidgetDrawCallback>(U32(c, 8));
    native->layout = Function<WidgetLayoutCallback>(U32(c, 12));
    // The library lays out every widget through this callback; without one it takes its own.
    if (native->layout == nullptr) {
        // Covers both a zero address and a handler for which no host function was found.
        native->layout = WidgetLib_LerpStateRect;
    }
    native->rect = {S16(c, 16), S16(c, 18), S16(c, 20), S16(c, 22)};
    native->key = static_cast<std::int32_t>(U32(c, 24));
    native->box = ConvertBox(U32(c, 28));
    native->menu = MobileVelodra_ConvertMenu(U32(c, 32));
    native->labels = MobileVelodra_ConvertLabels(U32(c, 36));
    native->images = MobileVelodra_ConvertSprites(U32(c, 40));
}

Widget* MobileVelodra_ConvertWidget(uint32_t address) {
    if (address == 0) {
        return nullptr;
    }
    if (auto* hit = Cached<Widget>(address, MOBILE_RECORD_WIDGET)) {
        return hit;
    }
    auto* widget = Allocate<Widget>();
    Register(address, MOBILE_RECORD_WIDGET, widget);
    const std::uint8_t* c = Bytes(address, MOBILE_WIDGET_BYTES);
    widget->init = Function<WidgetCallback>(U32(c, 0));
    // The default state lies inside the record, in the 44 bytes from offset 4, so the address of
    // the state list follows at 48.
    MobileVelodra_ConvertWidgetState(&widget->defaultState, c + 4);
    if (const std::uint32_t list = U32(c, 48); list != 0) {
        widget->states = ConvertStateList(list);
    }
    return widget;
}

WidgetMenu* MobileVelodra_ConvertMenu(uint32_t address) {
    if (address == 0) {
        return nullptr;
    }
    if (auto* hit = Cached<WidgetMenu>(address, MOBILE_RECORD_MENU)) {
        return hit;
    }
    auto* menu = Allocate<WidgetMenu>();
    Register(address, MOBILE_RECORD_MENU, menu);
    const std::uint8_t* c = Bytes(address, MOBILE_MENU_BYTES);
    const std::uint32_t items = U32(c, 0);
    menu->count = c[4];
    menu->defaultChoice = c[5];
    menu->choiceOffset = static_cast<std::int32_t>(U32(c, 8));
    menu->maskOffset = static_cast<std::int32_t>(U32(c, 12));
    menu->flags = U32(c, 16);
    menu->callback = Function<WidgetMenuCallback>(U32(c, 20));
    if (items != 0) {
        // One item more than the count, left zeroed, so a menu with a count of 0 but an item
        // address still gets a valid pointer.
        auto* native = Allocate<WidgetMenuItem>(menu->count + 1u);
        for (std::uint32_t i = 0; i < menu->count; ++i) {
            const std::uint8_t* e = Bytes(items + MOBILE_MENU_ITEM_BYTES * i, MOBILE_MENU_ITEM_BYTES);
            WidgetMenuItem& item = native[i];
            item.unused0 = e[0];
            // The links are single bytes, so they need no change of order.
            std::memcpy(item.links, e + 1, 4);
            item.unused5 = e[5];
            item.x = S16(e, 6);
            item.y = S16(e, 8);
            item.width = S16(e, 10);
            item.height = S16(e, 12);
            item.labels = MobileVelodra_ConvertLabels(U32(e, 16));
            item.images = MobileVelodra_ConvertSprites(U32(e, 20));
        }
        menu->items = native;
    }
    return menu;
}

const WidgetLabel* MobileVelodra_ConvertLabels(uint32_t address) {
    if (address == 0) {
        return nullptr;
    }
    if (auto* hit = Cached<const WidgetLabel>(address, MOBILE_RECORD_LABELS)) {
        return hit;
    }
    const std::uint32_t count = ListLength(address, MOBILE_LABEL_BYTES);
    auto* labels = Allocate<WidgetLabel>(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* c = Bytes(address + MOBILE_LABEL_BYTES * i, MOBILE_LABEL_BYTES);
        WidgetLabel& l = labels[i];
        l.group = S16(c, 0);
        l.index = U16(c, 2);
        l.x = S16(c, 4);
        l.y = S16(c, 6);
        l.align = U32(c, 8);
        l.font = static_cast<std::int8_t>(c[12]);
        l.spacing = static_cast<std::int8_t>(c[13]);
        l.lineHeight = static_cast<std::int8_t>(c[14]);
        l.unused15 = c[15];
        l.pulse = U32(c, 16);
        for (std::size_t k = 0; k < 3; ++k) {
            // The three addresses lie at 20, 24 and 28. The materials are not copied but shared in
            // the loaded image; one that cannot be found becomes null and the label is kept.
            l.materials[k] = Data<WidgetMaterial>(U32(c, 20 + 4 * k));
        }
    }
    // The whole list is cached under the address of its first record. Asking for an address
    // further inside it makes a separate, shorter list.
    Register(address, MOBILE_RECORD_LABELS, labels);
    return labels;
}

const WidgetImage* MobileVelodra_ConvertSprites(uint32_t address) {
    if (address == 0) {
        return nullptr;
    }
    if (auto* hit = Cached<const WidgetImage>(address, MOBILE_RECORD_SPRITES)) {
        return hit;
    }
    const std::uint32_t count = ListLength(address, MOBILE_SPRITE_BYTES);
    auto* images = Allocate<WidgetImage>(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* c = Bytes(address + MOBILE_SPRITE_BYTES * i, MOBILE_SPRITE_BYTES);
        WidgetImage& s = images[i];
        s.group = S16(c, 0);
        s.index = U16(c, 2);
        s.x = S16(c, 4);
        s.y = S16(c, 6);
        s.width = S16(c, 8);
        s.height = S16(c, 10);
        s.s = S16(c, 12);
        s.t = S16(c, 14);
        s.textureWidth = S16(c, 16);
        s.textureHeight = S16(c, 18);
        for (std::size_t k = 0; k < 3; ++k) {
            s.materials[k] = Data<WidgetMaterial>(U32(c, 20 + 4 * k));
        }
    }
    Register(address, MOBILE_RECORD_SPRITES, images);
    return images;
}

Widget** MobileVelodra_ConvertWidgetList(uint32_t address, int32_t count) {
    if (address == 0) {
        return nullptr;
    }
    // The count is not part of the key: the first call settles the length, so every caller has to
    // pass the same count for one address. A count of 0 or less gives a list that holds only the
    // closing null.
    if (auto* hit = Cached<Widget*>(address, MOBILE_RECORD_WIDGET_LIST)) {
        return hit;
    }
    const std::uint32_t n = count > 0 ? static_cast<std::uint32_t>(count) : 0;
    auto* list = Allocate<Widget*>(n + 1);
    for (std::uint32_t i = 0; i < n; ++i) {
        list[i] = MobileVelodra_ConvertWidget(U32(Bytes(address + 4 * i, 4), 0));
    }
    list[n] = nullptr;
    Register(address, MOBILE_RECORD_WIDGET_LIST, list);
    return list;
}

const UiRect* MobileVelodra_ConvertRect(uint32_t address) {
    if (address == 0) {
        return nullptr;
    }
    if (auto* hit = Cached<const UiRect>(address, MOBILE_RECORD_RECT)) {
        return hit;
    }
    const std::uint8_t* c = Bytes(address, 8);
    auto* rect = Allocate<UiRect>();
    *rect = {S16(c, 0), S16(c, 2), S16(c, 4), S16(c, 6)};
    Register(address, MOBILE_RECORD_RECT, rect);
    return rect;
}

const ImageRef* MobileVelodra_ConvertImageRef(uint32_t address) {
    if (address == 0) {
        return nullptr;
    }
    if (auto* hit = Cached<const ImageRef>(address, MOBILE_RECORD_IMAGE_REF)) {
        return hit;
    }
    const std::uint8_t* c = Bytes(address, 4);
    auto* ref = Allocate<ImageRef>();
    *ref = {S16(c, 0), U16(c, 2)};
    Register(address, MOBILE_RECORD_IMAGE_REF, ref);
    return ref;
}

const LabelStyle* MobileVelodra_ConvertLabelStyle(uint32_t address) {
    if (address == 0) {
        return nullptr;
    }
    if (auto* hit = Cached<const LabelStyle>(address, MOBILE_RECORD_LABEL_STYLE)) {
        return hit;
    }
    const std::uint8_t* c = Bytes(address, 8);
    auto* style = Allocate<LabelStyle>();
    *style = {U32(c, 0), static_cast<std::int8_t>(c[4]), static_cast<std::int8_t>(c[5]),
              static_cast<std::int8_t>(c[6]), c[7]};
    Register(address, MOBILE_RECORD_LABEL_STYLE, style);
    return style;
}

int32_t MobileVelodra_WidgetIndex(const Widget* widget, uint32_t base) {
    // Goes from the native copy back to its console address by searching the whole table, then
    // counts in widget sizes from base: an address two records past it gives 2. A widget that is
    // not cached gives -1, and so does one converted while the table was full.
    for (const MobileCacheSlot& slot : sCache.slots) {
        if (slot.kind == MOBILE_RECORD_WIDGET && slot.host == widget && slot.address != 0) {
            return static_cast<std::int32_t>(slot.address - base) / MOBILE_WIDGET_BYTES;
        }
    }
    return -1;
}

} // extern "C"

namespace Port::Mobile {

void SetImageSourceForTests(const ImageSource* source) {
    // The source is not copied and must outlive its use. Records converted from the former source
    // stay cached, so a test that changes sources also has to reset the cache.
    sSource = source != nullptr ? source : &kRuntime;
}

void ResetRecordCacheForTests() {
    // The slots and the blocks have to go together, or the slots would point into freed memory.
    // Every record handed out earlier is invalid after this. The image source stays as it was set.
    sCache = {};
    sBlocks.clear();
    sFullReported = false;
}

} // namespace Port::Mobile
