/* The C side of the precompiled header's owner, for the test binaries with C sources. */
