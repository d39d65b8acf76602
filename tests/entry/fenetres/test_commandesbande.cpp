// The entry window's commands around the band: the filter and go-to menus, the mouse wheel, the
// band's colour and font kept for the workstation.

#include "company/preferences.h"
#include "entry/commandes.h"
#include "entry/ecrituresmaj.h"
#include "entry/fenetres/frmpopupsaisie.h"
#include "entry/fenetres/frmsaisrech.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/menu.h"
#include "platform/forms/pilote.h"
#include "platform/qorctl/qormessage.h"
#include "platform/vb/nombres.h"
#include "session/listes.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <QMenu>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

class CommandesBandeau : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        oreal = piece(5, QStringLiteral("Facture L'Oréal"), QStringLiteral("FA'1"), 100);
        dupont = piece(10, QStringLiteral("Facture Dupont"), QStringLiteral("FA2"), 250);
        martin = piece(20, QStringLiteral("Facture Martin"), QStringLiteral("FA3"), 40);
    }
    long piece(int jour, const QString& libelle, const QString& reference, double montant)
    {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        e.Journal = QStringLiteral("VT");
        e.Date = vb::Variant(vb::DateSerial(2008, 3, jour));
        e.LibPiece = libelle;
        e.Devise = QStringLiteral("E");
        QList<entry::LigneEcriture> lignes;
        for (const auto& [compte, sens] : { std::pair { "411000", 1 }, std::pair { "706000", -1 } }) {
            entry::LigneEcriture l;
            entry::InitLigneEcriture(l);
            l.Compte = QString::fromLatin1(compte);
            l.Sens = sens;
            l.Montant = vb::Currency::fromDouble(montant);
            l.Reference = reference;
            lignes << l;
        }
        EXPECT_TRUE(entry::EcritPiece(e, lignes));
        return e.Piece;
    }
    // The window on VT in March 2008, the focus on the band.
    frmEcri& surLaBande()
    {
        frmEcri& f = ouvre();
        pilote->focus(f.Saisie(frmEcri::ChampJournal));
        pilote->saisit(f.Saisie(frmEcri::ChampJournal), QStringLiteral("VT"));
        pilote->touche(forms::vbKeyTab);
        pilote->touche(forms::vbKeyTab);
        pilote->focus(f.PictureEnt);
        forms::DoEvents();
        return f;
    }
    // The vouchers the band shows, in its order.
    QList<long> piecesDeLaBande(frmEcri& f)
    {
        const entry::Bandeau& b = f.bandeau()->bandeau();
        QList<long> pieces;
        for (int p = 0; p <= b.derniere(); ++p)
            if (!b.rangee(p).vide() && !pieces.contains(b.rangee(p).piece)) pieces << b.rangee(p).piece;
        return pieces;
    }
    // A pop-up menu of the window: the item chosen, then, when the item opens the search window,
    // the value typed there and Enter, or Escape when `valeur` is empty.
    void parLeMenu(frmEcri& f, int bouton, const QString& element, const std::optional<QString>& recherche = {})
    {
        pilote->menus().choisis(element);
        if (recherche) tapeRecherche(*recherche);
        pilote->clique(f.Bouton(bouton));
        forms::DoEvents();
    }
    void tapeRecherche(const QString& valeur)
    {
        pilote->quandAffichee(QStringLiteral("FrmSaisRech"), [this, valeur](forms::Form& r) {
            auto& recherche = dynamic_cast<entry::FrmSaisRech&>(r);
            pilote->focus(recherche.Saisie(0));
            if (valeur.isEmpty()) {
                pilote->touche(forms::vbKeyEscape);
                return;
            }
            pilote->saisit(recherche.Saisie(0), valeur);
            pilote->touche(forms::vbKeyReturn);
        });
    }
    long oreal = 0, dupont = 0, martin = 0;
};

TEST_F(CommandesBandeau, LaMoletteDeplaceDUnePieceAPartirDe120)
{
    frmEcri& f = surLaBande();
    entry::Bandeau& b = f.bandeau()->bandeau();
    const int avant = b.courante();
    f.MsgHook.recoit(qorctl::WM_MOUSEWHEEL, static_cast<long>(static_cast<unsigned long>(static_cast<unsigned short>(-119)) << 16), 0);
    EXPECT_EQ(b.courante(), avant);
    f.MsgHook.recoit(qorctl::WM_MOUSEWHEEL, static_cast<long>(static_cast<unsigned long>(static_cast<unsigned short>(120)) << 16), 0);
    EXPECT_NE(b.courante(), avant);
}

} // namespace

