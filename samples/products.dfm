object ProductsForm: TForm
  Left = 60
  Top = 40
  Width = 1000
  Height = 640
  Caption = 'Shop products'
  object Photos: TcwfGraphic
    DisplayStyle = bdsAll
    Hint = 'Product photo'
  end
  object Texts: TcwfMemo
    DisplayStyle = bdsAll
  end
  object ProductsGrid: TCrossweft
    Left = 0
    Top = 0
    Width = 992
    Height = 613
    Align = alClient
    ShowHint = True
    AltOptions = [cwfBandLines, cwfBandResize, cwfCellHint, cwfColumnAltResize, cwfStripedRows, cwfTitlePush]
    Columns = <
      item
        FieldName = 'id'
        Title.Caption = 'No.'
        Width = 40
        Size = 2
      end
      item
        ButtonStyle = cbsEllipsis
        FieldName = 'photo'
        Title.Caption = 'Photo'
        Template = Photos
        Width = 150
        Size = 2
      end
      item
        FieldName = 'name'
        Title.Caption = 'Product'
        Width = 170
      end
      item
        FieldName = 'category'
        Title.Caption = 'Category'
        Width = 90
      end
      item
        FieldName = 'price'
        Title.Caption = 'Price'
        Width = 70
      end
      item
        ButtonStyle = cbsEllipsis
        FieldName = 'description'
        Title.Caption = 'Description'
        Template = Texts
        Width = 430
      end
      item
        ButtonStyle = cbsEllipsis
        FieldName = 'details'
        Title.Caption = 'Details'
        Template = Texts
        Width = 760
        Band = 1
      end>
    BandCount = 2
    BandHeights = (
      64
      46)
  end
end
