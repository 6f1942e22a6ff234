#pragma once

#include "orro/interpreter/ApiStateCache.h"
#include "orro/interpreter/CombinerRecord.h"
#include "orro/interpreter/DisplayCommand.h"
#include "orro/interpreter/DisplayProcessorState.h"
#include "orro/interpreter/ElementTables.h"
#include "orro/interpreter/FramebufferInfo.h"
#include "orro/interpreter/GeometryState.h"
#include "orro/interpreter/RenderTargets.h"
#include "orro/interpreter/ShaderIdPair.h"
#include "orro/interpreter/TextureMemory.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kit {
class Component;
class ConsoleVariable;
class IResource;
class ResourceManager;
} // namespace Kit

namespace Orro {

class GfxDebugger;
class GfxRenderingAPI;
class GfxWindowBackend;
struct ShaderProgram;

// A replacement matrix of the frame interpolation.
struct MatrixF {
    float m[4][4];
};
using MatrixOverrideMap = std::unordered_map<std::uintptr_t, MatrixF>;

inline constexpr std::size_t kVertexBufferFloats = 24576;
inline constexpr std::size_t kMaxBatchTriangles = 256;

// A history framebuffer of incremental pictures: msaa 0 while unused (shrunk); lastUse is the
// start-of-frame count of its last use.
struct HistoryFramebuffer {
    std::int32_t id = 0;
    std::int32_t msaa = 0;
    std::uint64_t lastUse = 0;
};

// The per-draw values of texture i (0, 1) that the vertex records are built from.
struct DrawTexture {
    std::uint8_t tile = 0;
    // Texels; never 0, so the coordinates stay finite.
    float width = 1.0f;
    float height = 1.0f;
    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    // Texture 0 only: the texture is a render target at this column and row.
    bool renderTarget = false;
    float columnOffset = 0.0f;
    float rowOffset = 0.0f;
    // The values were computed for this draw (the combiner reads the texture).
    bool prepared = false;
};
struct DrawTextures {
    DrawTexture texture[2];
    // Bit 2i: texture i clamps in S in the program, bit 2i + 1 in T.
    std::uint8_t clampBits = 0;
};

struct DepthPointHash {
    std::size_t operator()(const std::pair<float, float>& p) const noexcept {
        return std::hash<float>()(p.first) * 31u ^ std::hash<float>()(p.second);
    }
};

// The display-list interpreter: the emulated geometry and display processors, what it last told
// the rendering API, and the vertex batch waiting for DrawTriangles. One exists per process; the
// command handlers reach it through the current interpreter. A plain record: the handlers and the
// other parts of the interpreter use its members directly.
class Interpreter {
  public:
    Interpreter();
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // --- Frame lifecycle ------------------------------------------------------------------------
    void Init(GfxWindowBackend* windowBackend, GfxRenderingAPI* renderingApi, const char* title,
              bool fullscreen, std::uint32_t width, std::uint32_t height, std::int32_t x, std::int32_t y,
              std::shared_ptr<Kit::ConsoleVariable> consoleVariables,
              std::shared_ptr<Kit::ResourceManager> resourceManager);
    void Destroy();
    void StartFrame();
    void DrawBlankFrame();
    void EndFrame();
    void GetDimensions(std::uint32_t* width, std::uint32_t* height) const;
    void SetResolutionMultiplier(float multiplier) { mResolutionMultiplier = multiplier; }
    void SetMsaaLevel(std::int32_t level) { mMsaaLevel = level; }
    // Points in native picture coordinates. A read asks the backend once for every point
    // requested since the last read; 0 for a point the backend did not answer.
    void RequestPixelDepth(float x, float y);
    std::uint16_t ReadPixelDepth(float x, float y);
    // A point in native picture coordinates in those of the framebuffer holding the picture.
    std::pair<float, float> DepthPoint(float x, float y) const;
    // A framebuffer of its own for other parts of the program; returns its id.
    std::int32_t CreateFramebuffer(std::uint32_t width, std::uint32_t height, std::uint32_t nativeWidth,
                                   std::uint32_t nativeHeight, bool resizeWithWindow, bool keepProportions);

