// The deferred entries as the entry windows decide them: the journal chosen, the rows loaded and
// stored back with their groups, the lines that cannot be stored, the deletion and insertion of
// lines, the totals of a group and the VAT and HT amounts proposed.

#include "deferred/differees.h"
#include "tests/deferred/societe_differee.h"

#include <gtest/gtest.h>

namespace {

using deferred::Face;
using deferred::LigneSimple;

// Within fiscal year 2008, so a line that carries this date is not refused for its period.
const vb::Variant kMars2008 = vb::DateSerial(2008, 3, 10);

using Differees = SocieteDifferee;

// Each case gives a journal and a face, with the refusal expected word for word. The wording
// depends on the face too: a closed AC is refused in one way for purchases and in another for the
// treasury.
TEST_F(Differees, UnJournalDUnAutreTypeOuClotureEstRefuse)
{
    struct Cas
    {
        const char* code;
        Face face;
        const char* refus; // "" : accepted
        // An unknown code comes back with an empty refusal, just like an accepted one; this flag
        // is what tells them apart.
        bool inconnu;
    };
    // AC is closed for the two cases on closure. AC2 is a purchase journal left open, so its
    // refusal on the sales face can only come from its type.
    clotureJournal(QStringLiteral("AC"), 2008, 12);
    journal(QStringLiteral("AC2"), QStringLiteral("A"));
    // AC on the treasury face is both closed and of the wrong type, and the closure is what must
    // be reported.
    const Cas cas[] = {
        { "AC2", Face::Ventes, "!#Ce journal n'est pas de type Vente", false },
        { "VE", Face::Achats, "!#Ce journal n'est pas de type Achat", false },
        { "VE", Face::Tresorerie, "!#Ce journal n'est pas de type Trésorerie", false },
        { "AC", Face::Achats, "Ce Journal est clôturé pour l'exercice en cours.", false },
        { "AC", Face::Tresorerie, "!#Ce journal est clôturé.", false },
        { "ZZ", Face::Ventes, "", true },
        { "VE", Face::Ventes, "", false },
        { "BQ", Face::Tresorerie, "", false },
    };
    for (const Cas& c : cas) {
        const deferred::ChoixJournal choix = deferred::ChoisitJournal(QString::fromLatin1(c.code), c.face);
        // The messages contain accents and are read as UTF-8; the codes are plain ASCII, for which
        // Latin-1 will do.
        EXPECT_EQ(choix.refus, QString::fromUtf8(c.refus)) << c.code;
        EXPECT_EQ(choix.inconnu, c.inconnu) << c.code;
        // A journal is handed over exactly when the choice is neither refused nor unknown.
        EXPECT_EQ(choix.journal.has_value(), QByteArray(c.refus).isEmpty() && !c.inconnu) << c.code;
    }
    EXPECT_EQ(choisi(QStringLiteral("VE"), Face::Ventes).compteAttente, QStringLiteral("471000"));
}

// The roots are separated by commas and read by position: the first filters the TTC account, the
// second the VAT account, and the rest are joined by OR for the HT account. "411,4457,706,708"
// thus gives an HT filter on 706* or 708*.
TEST_F(Differees, LesRacinesDuJournalFontLesFiltresDesComptes)
{
    struct Cas
    {
        Face face;
        const char* racines;
        const char* ttc;
        const char* tva;
        const char* ht;
    };
    // Spaces around a root are dropped, as in "401, 4456 ,607". A single root leaves the other two
    // filters empty, whereas no root at all brings the face's own defaults for the three.
    const Cas cas[] = {
        { Face::Achats, "401, 4456 ,607", "PlanCp.Compte LIKE '401*'", "PlanCp.Compte LIKE '4456*'", "PlanCp.Compte LIKE '607*'" },
        { Face::Achats, "6140", "PlanCp.Compte LIKE '6140*'", "", "" },
        { Face::Ventes, "411,4457,706,708", "PlanCp.Compte LIKE '411*'", "PlanCp.Compte LIKE '4457*'",
            "PlanCp.Compte LIKE '706*' OR PlanCp.Compte LIKE '708*'" },
        { Face::Ventes, "", "PlanCp.Compte LIKE '41*'", "PlanCp.Compte LIKE '4457*'",
            "PlanCp.Compte LIKE '7*' OR PlanCp.Compte LIKE '471*'" },
    };
    for (const Cas& c : cas) {
        const auto f = deferred::FiltresComptes(c.face, QString::fromLatin1(c.racines));
        EXPECT_EQ(f[0], QString::fromLatin1(c.ttc)) << c.racines;
        EXPECT_EQ(f[1], QString::fromLatin1(c.tva)) << c.racines;
        EXPECT_EQ(f[2], QString::fromLatin1(c.ht)) << c.racines;
    }
}

// A group is a head line and the lines linked to it. Saved, loaded and saved again, it must keep
// its links and its counters.
TEST_F(Differees, UnGroupeEnregistreRevientEnTeteEtLignesLiees)
{
    const deferred::JournalSaisie j = choisi(QStringLiteral("AC"), Face::Achats);
    // FA1 balances alone, 60 = 10 + 50. FA2 balances only with its linked line, 120 = (10 + 50) +
    // (10 + 50); that line names its head by its number, 2, and has no reference of its own.
    QList<LigneSimple> l {
        saisie(QStringLiteral("FA1"), kMars2008, QStringLiteral("401000"), 60, QStringLiteral("445660"), 10,
            QStringLiteral("607000"), 50),
        saisie(QStringLiteral("FA2"), kMars2008, QStringLiteral("401000"), 120, QStringLiteral("445660"), 10,
            QStringLiteral("607000"), 50),
        saisie(QString(), {}, QString(), 0, QStringLiteral("445660"), 10, QStringLiteral("625000"), 50, 2),
    };
    const deferred::ResultatEnregistrement r = deferred::EnregistreJournal(j, l, Face::Achats);
    EXPECT_FALSE(r.arrete);
    EXPECT_EQ(r.ecrites, 3);
    EXPECT_TRUE(r.refusees.isEmpty());
    // The save writes the new counters into the caller's lines, which is what lets a later save
    // find the same rows.
    for (const LigneSimple& x : l)
        EXPECT_NE(x.Compteur, 0);
    // Every row of a group carries its reference; Lien exactly after the head.
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple WHERE Reference = 'FA2'")), 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple WHERE Lien = True")), 1);

    const QList<LigneSimple> relues = deferred::ChargeJournal(QStringLiteral("AC"), Face::Achats);
    ASSERT_EQ(relues.size(), 3);
    EXPECT_EQ(relues[0].LigneLiee, 0);
    EXPECT_EQ(relues[1].LigneLiee, 0);
    // The table holds only a yes or no in Lien; the head's number is worked out again on loading,
    // from the order of the rows.
    EXPECT_EQ(relues[2].LigneLiee, 2);
    EXPECT_EQ(relues[2].CompteHT, QStringLiteral("625000"));
    EXPECT_EQ(relues[2].Compteur, l[2].Compteur);

    // Stored again after a change, the rows are rewritten, not doubled.
    QList<LigneSimple> encore = relues;
    // Only the label changes. The loaded lines have their counters, so the three rows are updated
    // and the count stays at 3.
    encore[0].LibManu = QStringLiteral("Corrigée");
    EXPECT_EQ(deferred::EnregistreJournal(j, encore, Face::Achats).ecrites, 3);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 3);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT LibManu FROM EcrSimple WHERE Reference = 'FA1'"))),
        QStringLiteral("Corrigée"));
    EXPECT_EQ(ecran->inattendues(), 0);
}

