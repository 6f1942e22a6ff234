/*
 * Brings up the Vulkan instance, device, frame slots, swapchain and GUI renderer, takes them down
 * again, and supplies the helpers that make buffers, images, samplers, render passes and command
 * buffers. RendererInit runs VulkanInit and throws when it fails; what was made by then stays in
 * members until Shutdown, which copes with a half-built object and with repeated calls.
 * mCurrentSlot selects the frame slot whose pools and retired lists are in use. Most failed calls
 * go through VkCheckFailed and leave a null handle, while swapchain failures throw
 * VulkanSwapchainError.
 */
#include "orro/backends/vulkan/VulkanBackendCore.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/log/Log.h"
#include "orro/backends/VulkanErrors.h"
#include "orro/backends/vulkan/VkCheck.h"
#include "orro/backends/vulkan/VulkanChoices.h"
#include "orro/backends/vulkan/VulkanSpirv.h"

#include <SDL3/SDL.h>
#include <SDL3/SDL_vulkan.h>
#include <imgui.h>
#include <imgui_impl_vulkan.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Orro {
namespace {

// Fault switches counted over the whole run.
std::atomic<std::uint64_t> gSwapchainCreations{0};
// Counts requests to AllocateCommandBuffer only; the buffers of BeginOneTimeCommands are left out,
// so they do not shift the request that PORT_DEBUG_VK_OOM names.
std::atomic<std::uint64_t> gCommandBufferRequests{0};

// Only presence counts: a variable set to "0" or to nothing still turns its switch on.
bool EnvSet(const char* name) {
    return std::getenv(name) != nullptr;
}

// Unset and non-numeric values both give 0, which the caller treats as switched off. Trailing text
// is ignored, so "12x" gives 12.
std::uint64_t EnvNumber(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::strtoull(value, nullptr, 10) : 0;
}

// PORT_DEBUG_VK_OOM, read once.
std::uint64_t DebugOomRequest() {
    static const std::uint64_t value = EnvNumber("PORT_DEBUG_VK_OOM");
    return value;
}


// The GUI renderer looks up its Vulkan functions through the loader that volk was set up with. The
// instance arrives as the user pointer given to ImGui_ImplVulkan_LoadFunctions.
PFN_vkVoidFunction LoadImGuiFunction(const char* name, void* instance) {
    return vkGetInstanceProcAddr(static_cast<VkInstance>(instance), name);
}

} // namespace

VulkanBackendCore::VulkanBackendCore(std::shared_ptr<Kit::ConsoleVariable> consoleVariables)
    : mConsoleVariables(std::move(consoleVariables)) {}

VulkanBackendCore::~VulkanBackendCore() {
    Shutdown();
}

// The counters belong to the process, so without this a test that fails the Nth request would
// depend on how many requests earlier tests made. The value of PORT_DEBUG_VK_OOM itself is not
// read again.
void VulkanBackendCore::ResetFaultSwitchesForTests() {
    gSwapchainCreations.store(0);
    gCommandBufferRequests.store(0);
}

// Returns false so that VulkanInit can log, keep the message and leave in one statement.
// RendererInit later throws with the kept text.
bool VulkanBackendCore::Fail(const std::string& message) {
    KIT_LOG_ERROR("{}", message);
    mInitFailure = message;
    return false;
}

