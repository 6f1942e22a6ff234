/*
 * Makes the resource bridge calls from a C source, so the bridge's header has to compile as C and
 * its functions have to link from C. Each helper runs a group of calls and hands the raw answers
 * back in plain structs or a count, leaving all judgement to the C++ tests. Where a hash is needed
 * it comes from the bridge itself, so the by-name and by-hash calls speak of the same path.
 */
#include "ResourceBridgeCalls.h"

#include "libtessaro/bridge/resourcebridge.h"

void AskAboutPath(const char* path, struct BridgeAnswers* answers) {
    const uint64_t crc = ResourceGetCrcByName(path);
    answers->initialized = ResourceIsManagerInitialized();
    answers->emptyPathCrc = ResourceGetCrcByName("");
    answers->nameByCrc = ResourceGetNameByCrc(crc);
    answers->sizeByName = ResourceGetSizeByName(path);
    answers->sizeByCrc = ResourceGetSizeByCrc(crc);
    answers->customByName = ResourceGetIsCustomByName(path);
    answers->customByCrc = ResourceGetIsCustomByCrc(crc);
    answers->dataByName = ResourceGetDataByName(path);
    answers->dataByCrc = ResourceGetDataByCrc(crc);
    /* Starts at a value no test expects, so a count that the bridge failed to write would show. */
    answers->versionCount = 99;
    ResourceGetGameVersions(NULL, 0, &answers->versionCount);
    answers->hasVersion = ResourceHasGameVersion(1);
}

void ChangeEverything(const char* path, const char* mask) {
    const uint64_t crc = ResourceGetCrcByName(path);
    ResourceLoadDirectoryAsync(mask);
    ResourceLoadDirectory(mask);
    ResourceDirtyDirectory(mask);
    ResourceUnloadDirectory(mask);
    ResourceDirtyByName(path);
    ResourceDirtyByCrc(crc);
    ResourceUnloadByName(path);
    ResourceUnloadByCrc(crc);
}

struct TextureSize ReadTextureByName(const char* path) {
    struct TextureSize size;
    size.width = ResourceGetTexWidthByName(path);
    size.height = ResourceGetTexHeightByName(path);
    size.imageSize = ResourceGetTexSizeByName(path);
    return size;
}

struct TextureSize ReadTextureByCrc(const char* path) {
    const uint64_t crc = ResourceGetCrcByName(path);
    struct TextureSize size;
    size.width = ResourceGetTexWidthByCrc(crc);
    size.height = ResourceGetTexHeightByCrc(crc);
    size.imageSize = ResourceGetTexSizeByCrc(crc);
    return size;
}

/* The size is in bytes, not in versions: 4 leaves room for one 32-bit version, 16 for four. */
size_t CopyGameVersions(uint32_t* versions, size_t bufferBytes) {
    size_t count = 0;
    ResourceGetGameVersions(versions, bufferBytes, &count);
    return count;
}
