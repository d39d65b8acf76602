#FLG 000
#VER 7
#MCJR
VT
Ventes
411
1
#MECG
VT
050308

F12


411



Facture été




0
0
120,00
#FIN
