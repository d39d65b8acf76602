#pragma once
// The frame of the wizards with a column of steps ("Assistant de clôture mensuelle", "Assistant de
// clôture annuelle", "Déclaration de TVA"): the window, the title band with its title and subtitle,
// the column of steps with an arrow at the current one, the pages laid on top of each other right
// of it, the row of four buttons under them. Each wizard declares its own controls, under the
// names its callers know, and hands them to the frame, which makes and places them and marks the
// page shown; what the pages hold and do stays the wizard's, their order its dialogs::OrdrePages
// (dialogs/ordrepages.h), directly or through its own logic.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dialogs {

struct ControlesCadre
{
    forms::Form& fenetre;
    forms::PictureBox& bandeau;
    qorctl::StdLabel& titre;
    qorctl::StdLabel& sousTitre;
    forms::PictureBox& colonne;
    forms::ControlArray<qorctl::StdLabel>& etapes;
    qorctl::StdLabel& fleche;
    forms::ControlArray<forms::PictureBox>& pages;
    forms::ControlArray<qorctl::StdBout>& boutons;
};

class CadreAssistant
{
public:
    // The page area, right of the steps and under the title band.
    static constexpr double PageGauche = 2400;
    static constexpr double PageHaut = 960;
    static constexpr double PageLargeur = 7440;
    static constexpr double PageHauteur = 5160;
    // The zones of `place` beside the pages (0 to the last page).
    static constexpr int ZoneTitre = -1;
    static constexpr int ZoneEtapes = -2;

    // Where a wizard puts its steps in their column: the first one's top, the step from one to the
    // next, each one's height.
    struct Etapes
    {
        double haut = 0, pas = 0, hauteur = 0;
    };

    CadreAssistant(ControlesCadre controles, int pages);

    // The window (its caption), the title band, the steps and the arrow at the first, the pages
    // (blank, the first one shown).
    void construit(const QString& legende, const QString& titre, const QString& sousTitre,
        const QStringList& etapes, Etapes disposition);
    // The four buttons, "&Quitter;Ech", "&Précédent", "&Suivant;F2", "&Terminer;F2" (indexes 0 to
    // 3), each at its left, on one row.
    void construitBoutons(const double (&gauches)[4], double haut, double largeur);
    // The backgrounds behind the controls, once every control is made: the pages, the title band,
    // the steps' column.
    void arrierePlans();

    // A control placed by its position within its zone (the title band, the steps' column, a
    // page); a page's own controls show with it.
    void place(forms::Control& c, int zone, double x, double y, double largeur, double hauteur);
    const QList<forms::Control*>& controlesPage(int page) const { return m_controlesPage.at(page); }

    // The controls of page `page` shown and the other pages' hidden (those of `caches` stay
    // hidden), its step in bold.
    void montreControles(int page, const QList<forms::Control*>& caches);
    // The arrow at the step of that page.
    void flecheSur(int page);
    // A page back at its place.
    static void replace(forms::PictureBox& page);

private:
    ControlesCadre m_c;
    QList<QList<forms::Control*>> m_controlesPage;
};

} // namespace dialogs
