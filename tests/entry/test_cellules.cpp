// The cells of the entry grid: the side a line is posted on, the status text, the prefill and
// the moves on entering a cell, and the checks on leaving one, driven through a grid in memory.

#include "company/taches.h"
#include "core/devises.h"
#include "grille_saisie.h"

using entry::Cote;

namespace {

// ---------------------------------------------------------------- side of the line

struct CasCote
{
    const char* nom;
    // 1 and -1 impose debit or credit. 0 leaves the choice to the roots, then to the account and
    // the journal type.
    int sensModele;
    // Account prefixes separated by commas, each with an optional final letter: c for credit, d
    // for debit.
    const char* racines;
    const char* compte;
    int attribut;
    // "A" is a purchase journal, "V" a sales journal and "T" a treasury journal, as the case names
    // tell.
    const char* typeJournal;
    Cote cote;
};

class CoteLigneTest : public ::testing::TestWithParam<CasCote>
{
};

// The cases fix the order of the rules. The model's side wins over a root that says the opposite
// (-1 with "401d" gives credit). Then the longest matching root decides: 401000 against "4c,401d"
// gives debit. Only then do account and journal count. The attribute alone is not enough there:
// 607000 and 706000 both have 2, yet in a treasury journal they take opposite sides.
TEST_P(CoteLigneTest, ChoisitLeCote)
{
    const CasCote& c = GetParam();
    EXPECT_EQ(entry::CoteLigne(c.sensModele, QString::fromUtf8(c.racines), QString::fromUtf8(c.compte), c.attribut,
                  QString::fromUtf8(c.typeJournal)),
        c.cote);
}

// Attributes as the account object gives them: 40 74, 41 70, 6 and 7 2, 4456 96, 512 65, 101 64.
INSTANTIATE_TEST_SUITE_P(Saisie, CoteLigneTest,
    ::testing::Values(CasCote { "ModeleAuCredit", -1, "401d", "401000", 74, "V", Cote::Credit },
        CasCote { "ModeleAuDebit", 1, "401c", "401000", 74, "A", Cote::Debit },
        CasCote { "RacineAvecC", 0, "6,401c", "401DUPONT", 74, "V", Cote::Credit },
        CasCote { "RacineAvecD", 0, "411d", "411MARTIN", 70, "T", Cote::Debit },
        CasCote { "LePlusLongPrefixeDAbord", 0, "4c,401d", "401000", 74, "A", Cote::Debit },
        CasCote { "RacinesAvecEspaces", 0, "6, 401c", "401000", 74, "V", Cote::Credit },
        CasCote { "RacineSansLettreNeComptePas", 0, "401", "401000", 74, "V", Cote::Debit },
        CasCote { "FournisseurEnAchat", 0, "", "401000", 74, "A", Cote::Credit },
        CasCote { "ChargeEnAchat", 0, "", "607000", 2, "A", Cote::Debit },
        CasCote { "ProduitEnVente", 0, "", "706000", 2, "V", Cote::Credit },
        CasCote { "ClientEnVente", 0, "", "411000", 70, "V", Cote::Debit },
        CasCote { "ClientEnTresorerie", 0, "", "411000", 70, "T", Cote::Credit },
        CasCote { "ProduitEnTresorerie", 0, "", "706000", 2, "T", Cote::Credit },
        CasCote { "ChargeEnTresorerie", 0, "", "607000", 2, "T", Cote::Debit },
        CasCote { "TvaEnVente", 0, "", "445660", 96, "V", Cote::Credit },
        CasCote { "BanqueEnAchat", 0, "", "512000", 65, "A", Cote::Credit },
        CasCote { "BanqueEnVente", 0, "", "512000", 65, "V", Cote::Debit },
        CasCote { "CapitalPartout", 0, "", "101000", 64, "V", Cote::Debit }),
    [](const ::testing::TestParamInfo<CasCote>& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------- status text

struct CasStatut
{
    const char* nom;
    const char* colonne;
    int ligne;
    // Changes the text of the label column only in the cases below, where it adds the Ctrl+L
    // shortcut for the voucher's label.
    bool entete;
    const char* texte;
};

class TexteStatutTest : public ::testing::TestWithParam<CasStatut>
{
};

TEST_P(TexteStatutTest, NommeLesTouches)
{
    const CasStatut& c = GetParam();
    EXPECT_EQ(entry::TexteStatut(QString::fromUtf8(c.colonne), c.ligne, c.entete), QString::fromUtf8(c.texte));
}

// The comparison is exact, so uneven spacing, trailing blanks and the missing space in "F4:" are
// part of what is expected. Tidying a text here means changing it in the code under test too.
INSTANTIATE_TEST_SUITE_P(Saisie, TexteStatutTest,
    ::testing::Values(CasStatut { "CompteLigneDeux", "COMPTE", 2, false,
                          "Esc : Retour ; F4 : Recherche ; F7 : Accès fiche ; Ctrl+L : Copie donnée ligne Précédente ; "
                          "Ctrl+Entrée : Ligne automatique" },
        CasStatut { "RefPremiereLigne", "REF", 1, false,
            "Esc : Retour ; F11 : Dernière Référence ; F4 : Liste des pièces automatiques " },
        CasStatut { "DevisePremiereLigne", "DEVISE", 1, false, "Esc : Retour ; F4 : Recherche " },
        CasStatut { "DatePremiereLigne", "DATE", 1, false, "Esc : Retour ; F4 : Calendrier " },
        CasStatut { "LibelleEnteteSaisie", "LIBMANU", 1, true,
            "Esc : Retour ; F4: Libellé automatique, Ctrl+D: Ajoute Désignation compte, Ctrl+T: Ajoute nom Tiers, "
            "Ctrl+L : Libellé pièce" },
        CasStatut { "LibelleSansEntete", "LIBMANU", 1, false,
            "Esc : Retour ; F4: Libellé automatique, Ctrl+D: Ajoute Désignation compte, Ctrl+T: Ajoute nom Tiers" },
        CasStatut { "DebitPremiereLigne", "DEBIT", 1, false, "Esc : Retour ;" },
        CasStatut { "CreditLigneDeux", "CREDIT", 2, false,
            "Esc : Retour ; CTRL+M: (re)calcul du Montant  ; Ctrl+L : Copie donnée ligne Précédente ; Ctrl+Entrée : "
            "Ligne automatique" },
        CasStatut { "AutreColonne", "QTE", 1, false, "Esc : Retour ;" }),
    [](const ::testing::TestParamInfo<CasStatut>& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------- through the grid

class CellulesTest : public GrilleSaisie
{
};

TEST_F(CellulesTest, LeCompteRempliLaDesignationLaTvaLUniteEtLaTvaSurEncaissements)
{
    // Settings on the host that shape the grid or its prefill go before prepare(), and moves and
    // typing come after it.
    hote->prepare();
    hote->va(1, colonne::Compte);
    // tape() types into the current cell and tries to leave it. It returns false when the check on
    // leaving refuses the value.
    ASSERT_TRUE(hote->tape(QStringLiteral("607000")));
    EXPECT_EQ(hote->cellule(1, colonne::DesCompte), QStringLiteral("Achats marchandises"));
    EXPECT_EQ(core::ValNum(hote->grille.DonneeL(1, colonne::TxTva)), 20);
    EXPECT_EQ(hote->cellule(1, colonne::Uni), QStringLiteral("KG"));
    EXPECT_FALSE(hote->cellules.FlEnc);
    hote->va(2, colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("411MARTIN")));
    EXPECT_TRUE(hote->cellules.FlEnc);
    EXPECT_EQ(hote->cellules.nomTiers, QStringLiteral("Martin SA"));
    EXPECT_TRUE(hote->cellules.ligneModifiee);
    EXPECT_TRUE(textesBoites().isEmpty());
}

// The account list opens for a choice or a creation, without a box.
TEST_F(CellulesTest, UnCompteInconnuEstRefuseEtLaRechercheSOuvre)
{
    hote->prepare();
    hote->va(1, colonne::Compte);
    EXPECT_FALSE(hote->tape(QStringLiteral("999999")));
    // A refusal keeps the cursor in the cell and empties it, so the unknown number cannot stay
    // behind in the line.
    EXPECT_EQ(hote->grille.Curcol(), colonne::Compte);
    EXPECT_EQ(hote->cellule(1, colonne::Compte), QString());
    EXPECT_TRUE(textesBoites().isEmpty());
    EXPECT_TRUE(hote->appels.contains(QStringLiteral("OuvreListe LPC  creation"))) << hote->appels.join(u'|').toStdString();
    EXPECT_EQ(hote->cellules.champListe, QStringLiteral("Compte"));
}

// A dormant account only warns: the one box shown does not stop the cell from being left, unlike
// the unknown account above.
TEST_F(CellulesTest, UnCompteEnSommeilEstAccepteAvecUnAvertissement)
{
    hote->prepare();
    hote->va(1, colonne::Compte);
    EXPECT_TRUE(hote->tape(QStringLiteral("471000")));
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_TRUE(textesBoites()[0].contains(QStringLiteral("en sommeil")));
}

TEST_F(CellulesTest, UnMouvementRefuseParLeCompteRendLeMontant)
{
    hote->prepare();
    hote->va(1, colonne::Compte);
    // The account itself is accepted. Its restriction only shows when an amount is entered, so the
    // refusal has to come from the debit cell.
    ASSERT_TRUE(hote->tape(QStringLiteral("622000")));
    hote->va(1, colonne::Debit);
    EXPECT_FALSE(hote->tape(QStringLiteral("100")));
    EXPECT_EQ(core::ValNum(hote->grille.DonneeL(1, colonne::Debit)), 0);
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_TRUE(textesBoites()[0].contains(QStringLiteral("gelé"))) << textesBoites()[0].toStdString();
    // The refused 100 must not have reached the totals either, or they would no longer match the
    // grid.
    EXPECT_EQ(hote->cellules.totaux().debit, 0);
}

TEST_F(CellulesTest, LeCompteLettrableEstReservePourLePoste)
{
    hote->prepare();
    hote->va(1, colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("401DUPONT")));
    EXPECT_EQ(hote->cellules.compteReserve, QStringLiteral("401DUPONT"));
    // A second workstation tries to take the same key, the account number behind "130=".
    // ReserveTache returns an empty text when it gets the reservation, so a text that is not empty
    // means the account is held.
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("130=401DUPONT"), QStringLiteral("130=401DUPONT")).isEmpty());
    // Another account: the first is free again.
    hote->va(1, colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("607000")));
    EXPECT_EQ(hote->cellules.compteReserve, QString());
    // This call succeeds only because the change of account released the reservation. If the
    // release were forgotten, the other workstation would stay locked out of 401DUPONT.
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("130=401DUPONT"), QStringLiteral("130=401DUPONT")).isEmpty());
}

