// Every window of the registry, opened by name offscreen at its default size with the installed
// fonts, on a company created from a data folder as the installation makes it: each visible
// control lies inside its parent's client area, and each caption, label and column title fits
// its control as the control's own font measures it. The windows were drawn in twips for other
// fonts; a text cut or a button out of reach fails here, naming the window, the control and by
// how many pixels it overflows.

#include "tests/accounts/fenetres/societe_fenetres.h"

#include "apps/vurezo/fenetres.h"
#include "core/registrefenetres.h"
#include "installation/installation.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/execution.h"
#include "platform/forms/message.h"
#include "print/fenetres/peripheriques.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "session/listes.h"
#include "session/rensgen.h"
#include "session/societe.h"
#include "shell/dossiers.h"
#include "tests/apps/vurezo/debordements.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class FenetresAjustees : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        // The data folder's masters as the installation makes them, and a company made from them.
        QFile::remove(donnees() + QStringLiteral("/Vurezo.mdb"));
        ASSERT_TRUE(programme.isValid());
        installation::InstalleDonnees(donnees(), programme.path());
        installation::InstalleMaitresEditions(donnees(), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        core::base().DbDossier.Close();
        core::base().DbDossier = dao::Database();
        core::dossier().CodeDossier.clear();
        session::etatSociete() = {};
        ASSERT_TRUE(shell::DossierCreer(QStringLiteral("ECRANS"), true));
        core::dossier().CodeDossier = QStringLiteral("ECRANS");
        core::dossier().RepDossier = donneesWin() + QStringLiteral("ECRANS\\");
        core::dossier().FichierIniSte = core::dossier().RepDossier + QStringLiteral("Ste.ini");
        core::base().DbDossier
            = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/ECRANS/Vurezo.mdb"));
        session::ChargeDefSte();
        // Accounts of nine digits, the widest the chart's lists show.
        for (const char* compte : { "401000000", "411000000", "512000000" })
            core::base().DbDossier.Execute(
                QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('%1', 'Compte %1', 'C%1')")
                    .arg(QLatin1String(compte)),
                dao::dbFailOnError);
        session::ChargeCatalogueDroits();
        session::AppliqueDroitsUtilisateur(QString());
        vurezo::enregistreFenetresProgramme();
        lists::installeListes();
        print::installeImpression();
    }
    void TearDown() override
    {
        session::VideDroits();
        SocieteFenetres::TearDown();
    }
    QTemporaryDir programme;
};

} // namespace

TEST_F(FenetresAjustees, ChaqueFenetreDuRegistreMontreSesControlesEntiers)
{
    // Each window shown is measured, then closed at once (a modal one ends its display there).
    QStringList vues;
    QStringList fautes;
    const int observateur = forms::observeAffichage([&](forms::Form& f) {
        if (vues.contains(f.Name())) return;
        vues << f.Name();
        fautes << vztest::debordements(f);
        forms::Form* fenetre = &f;
        QTimer::singleShot(0, [fenetre] {
            if (forms::Forms().contains(fenetre)) forms::Unload(*fenetre);
        });
    });
    pilote->delaiModal = 200;
    QStringList noms = core::NomsFenetresEnregistrees();
    noms.sort();
    int ouvertes = 0;
    int listes = 0;
    for (const QString& nom : std::as_const(noms)) {
        const core::FenetreEnregistree* f = core::FenetreParNom(nom);
        if (!f || !f->parArguments) continue;
        core::OuvreParNom(nom, {});
        forms::DoEvents();
        const QList<forms::Form*> chargees = forms::Forms();
        for (auto it = chargees.crbegin(); it != chargees.crend(); ++it)
            forms::Unload(**it);
        forms::DoEvents();
        ++ouvertes;
    }
    // The lists the menus open, each a list window of its own.
    for (const session::CommandeMenu& c : session::CommandesMenus()) {
        if (c.maniere != session::Maniere::Liste) continue;
        session::DemandeListe demande;
        demande.code = c.fenetre;
        demande.proprietaire = QStringLiteral("frmMenu");
        session::DefListe def;
        if (!session::PrepareListe(demande, def)) continue;
        session::OuvreListe(demande);
        forms::DoEvents();
        for (lists::frmQORListe* l : lists::ListesOuvertes())
            fautes << vztest::debordementsListe(*l);
        const QList<forms::Form*> chargees = forms::Forms();
        for (auto it = chargees.crbegin(); it != chargees.crend(); ++it)
            forms::Unload(**it);
        forms::DoEvents();
        ++listes;
    }
    forms::oublieObservateur(observateur);
    ASSERT_GT(ouvertes, 80);
    ASSERT_GT(listes, 5);
    // The walk must see what it measures.
    EXPECT_GT(vues.size(), 60) << vues.join(u' ').toStdString();
    fautes.removeAll(QString());
    // Windows still to lay out again, each with what it shows cut today; a window mended leaves
    // the table (the test fails while it stays there).
    static const QStringList aReprendre {
        // The picture buttons show their caption in a 24-pixel square.
        QStringLiteral("frmConsMois"),
        // "Préférences" in a 700-twip picture button.
        QStringLiteral("frmConsult"),
        // "TVA / Encaissement" in a 1110-twip button; the header's value labels a pixel over their frame.
        QStringLiteral("frmEcri"),
        // A pixel over the frame or the window's edge.
        QStringLiteral("FrmClotExe"),
        QStringLiteral("frmConso"),
        QStringLiteral("FrmControle"),
        QStringLiteral("frmParamRubTVARacine"),
    };
    QStringList restent;
    QSet<QString> encore;
    for (const QString& faute : std::as_const(fautes)) {
        const QString fenetre = faute.section(QStringLiteral(": "), 0, 0);
        if (aReprendre.contains(fenetre))
            encore.insert(fenetre);
        else
            restent << faute;
    }
    EXPECT_TRUE(restent.isEmpty()) << restent.size() << " défauts:\n" << restent.join(u'\n').toStdString();
    for (const QString& fenetre : aReprendre)
        EXPECT_TRUE(encore.contains(fenetre))
            << fenetre.toStdString() << " ne montre plus rien de coupé : la retirer de la table";
}
