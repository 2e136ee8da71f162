#include "vcl/db/DBCommon.h"

namespace vcl {

const char* FieldTypeName(TFieldType Type) {
    static const char* const names[] = {
        "Unknown", "String", "Smallint", "Integer", "Word", "Boolean", "Float", "Currency", "BCD", "Date",
        "Time", "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic", "FmtMemo", "ParadoxOle",
        "DBaseOle", "TypedBinary", "Cursor", "FixedChar", "WideString", "Largeint", "ADT", "Array", "Reference",
        "DataSet"};
    int i = static_cast<int>(Type);
    return i >= 0 && i < static_cast<int>(sizeof names / sizeof names[0]) ? names[i] : "Unknown";
}

String QuoteIdentifier(std::string_view Name) {
    if (Name.find('\0') != std::string_view::npos)
        throw EDatabaseError("A name may not contain a NUL character");
    String out;
    out.reserve(Name.size() + 2);
    out += '"';
    for (char c : Name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace vcl
