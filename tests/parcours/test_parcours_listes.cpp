// Journey of the list window: the entry lines' list wider than its window, scrolled by the
// keyboard, sorted, filtered on a column that is then removed; then an account created from the
// choice list of the entry's account cell, on the real program as ./run installs it.

#include "tests/parcours/gestes.h"

#include <QPoint>
#include <algorithm>

namespace parcours {

namespace {

    // The page of the list window as the driver reads it: the columns seen (titles, indexes among
    // the list's columns, edges in pixels, sort marks), the rows' colours, then the rows.
    struct Page
    {
        QStringList titres, index, bords, tris, couleurs;
        QList<QStringList> lignes;
        int colonne(const QString& titre) const { return int(titres.indexOf(titre)); }
        // The middle of a seen column's title, in pixels of the list's picture.
        int milieu(int vue) const
        {
            const QStringList b = bords.value(vue).split(u':');
            return (b.value(0).toInt() + b.value(1).toInt()) / 2;
        }
        QStringList cellules(int vue) const
        {
            QStringList r;
            for (const QStringList& l : lignes) r << l.value(vue);
            return r;
        }
    };

    Page page(Poste& poste)
    {
        Page p;
        const QList<QStringList> g = poste.grille(kListe, QStringLiteral("pic"));
        if (g.size() < 5) return p;
        p.titres = g.at(0);
        p.index = g.at(1);
        p.bords = g.at(2);
        p.tris = g.at(3);
        p.couleurs = g.at(4);
        p.lignes = g.mid(5);
        return p;
    }

    // The page's rows, once the list shows that many (it reads its rows in the background).
    Page pageDe(Poste& poste, qsizetype lignes)
    {
        Page p = page(poste);
        for (int i = 0; i < 50 && p.lignes.size() != lignes && poste.attends(kListe); ++i) p = page(poste);
        return p;
    }

    // Dupont's invoice saved, the entry window's "Filtre" > "Avancée" opens the entry lines' list
    // in its own window; `debut`: its page once it shows the three lines.
    void ouvreListeDesEcritures(Poste& poste, Page& debut)
    {
        ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(poste));
        ASSERT_NO_FATAL_FAILURE(ouvreJournal(poste, QStringLiteral("VT")));
        ASSERT_TRUE(poste.clique(QStringLiteral("frmEcri"), QStringLiteral("Bouton(4)"))); // "Filtre"
        ASSERT_TRUE(poste.commande(QStringLiteral("popup Avancée")));
        ASSERT_TRUE(poste.attends(kListe)) << poste.etat().toStdString();
        debut = pageDe(poste, 3);
        ASSERT_EQ(debut.lignes.size(), 3) << poste.etat().toStdString();
    }

    // Right pressed from the page `depuis` until the columns stop moving: `fin`, the last column
    // in view.
    void jusquALaDerniereColonne(Poste& poste, const Page& depuis, Page& fin)
    {
        fin = depuis;
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{RIGHT}")));
            const Page apres = page(poste);
            if (apres.bords == fin.bords) break;
            fin = apres;
        }
    }

} // namespace