// One good line among three: it is written, while the other two are named in a single box and stay
// in the list for the user to correct.
TEST_F(Differees, LesLignesQuiNePeuventEtreEnregistreesSontNommeesEtGardees)
{
    const deferred::JournalSaisie j = choisi(QStringLiteral("VE"), Face::Ventes);
    const long avant = differee(QStringLiteral("VE"), QStringLiteral("FV9"), QStringLiteral("03/01/2008"),
        QStringLiteral("411000"), 12, QStringLiteral("445710"), 2, QStringLiteral("706000"), 10);
    // The amounts of the three lines balance (12 = 2 + 10, 24 = 4 + 20, 30 = 30), so the second is
    // refused for its date alone and the third for its missing account.
    QList<LigneSimple> l {
        saisie(QStringLiteral("FV1"), kMars2008, QStringLiteral("411000"), 12, QStringLiteral("445710"), 2,
            QStringLiteral("706000"), 10),
        // Outside the open fiscal years, and a row already stored that keeps its values.
        saisie(QStringLiteral("FV9"), vb::DateSerial(2009, 2, 1), QStringLiteral("411000"), 24,
            QStringLiteral("445710"), 4, QStringLiteral("706000"), 20),
        saisie(QStringLiteral("FV3"), kMars2008, QString(), 30, QString(), 0, QStringLiteral("706000"), 30),
    };
    // Ties the second line to the row stored above, so that saving it would be an update and not
    // an insertion.
    l[1].Compteur = avant;
    const deferred::ResultatEnregistrement r = deferred::EnregistreJournal(j, l, Face::Ventes);
    EXPECT_FALSE(r.arrete);
    EXPECT_EQ(r.ecrites, 1);
    // Lines are numbered from 1, as in the text of the box, and not by their index in the list.
    EXPECT_EQ(r.refusees, QList<int>({ 2, 3 }));
    ASSERT_EQ(ecran->boites().size(), 1);
    const QString texte = ecran->boites().at(0).texte;
    EXPECT_TRUE(texte.contains(QStringLiteral("ligne 2 : date hors de la période 01/01/07 - 31/12/08"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("ligne 3 : compte ou montant TTC absent"))) << texte.toStdString();
    // The refused line asked for 24; the stored row must still hold 12.
    EXPECT_EQ(core::ValNum(valeur(QStringLiteral("SELECT Montant FROM EcrSimple WHERE Reference = 'FV9'"))), 12);
    // The row stored at the start plus FV1, the only line written.
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 2);
    EXPECT_EQ(l.size(), 3); // nothing left the window's lines
}

