#include "DesignTestClasses.h"

#include "vcl/graphics/Graphics.h"

namespace designtest {

using namespace vcl;

const TEnumInfo TShadeInfo{"TShade", {"shNone", "shLight", "shDark", "shBlack"}};
const TEnumInfo TSideInfo{"TSideItem", {"sdLeft", "sdTop", "sdRight", "sdBottom"}};

VCL_CLASS_INFO(TLook) {
    P.Integer("Size", &TLook::FSize, &TLook::FSize).Default(8);
    P.String("Face", &TLook::FFace, &TLook::FFace);
}
VCL_CLASS_INFO(TFancyLook) { P.Boolean("Glow", &TFancyLook::FGlow, &TFancyLook::FGlow).Default(false); }
VCL_CLASS_INFO(TTarget) {}
VCL_CLASS_INFO(TOtherTarget) {}
VCL_CLASS_INFO(TRow) {
    P.String("Caption", &TRow::FCaption, &TRow::FCaption);
    P.Integer("Height", &TRow::FHeight, &TRow::FHeight).Default(10);
}
VCL_CLASS_INFO(TSample) {
    P.Integer("Count", &TSample::FCount, &TSample::SetCount).Default(0);
    P.Int64("Big", &TSample::FBig, &TSample::FBig);
    P.Boolean("Active", &TSample::FActive, &TSample::FActive).Default(false);
    P.Enum("Shade", &TSample::FShade, &TSample::FShade, TShadeInfo).Default(shNone);
    P.SetOf("Sides", &TSample::FSides, &TSample::FSides, TSideInfo).Default(TSides{});
    P.Float("Ratio", &TSample::FRatio, &TSample::FRatio);
    P.String("Caption", &TSample::FCaption, &TSample::FCaption);
    P.Char("Key", &TSample::FKey, &TSample::FKey).Default(U'A');
    P.Color("Background", &TSample::FBackground, &TSample::FBackground, ColorIdents).Default(0x80000005);
    P.Object("Look", &TSample::FLook);
    P.Object("Fancy", &TSample::FFancy);
    P.Component("Target", &TSample::FTarget, &TSample::SetTarget);
    P.Collection("Rows", &TSample::FRows);
}
VCL_CLASS_INFO(TSampleChild) {}
VCL_CLASS_INFO(TSampleRoot) {}

TSample::TSample(TComponent* AOwner)
    : TComponent(AOwner), FLook(new TLook), FFancy(new TFancyLook),
      FRows(new TOwnedCollection(this, TRow::StaticClass())) {}

TSample::~TSample() {
    delete FRows;
    delete FFancy;
    delete FLook;
}

void TSample::SetCount(int Value) {
    if (Value > Limit) throw EConvertError("Count " + IntToStr(Value) + " is above " + IntToStr(Limit));
    FCount = Value;
}

void TSample::SetTarget(TTarget* Value) {
    FTarget = Value;
    if (Value) Value->FreeNotification(this);
}

void TSample::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FTarget) FTarget = nullptr;
}

void RegisterDesignTestClasses() {
    RegisterClasses({TTarget::StaticClass(), TOtherTarget::StaticClass(), TSample::StaticClass(),
                     TSampleChild::StaticClass(), TSampleRoot::StaticClass()});
}

} // namespace designtest