namespace {

TEST_F(CommandesBandeau, LaCouleurChoisieEstGardeePourLePoste)
{
    frmEcri& f = surLaBande();
    EXPECT_EQ(f.PictureEnt.ForeColor(), 0);
    forms::ReponseDialogue r;
    r.annule = false;
    r.couleur = vb::RGB(0, 0, 128);
    pilote->dialogues().reponds(r);
    f.ChoixCouleur(0);
    EXPECT_EQ(f.PictureEnt.ForeColor(), vb::RGB(0, 0, 128));
    EXPECT_EQ(entry::CouleurBande(), vb::RGB(0, 0, 128));
    pilote->dialogues().annule();
    f.ChoixCouleur(0);
    EXPECT_EQ(f.PictureEnt.ForeColor(), vb::RGB(0, 0, 128));
}

TEST_F(CommandesBandeau, UnePoliceInconnuePrendCelleDuJournal)
{
    entry::EcritPoliceBande({ QStringLiteral("Police Introuvable 42"), 12, true, false });
    frmEcri& f = surLaBande();
    EXPECT_EQ(f.PictureEnt.FontName(), f.Saisie(frmEcri::ChampJournal).FontName());
    EXPECT_EQ(f.PictureEnt.FontBold(), f.Saisie(frmEcri::ChampJournal).FontBold());
}

} // namespace

namespace {

// Each filter item narrows the band to the vouchers that match the value typed in the search
// window, a quote typed included, and carries the check mark.
TEST_F(CommandesBandeau, LeFiltreChoisiResserreLaBande)
{
    const struct
    {
        const char* element;
        int index; // of the item in the menu
        const char* valeur;
        int piece; // 0 L'Oréal, 1 Dupont, 2 Martin
    } cas[] = {
        { "Libellé Pièce", 2, "L'Oré", 0 },
        { "Référence", 3, "FA'1", 0 },
        { "Référence", 3, "FA2", 1 },
        { "Libellé Pièce", 2, "Martin", 2 },
    };
    const QList<long> pieces { oreal, dupont, martin };
    frmEcri& f = surLaBande();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.valeur);
        parLeMenu(f, frmEcri::BoutonFiltre, QString::fromUtf8(c.element), QString::fromUtf8(c.valeur));
        EXPECT_EQ(piecesDeLaBande(f), QList<long> { pieces[c.piece] });
        EXPECT_EQ(pilote->menus().montres().last().nom, QStringLiteral("PopupEcr"));
        EXPECT_TRUE(entry::PopupSaisie().MnuEcr(c.index).Checked());
    }
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->menus().inattendus(), 0);
    forms::Control& filtre = f.Bouton(frmEcri::BoutonFiltre);
    imageAvec(f, *entry::PopupSaisie().PopupEcr.sousMenu(),
        filtre.widget()->mapTo(f.widget(), QPoint(0, filtre.widget()->height())), QStringLiteral("menu-filtre.png"));
}

// The amount item: the amount, its tolerance and the side typed in the search window keep the
// vouchers with a line in that range (L'Oréal 100, Dupont 250, Martin 40 on each side).
TEST_F(CommandesBandeau, LeFiltreParMontantGardeLesPiecesDansLaTolerance)
{
    const struct
    {
        const char* montant;
        const char* tolerance;
        const char* sens;
        QList<int> pieces; // 0 L'Oréal, 1 Dupont, 2 Martin
    } cas[] = {
        { "45", "10", "", { 2 } },
        { "200", "60", "C", { 1 } },
        { "100", "150", "D", { 0, 1, 2 } },
        { "300", "10", "", {} },
    };
    const QList<long> pieces { oreal, dupont, martin };
    frmEcri& f = surLaBande();
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.montant) + " " + c.tolerance + " " + c.sens);
        pilote->menus().choisis(QStringLiteral("Montant"));
        pilote->quandAffichee(QStringLiteral("FrmSaisRech"), [this, c](forms::Form& r) {
            auto& recherche = dynamic_cast<entry::FrmSaisRech&>(r);
            pilote->focus(recherche.Saisie(0));
            pilote->saisit(recherche.Saisie(0), QString::fromLatin1(c.montant));
            pilote->touche(forms::vbKeyReturn);
            pilote->saisit(recherche.Saisie(1), QString::fromLatin1(c.tolerance));
            pilote->touche(forms::vbKeyReturn);
            pilote->focus(recherche.Saisie(entry::FrmSaisRech::ChampSens));
            pilote->saisit(recherche.Saisie(entry::FrmSaisRech::ChampSens), QString::fromLatin1(c.sens));
            pilote->touche(forms::vbKeyReturn);
        });
        pilote->clique(f.Bouton(frmEcri::BoutonFiltre));
        forms::DoEvents();
        QList<long> attendues;
        for (int i : c.pieces) attendues << pieces[i];
        EXPECT_EQ(piecesDeLaBande(f), attendues);
        EXPECT_TRUE(entry::PopupSaisie().MnuEcr(6).Checked());
    }
    EXPECT_TRUE(pilote->messages().boites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(pilote->menus().inattendus(), 0);
    EXPECT_TRUE(f.Loaded());
}