    // --- Window-facing set-up ------------------------------------------------------------------
    // The size of the game's own screen, truncated to whole pixels.
    void SetNativeDimensions(float width, float height);
    void SetRenderingApi(GfxRenderingAPI* api) { mRenderingApi = api; }
    GfxRenderingAPI* GetRenderingApi() const { return mRenderingApi; }
    // Also published for the command handlers (GetInterpreterResourceManager).
    void SetResourceManager(std::shared_ptr<Kit::ResourceManager> manager);
    void SetGfxDebugger(std::shared_ptr<GfxDebugger> debugger) { mGfxDebugger = std::move(debugger); }
    void SetOwner(std::weak_ptr<Kit::Component> owner) { mOwner = std::move(owner); }

    // --- Vertex batch and programs -------------------------------------------------------------
    // Draws the waiting triangles with one DrawTriangles; nothing at all when the batch is empty.
    void SubmitVertexBuffer();
    // Room for one more triangle of three records of recordFloats each: submits first when the
    // batch could not hold it. Returns where the records go; CommitTriangle counts them.
    float* ReserveTriangle(std::size_t recordFloats);
    void CommitTriangle(std::size_t recordFloats);
    // The built program of the pair, built (and made current) when there is none.
    ShaderProgram* FindOrBuildProgram(std::uint64_t id0, std::uint64_t id1);

    // --- Start-up shader warm-up ---------------------------------------------------------------
    // The backend builds the list in the background when it can; otherwise the list is taken (the
    // caller's is left empty) and built a step per run.
    void SetWarmupShaders(std::vector<ShaderIdPair>& list);
    float GetWarmupProgress();
    // Builds missing programs for about 4 ms, at least one.
    void StepWarmup();

    // Synchronous, uncached; empty for a null path or a missing resource.
    std::shared_ptr<Kit::IResource> LoadTextureResource(const char* path);

    // --- Geometry processor --------------------------------------------------------------------
    void ApplyMatrix(std::uint8_t params, std::uintptr_t address);
    void PopMatrices(std::uint32_t count);
    void TransformVertices(std::size_t count, int firstSlot, std::uintptr_t vertices);
    void SetVertexTexCoords(std::uint32_t slot, std::uint32_t word);
    void ChangeGeometryMode(std::uint32_t clear, std::uint32_t set);
    void ChangeExtraGeometryMode(std::uint32_t clear, std::uint32_t set);
    void StoreWord(std::uint8_t index, std::uint16_t offset, std::uint64_t value);
    void StoreWordLegacy(std::uint8_t index, std::uint16_t offset, std::uint64_t value);
    void LoadMemoryBlock(std::uint8_t index, std::uint8_t offset, std::uintptr_t address);
    void LoadMemoryBlockLegacy(std::uint8_t index, std::uintptr_t address);
    void ApplyViewport(std::uintptr_t address);
    // Console pixels with y from the bottom -> pixels of the current target.
    void MapRectToTarget(ScreenRect& rect);
    float AspectAdjustX(float x) const;
    // What AspectAdjustX divides by (the picture's width over its height), or 0 where it leaves x
    // alone: a vertex load takes it once, then squeezes each x as AspectAdjustX does.
    float AspectSqueezeRatio() const;
    static float SqueezeX(float x, float ratio) { return ratio == 0.0f ? x : x * (4.0f / 3.0f) / ratio; }
    // Start of every run: stack depth 1, two lights, the default look-at directions.
    void ResetGeometryState();

