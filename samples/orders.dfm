object OrdersForm: TForm
  Left = 60
  Top = 40
  Width = 600
  Height = 640
  Caption = 'Shop orders'
  object TitleImages: TImageList
    Width = 16
    Height = 16
    MaskColor = clFuchsia
    Bitmap = {
      424D760400000000000076000000280000008000000010000000010004000000
      0000000400000000000000000000100000000000000000000000000080000080
      00000080800080000000800080008080000080808000C0C0C0000000FF0000FF
      000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00DDDDDDDDDDDDDDDDDDDD
      DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
      DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
      DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
      DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD00
      0000000000DDDDDDDD00000DDDDDD00000000000000DDDD000000DDDDDDDD000
      0000000000DDDDD070DDDDD070DDDD0000000000000DDDDDDDDDDDDDDDDDDD04
      CCCCCCCC40DDDDDD003303300DDDD0FFFFFFFFFFFF0DDD00333300DDDDDDD0FF
      FFF2FFFFF0DDDD07870DDD07870DDD0FFFFFFFFFFF0DDDDDDDDDDDDDDDDDDD04
      CCCCCCCC40DDDD0033330333300DD0F7F7F7F7F7FF0DDD03BBBB30DDDDDDD0FF
      FF222FFFF0DDDDD070DDDDD070DDDD0FFFFFFFFFFF0DDDDDDDDD0DDD0D0DDD04
      CCCCCCCC40DDD03333330333FF30D0FFFFFFF99FFF0DDD0BBBBBB0DDDDDDD0FF
      F22222FFF0DD0000000000000000DD0F77777FFFFF0DDDDD0000B000B0B0DDD0
      44CCCC440DDDD033333303333FF0D0F7F7F7F99FFF0DDD00333300DDDDDDD0FF
      222F222FF0DD0999999990999990DD0FFFFFFFFFFF0DDDD0BBBB0BBBBBB0DDDD
      00444400DDDDD0333333033333F0D0FFFFFFFFFFFF0DDD03BBBB3000DDDDD0FF
      22FFF222F0DD0999999990000000DD0F77777777FF0DDD0BBDDBB0000000DDDD
      DD0000DDDDDDD0333330003333F0D0F7F7F7F7F7FF0DDD0BBBBBB0330DDDD0FF
      2FFFFF2220DD0999999990EEEE0DDD0FFFFFFFFFFF0DDD0BDDDDB0DDDDDDDDDD
      D088880DDDDDD033300BBB003330D0FFFFFFFFFFFF0DDDD000000BBBB0DDD0FF
      FFFFFFF222DD0999999990EEE00DDD0F77777777FF0DDD0BDDDDB0DDDDDDDDDD
      08FFFF80DDDDD0300BBBBBBB0030D00000000000000DDDDDDD00333300DDD0FF
      FFFFFFFF022009999999900000DDDD0FFFFFFFFFFF0DDD0BBDDBB0DDDDDDDDDD
      08FFFF80DDDDDD00BBBBBBBBB00DD09999999999990DDDDDDD03BBBB30DDD0FF
      FFFFFFFF0D220999999990DDDDDDDD0F777777F0000DDDD0BBBB0DDDDDDDDDDD
      08FFFF80DDDDDDDD00BBBBB00DDDD09999999999990DDDDDDD0BBBBBB0DDD0FF
      FFFFFFFF0DD20000000000DDDDDDDD0FFFFFFFF0F0DDDDDD0000DDDDDDDDDDDD
      D088880DDDDDDDDDDD00000DDDDDD00000000000000DDDDDDDD000000DDDD000
      000000000DDDDDDDDDDDDDDDDDDDDD0FFFFFFFF00DDDDDDDDDDDDDDDDDDDDDDD
      DD0000DDDDDDDDDDDDDDDDDDDDDDDDD0DD0DD0DD0DDDDDDDDDDDDDDDDDDDDDDD
      DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD0000000000DDDDDDDDDDDDDDDDDDDDDDDD
      DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
      DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD}
  end
  object ShippedImages: TImageList
    Width = 16
    Height = 16
    MaskColor = clFuchsia
    Bitmap = {
      424DF60100000000000076000000280000003000000010000000010004000000
      0000800100000000000000000000100000000000000000000000000080000080
      00000080800080000000800080008080000080808000C0C0C0000000FF0000FF
      000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00DDDDDDDDDDDDDDDDDDDD
      DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
      DDDDDDDDDDDDDD777777777777DDDDD7D7D7D7D7D7DDDD000000000000DDDD7F
      FFFFFFFFF7DDDD7DDDDDDDDDDDDDDD033331133230DDDD7FFFFFFFFFF7DDDDDD
      DDDDDDDDD7DDDD033331132220DDDD7FFFFFFFFFF7DDDD7DDDDDDDDDDDDDDD03
      3331122322DDDD7FFFFFFFFFF7DDDDDDDDDDDDDDD7DDDD0333311233322DDD7F
      FFFFFFFFF7DDDD7DDDDDDDDDDDDDDD03333113333022DD7FFFFFFFFFF7DDDDDD
      DDDDDDDDD7DDDD011111111110D2DD7FFFFFFFFFF7DDDD7DDDDDDDDDDDDDDD03
      3331133330DDDD7FFFFFFFFFF7DDDDDDDDDDDDDDD7DDDD033331133330DDDD7F
      FFFFFFFFF7DDDD7DDDDDDDDDDDDDDD033331133330DDDD777777777777DDDDD7
      D7D7D7D7D7DDDD000000000000DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
      DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
      DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD}
  end
  object PaidCheck: TcwfBoolean
    Hint = 'Paid (grey: not known)'
    AllowNull = True
  end
  object ShippedCheck: TcwfBoolean
    Hint = 'Shipped'
    Images = ShippedImages
    ImageIndexFalse = 0
    ImageIndexNull = 1
    ImageIndexTrue = 2
  end
  object GroupSummary: TcwfParent
  end
  object Customers: TSqliteDataSet
    Active = True
    Connection = ViewerConnection
    ReadOnly = True
    TableName = 'customers'
  end
  object Products: TSqliteDataSet
    Active = True
    Connection = ViewerConnection
    ReadOnly = True
    TableName = 'products'
  end
  object DateCalendar: TcwfCalendar
    CalColors.TitleBackColor = clActiveCaption
    FirstDayOfWeek = dowMonday
    MaxDate = 0
    MinDate = 44197
    ShowToday = True
    ShowTodayCircle = True
    WeekNumbers = True
  end
  object UnitPriceCalculator: TcwfCalculator
    DisplayLength = 15
  end
  object QtyPad: TcwfNumPad
  end
  inherited ViewerTable: TSqliteDataSet
    object OrdersId: TAutoIncField
      FieldName = 'id'
    end
    object OrdersCustomerId: TLargeintField
      FieldName = 'customer_id'
    end
    object OrdersCustomer: TStringField
      FieldKind = fkLookup
      FieldName = 'customer'
      KeyFields = 'customer_id'
      LookupCache = True
      LookupDataSet = Customers
      LookupKeyFields = 'id'
      LookupResultField = 'name'
      Size = 40
    end
    object OrdersProductId: TLargeintField
      FieldName = 'product_id'
    end
    object OrdersProduct: TStringField
      FieldKind = fkLookup
      FieldName = 'product'
      KeyFields = 'product_id'
      LookupCache = True
      LookupDataSet = Products
      LookupKeyFields = 'id'
      LookupResultField = 'name'
      Size = 40
    end
    object OrdersOrderDate: TDateField
      FieldName = 'order_date'
    end
    object OrdersShipDate: TDateField
      FieldName = 'ship_date'
    end
    object OrdersQty: TLargeintField
      FieldName = 'qty'
    end
    object OrdersUnitPrice: TBCDField
      FieldName = 'unit_price'
      Size = 2
    end
    object OrdersTotal: TBCDField
      FieldName = 'total'
      Size = 2
    end
    object OrdersPaid: TBooleanField
      FieldName = 'paid'
    end
    object OrdersShipped: TBooleanField
      FieldName = 'shipped'
    end
    object OrdersNotes: TStringField
      FieldName = 'notes'
      Size = 255
    end
  end
  object OrdersGrid: TCrossweft
    Left = 0
    Top = 0
    Width = 592
    Height = 613
    Align = alClient
    ShowHint = True
    AltOptions = [cwfBandLines, cwfBandResize, cwfCellHint, cwfColumnAltResize, cwfDiscreteBandHeight, cwfExpandedBottomBar, cwfExpandIcon, cwfStripedRows, cwfTitlePush]
    Images = TitleImages
    Columns = <
      item
        FieldName = 'id'
        Title.Caption = 'Order'
        ImageIndex = 0
        Width = 70
        Size = 3
      end
      item
        FieldName = 'customer'
        Title.Caption = 'Customer'
        ImageIndex = 1
        Width = 150
      end
      item
        FieldName = 'product'
        Title.Caption = 'Product'
        ImageIndex = 2
        Width = 150
        Band = 1
        Size = 2
      end
      item
        Expanded = False
        FieldName = 'Dates'
        Title.Caption = 'Dates'
        ImageIndex = 3
        Width = 100
        Size = 2
        Template = GroupSummary
      end
      item
        FieldName = 'order_date'
        Template = DateCalendar
        Title.Caption = 'Ordered'
        ParentName = 'Dates'
        Width = 100
      end
      item
        FieldName = 'ship_date'
        Template = DateCalendar
        Title.Caption = 'Shipped on'
        ParentName = 'Dates'
        Width = 100
        Band = 1
      end
      item
        FieldName = 'Amount'
        Title.Caption = 'Amount'
        ImageIndex = 4
        Width = 150
        Template = GroupSummary
      end
      item
        FieldName = 'qty'
        Title.Caption = 'Qty'
        ParentName = 'Amount'
        Template = QtyPad
        Width = 60
      end
      item
        FieldName = 'unit_price'
        Title.Caption = 'Unit price'
        ParentName = 'Amount'
        Template = UnitPriceCalculator
        Width = 90
      end
      item
        FieldName = 'total'
        Title.Caption = 'Total'
        ParentName = 'Amount'
        Width = 150
        Band = 1
      end
      item
        FieldName = 'shipped'
        Title.Caption = 'Shipped'
        ImageIndex = 6
        Width = 90
        Size = 2
        Template = ShippedCheck
      end
      item
        FieldName = 'notes'
        Title.Caption = 'Notes'
        ImageIndex = 7
        Width = 340
        Band = 2
      end
      item
        FieldName = 'paid'
        Title.Caption = 'Paid'
        ImageIndex = 5
        Width = 90
        Band = 2
        Template = PaidCheck
      end>
  end
end