// A new voucher typed while the band is filtered: once its first line is stored, "Actualiser"
// offers to apply the filter again.
TEST_F(CommandesBandeau, UnePieceSaisieSousUnFiltreMontreActualiser)
{
    frmEcri& f = surLaBande();
    parLeMenu(f, frmEcri::BoutonFiltre, QStringLiteral("Libellé Pièce"), QStringLiteral("Dupont"));
    ASSERT_EQ(piecesDeLaBande(f), QList<long> { dupont });
    ASSERT_FALSE(f.btnRefresh.Visible());
    pilote->focus(f.Saisie1);
    forms::DoEvents();
    const int ligne = f.grille().CurLig();
    ASSERT_TRUE(vb::CStr(f.grille().DonneeL(ligne, colonne::Compte)).isEmpty());
    pilote->saisit(f.Saisie1, QStringLiteral("706000"));
    for (int i = 0; i < 12 && f.grille().Curcol() != colonne::Debit; ++i)
        pilote->touche(forms::vbKeyReturn);
    pilote->saisit(f.Saisie1, QStringLiteral("5"));
    for (int i = 0; i < 12 && f.grille().CurLig() == ligne; ++i)
        pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    ASSERT_NE(f.etat().entete.Piece, dupont);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = ") + QString::number(f.etat().entete.Piece)), 1);
    EXPECT_TRUE(f.btnRefresh.Visible());
}

// A stored line of a filtered voucher emptied and left is deleted: "Actualiser" offers to apply
// the filter again.
TEST_F(CommandesBandeau, UneLigneVideeSupprimeeSousUnFiltreMontreActualiser)
{
    frmEcri& f = surLaBande();
    parLeMenu(f, frmEcri::BoutonFiltre, QStringLiteral("Libellé Pièce"), QStringLiteral("Dupont"));
    ASSERT_EQ(piecesDeLaBande(f), QList<long> { dupont });
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    ASSERT_EQ(f.etat().entete.Piece, dupont);
    ASSERT_FALSE(f.btnRefresh.Visible());
    const int ligne = f.grille().CurLig();
    for (const QString& id : { colonne::Compte, colonne::Debit, colonne::Credit, colonne::LibManu })
        f.grille().DonneeL(ligne, id, QString());
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->touche(ligne == 1 ? forms::vbKeyDown : forms::vbKeyUp);
    forms::DoEvents();
    ASSERT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = ") + QString::number(dupont)), 1);
    EXPECT_TRUE(f.btnRefresh.Visible());
}

// Under a filter, a new voucher's only line saved by "&Valider;F2", then balanced on the suspense
// account as the journal asks without a question: "Actualiser" is offered.
TEST_F(CommandesBandeau, UneLigneDeSoldeSousUnFiltreMontreActualiser)
{
    company::PutPref(QStringLiteral("E20"), QStringLiteral("O"));
    company::PutPref(QStringLiteral("E21"), QStringLiteral("N"));
    frmEcri& f = surLaBande();
    parLeMenu(f, frmEcri::BoutonFiltre, QStringLiteral("Libellé Pièce"), QStringLiteral("Dupont"));
    ASSERT_EQ(piecesDeLaBande(f), QList<long> { dupont });
    pilote->focus(f.Saisie1);
    forms::DoEvents();
    pilote->saisit(f.Saisie1, QStringLiteral("411000"));
    for (int i = 0; i < 12 && f.grille().Curcol() != colonne::Debit; ++i)
        pilote->touche(forms::vbKeyReturn);
    pilote->saisit(f.Saisie1, QStringLiteral("30"));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '471000' AND Montant = 30")), 1);
    EXPECT_TRUE(f.btnRefresh.Visible());
}

