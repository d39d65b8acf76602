#include "lettering/schema_rapprochement.h"

#include "platform/dao/dao.h"

namespace lettering {

void declareStructureRapprochement(core::schema::Registre& r)
{
    using namespace core::schema;

    // Statement amounts kept from one bank reconciliation of an account to the next: positive
    // when money leaves the bank account. The texts are Null until written.
    Table montantsRap(QStringLiteral("MontantRap"), QStringLiteral("lettering"));
    montantsRap.champs = {
        compteur(QStringLiteral("Compteur")),
        champ(QStringLiteral("Montant"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        texte(QStringLiteral("Reference"), 15).videPermis(),
        texte(QStringLiteral("Libelle"), 60).videPermis(),
        texte(QStringLiteral("CodeOpe"), 10).videPermis(),
        champ(QStringLiteral("DateValeur"), dao::dbDate),
        texte(QStringLiteral("Compte"), 9).videPermis(),
        texte(QStringLiteral("Devise"), 4).videPermis(),
    };
    montantsRap.index = {
        indexSur(QStringLiteral("Compteur"), QStringLiteral("Compteur"), true, true),
        indexSur(QStringLiteral("Compte"), QStringLiteral("Compte")),
    };
    r.declare(BaseDossier, montantsRap);

    // Statements received from the bank (a QIF file, the bank-file transfer): record code 4 is a
    // movement, a deposit positive; Traite is set once the movement became a statement amount.
    Table releve(QStringLiteral("Releve"), QStringLiteral("lettering"));
    releve.champs = {
        compteur(QStringLiteral("Compteur")),
        champ(QStringLiteral("CodeEnregistrement"), dao::dbInteger).parDefaut(QStringLiteral("0")),
        texte(QStringLiteral("CodeBanque"), 5).videPermis(),
        texte(QStringLiteral("CodeGuichet"), 5).videPermis(),
        texte(QStringLiteral("NumCompte"), 11).videPermis(),
        texte(QStringLiteral("CodeOpInt"), 4).videPermis(),
        texte(QStringLiteral("CodeOpe"), 10).videPermis(),
        texte(QStringLiteral("CodeExo"), 2).videPermis(),
        champ(QStringLiteral("DateOperation"), dao::dbDate),
        champ(QStringLiteral("DateValeur"), dao::dbDate),
        texte(QStringLiteral("Libelle"), 60).videPermis(),
        texte(QStringLiteral("Reference"), 15).videPermis(),
        texte(QStringLiteral("NumPiece"), 15).videPermis(),
        champ(QStringLiteral("Montant"), dao::dbCurrency).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("RefSolde"), dao::dbLong).parDefaut(QStringLiteral("0")),
        champ(QStringLiteral("Traite"), dao::dbInteger).parDefaut(QStringLiteral("0")),
    };
    releve.index = {
        indexSur(QStringLiteral("Compteur"), QStringLiteral("Compteur"), true, true),
        indexSur(QStringLiteral("CompteEnregTraiteDate"),
            QStringLiteral("NumCompte;CodeEnregistrement;Traite;DateValeur")),
    };
    r.declare(BaseDossier, releve);
}

} // namespace lettering
