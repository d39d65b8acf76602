// What the VAT return wizard decides apart from its window: the period and its label, the page
// order, the preparation when the period is left (an existing period, a re-edition, a quarter, the
// earlier movements), the library step with a library of the same contract that writes a given
// result or fails, the end text and the deletion.

#include "core/ecranscript.h"
#include "dialogs/ordrepages.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "tests/vat/societe_tva.h"
#include "vat/assistanttva.h"
#include "vat/enregistrement.h"

#include <QDir>
#include <QProcess>

namespace {

// The page a move from `depart` to `cible` lands on in the wizard's page order, its checks passed.
int pageAtteinte(const vat::AssistantTVA& a, int depart, int cible)
{
    // Pages are numbered from 0, so the count is the last step plus one. The skip rule holds a by
    // reference, which is sound because the page order lives only for this call. The move is first
    // tried, then confirmed, and the current page is read only after the confirmation.
    dialogs::OrdrePages o(vat::DerniereEtapeTVA + 1);
    o.va(depart);
    o.Saute = [&a](int page) { return vat::PageSauteeTVA(a, page); };
    o.tente(cible);
    o.confirme();
    return o.courante();
}

TEST(AssistantTVAPeriode, LibelleEtMoisPrecedent)
{
    // Each row gives a regime, a period, and the label and end expected. T and R are quarterly, so
    // the end is two months after the start: 04/08 gives 06/08, and 10/07 gives 12/07. E and M are
    // monthly and have no end. An empty period, a month 13 or an empty regime falls back to the
    // plain month label instead of producing a wrong end.
    const struct
    {
        const char *regime, *periode, *libelle, *fin;
    } cas[] = {
        { "T", "04/08", "Période du", "au 06/08" },
        { "R", "10/07", "Période du", "au 12/07" },
        { "E", "04/08", "Mois", "" },
        { "M", "04/08", "Mois", "" },
        { "T", "", "Mois", "" },
        { "T", "13/08", "Mois", "" },
        { "", "04/08", "Mois", "" },
    };
    for (const auto& c : cas) {
        const vat::LibellePeriode l
            = vat::LibellePeriodeTVA(QString::fromLatin1(c.regime), QString::fromLatin1(c.periode));
        // The label holds an accented letter, so it is read as UTF-8. The other columns are plain
        // ASCII and can go through Latin-1.
        EXPECT_EQ(l.libelle, QString::fromUtf8(c.libelle)) << c.regime << ' ' << c.periode;
        EXPECT_EQ(l.fin, QString::fromLatin1(c.fin)) << c.regime << ' ' << c.periode;
        // An empty expected end starts with the terminating zero, so this asks that the end be
        // hidden exactly when there is none.
        EXPECT_EQ(l.finVisible, *c.fin != 0);
    }
    EXPECT_EQ(vat::MoisPrecedentTVA(vb::DateSerial(2008, 3, 20)), QStringLiteral("02/08"));
    // January has to step back over the year as well: 5 January 2008 gives 12/07, not a month 0 of
    // 2008.
    EXPECT_EQ(vat::MoisPrecedentTVA(vb::DateSerial(2008, 1, 5)), QStringLiteral("12/07"));
}

TEST(AssistantTVAPages, LaReeditionSansRecalculSauteLEditionDeControleDansLesDeuxSens)
{
    // Recalcul is not set here: the first three moves rely on its default being false.
    vat::AssistantTVA a;
    a.ModeDeclaration = QStringLiteral("R");
    // The skip goes on in the direction of the move. From page 1, asking for page 2 lands on 3;
    // from page 3, the same target lands on 1. A skip that went one way only would trap the user
    // on page 3.
    EXPECT_EQ(pageAtteinte(a, 1, 2), 3);
    EXPECT_EQ(pageAtteinte(a, 3, 2), 1);
    // Only page 2 is concerned: a move to page 1 lands there in the same mode.
    EXPECT_EQ(pageAtteinte(a, 0, 1), 1);
    a.Recalcul = true;
    EXPECT_EQ(pageAtteinte(a, 1, 2), 2);
    EXPECT_EQ(pageAtteinte(a, 3, 2), 2);
    // The skip needs both conditions, mode R and no recalculation. In mode C the control page is
    // kept even though Recalcul is false.
    a.ModeDeclaration = QStringLiteral("C");
    a.Recalcul = false;
    EXPECT_EQ(pageAtteinte(a, 1, 2), 2);
    // Buttons: Initialiser on page 0, Précédent 1-3, Suivant 0-2, Terminer on 3; none on the end page.
    QStringList boutons;
    for (int p = 0; p <= 4; ++p) {
        const vat::BoutonsTVA b = vat::BoutonsPageTVA(p);
        // Each flag prints as 0 or 1, in the order initialiser, precedent, suivant, terminer. So
        // "0110" is a page with only Précédent and Suivant.
        boutons
            << QStringLiteral("%1%2%3%4").arg(b.initialiser).arg(b.precedent).arg(b.suivant).arg(b.terminer);
    }
    EXPECT_EQ(boutons, (QStringList { "1010", "0110", "0110", "0101", "0000" }));
    // Pages 0 and 4 give 6850 and 6854, the page number added to the first value. Page 7 is
    // outside the pages 0 to 4 walked above and gets 6849, not 6857.
    EXPECT_EQ(vat::AideContexteTVA(0), 6850);
    EXPECT_EQ(vat::AideContexteTVA(4), 6854);
    EXPECT_EQ(vat::AideContexteTVA(7), 6849);
    // The arguments are the deleted row and the number of rows before the deletion. Removing row 2
    // of 3 selects row 1, the last one left; removing row 0 of 3 keeps row 0, now held by the next
    // declaration; removing the single row gives -1, no selection.
    EXPECT_EQ(vat::LigneApresSuppressionTVA(2, 3), 1);
    EXPECT_EQ(vat::LigneApresSuppressionTVA(0, 3), 0);
    EXPECT_EQ(vat::LigneApresSuppressionTVA(0, 1), -1);
}

TEST(AssistantTVATexte, FinDeDeclarationSelonQuElleEstDefinitive)
{
    // The whole text is compared, so its spacing and its CRLF line ends count as much as its
    // words. The adjacent literals are joined by the language into one string.
    EXPECT_EQ(vat::TexteFinDeclarationTVA(QStringLiteral("ET2008/04"), true),
        QStringLiteral(
            "Vous venez d'éditer la déclaration TVA  ET2008/04. \r\n\r\nCette déclaration est définitive. "
            "Vous "
            "ne pourrez donc plus la modifier ultérieurement.Cependant, il reste possible de la rééditer, "
            "telle que vous venez de l'éditer."));
    // Only the ending is compared here; the beginning, with the reference, is covered by the final
    // case above.
    EXPECT_TRUE(
        vat::TexteFinDeclarationTVA(QStringLiteral("EM2008/02"), false)
            .endsWith(QStringLiteral("Cette déclaration n'est pas définitive. Vous pourrez la rééditer plus "
                                     "tard, ou bien la recalculer.")));
}

// Fixture for the tests that need a company base. It shares its name with the wizard state, so
// that type is written vat::AssistantTVA throughout. A test normally calls PrepareDeclarationTVA
// on a state, then LanceDeclarationTVA on the same state with a library made by bibliotheque; the
// second works from what the first prepared. The scripted screen supplies the answers, which have
// to be queued before the call that asks.
class AssistantTVA : public SocieteTVA
{
protected:
    void SetUp() override
    {
        SocieteTVA::SetUp();
        company::PutPref(QStringLiteral("TVAREG"), QStringLiteral("O"));
        // The company row must exist before ChargeSocieteTVA runs below, since the regime, the
        // name and the tax office of the state are read from it.
        execute(QStringLiteral(
            "INSERT INTO DefSte (Nom, CpVille, Regime, RecetteTresor, NomTresor) VALUES ('Bœuf & Cie', "
            "'75001 Paris', 'ET', 'R75', 'SIE Paris Centre')"));
        // April 2008: a sale with VAT on debits.
        vente
            = piece(QStringLiteral("VE"), { { "411000001", 1196 }, { "706000", -1000 }, { "445790", -196 } },
                QStringLiteral("F1"), vb::DateSerial(2008, 4, 10));
        // The company is loaded first, then the period is set and announced, so every test starts
        // on April 2008. With the quarterly regime of the company this covers April to June, and
        // the sale of 10 April falls inside.
        vat::ChargeSocieteTVA(a);
        a.Periode = QStringLiteral("04/08");
        vat::PeriodeChangeeTVA(a);
    }
    // A library of the program's contract that answers with a result of those rubrics (final or
    // not), noting the files it was given.
    vat::BibliothequeTVA bibliotheque(bool finale, std::function<void()> pendant = {})
    {
        vat::BibliothequeTVA b;
        // The same name is returned whatever the argument; appelle then checks that this very name
        // is handed back to it.
        b.cherche = [](const vb::Variant&) { return QStringLiteral("libqorTVA08.so"); };
        // The flag and the hook are captured by copy because the library outlives this function
        // call. The three paths come by reference: d is the file read, s the one where the result
        // is expected.
        b.appelle = [this, finale, pendant](const QString& dll, QString& d, QString& r, QString& s) {
            EXPECT_EQ(dll, QStringLiteral("libqorTVA08.so"));
            appels << QStringList { win::cheminLinux(d), win::cheminLinux(r), win::cheminLinux(s) };
            QFile donnees(win::cheminLinux(d));
            EXPECT_TRUE(donnees.open(QIODevice::ReadOnly));
            // Kept so that a test can tell which kind of input the wizard wrote: a data file for a
            // calculation, or stored values for a return shown again.
            premierFichier = donnees.readAll();
            // The hook runs once the input has been read and before the result exists. This is the
            // moment when another workstation can change the base without the return knowing.
            if (pendant) pendant();
            // QFile::copy refuses to overwrite, so a file already at the result path has to go
            // first. The outcome is not checked because there may be none.
            QFile::remove(win::cheminLinux(s));
            // The result carries the final flag, 1 or 0, and one figure, HD = 150, which the
            // re-edition test looks for again in the stored values.
            EXPECT_TRUE(QFile::copy(
                resultat({ { "CA3", "AADEFINITIVE", finale ? "1" : "0" }, { "CA3", "HD", "150" } }),
                win::cheminLinux(s)));
            // True means that the library took the call. The failure test below shows that false
            // is handled like a missing library.
            return true;
        };
        return b;
    }
    QString declarationTVA(long numero) { return declarationDe(numero); }

