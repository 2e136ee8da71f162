// The data-access layer in one include:
//
//   DBCommon.h       field types and kinds, dataset states, data events, bookmarks, EDatabaseError
//   Fields.h         TField and its family, TFieldDefs, TFields
//   DataSet.h        TDataSet, TDataSource, TDataLink (the buffered window and its links)
//   RecordWindow.h   the buffered window itself (TRecordWindow)
//   RecordSource.h   what a dataset reads records from (TRecordSource)
//   MemDataSet.h     TMemDataSet over TMemRecordSource (MemRecordSource.h)
//   SqliteDataSet.h  TSqliteConnection, TSqliteDataSet over the sources of SqliteSource.h
//   Sqlite.h         the RAII layer over the SQLite C API
//   PgDataSet.h      TPgConnection, TPgDataSet over a PostgreSQL table (PgSource.h)
//   Pg.h             the RAII layer over libpq
#pragma once

#include "vcl/db/DBCommon.h"
#include "vcl/db/DataSet.h"
#include "vcl/db/Fields.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/db/PgDataSet.h"
#include "vcl/db/SqliteDataSet.h"

namespace vcl {

// Registers every component class of this layer for form files (the
// datasets, the data source, the connection and each field class). Safe to
// call more than once.
void RegisterDBClasses();

} // namespace vcl
