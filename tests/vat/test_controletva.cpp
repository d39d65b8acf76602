// The VAT control edition: the work table of the dynamic screen edition (amounts turned, register
// rows numbered 0, display names), the empty case, a failing selection, the engine's requests and
// the model list per output; the shipped views; the model "EDCONTTVA" printed to a recording device.

#include "company/poste.h"
#include "core/divers.h"
#include "core/modbase.h"
#include "editions/editionecran.h"
#include "print/etat.h"
#include "print/impression.h"
#include "platform/vb/format.h"
#include "session/editionecran.h"
#include "tests/print/impression_support.h"
#include "tests/vat/societe_tva.h"
#include "vat/controletva.h"

#include <QMap>

namespace {

using vat::EditionControle;

// The screen edition asked for, recorded instead of opened.
class EditionEcranEnregistree : public session::ServicesEditionEcran
{
public:
    bool OuvreEdEcran(session::ParamEdEcran& param) override
    {
        // Stores a copy, so the test reads the parameters as they stood at the call. The answer
        // true makes the edition go on as if the screen had opened.
        demandes << param;
        return true;
    }
    QList<session::ParamEdEcran> demandes;
};

// Preferences are stored as text, "O" for yes and "N" for no.
void preferenceTVA(const char* code, bool oui)
{
    company::PutPref(QString::fromLatin1(code), oui ? QStringLiteral("O") : QStringLiteral("N"));
}

class EditionControleTVA : public SocieteTVA
{
protected:
    void SetUp() override
    {
        SocieteTVA::SetUp();
        // The service installed is a member of this fixture and is reached through a plain
        // pointer, so TearDown has to take it out before the fixture is destroyed.
        session::installeServicesEditionEcran(&ecrans);
        // Regime "E" and month "02/08" make the monthly return EM2008/02; movements of the tests
        // are dated around that February.
        edition.Selection = selection(QStringLiteral("E"), QStringLiteral("02/08"));
    }
    void TearDown() override
    {
        // Uninstalled before the base is torn down, the reverse of SetUp, so no pointer to
        // `ecrans` outlives it.
        session::installeServicesEditionEcran(nullptr);
        SocieteTVA::TearDown();
    }
    // A sale whose debit VAT of 200 is collected, a purchase whose VAT of 50 is deductible.
    void venteEtAchat()
    {
        // Positive amounts are debits and negative ones credits, and each entry balances: 1200 -
        // 1000 - 200 = 0, then 50 - 50 = 0.
        piece(QStringLiteral("VE"), { { "411000001", 1200 }, { "706000", -1000 }, { "445790", -200 } });
        piece(QStringLiteral("AC"), { { "445660", 50 }, { "401000001", -50 } });
    }
    // The work table's rows: MontantTVA, TypeTVA, Origine, Numero, in the order of insertion.
    QList<QStringList> rangees()
    {
        QList<QStringList> r;
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT MontantTVA, TypeTVA, Origine, Numero FROM ") + vat::TableTempoContTVA()
                + QStringLiteral(" ORDER BY idx"),
            dao::dbOpenSnapshot);
        // Amounts go through a double and QString::number, which ignores the locale, so a whole
        // amount compares as "200" or "-50" whatever the column's format.
        for (; !rs.Eof(); rs.MoveNext())
            r << QStringList { QString::number(vb::CDbl(rs(0).Value())), vb::CStr(rs(1).Value()),
                vb::CStr(rs(2).Value()), QString::number(vb::CLng(rs(3).Value())) };
        rs.Close();
        return r;
    }
    // Reads a property attached to a column of the work table itself, since that is where the
    // titles and formats of the screen edition are stored.
    QString propriete(const QString& champ, const QString& nom)
    {
        return vb::CStr(core::LitPropriete(
            db().tableDefs()(vat::TableTempoContTVA()).fields()(champ).properties(), nom));
    }

