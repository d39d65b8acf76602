// Journeys of lettering: a customer's invoices and payments matched by hand from the entry
// window, automatically by amount or by reference, then unlettered, on the real program as ./run
// installs it.

#include "tests/parcours/gestes.h"

#include <tuple>

namespace parcours {

namespace {

    struct Ligne
    {
        const char* compte;
        const char* libelle;
        const char* colonne;
        const char* montant;
    };

    // The lines of a voucher typed one after the other, the cursor left on the next empty line.
    void saisitLignes(Poste& poste, std::initializer_list<Ligne> lignes)
    {
        for (const Ligne& l : lignes) {
            ASSERT_NO_FATAL_FAILURE(cellule(poste, QStringLiteral("COMPTE"), QString::fromUtf8(l.compte)));
            if (*l.libelle) {
                ASSERT_NO_FATAL_FAILURE(cellule(poste, QStringLiteral("LIBMANU"), QString::fromUtf8(l.libelle)));
            }
            ASSERT_NO_FATAL_FAILURE(cellule(poste, QString::fromUtf8(l.colonne), QString::fromUtf8(l.montant)));
            const QString ligne = curseur(poste).value(1);
            for (int i = 0; i < 12 && curseur(poste).value(1) == ligne; ++i) {
                ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
            }
        }
        EXPECT_EQ(poste.texte(QStringLiteral("frmEcri"), QStringLiteral("info(3)")).trimmed(),
            QStringLiteral("Solde"));
    }

    // F2 saves the voucher; the band then shows that many lines of the journal.
    void enregistre(Poste& poste, qsizetype lignes)
    {
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        for (int i = 0; i < 50 && lignesBandeau(poste).size() != lignes && poste.attends(QStringLiteral("frmEcri")); ++i) { }
        ASSERT_EQ(lignesBandeau(poste).size(), lignes) << poste.etat().toStdString();
    }

    void fermeSaisie(Poste& poste)
    {
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmEcri"))) << poste.etat().toStdString();
    }

    double nombre(const QString& texte)
    {
        QString t = texte;
        t.remove(u' ').remove(QChar(0xA0)).replace(u',', u'.');
        return t.toDouble();
    }

} // namespace

// A newcomer types two invoices of customer 411000000 (1,200 and 500) and the payment of both in
// the miscellaneous journal. On the payment's line of 1,200 "Lettrage" (F3) opens the manual
// lettering with that line chosen; the space bar adds the invoice of 1,200, the balance says
// "soldé" and F2 letters them. The automatic lettering by amount then matches the pair of 500 on
// its own, and the unlettering of the account takes both codes off again. After each step the
// company file, read by another connection while the program runs, holds what was done. Last, a
// supplier's invoice and payment are lettered by the automatic run over the suppliers.
TEST_F(Parcours, UnNouvelUtilisateurLettreUneFactureEtSonReglementPuisDelettreLeCompte)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(saisitFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistre(*poste, 3));
    // The second invoice in the same window, on the same customer.
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    ASSERT_NO_FATAL_FAILURE(saisitLignes(*poste,
        { { "411000000", "", "DEBIT", "500" }, { "706000000", "", "CREDIT", "500" } }));
    ASSERT_NO_FATAL_FAILURE(enregistre(*poste, 5));
    ASSERT_NO_FATAL_FAILURE(fermeSaisie(*poste));

