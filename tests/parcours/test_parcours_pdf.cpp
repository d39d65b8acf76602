// Journey of a computer without a printer: the program's own "PDF" printer is the one offered,
// and an edition printed on it becomes a PDF file under the name the user gives.

#include "tests/parcours/gestes.h"
#include "tests/support/fichiers.h"
#include "tests/support/serveurimpression.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace parcours {

namespace {

    class ParcoursPdf : public Parcours
    {
    protected:
        // The program as ./run starts it, its user's home folder (with its documents) the journey's.
        std::unique_ptr<Poste> demarreChezLUtilisateur()
        {
            maison = m_temp->filePath(QStringLiteral("maison"));
            QDir().mkpath(maison + QStringLiteral("/Documents"));
            QString dossier = vztest::dossierWindows(m_donnees);
            dossier.chop(1);
            return std::make_unique<Poste>(m_programme + QStringLiteral("/vurezo"), QStringList { QStringLiteral("/CH:") + dossier },
                environnement(QStringLiteral("poste1"))
                    + QStringList { QStringLiteral("HOME=") + maison,
                        QStringLiteral("XDG_CONFIG_HOME=") + m_temp->filePath(QStringLiteral("config")) });
        }
        QString maison;
    };

    // The company made and Dupont's invoice typed and saved, by keys.
    void factureDupont(Poste& poste)
    {
        ASSERT_NO_FATAL_FAILURE(dossierAvecJournalVentes(poste));
        ASSERT_NO_FATAL_FAILURE(saisitFactureAuClavier(poste));
        ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(poste));
    }

    // The first PDF file that comes into the folder while the window stays; "" when none.
    QString attendsPdf(Poste& poste, const QString& fenetre, const QDir& dossier)
    {
        for (int i = 0; i < 300; ++i) {
            const QStringList pdfs = dossier.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
            if (!pdfs.isEmpty()) return dossier.filePath(pdfs.first());
            if (!poste.attends(fenetre)) break;
        }
        return QString();
    }

    // The text of the PDF once it holds `attendu` (or when the window is gone).
    QString attendsTexteDuPdf(
        Poste& poste, const QString& fenetre, const QString& pdf, const QString& attendu)
    {
        QString texte;
        for (int i = 0; i < 300 && !texte.contains(attendu); ++i) {
            if (QFileInfo::exists(pdf)) texte = texteDuPdf(pdf);
            if (!poste.attends(fenetre)) break;
        }
        return texte;
    }

} // namespace

// A newcomer's first day, from an empty data folder on a computer without a printer, by keys:
// the computer named, the company created from the standard data, Dupont's invoice typed in the
// standard sales journal "VT" and saved by F2, then the sales journal printed. The printers'
// window offers the program's "PDF" printer, chosen already. In the journal's criteria window the
// draft is ticked and the careful printer chosen as the output; F2 asks where to write the PDF,
// proposing the edition's title and the day's date in the user's documents folder, which Enter
// takes. The file written there holds the invoice's account, its label and its totals.
TEST_F(ParcoursPdf, UnNouvelUtilisateurSansImprimanteSaisitSaFactureAuClavierEtEnImprimeLeJournalEnPdf)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre({}));
    auto poste = demarreChezLUtilisateur();
    ASSERT_NO_FATAL_FAILURE(factureDupont(*poste));

    // The printers: "PDF" alone, and chosen.
    const QString imp = QStringLiteral("frmImprimante");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Paramétrages Imprimantes") }));
    ASSERT_TRUE(poste->attends(imp)) << poste->etat().toStdString();
    const QString liste = poste->texte(imp, QStringLiteral("lstImprimantes"));
    EXPECT_TRUE(liste.startsWith(QStringLiteral("PDF"))) << liste.toStdString();
    photographie(*poste, imp, QStringLiteral("imprimante-pdf"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(imp)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    // The sales journal on the careful printer, by keys.
    const QString f = QStringLiteral("frmEditjou");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, f, QStringLiteral("Coche(1)"), 30)); // the draft
    ASSERT_TRUE(poste->touches(QStringLiteral(" ")));
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, f, QStringLiteral("Saisie(8)"), 30));
    ASSERT_TRUE(poste->touches(QStringLiteral("I")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(8)")), QStringLiteral("Imprimante soignée"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));

    // The file box proposes the edition's title and the day's date in the documents folder:
    // Enter takes it.
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    const QString jour = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    const QString pdf = attendsPdf(*poste, f, QDir(maison + QStringLiteral("/Documents")));
    ASSERT_FALSE(pdf.isEmpty()) << poste->etat().toStdString();
    EXPECT_EQ(QFileInfo(pdf).fileName().toStdString(), QStringLiteral("Journal %1.pdf").arg(jour).toStdString());

    const QString texte = attendsTexteDuPdf(*poste, f, pdf, QStringLiteral("1 200,00"));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_TRUE(texte.contains(QLatin1String("411000000"))) << texte.toStdString() << poste->etat().toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Facture Dupont"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QLatin1String("1 200,00"))) << texte.toStdString();
    EXPECT_TRUE(cups.attendsTravaux(0).isEmpty()) << "nothing reached a print queue";

    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

// A newcomer reminds the customer of an unpaid invoice, by keys, on a computer whose only printer
// is the program's PDF printer: Dupont's invoice typed and saved, then "Relances clients sur
// écritures"; F2 lists the customers to remind with their balance and proposed level, F9 selects
// them all and F2 prints the letter, which Enter writes under the proposed name. The PDF holds the
// account, the first level's text and the amount due; the company file, read by another
// connection, holds the level on the invoice's line.
TEST_F(ParcoursPdf, UnNouvelUtilisateurImprimeLaRelanceDUnClientEnPdfEtSonNiveauEstGarde)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre({}));
    auto poste = demarreChezLUtilisateur();
    ASSERT_NO_FATAL_FAILURE(factureDupont(*poste));

    const QString f = QStringLiteral("frmRelanceCli");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Financier"), QStringLiteral("Relances clients sur écritures") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Relance Client"));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(7)")), QStringLiteral("Imprimante soignée"));
    photographie(*poste, f, QStringLiteral("../relances/parcours-relance-client"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QString s = QStringLiteral("FrmListeRelance");
    ASSERT_TRUE(poste->attends(s)) << poste->etat().toStdString();
    const QString liste = poste->texte(s, QStringLiteral("List"));
    EXPECT_TRUE(liste.startsWith(QStringLiteral("411000000"))) << liste.toStdString();
    EXPECT_TRUE(liste.contains(QStringLiteral("1 200,00"))) << liste.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F9}")));
    EXPECT_EQ(poste->legende(s), QStringLiteral("1 Sélection"));
    photographie(*poste, s, QStringLiteral("../relances/parcours-selection"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));

    // The file box proposes the edition's title and the day's date: Enter takes it.
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    const QString pdf = attendsPdf(*poste, f, QDir(maison + QStringLiteral("/Documents")));
    ASSERT_FALSE(pdf.isEmpty()) << poste->etat().toStdString();
    const QString texte = attendsTexteDuPdf(*poste, f, pdf, QStringLiteral("Total restant"));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_TRUE(texte.contains(QLatin1String("411000000"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Sauf erreur de notre part"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QLatin1String("1 200,00"))) << texte.toStdString();
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT NivRelance FROM Ecritures WHERE Compte = '411000000'")),
        QStringList { QStringLiteral("1") });

    ASSERT_TRUE(poste->attends(f));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