TEST_F(CellulesTest, UnCompteReserveParUnAutrePosteEstRefuse)
{
    // The other workstation takes the account first, before the grid is even prepared, so the
    // refusal comes from its reservation and not from this window's own.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("130=411MARTIN"), QStringLiteral("130=411MARTIN")).isEmpty());
    hote->prepare();
    hote->va(1, colonne::Compte);
    EXPECT_FALSE(hote->tape(QStringLiteral("411MARTIN")));
    EXPECT_EQ(hote->cellule(1, colonne::Compte), QString());
    ASSERT_EQ(titresBoites().size(), 1);
    EXPECT_EQ(titresBoites()[0], QStringLiteral("Accès compte 411MARTIN refusé."));
    // A refused account must not be recorded as reserved here, since the reservation belongs to
    // the other workstation.
    EXPECT_EQ(hote->cellules.compteReserve, QString());
}

// A lettered line whose account changes: "Non" keeps it; "Oui" takes the lettering off the old
// account's entries.
struct CasLettre
{
    const char* nom;
    // Caption of the button to press, with its ampersand. The test reads the character after it to
    // tell "&Oui" from "&Non".
    const char* reponse;
    // True when the host supplies its own routine to remove lettering, false when the window falls
    // back on the company's.
    bool delettrage;
    bool accepte;
    bool echec = false; // the lettering routine cannot remove the code
};

