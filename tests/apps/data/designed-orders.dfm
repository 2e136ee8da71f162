object OrdersForm: TForm
  Caption = 'Orders'
  Left = 300
  Width = 720
  Height = 480
  object Grid: TCrossweft
    Left = 16
    Top = 17
    Width = 680
    Height = 380
    DataSource = ViewerSource
    BandCount = 2
    Columns = <
      item
        FieldName = 'id'
      end
      item
        FieldName = 'qty'
        ParentName = 'id'
        Expanded = False
      end
      item
        FieldName = 'order_date'
        ParentName = 'id'
        Expanded = False
        Band = 1
      end>
  end
end