    vat::AssistantTVA a;
    QList<long> vente;
    // One entry per library call, with its three paths in Linux form, so that a test can check
    // afterwards that the files are gone.
    QList<QStringList> appels;
    // Holds the input of the latest call only; each call replaces it.
    QByteArray premierFichier;
};

TEST_F(AssistantTVA, UneNouvelleDeclarationProposeLeMoisPrecedentEtLaSocieteDeDefSte)
{
    EXPECT_EQ(a.Regime, QStringLiteral("T"));
    EXPECT_EQ(a.NomSociete, QStringLiteral("Bœuf & Cie"));
    EXPECT_EQ(a.Tresorerie.Recette, QStringLiteral("R75"));
    EXPECT_TRUE(vat::LignesDeclarationsTVA().isEmpty());
    vat::NouvelleDeclarationTVA(a, vb::DateSerial(2008, 3, 20));
    EXPECT_EQ(a.ModeDeclaration, QStringLiteral("C"));
    // The period set by the fixture, 04/08, is replaced by the month before the date given.
    // February does not open a quarter, yet it is proposed as is: the quarter is checked only when
    // the period is left.
    EXPECT_EQ(a.Periode, QStringLiteral("02/08"));
    EXPECT_EQ(a.Reference, QStringLiteral("ET2008/02"));
}

// The regime proposed: the company's VAT settings first; without one there, the regime of the
// latest declaration, so that a company filing monthly does not choose it again each month.
TEST_F(AssistantTVA, LeRegimeProposeEstCeluiDesParametresSinonCeluiDeLaDerniereDeclaration)
{
    // The two references differ in regime and in date, so that the second case shows the later one
    // being used: RM2008/03 gives M, where ET2007/10 would give T.
    declarationAnterieure(QStringLiteral("ET2007/10"), vb::DateSerial(2007, 10, 1), QStringLiteral("0"));
    declarationAnterieure(QStringLiteral("RM2008/03"), vb::DateSerial(2008, 3, 1), QStringLiteral("0"));
    const struct
    {
        const char* regimeSociete;
        const char* propose;
    } cas[] = { { "ET", "T" }, { "", "M" } };
    for (const auto& c : cas) {
        execute(QStringLiteral("UPDATE DefSte SET Regime = '%1'").arg(QString::fromLatin1(c.regimeSociete)));
        // A new state for each case, so that the regime found in the previous round cannot pass
        // for the one expected.
        vat::AssistantTVA b;
        vat::ChargeSocieteTVA(b);
        EXPECT_EQ(b.Regime, QString::fromLatin1(c.propose)) << c.regimeSociete;
    }
    // The last case above left the company's regime empty. With the declarations removed too,
    // neither source remains and the regime stays empty rather than taking a default.
    execute(QStringLiteral("DELETE * FROM EnteteTVA"));
    vat::AssistantTVA sans;
    vat::ChargeSocieteTVA(sans);
    EXPECT_EQ(sans.Regime, QString());
}

TEST_F(AssistantTVA, UnTrimestreQuiNeCommencePasUnTrimestreCivilResteSurLaPeriode)
{
    a.Periode = QStringLiteral("02/08");
    EXPECT_EQ(
        vat::PrepareDeclarationTVA(a, vat::LegendeAssistantTVA), vat::SuitePreparation::ResteSurPeriode);
    // A single box: the fixture's sale is of April, after this period, so no question on earlier
    // movements is asked.
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("La période saisie ne correspond pas à un trimestre civil."));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Déclaration de TVA"));
    // A monthly regime takes any month.
    ecran->vide();
    a.Regime = QStringLiteral("E");
    EXPECT_EQ(vat::PrepareDeclarationTVA(a, vat::LegendeAssistantTVA), vat::SuitePreparation::Avance);
    EXPECT_TRUE(ecran->boites().isEmpty());
    // The period and regime were changed without calling PeriodeChangeeTVA, so the reference is
    // built during the preparation itself: regime E and 02/08 give EM2008/02.
    EXPECT_EQ(a.Declaration.ReferenceDeclaration, QStringLiteral("EM2008/02"));
}