// "Supprimer filtre" is offered only while a filter is active and brings back every voucher,
// from the one the band showed; leaving the search window without a value removes the filter
// too, the first voucher current.
TEST_F(CommandesBandeau, SupprimerLeFiltreRendToutesLesPieces)
{
    frmEcri& f = surLaBande();
    const entry::Bandeau& b = f.bandeau()->bandeau();
    parLeMenu(f, frmEcri::BoutonFiltre, QStringLiteral("Libellé Pièce"), QStringLiteral("Dupont"));
    ASSERT_EQ(piecesDeLaBande(f), QList<long> { dupont });
    parLeMenu(f, frmEcri::BoutonFiltre, QStringLiteral("Supprimer filtre"));
    EXPECT_TRUE(b.filtre().isEmpty());
    EXPECT_EQ(b.rangee(b.courante()).piece, dupont);
    EXPECT_EQ(piecesDeLaBande(f), (QList<long> { dupont, martin }));
    parLeMenu(f, frmEcri::BoutonFiltre, QStringLiteral("Référence"), QStringLiteral("FA3"));
    ASSERT_EQ(piecesDeLaBande(f), QList<long> { martin });
    parLeMenu(f, frmEcri::BoutonFiltre, QStringLiteral("Référence"), QString());
    EXPECT_TRUE(b.filtre().isEmpty());
    EXPECT_EQ(b.rangee(b.courante()).piece, oreal);
    EXPECT_EQ(piecesDeLaBande(f), (QList<long> { oreal, dupont, martin }));

    const QList<forms::MenuMontre>& vus = pilote->menus().montres();
    ASSERT_EQ(vus.size(), 4);
    EXPECT_FALSE(vus[0].actifs().contains(QStringLiteral("Supprimer filtre")));
    EXPECT_TRUE(vus[1].actifs().contains(QStringLiteral("Supprimer filtre")));
    EXPECT_EQ(vus[1].coches(), QStringList { QStringLiteral("Libellé Pièce") });
    EXPECT_TRUE(vus[2].coches().isEmpty());
    EXPECT_TRUE(vus[3].actifs().contains(QStringLiteral("Supprimer filtre")));
    for (int i : { 1, 2, 3, 4, 5, 6, 8 })
        EXPECT_FALSE(entry::PopupSaisie().MnuEcr(i).Checked()) << i;
    EXPECT_EQ(pilote->menus().inattendus(), 0);
}

// "Aller à" by reference: the voucher found is shown, a quote typed included; a reference not in
// the journal is said so and the band stays where it was.
TEST_F(CommandesBandeau, AllerALaReference)
{
    frmEcri& f = surLaBande();
    const entry::Bandeau& b = f.bandeau()->bandeau();
    parLeMenu(f, frmEcri::BoutonAllerA, QStringLiteral("Référence"), QStringLiteral("FA'1"));
    EXPECT_EQ(b.rangee(b.courante()).piece, oreal);
    parLeMenu(f, frmEcri::BoutonAllerA, QStringLiteral("Référence"), QStringLiteral("FA2"));
    EXPECT_EQ(b.rangee(b.courante()).piece, dupont);
    EXPECT_TRUE(pilote->messages().boites().isEmpty());

    parLeMenu(f, frmEcri::BoutonAllerA, QStringLiteral("Référence"), QStringLiteral("FA9"));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().first().texte,
        QStringLiteral("La référence FA9 n'a pas été trouvée sur le journal\nVT"));
    EXPECT_EQ(pilote->messages().boites().first().titre, QStringLiteral("Aller à"));
    EXPECT_EQ(b.rangee(b.courante()).piece, dupont);
    EXPECT_EQ(pilote->menus().montres().first().legendes(), (QStringList { "Pièce", "Référence" }));
}

// The band's voucher deleted when another program of the range transferred it: its header and its
// lines go to the legal trail, the reason asked once.
TEST_F(CommandesBandeau, UnePieceTransfereeSupprimeeDepuisLaBandeLaisseSaTrace)
{
    frmEcri& f = surLaBande();
    const entry::Bandeau& b = f.bandeau()->bandeau();
    const long piece = b.rangee(b.courante()).piece;
    execute(QStringLiteral("UPDATE EcrEnt SET OrigineCreation = 'Transfert comptable' WHERE Piece = %1").arg(piece));
    int demandes = 0;
    pilote->quandAffichee(QStringLiteral("EcrRaisonModif"), [&](forms::Form& d) {
        ++demandes;
        pilote->saisit(pilote->controle(d, QStringLiteral("Saisie"), 0), QStringLiteral("Facture annulée"));
        pilote->touche(forms::vbKeyReturn);
    });
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->touche(forms::vbKeyDelete);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Piece = %1").arg(piece)), 0);
    EXPECT_EQ(demandes, 1);
    EXPECT_EQ(pilote->modalesBloquees(), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEntModif WHERE Piece = %1 AND OrigineCreation = 'Transfert comptable'").arg(piece)), 1);
    EXPECT_EQ(nombre(QStringLiteral("EcrituresModif WHERE Piece = %1").arg(piece)), 2);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT RaisonModif FROM EcrEntModif"))),
        QStringLiteral("[SUPPR_ENTETE]Facture annulée"));
}