    EditionEcranEnregistree ecrans;
    EditionControle edition;
};

TEST_F(EditionControleTVA, LaTVACollecteeSeListeEnPositifEtLaDeductibleEnNegatif)
{
    venteEtAchat();
    edition.Sortie = QStringLiteral("D");
    ASSERT_TRUE(edition.PrepareEditionControle());
    QList<QStringList> r = rangees();
    // Sorted by amount because the order in which sales and purchases are inserted is not what
    // this test checks: -50 comes first, 200 second.
    std::sort(r.begin(), r.end(), [](const QStringList& a, const QStringList& b) { return a[0].toDouble() < b[0].toDouble(); });
    ASSERT_EQ(r.size(), 2);
    // The first three columns are compared; Numero is left out because it depends on the entries
    // written. The deductible debit of 50 has become -50.
    EXPECT_EQ(r[0].mid(0, 3), (QStringList { "-50", "D", "Ecritures" }));
    // The credit of 200 on the sale has been turned to a positive amount.
    EXPECT_EQ(r[1].mid(0, 3), (QStringList { "200", "C", "Ecritures" }));
    // The screen edition titles and formats the columns from the table.
    const struct
    {
        const char* champ;
        const char* nomClair;
        const char* format;
    } champs[] = { { "Compte", "Compte", "" }, { "MontantTVA", "Montant", "{MONTANT}" }, { "DateTVA", "Date TVA", "{DATE}" },
        { "Reference", "Référence", "" }, { "Libelle", "Libellé", "" }, { "TypeTVA", "Type TVA", "{TYPETVA}" } };
    for (const auto& c : champs) {
        EXPECT_EQ(propriete(QString::fromLatin1(c.champ), QStringLiteral("NomClair")), QString::fromUtf8(c.nomClair)) << c.champ;
        // The titles hold accents, hence fromUtf8 for them; the column name is streamed so that a
        // failure tells which row of the list broke.
        EXPECT_EQ(propriete(QString::fromLatin1(c.champ), QStringLiteral("QORFormat")), QString::fromUtf8(c.format)) << c.champ;
    }
    // Numbered by the database in the order of insertion; made again each time, never added to.
    ASSERT_TRUE(edition.PrepareEditionControle());
    // Four rows here would mean that the second call had added to the table of the first.
    EXPECT_EQ(rangees().size(), 2);
    // Emptying the rows would not be enough: a counter that went on would give "3-4". "1-2" shows
    // that the numbering started again.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Min(idx) & '-' & Max(idx) FROM ") + vat::TableTempoContTVA())),
        QStringLiteral("1-2"));
}

TEST_F(EditionControleTVA, LesLignesDuRegistrePortentLeNumeroZeroEnEditionDynamiqueSeulement)
{
    // The preference has to be on for the register row written next to enter the selection.
    preferenceTVA("TVAREG", true);
    ligneRegistre(4242, QStringLiteral("445710"), -98, vb::DateSerial(2008, 2, 20));
    // One register row, two outputs: on screen its number is replaced by 0, for the printed models
    // it keeps 4242.
    const struct
    {
        const char* sortie;
        const char* numero;
    } cas[] = { { "D", "0" }, { "I", "4242" } };
    for (const auto& c : cas) {
        edition.Sortie = QString::fromLatin1(c.sortie);
        ASSERT_TRUE(edition.PrepareEditionControle());
        // Comparing the whole list also proves that the row is alone; -98 in the register is
        // listed as 98, collected.
        EXPECT_EQ(rangees(), (QList<QStringList> { { "98", "C", "Registres", QString::fromLatin1(c.numero) } })) << c.sortie;
    }
    // The third box unticked leaves the register out.
    edition.Selection.Registre = false;
    // The loop above ended on "I", so the output is set back to the screen edition.
    edition.Sortie = QStringLiteral("D");
    ASSERT_TRUE(edition.PrepareEditionControle());
    // Preparing succeeds with an empty table: true means that the table was built, not that it
    // holds rows.
    EXPECT_TRUE(rangees().isEmpty());
}

