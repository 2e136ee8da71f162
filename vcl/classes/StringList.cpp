// StringList: TStrings built on its primitives; TStringList over a vector.
//
//   Text / CommaText / Values  -> Get/Insert/Delete primitives
//   TStringList::Add (sorted)  -> Find (binary search) -> InsertItem
//   every change               -> Changing / Changed -> OnChanging / OnChange (not while updating)
#include "vcl/classes/StringList.h"

#include <algorithm>

#include "vcl/classes/Filer.h"
#include "vcl/classes/Streams.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

// ---------------------------------------------------------------------------
// TStrings
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TStrings) {}

TStrings::~TStrings() = default;

void TStrings::IndexError(int Index) { throw EListError("List index out of bounds (" + IntToStr(Index) + ")"); }

void TStrings::Put(int Index, const String& S) {
    TObject* obj = GetObject(Index);
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    PutObject(Index, nullptr);   // the object stays with the new string
    Delete(Index);
    InsertObject(Index, S, obj);
}

TObject* TStrings::GetObject(int Index) const {
    (void)Index;
    return nullptr;
}

void TStrings::PutObject(int Index, TObject* AObject) {
    (void)Index;
    (void)AObject;
}

int TStrings::Add(const String& S) {
    int index = GetCount();
    Insert(index, S);
    return index;
}

