// StringList: TStrings (the list-of-strings interface) and TStringList.
// (File map of the folder: see TypInfo.h.)
//
// Indexes are 0-based; an index out of range raises EListError "List index
// out of bounds (N)". Lookups (IndexOf, IndexOfName, Values, Find) ignore
// letter case unless CaseSensitive is set (AnsiCompareText / AnsiCompareStr).
// In form files a TStrings sub-object streams as `Items.Strings = ( 'a' 'b' )`.
#pragma once

#include <functional>
#include <vector>

#include "vcl/classes/Classes.h"
#include "vcl/rtl/Events.h"

namespace vcl {

class TStream;

class TStrings : public TPersistent {
    VCL_DECLARE_CLASS(TStrings, TPersistent)
public:
    TStrings() = default;
    ~TStrings() override;

    // ---- the primitives a descendant supplies ----
    virtual int GetCount() const = 0;
    virtual String Get(int Index) const = 0;
    virtual void Insert(int Index, const String& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    // Defaults: Put = Delete + Insert (keeping the object); objects are not stored.
    virtual void Put(int Index, const String& S);
    virtual TObject* GetObject(int Index) const;
    virtual void PutObject(int Index, TObject* AObject);

    // ---- built on them ----
    String GetStrings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const String& S) { Put(Index, S); }
    // The index of the new string (its sorted place in a sorted list).
    virtual int Add(const String& S);
    int AddObject(const String& S, TObject* AObject);
    void InsertObject(int Index, const String& S, TObject* AObject);
    void Append(const String& S) { Add(S); }
    void AddStrings(TStrings* Strings);
    // -1 when absent.
    virtual int IndexOf(const String& S) const;
    int IndexOfName(const String& Name) const;
    int IndexOfObject(const TObject* AObject) const;
    virtual void Move(int CurIndex, int NewIndex);
    virtual void Exchange(int Index1, int Index2);
    bool Equals(const TStrings* Strings) const;

    // "Name=Value" lines.
    String GetNames(int Index) const;
    String GetValueFromIndex(int Index) const;
    String GetValue(const String& Name) const;
    // An empty Value removes the line.
    void SetValue(const String& Name, const String& Value);

    // Lines each followed by "\n"; setting splits at "\r\n", "\n" or "\r".
    String GetText() const;
    virtual void SetText(const String& Value);
    // Items separated by Delimiter; an item holding blanks, the delimiter, the
    // quote or control characters (or empty) is quoted with QuoteChar doubled
    // inside. Setting: unquoted blanks also separate items.
    String GetDelimitedText() const;
    void SetDelimitedText(const String& Value);
    // DelimitedText with ',' and '"'.
    String GetCommaText() const;
    void SetCommaText(const String& Value);
    char GetDelimiter() const { return FDelimiter; }
    void SetDelimiter(char Value) { FDelimiter = Value; }
    char GetQuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char Value) { FQuoteChar = Value; }

    // Nested brackets; SetUpdateState(true/false) at the outermost ones.
    void BeginUpdate();
    void EndUpdate();
    int GetUpdateCount() const { return FUpdateCount; }

    void LoadFromStream(TStream* Stream);   // the remaining bytes, as Text
    void SaveToStream(TStream* Stream) const;
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName) const;

    // From another TStrings: strings and objects.
    void Assign(TPersistent* Source) override;

protected:
    void DefineProperties(TFiler* Filer) override;
    virtual void SetUpdateState(bool Updating) { (void)Updating; }
    [[noreturn]] static void IndexError(int Index);
    virtual int CompareStrings(const String& S1, const String& S2) const { return AnsiCompareText(S1, S2); }

private:
    int FUpdateCount = 0;
    char FDelimiter = ',';
    char FQuoteChar = '"';
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
    VCL_DECLARE_CLASS(TStringList, TStrings)
public:
    TStringList() = default;
    ~TStringList() override;

    int GetCount() const override { return static_cast<int>(FList.size()); }
    String Get(int Index) const override;
    void Put(int Index, const String& S) override;        // EListError on a sorted list
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    int Add(const String& S) override;
    void Insert(int Index, const String& S) override;     // EListError on a sorted list
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const String& S) const override;

    // Sorted lists only: true when found; Index is where S is or would go.
    bool Find(const String& S, int& Index) const;
    void Sort();
    // Compare(List, I, J) < 0 when item I goes before item J.
    void CustomSort(const std::function<int(TStringList* List, int Index1, int Index2)>& Compare);

    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates GetDuplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool GetCaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    // When set, the list deletes the objects of the strings it deletes.
    bool GetOwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    TNotifyEvent GetOnChanging() const { return FOnChanging; }
    void SetOnChanging(TNotifyEvent Value) { FOnChanging = std::move(Value); }

protected:
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const String& S1, const String& S2) const override;
    virtual void Changed();
    virtual void Changing();

private:
    struct Item {
        String Str;
        TObject* Obj;   // owned only with OwnsObjects
    };
    void InsertItem(int Index, const String& S, TObject* AObject);
    void CheckIndex(int Index) const;

    std::vector<Item> FList;   // string = FList[Index].Str
    bool FSorted = false;      // FList is kept in CompareStrings order
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChanging;
};

} // namespace vcl
