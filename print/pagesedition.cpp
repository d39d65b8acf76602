/*
 * Runs the page cycle of an edition built from model blocks, and replays pages recorded in a page
 * file. NouvellePage opens the page on the output chosen by ModeSortie and prints the page
 * definitions; FinPage prints the bottom blocks, closes the page and counts it; RemplirVide
 * carries rectangles and lines across the gaps between blocks. A replay goes through the same
 * cycle with SautPage, then redraws or copies the recorded blocks. ImprimeCopieEnregistree records
 * a whole copy first, so that the number of pages is known when it is drawn. A failure raises
 * InterruptionImpression, which the later steps test before going on.
 */
#include "print/pagesedition.h"

#include "core/sortiesedition.h"
#include "core/msgboite.h"
#include "print/deroulement.h"
#include "print/etat.h"
#include "print/exportedition.h"
#include "platform/vb/erreur.h"
#include "print/fichierpages.h"
#include "print/imprimante.h"
#include "print/rendu.h"
#include "print/script.h"

#include <QFile>
#include <cmath>
#include <utility>

namespace print {

namespace {

    bool estSortie(const Etat& e, const char* lettre) { return e.Travail.ModeSortie == QLatin1String(lettre); }

    // Rounds towards minus infinity where a plain cast goes towards zero: -0.5 gives -1, not 0.
    int arrondiInferieur(double v)
    {
        return int(std::floor(v));
    }

