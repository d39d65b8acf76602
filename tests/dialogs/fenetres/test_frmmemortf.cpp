// The rich memo window: what the caller gets back, and the format bar on the selection.

#include "dialogs/fenetres/frmmemortf.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/infobulle.h"
#include "core/processus.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QDir>
#include <gtest/gtest.h>

using namespace dialogs;

namespace {

class FrmFicheRiche : public forms::Form
{
public:
    FrmFicheRiche()
        : Form(QStringLiteral("FrmFicheRiche"))
    {
    }
};

// "Client prioritaire", the second word bold.
QString memoClient()
{
    rtf::Document d;
    rtf::Paragraphe p;
    rtf::Format gras;
    gras.gras = true;
    p.fragments = { { QStringLiteral("Client "), rtf::Format {} }, { QStringLiteral("prioritaire"), gras } };
    d.paragraphes = { p };
    return rtf::Ecrit(d);
}

// A text that cannot be read marks the test as failed but does not stop it: the document is still
// returned, so callers that index into it should check its sizes first.
rtf::Document lu(const QString& texte)
{
    rtf::Document d;
    EXPECT_TRUE(rtf::Lit(texte, d)) << texte.toStdString();
    return d;
}

void selectionneTout(frmMemoRTF& memo)
{
    // textCursor() gives a copy, so the selection takes effect only once the cursor is set back on
    // the editor.
    QTextCursor c = memo.TxtMemo.editeur()->textCursor();
    c.select(QTextCursor::Document);
    memo.TxtMemo.editeur()->setTextCursor(c);
}

// Serves two kinds of test: those that call SaisieMemoRTF and script the modal window, and those
// that call ouvre and work on a window that does not block. Only the second kind sets memo.
class MemoRiche : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core::reinitialiseChaine();
        pilote = std::make_unique<forms::Pilote>();
        fiche = &forms::Nouvelle<FrmFicheRiche>();
        fiche->Show();
        forms::DoEvents();
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(u'\n').toStdString();
        // A test that unloads the window itself must set memo back to null, otherwise it would be
        // unloaded a second time here.
        if (memo) forms::Unload(*memo);
        forms::Unload(*fiche);
        pilote.reset();
        core::reinitialiseChaine();
    }
    // The window shown on its own, the memo in it.
    frmMemoRTF& ouvre(const QString& texte)
    {
        memo = &forms::Nouvelle<frmMemoRTF>();
        forms::Load(*memo);
        // The text is set between Load and Show, so the controls exist and the window already
        // holds the memo when it appears.
        memo->TxtMemo.TextRTF(texte);
        memo->Show();
        forms::DoEvents();
        return *memo;
    }
    std::unique_ptr<forms::Pilote> pilote;
    FrmFicheRiche* fiche = nullptr;
    frmMemoRTF* memo = nullptr;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

enum class Fin { Valider, F2, Annuler, Echap, CaseSysteme };

struct CasMemoRiche
{
    const char* nom;
    Fin fin;
    // True when the given RTF must come back character for character, the format change being
    // dropped.
    bool garde;
};

// The parameter is added in a subclass so that the other tests can use MemoRiche with a plain
// TEST_F.
class SaisieDuMemoRiche : public MemoRiche, public ::testing::WithParamInterface<CasMemoRiche>
{
};

} // namespace

// The whole memo made bold with the bar, then the window left one way or another.
TEST_P(SaisieDuMemoRiche, RendLeTexteModifieSeulementQuandOnValide)
{
    const CasMemoRiche& c = GetParam();
    QString texteVu;
    pilote->pendantModal([&](forms::Form& f) {
        auto& m = static_cast<frmMemoRTF&>(f);
        texteVu = m.TxtMemo.Text();
        selectionneTout(m);
        // Goes through the bar's button with the whole memo selected, so the edit is a change of
        // format alone and the words stay the same.
        pilote->clique(m.BoutonIco(FormatGras));
        switch (c.fin) {
        case Fin::Valider:
            pilote->clique(m.Bouton(1));
            break;
        case Fin::F2:
            pilote->touche(forms::vbKeyF2);
            break;
        case Fin::Annuler:
            pilote->clique(m.Bouton(0));
            break;
        case Fin::Echap:
            pilote->touche(forms::vbKeyEscape);
            break;
        case Fin::CaseSysteme:
            pilote->fermeParCaseSysteme(m);
            break;
        }
    });
    const QString donne = memoClient();
    const QString rendu = SaisieMemoRTF(donne, QStringLiteral("Note du client"));
    EXPECT_EQ(texteVu, QStringLiteral("Client prioritaire"));
    if (c.garde) {
        EXPECT_EQ(rendu, donne);
    } else {
        const rtf::Document d = lu(rendu);
        ASSERT_EQ(d.paragraphes.size(), 1);
        // The memo starts as two fragments, "Client " plain and "prioritaire" bold. Once bold is
        // removed their formats are equal and they are written as one, hence a single fragment
        // holding the full text.
        ASSERT_EQ(d.paragraphes[0].fragments.size(), 1) << rendu.toStdString();
        EXPECT_EQ(d.paragraphes[0].fragments[0].texte, QStringLiteral("Client prioritaire"));
        // Partly bold, the selection was shown not bold: the button made it not bold at all.
        EXPECT_FALSE(d.paragraphes[0].fragments[0].format.gras);
    }
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmMemoRTF")), nullptr);
    EXPECT_FALSE(core::ChaineOccupee());
}

