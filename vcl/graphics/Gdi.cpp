// Gdi: objects, device contexts, state, clipping and the recorder.
//
//   Create* / DeleteObject / GetStockObject      object lifetime (counted, see Gdi.h)
//   CreateSurfaceDC / CreateCompatibleDC         the two kinds of DC
//   SelectObject, Set*/Get* state, SaveDC/RestoreDC
//   SelectClipRgn ... RectVisible                clip region, kept in device coordinates;
//                                                TDeviceContext::SurfaceClip caches the
//                                                effective clip in surface coordinates
//   TGdiRecorder / TGdiRecordScope / TGdiCall::ToString
#include "vcl/graphics/Gdi.h"

#include <array>
#include <cstdio>

#include "vcl/graphics/GdiInternal.h"
#include "vcl/graphics/GdiRecorder.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Object lifetime
// ---------------------------------------------------------------------------

void ReleaseGdiObject(TGdiObject* obj) {
    if (!obj || obj->Stock) return;
    if (--obj->RefCount == 0) delete obj;
}

BOOL DeleteObject(HGDIOBJ Obj) {
    if (!Obj) return false;
    if (Obj->Stock) return true;
    if (Obj->Deleted) return false;
    Obj->Deleted = true;
    ReleaseGdiObject(Obj);
    return true;
}

HPEN CreatePenIndirect(const LOGPEN& Log) {
    auto* p = new TGdiPen;
    p->Log = Log;
    p->Log.lopnColor &= 0xFFFFFF;
    if (p->Log.lopnWidth < 1) p->Log.lopnWidth = 1;
    return p;
}

HPEN CreatePen(UINT Style, int Width, COLORREF Color) {
    return CreatePenIndirect(LOGPEN{Style & PS_STYLE_MASK, Width, Color});
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& Log) {
    auto* b = new TGdiBrush;
    b->Log = Log;
    b->Log.lbColor &= 0xFFFFFF;
    return b;
}

HBRUSH CreateSolidBrush(COLORREF Color) { return CreateBrushIndirect(LOGBRUSH{BS_SOLID, Color, 0}); }
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color) {
    return CreateBrushIndirect(LOGBRUSH{BS_HATCHED, Color, Hatch});
}

HBRUSH CreatePatternBrush(HBITMAP Bitmap) {
    if (!Bitmap || Bitmap->Surface.Width() == 0 || Bitmap->Surface.Height() == 0) return nullptr;
    auto* b = new TGdiBrush;
    b->Log.lbStyle = BS_PATTERN;
    b->Pattern = std::make_shared<const TSurface>(Bitmap->Surface);
    return b;
}

HFONT CreateFontIndirect(const LOGFONT& Log) {
    auto* f = new TGdiFont;
    f->Log = Log;
    return f;
}

HBITMAP CreateSurfaceBitmap(int Width, int Height) {
    CheckSurfaceSize(Width, Height);
    auto* b = new TGdiBitmap;
    b->Surface.SetSize(Width, Height);
    return b;
}

HBITMAP CreateCompatibleBitmap(HDC, int Width, int Height) { return CreateSurfaceBitmap(Width, Height); }

TSurface* GetBitmapSurface(HBITMAP Bitmap) { return Bitmap ? &Bitmap->Surface : nullptr; }