    // --- Combiner and triangles -----------------------------------------------------------------
    struct DrawFeatures {
        CombinerKey key;
        bool alphaBlend = false;
        bool invisible = false;
        bool textureEdge = false;
    };
    // The combiner key of a draw and the blend decisions it implies, from the current state.
    DrawFeatures DeriveDrawFeatures();
    CombinerRecord& FindOrAddCombiner(const CombinerKey& key);
    // The draw's texture precision codes; the record of the extended key when any is not 0.
    CombinerRecord* ApplyTexturePrecision(const CombinerRecord& record, DrawFeatures& features,
                                          const DrawTextures& textures);
    void EmitTriangle(int a, int b, int c, bool isRectangle);
    // Sends the state's viewport and scissor, adapted to a wide picture, when they differ from what
    // the API has.
    void UpdateViewportAndScissor(bool isRectangle, bool clip2d);
    // (4/3) / (picture width / height) below 0.999.
    bool PictureWiderThan43() const;

    // --- Work of the texture, target and rectangle code ----------------------------------------
    // Stretched backdrops: may fill copies (and point v at them); returns the 2D-clip decision.
    bool DecideBackdrop(const TransformedVertex* (&v)[3], TransformedVertex (&copies)[3]);
    // Imports and binds the textures the record uses and computes their per-draw values.
    void PrepareDrawTextures(const CombinerRecord& record, DrawTextures& textures);
    // The texture cache: room for entries, and emptied with its resource handles at shutdown.
    void ReserveTextureCache(std::size_t entries);
    void ReleaseTextureResources();
    // Texture i's bound texture was made for this draw's size (the precision codes apply).
    bool TextureMatchesDraw(int i, const DrawTextures& textures) const;
    void SetTextureScale(std::uint16_t scaleS, std::uint16_t scaleT, std::uint8_t tile, std::uint8_t on);
    void SetTileSize(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs,
                     std::uint16_t lrt);
    void LoadBlock(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint32_t lrs,
                   std::uint16_t dxt);
    void LoadTile(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs,
                  std::uint16_t lrt);
    void LoadTlut(std::uint8_t tile, std::uint16_t highIndex);
    void SetTile(std::uint8_t format, std::uint8_t size, std::uint16_t line, std::uint16_t tmem,
                 std::uint8_t tile, std::uint8_t palette, std::uint8_t cmt, std::uint8_t maskt,
                 std::uint8_t shiftt, std::uint8_t cms, std::uint8_t masks, std::uint8_t shifts);
    void InvalidateTexture(std::uintptr_t address);

    // --- Colour images and render targets ------------------------------------------------------
    // Whether a screen-sized colour image is not one of the frame buffers the game shows.
    bool IsOffscreenColorImage(std::uint32_t width, std::uintptr_t address);
    // The render size equals the game view's size.
    bool RendersAtGameViewSize() const;
    void SetColorImage(std::uint8_t format, std::uint8_t size, std::uint32_t widthMinusOne,
                       std::uintptr_t address);
    void SetScissor(int mode, std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry);
    // Drops the targets whose memory overlaps [begin, end); their framebuffers are kept for reuse.
    void ForgetTargets(std::uintptr_t begin, std::uintptr_t end);
    // Uploads width x height big-endian RGBA 5-5-5-1 console pixels into the framebuffer.
    void InitTargetFromMemory(std::int32_t framebuffer, const std::uint8_t* pixels, std::uint32_t width,
                              std::uint32_t height);
    // True when a live target holds the address: the target, and the address's row and column in it.
    bool SampleRenderTarget(std::uintptr_t address, RenderTarget& target, float& row, float& column);
    void RequestTargetReadback();
    // Takes the forget queue whole and forgets its ranges.
    void DrainForgetQueue();
    // Steps of the colour-image change and the scissor.
    void UseColourImageFramebuffer(std::uintptr_t address, bool replay);
    void ClearMargins();
    void CreatePendingTarget(std::uint32_t height);

