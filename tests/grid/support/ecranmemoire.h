#pragma once
// A grid's controls kept in memory: what the grid drew (the text of each cell where it stands,
// the line cursor, the frame), where the entry field stands and what it holds, the scroll bar and
// the focus. Logic tests drive a grid with it, without a display.

#include "grid/ecran.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QRect>
#include <QSet>

namespace grid {

class EcranMemoire : public Ecran
{
public:
    // The line picture's size in pixels; no header picture unless `entete` gives its height.
    explicit EcranMemoire(int largeur = 400, int hauteur = 200, bool barre = true, int entete = 0);

    // What is shown at the top-left corner of a rectangle drawn into (the cell's text area).
    QString texteA(const QRect& r) const { return m_textes.value({ r.left(), r.top() }); }
    long couleurA(const QRect& r) const { return m_couleurs.value({ r.left(), r.top() }); }
    // The tops of the rectangles where the line cursor now shows.
    QList<int> curseurs() const;
    // The rectangles of the frame drawn last, in the caret colour or erased.
    QList<QPair<QRect, long>> cadres;
    QList<int> messages;
    QStringList textesTitres; // header titles, in the order drawn
    int bips = 0;
    int decalages = 0;
    int copies = 0;
    int dessins = 0; // drawing calls (fills, lines, texts)
    struct Ligne
    {
        QPoint a, b;
        long couleur = 0;
    };
    QList<Ligne> lignes; // the lines drawn, in order
    int dernierPointeur = 0;
    int pointeurDeLEcran = 0;
    bool confine = false;

    // The entry field.
    QString texteChamp;
    double valeur = 0;
    int type = 0;
    QString format, param;
    long aide = 0;
    int indicateur = 0;
    bool lecture = false;
    int gaucheChamp = 1000000, hautChamp = 0, largeurChamp = 0, hauteurChamp = 0;
    int jour = 0, mois = 0, annee = 0;
    bool disponible = true;
    int focusDonnes = 0;

    // The scroll bar.
    bool avecBarre;
    int min = 0, max = 0, val = 0, petit = 0, grand = 0, largeurB = 17, gaucheB = 0, hautB = 0, hauteurB = 0;
    bool barreActivee = false;

    // The window.
    Focus focusActuel = Focus::Saisie;
    bool active = true;
    bool reduite = false;
    int largeurF = 6000, hauteurF = 4500, scaleWF = 392, scaleHF = 277;
    int gaucheP = 0, hautP = 0;
    int largeurP, hauteurP;
    int largeurE = 0, hauteurE = 0;
    // The tab control the picture lies on, when there is one.
    bool avecOnglet = false;
    QRect rectOnglet;
    long fond = 0xFFFFFF, fondEntete = 0xC0C0C0, encre = 0;
    Police policeP { QStringLiteral("MS Sans Serif"), 8 };

    bool aEntete() const override { return hauteurE > 0; }
    void preparePicture(Cible) override { }
    int largeur(Cible c) const override { return c == Cible::Entete ? largeurE : largeurP; }
    int hauteur(Cible c) const override { return c == Cible::Entete ? hauteurE : hauteurP; }
    int scaleWidth(Cible c) const override { return largeur(c); }
    int scaleHeight(Cible c) const override { return hauteur(c); }
    int gauche() const override { return gaucheP; }
    int haut() const override { return hautP; }
    void dimensionne(Cible c, int l, int h) override;
    long backColor(Cible c) const override { return c == Cible::Entete ? fondEntete : fond; }
    void backColor(Cible c, long v) override { (c == Cible::Entete ? fondEntete : fond) = v; }
    long foreColor() const override { return encre; }
    void foreColor(long v) override { encre = v; }
    Police police(Cible) const override { return policeP; }

    void remplit(Cible c, const QRect& r, long couleur) override;
    void ligne(Cible, QPoint a, QPoint b, long couleur) override
    {
        ++dessins;
        lignes.append({ a, b, couleur });
    }
    void texte(Cible c, const QString& t, const QRect& r, int drapeaux, long couleur, const Police& p) override;
    // Seven pixels a character.
    int largeurTexte(const QString& t, const Police&) const override { return 7 * static_cast<int>(t.size()); }
    void rectangleXor(const QRect& r, long fond, long bord, int style) override;
    void ligneXor(Cible, QPoint, QPoint, long) override { ++dessins; }
    void cadre(const QRect& r, long couleur, int) override { cadres.append({ r, couleur }); }
    void decale(const QRect& r, int dy) override;
    void ressource(int k, int n, QPoint p) override;
    int largeurRessources() const override { return 64; }
    void copie(Cible, const QRect&) override { ++copies; }
    void fantome(Cible, const QRect&, QPoint) override { }
    void restaure(Cible, const QRect&) override { }
    // The pictures drawn by cell position: "k/n".
    QMap<QPair<int, int>, QString> images;

