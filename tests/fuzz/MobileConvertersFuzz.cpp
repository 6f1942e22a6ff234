// The Mobile Velodra mode's widget definitions, read from the overlay's data in the cartridge image:
// a widget list and the records it reaches, converted into the widget library's records. Bytes 0
// and 1 are the list's offset into the image (a multiple of 4), byte 2 its widget count (0..63);
// the rest is the image at the overlay's base. Outside the image every read sees 0xFF bytes, which
// end every list at once, so that only the input's own bytes decide how far a list runs. The lists
// must come back whole and ended, and a second conversion must give the same copies.
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"

#include "MobileImage.h"

#include "port/mobile/MobileConverters.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kBase = KorvaneTest::MobileImage::kBase;

std::vector<std::uint8_t> sImage;
const std::vector<std::uint8_t> kOutside(4096, 0xFF);

const std::uint8_t* SegmentData(std::uint32_t address, std::uint32_t length) {
    const std::uint64_t end = static_cast<std::uint64_t>(address) + length;
    if (address >= kBase && end <= kBase + sImage.size()) {
        return sImage.data() + (address - kBase);
    }
    return length <= kOutside.size() ? kOutside.data() : nullptr;
}

void* Lift(std::uint32_t address) {
    return reinterpret_cast<void*>(std::uintptr_t{address});
}

bool IsImageData(const void*) {
    return false;
}

void* NoFunction(std::uint32_t) {
    return nullptr;
}

const Port::Mobile::ImageSource kSource{SegmentData, Lift, IsImageData, NoFunction};

[[noreturn]] void Fail(const char* what) {
    KorvaneFuzz::QuietStderr::Loud();
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::string Seed(std::uint16_t offset, std::uint8_t count, const std::vector<std::uint8_t>& image) {
    std::string seed{static_cast<char>(offset >> 8), static_cast<char>(offset), static_cast<char>(count)};
    return seed + std::string(image.begin(), image.end());
}

void CheckWidget(const Widget* widget) {
    if (widget == nullptr) {
        return;
    }
    if (widget->defaultState.layout == nullptr) {
        Fail("a widget state without a layout");
    }
    for (const WidgetStateEntry* e = widget->states; e != nullptr; ++e) {
        if (e->id < 0) {
            if (e->id != -1 || e->state != nullptr) {
                Fail("a state list without the library's end entry");
            }
            break;
        }
        if (e->state == nullptr || e->state->layout == nullptr) {
            Fail("a listed state missing");
        }
    }
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    KorvaneTest::MobileImage image(0x800);
    // Two widgets, one with a state list of a shared state holding a menu of two items, labels,
    // sprites and a box.
    const std::uint32_t list = kBase, w0 = kBase + 0x10, w1 = kBase + 0x50, states = kBase + 0x90,
                        state = kBase + 0xB0, menu = kBase + 0x100, items = kBase + 0x120, labels = kBase + 0x200,
                        box = kBase + 0x300;
    image.Put32(list, w0);
    image.Put32(list + 4, w1);
    image.Widget(w0, 0x83100000, states, labels);
    image.Widget(w1, 0, 0);
    image.StateList(states, {{1, state}, {2, state}});
    image.State(state, {0x83100010, 0, 0x83100020, 0}, {0, 0, 40, 20}, 3, box, menu, labels, labels);
    image.Put32(menu, items);
    image.Put8(menu + 4, 2);
    image.Put32(items + 16, labels);
    image.Put32(items + 24 + 20, labels);
    image.Labels(labels, 3);
    image.Put32(box + 12, kBase + 0x700);
    seeds.Add("screen", Seed(0, 2, image.Bytes()));
    seeds.Add("list-off-the-end", Seed(0x7FC, 40, image.Bytes()));
    seeds.Add("empty", Seed(0, 5, {}));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::uint32_t offset = (std::uint32_t{input.Byte()} << 8 | input.Byte()) & ~3u;
    const std::int32_t count = input.Byte() & 63;
    const std::string_view rest = input.Rest();
    sImage.assign(rest.begin(), rest.end());

    Port::Mobile::ResetRecordCacheForTests();
    Port::Mobile::SetImageSourceForTests(&kSource);
    KorvaneFuzz::QuietStderr quiet;
    Widget** widgets = MobileVelodra_ConvertWidgetList(kBase + offset, count);
    for (std::int32_t i = 0; i < count; ++i) {
        CheckWidget(widgets[i]);
        MobileVelodra_WidgetIndex(widgets[i], kBase + offset);
    }
    if (widgets[count] != nullptr) {
        Fail("a widget list without its end");
    }
    if (MobileVelodra_ConvertWidgetList(kBase + offset, count) != widgets) {
        Fail("a second conversion made another copy");
    }
    MobileVelodra_ConvertRect(kBase + offset);
    MobileVelodra_ConvertImageRef(kBase + offset);
    MobileVelodra_ConvertLabelStyle(kBase + offset);
    Port::Mobile::SetImageSourceForTests(nullptr);
    return 0;
}
