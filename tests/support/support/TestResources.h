#pragma once

#include "kit/resource/ITextureResource.h"
#include "kit/resource/Resource.h"
#include "kit/resource/ResourceFactory.h"
#include "kit/resource/ResourceLoader.h"
#include "support/ResourceFiles.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace KorvaneTest {

// "TEST" and "TTEX": resource types of the tests.
inline constexpr std::uint32_t kTestResourceType = 0x54455354;
inline constexpr std::uint32_t kTestTextureType = 0x54544558;

// A decoded test file: the bytes after its header, and a serial number that tells every decoded
// object apart.
class TestResource : public Kit::Resource<char> {
  public:
    TestResource(std::shared_ptr<Kit::ResourceInitData> initData, std::string payload, int serial)
        : Resource(std::move(initData)), Payload(std::move(payload)), Serial(serial) {}

    char* GetPointer() override { return Payload.data(); }
    std::size_t GetPointerSize() override { return Payload.size(); }

    std::string Payload;
    int Serial;
};

// Stands in for the renderer's texture resource: a payload of width and height (16-bit, little
// endian) followed by the image bytes.
class TestTexture : public Kit::Resource<char>, public Kit::ITextureResource {
  public:
    TestTexture(std::shared_ptr<Kit::ResourceInitData> initData, std::string payload)
        : Resource(std::move(initData)), Payload(std::move(payload)) {}

    char* GetPointer() override { return Payload.data(); }
    std::size_t GetPointerSize() override { return Payload.size(); }
    std::uint16_t GetTextureWidth() const override { return Field(0); }
    std::uint16_t GetTextureHeight() const override { return Field(2); }
    std::uint32_t GetTextureImageSize() const override {
        return static_cast<std::uint32_t>(Payload.size() - 4);
    }

    std::string Payload;

  private:
    std::uint16_t Field(std::size_t at) const {
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(Payload[at]) |
                                          static_cast<std::uint8_t>(Payload[at + 1]) << 8);
    }
};

// Decodes "TEST" files, counting every decode and noting the paths in decode order. The payload
// "throw" makes it throw and "nothing" makes it return nothing. OnDecode, when set, runs before each
// decode (to hold decodes at a gate).
class TestFactory : public Kit::ResourceFactoryBinary {
  public:
    std::shared_ptr<Kit::IResource> ReadResource(std::shared_ptr<Kit::File> file,
                                                 std::shared_ptr<Kit::ResourceInitData> initData) override {
        const int serial = ++Decodes;
        {
            std::lock_guard lock(mMutex);
            mOrder.push_back(initData->Identifier.ToString());
        }
        if (OnDecode) {
            OnDecode();
        }
        std::string payload(file->Buffer->begin() + static_cast<std::ptrdiff_t>(file->DataOffset),
                            file->Buffer->end());
        if (payload == "throw") {
            throw std::runtime_error("test factory refuses " + initData->Identifier.ToString());
        }
        if (payload == "nothing") {
            return nullptr;
        }
        return std::make_shared<TestResource>(initData, std::move(payload), serial);
    }

    std::vector<std::string> Order() {
        std::lock_guard lock(mMutex);
        return mOrder;
    }

    std::atomic<int> Decodes = 0;
    std::function<void()> OnDecode;

  private:
    std::mutex mMutex;
    std::vector<std::string> mOrder;
};

class TestTextureFactory : public Kit::ResourceFactoryBinary {
  public:
    std::shared_ptr<Kit::IResource> ReadResource(std::shared_ptr<Kit::File> file,
                                                 std::shared_ptr<Kit::ResourceInitData> initData) override {
        std::string payload(file->Buffer->begin() + static_cast<std::ptrdiff_t>(file->DataOffset),
                            file->Buffer->end());
        if (payload.size() < 4) {
            return nullptr;
        }
        return std::make_shared<TestTexture>(initData, std::move(payload));
    }
};

// A "TEST" resource file.
inline std::string TestFile(const std::string& payload, bool custom = false) {
    return ResourceHeader(kTestResourceType, 0, 0, 0, custom) + payload;
}

// A "TTEX" file of the given size with imageBytes bytes of image data.
inline std::string TestTextureFile(std::uint16_t width, std::uint16_t height, std::size_t imageBytes) {
    std::string payload = {static_cast<char>(width & 0xFF), static_cast<char>(width >> 8),
                           static_cast<char>(height & 0xFF), static_cast<char>(height >> 8)};
    payload.append(imageBytes, '\x7F');
    return ResourceHeader(kTestTextureType) + payload;
}

// A ".meta" description naming the file to use instead.
inline std::string AliasTo(const std::string& target) {
    return R"({"path": ")" + target + R"(", "type": "Test", "version": 0})";
}

inline void RegisterTestFactories(Kit::ResourceLoader& loader, const std::shared_ptr<TestFactory>& factory) {
    loader.RegisterResourceFactory(factory, Kit::ResourceFormat::Binary, "Test", kTestResourceType, 0);
    loader.RegisterResourceFactory(std::make_shared<TestTextureFactory>(), Kit::ResourceFormat::Binary,
                                   "TestTexture", kTestTextureType, 0);
}

} // namespace KorvaneTest
