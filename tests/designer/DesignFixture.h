// A designed form: root "Form1" with Sample1 (every property kind), two
// reference targets, one component of another type and one without a name,
// under a TFormDesigner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DesignTestClasses.h"
#include "vcl/designer/Designer.h"

namespace designtest {

class DesignFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDesignTestClasses();
        root = new TSampleRoot(nullptr);
        root->SetName("Form1");
        sample = Make<TSample>("Sample1");
        Make<TTarget>("Target1");
        Make<TOtherTarget>("Other1");
        Make<TTarget>("");
        Make<TTarget>("Target2");
        designer = std::make_unique<vcl::TFormDesigner>(root);
        designer->OnModified = [this] { ++modified; };
    }
    void TearDown() override {
        designer.reset();
        delete root;
    }

    template <class T>
    T* Make(const std::string& Name) {
        auto* c = new T(root);
        c->SetName(Name);
        return c;
    }

    // The editor of property Name for the instances, or nullptr when the
    // inspector would not show it.
    std::unique_ptr<vcl::TPropertyEditor> Editor(const vcl::TDesignerSelections& Instances, const std::string& Name,
                                                 vcl::IDesigner* Designer = nullptr) {
        auto list = vcl::GetComponentProperties(Instances, vcl::AllPropertyKinds(), Designer ? Designer : designer.get());
        for (auto& e : list)
            if (vcl::SameText(e->GetName(), Name)) return std::move(e);
        return nullptr;
    }
    static std::vector<std::string> Values(vcl::TPropertyEditor& Editor) {
        std::vector<std::string> v;
        Editor.GetValues([&v](const vcl::String& S) { v.push_back(S); });
        return v;
    }

    TSampleRoot* root = nullptr;
    TSample* sample = nullptr;
    std::unique_ptr<vcl::TFormDesigner> designer;
    int modified = 0;
};

} // namespace designtest
