// ViewerGrid.cpp: the viewer's default grid (see ViewerGrid.h).
#include "apps/crossweft/ViewerGrid.h"

#include "vcl/controls/Forms.h"
#include "vcl/grids/DBGrids.h"

namespace viewer {

using namespace vcl;

void RegisterViewerGridClasses() { RegisterGridClasses(); }

TWinControl* CreateViewerGrid(TForm* Form, TDataSource* Source, const TViewerLayout& Layout) {
    auto* grid = new TDBGrid(Form);
    grid->SetName("Grid");
    grid->SetParent(Form);
    grid->SetAlign(alClient);
    grid->SetReadOnly(Layout.ReadOnly);
    grid->SetDataSource(Source);
    return grid;
}

} // namespace viewer
