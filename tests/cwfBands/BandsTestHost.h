// A banded-grid stand-in for the column and layout tests: a columns host that
// lays out through the real layout engine whenever the columns report a change,
// and keeps a current column (SelectedIndex). The real grid does the same from
// its SetColumnAttributes; these tests pin the column model on its own.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cwfBands/cwfColumn.h"
#include "cwfBands/cwfLayout.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/graphics/Graphics.h"

namespace cwftest {

using namespace vcl;
using namespace cwf;

// The columns find their banded grid as the collection's owner component.
class TestBandGrid : public TComponent, public TDBGridColumnsHost, public TcwfColumnGrid {
public:
    TestBandGrid() : TComponent(nullptr) {}
    TDataSet* DataSet = nullptr;
    TDBGridColumns Columns{this, TcwfColumn::StaticClass()};
    TcwfLayoutParams Params;
    TcwfLayoutResult Result;
    bool Handle = true;
    bool Loading = false;
    int Selected = 0;
    int Layouts = 0, Invalidates = 0, Repaints = 0;

    // ---- TDBGridColumnsHost ----
    TComponent* ColumnsHostComponent() override { return this; }
    TDataSet* ColumnsDataSet() override { return DataSet; }
    void ColumnsChanged(TColumn*) override { ColumnGridLayoutChanged(); }
    int ColumnDefaultWidth(TColumn*) override { return 64; }
    TColor ColumnDefaultColor() override { return clWindow; }
    TColor TitleDefaultColor() override { return clBtnFace; }
    bool ColumnsReadOnly() override { return false; }
    // Fonts of the columns and titles (a host of the base grid layer that has them).
    TFont* ColumnDefaultFont() override { return nullptr; }
    TFont* TitleDefaultFont() override { return nullptr; }

    // ---- TcwfColumnGrid ----
    bool ColumnGridLoading() const override { return Loading; }
    bool ColumnGridHandleAllocated() const override { return Handle; }
    void ColumnGridLayoutChanged() override {
        ++Layouts;
        Result = TcwfLayoutEngine::Layout(&Columns, Params);
    }
    void ColumnGridInvalidate() override { ++Invalidates; }
    void ColumnGridRepaint() override { ++Repaints; }
    int ColumnGridSelectedIndex() const override { return Selected; }
    void ColumnGridSetSelectedIndex(int ColIndex) override { Selected = ColIndex; }

    TcwfColumn* Col(int colIndex) { return static_cast<TcwfColumn*>(Columns.GetItem(colIndex)); }

    // Appends a column named FieldName with a width.
    TcwfColumn* Add(const std::string& FieldName, int Width = 64) {
        auto* c = static_cast<TcwfColumn*>(Columns.Add());
        c->SetFieldName(FieldName);
        c->SetWidth(Width);
        return c;
    }
    // The field names in collection order, "A B C".
    std::string Order() {
        std::string s;
        for (int i = 0; i < Columns.GetCount(); ++i) s += (i ? " " : "") + Col(i)->GetFieldName();
        return s;
    }
    TcwfColumn* ByName(const std::string& Name) {
        for (int i = 0; i < Columns.GetCount(); ++i)
            if (Col(i)->GetFieldName() == Name) return Col(i);
        return nullptr;
    }
    // The band order from its head, "A B C" (columns with show state < 0 included).
    std::string BandOrder() {
        TcwfColumn* head = nullptr;
        for (int i = 0; i < Columns.GetCount() && !head; ++i)
            if (!Col(i)->GetLayoutPrev() && Col(i)->GetLayoutNext()) head = Col(i);
        if (!head) {
            for (int i = 0; i < Columns.GetCount(); ++i)
                if (Col(i)->GetShowState() == 0) return Col(i)->GetFieldName();
            return "";
        }
        std::string s;
        for (TcwfColumn* c = head; c; c = c->GetLayoutNext()) s += (s.empty() ? "" : " ") + c->GetFieldName();
        return s;
    }
    void Relayout() { ColumnGridLayoutChanged(); }
    ::testing::AssertionResult LayoutSound() {
        String fault = TcwfLayoutEngine::CheckLayout(&Columns, Result.BandWidth, Result.BandCount);
        if (fault.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << fault;
    }
};

} // namespace cwftest
