// Journeys of the VAT return printed on the office printer. A newcomer whose books are those of
// 2008 (the years the 2008 return library is approved for) declares the second quarter, prints the
// return to read it over, then as final, shows it again from the wizard's list and prints it
// again. Another keeps the books of 2007, declared monthly: the program hands a 2007 period to the
// 2007 return library, which prints the return with its notice. On the real program installed and
// started as ./run does, with the return libraries beside it, keys and clicks only; the printer is
// the journey's print server, whose queue keeps what it gets.

#include "tests/parcours/gestes.h"
#include "tests/support/serveurimpression.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <utility>

namespace parcours {

namespace {

    const QString kAssistant = QStringLiteral("FrmDeclarationTVA");
    const QString kRetour = QStringLiteral("frmInterfaceTVA");
    const QString kDialogue = QStringLiteral("frmImpression");
    const QStringList kMenuTVA { QStringLiteral("Quotidien"), QStringLiteral("Déclaration de T.V.A.") };

    // A page of a PDF as a picture in docs/images/tva/, when VZ_IMAGES is set.
    void photographiePage(const QString& pdf, int page, const QString& nom)
    {
        if (qEnvironmentVariableIsEmpty("VZ_IMAGES")) return;
        const QString dossier = QDir::cleanPath(QStringLiteral(VZ_IMAGES "/../tva"));
        QDir().mkpath(dossier);
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
            { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
                dossier + QLatin1Char('/') + nom });
        EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    }