TEST_F(EditionControleTVA, SansMouvementLeMessageEtAucuneEditionEcran)
{
    // A sale of another month and a declared one are not this return's.
    piece(QStringLiteral("VE"), { { "411000001", 1200 }, { "706000", -1000 }, { "445790", -200 } }, QStringLiteral("F9"),
        vb::DateSerial(2008, 3, 3));
    // The numbers returned by piece() lead to the entry's header, where the declaration mark is
    // stored.
    const QList<long> declaree = piece(QStringLiteral("VE"), { { "411000001", 1200 }, { "706000", -1000 }, { "445790", -200 } });
    // Marking the sale with the January return takes it out of the February one, although its own
    // date would let it in.
    execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = 'EM2008/01' WHERE Piece = ") + QString::number(pieceDe(declaree[0])));
    int code = vat::DemandeLanceEdition;
    QList<vb::Variant> args { vb::Variant(QStringLiteral("D")) };
    EXPECT_FALSE(vb::CBool(edition.FROMQORIMPR(code, args)));
    ASSERT_EQ(ecran->boites().size(), 1);
    // The message constant begins with two characters that are not part of the text shown, so
    // mid(2) drops them before comparing.
    EXPECT_EQ(ecran->boites().first().texte, vat::MessageAucuneEcritureTVA.mid(2));
    EXPECT_TRUE(ecrans.demandes.isEmpty());
    // The busy flag must be down again after the early exit as well.
    EXPECT_FALSE(edition.EnImpression());
}

TEST_F(EditionControleTVA, LEditionEcranCONTTVAMontreLaTableDeTravailDuPoste)
{
    venteEtAchat();
    edition.Sortie = QStringLiteral("D");
    ASSERT_TRUE(edition.Lance());
    EXPECT_TRUE(ecran->boites().isEmpty());
    ASSERT_EQ(ecrans.demandes.size(), 1);
    // A reference into the recorded list; it stays good because no further launch adds to the list
    // in this test.
    const session::ParamEdEcran& p = ecrans.demandes.first();
    EXPECT_EQ(p.TypeEdition, QStringLiteral("CONTTVA"));
    EXPECT_EQ(p.Titre, QStringLiteral("Edition de contrôle TVA"));
    EXPECT_EQ(p.parent, QStringLiteral("FrmDeclarationTVA"));
    // The query is optional in the parameters; value_or turns a missing one into an empty text,
    // which fails the comparison cleanly. The table name ends with the letter of the workstation.
    EXPECT_EQ(p.Sql.value_or(QString()), QStringLiteral("SELECT * FROM TempoContTVA") + company::LettrePoste());
    // The counter column serves as the key that tells the rows apart on screen.
    EXPECT_EQ(p.CleUnique, QStringLiteral("idx"));
    ASSERT_FALSE(p.Relations.isEmpty());
    EXPECT_EQ(p.Relations.first().tableEtrangere, vat::TableTempoContTVA());
}

TEST_F(EditionControleTVA, UneSelectionQuiEchoueSupprimeLaTableDeTravail)
{
    preferenceTVA("TVAREG", true);
    venteEtAchat();
    // Removing a table that the selections read makes one of them fail halfway through the
    // preparation.
    execute(QStringLiteral("DROP TABLE TVAEncaissement"));
    edition.Sortie = QStringLiteral("D");
    edition.PrepareEditionControle();
    // Judged by what is left: no half-filled work table that a later screen could show, and at
    // least one message to the user.
    EXPECT_FALSE(core::TableExiste(vat::TableTempoContTVA()));
    ASSERT_FALSE(ecran->boites().isEmpty());
}

