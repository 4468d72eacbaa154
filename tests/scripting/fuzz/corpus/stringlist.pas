var
  S: String;
  I: Integer;
  Lines: TStringList;
begin
  S := GetBuffer;
  Lines := TStringList.Create;
  try
    Lines.Text := S;
    Lines.Sorted := True;
    for I := Lines.Count - 1 downto 0 do
      if Trim(Lines[I]) = '' then Lines.Delete(I)
      else Lines.Strings[I] := StringReplace(Lines[I], 'a', 'b', [rfReplaceAll, rfIgnoreCase]);
    while I < 10 do begin Inc(I); if I mod 3 = 0 then Continue; end;
    repeat Dec(I) until (I <= 0) or not (I > 100) xor False;
  except
    RaiseException(erCustomError, GetExceptionMessage);
  end;
  (* comment *) // line comment
  NewTab; SetBuffer(Lines.CommaText + DeleteHTMLTags('<b>x</b>') + FormatDateTime('yyyy', Now));
  Lines.Free;
end.
