QUORVINE 11
Fantasy

Knight

None
07/04/76
13
10
10
11
a     1      0 Luck
s  4.00   0.00 0 Broadsword
e     1  0   3.00    500 255 Broadsword
PTall
B