    // --- Rectangles and backgrounds -----------------------------------------------------------
    // Moves a rectangle of an in-between picture by its element's motion; a real frame records it.
    void InterpolateRectangle(const ElementKey& key, std::int32_t& ulx, std::int32_t& uly, std::int32_t& lrx,
                              std::int32_t& lry, float fraction);
    // The common emitter: two triangles of the rectangle vertices 64-67.
    void DrawRectangle(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry);
    void DrawObjectSprite(std::uintptr_t sprite);
    // The whole width x height screen as the rectangles' viewport, in pixels of the target.
    ScreenRect RectangleViewport(std::int32_t width, std::int32_t height);
    void FillRectangle(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry);
    void TextureRectangle(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry,
                          std::uint8_t tile, std::int16_t s, std::int16_t t, std::int16_t dsdx,
                          std::int16_t dtdy, bool flip);
    void ImageRectangle(std::uint8_t tile, const std::int16_t values[10]);
    void DrawBackground1Cycle(std::uintptr_t background);
    void DrawBackgroundCopy(std::uintptr_t background);
    // Commands whose whole handling is another part's: the frame-buffer commands, the texture-image
    // commands and the blended-texture registration. Each gets the current slot.
    bool HandleFramebufferCommand(DisplayCommand** slot);
    bool HandleTextureImageCommand(DisplayCommand** slot);
    bool HandleBlendedTextureCommand(DisplayCommand** slot);
    // --- Frame analysis and interpolation support -----------------------------------------------
    // Whether a frame that could be dropped must be drawn: it builds on the previous picture.
    bool MustDrawFrame(const DisplayCommand* list);
    // Whether the frame paints the whole picture itself (one full fill, or opaque rectangles).
    bool CheckRepaint(const DisplayCommand* list);
    // Matches the frame's 2D elements with the last real frame's: displacements, moving rectangles.
    void TrackFrameElements(const DisplayCommand* list);
    bool CoveringRectMoves() const;
    bool InterpolateIncremental();
    // One list run several times from the same start: the state at the frame's start is kept, each
    // later picture starts from it, and the live state comes back at the end.
    void SaveReplaySnapshot(int mark);
    void EnterReplay();
    void ExitReplay();
    // Start of a run: the last real frame's positions become the previous ones.
    void HandOnElementPositions(bool previousRunWasReal);

    // Run-loop steps of targets, rectangles and frame lifecycle.
    void ResetTargetRunMarks();
    void ResetRectangleRunMarks();
    void ReadBackTargets();
    // Whether a render target whose read-back is pending covers bytes of [begin, end).
    bool PendingReadbackOverlaps(std::uintptr_t begin, std::uintptr_t end);
    void FinishGamePicture();

    // --- Texture memory: image, tiles, loads ---------------------------------------------------
    void SetTextureImage(std::uint8_t format, std::uint8_t size, std::uint32_t width, std::uint32_t flags,
                         const TextureResourceInfo& info, const std::uint8_t* address);
    // Records a copy of the lines at a TMEM word address; returns the copy, or the source itself
    // when nothing was recorded.
    const std::uint8_t* CopyToTmem(std::uint32_t tmemWord, const std::uint8_t* source,
                                   std::uint32_t lineBytes, std::uint32_t stride, std::uint32_t lines);
    void EraseTmemRange(std::uint32_t start, std::uint32_t length);
    // Storage for a record of length bytes, retired storage where some fits; and the retirement.
    std::shared_ptr<std::uint8_t[]> TmemBytes(std::uint32_t length);
    void RetireTmemBytes(TmemLoadRecord& record);
    void ResolveTileFromTmem(std::uint8_t tile);
    // The texture image a pointer names: the picture of a resource path, else the bytes at it (flags
    // 0). False when a path names no picture.
    bool ResolveTexturePointer(std::uintptr_t value, const std::uint8_t*& address, std::uint32_t& flags,
                               TextureResourceInfo& info);
    // Where the newest load covering a TMEM byte address read from; null when none covers it.
    const std::uint8_t* NewestTmemSource(std::uint32_t tmemByte);
    // ReadBackTargets when a pending read-back covers any of the bytes about to be read.
    void CompletePendingReadbacks(const void* begin, std::size_t length);

