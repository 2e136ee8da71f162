// Class metadata, the registry and RTTI property access.
#include "vcl/classes/TypInfo.h"

#include <gtest/gtest.h>

#include "TestClasses.h"

using namespace vcl;
using namespace cwtest;

TEST(ClassInfo, NamesParentsAndInheritance) {
    TTestPanel panel(nullptr);
    EXPECT_EQ(panel.ClassName(), "TTestPanel");
    EXPECT_EQ(panel.ClassParent(), TTestWidget::StaticClass());
    EXPECT_EQ(TComponent::StaticClass()->ClassParent(), TPersistent::StaticClass());
    EXPECT_EQ(TObject::StaticClass()->ClassParent(), nullptr);
    EXPECT_TRUE(panel.InheritsFrom(TComponent::StaticClass()));
    EXPECT_TRUE(panel.InheritsFrom(TTestPanel::StaticClass()));
    EXPECT_FALSE(panel.InheritsFrom(TCollection::StaticClass()));
    // The dynamic type through a base pointer.
    TObject* obj = &panel;
    EXPECT_EQ(obj->ClassType(), TTestPanel::StaticClass());
}

TEST(ClassInfo, FactoriesFollowConstructorShape) {
    EXPECT_TRUE(TTestWidget::StaticClass()->IsComponentFactory());
    EXPECT_TRUE(TTestColumn::StaticClass()->IsItemFactory());
    EXPECT_FALSE(TTestColumn::StaticClass()->IsComponentFactory());
    EXPECT_FALSE(TCollection::StaticClass()->IsComponentFactory());
    EXPECT_THROW(TTestFont::StaticClass()->CreateComponent(nullptr), EFilerError);

    TComponent owner(nullptr);
    TComponent* made = TTestPanel::StaticClass()->CreateComponent(&owner);
    EXPECT_EQ(made->ClassType(), TTestPanel::StaticClass());
    EXPECT_EQ(made->GetOwner(), &owner);
    std::unique_ptr<TObject> font(TTestFont::StaticClass()->CreateInstance());
    EXPECT_TRUE(Is<TTestFont>(font.get()));
}

TEST(ClassRegistry, FindGetAndDuplicates) {
    RegisterTestClasses();
    RegisterTestClasses();   // again: harmless
    EXPECT_EQ(FindClass("TTestWidget"), TTestWidget::StaticClass());
    EXPECT_EQ(GetClass("ttestpanel"), TTestPanel::StaticClass());
    EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
    try {
        FindClass("TNoSuchClass");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_STREQ(e.what(), "Class TNoSuchClass not found");
    }
    // Another class under a registered name is refused.
    TClassInfo impostor("TTestWidget", TComponent::StaticClass());
    EXPECT_THROW(RegisterClass(&impostor), EFilerError);
    EXPECT_EQ(FindClass("TTestWidget"), TTestWidget::StaticClass());

    UnRegisterClass(TTestForm::StaticClass());
    EXPECT_EQ(GetClass("TTestForm"), nullptr);
    RegisterClass<TTestForm>();
    EXPECT_EQ(GetClass("TTestForm"), TTestForm::StaticClass());
}

TEST(Cast, AsRaisesInvalidCast) {
    TTestWidget w(nullptr);
    TObject* obj = &w;
    EXPECT_EQ(As<TComponent>(obj), &w);
    EXPECT_EQ(As<TTestPanel>(static_cast<TObject*>(nullptr)), nullptr);
    EXPECT_THROW(As<TTestPanel>(obj), EInvalidCast);
    EXPECT_TRUE(Is<TTestWidget>(obj));
    EXPECT_FALSE(Is<TCollection>(obj));
}

