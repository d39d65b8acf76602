// The purge of the journal from the manager: the cancelled sends whatever their date, the sends
// older than the days typed, and quitting that deletes nothing.

#include "fax/fenetres/frmpurgefax.h"
#include "platform/forms/clavier.h"
#include "platform/vb/dates.h"
#include "session/commandes.h"
#include "tests/fax/fenetres/support_fenetres.h"

#include <gtest/gtest.h>

namespace fax::test {
namespace {

// Rows are dated by their age in days counted back from today, so the cases give the same result
// whatever day the test runs.
class Purge : public FenetresFax
{
protected:
    void envoye(const char* resultat, int ilYa)
    {
        // ilYa is taken from the serial day number: 0 gives today, 30 the day thirty days back.
        const vb::DateVB d(vb::Date().serie - ilYa);
        // Jet reads a date between # signs as month/day/year, hence the month first: 13 March 2026
        // becomes #3/13/2026#.
        etatFax().BaseFax.Execute(QStringLiteral("Insert into Journal (NumFax, Resultat, DateHeureEnv) values "
                                                 "('01', '%1', #%2/%3/%4#)")
                .arg(QString::fromUtf8(resultat))
                .arg(vb::Month(vb::Variant(d)))
                .arg(vb::Day(vb::Variant(d)))
                .arg(vb::Year(vb::Variant(d))));
    }
};

TEST_F(Purge, LesStylesDePurgeNeSupprimentQueCeQuIlsDisent)
{
    const struct
    {
        const char* nom;
        int option; // -1: "Quitter"
        const char* jours;
        // Of four rows, option 0 removes the one cancelled send and leaves 3; option 1 with 5 days
        // removes the two rows aged 30 and leaves 2.
        int restent;
    } cas[] = {
        { "annulées", 0, "15", 3 },
        { "plus de 5 jours", 1, "5", 2 },
        { "quitter", -1, "0", 4 },
    };
    for (const auto& c : cas) {
        etatFax().BaseFax.Execute(QStringLiteral("Delete from Journal"));
        envoye("Emission annulée", 30);
        envoye("Emission du document réalisée", 30);
        envoye("Emission du document réalisée", 1);
        envoye("Le numéro de fax est occupé", 0);
        frmFax& g = gestionnaire();
        g.Onglet.Tab(frmFax::OngletEnvois);
        g.ListEnvoi.ListIndex(0);
        QString legende;
        // Set before the click on BtEnvoi(1), because that click opens the modal window and the
        // callback has to drive and close it.
        pilote->pendantModal([&](forms::Form& f) {
            auto& p = static_cast<frmPurgeFax&>(f);
            legende = p.Caption();
            EXPECT_TRUE(p.Suppr(0).Value());
            EXPECT_FALSE(p.Saisie.Enabled());
            if (c.option < 0) {
                pilote->touche(forms::vbKeyEscape);
                return;
            }
            // The days field starts disabled, so its option must be chosen before anything is
            // typed.
            pilote->clique(p.Suppr(c.option));
            if (c.option == 1) pilote->saisit(p.Saisie, QString::fromLatin1(c.jours));
            if (c.option == 1) image(p, QStringLiteral("purge.png"));
            pilote->clique(p.Bouton(1));
        });
        pilote->clique(g.BtEnvoi(1));
        EXPECT_EQ(legende, QStringLiteral("Purge du journal des émissions"));
        EXPECT_EQ(lignes(QStringLiteral("Journal")), c.restent) << c.nom;
        // The manager's list must match the table, which shows it was refilled after the purge.
        EXPECT_EQ(g.ListEnvoi.ListCount(), c.restent) << c.nom;
        forms::Unload(g);
    }
    EXPECT_TRUE(ecran.boites().isEmpty());
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmPurgeFax"), Qt::CaseInsensitive));
}

} // namespace
} // namespace fax::test
