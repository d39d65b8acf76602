// The band of the entry window as a user drives it: a month of journal VT shown at its end, the
// arrows moving the cursor, Enter opening a voucher on its first line or on a line, the voucher
// reserved for this workstation and refused when another one holds it, the totals kinds in turn.

#include "company/preferences.h"
#include "company/taches.h"
#include "core/valeurs.h"
#include "entry/bandeau.h"
#include "entry/ecrituresmaj.h"
#include "platform/forms/pilote.h"
#include "platform/vb/format.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

class FenetreBandeau : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        ASSERT_TRUE(company::registre().InitTache());
        premiere = piece(vb::DateSerial(2008, 3, 5), QStringLiteral("FA0098"));
        seconde = piece(vb::DateSerial(2008, 3, 12), QStringLiteral("FA0099"));
    }
    void TearDown() override
    {
        autre.reinitialise();
        SocieteSaisieFenetres::TearDown();
    }
    long piece(const vb::DateVB& date, const QString& reference)
    {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        e.Journal = QStringLiteral("VT");
        e.Date = vb::Variant(date);
        QList<entry::LigneEcriture> lignes;
        for (const auto& [compte, sens] : { std::pair { "411000", 1 }, std::pair { "706000", -1 } }) {
            entry::LigneEcriture l;
            entry::InitLigneEcriture(l);
            l.Compte = QString::fromLatin1(compte);
            l.Sens = sens;
            l.Montant = vb::Currency::fromDouble(100);
            l.Reference = reference;
            lignes << l;
        }
        EXPECT_TRUE(entry::EcritPiece(e, lignes));
        return e.Piece;
    }
    frmEcri& ouvreBande()
    {
        frmEcri& f = ouvre();
        pilote->focus(f.Saisie(frmEcri::ChampJournal));
        pilote->saisit(f.Saisie(frmEcri::ChampJournal), QStringLiteral("VT"));
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
        pilote->focus(f.PictureEnt);
        forms::DoEvents();
        return f;
    }
    const entry::Bandeau& bande(frmEcri& f) { return f.bandeau()->bandeau(); }
    // With the header fields (EENT), the last voucher opened from the band and its day changed
    // through the day field.
    frmEcri& changeLeJour(const QString& jour)
    {
        company::MagasinPreferences& p = company::preferences();
        p.Parametre = QStringLiteral("VT");
        p.PutPref(QStringLiteral("EENT"), QStringLiteral("O"));
        p.Parametre.clear();
        frmEcri& f = ouvreBande();
        pilote->touche(forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_EQ(f.etat().entete.Piece, seconde);
        EXPECT_TRUE(f.Saisie(frmEcri::ChampDate).Enabled());
        EXPECT_EQ(f.Saisie(frmEcri::ChampDate).Text(), QStringLiteral("12"));
        pilote->focus(f.Saisie(frmEcri::ChampDate));
        pilote->saisit(f.Saisie(frmEcri::ChampDate), jour);
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
        return f;
    }

    long premiere = 0, seconde = 0;
    company::RegistreTaches autre;
};

TEST_F(FenetreBandeau, LeMoisDuJournalSAfficheASaFin)
{
    frmEcri& f = ouvreBande();
    const entry::Bandeau& b = bande(f);
    ASSERT_EQ(b.derniere(), 5);
    EXPECT_EQ(b.rangee(0).piece, premiere);
    EXPECT_EQ(b.rangee(0).genre, entry::RangeeEntete);
    EXPECT_EQ(b.rangee(5).genre, entry::RangeeLigne);
    EXPECT_EQ(b.courante(), 5);
    pilote->touche(forms::vbKeyUp);
    EXPECT_EQ(b.courante(), 4);
    pilote->touche(forms::vbKeyPageUp, forms::vbCtrlMask);
    EXPECT_EQ(b.courante(), 0);
    image(f, QStringLiteral("saisie-bandeau.png"));
}

TEST_F(FenetreBandeau, EntreeSurUnEnteteOuvreLaPieceSurSaPremiereLigne)
{
    frmEcri& f = ouvreBande();
    pilote->touche(forms::vbKeyPageUp, forms::vbCtrlMask);
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(f.etat().entete.Piece, premiere);
    EXPECT_EQ(f.grille().CurMaxLigne(), 2);
    EXPECT_EQ(f.grille().CurLig(), 1);
    // Held for this workstation: another one cannot take it.
    const QString cle = QStringLiteral("25=") + QString::number(premiere);
    ASSERT_TRUE(autre.InitTache());
    EXPECT_FALSE(autre.ReserveTache(cle, cle).isEmpty());
}

TEST_F(FenetreBandeau, EntreeSurUneLigneOuvreLaPieceSurCetteLigne)
{
    frmEcri& f = ouvreBande();
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(f.etat().entete.Piece, seconde);
    EXPECT_EQ(f.grille().CurLig(), 2);
}