class CompteLettreTest : public GrilleSaisie, public ::testing::WithParamInterface<CasLettre>
{
};

// Acceptance drives everything else. When the change goes through, the new account stays, the code
// is cleared and the reservation is dropped, as 607000 takes none. When it does not, the account,
// the code AB and the reservation of 401DUPONT are all still there.
TEST_P(CompteLettreTest, ChangerLeCompteDUneLigneLettree)
{
    const CasLettre& c = GetParam();
    hote->delettrage = c.delettrage;
    hote->delettrageEchoue = c.echec;
    hote->prepare();
    hote->va(1, colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("401DUPONT")));
    // The code is written straight into the grid after the account was accepted, so the first
    // entry asks no question. The cell is then entered again, with the line now lettered.
    hote->grille.DonneeL(1, colonne::Lett, QStringLiteral("AB"));
    hote->va(1, colonne::Compte);
    // An entry already in the database with the same account and code. It shows whether the
    // lettering was removed there as well as in the grid.
    execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Ligne, Compte, CarLett) VALUES (7, 3, '001', "
                           "'401DUPONT', 'AB')"));
    // The answer is given before typing, because the question comes up while tape() is still
    // running.
    ecran->reponds(QString::fromUtf8(c.reponse));
    EXPECT_EQ(hote->tape(QStringLiteral("607000")), c.accepte);
    EXPECT_EQ(hote->cellule(1, colonne::Compte), c.accepte ? QStringLiteral("607000") : QStringLiteral("401DUPONT"));
    EXPECT_EQ(hote->cellule(1, colonne::Lett), c.accepte ? QString() : QStringLiteral("AB"));
    EXPECT_EQ(hote->cellules.compteReserve, c.accepte ? QString() : QStringLiteral("401DUPONT"));
    EXPECT_EQ(titresBoites().value(0), QStringLiteral("Modification compte"));
    // The host's routine is called on "Oui" even when it then fails. The call alone does not prove
    // that the change was accepted.
    EXPECT_EQ(hote->appels.contains(QStringLiteral("DelettreCode AB 401DUPONT")), c.delettrage && c.reponse[1] == 'O');
    // Without a lettering routine of its own the window takes the company's: the other entries of
    // the old account lose the code.
    const bool delettreeEnBase = c.accepte && !c.delettrage;
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT CarLett FROM Ecritures WHERE Numero = 7"))),
        delettreeEnBase ? QString() : QStringLiteral("AB"));
    EXPECT_EQ(ecran->inattendues(), 0);
}

