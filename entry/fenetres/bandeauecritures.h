#pragma once
// The band of vouchers of the entry window on its picture box PictureEnt: each row drawn over the
// grid's columns with a title row, the band's keys and mouse, opening the current row (reserved
// against the other workstations), the totals panels, and the layout of the band, the header
// fields and the grid. What the band shows and how it moves is entry::Bandeau.

#include "entry/bandeau.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QString>
#include <memory>

namespace grid {
class EcranForms;
}

namespace entry {

class frmEcri;

class BandeauEcritures : public AffichageBandeau
{
public:
    explicit BandeauEcritures(frmEcri& f);
    ~BandeauEcritures() override;

    Bandeau& bandeau() { return m_bandeau; }
    // A new journal or month: the band laid out, set on the window's journal and period, emptied
    // and moved to its end.
    void Reinitialise();
    // DisposeBandeau: the band, the header fields and the grid laid out; -1: the band is not
    // shown again afterwards.
    void DisposeBandeau(int argument = 0);
    // Opens the current row (Enter, double click) when the open request is set.
    void OuvreRangee();
    // The voucher of the window's header reserved and its lines loaded, the grid on `numero`.
    bool ChargePiece(long numero);
    // The totals panels and the caption; `bascule`: the next kind of totals.
    void AfficheTotaux(bool bascule, bool depuisBande);
    // After a voucher was left.
    void ApresSortie(int mode, const EntetePiece& piece, bool supprimee);
    // The sets closed (the window unloads).
    void Ferme();
    // The top of row p, in pixels.
    int HautLigne(int p) const;
    // The band's row and title height taken from its font ("A" + 3, even), the grid's title as
    // high; whether it changed.
    bool MesurePolice();
    // A band row's height, in pixels.
    int hauteurLigne() const;
    // The arrow held down (entry::fleche), -1 none.
    int flecheTenue() const { return m_flecheTenue; }
    QChar genreTotaux() const { return m_genreTotaux; }

    // What the rows show, as the driver reads a grid: the shown columns' identifiers, then the
    // texts of each row that is not blank.
    QList<QStringList> Textes() const;

    void DessineLigneBandeau(int rangee) override;
    void MontreBandeau() override;
    void FocusGrille() override;

private:
    bool actif() const;
    ContexteTexteBandeau contexteTexte() const;
    void gotFocus();
    void lostFocus();
    void keyDown(int& touche, int shift);
    void mouseDown(int bouton, int shift, double x, double y);
    void mouseMove(int bouton, int shift, double x, double y);
    void mouseUp(int bouton, int shift, double x, double y);
    void click();
    void deplace(int code);
    void dessineTitre();
    void dessineCurseur();
    void dessineMarqueurs(const QString& lettres, const QRect& cellule, bool surlignee);
    int hauteurTitre() const;
    int largeur() const;
    // The width of a row: the band's inner width less the arrow panel's.
    int largeurRangees() const;
    int largeurFleches() const;
    // Pixels into the band's own scale (its children's positions).
    double dansBande(int pixels) const;
    // The arrows: a press moves the band and, for the row and page arrows, arms the repetition
    // that the timer carries on until the release.
    void flecheEnfoncee(int index, int bouton);
    void flecheRelachee(int index);
    void repeteFleche();
    double enPixels(double v) const;
    double depuisPixels(double v) const;
    double souris(double v) const;

    frmEcri& m_f;
    Bandeau m_bandeau;
    bool m_focus = false;
    bool m_enTitre = false;
    int m_flecheTenue = -1;
    // From the band's font; 0 until measured: the grid's heights.
    int m_hauteurLigne = 0;
    // The band as a grid's screen, for the markers drawn as the grid draws them.
    std::unique_ptr<grid::EcranForms> m_ecranMarqueurs;
    QChar m_genreTotaux = totaux::Journal;
};

} // namespace entry
