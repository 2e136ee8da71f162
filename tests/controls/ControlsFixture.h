// The test form every controls test drives: an edit, a list box, labels, speed
// buttons and a month calendar on a form on the offscreen host. Input is injected
// through the host only (screen coordinates).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/controls/Buttons.h"
#include "vcl/controls/ComCtrls.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/hosts/OffscreenHost.h"

namespace vcl::test {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Screen point of a control's client point.
    TPoint At(TControl* C, int X, int Y) const { return C->ClientToScreen(Point(X, Y)); }
    void Click(TControl* C, int X, int Y) { TPoint p = At(C, X, Y); host->Click(p.X, p.Y); }
    void DoubleClick(TControl* C, int X, int Y) { TPoint p = At(C, X, Y); host->DoubleClick(p.X, p.Y); }
    void MoveTo(TControl* C, int X, int Y) { TPoint p = At(C, X, Y); host->MouseMove(p.X, p.Y); }
    void Down(TControl* C, int X, int Y) { TPoint p = At(C, X, Y); host->MouseDown(p.X, p.Y); }
    void Up(TControl* C, int X, int Y) { TPoint p = At(C, X, Y); host->MouseUp(p.X, p.Y); }
    // The path under the build folder for a screenshot.
    static std::string ShotPath(const std::string& Name);

    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    TLabel* nameLabel = nullptr;
    TEdit* edit = nullptr;
    TLabel* fruitLabel = nullptr;
    TListBox* list = nullptr;
    TSpeedButton* okButton = nullptr;
    TSpeedButton* cancelButton = nullptr;
    TMonthCalendar* calendar = nullptr;
    TLabel* status = nullptr;
    TEdit* edit2 = nullptr;
    std::vector<std::string> log;   // events in order ("enter edit", "click OK", ...)
};

} // namespace vcl::test
