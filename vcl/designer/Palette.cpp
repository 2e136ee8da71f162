// The palette registry.
//
//   a package's Register -> RegisterComponents -> vcl::RegisterClass (form files)
//   a palette window -> GetPalettePages / GetPaletteClasses / LoadPaletteBitmap
//   UnregisterGroup (DesignIntf.cpp) -> UnregisterPaletteGroup
#include "vcl/designer/Palette.h"

#include <algorithm>

#include "vcl/designer/DesignRegistries.h"
#include "vcl/graphics/Resources.h"

namespace vcl {

namespace {

struct Button {
    TClass Class;
    int Group;
    bool RegisteredClass;   // RegisterComponents put it into the class registry
};

struct Page {
    String Name;
    std::vector<Button> Buttons;   // in registration order
};

std::vector<Page>& Pages() {
    static std::vector<Page> pages;
    return pages;
}

bool OnPalette(TClass AClass) { return !FindPalettePage(AClass).empty(); }

} // namespace

void RegisterComponents(const String& PageName, const std::vector<TClass>& Classes) {
    if (Trim(PageName).empty()) throw EDesignError("RegisterComponents: the page has no name");
    for (TClass c : Classes) {
        if (!c || !c->IsComponentFactory())
            throw EDesignError("RegisterComponents: " + String(c ? c->ClassName() : "nil") +
                               " is not a component class that can be created");
    }
    std::vector<TClass> added;
    for (TClass c : Classes)
        if (!OnPalette(c) && std::find(added.begin(), added.end(), c) == added.end()) added.push_back(c);
    if (added.empty()) return;
    auto& pages = Pages();
    auto it = std::find_if(pages.begin(), pages.end(), [&](const Page& p) { return SameText(p.Name, PageName); });
    if (it == pages.end()) it = pages.insert(pages.end(), Page{PageName, {}});
    for (TClass c : added) {
        bool known = GetClass(c->ClassName()) == c;
        RegisterClass(c);
        it->Buttons.push_back({c, CurrentRegistrationGroup(), !known});
    }
}

std::vector<String> GetPalettePages() {
    std::vector<String> names;
    for (const Page& p : Pages()) names.push_back(p.Name);
    return names;
}

std::vector<TClass> GetPaletteClasses(const String& PageName) {
    std::vector<TClass> classes;
    for (const Page& p : Pages())
        if (SameText(p.Name, PageName))
            for (const Button& b : p.Buttons) classes.push_back(b.Class);
    return classes;
}

String FindPalettePage(TClass AClass) {
    for (const Page& p : Pages())
        for (const Button& b : p.Buttons)
            if (b.Class == AClass) return p.Name;
    return String();
}

bool LoadPaletteBitmap(TClass AClass, TBitmap& Bitmap) {
    TResourceBlob blob;
    if (!AClass || !FindResourceData(AnsiUpperCase(AClass->ClassName()), blob)) return false;
    Bitmap.LoadFromBytes(blob.Data, blob.Size);
    // The background colour is the lower-left pixel (magenta): drawn, it is left out.
    Bitmap.SetTransparent(true);
    return true;
}

namespace detail {

// Buttons of the group go; so do pages left empty, and classes that only the
// palette had put into the class registry.
void UnregisterPaletteGroup(int Group) {
    auto& pages = Pages();
    for (Page& p : pages) {
        auto& b = p.Buttons;
        for (const Button& x : b)
            if (x.Group == Group && x.RegisteredClass) UnRegisterClass(x.Class);
        b.erase(std::remove_if(b.begin(), b.end(), [Group](const Button& x) { return x.Group == Group; }), b.end());
    }
    pages.erase(std::remove_if(pages.begin(), pages.end(), [](const Page& p) { return p.Buttons.empty(); }),
                pages.end());
}

} // namespace detail

} // namespace vcl