namespace {

template <typename T>
T* MakeStock(T* obj) { obj->Stock = true; return obj; }

struct TStockObjects {
    std::array<HGDIOBJ, 18> Table{};
    std::array<HBRUSH, COLOR_ENDCOLORS + 1> SysBrushes{};
    HBITMAP DefaultBitmap = nullptr;
    TStockObjects() {
        Table[WHITE_BRUSH] = MakeStock(CreateSolidBrush(0xFFFFFF));
        Table[LTGRAY_BRUSH] = MakeStock(CreateSolidBrush(0xC0C0C0));
        Table[GRAY_BRUSH] = MakeStock(CreateSolidBrush(0x808080));
        Table[DKGRAY_BRUSH] = MakeStock(CreateSolidBrush(0x404040));
        Table[BLACK_BRUSH] = MakeStock(CreateSolidBrush(0x000000));
        Table[NULL_BRUSH] = MakeStock(CreateBrushIndirect(LOGBRUSH{BS_NULL, 0, 0}));
        Table[WHITE_PEN] = MakeStock(CreatePen(PS_SOLID, 1, 0xFFFFFF));
        Table[BLACK_PEN] = MakeStock(CreatePen(PS_SOLID, 1, 0x000000));
        Table[NULL_PEN] = MakeStock(CreatePen(PS_NULL, 1, 0));
        LOGFONT gui;
        Table[DEFAULT_GUI_FONT] = MakeStock(CreateFontIndirect(gui));
        LOGFONT sys;
        sys.lfHeight = 16;
        sys.lfWeight = FW_BOLD;
        sys.lfFaceName = "System";
        Table[SYSTEM_FONT] = MakeStock(CreateFontIndirect(sys));
        for (size_t i = 0; i < SysBrushes.size(); ++i)
            SysBrushes[i] = MakeStock(CreateSolidBrush(GetSysColor(int(i))));
        DefaultBitmap = MakeStock(CreateSurfaceBitmap(1, 1));
    }
    // Stock objects live for the whole process (like the system's): never freed.
};

TStockObjects& Stock() {
    static TStockObjects* stock = new TStockObjects;
    return *stock;
}

} // namespace

HGDIOBJ GetStockObject(int Index) {
    if (Index < 0 || Index >= int(Stock().Table.size())) return nullptr;
    return Stock().Table[size_t(Index)];
}

HBRUSH GetSysColorBrush(int Index) {
    if (Index < 0 || Index > COLOR_ENDCOLORS) return nullptr;
    HBRUSH b = Stock().SysBrushes[size_t(Index)];
    b->Log.lbColor = GetSysColor(Index);   // follows SetSysColor
    return b;
}

bool GetObject(HPEN Pen, LOGPEN& Log) { if (!Pen) return false; Log = Pen->Log; return true; }
bool GetObject(HBRUSH Brush, LOGBRUSH& Log) { if (!Brush) return false; Log = Brush->Log; return true; }
bool GetObject(HFONT Font, LOGFONT& Log) { if (!Font) return false; Log = Font->Log; return true; }

// ---------------------------------------------------------------------------
// Regions
// ---------------------------------------------------------------------------

namespace {
int RegionType(const TRegion& r) {
    if (r.IsEmpty()) return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

HRGN CreateRegion(const TRegion& R) {
    auto* g = new TGdiRegion;
    g->Region = R;
    return g;
}
HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom) {
    return CreateRegion(TRegion(Rect(Left, Top, Right, Bottom)));
}
HRGN CreateRectRgnIndirect(const TRect& R) { return CreateRegion(TRegion(R)); }

int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode) {
    if (!Dest || !Src1 || (Mode != RGN_COPY && !Src2)) return ERROR_REGION;
    TRegion r = Src1->Region;
    switch (Mode) {
    case RGN_AND: r.Intersect(Src2->Region); break;
    case RGN_OR: r.Union(Src2->Region); break;
    case RGN_XOR: r.Xor(Src2->Region); break;
    case RGN_DIFF: r.Subtract(Src2->Region); break;
    case RGN_COPY: break;
    default: return ERROR_REGION;
    }
    Dest->Region = std::move(r);
    return RegionType(Dest->Region);
}

int OffsetRgn(HRGN Rgn, int dx, int dy) {
    if (!Rgn) return ERROR_REGION;
    Rgn->Region.Offset(dx, dy);
    return RegionType(Rgn->Region);
}
BOOL SetRectRgn(HRGN Rgn, int Left, int Top, int Right, int Bottom) {
    if (!Rgn) return false;
    Rgn->Region.SetRect(Rect(Left, Top, Right, Bottom));
    return true;
}
BOOL PtInRegion(HRGN Rgn, int X, int Y) { return Rgn && Rgn->Region.Contains(X, Y); }
BOOL RectInRegion(HRGN Rgn, const TRect& R) { return Rgn && Rgn->Region.IntersectsRect(R); }
BOOL EqualRgn(HRGN A, HRGN B) { return A && B && A->Region == B->Region; }
int GetRgnBox(HRGN Rgn, TRect* R) {
    if (!Rgn || !R) return ERROR_REGION;
    *R = Rgn->Region.Bounds();
    return RegionType(Rgn->Region);
}
TRegion* GetRegion(HRGN Rgn) { return Rgn ? &Rgn->Region : nullptr; }

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------

