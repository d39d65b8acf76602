// The voucher entry window driven as a user drives it: opened from the menu on no journal,
// a journal typed (or refused), the month checked, a given voucher refused or opened alone,
// the window keys and the close box.

#include "platform/forms/pilote.h"
#include "tests/entry/cas_refus.h"
#include "tests/support/noms.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

// A message as its box shows it: without its kind, "@" starting a line.
QString affiche(const char* message)
{
    // The kind mark is dropped only when the second character is "#", so "!#Le journal..." becomes
    // "Le journal..." and a text without the mark passes whole. The size test comes first because
    // at(1) needs two characters.
    QString t = QString::fromUtf8(message);
    if (t.size() > 1 && t.at(1) == u'#') t = t.mid(2);
    return t.replace(u'@', u'\n');
}

class FenetreSaisie : public SocieteSaisieFenetres
{
protected:
    // Gives "Saisie(1)" for element 1 of a control array, the bare name for a control whose index
    // is negative, and an empty string when no control has the focus.
    QString nomFocus() const
    {
        forms::Control* c = forms::Screen::ActiveControl();
        if (!c) return {};
        return c->Index() >= 0 ? c->Name() + u'(' + QString::number(c->Index()) + u')' : c->Name();
    }
    // Types the code and leaves the field with Tab, since leaving it is what sets off the check of
    // the journal. The events are then run so that the focus and any message have settled before
    // the caller looks at them.
    void tapeJournal(frmEcri& f, const QString& code)
    {
        pilote->focus(f.Saisie(frmEcri::ChampJournal));
        pilote->saisit(f.Saisie(frmEcri::ChampJournal), code);
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
    }
};

TEST_F(FenetreSaisie, LeMenuOuvreLaFenetreSansJournal)
{
    frmEcri& f = ouvre();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Caption(), QStringLiteral("Saisie des écritures"));
    EXPECT_TRUE(f.Saisie(frmEcri::ChampJournal).Text().isEmpty());
    EXPECT_EQ(f.Saisie(frmEcri::ChampMois).Text(), QStringLiteral("03/08"));
    // Month and band stay disabled until a journal is accepted, although the month is already
    // filled in.
    EXPECT_FALSE(f.Saisie(frmEcri::ChampMois).Enabled());
    EXPECT_FALSE(f.PictureEnt.Enabled());
    EXPECT_EQ(nomFocus(), QStringLiteral("Saisie(0)"));
    image(f, QStringLiteral("saisie-ouverture.png"));
}

TEST_F(FenetreSaisie, UnJournalSaisiPrepareUnePieceAvecSaReference)
{
    frmEcri& f = ouvre();
    // Typed in lower case on purpose: the window's state must hold "VT".
    tapeJournal(f, QStringLiteral("vt"));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(f.etat().journal, QStringLiteral("VT"));
    EXPECT_EQ(f.Label(0).Caption(), QStringLiteral("Ventes"));
    EXPECT_EQ(f.etat().reference, QStringLiteral("FA0100"));
    EXPECT_TRUE(f.Saisie(frmEcri::ChampMois).Enabled());
    EXPECT_EQ(nomFocus(), QStringLiteral("Saisie(1)"));
    EXPECT_EQ(f.Liste.ListCount(), 25);
}

TEST_F(FenetreSaisie, UnJournalVideOuInconnuEstRefuse)
{
    frmEcri& f = ouvre();
    tapeJournal(f, QStringLiteral("ZZ"));
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(textesBoites().at(0), affiche("!#Le journal 'ZZ' n'existe pas."));
    // A refusal keeps the focus in the field and leaves the state without a journal.
    EXPECT_EQ(nomFocus(), QStringLiteral("Saisie(0)"));
    EXPECT_TRUE(f.etat().journal.isEmpty());

    // A valid journal is accepted first, so that there is a code to come back when the field is
    // then emptied.
    tapeJournal(f, QStringLiteral("VT"));
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    pilote->saisit(f.Saisie(frmEcri::ChampJournal), QString());
    pilote->touche(forms::vbKeyDelete);
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    // The boxes add up over the whole test: the first refusal is still at 0, the new one is at 1.
    ASSERT_EQ(textesBoites().size(), 2);
    EXPECT_EQ(textesBoites().at(1), affiche("!#Veuillez renseigner le code du journal à mouvementer."));
    EXPECT_EQ(pilote->messages().boites().at(1).titre, QStringLiteral("Erreur de saisie"));
    EXPECT_EQ(f.Saisie(frmEcri::ChampJournal).Text(), QStringLiteral("VT"));
}

