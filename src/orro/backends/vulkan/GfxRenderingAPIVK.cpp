// The Vulkan backend object: construction and teardown, the identity operations, the program table
// and pipeline lookup, and the state setters. Frames and drawing, textures and framebuffers, and
// copies and read-backs are in VulkanFrames.cpp, VulkanTextures.cpp and VulkanReadbacks.cpp.
#include "orro/backends/GfxRenderingAPIVK.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/log/Log.h"
#include "kit/resource/ResourceManager.h"
#include "orro/backends/vulkan/VkCheck.h"
#include "orro/interpreter/ShaderFeatures.h"

#include "VulkanSwitches.h"

#include <imgui_impl_vulkan.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace Orro {

namespace VulkanDetail {
// One set serves the whole process, not one per backend object. It is made on the first call, and
// callers get a reference to it, so a change made through one call shows up in the next.
std::unordered_set<int>& FreshFramebuffers() {
    static std::unordered_set<int> fresh;
    return fresh;
}
} // namespace VulkanDetail

// The set outlives any backend object, so framebuffer ids left by one test would otherwise still
// be there when the next test makes its own backend.
void ResetVulkanBackendStateForTests() {
    VulkanDetail::FreshFramebuffers().clear();
}

namespace {

// Callers hold programs as opaque ShaderProgram pointers. The cast is valid only for a pointer
// that AsShaderProgram handed out, since it undoes exactly that cast.
VulkanProgram* AsProgram(ShaderProgram* program) {
    return reinterpret_cast<VulkanProgram*>(program);
}

ShaderProgram* AsShaderProgram(VulkanProgram* program) {
    return reinterpret_cast<ShaderProgram*>(program);
}

} // namespace

GfxRenderingAPIVK::GfxRenderingAPIVK(std::shared_ptr<Kit::ConsoleVariable> consoleVariables,
                                     std::shared_ptr<Kit::ResourceManager> resources)
    : VulkanBackendCore(std::move(consoleVariables)), mResourceManager(std::move(resources)) {
    // The base class gets a plain pointer, while mResourceManager holds the shared reference
    // behind it. Prebuild workers are stopped in the destructor body, before that member is
    // released.
    SetResourceManager(mResourceManager.get());
}

// The teardown must start here, because the textures, framebuffers and program table are gone by
// the time the base destructor runs. The base then calls Shutdown once more, which finds null
// handles and does nothing further.
GfxRenderingAPIVK::~GfxRenderingAPIVK() {
    StopPrebuildWorkers();
    DestroyEverything();
}

// Everything this object made on the device goes before the device itself (VulkanBackendCore's
// Shutdown), so a controlled teardown leaves nothing behind.
void GfxRenderingAPIVK::DestroyEverything() {
    // Without a device none of the objects below exist. An instance or surface left by a start-up
    // that broke off early is still released by Shutdown in the base destructor.
    if (mDevice == VK_NULL_HANDLE) {
        return;
    }
    // The destroy calls below act at once instead of going through a frame slot's retired lists,
    // so the device must have finished all submitted work first.
    vkDeviceWaitIdle(mDevice);
    for (VulkanTexture& texture : mTextures) {
        // The GUI handles go first, while the image they refer to still exists and before Shutdown
        // closes the GUI renderer.
        RemoveGuiHandles(texture);
        ReleaseTextureImage(texture, false);
    }
    for (std::size_t i = 0; i < mFramebuffers.size(); ++i) {
        VulkanFramebuffer& fb = mFramebuffers[i];
        DestroyFramebufferImages(fb);
        // Entry 0 only has its handle dropped. The framebuffers of the swapchain images are
        // destroyed by DestroySwapchainTargets during Shutdown, and destroying one here as well
        // would free it twice.
        if (i != 0 && fb.mFramebuffer != VK_NULL_HANDLE) {
            vkDestroyFramebuffer(mDevice, fb.mFramebuffer, nullptr);
        }
        fb.mFramebuffer = VK_NULL_HANDLE;
    }
    for (auto& [pair, program] : mProgramTable) {
        DestroyProgramNow(program.built);
    }
    mProgramTable.clear();
    // The pointer led into the table that has just been emptied.
    mCurrentProgram = nullptr;
    DestroyReadbackBuffer(mReadback);
    DestroyReadbackBuffer(mCaptureBuffer);
    Shutdown();
}

