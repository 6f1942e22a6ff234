/*
 * Turns a file into a resource. LoadResource takes init data from the caller or reads it from the
 * file's own header, gives the file an XML or binary reader, then hands both to the factory
 * registered for that format, type and version. The type-name and factory tables share
 * mTablesMutex, taken exclusively to register and shared to look up. The resource manager is held
 * weakly, so each use must cope with its being gone. Failures are logged, and a failed load
 * returns null.
 */
#include "kit/resource/ResourceLoader.h"

#include "JsonInteger.h"

#include "kit/log/Log.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/BinaryReader.h"
#include "kit/resource/IResourceManager.h"
#include "kit/resource/MemoryStream.h"

#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include <mutex>
#include <utility>

namespace Kit {
namespace {

// Each call makes a new stream at position 0 over the same buffer, so looking at a header or text
// does not move the reader stored in the file. A null buffer reads as empty.
std::shared_ptr<BinaryReader> ReaderFromStart(const std::shared_ptr<File>& file) {
    return std::make_shared<BinaryReader>(std::make_shared<MemoryStream>(file->Buffer, 0));
}

// The text of a file up to and including its first zero byte.
std::string ReadText(const std::shared_ptr<File>& file) {
    return ReaderFromStart(file)->ReadCString();
}

// The error text is written only on failure, when the result is null. Empty text fails as well.
std::shared_ptr<tinyxml2::XMLDocument> ParseXml(const std::string& text, std::string& error) {
    auto document = std::make_shared<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document->Parse(text.c_str()) != tinyxml2::XML_SUCCESS) {
        error = document->ErrorStr();
        return nullptr;
    }
    return document;
}

std::string TypeCharacters(std::uint32_t type) {
    // The highest byte comes first: 0x41424344 gives "ABCD".
    return {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
            static_cast<char>(type)};
}

} // namespace

std::size_t ResourceLoader::FactoryKeyHash::operator()(const FactoryKey& key) const noexcept {
    // Different keys may collide, as format 1 with version 0 does with format 0 and version 1 for
    // the same type; key equality then tells them apart.
    return static_cast<std::uint32_t>(key.Format) ^ key.Type ^ static_cast<std::uint32_t>(key.Version);
}

ResourceLoader::ResourceLoader(std::shared_ptr<IResourceManager> resourceManager)
    : mResourceManager(std::move(resourceManager)) {
    RegisterResourceFactory(std::make_shared<ResourceFactoryBinaryJsonV0>(), ResourceFormat::Binary, "Json",
                            kResourceTypeJson, 0);
    RegisterResourceFactory(std::make_shared<ResourceFactoryBinaryShaderV0>(), ResourceFormat::Binary,
                            "Shader", kResourceTypeShader, 0);
}

ResourceLoader::~ResourceLoader() {
    KIT_LOG_TRACE("destruct resource loader");
}

bool ResourceLoader::RegisterResourceFactory(std::shared_ptr<ResourceFactory> factory, ResourceFormat format,
                                             const std::string& typeName, std::uint32_t type,
                                             std::int32_t version) {
    // One exclusive lock spans the checks and the insertions, so two threads cannot both find a
    // key free and register it.
    std::unique_lock lock(mTablesMutex);
    // A name may be registered repeatedly, for instance for several versions, as long as it keeps
    // the same type number.
    if (const auto it = mTypeNames.find(typeName); it == mTypeNames.end()) {
        mTypeNames.emplace(typeName, type);
    } else if (it->second != type) {
        KIT_LOG_ERROR("Failed to register resource factory: conflicting types for name {}", typeName);
        return false;
    }
    const FactoryKey key{static_cast<std::int32_t>(format), type, version};
    if (mFactories.contains(key)) {
        KIT_LOG_ERROR("Failed to register resource factory: factory with key {}{}{} already exists",
                      key.Format, key.Type, key.Version);
        return false;
    }
    // A factory already registered is not replaced; the check above refuses the second one.
    mFactories.emplace(key, std::move(factory));
    return true;
}

std::shared_ptr<ResourceFactory> ResourceLoader::GetFactory(ResourceFormat format, std::uint32_t type,
                                                            std::int32_t version) {
    {
        // The block ends the lock before the error is logged. The returned shared pointer keeps
        // the factory alive without it.
        std::shared_lock lock(mTablesMutex);
        if (const auto it = mFactories.find({static_cast<std::int32_t>(format), type, version});
            it != mFactories.end()) {
            return it->second;
        }
    }
    KIT_LOG_ERROR(
        "GetFactory failed to find an import factory for resource of type {} as hex: 0x{:X}. Format: "
        "{}, Version: {}",
        TypeCharacters(type), type, static_cast<std::int32_t>(format), version);
    return nullptr;
}

