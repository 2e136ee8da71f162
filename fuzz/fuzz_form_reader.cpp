// Fuzzes reading component trees: a parsed file is read into a small set of
// registered classes with properties of every kind, and a frame read
// `inline`. A failing read must raise a filer error and free what it created
// (the leak checker watches); a successful one must write, read back and
// write the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "vcl/classes/Filer.h"
#include "vcl/classes/StringList.h"
#include "vcl/rtl/Events.h"

namespace fuzz {

using vcl::String;

enum TKind { kNone, kSmall, kLarge };
const vcl::TEnumInfo TKindInfo{"TKind", {"kNone", "kSmall", "kLarge"}};
using TKinds = vcl::Set<TKind>;

class TFuzzFont : public vcl::TPersistent {
    VCL_DECLARE_CLASS(TFuzzFont, vcl::TPersistent)
public:
    int Size = 8;
    TKinds Style;
    String Name;
};
VCL_CLASS_INFO(TFuzzFont) {
    P.Integer("Size", &TFuzzFont::Size, &TFuzzFont::Size).Default(8);
    P.SetOf("Style", &TFuzzFont::Style, &TFuzzFont::Style, TKindInfo).Default(TKinds{});
    P.String("Name", &TFuzzFont::Name, &TFuzzFont::Name);
}

class TFuzzNode;

class TFuzzItem : public vcl::TCollectionItem {
    VCL_DECLARE_CLASS(TFuzzItem, vcl::TCollectionItem)
public:
    explicit TFuzzItem(vcl::TCollection* C) : vcl::TCollectionItem(C) {}
    String Caption;
    int Width = 64;
    int Band = 0;
    TFuzzFont Font;
    TFuzzNode* Link = nullptr;
    TFuzzFont* GetFont() { return &Font; }

protected:
    void DefineProperties(vcl::TFiler* Filer) override {
        Filer->DefineProperty(
            "Band", [this](vcl::TReader* R) { Band = R->ReadInteger() % 256; },
            [this](vcl::TWriter* W) { W->WriteInteger(Band); }, Band != 0);
    }
};

class TFuzzNode : public vcl::TComponent {
    VCL_DECLARE_CLASS(TFuzzNode, vcl::TComponent)
public:
    explicit TFuzzNode(vcl::TComponent* AOwner)
        : vcl::TComponent(AOwner), Items(this, TFuzzItem::StaticClass()) {}
    int Width = 0;
    int64_t Big = 0;
    bool Visible = true;
    TKind Kind = kNone;
    TKinds Kinds;
    double Ratio = 0;
    String Caption;
    char32_t Accel = U'a';
    TFuzzFont Font;
    TFuzzNode* Buddy = nullptr;
    vcl::TOwnedCollection Items;
    vcl::TStringList Lines;
    vcl::TNotifyEvent OnClick;
    std::vector<int> Heights;
    TFuzzFont* GetFont() { return &Font; }
    vcl::TOwnedCollection* GetItems() { return &Items; }
    vcl::TStringList* GetLines() { return &Lines; }
    void SetBuddy(TFuzzNode* Value) {
        Buddy = Value;
        if (Value) Value->FreeNotification(this);
    }
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != vcl::opRemove) return;
        if (AComponent == Buddy) Buddy = nullptr;
        for (int i = 0; i < Items.GetCount(); ++i) {
            auto* item = static_cast<TFuzzItem*>(Items.GetItem(i));
            if (item->Link == AComponent) item->Link = nullptr;
        }
    }

protected:
    void DefineProperties(vcl::TFiler* Filer) override {
        Filer->DefineProperty(
            "Heights",
            [this](vcl::TReader* R) {
                Heights.clear();
                R->ReadListBegin();
                while (!R->EndOfList()) Heights.push_back(R->ReadInteger());
                R->ReadListEnd();
            },
            [this](vcl::TWriter* W) {
                W->WriteListBegin();
                for (int h : Heights) W->WriteInteger(h);
                W->WriteListEnd();
            },
            !Heights.empty());
    }
};

