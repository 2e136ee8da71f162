// Package loading.
//
//   LoadPackage -> dlopen -> dlsym("Register") -> RunRegister (DesignIntf.cpp)
//              -> the module's DESCRIPTION resource
//   UnloadPackage / a refused package -> UnregisterGroup, ForgetModuleResources -> dlclose
//
// Resources: a module's static initialisers register its resources in the
// process-wide registry (vcl/graphics/Resources.h) while dlopen runs. Those
// whose bytes lie in the module are its own; they are taken out of the
// registry before the module's memory goes.
#include "vcl/designer/Packages.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "vcl/graphics/Resources.h"

namespace vcl {

namespace {

std::vector<TPackage>& Loaded() {
    static std::vector<TPackage> loaded;
    return loaded;
}

String AbsolutePath(const String& FileName) {
    char buffer[PATH_MAX];
    return realpath(FileName.c_str(), buffer) ? String(buffer) : FileName;
}

// The module's file name as the dynamic linker knows it.
String ModuleName(void* Handle) {
    link_map* map = nullptr;
    if (dlinfo(Handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return String();
    return map->l_name;
}

bool ModuleHolds(const String& Module, const void* Address) {
    Dl_info info{};
    return !Module.empty() && dladdr(Address, &info) && info.dli_fname && Module == info.dli_fname;
}

void ForgetModuleResources(void* Handle) {
    String module = ModuleName(Handle);
    for (const std::string& name : GetResourceNames()) {
        TResourceBlob blob;
        if (FindResourceData(name, blob) && ModuleHolds(module, blob.Data)) UnregisterResource(name);
    }
}

// UTF-16LE text (an optional terminating zero ends it) as UTF-8.
String Utf16ToUtf8(const uint8_t* Data, size_t Size) {
    String out;
    for (size_t i = 0; i + 1 < Size; i += 2) {
        Char c = Data[i] | (Char(Data[i + 1]) << 8);
        if (c == 0) break;
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < Size) {
            Char low = Data[i + 2] | (Char(Data[i + 3]) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

String ModuleDescription(void* Handle) {
    TResourceBlob blob;
    if (!FindResourceData("DESCRIPTION", blob) || !ModuleHolds(ModuleName(Handle), blob.Data)) return String();
    return Utf16ToUtf8(blob.Data, blob.Size);
}

// Undoes what loading the module left behind, then the load itself.
void Discard(void* Handle) {
    ForgetModuleResources(Handle);
    dlclose(Handle);
}

} // namespace

TPackage LoadPackage(const String& FileName) {
    String path = AbsolutePath(FileName);
    auto& loaded = Loaded();
    for (const TPackage& p : loaded)
        if (p.FileName == path) return p;
    // RTLD_NOW: a symbol the program does not provide refuses the package here,
    // not later in the middle of Register.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw EPackageError("Cannot load package " + path + ": " + (why ? why : "unknown error"));
    }
    dlerror();
    auto reg = reinterpret_cast<void (*)()>(dlsym(handle, "Register"));
    if (!reg) {
        Discard(handle);
        throw EPackageError("Package " + path + " has no Register procedure");
    }
    int group = 0;
    String failure;
    bool failed = false;
    try {
        group = RunRegister(reg);
    } catch (const std::exception& e) {
        failed = true;
        failure = String(": ") + e.what();
    } catch (...) {
        failed = true;
    }
    // Only here: the exception object (whose class may live in the module) is gone.
    if (failed) {
        Discard(handle);
        throw EPackageError("Package " + path + ": Register failed" + failure);
    }
    loaded.push_back(TPackage{path, ModuleDescription(handle), group, handle});
    return loaded.back();
}

void UnloadPackage(const String& FileName) {
    String path = AbsolutePath(FileName);
    auto& loaded = Loaded();
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const TPackage& p) { return p.FileName == path; });
    if (it == loaded.end()) throw EPackageError("Package " + path + " is not loaded");
    TPackage package = *it;
    loaded.erase(it);
    UnregisterGroup(package.Group);
    Discard(package.Handle);
}

std::vector<TPackage> GetLoadedPackages() { return Loaded(); }

} // namespace vcl
