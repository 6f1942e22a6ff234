/*
 * Starts the audio component on a settings file in a temporary folder and checks which player
 * results, which channel layout it gets and what the file holds afterwards. The fixture writes the
 * JSON, builds the config from it and hands that to the component, whose Init creates the player.
 * Assertions about stored values parse the file again, so they see what reached the disk and not
 * what the config holds in memory. SDL runs on its dummy driver, except where one test swaps in a
 * missing driver to force the silent fallback.
 */
#include "kit/audio/Audio.h"
#include "kit/audio/AudioPlayer.h"
#include "kit/audio/NullAudioPlayer.h"
#include "kit/audio/SDLAudioPlayer.h"
#include "kit/config/Config.h"

#include "support/AudioDriver.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using Kit::AudioBackend;
using KorvaneTest::LogCapture;
using KorvaneTest::ScopedAudioDriver;
using KorvaneTest::TempDir;

// A settings file written before the component starts, read back from disk afterwards.
class AudioTest : public testing::Test {
  protected:
    // Each call overwrites the same file, so a loop over cases starts every case from its own
    // contents. The write has to come first because the config loads the file when it is
    // constructed.
    std::shared_ptr<Kit::Config> MakeConfig(const nlohmann::json& contents) {
        mDir.Write("korvane.cfg.json", contents.dump());
        return std::make_shared<Kit::Config>((mDir / "korvane.cfg.json").string(), nullptr);
    }

    // Gives nullopt when the key is absent, which keeps "never stored" apart from any stored text.
    // A value that is not a string makes get throw and fails the test.
    std::optional<std::string> StoredBackend() const {
        const nlohmann::json saved = nlohmann::json::parse(mDir.Read("korvane.cfg.json"));
        const nlohmann::json::json_pointer key("/Window/AudioBackend");
        if (!saved.contains(key)) {
            return std::nullopt;
        }
        return saved.at(key).get<std::string>();
    }

    std::shared_ptr<Kit::Audio> Start(const std::shared_ptr<Kit::Config>& config, std::int32_t channels = 0) {
        Kit::AudioSettings settings;
        settings.ChannelSetting = channels;
        auto audio = std::make_shared<Kit::Audio>(settings, config);
        audio->Init(nlohmann::json::object());
        return audio;
    }

    // Declared before the folder, so it is in place before any test body creates a player and is
    // destroyed last.
    ScopedAudioDriver mDriver{"dummy"};
    TempDir mDir;
};

