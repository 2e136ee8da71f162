// A package module that exports no Register.
extern "C" __attribute__((visibility("default"))) void Registr() {}
