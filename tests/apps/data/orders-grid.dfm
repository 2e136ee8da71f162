object OrdersForm: TForm
  Left = 40
  Top = 30
  Width = 640
  Height = 360
  Caption = 'Orders from a form file'
  object OrdersGrid: TDBGrid
    Left = 0
    Top = 0
    Width = 632
    Height = 333
    Align = alClient
    Columns = <
      item
        FieldName = 'id'
        Title.Caption = 'Order'
        Width = 60
      end
      item
        FieldName = 'order_date'
        Title.Caption = 'Date'
      end
      item
        FieldName = 'qty'
        Title.Caption = 'Quantity'
        Width = 80
      end
      item
        FieldName = 'total'
      end>
  end
end