const char* GfxRenderingAPIVK::GetName() {
    return "Vulkan";
}

GpuInfo GfxRenderingAPIVK::GetGpuInfo() {
    GpuInfo info;
    if (mPhysicalDevice == VK_NULL_HANDLE) {
        return info;
    }
    VkPhysicalDeviceProperties props;
    vkGetPhysicalDeviceProperties(mPhysicalDevice, &props);
    info.renderer = props.deviceName;
    info.vendorId = props.vendorID;
    info.integratedOrSoftware = props.deviceType == VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU ||
                                props.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
    info.discreteWithDedicatedMemory = props.deviceType == VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU;
    VkPhysicalDeviceMemoryProperties memory;
    vkGetPhysicalDeviceMemoryProperties(mPhysicalDevice, &memory);
    // Takes the largest device-local heap, not the sum: heaps of 8 GB and 256 MB report 8 GB. With
    // no such heap the default value stays.
    for (std::uint32_t i = 0; i < memory.memoryHeapCount; ++i) {
        if ((memory.memoryHeaps[i].flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0) {
            info.videoMemoryBytes = std::max<std::uint64_t>(info.videoMemoryBytes, memory.memoryHeaps[i].size);
        }
    }
    return info;
}

int GfxRenderingAPIVK::GetMaxTextureSize() {
    return static_cast<int>(mDeviceProperties.limits.maxImageDimension2D);
}

ClipParameters GfxRenderingAPIVK::GetClipParameters() {
    // The backend flips y itself with a negative viewport height.
    return kClipDepthZeroToOne;
}

// ---- programs ---------------------------------------------------------------------------------

void GfxRenderingAPIVK::UnloadShader(ShaderProgram*) {}

void GfxRenderingAPIVK::LoadShader(ShaderProgram* program) {
    mCurrentProgram = AsProgram(program);
}

// Programs are only marked, because the current frame and earlier ones may still use their
// pipelines. LookupShader retires a marked program when its id pair is next asked for.
void GfxRenderingAPIVK::ClearShaderCache() {
    for (auto& [pair, program] : mProgramTable) {
        program.stale = 1;
    }
}

// Hands the pipelines and shader modules to the current frame slot instead of destroying them,
// since recorded or submitted commands may still refer to them. The table entry itself stays, and
// both callers erase it afterwards.
void GfxRenderingAPIVK::RetireProgram(VulkanProgram& program) {
    FrameSlot& slot = mFrameSlots[mCurrentSlot];
    for (auto& [key, pipeline] : program.built.pipelines) {
        if (pipeline != VK_NULL_HANDLE) {
            slot.retiredPipelines.push_back(pipeline);
        }
    }
    program.built.pipelines.clear();
    for (VkShaderModule* module : {&program.built.vs, &program.built.fs}) {
        if (*module != VK_NULL_HANDLE) {
            slot.retiredShaderModules.push_back(*module);
        }
        *module = VK_NULL_HANDLE;
    }
    // Each framebuffer remembers what it last bound. Vulkan may give a new pipeline the same
    // handle value as a destroyed one, so a remembered handle could wrongly make a needed bind
    // look redundant.
    for (VulkanFramebuffer& fb : mFramebuffers) {
        fb.boundPipeline = VK_NULL_HANDLE;
        fb.depthStateKey = -1;
    }
}

// Uses a program the prebuild workers finished if there is a fitting one, and otherwise builds it
// on the calling thread. Either way the result is entered in mProgramTable and becomes the current
// program.
ShaderProgram* GfxRenderingAPIVK::CreateAndLoadNewShader(std::uint64_t id0, std::uint64_t id1) {
    const double start = VulkanDetail::NowMs();
    const PairKey pair{id0, id1};
    std::optional<BuiltProgram> taken;
    {
        std::unique_lock<std::mutex> lock(mPrebuildMutex);
        // If a worker is busy with this very pair, waiting for it avoids compiling the same
        // program twice. Taking the result, or noting that the draw builds it, happens under the
        // same lock.
        mPrebuildCond.wait(lock, [&] { return mProgramsInProgress.count(pair) == 0; });
        if (auto it = mPrograms.find(pair); it != mPrograms.end()) {
            taken = std::move(it->second);
            mPrograms.erase(it);
        } else {
            mProgramsBuiltByDraw.insert(pair);
        }
    }
    const bool threePoint = mTextureFilter == kFilterThreePoint;
    const bool srgb = mSrgbMode;
    bool prebuilt = false;
    BuiltProgram built;
    // A prebuilt program has the texture filter and sRGB choice compiled in, so it fits only if
    // both equal the present settings. One built with sRGB off is rejected after EnableSrgbOutput.
    if (taken && taken->threePoint == (threePoint ? 1 : 0) && taken->srgb == (srgb ? 1 : 0)) {
        built = std::move(*taken);
        prebuilt = true;
    } else {
        if (taken) {
            // No draw has ever used this program, so it can be destroyed at once rather than
            // retired.
            DestroyProgramNow(*taken);
        }
        built = BuildProgram(id0, id1, threePoint, srgb);
    }
    ShaderFeatures features;
    DecodeShaderId(id0, id1, features);
    const ShaderIdPair key{id0, id1};
    if (auto old = mProgramTable.find(key); old != mProgramTable.end()) {
        // Asked again for a pair it holds: the old program goes the way of a stale one.
        RetireProgram(old->second);
        mProgramTable.erase(old);
    }
    // mCurrentProgram and the returned handle both point at this entry, so the table must be a
    // container that keeps its elements in place when others are added.
    VulkanProgram& program = mProgramTable[key];
    program.id0 = id0;
    program.id1 = id1;
    program.numInputs = static_cast<std::uint8_t>(features.numInputs);
    // The order is two textures, two masks, two blends. ShaderGetInfo relies on it when it reports
    // entries 0 and 1 as the used textures.
    const bool uses[6] = {features.usedTextures[0], features.usedTextures[1], features.usedMasks[0],
                          features.usedMasks[1],    features.usedBlend[0],    features.usedBlend[1]};
    for (int i = 0; i < 6; ++i) {
        program.usesTexture[i] = uses[i] ? 1 : 0;
    }
    program.stale = 0;
    program.built = std::move(built);
    mCurrentProgram = &program;
    ++mStats.programs;
    if (prebuilt) {
        ++mStats.prebuiltPrograms;
    }
    mStats.programMs += VulkanDetail::NowMs() - start;
    return AsShaderProgram(&program);
}

// Returns null both for an unknown pair and for a stale one, and the caller is then expected to
// create the program. A stale entry is retired and erased on the way.
ShaderProgram* GfxRenderingAPIVK::LookupShader(std::uint64_t id0, std::uint64_t id1) {
    auto it = mProgramTable.find(ShaderIdPair{id0, id1});
    if (it == mProgramTable.end()) {
        return nullptr;
    }
    if (it->second.stale == 0) {
        return AsShaderProgram(&it->second);
    }
    RetireProgram(it->second);
    // This has to be compared before the erase, while the entry still has an address.
    if (mCurrentProgram == &it->second) {
        mCurrentProgram = nullptr;
    }
    mProgramTable.erase(it);
    return nullptr;
}

void GfxRenderingAPIVK::ShaderGetInfo(ShaderProgram* program, std::uint8_t* numInputs, bool usedTextures[2]) {
    const VulkanProgram* p = AsProgram(program);
    *numInputs = p->numInputs;
    usedTextures[0] = p->usesTexture[0] != 0;
    usedTextures[1] = p->usesTexture[1] != 0;
}

bool GfxRenderingAPIVK::PrebuildShadersAsync(const std::vector<ShaderIdPair>& shaders) {
    return VulkanBackendCore::PrebuildShadersAsync(shaders);
}

float GfxRenderingAPIVK::GetPrebuildProgress() {
    return VulkanBackendCore::GetPrebuildProgress();
}

std::string GfxRenderingAPIVK::GetShaderCacheStatus() {
    return {};
}

// Keys whose pipeline could not be created count too, because LookupPipeline stores a null handle
// for them.
std::size_t GfxRenderingAPIVK::GetPipelineCount(const ShaderProgram* program) const {
    return reinterpret_cast<const VulkanProgram*>(program)->built.pipelines.size();
}

// Finds or builds the pipeline for the current depth settings and the target's sample count. It
// returns null when creation fails, on the first call and on later ones with the same key.
VkPipeline GfxRenderingAPIVK::LookupPipeline(VulkanProgram& program, VulkanFramebuffer& fb) {
    const std::uint32_t state = MakeRenderStateWord(fb.samples, fb.hasDepth != 0, mDepthTest, mDepthMask, mZmodeDecal);
    const std::uint32_t key = PipelineKeyFor(state, mDynamicDepthState);
    VkPipeline pipeline = VK_NULL_HANDLE;
    if (auto it = program.built.pipelines.find(key); it != program.built.pipelines.end()) {
        pipeline = it->second;
    } else {
        const double start = VulkanDetail::NowMs();
        pipeline = CreatePipeline(program.built, key);
        const double ms = VulkanDetail::NowMs() - start;
        ++mStats.pipelines;
        mStats.pipelineMs += ms;
        program.built.pipelines[key] = pipeline; // a failed key is not tried again
        if (VulkanDetail::CacheTraceSwitch()) {
            std::fprintf(stderr, "[vkcache] pipeline built on first draw: %016llx %016llx %x in %.1f ms\n",
                         static_cast<unsigned long long>(program.id0), static_cast<unsigned long long>(program.id1),
                         state, ms);
        }
    }
    // The first successful use of each state is written to the pipeline list once. The bits sit in
    // 64-bit words: state 200 is word 3, bit 8. The bound of 256 keeps the word index between 0
    // and 3.
    if (pipeline != VK_NULL_HANDLE && state < 256) {
        std::uint64_t& word = program.recordedStates[state / 64];
        const std::uint64_t bit = 1ull << (state % 64);
        if ((word & bit) == 0) {
            word |= bit;
            AppendPipelineListLine(program.id0, program.id1, state);
        }
    }
    return pipeline;
}

// ---- state ------------------------------------------------------------------------------------

void GfxRenderingAPIVK::SetDepthTestAndMask(bool depthTest, bool depthWrite) {
    mDepthTest = depthTest;
    mDepthMask = depthWrite;
}

void GfxRenderingAPIVK::SetZmodeDecal(bool decal) {
    mZmodeDecal = decal;
}

void GfxRenderingAPIVK::SetUseAlpha(bool) {}

void GfxRenderingAPIVK::OnSwapBuffersBegun() {}

void GfxRenderingAPIVK::EnableSrgbOutput() {
    mSrgbMode = true;
    SetSrgbBuild(true);
}

void GfxRenderingAPIVK::SetPrimDepth(float depth) {
    StorePrimDepth(depth);
}

// Only leaves a note. The flag is cleared by CreateSwapchain once the new swapchain and its views
// exist.
void GfxRenderingAPIVK::OnResize() {
    mSwapchainDirty = true;
}

void GfxRenderingAPIVK::StartFrame() {
    // Counts up to 150 and then starts again from 0, so the value repeats every 151 calls.
    mFrameCount = mFrameCount < 150 ? mFrameCount + 1 : 0;
}

} // namespace Orro
