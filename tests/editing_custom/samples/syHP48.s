* SysRPL and UserRPL sample
ASSEMBLE
        CON(1)  8
RPL
NULLNAME Square
:: CK1 DUP %* ;
@ a UserRPL program
« → n
  « IF n 0 >
    THEN n SQ 2.5E3 +
    ELSE "negative
number" DROP -1
    END
    #FFh 12 FOR i i NEXT
  »
»
( a comment in
  parentheses ) 'SQ' STO
