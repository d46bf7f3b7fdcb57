// A library without the declension export.
extern "C" __attribute__((visibility("default"))) int SomethingElse() { return 0; }
