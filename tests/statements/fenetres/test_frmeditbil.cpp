// The statements' criteria window driven as a user would: its seven variants and their two
// layouts, the checks of the statement's first month and of the reference period, the dynamic
// edition of the analytic statement switching the parameter list, and the job it hands the engine.

#include "core/etat.h"
#include "core/modbase.h"
#include "core/statut.h"
#include "editions/requeteecran.h"
#include "installation/installation.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/format.h"
#include "print/etat.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "session/editionecran.h"
#include "session/editions.h"
#include "statements/fenetres/enregistrement.h"
#include "statements/fenetres/frmeditbil.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

#include <gtest/gtest.h>

namespace {

// Takes the place of the print engine: a job handed to it is noted and nothing is printed, so a
// test can read back what the window asked for.
class MoteurNote : public print::MoteurImpression
{
public:
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        travaux << travail;
        return true;
    }
    QList<print::TravailImpression> travaux;
};

// Company with two fiscal years, 2007 as N and 2008 as N+1, and one balanced sale of 120 dated in
// 2008. Statements asked for 01/08 to 12/08 therefore have data, and 2007 can serve as their
// reference.
class FenetreEtats : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        core::DossierOuvert& d = core::dossier();
        d.DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinN1 = vb::Variant(vb::DateSerial(2008, 12, 31));
        // The overall range runs from the start of N to the end of N+1, 01/01/2007 to 31/12/2008.
        // A first month before it, such as 06/06, is what the balance sheet window refuses.
        d.DateDebutExercices = d.DateDebutN;
        d.DateFinExercices = d.DateFinN1;
        for (const char* c : { "411000", "706000" })
            execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        // Dates between # signs are month first in this SQL: #03/05/2008# is 5 March 2008.
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat) VALUES (1, 'VE', #03/05/2008#, 2)"));
        // Montant stays positive and Sens carries the side: 120 with 1 here and 120 with -1 on the
        // next line, so the voucher sums to zero.
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, FlReport) "
                               "VALUES (1, 1, 'VE', '411000', #03/05/2008#, 120, 1, 0)"));
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, FlReport) "
                               "VALUES (2, 1, 'VE', '706000', #03/05/2008#, 120, -1, 0)"));
        installation::InstalleMaitresEditions(donnees(), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        installation::InstalleMaitresEditions(donnees() + QStringLiteral("/SOC1"), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
        session::OuvreParamEdition();
        statements::enregistreFenetres();
        // The engine is passed by address and belongs to the fixture, so TearDown must uninstall
        // it before the fixture is destroyed.
        print::installeMoteurImpression(&moteur);
    }
    void TearDown() override
    {
        // The window goes first, while the engine and the parameter recordsets are still there. A
        // test that already called ferme finds no window here.
        if (forms::Form* f = pilote->fenetre(QStringLiteral("frmEditBil"))) forms::Unload(*f);
        print::installeMoteurImpression(nullptr);
        core::FermeRecordset(core::base().RsParam);
        core::FermeRecordset(core::base().RsParam2);
        if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
        SocieteFenetres::TearDown();
    }
    // Opens the window by name, with the variant from 1 to 7 as its argument. The result is a
    // reference, so a missing window or one of another class throws, which GoogleTest reports as a
    // failure. The reference is good until the window is unloaded.
    statements::frmEditBil& ouvre(int typeEdition)
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmEditBil"), { typeEdition }));
        forms::DoEvents();
        auto* f = dynamic_cast<statements::frmEditBil*>(pilote->fenetre(QStringLiteral("frmEditBil")));
        if (!f) throw std::runtime_error("window not open");
        return *f;
    }
    // Events are pumped after the unload so that the closing is finished before ouvre looks up the
    // same name again.
    void ferme()
    {
        if (forms::Form* f = pilote->fenetre(QStringLiteral("frmEditBil"))) forms::Unload(*f);
        forms::DoEvents();
    }
    QStringList parametres(const statements::frmEditBil& f) const
    {
        QStringList l;
        for (int i = 0; i < f.lstParam.ListCount(); ++i)
            l << f.lstParam.List(i);
        return l;
    }

    MoteurNote moteur;
};

