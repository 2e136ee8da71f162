// Palette: the component palette — pages of buttons, one per registered
// component class, in registration order — and the buttons' bitmaps.
// (File map of the folder: see DesignIntf.h.)
#pragma once

#include <initializer_list>
#include <vector>

#include "vcl/designer/DesignIntf.h"
#include "vcl/graphics/Graphics.h"

namespace vcl {

// Adds Classes (component classes with an owner constructor) to the page named
// Page (created at the end when new), in the given order, and registers them
// for form files. A class already on the palette keeps its place. An empty
// page name or a class that is not a creatable component: EDesignError, and
// nothing is added.
void RegisterComponents(const String& Page, const std::vector<TClass>& Classes);

// Page names in the order their first class was registered.
std::vector<String> GetPalettePages();
// The buttons of Page (ignoring case), in order; empty for an unknown page.
std::vector<TClass> GetPaletteClasses(const String& Page);
// The page holding AClass, or "" when it is not on the palette.
String FindPalettePage(TClass AClass);

// A button's bitmap: the resource named after the class in capitals
// ("TCROSSWEFT"). False, and Bitmap unchanged, when there is none.
bool LoadPaletteBitmap(TClass AClass, TBitmap& Bitmap);

} // namespace vcl
