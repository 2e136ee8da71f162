object OrdersForm: TForm
  Left = 300
  Top = 100
  Width = 720
  Height = 480
  Caption = 'Orders'
end
