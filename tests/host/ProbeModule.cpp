// A small library that the tests copy and load, to see which copies stay loaded.
extern "C" __attribute__((visibility("default"))) int Plimb2HostProbe() { return 11; }
