#pragma once

// What C code of the game asks the resource bridge, gathered by ResourceBridgeCalls.c.

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct BridgeAnswers {
    bool initialized;
    uint64_t emptyPathCrc;
    const char* nameByCrc;
    size_t sizeByName;
    size_t sizeByCrc;
    bool customByName;
    bool customByCrc;
    void* dataByName;
    void* dataByCrc;
    size_t versionCount;
    bool hasVersion;
};

struct TextureSize {
    uint16_t width;
    uint16_t height;
    size_t imageSize;
};

// Every query for one path (and its hash), then every operation that answers nothing.
void AskAboutPath(const char* path, struct BridgeAnswers* answers);
void ChangeEverything(const char* path, const char* mask);
struct TextureSize ReadTextureByName(const char* path);
struct TextureSize ReadTextureByCrc(const char* path);
// The versions copied into a buffer of bufferBytes bytes (at most 4 versions); returns the count.
size_t CopyGameVersions(uint32_t* versions, size_t bufferBytes);

#ifdef __cplusplus
}
#endif
