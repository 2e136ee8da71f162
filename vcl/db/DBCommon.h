// Shared vocabulary of the data-access layer: field types and kinds, dataset
// states, the events a dataset sends to its data links, bookmarks and the
// layer's exception.
//
// Bookmarks are opaque strings (TBookmarkStr). An empty bookmark names no
// record; it sorts after every record in CompareBookmarks, so a search over a
// window that runs past its last filled row still sees rows in order.
#pragma once

#include <cstdint>

#include "vcl/classes/Classes.h"
#include "vcl/rtl/Set.h"
#include "vcl/rtl/SysUtils.h"

namespace vcl {

// Raised for every failed data-access operation: a closed dataset, a missing
// field, a failed Post (with SQLite's message), a bad type mapping.
VCL_DECLARE_EXCEPTION(EDatabaseError, Exception);

// "name" with embedded quotes doubled: the only way a name reaches SQL text,
// for SQLite and PostgreSQL alike. A name holding a NUL character raises
// EDatabaseError (either server would cut the text there).
String QuoteIdentifier(std::string_view Name);

// Ordinals are fixed: form files and sets store them.
enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat,
    ftCurrency, ftBCD, ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes,
    ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
    ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT,
    ftArray, ftReference, ftDataSet
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };
using TFieldKinds = Set<TFieldKind>;

enum TDataSetState {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields,
    dsFilter, dsNewValue, dsOldValue, dsCurValue
};

// What a dataset tells its data sources, which pass it on to their links.
enum TDataEvent {
    deFieldChange,      // Info: the TField* whose value changed
    deRecordChange,     // the current record changed as a whole (Info 0)
    deDataSetChange,    // the buffered window was rebuilt
    deDataSetScroll,    // the window or the current record moved
    deLayoutChange,     // fields were added, removed or changed shape
    deUpdateRecord,     // controls should write pending edits into fields
    deUpdateState,      // State changed (also Active)
    deCheckBrowseMode,  // controls should commit before the record changes
    deFocusControl      // Info: the TField* to focus
};

// Which values of an edited record must still be what was read for a post to
// write it: all of them, the edited ones, or none (the key alone finds it).
enum TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = Set<TLocateOption>;

using TBookmarkStr = String;
using TBookmark = TBookmarkStr;

// "String", "Integer", ... as messages name the types.
const char* FieldTypeName(TFieldType Type);

} // namespace vcl