namespace {

void InitState(TDCState& s) {
    s.Pen = TGdiRef<TGdiPen>(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    s.Brush = TGdiRef<TGdiBrush>(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    s.Font = TGdiRef<TGdiFont>(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

} // namespace

TRegion TDeviceContext::DeviceArea() const {
    if (HasVisible) return Visible;
    if (!Surface) return {};
    return TRegion(Rect(-DeviceOrigin.X, -DeviceOrigin.Y, Surface->Width() - DeviceOrigin.X,
                        Surface->Height() - DeviceOrigin.Y));
}

const TRegion& TDeviceContext::SurfaceClip() const {
    if (clipValid_ && clipSurface_ == Surface && Surface && clipGeneration_ == Surface->Generation())
        return clip_;
    clip_.Clear();
    if (Surface) {
        TRegion r = DeviceArea();
        if (State.HasClip) r.Intersect(State.Clip);
        r.Offset(DeviceOrigin.X, DeviceOrigin.Y);
        r.Intersect(Surface->BoundsRect());
        clip_ = std::move(r);
        clipGeneration_ = Surface->Generation();
    }
    clipSurface_ = Surface;
    clipValid_ = true;
    return clip_;
}

TGdiCall TDeviceContext::MakeCall(const char* Name) const {
    TGdiCall c;
    c.Name = Name;
    c.Target = Label;
    c.Origin = LogicalToDeviceOffset();
    c.DC = Id;
    TGdiRecorder* rec = ActiveRecorder();
    c.Depth = rec ? rec->CurrentDepth() : 0;
    if (State.Pen.get()) {
        c.PenColor = State.Pen->Log.lopnColor;
        c.PenStyle = State.Pen->Log.lopnStyle;
        c.PenWidth = State.Pen->Log.lopnWidth;
    }
    c.Rop2 = State.Rop2;
    if (State.Brush.get()) {
        c.BrushColor = State.Brush->Log.lbColor;
        c.BrushStyle = State.Brush->Log.lbStyle;
    }
    c.TextColor = State.TextColor;
    c.BkColor = State.BkColor;
    c.BkMode = State.BkMode;
    if (State.Font.get()) {
        c.FontName = State.Font->Log.lfFaceName;
        c.FontHeight = State.Font->Log.lfHeight;
        c.FontWeight = State.Font->Log.lfWeight;
    }
    return c;
}

HDC CreateSurfaceDC(TSurface* Surface, TPoint DeviceOrigin, const TRegion* Visible) {
    auto* dc = new TDeviceContext;
    dc->Surface = Surface;
    dc->DeviceOrigin = DeviceOrigin;
    if (Visible) { dc->HasVisible = true; dc->Visible = *Visible; }
    InitState(dc->State);
    return dc;
}

void SetDCVisibleRegion(HDC DC, const TRegion* Visible) {
    if (!DC) return;
    DC->HasVisible = Visible != nullptr;
    DC->Visible = Visible ? *Visible : TRegion();
    DC->InvalidateClip();
}

void SetDCDeviceOrigin(HDC DC, TPoint DeviceOrigin) {
    if (!DC) return;
    DC->DeviceOrigin = DeviceOrigin;
    DC->InvalidateClip();
}

HDC CreateCompatibleDC(HDC) {
    auto* dc = new TDeviceContext;
    dc->IsMemory = true;
    dc->Bitmap = TGdiRef<TGdiBitmap>(Stock().DefaultBitmap);
    dc->Surface = &dc->Bitmap->Surface;
    InitState(dc->State);
    return dc;
}

BOOL DeleteDC(HDC DC) {
    if (!DC) return false;
    delete DC;
    return true;
}

TSurface* GetDCSurface(HDC DC) { return DC ? DC->Surface : nullptr; }
TPoint GetDCDeviceOrigin(HDC DC) { return DC ? DC->DeviceOrigin : TPoint{}; }

namespace {
// What SelectObject returns for the object it replaces: nullptr when that object was
// deleted while selected, because deselecting it frees it.
HGDIOBJ Survivor(HGDIOBJ old) {
    return (old && old->Deleted && !old->Stock && old->RefCount == 1) ? nullptr : old;
}
} // namespace

HGDIOBJ SelectObject(HDC DC, HGDIOBJ Obj) {
    if (!DC || !Obj || Obj->Deleted) return nullptr;
    switch (Obj->Kind) {
    case TGdiObjectKind::Pen: {
        HGDIOBJ old = Survivor(DC->State.Pen.get());
        DC->State.Pen = TGdiRef<TGdiPen>(static_cast<HPEN>(Obj));
        return old;
    }
    case TGdiObjectKind::Brush: {
        HGDIOBJ old = Survivor(DC->State.Brush.get());
        DC->State.Brush = TGdiRef<TGdiBrush>(static_cast<HBRUSH>(Obj));
        return old;
    }
    case TGdiObjectKind::Font: {
        HGDIOBJ old = Survivor(DC->State.Font.get());
        DC->State.Font = TGdiRef<TGdiFont>(static_cast<HFONT>(Obj));
        return old;
    }
    case TGdiObjectKind::Bitmap: {
        if (!DC->IsMemory) return nullptr;
        HGDIOBJ old = Survivor(DC->Bitmap.get());
        DC->Bitmap = TGdiRef<TGdiBitmap>(static_cast<HBITMAP>(Obj));
        DC->Surface = &DC->Bitmap->Surface;
        DC->InvalidateClip();
        return old;
    }
    case TGdiObjectKind::Region:
        SelectClipRgn(DC, static_cast<HRGN>(Obj));
        return nullptr;
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC DC, UINT Type) {
    if (!DC) return nullptr;
    switch (Type) {
    case OBJ_PEN: return DC->State.Pen.get();
    case OBJ_BRUSH: return DC->State.Brush.get();
    case OBJ_FONT: return DC->State.Font.get();
    case OBJ_BITMAP: return DC->Bitmap.get();
    default: return nullptr;
    }
}

// State ---------------------------------------------------------------------

COLORREF SetTextColor(HDC DC, COLORREF Color) {
    if (!DC) return CLR_INVALID;
    COLORREF old = DC->State.TextColor;
    DC->State.TextColor = Color & 0xFFFFFF;
    return old;
}
COLORREF GetTextColor(HDC DC) { return DC ? DC->State.TextColor : CLR_INVALID; }
COLORREF SetBkColor(HDC DC, COLORREF Color) {
    if (!DC) return CLR_INVALID;
    COLORREF old = DC->State.BkColor;
    DC->State.BkColor = Color & 0xFFFFFF;
    return old;
}
COLORREF GetBkColor(HDC DC) { return DC ? DC->State.BkColor : CLR_INVALID; }
int SetBkMode(HDC DC, int Mode) {
    if (!DC || (Mode != TRANSPARENT && Mode != OPAQUE)) return 0;
    int old = DC->State.BkMode;
    DC->State.BkMode = Mode;
    return old;
}
int GetBkMode(HDC DC) { return DC ? DC->State.BkMode : 0; }
int SetROP2(HDC DC, int Mode) {
    if (!DC || Mode < R2_BLACK || Mode > R2_WHITE) return 0;
    int old = DC->State.Rop2;
    DC->State.Rop2 = Mode;
    return old;
}
int GetROP2(HDC DC) { return DC ? DC->State.Rop2 : 0; }
UINT SetTextAlign(HDC DC, UINT Align) {
    if (!DC) return 0;
    UINT old = DC->State.TextAlign;
    DC->State.TextAlign = Align;
    return old;
}
UINT GetTextAlign(HDC DC) { return DC ? DC->State.TextAlign : 0; }

BOOL SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old) {
    if (!DC) return false;
    if (Old) *Old = DC->State.ViewportOrg;
    DC->State.ViewportOrg = {X, Y};
    return true;
}
BOOL OffsetViewportOrgEx(HDC DC, int dx, int dy, TPoint* Old) {
    if (!DC) return false;
    if (Old) *Old = DC->State.ViewportOrg;
    DC->State.ViewportOrg.X += dx;
    DC->State.ViewportOrg.Y += dy;
    return true;
}
BOOL GetViewportOrgEx(HDC DC, TPoint* P) {
    if (!DC || !P) return false;
    *P = DC->State.ViewportOrg;
    return true;
}
BOOL SetWindowOrgEx(HDC DC, int X, int Y, TPoint* Old) {
    if (!DC) return false;
    if (Old) *Old = DC->State.WindowOrg;
    DC->State.WindowOrg = {X, Y};
    return true;
}
BOOL GetWindowOrgEx(HDC DC, TPoint* P) {
    if (!DC || !P) return false;
    *P = DC->State.WindowOrg;
    return true;
}
BOOL SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Old) {
    if (!DC) return false;
    if (Old) *Old = DC->State.BrushOrg;
    DC->State.BrushOrg = {X, Y};
    return true;
}
BOOL MoveToEx(HDC DC, int X, int Y, TPoint* Old) {
    if (!DC) return false;
    if (Old) *Old = DC->State.CurrentPos;
    DC->State.CurrentPos = {X, Y};
    DC->PenPhase = 0;
    return true;
}
BOOL GetCurrentPositionEx(HDC DC, TPoint* P) {
    if (!DC || !P) return false;
    *P = DC->State.CurrentPos;
    return true;
}
int SetStretchBltMode(HDC DC, int Mode) { return DC ? (Mode ? 1 : 0) : 0; }

int SaveDC(HDC DC) {
    if (!DC) return 0;
    DC->Saved.push_back(DC->State);
    int level = int(DC->Saved.size());
    TGdiCall c = DC->MakeCall("SaveDC");
    c.Index = level;
    DC->Record(std::move(c));
    return level;
}

BOOL RestoreDC(HDC DC, int Saved) {
    if (!DC) return false;
    int depth = int(DC->Saved.size());
    int target = Saved > 0 ? Saved : depth + Saved + 1;   // the level whose state comes back
    TGdiCall c = DC->MakeCall("RestoreDC");
    c.Index = Saved;
    DC->Record(std::move(c));
    if (Saved == 0 || target < 1 || target > depth) return false;
    DC->State = DC->Saved[size_t(target - 1)];
    DC->Saved.resize(size_t(target - 1));
    DC->InvalidateClip();
    return true;
}

// Clipping ------------------------------------------------------------------

namespace {

int ClipType(HDC DC) {
    const TRegion& r = DC->SurfaceClip();
    return RegionType(r);
}

TRect LogicalToDevice(HDC DC, TRect r) {
    TPoint o = DC->LogicalToDeviceOffset();
    OffsetRect(r, o.X, o.Y);
    return r;
}

void RecordClip(HDC DC, const char* name, const TRect& r) {
    if (!DC->Recording()) return;
    TGdiCall c = DC->MakeCall(name);
    c.Rect = r;
    DC->Record(std::move(c));
}

} // namespace

int ExtSelectClipRgn(HDC DC, HRGN Rgn, int Mode) {
    if (!DC) return ERROR_REGION;
    if (DC->Recording()) {
        TGdiCall c = DC->MakeCall("SelectClipRgn");
        c.Rect = Rgn ? Rgn->Region.Bounds() : TRect{};
        c.Flags = UINT(Mode);
        DC->Record(std::move(c));
    }
    TDCState& s = DC->State;
    if (!Rgn) {
        if (Mode != RGN_COPY) return ERROR_REGION;
        s.HasClip = false;
        s.Clip.Clear();
    } else {
        TRegion cur = s.HasClip ? s.Clip : DC->DeviceArea();
        switch (Mode) {
        case RGN_COPY: cur = Rgn->Region; break;
        case RGN_AND: cur.Intersect(Rgn->Region); break;
        case RGN_OR: cur.Union(Rgn->Region); break;
        case RGN_XOR: cur.Xor(Rgn->Region); break;
        case RGN_DIFF: cur.Subtract(Rgn->Region); break;
        default: return ERROR_REGION;
        }
        s.HasClip = true;
        s.Clip = std::move(cur);
    }
    DC->InvalidateClip();
    return ClipType(DC);
}

int SelectClipRgn(HDC DC, HRGN Rgn) { return ExtSelectClipRgn(DC, Rgn, RGN_COPY); }

int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
    if (!DC) return ERROR_REGION;
    RecordClip(DC, "IntersectClipRect", Rect(Left, Top, Right, Bottom));
    TDCState& s = DC->State;
    TRegion cur = s.HasClip ? s.Clip : DC->DeviceArea();
    cur.Intersect(LogicalToDevice(DC, Rect(Left, Top, Right, Bottom)));
    s.HasClip = true;
    s.Clip = std::move(cur);
    DC->InvalidateClip();
    return ClipType(DC);
}

int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
    if (!DC) return ERROR_REGION;
    RecordClip(DC, "ExcludeClipRect", Rect(Left, Top, Right, Bottom));
    TDCState& s = DC->State;
    TRegion cur = s.HasClip ? s.Clip : DC->DeviceArea();
    cur.Subtract(LogicalToDevice(DC, Rect(Left, Top, Right, Bottom)));
    s.HasClip = true;
    s.Clip = std::move(cur);
    DC->InvalidateClip();
    return ClipType(DC);
}

int OffsetClipRgn(HDC DC, int dx, int dy) {
    if (!DC) return ERROR_REGION;
    if (DC->State.HasClip) DC->State.Clip.Offset(dx, dy);
    DC->InvalidateClip();
    return ClipType(DC);
}

int GetClipBox(HDC DC, TRect* R) {
    if (!DC || !R) return ERROR_REGION;
    const TRegion& clip = DC->SurfaceClip();
    if (clip.IsEmpty()) { *R = {}; return NULLREGION; }
    TRect b = clip.Bounds();
    TPoint o = DC->LogicalToSurfaceOffset();
    OffsetRect(b, -o.X, -o.Y);
    *R = b;
    return RegionType(clip);
}

int GetClipRgn(HDC DC, HRGN Rgn) {
    if (!DC || !Rgn) return -1;
    if (!DC->State.HasClip) return 0;
    Rgn->Region = DC->State.Clip;
    return 1;
}

BOOL RectVisible(HDC DC, const TRect& R) {
    if (!DC) return false;
    TRect s = R;
    TPoint o = DC->LogicalToSurfaceOffset();
    OffsetRect(s, o.X, o.Y);
    return DC->SurfaceClip().IntersectsRect(s);
}

BOOL PtVisible(HDC DC, int X, int Y) {
    if (!DC) return false;
    TPoint o = DC->LogicalToSurfaceOffset();
    return DC->SurfaceClip().Contains(X + o.X, Y + o.Y);
}

// Recording -------------------------------------------------------------------

namespace {
TGdiRecorder* gDefaultRecorder = nullptr;
} // namespace

TGdiRecorder* TDeviceContext::DefaultRecorder() { return gDefaultRecorder; }
int TDeviceContext::NextId() {
    static int next = 0;
    return ++next;
}

void SetDefaultRecorder(TGdiRecorder* Recorder) { gDefaultRecorder = Recorder; }
TGdiRecorder* GetDefaultRecorder() { return gDefaultRecorder; }

void SetDCRecorder(HDC DC, TGdiRecorder* Recorder) { if (DC) DC->Recorder = Recorder; }
TGdiRecorder* GetDCRecorder(HDC DC) { return DC ? DC->Recorder : nullptr; }
void SetDCLabel(HDC DC, std::string Label) { if (DC) DC->Label = std::move(Label); }

void TGdiRecorder::Add(TGdiCall Call) {
    if (Paused) return;
    calls_.push_back(std::move(Call));
}

std::vector<TGdiCall> TGdiRecorder::Find(std::string_view Name, int Depth) const {
    std::vector<TGdiCall> out;
    for (const TGdiCall& c : calls_)
        if (c.Name == Name && (Depth < 0 || c.Depth == Depth)) out.push_back(c);
    return out;
}

const TGdiCall* TGdiRecorder::FindText(std::string_view Name, std::string_view Text, int Depth) const {
    for (const TGdiCall& c : calls_)
        if (c.Name == Name && c.Text == Text && (Depth < 0 || c.Depth == Depth)) return &c;
    return nullptr;
}

std::vector<TGdiCall> TGdiRecorder::ForTarget(std::string_view Target, int Depth) const {
    std::vector<TGdiCall> out;
    for (const TGdiCall& c : calls_)
        if (c.Target == Target && (Depth < 0 || c.Depth == Depth)) out.push_back(c);
    return out;
}

std::vector<TGdiCall> TGdiRecorder::Paints(int Depth) const {
    std::vector<TGdiCall> out;
    for (const TGdiCall& c : calls_) {
        if (Depth >= 0 && c.Depth != Depth) continue;
        if (c.Name == "SaveDC" || c.Name == "RestoreDC" || c.Name.find("Clip") != std::string::npos) continue;
        out.push_back(c);
    }
    return out;
}

std::string TGdiRecorder::Dump(int MaxDepth) const {
    std::string s;
    for (const TGdiCall& c : calls_) {
        if (MaxDepth >= 0 && c.Depth > MaxDepth) continue;
        s.append(size_t(c.Depth) * 2, ' ');
        s += c.ToString();
        s += '\n';
    }
    return s;
}

std::string TGdiCall::ToString() const {
    char buf[160];
    std::string s = Name;
    if (!Target.empty()) s += "@" + Target;
    auto rect = [&](const TRect& r) {
        std::snprintf(buf, sizeof buf, " (%d,%d,%d,%d)", r.Left, r.Top, r.Right, r.Bottom);
        s += buf;
    };
    if (!Text.empty() || Name.find("Text") != std::string::npos) s += " '" + Text + "'";
    if (Rect != TRect{} || Points.empty()) rect(Rect);
    if (SrcRect != TRect{}) { s += " from"; rect(SrcRect); }
    for (size_t i = 0; i < Points.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s(%d,%d)", i ? "-" : " ", Points[i].X, Points[i].Y);
        s += buf;
    }
    if (Flags) { std::snprintf(buf, sizeof buf, " flags=$%X", Flags); s += buf; }
    if (Flags2) { std::snprintf(buf, sizeof buf, " flags2=$%X", Flags2); s += buf; }
    if (Index != -1) { std::snprintf(buf, sizeof buf, " index=%d", Index); s += buf; }
    if (Name == "ImageList.Draw" && !Enabled) s += " disabled";
    if (Name == "FillRect" || Name == "FrameRect" || Name == "PatBlt") {
        std::snprintf(buf, sizeof buf, " brush=$%06X", BrushColor); s += buf;
    } else if (Name == "Polyline" || Name == "LineTo" || Name == "Rectangle") {
        std::snprintf(buf, sizeof buf, " pen=$%06X style=%u rop2=%d", PenColor, PenStyle, Rop2); s += buf;
    } else if (Name == "DrawText" || Name == "TextOut" || Name == "ExtTextOut") {
        std::snprintf(buf, sizeof buf, " text=$%06X", TextColor); s += buf;
    }
    return s;
}

TGdiRecordScope::TGdiRecordScope(HDC DC, TGdiCall Call) {
    if (!DC || !DC->Recording()) return;
    rec_ = DC->ActiveRecorder();
    TGdiCall c = DC->MakeCall(Call.Name.c_str());
    c.Rect = Call.Rect; c.SrcRect = Call.SrcRect; c.Points = std::move(Call.Points);
    c.Text = std::move(Call.Text); c.Flags = Call.Flags; c.Flags2 = Call.Flags2;
    c.Index = Call.Index; c.Enabled = Call.Enabled;
    rec_->Add(std::move(c));
    rec_->Enter();
}

TGdiRecordScope::~TGdiRecordScope() {
    if (rec_) rec_->Leave();
}

} // namespace vcl
