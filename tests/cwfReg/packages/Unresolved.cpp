// A package module that needs a function no program provides.
extern "C" void cw_no_such_function_anywhere();

extern "C" __attribute__((visibility("default"))) void Register() { cw_no_such_function_anywhere(); }
