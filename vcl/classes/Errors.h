// The exception classes of the classes layer (lists, components, streams and
// form files). All derive from vcl::Exception; the filer family nests so that
// a caller catching EReadError also sees parser and class-lookup failures.
//
//   Exception
//   ├── EListError          index out of range, duplicate in a sorted list
//   ├── EComponentError     bad or duplicate component name
//   └── EStreamError        stream I/O
//       ├── EFCreateError, EFOpenError   a file that cannot be created / opened
//       └── EFilerError     form files
//           ├── EReadError  malformed text, unknown property, wrong value kind,
//           │   │           unresolved reference
//           │   ├── EParserError     text that is not a form file at all
//           │   └── EMethodNotFound  an event handler name the root does not know
//           ├── EWriteError
//           └── EClassNotFound     a class name with no registered class
#pragma once

#include "vcl/rtl/SysUtils.h"

namespace vcl {

VCL_DECLARE_EXCEPTION(EListError, Exception);
VCL_DECLARE_EXCEPTION(EComponentError, Exception);
VCL_DECLARE_EXCEPTION(EStreamError, Exception);
VCL_DECLARE_EXCEPTION(EFCreateError, EStreamError);
VCL_DECLARE_EXCEPTION(EFOpenError, EStreamError);
VCL_DECLARE_EXCEPTION(EFilerError, EStreamError);
VCL_DECLARE_EXCEPTION(EReadError, EFilerError);
VCL_DECLARE_EXCEPTION(EParserError, EReadError);
VCL_DECLARE_EXCEPTION(EWriteError, EFilerError);
VCL_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
VCL_DECLARE_EXCEPTION(EMethodNotFound, EReadError);

} // namespace vcl
