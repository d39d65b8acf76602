// Printing a list: the generated model (its number, its columns, its script), the job handed to
// the print engine, the model deleted after a direct print, the refusals.

#include "core/etat.h"
#include "core/schema.h"
#include "installation/installation.h"
#include "lists/impression.h"
#include "lists/liste.h"
#include "platform/dao/constantes.h"
#include "print/etat.h"
#include "print/services.h"
#include "session/editions.h"
#include "session/schema_session.h"
#include "tests/lists/impression_listes.h"
#include "tests/support/noms.h"
#include "tests/support/texte.h"

#include <QDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace lists;

namespace {

TEST(ModeleListe, LaVariableSourcePrendTroisLettresParMot)
{
    // Each word gives its first three letters, a capital then lower case. Extra spaces are
    // skipped, a shorter word is taken whole ("du" gives "Du"), and accents stay.
    EXPECT_EQ(NomVariableSource(QStringLiteral("PlanCp")), QStringLiteral("Pla"));
    EXPECT_EQ(NomVariableSource(QStringLiteral("Plan comptable")), QStringLiteral("PlaCom"));
    EXPECT_EQ(NomVariableSource(QStringLiteral(" ÉCRITURES  du JOUR ")), QStringLiteral("ÉcrDuJou"));
    // The name serves twice, to receive the current list and to loop over it, so both places must
    // carry the same word. Lines end with CR LF, except the last.
    EXPECT_EQ(ScriptModeleListe(QStringLiteral("Pla")),
        QStringLiteral("PageDef \"HautPage...BasPage\"\r\nPla = Liste Courante\r\nPour Chaque Pla\r\n"
                       "  Imprimer Détail\r\nBoucler"));
}

TEST(ModeleListe, LesColonnesTropLargesSontRameneesA700)
{
    // Two columns of 690 with 4 and a separator of 6 add up to 1400: half width; a column without width
    // counts nothing.
    EXPECT_DOUBLE_EQ(FacteurEchelle({ 690, 0, 690 }, 0, 6), 0.5);
    // Each column counts its width, 4, and both parameters: 341 + 4 + 4 + 4 = 353, twice that is
    // 706, just over 700.
    EXPECT_DOUBLE_EQ(FacteurEchelle({ 341, 341 }, 4, 4), 700.0 / 706.0);
    // (100 + 4 + 5) + (200 + 4 + 5) = 318 already fits, and the factor stays at 1: a narrow list
    // is not stretched.
    EXPECT_DOUBLE_EQ(FacteurEchelle({ 100, 200 }, 0, 5), 1.0);
    // With 5 as the separator, 691 + 4 + 5 = 700 per column, 1400 in all.
    EXPECT_DOUBLE_EQ(FacteurEchelle({ 691, 691 }, 0, -1), 0.5); // a separator below 0 counts 5
}

// The print engine of the test: it records the jobs and what Param holds meanwhile.
class MoteurScript : public print::MoteurImpression
{
public:
    bool ImprimeEdition(print::TravailImpression& t) override
    {
        // The list keeps its own copy of the job, which can still be examined once the print has
        // returned.
        travaux << t;
        // The model has to be looked up during the call: after a direct print it is deleted, and a
        // later search would find nothing.
        modelePresent = core::ChercheCle(core::base().RsParam, QStringLiteral("="),
            { vb::Variant(t.TypeEdition), vb::Variant(t.NumEdition) });
        return true;
    }
    QList<print::TravailImpression> travaux;
    bool modelePresent = false;
};

class ImpressionTest : public BaseImpressionListesTest
{
protected:
    void SetUp() override
    {
        BaseImpressionListesTest::SetUp();
        // The view has three columns, the middle one of width 0, and its own model is number 7.
        // Later tests rely on both facts.
        prepareImpression(QStringLiteral("Clients"), QStringList { "9", "0", "10" }, 7);
        // The print module keeps a pointer to this member, so TearDown has to take it back before
        // the fixture is destroyed.
        print::installeMoteurImpression(&moteur);
    }
    void TearDown() override
    {
        print::installeMoteurImpression(nullptr);
        BaseImpressionListesTest::TearDown();
    }
    // Adds a bare row to Param, just enough to occupy a number. It goes through its own
    // connection, closed at the end; dbFailOnError turns a refused insert into an error instead of
    // a silent gap.
    void ajouteModele(const QString& type, int numero)
    {
        dao::Database e = dao::DBEngine().OpenDatabase(QDir(dossier()).filePath(core::schema::BaseEditions));
        e.Execute(
            QStringLiteral(
                "INSERT INTO Param (TypParam, NumParam, NomParam, Modifiable) VALUES ('%1', %2, 'x', True)")
                .arg(type)
                .arg(numero),
            dao::dbFailOnError);
        e.Close();
    }
    long compteModeles(const QString& type)
    {
        // Opens the editions base first, since DbParam is read just below. Number 0 is left out of
        // the count: it is the template's, not a generated model's.
        session::OuvreParamEdition();
        return vb::CLng(core::base()
                            .DbParam
                            .OpenRecordset(QStringLiteral("SELECT Count(*) FROM Param WHERE TypParam = '")
                                + type + QStringLiteral("' AND NumParam > 0"))(0)
                            .Value());
    }
    MoteurScript moteur;
};

TEST_F(ImpressionTest, ImprimerLaListeGenereUnModeleImprimeEtLeSupprime)
{
    auto l = ouvre();
    ImprimeListeCourante(*l);
    ASSERT_EQ(moteur.travaux.size(), 1);
    const print::TravailImpression& t = moteur.travaux.at(0);
    // The job points to the generated model, number 1 because no other exists, and not to the
    // view's model 7.
    EXPECT_EQ(t.TypeEdition, QStringLiteral("SYS_MODELE"));
    EXPECT_EQ(t.NumEdition, 1);
    EXPECT_EQ(t.ModeSortie, QStringLiteral("I"));
    EXPECT_EQ(t.CodeListe, QStringLiteral("LPC"));
    EXPECT_EQ(t.Source, l.get());
    EXPECT_EQ(t.Proprietaire, nullptr);
    EXPECT_TRUE(moteur.modelePresent);
    // The engine saw the model during the print, and none is left afterwards.
    EXPECT_EQ(compteModeles(QStringLiteral("SYS_MODELE")), 0);
    // The view is read again to check that printing did not replace its own model 7 with the
    // temporary one.
    Vue v;
    ASSERT_TRUE(ChargeVue(db(), QStringLiteral("LPC"), l->IDVue(), v));
    EXPECT_EQ(v.paramType, QStringLiteral("SYS_MODELE"));
    EXPECT_EQ(v.paramNum, 7);
}

// The print dialog as an owner's print button shows it: the answers of the test.
class DialogueScript : public print::ServicesImpression
{
public:
    bool SaisieParametresListe(print::TravailImpression& t, const dao::Recordset& vue) override
    {
        // Notes what the dialog is opened with, before any answer: edition type, model number, and
        // whether a view came along.
        demandes << t.TypeEdition + u'/' + QString::number(t.NumEdition) + u'/' + (vue.isNothing() ? "-" : "vue");
        // A cancelled dialog returns before touching the job.
        if (!valide) return false;
        t.ModeSortie = QStringLiteral("P");
        t.NumEdition = 3;
        t.Exemplaires = 2;
        t.ParMoteur = true;
        return true;
    }
    QStringList demandes;
    bool valide = false;
};

// An owner's print button goes through the print dialog, on the list code's edition and the
// view's model: cancelled, nothing is printed; validated, the job takes what was chosen.
TEST_F(ImpressionTest, LeBoutonDuProprietairePasseParLeDialogueDImpression)
{
    DialogueScript dialogue;
    print::etat().Services = &dialogue;
    session::OuvreParamEdition();
    auto l = ouvre();
    print::TravailImpression travail;
    travail.TypeEdition = QStringLiteral("LPC");
    ImprimeListe(*l, travail);
    EXPECT_TRUE(moteur.travaux.isEmpty()) << "cancelled";
    // The caller gave only the type: the 7 comes from the view's model.
    EXPECT_EQ(dialogue.demandes, QStringList { QStringLiteral("LPC/7/vue") });
    dialogue.valide = true;
    // A fresh job, so that nothing left over from the cancelled one can explain the result.
    print::TravailImpression autre;
    autre.TypeEdition = QStringLiteral("LPC");
    ImprimeListe(*l, autre);
    // Services points to a local object, so it is reset before the end of the test, and before the
    // ASSERT below, which returns at once when it fails.
    print::etat().Services = nullptr;
    ASSERT_EQ(moteur.travaux.size(), 1);
    EXPECT_EQ(moteur.travaux.at(0).ModeSortie, QStringLiteral("P"));
    // The 3 chosen in the dialog replaces the 7 that was proposed.
    EXPECT_EQ(moteur.travaux.at(0).NumEdition, 3);
    EXPECT_EQ(moteur.travaux.at(0).Exemplaires, 2);
}

// An owner's print button converts at the euro's rate: multiplying a company's euros into francs,
// dividing a company's francs into euros; the job reaches the engine with them.
TEST_F(ImpressionTest, LeBoutonDuProprietaireConvertitAuTauxDeLEuroSelonLaMonnaieDuDossier)
{
    DialogueScript dialogue;
    dialogue.valide = true;
    print::etat().Services = &dialogue;
    session::OuvreParamEdition();
    auto l = ouvre();
    // The rate is the same in both cases and only the direction changes. For 100 euros the engine
    // multiplies and gets 655.957 francs; for 655.957 francs it divides and gets 100 euros.
    const struct
    {
        const char* monnaie;
        bool diviseur;
    } cas[] = { { "E", false }, { "F", true } };
    for (const auto& c : cas) {
        core::dossier().MonnaieDossier = QString::fromLatin1(c.monnaie);
        print::TravailImpression travail = TravailProprietaireListe(QStringLiteral("LPC"));
        EXPECT_EQ(travail.TypeEdition, QStringLiteral("LPC"));
        ImprimeListe(*l, travail);
        ASSERT_FALSE(moteur.travaux.isEmpty()) << c.monnaie;
        // Jobs pile up in the engine from one case to the next, so the last one is the one to
        // check.
        EXPECT_DOUBLE_EQ(moteur.travaux.constLast().Cours, 6.55957) << c.monnaie;
        EXPECT_EQ(moteur.travaux.constLast().CoursDiviseur, c.diviseur) << c.monnaie;
    }
    print::etat().Services = nullptr;
    // The company's data is shared beyond this test, so the euro is put back.
    core::dossier().MonnaieDossier = QStringLiteral("E");
}

TEST_F(ImpressionTest, LeModeleSuivantPrendLePremierNumeroLibre)
{
    for (int n = 1; n <= 3; ++n)
        ajouteModele(QStringLiteral("SYS_MODELE"), n);
    auto l = ouvre();
    EXPECT_EQ(GenereModeleListe(*l, QStringLiteral("SYS_MODELE"), true), 4);
    // Number 4 is skipped because the call above has just created it. With 1 to 99 all taken, the
    // generation stays at 99 and does not go on to 100.
    for (int n = 5; n <= 99; ++n)
        ajouteModele(QStringLiteral("SYS_MODELE"), n);
    EXPECT_EQ(GenereModeleListe(*l, QStringLiteral("SYS_MODELE"), true), 99);
}

TEST_F(ImpressionTest, LeModeleNeGardeQueLesColonnesQuiOntUneLargeur)
{
    auto l = ouvre();
    const print::ModeleEdition m = ModeleListe(*l);
    ASSERT_EQ(m.blocs.size(), 3);
    // Names are held as Latin-1 bytes, E9 being "é". The escape stops there because "t" is not a
    // hexadecimal digit.
    EXPECT_EQ(m.blocs.at(1).nom, QByteArray("D\xE9tail"));
    QStringList champs;
    // A block holds indexes into the model's list of controls, not the controls themselves.
    for (int i : m.blocs.at(1).controles)
        champs << QString::fromLatin1(m.controles.at(i).champ);
    // The column of width 0 gets no control at all; the other two keep their order.
    EXPECT_EQ(champs, QStringList({ "Compte", "Solde" }));
    EXPECT_EQ(m.controles.at(0).libelle, QByteArray("Clients"));
    const QByteArray d = print::DonneesModele(m);
    // The data starts with the script's length in 4 little-endian bytes, then the script itself in
    // Latin-1.
    const qint32 longueur = qFromLittleEndian<qint32>(d.constData());
    EXPECT_EQ(QString::fromLatin1(d.mid(4, longueur)).left(8), QStringLiteral("PageDef "));
}

TEST_F(ImpressionTest, LeModeleGenereSeRelitOctetPourOctet)
{
    auto l = ouvre();
    const int numero = GenereModeleListe(*l, QStringLiteral("SYS_MODELE"), true);
    ASSERT_GT(numero, 0);
    session::OuvreParamEdition();
    print::ModeleEdition lu;
    ASSERT_TRUE(print::LitModele(core::base().DbParam, QStringLiteral("SYS_MODELE"), numero, lu));
    // The model read back is compared with one built again from the same list, which also requires
    // the build to give the same result twice.
    EXPECT_EQ(lu, ModeleListe(*l));
    dao::Recordset rs = core::base().DbParam.OpenRecordset(
        QStringLiteral("SELECT Data FROM Param WHERE TypParam = 'SYS_MODELE' AND NumParam = %1").arg(numero));
    // Comparing the objects would miss a byte lost in reading, so the stored bytes are also
    // compared with a new serialisation.
    EXPECT_EQ(rs(0).Value().octetsBrut(), print::DonneesModele(lu));
    rs.Close();
}

TEST_F(ImpressionTest, UneListeVideOuSansImprimanteLeDit)
{
    // The condition matches no account. The refusal comes before the engine, which receives no
    // job.
    auto vide = ouvre(QStringLiteral("PlanCp.Compte = 'aucun'"));
    ImprimeListeCourante(*vide);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Impression impossible : la liste est vide."));
    EXPECT_TRUE(moteur.travaux.isEmpty());

    // Without the test's engine the list goes as far as the print itself and fails there. The
    // model generated for it must be removed all the same.
    print::installeMoteurImpression(nullptr);
    auto l = ouvre();
    ImprimeListeCourante(*l);
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_TRUE(ecran->boites().at(1).texte.startsWith(QStringLiteral("Aucune imprimante n'est installée")))
        << "the list reaches the engine, which finds no printer";
    EXPECT_EQ(compteModeles(QStringLiteral("SYS_MODELE")), 0);
}

// The template's zones make every column: twelve columns scaled into the page, each title and
// value inside its own frame, the frames side by side with the separator between them.
TEST_F(ImpressionTest, DouzeColonnesTiennentChacuneDansSonCadre)
{
    Vue v = vueComptes();
    v.nom = QStringLiteral("Douze");
    QStringList champs;
    // The same field is selected twelve times under the aliases C0 to C11, so that each column can
    // be recognised by its name.
    for (int i = 0; i < 12; ++i)
        champs << QStringLiteral("PlanCp.Intitule AS C%1").arg(i);
    v.sql = QStringLiteral("SELECT ") + champs.join(QStringLiteral(", ")) + QStringLiteral(" FROM PlanCp");
    v.largeurs = QStringList(12, QStringLiteral("12"));
    v.defaut = false;
    // The view is saved first: SetVue finds it by the id of its stored row.
    EnregistreVue(db(), v);
    auto l = ouvre();
    ASSERT_TRUE(l->SetVue(v.id));
    ASSERT_EQ(l->colonnes().size(), 12);
    print::ModeleEdition gabarit;
    ASSERT_TRUE(LitGabaritListe(gabarit));
    const print::ModeleEdition m = ModeleListe(*l, gabarit);
    QList<print::ControleModele> cadres, titres, valeurs;
    // Controls are sorted by type: rectangles are the frames, and field controls with a field name
    // are the values. The DefSte source is left out because it does not come from the list's
    // columns.
    for (const print::ControleModele& c : m.controles) {
        if (c.type == print::ControleRectangle) cadres << c;
        if (c.type == print::ControleChamp && !c.champ.isEmpty() && c.source != "DefSte") valeurs << c;
    }
    // Titles are sought only in the first block, among the labels starting with "C" like the
    // aliases.
    for (int b : m.blocs.at(0).controles)
        if (m.controles.at(b).type == print::ControleLibelle && m.controles.at(b).libelle.startsWith("C"))
            titres << m.controles.at(b);
    ASSERT_EQ(cadres.size(), 12);
    ASSERT_EQ(titres.size(), 12);
    ASSERT_EQ(valeurs.size(), 12);
    // Index i means the same column in the three lists, since they were filled in the order of the
    // model's controls.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(cadres[i].gauche, titres[i].gauche);
        EXPECT_LE(titres[i].droite, cadres[i].droite);
        EXPECT_LT(titres[i].gauche, titres[i].droite);
        EXPECT_LE(cadres[i].gauche, valeurs[i].gauche);
        EXPECT_LE(valeurs[i].droite, cadres[i].droite);
        EXPECT_EQ(valeurs[i].champ, QByteArray("C") + QByteArray::number(i));
        if (i > 0) {
            // Equality is allowed: two neighbouring frames may share an edge but not overlap.
            EXPECT_LE(cadres[i - 1].droite, cadres[i].gauche) << "frames side by side";
        }
    }
    EXPECT_LE(cadres.last().droite, gabarit.largeurPage) << "the columns are scaled into the page";
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(ImpressionTest, UnGabaritSansZoneDeValeurNeGenereRien)
{
    print::ModeleEdition gabarit;
    ASSERT_TRUE(LitGabaritListe(gabarit));
    // The label SYS_VALEURCOL marks the value zone. Renaming it leaves the control in place but no
    // longer recognisable.
    for (print::ControleModele& c : gabarit.controles)
        if (c.libelle == "SYS_VALEURCOL") c.libelle = "Valeur";
    session::OuvreParamEdition();
    // Saved as number 0 of SYS_MODELE, where the generation looks for its template.
    print::EnregistreModele(core::base().DbParam, QStringLiteral("SYS_MODELE"), 0, QStringLiteral("x"), gabarit);
    auto l = ouvre();
    // 0 means that no model was made; real numbers start at 1. The message names the zone, and the
    // count confirms that nothing was stored.
    EXPECT_EQ(GenereModeleListe(*l, QStringLiteral("SYS_MODELE"), true), 0);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("La zone \"Valeur de la colonne\" n'est pas définie dans le modèle !"));
    EXPECT_EQ(compteModeles(QStringLiteral("SYS_MODELE")), 0);
}

} // namespace
