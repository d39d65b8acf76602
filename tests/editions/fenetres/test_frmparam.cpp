// The edition designer "Paramétrages des éditions": the editions of the rubric settings' menu, the
// parameter sets of the one chosen, copied, renamed and deleted through the buttons, a script
// checked with its line before it is saved, the menu option opening it.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/modbase.h"
#include "editions/fenetres/frmparam.h"
#include "installation/installation.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/win/machine.h"
#include "print/etat.h"
#include "print/modele.h"
#include "session/commandes.h"
#include "tests/print/impression_support.h"
#include "tests/support/fichiers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace editions {
namespace {

    class FrmParamTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(temp.isValid());
            win::definitRacineMachine(temp.path());
            core::reinitialiseEtat();
            core::reinitialiseChaine();
            // A data folder as the installation leaves it, which is also the company's folder here.
            const QString donnees = temp.filePath(QStringLiteral("donnees"));
            installation::InstalleMaitresEditions(donnees, QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
            core::programme().RepDonnees = vztest::dossierWindows(donnees);
            core::dossier().RepDossier = core::programme().RepDonnees;
            pilote = std::make_unique<forms::Pilote>();
            enregistreConcepteur();
        }
        void TearDown() override
        {
            EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(u'\n').toStdString();
            if (auto* f = forms::Pilote::fenetre(QStringLiteral("frmParam"))) forms::Unload(*f);
            session::RetireOuvreur(QStringLiteral("frmParam"));
            pilote.reset();
            core::FermeBasesAux();
            core::reinitialiseChaine();
            core::reinitialiseEtat();
            win::definitRacineMachine(QString());
        }
        frmParam& ouvre()
        {
            EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmParam")));
            auto* f = forms::Pilote::fenetre(QStringLiteral("frmParam"));
            EXPECT_NE(f, nullptr);
            return static_cast<frmParam&>(*f);
        }
        QStringList liste(forms::ListBox& l)
        {
            QStringList t;
            for (int i = 0; i < l.ListCount(); ++i)
                t << l.List(i);
            return t;
        }
        QByteArray data(int numero)
        {
            dao::Recordset rs = core::base().DbParam.OpenRecordset(
                QStringLiteral("SELECT Data FROM Param WHERE TypParam = 'EDJOU' AND NumParam = %1").arg(numero));
            const QByteArray d = rs.Eof() ? QByteArray() : rs(0).Value().octetsBrut();
            rs.Close();
            return d;
        }

