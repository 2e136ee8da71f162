// Resources: the process-wide name -> blob registry.
#include "vcl/graphics/Resources.h"

#include <algorithm>
#include <map>

namespace vcl {
namespace {

std::string Key(std::string_view name) {
    std::string k(name);
    for (char& c : k) if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return k;
}

// Function-local so registrations from other static initialisers find it constructed.
std::map<std::string, TResourceBlob>& Registry() {
    static std::map<std::string, TResourceBlob> registry;
    return registry;
}

} // namespace

void RegisterResource(std::string_view Name, const uint8_t* Data, size_t Size) {
    Registry()[Key(Name)] = TResourceBlob{Data, Size};
}

void UnregisterResource(std::string_view Name) { Registry().erase(Key(Name)); }

bool FindResourceData(std::string_view Name, TResourceBlob& Blob) {
    auto it = Registry().find(Key(Name));
    if (it == Registry().end()) return false;
    Blob = it->second;
    return true;
}

TResourceBlob LoadResourceData(std::string_view Name) {
    TResourceBlob b;
    if (!FindResourceData(Name, b)) throw EResNotFound("Resource " + std::string(Name) + " not found");
    return b;
}

std::vector<std::string> GetResourceNames() {
    std::vector<std::string> names;
    for (const auto& [k, v] : Registry()) names.push_back(k);
    return names;
}

} // namespace vcl