// The declaration is prepared before its quarter is checked: the question on the earlier
// movements comes first, then the period is refused and the wizard stays on it.
TEST_F(AssistantTVA, LeTrimestreEstRefuseApresLaQuestionDesMouvementsAnterieurs)
{
    // A sale of 10 January lies before 02/08 and has not been declared, which is what raises the
    // question.
    piece(QStringLiteral("VE"), { { "411000001", 119.6 }, { "706000", -100 }, { "445790", -19.6 } },
        QStringLiteral("F0"), vb::DateSerial(2008, 1, 10));
    a.Periode = QStringLiteral("02/08");
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(
        vat::PrepareDeclarationTVA(a, vat::LegendeAssistantTVA), vat::SuitePreparation::ResteSurPeriode);
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Mouvements antérieurs"));
    EXPECT_EQ(ecran->boites().at(1).texte,
        QStringLiteral("La période saisie ne correspond pas à un trimestre civil."));
    // The answer is kept in the state although the period was refused, and the line below checks
    // that no declaration header was written.
    EXPECT_TRUE(a.MouvementsAnterieurs);
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 0);
}

// A stored declaration computed again gives the data file the regime of its reference, whatever
// the first page's regime field now says.
TEST_F(AssistantTVA, UnRecalculPrendLeRegimeDeLaReferenceStockee)
{
    // A first, non-final declaration is recorded so that a second state can choose it and compute
    // it again.
    ASSERT_EQ(vat::PrepareDeclarationTVA(a, vat::LegendeAssistantTVA), vat::SuitePreparation::Avance);
    ASSERT_EQ(vat::LanceDeclarationTVA(a, bibliotheque(false)), vat::IssueDeclaration::Enregistree);

    vat::AssistantTVA b;
    vat::ChargeSocieteTVA(b);
    ASSERT_TRUE(vat::ChoisitDeclarationTVA(b, QStringLiteral("ET2008/04")));
    // The field now contradicts the stored reference: E is monthly, ET2008/04 quarterly. Were the
    // field followed, the same reference would be recomputed over another span.
    b.Regime = QStringLiteral("E");
    ecran->vide();
    ecran->reponds(QStringLiteral("Recalculer"));
    ASSERT_EQ(vat::PrepareDeclarationTVA(b, vat::LegendeAssistantTVA), vat::SuitePreparation::Avance);
    ASSERT_TRUE(b.Recalcul);
    EXPECT_EQ(vat::PreparationDe(b).Regime, QStringLiteral("T"));
    ASSERT_EQ(vat::LanceDeclarationTVA(b, bibliotheque(false)), vat::IssueDeclaration::Enregistree);
    // The file carries the two-letter form ET, while the state holds the single letter T.
    EXPECT_TRUE(premierFichier.contains("REGIME=\"ET\"")) << premierFichier.constData();
}

