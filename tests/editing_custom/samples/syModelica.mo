package Examples "Sample package"
  function square
    input Real u;
    output Real y;
  algorithm
    y := u*u; // square it
  end square;
  /* block comment
     over lines */
  model Use
    Integer n = 0x10;
    Boolean b = true;
    String s = "a \"quoted\" word";
  equation
    when sample(0, 0.1) then
      n = pre(n) + 1;
    end when;
  end Use;
end Examples;