// Dupont's invoice saved, the entry window's "Filtre" > "Avancée" opens the entry lines' list in
// its own window, 600 pixels wide: its columns do not fit and a horizontal bar shows. Right,
// pressed until nothing moves, brings the last column into view, the first ones out of it; Left
// brings "Compte" back. A click on its title sorts the list by account (the black triangle), the
// auto-filter of the column keeps the customer's line alone, and the column removed from the
// titles' menu takes its filter with it: the three lines are back.
TEST_F(Parcours, LaListeDesEcrituresDefileAuClavierSeTrieEtSonFiltreSuitSaColonne)
{
    auto poste = demarre();
    Page debut;
    ASSERT_NO_FATAL_FAILURE(ouvreListeDesEcritures(*poste, debut));
    ASSERT_TRUE(montre(*poste, kListe, QStringLiteral("HScroll"))) << "the columns are wider than the window";
    photographie(*poste, kListe, QStringLiteral("../listes/ecritures-debut"));

    // Right until the columns stop moving: the last one is then in view, the first ones are not.
    Page p;
    ASSERT_NO_FATAL_FAILURE(jusquALaDerniereColonne(*poste, debut, p));
    ASSERT_FALSE(p.titres.isEmpty()) << poste->etat().toStdString();
    EXPECT_NE(p.titres.first(), debut.titres.first()) << p.titres.join(u'|').toStdString();
    EXPECT_GT(p.index.last().toInt(), debut.index.last().toInt()) << p.index.join(u'|').toStdString();
    photographie(*poste, kListe, QStringLiteral("../listes/ecritures-derniere-colonne"));

    // Left until "Compte" is wholly in view again.
    for (int i = 0; i < 60; ++i) {
        const int c = p.colonne(QStringLiteral("Compte"));
        if (c >= 0 && p.bords.at(c).split(u':').value(0).toInt() >= 0) break;
        ASSERT_TRUE(poste->touches(QStringLiteral("{LEFT}")));
        p = page(*poste);
    }
    int compte = p.colonne(QStringLiteral("Compte"));
    ASSERT_GE(compte, 0) << p.titres.join(u'|').toStdString();

    // A click on the title sorts by account: the mark of the first key, the rows in order.
    ASSERT_TRUE(poste->cliqueEn(kListe, QStringLiteral("pic"), p.milieu(compte), 5));
    p = pageDe(*poste, 3);
    compte = p.colonne(QStringLiteral("Compte"));
    ASSERT_GE(compte, 0);
    EXPECT_EQ(p.tris.value(compte), QStringLiteral("1")) << p.tris.join(u'|').toStdString();
    const QStringList comptes = p.cellules(compte);
    EXPECT_EQ(comptes, (QStringList { QStringLiteral("411000000"), QStringLiteral("445710000"), QStringLiteral("706000000") }))
        << comptes.join(u'|').toStdString();
    photographie(*poste, kListe, QStringLiteral("../listes/ecritures-triees"));

    // The auto-filters shown, the account's set on the customer: its line alone.
    ASSERT_TRUE(poste->clique(kListe, QStringLiteral("BtnIco(4)")));
    const QString champ = QStringLiteral("saiAutoFiltre(%1)").arg(p.index.value(compte));
    ASSERT_TRUE(poste->attendsTexte(kListe, champ, QStringLiteral("Tous"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(kListe, champ));
    // "Tous", the 10 most frequent, the 10 greatest, then the accounts in order.
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}{DOWN}{DOWN}{ENTER}")));
    ASSERT_TRUE(poste->attendsTexte(kListe, champ, QStringLiteral("411000000"))) << poste->etat().toStdString();
    p = pageDe(*poste, 1);
    ASSERT_EQ(p.lignes.size(), 1) << poste->etat().toStdString();
    EXPECT_EQ(p.cellules(p.colonne(QStringLiteral("Compte"))), QStringList { QStringLiteral("411000000") });
    photographie(*poste, kListe, QStringLiteral("../listes/ecritures-filtre-auto"));

    // The column removed from the titles' menu: its filter goes with it, every row is back.
    compte = p.colonne(QStringLiteral("Compte"));
    ASSERT_TRUE(poste->cliqueEn(kListe, QStringLiteral("pic"), p.milieu(compte), 5, true));
    ASSERT_TRUE(poste->commande(QStringLiteral("popup Supprimer la colonne")));
    p = pageDe(*poste, 3);
    EXPECT_EQ(p.lignes.size(), 3) << poste->etat().toStdString();
    EXPECT_LT(p.colonne(QStringLiteral("Compte")), 0) << p.titres.join(u'|').toStdString();
    photographie(*poste, kListe, QStringLiteral("../listes/ecritures-colonne-retiree"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kListe)) << poste->etat().toStdString();
}

// The entry lines' list of Dupont's invoice by its frame and the mouse. Narrowed step by step,
// the search column's name is cut from the left ("... " and its end), then the search box and
// both search buttons go; widened again, they come back. In a window too narrow for its columns,
// a title dragged past the right edge scrolls the columns on and lands before the last one. A colour rule
// "Comme" on the date column with a pattern that is no date ("*/20*") is matched on the date as
// shown: the rows turn red.
TEST_F(Parcours, LaListeSeResserreSaColonneGlisseAuBordEtUneDateSeColoreParMotif)
{
    auto poste = demarre();
    Page debut;
    ASSERT_NO_FATAL_FAILURE(ouvreListeDesEcritures(*poste, debut));

    // Narrowed by steps until the search box goes.
    const QString boite = QStringLiteral("txtRecherche");
    ASSERT_TRUE(poste->redimensionne(kListe, 900, 420));
    ASSERT_TRUE(montre(*poste, kListe, boite)) << poste->etat().toStdString();
    const QString nom = poste->texte(kListe, QStringLiteral("LabelRecherche")).trimmed();
    ASSERT_FALSE(nom.startsWith(QStringLiteral("..."))) << nom.toStdString();
    bool raccourci = false;
    for (int largeur = 880; largeur >= 100 && montre(*poste, kListe, boite); largeur -= 20) {
        ASSERT_TRUE(poste->redimensionne(kListe, largeur, 420));
        const QString libelle = poste->texte(kListe, QStringLiteral("LabelRecherche"));
        if (libelle.startsWith(QStringLiteral("... ")) && nom.endsWith(libelle.mid(4).trimmed()))
            raccourci = true;
    }
    EXPECT_TRUE(raccourci) << "the name is cut from the left before the box goes";
    EXPECT_FALSE(montre(*poste, kListe, boite)) << poste->etat().toStdString();
    EXPECT_FALSE(montre(*poste, kListe, QStringLiteral("BtnRech(0)")));
    EXPECT_FALSE(montre(*poste, kListe, QStringLiteral("BtnRech(1)")));
    photographie(*poste, kListe, QStringLiteral("../listes/recherche-cachee"));
    ASSERT_TRUE(poste->redimensionne(kListe, 900, 420));
    EXPECT_TRUE(montre(*poste, kListe, boite)) << poste->etat().toStdString();
    EXPECT_TRUE(montre(*poste, kListe, QStringLiteral("BtnRech(0)")));
    EXPECT_TRUE(montre(*poste, kListe, QStringLiteral("BtnRech(1)")));
    EXPECT_EQ(poste->texte(kListe, QStringLiteral("LabelRecherche")).trimmed(), nom);

    // Too narrow for its columns: a title dragged past the right edge.
    ASSERT_TRUE(poste->redimensionne(kListe, 600, 420));
    ASSERT_TRUE(montre(*poste, kListe, QStringLiteral("HScroll"))) << "the columns are wider than the window";
    const Page avant = page(*poste);
    ASSERT_GE(avant.titres.size(), 3) << poste->etat().toStdString();
    const QString glissee = avant.titres.at(1);
    ASSERT_TRUE(
        poste->glisse(kListe, QStringLiteral("pic"), QPoint(avant.milieu(1), 5), QPoint(3000, 5), 30));
    const Page apres = page(*poste);
    EXPECT_NE(apres.titres.first(), avant.titres.first())
        << "the columns scrolled: " << apres.titres.join(u'|').toStdString();
    // Right until the columns stop moving: the title dragged lies before the last column, the one
    // under the mouse held at the list's edge.
    Page p;
    ASSERT_NO_FATAL_FAILURE(jusquALaDerniereColonne(*poste, apres, p));
    ASSERT_GE(p.titres.size(), 2) << poste->etat().toStdString();
    EXPECT_EQ(p.titres.at(p.titres.size() - 2), glissee) << p.titres.join(u'|').toStdString();
    EXPECT_EQ(p.titres.count(glissee), 1);
    photographie(*poste, kListe, QStringLiteral("../listes/colonne-glissee-au-bord"));

    // The colour rule: the date field, "Comme", "*/20*", red.
    ASSERT_TRUE(poste->redimensionne(kListe, 900, 420));
    EXPECT_EQ(page(*poste).couleurs, QStringList(3, QString())) << "no row coloured yet";
    const QString regles = QStringLiteral("frmCouleurs");
    ASSERT_NO_FATAL_FAILURE(choisitMenuContextuel(*poste, kListe, QStringLiteral("pic"),
        { QStringLiteral("Présentation"), QStringLiteral("Couleurs conditionnelles") }));
    ASSERT_TRUE(poste->attends(regles)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, regles, QStringLiteral("TxtFiltre(0)"), 16));
    QString champ;
    for (int i = 0; i < 40 && !champ.startsWith(QStringLiteral("Date")); ++i) {
        ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
        champ = poste->texte(regles, QStringLiteral("TxtFiltre(0)"));
    }
    ASSERT_TRUE(champ.startsWith(QStringLiteral("Date"))) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, regles, QStringLiteral("Combo(0)"), 16));
    ASSERT_TRUE(poste->touches(QStringLiteral("{END}")));
    EXPECT_EQ(poste->texte(regles, QStringLiteral("Combo(0)")), QStringLiteral("Comme"));
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, regles, QStringLiteral("Valeur(0)"), 16));
    ASSERT_TRUE(poste->tape(QStringLiteral("*/20*")));
    ASSERT_TRUE(poste->clique(regles, QStringLiteral("txtCouleur(0)")));
    ASSERT_TRUE(poste->clique(regles, QStringLiteral("Coul(8)"))); // red
    EXPECT_EQ(poste->texte(regles, QStringLiteral("txtCouleur(0)")), QStringLiteral("Texte"));
    photographie(*poste, regles, QStringLiteral("../listes/couleur-date-comme"));
    ASSERT_TRUE(poste->clique(regles, QStringLiteral("Bouton(0)"))); // "Fermer"
    ASSERT_TRUE(poste->attendsFermeture(regles)) << poste->etat().toStdString();
    // The rows recoloured once the rules are read back from the closed window.
    const QStringList rouges(3, QStringLiteral("255"));
    Page coloree = page(*poste);
    for (int i = 0; i < 50 && coloree.couleurs != rouges && poste->attends(kListe); ++i)
        coloree = page(*poste);
    EXPECT_EQ(coloree.couleurs, rouges) << "the rows whose date reads \"*/20*\" are red";
    photographie(*poste, kListe, QStringLiteral("../listes/lignes-colorees-par-date"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kListe)) << poste->etat().toStdString();
}