    // --- Texture import and cache --------------------------------------------------------------
    // The conversion buffer; Init makes it, the importer when Init has not run.
    void AllocatePixelBuffer();
    void ImportTexture(int unit, std::uint8_t tile, bool blended);
    void ImportBlendMask(int unit, std::uint8_t tile);
    void ImportTextureRgba16(std::uint8_t tile, bool blended);
    void ImportTextureRgba32(std::uint8_t tile, bool blended);
    void ImportTextureIA4(std::uint8_t tile, bool blended);
    void ImportTextureIA8(std::uint8_t tile, bool blended);
    void ImportTextureIA16(std::uint8_t tile, bool blended);
    void ImportTextureI4(std::uint8_t tile, bool blended);
    void ImportTextureI8(std::uint8_t tile, bool blended);
    void ImportTextureCi4(std::uint8_t tile, bool blended);
    void ImportTextureCi8(std::uint8_t tile, bool blended);
    void ImportTextureImg(std::uint8_t tile, bool blended);
    void ImportTextureRaw(std::uint8_t tile, bool blended);
    void BleedAlpha(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height);
    void UploadTexture(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height);
    // True on a hit; either way the entry is selected on the unit and is its current one.
    bool LookupOrCreateTexture(int unit, const TextureKey& key);
    void RegisterBlendedTexture(const char* path, const std::uint8_t* mask, const std::uint8_t* replacement);
    void UnregisterBlendedTexture(const char* path);
    // The registration of a slot's resource texture, or null.
    const BlendedTexture* FindBlendedTexture(const TextureResourceInfo& info) const;

    // --- State, in the record's order ----------------------------------------------------------
    std::int32_t mFramesStarted = 0;
    std::uint8_t mInsideCommandRunner = 0;
    std::uint8_t mInBetweenPicture = 0;
    std::uint8_t mInBetweenCompanion = 0;
    float mInterpolationFactor = 1.0f;
    std::unique_ptr<GeometryState> mGeometry;
    std::unique_ptr<DisplayProcessorState> mDisplay;
    ApiStateCache mApiState;
    std::vector<ShaderIdPair> mWarmupList;
    std::size_t mWarmupNext = 0;
    std::int64_t mWarmupStart = 0;
    double mWarmupBuildMs = 0.0;

    std::uint32_t mWindowWidth = 0, mWindowHeight = 0;
    std::int32_t mWindowX = 0, mWindowY = 0;
    float mResolutionMultiplier = 0.0f;
    std::uint32_t mPictureWidth = 0, mPictureHeight = 0;
    float mAspect = 0.0f;
    float mPrevResolutionMultiplier = 0.0f;
    std::uint32_t mPrevPictureWidth = 0, mPrevPictureHeight = 0;
    float mPrevAspect = 0.0f;
    std::int16_t mPictureOffsetX = 0, mPictureOffsetY = 0;
    std::uint32_t mOutputWidth = 0, mOutputHeight = 0;
    std::int32_t mNativeWidth = 320, mNativeHeight = 240;
    std::int32_t mPrevNativeWidth = 0, mPrevNativeHeight = 0;
    std::uintptr_t mPictureTexture = 0;
    std::int32_t mPictureFramebuffer = -1;
    std::int32_t mMsaaLevel = 1;

    std::unique_ptr<float[]> mVertexBuffer;
    std::size_t mVertexBufferFloats = 0;
    std::size_t mVertexBufferTriangles = 0;

    GfxWindowBackend* mWindowBackend = nullptr;
    GfxRenderingAPI* mRenderingApi = nullptr;
    std::shared_ptr<GfxDebugger> mGfxDebugger;
    std::shared_ptr<Kit::ResourceManager> mResourceManager;
    std::shared_ptr<Kit::ConsoleVariable> mConsoleVariables;
    std::weak_ptr<Kit::Component> mOwner;

    std::uint64_t mSegments[16] = {};