std::shared_ptr<ResourceFactory>
ResourceLoader::GetFactory(ResourceFormat format, const std::string& typeName, std::int32_t version) {
    // The type is copied out so that the lock is gone before the other overload takes the same
    // mutex; one thread must not lock a std::shared_mutex twice.
    std::uint32_t type = 0;
    {
        std::shared_lock lock(mTablesMutex);
        const auto it = mTypeNames.find(typeName);
        if (it == mTypeNames.end()) {
            lock.unlock();
            KIT_LOG_ERROR("Could not find resource type for name {}", typeName);
            return nullptr;
        }
        type = it->second;
    }
    return GetFactory(format, type, version);
}

// Returns 0 for an unknown name and logs nothing; callers store that 0 as the type, and the
// factory lookup reports the failure later.
std::uint32_t ResourceLoader::GetResourceType(const std::string& typeName) {
    std::shared_lock lock(mTablesMutex);
    const auto it = mTypeNames.find(typeName);
    return it == mTypeNames.end() ? 0 : it->second;
}

std::uint32_t ResourceLoader::GetResourceTypeFromManager(const std::string& typeName) {
    // The manager's loader is this one in practice; ours serves while it has none yet.
    std::shared_ptr<IResourceManager> manager = mResourceManager.lock();
    std::shared_ptr<ResourceLoader> loader = manager ? manager->GetResourceLoader() : nullptr;
    return loader ? loader->GetResourceType(typeName) : GetResourceType(typeName);
}

// Gives readable text for messages and for the path passed to the header readers. A hash is looked
// up in the archives and falls back to its decimal digits when there is no manager, no archive
// manager or no known path.
std::string ResourceLoader::GetPathString(const ResourceIdentifier& identifier) {
    if (identifier.IsPath()) {
        return identifier.GetPath();
    }
    if (std::shared_ptr<IResourceManager> manager = mResourceManager.lock()) {
        if (std::shared_ptr<ArchiveManager> archives = manager->GetArchiveManager()) {
            if (const std::string* path = archives->HashToString(identifier.GetHash())) {
                return *path;
            }
        }
    }
    return std::to_string(identifier.GetHash());
}

std::shared_ptr<ResourceInitData> ResourceLoader::ReadResourceInitDataLegacy(const std::string& path,
                                                                             std::shared_ptr<File> file) {
    // A missing file or buffer counts as size 0 and ends in the size error below.
    const std::size_t size = file && file->Buffer ? file->Buffer->size() : 0;
    // A first byte of '<' marks the file as XML; a binary header has its byte order there instead.
    if (size > 0 && (*file->Buffer)[0] == '<') {
        std::string error;
        std::shared_ptr<tinyxml2::XMLDocument> document = ParseXml(ReadText(file), error);
        if (!document) {
            KIT_LOG_ERROR("Failed to parse XML file {}. Error: {}", path, error);
            return nullptr;
        }
        return ReadResourceInitDataXml(path, document);
    }
    if (size < kResourceHeaderSize) {
        KIT_LOG_ERROR(
            "Failed to parse ResourceInitData, buffer size too small. File: {}. Got {} bytes and needed "
            "{} bytes.",
            path, size, kResourceHeaderSize);
        return nullptr;
    }
    // Makes CreateBinaryReader start the resource's data behind the header. The header itself is
    // read through a separate reader from the start.
    file->DataOffset = kResourceHeaderSize;
    return ReadResourceInitDataBinary(path, ReaderFromStart(file));
}