// In the failing case the user says "Oui" and the routine is called, but the code cannot be
// removed. The old account must then come back, otherwise the line would move to 607000 while its
// former partners stay lettered.
INSTANTIATE_TEST_SUITE_P(Saisie, CompteLettreTest,
    ::testing::Values(CasLettre { "Non", "&Non", true, false }, CasLettre { "Oui", "&Oui", true, true },
        CasLettre { "OuiLettrageDeLaSociete", "&Oui", false, true },
        CasLettre { "OuiMaisLeDelettrageEchoue", "&Oui", true, false, true }),
    [](const ::testing::TestParamInfo<CasLettre>& info) { return std::string(info.param.nom); });

TEST_F(CellulesTest, UnMontantRapprocheModifieApresAccord)
{
    hote->prepare();
    hote->va(1, colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("512000")));
    hote->va(1, colonne::Debit);
    ASSERT_TRUE(hote->tape(QStringLiteral("100")));
    EXPECT_EQ(hote->cellules.totaux().debit, 100);
    // The mark is set once the first amount is in, so typing 100 asks nothing and only the later
    // change to 120 needs agreement.
    hote->grille.DonneeL(1, colonne::Rapp, QStringLiteral("R"));
    hote->va(1, colonne::Debit);
    ecran->reponds(QStringLiteral("&Non"));
    EXPECT_FALSE(hote->tape(QStringLiteral("120")));
    EXPECT_EQ(core::ValNum(hote->grille.DonneeL(1, colonne::Debit)), 100);
    // The flag goes up only once the change is agreed to. After "Non" the amount is 100 again and
    // the reconciliation stands.
    EXPECT_FALSE(hote->cellules.razRapprochement);
    ecran->reponds(QStringLiteral("&Oui"));
    EXPECT_TRUE(hote->tape(QStringLiteral("120")));
    EXPECT_TRUE(hote->cellules.razRapprochement);
    // The new amount replaces the old one in the total: 100 becomes 120, not 220.
    EXPECT_EQ(hote->cellules.totaux().debit, 120);
    EXPECT_EQ(titresBoites(), (QStringList { QStringLiteral("Modification montant"), QStringLiteral("Modification montant") }));
}

TEST_F(CellulesTest, UneErreurDeSaisieRendLaValeurEtLeDit)
{
    hote->prepare();
    hote->va(1, colonne::Debit);
    // Set after the cursor has entered the cell, so that the error is met on leaving it. The value
    // typed is then given back and one box reports it.
    hote->erreurSaisie = QStringLiteral("!#Vous devez saisir une valeur@comprise entre 0 et 9");
    EXPECT_FALSE(hote->tape(QStringLiteral("12")));
    EXPECT_EQ(core::ValNum(hote->grille.DonneeL(1, colonne::Debit)), 0);
    EXPECT_EQ(titresBoites(), QStringList { QStringLiteral("Erreur saisie") });
}

