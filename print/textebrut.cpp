#include "print/textebrut.h"

#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/attente.h"
#include "print/etat.h"
#include "print/imprimante.h"

#include <QSize>
#include <utility>
#include <algorithm>
#include <cmath>
#include <climits>
#include <iterator>
#include <map>

namespace print {

namespace {
    // The directions a box cell joins.
    enum : int { Bas = 1, Droite = 2, Haut = 4, Gauche = 8 };

    // By mask 1 to 15: vertical, horizontal, the corners, the T-junctions and the cross.
    constexpr char16_t CadresOem[15] = { u'│', u'─', u'┌', u'│', u'│', u'└', u'├', u'─', u'┐', u'─', u'┬', u'┘',
        u'┤', u'┴', u'┼' };
    constexpr char CadresAscii[] = "|--||-|-----|--";

    // The grid may not grow beyond what a 16-bit line or column number holds, nor beyond this
    // many cells (2,000 lines of 2,000 columns), far past any page a text printer takes.
    constexpr int LimiteGrille = 32767;
    constexpr qint64 CellulesMax = 4LL * 1000 * 1000;
    // A control's coordinates in pixels: past this (some 10 metres), the model is damaged.
    constexpr qint32 PixelsMax = 1 << 20;
    // A model whose items keep pushing each other down this many times cannot be put in order.
    constexpr int DeplacementsMax = 1000000;
    // Without a printer: its pixels per line and per column.
    constexpr double PixelsLigneSansImprimante = 24;
    constexpr double PixelsColonneSansImprimante = 12;
    // Between two blocks the conversion inserts a gap of this many pixels, a separator in its middle.
    constexpr int EcartBlocs = 10;

    bool estTexte(int type) { return type > 200 && type != ControleSupprime; }
    bool estCadre(int type) { return type == ControleRectangle || type == ControleLigne; }

    // The size class of a text control: 1 small (8 points or less), 2 the printer's default, 3 large.
    int classeTaille(int points)
    {
        if (points <= 8) return 1;
        if (points >= 12) return 3;
        return 2;
    }

    int arrondi(double x) { return static_cast<int>(core::Arrondi(x, 0)); }

    // The height of the letter "A" in the control's font on the screen.
    int hauteurLettre(ModeTexte& t, const ControleModele& c)
    {
        if (t.mesure) {
            SelectionneFonte(*t.mesure, c, PointsParPouceEcran, false, false);
            return t.mesure->mesure(QStringLiteral("A")).height();
        }
        // A font's line is about 1.15 times its size.
        return arrondi(c.taille * PointsParPouceEcran / 72.0 * 1.15);
    }

    // The grid being built: one mask and one owner per cell.
    struct Grille
    {
        int largeur = 0, hauteur = 0;
        QList<int> masques, proprietaires;
        int& masque(int x, int y) { return masques[y * largeur + x]; }
        int& proprietaire(int x, int y) { return proprietaires[y * largeur + x]; }
        bool dedans(int x, int y) const { return x >= 0 && y >= 0 && x < largeur && y < hauteur; }
    };

    int direction(int x0, int y0, int x1, int y1)
    {
        if (x1 > x0) return Droite;
        if (x1 < x0) return Gauche;
        if (y1 > y0) return Bas;
        if (y1 < y0) return Haut;
        return 0;
    }

    // The cells a line or a frame goes through, in order.
    QList<QPoint> cellules(const CadreTexte& c, bool rectangle)
    {
        QList<QPoint> l;
        if (!rectangle) {
            if (c.gauche != c.droite) {
                for (int x = c.gauche; x <= c.droite; ++x) l << QPoint(x, c.haut);
            } else {
                for (int y = c.haut; y <= c.bas; ++y) l << QPoint(c.gauche, y);
            }
            return l;
        }
        for (int x = c.gauche; x < c.droite; ++x) l << QPoint(x, c.haut);
        for (int y = c.haut; y < c.bas; ++y) l << QPoint(c.droite, y);
        for (int x = c.droite; x > c.gauche; --x) l << QPoint(x, c.bas);
        for (int y = c.bas; y > c.haut; --y) l << QPoint(c.gauche, y);
        return l;
    }

