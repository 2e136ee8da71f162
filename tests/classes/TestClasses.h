// Test classes with published properties of every kind, shared by the
// classes-layer suites (RTTI, components, collections, form files).
#pragma once

#include "vcl/classes/Classes.h"
#include "vcl/classes/Filer.h"
#include "vcl/classes/StringList.h"
#include "vcl/rtl/Events.h"

namespace cwtest {

using vcl::String;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
extern const vcl::TEnumInfo TAlignInfo;
enum TStyleItem { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TStyle = vcl::Set<TStyleItem>;
extern const vcl::TEnumInfo TStyleInfo;
// clRed = 0x0000FF, clBlack = 0, clWindow = 0x80000005 (as graphics will have them).
extern const vcl::TIdentMapping TestColorIdents;

// A sub-object (what TFont is for controls).
class TTestFont : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TTestFont, vcl::TPersistent)
public:
    TTestFont() = default;
    int GetSize() const { return FSize; }
    void SetSize(int Value) { FSize = Value; ++Changes; }
    TStyle GetStyle() const { return FStyle; }
    void SetStyle(TStyle Value) { FStyle = Value; }
    String GetName() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    void Assign(vcl::TPersistent* Source) override;
    int Changes = 0;

private:
    int FSize = 8;
    TStyle FStyle;
    String FName;
};

class TTestWidget;

// A collection item with a sub-object and extra form-file properties
// (the shape of a grid column: Title.Caption, Title.Font.Style, Band, Size).
class TTestTitle : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TTestTitle, vcl::TPersistent)
public:
    TTestTitle() = default;
    String GetCaption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    TTestFont* GetFont() { return &FFont; }
    void Assign(vcl::TPersistent* Source) override;

private:
    String FCaption;
    TTestFont FFont;
};

class TTestColumn : public vcl::TCollectionItem {
    VCL_DECLARE_CLASS(TTestColumn, vcl::TCollectionItem)
public:
    explicit TTestColumn(vcl::TCollection* Collection) : vcl::TCollectionItem(Collection) {}
    String GetFieldName() const { return FFieldName; }
    void SetFieldName(const String& Value) { FFieldName = Value; Changed(false); }
    int GetWidth() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; Changed(false); }
    TTestTitle* GetTitle() { return &FTitle; }
    TTestWidget* GetLink() const { return FLink; }
    void SetLink(TTestWidget* Value) { FLink = Value; }
    int Band = 0;      // streamed by DefineProperties "Band" (not published)
    int Size = 1;      // "Size"
    void Assign(vcl::TPersistent* Source) override;
    String GetDisplayName() override { return FFieldName.empty() ? TCollectionItem::GetDisplayName() : FFieldName; }

protected:
    void DefineProperties(vcl::TFiler* Filer) override;

private:
    String FFieldName;
    int FWidth = 64;
    TTestTitle FTitle;
    TTestWidget* FLink = nullptr;
};

class TTestColumns : public vcl::TOwnedCollection {
    VCL_DECLARE_CLASS(TTestColumns, vcl::TOwnedCollection)
public:
    explicit TTestColumns(vcl::TPersistent* Owner) : vcl::TOwnedCollection(Owner, TTestColumn::StaticClass()) {}
    std::vector<vcl::TCollectionItem*> Updates;   // Update() arguments in order

protected:
    void Update(vcl::TCollectionItem* Item) override { Updates.push_back(Item); }
};

// A component with one published property of each kind.
class TTestWidget : public vcl::TComponent {
    VCL_DECLARE_CLASS(TTestWidget, vcl::TComponent)
public:
    explicit TTestWidget(vcl::TComponent* AOwner);
    ~TTestWidget() override;

