// PaletteBar: the component palette as a control — the page tabs, then the
// page's buttons (the arrow for selecting, then one per registered class with
// its palette bitmap), whatever the registrations put there. A button pressed
// stays down until the class is placed (Reset) or the arrow is pressed.
// (File map of the folder: see DesignIntf.h.)
#pragma once

#include <functional>
#include <vector>

#include "vcl/controls/Controls.h"
#include "vcl/designer/DesignIntf.h"

namespace vcl {

class TPaletteBar : public TCustomControl {
    VCL_DECLARE_CLASS(TPaletteBar, TCustomControl)
public:
    explicit TPaletteBar(TComponent* AOwner);

    // Reads the pages and buttons again (after a package was loaded).
    void Reload();
    std::vector<String> GetPages() const { return FPages; }
    String GetPage() const { return FPage < 0 ? String() : FPages[size_t(FPage)]; }
    // The class of the button that is down (nullptr: the arrow).
    TClass GetSelected() const { return FSelected; }
    // The arrow goes down again.
    void Reset();
    // Client rectangle of button Index of the page shown (0: the arrow).
    TRect ButtonRect(int Index) const;
    int GetButtonCount() const { return 1 + static_cast<int>(FClasses.size()); }

    static constexpr int TabHeight = 20;
    static constexpr int ButtonSide = 30;

    // A button went down (nullptr: the arrow).
    std::function<void(TClass)> OnSelect;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void ShowPage(int Page);
    TRect TabRect(int Page);

    std::vector<String> FPages;
    int FPage = -1;
    std::vector<TClass> FClasses;   // of the page shown
    std::vector<TBitmap> FBitmaps;  // one per class (empty when it has none)
    std::vector<bool> FHasBitmap;
    TClass FSelected = nullptr;
};

} // namespace vcl