    void traceCadre(Grille& g, const CadreTexte& c, bool rectangle, int item)
    {
        const QList<QPoint> l = cellules(c, rectangle);
        const qsizetype n = l.size();
        for (qsizetype k = 0; k < n; ++k) {
            const QPoint p = l[k];
            int m = 0;
            if (rectangle) {
                const QPoint suivant = l[(k + 1) % n];
                const QPoint precedent = l[(k + n - 1) % n];
                m = direction(p.x(), p.y(), suivant.x(), suivant.y()) | direction(p.x(), p.y(), precedent.x(), precedent.y());
                if (k == 0) m |= Bas;
            } else {
                if (k + 1 < n) m |= direction(p.x(), p.y(), l[k + 1].x(), l[k + 1].y());
                if (k > 0) m |= direction(p.x(), p.y(), l[k - 1].x(), l[k - 1].y());
            }
            if (!g.dedans(p.x(), p.y())) continue;
            g.masque(p.x(), p.y()) |= m;
            g.proprietaire(p.x(), p.y()) = item;
        }
    }

    // The cells of each line not yet reached, from a column on: each line's cells reached are
    // skipped in one step, so that covering many overlapping controls costs their cells once.
    class CellulesRestantes
    {
    public:
        CellulesRestantes(int largeur, int hauteur)
            : m_largeur(largeur)
            , m_suivante(qsizetype(largeur + 1) * hauteur)
        {
            for (qsizetype i = 0; i < m_suivante.size(); ++i) m_suivante[i] = int(i % (largeur + 1));
        }
        // The first cell of line y at or after column x not yet reached (the width when none).
        int premiere(int y, int x)
        {
            int* l = m_suivante.data() + qsizetype(y) * (m_largeur + 1);
            int r = x;
            while (l[r] != r) r = l[r];
            while (l[x] != r) x = std::exchange(l[x], r);
            return r;
        }
        void atteint(int y, int x) { m_suivante[qsizetype(y) * (m_largeur + 1) + x] = x + 1; }

    private:
        int m_largeur;
        QList<int> m_suivante;
    };

    // Step 7: each data control narrowed to the free cells around its middle on every line it
    // covers, then owning its cells, the later control's cells over the earlier's. Which cells
    // are free is kept apart from who owns them: the owners are given once at the end, from the
    // last control back, so that each cell is written once whatever the controls overlap.
    class Resserrement
    {
    public:
        explicit Resserrement(Grille& g)
            : m_g(g)
            , m_libres(g.largeur, g.hauteur)
            , m_proprietaires(g.largeur, g.hauteur)
        {
            for (int y = 0; y < g.hauteur; ++y)
                for (int x = 0; x < g.largeur; ++x)
                    if (g.proprietaire(x, y) >= 0) m_libres.atteint(y, x);
        }

        void resserre(CadreTexte& c, int item)
        {
            const int milieu = (c.gauche + c.droite) / 2;
            int debut = c.gauche, fin = c.droite;
            for (int y = std::max(c.haut, 0); y <= c.bas && y < m_g.hauteur; ++y) {
                int a = milieu;
                while (a >= c.gauche && a >= 0 && a < m_g.largeur && libre(a, y)) --a;
                int b = milieu;
                while (b <= c.droite && b >= 0 && b < m_g.largeur && libre(b, y)) ++b;
                debut = std::max(debut, a + 1);
                fin = std::min(fin, b - 1);
            }
            if (fin > debut) {
                c.gauche = debut;
                c.droite = fin;
            }
            parcourt(m_libres, c, [this](int x, int y) { m_libres.atteint(y, x); });
            m_couverts.append({ item, &c });
        }

        void attribue()
        {
            for (auto it = m_couverts.crbegin(); it != m_couverts.crend(); ++it) {
                const int item = it->first;
                parcourt(m_proprietaires, *it->second, [this, item](int x, int y) {
                    m_g.proprietaire(x, y) = item;
                    m_proprietaires.atteint(y, x);
                });
            }
        }

    private:
        bool libre(int x, int y) { return m_libres.premiere(y, x) == x; }

        // The cells of c within the grid not yet reached in `cellules`.
        template <typename F>
        void parcourt(CellulesRestantes& cellules, const CadreTexte& c, F f)
        {
            const int gauche = std::max(c.gauche, 0), droite = std::min(c.droite, m_g.largeur - 1);
            if (gauche > droite) return;
            for (int y = std::max(c.haut, 0); y <= c.bas && y < m_g.hauteur; ++y)
                for (int x = cellules.premiere(y, gauche); x <= droite; x = cellules.premiere(y, x + 1))
                    f(x, y);
        }

