// The print window of the deferred entries: what it hands to the print engine, and what it
// says when nothing is selected.

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/valeurs.h"
#include "deferred/fenetres/frmeditsimple.h"
#include "dialogs/fenetres/frmperiode.h"
#include "dialogs/periodeformule.h"
#include "print/impression.h"
#include "tests/deferred/fenetres/societe_fenetres_differees.h"

#include <gtest/gtest.h>

namespace {

// The engine as the window sees it: each job kept, and the statement the script would obtain.
class MoteurNote : public print::MoteurImpression
{
public:
    // Prints nothing: it keeps a copy of the job, asks the job's owner for its statement as the
    // print script would, and reports success so that the window carries on normally.
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        travaux.append(travail);
        QList<vb::Variant> args;
        requetes.append(vb::CStr(travail.Proprietaire->Proprietaire(QStringLiteral("MYSQL"), args)));
        return true;
    }
    // The tests expect this same "E" to come back as the ModeSortie of the job.
    QString ModeSortieCourant() override { return QStringLiteral("E"); }
    QList<print::TravailImpression> travaux;
    // Filled in step with travaux: the same index in both lists belongs to the same job.
    QStringList requetes;
};

class EditionDifferee : public SocieteFenetresDifferees
{
protected:
    // The base fixture goes first, as the inserts need its open company database. The rows cover
    // an invoice, a credit note, a purchase and a treasury receipt, so that each face of the
    // window has something to select and something to leave out.
    void SetUp() override
    {
        SocieteFenetresDifferees::SetUp();
        avant = print::installeMoteurImpression(&moteur);
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('BQ', 'Banque', 'T', 'M')"));
        differee(QStringLiteral("VT"), QStringLiteral("FV1"), QStringLiteral("03/11/2008"), QStringLiteral("411000"), 120,
            QStringLiteral("445710"), 20, QStringLiteral("706000"), 100);
        differee(QStringLiteral("VT"), QStringLiteral("AV1"), QStringLiteral("03/12/2008"), QStringLiteral("411000"), 60,
            QStringLiteral("445710"), 10, QStringLiteral("706000"), 50);
        // differee writes every row with type 'F', so the credit note has to be given its type 'A'
        // afterwards.
        execute(QStringLiteral("UPDATE EcrSimple SET Type = 'A' WHERE Reference = 'AV1'"));
        differee(QStringLiteral("AC"), QStringLiteral("FA1"), QStringLiteral("03/10/2008"), QStringLiteral("401000"), 12,
            QStringLiteral("445660"), 2, QStringLiteral("607000"), 10);
        differee(QStringLiteral("BQ"), QStringLiteral("R1"), QStringLiteral("03/11/2008"), QStringLiteral("411000"), 500,
            QString(), 0, QString(), 0);
    }
    void TearDown() override
    {
        // The engine is a member of this fixture, so the previous one must be put back before the
        // fixture is destroyed; otherwise the installed pointer would outlive its object.
        print::installeMoteurImpression(avant);
        SocieteFenetresDifferees::TearDown();
    }
    // Reference -> signed amount of the rows the statement selects.
    QMap<QString, double> lignes(const QString& sql)
    {
        QMap<QString, double> m;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            // Rows are keyed by reference, and a second row with the same one would replace the
            // first, so the test data keeps references distinct. QMap also sorts its keys, which
            // is why the tests expect AV1, FA1, FV1 rather than insertion order.
            m.insert(vb::CStr(rs(QStringLiteral("Reference")).Value()), core::ValNum(rs(QStringLiteral("MontantSigne")).Value()));
            rs.MoveNext();
        }
        rs.Close();
        return m;
    }
    MoteurNote moteur;
    print::MoteurImpression* avant = nullptr;
};

} // namespace

TEST_F(EditionDifferee, LesAchatsEtVentesPartentALEditionAvecLesAvoirsNegatifs)
{
    // The argument picks the face of the window: 0 for purchases and sales, 1 for treasury.
    auto& f = ouvre<deferred::FrmEditSimple>(QStringLiteral("FrmEditSimple"), { 0 });
    EXPECT_EQ(f.Caption(), QStringLiteral("Edition des saisies à valider"));
    EXPECT_EQ(f.HelpContextID(), 30);
    EXPECT_EQ(f.Saisie(deferred::FrmEditSimple::ChampJournaux).Text(), QStringLiteral("Tout"));
    EXPECT_EQ(f.Saisie(deferred::FrmEditSimple::ChampPeriode).Text(), QStringLiteral("Exercices N et N+1"));
    pilote->clique(f.Bouton(1));
    // Must stop the test here, since first() on an empty list is invalid; the number of message
    // boxes shows whether the window refused to print.
    ASSERT_EQ(moteur.travaux.size(), 1) << pilote->messages().boites().size();
    const print::TravailImpression& t = moteur.travaux.first();
    EXPECT_EQ(t.TypeEdition, QStringLiteral("EDITSIMP"));
    EXPECT_EQ(t.Titre, QStringLiteral("Editions des saisie différées d'achats/ventes"));
    EXPECT_EQ(t.ModeSortie, QStringLiteral("E"));
    const QMap<QString, double> l = lignes(moteur.requetes.first());
    EXPECT_EQ(l.keys(), (QStringList { "AV1", "FA1", "FV1" })) << "the treasury row left out";
    // The row stores 60; the statement itself must turn the sign for type 'A', while the invoice
    // keeps its 120.
    EXPECT_EQ(l.value(QStringLiteral("AV1")), -60);
    EXPECT_EQ(l.value(QStringLiteral("FV1")), 120);
    pilote->clique(f.Bouton(0));
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmEditSimple")));
}