TEST_F(EditionControleTVA, LesVariablesSontLesSelectionsNegativesSansMarquage)
{
    // The variables serve the printed models.
    edition.Sortie = QStringLiteral("I");
    // Both settings of the earlier-movements box are tried, because the flag has to reach each of
    // the three selections.
    for (const bool anterieurs : { false, true }) {
        edition.MouvementsAnterieurs = anterieurs;
        vat::SelectionTVA s = edition.Selection;
        // The expected text comes from the same SQL builders, so this checks the arguments handed
        // to them and not the SQL. The name is in small letters here and in capitals below: case
        // does not matter.
        EXPECT_EQ(vb::CStr(edition.ValeurVariable(QStringLiteral("initecrituresdebit"))),
            vat::SqlEcrituresDebit(s, true, false, anterieurs));
        EXPECT_EQ(vb::CStr(edition.ValeurVariable(QStringLiteral("INITECRITURESENCAISSEMENT"))),
            vat::SqlEcrituresEncaissement(s, true, false, anterieurs));
        int code = vat::DemandeVariableNommee;
        QList<vb::Variant> args { vb::Variant(QStringLiteral("INITREGISTRES")) };
        // The third name goes in through the engine's request, which must give the same answer as
        // a direct call to ValeurVariable.
        EXPECT_EQ(vb::CStr(edition.FROMQORIMPR(code, args)), vat::SqlRegistres(s, true, false, anterieurs));
    }
    // A name the edition does not know gives an empty value.
    EXPECT_TRUE(edition.ValeurVariable(QStringLiteral("INITSQL")).isEmpty());
    const QStringList attendus { "EM2008/02", "01/02/2008", "29/02/2008" };
    // Variables are numbered from 1, the list from 0, hence n - 1.
    for (int n = 1; n <= 3; ++n) {
        int code = vat::DemandeVariableNumerotee;
        QList<vb::Variant> args { vb::Variant(n) };
        const vb::Variant v = edition.FROMQORIMPR(code, args);
        // Variable 1 is the reference, a text; 2 and 3 are dates, formatted here so that the
        // user's date format plays no part.
        EXPECT_EQ(n == 1 ? vb::CStr(v) : vb::Format(v, QStringLiteral("dd/mm/yyyy")), attendus[n - 1]) << n;
    }
    EXPECT_TRUE(edition.ValeurNumerotee(4).isEmpty());
}

TEST_F(EditionControleTVA, LesVuesLivreesVontDansUneBaseQuiNEnAPasEtSOffrentEnEditionDynamique)
{
    // True reports that views were added. The second call finds them and answers false without
    // adding any, which the count below confirms.
    ASSERT_TRUE(vat::CompleteVuesControleMaitre(db()));
    EXPECT_FALSE(vat::CompleteVuesControleMaitre(db())) << "a base that has views keeps them";
    EXPECT_EQ(nombre(QStringLiteral("SysContextes WHERE Type = 'CONTTVA'")), vat::VuesControleLivrees().size());
    const vat::ModelesControle d = vat::InitListeParamContext(QStringLiteral("D"));
    EXPECT_TRUE(d.EditionDynamique);
    // One entry more than the shipped views, for the new context placed at index 0.
    ASSERT_EQ(d.entrees.size(), 1 + vat::VuesControleLivrees().size());
    EXPECT_EQ(d.entrees[0].texte, QStringLiteral(" 0. <Nouveau contexte>"));
    EXPECT_EQ(d.entrees[1].texte, QStringLiteral(" 1. Par type de TVA et compte"));
    // The first shipped view is preselected, not the new context.
    EXPECT_EQ(d.choisie, 1);
    // A view groups on the work table's own columns.
    edition.Sortie = QStringLiteral("D");
    venteEtAchat();
    ASSERT_TRUE(edition.PrepareEditionControle());
    // The views name their columns as text, so a column renamed in the work table would go
    // unnoticed without this loop.
    for (const vat::VueControleTVA& v : vat::VuesControleLivrees())
        for (const QString& colonne : v.groupes + v.masquees)
            EXPECT_TRUE(core::ChampExiste(db(), vat::TableTempoContTVA(), colonne)) << colonne.toStdString();
}

