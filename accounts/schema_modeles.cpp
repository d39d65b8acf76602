#include "accounts/schema_comptes.h"

namespace accounts {

using namespace core::schema;

namespace {

    const QString kComptes = QStringLiteral("accounts");

    Champ texteVide(const QString& nom, int taille)
    {
        return texte(nom, taille).videPermis().parDefaut(QStringLiteral("\"\""));
    }

    Champ entier(const QString& nom)
    {
        return champ(nom, dao::dbInteger).parDefaut(QStringLiteral("0"));
    }

} // namespace

// The automatic voucher models: a header (PieceE), up to 99 lines (PieceL) and, per line, up to
// ten analytic posts (PieceA). PieceA has no index on Poste: an old one is dropped once by the
// company upgrade.
void declareTablesModeles(Registre& r)
{
    Table entetes(QStringLiteral("PieceE"), kComptes);
    entetes.champs = {
        texte(QStringLiteral("Code"), 8).obligatoire(),
        texteVide(QStringLiteral("Nom"), 30),
        texteVide(QStringLiteral("Type"), 1),
        champ(QStringLiteral("SIMUL"), dao::dbBoolean).parDefaut(QStringLiteral("0")),
        texteVide(QStringLiteral("Devise"), 4),
        champ(QStringLiteral("automatique"), dao::dbBoolean).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("DebProg"), dao::dbDate),
        champ(QStringLiteral("FinProg"), dao::dbDate),
        champ(QStringLiteral("DateProg"), dao::dbDate),
        entier(QStringLiteral("jourProg")),
        entier(QStringLiteral("Intervalle")),
        texteVide(QStringLiteral("Journal"), 5),
        champ(QStringLiteral("Note"), dao::dbMemo).videPermis(),
        champ(QStringLiteral("DateDerModif"), dao::dbDate),
    };
    entetes.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true),
        indexSur(QStringLiteral("AutoCode"), QStringLiteral("automatique;Code")) };
    r.declare(BaseDossier, entetes);

    Table lignes(QStringLiteral("PieceL"), kComptes);
    lignes.champs = {
        texte(QStringLiteral("Code"), 8).obligatoire(),
        entier(QStringLiteral("Lig")),
        texteVide(QStringLiteral("Compte"), 9),
        texteVide(QStringLiteral("LibAuto"), 2),
        texteVide(QStringLiteral("LibManu"), 30),
        entier(QStringLiteral("Sens")),
        // A formula holds 30 characters in its short form ("T("), more once "TVA(" is restored.
        texteVide(QStringLiteral("Formule"), 60),
    };
    lignes.index = { indexSur(QStringLiteral("CodeLig"), QStringLiteral("Code;Lig"), true, true) };
    r.declare(BaseDossier, lignes);

    Table postes(QStringLiteral("PieceA"), kComptes);
    postes.champs = {
        texte(QStringLiteral("Code"), 8).obligatoire(),
        entier(QStringLiteral("Lig")),
        entier(QStringLiteral("LigA")),
        texteVide(QStringLiteral("Poste"), 10),
        champ(QStringLiteral("Pourcent"), dao::dbDouble).parDefaut(QStringLiteral("0")),
    };
    postes.index = { indexSur(QStringLiteral("CodeLigLigA"), QStringLiteral("Code;Lig;LigA"), true, true) };
    r.declare(BaseDossier, postes);
}

} // namespace accounts