TEST_F(FenetreEtats, LesVariantesOntLeurLegendeEtLeurDisposition)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmEditBil")));
    // The flags stand for what is checked below: reference for Saisie(7) visible, referenceActive
    // for Saisie(7) and Texte(2) enabled, postes for Saisie(4) visible. Variant 7 is the case that
    // shows the reference but keeps it disabled.
    const struct
    {
        int type;
        const char* caption;
        int aide;
        bool reference, referenceActive, postes;
    } cas[] = {
        { 1, "Edition du Bilan", 85, true, true, false },
        { 2, "Edition du Compte de Résultat", 84, true, true, false },
        { 3, "Edition du Compte de Résultat analytique", 6217, false, false, true },
        { 4, "Edition des Soldes Intermédiaires de Gestion", 87, true, true, false },
        { 5, "Edition de la Capacité d'Autofinancement", 6258, true, true, false },
        { 6, "Edition des Ratios Financiers", 89, true, true, false },
        { 7, "Edition des états annexes du Bilan", 86, true, false, false },
    };
    // Filled by variant 1 and compared by variant 3, so variant 1 must stay ahead of variant 3 in
    // the table.
    double rangReference = 0;
    for (const auto& c : cas) {
        auto& f = ouvre(c.type);
        EXPECT_EQ(f.Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f.HelpContextID(), c.aide) << c.type;
        EXPECT_EQ(f.Saisie(7).Visible(), c.reference) << c.type;
        EXPECT_EQ(f.Saisie(7).Enabled(), c.referenceActive) << c.type;
        EXPECT_EQ(f.Texte(2).Enabled(), c.referenceActive) << c.type;
        EXPECT_EQ(f.Saisie(4).Visible(), c.postes) << c.type;
        EXPECT_FALSE(f.Saisie(5).Visible()) << "the families are never shown";
        EXPECT_FALSE(f.Coche(2).Visible()) << "nor the simulated entries";
        EXPECT_EQ(f.lstParam.List(f.lstParam.ListIndex()), QStringLiteral(" 1. Standard")) << c.type;
        if (c.type == 1) {
            rangReference = f.Saisie(7).Top();
            image(f, QStringLiteral("etats-bilan.png"));
        }
        if (c.type == 3) {
            EXPECT_EQ(f.Saisie(4).Top(), rangReference) << "the posts take the reference's row";
            image(f, QStringLiteral("etats-resultat-analytique.png"));
        }
        // Closed inside the loop because the next variant opens under the same window name; f must
        // not be used past this line.
        ferme();
    }
}

TEST_F(FenetreEtats, LEditionDynamiqueListeLesContextesPuisLesParametrages)
{
    auto& f = ouvre(3);
    f.Saisie(3).Text(QStringLiteral("D"));
    forms::DoEvents();
    EXPECT_TRUE(f.editionDynamique());
    // The context the program ships is proposed rather than a new one.
    EXPECT_EQ(parametres(f), (QStringList { session::NouveauContexte, QStringLiteral(" 1. Standard") }));
    EXPECT_EQ(f.lstParam.ListIndex(), 1);
    EXPECT_EQ(f.HelpContextID(), statements::AideEditionDynamique);
    // Going back must undo the three effects of D: the flag, the two-row list and the help number,
    // which returns to the 6217 of variant 3.
    f.Saisie(3).Text(QStringLiteral("E"));
    forms::DoEvents();
    EXPECT_FALSE(f.editionDynamique());
    EXPECT_EQ(parametres(f), QStringList { QStringLiteral(" 1. Standard") });
    EXPECT_EQ(f.HelpContextID(), 6217);
}