TEST_F(AssistantTVA, UnePeriodeDejaDeclareePasseEnReeditionEtRaffichageNeCalculeRien)
{
    ASSERT_EQ(vat::PrepareDeclarationTVA(a, vat::LegendeAssistantTVA), vat::SuitePreparation::Avance);
    ASSERT_EQ(vat::LanceDeclarationTVA(a, bibliotheque(false)), vat::IssueDeclaration::Enregistree);
    // A list row is the reference, a tab and a status; the status is empty until the return is
    // final.
    EXPECT_EQ(vat::LignesDeclarationsTVA(), QStringList { QStringLiteral("ET2008/04\t") });

    // The same period again, as a new one.
    vat::AssistantTVA b;
    vat::ChargeSocieteTVA(b);
    b.Periode = QStringLiteral("04/08");
    ecran->vide();
    // Two questions follow each other, so two answers are queued in that order: the notice that
    // the period exists, then the choice between showing again and computing again.
    ecran->reponds(QStringLiteral("OK"));
    ecran->reponds(QStringLiteral("Réafficher"));
    QString existante;
    ASSERT_EQ(
        vat::PrepareDeclarationTVA(b, vat::LegendeAssistantTVA, &existante), vat::SuitePreparation::Avance);
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("La déclaration de TVA pour cette période est déjà existante."));
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Réédition"));
    EXPECT_EQ(existante, QStringLiteral("ET2008/04"));
    // The state began as a new return; the preparation itself turned it into a re-edition. Without
    // recalculation the control page is then skipped, so moving on from page 1 lands on page 3.
    EXPECT_EQ(b.ModeDeclaration, QStringLiteral("R"));
    EXPECT_FALSE(b.Recalcul);
    EXPECT_EQ(pageAtteinte(b, 1, 2), 3);

    // Shown again: the library gets the stored values, not a data file.
    ASSERT_EQ(vat::LanceDeclarationTVA(b, bibliotheque(true)), vat::IssueDeclaration::Enregistree);
    EXPECT_TRUE(premierFichier.contains("<RESULTATTVA>")) << premierFichier.constData();
    // The 150 comes from the result stored by the first call, which shows that the values went
    // through the base.
    EXPECT_TRUE(premierFichier.contains("CODERUBRIQUE=\"HD\" VALEUR=\"150\"")) << premierFichier.constData();
    EXPECT_FALSE(premierFichier.contains("DONNEESTVA"));
    // Made final, it marks what its stored values were computed from.
    EXPECT_TRUE(b.Declaration.Definitive);
    EXPECT_EQ(declarationTVA(vente.at(0)), QStringLiteral("ET2008/04"));
    EXPECT_EQ(vat::LignesDeclarationsTVA(), QStringList { QStringLiteral("ET2008/04\tDéfinitive") });
    // The exchange files go once the declaration is recorded.
    for (const QString& f : appels.last())
        EXPECT_FALSE(QFile::exists(f)) << qPrintable(f);
}

