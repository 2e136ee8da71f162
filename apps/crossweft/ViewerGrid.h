// ViewerGrid: the one place the viewer names its grid class.
//
// Everything else in the viewer sees the grid as a TWinControl with a
// published DataSource property, so changing the grid the viewer shows is a
// change to CreateViewerGrid and RegisterViewerGridClasses only.
#pragma once

namespace vcl {
class TForm;
class TWinControl;
class TDataSource;
} // namespace vcl

namespace viewer {

// What the default layout is made from (no form file given).
struct TViewerLayout {
    // The grid shows the table but does not let it be edited.
    bool ReadOnly = false;
};

// Registers the grid classes a form file may name (idempotent).
void RegisterViewerGridClasses();

// Makes the default grid on Form: named "Grid", Align = alClient, connected to
// Source (not owned; must outlive the grid), with one column per field of
// Source's dataset as the grid builds them by default. Owned by Form; becomes
// the form's active control.
vcl::TWinControl* CreateViewerGrid(vcl::TForm* Form, vcl::TDataSource* Source, const TViewerLayout& Layout);

} // namespace viewer
