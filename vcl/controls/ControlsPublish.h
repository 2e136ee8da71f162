// ControlsPublish: the published properties the platform's controls share,
// for the VCL_CLASS_INFO bodies of controls in any layer (the banded grid
// publishes the drag group in an order of its own).
#pragma once

#include "vcl/classes/TypInfo.h"
#include "vcl/controls/Controls.h"
#include "vcl/controls/Menus.h"

namespace vcl {

// Dragging, docking and the context menu, as one group (the banded grid
// publishes its list in an order of its own and uses the parts separately).
template <class C>
void PublishDragProperties(TClassBuilder<C>& P) {
    P.Integer("DragCursor", &C::GetDragCursor, &C::SetDragCursor, CursorIdents).Default(crDrag);
    P.Enum("DragKind", &C::GetDragKind, &C::SetDragKind, TDragKindInfo).Default(dkDrag);
    P.Enum("DragMode", &C::GetDragMode, &C::SetDragMode, TDragModeInfo).Default(dmManual);
}
template <class C>
void PublishDragEvents(TClassBuilder<C>& P) {
    P.Event("OnDragDrop", &C::GetOnDragDrop, &C::SetOnDragDrop);
    P.Event("OnDragOver", &C::GetOnDragOver, &C::SetOnDragOver);
    P.Event("OnEndDock", &C::GetOnEndDock, &C::SetOnEndDock);
    P.Event("OnEndDrag", &C::GetOnEndDrag, &C::SetOnEndDrag);
    P.Event("OnStartDock", &C::GetOnStartDock, &C::SetOnStartDock);
    P.Event("OnStartDrag", &C::GetOnStartDrag, &C::SetOnStartDrag);
}
template <class C>
void PublishDragAndPopup(TClassBuilder<C>& P) {
    PublishDragProperties(P);
    P.Component("PopupMenu", &C::GetPopupMenu, &C::SetPopupMenu);
    PublishDragEvents(P);
}

// The published properties every visible control shares, for VCL_CLASS_INFO bodies.
template <class C>
void PublishControl(TClassBuilder<C>& P) {
    P.Integer("Left", &C::GetLeft, &C::SetLeft);
    P.Integer("Top", &C::GetTop, &C::SetTop);
    P.Integer("Width", &C::GetWidth, &C::SetWidth);
    P.Integer("Height", &C::GetHeight, &C::SetHeight);
    P.Enum("Align", &C::GetAlign, &C::SetAlign, TAlignInfo).Default(alNone);
    P.SetOf("Anchors", &C::GetAnchors, &C::SetAnchors, TAnchorKindInfo).Default(TAnchors{akLeft, akTop});
    P.Enum("BiDiMode", &C::GetBiDiMode, &C::SetBiDiMode, TBiDiModeInfo).Default(bdLeftToRight).Stored(&C::IsBiDiModeStored);
    P.Object("Constraints", &C::GetConstraints, &C::SetConstraints);
    P.Boolean("Ctl3D", &C::GetCtl3D, &C::SetCtl3D).Default(true).Stored(&C::IsCtl3DStored);
    P.Integer("Cursor", &C::GetCursor, &C::SetCursor, CursorIdents).Default(crDefault);
    P.Boolean("Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Object("Font", &C::GetFont, &C::SetFont).Stored(&C::IsFontStored);
    P.String("Hint", &C::GetHint, &C::SetHint);
    P.Boolean("ParentBiDiMode", &C::GetParentBiDiMode, &C::SetParentBiDiMode).Default(true);
    P.Boolean("ParentColor", &C::GetParentColor, &C::SetParentColor).Default(false);
    P.Boolean("ParentCtl3D", &C::GetParentCtl3D, &C::SetParentCtl3D).Default(true);
    P.Boolean("ParentFont", &C::GetParentFont, &C::SetParentFont).Default(true);
    P.Boolean("ParentShowHint", &C::GetParentShowHint, &C::SetParentShowHint).Default(true);
    P.Boolean("ShowHint", &C::GetShowHint, &C::SetShowHint).Default(false).Stored(&C::IsShowHintStored);
    P.Boolean("Visible", &C::GetVisible, &C::SetVisible).Default(true);
    P.Event("OnClick", &C::GetOnClick, &C::SetOnClick);
    P.Event("OnDblClick", &C::GetOnDblClick, &C::SetOnDblClick);
    P.Event("OnMouseDown", &C::GetOnMouseDown, &C::SetOnMouseDown);
    P.Event("OnMouseMove", &C::GetOnMouseMove, &C::SetOnMouseMove);
    P.Event("OnMouseUp", &C::GetOnMouseUp, &C::SetOnMouseUp);
    PublishDragAndPopup(P);
}

// ... plus what windowed controls add.
template <class C>
void PublishWinControl(TClassBuilder<C>& P) {
    PublishControl(P);
    P.Enum("ImeMode", &C::GetImeMode, &C::SetImeMode, TImeModeInfo).Default(imDontCare);
    P.String("ImeName", &C::GetImeName, &C::SetImeName);
    P.Integer("TabOrder", &C::GetTabOrder, &C::SetTabOrder).NoDefault().Stored(&C::IsTabOrderStored);
    P.Boolean("TabStop", &C::GetTabStop, &C::SetTabStop).Default(false);
    P.Event("OnEnter", &C::GetOnEnter, &C::SetOnEnter);
    P.Event("OnExit", &C::GetOnExit, &C::SetOnExit);
    P.Event("OnKeyDown", &C::GetOnKeyDown, &C::SetOnKeyDown);
    P.Event("OnKeyPress", &C::GetOnKeyPress, &C::SetOnKeyPress);
    P.Event("OnKeyUp", &C::GetOnKeyUp, &C::SetOnKeyUp);
}

} // namespace vcl
