// The closing report: the closing runs once when the engine starts the copy; each journal block
// opens before its first anomaly with the journal's row, each detail has its voucher and the
// rubrics answer the kind of anomaly and whether the journal is free of anomalies.

#include "closing/rapportcloture.h"
#include "print/impression.h"
#include "tests/closing/societe_cloture.h"

namespace {

// The report's requests, as text; the rubrics are read at each detail, as the engine does when it
// draws it.
class SortieEnregistree : public closing::SortieRapport
{
public:
    closing::ImpressionCloture* rapport = nullptr;
    QStringList lignes;
    void definitionPage(const QString& blocs) override { lignes << QStringLiteral("PageDef ") + blocs; }
    void blocs(const QString& liste, bool differe) override
    {
        QString l = QStringLiteral("Blocs ") + liste + (differe ? QStringLiteral(" différé") : QString());
        if (liste == QStringLiteral("Detail")) {
            int code = print::ValeurRubrique;
            QList<vb::Variant> a { vb::Variant(100) };
            QList<vb::Variant> b { vb::Variant(101) };
            l += QStringLiteral(" 100=%1").arg(vb::CStr(rapport->FROMQORIMPR(code, a)));
            l += QStringLiteral(" 101=%1").arg(vb::CStr(rapport->FROMQORIMPR(code, b)));
        }
        lignes << l;
    }
    void finBlocs() override { lignes << QStringLiteral("Différés"); }
    void source(const QString& nom, const QString& sql) override
    {
        lignes << nom + QStringLiteral(" = ") + vb::CStr(core::ValeurRequete(sql));
    }
    void statut(const QString&) override { }
};

// The engine of the test: it starts the copy twice (two copies) and ends it; `refuse` refuses the job.
class MoteurDeuxCopies : public print::MoteurImpression
{
public:
    bool refuse = false;
    QList<print::TravailImpression> travaux;
    bool ImprimeEdition(print::TravailImpression& t) override
    {
        travaux << t;
        if (refuse) return false;
        for (int copie = 0; copie < 2; ++copie) {
            for (int code : { int(print::ExemplaireDebute), int(print::ExemplaireTermine) }) {
                QList<vb::Variant> args;
                t.Proprietaire->FROMQORIMPR(code, args);
            }
        }
        return true;
    }
};

class RapportCloture : public SocieteCloture
{
protected:
    void SetUp() override
    {
        SocieteCloture::SetUp();
        print::installeMoteurImpression(&moteur);
    }
    void TearDown() override
    {
        print::installeMoteurImpression(nullptr);
        SocieteCloture::TearDown();
    }
    MoteurDeuxCopies moteur;
};

TEST_F(RapportCloture, TheJobRunsTheClosingOnceAndPrintsTheAnomaliesOfEachJournal)
{
    piece(QStringLiteral("AC"), 10, 1, 2007);
    const long simulation = piece(QStringLiteral("BQ"), 11, 1, 2007, 100, 100, 0);
    const long fausse = piece(QStringLiteral("BQ"), 12, 1, 2007, 100, 80);
    SortieEnregistree sortie;
    closing::ImpressionCloture job(closing::ChargeJournauxACloturer(QStringLiteral("01/07")), true, &sortie);
    sortie.rapport = &job;
    ASSERT_TRUE(job.Lance(1, QStringLiteral("E")));
    ASSERT_EQ(moteur.travaux.size(), 1);
    EXPECT_EQ(moteur.travaux[0].TypeEdition, QStringLiteral("CLOTM"));
    EXPECT_EQ(moteur.travaux[0].Titre, QStringLiteral("Rapport de clôture mensuelle"));
    EXPECT_EQ(moteur.travaux[0].Parametrage, 1);
    EXPECT_EQ(moteur.travaux[0].ModeSortie, QStringLiteral("E"));
    EXPECT_EQ(sortie.lignes,
        QStringList({ "PageDef HautPage...BasPage", "JOU = BQ", "Blocs DebutJou...FinJou différé",
            QStringLiteral("ECRE = %1").arg(simulation), "Blocs Detail 100=1 101=Faux",
            QStringLiteral("ECRE = %1").arg(fausse), "Blocs Detail 100=2 101=Faux", "Différés" }));
    EXPECT_FALSE(job.aucunBlocImprime());
    EXPECT_EQ(job.bilan().valides, QStringList({ "AC", "VT" }));
    EXPECT_EQ(job.bilan().refuses, QStringList({ "BQ" }));
    EXPECT_EQ(nombre(QStringLiteral("Clotures")), 2) << "the second copy closes nothing more";
}

TEST_F(RapportCloture, AJobRefusedBeforeItsCopyClosesNothing)
{
    piece(QStringLiteral("AC"), 10, 1, 2007);
    moteur.refuse = true;
    SortieEnregistree sortie;
    closing::ImpressionCloture job(closing::ChargeJournauxACloturer(QStringLiteral("01/07")), true, &sortie);
    sortie.rapport = &job;
    EXPECT_FALSE(job.Lance(1, QStringLiteral("E")));
    EXPECT_FALSE(job.execute());
    EXPECT_TRUE(sortie.lignes.isEmpty());
    EXPECT_EQ(nombre(QStringLiteral("Clotures")), 0);
}

} // namespace
