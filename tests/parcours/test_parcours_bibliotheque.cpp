// Journeys of the edition library: an edition exported from the preview as a text file, then
// archived into a library from the preview's save button, and brought back from the menu's
// archived editions onto the screen, page for page.

#include "tests/parcours/gestes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace parcours {

namespace {

    const QString CriteresJournal = QStringLiteral("frmEditjou");
    const QString FenetreApercu = QStringLiteral("frmVisu");

    // The pictures of the library's notes, in docs/images/impression/, when VZ_IMAGES is set.
    void imageBibliotheque(Poste& poste, const QString& fenetre, const QString& nom)
    {
        if (qEnvironmentVariableIsEmpty("VZ_IMAGES")) return;
        const QString dossier = QDir::cleanPath(QStringLiteral(VZ_IMAGES "/../impression"));
        QDir().mkpath(dossier);
        EXPECT_TRUE(poste.capture(fenetre, dossier + QLatin1Char('/') + nom + QStringLiteral(".png")));
    }

    // The preview once its pages are all produced: its page label.
    QString attendsApercuProduit(Poste& poste)
    {
        if (!poste.attends(FenetreApercu)) return {};
        for (int i = 0; i < 100 && poste.texte(FenetreApercu, QStringLiteral("label(1)")) != QLatin1String("1/1") && poste.attends(FenetreApercu); ++i) { }
        return poste.texte(FenetreApercu, QStringLiteral("label(1)"));
    }

    // The sales journal with its drafts, from its criteria window to the preview.
    void journalALEcran(Poste& poste)
    {
        if (!poste.fenetresVisibles().contains(CriteresJournal)) {
            ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
            ASSERT_TRUE(poste.attends(CriteresJournal)) << poste.etat().toStdString();
            ASSERT_TRUE(poste.clique(CriteresJournal, QStringLiteral("Coche(1)"))); // the draft
            ASSERT_NO_FATAL_FAILURE(choisitEcran(poste, CriteresJournal));
        }
        ASSERT_NO_FATAL_FAILURE(valideVersApercu(poste));
        ASSERT_EQ(attendsApercuProduit(poste), QStringLiteral("1/1")) << poste.etat().toStdString();
    }

    // A file box (Save-as or Open) answered with a path typed over its proposal.
    void repondFichier(Poste& poste, const QString& chemin)
    {
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(chemin));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
    }

    // The lines of a text file written in Windows-1252, the blanks of the amounts made plain.
    QStringList lignesWindows1252(const QString& fichier)
    {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringDecoder decodeur("windows-1252");
        QString texte = decodeur(f.readAll());
        texte.replace(QChar(0xA0), u' ').replace(QChar(0x202F), u' ');
        return texte.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

} // namespace