// Runs the numbered steps in order and returns false at the first failure, with the reason in
// mInitFailure. Nothing is undone on that path beyond the instance in step 7. CreateSwapchain and
// VkCheckFailed can also leave by an exception.
bool VulkanBackendCore::VulkanInit(SDL_Window* window) {
    mInitFailure.clear();
    mShaderCache.Init("vulkan-spirv");                                   // 1
    mWindow = window;                                                    // 2
    InitGlslangProcess();                                                // 3
    const auto getProc = reinterpret_cast<PFN_vkGetInstanceProcAddr>(SDL_Vulkan_GetVkGetInstanceProcAddr()); // 4
    if (getProc == nullptr) {
        return Fail(std::string("Vulkan: no vkGetInstanceProcAddr: ") + SDL_GetError());
    }
    // Until this has run, volk's function pointers are null. It fills in only the calls that need
    // no instance; volkLoadInstance and volkLoadDevice supply the others once their handles exist.
    volkInitializeCustom(getProc);
    // A loader without these, or a second copy of volk in the process taking the call above, leaves
    // this library's entry points empty: refuse rather than call through a null pointer.
    if (vkEnumerateInstanceExtensionProperties == nullptr || vkCreateInstance == nullptr) {
        return Fail("Vulkan: the Vulkan loader gave no vkCreateInstance");
    }

    std::vector<const char*> instanceExtensions;                         // 5
    Uint32 sdlCount = 0;
    // SDL names the surface extensions that the window system needs. Without them
    // SDL_Vulkan_CreateSurface could not succeed.
    if (const char* const* sdlExtensions = SDL_Vulkan_GetInstanceExtensions(&sdlCount)) {
        instanceExtensions.assign(sdlExtensions, sdlExtensions + sdlCount);
    }
    bool portability = false;
    {
        std::uint32_t count = 0;
        vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr);
        std::vector<VkExtensionProperties> available(count);
        vkEnumerateInstanceExtensionProperties(nullptr, &count, available.data());
        // The second call may write fewer entries than the first one announced, so the vector is
        // cut to the count that was really filled.
        available.resize(count);
        for (const VkExtensionProperties& extension : available) {
            portability = portability ||
                          std::strcmp(extension.extensionName, VK_KHR_PORTABILITY_ENUMERATION_EXTENSION_NAME) == 0;
        }
    }
    // Loaders that know this extension hide drivers that implement only part of Vulkan, as on
    // macOS, unless both the extension and the flag set on the create info are given. The two must
    // therefore be switched together.
    if (portability) {
        instanceExtensions.push_back(VK_KHR_PORTABILITY_ENUMERATION_EXTENSION_NAME);
    }
    std::vector<const char*> layers;                                     // 6
    if (EnvSet("PORT_VK_VALIDATION")) {
        layers.push_back("VK_LAYER_KHRONOS_validation");
    }
    VkApplicationInfo app{};                                             // 7
    app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    app.pApplicationName = "libtessaro";
    app.apiVersion = VK_API_VERSION_1_1;
    VkInstanceCreateInfo ici{};
    ici.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    ici.flags = portability ? VK_INSTANCE_CREATE_ENUMERATE_PORTABILITY_BIT_KHR : 0;
    ici.pApplicationInfo = &app;
    ici.enabledLayerCount = static_cast<std::uint32_t>(layers.size());
    ici.ppEnabledLayerNames = layers.data();
    ici.enabledExtensionCount = static_cast<std::uint32_t>(instanceExtensions.size());
    ici.ppEnabledExtensionNames = instanceExtensions.data();
    if (const VkResult result = vkCreateInstance(&ici, nullptr, &mInstance); result != VK_SUCCESS) {
        // A failed create may leave the handle undefined. Shutdown tests mInstance before it
        // destroys anything, so it has to be null here.
        mInstance = VK_NULL_HANDLE;
        return Fail("Vulkan: vkCreateInstance failed (" + std::to_string(static_cast<int>(result)) + ")");
    }
    volkLoadInstance(mInstance);
    // If volk could not load these, nothing later could work. The instance is destroyed here when
    // possible and the handle cleared, so that Shutdown does not call a null vkDestroyInstance.
    if (vkEnumeratePhysicalDevices == nullptr || vkCreateDevice == nullptr || vkDestroyInstance == nullptr) {
        if (vkDestroyInstance != nullptr) {
            vkDestroyInstance(mInstance, nullptr);
        }
        mInstance = VK_NULL_HANDLE;
        return Fail("Vulkan: the Vulkan instance gave no vkCreateDevice");
    }

    // The surface comes before the device choice because a queue family's ability to present can
    // only be asked for a given surface.
    if (!SDL_Vulkan_CreateSurface(window, mInstance, nullptr, &mSurface)) { // 8
        return Fail(std::string("Vulkan: SDL_Vulkan_CreateSurface failed: ") + SDL_GetError());
    }

    std::uint32_t deviceCount = 0;                                       // 9
    vkEnumeratePhysicalDevices(mInstance, &deviceCount, nullptr);
    std::vector<VkPhysicalDevice> devices(deviceCount);
    if (deviceCount != 0) {
        vkEnumeratePhysicalDevices(mInstance, &deviceCount, devices.data());
        devices.resize(deviceCount);
    }
    if (devices.empty()) {
        return Fail("Vulkan: no physical devices");
    }
    // Candidates are added in the order of devices, and their two flag lists in the order of queue
    // families. The indices in the returned choice can therefore be used directly on devices and
    // as the queue family index.
    std::vector<VulkanDeviceCandidate> candidates;                       // 10
    for (VkPhysicalDevice device : devices) {
        VulkanDeviceCandidate candidate;
        VkPhysicalDeviceProperties props;
        vkGetPhysicalDeviceProperties(device, &props);
        candidate.type = props.deviceType;
        std::uint32_t familyCount = 0;
        vkGetPhysicalDeviceQueueFamilyProperties(device, &familyCount, nullptr);
        std::vector<VkQueueFamilyProperties> families(familyCount);
        vkGetPhysicalDeviceQueueFamilyProperties(device, &familyCount, families.data());
        for (std::uint32_t i = 0; i < familyCount; ++i) {
            VkBool32 present = VK_FALSE;
            vkGetPhysicalDeviceSurfaceSupportKHR(device, i, mSurface, &present);
            candidate.familyGraphics.push_back((families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) != 0);
            candidate.familyPresent.push_back(present == VK_TRUE);
        }
        candidates.push_back(std::move(candidate));
    }
    // Only one queue is ever created, so the chosen family has to serve both drawing and
    // presenting.
    const std::optional<VulkanDeviceChoice> choice = ChooseVulkanDevice(candidates);
    if (!choice) {
        return Fail("Vulkan: no device with graphics+present support");
    }
    mPhysicalDevice = devices[choice->device];
    mQueueFamily = choice->family;

    vkGetPhysicalDeviceProperties(mPhysicalDevice, &mDeviceProperties);  // 11
    // The version is packed as major from bit 22, minor in bits 12 to 21 and patch in the low 12
    // bits. The value 4206842 splits into 1, 3 and 250, logged as 1.3.250.
    const std::uint32_t api = mDeviceProperties.apiVersion;
    KIT_LOG_INFO("Vulkan device: {} (API {}.{}.{})", mDeviceProperties.deviceName, api >> 22, (api >> 12) & 0x3FF,
                 api & 0xFFF);

    std::vector<const char*> deviceExtensions{VK_KHR_SWAPCHAIN_EXTENSION_NAME}; // 12
    std::uint32_t extCount = 0;
    vkEnumerateDeviceExtensionProperties(mPhysicalDevice, nullptr, &extCount, nullptr);
    std::vector<VkExtensionProperties> extensions(extCount);
    vkEnumerateDeviceExtensionProperties(mPhysicalDevice, nullptr, &extCount, extensions.data());
    extensions.resize(extCount);
    bool hasExtendedDynamicState = false;
    for (const VkExtensionProperties& extension : extensions) {
        const char* name = extension.extensionName;
        // Vulkan requires this extension to be enabled on any device that lists it, so it is not
        // optional here.
        if (std::strcmp(name, "VK_KHR_portability_subset") == 0) {
            deviceExtensions.push_back("VK_KHR_portability_subset");
        } else if (std::strcmp(name, VK_KHR_SAMPLER_MIRROR_CLAMP_TO_EDGE_EXTENSION_NAME) == 0) {
            deviceExtensions.push_back(VK_KHR_SAMPLER_MIRROR_CLAMP_TO_EDGE_EXTENSION_NAME);
            // GetSampler reads this flag: without the extension, wrap mode 3 falls back to a plain
            // mirrored repeat.
            mHasMirrorClamp = true;
        } else if (std::strcmp(name, VK_EXT_PIPELINE_CREATION_FEEDBACK_EXTENSION_NAME) == 0) {
            deviceExtensions.push_back(VK_EXT_PIPELINE_CREATION_FEEDBACK_EXTENSION_NAME);
            mHasCreationFeedback = true;
        } else if (std::strcmp(name, VK_EXT_EXTENDED_DYNAMIC_STATE_EXTENSION_NAME) == 0) {
            // The name is only noted for now. An extension can be listed while its feature is off,
            // so it joins the enabled list after the feature query below.
            hasExtendedDynamicState = true;
        }
    }
    // The same structure serves twice: the query fills it in, and device creation receives it as
    // pNext to enable what was reported. It must stay in scope and unchanged until vkCreateDevice
    // returns.
    VkPhysicalDeviceExtendedDynamicStateFeaturesEXT dynamicFeatures{}; // 13
    dynamicFeatures.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTENDED_DYNAMIC_STATE_FEATURES_EXT;
    mDynamicDepthState = false;
    if (hasExtendedDynamicState && api >= VK_API_VERSION_1_1 && vkGetPhysicalDeviceFeatures2 != nullptr) {
        VkPhysicalDeviceFeatures2 features2{};
        features2.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2;
        features2.pNext = &dynamicFeatures;
        vkGetPhysicalDeviceFeatures2(mPhysicalDevice, &features2);
        // Decides whether depth state is set while recording or is part of each pipeline.
        // LookupPipeline passes this flag into the pipeline key, so it must not change once
        // pipelines exist.
        mDynamicDepthState = dynamicFeatures.extendedDynamicState == VK_TRUE && !EnvSet("PORT_VK_NO_DYNAMIC_DEPTH");
    }
    if (mDynamicDepthState) {
        deviceExtensions.push_back(VK_EXT_EXTENDED_DYNAMIC_STATE_EXTENSION_NAME);
    }
    const char* depthWord = mDynamicDepthState ? "dynamic" : "in the pipeline"; // 14
    KIT_LOG_INFO("Vulkan: depth state {}", depthWord);
    if (EnvSet("PORT_VK_STATS")) {
        std::fprintf(stderr, "[vkstats] depth state %s\n", depthWord);
    }
    VkPhysicalDeviceFeatures supported{};                                 // 15
    vkGetPhysicalDeviceFeatures(mPhysicalDevice, &supported);
    // Asking for an unsupported feature makes vkCreateDevice fail, so each one is copied from what
    // the device reports and everything else stays off. The two member flags tell later code which
    // of them it may use.
    VkPhysicalDeviceFeatures enabled{};
    enabled.sampleRateShading = supported.sampleRateShading;
    enabled.dualSrcBlend = supported.dualSrcBlend;
    enabled.depthClamp = supported.depthClamp;
    mHasDualSourceBlend = supported.dualSrcBlend == VK_TRUE;
    mHasDepthClamp = supported.depthClamp == VK_TRUE;

    const float priority = 1.0f;                                          // 16
    VkDeviceQueueCreateInfo qci{};
    qci.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
    qci.queueFamilyIndex = mQueueFamily;
    qci.queueCount = 1;
    qci.pQueuePriorities = &priority;
    VkDeviceCreateInfo dci{};
    dci.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    // Passing the structure for an extension that was not enabled would be invalid, so it is
    // chained only when the extension is in the list as well.
    dci.pNext = mDynamicDepthState ? &dynamicFeatures : nullptr;
    dci.queueCreateInfoCount = 1;
    dci.pQueueCreateInfos = &qci;
    dci.enabledExtensionCount = static_cast<std::uint32_t>(deviceExtensions.size());
    dci.ppEnabledExtensionNames = deviceExtensions.data();
    dci.pEnabledFeatures = &enabled;
    if (const VkResult result = vkCreateDevice(mPhysicalDevice, &dci, nullptr, &mDevice); result != VK_SUCCESS) {
        mDevice = VK_NULL_HANDLE;
        return Fail("Vulkan: vkCreateDevice failed (" + std::to_string(static_cast<int>(result)) + ")");
    }
    // Replaces the general entry points with ones taken straight from this device, which skips the
    // loader's dispatch. From here on the process-wide volk functions belong to this one device.
    volkLoadDevice(mDevice);
    vkGetDeviceQueue(mDevice, mQueueFamily, 0, &mQueue);

    // From here on a failed create is reported through VkCheckFailed and also fails the start-up, so
    // nothing goes on with a missing handle.
    auto created = [this](VkResult result, const char* call, int site) {
        if (result == VK_SUCCESS) {
            return true;
        }
        // A fatal result on the recorded render thread throws from here. The lines below are
        // reached for lesser errors, or on a thread that is not the recorded one.
        VkCheckFailed(result, call, site);
        // VkFatalMessage is empty for errors outside its list. Those get a text made of the call
        // and the number instead, so mInitFailure is never left blank.
        Fail(VkFatalMessage(result, call).empty() ? std::string(call) + " failed (" +
                                                        std::to_string(static_cast<int>(result)) + ")"
                                                  : VkFatalMessage(result, call));
        return false;
    };

    // Each texture set holds six combined image samplers at bindings 0 to 5, visible to the
    // fragment stage alone. CreateDescriptorPool sizes its pools for six per set, so the two
    // numbers must change together.
    VkDescriptorSetLayoutBinding bindings[6]{};                            // 17
    for (std::uint32_t i = 0; i < 6; ++i) {
        bindings[i].binding = i;
        bindings[i].descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
        bindings[i].descriptorCount = 1;
        bindings[i].stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
    }
    VkDescriptorSetLayoutCreateInfo dslci{};
    dslci.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    dslci.bindingCount = 6;
    dslci.pBindings = bindings;
    if (!created(vkCreateDescriptorSetLayout(mDevice, &dslci, nullptr, &mTextureSetLayout),
                 "vkCreateDescriptorSetLayout(mDevice, &dslci, nullptr, &mTextureSetLayout)", 1)) {
        return false;
    }
    // The fragment stage gets 20 bytes of push constants, well inside the 128 bytes that every
    // Vulkan device has to offer. Code that pushes them must name the same stage and stay within
    // this range.
    VkPushConstantRange push{VK_SHADER_STAGE_FRAGMENT_BIT, 0, 20};
    VkPipelineLayoutCreateInfo plci{};
    plci.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    plci.setLayoutCount = 1;
    plci.pSetLayouts = &mTextureSetLayout;
    plci.pushConstantRangeCount = 1;
    plci.pPushConstantRanges = &push;
    if (!created(vkCreatePipelineLayout(mDevice, &plci, nullptr, &mPipelineLayout),
                 "vkCreatePipelineLayout(mDevice, &plci, nullptr, &mPipelineLayout)", 2)) {
        return false;
    }

    mPipelineCachePath = Kit::Context::GetPathRelativeToAppDirectory("vulkan_pipeline_cache.bin"); // 18
    mPipelineListPath = Kit::Context::GetPathRelativeToAppDirectory("vulkan_pipelines.txt");
    LoadPipelineCache();
    // LoadPipelineCache returns no result, so the member is what shows whether there is a cache
    // object to build pipelines with.
    if (mPipelineCache == VK_NULL_HANDLE) {
        return Fail("Vulkan: vkCreatePipelineCache failed");
    }

    // The fences start out unsignalled, because no flag is set. Waiting on one before a submission
    // has used it would therefore block. The same create info is used again for the fences of the
    // frame slots.
    VkFenceCreateInfo fci{};                                               // 19
    fci.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    if (!created(vkCreateFence(mDevice, &fci, nullptr, &mReadbackFence),
                 "vkCreateFence(mDevice, &fci, nullptr, &mReadbackFence)", 4)) {
        return false;
    }
    mVertexCapacity = kVertexCapacity;                                     // 20
    for (FrameSlot& slot : mFrameSlots) {                                  // 21
        VkCommandPoolCreateInfo cpci{};
        cpci.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
        // The pool lacks the flag for resetting single command buffers, so its buffers can only be
        // recorded again after the whole pool has been reset. That suits slots whose buffers are
        // all reused together.
        cpci.flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT;
        cpci.queueFamilyIndex = mQueueFamily;
        if (!created(vkCreateCommandPool(mDevice, &cpci, nullptr, &slot.commandPool),
                     "vkCreateCommandPool(mDevice, &cpci, nullptr, &slot.commandPool)", 5)) {
            return false;
        }
        VkDescriptorPool pool = CreateDescriptorPool();
        if (pool == VK_NULL_HANDLE) {
            return Fail("Vulkan: vkCreateDescriptorPool failed");
        }
        // Each slot starts with one pool. AllocateTextureSet adds more to this list when a frame
        // needs them, and Shutdown destroys whatever the list holds.
        slot.descriptorPools.push_back(pool);
        VkSemaphoreCreateInfo sci{};
        sci.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
        if (!created(vkCreateFence(mDevice, &fci, nullptr, &slot.fence), "vkCreateFence(mDevice, &fci, nullptr, &slot.fence)", 6) ||
            !created(vkCreateFence(mDevice, &fci, nullptr, &slot.earlyFence),
                     "vkCreateFence(mDevice, &fci, nullptr, &slot.earlyFence)", 7) ||
            !created(vkCreateSemaphore(mDevice, &sci, nullptr, &slot.imageAvailable),
                     "vkCreateSemaphore(mDevice, &sci, nullptr, &slot.imageAvailable)", 8) ||
            !created(vkCreateSemaphore(mDevice, &sci, nullptr, &slot.renderFinished),
                     "vkCreateSemaphore(mDevice, &sci, nullptr, &slot.renderFinished)", 9)) {
            return false;
        }
        const VkMemoryPropertyFlags hostFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
        CreateBuffer(mVertexCapacity, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, hostFlags, slot.vertexBuffer, slot.vertexMemory,
                     &slot.vertexMapped);
        CreateBuffer(kStagingCapacity, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, hostFlags, slot.stagingBuffer,
                     slot.stagingMemory, &slot.stagingMapped);
        // CreateBuffer returns nothing. It clears the mapped pointer first and sets it only after
        // create, allocate and map have worked, so this single test covers all three steps.
        if (slot.vertexMapped == nullptr || slot.stagingMapped == nullptr) {
            return Fail("Vulkan: the frame buffers could not be created");
        }
        slot.vertexCapacity = mVertexCapacity;
        slot.stagingCapacity = kStagingCapacity;
    }

    // A texture of one white texel, for use where no real texture is bound. The transfer usage is
    // needed because its colour is written by the clear command below.
    CreateImage(1, 1, VK_SAMPLE_COUNT_1_BIT, VK_FORMAT_R8G8B8A8_UNORM,    // 22
                VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT, mDummyImage, mDummyMemory);
    if (mDummyImage == VK_NULL_HANDLE) {
        return Fail("Vulkan: the dummy texture could not be created");
    }
    mDummyView = CreateImageView(mDummyImage, VK_FORMAT_R8G8B8A8_UNORM, VK_IMAGE_ASPECT_COLOR_BIT);
    // Filter and wrap modes make no difference to a single texel, so the plain nearest and
    // repeating sampler from the shared table will do. Shutdown frees it with that table, not by
    // this member.
    mDummySampler = GetSampler(false, 0, 0);
    if (mDummyView == VK_NULL_HANDLE || mDummySampler == VK_NULL_HANDLE) {
        return Fail("Vulkan: the dummy texture could not be created");
    }
    {
        VkCommandBuffer cmd = BeginOneTimeCommands();
        if (cmd == VK_NULL_HANDLE) {
            return Fail("Vulkan: no command buffer for the start-up commands");
        }
        // A new image has an undefined layout, and vkCmdClearColorImage accepts only the general
        // or the transfer destination layout, so the transition must be recorded first.
        TransitionToGeneral(cmd, mDummyImage, VK_IMAGE_ASPECT_COLOR_BIT);
        const VkClearColorValue white{{1.0f, 1.0f, 1.0f, 1.0f}};
        const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        vkCmdClearColorImage(cmd, mDummyImage, VK_IMAGE_LAYOUT_GENERAL, &white, 1, &range);
        FullMemoryBarrier(cmd);
        // This waits until the queue is idle, so the white texel is in place before anything can
        // sample it.
        EndOneTimeCommands(cmd);
    }

    VkSamplerCreateInfo gui{};                                             // 23
    gui.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    gui.magFilter = VK_FILTER_LINEAR;
    gui.minFilter = VK_FILTER_LINEAR;
    gui.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
    gui.addressModeU = gui.addressModeV = gui.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    if (!created(vkCreateSampler(mDevice, &gui, nullptr, &mImGuiSampler),
                 "vkCreateSampler(mDevice, &gui, nullptr, &mImGuiSampler)", 10)) {
        return false;
    }
    // Only magnification changes for the second sampler. Minification stays linear, so images
    // drawn smaller than their size are still smoothed.
    gui.magFilter = VK_FILTER_NEAREST;
    if (!created(vkCreateSampler(mDevice, &gui, nullptr, &mImGuiSamplerNearest),
                 "vkCreateSampler(mDevice, &gui, nullptr, &mImGuiSamplerNearest)", 11)) {
        return false;
    }

    // Vertical sync is on when there is no variable store or the variable is not set. It must be
    // read before CreateSwapchain, which picks the present mode from it.
    mVsync = mConsoleVariables == nullptr || mConsoleVariables->GetInteger("gVsyncEnabled", 1) != 0; // 24

    int width = 0;                                                         // 25
    int height = 0;
    // The size is taken in pixels, since window units can be smaller on high-density displays. A
    // minimised window can report 0, which is raised to 1 because a swapchain extent must not be
    // empty.
    SDL_GetWindowSizeInPixels(window, &width, &height);
    CreateSwapchain(static_cast<std::uint32_t>(std::max(width, 1)), static_cast<std::uint32_t>(std::max(height, 1)));

    if (EnvSet("PORT_VK_SELFTEST")) {                                      // 26
        SelfTest();
    }

    // ImGui_ImplVulkan_Init needs an existing GUI context, so its absence is reported as an
    // ordinary start-up failure.
    if (ImGui::GetCurrentContext() == nullptr) {                           // 27
        return Fail("Vulkan: ImGui_ImplVulkan_Init failed");
    }
    // The GUI renderer does not link to Vulkan directly and has to be given its functions before
    // its init call.
    ImGui_ImplVulkan_LoadFunctions(VK_API_VERSION_1_1, LoadImGuiFunction, mInstance);
    ImGui_ImplVulkan_InitInfo info{};
    info.ApiVersion = VK_API_VERSION_1_1;
    info.Instance = mInstance;
    info.PhysicalDevice = mPhysicalDevice;
    info.Device = mDevice;
    info.QueueFamily = mQueueFamily;
    info.Queue = mQueue;
    info.DescriptorPoolSize = 512;
    // The pass takes its colour format from the swapchain, so this has to follow CreateSwapchain.
    // The GUI's pipeline is built for one sample with a depth attachment and may only be drawn
    // inside a compatible pass.
    info.RenderPass = GetRenderPass(1, true);
    info.MinImageCount = 2;
    // The GUI renderer insists on at least two images and on a count no lower than MinImageCount,
    // so a swapchain with a single image is reported as two.
    info.ImageCount = static_cast<std::uint32_t>(std::max<std::size_t>(mSwapchainImages.size(), 2));
    info.MSAASamples = VK_SAMPLE_COUNT_1_BIT;
    info.Subpass = 0;
    if (info.RenderPass == VK_NULL_HANDLE || !ImGui_ImplVulkan_Init(&info)) {
        return Fail("Vulkan: ImGui_ImplVulkan_Init failed");
    }
    // Shutdown uses this flag to decide whether the GUI renderer has to be closed, so it is set
    // only after init has succeeded.
    mImGuiInitialized = true;
    return true;
}

