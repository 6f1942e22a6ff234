#pragma once

#include "kit/resource/File.h"
#include "kit/resource/Resource.h"
#include "kit/resource/ResourceInitData.h"

#include <memory>

namespace Kit {

// Decodes one resource type and version. The loader has attached the reader to the file.
class ResourceFactory {
  public:
    virtual ~ResourceFactory() = default;

    // Empty on failure.
    virtual std::shared_ptr<IResource> ReadResource(std::shared_ptr<File> file,
                                                    std::shared_ptr<ResourceInitData> initData) = 0;
    virtual bool FileHasValidFormatAndReader(std::shared_ptr<File> file,
                                             std::shared_ptr<ResourceInitData> initData) = 0;
};

// The base of the factories of binary resources.
class ResourceFactoryBinary : public ResourceFactory {
  public:
    // The description is binary and the file carries a binary reader; logs why not.
    bool FileHasValidFormatAndReader(std::shared_ptr<File> file,
                                     std::shared_ptr<ResourceInitData> initData) override;
};

// A JSON document as zero-terminated text (comments allowed) after the header.
class ResourceFactoryBinaryJsonV0 : public ResourceFactoryBinary {
  public:
    // Also empty, with an error line, when the text is not valid JSON.
    std::shared_ptr<IResource> ReadResource(std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData) override;
};

// Shader source as zero-terminated text after the header.
class ResourceFactoryBinaryShaderV0 : public ResourceFactoryBinary {
  public:
    std::shared_ptr<IResource> ReadResource(std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData) override;
};

} // namespace Kit
