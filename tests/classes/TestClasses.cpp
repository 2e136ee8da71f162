#include "TestClasses.h"

namespace cwtest {

const vcl::TEnumInfo TAlignInfo{"TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}};
const vcl::TEnumInfo TStyleInfo{"TStyleItem", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};

namespace {
const std::pair<const char*, int64_t> kColors[] = {{"clBlack", 0}, {"clRed", 0x0000FF}, {"clWindow", 0x80000005}};
}

const vcl::TIdentMapping TestColorIdents{
    "TColor",
    [](int64_t v, String& ident) {
        for (auto& [name, value] : kColors)
            if (value == v) { ident = name; return true; }
        return false;
    },
    [](std::string_view ident, int64_t& v) {
        for (auto& [name, value] : kColors)
            if (vcl::SameText(name, ident)) { v = value; return true; }
        return false;
    }};

bool TTestWidget::FailWidthSetter = false;

VCL_CLASS_INFO(TTestFont) {
    P.Integer("Size", &TTestFont::GetSize, &TTestFont::SetSize).Default(8);
    P.SetOf("Style", &TTestFont::GetStyle, &TTestFont::SetStyle, TStyleInfo).Default(TStyle{});
    P.String("Name", &TTestFont::GetName, &TTestFont::SetName);
}

void TTestFont::Assign(vcl::TPersistent* Source) {
    if (auto* f = dynamic_cast<TTestFont*>(Source)) {
        FSize = f->FSize;
        FStyle = f->FStyle;
        FName = f->FName;
        return;
    }
    TPersistent::Assign(Source);
}

VCL_CLASS_INFO(TTestTitle) {
    P.String("Caption", &TTestTitle::GetCaption, &TTestTitle::SetCaption);
    P.Object("Font", &TTestTitle::GetFont);
}

void TTestTitle::Assign(vcl::TPersistent* Source) {
    if (auto* t = dynamic_cast<TTestTitle*>(Source)) {
        FCaption = t->FCaption;
        FFont.Assign(&t->FFont);
        return;
    }
    TPersistent::Assign(Source);
}

VCL_CLASS_INFO(TTestColumn) {
    P.String("FieldName", &TTestColumn::GetFieldName, &TTestColumn::SetFieldName);
    P.Integer("Width", &TTestColumn::GetWidth, &TTestColumn::SetWidth).Default(64);
    P.Object("Title", &TTestColumn::GetTitle);
    P.Component("Link", &TTestColumn::GetLink, &TTestColumn::SetLink);
}

void TTestColumn::Assign(vcl::TPersistent* Source) {
    if (auto* c = dynamic_cast<TTestColumn*>(Source)) {
        FFieldName = c->FFieldName;
        FWidth = c->FWidth;
        FTitle.Assign(&c->FTitle);
        FLink = c->FLink;
        Band = c->Band;
        Size = c->Size;
        return;
    }
    TCollectionItem::Assign(Source);
}

void TTestColumn::DefineProperties(vcl::TFiler* Filer) {
    TCollectionItem::DefineProperties(Filer);
    auto* ancestor = dynamic_cast<TTestColumn*>(Filer->GetAncestor());
    Filer->DefineProperty(
        "Band", [this](vcl::TReader* R) { Band = R->ReadInteger() % 256; },
        [this](vcl::TWriter* W) { W->WriteInteger(Band); }, ancestor ? ancestor->Band != Band : Band != 0);
    Filer->DefineProperty(
        "Size", [this](vcl::TReader* R) { Size = R->ReadInteger() % 65536; },
        [this](vcl::TWriter* W) { W->WriteInteger(Size); }, ancestor ? ancestor->Size != Size : Size != 1);
}

VCL_CLASS_INFO(TTestColumns) {}

VCL_CLASS_INFO(TTestWidget) {
    P.Integer("Width", &TTestWidget::GetWidth, &TTestWidget::SetWidth).Default(64);
    P.Int64("Big", &TTestWidget::GetBig, &TTestWidget::SetBig);
    P.Boolean("Visible", &TTestWidget::GetVisible, &TTestWidget::SetVisible).Default(true);
    P.Enum("Align", &TTestWidget::GetAlign, &TTestWidget::SetAlign, TAlignInfo).Default(alNone);
    P.SetOf("Style", &TTestWidget::GetStyle, &TTestWidget::SetStyle, TStyleInfo).Default(TStyle{});
    P.Float("Ratio", &TTestWidget::GetRatio, &TTestWidget::SetRatio);
    P.String("Caption", &TTestWidget::GetCaption, &TTestWidget::SetCaption).Stored(&TTestWidget::IsCaptionStored);
    P.Char("Accel", &TTestWidget::GetAccel, &TTestWidget::SetAccel).Default(U'a');
    P.Color("BackColor", &TTestWidget::GetColor, &TTestWidget::SetColor, TestColorIdents).Indexed(0).Default(0xC0C0C0);
    P.Color("ForeColor", &TTestWidget::GetColor, &TTestWidget::SetColor, TestColorIdents).Indexed(1).Default(0x80000005);
    P.Object("Font", &TTestWidget::GetFont, &TTestWidget::SetFont);
    P.Component("Buddy", &TTestWidget::GetBuddy, &TTestWidget::SetBuddy);
    P.Collection("Columns", &TTestWidget::GetColumns);
    P.Object("Lines", &TTestWidget::GetLines, &TTestWidget::SetLines);
    P.Event("OnClick", &TTestWidget::GetOnClick, &TTestWidget::SetOnClick);
}

TTestWidget::TTestWidget(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), FFont(std::make_unique<TTestFont>()), FColumns(std::make_unique<TTestColumns>(this)),
      FLines(std::make_unique<vcl::TStringList>()) {}

TTestWidget::~TTestWidget() = default;

void TTestWidget::SetBuddy(TTestWidget* Value) {
    FBuddy = Value;
    if (Value) Value->FreeNotification(this);
}

void TTestWidget::DefineProperties(vcl::TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    auto* ancestor = dynamic_cast<TTestWidget*>(Filer->GetAncestor());
    Filer->DefineProperty(
        "BandCount", [this](vcl::TReader* R) { BandCount = R->ReadInteger(); },
        [this](vcl::TWriter* W) { W->WriteInteger(BandCount); },
        ancestor ? ancestor->BandCount != BandCount : BandCount != 1);
    Filer->DefineProperty(
        "BandHeights",
        [this](vcl::TReader* R) {
            BandHeights.clear();
            R->ReadListBegin();
            while (!R->EndOfList()) BandHeights.push_back(R->ReadInteger());
            R->ReadListEnd();
        },
        [this](vcl::TWriter* W) {
            W->WriteListBegin();
            for (int h : BandHeights) W->WriteInteger(h);
            W->WriteListEnd();
        },
        ancestor ? ancestor->BandHeights != BandHeights : !BandHeights.empty());
    Filer->DefineBinaryProperty(
        "Blob",
        [this](vcl::TStream* S) {
            Blob.resize(static_cast<size_t>(S->GetSize()));
            S->ReadBuffer(Blob.data(), S->GetSize());
        },
        [this](vcl::TStream* S) { S->WriteBuffer(Blob.data(), static_cast<int64_t>(Blob.size())); }, !Blob.empty());
}

void TTestWidget::Loaded() {
    TComponent::Loaded();
    BuddyResolvedAtLoaded = FBuddy != nullptr;
    ++LoadedCalls;
    LoadLog.push_back(GetName());
}

void TTestWidget::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == vcl::opRemove && AComponent == FBuddy) FBuddy = nullptr;
    if (Operation == vcl::opRemove)
        for (int i = 0; i < FColumns->GetCount(); ++i) {
            auto* col = FColumns->ItemAs<TTestColumn>(i);
            if (col->GetLink() == AComponent) col->SetLink(nullptr);
        }
}