    int GetWidth() const { return FWidth; }
    void SetWidth(int Value) {
        if (FailWidthSetter) throw vcl::EConvertError("Width refused");
        FWidth = Value;
        WidthSetWhileLoading = GetComponentState().Contains(vcl::csLoading);
    }
    int64_t GetBig() const { return FBig; }
    void SetBig(int64_t Value) { FBig = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign Value) { FAlign = Value; }
    TStyle GetStyle() const { return FStyle; }
    void SetStyle(TStyle Value) { FStyle = Value; }
    double GetRatio() const { return FRatio; }
    void SetRatio(double Value) { FRatio = Value; }
    String GetCaption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    char32_t GetAccel() const { return FAccel; }
    void SetAccel(char32_t Value) { FAccel = Value; }
    int GetColor(int Index) const { return FColors[Index]; }
    void SetColor(int Index, int Value) { FColors[Index] = Value; }
    TTestFont* GetFont() const { return FFont.get(); }
    void SetFont(TTestFont* Value) { FFont->Assign(Value); }
    TTestWidget* GetBuddy() const { return FBuddy; }
    void SetBuddy(TTestWidget* Value);
    TTestColumns* GetColumns() const { return FColumns.get(); }
    vcl::TStringList* GetLines() const { return FLines.get(); }
    void SetLines(vcl::TStrings* Value) { FLines->Assign(Value); }
    vcl::TNotifyEvent GetOnClick() const { return FOnClick; }
    void SetOnClick(vcl::TNotifyEvent Value) { FOnClick = std::move(Value); }
    bool IsCaptionStored() const { return FCaption != "-"; }
    void Click() { if (FOnClick) FOnClick(this); }

    int BandCount = 1;   // "BandCount" (DefineProperties)
    std::vector<int> BandHeights;   // "BandHeights", a list
    std::vector<String> LoadLog;    // what Loaded saw
    int LoadedCalls = 0;
    // A throwing setter guard for error-path tests.
    static bool FailWidthSetter;

    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    String Blob;                    // "Blob", a binary property
    bool WidthSetWhileLoading = false;
    bool BuddyResolvedAtLoaded = false;

protected:
    void DefineProperties(vcl::TFiler* Filer) override;

private:
    int FWidth = 64;
    int64_t FBig = 0;
    bool FVisible = true;
    TAlign FAlign = alNone;
    TStyle FStyle;
    double FRatio = 0;
    String FCaption;
    char32_t FAccel = U'a';
    int FColors[2] = {0xC0C0C0, static_cast<int>(0x80000005u)};
    std::unique_ptr<TTestFont> FFont;
    TTestWidget* FBuddy = nullptr;   // not owned; cleared by Notification
    std::unique_ptr<TTestColumns> FColumns;
    std::unique_ptr<vcl::TStringList> FLines;
    vcl::TNotifyEvent FOnClick;
};

// A container whose children are written inside it (like a panel's controls).
class TTestPanel : public TTestWidget {
    VCL_DECLARE_CLASS(TTestPanel, TTestWidget)
public:
    explicit TTestPanel(vcl::TComponent* AOwner) : TTestWidget(AOwner) {}
    ~TTestPanel() override;
    void GetChildren(const vcl::TGetChildProc& Proc, vcl::TComponent* Root) override;
    void SetChildOrder(vcl::TComponent* Child, int Order) override;
    std::vector<TTestWidget*> Children;
};

// A widget that can sit in a panel.
class TTestChild : public TTestWidget {
    VCL_DECLARE_CLASS(TTestChild, TTestWidget)
public:
    explicit TTestChild(vcl::TComponent* AOwner) : TTestWidget(AOwner) {}
    ~TTestChild() override;
    bool HasParent() const override { return FParent != nullptr; }
    vcl::TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(vcl::TComponent* Value) override;

private:
    TTestPanel* FParent = nullptr;
};

// The root of test form files.
class TTestForm : public TTestWidget {
    VCL_DECLARE_CLASS(TTestForm, TTestWidget)
public:
    explicit TTestForm(vcl::TComponent* AOwner) : TTestWidget(AOwner) {}
};

// Registers every class above (idempotent).
void RegisterTestClasses();

} // namespace cwtest
