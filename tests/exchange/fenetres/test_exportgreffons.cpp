// The export to the converter plug-ins' formats as the program runs it: a program folder made by the
// installation from the built program (the engine and its three plug-ins), the engine loaded from
// there, and a small company whose entries go through the engine into a plug-in's format.

#include "core/devises.h"
#include "core/etat.h"
#include "exchange/fenetres/frminfobalance.h"
#include "exchange/greffons.h"
#include "exchange/lanceexport.h"
#include "exchange/moteurechange.h"
#include "platform/forms/clavier.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/apps/plugins/convertisseurs.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using plugins::programme;

// Each test starts from a company holding one voucher of two lines that balance, with the engine
// already registered, so a test only has to name a plug-in and a destination.
class ExportGreffons : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        // Only the address is registered: programme() keeps the engine, so the export code and the
        // direct calls on programme().moteur reach the same object, and what a plug-in was told
        // through one can be asked back through the other.
        processus->enregistre<exchange::MoteurEchange>(&programme().moteur);
        // This code becomes the folder of the proposed destinations, RepDonnees followed by
        // "SOC1\", which the list of formats is checked against.
        core::dossier().CodeDossier = QStringLiteral("SOC1");
        core::CreeDevisesEuroFranc(6.55957);
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VE', 'Ventes', 'V')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('411000', 'Clients')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('706000', 'Ventes')"));
        // Jet SQL reads a date between # signs month first, so this is 10 March 2008, not 3
        // October.
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat) VALUES (1, 'VE', "
                               "#3/10/2008#, 'E', 2)"));
        // The first pass writes line '001' on account 411000 with Sens 1, the second line '002' on
        // 706000 with Sens -1. Both carry 120.5, so the voucher balances.
        for (int l = 0; l < 2; ++l)
            execute(QStringLiteral(
                "INSERT INTO Ecritures (Numero, Piece, Ligne, Journal, Compte, [Date], Montant, "
                "devMontant, Sens, LibManu) VALUES (%1, 1, '00%1', 'VE', '%2', #3/10/2008#, "
                "120.5, 120.5, %3, 'Facture Dupont')")
                        .arg(l + 1)
                        .arg(l == 0 ? QStringLiteral("411000") : QStringLiteral("706000"))
                        .arg(l == 0 ? 1 : -1));
    }
    // Builds the request ExporteVers takes: the plug-in is chosen by its full path, the same key
    // the list of formats gives in cle, and no financial data is joined.
    exchange::DemandeExport demande(const char* greffon, const QString& sortie) const
    {
        exchange::DemandeExport d;
        d.cle = programme().greffon(greffon);
        d.sortie = sortie;
        d.finance = nullptr;
        d.options.Comptes = true;
        return d;
    }
    // Made anew for each test and removed with it, so a test can compare the folder's whole
    // content and find any stray file an export leaves.
    QTemporaryDir sorties;
};

TEST_F(ExportGreffons, LaListeDesFormatsProposeLesConvertisseursDuDossierDuMoteur)
{
    const QList<exchange::FormatExport> formats = exchange::ListePluginsExport(programme().dossier);
    const QString societe = core::programme().RepDonnees + QStringLiteral("SOC1\\");
    QStringList libelles;
    for (const exchange::FormatExport& f : formats)
        libelles << f.libelle;
    // The built-in formats first, then the plug-ins in name order; the import-only one is left out.
    EXPECT_EQ(libelles,
        QStringList(
            { QStringLiteral("Export écritures TALVERE ECX"), QStringLiteral("Export écritures TALVERE ECR"),
                QStringLiteral("Export Ecritures EBP, Interface Expert (Format EDI)"),
                QStringLiteral("SAGE Ligne 30 et 100 version 10.x (VER7)"),
                QStringLiteral("Export Ecritures EBP (Format V3)") }));
    // Fatal on a wrong count, because the entries are then read by index. The plug-ins sort by
    // file name with capitals first: QorEBP.so at 2, QorSage.so at 3 and qorEbpV3.so at 4.
    ASSERT_EQ(formats.size(), 5);
    const exchange::FormatExport& edi = formats.at(2);
    EXPECT_EQ(edi.cle, programme().greffon("QorEBP.so"));
    EXPECT_EQ(edi.destination, societe + QStringLiteral("ebp.edi"));
    EXPECT_EQ(edi.filtre, QStringLiteral("Format EBP EDI (*.edi)|*.edi"));
    // The dialog's filter is the format's own label and pattern pair with the "all files" pair
    // added after it, all separated by bars.
    EXPECT_EQ(edi.filtreDialogue, QStringLiteral("Format EBP EDI (*.edi)|*.edi|Tous les fichiers(*.*)|*.*"));
    EXPECT_EQ(formats.at(4).destination, societe + QStringLiteral("Ecritures.txt"));
    // No folder of plug-ins: the built-in formats alone.
    EXPECT_EQ(exchange::ListePluginsExport(QString()).size(), 2);
}