// In a new voucher's account cell, F4 opens the chart of accounts to choose from; Insert there
// opens an empty account card, where the newcomer creates "411MARTIN"; saved, the card goes and
// the cell holds the new account, which the company file, read by another connection, holds.
TEST_F(Parcours, UnCompteCreeDepuisLaListeDeChoixDeLaSaisieEstPrisDansLaCellule)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreJournal(*poste, QStringLiteral("VT")));
    ASSERT_EQ(curseur(*poste), (QStringList { QStringLiteral("COMPTE"), QStringLiteral("1") })) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    ASSERT_TRUE(poste->attends(kListe)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(kListe), QStringLiteral("Plan comptable"));
    photographie(*poste, kListe, QStringLiteral("../listes/choix-compte"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    const QString carte = QStringLiteral("FrmPlanCp");
    ASSERT_TRUE(poste->attendsLegende(carte, QStringLiteral("Plan comptable [Créer]"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(carte, QStringLiteral("Saisie(0)")), QString());
    ASSERT_TRUE(poste->tape(QStringLiteral("411MARTIN")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Martin SA")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(carte)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(QStringLiteral("frmEcri")));
    ASSERT_TRUE(poste->attendsFermeture(kListe)) << "the list goes with the account chosen";

    // The cell holds the new account.
    const QList<QStringList> g = poste->grille(QStringLiteral("frmEcri"), QStringLiteral("Picture1"));
    ASSERT_GE(g.size(), 2) << poste->etat().toStdString();
    EXPECT_EQ(g.at(1).value(g.first().indexOf(QStringLiteral("COMPTE"))), QStringLiteral("411MARTIN"))
        << poste->etat().toStdString();
    photographie(*poste, QStringLiteral("frmEcri"), QStringLiteral("../listes/compte-cree-dans-la-cellule"));

    // Stored: the account, read by another connection while the program runs.
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Compte FROM PlanCp WHERE Compte = '411MARTIN'")),
        QStringList { QStringLiteral("411MARTIN") });
}

} // namespace parcours