    // Only raises the flag: the caller still has to return by itself.
    void demandeArret()
    {
        etat().InterruptionImpression = true;
    }

} // namespace

// Mode A matches none of the output branches, so its page opens no output, yet it is laid out with
// the page definitions and counted by FinPage like the others.
void NouvellePage()
{
    Etat& e = etat();
    EtatPage& p = e.PageCourante;
    if (e.InterruptionImpression) return;
    // Set before the output is opened. If that fails it stays true, but FinPage returns on
    // InterruptionImpression before reading it.
    p.pageOuverte = true;
    if (e.EnregistrementPages && !estSortie(e, "A")) {
        // Recorded to be drawn later: measured on the device it will be drawn on.
        if ((estSortie(e, "I") || estSortie(e, "T")) && e.DCImpression) {
            if (!e.DocumentOuvert && DebutDocument() < 0) {
                demandeArret();
                return;
            }
            if (SurfaceBloc* s = e.DCImpression->surfaceMesure()) {
                p.surface = s;
                p.surfacePeripherique = true;
            }
        }
        if (!e.Pages || !e.Pages->nouvellePage()) {
            core::MsgBoite(QStringLiteral("!#NouvellePage : 75 (Erreur d'accès au fichier des pages)"), QStringLiteral("Erreur"));
            demandeArret();
            return;
        }
    } else if ((estSortie(e, "I") || estSortie(e, "T")) && e.DCImpression) {
        // The output document opens with its first page.
        if ((!e.DocumentOuvert && DebutDocument() < 0) || !e.DCImpression->debutPage()) {
            demandeArret();
            return;
        }
        if (SurfaceBloc* s = e.DCImpression->surface()) {
            p.surface = s;
            p.surfacePeripherique = true;
        }
    } else if (estSortie(e, "X")) {
        NouvellePageExport();
    } else if (estSortie(e, "R")) {
        // The raw printer's document opens with its first page; each page starts below its top margin.
        if (!e.DocumentOuvert && DebutDocument() <= 0) {
            // For the raw printer a result of 0 from DebutDocument is a failure too, where the
            // drawn modes fail only below 0.
            core::MsgBoite(QStringLiteral("!#L'imprimante \"%1\" n'est pas disponible.").arg(e.Courante.Nom),
                QStringLiteral("Impression"));
            demandeArret();
            return;
        }
        // The top margin is taken as a number of lines here: a value of 3 writes three empty
        // lines, unless the job is stopped meanwhile.
        for (int n = 0; n < e.Format.MargeHautPage && !e.InterruptionImpression; ++n) EcritImprimante(QString(), true);
    } else if (estSortie(e, "E") || estSortie(e, "V")) {
        if (SurfaceBloc* s = e.services().SurfaceMesure()) p.surface = s;
        if (!e.Pages || !e.Pages->nouvellePage()) {
            core::MsgBoite(QStringLiteral("!#NouvellePage : 75 (Erreur d'accès au fichier des pages)"), QStringLiteral("Erreur"));
            demandeArret();
            return;
        }
    }
    // The box starts inside out, with left and top at 32000 and right and bottom at 0, so it
    // covers nothing until it is widened. FinPage hands it to the page file.
    p.boite = QRect(QPoint(32000, 32000), QPoint(0, 0));
    p.positionY = 0;
    p.colonneX = 0;
    p.limiteBas = p.hauteurPage;
    // Every page starts with the page definitions, in their order.
    p.enteteOuPied = true;
    // While enteteOuPied is true FinPage returns at once, so nothing a definition prints can end
    // the page still being started. The flag is cleared after a caught error too, since the
    // handler does not leave the function.
    try {
        // A copy is walked, so the loop holds even if printing a block changes the list of
        // definitions.
        const QStringList definitions = e.Deroulement.definitionsPage;
        for (const QString& d : definitions) {
            if (e.InterruptionImpression) break;
            ImprimeBlocs(d, BlocsBasDePage);
        }
    } catch (const vb::Erreur& erreur) {
        // Once a stop has been asked for, an error raised on the way out is not shown to the user.
        if (!e.InterruptionImpression)
            core::MsgBoite(QStringLiteral("!#NouvellePage : %1 (%2)").arg(erreur.numero()).arg(erreur.description()),
                QStringLiteral("Erreur"));
        demandeArret();
    }
    p.enteteOuPied = false;
}

// Does nothing after a stop or while header and footer blocks are printing: the page is then
// neither closed nor counted. A stop during the footer has the same effect.
void FinPage()
{
    Etat& e = etat();
    EtatPage& p = e.PageCourante;
    if (e.InterruptionImpression || p.enteteOuPied) return;
    if (p.pageOuverte) {
        p.enteteOuPied = true;
        if (p.basDifferes) {
            p.basDifferes = false;
            int total = 0;
            // The deferred blocks must end at limiteBas. With limiteBas 1000, positionY 700 and
            // blocks totalling 120, a gap of 180 is filled and the first block starts at 880. From
            // positionY 950 the gap is -70: nothing is drawn, and the start moves back up to 880.
            for (const auto& b : p.basEnregistres)
                if (b.first >= 0 && b.first < e.Modele.blocs.size()) total += e.Modele.blocs[b.first].hauteur;
            RemplirVide(p.colonneX, p.positionY, p.limiteBas - p.positionY - total, p.dernierBloc);
            // The queue is copied and emptied first, so that printing the blocks cannot disturb
            // the list being walked.
            const auto bas = p.basEnregistres;
            p.basEnregistres.clear();
            for (const auto& b : bas) {
                p.rejeu = true;
                // Each block brings its own recorded texts, so the reading index goes back to 0
                // every time.
                p.texteEnregistre = b.second;
                p.lectureEnregistree = 0;
                int x = p.colonneX;
                ImprBlocDirect(b.first, x, p.positionY);
                p.rejeu = false;
            }
        }
        if (!e.InterruptionImpression) ImprimeBasDePage();
        if (e.InterruptionImpression) return;
        p.enteteOuPied = false;
        if (e.EnregistrementPages) {
            if (e.Pages && !estSortie(e, "A")) e.Pages->finPage(p.boite);
        } else if (estSortie(e, "E") || estSortie(e, "V")) {
            if (e.Pages) e.Pages->finPage(p.boite);
            if (estSortie(e, "E")) e.services().Apercu(PageTerminee);
        } else if ((estSortie(e, "I") || estSortie(e, "T")) && e.DCImpression) {
            e.DCImpression->finPage();
        } else if (estSortie(e, "R")) {
            VideLignesTexte();
        }
        // The owner was told of each page while it was being recorded; drawing the same pages
        // again must not tell it twice.
        if (!e.RejeuPages) SignaleProprietaire(PageTerminee);
        ++e.Page;
        script::AffecteVariable(QStringLiteral("Page"), vb::Variant(e.Page));
        // The mode changes only once the page is closed, so that the page ends on the output it
        // was opened on.
        if (!e.SortieAvantPageDebut.isEmpty() && e.Page >= e.Travail.PageDebut) {
            e.Travail.ModeSortie = e.SortieAvantPageDebut;
            e.SortieAvantPageDebut.clear();
        }
    }
    // No block precedes the first gap of the next page; for -1 RemplirVide draws nothing on a
    // surface.
    p.dernierBloc = -1;
    p.pageOuverte = false;
}

void SautPage(bool continuer)
{
    FinPage();
    if (continuer) NouvellePage();
}

// Position moves by hauteur before any of the early returns, so the layout is the same whether the
// gap is drawn, recorded or ignored. A zero or negative height only moves the position.
void RemplirVide(int colonne, int& position, int hauteur, int bloc)
{
    Etat& e = etat();
    EtatPage& p = e.PageCourante;
    const int depart = position;
    position += hauteur;
    // A recorded page is filled when it is drawn from the page file.
    if (e.EnregistrementPages && !p.rejeu) return;
    if (hauteur > 0 && estSortie(e, "R")) {
        RemplirVideTexte(bloc, hauteur);
        return;
    }
    if (hauteur <= 0 || estSortie(e, "A") || estSortie(e, "V") || !p.surface) return;
    if (estSortie(e, "E") && !p.rejeu) return;
    if (bloc < 0 || bloc >= e.Modele.blocs.size()) return;
    const BlocModele& b = e.Modele.blocs[bloc];
    const double ex = e.EchelleSortieX;
    const double ey = e.EchelleSortieY;
    // Margin and offset are added before scaling and rounding: margin 10, x 15 and scale 1.5 give
    // floor(37.5) = 37. Two shapes sharing a coordinate therefore share the same pixel.
    auto dx = [&](int x) { return arrondiInferieur((e.Format.MargeGaucheBlocs + x) * ex); };
    auto dy = [&](int y) { return arrondiInferieur((e.Format.MargeHautBlocs + y) * ey); };
    SurfaceBloc& s = *p.surface;
    // Beside labels already drawn on the row, only the rest of the row is filled.
    s.decoupe(QRect(QPoint(dx(colonne), dy(depart)), QPoint(dx(e.Modele.largeurBloc) - 1, dy(depart + hauteur))));
    if (estSortie(e, "E")) s.peint(QRect(QPoint(dx(colonne), dy(depart)), QPoint(dx(e.Modele.largeurBloc), dy(depart + hauteur))), 0xFFFFFF);
    for (qint32 ref : b.controles) {
        if (ref < 0 || ref >= e.Modele.controles.size()) continue;
        // Taken by value because CouleursMonochromes changes it; the model keeps its colours for
        // the other outputs.
        ControleModele c = e.Modele.controles[ref];
        // For a block at 100 with height 50, a control ending at 150 is skipped and one ending at
        // 151 is continued.
        if (c.bas <= b.haut + b.hauteur) continue; // only what runs below the block in the model
        if (e.Travail.ModeSortie == QLatin1String("T") || core::sortiesEdition().Edit05) CouleursMonochromes(c);
        const int g = dx(colonne + c.gauche);
        const int d = dx(colonne + c.droite);
        const int haut = dy(depart);
        const int bas = dy(depart + hauteur);
        if (c.type == ControleRectangle) {
            if (c.fond != -1) s.peint(QRect(QPoint(g, haut), QPoint(d, bas)), c.fond);
            const int decale = c.largeurStylo == 2 ? 1 : 0;
            // Only the left and right sides are drawn: the rectangle passes through the gap and
            // has no top or bottom edge in it.
            s.ligne(QPoint(g + decale, haut), QPoint(g + decale, bas), c.couleur, c.largeurStylo);
            s.ligne(QPoint(d - e.FacteurX, haut), QPoint(d - e.FacteurX, bas), c.couleur, c.largeurStylo);
        } else if (c.type == ControleLigne)
            s.ligne(QPoint(g, haut), QPoint(d, bas), c.couleur, c.largeurStylo);
    }
    // The surface goes on serving the blocks that follow, so the clip of this gap must not stay on
    // it.
    s.decoupe(QRect());
}

void RejoueEdition()
{
    Etat& e = etat();
    if (e.Pages) RejoueFichierPages(e.Pages->chemin());
}

// The callback receives the page index, counted from 0, while the previous page is still open; the
// SautPage that follows closes that page and opens the next. A file that cannot be opened prints
// nothing and reports nothing.
void RejoueFichierPages(const QString& chemin, const std::function<void(int)>& avantPage)
{
    Etat& e = etat();
    EtatPage& p = e.PageCourante;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return;
    p.positionY = 0;
    p.colonneX = 0;
    p.limiteBas = p.hauteurPage;
    // Drawn on a direct output, the pages know their number; a recorded output keeps the marker
    // for its own replays.
    const bool enregistree = estSortie(e, "E") || estSortie(e, "V");
    const int nombreAvant = e.NombrePages;
    // A total already set by the caller is kept; otherwise the file is counted. The former value
    // comes back at the end.
    if (!enregistree && e.NombrePages <= 0) e.NombrePages = FichierPages::comptePages(f);
    // Positions in the file count from 1. The walk ends when the next position is 0 or beyond the
    // file's size.
    qint64 position = 1;
    for (int index = 0; position > 0 && position <= f.size() && !e.InterruptionImpression; ++index) {
        if (avantPage) {
            avantPage(index);
            if (e.InterruptionImpression) break;
        }
        SautPage(true);
        qint64 suivante = 0;
        if (estSortie(e, "E") || estSortie(e, "V")) {
            // A recorded output takes the pages as they were recorded, record for record.
            QRect boite;
            QList<BlocPage> blocs;
            // A page that cannot be read ends the replay after its output page was opened; the
            // final SautPage closes it.
            if (!FichierPages::lisPage(f, position, suivante, boite, blocs)) break;
            if (e.Pages) {
                for (const BlocPage& b : blocs)
                    e.Pages->ecrit(EnregistrementBloc(b.bloc, b.y, b.style, b.fond, b.texte, b.valeurs));
            }
            // The blocks are copied without being drawn, so the box is taken from the record
            // instead of being built up again.
            p.boite = boite;
        } else if (!RejouePage(f, position, suivante)) {
            break;
        }
        position = suivante;
    }
    SautPage(false);
    e.NombrePages = nombreAvant;
}

namespace {

