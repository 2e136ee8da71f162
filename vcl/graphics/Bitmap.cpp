// Bitmap: TGraphic, TBitmap (with its memory-DC canvas) and TPicture.
//
//   TBitmap::GetCanvas -> TBitmapCanvas::CreateHandle: memory DC with the bitmap selected
//   TBitmap::LoadFrom* -> ReadAll -> DecodeImage (Codecs.h) -> ReplaceSurface
//   TBitmap::Draw      -> StretchBlt with the target canvas's CopyMode, or a per-pixel
//                         copy that skips TransparentColor
//   TPicture::LoadFromBytes / DefineProperties("Data") -> a TBitmap or no graphic
//   TPicture::Assign(blob field) -> TBlobField::AssignTo -> TPicture::LoadFromStream
#include "vcl/graphics/Graphics.h"

#include <cstring>

#include "vcl/classes/Filer.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/GdiInternal.h"
#include "vcl/graphics/Resources.h"

namespace vcl {

namespace {

// Streams larger than this are refused before reading them into memory.
constexpr int64_t kMaxGraphicBytes = int64_t(1) << 30;

std::vector<uint8_t> ReadAll(TStream* Stream) {
    if (!Stream) throw EInvalidGraphic("No stream to read the graphic from");
    int64_t size = Stream->GetSize() - Stream->GetPosition();
    if (size < 0) size = 0;
    if (size > kMaxGraphicBytes) throw EInvalidGraphic("Graphic data of " + std::to_string(size) + " bytes is refused");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0) Stream->ReadBuffer(bytes.data(), size);
    return bytes;
}

class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* Owner) : FBitmap(Owner) {}
    ~TBitmapCanvas() override {
        SetHandle(nullptr);
        if (FDC) DeleteDC(FDC);
    }

protected:
    void CreateHandle() override {
        if (!FDC) {
            FDC = CreateCompatibleDC(nullptr);
            SetDCLabel(FDC, "bitmap");
            SelectObject(FDC, FBitmap->GetHandle());
        }
        SetHandle(FDC);
    }

private:
    TBitmap* FBitmap;
    HDC FDC = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------
// TGraphic
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TGraphic) {}

void TGraphic::Changed() {
    FModified = true;
    if (FOnChange) FOnChange(this);
}

void TGraphic::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Changed();
}

void TGraphic::DefineProperties(TFiler* Filer) {
    Filer->DefineBinaryProperty("Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); },
                                !GetEmpty());
}

void TGraphic::LoadFromFile(const String& FileName) {
    TFileStream f(FileName, fmOpenRead);
    LoadFromStream(&f);
}

void TGraphic::SaveToFile(const String& FileName) {
    TFileStream f(FileName, fmCreate);
    SaveToStream(&f);
}

// ---------------------------------------------------------------------------
// TBitmap
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TBitmap) {}

TBitmap::TBitmap() : FHandle(CreateSurfaceBitmap(0, 0)) {}

TBitmap::~TBitmap() {
    FCanvas.reset();          // deselects the bitmap from the memory DC first
    DeleteObject(FHandle);
}

bool TBitmap::GetEmpty() const { return GetWidth() == 0 || GetHeight() == 0; }
int TBitmap::GetWidth() const { return GetSurface().Width(); }
int TBitmap::GetHeight() const { return GetSurface().Height(); }

void TBitmap::ResizeTo(int AWidth, int AHeight) {
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    TSurface& s = GetSurface();
    int oldW = s.Width(), oldH = s.Height();
    if (AWidth == oldW && AHeight == oldH) return;
    s.SetSize(AWidth, AHeight);
    s.Fill(Rect(oldW, 0, AWidth, AHeight), 0xFFFFFF);
    s.Fill(Rect(0, oldH, std::min(oldW, AWidth), AHeight), 0xFFFFFF);
    Changed();
}

void TBitmap::SetWidth(int Value) { ResizeTo(Value, GetHeight()); }
void TBitmap::SetHeight(int Value) { ResizeTo(GetWidth(), Value); }
void TBitmap::SetSize(int AWidth, int AHeight) { ResizeTo(AWidth, AHeight); }

TCanvas* TBitmap::GetCanvas() {
    if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
    return FCanvas.get();
}

uint32_t* TBitmap::ScanLine(int Y) {
    TSurface& s = GetSurface();
    if (Y < 0 || Y >= s.Height()) throw EInvalidGraphicOperation("Scan line index out of range");
    return s.Row(Y);
}

