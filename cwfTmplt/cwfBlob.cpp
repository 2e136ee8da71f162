// TcwfBlob, TcwfGraphic, TcwfMemo: icons, display styles, fitted pictures and
// wrapped memo text.
//
// Who calls in:
//   the grid's painting    DrawCell -> DrawImage | DrawCellBlob (-> DrawImage when false)
//   the grid's hints       GetHint (TcwfGraphic: the reason a picture cannot be shown)
//   the grid's CanEditShow CanEditShow (cbsEllipsis only)
//   form files             DisplayStyle, ImageIndexClear, ImageIndexContents (and the
//                          template's DefaultDrawing, stored False)
#include "cwfTmplt/cwfBlob.h"

#include <cmath>

#include "vcl/db/Fields.h"
#include "vcl/grids/DBGrids.h"

namespace cwf {

using namespace vcl;

const TEnumInfo TcwfBlobDisplayStyleInfo{"TcwfBlobDisplayStyle", {"bdsNone", "bdsSelected", "bdsAll"}};

namespace {

constexpr TColor kIconMask = TColor(0xFF00FF);   // magenta: transparent in the icons

bool GridEnabled(TColumn* Column) {
    TCustomDBGrid* grid = Column ? Column->GetGrid() : nullptr;
    return !grid || grid->GetEnabled();
}

TField* FieldOf(TColumn* Column) { return Column ? Column->GetField() : nullptr; }

String BytesOf(TField* Field) {
    if (auto* blob = dynamic_cast<TBlobField*>(Field)) return blob->GetAsBytes();
    return Field->GetIsNull() ? String() : Field->GetAsString();
}

} // namespace

// ---------------------------------------------------------------------------
// TcwfBlob
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TcwfBlob) {
    P.Enum("DisplayStyle", &TcwfBlob::GetDisplayStyle, &TcwfBlob::SetDisplayStyle, TcwfBlobDisplayStyleInfo)
        .Default(bdsNone);
    P.Integer("ImageIndexClear", &TcwfBlob::GetImageIndexClear, &TcwfBlob::SetImageIndexClear).Default(-1);
    P.Integer("ImageIndexContents", &TcwfBlob::GetImageIndexContents, &TcwfBlob::SetImageIndexContents).Default(-1);
}

TcwfBlob::TcwfBlob(TComponent* AOwner) : TcwfTemplate(AOwner) { SetDefaultDrawing(false); }

TcwfBlob::~TcwfBlob() = default;

TCustomImageList* TcwfBlob::GetResourceImages() {
    if (FResourceImages) return FResourceImages.get();
    auto bitmap = std::make_unique<TBitmap>();
    TBitmap* b = bitmap.get();
    LoadResourceImage(b, 0);
    std::unique_ptr<TCustomImageList> list(TCustomImageList::CreateSize(b->GetWidth(), b->GetHeight()));
    list->AddMasked(b, kIconMask);
    LoadResourceImage(b, 1);
    list->AddMasked(b, kIconMask);
    FResourceImages = std::move(list);
    return FResourceImages.get();
}

void TcwfBlob::SetImageIndex(int Index, int Value) {
    int& stored = Index == 0 ? FClearImage : FContentsImage;
    if (stored == Value) return;
    stored = Value;
    RepaintGrid();
}

bool TcwfBlob::HoldsData(TField* Field) { return !Field->GetIsNull() && !Field->GetAsString().empty(); }

void TcwfBlob::DrawImage(TColumn* Column, TCanvas* Canvas, const TRect& Rect) {
    if (!SuitableColumn(Column)) return;
    const int k = HoldsData(Column->GetField()) ? 1 : 0;
    TCustomImageList* list = GetResourceImages();
    int index = k;
    // An index that names no image of Images falls back to the built-in icon,
    // rather than drawing nothing.
    const int chosen = GetImageIndex(k);
    if (FImages && chosen >= 0 && chosen < FImages->GetCount()) {
        list = FImages;
        index = chosen;
    }
    const int w = list->GetWidth(), h = list->GetHeight();
    if (Rect.Width() <= w || Rect.Height() < h) return;
    list->Draw(Canvas, Rect.Left + (Rect.Width() - w) / 2, Rect.Top + (Rect.Height() - h) / 2, index,
               GridEnabled(Column));
}

void TcwfBlob::DrawCell(TColumn* Column, TCanvas* Canvas, const TRect& Rect, bool Highlight, bool Focused) {
    Canvas->FillRect(Rect);
    const bool contents = !GetComponentState().Contains(csDesigning) &&
                          (FBlobDisplay == bdsAll || (FBlobDisplay == bdsSelected && Highlight));
    if (!contents || !DrawCellBlob(Column, Canvas, Rect)) DrawImage(Column, Canvas, Rect);
    if (Focused) Canvas->DrawFocusRect(Rect);
}

bool TcwfBlob::CanEditShow(TColumn* Column) { return Column && Column->GetButtonStyle() == cbsEllipsis; }

