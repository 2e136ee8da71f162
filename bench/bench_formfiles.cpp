// Form files: parsing the shared real-world files, and writing / reading a
// component tree of N components with collections and references.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vcl/classes/Filer.h"

namespace {

using vcl::String;

class TBenchItem : public vcl::TCollectionItem {
    VCL_DECLARE_CLASS(TBenchItem, vcl::TCollectionItem)
public:
    explicit TBenchItem(vcl::TCollection* C) : vcl::TCollectionItem(C) {}
    String FieldName;
    int Width = 64;
};
VCL_CLASS_INFO(TBenchItem) {
    P.String("FieldName", &TBenchItem::FieldName, &TBenchItem::FieldName);
    P.Integer("Width", &TBenchItem::Width, &TBenchItem::Width).Default(64);
}

class TBenchNode : public vcl::TComponent {
    VCL_DECLARE_CLASS(TBenchNode, vcl::TComponent)
public:
    explicit TBenchNode(vcl::TComponent* AOwner) : vcl::TComponent(AOwner), Items(this, TBenchItem::StaticClass()) {}
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    String Caption;
    TBenchNode* Buddy = nullptr;
    vcl::TOwnedCollection Items;
    vcl::TOwnedCollection* GetItems() { return &Items; }
};
VCL_CLASS_INFO(TBenchNode) {
    P.Integer("Left", &TBenchNode::Left, &TBenchNode::Left).Default(0);
    P.Integer("Top", &TBenchNode::Top, &TBenchNode::Top).Default(0);
    P.Integer("Width", &TBenchNode::Width, &TBenchNode::Width).Default(0);
    P.Integer("Height", &TBenchNode::Height, &TBenchNode::Height).Default(0);
    P.Boolean("Visible", &TBenchNode::Visible, &TBenchNode::Visible).Default(true);
    P.String("Caption", &TBenchNode::Caption, &TBenchNode::Caption);
    P.Component("Buddy", &TBenchNode::Buddy, &TBenchNode::Buddy);
    P.Collection("Items", &TBenchNode::GetItems);
}

std::unique_ptr<TBenchNode> MakeTree(int N) {
    auto root = std::make_unique<TBenchNode>(nullptr);
    root->SetName("Root");
    TBenchNode* previous = nullptr;
    for (int i = 0; i < N; ++i) {
        auto* n = new TBenchNode(root.get());
        n->SetName("Node" + vcl::IntToStr(i));
        n->Left = i;
        n->Top = 2 * i;
        n->Width = 100;
        n->Caption = "Caption of node " + vcl::IntToStr(i);
        n->Buddy = previous;
        for (int k = 0; k < 3; ++k) static_cast<TBenchItem*>(n->Items.Add())->FieldName = "F" + vcl::IntToStr(k);
        previous = n;
    }
    return root;
}

void BM_ParseSharedForms(benchmark::State& state) {
    const char* env = std::getenv("CW_SHARED_DIR");
    std::filesystem::path dir = std::filesystem::path(env && *env ? env : CW_SHARED_DIR) / "testdata" / "forms";
    if (!std::filesystem::is_directory(dir)) {
        state.SkipWithError("no shared test data");
        return;
    }
    std::vector<String> texts;
    size_t bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".dfm" && e.path().extension() != ".lfm") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        texts.push_back(ss.str());
        bytes += texts.back().size();
    }
    for (auto _ : state)
        for (const String& t : texts) benchmark::DoNotOptimize(vcl::ParseForm(t));
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_ParseSharedForms);

void BM_WriteTree(benchmark::State& state) {
    auto root = MakeTree(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(vcl::WriteComponentToText(root.get()));
    state.SetItemsProcessed(state.range(0) * state.iterations());
}
BENCHMARK(BM_WriteTree)->Arg(100)->Arg(1000);

void BM_ReadTree(benchmark::State& state) {
    vcl::RegisterClass<TBenchNode>();
    String text = vcl::WriteComponentToText(MakeTree(static_cast<int>(state.range(0))).get());
    for (auto _ : state) {
        TBenchNode root(nullptr);
        vcl::ReadComponentFromText(text, &root);
        benchmark::DoNotOptimize(root.GetComponentCount());
    }
    state.SetItemsProcessed(state.range(0) * state.iterations());
}
BENCHMARK(BM_ReadTree)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