        Grille& m_g;
        CellulesRestantes m_libres, m_proprietaires;
        QList<std::pair<int, const CadreTexte*>> m_couverts;
    };

    // The edges of the items already put in order: each pixel value with the least and greatest
    // line of the edges there, tops apart from the bottoms of items with a height (those that
    // AligneCadres compares). While lines rise with pixels across all of them, an item whose edge
    // lies between its neighbours' in lines, and not 1 pixel from another edge, is in order against
    // every one of them, and AligneCadres would leave it as it is: it is not called, and a model
    // of many controls is not compared pair by pair.
    class BordsEnOrdre
    {
    public:
        bool enOrdre(const CadreTexte& c) const
        {
            return m_croissants && entreVoisins(m_hauts, c.hautP, c.haut) && entreVoisins(m_bas, c.basP, c.bas);
        }
        void ajoute(const CadreTexte& c)
        {
            ajoute(m_hauts, c.hautP, c.haut);
            if (c.hauteur > 0) ajoute(m_bas, c.basP, c.bas);
        }
        // After AligneCadres moved items: the edges of the first n again.
        void recompte(const QList<CadreTexte>& cadres, qsizetype n)
        {
            if (!m_croissants) return;
            m_hauts.clear();
            m_bas.clear();
            for (qsizetype i = 0; i < n; ++i) ajoute(cadres[i]);
            m_croissants = croissants(m_hauts) && croissants(m_bas);
        }

    private:
        using Bords = std::map<int, std::pair<int, int>>;

        static void ajoute(Bords& b, int pixel, int ligne)
        {
            const auto [it, neuf] = b.try_emplace(pixel, ligne, ligne);
            if (neuf) return;
            it->second.first = std::min(it->second.first, ligne);
            it->second.second = std::max(it->second.second, ligne);
        }
        static bool entreVoisins(const Bords& b, int pixel, int ligne)
        {
            // Within 2 pixels an edge takes the other's value: the slow way decides.
            if (b.contains(pixel - 1) || b.contains(pixel + 1)) return false;
            const auto suivant = b.upper_bound(pixel);
            if (suivant != b.end() && suivant->second.first <= ligne) return false;
            const auto egal = b.lower_bound(pixel);
            return egal == b.begin() || std::prev(egal)->second.second < ligne;
        }
        static bool croissants(const Bords& b)
        {
            int precedente = INT_MIN;
            for (const auto& [pixel, lignes] : b) {
                if (lignes.first <= precedente) return false;
                precedente = lignes.second;
            }
            return true;
        }

        Bords m_hauts, m_bas;
        bool m_croissants = true;
    };

    QString sequenceTaille(const SequencesTexte& s, int classe)
    {
        return classe == 1 ? s.Font1 : classe == 3 ? s.Font3 : QString();
    }