TEST_F(AudioTest, TheStoredBackendChoosesThePlayerAndIsWrittenBack) {
    struct Case {
        // nullopt leaves the key out of the file altogether.
        std::optional<std::string> stored;
        AudioBackend backend;
        bool sdlPlayer;
        std::string storedAfter;
    };
    // An absent, retired or unknown name ends as "sdl" both in memory and on disk. "wasapi" and
    // "coreaudio" are kept as the chosen backend and in the file, although the player created for
    // them is not the SDL one.
    const Case cases[] = {
        {std::nullopt, AudioBackend::Sdl, true, "sdl"},
        {"sdl", AudioBackend::Sdl, true, "sdl"},
        {"pulse", AudioBackend::Sdl, true, "sdl"},
        {"null", AudioBackend::Null, false, "null"},
        {"wasapi", AudioBackend::Wasapi, false, "wasapi"},
        {"coreaudio", AudioBackend::CoreAudio, false, "coreaudio"},
        {"", AudioBackend::Sdl, true, "sdl"},
        {"alsa", AudioBackend::Sdl, true, "sdl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        nlohmann::json contents = nlohmann::json::object();
        if (c.stored) {
            contents["Window"]["AudioBackend"] = *c.stored;
        }
        // The component of the previous case is destroyed at the end of the loop body, before the
        // file is rewritten here.
        const std::shared_ptr<Kit::Audio> audio = Start(MakeConfig(contents));
        EXPECT_EQ(audio->GetAudioBackend(), c.backend);
        ASSERT_NE(audio->GetAudioPlayer(), nullptr);
        // The cast gives null for any other player class, which turns the player's type into a
        // bool to compare with the table.
        EXPECT_EQ(std::dynamic_pointer_cast<Kit::SDLAudioPlayer>(audio->GetAudioPlayer()) != nullptr,
                  c.sdlPlayer);
        EXPECT_TRUE(audio->GetAudioPlayer()->IsInitialized());
        EXPECT_EQ(StoredBackend(), c.storedAfter);
        ASSERT_NE(audio->GetAvailableAudioBackends(), nullptr);
        EXPECT_EQ(*audio->GetAvailableAudioBackends(),
                  (std::vector<AudioBackend>{AudioBackend::Sdl, AudioBackend::Null}));
    }
}

TEST_F(AudioTest, AStoredPulseIsMigratedToSdlOnDiskWhenRead) {
    const auto config = MakeConfig({{"Window", {{"AudioBackend", "pulse"}}}});
    // Init is not called here: reading the saved backend is enough to rewrite "pulse" as "sdl" in
    // the file, and no player exists yet.
    Kit::Audio audio(Kit::AudioSettings{}, config);
    EXPECT_EQ(audio.GetSavedAudioBackend(), AudioBackend::Sdl);
    EXPECT_EQ(StoredBackend(), "sdl");
    EXPECT_EQ(audio.GetAudioPlayer(), nullptr);
}

TEST_F(AudioTest, AnUnknownBackendIsTracedWithItsStoredText) {
    LogCapture log;
    const auto config = MakeConfig({{"Window", {{"AudioBackend", "alsa"}}}});
    Kit::Audio audio(Kit::AudioSettings{}, config);
    EXPECT_EQ(audio.GetSavedAudioBackend(), AudioBackend::Sdl);
    EXPECT_TRUE(log.HasLine("trace", "Could not find AudioBackend matching value from config file (alsa). "
                                     "Returning default AudioBackend."));
}

TEST_F(AudioTest, TheStoredChannelSettingIsReadWithStereoForEverythingUnknown) {
    struct Case {
        std::optional<int> stored;
        std::int32_t channels;
        bool decoder;
        std::int32_t outputChannels;
    };
    // Only 1 and 2 are kept, and both give six output channels, but only 1 uses the decoder.
    // Anything else, such as 7 or -1, becomes 0 with two output channels.
    const Case cases[] = {
        {std::nullopt, 0, false, 2}, {0, 0, false, 2}, {3, 0, false, 2}, {7, 0, false, 2},
        {-1, 0, false, 2},           {1, 1, true, 6},  {2, 2, false, 6},
    };
    for (const Case& c : cases) {
        // -100 labels the absent case, since no row stores that value.
        SCOPED_TRACE(c.stored.value_or(-100));
        nlohmann::json contents = nlohmann::json::object();
        if (c.stored) {
            contents["CVars"]["gAudioChannelsSetting"] = *c.stored;
        }
        // Whatever the creator passes, the stored setting wins.
        const std::shared_ptr<Kit::Audio> audio = Start(MakeConfig(contents), 2);
        EXPECT_EQ(audio->GetAudioChannels(), c.channels);
        EXPECT_EQ(audio->GetAudioPlayer()->GetAudioChannels(), c.channels);
        EXPECT_EQ(audio->GetAudioPlayer()->HasDecoder(), c.decoder);
        EXPECT_EQ(audio->GetAudioPlayer()->GetOutputChannelCount(), c.outputChannels);
    }
}

TEST_F(AudioTest, WithoutADeviceThisRunIsSilentAndTheStoredBackendStays) {
    {
        // Declared before the component so that it outlives it; when the block ends, the fixture's
        // dummy driver is in force again.
        ScopedAudioDriver missing("no-such-driver");
        LogCapture log;
        const std::shared_ptr<Kit::Audio> audio = Start(MakeConfig({{"Window", {{"AudioBackend", "sdl"}}}}));
        EXPECT_TRUE(log.HasLine("error", "SDL init error: "));
        EXPECT_EQ(audio->GetAudioBackend(), AudioBackend::Null);
        ASSERT_NE(std::dynamic_pointer_cast<Kit::NullAudioPlayer>(audio->GetAudioPlayer()), nullptr);
        EXPECT_TRUE(audio->GetAudioPlayer()->IsInitialized());
        const std::vector<std::uint8_t> buffer(64);
        audio->GetAudioPlayer()->Play(buffer.data(), 64);
        // The fallback to the null backend holds for this run only. Were it saved, the start below
        // would stay silent although its device is back.
        EXPECT_EQ(StoredBackend(), "sdl");
    }
    // The next run has its device again.
    const auto config = std::make_shared<Kit::Config>((mDir / "korvane.cfg.json").string(), nullptr);
    // The config was built without MakeConfig, which would have overwritten the file that the
    // first run left.
    const std::shared_ptr<Kit::Audio> audio = Start(config);
    EXPECT_EQ(audio->GetAudioBackend(), AudioBackend::Sdl);
    EXPECT_NE(std::dynamic_pointer_cast<Kit::SDLAudioPlayer>(audio->GetAudioPlayer()), nullptr);
}

TEST_F(AudioTest, SetAudioBackendRecordsTheChoiceAndReplacesThePlayer) {
    const std::shared_ptr<Kit::Audio> audio = Start(MakeConfig(nlohmann::json::object()));
    // Holding the first player keeps its address in use, so the later inequality proves that a new
    // object was made.
    const std::shared_ptr<Kit::AudioPlayer> first = audio->GetAudioPlayer();
    audio->SetAudioBackend(AudioBackend::Null);
    EXPECT_EQ(StoredBackend(), "null");
    EXPECT_NE(audio->GetAudioPlayer(), first);
    EXPECT_NE(std::dynamic_pointer_cast<Kit::NullAudioPlayer>(audio->GetAudioPlayer()), nullptr);
    audio->SetAudioBackend(static_cast<AudioBackend>(9));
    EXPECT_EQ(StoredBackend(), "");
}

TEST_F(AudioTest, SetAudioChannelsForwardsOnlyAChange) {
    const std::shared_ptr<Kit::Audio> audio = Start(MakeConfig(nlohmann::json::object()));
    const auto player = std::dynamic_pointer_cast<Kit::SDLAudioPlayer>(audio->GetAudioPlayer());
    ASSERT_NE(player, nullptr);
    SDL_AudioStream* stream = player->GetStream();
    // 0 is already the current setting, so the player must keep its stream.
    audio->SetAudioChannels(0);
    EXPECT_EQ(player->GetStream(), stream);
    audio->SetAudioChannels(1);
    EXPECT_EQ(audio->GetAudioChannels(), 1);
    EXPECT_EQ(player->GetAudioChannels(), 1);
    EXPECT_TRUE(player->HasDecoder());
    // Only non-null is checked, because a new stream may get the address of a freed one and a
    // comparison with the old pointer would prove nothing.
    EXPECT_NE(player->GetStream(), nullptr);
}

TEST_F(AudioTest, WithoutSettingsTheComponentRefusesToStart) {
    // Construction accepts the null config; it is Init that throws.
    auto audio = std::make_shared<Kit::Audio>(Kit::AudioSettings{}, nullptr);
    try {
        audio->Init(nlohmann::json::object());
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Audio requires Config dependency");
    }
    EXPECT_FALSE(audio->IsInitialized());
}

TEST_F(AudioTest, TheComponentIsNamedAudioAndLogsItsEnd) {
    // The capture is opened outside the inner block so that it is still listening when the
    // component is destroyed there.
    LogCapture log;
    {
        const std::shared_ptr<Kit::Audio> audio = Start(MakeConfig(nlohmann::json::object()));
        EXPECT_EQ(audio->GetName(), "Audio");
    }
    EXPECT_TRUE(log.HasLine("trace", "destruct audio"));
}

} // namespace
