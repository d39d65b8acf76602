/*
 * Splits the amount of a generated entry line into due dates and writes them through the installed
 * ServicesFinancier. CreeEcheancesFinancier reads the line's account, takes the payment code from
 * it or from a preference, has RepartitionEcheances work out dates and amounts, then passes the
 * parts to Ecrit. It and ChoixDossierFinancier test LienUtilisable before any other call on the
 * service, so without a link nothing is looked up or written. The other functions stamp file names
 * and test a model's line.
 */
#include "session/servicessaisie.h"
#include "core/processus.h"

#include "company/preferences.h"
#include "core/echeances.h"
#include "core/etat.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"

namespace session {

namespace {

// A blank preference, or one whose reading raises vb::Erreur, gives "C", so the code returned is
// never empty.
QString preferenceReglement(const QString& code)
{
    QString valeur;
    try {
        valeur = company::GetPref(code).trimmed();
    } catch (const vb::Erreur&) {
    }
    return valeur.isEmpty() ? QStringLiteral("C") : valeur;
}

} // namespace

bool LigneAvecPosteAna(const ModelePiece* modele, int ligne)
{
    return modele && !modele->PosteAnalytique(ligne, 1).trimmed().isEmpty();
}

QString HorodatageNom(const QDateTime& moment, const QString& poste)
{
    // Workstation "7" ends the name as "07", "123" as "12" and an empty number as "00", so the
    // suffix keeps its width.
    return moment.toString(QStringLiteral("yyyyMMdd_HHmmss_")) + poste.left(2).rightJustified(2, u'0');
}

QString HorodatageNom()
{
    return HorodatageNom(QDateTime::currentDateTime(), core::programme().NumPoste);
}

QList<EcheanceCalculee> RepartitionEcheances(const vb::Variant& dateBase, double montant,
    const std::optional<QList<LigneReglement>>& lignes, bool unique, const QString& codeReglement, int decimales)
{
    const vb::Variant base = core::DateSiecle(dateBase);
    if (!lignes) return { { base, montant, codeReglement } };
    if (unique) {
        QString mode;
        for (const LigneReglement& l : *lignes)
            if (l.pour != 0) {
                mode = l.modeP;
                break;
            }
        return { { base, montant, mode } };
    }
    // Each share is rounded by itself: with 2 decimals, 99.99 at 30 and 70 percent gives 29.997
    // and 69.993, hence 30.00 and 69.99. Terms whose percentages are all 0 give an empty list, and
    // the caller then writes no due date.
    QList<EcheanceCalculee> echeances;
    for (const LigneReglement& l : *lignes) {
        if (l.pour == 0) continue;
        echeances.append({ core::CalculeEcheance(base, l.nj, l.typeP, l.jour, l.moisEntier),
            core::Arrondi(montant * l.pour / 100.0, decimales), l.modeP });
    }
    return echeances;
}

ServicesFinancier& servicesFinancier()
{
    return core::ServiceOuDefaut<ServicesFinancier>();
}

void installeServicesFinancier(ServicesFinancier* services)
{
    core::processus().enregistre(services);
}

QString ChoixDossierFinancier()
{
    ServicesFinancier& s = servicesFinancier();
    if (!s.LienUtilisable()) {
        core::ecran().Bip();
        return {};
    }
    QStringList elements;
    QString courant;
    int preselection = -1;
    {
        core::SablierEcran sablier;
        core::AfficheStatut(QStringLiteral("Veuillez patientez Svp... Recherche des dossiers financiers"));
        courant = s.Dossier();
        elements = s.DossierListe().split(QChar(255), Qt::SkipEmptyParts);
        // An empty current code is kept out of the loop because every string starts with it, which
        // would preselect the first item.
        for (int i = 0; i < elements.size() && !courant.isEmpty(); ++i)
            if (elements.at(i).startsWith(courant)) {
                preselection = i;
                break;
            }
        core::AfficheStatut(QString());
    }
    const std::optional<int> choix = s.ChoixListe(QStringLiteral("Dossiers"), elements, preselection);
    if (!choix || *choix < 0 || *choix >= elements.size()) return courant;
    return elements.at(*choix).section(u' ', 0, 0);
}

bool CreeEcheancesFinancier(LigneFinanciere& ligne, const QString& devise, const vb::Variant& datePiece,
    const vb::Variant& dateBase, double montant, bool echeanceUnique)
{
    ServicesFinancier& s = servicesFinancier();
    const vb::Variant base = core::DateSiecle(dateBase);
    if (ligne.reference.trimmed().isEmpty() || base.isEmpty() || !s.LienUtilisable()) return false;
    if (montant == 0) return false;
    const std::optional<CompteFinancier> compte = s.Compte(ligne.compte);
    // True here, as for an account without due dates, means there is nothing to create, not that
    // something was written.
    if (!compte) return true;
    PieceFinanciere p;
    QString code;
    // Only the sign of this product is used; the amount shared out is montant. A credit of 100
    // gives -100: a credit note for a customer, an ordinary piece for a supplier. A debit is the
    // reverse.
    const double signe = ligne.sens * ligne.montant;
    if (compte->attribut & 4) {
        p.genre = QStringLiteral("C");
        p.avoir = signe < 0;
        code = compte->codeReglement.isEmpty() ? preferenceReglement(QStringLiteral("P13")) : compte->codeReglement;
    } else if (compte->attribut & 8) {
        p.genre = QStringLiteral("F");
        p.avoir = signe > 0;
        code = compte->codeReglement.isEmpty() ? preferenceReglement(QStringLiteral("P14")) : compte->codeReglement;
    } else {
        p.genre = QStringLiteral("D");
    }
    if (!compte->gereEcheances) return true;
    p.ligne = ligne.numero;
    p.libelle = ligne.libelle;
    p.reference = ligne.reference;
    p.compte = ligne.compte;
    p.devise = devise;
    p.datePiece = core::DateSiecle(datePiece);
    p.dateBase = base;
    if (p.avoir) {
        // A credit note is one payment for the whole amount, on the line's date.
        p.domiciliation = compte->domiciliation;
        p.rib = compte->rib;
        p.datePiece = core::DateSiecle(ligne.date);
        p.dateEcheance = p.datePiece;
        p.montant = montant;
        s.Ecrit(p);
        return true;
    }
    const int decimales = core::dossier().NbDecimalesDossier;
    for (const EcheanceCalculee& e : RepartitionEcheances(base, montant, s.Reglement(code), echeanceUnique, code, decimales)) {
        PieceFinanciere d = p;
        d.dateEcheance = core::DateSiecle(e.date);
        d.montant = e.montant;
        d.mode = e.mode;
        // One part written is enough to set the flag; the return value does not depend on it.
        if (s.Ecrit(d)) ligne.echeancesCreees = true;
    }
    return true;
}

} // namespace session
