object NamedForm: TForm
  Caption = 'A grid that names the viewer''s source'
  object NamedGrid: TDBGrid
    Align = alClient
    DataSource = ViewerSource
    ReadOnly = True
  end
end
