1;0102030405;01/03/2026 10:15:00;02/03/2026;POSTE-A;14400;Emission du document réalisée;2;1;35;DUP;Dupont SA;Relevé

