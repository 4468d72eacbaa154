{ Einstellungen als Name=Wert-Zeilen: Werte ändern, einen löschen, einen
  hinzufügen und die Liste sortiert und ausgerichtet neu aufbauen }
var
  Lines, Output: TStringList;
  I: Integer;
begin
  Lines := TStringList.Create;
  Output := TStringList.Create;
  try
    Lines.Text := GetBuffer;
    Lines.Values['Port'] := IntToStr(StrToInt(Lines.Values['Port']) + 1);
    Lines.Values['Debug'] := '';
    Lines.Values['Neu'] := 'ja';
    for I := 0 to Lines.Count - 1 do
      Output.Add(Format('%-8s = %s', [Trim(Lines.Names[I]), Trim(Lines.ValueFromIndex[I])]));
    Output.Sort;
    SetBuffer(Output.Text);
  finally
    Lines.Free;
    Output.Free;
  end;
end.