int TStrings::AddObject(const String& S, TObject* AObject) {
    int index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TStrings::InsertObject(int Index, const String& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::AddStrings(TStrings* Strings) {
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    for (int i = 0; i < Strings->GetCount(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
}

int TStrings::IndexOf(const String& S) const {
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), S) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(const String& Name) const {
    for (int i = 0; i < GetCount(); ++i) {
        String s = Get(i);
        size_t eq = s.find('=');
        if (eq != String::npos && CompareStrings(s.substr(0, eq), Name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

void TStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    if (NewIndex < 0 || NewIndex >= GetCount()) IndexError(NewIndex);
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    String s = Get(CurIndex);
    TObject* obj = GetObject(CurIndex);
    PutObject(CurIndex, nullptr);   // the object moves; it must not be freed on the way
    Delete(CurIndex);
    InsertObject(NewIndex, s, obj);
}

void TStrings::Exchange(int Index1, int Index2) {
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    String s1 = Get(Index1), s2 = Get(Index2);
    TObject* o1 = GetObject(Index1);
    TObject* o2 = GetObject(Index2);
    Put(Index1, s2);
    PutObject(Index1, o2);
    Put(Index2, s1);
    PutObject(Index2, o1);
}

bool TStrings::Equals(const TStrings* Strings) const {
    if (GetCount() != Strings->GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != Strings->Get(i)) return false;
    return true;
}

String TStrings::GetNames(int Index) const {
    String s = Get(Index);
    size_t eq = s.find('=');
    return eq == String::npos ? String() : s.substr(0, eq);
}

String TStrings::GetValueFromIndex(int Index) const {
    String s = Get(Index);
    size_t eq = s.find('=');
    return eq == String::npos ? String() : s.substr(eq + 1);
}

String TStrings::GetValue(const String& Name) const {
    int i = IndexOfName(Name);
    return i < 0 ? String() : GetValueFromIndex(i);
}

void TStrings::SetValue(const String& Name, const String& Value) {
    int i = IndexOfName(Name);
    if (Value.empty()) {
        if (i >= 0) Delete(i);
    } else if (i >= 0) {
        Put(i, Name + "=" + Value);
    } else {
        Add(Name + "=" + Value);
    }
}

String TStrings::GetText() const {
    String text;
    for (int i = 0; i < GetCount(); ++i) {
        text += Get(i);
        text += '\n';
    }
    return text;
}

void TStrings::SetText(const String& Value) {
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    Clear();
    size_t start = 0;
    while (start < Value.size()) {
        size_t brk = Value.find_first_of("\r\n", start);
        if (brk == String::npos) {
            Add(Value.substr(start));
            break;
        }
        Add(Value.substr(start, brk - start));
        start = brk + ((Value[brk] == '\r' && brk + 1 < Value.size() && Value[brk + 1] == '\n') ? 2 : 1);
    }
}

String TStrings::GetDelimitedText() const {
    if (GetCount() == 1 && Get(0).empty()) return String(2, FQuoteChar);
    String text;
    for (int i = 0; i < GetCount(); ++i) {
        String s = Get(i);
        bool quote = s.empty() && GetCount() > 1;
        for (char c : s)
            if (static_cast<unsigned char>(c) <= ' ' || c == FDelimiter || c == FQuoteChar) quote = true;
        if (i) text += FDelimiter;
        if (!quote) {
            text += s;
            continue;
        }
        text += FQuoteChar;
        for (char c : s) {
            if (c == FQuoteChar) text += FQuoteChar;
            text += c;
        }
        text += FQuoteChar;
    }
    return text;
}

void TStrings::SetDelimitedText(const String& Value) {
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    Clear();
    // Blanks (control characters and NUL included) separate items; every
    // branch below consumes at least one byte, so the scan always ends.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t p = 0, n = Value.size();
    while (p < n && blank(Value[p])) ++p;
    while (p < n) {
        String item;
        if (Value[p] == FQuoteChar) {
            ++p;
            while (p < n) {
                if (Value[p] == FQuoteChar) {
                    if (p + 1 < n && Value[p + 1] == FQuoteChar) {
                        item += FQuoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += Value[p++];
            }
        } else {
            size_t start = p;
            while (p < n && static_cast<unsigned char>(Value[p]) > ' ' && Value[p] != FDelimiter) ++p;
            item = Value.substr(start, p - start);
        }
        Add(item);
        while (p < n && blank(Value[p])) ++p;
        if (p < n && Value[p] == FDelimiter) {
            ++p;
            if (p == n) Add(String());   // a trailing delimiter ends with an empty item
            while (p < n && blank(Value[p])) ++p;
        }
    }
}

String TStrings::GetCommaText() const {
    TStrings* self = const_cast<TStrings*>(this);
    char d = FDelimiter, q = FQuoteChar;
    self->FDelimiter = ',';
    self->FQuoteChar = '"';
    auto restore = ScopeExit([&] {
        self->FDelimiter = d;
        self->FQuoteChar = q;
    });
    return GetDelimitedText();
}

void TStrings::SetCommaText(const String& Value) {
    char d = FDelimiter, q = FQuoteChar;
    FDelimiter = ',';
    FQuoteChar = '"';
    auto restore = ScopeExit([&] {
        FDelimiter = d;
        FQuoteChar = q;
    });
    SetDelimitedText(Value);
}

void TStrings::BeginUpdate() {
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream* Stream) {
    String text;
    char buf[64 * 1024];
    for (int64_t n; (n = Stream->Read(buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    SetText(text);
}

void TStrings::SaveToStream(TStream* Stream) const {
    String text = GetText();
    Stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStrings::LoadFromFile(const String& FileName) {
    TFileStream f(FileName, fmOpenRead);
    LoadFromStream(&f);
}

void TStrings::SaveToFile(const String& FileName) const {
    TFileStream f(FileName, fmCreate);
    SaveToStream(&f);
}

void TStrings::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TStrings*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    if (source == this) return;
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    Clear();
    FDelimiter = source->FDelimiter;
    FQuoteChar = source->FQuoteChar;
    AddStrings(source);
}

void TStrings::DefineProperties(TFiler* Filer) {
    auto* ancestor = dynamic_cast<TStrings*>(Filer->GetAncestor());
    bool hasData = ancestor ? !Equals(ancestor) : GetCount() > 0;
    Filer->DefineProperty(
        "Strings",
        [this](TReader* R) {
            BeginUpdate();
            auto end = ScopeExit([this] { EndUpdate(); });
            Clear();
            R->ReadListBegin();
            while (!R->EndOfList()) Add(R->ReadString());
            R->ReadListEnd();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (int i = 0; i < GetCount(); ++i) W->WriteString(Get(i));
            W->WriteListEnd();
        },
        hasData);
}

// ---------------------------------------------------------------------------
// TStringList
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TStringList) {}

TStringList::~TStringList() {
    FOnChange = nullptr;
    FOnChanging = nullptr;
    Clear();
}

void TStringList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= GetCount()) IndexError(Index);
}

void TStringList::Changing() {
    if (GetUpdateCount() == 0 && FOnChanging) FOnChanging(this);
}

void TStringList::Changed() {
    if (GetUpdateCount() == 0 && FOnChange) FOnChange(this);
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating) Changing();
    else Changed();
}

int TStringList::CompareStrings(const String& S1, const String& S2) const {
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

String TStringList::Get(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].Str;
}

void TStringList::Put(int Index, const String& S) {
    if (FSorted) throw EListError("Operation not allowed on sorted list");
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].Str = S;
    Changed();
}

TObject* TStringList::GetObject(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].Obj;
}

void TStringList::PutObject(int Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].Obj = AObject;
    Changed();
}

bool TStringList::Find(const String& S, int& Index) const {
    int lo = 0, hi = GetCount() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = CompareStrings(FList[static_cast<size_t>(mid)].Str, S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (FDuplicates != dupAccept) lo = mid;
            }
        }
    }
    Index = lo;
    return found;
}

int TStringList::Add(const String& S) {
    if (!FSorted) {
        InsertItem(GetCount(), S, nullptr);
        return GetCount() - 1;
    }
    int index = 0;
    if (Find(S, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EListError("String list does not allow duplicates");
    }
    InsertItem(index, S, nullptr);
    return index;
}

void TStringList::Insert(int Index, const String& S) {
    if (FSorted) throw EListError("Operation not allowed on sorted list");
    if (Index < 0 || Index > GetCount()) IndexError(Index);
    InsertItem(Index, S, nullptr);
}

void TStringList::InsertItem(int Index, const String& S, TObject* AObject) {
    Changing();
    FList.insert(FList.begin() + Index, Item{S, AObject});
    Changed();
}

void TStringList::Delete(int Index) {
    CheckIndex(Index);
    Changing();
    TObject* obj = FList[static_cast<size_t>(Index)].Obj;
    FList.erase(FList.begin() + Index);
    if (FOwnsObjects) delete obj;
    Changed();
}

void TStringList::Clear() {
    if (FList.empty()) return;
    Changing();
    std::vector<Item> old;
    old.swap(FList);
    if (FOwnsObjects)
        for (Item& item : old) delete item.Obj;
    Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
    Changed();
}

int TStringList::IndexOf(const String& S) const {
    if (!FSorted) return TStrings::IndexOf(S);
    int index = 0;
    return Find(S, index) ? index : -1;
}

void TStringList::Sort() {
    CustomSort([](TStringList* List, int I, int J) {
        return List->CompareStrings(List->FList[static_cast<size_t>(I)].Str, List->FList[static_cast<size_t>(J)].Str);
    });
}

void TStringList::CustomSort(const std::function<int(TStringList*, int, int)>& Compare) {
    if (FList.size() < 2) return;
    Changing();
    // Sort a permutation so Compare sees the list in its original order.
    std::vector<int> order(FList.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Compare(this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(FList.size());
    for (int i : order) sorted.push_back(std::move(FList[static_cast<size_t>(i)]));
    FList.swap(sorted);
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (Value == FSorted) return;
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (Value == FCaseSensitive) return;
    FCaseSensitive = Value;
    if (FSorted) Sort();
}

} // namespace vcl
