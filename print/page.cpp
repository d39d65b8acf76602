/*
 * Prints plain lines of text one under the other and opens and closes the pages they need.
 * ImprimeLigne drives the rest: it ends a full page, has OuvrePage start the document and the page
 * on demand, draws the line and moves PositionY down. The state lives in etat(), and a failed
 * start sets InterruptionImpression, after which OuvrePage starts no further page.
 */
#include "print/page.h"

#include "print/etat.h"
#include "print/imprimante.h"

#include <cmath>

namespace print {

namespace {
    constexpr double InterligneParTaille = 1.2;
    constexpr double PointsTypoParPouce = 72;

    bool pageDessinee(const Etat& e)
    {
        return e.DocumentOuvert && e.DCImpression && e.Travail.ModeSortie != QLatin1String("A");
    }

    // A size of 10 on a 600-dpi device gives 10 x 1.2 x 600 / 72 = 100.
    int hauteurLigne(const Etat& e, const Fonte& fonte)
    {
        const int ppp = e.DCImpression ? e.DCImpression->mesures().pointsParPouceY : PointsParPouceEcran;
        return static_cast<int>(std::lround(fonte.taille * InterligneParTaille * ppp / PointsTypoParPouce));
    }

    bool imprimee(const QString& sortie)
    {
        return sortie == QLatin1String("I") || sortie == QLatin1String("R") || sortie == QLatin1String("T");
    }
} // namespace

bool OuvrePage()
{
    Etat& e = etat();
    if (e.PageOuverte) return true;
    if (e.InterruptionImpression) return false;
    const QString sortie = e.Travail.ModeSortie;
    if (imprimee(sortie) && !e.DocumentOuvert && DebutDocument() < 0) {
        e.InterruptionImpression = true;
        return false;
    }
    if (pageDessinee(e) && !e.DCImpression->debutPage()) {
        e.InterruptionImpression = true;
        return false;
    }
    e.PageOuverte = true;
    e.PositionY = e.Format.MargeHautPage;
    return true;
}

void FinPageCourante()
{
    Etat& e = etat();
    if (!e.PageOuverte) return;
    if (pageDessinee(e)) e.DCImpression->finPage();
    e.PageOuverte = false;
    SignaleProprietaire(PageTerminee);
    if (e.Travail.ModeSortie == QLatin1String("E")) e.services().Apercu(PageTerminee);
    ++e.Page;
    // With PageDebut at 3, closing page 2 raises Page to 3 and the next page goes to the job's own
    // output.
    if (!e.SortieAvantPageDebut.isEmpty() && e.Page >= e.Travail.PageDebut) {
        e.Travail.ModeSortie = e.SortieAvantPageDebut;
        e.SortieAvantPageDebut.clear();
    }
}

void ImprimeLigne(const QString& texte, const Fonte& fonte)
{
    Etat& e = etat();
    const int hauteur = hauteurLigne(e, fonte);
    // Tested once per line: a line taller than the page is still drawn, at the top of a new one.
    if (e.PageOuverte && e.PositionY + hauteur > e.Format.MargeHautPage + e.Format.HauteurImprimable) FinPageCourante();
    if (!OuvrePage()) return;
    if (pageDessinee(e)) e.DCImpression->texte(e.Format.MargeGauchePage, e.PositionY, texte, fonte);
    if (e.Travail.ModeSortie != QLatin1String("A")) e.EditionVide = false;
    e.PositionY += hauteur;
}

} // namespace print