    // Whether the bytes hold "nbpages" in any case, before the name is looked for as a word.
    bool contientNbPages(const QByteArray& t)
    {
        static constexpr char mot[] = "nbpages";
        constexpr qsizetype n = sizeof mot - 1;
        for (qsizetype i = 0; i + n <= t.size(); ++i) {
            qsizetype j = 0;
            // Setting bit 0x20 turns an ASCII capital into its small letter ('N' 0x4E becomes 'n'
            // 0x6E), and no other byte becomes one of these letters.
            while (j < n && (t[i + j] | 0x20) == mot[j])
                ++j;
            if (j == n) return true;
        }
        return false;
    }

} // namespace

bool EditionNommeNbPages()
{
    const Etat& e = etat();
    // A script given with the job replaces the model's unless it is blank. SansScript rules out
    // both, but the controls are still searched.
    const QString& texte = e.Travail.Script.trimmed().isEmpty() ? e.Script.ScriptModele : e.Travail.Script;
    if (!e.Travail.SansScript && script::NommeNbPages(texte)) return true;
    for (const ControleModele& c : e.Modele.controles)
        for (const QByteArray* t : { &c.libelle, &c.source })
            if (contientNbPages(*t) && script::NommeNbPages(QString::fromLatin1(*t))) return true;
    return false;
}

// Returns false only when the page file cannot be created; a production that was stopped or gave
// no page still returns true. The job's own page file is set aside meanwhile and put back on
// either way out.
bool ImprimeCopieEnregistree(const std::function<void()>& produit)
{
    Etat& e = etat();
    const QString chemin = NouveauFichierTemporaire(QStringLiteral("NBP"), QStringLiteral("tmp"));
    std::unique_ptr<FichierPages> autre = std::move(e.Pages);
    if (!chemin.isEmpty()) e.Pages = std::make_unique<FichierPages>(chemin);
    if (!e.Pages || !e.Pages->ouvert()) {
        e.Pages = std::move(autre);
        if (!chemin.isEmpty()) QFile::remove(chemin);
        core::MsgBoite(QStringLiteral("!#NouvellePage : 75 (Erreur d'accès au fichier des pages)"), QStringLiteral("Erreur"));
        demandeArret();
        return false;
    }
    const int premiere = e.Page;
    // A printer chosen by the script while the copy is recorded takes the pages from there on:
    // the replay starts on the copy's first printer and changes where the script did.
    const Imprimante debut = e.Courante;
    e.ImprimantesEnregistrees.clear();
    e.EnregistrementPages = true;
    produit();
    e.EnregistrementPages = false;
    // Taken out of the shared state because the replay walks this list while it calls
    // ChangeImprimante.
    const QList<QPair<int, QString>> changements = std::exchange(e.ImprimantesEnregistrees, {});
    // FinPage counts the pages, so the production must have closed its last one: from Page 1 to
    // Page 6 makes 5 pages.
    const int nombre = e.Page - premiere;
    // The replay opens the same file by its name, so the writer lets go of it first.
    e.Pages->ferme();
    if (!e.InterruptionImpression && nombre > 0) {
        // The queues and page definitions were the production's: the recorded pages hold them.
        // Whether any block was printed is the production's answer too, which the new copy's
        // start would forget.
        const bool aucunBloc = e.Deroulement.aucunBlocImprime;
        DebutExemplaire();
        e.NombrePages = nombre;
        e.RejeuPages = true;
        if (changements.isEmpty()) {
            RejoueFichierPages(chemin);
        } else {
            ChangeImprimante(debut.Nom + QLatin1Char(',') + debut.Port, true);
            RejoueFichierPages(chemin, [&changements](int page) {
                // An entry with index 2 takes effect before the third page; several entries for
                // one page apply in the order recorded.
                for (const auto& [avant, imprimante] : changements)
                    if (avant == page) ChangeImprimante(imprimante, true);
            });
        }
        e.RejeuPages = false;
        e.NombrePages = 0;
        e.Deroulement.aucunBlocImprime = aucunBloc;
    }
    e.Pages = std::move(autre);
    QFile::remove(chemin);
    return true;
}

bool RejouePage(QIODevice& f, qint64 position, qint64& suivante)
{
    EtatPage& p = etat().PageCourante;
    QRect boite;
    QList<BlocPage> blocs;
    if (!FichierPages::lisPage(f, position, suivante, boite, blocs)) return false;
    int precedent = -1;
    for (const BlocPage& b : blocs) {
        // The space between two blocks belongs to the one above: if it ended at 300 and the next
        // starts at 420, its lines run on for 120. Before the first block there is nothing to
        // extend, and a block that starts higher gives a negative height, which draws nothing.
        if (b.y != p.positionY && precedent >= 0) {
            p.rejeu = true;
            RemplirVide(0, p.positionY, b.y - p.positionY, precedent);
            p.rejeu = false;
        }
        p.positionY = b.y;
        p.rejeu = true;
        // The style and colours come from the record and must be set before the block is drawn;
        // both flags are cleared afterwards, so that later blocks are not taken for recorded ones.
        p.styleEnregistre = true;
        p.styleApplique = b.style;
        p.couleurFondLigne = b.fond;
        p.couleurTexteLigne = b.texte;
        p.texteEnregistre = b.valeurs;
        p.lectureEnregistree = 0;
        int x = p.colonneX;
        ImprBlocDirect(b.bloc, x, p.positionY);
        // The column left by the block is kept, so that blocks side by side follow each other
        // across the row.
        p.colonneX = x;
        p.rejeu = false;
        p.styleEnregistre = false;
        precedent = b.bloc;
    }
    return true;
}

} // namespace print