// The model printed from the content as the build compiles it.
class ModeleControleTVA : public EditionControleTVA
{
protected:
    void SetUp() override
    {
        EditionControleTVA::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its models. The path macro must expand to a string literal, as QStringLiteral requires.
        ASSERT_TRUE(modeles.installe(donnees() + QStringLiteral("/ModelesControle.mdb"), QStringLiteral(VZ_CONTENU_EDITIONS)))
            << modeles.erreurs.join(u'\n').toStdString();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, models first, then the company beneath them.
        modeles.desinstalle();
        EditionControleTVA::TearDown();
    }

    print::test::ModelesDuContenu modeles;
    // Bound to a member of `modeles`, so it has to be declared after it.
    print::test::FabriqueEnregistreuse& fabrique = modeles.fabrique;
};

TEST_F(ModeleControleTVA, LaListeDesModelesSeRemplitAChaqueChangementDeSortie)
{
    ASSERT_TRUE(vat::CompleteVuesControleMaitre(db()));
    QStringList vues { " 0. <Nouveau contexte>" };
    for (const vat::VueControleTVA& v : vat::VuesControleLivrees())
        vues << QStringLiteral(" %1. %2").arg(v.id).arg(v.nom);
    // "P " with its trailing blank is a printed output and a small "d" still means the screen
    // edition. Going from one to the other and back shows that nothing of the previous list
    // remains.
    const struct
    {
        const char* sortie;
        bool dynamique;
        QStringList textes;
    } cas[] = { { "I", false, { " 1. Standard" } }, { "D", true, vues }, { "P ", false, { " 1. Standard" } }, { "d", true, vues } };
    for (const auto& c : cas) {
        const vat::ModelesControle m = vat::InitListeParamContext(QString::fromLatin1(c.sortie));
        EXPECT_EQ(m.EditionDynamique, c.dynamique) << c.sortie;
        QStringList textes;
        for (const print::EntreeParametrage& e : m.entrees)
            textes << e.texte;
        EXPECT_EQ(textes, c.textes) << c.sortie;
        // An index into the entries: 0 is the one printed model, 1 skips the new context.
        EXPECT_EQ(m.choisie, c.dynamique ? 1 : 0) << c.sortie;
    }
}

