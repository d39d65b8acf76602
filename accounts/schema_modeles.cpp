#include "accounts/schema_comptes.h"

namespace accounts {

using namespace core::schema;

// The automatic voucher models: a header (PieceE), up to 99 lines (PieceL) and, per line, up to
// ten analytic posts (PieceA). PieceA has no index on Poste: an old one is dropped once by the
// company upgrade.
void declareTablesModeles(Registre& r)
{
    Table entetes(QStringLiteral("PieceE"), ProprietaireComptes);
    entetes.champs = {
        texte(QStringLiteral("Code"), 8).obligatoire(),
        ChampTexteVide(QStringLiteral("Nom"), 30),
        ChampTexteVide(QStringLiteral("Type"), 1),
        champ(QStringLiteral("SIMUL"), dao::dbBoolean).parDefaut(QStringLiteral("0")),
        ChampTexteVide(QStringLiteral("Devise"), 4),
        champ(QStringLiteral("automatique"), dao::dbBoolean).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("DebProg"), dao::dbDate),
        champ(QStringLiteral("FinProg"), dao::dbDate),
        champ(QStringLiteral("DateProg"), dao::dbDate),
        ChampEntier(QStringLiteral("jourProg")),
        ChampEntier(QStringLiteral("Intervalle")),
        ChampTexteVide(QStringLiteral("Journal"), 5),
        champ(QStringLiteral("Note"), dao::dbMemo).videPermis(),
        champ(QStringLiteral("DateDerModif"), dao::dbDate),
    };
    entetes.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true),
        indexSur(QStringLiteral("AutoCode"), QStringLiteral("automatique;Code")) };
    r.declare(BaseDossier, entetes);

    Table lignes(QStringLiteral("PieceL"), ProprietaireComptes);
    lignes.champs = {
        texte(QStringLiteral("Code"), 8).obligatoire(),
        ChampEntier(QStringLiteral("Lig")),
        ChampTexteVide(QStringLiteral("Compte"), 9),
        ChampTexteVide(QStringLiteral("LibAuto"), 2),
        ChampTexteVide(QStringLiteral("LibManu"), 30),
        ChampEntier(QStringLiteral("Sens")),
        // A formula holds 30 characters in its short form ("T("), more once "TVA(" is restored.
        ChampTexteVide(QStringLiteral("Formule"), 60),
    };
    lignes.index = { indexSur(QStringLiteral("CodeLig"), QStringLiteral("Code;Lig"), true, true) };
    r.declare(BaseDossier, lignes);

    Table postes(QStringLiteral("PieceA"), ProprietaireComptes);
    postes.champs = {
        texte(QStringLiteral("Code"), 8).obligatoire(),
        ChampEntier(QStringLiteral("Lig")),
        ChampEntier(QStringLiteral("LigA")),
        ChampTexteVide(QStringLiteral("Poste"), 10),
        champ(QStringLiteral("Pourcent"), dao::dbDouble).parDefaut(QStringLiteral("0")),
    };
    postes.index = { indexSur(QStringLiteral("CodeLigLigA"), QStringLiteral("Code;Lig;LigA"), true, true) };
    r.declare(BaseDossier, postes);
}

} // namespace accounts
