// Journey of a month's books carried from one company to another through ECX, keys only: a bank
// and a cash journal made from their cards, a month of sales, purchases, bank and cash vouchers,
// the month exported to ECX, imported into a second company made from the standard data (its
// bank and cash journals made from the file), both companies' trial balance and general ledger
// read back from their PDFs and compared; then the same month exported as ECR files, whose
// amounts are the vouchers'.

#include "tests/parcours/gestes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace parcours {

namespace {

    const QString kPremiere = QStringLiteral("SOC01/Vurezo.mdb");
    const QString kSeconde = QStringLiteral("SOC02/Vurezo.mdb");

    struct LigneSaisie
    {
        const char* compte;
        const char* colonne; // "DEBIT" or "CREDIT"
        const char* montant;
    };

    // A voucher typed in the entry window on that journal, its label on the first line, saved by
    // F2 (the journal's band grows by its lines); the window left.
    void saisitPiece(Poste& poste, const QString& journal, const QString& nom, const QString& libelle,
        const QList<LigneSaisie>& lignes)
    {
        ASSERT_NO_FATAL_FAILURE(ouvreJournalNomme(poste, journal, nom));
        ASSERT_TRUE(poste.touches(QStringLiteral("{INSERT}")));
        bool premiere = true;
        for (const LigneSaisie& l : lignes) {
            ASSERT_NO_FATAL_FAILURE(cellule(poste, QStringLiteral("COMPTE"), QString::fromLatin1(l.compte)));
            if (premiere) ASSERT_NO_FATAL_FAILURE(cellule(poste, QStringLiteral("LIBMANU"), libelle));
            premiere = false;
            ASSERT_NO_FATAL_FAILURE(
                cellule(poste, QString::fromLatin1(l.colonne), QString::fromLatin1(l.montant)));
            const QString ligne = curseur(poste).value(1);
            for (int i = 0; i < 12 && curseur(poste).value(1) == ligne; ++i)
                ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        }
        EXPECT_EQ(poste.texte(QStringLiteral("frmEcri"), QStringLiteral("info(3)")).trimmed(),
            QStringLiteral("Solde"))
            << poste.etat().toStdString();
        ASSERT_NO_FATAL_FAILURE(enregistrePiece(poste, lignes.size()));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmEcri"))) << poste.etat().toStdString();
    }

    // A treasury journal from its card: its account on the "Trésorerie" page, ticked as cash when
    // asked.
    void creeJournalTresorerie(
        Poste& poste, const QString& code, const QString& nom, const QString& compte, bool caisse)
    {
        ASSERT_NO_FATAL_FAILURE(
            ouvreCarteJournal(poste, code, nom, QStringLiteral("T"), QStringLiteral("Trésorerie")));
        ASSERT_TRUE(poste.touches(QStringLiteral("%t"))); // "&Trésorerie"
        if (caisse) ASSERT_TRUE(poste.clique(QStringLiteral("frmjournal"), QStringLiteral("Coche(30)")));
        ASSERT_NO_FATAL_FAILURE(
            remplaceChamp(poste, QStringLiteral("frmjournal"), QStringLiteral("Saisie(38)"), compte));
        ASSERT_NO_FATAL_FAILURE(enregistreCarteJournal(poste));
    }

    // The lines of an edition's text that carry amounts, blanks run together: what both companies'
    // editions must share (their names, dates and pages aside).
    QStringList lignesChiffrees(const QString& texte)
    {
        static const QRegularExpression montant(QStringLiteral("\\d,\\d\\d(\\s|$)"));
        static const QRegularExpression blancs(QStringLiteral("\\s+"));
        QStringList r;
        for (const QString& l : texte.split(u'\n'))
            if (montant.match(l).hasMatch()) r << QString(l).replace(blancs, QStringLiteral(" ")).trimmed();
        return r;
    }

