// BlobColumns: the picture and memo columns of the viewer's default layout.
//
// A picture column (a graphic field, or a blob whose first records hold
// pictures) gets a picture template, a long-text column (a memo field) a memo
// template; both show the contents in every cell and, unless the grid is
// read-only, an ellipsis button whose click opens their editor (BlobEditors.h).
// A band that holds a picture is made at least 48 pixels high.
#pragma once

namespace cwf {
class TCrossweft;
} // namespace cwf
namespace vcl {
class TDataSet;
class TForm;
} // namespace vcl

namespace viewer {

// Grid's columns must be made; DataSet is its open dataset; the templates are owned by Form.
void AddBlobTemplates(cwf::TCrossweft* Grid, vcl::TForm* Form, vcl::TDataSet* DataSet, bool ReadOnly);

} // namespace viewer