TEST_F(FenetreSaisie, UnMoisClotureEstRefuseEtLeMoisPrecedentRevient)
{
    frmEcri& f = ouvre();
    tapeJournal(f, QStringLiteral("OD"));
    // For this journal the first month open to entry is 02/08, so 01/08 falls just before the
    // limit and 02/08, tried below, just on it.
    pilote->saisit(f.Saisie(frmEcri::ChampMois), QStringLiteral("01/08"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(textesBoites().at(0),
        affiche("!#Vous devez saisir un mois supérieur au dernier mois clôturé du journal.@Le premier mois "
                "saisissable est 02/08"));
    EXPECT_EQ(f.Saisie(frmEcri::ChampMois).Text(), QStringLiteral("03/08"));
    EXPECT_EQ(nomFocus(), QStringLiteral("Saisie(1)"));

    pilote->saisit(f.Saisie(frmEcri::ChampMois), QStringLiteral("02/08"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    // Still the one box of the first refusal: the accepted month added none.
    EXPECT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(f.etat().moisMemorise, QStringLiteral("02/08"));
}

// Runs the window test once for each refusal case, with the fixture's journal helpers at hand.
class PieceRefusee : public FenetreSaisie, public ::testing::WithParamInterface<CasRefus>
{
};

TEST_P(PieceRefusee, LaFenetreNEstPasMontree)
{
    const CasRefus& c = GetParam();
    // The case's values go into voucher 7, the very one Affiche is asked to open below.
    entete(7, c.etat, c.report, QString::fromUtf8(c.declaration));
    frmEcri& f = forms::Nouvelle<frmEcri>();
    EXPECT_FALSE(f.Affiche(nullptr, 7, 31));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, affiche(c.refus));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Ecriture"));
    // Pending events run before the lookup, so that a window still waiting to be destroyed is not
    // found by mistake.
    forms::DoEvents();
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmEcri")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cas, PieceRefusee, ::testing::ValuesIn(kPiecesRefusees), vztest::NomLisible());

TEST_F(FenetreSaisie, UnePieceDonneeSOuvreSeule)
{
    entete(7, 1, false, QString());
    frmEcri& f = forms::Nouvelle<frmEcri>();
    ASSERT_TRUE(f.Affiche(nullptr, 7, 31));
    forms::DoEvents();
    EXPECT_TRUE(f.Visible());
    // Opened on one voucher, the window fills its journal from it and locks that field.
    EXPECT_TRUE(f.etat().pieceUnique);
    EXPECT_EQ(f.Saisie(frmEcri::ChampJournal).Text(), QStringLiteral("VT"));
    EXPECT_FALSE(f.Saisie(frmEcri::ChampJournal).Enabled());
    EXPECT_EQ(f.Saisie(frmEcri::ChampMois).Text(), QStringLiteral("03/08"));
    EXPECT_EQ(f.Saisie(frmEcri::ChampLibelle).Text(), QStringLiteral("Facture Dupont"));
}

TEST_F(FenetreSaisie, CtrlJEtCtrlODonnentLeFocusAuxChampsDeLEntete)
{
    frmEcri& f = ouvre();
    tapeJournal(f, QStringLiteral("VT"));
    // The accepted journal left the focus on Saisie(1), so each of the two shortcuts has to move
    // it.
    pilote->touche('J', forms::vbCtrlMask);
    forms::DoEvents();
    EXPECT_EQ(nomFocus(), QStringLiteral("Saisie(0)"));
    pilote->touche('O', forms::vbCtrlMask);
    forms::DoEvents();
    EXPECT_EQ(nomFocus(), QStringLiteral("Saisie(1)"));
}

TEST_F(FenetreSaisie, LaListeDesMoisRemplitLeMois)
{
    frmEcri& f = ouvre();
    tapeJournal(f, QStringLiteral("OD"));
    // F4 acts on the month field, where tapeJournal left the focus.
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    ASSERT_TRUE(f.Liste.Visible());
    EXPECT_EQ(f.Liste.List(1), QStringLiteral("février 2008"));
    // Row 1 is February, while the field holds 03/08: the change to 02/08 can only come from the
    // list.
    f.Liste.ListIndex(1);
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(f.Saisie(frmEcri::ChampMois).Text(), QStringLiteral("02/08"));
    EXPECT_EQ(nomFocus(), QStringLiteral("Saisie(1)"));
}

TEST_F(FenetreSaisie, LaCaseDeFermeturePasseParLaSortieNormale)
{
    frmEcri& f = ouvre();
    tapeJournal(f, QStringLiteral("VT"));
    pilote->fermeParCaseSysteme(f);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("frmEcri")));
    // With a journal chosen but no line entered, closing must raise no message the test did not
    // expect.
    EXPECT_TRUE(pilote->messages().inattendues() == 0);
}

TEST_F(FenetreSaisie, EchapDepuisLEnteteFermeLaFenetre)
{
    frmEcri& f = ouvre();
    // The focus is put in the header explicitly, as the test is about Escape pressed from there.
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    pilote->touche(forms::vbKeyEscape);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("frmEcri")));
    EXPECT_TRUE(textesBoites().isEmpty());
}

} // namespace
