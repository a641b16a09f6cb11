// The source the precompiled test framework headers are built with.