// Unlike VulkanInit this has no result to check. When it throws, the partly made objects stay with
// this object until Shutdown or the destructor runs.
void VulkanBackendCore::RendererInit(SDL_Window* window) {
    if (!VulkanInit(window)) {
        throw VulkanFatalError(mInitFailure);
    }
}

// Compiles two tiny shaders and makes modules from them to show that the compiler and the driver
// work together. The outcome is only printed and does not stop the start-up.
void VulkanBackendCore::SelfTest() {
    static const std::string vertex =
        "#version 450\nlayout(location = 0) in vec4 aPos;\nvoid main() { gl_Position = aPos; }\n";
    // Both outputs share location 0 and differ in their index, which is the form used for
    // dual-source blending, so that syntax is tried out as well.
    static const std::string fragment =
        "#version 450\nlayout(location = 0, index = 0) out vec4 o0;\nlayout(location = 0, index = 1) out vec4 o1;\n"
        "void main() { o0 = vec4(1.0); o1 = vec4(0.5); }\n";
    const std::vector<std::uint32_t> vs = CompileGlslToSpirv(mShaderCache, vertex, true);
    const std::vector<std::uint32_t> fs = CompileGlslToSpirv(mShaderCache, fragment, false);
    VkShaderModule modules[2] = {VK_NULL_HANDLE, VK_NULL_HANDLE};
    bool ok = !vs.empty() && !fs.empty();
    if (ok) {
        const std::vector<std::uint32_t>* words[2] = {&vs, &fs};
        for (int i = 0; i < 2; ++i) {
            VkShaderModuleCreateInfo smci{};
            smci.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
            smci.codeSize = words[i]->size() * sizeof(std::uint32_t);
            smci.pCode = words[i]->data();
            // The test of ok stands last so that the second module is still tried when the first
            // one failed, while a failure stays recorded.
            ok = vkCreateShaderModule(mDevice, &smci, nullptr, &modules[i]) == VK_SUCCESS && ok;
        }
    }
    std::fprintf(stderr, "[vulkan] selftest on %s: SPIR-V %zu + %zu words, shader modules %s\n",
                 mDeviceProperties.deviceName, vs.size(), fs.size(), ok ? "ok" : "FAILED");
    for (VkShaderModule module : modules) {
        if (module != VK_NULL_HANDLE) {
            vkDestroyShaderModule(mDevice, module, nullptr);
        }
    }
}

