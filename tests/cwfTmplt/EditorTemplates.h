// Templates for the editor tests: one with a drop-down control (a top-level
// window, as the real drop-downs are) and one without, both recording what the
// editor asked of them.
#pragma once

#include <string>
#include <vector>

#include "cwfTmplt/cwfTmplt.h"
#include "vcl/controls/Controls.h"

namespace edittest {

using namespace vcl;
using namespace cwf;

// The drop-down control: a plain top-level window.
class TDropPanel : public TCustomControl {
public:
    explicit TDropPanel(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 140, 80); }

protected:
    void CreateParams(TCreateParams& Params) override {
        TCustomControl::CreateParams(Params);
        Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
        Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    }
    void CreateWnd() override {
        TCustomControl::CreateWnd();
        TControl::SetParent(GetHandle(), 0);
    }
};

class TRecordingTemplate : public TcwfTemplate {
public:
    TRecordingTemplate(TComponent* AOwner, bool WithControl) : TcwfTemplate(AOwner), FWithControl(WithControl) {}

    bool SuitableColumn(TColumn* Column) override { return Column && Column->GetField(); }
    bool HaveControl() override { return FWithControl; }
    void CreateControl() override {
        ++Creates;
        FControl = new TDropPanel(this);
    }
    void SetEditValue(TColumn* Column, TFont* Font) override {
        Variant v = Column->GetField()->GetAsString();
        DoSetEditValue(Column, v, Font);
        Loaded = v.AsString();
        LoadedFontSize = Font ? Font->GetSize() : 0;
    }
    Variant GetEditValue(bool Accept) override {
        Accepts.push_back(Accept);
        Variant v = Value;
        DoGetEditValue(v);
        return v;
    }
    bool EditValueIsMasterField() override { return MasterField; }
    bool CanEditShow(TColumn*) override { return AllowEdit; }
    void InplaceEditKeyDownPreview(WPARAM& Key, TShiftState) override {
        Keys.push_back(Key);
        if (Key == 'x') Key = 'y';
    }
    void InplaceEditMouseDown(TMouseButton, TShiftState, int X, int Y) override { Mouse.push_back("down " + Pos(X, Y)); }
    void InplaceEditMouseMove(TShiftState, int X, int Y) override { Mouse.push_back("move " + Pos(X, Y)); }
    void InplaceEditMouseUp(TMouseButton, TShiftState, int X, int Y) override { Mouse.push_back("up " + Pos(X, Y)); }
    void UpdateContents() override { ++Updates; }

    bool FWithControl;
    bool MasterField = false;
    bool AllowEdit = true;
    Variant Value;                 // what GetEditValue hands back
    std::string Loaded;            // what SetEditValue loaded
    int LoadedFontSize = 0;
    int Creates = 0, Updates = 0;
    std::vector<bool> Accepts;
    std::vector<WPARAM> Keys;
    std::vector<std::string> Mouse;

private:
    static std::string Pos(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }
};

} // namespace edittest
