// A TDBGrid on a form on the offscreen host, over an in-memory dataset of
// People (ID, Name, Price). Input goes through the host only (screen points).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"
#include "vcl/controls/Forms.h"
#include "vcl/grids/DBGrids.h"
#include "vcl/grids/InplaceEdit.h"
#include "vcl/hosts/OffscreenHost.h"

namespace gridtest {

class DBGridTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Fills the dataset with Rows people and opens it.
    void Load(int Rows);

    vcl::TPoint At(int X, int Y) const { return grid->ClientToScreen(vcl::Point(X, Y)); }
    void Click(int X, int Y) { vcl::TPoint p = At(X, Y); host->Click(p.X, p.Y); }
    void Down(int X, int Y) { vcl::TPoint p = At(X, Y); host->MouseDown(p.X, p.Y); }
    void Move(int X, int Y) { vcl::TPoint p = At(X, Y); host->MouseMove(p.X, p.Y); }
    void Up(int X, int Y) { vcl::TPoint p = At(X, Y); host->MouseUp(p.X, p.Y); }
    // Client point in the middle of a cell.
    vcl::TPoint Mid(int ACol, int ARow) const {
        vcl::TRect r = grid->CellRect(ACol, ARow);
        return vcl::Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void ClickCell(int ACol, int ARow) { vcl::TPoint p = Mid(ACol, ARow); Click(p.X, p.Y); }
    int CurrentId() const { return data->FieldByName("ID")->GetAsInteger(); }
    // The colour of a grid client pixel on the composed screen (0x00RRGGBB).
    uint32_t PixelAt(int X, int Y) const { vcl::TPoint p = At(X, Y); return host->Pixel(p.X, p.Y); }
    static std::string ShotPath(const std::string& Name);

    std::unique_ptr<vcl::TOffscreenHost> host;
    vcl::TForm* form = nullptr;
    vcl::TMemDataSet* data = nullptr;
    vcl::TDataSource* source = nullptr;
    vcl::TDBGrid* grid = nullptr;
    std::vector<std::string> log;
};

} // namespace gridtest
