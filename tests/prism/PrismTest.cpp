/*
 * Expands small templates through prism::Processor and compares the resulting text, or the type
 * and message of the exception, with a table of expectations. A case's Input goes to Expand, which
 * builds a fresh Processor, gives it the base variables plus the case's own, loads the text,
 * attaches the in-memory include loader and calls Process. Text cases and error cases are separate
 * parameterised suites that share this path, so a variable, native function or include path
 * changed here can affect both tables. The include loader counts its calls in a global that Expand
 * resets, which makes Expand the one place to start an expansion from.
 */
#include "prism/Processor.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

namespace {

using prism::Processor;
using prism::Value;
using prism::Variables;
using V = prism::Value*;

// Host memory the array variables view; o_c is 2 x 2 x 4 holding its own offsets.
const int32_t kCombiner[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// The value 1 makes @if(flags[0]) take its branch, and the 0 gives loops over the array a second,
// different element.
const uint8_t kFlags[2] = {1, 0};
// 255 shows that elements are read as unsigned: @{bytes[0]} must print 255, where a signed byte
// would give -1.
const uint8_t kBytes[3] = {255, 0, 7};
// Both values are exact in binary, so they print as 0.5 and 1.5 without rounding.
const float kFloats[2] = {0.5f, 1.5f};

// std::get throws std::bad_variant_access unless both arguments hold an int32_t. The call add(one,
// 2,) gives 1 + 2 = 3 and also shows that a trailing comma adds no third argument.
V Add(Processor*, V a, V b) {
    return new Value(std::get<int32_t>(*a) + std::get<int32_t>(*b));
}
// A null result stands for no value: @{nothing()} prints nothing, and a variable assigned from it
// can't be read afterwards ("Unsupported type" in ReadNone).
V Nothing(Processor*) {
    return nullptr;
}
// Changes the processor's variables while the template is running, so a later @{fromHost} in the
// same template must print 7. The call itself prints nothing because the result is null.
V SetFromHost(Processor* processor) {
    processor->variables["fromHost"] = 7;
    return nullptr;
}
// Takes twenty values. NativeCalls expects "called" for exactly twenty arguments and empty output,
// not an exception, for twenty-one.
V Twenty(Processor*, V, V, V, V, V, V, V, V, V, V, V, V, V, V, V, V, V, V, V, V) {
    return new Value(std::string("called"));
}

// Variables that the templates of both tables refer to by name. The values are part of the
// expectations: mode is 13 so that mode - (8 * (mode / 8)) leaves 13 - 8 = 5, and two is an
// integer other than 1 so that @if(two) must fall to its else.
Variables BaseVariables() {
    Variables vars;
    vars["one"] = 1;
    vars["two"] = 2;
    vars["mode"] = 13;
    // Equal to the literal 0.5 in a template, which LogicAndEquality compares with it, and a float
    // operand for the cases that reject floats in logic, in NOT and as an index.
    vars["half"] = 0.5f;
    vars["name"] = std::string("abc");
    vars["path"] = std::string("inc/a");
    // An integer on purpose: @include(ipath) must fail with std::bad_variant_access because a path
    // has to be a string.
    vars["ipath"] = 5;
    // With dimensions 2, 2, 4 the element [1][0][2] is at 1 * 8 + 0 * 4 + 2 = 10, and since the
    // data equals its offsets the template prints 10. Indexing in two steps, s = o_c[1] and then
    // s[1][3], must reach 8 + 4 + 3 = 15.
    vars["o_c"] = prism::IntArray{kCombiner, {2, 2, 4}};
    // Five dimensions, so that four and five indexes are within the array's own rank and reach the
    // limits on index counts instead of "Too many indexes".
    vars["deep"] = prism::IntArray{kCombiner, {1, 1, 1, 1, 1}};
    // No dimensions at all, though the data pointer is valid; a loop over it must run no pass.
    vars["empty"] = prism::IntArray{kCombiner, {}};
    // The first dimension is 3 but the second is 0, so there are no elements; a loop that went by
    // the first dimension alone would run three passes where none is expected.
    vars["hollow"] = prism::IntArray{kCombiner, {3, 0}};
    vars["flags"] = prism::ByteArray{kFlags, {2}};
    vars["bytes"] = prism::ByteArray{kBytes, {3}};
    vars["floats"] = prism::FloatArray{kFloats, {2}};
    // The wrapped function's parameter count matters: add(1) must fail with "Wrong number of
    // arguments for function add".
    vars["add"] = prism::NativeFunction(&Add);
    vars["nothing"] = prism::NativeFunction(&Nothing);
    vars["setv"] = prism::NativeFunction(&SetFromHost);
    vars["twenty"] = prism::NativeFunction(&Twenty);
    return vars;
}

// Body of "dN" without its header, which LoadInclude puts in front. Level 2 gives a single line
// including "d1"; level 0 ends the chain with plain text. "d15" therefore opens sixteen files, d15
// down to d0, and is the deepest chain expected to work, while "d16" needs seventeen and must be
// refused.
std::string IncludeChain(int level) {
    return level == 0 ? std::string("bottom\n") : "@include(\"d" + std::to_string(level - 1) + "\")\n";
}

// "wN" includes "w(N-1)" three times: the copies grow as 3^N while the depth stays at N.
std::string IncludeFan(int level) {
    // The leaf of the fan. Expanding "w2" reaches it 3 * 3 = 9 times, hence the nine x lines in
    // IncludesSeveralTimesPerLevel.
    if (level == 0) {
        return "x\n";
    }
    const std::string line = "@include(\"w" + std::to_string(level - 1) + "\")\n";
    return line + line + line;
}

// Stops an unbounded expansion long before it would exhaust the machine.
int gIncludeCalls = 0;
// Must stay above the number of includes the processor itself accepts, or the std::length_error
// would come before its "Too many includes". Without either bound, "w15" would load "w0" alone
// 3^15 = 14,348,907 times.
constexpr int kIncludeCallLimit = 100000;

// "dN" includes "d(N-1)" down to "d0"; the other files are fixed.
std::optional<std::string> LoadInclude(const std::string& path) {
    // The counter rises before the comparison, so 100000 calls are served and the next one throws.
    if (++gIncludeCalls > kIncludeCallLimit) {
        throw std::length_error("the include expansion has no bound");
    }
    // An included text needs its own header with a type field; a body returned without one is
    // rejected as "Invalid prism file".
    const std::string header = "@prism(type='include')\n";
    // The length check keeps a bare "d" from passing an empty string to std::stoi, which would
    // throw. These prefix tests come before the fixed names, so a new fixed path must not begin
    // with d or w unless digits follow.
    if (path.size() > 1 && path[0] == 'd') {
        return header + IncludeChain(std::stoi(path.substr(1)));
    }
    if (path.size() > 1 && path[0] == 'w') {
        return header + IncludeFan(std::stoi(path.substr(1)));
    }
    // The body is 2^20 - 1 letters and a line break, 1,048,576 characters. Five includes of it
    // make 5,242,880, which must exceed the limit on included text although depth and number of
    // includes stay small.
    if (path == "inc/mebibyte") {
        return header + std::string((std::size_t{1} << 20) - 1, 'a') + "\n";
    }
    if (path == "inc/a") {
        return header + "A @{one}\n";
    }
    // Reaches "inc/a" through a second level, so the include in the middle of a line must expand
    // to "N A 1".
    if (path == "inc/nested") {
        return header + "N @include(\"inc/a\")\n";
    }
    // Leaves its @if block open: the @end stands in the including template, which shows that a
    // block may span the edge of an include.
    if (path == "inc/open") {
        return header + "@if(one)\n";
    }
    // Includes itself without end, so only the processor's depth limit stops it.
    if (path == "inc/self") {
        return header + "@include(\"inc/self\")\n";
    }
    if (path == "inc/noheader") {
        return std::string("plain\n");
    }
    // An unknown path gives an empty optional, not an exception; turning that into a SyntaxError
    // naming the path is left to the processor.
    return std::nullopt;
}

// Puts a valid header line in front, so the body starts on the second line. Cases about the header
// itself write their text out in full.
std::string H(const std::string& body) {
    return "@prism(type='fragment', name='test', version='1')\n" + body;
}

// Filled by position in the tables, so the order of the fields matters: {text, extra, loader,
// runs}. The defaults let most cases give the text alone.
struct Input {
    std::string text;
    // Added over the base variables; an entry with the same name replaces the base value.
    Variables extra = {};
    // False leaves the processor without an include loader, for the case that expects "Include
    // loader not set".
    bool loader = true;
    // Number of Process calls on the same processor; only the last result is compared. With two
    // runs, SecondProcessRepeatsFirst expects the expansion twice in that result.
    int runs = 1;
};

// Runs one case on a processor of its own, so assignments made by a template can't leak into
// another case. Exceptions from any step leave uncaught, and the error suite depends on that.
std::string Expand(const Input& input) {
    // Without the reset, includes from earlier cases in the same process would count towards this
    // case's limit.
    gIncludeCalls = 0;
    Processor processor;
    Variables vars = BaseVariables();
    // Copied after the base set, so that the case's values win. Names such as "@if" also come in
    // here, to provoke the reserved keyword errors.
    for (const auto& [key, value] : input.extra) {
        vars[key] = value;
    }
    processor.SetVariables(vars);
    processor.Load(input.text);
    // Set after Load and before Process, so the include cases pass only if includes are resolved
    // during Process.
    if (input.loader) {
        processor.includeLoader = &LoadInclude;
    }
    std::string result;
    for (int i = 0; i < input.runs; ++i) {
        result = processor.Process();
    }
    return result;
}

// Names each test after its case instead of a number. GoogleTest requires these names to be unique
// within a suite and to hold only letters, digits and underscores.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

struct TextCase {
    const char* name;
    Input input;
    std::string expected;
};

// Runs when GoogleTest registers the suite, so it only builds data; templates are expanded later,
// in the test body.
std::vector<TextCase> TextCases() {
    // Exactly twenty arguments, matching Twenty; the case appends ", 1" to get twenty-one.
    const std::string twentyArgs = "1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1";
    // The operator levels are not those of C++: addition and subtraction bind tighter than
    // multiplication and division. 2 * 3 + 4 is therefore 2 * (3 + 4) = 14, and 0 - 7 / 2 is (0 -
    // 7) / 2, cut towards zero to -3. Operators of one level group from the left: 8 / 4 * 2 is 4,
    // not 1. Ranges leave out their upper bound, so 10..13 prints 10, 11 and 12. Lines are trimmed
    // at both ends, blank ones vanish, and the last line gets a line break even where the template
    // has none.
    return {
        // Header and output normalisation.
        {"HeaderOnly", {"@prism(type='x')"}, ""},
        {"HeaderOnlyWithNewline", {"@prism(type='x')\n"}, ""},
        {"EmptyLineAfterHeader", {H("\n    gl_Position = pos;  \n")}, "gl_Position = pos;\n"},
        {"HeaderWordContinues", {"@prismatic(type='x')\nx"}, "x\n"},
        {"HeaderFieldTwoEquals", {"@prism(name='a', type='v'='w') (ignored)\nx\n"}, "x\n"},
        {"HeaderFieldWithoutValue", {"@prism(type)\nx\n"}, "x\n"},
        {"TrimKeepsInnerSpacing", {H("  a  b  \r\n \t \nc\r\n")}, "a  b\nc\n"},
        {"SecondProcessRepeatsFirst", {H("a\n @{one}\n"), {}, true, 2}, "a\n1\na\n1\n"},
        {"PlainNameEndIsNoKeyword", {H("@{end}"), {{"end", 1}}}, "1\n"},
        // Operators, their levels and number formatting.
        {"MulBindsWeakest", {H("@{2 * 3 + 4} @{8 / 4 * 2} @{(two * 2) + one} @{9 + two}")}, "14 4 5 11\n"},
        {"ModuloByHand", {H("@{mode - (8 * (mode / 8))}")}, "5\n"},
        {"IntegerDivision", {H("@{7 / 2} @{0 - 7 / 2} @{1 / 2.0} @{1.0 / 0}")}, "3 -3 0.5 inf\n"},
        {"IntegerWrapAround",
         {H("@{2147483647 + 1} @{(0 - 2147483647 - 1) / (0 - 1)}")},
         "-2147483648 -2147483648\n"},
        {"FloatFormatting",
         {H("@{1.0} @{0.5} @{1234567.0} @{0.00001} @{1.} @{half + 1} @{0 - 1.5}")},
         "1 0.5 1.23457e+06 1e-05 1 1.5 -1.5\n"},
        {"LogicAndEquality",
         {H("@{one == 1 && two == 2} @{0 || one} @{!0} @{!one} @{!0 && one} @{0.5 == half} @{name || one}")},
         "1 1 1 0 1 1 1\n"},
        {"StringsAndSemicolon", {H("@{name + \"d)e\"} @{one;} @{one two}")}, "abcd)e 1 1\n"},
        {"InlineIf",
         {H("@{if 0 then 1 else 2} @{if one == 2 then 10 elseif one == 1 then 20 else 30} "
            "@{if one then 5 else missing}")},
         "2 20 5\n"},
        {"IncludeWordIsOneName", {H("@{include_path}"), {{"include_path", std::string("p")}}}, "p\n"},
        // Arrays, assignments and native functions.
        {"ArrayElements",
         {H("@{o_c[1][0][2]} @{bytes[0]} @{floats[1]} @{s = o_c[1]} @{s[1][3]}")},
         "10 255 1.5  15\n"},
        {"AssignThenRead", {H("@{s = o_c[0][1][2]}\n@{s}\n@{x = 1.5} @{x}\n")}, "6\n1.5\n"},
        {"NativeCalls",
         {H("@{add(one, 2,)} @{nothing()} @{setv()} @{fromHost} @{twenty(" + twentyArgs + ")} @{twenty(" +
            twentyArgs + ", 1)}.")},
         "3   7 called .\n"},
        // Conditions and truth.
        {"TruthIsIntegerOne",
         {H("@if(two) a\n@else b\n@if(name) c\n@else d\n@if(half) e\n@else f\n@if(flags[0]) g\n")},
         "b\nd\nf\ng\n"},
        {"BlockIfChain",
         {H("@if(one == 2)\n  two\n@elseif(one == 1)\n  one\n@else\n  none\n@end\n")},
         "one\n"},
        {"OneLineIfThenElseOnNextLines", {H("@if(0) a\n@elseif(0) b\n@else c\n")}, "c\n"},
        {"TextBetweenIfAndElse", {H("@if(0) a\nsome text\n@else b\n")}, "b\nsome text\n"},
        {"OneLineIfWithElseOnSameLine", {H("@if(0) a @else b\nc\n")}, "b\nc\n"},
        {"BlockIfWithTrailingSpaceAndCr", {H("@if(0)  \r\nyes\n@end\nafter\n")}, "after\n"},
        {"OneLineIfWithInlineExpression", {H("@if(one) v=@{two} w\nnext\n")}, "v=2 w\nnext\n"},
        {"BraceBeforeNewlineJoinsNextLine", {H("@if(0) v=@{two}\nnext\nlast\n")}, "last\n"},
        {"BraceBeforeCrLfCloses", {H("@if(0) v=@{two}\r\nnext\r\n")}, "next\n"},
        {"InnerOneLineIfClosesOnly", {H("@if(one) @if(0) x\ny\n@end\n")}, "y\n"},
        {"ElseWithParenthesisIsElse", {H("@if(0) a\n@else (x) b\n")}, "(x) b\n"},
        {"IfWithDigitCondition", {H("@if1 yes\n")}, "yes\n"},
        // Lone at signs, unknown directives, back-to-back expressions.
        {"AtSignsAndUnknownDirectives",
         {H("a @foo b\nmail@@host\n@{one}@{two}\n")},
         "a  b\nmail@host\n1@{two}\n"},
        // Loops.
        {"RangeLoop",
         {H("@for(i in 10..13)\n@{i}\n@end\n@for(i in 0..(two + 1))\n@{i}\n@end\n")},
         "10\n11\n12\n0\n1\n2\n"},
        {"RangesThatRunNothing",
         {H("@for(i in 3..3)\na\n@end\n@for(i in 5..2)\nb\n@end\n@for(i in (0 - 1)..2)\nc\n@end\n"
            "@for(i in 0..(0 - 1))\nd\n@end\n@for(i in (0 - 3)..(0 - 1))\n@{i}\n@end\n")},
         "-3\n-2\n"},
        {"ArrayLoops",
         {H("@for(f in flags)\n@{f}\n@end\n@for(v in o_c)\n@{v}\n@end\n@for(v in floats)\n@{v}\n@end\n")},
         "1\n0\n0\n1\n0.5\n1.5\n"},
        {"LoopsOverEmptyViews",
         {H("@for(v in empty)\nx\n@end\n@for(v in hollow)\ny\n@end\ndone\n")},
         "done\n"},
        {"LoopBodyAssignsLoopVariable", {H("@for(i in 0..2)\n@{i = 5} @{i}\n@end\n")}, "5\n5\n"},
        // Includes.
        {"IncludeByVariable", {H("x @include(path) y\n")}, "x A 1\ny\n"},
        {"NestedInclude", {H("@include(\"inc/nested\")\n")}, "N A 1\n"},
        {"IncludeOpensBlockIncluderCloses", {H("@include(\"inc/open\")\nyes\n@end\n")}, "yes\n"},
        {"IncludesSixteenDeep", {H("@include(\"d15\")\n")}, "bottom\n"},
        {"IncludesSeveralTimesPerLevel", {H("@include(\"w2\")\n")}, "x\nx\nx\nx\nx\nx\nx\nx\nx\n"},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. Without it, a failure report would show the parameter as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TemplateText : public testing::TestWithParam<TextCase> {};

// An exception from Expand also fails the case, since GoogleTest catches and reports it.
TEST_P(TemplateText, Expands) {
    EXPECT_EQ(Expand(GetParam().input), GetParam().expected);
}

// The first argument and the case name make up the full test name, as in
// Prism/TemplateText.Expands/HeaderOnly, which a test filter can select.
INSTANTIATE_TEST_SUITE_P(Prism, TemplateText, testing::ValuesIn(TextCases()), CaseName<TextCase>);

// Runtime is prism::RuntimeError and StdRuntime is a plain std::runtime_error. They stay apart
// because some malformed expressions are expected to give the standard type and others a
// SyntaxError with the same "Unexpected token" text.
enum class Kind { Syntax, Runtime, StdRuntime, BadVariant, OutOfRange };

struct ErrorCase {
    const char* name;
    Input input;
    Kind kind;
    // Compared in full, not as a part of the text. The "stoi" and "stof" expected for OutOfRange
    // are the texts libstdc++ gives.
    const char* message; // null: the standard library's own text
};

std::vector<ErrorCase> ErrorCases() {
    using enum Kind;
    // Several inputs sit just past a limit or far beyond it. 2147483648 is one more than an
    // int32_t holds, and forty nines exceed the largest float, about 3.4e38. 0..two + 1 reads as
    // (0..two) + 1, since the range binds tighter, and so fails as an addition. Three nested loops
    // of 100 make 1,000,000 inner passes, and 40 passes over 2^19 letters and a line break would
    // write 20,971,560 characters. "Unmatched end" messages carry the remaining template text, so
    // editing such a template changes its expected message too.
    return {
        // Processor and header.
        {"EmptyText", {""}, Runtime, "No data to process"},
        {"FirstLineTooShort", {"@pris\nx\n"}, Syntax, "Invalid prism file"},
        {"NoHeader", {"void main() {}\n"}, Syntax, "Invalid prism file"},
        {"NoTypeField", {"@prism(name='x', version='1')\nx\n"}, Syntax, "Type not specified"},
        {"SpacesAroundTypeEquals", {"@prism(type = 'x')\nx\n"}, Syntax, "Type not specified"},
        {"NoFieldList", {"@prism\nx\n"}, Syntax, "Type not specified"},
        {"EmptyFieldList", {"@prism() x\n"}, Syntax, "Type not specified"},
        {"ReservedIf", {H("x"), {{"@if", 1}}}, Syntax, "Reserved keyword if"},
        {"ReservedElse", {H("x"), {{"@else", 1}}}, Syntax, "Reserved keyword else"},
        {"ReservedElseIf", {H("x"), {{"@elseif", 1}}}, Syntax, "Reserved keyword elseif"},
        {"ReservedFor", {H("x"), {{"@for", 1}}}, Syntax, "Reserved keyword for"},
        {"ReservedEnd", {H("x"), {{"@end", 1}}}, Syntax, "Reserved keyword end"},
        {"ReservedPrism", {H("x"), {{"@prism", 1}}}, Syntax, "Reserved keyword prism"},
        // Directives.
        {"ElseFirst", {H("@else x\n")}, Syntax, "Else without if"},
        {"ElseAfterEndedBlockIf", {H("@if(one)\na\n@end\n@else b\n")}, Syntax, "Else without if"},
        {"DirectiveBetweenIfAndElse", {H("@if(0) a\n@{one}\n@else b\n")}, Syntax, "Else without if"},
        {"ElseIfAfterElse", {H("@if(0) a\n@else b\n@elseif(one) c\n")}, Syntax, "Else without if"},
        {"UnmatchedEnd", {H("a\n@end\nb\n")}, Syntax, "Unmatched end at \nb\n"},
        // The character after "@end" is skipped, so the next line break examined is the one after "rest".
        {"EndInsideOneLineBodyAtRoot",
         {H("@if(one) x @end\nrest\nmore\n")},
         Syntax,
         "Unmatched end at \nmore\n"},
        {"UnterminatedBlock", {H("@for(i in 0..2)\nx\n")}, Syntax, "Unterminated block"},
        {"UnterminatedParenthesis", {H("@if(one\nx\n")}, Syntax, "Unterminated parenthesis"},
        {"UnterminatedAccolade", {H("@{one\n")}, Syntax, "Unterminated accolade"},
        {"IfWithSpaceInsteadOfParenthesis", {H("@if one\n")}, StdRuntime, "Unexpected token"},
        {"StringCutAtParenthesis", {H("@if(\"a)b\" == name) x\n")}, StdRuntime, "Unexpected token"},
        {"IncludeWithoutLoader", {H("@include(ipath)\n"), {}, false}, Runtime, "Include loader not set"},
        {"IncludePathNotString", {H("@include(ipath)\n")}, BadVariant, nullptr},
        {"IncludeMissing",
         {H("@include(\"inc/missing\")\n")},
         Syntax,
         "Failed to load include frominc/missing"},
        {"IncludeWithoutHeader", {H("@include(\"inc/noheader\")\n")}, Syntax, "Invalid prism file"},
        {"IncludeOfItself", {H("@include(\"inc/self\")\n")}, Runtime, "Includes nested too deeply"},
        {"IncludesSeventeenDeep", {H("@include(\"d16\")\n")}, Runtime, "Includes nested too deeply"},
        // Sixteen files each including the next three times: 3^15 copies within the depth bound.
        {"IncludesExpandingWithoutBound", {H("@include(\"w15\")\n")}, Runtime, "Too many includes"},
        {"IncludesGrowingTheTextWithoutBound",
         {H("@include(\"inc/mebibyte\")\n@include(\"inc/mebibyte\")\n@include(\"inc/mebibyte\")\n"
            "@include(\"inc/mebibyte\")\n@include(\"inc/mebibyte\")\n")},
         Runtime,
         "Included text too large"},
        // Expression language.
        {"SingleAmpersand", {H("@{one & two}")}, Syntax, "Unexpected character &"},
        {"SinglePipe", {H("@{one | two}")}, Syntax, "Unexpected character |"},
        {"SingleDot", {H("@{1.5.3}")}, Syntax, "Unexpected character ."},
        {"LessThan", {H("@{one < two}")}, Syntax, "Unexpected character <"},
        {"Percent", {H("@{one % two}")}, Syntax, "Unexpected character %"},
        {"MissingRightParen", {H("@{(one}")}, Syntax, "Unexpected token"},
        {"IndexNotAPrimary", {H("@{o_c[one + 1]}")}, Syntax, "Unexpected token"},
        {"MissingThen", {H("@{if one 2 else 3}")}, Syntax, "Unexpected token"},
        {"MissingElse", {H("@{if one then 2}")}, StdRuntime, "Unexpected token"},
        {"EmptyExpression", {H("@{}")}, StdRuntime, "Unexpected token"},
        {"KeywordPrefixSplitsName", {H("@{index}")}, StdRuntime, "Unexpected token"},
        {"ChainedAssignment", {H("@{a = b = 3}")}, BadVariant, nullptr},
        {"AssignToElement", {H("@{o_c[0] = 1}")}, BadVariant, nullptr},
        {"IntegerTooLarge", {H("@{2147483648}")}, OutOfRange, "stoi"},
        {"FloatTooLarge", {H("@{" + std::string(40, '9') + ".0}")}, OutOfRange, "stof"},
        // Evaluation.
        {"UnknownVariable", {H("@{missing}")}, Syntax, "Unknown variable missing"},
        {"UnknownArray", {H("@{missing[0]}")}, Syntax, "Unknown variable missing"},
        {"ReadFunction", {H("@{add}")}, Syntax, "Unsupported type"},
        {"ReadNone", {H("@{x = nothing()} @{x}")}, Syntax, "Unsupported type"},
        {"IndexNonArray", {H("@{one[0]}")}, Syntax, "Invalid array access"},
        {"IndexPastEnd", {H("@{o_c[2]}")}, Runtime, "Index out of bounds"},
        {"NegativeIndex", {H("@{o_c[(0 - 1)]}")}, Runtime, "Index out of bounds"},
        {"FiveIndexes", {H("@{deep[0][0][0][0][0]}")}, Syntax, "We dont support array indexes bigger than 4"},
        {"FourOfFiveIndexes",
         {H("@{deep[0][0][0][0]}")},
         Syntax,
         "We dont support array indexes bigger than 3"},
        {"MoreIndexesThanDimensions", {H("@{flags[0][0]}")}, Syntax, "Too many indexes for array flags"},
        {"FloatIndex", {H("@{o_c[half]}")}, BadVariant, nullptr},
        {"CallNonFunction", {H("@{one()}")}, Syntax, "Unsupported function call one"},
        {"CallUnknown", {H("@{missing(1)}")}, Syntax, "Unsupported function call missing"},
        {"CallWrongArity", {H("@{add(1)}")}, Syntax, "Wrong number of arguments for function add"},
        {"AssignString", {H("@{x = \"text\"}")}, Syntax, "Invalid assign operation"},
        {"AssignRange", {H("@{x = 0..2}")}, Syntax, "Invalid assign operation"},
        {"FloatInLogic", {H("@{half || one}")}, Syntax, "Invalid AND operation, float are not supported"},
        {"EqualIntFloat", {H("@{1 == 1.0}")}, Syntax, "Invalid EQUAL operation"},
        {"EqualStrings", {H("@{name == name}")}, Syntax, "Invalid EQUAL operation"},
        {"AddStringInt", {H("@{name + one}")}, Syntax, "Invalid ADD operation"},
        {"RangeBoundNeedsParentheses", {H("@for(i in 0..two + 1)\n@end\n")}, Syntax, "Invalid ADD operation"},
        {"SubString", {H("@{name - one}")}, Syntax, "Invalid SUB operation"},
        {"MulString", {H("@{one * name}")}, Syntax, "Invalid MUL operation"},
        {"DivString", {H("@{name / one}")}, Syntax, "Invalid MUL operation"},
        {"IntegerDivisionByZero", {H("@{one / 0}")}, Syntax, "Division by zero"},
        {"InOverInteger", {H("@for(i in one)\n@end\n")}, Syntax, "Invalid IN operation"},
        {"InWithoutName", {H("@for(1 in flags)\n@end\n")}, BadVariant, nullptr},
        {"FloatRange", {H("@{0.5..2}")}, Syntax, "Invalid range"},
        {"NotFloat", {H("@{!half}")}, Syntax, "Invalid NOT operation"},
        {"DeepParentheses",
         {H("@{" + std::string(5000, '(') + "1" + std::string(5000, ')') + "}\n")},
         Syntax,
         "Expression nested too deeply"},
        {"DeepNot", {H("@{" + std::string(5000, '!') + "one}\n")}, Syntax, "Expression nested too deeply"},
        // Execution.
        {"OutputArray", {H("@{flags}")}, Syntax, "Unsupported type"},
        {"ForWithoutIn", {H("@for(0..2)\nx\n@end\n")}, BadVariant, nullptr},
        {"InnerLoopRemovesSharedName",
         {H("@for(i in 0..2)\n@for(i in 0..1)\n@end\n@{i}\n@end\n")},
         Syntax,
         "Unknown variable i"},
        {"LoopRemovesHostVariable",
         {H("@for(i in 0..1)\n@end\n@{i}\n"), {{"i", 9}}},
         Syntax,
         "Unknown variable i"},
        // Templates that would run for minutes or write gigabytes stop with an error.
        {"NestedLoopsRunningOn",
         {H("@for(a in 0..100)\n@for(b in 0..100)\n@for(c in 0..100)\nx\n@end\n@end\n@end\n")},
         Runtime,
         "Template runs too long"},
        {"EmptyLoopRunningOn", {H("@for(a in 0..2000000000)\n@end\n")}, Runtime, "Template runs too long"},
        {"OutputGrowingOn",
         {H("@for(a in 0..40)\n" + std::string(1 << 19, 'x') + "\n@end\n")},
         Runtime,
         "Template output too large"},
    };
}

// typeid on a reference to a polymorphic object gives the type actually thrown, and the comparison
// accepts no derived class. A catch by type would let a subclass of std::runtime_error pass as
// StdRuntime. The std::length_error from LoadInclude matches no kind, so reaching that guard fails
// the case.
bool IsKind(const std::exception& e, Kind kind) {
    switch (kind) {
    case Kind::Syntax:
        return typeid(e) == typeid(prism::SyntaxError);
    case Kind::Runtime:
        return typeid(e) == typeid(prism::RuntimeError);
    case Kind::StdRuntime:
        return typeid(e) == typeid(std::runtime_error);
    case Kind::BadVariant:
        return typeid(e) == typeid(std::bad_variant_access);
    case Kind::OutOfRange:
        return typeid(e) == typeid(std::out_of_range);
    }
    // Reached only for a value outside the enumerators. The switch has no default, which lets
    // compilers warn when a new Kind is not handled.
    return false;
}

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class TemplateError : public testing::TestWithParam<ErrorCase> {};

// Passes only when Expand throws. Catching std::exception by reference keeps the dynamic type that
// IsKind examines.
TEST_P(TemplateError, Throws) {
    const ErrorCase& c = GetParam();
    try {
        const std::string text = Expand(c.input);
        // FAIL records the failure and returns from the test. The text is cut to 200 characters
        // because some of these templates could produce megabytes if a limit stopped working.
        FAIL() << "expanded to " << text.size() << " characters: " << text.substr(0, 200);
    } catch (const std::exception& e) {
        // A non-fatal check, so a wrong type still lets the message below be compared and both
        // differences are reported.
        EXPECT_TRUE(IsKind(e, c.kind)) << "thrown: " << typeid(e).name() << ": " << e.what();
        // EXPECT_STREQ treats a null pointer as different from any string, so cases without a
        // message must skip it.
        if (c.message != nullptr) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Prism, TemplateError, testing::ValuesIn(ErrorCases()), CaseName<ErrorCase>);

} // namespace
