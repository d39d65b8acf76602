// The frame of the criteria windows as logic: the key of the saved criteria, the archive's set by
// name, the checks before a run and their messages, and the run handed to the print engine with
// the call-backs it answers.

#include "core/etat.h"
#include "print/impression.h"
#include "statements/criteresedition.h"
#include "tests/statements/societe_balance.h"

#include <gtest/gtest.h>

namespace {

using session::ElementParametrage;

// Outside the archive mode the key is the title followed by the suffix, so a window opened for
// another purpose keeps its own saved criteria. In archive mode the key is fixed, whatever the
// title and suffix.
TEST(CadreCriteres, LaCleDesCriteresSuitLeModeEtLeSuffixe)
{
    struct Cas
    {
        bool archivage;
        const char* spec;
        const char* cle;
    };
    const Cas cas[] = {
        { false, "", "Balance Générale" },
        { false, "CLOTEXE", "Balance GénéraleCLOTEXE" },
        { true, "", "NOTARESTAURER" },
        { true, "CLOTEXE", "NOTARESTAURER" },
    };
    for (const Cas& c : cas)
        EXPECT_EQ(statements::CleCriteres(QStringLiteral("Balance Générale"), c.archivage, QString::fromUtf8(c.spec)),
            QString::fromUtf8(c.cle));
}

TEST(CadreCriteres, LeParametrageDArchiveEstChoisiParSonNomSeul)
{
    // The list is built to mislead: a longer name that starts the same way comes before the right
    // one, and the right one carries number 12. The result is the position in the list, 2, not the
    // set's number, and -1 when the name is absent or the list empty.
    const QList<ElementParametrage> liste { { QStringLiteral(" 1. Standard"), 1 }, { QStringLiteral(" 3. Archivage DGI bis"), 3 },
        { QStringLiteral("12. Archivage DGI"), 12 } };
    // The name is what follows the number and its dot; a text without a number comes back whole.
    EXPECT_EQ(statements::NomParametrage(QStringLiteral(" 2. Archivage DGI")), QStringLiteral("Archivage DGI"));
    EXPECT_EQ(statements::NomParametrage(QStringLiteral("Sans numéro")), QStringLiteral("Sans numéro"));
    EXPECT_EQ(statements::IndexParametrage(liste, QStringLiteral("Archivage DGI")), 2);
    EXPECT_EQ(statements::IndexParametrage(liste, QStringLiteral("Absent")), -1);
    EXPECT_EQ(statements::IndexParametrage({}, QStringLiteral("Archivage DGI")), -1);
}

TEST(CadreCriteres, LaLongueurDUnElementDependDeLaListe)
{
    EXPECT_EQ(statements::LongueurElement(QStringLiteral("LJOURN")), 5);
    // The list's name is recognised in lower case too.
    EXPECT_EQ(statements::LongueurElement(QStringLiteral("lpc")), 9);
    EXPECT_EQ(statements::LongueurElement(QStringLiteral("LDEVISEENT")), 8);
    EXPECT_EQ(statements::LongueurElement(QStringLiteral("LPOSTANA")), 8);
    EXPECT_EQ(statements::LongueurElement(QStringLiteral("LFAMANA")), 20);
}

// A criteria window reduced to its logic: fields as members.
class EditionEssai : public statements::EditionCriteres
{
public:
    QString CodeEdition() const override { return QStringLiteral("EDBALG"); }
    QString TitreEdition() const override { return QStringLiteral("ESSAI"); }
    // Read from a member, so that a test can swap the query for one that finds nothing.
    QString CreeRequete() override { return sql; }
    QString TitreCriteres() const override { return QStringLiteral("Essai"); }
    int AideCriteres() const override { return 65; }
    QList<ElementParametrage> Parametrages() const override { return liste; }
    int ParametrageSelectionne() const override { return selection; }
    QString DateEdition() const override { return QStringLiteral("20/03/08"); }
    std::optional<statements::EtatsEcritures> Etats() const override { return etats; }
    // Lower case on purpose: the job handed to the engine is expected to carry "I".
    QString SortieChoisie() const override { return QStringLiteral("i"); }

    QString sql;
    QList<ElementParametrage> liste;
    // An index in liste, not a set number; -1 stands for no selection.
    int selection = -1;
    statements::EtatsEcritures etats;
    QList<int> focus;
    bool groupesRefuses = false;

protected:
    // Notes the box instead of moving a focus, since there is no window here.
    void FocusApresRefus(int coche) override { focus << coche; }
    bool ControleGroupes() override
    {
        // A refusal has two parts: RefuseCritere records the message and the box, and the false
        // returned stops the run.
        if (groupesRefuses) RefuseCritere(QStringLiteral("!#Refus du groupe"), 6);
        return !groupesRefuses;
    }
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>&) override
    {
        // Any other verb gets Empty, which the tests read as "not answered".
        if (verbe == QLatin1String("ESTOK")) return vb::Variant(true);
        return {};
    }
};

