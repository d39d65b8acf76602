// A newcomer's VAT editions: with a sales invoice entered by keys, the VAT on debits of its
// quarter and the overall VAT of its year, from "Extra-comptable" > "TVA", shown in the preview
// and read there through its PDF export.

#include "tests/parcours/gestes.h"

#include <QFile>

namespace parcours {

namespace {

    const QString kEdition = QStringLiteral("FrmEditTva");

} // namespace

// The VAT menu shows on a new installation: its settings file says "TVAV5=O" in its section
// "DIVERS", and the menu "Extra-comptable" offers "TVA". The invoice's quarter, VAT on debits,
// and its year, overall VAT, are shown in the preview: each page holds the rate, the month and
// the VAT.
TEST_F(Parcours, UnNouvelUtilisateurEditeLaTVASurLesDebitsDUnTrimestreEtLaTVAGlobaleDeLAnnee)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    const QString moisFacture = lignes(kBase, QStringLiteral("SELECT Format(Max([Date]), 'mm/yy') FROM EcrEnt")).value(0);
    ASSERT_EQ(moisFacture.size(), 5) << moisFacture.toStdString();

    // The settings file as the installation wrote it.
    QFile ini(m_donnees + QStringLiteral("/VUREZO.ini.TXT"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray reglages = ini.readAll();
    ini.close();
    ASSERT_TRUE(reglages.contains("TVAV5=O")) << reglages.toStdString();
    ASSERT_TRUE(reglages.contains("EDIFACT=V2")) << reglages.toStdString();

    poste = demarre();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Extra-comptable"), QStringLiteral("TVA") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kEdition)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(kEdition), QStringLiteral("Edition de la TVA"));

    // The VAT on debits of the invoice's quarter.
    const int m = moisFacture.left(2).toInt();
    const QString annee = moisFacture.mid(3, 2);
    const auto mois = [&](int n) -> QString { return QStringLiteral("%1/").arg(n, 2, 10, QLatin1Char('0')) + annee; };
    ASSERT_NO_FATAL_FAILURE(remplaceChamp(*poste, kEdition, QStringLiteral("Saisie(0)"), mois((m - 1) / 3 * 3 + 1)));
    ASSERT_NO_FATAL_FAILURE(remplaceChamp(*poste, kEdition, QStringLiteral("Saisie(1)"), mois((m - 1) / 3 * 3 + 3)));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->clique(kEdition, QStringLiteral("Saisie(4)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("T")));
    EXPECT_EQ(poste->texte(kEdition, QStringLiteral("Saisie(4)")), QStringLiteral("TVA sur les débits"));
    ASSERT_NO_FATAL_FAILURE(choisitEcran(*poste, kEdition));
    photographie(*poste, kEdition, QStringLiteral("../tva/fenetre-edition-tva"));
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    photographie(*poste, kVisu, QStringLiteral("../tva/edition-tva-debits"));
    const QString debits = exporteApercuEnPdf(*poste, kEdition, m_temp->filePath(QStringLiteral("debits.pdf")), QStringLiteral("200,00"));
    // The invoice's collected VAT at its rate, in its month ("yyyy/mm").
    const QString ligneMois = QStringLiteral("20") + annee + u'/' + moisFacture.left(2);
    for (const QString& attendu : QStringList { QStringLiteral("Tva débit"), QStringLiteral("Période de   ") + mois((m - 1) / 3 * 3 + 1).left(3) + QStringLiteral("20") + annee,
             QStringLiteral("Taux                     19,60 %"), ligneMois, QStringLiteral("200,00") })
        EXPECT_TRUE(debits.contains(attendu)) << attendu.toStdString() << "\n" << debits.toStdString();

    // The overall VAT of the year.
    ASSERT_NO_FATAL_FAILURE(remplaceChamp(*poste, kEdition, QStringLiteral("Saisie(0)"), mois(1)));
    ASSERT_NO_FATAL_FAILURE(remplaceChamp(*poste, kEdition, QStringLiteral("Saisie(1)"), mois(12)));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->clique(kEdition, QStringLiteral("Saisie(4)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("G")));
    EXPECT_EQ(poste->texte(kEdition, QStringLiteral("Saisie(4)")), QStringLiteral("TVA globale"));
    ASSERT_NO_FATAL_FAILURE(choisitEcran(*poste, kEdition));
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    photographie(*poste, kVisu, QStringLiteral("../tva/edition-tva-globale"));
    const QString globale = exporteApercuEnPdf(*poste, kEdition, m_temp->filePath(QStringLiteral("globale.pdf")), QStringLiteral("200,00"));
    for (const QString& attendu : QStringList { QStringLiteral("Tva globale"), QStringLiteral("Période de   01/20") + annee,
             QStringLiteral("Crédit de TVA reporté au début de la période"), QStringLiteral("Taux                     19,60 %"), ligneMois,
             QStringLiteral("200,00") })
        EXPECT_TRUE(globale.contains(attendu)) << attendu.toStdString() << "\n" << globale.toStdString();

    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kEdition)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
