object Form1: TFuzzNode
  object Inner: TFuzzNode
  end
  inline Frame1: TFuzzFrame
    Width = 10
    inherited Inner: TFuzzNode
      Caption = 'changed'
      Buddy = Form1.Inner
    end
    object Extra: TFuzzNode
      Buddy = Inner
    end
  end
end
