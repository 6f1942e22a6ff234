/*
 * Turns a loaded file into a finished resource, as the last step of ResourceLoader::LoadResource.
 * Both factories first call FileHasValidFormatAndReader, then read text from the file's binary
 * reader at its current position. Failure is reported by returning null.
 */
#include "kit/resource/ResourceFactory.h"

#include "kit/log/Log.h"
#include "kit/resource/BinaryReader.h"
#include "kit/resource/Json.h"
#include "kit/resource/Shader.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Kit {

bool ResourceFactoryBinary::FileHasValidFormatAndReader(std::shared_ptr<File> file,
                                                        std::shared_ptr<ResourceInitData> initData) {
    // A missing argument is refused without a log line, since the messages below need initData.
    if (!file || !initData) {
        return false;
    }
    if (initData->Format != ResourceFormat::Binary) {
        KIT_LOG_ERROR("resource file format does not match factory format.");
        return false;
    }
    // A binary-reader alternative holding no reader would be read through a null pointer.
    if (file->Reader.index() == 1 && std::get<1>(file->Reader) != nullptr) {
        return true;
    }
    KIT_LOG_ERROR("Failed to load resource: File has Reader ({} - {})", initData->Type,
                  initData->Identifier.ToString());
    return false;
}

std::shared_ptr<IResource>
ResourceFactoryBinaryJsonV0::ReadResource(std::shared_ptr<File> file,
                                          std::shared_ptr<ResourceInitData> initData) {
    // Has to come before std::get<1>, which throws when the variant holds another alternative.
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto resource = std::make_shared<Json>(initData);
    const std::shared_ptr<BinaryReader>& reader = std::get<1>(file->Reader);
    // Counts the whole buffer, including a header the reader has skipped.
    resource->DataSize = file->Buffer ? file->Buffer->size() : 0;
    const std::string text = reader->ReadCString();
    // The last two arguments make errors throw and let comments in the text pass. Empty text is a
    // parse error too, so it ends in null.
    try {
        // Parsing stops at the zero byte, the text's last character when the file has one.
        resource->Data = nlohmann::json::parse(text.c_str(), nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        KIT_LOG_ERROR("Failed to parse JSON resource {}: {}", initData->Identifier.ToString(), e.what());
        return nullptr;
    }
    return resource;
}

std::shared_ptr<IResource>
ResourceFactoryBinaryShaderV0::ReadResource(std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto resource = std::make_shared<Shader>(initData);
    // The text keeps its terminating zero byte when the file has one.
    resource->Data = std::get<1>(file->Reader)->ReadCString();
    return resource;
}

} // namespace Kit