// The screen edition as the dynamic edition asks it.
class EditionEcranNotee : public session::ServicesEditionEcran
{
public:
    bool OuvreEdEcran(session::ParamEdEcran& param) override
    {
        // Type and query are joined in one string, for example ANABIL|SELECT * FROM TempoAnaBil,
        // so one comparison covers both. A request without a query leaves nothing after the bar.
        demandes << param.TypeEdition + u'|' + param.Sql.value_or(QString());
        return true;
    }
    QStringList demandes;
};

// A context the user saved from the screen edition under "ANABIL" is chosen in the list: its number
// names no set of the statement "RESANA", and the dynamic edition opens all the same.
TEST_F(FenetreEtats, UnContexteSauveDeLEditionDynamiqueNEstPasRefuse)
{
    // An analytic line on 706000 dated 5 March 2008 gives the run data inside the period 01/08 to
    // 12/08 asked below.
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Code, Compte, [Date], Montant, Sens) VALUES (1, 'ATELIER', '706000', "
                           "#03/05/2008#, 120, -1)"));
    editions::OuvreSysContextes(core::base().DbDossier).Close();
    execute(QStringLiteral("INSERT INTO SysContextes (Type, Id, Nom, Defaut, Contexte) VALUES ('ANABIL', 2, 'Par compte', False, '')"));
    EditionEcranNotee ecranEdition;
    session::installeServicesEditionEcran(&ecranEdition);
    auto& f = ouvre(3);
    f.Saisie(0).Text(QStringLiteral("01/08"));
    f.Saisie(1).Text(QStringLiteral("12/08"));
    f.Saisie(3).Text(QStringLiteral("D"));
    forms::DoEvents();
    // Three rows are expected: the new context, the shipped one and the one inserted above. The
    // ASSERT stops the test before row 2 is selected in a shorter list.
    ASSERT_EQ(f.lstParam.ListCount(), 3);
    f.lstParam.ListIndex(2);
    // ItemData gives the Id stored in SysContextes, not the row position; here both are 2.
    EXPECT_EQ(f.lstParam.ItemData(2), 2);
    pilote->focus(f.lstParam);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    session::installeServicesEditionEcran(nullptr);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'\n').toStdString();
    ASSERT_EQ(ecranEdition.demandes.size(), 1);
    EXPECT_TRUE(ecranEdition.demandes.at(0).startsWith(QStringLiteral("ANABIL|SELECT * FROM TempoAnaBil")))
        << ecranEdition.demandes.at(0).toStdString();
}