INSTANTIATE_TEST_SUITE_P(frmMemoRTF, SaisieDuMemoRiche,
    ::testing::Values(CasMemoRiche { "Valider", Fin::Valider, false }, CasMemoRiche { "F2", Fin::F2, false },
        CasMemoRiche { "Annuler", Fin::Annuler, true }, CasMemoRiche { "Echap", Fin::Echap, true },
        CasMemoRiche { "CaseSysteme", Fin::CaseSysteme, true }),
    [](const ::testing::TestParamInfo<CasMemoRiche>& i) { return std::string(i.param.nom); });

// The format buttons show their tips through the program's tooltip window, which knows this
// window while it is active: no tip of the toolkit's own, which the tooltip preference could not
// silence.
TEST_F(MemoRiche, LesBoutonsDeFormatMontrentLeurBulleParLaFenetreDesBulles)
{
    // Records what the memo window reports instead of showing anything: the form whose tips are
    // active, and the controls the mouse passes over.
    struct Bulle : core::InfoBulle
    {
        void MenuFenetre(forms::Form* fenetre) override { fenetres << fenetre; }
        void Affiche(forms::Control& controle) override { controles << &controle; }
        QList<forms::Form*> fenetres;
        QList<forms::Control*> controles;
    } bulle;
    core::installeInfoBulle(&bulle);
    // The recorder is installed before the window opens, otherwise the announcement made on
    // activation would be missed.
    frmMemoRTF& m = ouvre(QString());
    ASSERT_FALSE(bulle.fenetres.isEmpty());
    EXPECT_EQ(bulle.fenetres.last(), &m);
    EXPECT_TRUE(m.BoutonIco(0).ToolTipText().isEmpty());
    // The tip's text is carried by Tag while ToolTipText stays empty, which keeps the toolkit from
    // showing a tip of its own.
    EXPECT_FALSE(m.BoutonIco(0).Tag().isEmpty());
    m.BoutonIco(0).MouseMove(0, 0, 30.0, 30.0);
    EXPECT_EQ(bulle.controles, QList<forms::Control*> { &m.BoutonIco(0) });
    // Unloaded here rather than in TearDown, so that the recorder is still installed when the
    // window withdraws with a null form. Clearing memo then keeps TearDown from unloading it
    // again.
    forms::Unload(m);
    memo = nullptr;
    // The recorder is a local object, so it has to be uninstalled before the test ends.
    core::installeInfoBulle(nullptr);
    EXPECT_EQ(bulle.fenetres.last(), nullptr);
}

TEST_F(MemoRiche, ValiderSansRienChangerRendLeMemeMemo)
{
    QString titre;
    pilote->pendantModal([&](forms::Form& f) {
        titre = f.Caption();
        pilote->touche(forms::vbKeyF2);
    });
    const QString rendu = SaisieMemoRTF(memoClient(), QString());
    EXPECT_EQ(titre, QStringLiteral("Commentaires"));
    // Compared as documents read back, not as strings: validating may write the RTF differently as
    // long as the content and formats are equal.
    EXPECT_EQ(lu(rendu), lu(memoClient()));
}

TEST_F(MemoRiche, UneSelectionEnPartieGrasseMontreGrasEteintEtLesRaccourcisAgissent)
{
    frmMemoRTF& m = ouvre(memoClient());
    selectionneTout(m);
    // The bar shows bold as pressed only when the whole selection is bold; here just the second
    // word is.
    EXPECT_FALSE(m.RectEnfonce(FormatGras).Visible());
    // Ctrl+G twice: all plain (the mixed selection goes off), then all bold.
    m.TxtMemo.SetFocus();
    pilote->touche('G', forms::vbCtrlMask);
    EXPECT_FALSE(m.RectEnfonce(FormatGras).Visible());
    EXPECT_EQ(lu(m.TxtMemo.TextRTF()).paragraphes[0].fragments.size(), 1);
    EXPECT_FALSE(lu(m.TxtMemo.TextRTF()).paragraphes[0].fragments[0].format.gras);
    pilote->touche('G', forms::vbCtrlMask);
    EXPECT_TRUE(m.RectEnfonce(FormatGras).Visible());
    EXPECT_TRUE(lu(m.TxtMemo.TextRTF()).paragraphes[0].fragments[0].format.gras);
    // The whole memo is selected, so a G that reached the editor as typing would have replaced all
    // of it.
    EXPECT_EQ(m.TxtMemo.Text(), QStringLiteral("Client prioritaire")) << "the key was consumed";
    // Centred and bulleted, as the bar shows it.
    m.AppliqueFormat(FormatCentre);
    m.AppliqueFormat(FormatPuces);
    EXPECT_TRUE(m.RectEnfonce(FormatCentre).Visible());
    // Alignments exclude one another, so centring releases the left button, while bullets combine
    // with either.
    EXPECT_FALSE(m.RectEnfonce(FormatGauche).Visible());
    EXPECT_TRUE(m.RectEnfonce(FormatPuces).Visible());
    const rtf::Paragraphe p = lu(m.TxtMemo.TextRTF()).paragraphes.value(0);
    EXPECT_EQ(p.alignement, rtf::Centre);
    EXPECT_TRUE(p.puce);
}

