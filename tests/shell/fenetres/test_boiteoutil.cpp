// The toolbox and its password window through the forms test driver: the exact password, the
// list with its descriptions and buttons, the run and its checks, and a picture for a person.

#include "shell/fenetres/frmboiteoutil.h"

#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "company/preferences.h"
#include "session/editions.h"
#include "session/sortieedition.h"
#include "tests/session/societe_complete.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>

using namespace shell;
using namespace session;

namespace {

// The toolbox runs on a complete test company with its printing service replaced by a recorder, so
// a test reads which editions were launched and nothing is printed. Message answers and actions
// inside modal windows are queued on the driver before the call that opens the window, because
// that call does not return until the window closes. Set-up installs the recorder once the driver
// exists, and tear-down withdraws it first.
class BoiteOutilFenetre : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        ecran.reset(); // the windows' screen of the test main answers through the driver
        pilote = std::make_unique<forms::Pilote>();
        core::programme().MotPasseOutils = QStringLiteral("Outils2008");
        installeServicesBoiteOutil(&impressions);
    }
    void TearDown() override
    {
        // The installed service is a member of this fixture, so the toolbox must let go of it
        // before the fixture is destroyed.
        installeServicesBoiteOutil(nullptr);
        pilote.reset();
        SocieteComplete::TearDown();
    }
    frmBoiteOutil& montre()
    {
        frmBoiteOutil& f = forms::Instance<frmBoiteOutil>();
        f.Show();
        return f;
    }
    struct Impressions : ServicesBoiteOutil
    {
        // Notes the edition's number and its output, as "9/E" for edition 9 sent to "E", and
        // reports success so that the toolbox carries on.
        bool ImprimeEdition(const QString&, const QString&, int numero, const QString& sortie) override
        {
            faites << QString::number(numero) + u'/' + sortie;
            return true;
        }
        QStringList faites;
    } impressions;
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(BoiteOutilFenetre, LeMotDePasseEstCompareExactement)
{
    pilote->messages().reponds(QStringLiteral("Continuer"));
    // The first entry differs from the password only by its case and must be refused. The second
    // is exact and is confirmed by Enter instead of the button, so both ways of validating are
    // used.
    pilote->pendantModal([this](forms::Form& f) {
        auto& saisie = pilote->controle(f, QStringLiteral("Saisie"), 1);
        pilote->saisit(saisie, QStringLiteral("OUTILS2008"));
        pilote->clique(pilote->controle(f, QStringLiteral("Bouton"), 1));
        pilote->saisit(saisie, QStringLiteral("Outils2008"));
        pilote->touche(forms::vbKeyReturn);
    });
    EXPECT_TRUE(frmMotPasse::GetMotDePasse());
    // A single box for two entries shows that the exact password raised none.
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Ce mot de passe n'est pas correct."));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Mot de passe pour la boîte à outils"));
}

TEST_F(BoiteOutilFenetre, AbandonEtCaseSystemeRefusent)
{
    pilote->messages().reponds(QStringLiteral("Annuler"));
    pilote->pendantModal([this](forms::Form& f) {
        pilote->saisit(pilote->controle(f, QStringLiteral("Saisie"), 1), QStringLiteral("faux"));
        pilote->clique(pilote->controle(f, QStringLiteral("Bouton"), 1));
    });
    EXPECT_FALSE(frmMotPasse::GetMotDePasse());
    // The first handler served the previous call, so the second opening needs its own. Closing by
    // the system box must refuse just as cancelling does.
    pilote->pendantModal([this](forms::Form& f) { pilote->fermeParCaseSysteme(f); });
    EXPECT_FALSE(frmMotPasse::GetMotDePasse());
}

TEST_F(BoiteOutilFenetre, SansMotDePasseDefiniRienNeSOuvre)
{
    // Undoes the password given by the set-up. No modal handler is queued, as the call must show
    // its message and return without opening the password window.
    core::programme().MotPasseOutils.clear();
    EXPECT_FALSE(frmMotPasse::GetMotDePasse());
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.startsWith(QStringLiteral("Aucun mot de passe n'est défini")));
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmMotPasse")), nullptr);
}