TEST_F(ModeleControleTVA, LeModeleStandardImprimeLesListesEtLeurSolde)
{
    societe(QStringLiteral("Boulangerie Martin"));
    venteEtAchat();
    const vat::ModelesControle m = vat::InitListeParamContext(QStringLiteral("I"));
    EXPECT_FALSE(m.EditionDynamique);
    ASSERT_FALSE(m.entrees.isEmpty());
    EXPECT_EQ(m.entrees[m.choisie].texte, QStringLiteral(" 1. Standard"));
    // No model chosen: why, and nothing printed.
    edition.Sortie = QStringLiteral("I");
    // For a printed model 0 means that nothing is chosen and the launch is refused, whereas the
    // screen edition takes 0 as the default view.
    edition.Modele = 0;
    EXPECT_FALSE(edition.Lance());
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Validation"));
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 0);
    // Clears the refusal's box, so that the check for no box below speaks of the second launch
    // alone.
    ecran->vide();
    // `choisie` is a position in the list, `numero` the model's own number; the edition wants the
    // number.
    edition.Modele = m.entrees[m.choisie].numero;
    // The result is kept and asserted after the journal is read, so that a failure can show
    // everything that was printed.
    const bool imprime = edition.Lance();
    const QStringList textes = fabrique.journal.textes();
    const std::string tout = textes.join(u'|').toStdString();
    ASSERT_TRUE(imprime) << tout;
    EXPECT_TRUE(ecran->boites().isEmpty()) << ecran->boites().first().texte.toStdString();
    EXPECT_FALSE(edition.EnImpression());
    // Texts expected in this order, with others allowed between them. "150,00" stands twice, as
    // the list's total and as the balance: 200 - 50 = 150 in both.
    const QStringList attendus { "Boulangerie Martin", "Edition de contrôle TVA", "EM2008/02", "01/02/08", "29/02/08",
        "Ecritures exploitées pour le calcul sur Débits", "Total de la liste", "150,00",
        "Solde (TVA collectée - TVA déductible)", "150,00" };
    // Starts at -1 so that the first search begins at index 0. Each search begins after the last
    // match, so the two "150,00" must be two separate texts.
    qsizetype depuis = -1;
    for (const QString& attendu : attendus) {
        const qsizetype i = textes.indexOf(attendu, depuis + 1);
        EXPECT_GT(i, depuis) << '"' << attendu.toStdString() << "\" after text " << depuis << " in " << tout;
        // A text not found gives -1 and leaves the position alone, so one missing text does not
        // make the following ones fail too.
        if (i > depuis) depuis = i;
    }
    EXPECT_TRUE(textes.contains(QStringLiteral("200,00"))) << tout;
    EXPECT_TRUE(textes.contains(QStringLiteral("-50,00"))) << tout;
    // A list without rows must leave out its title as well.
    for (const char* absent : { "Ecritures exploitées pour le calcul sur Encaissements", "Registres de TVA sur Encaissement" })
        EXPECT_FALSE(textes.contains(QString::fromUtf8(absent))) << absent;
    // Variables are written between square brackets in the models, so a text still holding both
    // was not replaced.
    for (const QString& x : textes)
        EXPECT_FALSE(x.contains(u'[') && x.contains(u']')) << "a variable left unexpanded: " << x.toStdString();
}

} // namespace

namespace {

// The wizard as the edition sees it: what it was told, and the step it refuses (0: none).
class SuiviTemoin : public vat::SuiviEditionControle
{
public:
    bool SetProgress(long, const QString& texte) override
    {
        appels << QStringLiteral("debut ") + texte;
        // The start counts as step 0, which is why "etape 0" follows "debut" in the expected
        // calls.
        return DoProgress(0, QString(), QString());
    }
    bool DoProgress(long etape, const QString&, const QString&) override
    {
        // Noted before the answer is given, so a refused step appears in the list too.
        appels << QStringLiteral("etape %1").arg(etape);
        // With `refusee` at 2, steps 0 and 1 go on and step 2 stops. As 0 stands for no refusal,
        // step 0 itself cannot be refused.
        return refusee == 0 || etape != refusee;
    }
    void FinProgress() override { appels << QStringLiteral("fin"); }
    QStringList appels;
    long refusee = 0;
};

// The work table of the screen edition is built one selection a step, each reported; the user's
// stop at a step leaves no table and shows nothing, and the wizard is always told the end.
TEST_F(EditionControleTVA, LaTableDeTravailRapporteSaProgressionEtSArreteALaDemande)
{
    venteEtAchat();
    edition.Sortie = QStringLiteral("D");
    SuiviTemoin suivi;
    // The edition holds a mere pointer, so the witness has to live as long as the launches that
    // use it.
    edition.Suivi = &suivi;
    ASSERT_TRUE(edition.Lance());
    // The full list fixes the order: the start, its step 0, one step for each of the three
    // selections, and a single end.
    EXPECT_EQ(suivi.appels,
        QStringList({ QStringLiteral("debut Edition de contrôle TVA"), QStringLiteral("etape 0"),
            QStringLiteral("etape 1"), QStringLiteral("etape 2"), QStringLiteral("etape 3"), QStringLiteral("fin") }));
    EXPECT_EQ(ecrans.demandes.size(), 1);

    SuiviTemoin arret;
    // Stops at the second selection, when the work table already exists and may hold rows.
    arret.refusee = 2;
    edition.Suivi = &arret;
    EXPECT_FALSE(edition.Lance());
    EXPECT_EQ(arret.appels.last(), QStringLiteral("fin"));
    EXPECT_FALSE(arret.appels.contains(QStringLiteral("etape 3")));
    EXPECT_EQ(ecrans.demandes.size(), 1) << "nothing shown after the stop";
    // The first launch had left its table; after the stop neither that one nor a partial one
    // remains.
    EXPECT_FALSE(core::TableExiste(vat::TableTempoContTVA()));
    EXPECT_FALSE(edition.EnImpression());
}

// The view chosen in the model list is the one the screen edition opens; "<Nouveau contexte>"
// opens the default view.
TEST_F(EditionControleTVA, LaVueChoisieDansLaListeEstCelleQueLEditionEcranOuvre)
{
    ASSERT_TRUE(vat::CompleteVuesControleMaitre(db()));
    venteEtAchat();
    edition.Sortie = QStringLiteral("D");
    // The names are read in the order that the screen edition's modes refer to.
    const QStringList noms = editions::NomsContextes(db(), vat::TypeVuesControle);
    for (const vat::VueControleTVA& v : vat::VuesControleLivrees()) {
        edition.Modele = v.id;
        ASSERT_TRUE(edition.Lance());
        const int mode = ecrans.demandes.last().Mode;
        // Modes from 2 up stand for the named views, so mode 2 is the first name. The ASSERT keeps
        // the index below from being negative.
        ASSERT_GE(mode, 2) << v.nom.toStdString();
        EXPECT_EQ(noms.value(mode - 2), v.nom);
    }
    edition.Modele = 0;
    ASSERT_TRUE(edition.Lance());
    EXPECT_EQ(ecrans.demandes.last().Mode, 0);
}

} // namespace