    // Poppler's drawing of a page of a PDF in SVG.
    QString pageEnSvg(const QString& pdf, int page)
    {
        QTemporaryDir dossier;
        const QString svg = dossier.filePath(QStringLiteral("page.svg"));
        QProcess p;
        p.start(QStringLiteral("pdftocairo"),
            { QStringLiteral("-svg"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, svg });
        if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
        QFile f(svg);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The strokes of the mark "EDITION NON AGRÉÉE" on a page of a PDF: its letters' outlines, in
    // the mark's grey (180, 180, 180) and never filled. The mark is drawn, not written: pdftotext
    // does not see it, Poppler's SVG shows each outline.
    qsizetype traitsDeLaMarque(const QString& pdf, int page)
    {
        static const QRegularExpression trait(
            QStringLiteral(R"(fill:none;stroke-width:[0-9.]+;[^"]*stroke:rgb\(70\.58[0-9]*%,70\.58[0-9]*%,70\.58[0-9]*%\))"));
        return pageEnSvg(pdf, page).count(trait);
    }

    // The pictures of each page of a PDF, as pdfimages lists them: their sizes in pixels, by page.
    QMap<int, QList<QSize>> imagesParPage(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf });
        QMap<int, QList<QSize>> images;
        if (!p.waitForFinished(30000) || p.exitCode() != 0) return images;
        // Two heading lines, then "page num type width height ...".
        const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype i = 2; i < lignes.size(); ++i) {
            const QStringList champs = lignes.at(i).simplified().split(u' ');
            images[champs.value(0).toInt()] << QSize(champs.value(3).toInt(), champs.value(4).toInt());
        }
        return images;
    }

    // The size in pixels of a JPEG file, from its frame header; invalid when it has none.
    QSize tailleJpeg(const QString& fichier)
    {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray o = f.read(1 << 20);
        const auto octet = [&](qsizetype i) { return i < o.size() ? static_cast<unsigned char>(o.at(i)) : 0U; };
        // After the start marker, segments: FF, their marker, their length (big-endian, with itself).
        for (qsizetype i = 2; i + 9 < o.size() && octet(i) == 0xFF;) {
            const unsigned marqueur = octet(i + 1);
            if (marqueur >= 0xC0 && marqueur <= 0xC3)
                return QSize(int(octet(i + 7) << 8 | octet(i + 8)), int(octet(i + 5) << 8 | octet(i + 6)));
            i += 2 + (octet(i + 2) << 8 | octet(i + 3));
        }
        return {};
    }

    // The text of each page of a PDF as pdftotext lays it out.
    QStringList pagesDeTexte(const QString& pdf) { return texteDuPdf(pdf).split(u'\f'); }

    // The journey's company (dossierStandard), its books moved to the year of `annee` ("08": 2008)
    // and its identity completed, from the general information; its tax office and its regime (the
    // list's letter: "T" quarterly, "E" monthly) from the VAT settings (F6). The office printer
    // (imprimanteBureau) chosen as the computer's.
    void societeDeLAnnee(Poste& poste, const QString& annee, const QString& regime)
    {
        ASSERT_NO_FATAL_FAILURE(dossierStandard(poste));
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Init."), QStringLiteral("Renseignements généraux") }));
        ASSERT_TRUE(poste.attends(kRensGen)) << poste.etat().toStdString();
        for (const auto& [champ, texte] : { std::pair { "saisie(2)", "12 rue de Siam" }, { "saisie(10)", "FR23123456789" } }) {
            ASSERT_TRUE(poste.clique(kRensGen, QString::fromLatin1(champ))) << poste.etat().toStdString();
            ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
            ASSERT_TRUE(poste.tape(QString::fromUtf8(texte)));
        }
        ASSERT_TRUE(poste.clique(kRensGen, QStringLiteral("saisie(4)")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(QStringLiteral("29200 BREST")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        if (poste.boite().existe()) repond(poste, poste.boite().titre, QStringLiteral("Non"));

        // The fiscal year.
        ASSERT_TRUE(poste.touches(QStringLiteral("%e")));
        for (const auto& [champ, mois] : { std::pair { "saisie(20)", "01/" }, { "saisie(21)", "12/" } }) {
            ASSERT_TRUE(poste.clique(kRensGen, QString::fromLatin1(champ))) << poste.etat().toStdString();
            ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
            ASSERT_TRUE(poste.tape(QString::fromLatin1(mois) + annee));
            ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
            ASSERT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
        }
        const QString suivante = QStringLiteral("%1").arg(annee.toInt() + 1, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(poste.texte(kRensGen, QStringLiteral("saisie(22)")), QStringLiteral("01/") + suivante);
        EXPECT_EQ(poste.texte(kRensGen, QStringLiteral("saisie(23)")), QStringLiteral("12/") + suivante);

        // The tax office, as the VAT settings ask for it.
        ASSERT_TRUE(poste.touches(QStringLiteral("{F6}")));
        ASSERT_TRUE(poste.attends(kParametres)) << poste.etat().toStdString();
        const QList<QPair<int, QString>> champs { { 0, QStringLiteral("SIE de Brest") }, { 1, QStringLiteral("4 rue de Siam") },
            { 3, QStringLiteral("29200") }, { 4, QStringLiteral("BREST") }, { 5, QStringLiteral("2900100") },
            { 6, QStringLiteral("123456") }, { 7, regime }, { 8, QStringLiteral("12") }, { 9, QStringLiteral("029") },
            { 10, QStringLiteral("001") } };
        for (const auto& [champ, texte] : champs) {
            ASSERT_TRUE(poste.clique(kParametres, QStringLiteral("saisie(%1)").arg(champ))) << poste.etat().toStdString();
            if (champ == 5) {
                repond(poste, QStringLiteral("Saisie d'un code postal"), QStringLiteral("Non"));
                ASSERT_TRUE(poste.clique(kParametres, QStringLiteral("saisie(5)"))) << poste.etat().toStdString();
            }
            ASSERT_TRUE(poste.tape(texte));
        }
        ASSERT_TRUE(poste.clique(kParametres, QStringLiteral("saisie(0)")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        ASSERT_TRUE(poste.attendsFermeture(kParametres)) << poste.etat().toStdString();

        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        for (int i = 0; i < 5 && poste.boite().existe(); ++i) {
            const Boite b = poste.boite();
            repond(poste, b.titre, b.boutons.contains(QStringLiteral("Oui")) ? QStringLiteral("Oui") : b.boutons.value(0));
        }
        ASSERT_NO_FATAL_FAILURE(fermeReorganisationDesCumuls(poste));
        ASSERT_TRUE(poste.attendsFermeture(kRensGen)) << poste.etat().toStdString();
        ASSERT_NO_FATAL_FAILURE(ouvreImprimantesSurLaPremiere(poste));
        ASSERT_NO_FATAL_FAILURE(choisitImprimante(poste));
    }

    // A sale of that month ("04/08") in VT: 1,000 excluding VAT, 196 of VAT at 19.6 %.
    void venteDuMois(Poste& poste, const QString& mois)
    {
        ASSERT_NO_FATAL_FAILURE(ouvreJournalAuMois(poste, QStringLiteral("VT"), mois));
        ASSERT_TRUE(poste.touches(QStringLiteral("{INSERT}")));
        ASSERT_NO_FATAL_FAILURE(tapeLignesFacture(poste, QStringLiteral("1196"), QStringLiteral("1000"), QStringLiteral("196")));
        EXPECT_EQ(poste.texte(QStringLiteral("frmEcri"), QStringLiteral("info(3)")).trimmed(),
            QStringLiteral("Solde"));
        ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(poste));
    }

    // From page 1 of the wizard, Suivant to page 3: the control edition of page 2 shown on the
    // screen and closed, or the box saying there is nothing to control.
    void pageDeuxVersPageTrois(Poste& poste)
    {
        ASSERT_TRUE(poste.attendsTexte(kAssistant, QStringLiteral("Titre(2)"), QStringLiteral("Contrôles des éléments à déclarer")))
            << poste.etat().toStdString();
        ASSERT_TRUE(poste.clique(kAssistant, QStringLiteral("Bouton(2)")))
            << poste.boite().texte.toStdString() << poste.etat().toStdString();
        const QString ecran = QStringLiteral("FrmEdEcran");
        if (poste.attends(ecran)) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
            ASSERT_TRUE(poste.attendsFermeture(ecran)) << poste.etat().toStdString();
        } else {
            const Boite rien = poste.attendsBoite();
            repond(poste, rien.titre, QStringLiteral("Ok"));
        }
        ASSERT_TRUE(poste.attendsTexte(kAssistant, QStringLiteral("Titre(3)"), QStringLiteral("Avant de lancer votre déclaration...")))
            << poste.etat().toStdString();
    }

    // The advice of a first declaration, then the wizard on the company's regime (its caption):
    // the period typed from its first month ("04/08") makes the reference; the control edition
    // passed, F2 opens the return's window of the library of the period's year.
    void periodeJusquAuRetour(Poste& poste, const QString& mois, const QString& reference, bool tabulation);

    void premiereDeclaration(Poste& poste, const QString& regime, const QString& mois, const QString& reference)
    {
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), kMenuTVA));
        repond(poste, QStringLiteral("Première déclaration de TVA"), QStringLiteral("Lancer la déclaration"));
        ASSERT_TRUE(poste.attends(kAssistant)) << poste.etat().toStdString();
        EXPECT_EQ(poste.texte(kAssistant, QStringLiteral("Saisie(8)")), regime);
        ASSERT_TRUE(poste.clique(kAssistant, QStringLiteral("Bouton(2)")));
        ASSERT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
        ASSERT_NO_FATAL_FAILURE(periodeJusquAuRetour(poste, mois, reference, true));
    }

    // The next declaration, once others are recorded: the wizard proposes the company's regime
    // (its caption); on page 1, which lists the declarations, "Créer" starts a new one, whose
    // period is typed from its first month; then as for the first.
    void declarationSuivante(
        Poste& poste, const QString& regime, const QString& mois, const QString& reference)
    {
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), kMenuTVA));
        ASSERT_TRUE(poste.attends(kAssistant)) << poste.etat().toStdString();
        EXPECT_EQ(poste.texte(kAssistant, QStringLiteral("Saisie(8)")), regime);
        ASSERT_TRUE(poste.clique(kAssistant, QStringLiteral("Bouton(2)")));
        ASSERT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
        ASSERT_TRUE(poste.clique(kAssistant, QStringLiteral("Bouton(4)"))); // "Créer"
        ASSERT_NO_FATAL_FAILURE(periodeJusquAuRetour(poste, mois, reference, false));
    }

    // Page 1 of the wizard: the period typed from its first month ("04/08") makes the reference
    // (then Tab leaves the field: `tabulation`; with declarations listed, Tab would go to the list,
    // which chooses its line: Suivant is clicked from the field); the control edition passed, F2
    // opens the return's window.
    void periodeJusquAuRetour(Poste& poste, const QString& mois, const QString& reference, bool tabulation)
    {
        ASSERT_TRUE(poste.clique(kAssistant, QStringLiteral("Saisie(15)")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(mois));
        if (tabulation) ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        EXPECT_EQ(poste.texte(kAssistant, QStringLiteral("Saisie(16)")), reference);
        ASSERT_TRUE(poste.clique(kAssistant, QStringLiteral("Bouton(2)")));
        ASSERT_NO_FATAL_FAILURE(pageDeuxVersPageTrois(poste));
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        ASSERT_TRUE(poste.attends(kRetour)) << poste.etat().toStdString() << poste.erreurs().toStdString();
    }

    // In the return's window: the deposit on the 19th of that month ("JUIL"), and the VAT number
    // completed with the SIRET's last five digits.
    void depotEtNumeroTVA(Poste& poste, const QString& moisDepot)
    {
        for (const auto& [liste, choix] : { std::pair { QStringLiteral("SaiCA3AADEPOTJOUR"), QStringLiteral("19") },
                 { QStringLiteral("SaiCA3AADEPOTMOIS"), moisDepot } }) {
            // The list drops down on the click; its line typed, Enter takes it.
            ASSERT_TRUE(poste.clique(kRetour, liste)) << poste.etat().toStdString();
            ASSERT_TRUE(poste.tape(choix));
            ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
            EXPECT_EQ(poste.texte(kRetour, liste), choix) << poste.etat().toStdString();
        }
        // The empty boxes hold a blank, typed over; each figure moves to the next box.
        ASSERT_TRUE(poste.clique(kRetour, QStringLiteral("SaiCA3AAINTRACOMMUNAUTAIRE14"))) << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(QStringLiteral("00012")));
        EXPECT_EQ(poste.texte(kRetour, QStringLiteral("SaiCA3AAINTRACOMMUNAUTAIRE18")), QStringLiteral("2"));
    }

    // Page 2: the library brings the sale from the books, nothing typed: its base on line 01 and
    // line 08 at 19.6 % (the services account of the standard chart is French at the normal rate),
    // its VAT (GL); the bakery sells in France, so its exports (DA) and intra-community deliveries
    // (DC) stay empty.
    void baseDesVentes(Poste& poste)
    {
        ASSERT_TRUE(poste.clique(kRetour, QStringLiteral("BtSuivant")));
        EXPECT_EQ(poste.texte(kRetour, QStringLiteral("SaiCA3GL")).trimmed(), QStringLiteral("196"));
        for (const char* cellule : { "SaiCA3DA", "SaiCA3DC" }) {
            const QString montant = poste.texte(kRetour, QString::fromLatin1(cellule)).trimmed();
            EXPECT_TRUE(montant.isEmpty() || montant == QLatin1String("0")) << cellule << " " << montant.toStdString();
        }
        for (const char* cellule : { "SaiCA3CA", "SaiCA3FL" })
            EXPECT_EQ(poste.texte(kRetour, QString::fromLatin1(cellule)).trimmed(), QStringLiteral("1000")) << cellule;
    }

    // "Imprimer document" in the return's window: a return passing every check opens the print
    // dialog at once.
    void ouvreDialogueImpression(Poste& poste)
    {
        ASSERT_TRUE(poste.clique(kRetour, QStringLiteral("BtEdtDoc")));
        ASSERT_TRUE(poste.attends(kDialogue)) << poste.boite().texte.toStdString() << poste.etat().toStdString();
    }

    // "Quitter" in the return's window: back to the wizard's last page.
    void quitteLaDeclaration(Poste& poste)
    {
        ASSERT_TRUE(poste.clique(kRetour, QStringLiteral("BtQuitter")));
        ASSERT_TRUE(poste.attendsFermeture(kRetour)) << poste.etat().toStdString();
        ASSERT_TRUE(poste.attendsTexte(kAssistant, QStringLiteral("Titre(4)"), QStringLiteral("Déclaration terminée")));
    }

    // The wizard's last page closed by its first button.
    void fermeLAssistant(Poste& poste)
    {
        ASSERT_TRUE(poste.clique(kAssistant, QStringLiteral("Bouton(0)")));
        ASSERT_TRUE(poste.attendsFermeture(kAssistant)) << poste.etat().toStdString();
    }

    // The print dialog on the default printer (the office's), those options ticked
    // ("ChkDefinitive", "ChkLettreArret", "ChkNotice"); the success box answered.
    void imprimeSurLImprimanteParDefaut(Poste& poste, const QStringList& options)
    {
        for (const QString& option : options)
            ASSERT_TRUE(poste.clique(kDialogue, option)) << poste.etat().toStdString();
        ASSERT_TRUE(poste.clique(kDialogue, QStringLiteral("btValider")));
        const Boite fin = poste.attendsBoite();
        EXPECT_EQ(fin.texte, QStringLiteral("L'impression s'est terminée avec succès")) << poste.etat().toStdString();
        if (fin.existe()) repond(poste, fin.titre, fin.boutons.value(0));
        ASSERT_TRUE(poste.attendsFermeture(kDialogue)) << poste.etat().toStdString();
    }

    // A voucher of that month ("05/08") in the journal: its lines typed, balanced, saved by F2
    // (the band then shows them: one voucher a journal and month), the entry window left.
    void pieceDuMois(
        Poste& poste, const QString& journal, const QString& mois, const QList<LignePiece>& lignes)
    {
        ASSERT_NO_FATAL_FAILURE(ouvreJournalAuMois(poste, journal, mois));
        ASSERT_TRUE(poste.touches(QStringLiteral("{INSERT}")));
        ASSERT_NO_FATAL_FAILURE(tapeLignes(poste, lignes));
        EXPECT_EQ(poste.texte(QStringLiteral("frmEcri"), QStringLiteral("info(3)")).trimmed(),
            QStringLiteral("Solde"))
            << journal.toStdString() << " " << mois.toStdString();
        ASSERT_NO_FATAL_FAILURE(enregistrePiece(poste, lignes.size()));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmEcri"))) << poste.etat().toStdString();
    }

    // A sale: the customer debited with the price with tax, the sales account and its VAT (none
    // for an export) credited.
    QList<LignePiece> vente(const QString& libelle, const QString& produit, const QString& ht,
        const QString& compteTVA = {}, const QString& tva = {})
    {
        QList<LignePiece> l { { QStringLiteral("411000000"), libelle, QStringLiteral("DEBIT"),
                                  QString::number(ht.toInt() + tva.toInt()) },
            { produit, QString(), QStringLiteral("CREDIT"), ht } };
        if (!compteTVA.isEmpty()) l << LignePiece { compteTVA, QString(), QStringLiteral("CREDIT"), tva };
        return l;
    }

    // A purchase: the charge or the fixed asset and its deductible VAT debited, the supplier credited.
    QList<LignePiece> achat(const QString& libelle, const QString& charge, const QString& ht,
        const QString& compteTVA, const QString& tva, const QString& fournisseur)
    {
        return { { charge, libelle, QStringLiteral("DEBIT"), ht },
            { compteTVA, QString(), QStringLiteral("DEBIT"), tva },
            { fournisseur, QString(), QStringLiteral("CREDIT"), QString::number(ht.toInt() + tva.toInt()) } };
    }

    // The program's PDF printer chosen in the print dialog of "Imprimer document", the options
    // ticked: the file box proposes "Déclaration de TVA" and the day's date in the user's
    // documents folder, which Enter takes; the success box answered. `pdf`: the file written.
    void imprimeEnPdf(Poste& poste, const QStringList& options, const QString& documents, QString& pdf)
    {
        ASSERT_NO_FATAL_FAILURE(ouvreDialogueImpression(poste));
        EXPECT_EQ(poste.texte(kDialogue, QStringLiteral("LstPrinters")), QStringLiteral("PDF"));
        for (const QString& option : options)
            ASSERT_TRUE(poste.clique(kDialogue, option)) << poste.etat().toStdString();
        ASSERT_TRUE(poste.clique(kDialogue, QStringLiteral("btValider")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        const Boite fin = poste.attendsBoite();
        EXPECT_EQ(fin.texte, QStringLiteral("L'impression s'est terminée avec succès"))
            << poste.etat().toStdString();
        if (fin.existe()) repond(poste, fin.titre, fin.boutons.value(0));
        ASSERT_TRUE(poste.attendsFermeture(kDialogue)) << poste.etat().toStdString();
        pdf = QDir(documents).filePath(QStringLiteral("Déclaration de TVA %1.pdf")
                                           .arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
        ASSERT_TRUE(QFileInfo::exists(pdf)) << QDir(documents).entryList().join(u' ').toStdString();
    }

    // A line of the return: its number on the form, its rubric (the cell "SaiCA3" + rubric of
    // the return's window) and the amount worked out by hand.
    struct LigneAttendue
    {
        const char* ligne;
        const char* rubrique;
        const char* montant;
    };

    // Each line's amount in its cell of the return's window and, a word of its own, in the text
    // of the printed return; the base and the tax of a rate side by side on one line of the page.
    void verifieLignes(Poste& poste, const QString& texte, const QList<LigneAttendue>& attendues)
    {
        const QStringList lignesTexte = texte.split(u'\n');
        // Whether a line of the page holds those amounts, each a word of its own.
        const auto surUneLigne = [&](const QStringList& montants) {
            for (const QString& ligne : lignesTexte) {
                bool toutes = true;
                for (const QString& m : montants)
                    toutes = toutes
                        && ligne.contains(
                            QRegularExpression(QStringLiteral("(^|\\s)") + m + QStringLiteral("($|\\s)")));
                if (toutes) return true;
            }
            return false;
        };
        QHash<QString, QString> base;
        for (const LigneAttendue& a : attendues) {
            const QString montant = QString::fromLatin1(a.montant);
            EXPECT_EQ(
                poste.texte(kRetour, QStringLiteral("SaiCA3") + QLatin1String(a.rubrique)).trimmed(), montant)
                << "ligne " << a.ligne << " (" << a.rubrique << ")";
            EXPECT_TRUE(surUneLigne({ montant }))
                << "ligne " << a.ligne << " : " << a.montant << " absent du PDF\n"
                << texte.toStdString();
            // A base and its tax stand on one line of the form: the first of a line number's two.
            const QString ligne = QLatin1String(a.ligne);
            if (base.contains(ligne))
                EXPECT_TRUE(surUneLigne({ base.value(ligne), montant })) << "ligne " << a.ligne << "\n"
                                                                         << texte.toStdString();
            else
                base.insert(ligne, montant);
        }
    }

} // namespace

// The newcomer keeps the books of 2008: the general information moves the fiscal year there and
// completes the company's address and VAT number, the VAT settings take the tax office and the
// quarterly regime. April's sale is entered; the wizard, from the first-declaration advice,
// declares the second quarter; in the return's window the deposit day and month are chosen, the
// VAT number completed with the SIRET's last five digits; page 2 holds the sale's base (lines 01
// and 08) and its VAT from the books, nothing typed. "Imprimer document" prints the return and the stop
// letter to read them over: the pages carry the mark "EDITION NON AGRÉÉE", the letter the
// company's address, and the return stays modifiable. Printed again as final, it is locked, its
// sale marked; the wizard lists it as final, shows it again (page 2 skipped), locked, and prints
// it again.
TEST_F(Parcours, UnNouvelUtilisateurDeclareSaTVADe2008DefinitivementPuisLaReafficheEtLaReimprime)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre(imprimanteBureau()));
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(societeDeLAnnee(*poste, QStringLiteral("08"), QStringLiteral("T")));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Format(DatDebN, 'dd/mm/yyyy'), Format(DatFinN, 'dd/mm/yyyy'), Regime FROM DefSte")),
        QStringList { QStringLiteral("01/01/2008\t31/12/2008\tET") });
    ASSERT_NO_FATAL_FAILURE(venteDuMois(*poste, QStringLiteral("04/08")));

    ASSERT_NO_FATAL_FAILURE(premiereDeclaration(*poste, QStringLiteral("ET : Régime Réel Trimestriel"),
        QStringLiteral("04/08"), QStringLiteral("ET2008/04")));
    ASSERT_NO_FATAL_FAILURE(depotEtNumeroTVA(*poste, QStringLiteral("JUIL")));
    photographie(*poste, kRetour, QStringLiteral("../tva/declaration-2008-avant-impression"));
    ASSERT_NO_FATAL_FAILURE(baseDesVentes(*poste));
    photographie(*poste, kRetour, QStringLiteral("../tva/declaration-2008-page2"));
    // First a print to read over: not final, with the stop letter.
    ASSERT_NO_FATAL_FAILURE(ouvreDialogueImpression(*poste));
    // The computer's printers, the office's chosen as its default, and the program's PDF.
    EXPECT_EQ(poste->texte(kDialogue, QStringLiteral("LstPrinters")).split(u'\n'), (QStringList { QStringLiteral("Bureau"), QStringLiteral("PDF") }));
    EXPECT_FALSE(montre(*poste, kDialogue, QStringLiteral("ChkNotice"))) << "the 2008 notice is a PDF of its own";
    ASSERT_NO_FATAL_FAILURE(imprimeSurLImprimanteParDefaut(*poste, { QStringLiteral("ChkLettreArret") }));
    QStringList travaux = cups.attendsTravaux(1);
    ASSERT_EQ(travaux.size(), 1);
    EXPECT_EQ(pagesDuPdf(travaux.at(0)), 3) << "the return's two pages and the stop letter";
    const QStringList essai = pagesDeTexte(travaux.at(0));
    EXPECT_TRUE(essai.value(0).contains(QStringLiteral("TRIMESTRE AVRIL-JUIN 2008"))) << essai.value(0).toStdString();
    EXPECT_TRUE(essai.value(1).contains(QStringLiteral("196"))) << essai.value(1).toStdString();
    for (int page : { 1, 2 }) EXPECT_GT(traitsDeLaMarque(travaux.at(0), page), 0) << "page " << page;
    // The letter: its picture, the company's name and address at the top left, no mark.
    EXPECT_EQ(essai.value(2).split(u'\n', Qt::SkipEmptyParts),
        (QStringList { QStringLiteral("Boulangerie Martin"), QStringLiteral("12 rue de Siam"), QStringLiteral("29200 BREST") }));
    EXPECT_EQ(imagesParPage(travaux.at(0)).value(3).size(), 1);
    EXPECT_EQ(traitsDeLaMarque(travaux.at(0), 3), 0);
    // Still modifiable: neither locked nor saved final.
    EXPECT_FALSE(montre(*poste, kRetour, QStringLiteral("LabDefinitive")));

    // Then the final print.
    ASSERT_NO_FATAL_FAILURE(ouvreDialogueImpression(*poste));
    photographie(*poste, kDialogue, QStringLiteral("../tva/parcours-dialogue-impression-definitive"));
    ASSERT_NO_FATAL_FAILURE(imprimeSurLImprimanteParDefaut(*poste, { QStringLiteral("ChkDefinitive"), QStringLiteral("ChkLettreArret") }));
    travaux = cups.attendsTravaux(2);
    ASSERT_EQ(travaux.size(), 2);
    EXPECT_EQ(pagesDuPdf(travaux.at(1)), 3) << "the return's two pages and the stop letter";
    const QString imprime = texteDuPdf(travaux.at(1));
    for (const QString& attendu : { QStringLiteral("SIE de Brest"), QStringLiteral("Boulangerie Martin"), QStringLiteral("196") })
        EXPECT_TRUE(imprime.contains(attendu)) << attendu.toStdString() << "\n" << imprime.toStdString();
    EXPECT_GT(traitsDeLaMarque(travaux.at(1), 1), 0) << "without approval numbers a final page keeps the mark";
    photographiePage(travaux.at(1), 1, QStringLiteral("declaration-2008-imprimee-page1"));
    photographiePage(travaux.at(1), 3, QStringLiteral("declaration-2008-lettre-arret"));
    EXPECT_TRUE(montre(*poste, kRetour, QStringLiteral("LabDefinitive")));
    photographie(*poste, kRetour, QStringLiteral("../tva/declaration-2008-definitive"));
    ASSERT_NO_FATAL_FAILURE(quitteLaDeclaration(*poste));
    EXPECT_TRUE(poste->texte(kAssistant, QStringLiteral("TexteHaut(4)"))
                    .contains(QStringLiteral("Cette déclaration est définitive. Vous ne pourrez donc plus la modifier ultérieurement.")))
        << poste->texte(kAssistant, QStringLiteral("TexteHaut(4)")).toStdString();
    ASSERT_NO_FATAL_FAILURE(fermeLAssistant(*poste));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Reference, IIF(Edition, 'definitive', 'non') FROM EnteteTVA")),
        QStringList { QStringLiteral("ET2008/04\tdefinitive") });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT DeclarationTVA FROM EcrEnt")), QStringList { QStringLiteral("ET2008/04") });

    // Opened again: the list shows the return final; Suivant shows it again, page 2 skipped.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), kMenuTVA));
    ASSERT_TRUE(poste->attends(kAssistant)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(2)")));
    EXPECT_EQ(poste->texte(kAssistant, QStringLiteral("Saisie(16)")), QStringLiteral("ET2008/04"));
    EXPECT_TRUE(poste->texte(kAssistant, QStringLiteral("ListeTVA")).contains(QStringLiteral("Définitive")))
        << poste->texte(kAssistant, QStringLiteral("ListeTVA")).toStdString();
    photographie(*poste, kAssistant, QStringLiteral("../tva/assistant-tva-liste-definitive"));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(2)")));
    ASSERT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attendsTexte(kAssistant, QStringLiteral("Titre(3)"), QStringLiteral("Avant de lancer votre déclaration...")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attends(kRetour)) << poste->etat().toStdString() << poste->erreurs().toStdString();
    EXPECT_EQ(poste->texte(kRetour, QStringLiteral("LabDefinitive")), QStringLiteral("TVA définitive non modifiable"));
    photographie(*poste, kRetour, QStringLiteral("../tva/declaration-2008-reaffichee"));
    ASSERT_NO_FATAL_FAILURE(ouvreDialogueImpression(*poste));
    ASSERT_NO_FATAL_FAILURE(imprimeSurLImprimanteParDefaut(*poste, { QStringLiteral("ChkLettreArret") }));
    travaux = cups.attendsTravaux(3);
    ASSERT_EQ(travaux.size(), 3);
    const QString reimprime = texteDuPdf(travaux.at(2));
    EXPECT_TRUE(reimprime.contains(QStringLiteral("SIE de Brest"))) << reimprime.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitteLaDeclaration(*poste));
    ASSERT_NO_FATAL_FAILURE(fermeLAssistant(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // Still one final return, its sale marked.
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Reference, IIF(Edition, 'definitive', 'non') FROM EnteteTVA")),
        QStringList { QStringLiteral("ET2008/04\tdefinitive") });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT DeclarationTVA FROM EcrEnt")), QStringList { QStringLiteral("ET2008/04") });
}