        QTemporaryDir temp;
        core::EcranScript ecran;
        std::unique_ptr<forms::Pilote> pilote;
    };

    TEST_F(FrmParamTest, CopierLeJournalStandardPuisLeRenommer)
    {
        frmParam& w = ouvre();
        EXPECT_EQ(w.Caption(), QStringLiteral("Paramétrages des éditions"));
        EXPECT_EQ(liste(w.lstEdition).mid(0, 2),
            (QStringList { QStringLiteral("SYS_MODELE\tModèle des listes"), QStringLiteral("SYS_EDEC\tEdition écran") }));
        ASSERT_TRUE(w.ChoisitEdition(QStringLiteral("EDJOU")));
        EXPECT_EQ(liste(w.lstParam), (QStringList { "1. Standard", "2. Archivage DGI" }));
        EXPECT_EQ(w.Saisie.Text(), QStringLiteral("Standard"));
        EXPECT_TRUE(w.txtScript.Text().contains(QStringLiteral("Imprimer \"EnteteJournal...TotalJournal\" Différé")));

        pilote->clique(w.Bouton(frmParam::BoutonCopier));
        EXPECT_EQ(liste(w.lstParam), (QStringList { "1. Standard", "2. Archivage DGI", "3. Copie de Standard" }));
        EXPECT_EQ(w.ParametrageCourant(), 3);
        EXPECT_EQ(data(3), data(1)) << "the copy is the same model, byte for byte";

        pilote->saisit(w.Saisie, QStringLiteral("Journal de la boulangerie"));
        pilote->clique(w.Bouton(frmParam::BoutonRenommer));
        EXPECT_EQ(w.lstParam.List(2), QStringLiteral("3. Journal de la boulangerie"));

        if (const QString dossier = qEnvironmentVariable("VZ_IMAGES"); !dossier.isEmpty()) {
            EXPECT_TRUE(pilote->capture(w, dossier + QStringLiteral("/editions/parametrages-editions.png")));
        }

        ecran.reponds(QStringLiteral("&Oui"));
        pilote->clique(w.Bouton(frmParam::BoutonSupprimer));
        EXPECT_EQ(liste(w.lstParam), (QStringList { "1. Standard", "2. Archivage DGI" }));
        EXPECT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.inattendues(), 0);
        pilote->clique(w.Bouton(frmParam::BoutonFermer));
        EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmParam")), nullptr);
    }

    TEST_F(FrmParamTest, UnScriptSansFinSiEstRefuseAvecSaLigneSelectionnee)
    {
        frmParam& w = ouvre();
        ASSERT_TRUE(w.ChoisitEdition(QStringLiteral("EDJOU")));
        const QByteArray avant = data(1);
        w.txtScript.Text(QStringLiteral("PageDef \"HautPage...BasPage\"\nSi Vrai Alors\n Imprimer Detail\nImprimer TotalGeneral"));
        pilote->clique(w.Bouton(frmParam::BoutonVerifier));
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Erreur 1002 dans le script, ligne 2 :\nBloc « Si » non fermé"));
        EXPECT_EQ(w.txtScript.SelText(), QStringLiteral("Si Vrai Alors"));
        pilote->clique(w.Bouton(frmParam::BoutonEnregistrer));
        EXPECT_EQ(ecran.boites().size(), 2);
        EXPECT_EQ(data(1), avant) << "a script refused is not saved";

        w.txtScript.Text(w.txtScript.Text() + QStringLiteral("\nFin Si"));
        pilote->clique(w.Bouton(frmParam::BoutonVerifier));
        ASSERT_EQ(ecran.boites().size(), 3);
        EXPECT_EQ(ecran.boites().at(2).texte, QStringLiteral("Le script est correct."));
    }

    // "&Essai;F4" prints the chosen set without its script: every block once, its fields showing
    // sample values instead of data.
    TEST_F(FrmParamTest, LEssaiImprimeChaqueBlocAvecDesValeursDExemple)
    {
        print::Etat moteur;
        print::test::FabriqueEnregistreuse fabrique;
        print::installeEtat(&moteur);
        moteur.Fabrique = &fabrique;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
        frmParam& w = ouvre();
        ASSERT_TRUE(w.ChoisitEdition(QStringLiteral("EDJOU")));
        w.SortieEssai = QStringLiteral("I");
        pilote->clique(w.Bouton(frmParam::BoutonEssai));
        print::installeEtat(nullptr);
        const QStringList t = fabrique.journal.textes();
        const std::string tout = t.join(u'|').toStdString();
        EXPECT_TRUE(ecran.boites().isEmpty()) << ecran.boites().first().texte.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Essai : Standard"))) << tout;
        bool croix = false, neufs = false;
        for (const QString& x : t) {
            croix = croix || (x.size() >= 3 && x.count(u'X') == x.size());
            neufs = neufs || (x.startsWith(QLatin1String("99")) && x.endsWith(QLatin1String(",99")));
        }
        EXPECT_TRUE(croix) << "a run of X for a text field: " << tout;
        EXPECT_TRUE(neufs) << "99 999,99 for an amount: " << tout;
        EXPECT_EQ(t.count(QStringLiteral("Total général")), 1) << "each block once: " << tout;
    }

    TEST_F(FrmParamTest, LOptionCentSixNEstPlusDansLesFenetresNonBranchees)
    {
        EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmParam"), Qt::CaseInsensitive));
        EXPECT_TRUE(session::OuvreurEnregistre(QStringLiteral("frmParam")));
    }

} // namespace
} // namespace editions
