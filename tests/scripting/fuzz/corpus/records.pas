program Demo;
type
  TFarbe = (Rot, Gruen, Blau);
  TPunkt = record X, Y: Integer; Name: String; end;
const Anzahl = 3;
var
  A: array[1..Anzahl] of TPunkt;
  D: array of String;
  F: set of TFarbe;
  I: Integer;
function Abstand(const P: TPunkt): Double; forward;
function Abstand(const P: TPunkt): Double;
begin
  Result := Sqrt(P.X * P.X + P.Y * P.Y);
end;
begin
  F := [Rot..Gruen];
  for I := Low(A) to High(A) do A[I].X := I shl 2;
  SetLength(D, 2);
  case I of 1..3: D[0] := 'x'; else D[1] := #13#10'It''s'; end;
  if Rot in F then SetBuffer(Format('%d %.2f', [A[1].X, Abstand(A[2])]));
end.