    double cpi(const SequencesTexte& s, int classe)
    {
        return classe == 1 ? s.Cpi1 : classe == 3 ? s.Cpi3 : s.Cpi2;
    }
} // namespace

QChar CaractereCadre(int masque, bool semiGraphique)
{
    if (masque < 1 || masque > 15) return QLatin1Char(' ');
    return semiGraphique ? QChar(CadresOem[masque - 1]) : QLatin1Char(CadresAscii[masque - 1]);
}

namespace {
    // Appends the raw printer's bytes of `texte` to `octets`: one byte a character, written in
    // place, but for the box-drawing characters, given by the OEM page.
    void ajouteOctetsTexteBrut(QByteArray& octets, QStringView texte)
    {
        const auto cadre = [](char16_t u) { return u >= 0x2500 && u <= 0x257F; };
        const qsizetype taille = texte.size();
        if (taille == 0) return;
        const char16_t* source = texte.utf16();
        qsizetype place = octets.size();
        octets.resize(place + taille);
        char* o = octets.data() + place;
        qsizetype i = 0;
        // Most of a line is plain characters, taken a run of 16 at a time when none is above 0x9F.
        constexpr qsizetype Pas = 16;
        for (; i + Pas <= taille; i += Pas) {
            char16_t plusGrand = 0;
            for (qsizetype k = 0; k < Pas; ++k)
                plusGrand = std::max(plusGrand, source[i + k]);
            if (plusGrand > 0x9F) break;
            for (qsizetype k = 0; k < Pas; ++k)
                o[k] = static_cast<char>(source[i + k]);
            o += Pas;
        }
        for (; i < taille; ++i) {
            const char16_t u = source[i];
            if (u <= 0x9F) {
                *o++ = static_cast<char>(u);
            } else if (!cadre(u)) {
                const int code = codepage::cp1252Code(QChar(u));
                *o++ = code < 0 ? '?' : static_cast<char>(code);
            } else {
                const QByteArray boite = codepage::encode(QString(QChar(u)), codepage::Page::Oem437);
                octets.resize(o - octets.constData());
                octets += boite;
                place = octets.size();
                octets.resize(place + taille - i - 1);
                o = octets.data() + place;
            }
        }
    }
} // namespace

QByteArray OctetsTexteBrut(const QString& texte)
{
    QByteArray octets;
    ajouteOctetsTexteBrut(octets, texte);
    return octets;
}

bool AligneCadres(QList<CadreTexte>& cadres, int p, int dernier)
{
    // Items to align, the first p; an item that moves is aligned in turn.
    QList<int> aAligner { p };
    int deplacements = 0;
    while (!aAligner.isEmpty()) {
        const int q = aAligner.takeLast();
        bool bouge = true;
        while (bouge) {
            bouge = false;
            for (int i = 0; i <= dernier && i < cadres.size(); ++i) {
                if (i == q) continue;
                CadreTexte& a = cadres[q];
                CadreTexte& b = cadres[i];
                if (b.gaucheP > a.droiteP || b.droiteP < a.gaucheP) continue;
                for (const bool parLeHaut : { true, false }) {
                    if (!parLeHaut && b.hauteur <= 0) continue;
                    int& pa = parLeHaut ? a.hautP : a.basP;
                    const int pb = parLeHaut ? b.hautP : b.basP;
                    if (std::abs(pa - pb) < 2) pa = pb;
                    const int la = parLeHaut ? a.haut : a.bas;
                    const int lb = parLeHaut ? b.haut : b.bas;
                    if (pa == pb) continue;
                    const bool memeOrdre = (pa < pb && la < lb) || (pa > pb && la > lb);
                    if (memeOrdre) continue;
                    // The lower one in pixels goes down below the other in lines.
                    const int bas = pa > pb ? q : i;
                    const int ecart = std::max(1, std::abs(la - lb));
                    CadreTexte& m = cadres[bas];
                    if (parLeHaut) {
                        m.haut += ecart;
                        if (m.solidaire) m.bas += ecart;
                    } else {
                        m.bas += ecart;
                    }
                    if (m.haut > LimiteGrille || m.bas > LimiteGrille || ++deplacements > DeplacementsMax) return false;
                    bouge = true;
                    if (bas != q && !aAligner.contains(bas)) aAligner << bas;
                }
            }
        }
    }
    return true;
}

bool PrepareModeTexte()
{
    Etat& e = etat();
    ModeTexte& t = e.Texte;
    const SequencesTexte& s = e.Sequences;
    ModeleCharge& modele = e.Modele;
    t.vide();
    if (s.Lpi <= 0 || s.Cpi2 <= 0) return false;

    // 1. The screen's pitch of lines and columns.
    const double pixelsLigne = static_cast<double>(PointsParPouceEcran) / s.Lpi;
    const double pixelsColonne = PointsParPouceEcran / s.Cpi2;
    const int pasLigne = arrondi(pixelsLigne);
    if (pasLigne <= 0 || pixelsColonne <= 0) return false;

    // 2. One item per control, in lines and pixels.
    const qsizetype nControles = modele.controles.size();
    QList<CadreTexte> cadres(nControles);
    for (qsizetype i = 0; i < nControles; ++i) {
        const ControleModele& c = modele.controles[i];
        for (const qint32 v : { c.gauche, c.haut, c.droite, c.bas })
            if (v < -PixelsMax || v > PixelsMax) return false;
        CadreTexte& r = cadres[i];
        int haut = c.haut;
        if (estCadre(c.type)) {
            r.hauteur = (c.bas - c.haut) / pasLigne;
            if (c.type == ControleRectangle) r.hauteur = std::max(r.hauteur, 2);
            r.solidaire = c.type == ControleLigne && c.haut == c.bas;
        } else if (estTexte(c.type)) {
            const int b = hauteurLettre(t, c);
            const int hauteur = c.bas - c.haut;
            r.hauteur = (b == 0 || b * 1.5 > hauteur) ? 0 : arrondi(static_cast<double>(hauteur) / b) - 1;
            if (haut + b / 2 < c.bas) haut += b / 2;
            r.solidaire = true;
        }
        const int retrait = c.type == ControleLigne ? 0 : 1;
        r.gaucheP = c.gauche;
        r.hautP = haut;
        r.droiteP = c.droite - retrait;
        r.basP = c.bas - retrait;
    }

    // 3. A gap between the blocks, a separator line in its middle.
    int total = 0;
    for (const BlocModele& bloc : modele.blocs) {
        total += bloc.hauteur;
        for (CadreTexte& r : cadres) {
            if (r.hautP >= total) r.hautP += EcartBlocs;
            if (r.basP >= total) r.basP += EcartBlocs;
        }
        CadreTexte separateur;
        separateur.gaucheP = 0;
        separateur.droiteP = modele.largeurBloc;
        separateur.hautP = separateur.basP = total + EcartBlocs / 2;
        separateur.solidaire = true;
        cadres << separateur;
        total += EcartBlocs;
    }

    // 4. Pixels to columns and lines, each item put in order against those before it.
    BordsEnOrdre bords;
    for (qsizetype i = 0; i < cadres.size(); ++i) {
        CadreTexte& r = cadres[i];
        r.gauche = arrondi(r.gaucheP / pixelsColonne);
        r.haut = arrondi(r.hautP / pixelsLigne);
        r.droite = arrondi(r.droiteP / pixelsColonne);
        r.bas = r.haut + r.hauteur;
        if (bords.enOrdre(r)) {
            bords.ajoute(r);
            continue;
        }
        if (!AligneCadres(cadres, static_cast<int>(i), static_cast<int>(i))) return false;
        bords.recompte(cadres, i + 1);
    }

    // 5. The grid.
    Grille g;
    for (qsizetype i = 0; i < nControles; ++i) g.largeur = std::max(g.largeur, cadres[i].droite + 1);
    for (const CadreTexte& r : cadres) g.hauteur = std::max(g.hauteur, r.bas + 1);
    if (g.largeur > LimiteGrille || g.hauteur > LimiteGrille
        || static_cast<qint64>(g.largeur) * g.hauteur > CellulesMax)
        return false;
    g.masques.fill(0, qsizetype(g.largeur) * g.hauteur);
    g.proprietaires.fill(-1, qsizetype(g.largeur) * g.hauteur);

    // 6. Frames and lines.
    for (qsizetype i = 0; i < cadres.size(); ++i) {
        const bool separateur = i >= nControles;
        const int type = separateur ? int(ControleLigne) : modele.controles[i].type;
        if (estCadre(type)) traceCadre(g, cadres[i], type == ControleRectangle, static_cast<int>(i));
    }

    // 7. The data controls narrowed to the free cells, by kind.
    Resserrement resserrement(g);
    for (const int type : { ControleRubrique, ControleChamp, ControleFormule, ControleLibelle })
        for (qsizetype i = 0; i < nControles; ++i)
            if (modele.controles[i].type == type) resserrement.resserre(cadres[i], static_cast<int>(i));
    resserrement.attribue();

    // 8. The line templates.
    t.controles.resize(nControles);
    for (qsizetype i = 0; i < nControles; ++i) {
        t.controles[i].haut = cadres[i].haut;
        t.controles[i].bas = cadres[i].bas;
        if (estCadre(modele.controles[i].type)) {
            t.controles[i].colonnes = EncodeReference(cadres[i].gauche + 1);
            t.controles[i].largeur = cadres[i].droite - cadres[i].gauche + 1;
        } else if (estTexte(modele.controles[i].type)) {
            // Looked up once for the job, not for each block printed.
            DescriptionFonte fonte;
            const int indice = ChercheFontePolice(modele.controles[i].police);
            t.controles[i].symbole = indice >= 0 && ChercheFonte(indice, fonte) && fonte.jeuCaracteres == 2;
        }
    }
    for (int y = 0; y < g.hauteur; ++y) {
        QString ligne;
        for (int x = 0; x < g.largeur; ++x) {
            const int item = g.proprietaire(x, y);
            const bool texte = item >= 0 && item < nControles && estTexte(modele.controles[item].type);
            if (!texte) {
                ligne += CaractereCadre(g.masque(x, y), s.SemiGr);
                continue;
            }
            if (x != cadres[item].gauche && x != 0) { // a cell another text took over
                ligne += QLatin1Char(' ');
                continue;
            }
            const ControleModele& c = modele.controles[item];
            const int classe = classeTaille(c.taille);
            QString debut = sequenceTaille(s, classe);
            if (c.gras) debut += s.DGras;
            if (c.italique) debut += s.DItal;
            const int colonnes = cadres[item].droite - std::max(cadres[item].gauche, 0) + 1;
            const int largeur = classe == 2 ? colonnes : arrondi(colonnes * cpi(s, classe) / s.Cpi2);
            QString fin;
            if (classe != 2) fin += s.Font2;
            if (c.gras) fin += s.FGras;
            if (c.italique) fin += s.FItal;
            t.controles[item].colonnes += EncodeReference(static_cast<quint32>(ligne.size() + debut.size() + 1));
            t.controles[item].largeur = largeur;
            ligne += debut + QString(std::max(largeur, 0), QLatin1Char(' ')) + fin;
            x = std::max(cadres[item].droite, x); // the control's other cells
        }
        t.lignes << ligne;
    }

    // 9. The blocks in lines: each ends above its separator.
    int debutBloc = 0;
    for (qsizetype b = 0; b < modele.blocs.size(); ++b) {
        const int separateur = cadres[nControles + b].haut;
        modele.blocs[b].haut = debutBloc;
        modele.blocs[b].hauteur = separateur - debutBloc;
        debutBloc = separateur + 1;
    }

    // 10. The page in characters.
    double ligneImprimante = PixelsLigneSansImprimante;
    double colonneImprimante = PixelsColonneSansImprimante;
    if (e.DCImpression) {
        const MesuresPeripherique m = e.DCImpression->mesures();
        ligneImprimante = static_cast<double>(m.pointsParPouceY) / s.Lpi;
        colonneImprimante = m.pointsParPouceX / s.Cpi2;
    }
    const qint32 largeurEcran = e.Format.LargeurEcran;
    MesurePage();
    FormatPage& f = e.Format;
    t.largeurPage = static_cast<int>(largeurEcran / pixelsColonne);
    t.hauteurPage = static_cast<int>(f.HauteurImprimable * f.RapportY / pixelsLigne);
    if (s.LPage >= 1 && s.LPage <= t.hauteurPage) t.hauteurPage = s.LPage;
    const auto travers = [&](qint32& v) { v = static_cast<qint32>(v / colonneImprimante); };
    const auto bas = [&](qint32& v) { v = static_cast<qint32>(v / ligneImprimante); };
    travers(f.LargeurPhysique);
    travers(f.LargeurImprimable);
    travers(f.DecalageGauche);
    travers(f.BordDroit);
    travers(f.MargeGauchePage);
    travers(f.MargeDroitePage);
    f.LargeurEcran = t.largeurPage;
    bas(f.HauteurPhysique);
    bas(f.HauteurImprimable);
    bas(f.DecalageHaut);
    bas(f.BordBas);
    bas(f.MargeHautPage);
    bas(f.MargeBasPage);
    f.MargeGaucheBlocs = f.MargeGauchePage;
    f.MargeHautBlocs = f.MargeHautPage;
    modele.largeurBloc = static_cast<int>(modele.largeurBloc / pixelsColonne);
    modele.ecartHorizontal = static_cast<int>(modele.ecartHorizontal / pixelsColonne);
    modele.ecartVertical = static_cast<int>(modele.ecartVertical / pixelsLigne);
    e.PageCourante.largeurPage = t.largeurPage;
    e.PageCourante.hauteurPage = t.hauteurPage;
    // Each copy's pages take the output's size: in characters and lines from now on.
    e.LargeurSortie = t.largeurPage;
    e.HauteurSortie = t.hauteurPage;
    return true;
}

bool PrepareSortieTexte()
{
    if (etat().Travail.ModeSortie != QLatin1String("R")) return true;
    if (PrepareModeTexte()) return true;
    core::MsgBoite(QStringLiteral("!#L'édition ne peut être convertie pour l'imprimante en mode texte :@vérifiez ses "
                                  "séquences (\"Lpi\" et \"Cpi2\") ou imprimez-la en mode graphique."),
        QStringLiteral("Impression"));
    return false;
}

int DebutDocumentTexte(const QString& nomDocument)
{
    Etat& e = etat();
    ModeTexte& t = e.Texte;
    t.sortie = spouleur::OuvreImprimanteBrute(e.Courante.Port);
    if (!t.sortie) t.sortie = spouleur::OuvreImprimanteBrute(e.Courante.Nom);
    if (!t.sortie) return 0;
    if (!t.sortie->debutDocument(nomDocument)) {
        t.sortie.reset();
        return -1;
    }
    t.compteurLignes = 0;
    EcritImprimante(e.Sequences.DEdit, false);
    EcritImprimante(e.Sequences.Font2, false);
    return 1;
}

bool FinDocumentTexte(bool abandonne)
{
    ModeTexte& t = etat().Texte;
    if (!t.sortie) return false;
    bool ok = false;
    if (abandonne) {
        t.sortie->abandonne();
    } else {
        EcritImprimante(etat().Sequences.FEdit, false);
        ok = t.sortie->finDocument();
    }
    t.sortie.reset();
    return ok;
}

namespace {
    // The line `marge` then `texte` written to the raw printer, with the line's end when asked.
    int ecritLigne(QStringView marge, QStringView texte, bool finLigne)
    {
        Etat& e = etat();
        ModeTexte& t = e.Texte;
        // The line's end: the page's eject at its last line.
        QStringView fin;
        if (finLigne) {
            ++t.compteurLignes;
            if (e.Sequences.LPage > 0 && t.compteurLignes >= e.Sequences.LPage) {
                fin = e.Sequences.Eject;
                t.compteurLignes = 0;
            } else {
                fin = u"\r\n";
            }
        }
        if (e.Sequences.Tempo > 0) {
            vb::HorlogeAttente& horloge = vb::HorlogeAttente::courante();
            const double fin = horloge.secondes() + e.Sequences.Tempo;
            while (horloge.secondes() < fin) {
                core::ecran().DoEvents();
                if (e.InterruptionImpression) return 0;
                horloge.pause(10);
            }
        }
        if (!t.sortie) return 0;
        // Each character gives its bytes alone: the margin, the text and its end one after the other.
        QByteArray& octets = t.octets;
        octets.resize(0); // its room kept
        ajouteOctetsTexteBrut(octets, marge);
        ajouteOctetsTexteBrut(octets, texte);
        ajouteOctetsTexteBrut(octets, fin);
        if (octets.isEmpty()) return 1;
        return t.sortie->ecrit(octets) == octets.size()
            ? static_cast<int>(marge.size() + texte.size() + fin.size())
            : 0;
    }