    std::uint8_t mDrawingToFramebuffer = 0;
    std::uint8_t mInClipFan = 0;
    std::uint8_t mRendersToFramebuffer = 0;
    // Null: none.
    FramebufferInfo* mActiveFramebuffer = nullptr;
    std::map<std::int32_t, FramebufferInfo> mFramebuffers;
    std::int32_t mGameFramebuffer = 0;
    std::int32_t mMsaaResolveFramebuffer = 0;
    // On-screen colour images and their framebuffers in game-view mode, and the history
    // framebuffers of incremental pictures.
    std::map<std::uintptr_t, std::int32_t> mColourImageFramebuffers;
    std::vector<HistoryFramebuffer> mHistoryFramebuffers;
    // The framebuffers a frame start sizes, gathered again at every start into the same storage.
    struct SizedFramebuffer {
        std::int32_t id;
        bool depth;
    };
    std::vector<SizedFramebuffer> mSizedFramebuffers;
    // Colour-image address -> its entry in mHistoryFramebuffers. Emptied for each game frame made
    // incrementally, so entries are handed out again in order of first use.
    std::map<std::uintptr_t, std::size_t> mColourImageHistory;
    std::set<std::pair<float, float>> mDepthRequests;
    std::unordered_map<std::pair<float, float>, std::uint16_t, DepthPointHash> mDepthResults;

    // Whether the rendering API offers the 16-bit blend store, and for which API it was asked.
    const GfxRenderingAPI* mBlendStoreApi = nullptr;
    bool mBlendStoreOffered = false;
    std::map<CombinerKey, CombinerRecord> mCombiners;
    std::map<CombinerKey, CombinerRecord>::iterator mLastCombiner;

    const MatrixOverrideMap* mMatrixOverrides = nullptr;
    std::vector<std::uint64_t> mCustomShaderStack;

    std::uint32_t mInterpolationIndex = 0;
    std::uint32_t mTargetInterpolationIndex = 0;
    float mLerpFactor = 1.0f;

    std::unique_ptr<std::uint8_t[]> mPixelBuffer;
    std::size_t mPixelBufferBytes = 0;

    // Kept between commands by the handlers and the run loop.
    bool mMarkerSet = false;
    bool mNarrowMargin = false;
    bool mPreviousRunWasReal = false;
    // Width and size of the colour image, for the self-copy test of texture rectangles.
    std::uint32_t mColourImageWidth = 0;
    std::uint8_t mColourImageTexelSize = 0;
    // G_PUSHCD's directories of this run.
    std::vector<std::string> mResourceDirectories;
    // Timing of the current run.
    std::int64_t mRunStart = 0;
    std::int64_t mListStart = 0;
    std::int64_t mLastRunStart = 0;

    // Render targets. Framebuffers of dropped targets wait in the free list for a target of their
    // size, since the backend never deletes a framebuffer.
    std::unordered_map<std::uintptr_t, RenderTarget> mRenderTargets;
    std::vector<TargetReadback> mPendingReadbacks;
    std::vector<TargetReadback> mReadbacksInProgress;
    std::multimap<std::pair<std::uint32_t, std::uint32_t>, std::int32_t> mFreeTargetFramebuffers;
    PendingTarget mPendingTarget;
    std::uintptr_t mLastTarget = 0;
    bool mTargetActive = false;
    bool mMarginClearDone = false;
    // Pixels of the read-backs asked for in this run (kMaxReadbackPixelsPerRun).
    std::uint64_t mReadbackPixelsThisRun = 0;
    std::vector<std::uint16_t> mReadbackPixels;
    std::vector<std::uint8_t> mTargetPixels;
    // Rectangles: the 2D area of this frame in native pixels, the self-copy test's colour image
    // width and size live above.
    std::uint64_t m2dArea = 0;
    // MapRectToTarget of a rectangle the draws ask for again and again, with what the mapping read.
    struct MappingKey {
        ScreenRect rect;
        const FramebufferInfo* framebuffer;
        std::uint32_t requestedWidth, requestedHeight, appliedWidth, appliedHeight;
        bool resize;
        std::uint16_t clip;
        std::int32_t nativeWidth, nativeHeight;
        std::uint32_t pictureWidth, pictureHeight, outputWidth, outputHeight, windowHeight;
        std::int16_t offsetX, offsetY;
        std::int32_t msaa;
        std::uint8_t offscreen;
        friend bool operator==(const MappingKey&, const MappingKey&) = default;
    };
    struct MappingCache {
        MappingKey key{};
        ScreenRect mapped;
        bool valid = false;
    };
    ScreenRect MapRectCached(MappingCache& cache, const ScreenRect& rect);
    MappingCache mScreenMapping;
    MappingCache mBoxMapping;

