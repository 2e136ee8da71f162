// BlobEditors.cpp: the memo editor and the picture loader windows (see BlobEditors.h).
//
//   OpenMemoEditor / OpenPictureLoader -> EditorWindow (form, two buttons) -> Save / Load
//   Load -> LoadPictureFile -> TPicture (the check) -> TBlobField::SetAsBytes
#include "apps/crossweft/BlobEditors.h"

#include <functional>

#include "vcl/classes/Streams.h"
#include "vcl/controls/Buttons.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/Memo.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/db/DataSet.h"
#include "vcl/db/Fields.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/win/Windows.h"

namespace viewer {

using namespace vcl;

namespace {

constexpr int64_t kMaxPictureFileBytes = int64_t(64) << 20;

// A form with a client area of W x H, an accepting button and Cancel at its
// bottom right; a true Accept() closes it.
TForm* EditorWindow(TForm* Owner, const String& Caption, int W, int H, const String& AcceptCaption,
                    std::function<bool(TForm* Form)> Accept) {
    auto* form = new TForm(Owner);
    form->SetCaption(Caption);
    form->SetBounds(Owner->GetLeft() + 60, Owner->GetTop() + 60, W, H);
    form->HandleNeeded();   // the frame is known from here on: the client area gets W x H
    form->SetClientWidth(W);
    form->SetClientHeight(H);
    form->SetOnClose([](TObject*, TCloseAction& Action) { Action = caFree; });
    const int top = H - 30;
    auto* accept = new TSpeedButton(form);
    accept->SetParent(form);
    accept->SetBounds(W - 172, top, 80, 24);
    accept->SetCaption(AcceptCaption);
    accept->SetOnClick([form, Accept](TObject*) {
        if (Accept(form)) form->Close();
    });
    auto* cancel = new TSpeedButton(form);
    cancel->SetParent(form);
    cancel->SetBounds(W - 86, top, 80, 24);
    cancel->SetCaption("Cancel");
    cancel->SetOnClick([form](TObject*) { form->Close(); });
    return form;
}

bool StartEdit(TField* Field) {
    TDataSet* ds = Field->GetDataSet();
    if (!Field->GetCanModify()) {
        Application->MessageBox("The field " + Field->GetFieldName() + " cannot be changed.", "Crossweft",
                                MB_OK | MB_ICONWARNING);
        return false;
    }
    if (ds->GetState() == dsBrowse) ds->Edit();
    return true;
}

} // namespace

void LoadPictureFile(TField* Field, const String& FileName) {
    TFileStream file(FileName, fmOpenRead);
    const int64_t size = file.GetSize();
    if (size > kMaxPictureFileBytes)
        throw EInvalidGraphic("The file has " + std::to_string(size) + " bytes; pictures of up to 64 MiB are loaded");
    String bytes(size_t(size), '\0');
    if (size > 0) file.ReadBuffer(bytes.data(), size);
    TPicture check;   // raises, naming the reason, for bytes that are no picture
    check.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!check.GetGraphic()) throw EInvalidGraphic("The file is empty");
    if (!StartEdit(Field)) return;
    if (auto* blob = dynamic_cast<TBlobField*>(Field)) blob->SetAsBytes(bytes);
    else Field->SetAsString(bytes);
}

TForm* OpenMemoEditor(TForm* Owner, TField* Field, const String& Title) {
    TForm* form = EditorWindow(Owner, Title, 480, 300, "Save", [Field](TForm* Form) {
        if (!StartEdit(Field)) return false;
        Field->SetAsString(static_cast<TMemo*>(Form->FindComponent("Memo"))->GetText());
        return true;
    });
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    memo->SetBounds(6, 6, 480 - 12, 300 - 42);
    memo->SetText(Field->GetAsString());
    memo->SetName("Memo");
    form->Show();
    memo->SetFocus();
    return form;
}

TForm* OpenPictureLoader(TForm* Owner, TField* Field, const String& Title) {
    TForm* form = EditorWindow(Owner, Title, 480, 90, "Load", [Field](TForm* Form) {
        try {
            LoadPictureFile(Field, static_cast<TEdit*>(Form->FindComponent("FileName"))->GetText());
            return true;
        } catch (const Exception& e) {
            Application->MessageBox("The picture was not loaded: " + e.Message, "Crossweft", MB_OK | MB_ICONWARNING);
            return false;
        }
    });
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetBounds(8, 10, 300, 16);
    label->SetCaption("Picture file (BMP, PNG or JPEG):");
    auto* path = new TEdit(form);
    path->SetParent(form);
    path->SetName("FileName");
    path->SetBounds(8, 30, 480 - 16, 22);
    form->Show();
    path->SetFocus();
    return form;
}

} // namespace viewer