TEST_F(CellulesTest, UneReferenceRepartieEnEcheancesNeChangePas)
{
    // With this numbering the voucher's reference fills the first line. The header and the cell
    // must therefore agree after each attempt to change it.
    hote->cellules.entete.numerotation = u'S';
    hote->cellules.entete.referencePiece = QStringLiteral("FA10");
    hote->prepare();
    EXPECT_EQ(hote->cellule(1, colonne::Ref), QStringLiteral("FA10"));
    // Leaves the reference and comes back, so the cell is entered with FA10 already in place.
    hote->va(1, colonne::Compte);
    hote->va(1, colonne::Ref);
    // The host now reports that the line is split into instalments, which blocks the change.
    // Clearing this below lets the same FA99 through, so nothing else was the cause.
    hote->informations = QStringLiteral("AE");
    EXPECT_FALSE(hote->tape(QStringLiteral("FA99")));
    EXPECT_EQ(hote->cellule(1, colonne::Ref), QStringLiteral("FA10"));
    // Header and cell are both checked. A header changed to FA99 beside a cell restored to FA10
    // would split the voucher over two references.
    EXPECT_EQ(hote->cellules.entete.referencePiece, QStringLiteral("FA10"));
    EXPECT_EQ(titresBoites(), QStringList { QStringLiteral("Traitement non autorisé") });
    hote->informations.clear();
    EXPECT_TRUE(hote->tape(QStringLiteral("FA99")));
    EXPECT_EQ(hote->cellules.entete.referencePiece, QStringLiteral("FA99"));
    EXPECT_TRUE(hote->appels.contains(QStringLiteral("ControleAnteriorite FA99")));
}

TEST_F(CellulesTest, ReferenceDuCompteurOuDeLaLigneDuDessus)
{
    hote->cellules.options.fixe(option::EREF, true);
    hote->prepare();
    // The first line has no line above to copy from and stays empty until F1 is typed. The second
    // line then takes F1 by itself.
    EXPECT_EQ(hote->cellule(1, colonne::Ref), QString());
    ASSERT_TRUE(hote->tape(QStringLiteral("F1")));
    hote->va(1, colonne::Ref);
    hote->grille.Deplacement(grid::deplacement::Bas);
    EXPECT_EQ(hote->grille.CurLig(), 2);
    EXPECT_EQ(hote->cellule(2, colonne::Ref), QStringLiteral("F1"));
}

TEST_F(CellulesTest, LeLibelleSuitLeCompteEnModeL)
{
    // In this mode the label is the account's description, filled in on entering the label cell.
    hote->cellules.options.modeLibelle = u'L';
    hote->prepare();
    hote->va(1, colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("607000")));
    hote->va(1, colonne::LibManu);
    EXPECT_EQ(hote->cellule(1, colonne::LibManu), QStringLiteral("Achats marchandises"));
    hote->va(1, colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("706000")));
    // The label still held the old account's description, so changing the account replaces it
    // without the label cell being entered again. Once the text differs, as with "Facture 12"
    // below, it is left alone.
    EXPECT_EQ(hote->cellule(1, colonne::LibManu), QStringLiteral("Prestations"));
    // A label typed by hand stays.
    hote->va(1, colonne::LibManu);
    ASSERT_TRUE(hote->tape(QStringLiteral("Facture 12")));
    hote->va(1, colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("607000")));
    EXPECT_EQ(hote->cellule(1, colonne::LibManu), QStringLiteral("Facture 12"));
}

TEST_F(CellulesTest, LaDateEstToujoursControleeEnSortant)
{
    hote->prepare();
    hote->va(1, colonne::Date);
    EXPECT_EQ(hote->cellule(1, colonne::Date), QStringLiteral("20/03/08"));
    hote->dateValide = false;
    // The text typed is the one already in the cell. The check must run all the same, as a date
    // can become invalid without being edited.
    EXPECT_FALSE(hote->tape(QStringLiteral("20/03/08")));
    hote->dateValide = true;
    EXPECT_TRUE(hote->tape(QStringLiteral("20/03/08")));
    // One check for each attempt to leave, the refused one and the accepted one. Skipping the
    // check for an unchanged value would give 0.
    EXPECT_EQ(hote->appels.count(QStringLiteral("DateJourValide 1")), 2);
}

