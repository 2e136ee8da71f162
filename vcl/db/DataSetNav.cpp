#include "vcl/db/DataSet.h"

// Call flow (navigation, bookmarks, searching):
//   First / Last / MoveBy / SetRecNo -> CheckBrowseMode -> TRecordWindow op
//        -> AfterWindowMove: links shifted, deDataSetScroll or deDataSetChange
//   GotoBookmark / Locate            -> TRecordWindow::Rebuild, or a move
//        inside the window when the record is already buffered
//   Lookup                           -> TRecordSource::Locate + FetchRow
//        (the current record does not move)

namespace vcl {

void TDataSet::AfterWindowMove(int Shift) {
    ResetActive();
#ifndef NDEBUG
    if (String fault = FWindow.CheckWindow(); !fault.empty()) DatabaseError("Record window broken: " + fault);
#endif
    if (Shift == TRecordWindow::kRebuilt) {
        DataEvent(deDataSetChange, 0);
    } else {
        ShiftLinks(Shift);
        DataEvent(deDataSetScroll, Shift);
    }
}

void TDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    Fire(FBeforeScroll);
    FWindow.First();
    AfterWindowMove(TRecordWindow::kRebuilt);
    Fire(FAfterScroll);
}

void TDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    Fire(FBeforeScroll);
    FWindow.Last();
    AfterWindowMove(TRecordWindow::kRebuilt);
    Fire(FAfterScroll);
}

int TDataSet::MoveBy(int Distance) {
    CheckActive();
    CheckBrowseMode();
    if (Distance == 0 || (Distance > 0 && FWindow.Eof()) || (Distance < 0 && FWindow.Bof())) return 0;
    Fire(FBeforeScroll);
    int moved = 0;
    const int shift = FWindow.MoveBy(Distance, moved);
    AfterWindowMove(shift);
    Fire(FAfterScroll);
    return moved;
}

int64_t TDataSet::GetRecNo() {
    if (!GetActive() || FState == dsInsert) return -1;
    return FWindow.RecNo();
}

void TDataSet::SetRecNo(int64_t Value) {
    CheckActive();
    CheckBrowseMode();
    if (FWindow.Count() == 0) return;
    const int64_t count = GetRecordCount();
    Value = std::clamp<int64_t>(Value, 1, count);
    const int64_t cur = FWindow.RecNo();
    const int64_t distance = Value - cur;
    if (distance == 0) return;
    if (distance > INT32_MAX || distance < INT32_MIN) DatabaseError("Record number out of range");
    Fire(FBeforeScroll);
    int moved = 0;
    const int shift = FWindow.MoveBy(static_cast<int>(distance), moved);
    AfterWindowMove(shift);
    Fire(FAfterScroll);
}

bool TDataSet::GotoFraction(double Fraction) {
    CheckActive();
    const TBookmarkStr bookmark = FSource ? FSource->GuessAt(std::clamp(Fraction, 0.0, 1.0)) : TBookmarkStr();
    if (bookmark.empty()) return false;
    GotoBookmark(bookmark);
    return true;
}

int64_t TDataSet::GetRecordCount() {
    if (!GetActive() || !FSource) return 0;
    return FSource->Count();
}

TBookmarkStr TDataSet::GetBookmark() const {
    if (!GetActive() || FActiveRecord < 0 || FActiveRecord >= FWindow.Count()) return "";
    return FWindow.Buffer(FActiveRecord).Bookmark;
}

void TDataSet::GotoBookmark(const TBookmarkStr& Bookmark) {
    CheckActive();
    CheckBrowseMode();
    if (Bookmark.empty() || !FSource->BookmarkValid(Bookmark)) DatabaseError("Record not found");
    Fire(FBeforeScroll);
    // Already buffered: a move inside the window keeps every row in place.
    for (int i = 0; i < FWindow.Count(); ++i) {
        if (FWindow.Buffer(i).Bookmark == Bookmark) {
            int moved = 0;
            const int shift = FWindow.MoveBy(i - FWindow.Current(), moved);
            AfterWindowMove(shift);
            Fire(FAfterScroll);
            return;
        }
    }
    FWindow.Rebuild(Bookmark, FWindow.Current());
    AfterWindowMove(TRecordWindow::kRebuilt);
    Fire(FAfterScroll);
}

