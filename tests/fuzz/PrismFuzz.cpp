// prism: a fuzzed template (header, directives, expressions) expanded with a fixed set of variables,
// arrays and native functions.
#include "FuzzSeeds.h"

#include "prism/Processor.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <variant>

namespace {

// Each element equals its own index, so a wrongly computed position shows up in the expanded text
// as a different number.
const std::int32_t kCombiner[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const std::uint8_t kFlags[2] = {1, 0};
const float kFloats[2] = {0.5f, 1.5f};

// std::get_if gives null for a value of another type, so add(half, one) yields 0 instead of
// throwing.
prism::Value* Add(prism::Processor*, prism::Value* a, prism::Value* b) {
    const std::int32_t* x = std::get_if<std::int32_t>(a);
    const std::int32_t* y = std::get_if<std::int32_t>(b);
    // The sum is taken unsigned because signed overflow is undefined and a sanitizer would report
    // it here, not in the engine: 2147483647 + 1 wraps to -2147483648.
    return new prism::Value(x != nullptr && y != nullptr ? static_cast<std::int32_t>(static_cast<std::uint32_t>(*x) +
                                                                                     static_cast<std::uint32_t>(*y))
                                                         : 0);
}
// Gives the engine a native call that comes back without a value.
prism::Value* Nothing(prism::Processor*) {
    return nullptr;
}
prism::Value* Name(prism::Processor*, prism::Value*) {
    return new prism::Value(std::string("called"));
}

// Answers from fixed text and never touches the disk, so a fuzzed path cannot make a run depend on
// the machine.
std::optional<std::string> Include(const std::string& path) {
    if (path == "inc/a") {
        return std::string("@prism(type='fragment', name='inc', version='1.0.0', description='', author='')\n"
                           "float inc_@{one}() { return @{half}; }\n");
    }
    // The same text comes back on every request and no depth is counted here, so a limit on
    // nesting has to come from the engine.
    if (path == "inc/self") {
        return std::string("@prism(type='fragment', name='self', version='1.0.0', description='', author='')\n"
                           "@include(\"inc/self\")\n");
    }
    return std::nullopt;
}

prism::Variables FixedVariables() {
    prism::Variables vars;
    vars["one"] = 1;
    vars["two"] = 2;
    vars["half"] = 0.5f;
    vars["name"] = std::string("abc");
    vars["path"] = std::string("inc/a");
    // The dimensions must multiply to the length of kCombiner, 2 * 2 * 4 = 16; larger ones would
    // describe elements past its end.
    vars["o_c"] = prism::IntArray{kCombiner, {2, 2, 4}};
    vars["flags"] = prism::ByteArray{kFlags, {2}};
    vars["floats"] = prism::FloatArray{kFloats, {2}};
    vars["add"] = prism::NativeFunction(&Add);
    vars["nothing"] = prism::NativeFunction(&Nothing);
    vars["named"] = prism::NativeFunction(&Name);
    return vars;
}

const char* const kHeader = "@prism(type='fragment', name='t', version='1.0.0', description='d', author='a')\n";

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const char* const bodies[] = {
        "void main() { float x = @{half}; }\n",
        "@if(one == 1 && !(two < 1))\nA\n@elseif(two)\nB\n@else\nC\n@end\n",
        "@for(i in 0..2)\n@for(j in 0..o_c[i][1])\nv@{i}_@{j} = @{o_c[i][j][3]};\n@end\n@end\n",
        "@{add(one, two)} @{named(one)} @{nothing()} @{name} @{flags[0] ? 1 : 0} @{floats[1] * 2.0}\n",
        "@include(\"inc/a\")\n@include(path)\n",
        "@include(\"inc/self\")\n",
        "@{(one + two) * 3 - 4 / two % 3} @{one << 3 | 1 & ~two ^ 7} @{one == 1 ? \"yes\" : \"no\"}\n",
        "@define(x, 5)\n@{x}\n",
    };
    // Seeds are named by position, template-0 to template-7, so a body inserted in the middle
    // renames those after it.
    int n = 0;
    for (const char* body : bodies) {
        seeds.Add("template-" + std::to_string(n++), std::string(kHeader) + body);
    }
    seeds.Add("no-header", "void main() {}\n");
    // The project's own combiner templates.
    for (const char* backend : {"opengl", "vulkan"}) {
        std::ifstream in(std::string(KORVANE_SOURCE_DIR "/assets/shaders/") + backend + "/default.shader.glsl");
        std::ostringstream text;
        text << in.rdbuf();
        seeds.Add(std::string("combiner-") + backend, text.str());
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once and const, so every input starts from the same variables; the processor is new
    // each time, which lets a finding reproduce from its input alone.
    static const prism::Variables vars = FixedVariables();
    prism::Processor processor;
    processor.includeLoader = &Include;
    try {
        processor.SetVariables(vars);
        // The explicit size keeps zero bytes inside the template. If this throws, Process is
        // skipped.
        processor.Load(std::string(reinterpret_cast<const char*>(data), size));
        processor.Process();
    } catch (const std::exception&) {
        // Refused templates throw the engine's errors; only a crash or a sanitizer report counts.
    }
    return 0;
}