// ---------------------------------------------------------------------------
// TcwfGraphic
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TcwfGraphic) {}

TcwfGraphic::TcwfGraphic(TComponent* AOwner) : TcwfBlob(AOwner), FPicture(std::make_unique<TPicture>()) {}

TcwfGraphic::~TcwfGraphic() = default;

void TcwfGraphic::LoadResourceImage(TBitmap*& Bitmap, int Index) {
    Bitmap->LoadFromResourceName(HInstance, Index == 0 ? "PICTURECLEAR" : "PICTURE");
}

bool TcwfGraphic::SuitableColumn(TColumn* Column) {
    TField* field = FieldOf(Column);
    return field && field->GetDataType() == ftGraphic;
}

bool TcwfGraphic::HoldsData(TField* Field) { return !BytesOf(Field).empty(); }

TPictureCache::TRef TcwfGraphic::PictureOf(TField* Field) {
    // A repaint looks up every picture it shows: the bytes are read where the
    // dataset keeps them rather than copied (bench_blob, warm repaint).
    std::string_view bytes;
    if (auto* blob = dynamic_cast<TBlobField*>(Field); blob && blob->PeekBytes(bytes))
        return TPictureCache::Shared().Find(bytes);
    return TPictureCache::Shared().Find(BytesOf(Field));
}

TRect TcwfGraphic::FitRect(int W, int H, const TRect& Rect) {
    if (W <= 0 || H <= 0 || Rect.Width() <= 0 || Rect.Height() <= 0) return TRect{};
    double scale = 1.0;
    if (W > Rect.Width() || H > Rect.Height())
        scale = std::min(double(Rect.Width()) / W, double(Rect.Height()) / H);
    const int w = int(W * scale), h = int(H * scale);
    const int x = Rect.Left + (Rect.Width() - w) / 2, y = Rect.Top + (Rect.Height() - h) / 2;
    return TRect{x, y, x + w, y + h};
}

bool TcwfGraphic::DrawCellBlob(TColumn* Column, TCanvas* Canvas, const TRect& Rect) {
    if (!GridEnabled(Column) || !SuitableColumn(Column)) return false;
    TPictureCache& cache = TPictureCache::Shared();
    const TPictureCache::TRef picture = PictureOf(Column->GetField());
    if (!picture) {
        FPicture->Assign(nullptr);
        return true;   // no picture: the cell keeps its background
    }
    if (!picture->Error.empty()) return false;
    const TRect target = FitRect(picture->Width, picture->Height, Rect);
    if (target.Width() <= 0 || target.Height() <= 0) return true;   // an empty picture, or no room
    const std::shared_ptr<const TBitmap> fitted = cache.Fitted(picture, target.Width(), target.Height());
    if (!fitted) return false;   // found broken while decoding
    FPicture->SetGraphic(const_cast<TBitmap*>(fitted.get()));
    FPicture->GetBitmap()->SetIgnorePalette(true);
    Canvas->StretchDraw(target, FPicture->GetGraphic());
    return true;
}

String TcwfGraphic::GetHint(TColumn* Column) {
    if (SuitableColumn(Column))
        if (const TPictureCache::TRef picture = PictureOf(Column->GetField()); picture && !picture->Error.empty())
            return picture->Error;
    return TcwfBlob::GetHint(Column);
}

// ---------------------------------------------------------------------------
// TcwfMemo
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TcwfMemo) {}

TcwfMemo::TcwfMemo(TComponent* AOwner) : TcwfBlob(AOwner) {}

void TcwfMemo::LoadResourceImage(TBitmap*& Bitmap, int Index) {
    Bitmap->LoadFromResourceName(HInstance, Index == 0 ? "MEMOCLEAR" : "MEMO");
}

bool TcwfMemo::SuitableColumn(TColumn* Column) {
    TField* field = FieldOf(Column);
    return field && (field->GetDataType() == ftString || field->GetDataType() == ftMemo);
}

bool TcwfMemo::DrawCellBlob(TColumn* Column, TCanvas* Canvas, const TRect& Rect) {
    if (!SuitableColumn(Column)) return false;
    const String text = Column->GetField()->GetAsString();
    if (text.empty()) return false;
    TRect r = Rect;
    InflateRect(r, -2, -2);
    if (r.Width() <= 0 || r.Height() <= 0) return true;   // narrower than the margins: nothing to show
    HDC dc = Canvas->GetHandle();
    // DrawText goes to the DC directly: it gets the canvas font and colour itself.
    HFONT oldFont = SelectObject(dc, Canvas->GetFont()->GetHandle());
    COLORREF oldColor = SetTextColor(dc, ColorToRGB(Canvas->GetFont()->GetColor()));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text, r, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    SelectObject(dc, oldFont);
    return true;
}

void RegisterBlobTemplates() { RegisterClasses({TcwfGraphic::StaticClass(), TcwfMemo::StaticClass()}); }

} // namespace cwf