// Unlike a line refused on its own, an unbalanced group stops the whole save: FA1 balances, yet it
// is not written either.
TEST_F(Differees, UnGroupeDesequilibreSansCompteDAttenteArreteTout)
{
    const deferred::JournalSaisie j = choisi(QStringLiteral("AC"), Face::Achats);
    ASSERT_TRUE(j.compteAttente.isEmpty());
    QList<LigneSimple> l {
        saisie(QStringLiteral("FA1"), kMars2008, QStringLiteral("401000"), 60, QStringLiteral("445660"), 10,
            QStringLiteral("607000"), 50),
        saisie(QStringLiteral("FA2"), kMars2008, QStringLiteral("401000"), 120, QStringLiteral("445660"), 10,
            QStringLiteral("607000"), 90),
    };
    const deferred::ResultatEnregistrement r = deferred::EnregistreJournal(j, l, Face::Achats);
    EXPECT_TRUE(r.arrete);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 0);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Arrêt procédure"));
    // With a suspense account the short group waits there; a TTC below VAT+HT never does.
    execute(QStringLiteral("UPDATE Journaux SET CmptAtt = '471000' WHERE Code = 'AC'"));
    // The journal is chosen again because j was read before the update and still has no suspense
    // account.
    const deferred::JournalSaisie ja = choisi(QStringLiteral("AC"), Face::Achats);
    // VAT and HT now make 60 against a TTC of 120: the 60 short can wait on 471000, and both lines
    // are written.
    l[1].MontantHT = 50;
    EXPECT_EQ(deferred::EnregistreJournal(ja, l, Face::Achats).ecrites, 2);
    // VAT and HT make 160, more than the TTC of 120, and the suspense account does not help.
    l[1].MontantHT = 150;
    EXPECT_TRUE(deferred::EnregistreJournal(ja, l, Face::Achats).arrete);
}

