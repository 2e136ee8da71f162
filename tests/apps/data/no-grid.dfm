object LabelForm: TForm
  Caption = 'Nothing data-aware'
  object Note: TLabel
    Caption = 'No grid here'
  end
end
