// DBAccess: the data-access headers as the grids layer includes them.
//
// FIXME-LAYER: vcl/db (DBCommon.h) and vcl/controls (Controls.h) each declare
// `enum TAlignment { taLeftJustify, taRightJustify, taCenter }` in namespace
// vcl, so no file can include both. Until the enum lives in one lower layer,
// the data-access headers are read here with their copy renamed to
// TDBAlignment / dbta*; the grids convert with ToAlignment. Only return types
// use the renamed enum here (TField::GetAlignment), so the db library links
// unchanged. Every grids file and grids test includes this header instead of
// vcl/db headers. Remove this file once the enum is shared.
#pragma once

#define TAlignment TDBAlignment
#define taLeftJustify dbtaLeftJustify
#define taRightJustify dbtaRightJustify
#define taCenter dbtaCenter
#include "vcl/db/DBCommon.h"
#include "vcl/db/DataSet.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/db/SqliteDataSet.h"
#undef TAlignment
#undef taLeftJustify
#undef taRightJustify
#undef taCenter

#include "vcl/controls/Controls.h"

namespace vcl {

// The controls' alignment of a field's alignment (same ordinals).
inline TAlignment ToAlignment(TDBAlignment A) { return static_cast<TAlignment>(static_cast<int>(A)); }

} // namespace vcl
