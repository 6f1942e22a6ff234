// The binary tests/support/expect-suite-list lists into suite tests, as every test binary's cases
// are listed when it is linked (cmake/KorvaneSuiteTests.cmake): a parameterised suite that nothing
// instantiates, which GoogleTest reports in a case of its own suite, and a typed suite beside it.
#include <gtest/gtest.h>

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
