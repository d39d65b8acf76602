/*
 * Runs the real entry-cell code against a grid with no window, so that a test can type values and
 * check what the cells did. The host is at both ends: the grid calls it when the cursor enters or
 * leaves a cell, it passes the call to the cells object, and that object calls back into it for
 * whatever a window would do. Answers come from members a test sets beforehand; requests end up in
 * a list of texts, in counters or in the last status. The fixture opens the company first, then
 * builds the host and fills the voucher header; the layout call must come before any typing.
 */
#pragma once
// The entry grid of the tests: a grid::Scroll kept in memory (grid::EcranMemoire) with the entry
// columns, whose host forwards the cell call-backs to an entry::CellulesSaisie and records what
// the cells ask of the window. A company with a few accounts and journals.

#include "entry/cellules.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "grid/scroll.h"
#include "societe_grille.h"
#include "tests/grid/support/ecranmemoire.h"

#include <QStringList>

class HoteSaisieTest : public grid::EvenementsScroll, public entry::HoteCellules
{
public:
    // cellules receives *this while the host is still being built: the members declared after it,
    // such as appels and modeles, do not exist yet, so nothing may call back into the host at this
    // point.
    HoteSaisieTest()
        : cellules(grille, *this)
    {
        ctx.options.lues = true;
        ctx.numerotation = u'M';
        ctx.date = { QStringLiteral("Date:"), 2, QStringLiteral("JMA;R"), QString(), 60 };
        ctx.devise = { QStringLiteral("Monnaie:"), 0, QStringLiteral("4;M"), QString(), 50 };
        ctx.deviseEntete = QStringLiteral("E");
    }

    // The grid with the default layouts, every column but ANA in the grid so that the cursor can
    // stop in each, the cursor on the first line.
    void prepare(const QString& listeColonnes = QStringLiteral(
                     "REF@70//COMPTE@85//DATE@75//DEVISE@50//LIBMANU@250//DEBIT@100//CREDIT@100//DEVDEB@100//DEVCRE@100//"))
    {
        ecran.largeurP = 1200;
        grille.ecran(&ecran);
        // The grid gets its host before the column lists, because the host is what describes a
        // column. DescriptionColonne answers from ctx as it stands at the call, so a test that
        // wants other column settings changes ctx before prepare.
        grille.Form(this);
        grille.Style(entry::StyleGrilleEcritures);
        grille.CouleurInverse(entry::CouleurInverseEcritures);
        grille.ListeColOrigine(listeColonnes);
        grille.ListeComplOrigine(QStringLiteral("DESCOMPTE//QTE//UNI//"));
        grille.ListeColNonGereOrigine(entry::ListeColNonGereOrigine(0));
        grille.Maxligne(entry::MaxLigneEcritures({}));
        grille.TypeParametrage(QStringLiteral("ECRITEST"));
        grille.FinParam(true);
        // Read once the layout is complete. ModificationColonnage does nothing here, so these four
        // positions are not refreshed if a test changes the columns afterwards.
        cellules.gaucheDebit = grille.DimColonne(0, entry::colonne::Debit);
        cellules.gaucheCredit = grille.DimColonne(0, entry::colonne::Credit);
        cellules.gaucheDevDebit = grille.DimColonne(0, entry::colonne::DevDeb);
        cellules.gaucheDevCredit = grille.DimColonne(0, entry::colonne::DevCre);
        // As the window has it once laid out: a value written into the current cell shows in
        // the entry field.
        grille.MajEcran(-1);
        grille.GotFocus();
    }

    // Types a value into the current cell and moves forward; true when the cursor left the cell.
    bool tape(const QString& texte)
    {
        // The in-memory screen holds the entry field twice, as text and as a number. Both are set
        // from the same text, so that a cell finds the same input whichever of the two it reads.
        ecran.texteChamp = texte;
        ecran.valeur = core::ValNum(vb::Variant(texte));
        const int ligne = grille.CurLig();
        const QString colonne = grille.Curcol();
        grille.Deplacement(grid::deplacement::Suivante);
        // Line and column are both compared, since a move can change one without the other. When
        // the cell refuses the value the cursor stays, both are equal and the result is false.
        return grille.CurLig() != ligne || grille.Curcol() != colonne;
    }
    // Puts the cursor on a cell, as a click would.
    void va(int ligne, const QString& colonne) { grille.MoveCellule(ligne, colonne); }
    QString cellule(int ligne, const QString& colonne) { return vb::CStr(grille.DonneeL(ligne, colonne)); }

