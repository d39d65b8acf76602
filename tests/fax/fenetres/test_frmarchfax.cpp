// The journal archive window over the manager: an archive run that the manager's journal shows,
// the restore of a typed file into the archive view, the messages of an empty or missing file,
// and the file dialog's choice.

#include "fax/archive.h"
#include "fax/fenetres/frmarchfax.h"
#include "platform/forms/clavier.h"
#include "platform/forms/dialogue.h"
#include "platform/vb/dates.h"
#include "tests/fax/fenetres/support_fenetres.h"

#include <QFile>
#include <gtest/gtest.h>

namespace fax::test {
namespace {

// Checks the journal's archive window from end to end: sent faxes are put in the Journal table,
// archived to a file, then restored into the manager's archive view. The fixture inserts rows of a
// chosen age and opens the window from the sent tab. The first test goes through the window for
// both halves, while the later ones make the archive with a direct call and test only how the file
// is named or chosen. Success is read from three places: the window closing, the absence of
// message boxes, and the rows in the manager's list or the Archive table.
class ArchiveFenetre : public FenetresFax
{
protected:
    // ilYa is an age in days. The date is written month first between # signs, as Access SQL reads
    // it whatever the regional settings. The chained arg calls fill the markers in number order,
    // with the title last, so a % sign in it is left alone.
    void envoye(const QString& titre, int ilYa)
    {
        // A VB date is a count of days, so the subtraction crosses months and years without
        // further care.
        const vb::Variant d(vb::DateVB(vb::Date().serie - ilYa));
        etatFax().BaseFax.Execute(QStringLiteral("Insert into Journal (NumFax, DateHeureEnv, NomTiers, TitreFax, "
                                                 "Resultat) values ('01', #%1/%2/%3#, 'Dupont SA', '%4', 'OK')")
                .arg(vb::Month(d))
                .arg(vb::Day(d))
                .arg(vb::Year(d))
                .arg(titre));
    }
    frmArchFax& ouvreArchive(frmFax& g)
    {
        g.Onglet.Tab(frmFax::OngletEnvois);
        pilote->clique(g.BtEnvoi(0));
        return forms::Instance<frmArchFax>();
    }
};

TEST_F(ArchiveFenetre, ArchiverPuisVoirLArchiveDansLeGestionnaire)
{
    // The two ages stand on either side of the 15 days the window proposes: 40 is archived, 2
    // stays in the journal.
    envoye(QStringLiteral("Ancien"), 40);
    envoye(QStringLiteral("Récent"), 2);
    frmFax& g = gestionnaire();
    frmArchFax& a = ouvreArchive(g);
    ASSERT_TRUE(a.Loaded());
    EXPECT_EQ(a.Caption(), QStringLiteral("Archive "));
    // The window opens on the view option, where the number of days is shown but cannot be
    // changed.
    EXPECT_TRUE(a.Arch(frmArchFax::OptionVoir).Value());
    EXPECT_FALSE(a.Saisie(frmArchFax::ChampJours).Enabled());
    EXPECT_EQ(a.Saisie(frmArchFax::ChampJours).Text(), QStringLiteral("15"));
    pilote->clique(a.Arch(frmArchFax::OptionArchiver));
    pilote->clique(a.Bouton(1));
    EXPECT_FALSE(a.Loaded());
    // The first archive made in this folder takes number 0.
    EXPECT_TRUE(QFile::exists(DossierArchiveFax() + QStringLiteral("/Arch0.Arc")));
    ASSERT_EQ(g.ListEnvoi.ListCount(), 1);
    EXPECT_EQ(g.ListEnvoi.List(0), QStringLiteral("Récent\tDupont SA"));

    frmArchFax& b = ouvreArchive(g);
    // A bare file name is enough for a file in the archive folder.
    pilote->saisit(b.Saisie(frmArchFax::ChampFichier), QStringLiteral("Arch0.Arc"));
    image(b, QStringLiteral("archive.png"));
    pilote->clique(b.Bouton(1));
    EXPECT_FALSE(b.Loaded());
    EXPECT_TRUE(g.modeArchive());
    ASSERT_EQ(g.ListEnvoi.ListCount(), 1);
    EXPECT_EQ(g.ListEnvoi.List(0), QStringLiteral("Ancien\tDupont SA"));
    image(g, QStringLiteral("gestionnaire-archive.png"));
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST_F(ArchiveFenetre, UnFichierVideOuAbsentEstRefuse)
{
    frmFax& g = gestionnaire();
    frmArchFax& a = ouvreArchive(g);
    // An empty zone has its own message. A missing name and a missing relative path that leaves
    // the folder share the other one.
    const struct
    {
        const char* tape;
        const char* message;
    } cas[] = { { "", "Vous devez renseigner le fichier archive à récupérer !" },
        { "Arch9.Arc", "Fichier inexistant!\nTapez F4 pour voir la liste des fichiers valides." },
        { "..\\Absent.Arc", "Fichier inexistant!\nTapez F4 pour voir la liste des fichiers valides." } };
    for (const auto& c : cas) {
        ecran.vide();
        a.Saisie(frmArchFax::ChampFichier).Text(QString::fromLatin1(c.tape));
        pilote->clique(a.Bouton(1));
        ASSERT_EQ(ecran.boites().size(), 1) << c.tape;
        EXPECT_EQ(ecran.boites().at(0).texte, QString::fromUtf8(c.message));
        // A refusal leaves the window open for another try.
        EXPECT_TRUE(a.Loaded());
    }
    EXPECT_FALSE(g.modeArchive());
}

TEST_F(ArchiveFenetre, LeDialogueChoisitUnFichierArchiveHorsDuDossier)
{
    envoye(QStringLiteral("Ancien"), 40);
    // Makes Arch0.Arc without the window; with a limit of 0 days the 40-day-old row is archived.
    ASSERT_TRUE(ArchiveJournalFax(0).ok);
    const QString ailleurs = donnees(QStringLiteral("Copie.Arc"));
    ASSERT_TRUE(QFile::copy(DossierArchiveFax() + QStringLiteral("/Arch0.Arc"), ailleurs));
    auto script = std::make_unique<forms::PresentateurDialoguesScript>();
    // The script is about to be moved into the installer, so a plain pointer is kept to prepare
    // its answer and read its requests. It is valid only until the former presenter is put back.
    forms::PresentateurDialoguesScript* dialogues = script.get();
    auto avant = forms::installePresentateurDialogues(std::move(script));
    dialogues->repondsFichier(core::programme().RepDonnees + QStringLiteral("Copie.Arc"));
    frmFax& g = gestionnaire();
    frmArchFax& a = ouvreArchive(g);
    // F4 acts on the control that has the focus, so the file zone must have it first.
    pilote->focus(a.Saisie(frmArchFax::ChampFichier));
    pilote->touche(forms::vbKeyF4);
    ASSERT_EQ(dialogues->demandes().size(), 1);
    EXPECT_EQ(dialogues->demandes().at(0).titre, QStringLiteral("Ouvrir un fichier archive..."));
    pilote->clique(a.Bouton(1));
    // The former presenter is put back so that later tests do not meet this script. The pointer
    // dialogues must not be used after this.
    forms::installePresentateurDialogues(std::move(avant));
    EXPECT_TRUE(ecran.boites().isEmpty());
    EXPECT_EQ(lignes(QStringLiteral("Archive")), 1);
}

// A path typed to an archive outside "Archive\" is restored as the dialog's choice would be.
TEST_F(ArchiveFenetre, UnCheminTapeHorsDuDossierEstRestaure)
{
    envoye(QStringLiteral("Ancien"), 40);
    ASSERT_TRUE(ArchiveJournalFax(0).ok);
    ASSERT_TRUE(QFile::copy(
        DossierArchiveFax() + QStringLiteral("/Arch0.Arc"), donnees(QStringLiteral("Copie.Arc"))));
    frmFax& g = gestionnaire();
    frmArchFax& a = ouvreArchive(g);
    // The full path is set as text, with no dialog involved; the same validation has to accept it.
    a.Saisie(frmArchFax::ChampFichier).Text(core::programme().RepDonnees + QStringLiteral("Copie.Arc"));
    pilote->clique(a.Bouton(1));
    EXPECT_TRUE(ecran.boites().isEmpty()) << ecran.boites().value(0).texte.toStdString();
    EXPECT_FALSE(a.Loaded());
    EXPECT_EQ(lignes(QStringLiteral("Archive")), 1);
}

} // namespace
} // namespace fax::test