    // The trial balance (moved accounts, the draft included) and the general ledger (the draft
    // included) of the open company, from the preview to PDF files named after `nom`: their texts.
    QPair<QString, QString> editions(Poste& poste, const QString& dossier, const QString& nom)
    {
        QPair<QString, QString> r;
        const QString b = QStringLiteral("frmEditBal");
        EXPECT_TRUE(poste.menu(QStringLiteral("frmMenu"),
            { QStringLiteral("Quotidien"), QStringLiteral("Balance"), QStringLiteral("Générale") }));
        EXPECT_TRUE(poste.attends(b)) << poste.etat().toStdString();
        EXPECT_TRUE(poste.clique(b, QStringLiteral("Coche(1)"))); // "Brouillard:" ticked
        EXPECT_TRUE(poste.clique(b, QStringLiteral("Coche(7)"))); // "Non Mouvementés:" unticked
        choisitEcran(poste, b);
        valideVersApercu(poste);
        r.first = exporteApercuEnPdf(poste, b,
            dossier + QStringLiteral("/Balance ") + nom + QStringLiteral(".pdf"),
            QStringLiteral("706000000"));
        EXPECT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        EXPECT_TRUE(poste.attendsFermeture(b)) << poste.etat().toStdString();

        const QString g = QStringLiteral("FrmEditGdL");
        EXPECT_TRUE(poste.menu(QStringLiteral("frmMenu"),
            { QStringLiteral("Quotidien"), QStringLiteral("Grand-Livre"), QStringLiteral("Général") }));
        EXPECT_TRUE(poste.attends(g)) << poste.etat().toStdString();
        EXPECT_TRUE(poste.clique(g, QStringLiteral("Coche(1)")));
        EXPECT_TRUE(poste.clique(g, QStringLiteral("Saisie(8)")));
        EXPECT_TRUE(poste.touches(QStringLiteral("E")));
        EXPECT_TRUE(poste.touches(QStringLiteral("{F2}")));
        EXPECT_TRUE(poste.attends(QStringLiteral("frmVisu"))) << poste.etat().toStdString();
        for (int i = 0;
             i < 100 && !poste.texte(QStringLiteral("frmVisu"), QStringLiteral("label(1)")).contains(u'/')
             && poste.attends(QStringLiteral("frmVisu"));
             ++i) { }
        r.second = exporteApercuEnPdf(poste, g,
            dossier + QStringLiteral("/Grand livre ") + nom + QStringLiteral(".pdf"),
            QStringLiteral("Total général"));
        EXPECT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        EXPECT_TRUE(poste.attendsFermeture(g)) << poste.etat().toStdString();
        return r;
    }

    // Each line of the ECR files of a folder: its account, debit and credit ("411000000 1200,00 0,00").
    QStringList lignesECR(const QString& dossier)
    {
        QStringList r;
        for (const QString& nom :
            QDir(dossier).entryList({ QStringLiteral("ecr*.dat") }, QDir::Files, QDir::Name)) {
            QFile f(QDir(dossier).filePath(nom));
            if (!f.open(QIODevice::ReadOnly)) return { QStringLiteral("<illisible> ") + nom };
            const QByteArray t = f.readAll();
            for (qsizetype p = 0; p + 922 <= t.size(); p += 922) {
                const auto nombre = [&](int debut) {
                    return QString::fromLatin1(t.mid(p + debut - 1, 20))
                        .trimmed()
                        .replace(u',', u'.')
                        .toDouble();
                };
                r << QStringLiteral("%1 %2 %3")
                         .arg(QString::fromLatin1(t.mid(p + 8, 9)).trimmed())
                         .arg(nombre(84), 0, 'f', 2)
                         .arg(nombre(104), 0, 'f', 2);
            }
        }
        r.sort();
        return r;
    }

} // namespace