// Destroys objects before the ones they were made from and then clears the handles. Destroying a
// null handle is allowed in Vulkan, so members that start-up never reached need no test, as long
// as the device itself exists.
void VulkanBackendCore::Shutdown() {
    // Workers build programs with this device, so they must have stopped before any handle goes
    // away. That also leaves mPrograms untouched by others while it is emptied below.
    StopPrebuildWorkers();
    mWorkers.clear();
    if (mDevice != VK_NULL_HANDLE) {
        // This has to come while the pipeline cache object still exists, as it is destroyed
        // further down.
        SavePipelineCache(true);
        // Objects that are still used by submitted work must not be destroyed, and this one wait
        // covers all the direct destroy calls below.
        vkDeviceWaitIdle(mDevice);
        // These are prebuilt programs that no draw has claimed. Claimed ones were moved out by
        // CreateAndLoadNewShader and belong to the program table.
        for (auto& [pair, built] : mPrograms) {
            DestroyProgramNow(built);
        }
        mPrograms.clear();
        // Without the GUI context the renderer's data went with it.
        if (mImGuiInitialized && ImGui::GetCurrentContext() != nullptr) {
            // The GUI renderer frees its own objects through the device and queue, so it has to be
            // closed before either of them goes.
            ImGui_ImplVulkan_Shutdown();
        }
        mImGuiInitialized = false;
        DestroySwapchainTargets();
        if (mSwapchain != VK_NULL_HANDLE) {
            vkDestroySwapchainKHR(mDevice, mSwapchain, nullptr);
        }
        for (FrameSlot& slot : mFrameSlots) {
            // Retired objects normally wait here until their slot's frame is done. The device is
            // idle by now, so every slot's lists can be emptied at once, whichever slot is
            // current.
            for (auto& [image, memory] : slot.retiredImages) {
                vkDestroyImage(mDevice, image, nullptr);
                vkFreeMemory(mDevice, memory, nullptr);
            }
            for (VkImageView view : slot.retiredViews) vkDestroyImageView(mDevice, view, nullptr);
            for (VkBuffer buffer : slot.retiredBuffers) vkDestroyBuffer(mDevice, buffer, nullptr);
            for (VkDeviceMemory memory : slot.retiredMemory) vkFreeMemory(mDevice, memory, nullptr);
            for (VkPipeline pipeline : slot.retiredPipelines) vkDestroyPipeline(mDevice, pipeline, nullptr);
            for (VkShaderModule module : slot.retiredShaderModules) vkDestroyShaderModule(mDevice, module, nullptr);
            vkDestroyBuffer(mDevice, slot.vertexBuffer, nullptr);
            vkFreeMemory(mDevice, slot.vertexMemory, nullptr);
            vkDestroyBuffer(mDevice, slot.stagingBuffer, nullptr);
            vkFreeMemory(mDevice, slot.stagingMemory, nullptr);
            vkDestroySemaphore(mDevice, slot.imageAvailable, nullptr);
            vkDestroySemaphore(mDevice, slot.renderFinished, nullptr);
            vkDestroyFence(mDevice, slot.fence, nullptr);
            vkDestroyFence(mDevice, slot.earlyFence, nullptr);
            for (VkDescriptorPool pool : slot.descriptorPools) vkDestroyDescriptorPool(mDevice, pool, nullptr);
            // Destroying the pool also frees the command buffers made from it, so they need no
            // calls of their own. The same holds for the descriptor sets in the pools above.
            vkDestroyCommandPool(mDevice, slot.commandPool, nullptr);
            // A fresh slot drops all old handles and counts, so nothing here is freed again by a
            // second call.
            slot = FrameSlot{};
        }
        vkDestroySampler(mDevice, mImGuiSampler, nullptr);
        vkDestroySampler(mDevice, mImGuiSamplerNearest, nullptr);
        vkDestroyImageView(mDevice, mDummyView, nullptr);
        vkDestroyImage(mDevice, mDummyImage, nullptr);
        vkFreeMemory(mDevice, mDummyMemory, nullptr);
        for (auto& [key, sampler] : mSamplers) vkDestroySampler(mDevice, sampler, nullptr);
        for (auto& [key, pass] : mRenderPasses) vkDestroyRenderPass(mDevice, pass, nullptr);
        mSamplers.clear();
        mRenderPasses.clear();
        vkDestroyFence(mDevice, mReadbackFence, nullptr);
        vkDestroyPipelineCache(mDevice, mPipelineCache, nullptr);
        vkDestroyPipelineLayout(mDevice, mPipelineLayout, nullptr);
        vkDestroyDescriptorSetLayout(mDevice, mTextureSetLayout, nullptr);
        vkDestroyDevice(mDevice, nullptr);
    }
    // Runs even when there is no device, because start-up can fail after the instance or the
    // surface was made. The surface belongs to the instance and must go first.
    if (mInstance != VK_NULL_HANDLE) {
        if (mSurface != VK_NULL_HANDLE) {
            vkDestroySurfaceKHR(mInstance, mSurface, nullptr);
        }
        vkDestroyInstance(mInstance, nullptr);
    }
    // With the device and instance null, a repeated call skips both blocks above, which is what
    // happens when the base destructor follows DestroyEverything.
    mSwapchain = VK_NULL_HANDLE;
    mSwapchainImages.clear();
    mDummyImage = VK_NULL_HANDLE;
    mDummyMemory = VK_NULL_HANDLE;
    mDummyView = VK_NULL_HANDLE;
    mImGuiSampler = mImGuiSamplerNearest = VK_NULL_HANDLE;
    mReadbackFence = VK_NULL_HANDLE;
    mPipelineCache = VK_NULL_HANDLE;
    mPipelineLayout = VK_NULL_HANDLE;
    mTextureSetLayout = VK_NULL_HANDLE;
    mDevice = VK_NULL_HANDLE;
    mSurface = VK_NULL_HANDLE;
    mInstance = VK_NULL_HANDLE;
}

