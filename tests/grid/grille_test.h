/*
 * Gives grid tests a working Scroll without a window: it draws into a screen kept in memory,
 * reports to a scripted host and has its message boxes answered by a script. A test normally calls
 * prepareMemoire, then remplit, then acts on the grid and inspects the screen, the host or the
 * boxes. The parts are members of one fixture, so each test starts with fresh ones.
 */
#pragma once
// A grid over the recording screen and the scripted host, its message boxes scripted.

#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "core/valeurs.h"
#include "grid/scroll.h"
#include "platform/dao/dao.h"
#include "core/ecranscript.h"
#include "platform/vb/erreur.h"
#include "tests/grid/support/ecranmemoire.h"
#include "tests/grid/support/hotescript.h"
#include "tests/support/texte.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace grid {

// The identifier also serves as long title, and its first three characters as short title.
inline ColonnePtr nouvelleColonne(const QString& id, int largeur = 60, int typeSaisie = types::Texte,
    int style = stylecol::ParDefaut, const QString& champ = QString())
{
    auto c = std::make_shared<Colonne>();
    c->Identifiant = id;
    c->TitreLong = id;
    c->TitreCourt = id.left(3);
    c->Largeur = largeur;
    c->Localisation = localisation::Grille;
    c->TypeSaisie(typeSaisie);
    c->Style = style;
    c->Champ = champ;
    return c;
}

class GrilleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core::programme().TitreApplication = QStringLiteral("BRENNAC - Vurezo");
        script = std::make_unique<core::EcranScript>();
        hote.grille(&grille);
    }
    void TearDown() override { script.reset(); }

    // A memory grid of three text columns A, B, C (C a number), Style 8 plus `style`, shown.
    void prepareMemoire(long style = 0, int maxLigne = 0)
    {
        // Screen, host and style come before the columns, and FinParam closes the setup; lines are
        // filled in only afterwards.
        grille.ecran(&ecran);
        grille.Form(&hote);
        grille.Style(style::Memoire | style);
        grille.Maxligne(maxLigne);
        grille.AddCol(nouvelleColonne(QStringLiteral("A")));
        grille.AddCol(nouvelleColonne(QStringLiteral("B")));
        grille.AddCol(nouvelleColonne(QStringLiteral("C"), 60, types::Nombre));
        grille.FinParam();
    }
    // Lines of "a<n>", "b<n>" and n, then the screen on.
    void remplit(int lignes)
    {
        // Display is held off while the cells are filled and switched on again with -1, VB's True,
        // before one Refresh. Lines count from 1.
        grille.MajEcran(0);
        for (int l = 1; l <= lignes; ++l) {
            grille.DonneeL(l, QStringLiteral("A"), QStringLiteral("a%1").arg(l));
            grille.DonneeL(l, QStringLiteral("B"), QStringLiteral("b%1").arg(l));
            grille.DonneeL(l, QStringLiteral("C"), l);
        }
        grille.MajEcran(-1);
        grille.Refresh();
    }
    QStringList textesBoites() const
    {
        QStringList r;
        for (const auto& b : script->boites()) r.append(b.texte);
        return r;
    }

    // Declared first, so it is built before the grid, screen and host, and destroyed after them.
    core::Processus processus { core::Processus::Plateforme::Neuve }; // a new process's state
    EcranMemoire ecran;
    Scroll grille;
    HoteScript hote;
    std::unique_ptr<core::EcranScript> script;

private:
};

} // namespace grid
