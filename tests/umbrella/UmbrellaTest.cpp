// The folders' umbrella headers compile together in one translation unit (no
// layer declares a name another already has), and every class a form file
// may name is registered by its layer.
#include "vcl/vcl.h"
#include "cwfBands/cwfBands.h"
#include "cwfTmplt/cwfTmplt.h"
#include "cwfReg/cwfReg.h"

#include <gtest/gtest.h>

namespace {

TEST(Umbrella, EveryLayerRegistersItsFormFileClasses) {
    vcl::RegisterGraphicsClasses();
    vcl::RegisterControlsClasses();
    vcl::RegisterDBClasses();
    vcl::RegisterGridClasses();
    cwf::RegisterCrossweftClasses();
    for (const char* name : {"TFont", "TForm", "TEdit", "TMonthCalendar", "TSqliteDataSet", "TDataSource",
                             "TDBGrid", "TCrossweft"})
        EXPECT_NE(vcl::GetClass(name), nullptr) << name;
}

} // namespace