// Decodes the header by position: byte order at 0, custom flag at 1, two skipped bytes, type at 4,
// version at 8 and id at 12. A null reader yields the default values, not null.
std::shared_ptr<ResourceInitData>
ResourceLoader::ReadResourceInitDataBinary(const std::string& path, std::shared_ptr<BinaryReader> reader) {
    auto initData =
        std::make_shared<ResourceInitData>(ResourceInitData::MakeDefault(ResourceIdentifier(path)));
    if (!reader) {
        KIT_LOG_ERROR("Error reading TESH header from Binary: No header buffer document for file {}", path);
        return initData;
    }
    initData->ByteOrder = static_cast<Endianness>(reader->ReadInt8());
    // Must precede the wider reads below, which depend on it; the two single-byte reads do not.
    reader->SetEndianness(initData->ByteOrder);
    initData->IsCustom = reader->ReadInt8() != 0;
    reader->Skip(2);
    initData->Type = reader->ReadUInt32();
    initData->Version = static_cast<std::int32_t>(reader->ReadUInt32());
    initData->Id = reader->ReadUInt64();
    // Rewinds, so the caller gets its reader back at the start of the header.
    reader->Seek(0, SeekOffsetType::Start);
    return initData;
}

// Takes the type from the root element's name and the version from its attribute. Without a
// document, manager or root element it returns init data whose type was never looked up, not null.
std::shared_ptr<ResourceInitData>
ResourceLoader::ReadResourceInitDataXml(const std::string& path,
                                        std::shared_ptr<tinyxml2::XMLDocument> document) {
    auto initData =
        std::make_shared<ResourceInitData>(ResourceInitData::MakeDefault(ResourceIdentifier(path)));
    if (!document) {
        KIT_LOG_ERROR("Error reading TESH header from XML: No XML document for file {}", path);
        return initData;
    }
    initData->IsCustom = true;
    initData->Format = ResourceFormat::XML;
    const tinyxml2::XMLElement* root = document->FirstChildElement();
    if (mResourceManager.expired()) {
        KIT_LOG_ERROR("Error reading TESH header from XML: No ResourceManager for file {}", path);
        return initData;
    }
    if (root == nullptr) {
        // Nothing names the type: the load ends without a factory.
        KIT_LOG_ERROR("Error reading TESH header from XML: No root element in file {}", path);
        return initData;
    }
    initData->Type = GetResourceTypeFromManager(root->Name());
    // A version that is absent or not an integer becomes 0, replacing the default of -1.
    initData->Version = root->IntAttribute("Version", 0);
    return initData;
}

// Reads a separate JSON description. Without a manager it returns default init data; a missing
// file, malformed JSON or a bad field gives null, and the identifier may then have been set on an
// object that is dropped.
std::shared_ptr<ResourceInitData>
ResourceLoader::ReadResourceInitData(const std::string& path, std::shared_ptr<File> descriptionFile) {
    auto initData = std::make_shared<ResourceInitData>(ResourceInitData::MakeDefault(ResourceIdentifier()));
    if (mResourceManager.expired()) {
        KIT_LOG_ERROR("Failed to read resource init data for {}: no ResourceManager available", path);
        return initData;
    }
    if (!descriptionFile) {
        KIT_LOG_ERROR("Failed to read resource init data for {}: no description file", path);
        return nullptr;
    }
    try {
        // Errors throw, and comments are refused here, unlike in the JSON resource factory.
        const nlohmann::json document =
            nlohmann::json::parse(ReadText(descriptionFile).c_str(), nullptr, true, false);
        // An optional "path" makes the description name another resource; otherwise the given path
        // is used.
        initData->Identifier = ResourceIdentifier(document.is_object() && document.contains("path")
                                                      ? document.at("path").get<std::string>()
                                                      : path);
        const auto format = document.find("format");
        // Only the exact string "XML" selects XML. A missing field, another spelling or a value
        // that is not a string means binary.
        initData->Format =
            format != document.end() && format->is_string() && format->get<std::string>() == "XML"
                ? ResourceFormat::XML
                : ResourceFormat::Binary;
        // "type" and "version" are required: at() throws when either is missing or the document is
        // not an object, and the handler below turns that into null.
        initData->Type = GetResourceTypeFromManager(document.at("type").get<std::string>());
        // A version of 2.9 becomes 2, while 3e9 does not fit 32 bits and fails the whole
        // description.
        initData->Version = JsonInteger::Get<std::int32_t>(document.at("version"));
        // Optional, but a value that is not a boolean throws like the required fields.
        initData->IsCustom = document.value("isCustom", false);
    } catch (const nlohmann::json::exception& e) {
        KIT_LOG_ERROR("Failed to read resource init data for {}: {}", path, e.what());
        return nullptr;
    }
    return initData;
}