// Starting at 100, less than one step, a decrease stops at 0 instead of going negative. Two
// increases then give 2 * pas, and one decrease brings it back to pas. The last two checks allow a
// difference of one unit.
TEST_F(MemoRiche, LeRetraitAvanceDUnPasEtReculeAZeroSousUnPas)
{
    rtf::Document d = lu(memoClient());
    d.paragraphes[0].retrait = 100;
    frmMemoRTF& m = ouvre(rtf::Ecrit(d));
    const int pas = m.pasRetrait();
    // The case only makes sense if 100 is below one step, so the test stops here if the step is
    // ever made smaller.
    ASSERT_GT(pas, 100);
    m.AppliqueFormat(FormatRetraitMoins);
    EXPECT_EQ(lu(m.TxtMemo.TextRTF()).paragraphes[0].retrait, 0);
    m.AppliqueFormat(FormatRetraitPlus);
    m.AppliqueFormat(FormatRetraitPlus);
    EXPECT_NEAR(lu(m.TxtMemo.TextRTF()).paragraphes[0].retrait, 2 * pas, 1);
    m.AppliqueFormat(FormatRetraitMoins);
    EXPECT_NEAR(lu(m.TxtMemo.TextRTF()).paragraphes[0].retrait, pas, 1);
}

TEST_F(MemoRiche, UneTailleNulleOuEnLettresNeChangeRien)
{
    frmMemoRTF& m = ouvre(memoClient());
    selectionneTout(m);
    const QString avant = m.TxtMemo.TextRTF();
    // Each size is tried on the same selection and compared with the RTF taken before the loop, so
    // a change made by one of them would also show in the next.
    for (const char* taille : { "0", "abc", "" }) {
        m.ComboTaillePolice.Text(QString::fromLatin1(taille));
        m.AppliqueFormat(FormatTaille);
        EXPECT_EQ(m.TxtMemo.TextRTF(), avant) << taille;
    }
    m.ComboTaillePolice.Text(QStringLiteral("16"));
    m.AppliqueFormat(FormatTaille);
    const rtf::Document apres = lu(m.TxtMemo.TextRTF());
    // The selection spans a plain and a bold fragment; the size must reach both, whatever their
    // other formats.
    for (const rtf::Fragment& f : apres.paragraphes[0].fragments)
        EXPECT_EQ(f.format.taille, 16);
    EXPECT_EQ(m.ComboTaillePolice.Text(), QStringLiteral("16"));
}

TEST_F(MemoRiche, NonSaisissableLeTexteEtValiderSontFermes)
{
    QString rendu;
    bool valider = true, barre = true, verrou = false;
    pilote->pendantModal([&](forms::Form& f) {
        auto& m = static_cast<frmMemoRTF&>(f);
        // The window is created inside SaisieMemoRTF, so the script is the first place where it
        // can be locked.
        m.Saisissable(false);
        valider = m.Bouton(1).Enabled();
        barre = m.PanBoutonsIcon.Enabled();
        verrou = m.TxtMemo.editeur()->isReadOnly();
        pilote->touche(forms::vbKeyF2);
        // Escape is sent only if F2 left the window open, so the script works whether or not F2
        // closed it. Either way the memo must come back exactly as given.
        if (m.Visible()) pilote->touche(forms::vbKeyEscape);
    });
    rendu = SaisieMemoRTF(memoClient());
    EXPECT_FALSE(valider);
    EXPECT_FALSE(barre);
    EXPECT_TRUE(verrou);
    EXPECT_EQ(rendu, memoClient());
}

// The picture of the rich memo window with its format bar, for a person to look at: written when
// VZ_IMAGES names the pictures' folder.
TEST_F(MemoRiche, Image)
{
    const QString racine = qEnvironmentVariable("VZ_IMAGES");
    if (racine.isEmpty()) GTEST_SKIP() << "VZ_IMAGES n'est pas défini";
    const QString dossier = racine + QStringLiteral("/dialogues");
    QDir().mkpath(dossier);
    bool ecrite = false;
    pilote->pendantModal([&](forms::Form& f) {
        // The result is kept and checked after the call, since the picture can only be taken while
        // the window is open.
        ecrite = pilote->capture(f, dossier + QStringLiteral("/memo-rtf.png"));
        pilote->touche(forms::vbKeyEscape);
    });
    SaisieMemoRTF(memoClient(), QStringLiteral("Note du client"));
    EXPECT_TRUE(ecrite);
}