    // grid::EvenementsScroll
    bool DescriptionColonne(const QString&, grid::Colonne& c, const QString& id) override
    {
        return entry::DescriptionColonne(c, id, ctx);
    }
    void CelluleGotFocus(const QString&) override
    {
        cellules.CelluleGotFocus();
    }
    int CelluleLostFocus(const QString&) override
    {
        // The grid expects an int in VB's convention, -1 for True and 0 for False, hence the
        // explicit conversion instead of returning the bool, which would give 1.
        return cellules.CelluleLostFocus(erreurSaisie, versQuitter) ? -1 : 0;
    }
    void LigneGotFocus(const QString&) override { }
    // A line is never refused by the host, so a cursor that stays where it was cannot be put down
    // to this call-back.
    bool LigneLostFocus(const QString&) override { return true; }
    void ModificationColonnage() override { }
    void ForcerSortie(const QString&) override { }
    void retourentete2(const QString&) override { }

    // entry::HoteCellules
    bool ChangeDevisePiece(const QString& devise) override
    {
        appels << QStringLiteral("ChangeDevisePiece ") + devise;
        return true;
    }
    bool DateJourValide(int ligne) override
    {
        // The call is recorded whatever the answer, so a test can check that the question was
        // asked even when dateValide makes it fail.
        appels << QStringLiteral("DateJourValide %1").arg(ligne);
        return dateValide;
    }
    bool ControleReferenceLettrage(int ligne) override
    {
        appels << QStringLiteral("ControleReferenceLettrage %1").arg(ligne);
        return true;
    }
    bool ControleAnteriorite(int, const QString& reference) override
    {
        appels << QStringLiteral("ControleAnteriorite ") + reference;
        return true;
    }
    bool DelettreCode(const QString& code, const QString& compte) override
    {
        // While delettrage is false the inherited behaviour applies: nothing is added to appels
        // and delettrageEchoue has no effect. A test that wants a refusal must set both flags.
        if (!delettrage) return entry::HoteCellules::DelettreCode(code, compte);
        appels << QStringLiteral("DelettreCode %1 %2").arg(code, compte);
        return !delettrageEchoue;
    }
    void MontantAutomatique(int ligne) override { appels << QStringLiteral("MontantAutomatique %1").arg(ligne); }
    void AfficheStatut(const QString& texte) override { statut = texte; }
    void AideFenetre(long rubrique) override { aides << rubrique; }
    void LibellePiece(const QString& libelle) override { appels << QStringLiteral("LibellePiece ") + libelle; }
    QString InformationsLigne(int) override { return informations; }
    // A line without an entry in modeles yields a default-built LigneModele inside the optional,
    // not an empty optional.
    std::optional<entry::LigneModele> ligneModele(int ligne) override { return modeles.value(ligne); }
    QString LibelleCode(const QString&, const QString& code) override { return libellesAuto.value(code); }
    void Bip() override { ++bips; }
    std::optional<QString> OuvreFicheListe(const QString& liste) override
    {
        appels << QStringLiteral("OuvreFicheListe ") + liste;
        return ficheRendue;
    }
    void OuvreListe(const QString& liste, const QString& parametre, bool creation) override
    {
        appels << QStringLiteral("OuvreListe %1 %2 %3").arg(liste, parametre, creation ? "creation" : "choix");
    }
    void ToucheFenetre(int code) override { appels << QStringLiteral("ToucheFenetre %1").arg(code); }
    void StylesMontantsSaisie(const QString& cote, double montant) override
    {
        // arg() writes a double with six significant digits: 1234.56 is recorded as "1234.56" but
        // 12345.67 as "12345.7", which the expected text has to follow.
        appels << QStringLiteral("StylesMontantsSaisie %1 %2").arg(cote).arg(montant);
    }
    void TexteControleActif(const QString& texte) override { appels << QStringLiteral("TexteControleActif ") + texte; }
    void AfficheTotaux() override { ++totauxAffiches; }

    grid::EcranMemoire ecran { 1200, 300 };
    // Declared before cellules, which is constructed with it: members are built in this order and
    // destroyed in reverse, so the grid outlives the cells that work on it.
    grid::Scroll grille;
    entry::ContexteColonnes ctx;
    entry::CellulesSaisie cellules;

