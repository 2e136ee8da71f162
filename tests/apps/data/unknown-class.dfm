object BadForm: TForm
  Caption = 'A grid class nobody registered'
  object Grid: TNoSuchGrid
    Align = alClient
  end
end