TEST_F(AssistantTVA, RecalculerDemandeLesMouvementsAnterieursEtLesPrendSurOui)
{
    // An undeclared sale of March, before the period.
    const QList<long> mars
        = piece(QStringLiteral("VE"), { { "411000001", 119.6 }, { "706000", -100 }, { "445790", -19.6 } },
            QStringLiteral("F0"), vb::DateSerial(2008, 3, 3));
    // The March sale is before 04/08, so the question comes up; the first pass leaves the sale
    // out.
    ecran->reponds(QStringLiteral("Non"));
    ASSERT_EQ(vat::PrepareDeclarationTVA(a, vat::LegendeAssistantTVA), vat::SuitePreparation::Avance);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Mouvements antérieurs"));
    EXPECT_FALSE(a.MouvementsAnterieurs);
    ASSERT_EQ(vat::LanceDeclarationTVA(a, bibliotheque(false)), vat::IssueDeclaration::Enregistree);

    // Chosen in the list, computed again, the earlier sale taken in.
    vat::AssistantTVA b;
    vat::ChargeSocieteTVA(b);
    ASSERT_TRUE(vat::ChoisitDeclarationTVA(b, QStringLiteral("ET2008/04")));
    ecran->vide();
    // The answers are used in the order of the questions: first the recalculation, then the
    // earlier movements. The earlier refusal does not carry over, and the question is asked again.
    ecran->reponds(QStringLiteral("Recalculer"));
    ecran->reponds(QStringLiteral("Oui"));
    ASSERT_EQ(vat::PrepareDeclarationTVA(b, vat::LegendeAssistantTVA), vat::SuitePreparation::Avance);
    EXPECT_TRUE(b.Recalcul);
    EXPECT_TRUE(b.MouvementsAnterieurs);
    EXPECT_EQ(pageAtteinte(b, 1, 2), 2);
    ASSERT_EQ(vat::LanceDeclarationTVA(b, bibliotheque(true)), vat::IssueDeclaration::Enregistree);
    EXPECT_TRUE(premierFichier.contains("DONNEESTVA"));
    // The March sale is marked with the April return, because it was taken in there by the second
    // answer.
    EXPECT_EQ(declarationTVA(mars.at(0)), QStringLiteral("ET2008/04"));
    EXPECT_EQ(declarationTVA(vente.at(0)), QStringLiteral("ET2008/04"));
}

