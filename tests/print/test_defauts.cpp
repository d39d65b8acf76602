// The edition defaults of a workstation, the print dialog's progress panel and fax batches.

#include "core/ini.h"
#include "platform/win/machine.h"
#include "impression_support.h"
#include "print/defauts.h"

namespace print::test {
namespace {

    // Checks the stored defaults of a workstation, the progress panel and the fax batch. Defaults
    // are written to the settings under the section of the current workstation and read back, and
    // changing the workstation number must change the answer. The panel and the fax services are
    // replaced by small recorders registered through global pointers. A test unregisters its
    // recorder before leaving, since the object lives on its own stack.
    class DefautsTest : public ImpressionTest
    {
    protected:
        void SetUp() override
        {
            ImpressionTest::SetUp();
            core::dossier().FichierIniSte = core::programme().RepDonnees + QStringLiteral("Ste.ini");
        }
    };

    TEST_F(DefautsTest, LaSortieParDefautEstCelleDuPoste)
    {
        EXPECT_EQ(SortieDefaut(QStringLiteral("GDLIVRE")), QStringLiteral("E")) << "never chosen: the preview";
        core::EcritIniAux(core::SectionPoste(), QStringLiteral("SortieDéfaut_GDLIVRE"), vb::Variant(QStringLiteral("P")));
        EXPECT_EQ(SortieDefaut(QStringLiteral("GDLIVRE")), QStringLiteral("P"));
        // The section name follows the number of the workstation, so the value stored just above
        // is no longer seen and the built-in "E" returns.
        core::programme().NumPoste = QStringLiteral("02");
        EXPECT_EQ(SortieDefaut(QStringLiteral("GDLIVRE")), QStringLiteral("E")) << "another workstation";
    }

    TEST_F(DefautsTest, LeParametrageParDefautDuPoste)
    {
        // Without a stored value the answer is 0, whether or not a second argument is given.
        EXPECT_EQ(ParamDefaut(QStringLiteral("GDLIVRE"), QStringLiteral("D")), 0);
        EXPECT_EQ(ParamDefaut(QStringLiteral("GDLIVRE")), 0) << "no stored parameter set either";
        core::EcritIniAux(core::SectionPoste(), QStringLiteral("ParamDéfaut_GDLIVRE"), vb::Variant(3));
        EXPECT_EQ(ParamDefaut(QStringLiteral("GDLIVRE"), QStringLiteral("D")), 3);
    }

    // Counts the openings and keeps the percentages in the order received, so both clamping and
    // single opening can be checked.
    class Panneau : public PanneauProgression
    {
    public:
        void Ouvre() override { ++ouvertures; }
        void Montre(int p) override { pourcents << p; }
        int ouvertures = 0;
        QList<int> pourcents;
    };

    TEST_F(DefautsTest, LaProgressionResteEntreZeroEtCentEtOuvreLePanneauUneFois)
    {
        Panneau panneau;
        FixePanneauProgression(&panneau);
        moteur.Travail.ModeSortie = QStringLiteral("I");
        // 150 is brought down to 100, -5 up to 0, and 40 passes unchanged; three calls open the
        // panel once.
        for (int p : { 150, -5, 40 }) {
            int pourcent = p;
            AfficheProgression(pourcent);
        }
        EXPECT_EQ(panneau.pourcents, QList<int>({ 100, 0, 40 }));
        EXPECT_EQ(panneau.ouvertures, 1);
        // In this mode the call must return at once: the value is not clamped and the panel gets
        // no fourth percentage.
        moteur.Travail.ModeSortie = QStringLiteral("E");
        int pourcent = 150;
        AfficheProgression(pourcent);
        EXPECT_EQ(pourcent, 150) << "nothing on the preview";
        EXPECT_EQ(panneau.pourcents.size(), 3);
        FixePanneauProgression(nullptr);
    }

    class Fax : public ServicesLotFax
    {
    public:
        // Returning true lets the batch start; the entry in the list proves that the preparation
        // was asked for once.
        bool PrepareImprimanteFax() override
        {
            appels << QStringLiteral("prepare");
            return true;
        }
        void FinFax() override { appels << QStringLiteral("fin"); }
        QStringList appels;
    };

    TEST_F(DefautsTest, UnLotDeTelecopiesNeDemandePasDeNumeroParTravail)
    {
        // The fax of this system: pictures in the queue.
        core::EcritProfil(QStringLiteral("QORFAX"), QStringLiteral("FAXMODE"), QStringLiteral("1"),
            win::GetSystemDirectory() + QStringLiteral("\\QOR.ini"));
        Fax fax;
        // Registered before the batch starts, because the start is what calls the preparation.
        FixeServicesLotFax(&fax);
        DebutLotFax();
        EXPECT_TRUE(LotFaxEnCours());
        TravailImpression t = travail(QStringLiteral("T"));
        // The number travels with the job, so nothing has to be asked of the user.
        t.NumeroFax = QStringLiteral("0102030405");
        ImprimeEdition(t);
        for (const auto& b : ecran.boites())
            EXPECT_FALSE(b.texte.contains(QStringLiteral("télécopie"))) << b.texte.toStdString();
        // The absence of a message would also hold if nothing had printed, so the count of pages
        // rules that out.
        EXPECT_GT(fabrique.journal.nombre(QStringLiteral("page")), 0) << "the fax was printed";
        FinLotFax();
        EXPECT_FALSE(LotFaxEnCours());
        EXPECT_EQ(fax.appels, QStringList({ "prepare", "fin" }));
        // Withdraws the pointer before the local object disappears.
        FixeServicesLotFax(nullptr);
    }

} // namespace
} // namespace print::test
