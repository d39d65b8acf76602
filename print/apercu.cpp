/*
 * Works out the figures behind the preview window: zoom levels, button states, saved zooms and
 * page links. NiveauxZoom produces an ascending list, and the zoom functions rely on that order,
 * taking the first entry as the whole-page level. The stepping functions compare rounded values,
 * because levels come from divisions. No state is kept here: the caller holds the current zoom,
 * the list and the zoom memorised by the whole-page button.
 */
#include "print/apercu.h"

#include "core/ini.h"
#include "core/valeurs.h"
#include "print/fichierpages.h"

#include <algorithm>

namespace print {

namespace {
    const QString SectionEditVisu = QStringLiteral("EditVisu");
    constexpr double EchelleMinimale = 0.3;
    constexpr double EchelleMaximale = 1;
} // namespace

QList<double> NiveauxZoom(const MesuresApercu& m)
{
    QList<double> niveaux { 1 };
    double largeur = m.largeurDispo;
    double hauteur = m.hauteurDispo;
    const double rx = m.rapportX;
    // Only the page's longer side gives the whole-page level: a page 1000 by 1400 at rapportX 0.5,
    // in a room 600 high, gives 600 / 700 = 0.857. That side's room is then set to the full
    // extent, so its test below fails and adds no second level.
    if (m.hauteurPhysique > m.largeurPhysique) {
        if (m.hauteurPhysique * rx > 0) niveaux << hauteur / (m.hauteurPhysique * rx);
        hauteur = m.plusGrandY;
    } else {
        if (m.largeurPhysique * rx > 0) niveaux << largeur / (m.largeurPhysique * rx);
        largeur = m.plusGrandX;
    }
    const double largeurUtile = m.plusGrandX - m.margeGauche * rx;
    if (largeur < largeurUtile && largeurUtile > 0) niveaux << largeur / largeurUtile;
    const double hauteurUtile = m.plusGrandY - m.margeHaut * rx;
    if (hauteur < m.plusGrandY && hauteurUtile > 0) niveaux << hauteur / hauteurUtile;
    // A page too small for any room leaves no level at or below 0.
    niveaux.erase(
        std::remove_if(niveaux.begin(), niveaux.end(), [](double n) { return !(n > 0); }), niveaux.end());
    std::sort(niveaux.begin(), niveaux.end());
    // Inserting at i + 1 keeps the list sorted for the next step: 0.35 and 1 become 0.35, 0.4,
    // 0.6, 0.8, 1, while 0.2 lies outside and is not added.
    for (double pas : { 0.2, 0.4, 0.6, 0.8 }) {
        for (qsizetype i = 0; i + 1 < niveaux.size(); ++i) {
            if (niveaux[i] < pas && pas < niveaux[i + 1]) {
                niveaux.insert(i + 1, pas);
                break;
            }
        }
    }
    return niveaux;
}

double ZoomAffiche(double zoom, const QList<double>& niveaux)
{
    if (niveaux.isEmpty()) return zoom;
    if (core::Arrondi(zoom, 2) <= core::Arrondi(niveaux.first(), 2)) return niveaux.first();
    return zoom;
}

double NiveauInferieur(double zoom, const QList<double>& niveaux)
{
    // Without rounding, a zoom saved as 0.8571429 would step to the level 0.857142857 it already
    // stands for.
    const double z = core::Arrondi(zoom, 3);
    for (qsizetype i = niveaux.size() - 1; i >= 0; --i)
        if (core::Arrondi(niveaux[i], 3) < z) return niveaux[i];
    return zoom;
}

double NiveauSuperieur(double zoom, const QList<double>& niveaux)
{
    const double z = core::Arrondi(zoom, 3);
    for (double n : niveaux)
        if (core::Arrondi(n, 3) > z) return n;
    return zoom;
}

double ZoomPleinePage(double zoom, double& memorise, const QList<double>& niveaux)
{
    if (niveaux.isEmpty()) return zoom;
    // memorise changes only when leaving another zoom, so a second press finds it intact; at 0 or
    // below, the zoom stays put.
    if (core::Arrondi(zoom, 3) != core::Arrondi(niveaux.first(), 3)) {
        memorise = zoom;
        return niveaux.first();
    }
    return memorise > 0 ? memorise : zoom;
}

double EchelleApercu(const QString& edition)
{
    // Earlier versions wrote the zoom with the regional decimal comma: both read the same.
    QString texte = core::LitIni(SectionEditVisu, edition).trimmed();
    texte.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double zoom = texte.toDouble(&ok);
    if (!ok || zoom < EchelleMinimale || zoom > EchelleMaximale) return 1;
    return zoom;
}

void MemoriseEchelleApercu(const QString& edition, double zoom)
{
    if (edition.isEmpty()) return;
    core::EcritIni(SectionEditVisu, edition, vb::Variant(QString::number(zoom, 'g', 7)));
}

BoutonsApercu EtatBoutonsApercu(
    int page, int nbPages, bool terminee, double zoom, const QList<double>& niveaux)
{
    BoutonsApercu b;
    b.actif[0] = b.actif[1] = page > 1;
    b.actif[2] = page < nbPages;
    b.actif[3] = terminee && page < nbPages;
    for (double n : niveaux) {
        if (n < zoom) b.actif[4] = true;
        if (n > zoom) b.actif[5] = true;
    }
    for (int i = 6; i <= 8; ++i)
        b.actif[i] = true;
    b.actif[9] = b.actif[4] || b.actif[5];
    // The small addition makes up for binary fractions: 0.57 * 100 falls just under 57 and would
    // be cut to 56%.
    b.zoom = QString::number(static_cast<long long>(zoom * 100 + 1e-9)) + QLatin1Char('%');
    b.pages = QString::number(page) + QLatin1Char('/') + QString::number(nbPages);
    return b;
}

bool LisEntetePage(QIODevice& fichier, qint64 position, qint64& precedente, qint64& suivante)
{
    precedente = suivante = 0;
    // Positions count from 1, so that 0 can mean no page; position 1 is byte 0.
    if (position < 1 || !fichier.seek(position - 1)) return false;
    const QByteArray entete = fichier.read(TailleEntetePage);
    if (entete.size() != TailleEntetePage) return false;
    bool ok = false;
    precedente = entete.left(8).toLongLong(&ok);
    // A link must point strictly before this page, and the next one strictly after it, so
    // following links one way cannot loop.
    if (!ok || precedente < 0 || precedente >= position) precedente = 0; // never forwards
    suivante = entete.mid(8, 8).toLongLong(&ok);
    if (!ok || suivante < 0 || (suivante != 0 && suivante <= position)) suivante = 0; // never backwards
    return true;
}

} // namespace print
