/*
 * Splits a generated entry line over analytic posts and hands it to the line writer. The posts
 * come from the account object or from the caller, MontantsRepartition turns them into rounded
 * rows, and those rows replace the line's EcrAna records inside a transaction. Whatever happens to
 * the split, the line then goes to EcritLigne, which runs last so that it sees the final Ventilee
 * flag. Account lookup, preferences and writing go through ServicesAnalytique, which can be
 * replaced.
 */
#include "session/analytique.h"
#include "company/clespreferences.h"
#include "core/processus.h"

#include "company/liencomptable.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"

#include <cmath>

namespace session {

QString ServicesAnalytique::Preference(const QString& code)
{
    // A preference that cannot be read counts as empty, which means no completion for one and no
    // default post for the other.
    try {
        return company::GetPref(code).trimmed();
    } catch (const vb::Erreur&) {
        return {};
    }
}

std::optional<QList<PosteRepartition>> ServicesAnalytique::RepartitionCompte(const QString& compte)
{
    // No result means no server object, a failed Init or an account that is not analytic. An
    // analytic account without posts gives an empty list instead; RepartitionAnalytique treats
    // both alike.
    automation::Objet objet = company::ObjetServeurOLE(QStringLiteral("CLSCOMPTE"));
    if (objet.IsNothing()) return std::nullopt;
    QList<vb::Variant> init { vb::Variant(compte), vb::Variant(0) };
    if (!vb::CBool(objet.appelle(QStringLiteral("Init"), init))) return std::nullopt;
    if (!vb::CBool(objet.lit(QStringLiteral("vCAna")))) return std::nullopt;
    QList<PosteRepartition> postes;
    for (int j = 1; j <= 10; ++j) {
        QList<vb::Variant> index { vb::Variant(j) };
        const QString poste = vb::CStr(objet.appelle(QStringLiteral("vAposte"), index)).trimmed();
        // The first empty post ends the key, so posts placed after a gap are not read.
        if (poste.isEmpty()) break;
        QList<vb::Variant> index2 { vb::Variant(j) };
        postes.append({ poste, core::ValNum(objet.appelle(QStringLiteral("vApourcent"), index2)) });
    }
    return postes;
}

ServicesAnalytique& servicesAnalytique()
{
    return core::ServiceOuDefaut<ServicesAnalytique>();
}

void installeServicesAnalytique(ServicesAnalytique* services)
{
    core::processus().enregistre(services);
}

void RepartitionAnalytique(LigneEcriture& ligne)
{
    std::optional<QList<PosteRepartition>> postes;
    try {
        // If the lookup raises, the list stays empty and the line is still saved, unsplit. The
        // error is reported in debug mode only.
        postes = servicesAnalytique().RepartitionCompte(ligne.Compte);
    } catch (const vb::Erreur& e) {
        if (core::programme().ModeDebug)
            core::GereErreur(QStringLiteral("Erreur CRAA"), e.numero(), e.description());
    }
    RepartitionAnalytique(ligne, postes.value_or(QList<PosteRepartition>()));
}

QList<PartRepartition> MontantsRepartition(double montant, const QList<PosteRepartition>& postes,
    bool complete, const QString& defaut, int decimales)
{
    QList<PartRepartition> lignes;
    // The running total is a whole number, as the account's key was always added up: each
    // addition rounded half to even.
    int total = 0;
    // Kept unrounded beside the whole-number total: total decides whether a default row is needed,
    // couvert gives the share expected when the key is not completed. Three posts of 33.3 make
    // total 33, 66, then 99, so a default row of 1 % is added although couvert is 99.9.
    double couvert = 0;
    for (const PosteRepartition& p : postes) {
        lignes.append({ p.poste, p.pourcent, 0 });
        total = static_cast<int>(vb::Round(total + p.pourcent));
        couvert += p.pourcent;
    }
    if (complete) {
        if (defaut.isEmpty()) return {};
        // Above 100 % the default post takes the excess back, as a negative row.
        if (total != 100) lignes.append({ defaut, double(100 - total), 0 });
    }
    // Without completion an empty key gives no rows, and last() below needs at least one.
    if (lignes.isEmpty()) return lignes;
    double somme = 0;
    for (PartRepartition& p : lignes) {
        p.montant = core::Arrondi(p.pourcent * montant / 100.0, decimales);
        somme += p.montant;
    }
    // Completed, the rows make the whole line, whatever the rounding of the key and of each row;
    // otherwise the share the key covers.
    const double attendu
        = complete ? core::Arrondi(montant, decimales) : core::Arrondi(couvert * montant / 100.0, decimales);
    // For 0.10 at two decimals over 33, 33 and 34 %, each row rounds to 0.03; the sum is 0.09 and
    // the last row becomes 0.04. With three posts of 33.3 % completed on 1000, the rows are 333,
    // 333, 333 and 10, and the last drops to 1. The outer rounding removes the floating-point
    // residue of the sums.
    lignes.last().montant = core::Arrondi(lignes.last().montant + attendu - somme, decimales);
    return lignes;
}

void RepartitionAnalytique(LigneEcriture& ligne, const QList<PosteRepartition>& postes)
{
    ServicesAnalytique& s = servicesAnalytique();
    const bool complete = s.Preference(company::prefs::AnalytiqueCent).trimmed() == QLatin1String("O");
    const QString defaut = s.Preference(company::prefs::PosteAnalytiqueDefaut).trimmed();
    // A split that cannot be completed is not made: the line is saved without it.
    if (postes.isEmpty() || (complete && defaut.isEmpty())) {
        s.EcritLigne(ligne);
        return;
    }
    // The rows replace the line's former ones in one workstation-wide transaction: a failure
    // leaves the former distribution whole and the line as it was.
    company::TransactionPoste transaction;
    // Without a transaction the old rows could not be restored after a failure, so they are left
    // untouched and the line is saved as it stands.
    if (!transaction.debutee()) {
        s.EcritLigne(ligne);
        return;
    }
    try {
        const QList<PartRepartition> lignes = MontantsRepartition(
            ligne.Montant, postes, complete, defaut, core::dossier().NbDecimalesDossier);
        if (!lignes.isEmpty()) {
            dao::Database& db = core::base().DbDossier;
            // The deletion comes before the inserts because Lig starts again at 1 for the same
            // NumEcr. dbFailOnError turns a failed deletion into an error, which leads to the
            // rollback below.
            db.Execute(QStringLiteral("DELETE FROM EcrAna WHERE NumEcr = ") + QString::number(ligne.Numero),
                dao::dbFailOnError);
            dao::Recordset rs = core::OuvreRecordsetTable(db, QStringLiteral("EcrAna"), dao::dbOpenTable);
            rs.setLockEdits(false);
            for (qsizetype i = 0; i < lignes.size(); ++i) {
                rs.AddNew();
                rs(QStringLiteral("NumEcr")).setValue(vb::Variant(static_cast<long long>(ligne.Numero)));
                rs(QStringLiteral("Lig")).setValue(vb::Variant(static_cast<int>(i + 1)));
                rs(QStringLiteral("Code")).setValue(vb::Variant(lignes.at(i).poste));
                rs(QStringLiteral("Montant")).setValue(vb::Variant(lignes.at(i).montant));
                // Each row keeps the line's own direction, so an excess taken back on the default
                // post shows as a negative Montant, not as a reversed Sens.
                rs(QStringLiteral("Sens")).setValue(vb::Variant(ligne.Sens));
                rs(QStringLiteral("Signe")).setValue(vb::Variant(1));
                rs(QStringLiteral("Date")).setValue(ligne.Date);
                rs(QStringLiteral("Journal")).setValue(vb::Variant(ligne.Journal));
                rs(QStringLiteral("LibManu")).setValue(vb::Variant(ligne.LibManu));
                rs(QStringLiteral("Reference")).setValue(vb::Variant(ligne.Reference));
                rs(QStringLiteral("Compte")).setValue(vb::Variant(ligne.Compte));
                core::MajEnregistrement(rs);
            }
            core::FermeRecordset(rs);
        }
        // valide() must stay first in the condition: it commits, and has to run even when there
        // are no rows. The flag is set only once the commit has succeeded.
        if (transaction.valide() && !lignes.isEmpty()) ligne.Ventilee = true;
    } catch (const vb::Erreur& e) {
        transaction.annule();
        if (core::programme().ModeDebug)
            core::GereErreur(QStringLiteral("Erreur CRAA"), e.numero(), e.description());
    }
    s.EcritLigne(ligne);
}

} // namespace session