TEST_F(BoiteOutilFenetre, ListeDescriptifEtExecution)
{
    ensemble(4, "Recalcul des soldes", "Recalcule les soldes des comptes à partir des écritures.");
    ensemble(9, "Purge des vues");
    frmBoiteOutil& f = montre();
    ASSERT_EQ(f.lst.ListCount(), 2);
    // The row shows its position in the list, not the edition's number: edition 4 appears as "
    // 1.".
    EXPECT_EQ(f.lst.List(0), QStringLiteral(" 1. Recalcul des soldes"));
    EXPECT_EQ(f.lst.ListIndex(), 0);
    EXPECT_EQ(f.Descriptif.Caption(), QStringLiteral("Recalcule les soldes des comptes à partir des écritures."));
    EXPECT_TRUE(f.Bouton(3).Enabled());
    pilote->clique(f.lst);
    f.lst.ListIndex(1);
    EXPECT_EQ(f.Descriptif.Caption(), QStringLiteral("Aucun descriptif de disponible."));
    pilote->clique(f.Bouton(1));
    // The second row launches edition 9, which shows that the run uses the edition's own number
    // and not the row's position.
    EXPECT_EQ(impressions.faites, QStringList { QStringLiteral("9/E") });
    if (const QByteArray dossier = qgetenv("VZ_IMAGES"); !dossier.isEmpty()) {
        f.lst.ListIndex(0);
        EXPECT_TRUE(pilote->capture(f, QString::fromLocal8Bit(dossier) + QStringLiteral("/boite-a-outils.png")));
    }
}

TEST_F(BoiteOutilFenetre, VideLesBoutonsSontInactifs)
{
    frmBoiteOutil& f = montre();
    EXPECT_EQ(f.lst.ListCount(), 0);
    EXPECT_FALSE(f.Bouton(3).Enabled());
    EXPECT_FALSE(f.Bouton(5).Enabled());
    // The first button still answers on an empty list: it must explain itself with one box and
    // launch nothing.
    pilote->clique(f.Bouton(1));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Validation"));
    EXPECT_TRUE(impressions.faites.isEmpty());
}

// A person's look at the output choice of an edition with three preferences set: the captions in
// their places, those not offered left empty.
TEST_F(BoiteOutilFenetre, ImageDuChoixDeSortie)
{
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES names the folder of the pictures";
    // The preferences are shared by the whole program, so they are reset before the three are set,
    // and again at the end so that later tests do not inherit them.
    company::preferences().reinitialise();
    for (const char* p : { "EDIT01", "EDIT03", "EDIT08" })
        company::PutPref(QString::fromLatin1(p), QStringLiteral("O"));
    MenuSortieEdition();
    QString html = QStringLiteral("<p><b>Sortie :</b></p><table border='1' cellpadding='4'>");
    int position = 0;
    // Empty items are kept by the split, so an output that is not offered still takes its row and
    // the later ones keep their position.
    for (const QString& c : etatSortiesEdition().ListeSorties.split(u';')) {
        // The "&" marks the access key, drawn underlined: "&Fichier" gives et = 0, nothing before
        // it, "F" underlined, then "ichier" from position 2.
        const int et = c.indexOf(u'&');
        const QString texte = et < 0 ? c.toHtmlEscaped()
                                     : c.left(et).toHtmlEscaped() + QStringLiteral("<u>") + c.mid(et + 1, 1).toHtmlEscaped()
                + QStringLiteral("</u>") + c.mid(et + 2).toHtmlEscaped();
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(++position).arg(c.isEmpty() ? QStringLiteral("<i>(non proposée)</i>") : texte);
    }
    html += QStringLiteral("</table>");
    QTextDocument page;
    page.setHtml(html);
    // The width is set before the size is read, because the page's height depends on where its
    // lines wrap.
    page.setTextWidth(320);
    QImage image(page.size().toSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the page does not paint its whole background.
    image.fill(Qt::white);
    QPainter peintre(&image);
    page.drawContents(&peintre);
    // The painter has to finish with the image before the image is saved.
    peintre.end();
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + QStringLiteral("/sortie-edition.png")));
    company::preferences().reinitialise();
}

} // namespace