// Each failure of the library step is told, records nothing and keeps no movement.
TEST_F(AssistantTVA, UnEchecDeLaBibliothequeNEnregistreRien)
{
    // One preparation serves all the cases below, so a failed attempt must also leave the state
    // fit for another.
    ASSERT_EQ(vat::PrepareDeclarationTVA(a, vat::LegendeAssistantTVA), vat::SuitePreparation::Avance);
    struct Cas
    {
        const char* nom;
        vat::BibliothequeTVA bibliotheque;
        vat::IssueDeclaration issue;
        const char* message;
    };
    const auto cherche = [](const vb::Variant&) { return QStringLiteral("libqorTVA08.so"); };
    // No library name, or a call that returns false, counts as a missing library. An exception or
    // a call that leaves no result counts as a failure. In the first case appelle is empty: the
    // step has to stop before calling it.
    const QList<Cas> cas {
        { "aucune bibliotheque", { [](const vb::Variant&) { return QString(); }, {} },
            vat::IssueDeclaration::DllManquante, "Impossible de lancer le module de déclaration de TVA." },
        { "bibliotheque inconnue",
            { [](const vb::Variant&) { return QStringLiteral("libqorTVA21.so"); },
                [](const QString&, QString&, QString&, QString&) { return false; } },
            vat::IssueDeclaration::DllManquante, "Impossible de lancer le module de déclaration de TVA." },
        { "appel en echec",
            { cherche,
                [](const QString&, QString&, QString&, QString&) -> bool {
                    // The lambda names its return type because a body that only throws would
                    // otherwise be deduced as returning nothing. The text of the error must reach
                    // the user.
                    throw vb::Erreur(
                        -2147220504, QStringLiteral("Module TVA : Le fichier de données de TVA est inconnu"));
                } },
            vat::IssueDeclaration::Echec, "Module TVA : Le fichier de données de TVA est inconnu" },
        { "resultat vide", { cherche, [](const QString&, QString&, QString&, QString&) { return true; } },
            vat::IssueDeclaration::Echec, "" },
    };
    for (const Cas& c : cas) {
        ecran->vide();
        EXPECT_EQ(vat::LanceDeclarationTVA(a, c.bibliotheque), c.issue) << c.nom;
        ASSERT_FALSE(ecran->boites().isEmpty()) << c.nom;
        // Every text contains the empty string, so for the last case this adds nothing to the
        // check above that a box was shown.
        EXPECT_TRUE(ecran->boites().at(0).texte.contains(QString::fromUtf8(c.message)))
            << c.nom << ": " << qPrintable(ecran->boites().at(0).texte);
        EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 0) << c.nom;
        EXPECT_EQ(nombre(QStringLiteral("LigneTVA")), 0) << c.nom;
        EXPECT_EQ(nombre(QStringLiteral("MouvementsTVA")), 0) << c.nom;
        // The argument is a table name followed by its condition. The pièce headers hold the mark
        // of the return, and none may keep one after a failure.
        EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE DeclarationTVA <> ''")), 0) << c.nom;
    }
}