TEST_F(ExportGreffons, SansMoteurLaListeGardeLesFormatsIntegresEtLeDit)
{
    // Replaces the registration made by SetUp. The folder passed next is still the valid one, so
    // the missing engine alone accounts for the shorter list and the error box.
    processus->enregistre<exchange::MoteurEchange>(nullptr);
    EXPECT_EQ(exchange::ListePluginsExport(programme().dossier).size(), 2);
    // Fatal, since first() may not be called on an empty list.
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_TRUE(textesBoites().first().startsWith(QStringLiteral("Erreur 48")))
        << textesBoites().first().toStdString();
}

TEST_F(ExportGreffons, LesEcrituresExporteesEnEbpEdiSontReconnuesEtRelues)
{
    const QString sortie = sorties.filePath(QStringLiteral("ebp.edi"));
    const exchange::ResultatExport r = exchange::ExporteVers(demande("QorEBP.so", sortie));
    ASSERT_TRUE(r.reussi) << r.raison.toStdString();
    // Counts entry lines, not vouchers: the one voucher gives 2.
    EXPECT_EQ(r.ecritures, 2);
    EXPECT_EQ(r.fichiers, QStringList { sortie });
    exchange::MoteurEchange& m = exchange::moteur();
    // From here the file goes the other way: the plug-in that wrote it must recognise it, then
    // turn it back into ECX, which shows that the account, label and amount survived the format.
    EXPECT_TRUE(m.IsFileImportBy(programme().greffon("QorEBP.so"), sortie));
    const QString relu = sorties.filePath(QStringLiteral("relu.ecx"));
    ASSERT_TRUE(m.ConvertFile2Ecx(programme().greffon("QorEBP.so"), sortie, relu))
        << m.ErreurConversion().toStdString();
    QFile f(relu);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ecx = f.readAll();
    EXPECT_TRUE(ecx.contains("411000")) << ecx.constData();
    // A comparison of raw bytes, not of parsed XML: the two attributes must follow each other in
    // this order with a single space between them.
    EXPECT_TRUE(ecx.contains("LIBMANU=\"Facture Dupont\" MONTANTREF=\"120.5\"")) << ecx.constData();
    QString message;
    EXPECT_TRUE(m.VerifyEcxByXSD(relu, message)) << message.toStdString();
    // Only the destination is written: nothing beside it.
    EXPECT_EQ(QDir(sorties.path()).entryList(QDir::Files),
        QStringList({ QStringLiteral("ebp.edi"), QStringLiteral("relu.ecx") }));
}

TEST_F(ExportGreffons, UneConversionEchoueeNeLaissePasDeFichierEtDitPourquoi)
{
    const QString sortie = sorties.filePath(QStringLiteral("refus.txt"));
    const exchange::ResultatExport r = exchange::ExporteVers(demande("qorSansMarqueur.so", sortie));
    EXPECT_FALSE(r.reussi);
    EXPECT_TRUE(r.raison.startsWith(QStringLiteral("La conversion du fichier exporté a échoué.\n")))
        << r.raison.toStdString();
    // The reason has two parts: the general sentence it starts with, and the detail explaining why
    // this plug-in failed.
    EXPECT_TRUE(r.raison.contains(QStringLiteral("ne sait pas faire cette conversion")))
        << r.raison.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sortie));
    EXPECT_TRUE(r.fichiers.isEmpty());
    // Wider than the check on the destination: an intermediate file left under another name would
    // show here.
    EXPECT_TRUE(QDir(sorties.path()).isEmpty());
}