// Returns the first type that the mask allows and that has all the wanted properties; extra
// properties do not matter. With mask 0b1010 only types 1 and 3 are looked at.
std::uint32_t VulkanBackendCore::FindMemoryType(std::uint32_t typeMask, VkMemoryPropertyFlags wanted) {
    VkPhysicalDeviceMemoryProperties props;
    vkGetPhysicalDeviceMemoryProperties(mPhysicalDevice, &props);
    for (std::uint32_t i = 0; i < props.memoryTypeCount; ++i) {
        if ((typeMask & (1u << i)) != 0 && (props.memoryTypes[i].propertyFlags & wanted) == wanted) {
            return i;
        }
    }
    KIT_LOG_ERROR("Vulkan: no suitable memory type (bits {:x}, props {:x})", typeMask, wanted);
    return 0;
}

// Creates a buffer with its own memory and, when mapped is given, maps it for as long as the
// memory lives. On failure the outputs not yet reached are null, but a buffer whose memory could
// not be had is still handed to the caller to destroy.
void VulkanBackendCore::CreateBuffer(VkDeviceSize size, VkBufferUsageFlags usage, VkMemoryPropertyFlags props,
                                     VkBuffer& buffer, VkDeviceMemory& memory, void** mapped) {
    VkBufferCreateInfo bi{};
    bi.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    bi.size = size;
    bi.usage = usage;
    bi.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    buffer = VK_NULL_HANDLE;
    memory = VK_NULL_HANDLE;
    if (mapped != nullptr) {
        *mapped = nullptr;
    }
    if (const VkResult r = vkCreateBuffer(mDevice, &bi, nullptr, &buffer); r != VK_SUCCESS) {
        buffer = VK_NULL_HANDLE;
        VkCheckFailed(r, "vkCreateBuffer(mDevice, &bi, nullptr, &buffer)", 20);
        return;
    }
    VkMemoryRequirements req;
    vkGetBufferMemoryRequirements(mDevice, buffer, &req);
    VkMemoryAllocateInfo ai{};
    ai.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    // The driver may ask for more than the buffer's size because of alignment, so its own figure
    // is used.
    ai.allocationSize = req.size;
    ai.memoryTypeIndex = FindMemoryType(req.memoryTypeBits, props);
    if (const VkResult r = vkAllocateMemory(mDevice, &ai, nullptr, &memory); r != VK_SUCCESS) {
        memory = VK_NULL_HANDLE;
        VkCheckFailed(r, "vkAllocateMemory(mDevice, &ai, nullptr, &memory)", 21);
        return;
    }
    VK_CHECKED(vkBindBufferMemory(mDevice, buffer, memory, 0), 22);
    // Passing null for mapped leaves the memory unmapped. A caller that does pass a pointer should
    // ask for host-visible memory in props, as mapping needs it.
    if (mapped != nullptr) {
        if (const VkResult r = vkMapMemory(mDevice, memory, 0, VK_WHOLE_SIZE, 0, mapped); r != VK_SUCCESS) {
            *mapped = nullptr;
            VkCheckFailed(r, "vkMapMemory(mDevice, memory, 0, VK_WHOLE_SIZE, 0, mapped)", 23);
        }
    }
}

// Makes a 2D image with one mip level and one layer in device-local memory. It starts in the
// undefined layout, so TransitionToGeneral or a similar barrier must come before the first use.
void VulkanBackendCore::CreateImage(std::uint32_t width, std::uint32_t height, VkSampleCountFlagBits samples,
                                    VkFormat format, VkImageUsageFlags usage, VkImage& image, VkDeviceMemory& memory) {
    VkImageCreateInfo ii{};
    ii.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    ii.imageType = VK_IMAGE_TYPE_2D;
    ii.format = format;
    ii.extent = {width, height, 1};
    ii.mipLevels = 1;
    ii.arrayLayers = 1;
    ii.samples = samples;
    ii.tiling = VK_IMAGE_TILING_OPTIMAL;
    ii.usage = usage;
    ii.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    ii.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    image = VK_NULL_HANDLE;
    memory = VK_NULL_HANDLE;
    if (const VkResult r = vkCreateImage(mDevice, &ii, nullptr, &image); r != VK_SUCCESS) {
        image = VK_NULL_HANDLE;
        VkCheckFailed(r, "vkCreateImage(mDevice, &ii, nullptr, &image)", 24);
        return;
    }
    VkMemoryRequirements req;
    vkGetImageMemoryRequirements(mDevice, image, &req);
    VkMemoryAllocateInfo ai{};
    ai.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    ai.allocationSize = req.size;
    ai.memoryTypeIndex = FindMemoryType(req.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (const VkResult r = vkAllocateMemory(mDevice, &ai, nullptr, &memory); r != VK_SUCCESS) {
        memory = VK_NULL_HANDLE;
        VkCheckFailed(r, "vkAllocateMemory(mDevice, &ai, nullptr, &memory)", 25);
        return;
    }
    // Only images that really got memory are counted.
    ++mStatImageAllocations;
    VK_CHECKED(vkBindImageMemory(mDevice, image, memory, 0), 26);
}

// The view covers the one mip level and one layer that CreateImage makes. It returns null on
// failure, so callers have to test it.
VkImageView VulkanBackendCore::CreateImageView(VkImage image, VkFormat format, VkImageAspectFlags aspect) {
    VkImageViewCreateInfo vi{};
    vi.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    vi.image = image;
    vi.viewType = VK_IMAGE_VIEW_TYPE_2D;
    vi.format = format;
    vi.subresourceRange = {aspect, 0, 1, 0, 1};
    VkImageView view = VK_NULL_HANDLE;
    if (const VkResult r = vkCreateImageView(mDevice, &vi, nullptr, &view); r != VK_SUCCESS) {
        VkCheckFailed(r, "vkCreateImageView(mDevice, &vi, nullptr, &view)", 27);
        return VK_NULL_HANDLE;
    }
    return view;
}

// The old layout is given as undefined, which lets the driver throw the contents away. Use it only
// on new images or ones about to be overwritten; an image whose pixels still matter would lose
// them.
void VulkanBackendCore::TransitionToGeneral(VkCommandBuffer cmd, VkImage image, VkImageAspectFlags aspect) {
    VkImageMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
    barrier.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    barrier.newLayout = VK_IMAGE_LAYOUT_GENERAL;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    barrier.subresourceRange = {aspect, 0, 1, 0, 1};
    // Nothing before the barrier is waited for, as the source is the top of the pipe with no
    // access. Everything after it waits for the layout change.
    vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0,
                         nullptr, 1, &barrier);
}

// Makes all earlier writes visible to all later commands, whatever the stage. It changes no image
// layout, which is enough between uses of images that stay in the general layout.
void VulkanBackendCore::FullMemoryBarrier(VkCommandBuffer cmd) {
    VkMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
    barrier.srcAccessMask = barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
    vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 1, &barrier, 0,
                         nullptr, 0, nullptr);
    ++mStatBarriers;
}

// Hands out the next command buffer of the current slot and allocates one only when those already
// made are used up. With three in the list and one in use, it returns entry 1 and sets the count
// to 2.
VkCommandBuffer VulkanBackendCore::AllocateCommandBuffer() {
    ++mStatCommandBuffers;
    const std::uint64_t request = gCommandBufferRequests.fetch_add(1) + 1;
    // The request numbers start at 1, so a value of 5 fails the fifth request. On the recorded
    // render thread this throws; elsewhere the error is logged and the allocation goes on as
    // usual.
    if (DebugOomRequest() != 0 && request == DebugOomRequest()) {
        VkCheckFailed(VK_ERROR_OUT_OF_HOST_MEMORY, "vkAllocateCommandBuffers (PORT_DEBUG_VK_OOM)", 30);
    }
    FrameSlot& slot = mFrameSlots[mCurrentSlot];
    // A buffer reused here was recorded in an earlier round, so the slot's pool must have been
    // reset before its used count went back to zero.
    if (slot.commandBuffersUsed < slot.commandBuffers.size()) {
        return slot.commandBuffers[slot.commandBuffersUsed++];
    }
    VkCommandBufferAllocateInfo ai{};
    ai.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    ai.commandPool = slot.commandPool;
    ai.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    ai.commandBufferCount = 1;
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    if (const VkResult r = vkAllocateCommandBuffers(mDevice, &ai, &cmd); r != VK_SUCCESS) {
        VkCheckFailed(r, "vkAllocateCommandBuffers(mDevice, &ai, &cmd)", 31);
        return VK_NULL_HANDLE;
    }
    slot.commandBuffers.push_back(cmd);
    // The new buffer was added at the end and counts as used, so the used count equals the list
    // size again and the next call allocates as well.
    ++slot.commandBuffersUsed;
    ++mStatCommandBuffersNew;
    return cmd;
}