// A quarter's books typed by keys as a business keeps them, declared and filed from the books
// alone. The newcomer of 2008 (quarterly regime) enters the second quarter: in VT a sale at
// 19.6 % (2 500 + 490), one at 5.5 % (1 200 + 66) and an export (800); in AC goods bought
// (1 500 + 294) and a computer (500 + 98); in BQ the first customer's payment. The return,
// printed final on the program's PDF printer into the documents folder, shows what a hand
// computation gives: line 01 3 700 (the two French sales, not the export, which is line 04), 08
// 2 500 and 490, 09 1 200 and 66, 16 556, 19 98, 20 294, 23 392, 28 and 32 164. The third
// quarter buys an oven (5 000 + 980) and sells 1 000 + 196: more to deduct than due, a credit of
// 784 (lines 25 and 27), nothing to pay. The fourth sells 5 000 + 980: the credit comes back on
// line 22, and 196 is left to pay.
TEST_F(Parcours, UnTrimestreSaisiAuClavierDonneUneDeclarationJusteEtSonCreditPasseAuTrimestreSuivant)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre({}));
    const QString maison = m_temp->filePath(QStringLiteral("maison"));
    const QString documents = maison + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    auto poste = demarre(QStringLiteral("poste1"),
        { QStringLiteral("HOME=") + maison,
            QStringLiteral("XDG_CONFIG_HOME=") + m_temp->filePath(QStringLiteral("config")) });
    ASSERT_NO_FATAL_FAILURE(societeDeLAnnee(*poste, QStringLiteral("08"), QStringLiteral("T")));
    const QString regime = QStringLiteral("ET : Régime Réel Trimestriel");

    // The second quarter.
    const QString tva = QStringLiteral("445710000"), tvaReduite = QStringLiteral("445712000");
    ASSERT_NO_FATAL_FAILURE(pieceDuMois(*poste, QStringLiteral("VT"), QStringLiteral("04/08"),
        vente(QStringLiteral("Facture Dupont"), QStringLiteral("706000000"), QStringLiteral("2500"), tva,
            QStringLiteral("490"))));
    ASSERT_NO_FATAL_FAILURE(pieceDuMois(*poste, QStringLiteral("VT"), QStringLiteral("05/08"),
        vente(QStringLiteral("Facture Durand"), QStringLiteral("707100000"), QStringLiteral("1200"),
            tvaReduite, QStringLiteral("66"))));
    ASSERT_NO_FATAL_FAILURE(pieceDuMois(*poste, QStringLiteral("VT"), QStringLiteral("06/08"),
        vente(QStringLiteral("Facture Export"), QStringLiteral("707200000"), QStringLiteral("800"))));
    ASSERT_NO_FATAL_FAILURE(pieceDuMois(*poste, QStringLiteral("AC"), QStringLiteral("04/08"),
        achat(QStringLiteral("Facture Grossiste"), QStringLiteral("607000000"), QStringLiteral("1500"),
            QStringLiteral("445661000"), QStringLiteral("294"), QStringLiteral("401000000"))));
    ASSERT_NO_FATAL_FAILURE(pieceDuMois(*poste, QStringLiteral("AC"), QStringLiteral("05/08"),
        achat(QStringLiteral("Ordinateur"), QStringLiteral("218300000"), QStringLiteral("500"),
            QStringLiteral("445620000"), QStringLiteral("98"), QStringLiteral("404000000"))));
    ASSERT_NO_FATAL_FAILURE(pieceDuMois(*poste, QStringLiteral("BQ"), QStringLiteral("06/08"),
        { { QStringLiteral("512000000"), QStringLiteral("Règlement Dupont"), QStringLiteral("DEBIT"),
              QStringLiteral("2990") },
            { QStringLiteral("411000000"), QString(), QStringLiteral("CREDIT"), QStringLiteral("2990") } }));

    ASSERT_NO_FATAL_FAILURE(
        premiereDeclaration(*poste, regime, QStringLiteral("04/08"), QStringLiteral("ET2008/04")));
    ASSERT_NO_FATAL_FAILURE(depotEtNumeroTVA(*poste, QStringLiteral("JUIL")));
    ASSERT_TRUE(poste->clique(kRetour, QStringLiteral("BtSuivant")));
    photographie(*poste, kRetour, QStringLiteral("../tva/trimestre-2008-page2"));
    QString pdf;
    ASSERT_NO_FATAL_FAILURE(imprimeEnPdf(*poste, { QStringLiteral("ChkDefinitive") }, documents, pdf));
    EXPECT_EQ(pagesDuPdf(pdf), 2);
    const QStringList t2 = pagesDeTexte(pdf);
    EXPECT_TRUE(t2.value(0).contains(QStringLiteral("TRIMESTRE AVRIL-JUIN 2008")))
        << t2.value(0).toStdString();
    ASSERT_NO_FATAL_FAILURE(verifieLignes(*poste, t2.join(u'\n'),
        { { "01", "CA", "3700" }, { "04", "DA", "800" }, { "08", "FL", "2500" }, { "08", "GL", "490" },
            { "09", "FB", "1200" }, { "09", "GB", "66" }, { "16", "GH", "556" }, { "19", "HA", "98" },
            { "20", "HB", "294" }, { "23", "HG", "392" }, { "28", "KA", "164" }, { "32", "KE", "164" } }));
    photographiePage(pdf, 2, QStringLiteral("trimestre-2008-imprime-page2"));
    EXPECT_TRUE(montre(*poste, kRetour, QStringLiteral("LabDefinitive")));
    ASSERT_TRUE(QFile::rename(pdf, documents + QStringLiteral("/T2.pdf")));
    ASSERT_NO_FATAL_FAILURE(quitteLaDeclaration(*poste));
    ASSERT_NO_FATAL_FAILURE(fermeLAssistant(*poste));

    // The third quarter: the oven's VAT is more than the sale's.
    ASSERT_NO_FATAL_FAILURE(pieceDuMois(*poste, QStringLiteral("VT"), QStringLiteral("07/08"),
        vente(QStringLiteral("Facture Martin"), QStringLiteral("706000000"), QStringLiteral("1000"), tva,
            QStringLiteral("196"))));
    ASSERT_NO_FATAL_FAILURE(pieceDuMois(*poste, QStringLiteral("AC"), QStringLiteral("08/08"),
        achat(QStringLiteral("Four"), QStringLiteral("215400000"), QStringLiteral("5000"),
            QStringLiteral("445620000"), QStringLiteral("980"), QStringLiteral("404000000"))));
    ASSERT_NO_FATAL_FAILURE(
        declarationSuivante(*poste, regime, QStringLiteral("07/08"), QStringLiteral("ET2008/07")));
    ASSERT_NO_FATAL_FAILURE(depotEtNumeroTVA(*poste, QStringLiteral("OCT")));
    ASSERT_TRUE(poste->clique(kRetour, QStringLiteral("BtSuivant")));
    ASSERT_NO_FATAL_FAILURE(imprimeEnPdf(*poste, { QStringLiteral("ChkDefinitive") }, documents, pdf));
    ASSERT_NO_FATAL_FAILURE(verifieLignes(*poste, texteDuPdf(pdf),
        { { "01", "CA", "1000" }, { "08", "FL", "1000" }, { "08", "GL", "196" }, { "16", "GH", "196" },
            { "19", "HA", "980" }, { "23", "HG", "980" }, { "25", "JA", "784" }, { "27", "JC", "784" } }));
    // Nothing to pay, and the second quarter's export stays in its quarter.
    for (const char* rien : { "SaiCA3KA", "SaiCA3KE", "SaiCA3DA" }) {
        const QString montant = poste->texte(kRetour, QString::fromLatin1(rien)).trimmed();
        EXPECT_TRUE(montant.isEmpty() || montant == QLatin1String("0"))
            << rien << " " << montant.toStdString();
    }
    ASSERT_TRUE(QFile::rename(pdf, documents + QStringLiteral("/T3.pdf")));
    ASSERT_NO_FATAL_FAILURE(quitteLaDeclaration(*poste));
    ASSERT_NO_FATAL_FAILURE(fermeLAssistant(*poste));

    // The fourth quarter: the credit carried comes off what is due.
    ASSERT_NO_FATAL_FAILURE(pieceDuMois(*poste, QStringLiteral("VT"), QStringLiteral("10/08"),
        vente(QStringLiteral("Facture Leroy"), QStringLiteral("706000000"), QStringLiteral("5000"), tva,
            QStringLiteral("980"))));
    ASSERT_NO_FATAL_FAILURE(
        declarationSuivante(*poste, regime, QStringLiteral("10/08"), QStringLiteral("ET2008/10")));
    ASSERT_NO_FATAL_FAILURE(depotEtNumeroTVA(*poste, QStringLiteral("JAN")));
    ASSERT_TRUE(poste->clique(kRetour, QStringLiteral("BtSuivant")));
    // Line 22, at the foot of the page, brought into view by a click on its cell.
    ASSERT_TRUE(poste->clique(kRetour, QStringLiteral("SaiCA3HD"))) << poste->etat().toStdString();
    photographie(*poste, kRetour, QStringLiteral("../tva/trimestre-2008-report-credit"));
    ASSERT_NO_FATAL_FAILURE(imprimeEnPdf(*poste, { QStringLiteral("ChkDefinitive") }, documents, pdf));
    ASSERT_NO_FATAL_FAILURE(verifieLignes(*poste, texteDuPdf(pdf),
        { { "01", "CA", "5000" }, { "08", "FL", "5000" }, { "08", "GL", "980" }, { "16", "GH", "980" },
            { "22", "HD", "784" }, { "23", "HG", "784" }, { "28", "KA", "196" }, { "32", "KE", "196" } }));
    ASSERT_NO_FATAL_FAILURE(quitteLaDeclaration(*poste));
    ASSERT_NO_FATAL_FAILURE(fermeLAssistant(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // Read by another connection: three final returns, the credit recorded on line 27 of the
    // third quarter and on line 22 of the fourth, each voucher a return took marked by its
    // quarter's return, the export of line 04 with its quarter's (the payment, which no return
    // takes, has none).
    EXPECT_EQ(
        lignes(kBase,
            QStringLiteral(
                "SELECT Reference, IIF(Edition, 'definitive', 'non') FROM EnteteTVA ORDER BY DateDebut")),
        (QStringList { QStringLiteral("ET2008/04\tdefinitive"), QStringLiteral("ET2008/07\tdefinitive"),
            QStringLiteral("ET2008/10\tdefinitive") }));
    EXPECT_EQ(
        lignes(kBase,
            QStringLiteral(
                "SELECT E.Reference, L.CodeRubrique, L.ValeurXML FROM EnteteTVA AS E, LigneTVA AS L WHERE "
                "L.CodeTVA = E.Code AND L.CodeRubrique IN ('JC', 'HD', 'KE') AND L.ValeurXML <> '' "
                "AND L.ValeurXML <> '0' ORDER BY E.DateDebut, L.CodeRubrique")),
        (QStringList { QStringLiteral("ET2008/04\tKE\t164"), QStringLiteral("ET2008/07\tJC\t784"),
            QStringLiteral("ET2008/10\tHD\t784"), QStringLiteral("ET2008/10\tKE\t196") }));
    EXPECT_EQ(
        lignes(kBase, QStringLiteral("SELECT DeclarationTVA, Count(*) FROM EcrEnt GROUP BY DeclarationTVA")),
        (QStringList { QStringLiteral("\t1"), QStringLiteral("ET2008/04\t5"), QStringLiteral("ET2008/07\t2"),
            QStringLiteral("ET2008/10\t1") }));
}

// The newcomer's books are those of 2007, declared month by month: the general information moves
// the fiscal year there, the VAT settings take the monthly regime. May's sale is entered; the
// wizard declares May 2007, which the program hands to the 2007 return library; its window
// prints the return with the 2007 notice on the office printer, not final.
TEST_F(Parcours, UnNouvelUtilisateurDeclareUnMoisDe2007EtLImprimeAvecLaNotice)
{
    vztest::ServeurImpression cups(dossierImpression());
    ASSERT_TRUE(cups.demarre(imprimanteBureau()));
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(societeDeLAnnee(*poste, QStringLiteral("07"), QStringLiteral("E")));
    // May's sale: the entry window takes the month, within the fiscal year.
    ASSERT_NO_FATAL_FAILURE(venteDuMois(*poste, QStringLiteral("05/07")));

    ASSERT_NO_FATAL_FAILURE(premiereDeclaration(*poste, QStringLiteral("EM : Régime Réel Mensuel"),
        QStringLiteral("05/07"), QStringLiteral("EM2007/05")));
    photographie(*poste, kRetour, QStringLiteral("../tva/declaration-2007-page1"));
    ASSERT_NO_FATAL_FAILURE(depotEtNumeroTVA(*poste, QStringLiteral("JUIN")));
    ASSERT_NO_FATAL_FAILURE(baseDesVentes(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreDialogueImpression(*poste));
    EXPECT_TRUE(montre(*poste, kDialogue, QStringLiteral("ChkNotice")));
    ASSERT_NO_FATAL_FAILURE(imprimeSurLImprimanteParDefaut(*poste, { QStringLiteral("ChkNotice") }));
    const QStringList travaux = cups.attendsTravaux(1);
    ASSERT_EQ(travaux.size(), 1);
    EXPECT_EQ(pagesDuPdf(travaux.at(0)), 10) << "the return's two pages and the notice's eight";
    const QStringList imprime = pagesDeTexte(travaux.at(0));
    for (const QString& attendu : { QStringLiteral("MAI 2007"), QStringLiteral("SIE de Brest"), QStringLiteral("Boulangerie Martin"),
             QStringLiteral("1234561210507") })
        EXPECT_TRUE(imprime.value(0).contains(attendu)) << attendu.toStdString() << "\n" << imprime.value(0).toStdString();
    EXPECT_TRUE(imprime.value(1).contains(QStringLiteral("196"))) << imprime.value(1).toStdString();
    const QMap<int, QList<QSize>> images = imagesParPage(travaux.at(0));
    // The 2007 form's own pages (page 1 is 1,085 pixels high, 2008's 1,094), each marked.
    EXPECT_EQ(images.value(1).value(0).height(), 2 * 1085);
    EXPECT_EQ(images.value(2).value(0).height(), 2 * 1090);
    for (int page : { 1, 2 }) EXPECT_GT(traitsDeLaMarque(travaux.at(0), page), 0) << "page " << page;
    // The notice: its eight pictures as the program folder holds them, one a page, in order; no
    // text (pdftotext finds nothing there) and no mark, which would say a picture was missing.
    for (int i = 1; i <= 8; ++i) {
        const QString fichier = m_programme + QStringLiteral("/TVA/NOT/07/NOTCA3_%1.jpg").arg(i);
        const QSize taille = tailleJpeg(fichier);
        EXPECT_TRUE(taille.isValid()) << fichier.toStdString();
        EXPECT_EQ(images.value(2 + i), QList<QSize> { taille }) << "page " << 2 + i;
        EXPECT_TRUE(imprime.value(1 + i).trimmed().isEmpty()) << imprime.value(1 + i).toStdString();
        EXPECT_EQ(traitsDeLaMarque(travaux.at(0), 2 + i), 0) << "page " << 2 + i;
    }
    photographiePage(travaux.at(0), 1, QStringLiteral("declaration-2007-imprimee-page1"));

    ASSERT_NO_FATAL_FAILURE(quitteLaDeclaration(*poste));
    ASSERT_NO_FATAL_FAILURE(fermeLAssistant(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Reference, IIF(Edition, 'definitive', 'non') FROM EnteteTVA")),
        QStringList { QStringLiteral("EM2007/05\tnon") });
}

} // namespace parcours