// A newcomer types Dupont's invoice and shows the sales journal on the screen. From the preview
// the journal is exported as a text file, one line of quoted values per line of the journal; then
// the preview's save button archives it, under a name of the user's, into a library chosen in
// the file box; the menu's "Editions archivées" opens that library, shows the journal under its
// parameter set, and Enter on it brings the journal back on the screen, one page of one.
TEST_F(Parcours, UnJournalExporteEnTexteEstArchivePuisRestaureALEcran)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));

    // The export as text from the export's menu, then the Save-as box.
    ASSERT_NO_FATAL_FAILURE(journalALEcran(*poste));
    const QString texte = m_temp->filePath(QStringLiteral("Journal des ventes.txt"));
    ASSERT_TRUE(poste->clique(FenetreApercu, QStringLiteral("Bouton(12)")));
    // "Fichier Texte" is the last item offered: no program for workbooks on this computer.
    ASSERT_TRUE(poste->touches(QStringLiteral("{UP}{ENTER}")));
    ASSERT_NO_FATAL_FAILURE(repondFichier(*poste, texte));
    ASSERT_TRUE(poste->attendsFermeture(FenetreApercu)) << poste->etat().toStdString();
    QStringList lignesTexte;
    for (int i = 0; i < 300 && lignesTexte.isEmpty(); ++i) {
        lignesTexte = lignesWindows1252(texte);
        if (!poste->attends(CriteresJournal)) break;
    }
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_FALSE(lignesTexte.isEmpty()) << poste->etat().toStdString();
    const QString tout = lignesTexte.join(u'\n');
    for (const QString& ligne : lignesTexte) {
        EXPECT_TRUE(ligne.startsWith(u'"') && ligne.endsWith(u'"')) << ligne.toStdString();
    }
    EXPECT_TRUE(tout.contains(QStringLiteral("\"411000000\""))) << tout.toStdString();
    EXPECT_TRUE(tout.contains(QStringLiteral("\"Facture Dupont\""))) << tout.toStdString();
    EXPECT_TRUE(tout.contains(QStringLiteral("\"1 200,00\""))) << tout.toStdString();
    // The invoice's three lines are three lines of the file, each with its account.
    for (const char* compte : { "411000000", "706000000", "445710000" }) {
        EXPECT_EQ(lignesTexte.filter(QStringLiteral("\"%1\"").arg(QLatin1String(compte))).size(), 1) << compte << "\n" << tout.toStdString();
    }

    // The archive: the preview's save button, confirmed; the library chosen; the archive named.
    const QString bibliotheque = m_donnees + QStringLiteral("/SauveEdt.Fae");
    ASSERT_NO_FATAL_FAILURE(journalALEcran(*poste));
    ASSERT_TRUE(poste->clique(FenetreApercu, QStringLiteral("Bouton(11)")));
    const Boite confirme = repond(*poste, QStringLiteral("Impression"), QStringLiteral("Oui"));
    EXPECT_TRUE(confirme.texte.contains(QStringLiteral("la sauvegarde du document actuel"))) << confirme.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(FenetreApercu)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(repondFichier(*poste, bibliotheque));
    const Boite nom = poste->attendsBoite(QStringLiteral("frmInput"));
    EXPECT_EQ(nom.titre, QStringLiteral("Enregistrer sous...")) << nom.texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Ventes de janvier")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    QStringList editions;
    for (int i = 0; i < 300 && editions.isEmpty(); ++i) {
        if (QFileInfo::exists(bibliotheque)) editions = lignes(QStringLiteral("SauveEdt.Fae"), QStringLiteral("SELECT Numero, Titre, NomParam, NumeroParam FROM Editions"));
        if (!poste->attends(CriteresJournal)) break;
    }
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_EQ(editions, QStringList { QStringLiteral("1\tVentes de janvier\tStandard\t1") }) << poste->etat().toStdString();
    EXPECT_EQ(lignes(QStringLiteral("SauveEdt.Fae"), QStringLiteral("SELECT Numero, NomParam FROM ParamEdt")),
        QStringList { QStringLiteral("1\tStandard") });
    EXPECT_EQ(lignes(QStringLiteral("SauveEdt.Fae"), QStringLiteral("SELECT Count(*) FROM Editions WHERE Fichier IS NOT NULL")),
        QStringList { QStringLiteral("1") });
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(CriteresJournal)) << poste->etat().toStdString();

    // Brought back: the archived editions, the library chosen, the journal under its set.
    const QString rest = QStringLiteral("frmEdtRest");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Utilitaires"), QStringLiteral("Editions archivées") }));
    ASSERT_NO_FATAL_FAILURE(repondFichier(*poste, bibliotheque));
    ASSERT_TRUE(poste->attends(rest)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(rest), QStringLiteral("Editions archivées"));
    const QString arbre = poste->texte(rest, QStringLiteral("OutLine"));
    EXPECT_TRUE(arbre.contains(QStringLiteral("Standard"))) << arbre.toStdString();
    ASSERT_TRUE(poste->clique(rest, QStringLiteral("OutLine")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}{ENTER}{DOWN}")));
    EXPECT_TRUE(poste->texte(rest, QStringLiteral("OutLine")).contains(QStringLiteral("Ventes de janvier ["))) << poste->etat().toStdString();
    imageBibliotheque(*poste, rest, QStringLiteral("parcours-editions-archivees"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    EXPECT_EQ(attendsApercuProduit(*poste), QStringLiteral("1/1")) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    imageBibliotheque(*poste, FenetreApercu, QStringLiteral("parcours-edition-restauree"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(FenetreApercu)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->fenetresVisibles().contains(rest)) << poste->etat().toStdString();
    // The library stays as it was archived: a restore changes nothing in it.
    EXPECT_EQ(lignes(QStringLiteral("SauveEdt.Fae"), QStringLiteral("SELECT Count(*) FROM Editions")), QStringList { QStringLiteral("1") });
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