TEST_F(EditionDifferee, LaTresorerieNeMontreQueSesJournauxMemeNommesAutrement)
{
    auto& f = ouvre<deferred::FrmEditSimple>(QStringLiteral("FrmEditSimple"), { 1 });
    EXPECT_EQ(f.HelpContextID(), 31);
    pilote->saisit(f.Saisie(deferred::FrmEditSimple::ChampJournaux), QStringLiteral("bq,vt"));
    // The typed codes are put in upper case when the field is left, so the Tab has to come before
    // the check.
    pilote->touche(forms::vbKeyTab);
    EXPECT_EQ(f.Saisie(deferred::FrmEditSimple::ChampJournaux).Text(), QStringLiteral("BQ,VT"));
    pilote->clique(f.Bouton(1));
    ASSERT_EQ(moteur.travaux.size(), 1);
    EXPECT_EQ(moteur.travaux.first().TypeEdition, QStringLiteral("EDITSIMPT"));
    // VT is named in the field too, but being a sales journal it must add no rows to the treasury
    // edition.
    EXPECT_EQ(lignes(moteur.requetes.first()).keys(), QStringList { "R1" });
    pilote->clique(f.Bouton(0));
}

TEST_F(EditionDifferee, RienDAutreQueHorsPeriodeNImprimeRienEtLeDit)
{
    auto& f = ouvre<deferred::FrmEditSimple>(QStringLiteral("FrmEditSimple"), { 0 });
    // The SQL date literals put the month first, so #03/11/2008# is 11 March. All the rows fall in
    // March 2008, and January selects none.
    pilote->saisit(f.Saisie(deferred::FrmEditSimple::ChampDu), QStringLiteral("01/01/08"));
    pilote->saisit(f.Saisie(deferred::FrmEditSimple::ChampAu), QStringLiteral("31/01/08"));
    EXPECT_EQ(f.Saisie(deferred::FrmEditSimple::ChampPeriode).Text(), QString()) << "a date typed is no longer the period";
    pilote->clique(f.Bouton(1));
    EXPECT_TRUE(moteur.travaux.isEmpty());
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte,
        QStringLiteral("Aucune donnée correspondant aux\ncritères sélectionnés n'a été trouvée."));
    pilote->clique(f.Bouton(0));
}

// F4 on a date opens the period pop-up of the pair: a named period chosen there fills both dates
// and its name shows in the period field, which the user does not type in.
TEST_F(EditionDifferee, LaPeriodeChoisieRemplitLesDeuxDatesEtSeNommeDansLeChampPeriode)
{
    dialogs::installePeriodes();
    // The period is recorded before the window opens, and the pop-up then lists it at index 1,
    // after one other entry.
    ASSERT_EQ(dialogs::EnregistrePeriodeNommee(
                  QStringLiteral("JMA"), 0, QStringLiteral("Mois en cours"), QStringLiteral("MOIS,C")),
        1);
    auto& f = ouvre<deferred::FrmEditSimple>(QStringLiteral("FrmEditSimple"), { 0 });
    qorctl::StdSais& periode = f.Saisie(deferred::FrmEditSimple::ChampPeriode);
    EXPECT_FALSE(periode.Enabled());
    pilote->focus(f.Saisie(deferred::FrmEditSimple::ChampDu));
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    auto* popup = dynamic_cast<dialogs::FrmPeriode*>(forms::Pilote::fenetre(QStringLiteral("FrmPeriode")));
    // The cast gives null if no window of that name is open or if it is of another type, and the
    // lines below dereference it.
    ASSERT_NE(popup, nullptr) << "F4 opens the period pop-up, not the calendar alone";
    ASSERT_EQ(popup->lstParam.ListCount(), 2);
    EXPECT_EQ(popup->lstParam.List(1), QStringLiteral("Mois en cours"));
    popup->lstParam.ListIndex(1);
    popup->ChoisitPeriode();
    forms::DoEvents();
    // The current month is worked out from the fixture's fixed date, 20/03/2008, hence 1 to 31
    // March whenever the test runs.
    EXPECT_EQ(f.Saisie(deferred::FrmEditSimple::ChampDu).Text(), QStringLiteral("01/03/08"));
    EXPECT_EQ(f.Saisie(deferred::FrmEditSimple::ChampAu).Text(), QStringLiteral("31/03/08"));
    EXPECT_EQ(periode.Text(), QStringLiteral("Mois en cours"));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    pilote->clique(f.Bouton(0));
}