// This buffer is kept out of the slot's reuse list, because EndOneTimeCommands frees it. The two
// must be called as a pair with mCurrentSlot unchanged in between, as both take the pool from it.
VkCommandBuffer VulkanBackendCore::BeginOneTimeCommands() {
    VkCommandBufferAllocateInfo ai{};
    ai.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    ai.commandPool = mFrameSlots[mCurrentSlot].commandPool;
    ai.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    ai.commandBufferCount = 1;
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    if (const VkResult r = vkAllocateCommandBuffers(mDevice, &ai, &cmd); r != VK_SUCCESS) {
        VkCheckFailed(r, "vkAllocateCommandBuffers(mDevice, &ai, &cmd)", 32);
        return VK_NULL_HANDLE;
    }
    VkCommandBufferBeginInfo bi{};
    bi.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    bi.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    VK_CHECKED(vkBeginCommandBuffer(cmd, &bi), 33);
    return cmd;
}

// Waits for the whole queue, so the commands have finished when this returns and the buffer can be
// freed. The wait also stalls any frame in flight, which makes this a poor fit for work done every
// frame.
void VulkanBackendCore::EndOneTimeCommands(VkCommandBuffer cmd) {
    VK_CHECKED(vkEndCommandBuffer(cmd), 34);
    VkSubmitInfo si{};
    si.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    si.commandBufferCount = 1;
    si.pCommandBuffers = &cmd;
    VK_CHECKED(vkQueueSubmit(mQueue, 1, &si, VK_NULL_HANDLE), 35);
    VK_CHECKED(vkQueueWaitIdle(mQueue), 36);
    vkFreeCommandBuffers(mDevice, mFrameSlots[mCurrentSlot].commandPool, 1, &cmd);
}

// Opens the upload command buffer on first need and does nothing while one is already open.
// mUploadCmd stays null when none could be had, so callers have to test it before recording.
void VulkanBackendCore::BeginUploadCommands() {
    if (mUploadCmd != VK_NULL_HANDLE) {
        return;
    }
    mUploadCmd = AllocateCommandBuffer();
    if (mUploadCmd == VK_NULL_HANDLE) {
        return;
    }
    VkCommandBufferBeginInfo bi{};
    bi.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    bi.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    VK_CHECKED(vkBeginCommandBuffer(mUploadCmd, &bi), 37);
}

// Returns the pass for a sample count and depth choice, making it on first use. The lock is held
// during creation too, so two threads that ask for the same pass get one object.
VkRenderPass VulkanBackendCore::GetRenderPass(std::uint32_t samples, bool withDepth) {
    std::lock_guard<std::mutex> lock(mRenderPassMutex);
    // The colour format is part of the key: a pass made for an earlier swapchain format does not fit
    // framebuffers of the new one.
    const std::uint32_t key = samples | (withDepth ? 0x100u : 0u) | (static_cast<std::uint32_t>(mSwapchainFormat) << 9);
    if (auto it = mRenderPasses.find(key); it != mRenderPasses.end()) {
        return it->second;
    }
    const auto sampleBits = static_cast<VkSampleCountFlagBits>(samples);
    std::vector<VkAttachmentDescription> attachments;
    VkAttachmentDescription colour{};
    colour.format = mSwapchainFormat;
    colour.samples = sampleBits;
    // Loading keeps what the attachment already holds, so a pass can be ended and begun again in
    // mid-frame without losing the picture. Clearing therefore has to be done separately.
    colour.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
    colour.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    colour.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    colour.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    colour.initialLayout = colour.finalLayout = VK_IMAGE_LAYOUT_GENERAL;
    attachments.push_back(colour);
    VkAttachmentReference colourRef{0, VK_IMAGE_LAYOUT_GENERAL};
    VkAttachmentReference resolveRef{1, VK_IMAGE_LAYOUT_GENERAL};
    // With several samples, attachment 1 is the single-sample image that the colour is resolved
    // into. Its old contents are not loaded, since the resolve writes over them.
    if (samples >= 2) {
        VkAttachmentDescription resolve = colour;
        resolve.samples = VK_SAMPLE_COUNT_1_BIT;
        resolve.loadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
        attachments.push_back(resolve);
    }
    VkAttachmentReference depthRef{0, VK_IMAGE_LAYOUT_GENERAL};
    if (withDepth) {
        // The copy keeps the colour's sample count, load and store choices and layout, so depth
        // also lasts from one pass to the next.
        VkAttachmentDescription depth = colour;
        depth.format = VK_FORMAT_D32_SFLOAT;
        // The index depends on whether a resolve attachment came before: 1 for a single sample, 2
        // with several. Framebuffers must list their views in this same order of colour, resolve,
        // depth.
        depthRef.attachment = static_cast<std::uint32_t>(attachments.size());
        attachments.push_back(depth);
    }
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &colourRef;
    subpass.pResolveAttachments = samples >= 2 ? &resolveRef : nullptr;
    subpass.pDepthStencilAttachment = withDepth ? &depthRef : nullptr;
    // One dependency covers work before the pass and the other work after it. As everything stays
    // in the general layout, they order memory access but change no layout.
    VkSubpassDependency deps[2]{};
    for (VkSubpassDependency& dep : deps) {
        dep.srcStageMask = dep.dstStageMask = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
        dep.srcAccessMask = dep.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
    }
    // The subpass side of a dependency may only name graphics stages; the outside keeps every stage.
    deps[0].srcSubpass = VK_SUBPASS_EXTERNAL;
    deps[0].dstSubpass = 0;
    deps[0].dstStageMask = VK_PIPELINE_STAGE_ALL_GRAPHICS_BIT;
    deps[1].srcSubpass = 0;
    deps[1].dstSubpass = VK_SUBPASS_EXTERNAL;
    deps[1].srcStageMask = VK_PIPELINE_STAGE_ALL_GRAPHICS_BIT;
    VkRenderPassCreateInfo rpci{};
    rpci.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    rpci.attachmentCount = static_cast<std::uint32_t>(attachments.size());
    rpci.pAttachments = attachments.data();
    rpci.subpassCount = 1;
    rpci.pSubpasses = &subpass;
    rpci.dependencyCount = 2;
    rpci.pDependencies = deps;
    VkRenderPass pass = VK_NULL_HANDLE;
    if (const VkResult r = vkCreateRenderPass(mDevice, &rpci, nullptr, &pass); r != VK_SUCCESS) {
        VkCheckFailed(r, "vkCreateRenderPass(mDevice, &rpci, nullptr, &pass)", 40);
        return VK_NULL_HANDLE;
    }
    mRenderPasses[key] = pass;
    return pass;
}

// Samplers are shared by key and live until Shutdown, so callers must not destroy them. The
// current texture filter is part of the choice, so a handle obtained before a filter change does
// not follow it.
VkSampler VulkanBackendCore::GetSampler(bool linear, std::uint32_t wrapS, std::uint32_t wrapT) {
    // Linear takes bit 0, wrapS starts at bit 1, wrapT at bit 9 and the filter at bit 17, so wrap
    // values must stay below 256. Linear with wrapS 2, wrapT 1 and filter 1 gives 5 + 512 + 131072
    // = 131589.
    const std::uint32_t key = ((linear ? 1u : 0u) + 2u * wrapS) | (wrapT << 9) |
                              (static_cast<std::uint32_t>(mTextureFilter) << 17);
    if (auto it = mSamplers.find(key); it != mSamplers.end()) {
        return it->second;
    }
    auto addressMode = [this](std::uint32_t wrap) {
        switch (wrap) {
        case 0:
            return VK_SAMPLER_ADDRESS_MODE_REPEAT;
        case 1:
            return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
        case 3:
            return mHasMirrorClamp ? VK_SAMPLER_ADDRESS_MODE_MIRROR_CLAMP_TO_EDGE
                                   : VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
        // Mode 2 and any value not listed end up here and clamp to the edge.
        default:
            return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
        }
    };
    VkSamplerCreateInfo si{};
    si.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    // Hardware smoothing needs both the linear request and texture filter 1. With another filter
    // setting even a linear request gets nearest sampling.
    si.magFilter = si.minFilter = (mTextureFilter == 1 && linear) ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
    si.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
    si.addressModeU = addressMode(wrapS);
    si.addressModeV = addressMode(wrapT);
    // The images are two-dimensional, so the third axis is never used and its mode has no effect.
    si.addressModeW = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    VkSampler sampler = VK_NULL_HANDLE;
    if (const VkResult r = vkCreateSampler(mDevice, &si, nullptr, &sampler); r != VK_SUCCESS) {
        VkCheckFailed(r, "vkCreateSampler(mDevice, &si, nullptr, &sampler)", 41);
        return VK_NULL_HANDLE;
    }
    mSamplers[key] = sampler;
    return sampler;
}

