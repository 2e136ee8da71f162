// ControlsRegister.cpp: the class registry entries of the controls layer, so form
// files can create these controls by class name.
#include "vcl/controls/Buttons.h"
#include "vcl/controls/ComCtrls.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/Memo.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/controls/ControlsInternal.h"

namespace vcl {

VCL_CLASS_INFO(TForm) {
    PublishWinControl(P);
    P.String("Caption", &TForm::GetCaption, &TForm::SetCaption);
    P.Integer("ClientHeight", &TForm::GetClientHeight, &TForm::SetClientHeight).Stored(false);
    P.Integer("ClientWidth", &TForm::GetClientWidth, &TForm::SetClientWidth).Stored(false);
    P.Color("Color", &TForm::GetColor, &TForm::SetColor, ColorIdents).Default(clBtnFace);
    // A form is created hidden: a shown one writes Visible = True.
    P.Boolean("Visible", &TForm::GetVisible, &TForm::SetVisibleFromFile).Default(false);
    P.Enum("BorderStyle", &TForm::GetBorderStyle, &TForm::SetBorderStyle, TBorderStyleInfo).Default(bsSizeable);
    P.Boolean("KeyPreview", &TForm::GetKeyPreview, &TForm::SetKeyPreview).Default(false);
    P.Enum("Position", &TForm::GetPosition, &TForm::SetPosition, TPositionInfo).Default(poDesigned);
    P.Integer("PixelsPerInch", &TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch).Default(96);
    P.Boolean("Scaled", &TForm::GetScaled, &TForm::SetScaled).Default(true);
    P.Component("ActiveControl", &TForm::GetActiveControl, &TForm::SetActiveControl);
    P.Event("OnCreate", &TForm::GetOnCreate, &TForm::SetOnCreate);
    P.Event("OnShow", &TForm::GetOnShow, &TForm::SetOnShow);
    P.Event("OnHide", &TForm::GetOnHide, &TForm::SetOnHide);
    P.Event("OnClose", &TForm::GetOnClose, &TForm::SetOnClose);
    P.Event("OnActivate", &TForm::GetOnActivate, &TForm::SetOnActivate);
}

void RegisterControlsClasses() {
    RegisterClasses({TForm::StaticClass(), TLabel::StaticClass(), TEdit::StaticClass(), TListBox::StaticClass(),
                     TSpeedButton::StaticClass(), TButton::StaticClass(), TMonthCalendar::StaticClass(),
                     TPopupMenu::StaticClass(), TMemo::StaticClass(),
                     TMenuItem::StaticClass()});
}

}  // namespace vcl