// Stands in for the print engine: it keeps a copy of each job and reports success without drawing,
// so the tests can read what would have been printed.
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

class Cadre : public SocieteBalance
{
protected:
    void SetUp() override
    {
        SocieteBalance::SetUp();
        // The former engine is kept for TearDown to put back.
        avant = print::installeMoteurImpression(&moteur);
        // The model sets of the edition, as the designer stores them.
        core::schema::Registre r;
        structure::declareTout(r);
        // The editions base is created from its declared schema, then filled through a separate
        // handle that is closed before the test begins.
        core::schema::CreeBase(donnees() + QStringLiteral("/SOC1/") + core::schema::BaseEditions,
            *r.base(core::schema::BaseEditions));
        dao::Database prm = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/SOC1/") + core::schema::BaseEditions);
        prm.Execute(QStringLiteral("INSERT INTO Param (TypParam, NumParam, NomParam) VALUES ('EDBALG', 4, 'Standard')"),
            dao::dbFailOnError);
        prm.Close();
        // Number 4 must match the NumParam inserted above; the selection is the position, 0.
        e.liste = { { QStringLiteral(" 4. Standard"), 4 } };
        e.selection = 0;
        e.sql = QStringLiteral("SELECT Compte FROM PlanCp");
    }
    void TearDown() override
    {
        // Put back first, because moteur is a member of the fixture and disappears with it.
        print::installeMoteurImpression(avant);
        // Recordsets are closed before the base they read from, and the base before the company is
        // taken down. A test that never reached the run may have left the base unopened, hence the
        // check.
        core::FermeRecordset(core::base().RsParam);
        core::FermeRecordset(core::base().RsParam2);
        if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
        SocieteBalance::TearDown();
    }
    // Each box as "title|text", to compare both at once.
    QStringList boites() const
    {
        QStringList t;
        for (const core::BoiteMessage& b : ecran->boites()) t << b.titre + u'|' + b.texte;
        return t;
    }

    MoteurNote moteur;
    print::MoteurImpression* avant = nullptr;
    EditionEssai e;
};

// All three states cleared: the run is refused before the engine is called, the message is shown
// and kept in MessageValidation, and the focus goes to box 0.
TEST_F(Cadre, SansEtatCocheRienNeSImprime)
{
    e.etats = { false, false, false };
    EXPECT_FALSE(e.Valide());
    EXPECT_EQ(boites(),
        QStringList { "Validation|Sélectionnez au moins un état d'écriture comptable \nValidée et/ou brouillard." });
    EXPECT_EQ(e.MessageValidation, statements::MessageEtatsEcritures);
    EXPECT_EQ(e.focus, QList<int> { 0 });
    EXPECT_TRUE(moteur.travaux.isEmpty());
}

TEST_F(Cadre, LesGroupesDeLaFenetrePuisLeParametrageSontControles)
{
    // The window's own groups are checked before the set, so with both at fault the user would see
    // the group's message. Once they pass, -1 with a filled list asks for a choice, and an empty
    // list asks for a set to be created.
    e.groupesRefuses = true;
    EXPECT_FALSE(e.ControleCriteres());
    EXPECT_EQ(e.focus, QList<int> { 6 });
    e.groupesRefuses = false;
    e.selection = -1;
    EXPECT_FALSE(e.ControleCriteres());
    EXPECT_EQ(e.MessageValidation, QStringLiteral("!Veuillez sélectionner un paramètrage,@dans la liste des paramètrages."));
    e.liste.clear();
    EXPECT_FALSE(e.ControleCriteres());
    EXPECT_EQ(e.MessageValidation, QStringLiteral("!#Veuillez créer un paramétrage pour cette édition,@(Option utilitaire/paramètrage)."));
    EXPECT_TRUE(moteur.travaux.isEmpty());
}

TEST_F(Cadre, UneRequeteVideLeDitEtNImprimeRien)
{
    e.sql = QStringLiteral("SELECT Compte FROM PlanCp WHERE Compte = 'AUCUN'");
    EXPECT_FALSE(e.Valide());
    // The box is titled by TitreCriteres ("Essai"), while the job's title comes from TitreEdition
    // ("ESSAI").
    EXPECT_EQ(boites(), QStringList { "Essai|Aucune donnée correspondant aux\ncritères sélectionnés n'a été trouvée." });
    EXPECT_TRUE(moteur.travaux.isEmpty());
}