VkDescriptorPool VulkanBackendCore::CreateDescriptorPool() {
    // Each pool has room for 4096 sets of six samplers, 24576 in all, so sets and samplers run out
    // at the same time.
    VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 4096 * 6};
    VkDescriptorPoolCreateInfo dpci{};
    dpci.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    dpci.maxSets = 4096;
    dpci.poolSizeCount = 1;
    dpci.pPoolSizes = &size;
    VkDescriptorPool pool = VK_NULL_HANDLE;
    if (const VkResult r = vkCreateDescriptorPool(mDevice, &dpci, nullptr, &pool); r != VK_SUCCESS) {
        VkCheckFailed(r, "vkCreateDescriptorPool(mDevice, &dpci, nullptr, &pool)", 42);
        return VK_NULL_HANDLE;
    }
    return pool;
}

// Takes a set from the current slot's pools, moving on to the next pool when one is full. A null
// result means that a pool could not be made or that an unexpected error came back.
VkDescriptorSet VulkanBackendCore::AllocateTextureSet() {
    FrameSlot& slot = mFrameSlots[mCurrentSlot];
    for (;;) {
        // Adds a pool only when the index has run past the list, so pools made in an earlier round
        // are used again before new ones are created.
        while (slot.descriptorPoolIndex >= slot.descriptorPools.size()) {
            VkDescriptorPool pool = CreateDescriptorPool();
            if (pool == VK_NULL_HANDLE) {
                return VK_NULL_HANDLE;
            }
            slot.descriptorPools.push_back(pool);
        }
        VkDescriptorSetAllocateInfo ai{};
        ai.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
        ai.descriptorPool = slot.descriptorPools[slot.descriptorPoolIndex];
        ai.descriptorSetCount = 1;
        ai.pSetLayouts = &mTextureSetLayout;
        VkDescriptorSet set = VK_NULL_HANDLE;
        const VkResult r = vkAllocateDescriptorSets(mDevice, &ai, &set);
        if (r == VK_SUCCESS) {
            return set;
        }
        // Only these two results mean that the pool is full and that another one can help.
        // Retrying after anything else could loop without end, so the call gives up.
        if (r != VK_ERROR_OUT_OF_POOL_MEMORY && r != VK_ERROR_FRAGMENTED_POOL) {
            KIT_LOG_ERROR("Vulkan: vkAllocateDescriptorSets failed ({})", static_cast<int>(r));
            return VK_NULL_HANDLE;
        }
        ++slot.descriptorPoolIndex;
    }
}

// Replaces the slot's staging buffer with a larger one. The contents are not carried over, so the
// caller must not count on earlier bytes being in the new mapping.
void VulkanBackendCore::GrowStaging(FrameSlot& slot, std::uint64_t needed) {
    if (slot.stagingBuffer != VK_NULL_HANDLE) {
        // Upload commands already recorded may still read from the old buffer, so it is retired
        // together with its memory instead of being freed here.
        slot.retiredBuffers.push_back(slot.stagingBuffer);
        slot.retiredMemory.push_back(slot.stagingMemory);
    }
    // A quarter is added so that slowly rising needs do not cause a new buffer each time: 64 MB
    // needed gives 80 MB.
    const std::uint64_t capacity = needed + needed / 4;
    CreateBuffer(capacity, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                 VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, slot.stagingBuffer,
                 slot.stagingMemory, &slot.stagingMapped);
    // A capacity of 0 after a failure keeps later size checks from treating the missing buffer as
    // usable.
    slot.stagingCapacity = slot.stagingMapped != nullptr ? capacity : 0;
    KIT_LOG_INFO("Vulkan: grew staging buffer to {} MB", capacity >> 20);
}

std::uint32_t VulkanBackendCore::ClampSampleCount(std::uint32_t requested) const {
    return ClampSampleCountTo(mDeviceProperties.limits.framebufferColorSampleCounts, requested);
}

// Anything other than VK_SUCCESS throws, including codes that Vulkan does not count as errors,
// such as VK_INCOMPLETE. Unlike VkCheckFailed it does so on any thread, and with its own exception
// type, so callers can tell swapchain trouble from other fatal errors.
void VulkanBackendCore::CheckSwapchainResult(VkResult result, const char* name) {
    if (result == VK_SUCCESS) {
        return;
    }
    const std::string message =
        std::string(name) + " failed (Vulkan error " + std::to_string(static_cast<int>(result)) + ").";
    KIT_LOG_ERROR("{}", message);
    throw VulkanSwapchainError(message);
}

// Framebuffers refer to the views, so they go first. The images belong to the swapchain and are
// not touched. The device must be idle, which both callers see to beforehand.
void VulkanBackendCore::DestroySwapchainTargets() {
    for (VkFramebuffer framebuffer : mSwapchainFramebuffers) {
        vkDestroyFramebuffer(mDevice, framebuffer, nullptr);
    }
    for (VkImageView view : mSwapchainImageViews) {
        vkDestroyImageView(mDevice, view, nullptr);
    }
    mSwapchainFramebuffers.clear();
    mSwapchainImageViews.clear();
}

// Builds the swapchain or replaces the present one, for start-up and for later changes of size or
// settings. Every failure throws. The old targets are gone by the first throw after the wait, so
// after an exception no frame can be drawn until a later call succeeds.
void VulkanBackendCore::CreateSwapchain(std::uint32_t width, std::uint32_t height) {
    CheckSwapchainResult(vkDeviceWaitIdle(mDevice), "vkDeviceWaitIdle");
    DestroySwapchainTargets();
    VkSurfaceCapabilitiesKHR caps{};
    CheckSwapchainResult(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(mPhysicalDevice, mSurface, &caps),
                         "vkGetPhysicalDeviceSurfaceCapabilitiesKHR");
    std::uint32_t formatCount = 0;
    CheckSwapchainResult(vkGetPhysicalDeviceSurfaceFormatsKHR(mPhysicalDevice, mSurface, &formatCount, nullptr),
                         "vkGetPhysicalDeviceSurfaceFormatsKHR");
    std::vector<VkSurfaceFormatKHR> formats(formatCount);
    if (formatCount != 0) {
        CheckSwapchainResult(vkGetPhysicalDeviceSurfaceFormatsKHR(mPhysicalDevice, mSurface, &formatCount, formats.data()),
                             "vkGetPhysicalDeviceSurfaceFormatsKHR");
        // The list can come back shorter than announced, and leftover empty entries would look
        // like real formats to the chooser.
        formats.resize(formatCount);
    }
    if (formats.empty()) {
        throw VulkanSwapchainError("The Vulkan driver reported no surface formats.");
    }
    const VkSurfaceFormatKHR format = ChooseSwapchainFormat(formats);
    if (mSwapchain != VK_NULL_HANDLE && format.format != mSwapchainFormat) {
        KIT_LOG_WARN("Vulkan: swapchain format changed ({} -> {})", static_cast<int>(mSwapchainFormat),
                     static_cast<int>(format.format));
    }
    // This must be set before any pass or framebuffer is made, because GetRenderPass reads it for
    // both its key and its attachments.
    mSwapchainFormat = format.format;
    mSwapchainExtent = ChooseSwapchainExtent(caps, width, height);
    const std::uint32_t imageCount = ChooseSwapchainImageCount(caps);
    std::vector<VkPresentModeKHR> modes;
    // The driver's list is only fetched with vertical sync off. With it on, the chooser gets an
    // empty list, so its answer in that case must not depend on one.
    if (!mVsync) {
        std::uint32_t modeCount = 0;
        CheckSwapchainResult(vkGetPhysicalDeviceSurfacePresentModesKHR(mPhysicalDevice, mSurface, &modeCount, nullptr),
                             "vkGetPhysicalDeviceSurfacePresentModesKHR");
        modes.resize(modeCount);
        if (modeCount != 0) {
            CheckSwapchainResult(
                vkGetPhysicalDeviceSurfacePresentModesKHR(mPhysicalDevice, mSurface, &modeCount, modes.data()),
                "vkGetPhysicalDeviceSurfacePresentModesKHR");
            modes.resize(modeCount);
        }
    }
    const VkPresentModeKHR presentMode = ChoosePresentMode(mVsync, modes);
    // Frames are drawn into these images and also copied from and to them, so all three usages are
    // required. Sampling is added below only where the surface offers it.
    const VkImageUsageFlags required =
        VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    if ((caps.supportedUsageFlags & required) != required) {
        throw VulkanSwapchainError("The Vulkan surface does not support the required render/copy image usage.");
    }
    const VkImageUsageFlags usage = caps.supportedUsageFlags & (required | VK_IMAGE_USAGE_SAMPLED_BIT);
    if (caps.supportedCompositeAlpha == 0) {
        throw VulkanSwapchainError("The Vulkan surface reported no supported composite alpha mode.");
    }
    // Keeps just the lowest set bit, since a value and its two's complement negation share only
    // that one. Supported modes 0b0110 give 0b0010.
    const auto alpha = static_cast<VkCompositeAlphaFlagBitsKHR>(caps.supportedCompositeAlpha &
                                                                (~caps.supportedCompositeAlpha + 1));
    VkSwapchainCreateInfoKHR sci{};
    sci.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
    sci.surface = mSurface;
    sci.minImageCount = imageCount;
    sci.imageFormat = format.format;
    sci.imageColorSpace = format.colorSpace;
    sci.imageExtent = mSwapchainExtent;
    sci.imageArrayLayers = 1;
    sci.imageUsage = usage;
    sci.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    sci.preTransform = caps.currentTransform;
    sci.compositeAlpha = alpha;
    sci.presentMode = presentMode;
    sci.clipped = VK_TRUE;
    // Naming the old swapchain lets the driver pass on its resources and avoids a clash over the
    // surface. It is retired by the call but still has to be destroyed, which happens below once
    // the new one exists.
    sci.oldSwapchain = mSwapchain;
    if (EnvSet("PORT_VK_STATS")) {
        std::fprintf(stderr, "[vkstats] swapchain %ux%u, present mode %d (vsync %s)\n", mSwapchainExtent.width,
                     mSwapchainExtent.height, static_cast<int>(presentMode), mVsync ? "on" : "off");
    }
    VkResult result = VK_SUCCESS;
    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    const char* failAt = std::getenv("PORT_VK_FAIL_SWAPCHAIN_AT");
    // Creations are counted only while the variable is set, because the count stands behind the
    // null test. It is read on each call, so a value of 2 fails the second creation after it was
    // set.
    if (failAt != nullptr && gSwapchainCreations.fetch_add(1) + 1 == std::strtoull(failAt, nullptr, 10)) {
        result = VK_ERROR_OUT_OF_HOST_MEMORY;
    } else {
        result = vkCreateSwapchainKHR(mDevice, &sci, nullptr, &swapchain);
    }
    // If this throws, mSwapchain still holds the old handle, so Shutdown can destroy it.
    CheckSwapchainResult(result, "vkCreateSwapchainKHR");
    if (mSwapchain != VK_NULL_HANDLE) {
        vkDestroySwapchainKHR(mDevice, mSwapchain, nullptr);
    }
    mSwapchain = swapchain;
    std::uint32_t count = 0;
    CheckSwapchainResult(vkGetSwapchainImagesKHR(mDevice, mSwapchain, &count, nullptr), "vkGetSwapchainImagesKHR");
    // The count given at creation is only a minimum, so the driver is asked how many images it
    // really made.
    mSwapchainImages.assign(count, VK_NULL_HANDLE);
    if (count != 0) {
        CheckSwapchainResult(vkGetSwapchainImagesKHR(mDevice, mSwapchain, &count, mSwapchainImages.data()),
                             "vkGetSwapchainImagesKHR");
        mSwapchainImages.resize(count);
    }
    if (mSwapchainImages.empty()) {
        throw VulkanSwapchainError("The Vulkan driver returned an empty swapchain.");
    }
    for (VkImage image : mSwapchainImages) {
        VkImageViewCreateInfo vi{};
        vi.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
        vi.image = image;
        vi.viewType = VK_IMAGE_VIEW_TYPE_2D;
        vi.format = mSwapchainFormat;
        vi.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        VkImageView view = VK_NULL_HANDLE;
        CheckSwapchainResult(vkCreateImageView(mDevice, &vi, nullptr, &view), "vkCreateImageView");
        // Each view is stored as soon as it exists, so if a later one fails,
        // DestroySwapchainTargets can still free those already made.
        mSwapchainImageViews.push_back(view);
    }
    // New swapchain images have undefined contents and layout, so each one starts out marked as
    // not yet initialised.
    mSwapchainImageInitialized.assign(mSwapchainImages.size(), false);
    // Reached only when every step above has worked; after an exception the flag keeps its earlier
    // value.
    mSwapchainDirty = false;
    CreateSwapchainTargets();
}

