#pragma once

#include "kit/resource/File.h"
#include "kit/resource/Resource.h"
#include "kit/resource/ResourceFactory.h"
#include "kit/resource/ResourceIdentifier.h"
#include "kit/resource/ResourceInitData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace tinyxml2 {
class XMLDocument;
}

namespace Kit {

class BinaryReader;
class IResourceManager;

// Resource type ids: four characters, the first in the most significant byte.
inline constexpr std::uint32_t kResourceTypeJson = 0x4A534F4E;
inline constexpr std::uint32_t kResourceTypeShader = 0x53484144;
inline constexpr std::uint32_t kResourceTypeFont = 0x464F4E54;
inline constexpr std::uint32_t kResourceTypeGuiTexture = 0x47544558;

// Byte count of the header a binary resource file begins with.
inline constexpr std::size_t kResourceHeaderSize = 64;

// Turns loaded files into resources. Describes a file from its 64-byte binary header, its XML root
// element or a JSON description document, attaches the matching reader and calls the factory
// registered for the (format, type, version) of the description. Registers "Json" and "Shader".
// The tables take a lock of their own, so factories may be registered while loads run.
class ResourceLoader {
  public:
    explicit ResourceLoader(std::shared_ptr<IResourceManager> resourceManager);
    virtual ~ResourceLoader();

    ResourceLoader(const ResourceLoader&) = delete;
    ResourceLoader& operator=(const ResourceLoader&) = delete;

    // False when the name is bound to another type or the key is taken; the first stays.
    bool RegisterResourceFactory(std::shared_ptr<ResourceFactory> factory, ResourceFormat format,
                                 const std::string& typeName, std::uint32_t type, std::int32_t version);
    std::shared_ptr<ResourceFactory> GetFactory(ResourceFormat format, std::uint32_t type,
                                                std::int32_t version);
    std::shared_ptr<ResourceFactory> GetFactory(ResourceFormat format, const std::string& typeName,
                                                std::int32_t version);
    // 0 when the name is not registered.
    std::uint32_t GetResourceType(const std::string& typeName);

    // The description of a file that has none of its own: XML when it starts with '<', else its
    // binary header (which sets the file's DataOffset to 64). Empty when neither can be read.
    std::shared_ptr<ResourceInitData> ReadResourceInitDataLegacy(const std::string& path,
                                                                 std::shared_ptr<File> file);
    std::shared_ptr<ResourceInitData>
    ReadResourceInitDataXml(const std::string& path, std::shared_ptr<tinyxml2::XMLDocument> document);
    std::shared_ptr<ResourceInitData> ReadResourceInitDataBinary(const std::string& path,
                                                                 std::shared_ptr<BinaryReader> headerReader);
    // Reads a JSON description document (a ".meta" file) of the resource at path. Empty, with an
    // error line, when the document is not a valid description.
    std::shared_ptr<ResourceInitData> ReadResourceInitData(const std::string& path,
                                                           std::shared_ptr<File> descriptionFile);

    // Empty on a parse error.
    std::shared_ptr<tinyxml2::XMLDocument> CreateXMLReader(std::shared_ptr<File> file,
                                                           std::shared_ptr<ResourceInitData> initData);
    // A reader from the file's DataOffset in the description's byte order.
    std::shared_ptr<BinaryReader> CreateBinaryReader(std::shared_ptr<File> file,
                                                     std::shared_ptr<ResourceInitData> initData);

    // Describes the file when initData is empty (the pointer receives the description), completes
    // the description's identifier from the given one, attaches the reader and runs the factory.
    // Empty on failure.
    std::shared_ptr<IResource> LoadResource(const ResourceIdentifier& identifier, std::shared_ptr<File>& file,
                                            std::shared_ptr<ResourceInitData>& initData);
    std::shared_ptr<IResource> LoadResource(const std::string& path, std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData);

    // The path, or for a hash the path the archive manager knows for it, else the hash in decimal.
    std::string GetPathString(const ResourceIdentifier& identifier);

  private:
    struct FactoryKey {
        std::int32_t Format;
        std::uint32_t Type;
        std::int32_t Version;
        bool operator==(const FactoryKey&) const = default;
    };
    struct FactoryKeyHash {
        std::size_t operator()(const FactoryKey& key) const noexcept;
    };

    std::uint32_t GetResourceTypeFromManager(const std::string& typeName);

    std::unordered_map<std::string, std::uint32_t> mTypeNames;
    std::unordered_map<FactoryKey, std::shared_ptr<ResourceFactory>, FactoryKeyHash> mFactories;
    std::shared_mutex mTablesMutex;
    std::weak_ptr<IResourceManager> mResourceManager;
};

} // namespace Kit