    bool aBarre() const override { return avecBarre; }
    int largeurBarre() const override { return largeurB; }
    void largeurBarre(int v) override { largeurB = v; }
    void placeBarre(int g, int h, int ht) override { gaucheB = g, hautB = h, hauteurB = ht; }
    void barre(int mi, int ma, int v) override { min = mi, max = ma, val = v; }
    void maxBarre(int m) override { max = m; }
    void valeurBarre(int v) override { val = v; }
    int valeurBarre() const override { return val; }
    void pasBarre(int p, int g) override { petit = p, grand = g; }
    void barreActive(bool v) override { barreActivee = v; }

    QString texteSaisie() const override { return type == 1 ? QString::number(valeur) : texteChamp; }
    void texteSaisie(const QString& t) override { texteChamp = t; }
    double valeurSaisie() const override { return valeur; }
    void valeurSaisie(double v) override { valeur = v; }
    QString defautSaisie() const override { return texteChamp; }
    void defautSaisie(const QString& v) override { texteChamp = v; }
    int typeChamp() const override { return type; }
    void typeChamp(int v) override { type = v; }
    QString formatSaisie() const override { return format; }
    void formatSaisie(const QString& v) override { format = v; }
    QString paramSaisie() const override { return param; }
    void paramSaisie(const QString& v) override { param = v; }
    void aideSaisie(long id) override { aide = id; }
    int indicateurLectureSeule() const override { return indicateur; }
    void lectureSeule(bool v) override { lecture = v; }
    void dateSaisie(int& j, int& m, int& a) const override { j = jour, m = mois, a = annee; }
    void messageSaisie(int m) override { messages.append(m); }
    void prepareSaisie(int h) override { hauteurChamp = h; }
    int gaucheSaisie() const override { return gaucheChamp; }
    int hautSaisie() const override { return hautChamp; }
    void placeSaisie(int x, int y, int l) override { gaucheChamp = x, hautChamp = y, largeurChamp = l; }
    void parqueSaisie() override { gaucheChamp = 1000000; }
    bool saisieDisponible() const override { return disponible; }
    void focusSaisie() override { ++focusDonnes; }
    void rendFocusSaisie() override { ++focusDonnes; }
    bool champParque() const { return gaucheChamp == 1000000; }

    bool aFenetre() const override { return true; }
    bool aOnglet() const override { return avecOnglet; }
    QRect onglet() const override { return rectOnglet; }
    void dimensionneOnglet(int l, int h) override { rectOnglet.setSize(QSize(l, h)); }
    void echellePixels() override { }
    int scaleWidthFenetre() const override { return scaleWF; }
    int scaleHeightFenetre() const override { return scaleHF; }
    int largeurFenetre() const override { return largeurF; }
    int hauteurFenetre() const override { return hauteurF; }
    void tailleFenetre(int l, int h) override { largeurF = l, hauteurF = h; }
    bool fenetreReduite() const override { return reduite; }
    bool fenetreActive() const override { return active; }
    Focus focus() const override { return focusActuel; }

    int pixelsEcranY(double taille) const override { return static_cast<int>(taille); }
    long couleurBoutons() const override { return 0xC0C0C0; }
    long eclaircir(long c) const override { return c; }
    long assombrir(long c) const override { return c; }
    void bip() override { ++bips; }
    void pointeur(int p) override { dernierPointeur = p; }
    int pointeurEcran() const override { return pointeurDeLEcran; }
    void pointeurEcran(int p) override { pointeurDeLEcran = p; }
    void confineSouris(Cible, const QRect& r) override { confine = !r.isNull(); }
    void placeSouris(Cible, QPoint) override { }

    // Layouts and the header popup.
    int largeurEcranT = 15360;
    bool agrandie = false;
    int centrages = 0;
    bool boutonComplement = false;
    // The popups shown, and the keys to choose in them, in order ("" or none left: dismissed).
    QList<QList<ElementMenu>> menus;
    QStringList choixMenus;
    void hautPicture(int h) override { hautP = h; }
    int largeurEcran() const override { return largeurEcranT; }
    bool fenetreAgrandie() const override { return agrandie; }
    void centreFenetre() override { ++centrages; }
    void activeBoutonComplement(bool actif) override { boutonComplement = actif; }
    QString menuContextuel(const QList<ElementMenu>& elements) override
    {
        menus.append(elements);
        return choixMenus.isEmpty() ? QString() : choixMenus.takeFirst();
    }
    // The visible items of the last popup: their keys, separators as "-".
    QStringList elementsVisibles() const;

private:
    QMap<QPair<int, int>, QString> m_textes;
    QMap<QPair<int, int>, long> m_couleurs;
    QMap<int, int> m_curseurs; // top -> times drawn
};

} // namespace grid