VCL_CLASS_INFO(TTestPanel) {}

TTestPanel::~TTestPanel() {
    for (TTestWidget* c : Children) static_cast<TTestChild*>(c)->SetParentComponent(nullptr);
}

void TTestPanel::GetChildren(const vcl::TGetChildProc& Proc, vcl::TComponent* Root) {
    (void)Root;
    for (TTestWidget* c : std::vector<TTestWidget*>(Children)) Proc(c);
}

void TTestPanel::SetChildOrder(vcl::TComponent* Child, int Order) {
    auto it = std::find(Children.begin(), Children.end(), Child);
    if (it == Children.end()) return;
    TTestWidget* w = *it;
    Children.erase(it);
    Order = std::clamp(Order, 0, static_cast<int>(Children.size()));
    Children.insert(Children.begin() + Order, w);
}

VCL_CLASS_INFO(TTestChild) {}

TTestChild::~TTestChild() { SetParentComponent(nullptr); }

void TTestChild::SetParentComponent(vcl::TComponent* Value) {
    auto* panel = dynamic_cast<TTestPanel*>(Value);
    if (panel == FParent) return;
    if (FParent) {
        auto& list = FParent->Children;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FParent = panel;
    if (panel) panel->Children.push_back(this);
}

VCL_CLASS_INFO(TTestForm) {}

void RegisterTestClasses() {
    vcl::RegisterClasses({TTestWidget::StaticClass(), TTestPanel::StaticClass(), TTestChild::StaticClass(),
                          TTestForm::StaticClass(), TTestColumn::StaticClass(), TTestFont::StaticClass()});
}

} // namespace cwtest