    QString erreurSaisie;
    bool versQuitter = false;
    bool dateValide = true;
    bool delettrage = false; // DelettreCode recorded here; false: the default
    bool delettrageEchoue = false;
    QString informations;
    QMap<int, entry::LigneModele> modeles;
    QMap<QString, QString> libellesAuto { { QStringLiteral("ACH"), QStringLiteral("Libellé ACH") },
        { QStringLiteral("FA"), QStringLiteral("Facture") } };
    std::optional<QString> ficheRendue;
    int bips = 0;
    int totauxAffiches = 0;

    // Calls of different kinds share this one list, so their relative order can be checked too; it
    // is not emptied between two moves unless the test does it.
    QStringList appels;
    QString statut;
    QList<long> aides;
};

class GrilleSaisie : public SocieteGrille
{
protected:
    void SetUp() override
    {
        // The database must be open before the accounts and journals are inserted, and the host is
        // created only after them.
        SocieteGrille::SetUp();
        compte(QStringLiteral("401DUPONT"), QStringLiteral("Dupont fournitures"), QStringLiteral("FLCLET"), QStringLiteral("True"));
        compte(QStringLiteral("411MARTIN"), QStringLiteral("Martin SA"), QStringLiteral("FLCLET, FlCenc"), QStringLiteral("True, True"));
        compte(QStringLiteral("512000"), QStringLiteral("Banque"));
        compte(QStringLiteral("607000"), QStringLiteral("Achats marchandises"), QStringLiteral("TxTVA, Unite, FlSqte"),
            QStringLiteral("20, 'KG', True"));
        compte(QStringLiteral("706000"), QStringLiteral("Prestations"), QStringLiteral("TxTVA"), QStringLiteral("20"));
        compte(QStringLiteral("471000"), QStringLiteral("Attente"), QStringLiteral("EnSommeil"), QStringLiteral("True"));
        compte(QStringLiteral("622000"), QStringLiteral("Honoraires"), QStringLiteral("FlSGelD"), QStringLiteral("True"));
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        hote = std::make_unique<HoteSaisieTest>();
        hote->cellules.entete.journal = QStringLiteral("AC");
        hote->cellules.entete.typeJournal = QStringLiteral("A");
        hote->cellules.entete.numerotation = u'M';
        hote->cellules.entete.devise = QStringLiteral("E");
        hote->cellules.entete.date = QStringLiteral("20/03/08");
        // The same day as the text set just above, 20/03/08. The header keeps it in both forms, so
        // a test that changes one changes the other.
        hote->cellules.entete.dateEcriture = vb::Variant(vb::DateSerial(2008, 3, 20));
        hote->cellules.options.lues = true;
    }
    void TearDown() override
    {
        // The reserved account is given back while the cells object still exists and the company
        // is still open; then the host goes, and the company is closed last.
        hote->cellules.LibereCompteReserve();
        hote.reset();
        SocieteGrille::TearDown();
    }

    void compte(const QString& numero, const QString& nom, const QString& autres = {}, const QString& valeurs = {})
    {
        // Both optional lists start with a comma only when they are filled, and must have the same
        // number of items in the same order. With "TxTVA" and "20", account 706000 gives (Compte,
        // Nom, TxTVA) VALUES ('706000', 'Prestations', 20). Text values bring their own quotes,
        // and a name holding an apostrophe would end the literal early.
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom%1) VALUES ('%2', '%3'%4)")
                    .arg(autres.isEmpty() ? QString() : u", " + autres, numero, nom,
                        valeurs.isEmpty() ? QString() : u", " + valeurs));
    }
    void journal(const QString& code, const QString& type)
    {
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('%1', 'Journal %1', '%2')").arg(code, type));
    }
    QStringList textesBoites() const
    {
        // ecran is here the fixture's screen of message boxes, not the host's member of the same
        // name, which is the grid's in-memory screen.
        QStringList t;
        for (const core::BoiteMessage& b : ecran->boites())
            t << b.texte;
        return t;
    }
    QStringList titresBoites() const
    {
        QStringList t;
        for (const core::BoiteMessage& b : ecran->boites())
            t << b.titre;
        return t;
    }

    // A pointer, so that the host can be built after the company is opened and destroyed before it
    // is closed.
    std::unique_ptr<HoteSaisieTest> hote;
};