// Makes sure that the buffer holds at least size bytes. It grows but never shrinks, and growing
// discards the contents. On failure capacity stays too small, so callers must check the buffer
// before copying into it.
void VulkanBackendCore::EnsureReadbackBuffer(ReadbackBuffer& rb, std::uint64_t size) {
    if (rb.capacity >= size) {
        return;
    }
    if (rb.buffer != VK_NULL_HANDLE) {
        // A copy into the old buffer may still be running. It is destroyed directly instead of
        // being retired, so the whole device is waited for.
        vkDeviceWaitIdle(mDevice);
        DestroyReadbackBuffer(rb);
    }
    VkBufferCreateInfo bi{};
    bi.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    bi.size = size;
    bi.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    bi.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    if (const VkResult r = vkCreateBuffer(mDevice, &bi, nullptr, &rb.buffer); r != VK_SUCCESS) {
        rb.buffer = VK_NULL_HANDLE;
        VkCheckFailed(r, "vkCreateBuffer(mDevice, &bi, nullptr, &rb.buffer)", 70);
        return;
    }
    VkMemoryRequirements req;
    vkGetBufferMemoryRequirements(mDevice, rb.buffer, &req);
    VkPhysicalDeviceMemoryProperties props;
    vkGetPhysicalDeviceMemoryProperties(mPhysicalDevice, &props);
    const VkMemoryPropertyFlags visible = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
    // In order of preference: cached and coherent, then cached alone, then coherent alone. Cached
    // memory comes first because the processor reads these bytes back, and reading uncached memory
    // is slow.
    const VkMemoryPropertyFlags wanted[3] = {
        visible | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT | VK_MEMORY_PROPERTY_HOST_CACHED_BIT,
        visible | VK_MEMORY_PROPERTY_HOST_CACHED_BIT, visible | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT};
    // The type count serves as the mark for nothing found. Once a type is taken the inner loop's
    // test fails for the remaining preferences, so the first match stands.
    std::uint32_t type = props.memoryTypeCount;
    for (const VkMemoryPropertyFlags flags : wanted) {
        for (std::uint32_t i = 0; i < props.memoryTypeCount && type == props.memoryTypeCount; ++i) {
            if ((req.memoryTypeBits & (1u << i)) != 0 && (props.memoryTypes[i].propertyFlags & flags) == flags) {
                type = i;
            }
        }
    }
    if (type == props.memoryTypeCount) {
        type = FindMemoryType(req.memoryTypeBits, visible);
    }
    // Remembered for MapReadbackBuffer, which has to refresh the processor's view of memory that
    // is not coherent.
    rb.coherent = (props.memoryTypes[type].propertyFlags & VK_MEMORY_PROPERTY_HOST_COHERENT_BIT) != 0;
    VkMemoryAllocateInfo ai{};
    ai.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    ai.allocationSize = req.size;
    ai.memoryTypeIndex = type;
    if (const VkResult r = vkAllocateMemory(mDevice, &ai, nullptr, &rb.memory); r != VK_SUCCESS) {
        rb.memory = VK_NULL_HANDLE;
        VkCheckFailed(r, "vkAllocateMemory(mDevice, &ai, nullptr, &rb.memory)", 71);
        // A buffer without memory is of no use, so both are dropped and the record returns to its
        // empty state. A later call then starts afresh.
        DestroyReadbackBuffer(rb);
        return;
    }
    VK_CHECKED(vkBindBufferMemory(mDevice, rb.buffer, rb.memory, 0), 72);
    if (const VkResult r = vkMapMemory(mDevice, rb.memory, 0, VK_WHOLE_SIZE, 0, &rb.mapped); r != VK_SUCCESS) {
        rb.mapped = nullptr;
        VkCheckFailed(r, "vkMapMemory(mDevice, rb.memory, 0, VK_WHOLE_SIZE, 0, &rb.mapped)", 73);
        DestroyReadbackBuffer(rb);
        return;
    }
    // Set last, because the early return at the top trusts it. A record with enough capacity is
    // therefore bound and mapped.
    rb.capacity = size;
}

// The memory stays mapped from EnsureReadbackBuffer on, so this only returns the pointer, or null
// when there is no buffer. Call it after the copy has finished on the device, once for each new
// copy.
void* VulkanBackendCore::MapReadbackBuffer(ReadbackBuffer& rb) {
    if (!rb.coherent && rb.memory != VK_NULL_HANDLE) {
        VkMappedMemoryRange range{};
        range.sType = VK_STRUCTURE_TYPE_MAPPED_MEMORY_RANGE;
        range.memory = rb.memory;
        range.offset = 0;
        range.size = VK_WHOLE_SIZE;
        // Without this the processor could read old bytes from its cache when the memory is not
        // coherent. The range covers the whole allocation, which avoids the alignment rules for
        // partial ranges.
        VK_CHECKED(vkInvalidateMappedMemoryRanges(mDevice, 1, &range), 74);
    }
    return rb.mapped;
}

// Freeing the memory also ends its mapping, so no unmap call is needed. The caller must make sure
// the device no longer writes to the buffer. An empty record is accepted, and resetting it makes a
// second call harmless.
void VulkanBackendCore::DestroyReadbackBuffer(ReadbackBuffer& rb) {
    if (rb.buffer != VK_NULL_HANDLE) {
        vkDestroyBuffer(mDevice, rb.buffer, nullptr);
    }
    if (rb.memory != VK_NULL_HANDLE) {
        vkFreeMemory(mDevice, rb.memory, nullptr);
    }
    rb = ReadbackBuffer{};
}

} // namespace Orro