TEST_F(Differees, SupprimerUneTeteEmporteSonGroupeEtSesLignesStockees)
{
    // The counters of FA1 and FA3 are kept to recognise the two lines that must survive.
    const long a = differee(QStringLiteral("AC"), QStringLiteral("FA1"), QStringLiteral("03/10/2008"), QStringLiteral("401000"), 60,
        QStringLiteral("445660"), 10, QStringLiteral("607000"), 50);
    differee(QStringLiteral("AC"), QStringLiteral("FA2"), QStringLiteral("03/10/2008"), QStringLiteral("401000"), 120,
        QStringLiteral("445660"), 10, QStringLiteral("607000"), 50);
    differee(QStringLiteral("AC"), QStringLiteral("FA2"), QStringLiteral("03/10/2008"), QString(), 0, QStringLiteral("445660"), 10,
        QStringLiteral("625000"), 50, true);
    const long c = differee(QStringLiteral("AC"), QStringLiteral("FA3"), QStringLiteral("03/10/2008"), QStringLiteral("401000"), 12,
        QStringLiteral("445660"), 2, QStringLiteral("607000"), 10);
    QList<LigneSimple> l = deferred::ChargeJournal(QStringLiteral("AC"), Face::Achats);
    ASSERT_EQ(l.size(), 4);
    ASSERT_TRUE(deferred::SupprimeLigne(l, 2));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Compteur, a);
    EXPECT_EQ(l[1].Compteur, c);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 2);

    // A linked line goes alone, and the links below follow their heads.
    QList<LigneSimple> g { saisie(QStringLiteral("X"), kMars2008, QStringLiteral("401000"), 3),
        saisie(QString(), {}, QString(), 0, QString(), 0, QStringLiteral("607000"), 1, 1),
        saisie(QStringLiteral("Y"), kMars2008, QStringLiteral("401000"), 3),
        saisie(QString(), {}, QString(), 0, QString(), 0, QStringLiteral("607000"), 1, 3) };
    ASSERT_TRUE(deferred::SupprimeLigne(g, 2));
    EXPECT_EQ(g[2].LigneLiee, 2);
}

TEST_F(Differees, UneInsertionDecaleLesLiensVersLesTetesQuiDescendent)
{
    QList<LigneSimple> g { saisie(QStringLiteral("X"), kMars2008, QStringLiteral("401000"), 3),
        saisie(QString(), {}, QString(), 0, QString(), 0, QStringLiteral("607000"), 1, 1),
        saisie(QStringLiteral("Y"), kMars2008, QStringLiteral("401000"), 3),
        saisie(QString(), {}, QString(), 0, QString(), 0, QStringLiteral("607000"), 1, 3) };
    // The empty line takes number 3 and pushes Y down to 4. Links to a head at or below the
    // insertion point go up by one; those to a head above it do not move.
    deferred::InsereLigne(g, 3);
    ASSERT_EQ(g.size(), 5);
    EXPECT_TRUE(g[2].vide());
    EXPECT_EQ(g[1].LigneLiee, 1); // its head stayed above
    EXPECT_EQ(g[4].LigneLiee, 4); // its head moved down with it
}

TEST_F(Differees, LesCumulsEtLesMontantsProposes)
{
    const int dec = 2;
    QList<LigneSimple> g { saisie(QStringLiteral("X"), kMars2008, QStringLiteral("401000"), 120, QStringLiteral("445660"), 20,
                               QStringLiteral("607000"), 0),
        saisie(QString(), {}, QString(), 0, QString(), 0, QStringLiteral("607000"), 30, 1) };
    // Asked from the linked line or from its head, the total is that of the whole group: a TTC of
    // 120, and 20 + 30 = 50 for VAT and HT, hence a gap of 70.
    EXPECT_EQ(deferred::CumulMontant(g, 2).ttc, 120);
    EXPECT_EQ(deferred::CumulMontant(g, 2).tvaHt, 50);
    EXPECT_EQ(deferred::CumulMontant(g, 1).ecart(), 70);
    EXPECT_DOUBLE_EQ(deferred::TauxTva(QStringLiteral("445660")), 0.2);
    struct Cas
    {
        double ttc, tva, ht, taux;
        double htPropose, tvaProposee;
    };
    // In the third case the head's own 50 is not counted against it: 120 - 0 - 30 = 90 for the HT,
    // and 50 x 0.2 = 10 for the VAT. In the last, 99.99 - 30 = 69.99, and the VAT within 99.99 at
    // 5.5 % is 5.2127, rounded to 5.21.
    const Cas cas[] = {
        // What the group lacks, the linked line's 30 left out of the head's cell.
        { 120, 20, 0, 0.2, 70, 20 },
        // The VAT is TTC x rate: the HT is TTC / (1 + rate).
        { 120, 24, 0, 0.2, 100, 20 },
        // With an HT amount the VAT follows it.
        { 120, 0, 50, 0.2, 90, 10 },
        { 99.99, 0, 0, 0.055, 69.99, 5.21 },
    };
    for (const Cas& c : cas) {
        // Only the head is rewritten from case to case; the linked line keeps its HT of 30, which
        // weighs on each gap.
        g[0].Montant = c.ttc;
        g[0].MontantTva = c.tva;
        g[0].MontantHT = c.ht;
        EXPECT_DOUBLE_EQ(deferred::MontantHtPropose(g, 1, c.taux, dec), c.htPropose) << c.ttc << " " << c.tva;
        EXPECT_DOUBLE_EQ(deferred::MontantTvaPropose(g[0], true, c.taux, dec), c.tvaProposee) << c.ttc;
    }
    // The head of 120 with a VAT of 20 and an HT account: 100 proposed.
    QList<LigneSimple> seule { saisie(QStringLiteral("Z"), kMars2008, QStringLiteral("401000"), 120, QStringLiteral("445660"), 20,
        QStringLiteral("607000"), 0) };
    // No linked line takes a share here, so the HT is simply 120 - 20.
    EXPECT_DOUBLE_EQ(deferred::MontantHtPropose(seule, 1, 0.2, dec), 100);
}

