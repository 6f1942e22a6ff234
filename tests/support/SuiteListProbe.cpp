// The binary tests/support/expect-suite-list lists into suite tests, as every test binary's cases
// are listed when it is linked (cmake/KorvaneSuiteTests.cmake): a parameterised suite that nothing
// instantiates, which GoogleTest reports in a case of its own suite, one whose value is printed with
// an opening square bracket alone, and typed suites beside them, one named by a generator with
// spaces in its names. Built a second time with a suite whose name a --gtest_filter cannot hold,
// whose listing must fail.
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

// Its value is printed with an opening square bracket that never closes, in the listing before the
// check of the uninstantiated suite below (parameterised suites are listed as they are declared).
class Bracketed : public testing::TestWithParam<std::string> {};

TEST_P(Bracketed, TakesAValue) {
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(Opening, Bracketed, testing::Values(std::string("[")));

class NeverInstantiated : public testing::TestWithParam<int> {};

TEST_P(NeverInstantiated, TakesAValue) {
    SUCCEED();
}

template <typename T>
class Typed : public testing::Test {};
using TypedTypes = testing::Types<int, char>;
TYPED_TEST_SUITE(Typed, TypedTypes);

TYPED_TEST(Typed, Holds) {
    SUCCEED();
}

// The types' names as C++ spells them.
struct SpelledNames {
    template <typename T>
    static std::string GetName(int) {
#ifdef KORVANE_PROBE_NAME_A_FILTER_CANNOT_HOLD
        if (std::is_same_v<T, int>) {
            return "std::int32_t";
        }
#endif
        return std::is_same_v<T, unsigned char> ? "unsigned char" : "long long";
    }
};

template <typename T>
class Named : public testing::Test {};
#ifdef KORVANE_PROBE_NAME_A_FILTER_CANNOT_HOLD
using NamedTypes = testing::Types<unsigned char, long long, int>;
#else
using NamedTypes = testing::Types<unsigned char, long long>;
#endif
TYPED_TEST_SUITE(Named, NamedTypes, SpelledNames);

TYPED_TEST(Named, Holds) {
    SUCCEED();
}
