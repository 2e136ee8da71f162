// BlobColumns.cpp: templates and the editor event for the default layout's
// picture and memo columns (see BlobColumns.h).
//
//   AddBlobTemplates -> IsPictureField (per column) -> TViewerGraphic / TcwfMemo
//                    -> OnEditButtonClick -> OpenPictureLoader / OpenMemoEditor
#include "apps/crossweft/BlobColumns.h"

#include <algorithm>

#include "apps/crossweft/BlobEditors.h"
#include "cwfBands/cwfBands.h"
#include "cwfTmplt/cwfBlob.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/rtl/ScopeExit.h"

namespace viewer {

using namespace vcl;

namespace {

// Records read from the start to tell a blob of pictures.
constexpr int kSampleRecords = 40;

// The picture template of the default layout: graphic fields, and blobs that
// hold pictures.
class TViewerGraphic : public cwf::TcwfGraphic {
public:
    explicit TViewerGraphic(TComponent* AOwner) : cwf::TcwfGraphic(AOwner) {}
    bool SuitableColumn(TColumn* Column) override {
        TField* f = Column ? Column->GetField() : nullptr;
        return f && (f->GetDataType() == ftGraphic || f->GetDataType() == ftBlob);
    }
};

// A graphic field, or a blob whose first values (of kSampleRecords) are pictures.
bool IsPictureField(TDataSet* DataSet, TField* Field) {
    if (Field->GetDataType() == ftGraphic) return true;
    auto* blob = dynamic_cast<TBlobField*>(Field);
    if (!blob || Field->GetDataType() != ftBlob || DataSet->IsEmpty()) return false;
    DataSet->DisableControls();
    auto restore = ScopeExit([DataSet] {
        DataSet->First();
        DataSet->EnableControls();
    });
    bool seen = false;
    DataSet->First();
    for (int n = 0; n < kSampleRecords && !DataSet->GetEOF(); ++n, DataSet->Next()) {
        const String bytes = blob->GetAsBytes();
        if (bytes.empty()) continue;
        if (!IsImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return false;
        seen = true;
    }
    return seen;
}

} // namespace

void AddBlobTemplates(cwf::TCrossweft* Grid, TForm* Form, TDataSet* DataSet, bool ReadOnly) {
    cwf::TcwfGraphic* pictures = nullptr;
    cwf::TcwfMemo* texts = nullptr;
    for (int i = 0; i < Grid->GetColumns()->GetCount(); ++i) {
        cwf::TcwfColumn* c = Grid->GetAltColumn(i);
        TField* f = DataSet->FindField(c->GetFieldName());
        if (!f) continue;
        cwf::TcwfBlob* tmpl = nullptr;
        if (IsPictureField(DataSet, f)) {
            if (!pictures) pictures = new TViewerGraphic(Form);
            tmpl = pictures;
            Grid->SetBandHeights(uint8_t(c->GetBand()), std::max(Grid->GetBandHeights(uint8_t(c->GetBand())), 48));
        } else if (f->GetDataType() == ftMemo || f->GetDataType() == ftFmtMemo) {
            if (!texts) texts = new cwf::TcwfMemo(Form);
            tmpl = texts;
        }
        if (!tmpl) continue;
        tmpl->SetDisplayStyle(cwf::bdsAll);
        c->SetTemplate(tmpl);
        if (!ReadOnly) c->SetButtonStyle(cbsEllipsis);
    }
    Grid->SetOnEditButtonClick([Grid, Form](TObject*) {
        cwf::TcwfColumn* c = Grid->GetAltColumn(Grid->GetSelectedIndex());
        TField* f = c ? c->GetField() : nullptr;
        if (!f) return;
        const String title = c->GetTitle()->GetCaption();
        if (dynamic_cast<cwf::TcwfGraphic*>(c->GetTemplate())) OpenPictureLoader(Form, f, title);
        else if (dynamic_cast<cwf::TcwfMemo*>(c->GetTemplate())) OpenMemoEditor(Form, f, title);
    });
}


} // namespace viewer
