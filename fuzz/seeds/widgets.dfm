object Root: TFuzzNode
  Width = 10
  Big = 1099511627776
  Visible = False
  Kind = kLarge
  Kinds = [kSmall, kLarge]
  Ratio = 0.25
  Caption = 'It''s '#13#10'here' +
    ' and there'
  Accel = #233
  Font.Size = 12
  Font.Style = [kSmall]
  Buddy = Child2
  Items = <
    item
      Caption = 'Id'
      Width = 30
      Font.Name = 'Tahoma'
      Link = Child1
      Band = 2
    end
    item [1]
    end>
  Lines.Strings = (
    'one'
    'two')
  OnClick = Click
  Heights = (
    17
    40
    $FF)
  object Child1: TFuzzNode
    Width = -5
    object TFuzzNode
    end
  end
  object Child2: TFuzzNode [0]
    Buddy = Root
  end
end