// Delete on a band row deletes its voucher once confirmed; the band keeps the focus and shows
// the other vouchers.
TEST_F(CommandesBandeau, SupprSurUneRangeeDeLaBandeSupprimeSaPiece)
{
    frmEcri& f = surLaBande();
    const entry::Bandeau& b = f.bandeau()->bandeau();
    const long piece = b.rangee(b.courante()).piece;
    ASSERT_NE(piece, 0);
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->touche(forms::vbKeyDelete);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(pilote->messages().boites().first().texte.startsWith(
        QStringLiteral("La pièce %1 et toutes les écritures").arg(piece)));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Piece = %1").arg(piece)), 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = %1").arg(piece)), 0);
    EXPECT_FALSE(piecesDeLaBande(f).contains(piece));
    EXPECT_EQ(piecesDeLaBande(f).size(), 2);
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.PictureEnt);
}

// "Avancée" opens the entries list for a choice; the entry chosen there brings the band to its
// voucher, with no filter. An entry of another journal is refused as "Aller à" refuses it.
class RechercheAvancee : public CommandesBandeau
{
protected:
    void SetUp() override
    {
        CommandesBandeau::SetUp();
        lists::installeListes();
    }
    void TearDown() override
    {
        session::installeServicesListes(nullptr);
        CommandesBandeau::TearDown();
    }
    // Opens the list from the filter menu, goes down to the first entry whose voucher `voulue`
    // accepts and chooses it with Enter; that voucher, 0 when none was found.
    long choisitDansLaListe(frmEcri& f, const std::function<bool(long)>& voulue)
    {
        pilote->menus().choisis(QStringLiteral("Avancée"));
        pilote->clique(f.Bouton(frmEcri::BoutonFiltre));
        if (!pilote->attendOuverture(QStringLiteral("frmQORListe"))) return 0;
        lists::Liste& liste = lists::ListesOuvertes().first()->liste();
        const auto piece = [&] {
            return vb::CLng(valeur(
                QStringLiteral("SELECT Piece FROM Ecritures WHERE Numero = %1").arg(vb::CLng(liste.GetID()))));
        };
        for (int i = 0; i < 6 && !voulue(piece()); ++i)
            pilote->touche(forms::vbKeyDown);
        const long choisie = piece();
        if (!voulue(choisie)) return 0;
        pilote->touche(forms::vbKeyReturn);
        pilote->attendFermeture(QStringLiteral("frmQORListe"));
        return choisie;
    }
};

TEST_F(RechercheAvancee, LEcritureChoisieMeneALaPieceSansFiltre)
{
    frmEcri& f = surLaBande();
    const entry::Bandeau& b = f.bandeau()->bandeau();
    const long avant = b.rangee(b.courante()).piece;
    const long choisie = choisitDansLaListe(f, [&](long p) { return p != avant; });
    ASSERT_NE(choisie, 0);
    EXPECT_EQ(b.rangee(b.courante()).piece, choisie);
    EXPECT_TRUE(b.filtre().isEmpty());
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.PictureEnt);
    EXPECT_EQ(pilote->menus().inattendus(), 0);
}

TEST_F(RechercheAvancee, UneEcritureDUnAutreJournalEstRefusee)
{
    for (const char* table : { "EcrEnt", "Ecritures" })
        execute(QStringLiteral("UPDATE %1 SET Journal = 'OD' WHERE Piece = %2").arg(QString::fromLatin1(table)).arg(martin));
    frmEcri& f = surLaBande();
    const entry::Bandeau& b = f.bandeau()->bandeau();
    const long avant = b.rangee(b.courante()).piece;
    ASSERT_EQ(choisitDansLaListe(f, [&](long p) { return p == martin; }), martin);
    EXPECT_EQ(b.rangee(b.courante()).piece, avant);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(pilote->messages().boites().first().texte.startsWith(
        QStringLiteral("La piece %1 n'a pas été trouvée sur le journal\nVT").arg(martin)))
        << pilote->messages().boites().first().texte.toStdString();
    EXPECT_EQ(pilote->messages().boites().first().titre, QStringLiteral("Aller à"));
}

} // namespace
