// BlobEditors: what the ellipsis button of a picture or memo cell opens in the
// viewer's default layout. Each editor is a small window of its own beside the
// grid (not modal: the grid stays usable):
//   a memo      the field's text in a TMemo; Save writes it into the field
//   a picture   a file name; Load reads the file, and writes its bytes into the
//               field only when they are a picture (BMP, PNG or JPEG) — else a
//               message names the reason and the field keeps its value
// The field is written with the dataset in edit mode; the grid posts the record
// as for any other edit (when the user leaves it, or when the window closes).
#pragma once

#include "vcl/rtl/SysUtils.h"

namespace vcl {
class TField;
class TForm;
} // namespace vcl

namespace viewer {

// The editor window (owned by Owner, freed when closed); Field must outlive it
// (the grid's dataset stays open while the window shows).
vcl::TForm* OpenMemoEditor(vcl::TForm* Owner, vcl::TField* Field, const vcl::String& Title);
vcl::TForm* OpenPictureLoader(vcl::TForm* Owner, vcl::TField* Field, const vcl::String& Title);

// Reads FileName and stores it into Field (a blob field) when it is a picture.
// Raises EInvalidGraphic (not a picture, or broken) or EFOpenError/EReadError;
// Field is unchanged then. Files above 64 MiB are refused.
void LoadPictureFile(vcl::TField* Field, const vcl::String& FileName);

} // namespace viewer