    // The piece written over its column of `w` characters from `debut` by its alignment (0 left,
    // 1 centred, 2 right; a left label ending with a colon keeps it in the last column), the line
    // lengthened when it is shorter.
    void placeDansColonne(
        QString& l, qsizetype debut, QStringView piece, qsizetype w, int alignement, bool deuxPoints)
    {
        if (w <= 0) return;
        if (l.size() < debut + w) l.resize(debut + w);
        QChar* o = l.data() + debut;
        QChar* const finColonne = o + w;
        const auto copie = [&o](QStringView t) {
            std::copy(t.begin(), t.end(), o);
            o += t.size();
        };
        switch (alignement) {
        case 0:
            if (deuxPoints) {
                copie(piece.left(piece.size() - 1).left(w - 1));
                std::fill(o, finColonne - 1, QChar(u' '));
                *(finColonne - 1) = u':';
                return;
            }
            copie(piece.left(w));
            break;
        case 2:
            std::fill(o, o + std::max<qsizetype>(0, w - piece.size()), QChar(u' '));
            o += std::max<qsizetype>(0, w - piece.size());
            copie(piece.right(std::min(w, piece.size())));
            break;
        default: {
            const qsizetype avant = std::max<qsizetype>(0, (w - piece.size()) / 2);
            std::fill(o, o + avant, QChar(u' '));
            o += avant;
            copie(piece.left(w - avant));
            break;
        }
        }
        std::fill(o, finColonne, QChar(u' '));
    }
} // namespace

int EcritImprimante(const QString& texte, bool finLigne)
{
    return ecritLigne(QStringView(), texte, finLigne);
}

void PlaceValeurTexte(QStringList& lignes, int haut, const ControleModele& c, const ControleTexte& positions,
    QString valeur)
{
    const Etat& e = etat();
    const auto finDeLigne = [](QChar ch) { return ch == u'\n' || ch == u'\r'; };
    if (std::any_of(valeur.cbegin(), valeur.cend(), finDeLigne)) valeur.removeIf(finDeLigne);
    // The markers begin with a character no plain value begins with: most values are told by it.
    const auto commencePar = [&valeur](const QString& marqueur) {
        return !marqueur.isEmpty() && !valeur.isEmpty() && valeur.front() == marqueur.front()
            && valeur.startsWith(marqueur);
    };
    const QStringList& marqueurs = e.Marqueurs;
    if (!marqueurs.isEmpty() && commencePar(marqueurs.front()))
        valeur = valeur.mid(marqueurs.front().size() + 1);
    for (int m = 1; m < marqueurs.size(); ++m)
        if (commencePar(marqueurs[m])) valeur = valeur.mid(marqueurs[m].size());
    const int w = std::max(positions.largeur, 0);
    const bool coupe = (c.cadrage & CadrageCoupureMots) != 0;
    const int nombre = static_cast<int>(positions.colonnes.size() / 4);
    // Without the word break the whole value goes on the first line placed, nothing on the others.
    QStringView reste = valeur;
    QString coupee;
    for (int i = 0; i < nombre; ++i) {
        const int ligne = positions.haut + i - haut;
        if (ligne < 0 || ligne >= lignes.size()) continue;
        if (coupe) coupee = CoupeTexte(valeur, QSize(w, 1), nullptr);
        const QStringView piece = coupe ? QStringView(coupee) : reste;
        const bool deuxPoints = c.type == ControleLibelle && piece.endsWith(u':');
        const int debut = static_cast<int>(DecodeReference(QByteArray::fromRawData(
                              positions.colonnes.constData() + std::min<qsizetype>(4 * i, positions.colonnes.size()),
                              std::clamp<qsizetype>(positions.colonnes.size() - 4 * i, 0, 4))))
            - 1;
        QString& l = lignes[ligne];
        if (debut < 0) continue;
        if (l.size() < debut) l += QString(debut - l.size(), u' ');
        if ((c.cadrage & 3) != 3) {
            // The piece in its column of w characters: cut, or filled with blanks by its alignment.
            placeDansColonne(l, debut, piece, w, c.cadrage & 3, deuxPoints);
        } else {
            l.replace(debut, std::min<qsizetype>(piece.size(), w), piece.data(), piece.size());
        }
        if (!coupe) reste = QStringView();
    }
}

void AjouteLignesTexte(const QStringList& lignes)
{
    QStringList& tampon = etat().Texte.tampon;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        if (i < tampon.size())
            tampon[i] += lignes[i];
        else
            tampon << lignes[i];
    }
    while (tampon.size() > lignes.size()) tampon.removeLast();
}