void TBitmap::LoadFromBytes(const uint8_t* Data, size_t Size) {
    TSurface decoded = DecodeImage(Data, Size);   // raises before anything changes
    GetSurface().Adopt(std::move(decoded));      // no second copy of the pixels
    Changed();
}

void TBitmap::LoadFromStream(TStream* Stream) {
    std::vector<uint8_t> bytes = ReadAll(Stream);
    LoadFromBytes(bytes.data(), bytes.size());
}

void TBitmap::SaveToStream(TStream* Stream) {
    std::vector<uint8_t> bytes = EncodeBmp(GetSurface(), 24);
    Stream->WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

void TBitmap::ReadData(TStream* Stream) {
    std::vector<uint8_t> all = ReadAll(Stream);
    if (all.size() < 4) throw EInvalidGraphic("Invalid bitmap data: truncated size");
    uint32_t size = uint32_t(all[0]) | (uint32_t(all[1]) << 8) | (uint32_t(all[2]) << 16) | (uint32_t(all[3]) << 24);
    if (size > all.size() - 4) throw EInvalidGraphic("Invalid bitmap data: size beyond the data");
    if (size == 0) { ResizeTo(0, 0); return; }
    LoadFromBytes(all.data() + 4, size);
}

void TBitmap::WriteData(TStream* Stream) {
    std::vector<uint8_t> bmp = EncodeBmp(GetSurface(), 24);
    uint32_t size = uint32_t(bmp.size());
    uint8_t le[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    Stream->WriteBuffer(le, 4);
    Stream->WriteBuffer(bmp.data(), int64_t(bmp.size()));
}

void TBitmap::LoadFromResourceName(HINSTANCE, const String& ResName) {
    TResourceBlob blob = LoadResourceData(ResName);
    LoadFromBytes(blob.Data, blob.Size);
}

TColor TBitmap::GetTransparentColor() const {
    if (FTransparentColor != clDefault) return FTransparentColor;
    if (GetEmpty()) return clDefault;
    return PixelToColor(GetSurface().Pixel(0, GetHeight() - 1));
}

void TBitmap::SetTransparentColor(TColor Value) {
    if (Value == FTransparentColor) return;
    FTransparentColor = Value;
    Changed();
}

void TBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        ResizeTo(0, 0);
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        if (b == this) return;
        TSurface& s = GetSurface();
        s.SetSize(b->GetWidth(), b->GetHeight());
        s.CopyFrom(b->GetSurface(), b->GetSurface().BoundsRect(), 0, 0);
        FTransparent = b->FTransparent;
        FTransparentColor = b->FTransparentColor;
        FIgnorePalette = b->FIgnorePalette;
        Changed();
        return;
    }
    if (auto* p = dynamic_cast<TPicture*>(Source)) {
        if (auto* g = dynamic_cast<TBitmap*>(p->GetGraphic())) { Assign(g); return; }
        if (!p->GetGraphic()) { ResizeTo(0, 0); return; }
    }
    TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
    HDC dst = ACanvas->GetHandle();
    if (!FTransparent) {
        HDC src = GetCanvas()->GetHandle();
        StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, GetWidth(), GetHeight(),
                   DWORD(ACanvas->GetCopyMode()));
        return;
    }
    // Transparent: nearest-neighbour copy that leaves out the transparent colour.
    const TSurface& s = GetSurface();
    const uint32_t key = ColorToPixel(GetTransparentColor());
    const int w = Rect.Width(), h = Rect.Height();
    if (w <= 0 || h <= 0) return;
    if (dst->Recording()) {
        TGdiCall c = dst->MakeCall("TransparentBlt");
        c.Rect = Rect;
        c.SrcRect = Bounds(0, 0, GetWidth(), GetHeight());
        dst->Record(std::move(c));
    }
    for (int y = 0; y < h; ++y) {
        int sy = int(int64_t(y) * s.Height() / h);
        for (int x = 0; x < w; ++x) {
            uint32_t px = s.Pixel(int(int64_t(x) * s.Width() / w), sy);
            if (px != key) PlotLogical(*dst, Rect.Left + x, Rect.Top + y, px);
        }
    }
}

// ---------------------------------------------------------------------------
// TPicture
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TPicture) {}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() { if (FOnChange) FOnChange(this); }

