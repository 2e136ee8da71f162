// Register: the palette page, the property editors, the component editor.
//
//   the designer (LoadPackage, or a program linking this library) -> Register
//   -> RegisterComponents / RegisterPropertyEditor / RegisterComponentEditor (vcl/designer)
#include "cwfReg/cwfReg.h"

#include "cwfBands/cwfColumn.h"
#include "cwfBands/cwfGrid.h"
#include "cwfTmplt/cwfBlob.h"
#include "cwfTmplt/cwfBoolean.h"
#include "cwfTmplt/cwfCalculator.h"
#include "cwfTmplt/cwfCalendar.h"
#include "cwfTmplt/cwfNumPad.h"
#include "cwfTmplt/cwfParent.h"
#include "cwfTmplt/cwfTemplate.h"
#include "vcl/designer/Palette.h"

namespace cwf {

const char* const cwfPaletteName = "Crossweft";

// One line per button, in the page's order.
const std::vector<vcl::TClass>& PaletteClasses() {
    static const std::vector<vcl::TClass> classes = {
        TCrossweft::StaticClass(),
        TcwfCalendar::StaticClass(),
        TcwfNumPad::StaticClass(),
        TcwfCalculator::StaticClass(),
        TcwfBoolean::StaticClass(),
        TcwfGraphic::StaticClass(),
        TcwfMemo::StaticClass(),
        TcwfParent::StaticClass(),
    };
    return classes;
}

void Register() {
    vcl::RegisterComponents(cwfPaletteName, PaletteClasses());
    vcl::RegisterPropertyEditor(vcl::TypeInfoOf(vcl::tkString, "string"), TcwfColumn::StaticClass(), "ParentName",
                                vcl::PropertyEditorClass<TcwfParentNameProperty>());
    vcl::RegisterPropertyEditor(vcl::TypeInfoOf(TcwfTemplate::StaticClass()), TcwfColumn::StaticClass(), "Template",
                                vcl::PropertyEditorClass<TcwfTemplateProperty>());
    vcl::RegisterComponentEditor(TCrossweft::StaticClass(), vcl::ComponentEditorClass<TcwfComponentEditor>());
}

} // namespace cwf