int TDataSet::CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) {
    if (A.empty() || B.empty()) return A.empty() == B.empty() ? 0 : A.empty() ? 1 : -1;
    if (!GetActive() || !FSource) {
        int c = A.compare(B);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return FSource->CompareBookmarks(A, B);
}

bool TDataSet::BookmarkValid(const TBookmarkStr& Bookmark) {
    return GetActive() && !Bookmark.empty() && FSource->BookmarkValid(Bookmark);
}

std::vector<TField*> TDataSet::FieldList(const String& Names) const {
    std::vector<TField*> out;
    size_t start = 0;
    while (start <= Names.size()) {
        size_t end = Names.find(';', start);
        if (end == String::npos) end = Names.size();
        String name = Trim(std::string_view(Names).substr(start, end - start));
        if (!name.empty()) out.push_back(FieldByName(name));
        start = end + 1;
    }
    if (out.empty()) DatabaseError("No field names given");
    return out;
}

std::vector<int> TDataSet::DataFieldDefIndexes(const std::vector<TField*>& Fields) const {
    std::vector<int> out;
    for (TField* f : Fields) {
        if (f->FFieldKind != fkData || f->FFieldNo <= 0)
            DatabaseError(Format("Field '%s' is not a data field and cannot be searched", {f->GetFieldName()}));
        out.push_back(f->FFieldNo - 1);
    }
    return out;
}

namespace {
// The wanted values in the fields' own kinds where they convert; a text kept
// as text for partial matches.
std::vector<Variant> SearchValues(const std::vector<TField*>& Fields, const std::vector<Variant>& Values,
                                  TLocateOptions Options) {
    std::vector<Variant> out;
    for (size_t i = 0; i < Fields.size(); ++i) {
        const Variant& v = Values[i];
        if (VarIsClear(v) || (Options.Contains(loPartialKey) && v.VarType() == TVarType::varString)) {
            out.push_back(v);
            continue;
        }
        try {
            out.push_back(Fields[i]->ConvertValue(v));
        } catch (const Exception&) {
            out.push_back(v);   // matches nothing of the field's kind, which is the right answer
        }
    }
    return out;
}
} // namespace

bool TDataSet::Locate(const String& KeyFields, const std::vector<Variant>& KeyValues, TLocateOptions Options) {
    CheckActive();
    CheckBrowseMode();
    std::vector<TField*> fields = FieldList(KeyFields);
    if (fields.size() != KeyValues.size()) DatabaseError("Locate needs one value per key field");
    TLocateRequest req{DataFieldDefIndexes(fields), SearchValues(fields, KeyValues, Options), Options};
    TBookmarkStr b = FSource->Locate(req);
    if (b.empty()) return false;
    GotoBookmark(b);
    return true;
}

Variant TDataSet::Lookup(const String& KeyFields, const std::vector<Variant>& KeyValues, const String& ResultField) {
    CheckActive();
    std::vector<TField*> fields = FieldList(KeyFields);
    if (fields.size() != KeyValues.size()) DatabaseError("Lookup needs one value per key field");
    TField* result = FieldByName(ResultField);
    if (result->FFieldKind != fkData) DatabaseError(Format("Field '%s' is not a data field", {ResultField}));
    TLocateRequest req{DataFieldDefIndexes(fields), SearchValues(fields, KeyValues, {}), {}};
    TBookmarkStr b = FSource->Locate(req);
    if (b.empty()) return Variant::Null();
    TRecordRow row;
    if (!FSource->FetchRow(b, row)) return Variant::Null();
    return row.Values[static_cast<size_t>(result->FFieldNo - 1)];
}

std::shared_ptr<const TFilter> TDataSet::MakeFilter(const String& Text, bool Filtered, TFilterOptions Options) const {
    if (!Filtered || Trim(Text).empty()) return nullptr;
    TFilterFields fields;
    fields.IndexOf = [this](const String& Name) { return FFieldDefs.IndexOf(Name); };
    fields.Convert = [this](int Def, const Variant& Literal) {
        TField* f = FFields.FieldByNumber(Def + 1);
        return f ? f->ConvertValue(Literal) : Literal;
    };
    return ParseFilter(Text, Options, fields);
}

void TDataSet::ApplyFilter(const String& Text, bool Filtered, TFilterOptions Options) {
    if (!GetActive()) {
        FFilterText = Text;
        FFiltered = Filtered;
        FFilterOptions = Options;
        return;
    }
    CheckBrowseMode();
    // Parsed before anything changes: a bad text keeps the old filter.
    std::shared_ptr<const TFilter> filter = MakeFilter(Text, Filtered, Options);
    FFilterText = Text;
    FFiltered = Filtered;
    FFilterOptions = Options;
    Fire(FBeforeScroll);
    FSource->SetFilter(std::move(filter));
    FWindow.First();
    AfterWindowMove(TRecordWindow::kRebuilt);
    Fire(FAfterScroll);
}

void TDataSet::ReorderSource(const std::function<void()>& Change) {
    if (!GetActive()) return Change();
    CheckBrowseMode();
    Fire(FBeforeScroll);
    Change();
    FWindow.First();
    AfterWindowMove(TRecordWindow::kRebuilt);
    Fire(FAfterScroll);
}

void TDataSet::SetFilter(const String& Value) {
    if (Value != FFilterText) ApplyFilter(Value, FFiltered, FFilterOptions);
}

void TDataSet::SetFiltered(bool Value) {
    if (Value != FFiltered) ApplyFilter(FFilterText, Value, FFilterOptions);
}

void TDataSet::SetFilterOptions(TFilterOptions Value) {
    if (Value != FFilterOptions) ApplyFilter(FFilterText, FFiltered, Value);
}

void TDataSet::Refresh() {
    CheckActive();
    CheckBrowseMode();
    const TBookmarkStr b = FWindow.Current() >= 0 ? FWindow.Buffer(FWindow.Current()).Bookmark : TBookmarkStr();
    if (b.empty() || !FWindow.Rebuild(b, FWindow.Current())) FWindow.First();
    AfterWindowMove(TRecordWindow::kRebuilt);
}

} // namespace vcl
