/*
 * Checks the user's choices for an accounting export before a file is written. The tests run in a
 * fixed order and stop at the first refusal, shown as a message and returned as false: the ticked
 * boxes, then the path, its folder, the name and the table. A missing folder can be created on the
 * way, if the user agrees.
 */
#include "exports/fenetres/verification.h"

#include "core/ecran.h"
#include "core/fenetres/saisies.h"
#include "core/fichiers.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "exports/nomfichier.h"
#include "platform/vb/operations.h"

namespace exports {

bool VerifieSaisieExport(const SaisieExport& s, const QString& titre, forms::Control& champFichier)
{
    // Returns false itself, so a failed test tells its message and leaves the function in one
    // statement.
    auto refuse = [&](const QString& message, bool focus) {
        core::MsgBoite(message, titre);
        if (focus) core::DonneFocus(champFichier);
        return false;
    };
    const bool balance = s.balance;
    if (!balance && !s.validees && !s.brouillard && !s.simulation)
        return refuse(QStringLiteral("!#Sélectionnez au moins un état d'écriture comptable @Validée et/ou brouillard."), false);
    // Two independent pairs: ticking both mouvementes and nonMouvementes still fails when neither
    // soldes nor nonSoldes is ticked.
    if (balance) {
        if (!s.mouvementes && !s.nonMouvementes)
            return refuse(QStringLiteral("!#Sélectionnez au moins un compte @mouvementé,non mouvementé ou les deux."), false);
        if (!s.soldes && !s.nonSoldes)
            return refuse(QStringLiteral("!#Sélectionnez au moins un compte @soldé,non soldé ou les deux."), false);
    }
    const QString& chemin = s.chemin;
    if (chemin.isEmpty()) return refuse(QStringLiteral("!#Vous devez renseigner le nom du fichier."), false);
    // The folder first, then the name's points and length, the table, the reserved words.
    const QString dossier = DossierDuChemin(chemin);
    // A folder of three characters or fewer, such as a drive root, is neither tested nor created.
    if (dossier.size() > 3 && !core::DossierExiste(dossier)) {
        if (core::MsgBoite(QStringLiteral("?#Le repertoire saisi n'existe pas.@Voulez-vous le créer ?"), titre, QStringLiteral("+&Oui;-&Non")) != 1) {
            core::DonneFocus(champFichier);
            return false;
        }
        core::CreeChemin(dossier);
    }
    if (const QString refus = RefusPointsEtLongueur(chemin); !refus.isEmpty()) return refuse(refus, true);
    const QString table = balance ? QStringLiteral("PlanCp") : QStringLiteral("Ecritures");
    // Counts the whole table, whatever states or accounts were ticked.
    if (vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM ") + table)) == 0)
        return refuse(balance ? QStringLiteral("!#Aucun compte n'a été trouvé . L'export est annulé.")
                              : QStringLiteral("!#Aucune écriture n'a été trouvée . L'export est annulé."),
            false);
    if (const QString refus = RefusMotReserve(chemin); !refus.isEmpty()) return refuse(refus, true);
    return true;
}

} // namespace exports
