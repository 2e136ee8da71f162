// A designed form for the designer tests: a root holding a sample component
// with a published property of every kind, reference targets of two types,
// and an owned collection.
#pragma once

#include "vcl/classes/Classes.h"
#include "vcl/classes/Filer.h"

namespace designtest {

using vcl::String;

enum TShade { shNone, shLight, shDark, shBlack };
extern const vcl::TEnumInfo TShadeInfo;
enum TSideItem { sdLeft, sdTop, sdRight, sdBottom };
using TSides = vcl::Set<TSideItem>;
extern const vcl::TEnumInfo TSideInfo;

// The sub-object kind (what a font is to a control).
class TLook : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TLook, vcl::TPersistent)
public:
    TLook() = default;
    int FSize = 8;
    String FFace = "Sans";
};

// A look with one more property: a class-typed property of this type is
// closer to it than to TLook.
class TFancyLook : public TLook {
    VCL_DECLARE_CLASS(TFancyLook, TLook)
public:
    TFancyLook() = default;
    bool FGlow = false;
};

class TTarget : public vcl::TComponent {
    VCL_DECLARE_CLASS(TTarget, vcl::TComponent)
public:
    explicit TTarget(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
};

class TOtherTarget : public vcl::TComponent {
    VCL_DECLARE_CLASS(TOtherTarget, vcl::TComponent)
public:
    explicit TOtherTarget(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
};

class TRow : public vcl::TCollectionItem {
    VCL_DECLARE_CLASS(TRow, vcl::TCollectionItem)
public:
    explicit TRow(vcl::TCollection* Collection) : vcl::TCollectionItem(Collection) {}
    String GetDisplayName() override { return FCaption.empty() ? String("TRow") : FCaption; }
    String FCaption;
    int FHeight = 10;
};

class TSample : public vcl::TComponent {
    VCL_DECLARE_CLASS(TSample, vcl::TComponent)
public:
    explicit TSample(vcl::TComponent* AOwner);
    ~TSample() override;

    // Refuses values above Limit (a setter that raises).
    void SetCount(int Value);
    void SetTarget(TTarget* Value);

    int FCount = 0;
    int Limit = 1000;
    int64_t FBig = 0;
    bool FActive = false;
    TShade FShade = shNone;
    TSides FSides;
    double FRatio = 0;
    String FCaption;
    char32_t FKey = U'A';
    uint32_t FBackground = 0x80000005;   // clWindow
    TLook* FLook;
    TFancyLook* FFancy;
    TTarget* FTarget = nullptr;
    vcl::TOwnedCollection* FRows;

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
};

// A descendant, for lookups by component class.
class TSampleChild : public TSample {
    VCL_DECLARE_CLASS(TSampleChild, TSample)
public:
    explicit TSampleChild(vcl::TComponent* AOwner) : TSample(AOwner) {}
};

class TSampleRoot : public vcl::TComponent {
    VCL_DECLARE_CLASS(TSampleRoot, vcl::TComponent)
public:
    explicit TSampleRoot(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
};

// Registers the classes for form files (once).
void RegisterDesignTestClasses();

} // namespace designtest