// Fields take month and year, so 06/06 is June 2006, before the first fiscal year. Variant 1
// refuses it with a message and restores the earlier text; variant 3 takes it without a word.
TEST_F(FenetreEtats, UnEtatAvantLExerciceNEstRefuseSaufLAnalytique)
{
    auto& f = ouvre(1);
    const QString avant = f.Saisie(0).Text();
    pilote->saisit(f.Saisie(0), QStringLiteral("06/06"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    // The box shows the message constant without its first two characters and with line breaks
    // where it has @.
    EXPECT_EQ(textesBoites(), QStringList { QString(statements::MessageHorsExercices).mid(2).replace(u'@', u'\n') });
    EXPECT_EQ(f.Saisie(0).Text(), avant);
    ferme();
    // The message of the first half is still in the list, so the second half compares the count
    // with this one.
    const qsizetype avantAnalytique = textesBoites().size();
    auto& a = ouvre(3);
    pilote->saisit(a.Saisie(0), QStringLiteral("06/06"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    EXPECT_EQ(textesBoites().size(), avantAnalytique) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(a.Saisie(0).Text(), QStringLiteral("06/06"));
}

// The reference 01/07 to 02/08 overlaps the statement's 01/08 to 12/08 by two months. Leaving its
// end gives one message and moves the end to 12/07, the month before the statement starts.
TEST_F(FenetreEtats, UneReferenceQuiChevaucheEstCoupeeEnQuittantSaFin)
{
    auto& f = ouvre(2);
    f.Saisie(0).Text(QStringLiteral("01/08"));
    f.Saisie(1).Text(QStringLiteral("12/08"));
    pilote->saisit(f.Saisie(7), QStringLiteral("01/07"));
    pilote->saisit(f.Saisie(8), QStringLiteral("02/08"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    EXPECT_EQ(textesBoites(), QStringList { QString(statements::MessageChevauchement).mid(2).replace(u'@', u'\n') });
    EXPECT_EQ(f.Saisie(8).Text(), QStringLiteral("12/07"));
    // The automatic reference of the period pop-up, while the window is active.
    QString code = QStringLiteral("REFAUTO");
    int type = 0;
    vb::Variant debut, fin;
    ASSERT_TRUE(core::DatesPeriode(code, type, debut, fin));
    EXPECT_EQ(vb::Format(debut, QStringLiteral("dd/mm/yy")), QStringLiteral("01/01/07"));
    EXPECT_EQ(vb::Format(fin, QStringLiteral("dd/mm/yy")), QStringLiteral("31/12/07"));
}

TEST_F(FenetreEtats, F2ConfieLeBilanAuMoteurAvecSesPeriodes)
{
    auto& f = ouvre(1);
    f.Saisie(0).Text(QStringLiteral("01/08"));
    f.Saisie(1).Text(QStringLiteral("12/08"));
    f.Saisie(7).Text(QStringLiteral("01/07"));
    f.Saisie(8).Text(QStringLiteral("12/07"));
    pilote->focus(f.lstParam);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    // The job list must hold one entry before at(0) is read. If the run was refused, the message
    // boxes printed here tell why.
    ASSERT_EQ(moteur.travaux.size(), 1) << textesBoites().join(u'\n').toStdString();
    const print::TravailImpression& t = moteur.travaux.at(0);
    EXPECT_EQ(t.TypeEdition, QStringLiteral("BILAN"));
    EXPECT_EQ(t.Titre, QStringLiteral("Bilan"));
    EXPECT_TRUE(t.Variables.contains(qMakePair(QStringLiteral("Date Debut"), QStringLiteral("01/08"))));
    EXPECT_TRUE(t.Variables.contains(qMakePair(QStringLiteral("Ref Fin"), QStringLiteral("12/07"))));
    // The run wrote the check table and let it go.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Compte FROM VerifCompte WHERE Ordre = 2"))), QStringLiteral("RESULTEXE"));
}

// While the statement's query is built, the status line says so.
TEST_F(FenetreEtats, LaCreationDeLaRequeteSeLitDansLaLigneDEtat)
{
    struct Statuts : core::PanneauStatut
    {
        // With nothing shown yet the index is -1, and QList::value then returns an empty string
        // instead of failing.
        QString texte() const override { return textes.value(textes.size() - 1); }
        void montre(const QString& t) override { textes << t; }
        QStringList textes;
    } statuts;
    auto& f = ouvre(1);
    f.Saisie(0).Text(QStringLiteral("01/08"));
    f.Saisie(1).Text(QStringLiteral("12/08"));
    f.Saisie(7).Text(QStringLiteral("01/07"));
    f.Saisie(8).Text(QStringLiteral("12/07"));
    pilote->focus(f.lstParam);
    core::installePanneauStatut(&statuts);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    // Removed before the ASSERT below can leave the test, since statuts is a local object.
    core::installePanneauStatut(nullptr);
    ASSERT_EQ(moteur.travaux.size(), 1) << textesBoites().join(u'\n').toStdString();
    EXPECT_TRUE(
        statuts.textes.contains(QStringLiteral("Préparation édition en cours...Création de la requête")))
        << statuts.textes.join(u'|').toStdString();
}

} // namespace