TEST_F(CellulesTest, UneDeviseSansCoursEstRefusee)
{
    hote->ctx.options.lues = true;
    hote->prepare();
    hote->va(1, colonne::Devise);
    EXPECT_EQ(hote->cellule(1, colonne::Devise), QStringLiteral("E"));
    // Leaves the currency and returns before typing, so that the list of help topics below records
    // a full round trip as well as the refused entry.
    hote->va(1, colonne::LibManu);
    hote->va(1, colonne::Devise);
    EXPECT_FALSE(hote->tape(QStringLiteral("USD")));
    EXPECT_EQ(hote->cellule(1, colonne::Devise), QStringLiteral("E"));
    // A currency without a rate must not reach the rest of the voucher, so the host is not told of
    // any change.
    EXPECT_FALSE(hote->appels.contains(QStringLiteral("ChangeDevisePiece USD")));
    // The help topic of the currency while the cursor is in it, the entry's once it left.
    EXPECT_EQ(hote->aides, (QList<long> { 261, 25, 261, 25 }));
    EXPECT_EQ(titresBoites().value(0), QStringLiteral("Devises"));
}

TEST_F(CellulesTest, EnModeGuideLeCurseurVaAuCoteDuCompte)
{
    hote->cellules.modeLigne = 1;
    // The columns are cut down to these four so that the next stops can be foreseen: after the
    // label comes the debit, then the credit.
    hote->prepare(QStringLiteral("COMPTE@85//LIBMANU@250//DEBIT@100//CREDIT@100//"));
    hote->va(1, colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("401DUPONT")));
    // No move is needed between the two entries: an accepted value sends the cursor on to the next
    // cell, here from the account to the label.
    ASSERT_TRUE(hote->tape(QStringLiteral("Facture")));
    EXPECT_EQ(hote->grille.Curcol(), colonne::Credit);
    hote->va(2, colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("607000")));
    ASSERT_TRUE(hote->tape(QStringLiteral("Achats")));
    EXPECT_EQ(hote->grille.Curcol(), colonne::Debit);
}

TEST_F(CellulesTest, UnMontantDejaAuCreditYAmeneLeCurseur)
{
    hote->prepare(QStringLiteral("COMPTE@85//LIBMANU@250//DEBIT@100//CREDIT@100//"));
    // The amount is written into the grid without being typed, so nothing but its presence in the
    // credit column can draw the cursor past the debit.
    hote->grille.DonneeL(1, colonne::Credit, 150.0);
    hote->grille.DonneeL(1, colonne::Devise, QStringLiteral("E"));
    hote->va(1, colonne::LibManu);
    ASSERT_TRUE(hote->tape(QStringLiteral("Règlement")));
    EXPECT_EQ(hote->grille.Curcol(), colonne::Credit);
}

TEST_F(CellulesTest, LigneAutomatiquePasseLesCellulesRemplies)
{
    hote->cellules.options.modeLibelle = u'T';
    hote->prepare(QStringLiteral("REF@70//COMPTE@85//LIBMANU@250//DEBIT@100//CREDIT@100//"));
    hote->va(1, colonne::Ref);
    ASSERT_TRUE(hote->tape(QStringLiteral("F1")));
    ASSERT_TRUE(hote->tape(QStringLiteral("607000")));
    ASSERT_TRUE(hote->tape(QStringLiteral("Achats")));
    // Switched on only after the first line has been filled by hand. That line supplies the
    // reference and label that the second one copies.
    hote->cellules.modeLigne = 2;
    hote->va(1, colonne::Ref);
    hote->grille.Deplacement(grid::deplacement::Bas);
    // REF copied and passed over, COMPTE empty: the cursor stops there.
    EXPECT_EQ(hote->cellule(2, colonne::Ref), QStringLiteral("F1"));
    EXPECT_EQ(hote->grille.Curcol(), colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("401DUPONT")));
    // The label of the line above is copied and passed over; no amount proposed: the cursor
    // stops on the side a supplier takes in a purchase journal.
    EXPECT_EQ(hote->cellule(2, colonne::LibManu), QStringLiteral("Achats"));
    EXPECT_TRUE(hote->appels.contains(QStringLiteral("MontantAutomatique 2")));
    EXPECT_EQ(hote->grille.Curcol(), colonne::Credit);
}