TEST_F(FenetreBandeau, UnePieceTenueParUnAutrePosteEstRefusee)
{
    ASSERT_TRUE(autre.InitTache());
    const QString cle = QStringLiteral("25=") + QString::number(seconde);
    ASSERT_TRUE(autre.ReserveTache(cle, cle).isEmpty());
    frmEcri& f = ouvreBande();
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre,
        QStringLiteral("Accès pièce ") + QString::number(seconde) + QStringLiteral(" refusé"));
    EXPECT_EQ(f.etat().entete.Piece, 0);
    EXPECT_EQ(core::ValNum(f.grille().DonneeL(1, QStringLiteral("NUMERO"))), 0);
}

TEST_F(FenetreBandeau, LesTotauxChangentDeGenreAChaquePression)
{
    frmEcri& f = ouvreBande();
    QStringList titres;
    for (int i = 0; i < 4; ++i) {
        f.AfficheTotaux(true);
        titres << f.info(0).Caption().section(u' ', 0, 2, QString::SectionSkipEmpty).trimmed();
    }
    EXPECT_EQ(titres,
        QStringList({ QStringLiteral("Totaux compte"), QStringLiteral("Totaux pièce"),
            QStringLiteral("Totaux Journal VT"), QStringLiteral("Totaux Journal VT") }));
    EXPECT_TRUE(f.info(0).Caption().contains(QStringLiteral("Ventes")));
    EXPECT_EQ(f.info(1).Caption(), QStringLiteral("Total Débit 200,00 "));
}

// With the header fields (EENT), a new day typed for a voucher opened from the band moves its
// stored lines and its grid lines to that day.
TEST_F(FenetreBandeau, UnNouveauJourDeplaceLaPieceOuverte)
{
    frmEcri& f = changeLeJour(QStringLiteral("20"));
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    const QString piece = QString::number(seconde);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = ") + piece + QStringLiteral(" AND [Date] = #03/20/2008#")), 2);
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("DATE"))), QStringLiteral("20/03/08"));
    EXPECT_EQ(vb::Format(f.etat().entete.Date, QStringLiteral("dd/mm/yy")), QStringLiteral("20/03/08"));
    EXPECT_EQ(nombre(QStringLiteral("EcrEntModif")), 0) << "a voucher entered here leaves no trail";
}

// The same move of a voucher that another program of the range transferred: its header as it
// stood goes to the legal trail, the reason asked once.
TEST_F(FenetreBandeau, LeJourChangeDUnePieceTransfereeLaisseSonEnteteALaTrace)
{
    const QString piece = QString::number(seconde);
    execute(QStringLiteral("UPDATE EcrEnt SET OrigineCreation = 'Transfert comptable' WHERE Piece = ") + piece);
    int demandes = 0;
    pilote->quandAffichee(QStringLiteral("EcrRaisonModif"), [&](forms::Form& d) {
        ++demandes;
        forms::Control& raison = pilote->controle(d, QStringLiteral("Saisie"), 0);
        pilote->saisit(raison, QStringLiteral("Date de livraison"));
        pilote->touche(forms::vbKeyReturn);
    });
    changeLeJour(QStringLiteral("20"));
    EXPECT_EQ(demandes, 1);
    EXPECT_EQ(pilote->modalesBloquees(), 0);
    ASSERT_EQ(nombre(QStringLiteral("EcrEntModif WHERE Piece = ") + piece), 1);
    EXPECT_EQ(vb::Format(valeur(QStringLiteral("SELECT [Date] FROM EcrEntModif")), QStringLiteral("dd/mm/yy")),
        QStringLiteral("12/03/08"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT RaisonModif FROM EcrEntModif"))),
        QStringLiteral("[MODIF_ENTETE]Date de livraison"));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = ") + piece + QStringLiteral(" AND [Date] = #03/20/2008#")), 2);
}

} // namespace

namespace {

// Another window changed a voucher while the focus is on the band: the band shows it as it now
// stands.
TEST_F(FenetreBandeau, CouranteHorsDeLaGrilleRemplitLaBandeANouveau)
{
    frmEcri& f = ouvreBande();
    const entry::Bandeau& b = bande(f);
    ASSERT_EQ(b.rangee(0).piece, premiere);
    execute(QStringLiteral("UPDATE EcrEnt SET LibPiece = 'Avoir Durand' WHERE Piece = ")
        + QString::number(premiere));
    f.Courante(vb::Variant(), vb::Variant());
    EXPECT_EQ(core::TexteOuVide(b.rangee(0).entete.LibPiece), QStringLiteral("Avoir Durand"));
    EXPECT_TRUE(f.etat().ecrituresEcrites);
}

} // namespace