namespace {

// A printed model reports each page; the user's stop after the first page ends the job there.
TEST_F(ModeleControleTVA, LImpressionRapporteSesPagesEtSArreteALaDemande)
{
    // Enough sales to fill more than one page, each under its own reference from F0 to F119.
    for (int i = 0; i < 120; ++i)
        piece(QStringLiteral("VE"), { { "411000001", 1200 }, { "706000", -1000 }, { "445790", -200 } },
            QStringLiteral("F%1").arg(i));
    const vat::ModelesControle m = vat::InitListeParamContext(QStringLiteral("I"));
    ASSERT_FALSE(m.entrees.isEmpty());
    edition.Sortie = QStringLiteral("I");
    edition.Modele = m.entrees[m.choisie].numero;
    SuiviTemoin suivi;
    edition.Suivi = &suivi;
    edition.Lance();
    // Counts the pages of this first, complete run; the second run is measured against it.
    const long pages = fabrique.journal.nombre(QStringLiteral("page"));
    ASSERT_GE(pages, 2) << "a listing of several pages";
    EXPECT_EQ(suivi.appels.count(QStringLiteral("fin")), 1);
    // The start, the end and at least one step for each page; further steps are allowed.
    EXPECT_GE(suivi.appels.size(), 2 + pages) << suivi.appels.join(u'|').toStdString();

    ecran->vide();
    SuiviTemoin arret;
    // Refuses the first step after the start.
    arret.refusee = 1;
    edition.Suivi = &arret;
    edition.Lance();
    // The journal still holds the first run, so its pages are taken off: with 3 pages then and 4
    // in total now, the second run printed 1, which is fewer than 3.
    EXPECT_LT(fabrique.journal.nombre(QStringLiteral("page")) - pages, pages) << "stopped before its end";
    EXPECT_EQ(arret.appels.last(), QStringLiteral("fin"));
    EXPECT_FALSE(edition.EnImpression());
}

} // namespace
