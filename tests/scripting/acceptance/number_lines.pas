{ Jede Zeile bekommt ihre Nummer, rechtsbündig in vier Stellen }
var
  L: TStringList;
  I: Integer;
begin
  L := TStringList.Create;
  L.Text := GetBuffer;
  for I := 0 to L.Count - 1 do
    L[I] := Format('%4d: %s', [I + 1, L[I]]);
  SetBuffer(L.Text);
  L.Free;
end.
