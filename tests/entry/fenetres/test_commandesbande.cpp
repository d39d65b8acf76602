// The entry window's commands around the band: the mouse wheel, the band's colour and font kept
// for the workstation.

#include "entry/commandes.h"
#include "entry/ecrituresmaj.h"
#include "entry/fenetres/frmpopupsaisie.h"
#include "entry/fenetres/frmsaisrech.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/pilote.h"
#include "platform/vb/nombres.h"
#include "platform/qorctl/qormessage.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

using entry::frmEcri;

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
