#include "accounts/schema_comptes.h"

#include "session/schema_session.h"

namespace accounts {

using namespace core::schema;

namespace {

    Champ reel(const QString& nom)
    {
        return champ(nom, dao::dbDouble).parDefaut(QStringLiteral("0"));
    }

    // What a copy of a voucher or of a line adds: why, when, by whom and in which session.
    QList<Champ> champsModification()
    {
        return {
            champ(QStringLiteral("RaisonModif"), dao::dbMemo).videPermis(),
            champ(QStringLiteral("DateModif"), dao::dbDate),
            texte(QStringLiteral("UtilModif"), 60).videPermis(),
            texte(QStringLiteral("SessionModif"), 30).videPermis(),
        };
    }

    void declareBudgets(Registre& r)
    {
        Table budget(QStringLiteral("Budget"), ProprietaireComptes);
        budget.champs = {
            texte(QStringLiteral("Code"), 8).obligatoire(),
            ChampTexteVide(QStringLiteral("Nom"), 30),
            champ(QStringLiteral("Note"), dao::dbMemo).videPermis(),
            // The post codes are as long as PosteAna's; empty for a budget on the general accounts.
            ChampTexteVide(QStringLiteral("PosteAna"), 10),
            champ(QStringLiteral("Comptes"), dao::dbMemo).videPermis(),
            reel(QStringLiteral("PrevExer")),
        };
        budget.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true) };
        r.declare(BaseDossier, budget);

        // One row per budget and month, the month as the date of its last day.
        Table lignes(QStringLiteral("BudgLig"), ProprietaireComptes);
        lignes.champs = {
            texte(QStringLiteral("Code"), 8).obligatoire(),
            champ(QStringLiteral("Mois"), dao::dbDate),
            reel(QStringLiteral("Prevu")),
            reel(QStringLiteral("PourcPess")),
            reel(QStringLiteral("MtPess")),
        };
        lignes.index = { indexSur(QStringLiteral("CodeMois"), QStringLiteral("Code;Mois"), true, true) };
        r.declare(BaseDossier, lignes);
    }

    // The vouchers and lines as they stood before a change of a transferred voucher: one copy
    // per voucher (and line) and modification session.
    void declareCopiesModifiees(Registre& r)
    {
        Table entetes(QStringLiteral("EcrEntModif"), QStringLiteral("entry"));
        entetes.champs = session::champsEntetePiece() + champsModification();
        entetes.index = { indexSur(QStringLiteral("PieceSession"), QStringLiteral("Piece;SessionModif")) };
        r.declare(BaseDossier, entetes);

        Table lignes(QStringLiteral("EcrituresModif"), QStringLiteral("entry"));
        lignes.champs = session::champsLigneEcriture() + champsModification();
        lignes.index = { indexSur(
            QStringLiteral("PieceLigneSession"), QStringLiteral("Piece;Ligne;SessionModif")) };
        r.declare(BaseDossier, lignes);
    }

} // namespace

void declareTablesFiches(Registre& r)
{
    declareBudgets(r);
    declareCopiesModifiees(r);
}

} // namespace accounts