    // Texture memory and the texture cache. The load records and the cache live as long as the
    // interpreter; neither is cleared per frame.
    TmemLoadRecords mTmemRecords;
    // Where an erase rebuilds the records, then swapped with them: a load makes no new list.
    TmemLoadRecords mTmemRecordsScratch;
    // The bytes of erased records, taken again by a later load of the same length once nothing
    // else holds them (a texture slot may still point into them): the textures a frame loads
    // again every frame reuse their storage.
    TmemLoadRecords mRetiredTmemBytes;
    TextureCache mTextureCache;
    BlendedTextureRegistry mBlendedTextures;
    std::uint8_t mPaletteScratch[512] = {};
    // The last G_SETTIMG, for the load traces.
    const DisplayCommand* mLastSetImage = nullptr;
    // The import in progress: the slot it reads (the tile's, or the other one it fell back to), the
    // palette number of a colour-indexed texture read as intensity (-1 otherwise) and the entry
    // uploads go to.
    std::uint8_t mImportSlot = 0;
    std::int32_t mImportCiAsI = -1;
    TextureCacheEntry* mImportEntry = nullptr;
};

// Grows by one at every start of frame, for the whole process.
std::uint64_t GetStartOfFrameCount();
// Set at the end of a frame for an in-between picture: the backend leaves out its read-back copy.
bool GetSkipReadback();
// The owner of the current interpreter; empty when either is gone.
std::shared_ptr<Kit::Component> GetInterpreterOwner();
// The current interpreter's CreateFramebuffer; -1 without a current interpreter.
std::int32_t CreateFramebufferTarget(std::uint32_t width, std::uint32_t height, std::uint32_t nativeWidth,
                                     std::uint32_t nativeHeight, bool resizeWithWindow, bool keepProportions);
// PORT_NATIVE_W / PORT_NATIVE_H as a native size: the default when unset or below 2.
std::int32_t NativeSizeFromEnvironment(const char* name, std::int32_t fallback);
// A native size as such a switch gives it: decimal, fallback for no number or a value below 2.
std::int32_t NativeSizeFromText(const char* text, std::int32_t fallback);

// The interpreter the command handlers work on.
void SetCurrentInterpreter(const std::shared_ptr<Interpreter>& interpreter);
Interpreter* GetCurrentInterpreter();
Kit::ResourceManager* GetInterpreterResourceManager();

// Called with (id0, id1) for every program built during play.
using ProgramCreatedHookFn = std::function<void(std::uint64_t, std::uint64_t)>;
void SetProgramCreatedHook(ProgramCreatedHookFn hook);

// The triangle log's counts and the once-limited traces back to their start.
void ResetTriangleAssemblyForTests();
// The widescreen decisions of the last draw back to their start.
void ResetWidescreenForTests();
// The start-of-frame count and the skip-readback flag back to 0.
void ResetFrameLifecycleForTests();

// What the work of the later parts is told while it is not there yet, for tests of the decoding.
struct SeamCall {
    const char* name;
    std::int64_t args[12];
    int count;
};
using SeamProbe = void (*)(const SeamCall& call);
void SetSeamProbeForTests(SeamProbe probe);

} // namespace Orro