// A newcomer keeps a month of books in "Boulangerie Martin": a bank journal "BP" (Banque postale,
// 512000000) and a cash journal "CS" (Caisse boutique, 530000000, ticked as cash) made from their
// cards, Dupont's invoice in VT, the flour bought in AC, Dupont's payment in BP and the counter's
// sales in CS. "Export Ecr/Ecx" writes the month to "C:\MOIS.ecx". A second company "Boulangerie
// Martin Nord" is made from the standard data; "Intégration de régularisations" brings the file
// in: no reject, and BP and CS are made there from the file with their accounts. The two
// companies' trial balances and general ledgers, saved as PDF, carry the same figures to the cent.
// Back in the first company, the same month exported as ECR files into "C:\": each file's lines
// carry the vouchers' debits and credits.
TEST_F(Parcours, UnMoisExporteEnEcxSeRetrouveAuCentimePresDansUneAutreSociete)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(creeJournalTresorerie(
        *poste, QStringLiteral("BP"), QStringLiteral("Banque postale"), QStringLiteral("512000000"), false));
    ASSERT_NO_FATAL_FAILURE(creeJournalTresorerie(
        *poste, QStringLiteral("CS"), QStringLiteral("Caisse boutique"), QStringLiteral("530000000"), true));
    EXPECT_EQ(lignes(kPremiere,
                  QStringLiteral("SELECT Code, Type, cmptsold, Flcaisse FROM Journaux WHERE Code IN "
                                 "('BP', 'CS') ORDER BY Code")),
        (QStringList { QStringLiteral("BP\tT\t512000000\tFaux"), QStringLiteral("CS\tT\t530000000\tVrai") }));

    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(
        saisitPiece(*poste, QStringLiteral("AC"), QStringLiteral("Achats"), QStringLiteral("Farine Moulin"),
            { { "601000000", "DEBIT", "410,10" }, { "445661000", "DEBIT", "22,56" },
                { "401000000", "CREDIT", "432,66" } }));
    ASSERT_NO_FATAL_FAILURE(saisitPiece(*poste, QStringLiteral("BP"), QStringLiteral("Banque postale"),
        QStringLiteral("Règlement Dupont"),
        { { "512000000", "DEBIT", "1200" }, { "411000000", "CREDIT", "1200" } }));
    ASSERT_NO_FATAL_FAILURE(saisitPiece(*poste, QStringLiteral("CS"), QStringLiteral("Caisse boutique"),
        QStringLiteral("Ventes comptoir"),
        { { "530000000", "DEBIT", "36,60" }, { "706000000", "CREDIT", "30,50" },
            { "445710000", "CREDIT", "6,10" } }));
    const QString lignesPieces = QStringLiteral(
        "SELECT Journal, Format([Date], 'yyyy-mm-dd'), Compte, Format(Sens * Signe * Montant, '0.00') FROM "
        "Ecritures ORDER BY Journal, [Date], Compte, Sens * Signe * Montant");
    const QStringList pieces = lignes(kPremiere, lignesPieces);
    ASSERT_EQ(pieces.size(), 11) << pieces.join(u'\n').toStdString();

    // The month exported to ECX.
    const QString mois = QDate::currentDate().toString(QStringLiteral("MM/yy"));
    ASSERT_NO_FATAL_FAILURE(exporteMois(*poste, mois, QStringLiteral("X"), QStringLiteral("C:\\MOIS.ecx")));
    const QString ecx = racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/MOIS.ecx");
    ASSERT_TRUE(QFile::exists(ecx));

    // The second company, from the standard data, without BP or CS.
    ASSERT_TRUE(
        poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Dossiers") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc"))) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        creeDossier(*poste, QStringLiteral("Boulangerie Martin Nord"), QStringLiteral("SOC02")));
    EXPECT_TRUE(
        lignes(kSeconde, QStringLiteral("SELECT Code FROM Journaux WHERE Code IN ('BP', 'CS')")).isEmpty());

    // The file brought in by the regularisation wizard.
    const QString assistant = QStringLiteral("FrmAssistantImport");
    ASSERT_NO_FATAL_FAILURE(lanceIntegration(*poste, ecx));
    ASSERT_TRUE(poste->attendsTexte(assistant, QStringLiteral("Texte0(2)"),
        QStringLiteral("Import terminé : 11 écritures traitées, 0 rejets.")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(assistant)) << poste->etat().toStdString();
    EXPECT_EQ(lignes(kSeconde,
                  QStringLiteral("SELECT Code, Nom, Type, cmptsold FROM Journaux WHERE Code IN "
                                 "('BP', 'CS') ORDER BY Code")),
        (QStringList { QStringLiteral("BP\tBanque postale\tT\t512000000"),
            QStringLiteral("CS\tCaisse boutique\tT\t530000000") }));
    EXPECT_EQ(lignes(kSeconde, lignesPieces), pieces);

    // The editions of both companies, the same figures.
    const auto [balanceSeconde, livreSeconde] = editions(*poste, m_temp->path(), QStringLiteral("Nord"));
    ASSERT_TRUE(
        poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Dossiers") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmChoixSoc"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste->etat().toStdString();
    const auto [balance, livre] = editions(*poste, m_temp->path(), QStringLiteral("Martin"));
    EXPECT_FALSE(lignesChiffrees(balance).isEmpty()) << balance.toStdString();
    EXPECT_EQ(lignesChiffrees(balanceSeconde), lignesChiffrees(balance))
        << balance.toStdString() << "\n----\n"
        << balanceSeconde.toStdString();
    EXPECT_FALSE(lignesChiffrees(livre).isEmpty()) << livre.toStdString();
    EXPECT_EQ(lignesChiffrees(livreSeconde), lignesChiffrees(livre)) << livre.toStdString() << "\n----\n"
                                                                     << livreSeconde.toStdString();

    // The same month as ECR files: the vouchers' amounts.
    ASSERT_NO_FATAL_FAILURE(exporteMois(*poste, mois, QStringLiteral("R"), QStringLiteral("C:\\")));
    QStringList attendues;
    for (const QString& l : pieces) {
        const QStringList c = l.split(u'\t');
        const double m = QString(c.value(3)).replace(u',', u'.').toDouble();
        attendues << QStringLiteral("%1 %2 %3")
                         .arg(c.value(2))
                         .arg(m > 0 ? m : 0, 0, 'f', 2)
                         .arg(m < 0 ? -m : 0, 0, 'f', 2);
    }
    attendues.sort();
    EXPECT_EQ(lignesECR(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/ecr")), attendues);
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
