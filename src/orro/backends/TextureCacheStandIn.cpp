// Until the texture memory code with the interpreter's texture cache is in this build, changing
// the texture filter has no cache to clear. Weak, so that the real one replaces it.

namespace Orro {

__attribute__((weak)) void ResetTextureCache() {}

} // namespace Orro
