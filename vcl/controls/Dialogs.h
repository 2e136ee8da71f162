// Dialogs: message boxes of this window system — a modal form with an icon, the
// text wrapped to a readable width and a row of buttons — shown the same way on
// every host and in pictures.
//
//   MessageDlg / ShowMessage / Application->MessageBox / ::MessageBox
//     -> CreateMessageDialog (TMessageForm: icon, text, buttons) -> ShowModal
//
// Keys: Enter presses the focused button (at first the default one), Escape the
// cancel one (Cancel, else No, else OK), Tab and Shift+Tab move between the
// buttons, a typed access character ("&Yes": y) presses its button. When no
// input can come any more (a headless run with nothing left to play) the box
// takes its safe answer — the default button only when one was asked for
// explicitly, else the cancel one — and writes its text to standard error.
#pragma once

#include <vector>

#include "vcl/controls/Forms.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/rtl/Set.h"

namespace vcl {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore };
using TMsgDlgButtons = Set<TMsgDlgBtn>;
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The modal result a button gives (mbYes: mrYes, ...).
TModalResult ModalResultOf(TMsgDlgBtn Button);

class TMessageForm : public TForm {
    VCL_DECLARE_CLASS(TMessageForm, TForm)
public:
    // Buttons: the answers in the order shown (mrOk, mrYes, ...; at least one).
    // DefaultIndex: the button Enter presses at first; Explicit: it was asked for
    // (it is then also the safe answer).
    TMessageForm(TComponent* AOwner, const String& Msg, const String& Caption, TMsgDlgType DlgType,
                 const std::vector<TModalResult>& Buttons, int DefaultIndex, bool Explicit);

    const String& GetMessageText() const { return FMessage; }
    TMsgDlgType GetDlgType() const { return FDlgType; }
    // The button giving Result (nullptr when there is none); not owned.
    TButton* FindButton(TModalResult Result) const;
    int GetButtonCount() const { return int(FButtons.size()); }
    TButton* GetButtons(int Index) const { return FButtons.at(size_t(Index)); }
    // Escape's answer, and the answer taken when nobody can answer.
    TModalResult GetCancelResult() const { return FCancelResult; }
    TModalResult GetSafeResult() const { return FSafeResult; }

protected:
    TModalResult ModalInputEnded() override;
    void Dispatch(TMessage& Message) override;

private:
    void Arrange(TControl* Icon, TControl* Text);

    String FMessage;
    TMsgDlgType FDlgType;
    std::vector<TButton*> FButtons;     // owned by the form (components), in order shown
    TModalResult FCancelResult = mrCancel;
    TModalResult FSafeResult = mrCancel;
};

// A message dialog (owned by the caller; free it after ShowModal). DefaultButton:
// the button Enter presses, else OK, else Yes, else the first; Explicit says it
// was chosen by the caller. Caption "" takes the type's title ("Confirm", ...).
TMessageForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                  const String& Caption = String());
TMessageForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                  TMsgDlgBtn DefaultButton, const String& Caption = String());
// Shows a message dialog modally; returns mrYes, mrCancel, ...
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
               TMsgDlgBtn DefaultButton);
void ShowMessage(const String& Msg);
// The dialog for MessageBox's flags (MB_* buttons, icon, MB_DEFBUTTONn); IDOK, ...
int MessageBoxDialog(const String& Text, const String& Caption, UINT Flags);

} // namespace vcl
