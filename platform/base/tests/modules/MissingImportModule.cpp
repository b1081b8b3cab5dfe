// A module that imports a function no library provides: loading it must
// fail the way the platform fails a missing import.
extern "C" int VantorFunctionNobodyExports();

extern "C" __attribute__((visibility("default"))) int UsesMissingImport() { return VantorFunctionNobodyExports(); }
