// Journey of the exports to the accountant: a newcomer's entries of the year written as an
// EDIFICAS file, then the balance through the EDIFACT export wizard. The export items show in
// "Utilitaires" > "Export" only when the data folder's settings file says so in its section
// "DIVERS" (EDIFACT=V1: the EDIFICAS window; V2: the wizard, for the entries and the balance); no
// window of the program writes it, so the user changes the line with a text editor while the
// program is closed. On the real program installed and started as ./run does, keys and clicks
// only.

#include "tests/parcours/gestes.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace parcours {

namespace {

    const QString kEdi = QStringLiteral("FrmEdi");
    const QString kAssistant = QStringLiteral("Fab_FrmEdi");

    // The contents of a file, empty when it cannot be read.
    QByteArray contenu(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The records of an EDIFICAS file, one a CR LF line: each record's code (its first five
    // characters) with its length without the line's end; "" for a line not ended by CR LF.
    QList<QPair<QString, int>> enregistrements(const QByteArray& fichier)
    {
        QList<QPair<QString, int>> r;
        for (const QByteArray& ligne : fichier.split('\n')) {
            if (ligne.isEmpty()) continue;
            if (!ligne.endsWith('\r')) r.append({ QString(), int(ligne.size()) });
            else r.append({ QString::fromLatin1(ligne.left(5)), int(ligne.size()) - 1 });
        }
        return r;
    }

    // The codes of the records in their order.
    QStringList codes(const QList<QPair<QString, int>>& enregistrements)
    {
        QStringList c;
        for (const auto& e : enregistrements)
            c << e.first;
        return c;
    }

} // namespace

// With "EDIFACT=V1", "Export EDIFICAS" opens the EDIFICAS window on the entries of the fiscal
// years; a file in a folder that does not exist yet on drive C: is named, the folder created on
// "Oui", and the file written: its records begin with the interchange header, hold the invoice's
// journal and lines and end with the interchange's end. With "EDIFACT=V2", the same menu offers
// "Export EDIFACT Ecritures" and "Export EDIFACT Balance": the balance's wizard goes through its
// seven pages, its summary on the last, and "Terminer" writes the balance's file.
TEST_F(Parcours, UnNouvelUtilisateurEnvoieSesEcrituresEnEdificasPuisSaBalanceParLAssistantEdifact)
{
    // The settings file's line, as the user's text editor changes it, the program closed.
    const auto regleEdifact = [&](const QByteArray& version) {
        QFile ini(m_donnees + QStringLiteral("/VUREZO.ini.TXT"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QList<QByteArray> lignesIni = ini.readAll().split('\n');
        ini.close();
        lignesIni.removeIf([](const QByteArray& l) { return l.trimmed().toUpper().startsWith("EDIFACT="); });
        const qsizetype divers
            = std::find_if(lignesIni.begin(), lignesIni.end(), [](const QByteArray& l) { return l.trimmed().toUpper() == "[DIVERS]"; })
            - lignesIni.begin();
        ASSERT_LT(divers, lignesIni.size()) << "no [DIVERS] section";
        const QByteArray fin = lignesIni.value(divers).endsWith('\r') ? QByteArray("\r") : QByteArray();
        lignesIni.insert(divers + 1, "EDIFACT=" + version + fin);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray reglages = lignesIni.join('\n');
        ASSERT_EQ(ini.write(reglages), reglages.size());
    };
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    ASSERT_NO_FATAL_FAILURE(regleEdifact("V1"));

    // The entries, as EDIFICAS.
    poste = demarre();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]"))) << poste->etat().toStdString();
    const QStringList menuExport { QStringLiteral("Utilitaires"), QStringLiteral("Export") };
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuExport + QStringList { QStringLiteral("Export EDIFICAS") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kEdi)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(kEdi), QStringLiteral("Export EDIFICAS"));
    EXPECT_EQ(poste->texte(kEdi, QStringLiteral("saisie(4)")), QStringLiteral("Tout"));
    ASSERT_TRUE(poste->clique(kEdi, QStringLiteral("saisie(0)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("C:\\COMPTA\\ENVOI.ECR")));
    photographie(*poste, kEdi, QStringLiteral("../exports/parcours-edificas-ecritures"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite dossier = repond(*poste, QStringLiteral("Export EDIFICAS"), QStringLiteral("Oui"));
    EXPECT_TRUE(dossier.texte.contains(QStringLiteral("Voulez-vous le créer ?"))) << dossier.texte.toStdString();
    const Boite fin = poste->attendsBoite();
    EXPECT_TRUE(fin.texte.endsWith(QStringLiteral("enregistrements générés."))) << fin.texte.toStdString();
    repond(*poste, fin.titre, fin.boutons.value(0));
    // The window stays for another export.
    ASSERT_TRUE(poste->attends(kEdi)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kEdi)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    const QByteArray ecritures = contenu(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/COMPTA/ENVOI.ECR"));
    ASSERT_FALSE(ecritures.isEmpty());
    EXPECT_TRUE(ecritures.startsWith("00010UNOC1")) << ecritures.left(40).toStdString();
    EXPECT_TRUE(ecritures.endsWith("\r\n"));
    // Every record at its stated length, from the interchange's header to its end.
    const QHash<QString, int> longueurs { { QStringLiteral("00010"), 138 }, { QStringLiteral("00030"), 102 },
        { QStringLiteral("00110"), 101 }, { QStringLiteral("00130"), 101 }, { QStringLiteral("00150"), 101 },
        { QStringLiteral("00200"), 27 }, { QStringLiteral("00250"), 64 }, { QStringLiteral("00285"), 155 },
        { QStringLiteral("00370"), 44 }, { QStringLiteral("00400"), 140 }, { QStringLiteral("00450"), 144 },
        { QStringLiteral("00480"), 144 } };
    const QList<QPair<QString, int>> recus = enregistrements(ecritures);
    for (const auto& [code, longueur] : recus)
        EXPECT_EQ(longueur, longueurs.value(code, -1)) << code.toStdString();
    const QStringList suite = codes(recus);
    EXPECT_EQ(suite.value(0), QStringLiteral("00010"));
    EXPECT_EQ(suite.value(suite.size() - 1), QStringLiteral("00480"));
    EXPECT_TRUE(suite.contains(QStringLiteral("00250")) && suite.contains(QStringLiteral("00285"))) << suite.join(u',').toStdString();
    EXPECT_TRUE(ecritures.contains("411000000")) << ecritures.toStdString();
    EXPECT_TRUE(ecritures.contains("FACTURE DUPONT") || ecritures.contains("Facture Dupont")) << ecritures.toStdString();

    // The balance, through the EDIFACT wizard.
    ASSERT_NO_FATAL_FAILURE(regleEdifact("V2"));
    poste = demarre();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuExport + QStringList { QStringLiteral("Export EDIFACT Balance") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kAssistant)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(kAssistant), QStringLiteral("Export EDIFACT : Balance - 1/7"));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("saisie(0)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("C:\\COMPTA\\SOLDES.BAL")));
    photographie(*poste, kAssistant, QStringLiteral("../exports/parcours-edifact-page1"));
    for (int page = 2; page <= 7; ++page) {
        ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(2)")));
        ASSERT_TRUE(poste->attendsLegende(kAssistant, QStringLiteral("- %1/7").arg(page)))
            << poste->etat().toStdString() << poste->boite().texte.toStdString();
        photographie(*poste, kAssistant, QStringLiteral("../exports/parcours-edifact-page%1").arg(page));
    }
    EXPECT_TRUE(poste->texte(kAssistant, QStringLiteral("TexteResume")).contains(QStringLiteral("Traitement sur tous les comptes")))
        << poste->texte(kAssistant, QStringLiteral("TexteResume")).toStdString();
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(3)")));
    const Boite finBalance = poste->attendsBoite();
    EXPECT_TRUE(finBalance.texte.endsWith(QStringLiteral("enregistrements générés."))) << finBalance.texte.toStdString();
    repond(*poste, finBalance.titre, finBalance.boutons.value(0));
    ASSERT_TRUE(poste->attendsFermeture(kAssistant)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    const QByteArray balance = contenu(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/COMPTA/SOLDES.BAL"));
    ASSERT_FALSE(balance.isEmpty());
    EXPECT_TRUE(balance.startsWith("01010UNOC1")) << balance.left(40).toStdString();
    // Each record ended by CR LF, every record of one code at the same length.
    QHash<QString, int> longueursBalance;
    for (const auto& [code, longueur] : enregistrements(balance)) {
        ASSERT_FALSE(code.isEmpty()) << "a line without CR LF";
        EXPECT_EQ(longueursBalance.value(code, longueur), longueur) << code.toStdString();
        longueursBalance.insert(code, longueur);
    }
    EXPECT_TRUE(longueursBalance.contains(QStringLiteral("01200"))) << QStringList(longueursBalance.keys()).join(u',').toStdString();
    EXPECT_TRUE(balance.contains("411000000")) << balance.toStdString();
}

} // namespace parcours