    // The payment of both invoices, in the miscellaneous journal.
    ASSERT_NO_FATAL_FAILURE(ouvreJournalNomme(*poste, QStringLiteral("OD"), QStringLiteral("Opérations diverses")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    ASSERT_NO_FATAL_FAILURE(saisitLignes(*poste,
        { { "512000000", "Règlement Dupont", "DEBIT", "1700" }, { "411000000", "", "CREDIT", "1200" },
            { "411000000", "", "CREDIT", "500" } }));

    // Back on the payment's line of 1,200, "Lettrage" (F3).
    for (int i = 0; i < 6 && curseur(*poste).value(1) != QLatin1String("2"); ++i) {
        ASSERT_TRUE(poste->touches(QStringLiteral("{UP}")));
    }
    ASSERT_EQ(curseur(*poste).value(1), QStringLiteral("2")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F3}")));
    const QString m = QStringLiteral("frmLettrageManuel");
    ASSERT_TRUE(poste->attends(m)) << poste->etat().toStdString();
    EXPECT_TRUE(poste->legende(m).startsWith(QStringLiteral("Lettrage du compte : 411000000"))) << poste->legende(m).toStdString();
    EXPECT_EQ(nombre(poste->texte(m, QStringLiteral("Saisie(1)"))), 1200) << poste->texte(m, QStringLiteral("Saisie(1)")).toStdString();
    EXPECT_EQ(poste->texte(m, QStringLiteral("Texte(5)")), QStringLiteral(" au crédit"));
    // The four open lines of the account, the invoice of 1,200 found and chosen with the space bar.
    const QList<QStringList> g = poste->grille(m, QStringLiteral("Picture1"));
    ASSERT_GE(g.size(), 3) << poste->etat().toStdString();
    const QStringList ids = g.first();
    int facture = 0;
    int lignesOuvertes = 0;
    for (qsizetype i = 1; i < g.size() && g[i].value(0) != QLatin1String("curseur"); ++i) {
        if (nombre(g[i].value(ids.indexOf(QStringLiteral("NUMERO")))) == 0) continue;
        ++lignesOuvertes;
        if (nombre(g[i].value(ids.indexOf(QStringLiteral("DEBIT")))) == 1200) facture = static_cast<int>(i);
    }
    EXPECT_EQ(lignesOuvertes, 4);
    ASSERT_GT(facture, 0) << poste->etat().toStdString();
    int ligne = g.last().value(1).toInt();
    for (; ligne < facture; ++ligne) {
        ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    }
    for (; ligne > facture; --ligne) {
        ASSERT_TRUE(poste->touches(QStringLiteral("{UP}")));
    }
    ASSERT_TRUE(poste->touches(QStringLiteral(" ")));
    // A zero balance: no amount, the side says so.
    EXPECT_EQ(poste->texte(m, QStringLiteral("Saisie(1)")), QString());
    EXPECT_EQ(poste->texte(m, QStringLiteral("Texte(5)")), QStringLiteral(" soldé"));
    photographie(*poste, m, QStringLiteral("lettrage-manuel"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(m)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(enregistre(*poste, 3));
    ASSERT_NO_FATAL_FAILURE(fermeSaisie(*poste));

    // Stored: the invoice and the payment of 1,200 under one code, typed by hand.
    const QString requete = QStringLiteral("SELECT Montant, Sens, CarLett, TypeLett FROM Ecritures WHERE Compte = '411000000' "
                                           "ORDER BY Montant, Sens");
    QStringList l = lignes(QStringLiteral("SOC01/Vurezo.mdb"), requete);
    ASSERT_EQ(l.size(), 4) << l.join(u'\n').toStdString();
    auto code = [&](int i) { return l.at(i).split(u'\t').value(2); };
    auto type = [&](int i) { return l.at(i).split(u'\t').value(3); };
    EXPECT_EQ(code(0), QString()) << l.join(u'\n').toStdString();
    EXPECT_EQ(code(1), QString());
    EXPECT_EQ(code(2), QStringLiteral("AAA")) << l.join(u'\n').toStdString();
    EXPECT_EQ(code(3), QStringLiteral("AAA"));
    EXPECT_EQ(type(2), QStringLiteral("M"));

    // The automatic lettering by amount over the customers: the pair of 500.
    const QString a = QStringLiteral("frmLettrageAuto");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Lettrage"), QStringLiteral("Montant identique") }));
    ASSERT_TRUE(poste->attends(a)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(a), QStringLiteral("Lettrage automatique sur montant identique"));
    photographie(*poste, a, QStringLiteral("lettrage-automatique"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite fin = repond(*poste, QStringLiteral("Lettrage"), QStringLiteral("Ok"));
    EXPECT_TRUE(fin.texte.startsWith(QStringLiteral("Lettrage terminé.\n1 lettrage réalisé"))) << fin.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(a)) << poste->etat().toStdString();
    l = lignes(QStringLiteral("SOC01/Vurezo.mdb"), requete);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(code(0), QStringLiteral("AAB")) << l.join(u'\n').toStdString();
    EXPECT_EQ(code(1), QStringLiteral("AAB"));
    EXPECT_EQ(type(0), QStringLiteral("V"));
    EXPECT_EQ(code(2), QStringLiteral("AAA")) << "the set lettered by hand is left alone";

    // The unlettering of the account: both codes taken off.
    const QString d = QStringLiteral("FrmDelettrage");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Lettrage"), QStringLiteral("Délettrage") }));
    ASSERT_TRUE(poste->attends(d)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("411000000")));
    photographie(*poste, d, QStringLiteral("delettrage"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite question = repond(*poste, QStringLiteral("Validation"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.startsWith(QStringLiteral("Confirmez-vous le délettrage des écritures"))) << question.texte.toStdString();
    const Boite compte = repond(*poste, QStringLiteral("Délettrage"), QStringLiteral("Ok"));
    EXPECT_TRUE(compte.texte.startsWith(QStringLiteral("Traitement terminé\n2 délettrages effectués"))) << compte.texte.toStdString();
    ASSERT_TRUE(poste->attends(d));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(d)) << poste->etat().toStdString();
    l = lignes(QStringLiteral("SOC01/Vurezo.mdb"), requete);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(code(i), QString()) << l.join(u'\n').toStdString();
    }

    // A supplier's invoice and its payment in the miscellaneous journal, then the automatic
    // lettering by amount over the suppliers.
    ASSERT_NO_FATAL_FAILURE(ouvreJournalNomme(*poste, QStringLiteral("OD"), QStringLiteral("Opérations diverses")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    ASSERT_NO_FATAL_FAILURE(saisitLignes(*poste,
        { { "607000000", "Facture Martin", "DEBIT", "300" }, { "401000000", "", "CREDIT", "300" } }));
    ASSERT_NO_FATAL_FAILURE(enregistre(*poste, 5));
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    ASSERT_NO_FATAL_FAILURE(saisitLignes(*poste,
        { { "401000000", "Règlement Martin", "DEBIT", "300" }, { "512000000", "", "CREDIT", "300" } }));
    // The band shows no more than six lines: the saved voucher is looked for in the file.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QString fournisseur = QStringLiteral("SELECT Montant, Sens, CarLett, TypeLett FROM Ecritures WHERE Compte = '401000000' ORDER BY Sens");
    for (int i = 0; i < 50 && lignes(QStringLiteral("SOC01/Vurezo.mdb"), fournisseur).size() != 2 && poste->attends(QStringLiteral("frmEcri")); ++i) { }
    ASSERT_NO_FATAL_FAILURE(fermeSaisie(*poste));
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Lettrage"), QStringLiteral("Montant identique") }));
    ASSERT_TRUE(poste->attends(a)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("F")));
    EXPECT_EQ(poste->texte(a, QStringLiteral("Saisie(0)")), QStringLiteral("Fournisseur")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite fournisseurs = repond(*poste, QStringLiteral("Lettrage"), QStringLiteral("Ok"));
    EXPECT_TRUE(fournisseurs.texte.startsWith(QStringLiteral("Lettrage terminé.\n1 lettrage réalisé"))) << fournisseurs.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(a)) << poste->etat().toStdString();
    l = lignes(QStringLiteral("SOC01/Vurezo.mdb"), fournisseur);
    ASSERT_EQ(l.size(), 2) << l.join(u'\n').toStdString();
    EXPECT_EQ(code(0), code(1)) << l.join(u'\n').toStdString();
    EXPECT_EQ(code(0).size(), 3) << l.join(u'\n').toStdString();
    EXPECT_EQ(type(0), QStringLiteral("V"));
    // The customer's lines, unlettered before, are left open: the run went over the suppliers only.
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '411000000' AND CarLett <> ''"))
                  .size(),
        0);
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// A newcomer makes a miscellaneous journal numbered by hand and types in it an invoice of 300 to
// customer 411000000 under the reference "FA7", and its
// payment of 300 under the same reference, then a second invoice of 300 under "FA8". The automatic
// lettering on the reference matches the invoice and the payment of "FA7" only, though the
// invoice of "FA8" has the same amount. Keys only.
TEST_F(Parcours, LeLettrageAutomatiqueSurReferenceRapprocheLaFactureDeSonReglement)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    // A miscellaneous journal numbered by hand, so that each line takes the reference typed.
    ASSERT_NO_FATAL_FAILURE(ouvreCarteJournal(*poste, QStringLiteral("OM"),
        QStringLiteral("Opérations manuelles"), QStringLiteral("D"), QStringLiteral("Opérations Diverses")));
    ASSERT_TRUE(poste->clique(QStringLiteral("frmjournal"), QStringLiteral("Saisie(22)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("M")));
    EXPECT_EQ(
        poste->texte(QStringLiteral("frmjournal"), QStringLiteral("Saisie(22)")), QStringLiteral("Manuelle"));
    ASSERT_NO_FATAL_FAILURE(enregistreCarteJournal(*poste));
    ASSERT_NO_FATAL_FAILURE(
        ouvreJournalNomme(*poste, QStringLiteral("OM"), QStringLiteral("Opérations manuelles")));
    const auto piece = [&](const char* reference, const char* colonneClient, const char* contrepartie,
                           const char* colonne) {
        ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
        ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("REF"), QString::fromLatin1(reference)));
        ASSERT_NO_FATAL_FAILURE(saisitLignes(*poste,
            { { "411000000", "Dupont", colonneClient, "300" }, { contrepartie, "", colonne, "300" } }));
        ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    };
    const QString requete = QStringLiteral(
        "SELECT Reference, Sens, CarLett, TypeLett FROM Ecritures WHERE Compte = '411000000' "
        "ORDER BY Reference, Sens");
    ASSERT_NO_FATAL_FAILURE(piece("FA7", "DEBIT", "706000000", "CREDIT"));
    for (int i = 0; i < 50 && lignes(kBase, requete).size() != 1 && poste->attends(QStringLiteral("frmEcri"));
         ++i) { }
    ASSERT_NO_FATAL_FAILURE(piece("FA7", "CREDIT", "512000000", "DEBIT"));
    for (int i = 0; i < 50 && lignes(kBase, requete).size() != 2 && poste->attends(QStringLiteral("frmEcri"));
         ++i) { }
    ASSERT_NO_FATAL_FAILURE(piece("FA8", "DEBIT", "706000000", "CREDIT"));
    for (int i = 0; i < 50 && lignes(kBase, requete).size() != 3 && poste->attends(QStringLiteral("frmEcri"));
         ++i) { }
    ASSERT_NO_FATAL_FAILURE(fermeSaisie(*poste));
    QStringList l = lignes(kBase, requete);
    ASSERT_EQ(l.size(), 3) << l.join(u'\n').toStdString();

    const QString a = QStringLiteral("frmLettrageAuto");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Quotidien"), QStringLiteral("Lettrage"), QStringLiteral("Référence identique") }));
    ASSERT_TRUE(poste->attends(a)) << poste->etat().toStdString();
    photographie(*poste, a, QStringLiteral("lettrage-automatique-reference"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite fin = repond(*poste, QStringLiteral("Lettrage"), QStringLiteral("Ok"));
    EXPECT_TRUE(fin.texte.startsWith(QStringLiteral("Lettrage terminé.\n1 lettrage réalisé")))
        << fin.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(a)) << poste->etat().toStdString();
    l = lignes(kBase, requete);
    ASSERT_EQ(l.size(), 3) << l.join(u'\n').toStdString();
    const auto champ = [&](int i, int c) { return l.at(i).split(u'\t').value(c); };
    EXPECT_EQ(champ(0, 0), QStringLiteral("FA7")) << l.join(u'\n').toStdString();
    EXPECT_EQ(champ(1, 0), QStringLiteral("FA7"));
    EXPECT_EQ(champ(0, 2).size(), 3) << l.join(u'\n').toStdString();
    EXPECT_EQ(champ(0, 2), champ(1, 2)) << l.join(u'\n').toStdString();
    EXPECT_EQ(champ(2, 0), QStringLiteral("FA8"));
    EXPECT_EQ(champ(2, 2), QString()) << "the other invoice stays open";
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
