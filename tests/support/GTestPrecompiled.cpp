// The target that builds the test binaries' shared precompiled header; it holds no tests.
