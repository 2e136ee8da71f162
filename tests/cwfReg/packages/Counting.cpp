// A package module whose Register counts its calls in the loading program.
extern "C" int cwTestRegisterCalls;

extern "C" __attribute__((visibility("default"))) void Register() { ++cwTestRegisterCalls; }