void AjouteLignesTexte(QStringList&& lignes)
{
    QStringList& tampon = etat().Texte.tampon;
    if (tampon.isEmpty())
        tampon = std::move(lignes);
    else
        AjouteLignesTexte(std::as_const(lignes));
}

void VideLignesTexte()
{
    Etat& e = etat();
    const QString marge(std::max(0, static_cast<int>(e.Format.MargeGauchePage)), u' ');
    const QStringList lignes = std::exchange(e.Texte.tampon, {});
    for (const QString& l : lignes) {
        ecritLigne(marge, l, true);
        if (e.InterruptionImpression) break;
    }
}

void RemplirVideTexte(int bloc, int hauteur)
{
    Etat& e = etat();
    const ModeleCharge& m = e.Modele;
    if (hauteur <= 0 || bloc < 0 || bloc >= m.blocs.size()) return;
    const BlocModele& b = m.blocs[bloc];
    const QChar barre = e.Sequences.SemiGr ? CaractereCadre(5, true) : QChar(u'|');
    QString ligne;
    const auto place = [&ligne, barre](int colonne) {
        if (colonne < 0) return;
        if (ligne.size() <= colonne) ligne += QString(colonne + 1 - ligne.size(), u' ');
        ligne[colonne] = barre;
    };
    for (qint32 ref : b.controles) {
        if (ref < 0 || ref >= m.controles.size() || ref >= e.Texte.controles.size()) continue;
        const ControleModele& c = m.controles[ref];
        const ControleTexte& t = e.Texte.controles[ref];
        if (t.bas <= b.haut + b.hauteur) continue; // only what runs below the block
        const int gauche = static_cast<int>(DecodeReference(t.colonnes)) - 1;
        if (c.type == ControleLigne) {
            place(gauche);
        } else if (c.type == ControleRectangle) {
            place(gauche);
            place(gauche + t.largeur - 1);
        }
    }
    VideLignesTexte();
    for (int n = 0; n < hauteur && !e.InterruptionImpression; ++n) EcritImprimante(QString(std::max(0, static_cast<int>(e.Format.MargeGauchePage)), u' ') + ligne, true);
}

} // namespace print
