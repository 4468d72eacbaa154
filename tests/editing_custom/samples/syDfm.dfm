object Form1: TForm1
  Left = 192
  Top = -8
  Caption = 'Hauptfenster ''zevrin'''#13#10'zweite Zeile'
  Color = $00FFEEDD
  Font.Height = -11
  Scaled = False
  // a line comment
  (* a block
     comment *)
  object Image1: TImage
    Picture.Data = {
      0A544A504547496D616765A0050000FFD8FFE000104A46494600010101006000
      600000FFDB004300080606070605080707070909080A0C140D0C0B0B0C191213}
    Stretch = True
  end
  inherited Panel1: TPanel
    Items.Strings = (
      'eins'
      'zwei')
    Width = 1.5E2
  end
end