TEST_F(CellulesTest, LeLibelleDuModeleConstruitArreteLeCurseur)
{
    hote->cellules.nbLignesModele = 2;
    hote->cellules.premiereLigneModele = 1;
    hote->modeles[1] = { 1, QStringLiteral("607000"), QStringLiteral("mars"), QStringLiteral("ACH") };
    hote->modeles[2] = { -1, QStringLiteral("401DUPONT"), QStringLiteral("IDEM"), QString() };
    hote->prepare(QStringLiteral("COMPTE@85//LIBMANU@250//DEBIT@100//CREDIT@100//"));
    hote->va(1, colonne::Compte);
    EXPECT_EQ(hote->cellule(1, colonne::Compte), QStringLiteral("607000"));
    hote->grille.Deplacement(grid::deplacement::Suivante);
    EXPECT_EQ(hote->grille.Curcol(), colonne::LibManu);
    // The model's text "mars" is not taken as it stands: the label is built with "ACH" in front of
    // it. The cursor stops here although the cell is already filled, so the user can look at the
    // label.
    EXPECT_EQ(hote->cellule(1, colonne::LibManu), QStringLiteral("Libellé ACH mars"));
}

// The date is made invalid as in the date test, but the user is leaving an empty line. The entry
// is accepted and the date check is not called at all, so a blank line cannot hold the user back.
TEST_F(CellulesTest, QuitterUneLigneVideNeControleRien)
{
    hote->prepare();
    hote->va(1, colonne::Date);
    hote->versQuitter = true;
    hote->dateValide = false;
    EXPECT_TRUE(hote->tape(QStringLiteral("20/03/08")));
    EXPECT_FALSE(hote->appels.contains(QStringLiteral("DateJourValide 1")));
}

// A voucher in dollars: a debit typed gives the currency debit its dollar value at the voucher's
// date, a currency credit typed gives the credit its euro value; both totals follow.
TEST_F(CellulesTest, LesMontantsDUnePieceEnDeviseSeConvertissent)
{
    // The rate is dated 01/01/2008, before the voucher, so the dollar has a rate to use. Without
    // one the currency is refused, as shown above.
    execute(QStringLiteral("INSERT INTO DeviseL (Code, [Date], Valeur, valeuro) VALUES ('USD', #01/01/2008#, 1.5, 1.5)"));
    hote->cellules.entete.devise = QStringLiteral("USD");
    // Set on the shared company record, which other code reads through core::dossier(), and before
    // prepare() builds the grid.
    core::dossier().MultiDevise = true;
    const vb::Variant date = hote->cellules.entete.dateEcriture;
    // The expected values come from the same conversion function, with the voucher's date, so they
    // carry the same rounding as the grid and can be compared exactly.
    const double dollars = core::ConvertitMontantDevise(100, date, QStringLiteral("E"), QStringLiteral("USD")).toDouble();
    const double euros = core::ConvertitMontantDevise(30, date, QStringLiteral("USD"), QStringLiteral("E")).toDouble();
    // Guards for the test itself. If the conversion gave 0 or returned 100 unchanged, the later
    // comparisons could pass without any real conversion.
    ASSERT_NE(dollars, 0);
    ASSERT_NE(dollars, 100);
    hote->prepare();
    hote->va(1, colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("607000")));
    hote->va(1, colonne::Debit);
    ASSERT_TRUE(hote->tape(QStringLiteral("100")));
    EXPECT_EQ(core::ValNum(hote->grille.DonneeL(1, colonne::DevDeb)), dollars);
    EXPECT_EQ(hote->cellules.totaux().debit, 100);
    EXPECT_EQ(hote->cellules.totaux().devDebit, dollars);
    hote->va(1, colonne::Compte);
    hote->grille.Deplacement(grid::deplacement::Bas);
    ASSERT_EQ(hote->grille.CurLig(), 2);
    ASSERT_EQ(hote->grille.Curcol(), colonne::Compte);
    ASSERT_TRUE(hote->tape(QStringLiteral("512000")));
    hote->grille.MoveCellule(2, colonne::DevCre);
    ASSERT_EQ(hote->grille.Curcol(), colonne::DevCre);
    hote->tape(QStringLiteral("30"));
    EXPECT_EQ(core::ValNum(hote->grille.DonneeL(2, colonne::Credit)), euros);
    EXPECT_EQ(hote->cellules.totaux().devCredit, 30);
    EXPECT_EQ(hote->cellules.totaux().credit, euros);
}

} // namespace