void TPicture::Replace(std::unique_ptr<TGraphic> G) {
    FGraphic = std::move(G);
    if (FGraphic) FGraphic->SetOnChange([this](TObject*) { Changed(); });
    Changed();
}

void TPicture::SetGraphic(TGraphic* Value) {
    if (Value == FGraphic.get()) return;
    if (!Value) { Replace(nullptr); return; }
    TObject* obj = Value->ClassType()->CreateInstance();
    std::unique_ptr<TGraphic> copy(dynamic_cast<TGraphic*>(obj));
    if (!copy) { delete obj; throw EInvalidGraphic("Cannot copy a " + Value->ClassName()); }
    copy->Assign(Value);
    Replace(std::move(copy));
}

TBitmap* TPicture::GetBitmap() {
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) Replace(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromBytes(const uint8_t* Data, size_t Size) {
    if (!Data || Size == 0) {
        Replace(nullptr);
        return;
    }
    if (!IsImageData(Data, Size)) throw EInvalidGraphic("Unknown picture format (not BMP, PNG or JPEG)");
    auto b = std::make_unique<TBitmap>();
    b->LoadFromBytes(Data, Size);   // raises EInvalidGraphic; the picture keeps its graphic
    b->SetModified(false);
    Replace(std::move(b));
}

void TPicture::LoadFromStream(TStream* Stream) {
    std::vector<uint8_t> bytes = ReadAll(Stream);
    LoadFromBytes(bytes.data(), bytes.size());
}

void TPicture::SaveToStream(TStream* Stream) {
    if (FGraphic) FGraphic->SaveToStream(Stream);
}

void TPicture::LoadFromFile(const String& FileName) {
    TFileStream f(FileName, fmOpenRead);
    LoadFromStream(&f);
}

void TPicture::SaveToFile(const String& FileName) {
    if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source) { Replace(nullptr); return; }
    if (auto* p = dynamic_cast<TPicture*>(Source)) {
        if (p != this) SetGraphic(p->GetGraphic());
        return;
    }
    if (auto* g = dynamic_cast<TGraphic*>(Source)) { SetGraphic(g); return; }
    TPersistent::Assign(Source);
}

void TPicture::DefineProperties(TFiler* Filer) {
    // "Data": the graphic's class name (a length byte and the name), then the graphic's
    // own data: for TBitmap a 32-bit byte count and a BMP file. Other writers store PNG
    // classes with or without that count; both are read.
    TReader* reader = dynamic_cast<TReader*>(Filer);
    auto read = [this, reader](TStream* s) {
        std::vector<uint8_t> all = ReadAll(s);
        if (all.empty()) { Replace(nullptr); return; }
        size_t n = all[0];
        if (1 + n > all.size()) throw EInvalidGraphic("Invalid picture data: truncated class name");
        std::string cls(reinterpret_cast<const char*>(all.data()) + 1, n);
        const uint8_t* rest = all.data() + 1 + n;
        size_t restSize = all.size() - 1 - n;
        if (restSize >= 4) {
            uint32_t size = uint32_t(rest[0]) | (uint32_t(rest[1]) << 8) | (uint32_t(rest[2]) << 16) |
                            (uint32_t(rest[3]) << 24);
            bool counted = size <= restSize - 4 && (IsBmpData(rest + 4, size) || IsPngData(rest + 4, size));
            if (counted) { rest += 4; restSize = size; }
            else if (SameText(cls, "TBitmap")) throw EInvalidGraphic("Invalid picture data: bitmap size beyond the data");
        }
        if (!IsBmpData(rest, restSize) && !IsPngData(rest, restSize))
            throw EInvalidGraphic("Invalid picture data: unsupported graphic class " + cls);
        LoadFromBytes(rest, restSize);
        if (reader && GetGraphic())
            reader->ChargeAllocation(int64_t(GetGraphic()->GetWidth()) * GetGraphic()->GetHeight() * 4,
                                     "Picture data");
    };
    auto write = [this](TStream* s) {
        const char name[] = "TBitmap";
        uint8_t len = uint8_t(sizeof name - 1);
        s->WriteBuffer(&len, 1);
        s->WriteBuffer(name, len);
        static_cast<TGraphic*>(GetBitmap())->WriteData(s);   // TPicture is a friend of TGraphic
    };
    bool hasData = FGraphic && !FGraphic->GetEmpty() && dynamic_cast<TBitmap*>(FGraphic.get());
    Filer->DefineBinaryProperty("Data", read, write, hasData);
}

} // namespace vcl