// Parses from the file's first byte, whatever DataOffset says. After a parse error it returns
// null, which LoadResource stores as the reader before it looks up the factory, so an XML factory
// must check for it.
std::shared_ptr<tinyxml2::XMLDocument>
ResourceLoader::CreateXMLReader(std::shared_ptr<File> file, std::shared_ptr<ResourceInitData> initData) {
    std::string error;
    std::shared_ptr<tinyxml2::XMLDocument> document = ParseXml(ReadText(file), error);
    if (!document) {
        KIT_LOG_ERROR("Failed to parse XML file {}. Error: {}", GetPathString(initData->Identifier), error);
    }
    return document;
}

std::shared_ptr<BinaryReader> ResourceLoader::CreateBinaryReader(std::shared_ptr<File> file,
                                                                 std::shared_ptr<ResourceInitData> initData) {
    // The stream covers the whole buffer and merely starts at DataOffset, so positions still count
    // from the start of the file and a seek to 0 lands on the header.
    auto reader =
        std::make_shared<BinaryReader>(std::make_shared<MemoryStream>(file->Buffer, file->DataOffset));
    reader->SetEndianness(initData->ByteOrder);
    return reader;
}

// Both references are in and out: the caller sees the init data read here, and the file object
// gets its reader and data offset.
std::shared_ptr<IResource> ResourceLoader::LoadResource(const ResourceIdentifier& identifier,
                                                        std::shared_ptr<File>& file,
                                                        std::shared_ptr<ResourceInitData>& initData) {
    // Recorded before initData is filled in below, because the header check further down applies
    // only to init data that the caller supplied.
    const bool suppliedInitData = initData != nullptr;
    if (!initData && file) {
        // The reader builds its identifier from this text, so a request by hash leaves init data
        // keyed by path, or by the hash's digits when no path is known.
        initData = ReadResourceInitDataLegacy(GetPathString(identifier), file);
    }
    if (!initData) {
        KIT_LOG_ERROR("Failed to load resource: initData is null");
        return nullptr;
    }

    // A reference into the init data, so the additions below also change an object the caller
    // supplied. Only gaps are filled: an identifier, owner or parent already set wins over the
    // requested one.
    ResourceIdentifier& own = initData->Identifier;
    if (own.IsEmpty()) {
        own = identifier;
    }
    if (own.Owner == 0 && identifier.Owner != 0) {
        own.Owner = identifier.Owner;
    }
    if (!own.Parent) {
        own.Parent = identifier.Parent;
    }

    // Reached with a null file only when the caller supplied init data; without either, the check
    // above has already returned.
    if (!file) {
        KIT_LOG_ERROR("Failed to load file for resource {}.", GetPathString(own));
        return nullptr;
    }

    switch (initData->Format) {
    case ResourceFormat::XML:
        file->Reader = CreateXMLReader(file, initData);
        break;
    case ResourceFormat::Binary: {
        // A description from elsewhere may still describe a file that carries its own header.
        if (suppliedInitData && file->Buffer && file->Buffer->size() >= kResourceHeaderSize) {
            BinaryReader header(std::make_shared<MemoryStream>(file->Buffer, 0));
            const std::uint8_t order = header.ReadUByte();
            // Other values cannot be a byte order, so the file is taken to have no header.
            if (order == 0 || order == 1) {
                header.SetEndianness(static_cast<Endianness>(order));
                // Passes the custom flag and the two skipped bytes to reach the type at offset 4.
                header.Skip(3);
                // The matching type is what confirms a header. Otherwise DataOffset stays as it
                // was and those bytes are read as data.
                if (header.ReadUInt32() == initData->Type) {
                    file->DataOffset = kResourceHeaderSize;
                }
            }
        }
        file->Reader = CreateBinaryReader(file, initData);
        break;
    }
    }

    // The version must match exactly; there is no fallback to another one.
    std::shared_ptr<ResourceFactory> factory =
        GetFactory(initData->Format, initData->Type, initData->Version);
    if (!factory) {
        KIT_LOG_ERROR("LoadResource failed to find factory for resource {}", GetPathString(own));
        return nullptr;
    }
    return factory->ReadResource(file, initData);
}

std::shared_ptr<IResource> ResourceLoader::LoadResource(const std::string& path, std::shared_ptr<File> file,
                                                        std::shared_ptr<ResourceInitData> initData) {
    // The by-value parameters serve as the references the other overload needs, so init data read
    // there does not reach this caller, while changes to the shared file object do.
    return LoadResource(ResourceIdentifier(path), file, initData);
}

} // namespace Kit
