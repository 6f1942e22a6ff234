// The sound driver's side of the announcer switch on a thread of its own, as the game's audio
// thread: it never waits for a load, and it only ever reads a slot that no load rewrites.

#include "port/language/Announcer.h"
#include "port/language/Translation.h"

#include "AnnouncerFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

namespace KorvaneTest {
namespace {

// The first byte of each of the six pieces a switch names, read as cartridge DMA reads them; the
// game's font size stands for each font's.
std::vector<std::uint8_t> FirstBytes(const Switch& s) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 3; ++i) {
        for (const std::uint32_t address : {s.fontAddress[i], s.bankAddress[i]}) {
            std::uint8_t byte = 0;
            Lang_ReadExtraRom(address, &byte, 1);
            bytes.push_back(byte);
        }
    }
    return bytes;
}

// Fonts and banks 5 and 8 from the image of these fills; font and bank 6 stay the game's (their
// addresses lie in the US image, which no extra window serves: 0 here).
std::vector<std::uint8_t> ImageBytes(std::uint8_t fontFill, std::uint8_t bankFill) {
    return {fontFill, bankFill, 0, 0, static_cast<std::uint8_t>(fontFill + 2), static_cast<std::uint8_t>(bankFill + 2)};
}

// One step of the driver thread at a time, handed over and back.
class DriverThread {
  public:
    template <typename Step>
    void Run(Step step) {
        mStep = step;
        mGo.release();
        mDone.acquire();
    }
    // Asks for a step without waiting for it (from inside a load).
    template <typename Step>
    void Start(Step step) {
        mStep = step;
        mGo.release();
    }
    void Wait() { mDone.acquire(); }
    // One update of the driver: a try for the switch, and what it names read through DMA.
    Switch TakeAndRead(std::vector<std::uint8_t>& bytes) {
        Switch taken;
        Run([&] {
            taken = Take();
            bytes = FirstBytes(taken);
        });
        return taken;
    }
    ~DriverThread() {
        mQuit = true;
        mGo.release();
        mThread.join();
    }

  private:
    std::function<void()> mStep;
    std::binary_semaphore mGo{0};
    std::binary_semaphore mDone{0};
    bool mQuit = false;
    std::thread mThread{[this] {
        for (;;) {
            mGo.acquire();
            if (mQuit) {
                return;
            }
            mStep();
            mDone.release();
        }
    }};
};

DriverThread* sDriver = nullptr;
std::atomic<int> sTakenDuringLoad{-1};

// Inside the load, with its lock held: the driver tries, and must come back at once.
void TakeDuringLoad() {
    sDriver->Start([] { sTakenDuringLoad = Take().taken; });
    sDriver->Wait();
}

TEST_F(AnnouncerTest, TheDriverNeverWaitsForALoadAndTakesItInItsNextUpdate) {
    Offer({{"es", Image("es", AnnouncerImage{})}});
    DriverThread driver;
    sDriver = &driver;
    GameAudioTables game;
    driver.Run([&game] { Lang_PatchAnnouncerTables(game.fonts.data(), game.banks.data()); });

    Port::SetAnnouncerLoadHookForTests(TakeDuringLoad);
    ASSERT_EQ(Load("es"), "");
    EXPECT_EQ(sTakenDuringLoad.load(), 0) << "the lock was held: nothing to take yet";

    std::vector<std::uint8_t> bytes;
    const Switch taken = driver.TakeAndRead(bytes);
    ASSERT_EQ(taken.taken, 1);
    EXPECT_EQ(taken.fontAddress[0], 0x08000000u);
    EXPECT_EQ(bytes, ImageBytes(0xF0, 0xB0));
    sDriver = nullptr;
}

TEST_F(AnnouncerTest, AFailedLoadLeavesTheSwitchThatIsStillDueAsItWas) {
    AnnouncerImage french;
    french.fontFill = 0x20;
    french.bankFill = 0x40;
    AnnouncerImage italian;
    italian.fontFill = 0x60;
    italian.bankFill = 0x70;
    italian.entries[2].bankOffset = 0x4000000; // bank 8 past the image's end: five pieces come first
    const std::string italianPath = Image("it", italian);
    Offer({{"es", Image("es", AnnouncerImage{})}, {"fr", Image("fr", french)}, {"it", italianPath}});
    DriverThread driver;
    GameAudioTables game;

    ASSERT_EQ(Load("es"), "");
    driver.Run([&game] { Lang_PatchAnnouncerTables(game.fonts.data(), game.banks.data()); });
    // French goes into the free slot and waits there for the driver; Italian fails into the same.
    ASSERT_EQ(Load("fr"), "");
    EXPECT_EQ(Load("it"), italianPath + " has an audio table the port does not expect");
    EXPECT_STREQ(Lang_GetAnnouncer(), "fr");

    std::vector<std::uint8_t> bytes;
    const Switch taken = driver.TakeAndRead(bytes);
    ASSERT_EQ(taken.taken, 1);
    EXPECT_EQ(taken.fontAddress[0], 0x0A000000u);
    EXPECT_EQ(bytes, ImageBytes(0x20, 0x40)) << "the French bytes, not a half-filled Italian slot";
}

TEST_F(AnnouncerTest, TheSlotTheDriverReadsNeverChangesWhileLoadsComeAndGo) {
    AnnouncerImage french;
    french.fontFill = 0x20;
    french.bankFill = 0x40;
    AnnouncerImage broken = french;
    broken.entries[2].bankOffset = 0x4000000;
    Offer({{"es", Image("es", AnnouncerImage{})}, {"fr", Image("fr", french)}, {"it", Image("it", broken)}});
    GameAudioTables game;
    Lang_PatchAnnouncerTables(game.fonts.data(), game.banks.data());

    const std::vector<std::uint8_t> spanish = ImageBytes(0xF0, 0xB0);
    const std::vector<std::uint8_t> frenchBytes = ImageBytes(0x20, 0x40);
    std::atomic<bool> loading{true};
    std::vector<std::string> faults;
    std::vector<std::uint8_t> last;
    std::thread audio([&] {
        Switch current;
        std::vector<std::uint8_t> reading;
        for (bool more = true; more;) {
            more = loading.load();
            if (const Switch next = Take(); next.taken == 1) {
                current = next;
                reading = FirstBytes(current);
                if (reading != spanish && reading != frenchBytes) {
                    faults.push_back("took a slot of neither image");
                }
                more = true;
            } else if (current.taken == 1 && FirstBytes(current) != reading) {
                faults.push_back("the slot in use changed");
            }
        }
        last = reading;
    });
    for (const char* code : {"es", "fr", "it", "es", "it", "fr"}) {
        Load(code);
        Offer({{"es", (mHome / "es.z64").string()}, {"fr", (mHome / "fr.z64").string()},
               {"it", (mHome / "it.z64").string()}});
    }
    loading = false;
    audio.join();
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_EQ(last, frenchBytes) << "the last load is the one in use";
}

} // namespace
} // namespace KorvaneTest
