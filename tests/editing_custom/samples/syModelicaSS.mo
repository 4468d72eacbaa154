within Modelica.Blocks;
model SecondOrder "Second order system"
  parameter Real k = 1.0 "Gain";
  parameter Real w = 2.5e-1;
  Real x(start = 0) "State";
  Real 'v dot';
  /* The damping is fixed
     for this sample. */
equation
  der(x) = 'v dot';
  der('v dot') = w*w*(k - x) - 2*w*'v dot';  // dynamics
  annotation(Documentation(info = "<html>
Multi-line \"string\"
</html>"));
end SecondOrder;