VCL_CLASS_INFO(TFuzzItem) {
    P.String("Caption", &TFuzzItem::Caption, &TFuzzItem::Caption);
    P.Integer("Width", &TFuzzItem::Width, &TFuzzItem::Width).Default(64);
    P.Object("Font", &TFuzzItem::GetFont);
    P.Component("Link", &TFuzzItem::Link, &TFuzzItem::Link);
}

VCL_CLASS_INFO(TFuzzNode) {
    P.Integer("Width", &TFuzzNode::Width, &TFuzzNode::Width).Default(0);
    P.Int64("Big", &TFuzzNode::Big, &TFuzzNode::Big);
    P.Boolean("Visible", &TFuzzNode::Visible, &TFuzzNode::Visible).Default(true);
    P.Enum("Kind", &TFuzzNode::Kind, &TFuzzNode::Kind, TKindInfo).Default(kNone);
    P.SetOf("Kinds", &TFuzzNode::Kinds, &TFuzzNode::Kinds, TKindInfo).Default(TKinds{});
    P.Float("Ratio", &TFuzzNode::Ratio, &TFuzzNode::Ratio);
    P.String("Caption", &TFuzzNode::Caption, &TFuzzNode::Caption);
    P.Char("Accel", &TFuzzNode::Accel, &TFuzzNode::Accel).Default(U'a');
    P.Object("Font", &TFuzzNode::GetFont);
    P.Component("Buddy", &TFuzzNode::Buddy, &TFuzzNode::SetBuddy);
    P.Collection("Items", &TFuzzNode::GetItems);
    P.Object("Lines", &TFuzzNode::GetLines);
    P.Event("OnClick", &TFuzzNode::OnClick, &TFuzzNode::OnClick);
}

// A frame whose constructor makes a component, read `inline`.
class TFuzzFrame : public TFuzzNode {
    VCL_DECLARE_CLASS(TFuzzFrame, TFuzzNode)
public:
    explicit TFuzzFrame(vcl::TComponent* AOwner) : TFuzzNode(AOwner) {
        Width = 300;
        auto* inner = new TFuzzNode(this);
        inner->SetName("Inner");
    }
};
VCL_CLASS_INFO(TFuzzFrame) {}

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static bool registered = [] {
        vcl::RegisterClass<fuzz::TFuzzNode>();
        vcl::RegisterClass<fuzz::TFuzzFrame>();
        return true;
    }();
    (void)registered;
    std::string_view text(reinterpret_cast<const char*>(Data), Size);
    auto makeRoot = [] {
        auto root = std::make_unique<fuzz::TFuzzNode>(nullptr);
        root->RegisterMethod("Click", vcl::TNotifyEvent([](vcl::TObject*) {}));
        return root;
    };
    auto root = makeRoot();
    try {
        vcl::ReadComponentFromText(text, root.get());
    } catch (const vcl::EFilerError&) {
        if (root->GetComponentCount() != 0) {
            std::fprintf(stderr, "a failed read left components behind\n");
            std::abort();
        }
        return 0;
    }
    vcl::String first;
    try {
        first = vcl::WriteComponentToText(root.get());
    } catch (const vcl::EWriteError&) {
        return 0;   // e.g. a reference to a component read without a name
    }
    auto copy = makeRoot();
    try {
        vcl::ReadComponentFromText(first, copy.get());
    } catch (const vcl::EFilerError& e) {
        std::fprintf(stderr, "written form does not read back: %s\n%s\n", e.what(), first.c_str());
        std::abort();
    }
    vcl::String second = vcl::WriteComponentToText(copy.get());
    if (second != first) {
        std::fprintf(stderr, "write-read-write differs:\n%s\n---\n%s\n", first.c_str(), second.c_str());
        std::abort();
    }
    return 0;
}