TEST_F(Cadre, ValiderConfieLeTravailAuMoteurEtRepondASesAppels)
{
    EXPECT_TRUE(e.Valide());
    ASSERT_EQ(moteur.travaux.size(), 1);
    const print::TravailImpression& t = moteur.travaux.first();
    EXPECT_EQ(t.TypeEdition, QStringLiteral("EDBALG"));
    EXPECT_EQ(t.NumEdition, 4);
    EXPECT_EQ(t.ModeSortie, QStringLiteral("I"));
    EXPECT_EQ(t.Titre, QStringLiteral("ESSAI"));
    EXPECT_EQ(t.Variables.value(0), qMakePair(QStringLiteral("Date Edition"), QStringLiteral("20/03/08")));
    // The cast gives the address of the base part of e, the same type as the one held by the job.
    EXPECT_EQ(t.Proprietaire, static_cast<print::ProprietaireImpression*>(&e));
    QList<vb::Variant> args;
    // Two verbs give the query, and case does not matter.
    EXPECT_EQ(vb::CStr(e.Proprietaire(QStringLiteral("initsql"), args)), e.sql);
    EXPECT_EQ(vb::CStr(e.Proprietaire(QStringLiteral("MYSQL"), args)), e.sql);
    EXPECT_TRUE(vb::CBool(e.Proprietaire(QStringLiteral("ESTOK"), args)));
    EXPECT_TRUE(e.Proprietaire(QStringLiteral("INCONNU"), args).isEmpty());
    // The preview's print, or the archive: code 11 with the output kind, into the file named.
    e.FichierPDF = QStringLiteral("/tmp/EdBalance.pdf");
    // FROMQORIMPR takes the code by reference, so it needs a variable. The output kind in the
    // arguments replaces the window's own: "P" here, where SortieChoisie says "i".
    int code = statements::CodeLanceEdition;
    QList<vb::Variant> sortie { vb::Variant(QStringLiteral("P")) };
    EXPECT_TRUE(vb::CBool(e.FROMQORIMPR(code, sortie)));
    ASSERT_EQ(moteur.travaux.size(), 2);
    EXPECT_EQ(moteur.travaux.last().ModeSortie, QStringLiteral("P"));
    EXPECT_EQ(moteur.travaux.last().FichierPDF, QStringLiteral("/tmp/EdBalance.pdf"));
    // The engine's other codes are answered Empty by default.
    for (int autre : { 3, 7, 1 }) {
        QList<vb::Variant> a { vb::Variant(1) };
        EXPECT_TRUE(e.FROMQORIMPR(autre, a).isEmpty()) << autre;
    }
}

// A control the model marks for conversion, asked of the window when the job has no rate: the
// amount in the company's other currency; what is no amount prints as it is.
TEST_F(Cadre, UnMontantAConvertirSImprimeDansLAutreMonnaieDuDossier)
{
    struct Cas
    {
        const char* nom;
        const char* monnaie;
        // The two codes lay out their arguments differently: the amount comes second for
        // CodeValeurCalculee, third for CodeAvantRubrique, after the field's name.
        int code;
        QList<vb::Variant> args;
        double attendu; // < 0: Empty, the value kept
    };
    // At 6.55957 francs to the euro, 100 euros make 655.957, rounded to 655.96; the tolerance of
    // 0.001 would reject the unrounded figure. The other way, 655.957 francs give 100 euros. A
    // text or an Empty value is left unconverted.
    const Cas cas[] = {
        { "rubrique en euros", "E", statements::CodeValeurCalculee, { vb::Variant(20), vb::Variant(100.0) },
            655.96 },
        { "champ en francs", "F", statements::CodeAvantRubrique,
            { vb::Variant(), vb::Variant(QStringLiteral("Debit")), vb::Variant(655.957) }, 100.0 },
        { "texte", "E", statements::CodeAvantRubrique,
            { vb::Variant(), vb::Variant(QStringLiteral("Libelle")), vb::Variant(QStringLiteral("VT")) },
            -1 },
        { "rien", "E", statements::CodeValeurCalculee, { vb::Variant(20), vb::Variant() }, -1 },
    };
    for (const Cas& c : cas) {
        // The company's currency sets the direction: "E" converts to francs, "F" to euros.
        core::dossier().MonnaieDossier = QString::fromLatin1(c.monnaie);
        int code = c.code;
        QList<vb::Variant> args = c.args;
        const vb::Variant v = e.FROMQORIMPR(code, args);
        if (c.attendu < 0)
            EXPECT_TRUE(v.isEmpty()) << c.nom;
        else
            EXPECT_NEAR(vb::CDbl(v), c.attendu, 0.001) << c.nom;
    }
}

} // namespace