TEST(PropInfo, InheritedFirstThenOwnInDeclarationOrder) {
    std::vector<String> names;
    for (const TPropInfo* p : TTestPanel::StaticClass()->Properties()) names.push_back(p->Name);
    std::vector<String> expected = {"Name", "Tag", "Width", "Big", "Visible", "Align", "Style", "Ratio",
                                    "Caption", "Accel", "BackColor", "ForeColor", "Font", "Buddy", "Columns", "Lines", "OnClick"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(GetPropInfo(TTestPanel::StaticClass(), "WIDTH")->Name, "Width");
    EXPECT_EQ(GetPropInfo(TTestPanel::StaticClass(), "Nope"), nullptr);
}

namespace {
// Redeclares Width with another default: the entry keeps its place.
class TWideWidget : public TTestWidget {
    VCL_DECLARE_CLASS(TWideWidget, TTestWidget)
public:
    explicit TWideWidget(TComponent* AOwner) : TTestWidget(AOwner) {}
};
VCL_CLASS_INFO(TWideWidget) {
    P.Integer("Width", &TWideWidget::GetWidth, &TWideWidget::SetWidth).Default(100);
}
} // namespace

TEST(PropInfo, RedeclarationReplacesInPlace) {
    const auto& props = TWideWidget::StaticClass()->Properties();
    EXPECT_EQ(props.size(), TTestWidget::StaticClass()->Properties().size());
    EXPECT_EQ(props[2]->Name, "Width");
    EXPECT_EQ(props[2]->DefaultOrd, 100);
    EXPECT_EQ(GetPropInfo(TTestWidget::StaticClass(), "Width")->DefaultOrd, 64);
}

TEST(PropAccess, EveryKindReadsAndWritesThroughAccessors) {
    TTestWidget w(nullptr);
    auto prop = [&](const char* n) { return GetPropInfo(&w, n); };

    SetOrdProp(&w, prop("Width"), 120);
    EXPECT_EQ(w.GetWidth(), 120);
    SetOrdProp(&w, prop("Big"), int64_t(1) << 40);
    EXPECT_EQ(w.GetBig(), int64_t(1) << 40);
    SetEnumProp(&w, prop("Visible"), "false");
    EXPECT_FALSE(w.GetVisible());
    SetEnumProp(&w, prop("Align"), "alClient");
    EXPECT_EQ(w.GetAlign(), alClient);
    EXPECT_EQ(GetEnumProp(&w, prop("Align")), "alClient");
    SetSetProp(&w, prop("Style"), "[fsBold, fsUnderline]");
    EXPECT_EQ(w.GetStyle(), (TStyle{fsBold, fsUnderline}));
    EXPECT_EQ(GetSetProp(&w, prop("Style")), "[fsBold,fsUnderline]");
    SetFloatProp(&w, prop("Ratio"), 0.25L);
    EXPECT_DOUBLE_EQ(w.GetRatio(), 0.25);
    SetStrProp(&w, prop("Caption"), "Hello");
    EXPECT_EQ(GetStrProp(&w, prop("Caption")), "Hello");
    SetOrdProp(&w, prop("Accel"), U'é');
    EXPECT_EQ(w.GetAccel(), U'é');

    // Indexed properties share one accessor pair.
    SetOrdProp(&w, prop("ForeColor"), 0xFF);
    EXPECT_EQ(w.GetColor(1), 0xFF);
    EXPECT_EQ(w.GetColor(0), 0xC0C0C0);
    EXPECT_EQ(GetOrdProp(&w, prop("BackColor")), 0xC0C0C0);

    EXPECT_EQ(GetObjectProp(&w, prop("Font")), w.GetFont());
    EXPECT_EQ(GetObjectProp(&w, prop("Columns")), w.GetColumns());
    EXPECT_EQ(prop("Font")->PropClass(), TTestFont::StaticClass());
    EXPECT_EQ(prop("Buddy")->PropClass(), TTestWidget::StaticClass());
    EXPECT_EQ(prop("Buddy")->GetTypeName(), "TTestWidget");
    EXPECT_EQ(prop("Align")->GetTypeName(), "TAlign");
    EXPECT_EQ(prop("BackColor")->GetTypeName(), "TColor");

    TTestWidget other(nullptr);
    SetObjectProp(&w, prop("Buddy"), &other);
    EXPECT_EQ(w.GetBuddy(), &other);
    TComponent plain(nullptr);
    EXPECT_THROW(SetObjectProp(&w, prop("Buddy"), &plain), EInvalidCast);
    EXPECT_EQ(w.GetBuddy(), &other);
    SetObjectProp(&w, prop("Buddy"), nullptr);
    EXPECT_EQ(w.GetBuddy(), nullptr);
}

TEST(PropAccess, WrongKindsAndBadNamesRaise) {
    TTestWidget w(nullptr);
    EXPECT_THROW(GetStrProp(&w, GetPropInfo(&w, "Width")), EConvertError);
    EXPECT_THROW(SetOrdProp(&w, GetPropInfo(&w, "Caption"), 1), EConvertError);
    EXPECT_THROW(SetEnumProp(&w, GetPropInfo(&w, "Align"), "alMiddle"), EConvertError);
    EXPECT_THROW(SetSetProp(&w, GetPropInfo(&w, "Style"), "[fsBold, fsHuge]"), EConvertError);
    EXPECT_EQ(w.GetAlign(), alNone);
    EXPECT_EQ(w.GetStyle(), TStyle{});
}

TEST(PropInfo, DefaultsStoredAndWritable) {
    TTestWidget w(nullptr);
    const TPropInfo* caption = GetPropInfo(&w, "Caption");
    EXPECT_TRUE(caption->IsStored(&w));
    w.SetCaption("-");
    EXPECT_FALSE(caption->IsStored(&w));
    EXPECT_FALSE(GetPropInfo(&w, "Name")->IsStored(&w));
    EXPECT_TRUE(GetPropInfo(&w, "Width")->HasDefault);
    EXPECT_TRUE(GetPropInfo(&w, "Tag")->IsOrdinal());
    EXPECT_TRUE(GetPropInfo(&w, "Font")->IsWritable());
    EXPECT_TRUE(GetPropInfo(&w, "Columns")->IsWritable());
    EXPECT_EQ(GetPropInfo(&w, "Accel")->DefaultOrd, 'a');
}

TEST(EnumAndSetText, NamesRoundTrip) {
    EXPECT_EQ(GetEnumName(TAlignInfo, 2), "alBottom");
    EXPECT_EQ(GetEnumName(TAlignInfo, 99), "");
    EXPECT_EQ(GetEnumValue(TAlignInfo, "ALRIGHT"), 4);
    EXPECT_EQ(GetEnumValue(TAlignInfo, "x"), -1);
    EXPECT_EQ(SetToString(TStyleInfo, 0b1010), "[fsItalic,fsStrikeOut]");
    EXPECT_EQ(SetToString(TStyleInfo, 0, false), "");
    EXPECT_EQ(StringToSet(TStyleInfo, "[]"), 0u);
    EXPECT_EQ(StringToSet(TStyleInfo, "fsBold,fsItalic"), 3u);
    EXPECT_THROW(StringToSet(TStyleInfo, "[fsBold"), EConvertError);
}

namespace {
// A property whose setter takes a narrow type.
class TNarrow : public TPersistent {
    VCL_DECLARE_CLASS(TNarrow, TPersistent)
public:
    uint8_t Band = 0;
    void SetBand(uint8_t Value) { Band = Value; }
    uint8_t GetBand() const { return Band; }
};
VCL_CLASS_INFO(TNarrow) { P.Integer("Band", &TNarrow::GetBand, &TNarrow::SetBand).Default(0); }
} // namespace

TEST(PropAccess, NarrowSettersRefuseWhatTheyCannotHold) {
    TNarrow n;
    const TPropInfo* band = GetPropInfo(&n, "Band");
    SetOrdProp(&n, band, 255);
    EXPECT_EQ(n.Band, 255);
    EXPECT_THROW(SetOrdProp(&n, band, 256), EConvertError);
    EXPECT_THROW(SetOrdProp(&n, band, -1), EConvertError);
    EXPECT_EQ(n.Band, 255);
}
