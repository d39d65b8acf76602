#pragma once
// The grid's controls on the forms run time: the line picture (and the optional header
// picture), the vertical scroll bar, the StdSais entry field laid over the cells, the resource
// picture and the host window.
//
//   grid::EcranForms ecran(*this, Picture, Saisie, &Barre);
//   m_grille.ecran(&ecran);
//   m_grille.Form(this);          // the host implements grid::EvenementsScroll
//   grid::relieControles(m_grille, ecran);   // forwards the controls' events to the grid
//
// The entry field is moved into the line picture, whose pixels its position is given in.

#include "grid/ecran.h"

#include <QImage>

namespace forms {
class Control;
class Form;
class PictureBox;
class ScrollBar;
class SSTab;
} // namespace forms
namespace qorctl {
class StdSais;
}

namespace grid {

class Scroll;

class EcranForms : public Ecran
{
public:
    EcranForms(forms::Form& form, forms::PictureBox& picture, qorctl::StdSais& saisie, forms::ScrollBar* barre = nullptr,
        forms::PictureBox* entete = nullptr, forms::PictureBox* ressources = nullptr);
    ~EcranForms() override;
    EcranForms(const EcranForms&) = delete;
    EcranForms& operator=(const EcranForms&) = delete;

    forms::Form& form() const { return m_form; }
    forms::PictureBox& picture() const { return m_picture; }
    qorctl::StdSais& saisie() const { return m_saisie; }
    forms::ScrollBar* scrollBar() const { return m_barre; }
    forms::PictureBox* pictureEntete() const { return m_entete; }
    // The host's own read-only indicator of the entry field (the grid's framed cells make the
    // field read-only without changing it).
    void indicateurLectureSeule(int v) { m_indicateur = v; }

    bool aEntete() const override { return m_entete != nullptr; }
    void preparePicture(Cible c) override;
    int largeur(Cible c) const override;
    int hauteur(Cible c) const override;
    int scaleWidth(Cible c) const override;
    int scaleHeight(Cible c) const override;
    int gauche() const override;
    int haut() const override;
    void dimensionne(Cible c, int largeur, int hauteur) override;
    long backColor(Cible c) const override;
    void backColor(Cible c, long couleur) override;
    long foreColor() const override;
    void foreColor(long couleur) override;
    Police police(Cible c) const override;

    void remplit(Cible c, const QRect& r, long couleur) override;
    void ligne(Cible c, QPoint a, QPoint b, long couleur) override;
    void texte(Cible c, const QString& t, const QRect& r, int drapeaux, long couleur, const Police& p) override;
    int largeurTexte(const QString& t, const Police& p) const override;
    void rectangleXor(const QRect& r, long fond, long bord, int styleBord) override;
    void ligneXor(Cible c, QPoint a, QPoint b, long couleur) override;
    void cadre(const QRect& r, long couleur, int style) override;
    void decale(const QRect& r, int dy) override;
    void ressource(int k, int n, QPoint p) override;
    int largeurRessources() const override;
    void copie(Cible c, const QRect& r) override;
    void fantome(Cible c, const QRect& zone, QPoint source) override;
    void restaure(Cible c, const QRect& zone) override;

    bool aBarre() const override { return m_barre != nullptr; }
    int largeurBarre() const override;
    void largeurBarre(int v) override;
    void placeBarre(int gauche, int haut, int hauteur) override;
    void barre(int min, int max, int valeur) override;
    void maxBarre(int max) override;
    void valeurBarre(int v) override;
    int valeurBarre() const override;
    void pasBarre(int petit, int grand) override;
    void barreActive(bool v) override;

    QString texteSaisie() const override;
    void texteSaisie(const QString& t) override;
    double valeurSaisie() const override;
    void valeurSaisie(double v) override;
    QString defautSaisie() const override;
    void defautSaisie(const QString& v) override;
    int typeChamp() const override;
    void typeChamp(int v) override;
    QString formatSaisie() const override;
    void formatSaisie(const QString& v) override;
    QString paramSaisie() const override;
    void paramSaisie(const QString& v) override;
    void aideSaisie(long id) override;
    int indicateurLectureSeule() const override { return m_indicateur; }
    void lectureSeule(bool v) override;
    void dateSaisie(int& jour, int& mois, int& annee) const override;
    void messageSaisie(int message) override;
    void prepareSaisie(int hauteur) override;
    int gaucheSaisie() const override;
    int hautSaisie() const override;
    void placeSaisie(int x, int y, int largeur) override;
    void parqueSaisie() override;
    bool saisieDisponible() const override;
    void focusSaisie() override;
    void rendFocusSaisie() override;

    // An unloaded window has no controls left to measure: the grid's release then stores nothing.
    bool aFenetre() const override;
    void echellePixels() override;
    int scaleWidthFenetre() const override;
    int scaleHeightFenetre() const override;
    int largeurFenetre() const override;
    int hauteurFenetre() const override;
    void tailleFenetre(int largeur, int hauteur) override;
    bool fenetreReduite() const override;
    bool fenetreActive() const override;
    Focus focus() const override;

    int pixelsEcranY(double taille) const override;
    // The tab control the picture lies on (the grid's CtlOnglet, with Onglet).
    void onglet(forms::SSTab* o) { m_onglet = o; }
    bool aOnglet() const override { return m_onglet != nullptr; }
    QRect onglet() const override;
    void dimensionneOnglet(int largeur, int hauteur) override;
    int twipsParPixelX() const override;
    int twipsParPixelY() const override;
    long couleurBoutons() const override;
    long eclaircir(long c) const override;
    long assombrir(long c) const override;
    void bip() override;
    void pointeur(int p) override;
    int pointeurEcran() const override;
    void pointeurEcran(int p) override;
    void confineSouris(Cible c, const QRect& r) override;
    void placeSouris(Cible c, QPoint p) override;

    void hautPicture(int haut) override;
    int largeurEcran() const override;
    bool fenetreAgrandie() const override;
    void centreFenetre() override;
    // The popup of the maker's common library (QorPopupMenu) at the mouse.
    QString menuContextuel(const QList<ElementMenu>& elements) override;
    // The host's complement button, which the grid enables while the complement has fields.
    void boutonComplement(forms::Control* bouton) { m_boutonComplement = bouton; }
    void activeBoutonComplement(bool actif) override;

private:
    forms::PictureBox& cible(Cible c) const;

    forms::Form& m_form;
    forms::PictureBox& m_picture;
    qorctl::StdSais& m_saisie;
    forms::ScrollBar* m_barre;
    forms::PictureBox* m_entete;
    forms::PictureBox* m_ressources;
    forms::SSTab* m_onglet = nullptr;
    forms::Control* m_boutonComplement = nullptr;
    int m_indicateur = 0;
    QImage m_sousFantome;
};

// Binds the controls' events to the grid as every host forwards them: the pictures' mouse
// events, the scroll bar's change, the entry field's focus events and move requests, and the
// window's resize through the picture's.
// Also lets the program's driver read the grid's cells through its line picture: the column
// identifiers, then each line's cells, then "curseur", the current line and column.
void relieControles(Scroll& grille, EcranForms& ecran);

} // namespace grid
