// A module for the loader tests: one export, and a load counter that shows
// whether the module was really unloaded in between.
namespace {
int g_constructions = 0;
struct Counter {
    Counter() { ++g_constructions; }
} g_counter;
} // namespace

extern "C" __attribute__((visibility("default"))) int ProbeConstructions() { return g_constructions; }