TEST_F(AssistantTVA, LaSuppressionDemandeConfirmationPuisDemarque)
{
    ASSERT_EQ(vat::PrepareDeclarationTVA(a, vat::LegendeAssistantTVA), vat::SuitePreparation::Avance);
    // The return is made final so that the sale is marked; otherwise the unmarking checked at the
    // end would prove nothing.
    ASSERT_EQ(vat::LanceDeclarationTVA(a, bibliotheque(true)), vat::IssueDeclaration::Enregistree);
    ASSERT_EQ(declarationTVA(vente.at(0)), QStringLiteral("ET2008/04"));
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(vat::SupprimeDeclarationTVA(QStringLiteral("ET2008/04")));
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 1);
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(vat::SupprimeDeclarationTVA(QStringLiteral("ET2008/04")));
    // The boxes were not cleared between the two calls, so two boxes mean one question per call
    // and no other message.
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites().at(1).texte,
        QStringLiteral("Etes-vous sûr de vouloir supprimer la déclaration ET2008/04 ?"));
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Suppression de déclaration"));
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 0);
    EXPECT_EQ(declarationTVA(vente.at(0)), QString());
}

// Another workstation enters a sale of the period while the library is open: the final return
// marks what it declared, not that sale.
TEST_F(AssistantTVA, DeuxPostesUneVenteSaisieAilleursPendantLaDeclarationNEstPasMarquee)
{
    ASSERT_EQ(vat::PrepareDeclarationTVA(a, vat::LegendeAssistantTVA), vat::SuitePreparation::Avance);
    // The insertion is made by a separate process, with its own access to the base, as a second
    // workstation would do. A failed ASSERT leaves only this lambda and not the test, hence the
    // later check that entry 9000 is there.
    const auto autrePoste = [this](const QString& sql) {
        QProcess p;
        p.start(QStringLiteral(VZ_DAO_AIDE), { QStringLiteral("enregistre"), base(), sql });
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    };
    const auto pendant = [&] {
        // The sale of 20 April falls within the quarter being declared, so its date alone would
        // have it marked. The header goes in first, then its VAT line.
        autrePoste(QStringLiteral(
            "INSERT INTO EcrEnt (Piece, Journal, [Date], FlReport, DeclarationTVA) VALUES (900, 'VE', "
            "#04/20/2008#, False, '')"));
        autrePoste(QStringLiteral(
            "INSERT INTO Ecritures (Numero, Piece, Journal, [Date], Reference, Compte, Montant, Sens, "
            "Signe, LibManu, FlReport, FlEnc) VALUES (9000, 900, 'VE', #04/20/2008#, 'F9', '445790', 19.6, "
            "-1, 1, 'Vente du poste 2', False, False)"));
    };
    ASSERT_EQ(vat::LanceDeclarationTVA(a, bibliotheque(true, pendant)), vat::IssueDeclaration::Enregistree);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Numero = 9000")), 1)
        << "the other workstation's sale is there";
    EXPECT_EQ(declarationTVA(vente.at(0)), QStringLiteral("ET2008/04"));
    // Entry 9000 stays unmarked because the input had been read before it was written. Marking by
    // period at the end would lose it: it would count as declared without having been in any
    // return.
    EXPECT_EQ(declarationTVA(9000), QString());
    // The next return finds it.
    EXPECT_EQ(
        lignes(vat::SqlEcrituresDebit(vat::SelectionDe(vat::PreparationDe(a)), false, false, false)), 1);
}

} // namespace
