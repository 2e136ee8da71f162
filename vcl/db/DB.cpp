#include "vcl/db/DB.h"

namespace vcl {

void RegisterDBClasses() {
    RegisterClasses({TDataSource::StaticClass(), TMemDataSet::StaticClass(), TSqliteConnection::StaticClass(),
                     TSqliteDataSet::StaticClass(), TPgConnection::StaticClass(), TPgDataSet::StaticClass(),
                     TStringField::StaticClass(), TIntegerField::StaticClass(),
                     TSmallintField::StaticClass(), TWordField::StaticClass(), TAutoIncField::StaticClass(),
                     TLargeintField::StaticClass(), TFloatField::StaticClass(), TCurrencyField::StaticClass(),
                     TBCDField::StaticClass(), TBooleanField::StaticClass(), TDateTimeField::StaticClass(),
                     TDateField::StaticClass(), TTimeField::StaticClass(), TBlobField::StaticClass(),
                     TMemoField::StaticClass(), TGraphicField::StaticClass(), TReferenceField::StaticClass(),
                     TDataSetField::StaticClass()});
}

} // namespace vcl