// The EBP balance's information, asked through the engine from qorEbpV3 as it is installed: the
// window shows its title, its text and its two fields, the date proposed today; an empty journal
// is refused by its field, and the values validated are kept by the plug-in (asked again, the
// date comes back as typed). A plug-in that asks nothing opens nothing.
TEST_F(ExportGreffons, LaBalanceEbpDemandeSonJournalEtSaDate)
{
    exchange::frmInfoBalance* vue = nullptr;
    // The script is set before the call that opens the window, because DemandeInfoBalance returns
    // only once the modal window is closed. The reference cast throws if another form comes up.
    pilote->pendantModal([&](forms::Form& f) {
        auto& w = dynamic_cast<exchange::frmInfoBalance&>(f);
        vue = &w;
        EXPECT_EQ(w.Caption(), QStringLiteral("Info EBP"));
        EXPECT_EQ(w.lblMemo.Caption(),
            QStringLiteral("Veuillez renseigner les informations supplémentaires, requises pour le bon "
                           "fonctionnement de la balance EBP."));
        EXPECT_EQ(w.Items(), (QStringList { QStringLiteral("SAISIE1"), QStringLiteral("SAISIE2") }));
        EXPECT_EQ(w.Texte(1).Caption(), QStringLiteral("Journal AN :"));
        EXPECT_EQ(w.Texte(2).Caption(), QStringLiteral("Date :"));
        EXPECT_EQ(w.Saisie(1).Param(), QStringLiteral("A8 Car=M Obl"));
        EXPECT_EQ(w.Saisie(2).Param(), QStringLiteral("D JMA Auj"));
        EXPECT_EQ(w.Saisie(2).Text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // The journal is required.
        pilote->touche(forms::vbKeyF2);
        // With the journal empty, F2 leaves the window open, so the script can go on to fill both
        // fields; the second F2 validates them and lets the call return.
        EXPECT_FALSE(w.Valide());
        pilote->messages().vide();
        pilote->saisit(w.Saisie(1), QStringLiteral("AN"));
        pilote->saisit(w.Saisie(2), QStringLiteral("31/12/2008"));
        image(w, QStringLiteral("balance-ebp-informations.png"));
        pilote->touche(forms::vbKeyF2);
    });
    EXPECT_TRUE(exchange::DemandeInfoBalance(programme().greffon("qorEbpV3.so")));
    // Proves the script ran; otherwise its checks would be skipped unnoticed. The pointer is only
    // compared with null, as the window may be gone by now.
    ASSERT_NE(vue, nullptr);
    QString libelle, valeur = QStringLiteral("31/12/2008"), format;
    EXPECT_TRUE(programme().moteur.GetObjBalance(
        programme().greffon("qorEbpV3.so"), QStringLiteral("SAISIE2"), libelle, valeur, format));
    EXPECT_EQ(valeur, QStringLiteral("31/12/2008"));
    // A key beyond the plug-in's two fields is answered with False.
    EXPECT_FALSE(programme().moteur.GetObjBalance(
        programme().greffon("qorEbpV3.so"), QStringLiteral("SAISIE3"), libelle, valeur, format));
    // QorSage asks nothing: no window.
    EXPECT_TRUE(exchange::DemandeInfoBalance(programme().greffon("QorSage.so")));
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmInfoBalance")), nullptr);
}

TEST_F(ExportGreffons, UneEntreeQueLeGreffonNExportePasNEstPasCelleDuMoteur)
{
    // Every plug-in links the engine, whose C entries have the same names and other arguments.
    const struct
    {
        const char* greffon;
        const char* entree;
        // True when the plug-in itself exports the entry, false when the name could only be found
        // in the engine it links.
        bool sienne;
    } cas[] = {
        { "qorEbpV3.so", "GetObjBalance", true },
        { "QorSage.so", "GetObjBalance", false },
        { "QorEBP.so", "GetObjBalance", false },
        { "QorSage.so", "IsFileImportBy", true },
        { "QorSage.so", "IsFileImportByEcx", false },
        { "QorSage.so", "GetNomFiltre", false },
    };
    for (const auto& c : cas) {
        const exchange::Greffon g(programme().greffon(c.greffon), programme().dossier);
        // Without this, a plug-in that failed to load could pass the false cases, having no symbol
        // to give.
        ASSERT_TRUE(g.charge()) << c.greffon;
        // A plain lookup on a loaded library also searches the libraries it depends on, so it
        // could return the engine's function, which would then be called with the wrong arguments.
        // symbole must give null there.
        EXPECT_EQ(g.symbole(c.entree) != nullptr, c.sienne) << c.greffon << ' ' << c.entree;
    }
}

} // namespace
