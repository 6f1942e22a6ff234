// The owner of the test binaries' precompiled header (see cmake/KorvaneTesting.cmake): a program
// with no tests of its own, compiled as they are.