TEST_F(Differees, LaReferenceProposeeSuitLaTeteDuDessus)
{
    QList<LigneSimple> g { saisie(QStringLiteral("FA0099"), kMars2008, QStringLiteral("401000"), 3),
        saisie(QString(), {}, QString(), 0, QString(), 0, QStringLiteral("607000"), 1, 1), LigneSimple() };
    // The number at the end goes up by one and keeps its leading zeros: FA0099 gives FA0100.
    EXPECT_EQ(deferred::ReferenceProposee(g, 2), QStringLiteral("FA0100"));
    EXPECT_EQ(deferred::ReferenceProposee(g, 3), QStringLiteral("FA0100")); // under a linked line: its head's
    g[0].Reference = QStringLiteral("A99999999");
    // One more than A99999999 would take a tenth character; nothing is proposed instead.
    EXPECT_EQ(deferred::ReferenceProposee(g, 2), QString());
}

// A plain TEST, without the company: the accounts are chosen from the list passed in, by their
// root, the column and the face.
TEST(ComptesProposes, ChaqueColonneDeCompteNeProposeQueSaRacine)
{
    using deferred::Face;
    // 471000 is there to be left out: it matches none of the roots that the purchase and sales
    // columns propose.
    const QStringList predefinis { "401000", "411000", "445660", "445710", "607000", "706000", "471000" };
    const struct
    {
        const char* colonne;
        Face face;
        QStringList attendus;
    } cas[] = {
        { "COMPTE", Face::Achats, { "401000" } },
        { "COMPTE", Face::Ventes, { "411000" } },
        { "CMPTTVA", Face::Achats, { "445660" } },
        { "CMPTTVA", Face::Ventes, { "445710" } },
        { "CMPTAV", Face::Achats, { "607000" } },
        { "CMPTAV", Face::Ventes, { "706000" } },
        { "LIBMANU", Face::Achats, {} },
        // The treasury face lists every preset account.
        { "CMPTREC", Face::Tresorerie, predefinis },
    };
    for (const auto& c : cas)
        EXPECT_EQ(deferred::ComptesProposes(predefinis, QString::fromLatin1(c.colonne), c.face), c.attendus) << c.colonne;
}

// The code is looked up without its surrounding spaces. The second argument counts as well: the
// same FR is replaced with 3 and left alone with 1.
TEST_F(Differees, UnCodeDeLibelleAutomatiqueDevientSonTexte)
{
    execute(QStringLiteral("INSERT INTO LibAuto (Code, Nom) VALUES ('FR', 'Fournitures de bureau')"));
    EXPECT_EQ(deferred::LibelleAutomatique(QStringLiteral(" FR "), 3), std::optional<QString>(QStringLiteral("Fournitures de bureau")));
    EXPECT_EQ(deferred::LibelleAutomatique(QStringLiteral("FR"), 1), std::nullopt);
    EXPECT_EQ(deferred::LibelleAutomatique(QStringLiteral("ZZ"), 3), std::nullopt);
    // A code with a quote in it must simply find nothing, like any unknown code.
    EXPECT_EQ(deferred::LibelleAutomatique(QStringLiteral("'; DROP"), 3), std::nullopt);
}

} // namespace
