// The ECR and ECX export window and the export wizard driven as a user drives them, on a small
// company with entries of two months in two journals, through the exchange engine as the program
// runs it in its own process: the type of export and its contents, the target's checks, the ECR
// files, the journals' filter, the wizard's pages and keys, the destination's checks, a failed
// conversion, the preview opened by name, and the e-mail to a fake xdg-email.

#include "core/devises.h"
#include "core/etat.h"
#include "exchange/ecr.h"
#include "exchange/envoi.h"
#include "exchange/fenetres/enregistrement.h"
#include "exchange/fenetres/frmapercuexpert.h"
#include "exchange/fenetres/frmassistantexport.h"
#include "exchange/fenetres/frmexportxml.h"
#include "exchange/fenetres/progrecx.h"
#include "exchange/moteurlocal.h"
#include "lists/liste.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/documents.h"
#include "platform/win/machine.h"
#include "print/courriel.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/exchange/financier/module_financier.h"
#include "tests/platform/forms/decor.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

namespace {

using exchange::FrmAssistantExport;
using exchange::frmExportXML;

// The desktop's opener, recorded instead of run.
class Bureau : public QObject
{
    Q_OBJECT
public:
    QStringList ouverts;
public Q_SLOTS:
    void ouvre(const QUrl& url) { ouverts << url.toLocalFile(); }
};

// An engine whose run can be watched line by line, and whose ECR conversion may fail.
class MoteurObserve : public exchange::MoteurLocal
{
public:
    using MoteurLocal::MoteurLocal;
    bool XmlWriter_AddStartTag(int ecrivain, const QString& element) override
    {
        if (element == QLatin1String("LIGNE") && pendantLigne) pendantLigne();
        return MoteurLocal::XmlWriter_AddStartTag(ecrivain, element);
    }
    bool ConvertEcx2Ecr(const QString& fichier, const QString& dossier) override
    {
        return !conversionRefusee && MoteurLocal::ConvertEcx2Ecr(fichier, dossier);
    }
    std::function<void()> pendantLigne;
    bool conversionRefusee = false;
};

class ExportEcxFenetres : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        moteur = std::make_unique<MoteurObserve>(QFileInfo(QStringLiteral(VZ_SCHEMA_ECX)).absolutePath());
        processus->enregistre<exchange::MoteurEchange>(moteur.get());
        QDir(donnees()).mkpath(QStringLiteral("programme"));
        core::programme().RepProgramme = donneesWin() + QStringLiteral("programme");
        core::dossier().CodeDossier = QStringLiteral("SOC1");
        core::DossierOuvert& d = core::dossier();
        d.DateDebutExercices = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinExercices = vb::Variant(vb::DateSerial(2008, 12, 31));
        exchange::enregistreFenetres();
        core::CreeDevisesEuroFranc(6.55957);
        execute(QStringLiteral(
            "INSERT INTO DefSte (Nom, DatDebN, DatFinN) VALUES ('Société Test', #1/1/2008#, #12/31/2008#)"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VE', 'Ventes', 'V')"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('AC', 'Achats', 'A')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('411000', 'Clients')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('706000', 'Ventes')"));
        piece(1, QStringLiteral("VE"), 1, 120);
        piece(2, QStringLiteral("AC"), 2, 80);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &bureau, "ouvre");
        cheminAvant = qgetenv("PATH");
    }
    void TearDown() override
    {
        qputenv("PATH", cheminAvant);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        for (const QString& n : enregistres)
            session::RetireOuvreur(n);
        exchange::RAZDestinataires();
        SocieteFenetres::TearDown();
    }
    // A voucher of two lines on the 10th of the month.
    void piece(int numero, const QString& journal, int mois, double montant)
    {
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat) VALUES (%1, '%2', "
                               "#%3/10/2008#, 'E', 2)")
                    .arg(numero)
                    .arg(journal)
                    .arg(mois));
        for (int l = 0; l < 2; ++l)
            execute(QStringLiteral(
                "INSERT INTO Ecritures (Numero, Piece, Ligne, Journal, Compte, [Date], Montant, devMontant, "
                "Sens, LibManu) VALUES (%1, %2, '%3', '%4', '%5', #%6/10/2008#, %7, %7, %8, 'Pièce %2')")
                        .arg(numero * 10 + l)
                        .arg(numero)
                        .arg(l + 1, 3, 10, QLatin1Char('0'))
                        .arg(journal, l == 0 ? QStringLiteral("411000") : QStringLiteral("706000"))
                        .arg(mois)
                        .arg(montant)
                        .arg(l == 0 ? 1 : -1));
    }
    template <class F> F& ouvre(const QString& nom)
    {
        EXPECT_FALSE(session::FenetresNonBranchees().contains(nom, Qt::CaseInsensitive));
        EXPECT_TRUE(session::OuvreFenetreParNom(nom));
        forms::DoEvents();
        forms::Form* f = pilote->fenetre(nom);
        if (!f) throw std::runtime_error("window not open");
        return dynamic_cast<F&>(*f);
    }
    // The voucher numbers an ECX file holds.
    static QStringList pieces(const QString& fichier)
    {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly)) return { QStringLiteral("<absent>") };
        const QString t = QString::fromLatin1(f.readAll());
        QStringList r;
        for (const QString& j : { QStringLiteral("AC"), QStringLiteral("VE") })
            if (t.contains(QStringLiteral("CODE=\"%1\"").arg(j))) r << j;
        return r;
    }
    // The progress window of a run that ended: Quit closes it without a question.
    void fermeProgression()
    {
        auto* p = dynamic_cast<exchange::progrEcx*>(pilote->fenetre(QStringLiteral("progrEcx")));
        ASSERT_NE(p, nullptr);
        pilote->clique(p->btQuitter);
        forms::DoEvents();
        EXPECT_EQ(pilote->fenetre(QStringLiteral("progrEcx")), nullptr);
    }
    // Records the preview window opened by name.
    void brancheApercu()
    {
        enregistres << QStringLiteral("FrmApercu_Expert");
        session::EnregistreOuvreur(QStringLiteral("FrmApercu_Expert"), [this](const QVariantList& a) {
            QStringList v;
            for (const QVariant& x : a)
                v << x.toString();
            apercus << v;
        });
    }
    // A fake mail program on the path, writing its arguments one a line.
    void programmeMail(int sortie = 0)
    {
        const QString bin = donnees() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        qputenv("PATH", bin.toLocal8Bit());
        QFile f(bin + QStringLiteral("/xdg-email"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n")
                    .arg(donnees() + QStringLiteral("/arguments"))
                    .arg(sortie)
                    .toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QStringList argumentsMail()
    {
        QFile f(donnees() + QStringLiteral("/arguments"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // The wizard brought to page 4 with the format of that line.
    FrmAssistantExport& assistantPage4(int format)
    {
        FrmAssistantExport& w = ouvre<FrmAssistantExport>(QStringLiteral("FrmAssistantExport"));
        pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
        w.ListType.ListIndex(format);
        pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
        pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 4);
        return w;
    }

    std::unique_ptr<MoteurObserve> moteur;
    Bureau bureau;
    QByteArray cheminAvant;
    QStringList enregistres;
    QList<QStringList> apercus;
};

TEST_F(ExportEcxFenetres, LeTypeDExportDecideDeLaCibleEtDesContenus)
{
    frmExportXML& w = ouvre<frmExportXML>(QStringLiteral("frmExportXML"));
    EXPECT_EQ(w.Caption(), QStringLiteral("Export Ecr / Ecx"));
    pilote->saisit(w.saiType, QStringLiteral("R"));
    EXPECT_EQ(w.Texte(5).Caption(), QStringLiteral("Répertoire"));
    // The user's documents, in the form paths take for the user.
    EXPECT_EQ(w.saiCheminFichier.Text(), win::dossierDocuments());
    EXPECT_FALSE(w.chPlanCp.Enabled());
    EXPECT_FALSE(w.chRIB.Enabled());
    EXPECT_EQ(w.chAna.Value(), 1);
    EXPECT_EQ(w.chEch.Value(), 1);

    // Ecx after Ecr: "export.ecx" in the documents, only the chart ticked, every box enabled.
    pilote->saisit(w.saiType, QStringLiteral("X"));
    EXPECT_EQ(w.Texte(5).Caption(), QStringLiteral("Fichier"));
    EXPECT_EQ(w.saiCheminFichier.Text(), win::dossierDocuments() + QStringLiteral("/export.ecx"));
    for (qorctl::StdCoche* c : { &w.chPlanCp, &w.chAdresses, &w.chRIB, &w.chAna, &w.chEch, &w.chReglement }) {
        EXPECT_TRUE(c->Enabled()) << c->Caption().toStdString();
        EXPECT_EQ(c->Value(), c == &w.chPlanCp ? 1 : 0) << c->Caption().toStdString();
    }
    // Without the chart, no addresses nor bank details.
    w.chAdresses.Value(1);
    pilote->clique(w.chPlanCp);
    EXPECT_EQ(w.chPlanCp.Value(), 0);
    EXPECT_FALSE(w.chAdresses.Enabled());
    EXPECT_EQ(w.chAdresses.Value(), 0);
    EXPECT_FALSE(w.chRIB.Enabled());
    pilote->clique(w.chPlanCp);
    EXPECT_TRUE(w.chAdresses.Enabled());
    // The file chosen in the file box (which answers in the program's form) shows as the user
    // reads paths.
    pilote->dialogues().repondsFichier(donneesWin() + QStringLiteral("decembre.ecx"));
    pilote->focus(w.saiCheminFichier);
    pilote->touche(forms::vbKeyF4);
    EXPECT_EQ(w.saiCheminFichier.Text(), donnees() + QStringLiteral("/decembre.ecx"));
    image(w, QStringLiteral("fenetre-export-ecx.png"));
    pilote->clique(w.Bouton(frmExportXML::BoutonQuitter));
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmExportXML")), nullptr);
}

TEST_F(ExportEcxFenetres, LaFenetreExporteSaCibleEtSesJournauxAvecLaProgression)
{
    frmExportXML& w = ouvre<frmExportXML>(QStringLiteral("frmExportXML"));
    // A name without a dot gets ".ecx"; empty months take every period.
    pilote->saisit(w.saiCheminFichier, donneesWin() + QStringLiteral("envoi"));
    pilote->clique(w.Bouton(frmExportXML::BoutonExporter));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(w.saiCheminFichier.Text(), donnees() + QStringLiteral("/envoi.ecx"));
    EXPECT_EQ(pieces(donnees() + QStringLiteral("/envoi.ecx")), (QStringList { "AC", "VE" }));
    QString message;
    EXPECT_TRUE(moteur->VerifyEcxByXSD(donnees() + QStringLiteral("/envoi.ecx"), message))
        << message.toStdString();
    // The progress window shows the end of the run; the company has no financial link: no due date.
    auto* progres = dynamic_cast<exchange::progrEcx*>(pilote->fenetre(QStringLiteral("progrEcx")));
    ASSERT_NE(progres, nullptr);
    EXPECT_TRUE(progres->etat().finExport());
    EXPECT_EQ(w.chEch.Value(), 0);
    EXPECT_FALSE(w.chEch.Enabled());
    image(*progres, QStringLiteral("fenetre-export-progression.png"));
    fermeProgression();

    // The journals' criterion and a month: only that journal's voucher.
    pilote->saisit(w.Saisie(frmExportXML::ChampJournaux), QStringLiteral("VE"));
    pilote->saisit(w.Saisie(frmExportXML::ChampDu), QStringLiteral("01/08"));
    pilote->saisit(w.Saisie(frmExportXML::ChampAu), QStringLiteral("01/08"));
    EXPECT_EQ(w.FiltreExport(),
        QStringLiteral(
            " AND (LIGNE.DATE between #01/01/2008# AND #01/31/2008#) AND [PIECE].[Journal] = \"VE\""));
    pilote->clique(w.Bouton(frmExportXML::BoutonExporter));
    EXPECT_EQ(pieces(donnees() + QStringLiteral("/envoi.ecx")), QStringList { "VE" });
    fermeProgression();

    // A point in a folder's name is not the file's extension: the name still gets ".ecx".
    ASSERT_TRUE(QDir().mkpath(donnees() + QStringLiteral("/envois.2008")));
    pilote->saisit(w.saiCheminFichier, donneesWin() + QStringLiteral("envois.2008\\transfert"));
    pilote->clique(w.Bouton(frmExportXML::BoutonExporter));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(w.saiCheminFichier.Text(), donnees() + QStringLiteral("/envois.2008/transfert.ecx"));
    EXPECT_EQ(pieces(donnees() + QStringLiteral("/envois.2008/transfert.ecx")), QStringList { "VE" });
    fermeProgression();

    // A file in a folder that does not exist.
    pilote->messages().vide();
    pilote->saisit(w.saiCheminFichier, donneesWin() + QStringLiteral("absent\\envoi.ecx"));
    pilote->clique(w.Bouton(frmExportXML::BoutonExporter));
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Nom de fichier incorrect") });
    EXPECT_EQ(pilote->fenetre(QStringLiteral("progrEcx")), nullptr);
}

// A company linked to the financial module: the window offers its due dates and payments and
// writes them, and the wizard's export writes them too; once the link is gone, neither does.
TEST_F(ExportEcxFenetres, UneSocieteLieeAuModuleFinancierExporteEcheancesEtReglements)
{
    vztest::ModuleFinancier module = vztest::installeModuleFinancier(donnees());
    const auto fin = qScopeGuard([&module] { module.ferme(); });
    ASSERT_FALSE(company::etatFinancier().LienFinancier.IsNothing());
    // The customer line of the sales voucher (line 10) is due on 10 February and was paid.
    module.base.Execute(QStringLiteral(
        "INSERT INTO ECHEANCE (COMPTE, NUMGEST, NUMECR, TYPETIERS, MONTANTDEV, MODEP, LIBELLE, DATEE) VALUES "
        "('411000', '', 10, 'C', 120, 'CHQ', 'Echéance', #2/10/2008#)"));
    module.base.Execute(QStringLiteral("INSERT INTO REGLEMENT (NUMECR, LIBELLE, MODEP, DATEE, REFDOC) VALUES "
                                       "(10, 'Chèque reçu', 'CHQ', #2/12/2008#, 'R1')"));
    const QByteArray echeance = "<ECHEANCE MONTANT=\" 120\" MODEPAIEMENT=\"CHQ\" LIBELLE=\"Ech\xE9" "ance\" "
                                "DATEECH=\"2008-02-10\"/>";
    const QByteArray reglement = "<REGLEMENT LIBELLE=\"Ch\xE8" "que re\xE7u\" MODEPAIEMENT=\"CHQ\" "
                                 "DATEENCAISSEMENT=\"2008-02-12\" REFERENCE=\"R1\"/>";

    frmExportXML& w = ouvre<frmExportXML>(QStringLiteral("frmExportXML"));
    EXPECT_TRUE(w.chEch.Enabled());
    EXPECT_TRUE(w.chReglement.Enabled());
    pilote->clique(w.chEch);
    pilote->clique(w.chReglement);
    pilote->saisit(w.saiCheminFichier, donneesWin() + QStringLiteral("lie.ecx"));
    pilote->clique(w.Bouton(frmExportXML::BoutonExporter));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    const QByteArray fenetre = vztest::contenu(donnees() + QStringLiteral("/lie.ecx"));
    EXPECT_TRUE(fenetre.contains(echeance)) << fenetre.toStdString();
    EXPECT_TRUE(fenetre.contains(reglement)) << fenetre.toStdString();
    QString message;
    EXPECT_TRUE(moteur->VerifyEcxByXSD(donnees() + QStringLiteral("/lie.ecx"), message)) << message.toStdString();
    EXPECT_TRUE(w.chEch.Enabled());
    fermeProgression();
    pilote->clique(w.Bouton(frmExportXML::BoutonQuitter));

    // The wizard's export to the accountant.
    FrmAssistantExport& a = assistantPage4(0);
    pilote->saisit(a.Saisie1(4), donneesWin() + QStringLiteral("expert.ecx"));
    pilote->clique(a.Bouton(FrmAssistantExport::BoutonTerminer));
    EXPECT_EQ(a.PageCourante(), 5);
    QByteArray assistant = vztest::contenu(donnees() + QStringLiteral("/expert.ecx"));
    EXPECT_TRUE(assistant.contains(echeance)) << assistant.toStdString();
    EXPECT_TRUE(assistant.contains(reglement));

    // The link gone: no due date, no payment.
    company::etatFinancier().LienFinancierDefini = false;
    pilote->clique(a.btNouveau);
    pilote->clique(a.Bouton(FrmAssistantExport::BoutonSuivant));
    pilote->clique(a.Bouton(FrmAssistantExport::BoutonSuivant));
    pilote->saisit(a.Saisie1(4), donneesWin() + QStringLiteral("expert.ecx"));
    pilote->clique(a.Bouton(FrmAssistantExport::BoutonTerminer));
    assistant = vztest::contenu(donnees() + QStringLiteral("/expert.ecx"));
    EXPECT_TRUE(assistant.contains("<LIGNE ")) << assistant.toStdString();
    EXPECT_FALSE(assistant.contains("<ECHEANCE"));
    EXPECT_FALSE(assistant.contains("<REGLEMENT"));
}

TEST_F(ExportEcxFenetres, LExportEcrLaisseLesFichiersDesJournauxEtRienDAutre)
{
    frmExportXML& w = ouvre<frmExportXML>(QStringLiteral("frmExportXML"));
    pilote->saisit(w.saiType, QStringLiteral("R"));
    pilote->saisit(w.saiCheminFichier, donneesWin() + QStringLiteral("absent"));
    pilote->clique(w.Bouton(frmExportXML::BoutonExporter));
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Nom de répertoire incorrect") });
    pilote->messages().vide();
    QDir(donnees()).mkpath(QStringLiteral("ECR"));
    // The folder panel (F4 on the target): the data folder's "ECR" opened by Enter, F2 takes it.
    pilote->saisit(w.saiCheminFichier, donneesWin());
    pilote->focus(w.saiCheminFichier);
    pilote->touche(forms::vbKeyF4);
    ASSERT_TRUE(w.PanelSeekFile.Visible());
    w.Chemin.ListIndex(int(w.DossiersListes().indexOf(donneesWin() + QStringLiteral("ECR"))));
    pilote->touche(forms::vbKeyReturn);
    pilote->touche(forms::vbKeyF2);
    EXPECT_FALSE(w.PanelSeekFile.Visible());
    EXPECT_EQ(w.saiCheminFichier.Text(), donnees() + QStringLiteral("/ECR"));
    pilote->clique(w.Bouton(frmExportXML::BoutonExporter));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    QStringList fichiers = QDir(donnees() + QStringLiteral("/ECR/ecr")).entryList(QDir::Files);
    fichiers.sort();
    EXPECT_EQ(fichiers, (QStringList { "ecrAC  .dat", "ecrVE  .dat" }));
    EXPECT_EQ(QDir(donnees() + QStringLiteral("/ECR")).entryList(QDir::Files), QStringList {})
        << "no ecx.xml left";
    fermeProgression();
}

// F4 on a folder target shows the folder panel over the window, the rest disabled: the folder's
// ancestors and sub-folders, each folder reached copied into the target; Enter opens the line
// chosen, every folder by its Linux path; a drive without its medium is refused and the drive shown
// comes back; Escape closes the panel and empties the target, F2 takes the folder; the contents
// follow the type again.
TEST_F(ExportEcxFenetres, LePanneauDesDossiersDonneLeRepertoireDeLExportEcr)
{
    frmExportXML& w = ouvre<frmExportXML>(QStringLiteral("frmExportXML"));
    QDir(donnees()).mkpath(QStringLiteral("ECR/Mars"));
    QDir(donnees()).mkpath(QStringLiteral("Autre"));
    pilote->saisit(w.saiType, QStringLiteral("R"));
    pilote->saisit(w.saiCheminFichier, donneesWin() + QStringLiteral("ECR\\"));
    pilote->focus(w.saiCheminFichier);
    pilote->touche(forms::vbKeyF4);
    ASSERT_TRUE(w.PanelSeekFile.Visible());
    EXPECT_EQ(w.DossierPanneau(), donneesWin() + QStringLiteral("ECR"));
    EXPECT_EQ(w.DossiersListes().last(), donneesWin() + QStringLiteral("ECR\\Mars"));
    EXPECT_EQ(w.DossiersListes().first(), donneesWin().left(3));
    EXPECT_EQ(w.Chemin.ListIndex(), w.DossiersListes().size() - 2) << "the folder shown is chosen";
    // The panel shows Linux folders: each drive by the folder that stands for it, the folder's
    // ancestors from that folder down.
    EXPECT_EQ(w.Drives.Text(), win::cheminPourUtilisateur(donneesWin().left(3)));
    EXPECT_EQ(w.Chemin.List(0).trimmed(), win::cheminPourUtilisateur(donneesWin().left(3)));
    for (const forms::ControleListe* liste :
        std::initializer_list<const forms::ControleListe*> { &w.Drives, &w.Chemin })
        for (int i = 0; i < liste->ListCount(); ++i) {
            EXPECT_FALSE(liste->List(i).contains(u'\\') || liste->List(i).contains(u':'))
                << liste->Name().toStdString() << ": " << liste->List(i).toStdString();
        }
    for (forms::Control* c : std::initializer_list<forms::Control*> { &w.Bouton(frmExportXML::BoutonExporter),
             &w.Bouton(frmExportXML::BoutonQuitter), &w.saiType, &w.saiCheminFichier, &w.Saisie(0), &w.chAna,
             &w.chReglement, &w.Texte(0) })
        EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
    image(w, QStringLiteral("fenetre-export-panneau-dossiers.png"));

    // Enter on a sub-folder opens it, and it is the target at once; on the folder shown, nothing.
    w.Chemin.ListIndex(int(w.DossiersListes().size()) - 1);
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(w.DossierPanneau(), donneesWin() + QStringLiteral("ECR\\Mars"));
    EXPECT_EQ(w.saiCheminFichier.Text(), donnees() + QStringLiteral("/ECR/Mars"));
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(w.DossierPanneau(), donneesWin() + QStringLiteral("ECR\\Mars"));
    // Back up to the data folder by its line.
    w.Chemin.ListIndex(int(w.DossiersListes().indexOf(donneesWin().chopped(1))));
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(w.DossierPanneau(), donneesWin().chopped(1));
    EXPECT_TRUE(w.DossiersListes().contains(donneesWin() + QStringLiteral("Autre")));

    // Drive A: without its medium (its folder taken away): refused, the drive shown comes back.
    ASSERT_TRUE(win::lecteur(u'A').has_value());
    QDir(win::lecteur(u'A')->dossier).removeRecursively();
    pilote->focus(w.Drives);
    const int avant = w.Drives.ListIndex();
    w.Drives.ListIndex(0);
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Le chemin d'accès est invalide .") });
    pilote->messages().vide();
    EXPECT_EQ(w.Drives.ListIndex(), avant);
    EXPECT_EQ(w.DossierPanneau(), donneesWin().chopped(1));

    // Escape: the panel closes and the target is emptied.
    pilote->touche(forms::vbKeyEscape);
    EXPECT_FALSE(w.PanelSeekFile.Visible());
    EXPECT_EQ(w.saiCheminFichier.Text(), QString());
    EXPECT_TRUE(w.Bouton(frmExportXML::BoutonExporter).Enabled());
    EXPECT_TRUE(w.chAna.Enabled());
    EXPECT_FALSE(w.chAdresses.Enabled()) << "an ECR export has no addresses box after the panel";
    EXPECT_NE(pilote->fenetre(QStringLiteral("frmExportXML")), nullptr) << "Escape closed the panel only";

    // F2: the folder shown is taken.
    pilote->saisit(w.saiCheminFichier, donneesWin());
    pilote->focus(w.saiCheminFichier);
    pilote->touche(forms::vbKeyF4);
    ASSERT_TRUE(w.PanelSeekFile.Visible());
    w.Chemin.ListIndex(int(w.DossiersListes().indexOf(donneesWin() + QStringLiteral("Autre"))));
    pilote->touche(forms::vbKeyReturn);
    pilote->touche(forms::vbKeyF2);
    EXPECT_FALSE(w.PanelSeekFile.Visible());
    EXPECT_EQ(w.saiCheminFichier.Text(), donnees() + QStringLiteral("/Autre"));
    EXPECT_EQ(forms::Screen::ActiveControl(), &w.saiCheminFichier);
    pilote->clique(w.Bouton(frmExportXML::BoutonQuitter));
}

// The journal list's create action opens a new journal's record sheet and its code goes into the
// journals field; a positioning call-back or another list's action leaves the field as it was.
TEST_F(ExportEcxFenetres, LaListeDesJournauxOuvreLaFicheDUnNouveauJournal)
{
    class Fiches : public session::ServicesListes
    {
    public:
        bool FicheBranchee(const QString&) override { return true; }
        std::optional<QString> AfficheFiche(const QString& code, const QString& valeur, int) override
        {
            demandes << code + u'=' + valeur;
            return QStringLiteral("AC");
        }
        QStringList demandes;
    } fiches;
    session::ServicesListes* avant = &session::servicesListes();
    session::installeServicesListes(&fiches);
    const auto remet = qScopeGuard([avant] { session::installeServicesListes(avant); });
    FrmAssistantExport& w = ouvre<FrmAssistantExport>(QStringLiteral("FrmAssistantExport"));
    w.Saisie4(3).Text(QStringLiteral("VE"));
    lists::Liste l;
    lists::InitListe i;
    i.TypeVue = QStringLiteral("LJOURN");
    i.Table = QStringLiteral("Journaux");
    i.SqlDefaut = QStringLiteral("SELECT Journaux.Code, Journaux.Nom FROM Journaux ORDER BY Journaux.Code");
    i.Feuille = &w;
    l.Init(i);
    int action = -3;
    w.FromQorListe(l, QStringLiteral("LJOURN"), action);
    action = session::ActionCreerListe;
    w.FromQorListe(l, QStringLiteral("LPC"), action);
    EXPECT_EQ(w.Saisie4(3).Text(), QStringLiteral("VE"));
    EXPECT_TRUE(fiches.demandes.isEmpty());
    w.FromQorListe(l, QStringLiteral("LJOURN"), action);
    EXPECT_EQ(w.Saisie4(3).Text(), QStringLiteral("AC"));
    EXPECT_EQ(fiches.demandes, QStringList { QStringLiteral("LJOURN=") });
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonQuitter));
}

TEST_F(ExportEcxFenetres, LesPagesDeLAssistantSeSuiventAuxBoutonsEtAuxTouches)
{
    FrmAssistantExport& w = ouvre<FrmAssistantExport>(QStringLiteral("FrmAssistantExport"));
    EXPECT_EQ(w.Caption(), QStringLiteral("Assistant Expert Comptable : Export "));
    EXPECT_FALSE(w.Bouton(FrmAssistantExport::BoutonApercu).Enabled());
    image(w, QStringLiteral("assistant-export-page0.png"));
    pilote->touche(forms::vbKeyF2);
    EXPECT_EQ(w.PageCourante(), 0) << "F2 finishes only on page 4";
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
    EXPECT_EQ(w.PageCourante(), 1);
    ASSERT_EQ(w.ListType.ListCount(), 2);
    EXPECT_EQ(w.ListType.List(0), QStringLiteral("Export écritures TALVERE ECX"));
    EXPECT_EQ(w.ListType.List(1), QStringLiteral("Export écritures TALVERE ECR"));
    EXPECT_EQ(w.ListType.ListIndex(), 0);
    EXPECT_TRUE(w.Bouton(FrmAssistantExport::BoutonApercu).Enabled());
    image(w, QStringLiteral("assistant-export-page1.png"));
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
    EXPECT_EQ(w.PageCourante(), 3) << "no page 2 on the way";
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonPrecedent));
    EXPECT_EQ(w.PageCourante(), 1);
    pilote->touche(forms::vbKeyPageUp);
    EXPECT_EQ(w.PageCourante(), 3);
    // A start after the end is put in order when page 4 shows.
    w.SaisieDate(0).Text(QStringLiteral("31/01/2008"));
    w.SaisieDate(1).Text(QStringLiteral("01/01/2008"));
    image(w, QStringLiteral("assistant-export-page3.png"));
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
    EXPECT_EQ(w.PageCourante(), 4);
    EXPECT_EQ(w.SaisieDate(0).Text(), QStringLiteral("01/01/2008"));
    EXPECT_EQ(w.SaisieDate(1).Text(), QStringLiteral("31/01/08"));
    EXPECT_EQ(w.Saisie1(4).Text(), donneesWin() + QStringLiteral("SOC1\\qor.ecx"));
    EXPECT_EQ(w.Texte2(4).Caption(), QStringLiteral("Fichier"));
    EXPECT_TRUE(w.Bouton(FrmAssistantExport::BoutonTerminer).Enabled());
    EXPECT_FALSE(w.Bouton(FrmAssistantExport::BoutonSuivant).Enabled());
    // Enter on page 4 does nothing; a destination typed gives way to the format's on the way back.
    pilote->saisit(w.Saisie1(4), donneesWin() + QStringLiteral("ailleurs.ecx"));
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(w.PageCourante(), 4);
    EXPECT_FALSE(QFileInfo::exists(donnees() + QStringLiteral("/ailleurs.ecx")));
    image(w, QStringLiteral("assistant-export-page4.png"));
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonPrecedent));
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
    EXPECT_EQ(w.Saisie1(4).Text(), donneesWin() + QStringLiteral("SOC1\\qor.ecx"));
    // F2 on page 4 finishes: the January voucher alone.
    pilote->touche(forms::vbKeyF2);
    EXPECT_EQ(w.PageCourante(), 5);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(pieces(donnees() + QStringLiteral("/SOC1/qor.ecx")), QStringList { "VE" });
    EXPECT_EQ(w.Texte0(5).Caption(),
        QStringLiteral("L'export est maintenant réalisé.\r\nL'export a été généré dans le fichier ")
            + donnees() + QStringLiteral("/SOC1/qor.ecx. "));
    EXPECT_TRUE(w.btOuvrir.Visible());
    image(w, QStringLiteral("assistant-export-page5.png"));
    pilote->clique(w.btOuvrir);
    EXPECT_EQ(bureau.ouverts, QStringList { donnees() + QStringLiteral("/SOC1") });
    // Quit on the end page closes at once.
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonQuitter));
    EXPECT_TRUE(textesBoites().isEmpty());
    EXPECT_EQ(pilote->fenetre(QStringLiteral("FrmAssistantExport")), nullptr);
}

TEST_F(ExportEcxFenetres, LaDestinationEstVerifieeEtUnEchecNeRessemblePasAUneReussite)
{
    FrmAssistantExport& w = assistantPage4(1);
    EXPECT_EQ(w.Texte2(4).Caption(), QStringLiteral("Dossier"));
    pilote->saisit(w.Saisie1(4), donneesWin() + QStringLiteral("absent\\"));
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonTerminer));
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Nom de dossier invalide !") });
    EXPECT_EQ(w.PageCourante(), 4);

    // E-mail ticked without a recipient: said, nothing exported.
    pilote->messages().vide();
    pilote->saisit(w.Saisie1(4), donneesWin() + QStringLiteral("SOC1\\"));
    pilote->clique(w.Coche(4));
    EXPECT_TRUE(w.Saisie2(4).Enabled());
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonTerminer));
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Aucun destinataire n'a été saisi.") });
    EXPECT_FALSE(QFileInfo::exists(donnees() + QStringLiteral("/SOC1/ecr")));
    pilote->clique(w.Coche(4));

    // The engine refuses the conversion: the end page says the export failed, no file is left.
    pilote->messages().vide();
    moteur->conversionRefusee = true;
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonTerminer));
    EXPECT_EQ(w.PageCourante(), 5);
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_TRUE(textesBoites().at(0).startsWith(QStringLiteral("Erreur lors de l'export !")));
    EXPECT_TRUE(
        w.Texte0(5).Caption().startsWith(QStringLiteral("Une erreur s'est produite lors de l'export. ")));
    EXPECT_FALSE(w.btOuvrir.Visible());
    EXPECT_TRUE(QDir(donnees() + QStringLiteral("/SOC1/ecr")).entryList(QDir::Files).isEmpty());

    // The close box during a run does nothing.
    moteur->conversionRefusee = false;
    pilote->clique(w.btNouveau);
    EXPECT_EQ(w.PageCourante(), 1);
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
    bool tente = false;
    moteur->pendantLigne = [&] {
        if (tente) return;
        tente = true;
        pilote->fermeParCaseSysteme(w);
        EXPECT_NE(pilote->fenetre(QStringLiteral("FrmAssistantExport")), nullptr);
    };
    pilote->messages().vide();
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonTerminer));
    moteur->pendantLigne = nullptr;
    EXPECT_TRUE(tente);
    EXPECT_EQ(w.PageCourante(), 5);
    EXPECT_TRUE(w.btOuvrir.Visible());
    EXPECT_EQ(QDir(donnees() + QStringLiteral("/SOC1/ecr")).entryList(QDir::Files).size(), 2);
    // Afterwards the close box closes at once.
    pilote->fermeParCaseSysteme(w);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("FrmAssistantExport")), nullptr);
}

// The wizard's look: the rules under its header, the buttons' area below the pages, the
// gradients of pages 1 to 4.
TEST_F(ExportEcxFenetres, LAssistantDessineSesReglesSaZoneDeBoutonsEtLeFondDeSesPages)
{
    FrmAssistantExport& w = ouvre<FrmAssistantExport>(QStringLiteral("FrmAssistantExport"));
    vztest::verifieDecorAssistant(w, w.Page(0), { &w.Page(1), &w.Page(2), &w.Page(3), &w.Page(4) });
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonQuitter));
}

TEST_F(ExportEcxFenetres, LApercuSOuvreParSonNomEtNeRelanceRienSansChangement)
{
    FrmAssistantExport& w = ouvre<FrmAssistantExport>(QStringLiteral("FrmAssistantExport"));
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
    brancheApercu();
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonApercu));
    ASSERT_EQ(apercus.size(), 1);
    EXPECT_EQ(apercus.at(0).mid(0, 2), (QStringList { "FrmAssistantExport", "qorecrx.dll" }));
    const QString fichier = win::cheminLinux(apercus.at(0).at(2));
    // The preview holds the entries alone.
    EXPECT_EQ(pieces(fichier), (QStringList { "AC", "VE" }));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("<PC"));
    f.close();
    // Nothing changed: the same file, not written again.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("<!-- vu -->");
    f.close();
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonApercu));
    ASSERT_EQ(apercus.size(), 2);
    EXPECT_EQ(apercus.at(1), apercus.at(0));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("<!-- vu -->"));
    f.close();
    // A period without entries: "Fichier vide".
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
    w.SaisieDate(0).Text(QStringLiteral("01/06/2008"));
    w.SaisieDate(1).Text(QStringLiteral("30/06/2008"));
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonApercu));
    ASSERT_EQ(apercus.size(), 3);
    EXPECT_EQ(apercus.at(2).at(1), QStringLiteral("Fichier vide"));
    EXPECT_NE(apercus.at(2).at(2), apercus.at(0).at(2));
}

// The ECR preview finds the journals' files where the run wrote them, in the folder it made itself,
// and shows the one chosen.
TEST_F(ExportEcxFenetres, LApercuEcrListeLesFichiersQueLExportAEcrits)
{
    exchange::enregistreFrmApercuExpert();
    enregistres << QStringLiteral("FrmApercu_Expert");
    FrmAssistantExport& w = ouvre<FrmAssistantExport>(QStringLiteral("FrmAssistantExport"));
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
    w.ListType.ListIndex(1);
    ASSERT_EQ(w.ListType.List(1), QStringLiteral("Export écritures TALVERE ECR"));
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonApercu));
    forms::DoEvents();
    auto* apercu
        = dynamic_cast<exchange::FrmApercu_Expert*>(pilote->fenetre(QStringLiteral("FrmApercu_Expert")));
    ASSERT_NE(apercu, nullptr);
    EXPECT_EQ(apercu->ModeAffichage(), exchange::FrmApercu_Expert::ModeTexte);
    ASSERT_EQ(apercu->lvFichiers.ListCount(), 2);
    EXPECT_EQ(apercu->lvFichiers.List(0), QStringLiteral("ecrAC  .dat"));
    EXPECT_EQ(apercu->lvFichiers.List(1), QStringLiteral("ecrVE  .dat"));
    apercu->lvFichiers.ListIndex(1);
    pilote->clique(apercu->lvFichiers);
    const QString texte = apercu->rtbTexte.Text();
    EXPECT_EQ(texte.size(), 2 * (exchange::kLongueurLigneECR + 2));
    EXPECT_EQ(texte.mid(8, 9), QStringLiteral("411000   "));
    pilote->clique(apercu->Bouton(exchange::FrmApercu_Expert::BoutonQuitter));
    forms::DoEvents();
}

TEST_F(ExportEcxFenetres, LExportCompressePartParMailEtLArchiveEstEffacee)
{
    programmeMail();
    FrmAssistantExport& w = assistantPage4(0);
    pilote->clique(w.Coche(4));
    pilote->saisit(w.Saisie2(4), QStringLiteral(" compta@cabinet.fr;Durand"));
    // Ctrl+K: the address resolved, the name the address book does not know dropped.
    pilote->touche(75, forms::vbCtrlMask);
    EXPECT_EQ(w.Saisie2(4).Text(), QStringLiteral("compta@cabinet.fr"));
    EXPECT_EQ(exchange::destinataires().AdressesDestinataires, QStringLiteral("compta@cabinet.fr;"));
    pilote->clique(w.CocheZIP);
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonTerminer));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(w.PageCourante(), 5);
    const QStringList a = argumentsMail();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(
        a.at(a.indexOf(QStringLiteral("--subject")) + 1), QStringLiteral("Export écritures TALVERE ECX"));
    EXPECT_EQ(a.mid(a.size() - 2), (QStringList { "--to", "compta@cabinet.fr" }));
    const QString piece = a.at(a.indexOf(QStringLiteral("--attach")) + 1);
    EXPECT_TRUE(piece.startsWith(print::DossierMail()));
    EXPECT_TRUE(piece.endsWith(QStringLiteral("/qor.zip")));
    EXPECT_TRUE(QFileInfo(piece).isFile());
    // The archive beside the export is gone; the export stays as the copy kept.
    EXPECT_FALSE(QFileInfo::exists(donnees() + QStringLiteral("/SOC1/qor.zip")));
    EXPECT_TRUE(QFileInfo::exists(donnees() + QStringLiteral("/SOC1/qor.ecx")));
    EXPECT_EQ(w.Texte0(5).Caption(),
        QStringLiteral("L'export est maintenant réalisé.\r\nLe fichier a été envoyé par mail à "
                       "compta@cabinet.fr. Une copie du fichier envoyé a été enregistrée sur ")
            + donnees() + QStringLiteral("/SOC1/qor.ecx. "));
}

TEST_F(ExportEcxFenetres, UnEnvoiRefuseRameneALaDestinationEtLExportReste)
{
    programmeMail(4);
    FrmAssistantExport& w = assistantPage4(0);
    pilote->clique(w.Coche(4));
    pilote->saisit(w.Saisie2(4), QStringLiteral("compta@cabinet.fr"));
    pilote->clique(w.Bouton(FrmAssistantExport::BoutonTerminer));
    ASSERT_EQ(textesBoites().size(), 2) << textesBoites().join(u'|').toStdString();
    EXPECT_TRUE(textesBoites().at(0).startsWith(QStringLiteral("L'erreur MAPI suivante s'est produite")));
    EXPECT_EQ(textesBoites().at(1), QStringLiteral("Le fichier d'export n'a pas pu être envoyé."));
    EXPECT_EQ(w.PageCourante(), 4);
    EXPECT_TRUE(w.Page(4).Visible());
    EXPECT_TRUE(w.Bouton(FrmAssistantExport::BoutonQuitter).Enabled());
    EXPECT_TRUE(w.Bouton(FrmAssistantExport::BoutonTerminer).Enabled());
    EXPECT_TRUE(QFileInfo::exists(donnees() + QStringLiteral("/SOC1/qor.ecx")));
}

// ECR files of an earlier export in the destination: "Non" keeps them beside the new ones, "Oui"
// removes them first.
TEST_F(ExportEcxFenetres, LesAnciensFichiersEcrRestentOuPartentSelonLaReponse)
{
    FrmAssistantExport& w = assistantPage4(1);
    for (const char* reponse : { "Non", "Oui" }) {
        SCOPED_TRACE(reponse);
        QDir(donnees()).mkpath(QStringLiteral("SOC1/ecr"));
        QFile ancien(donnees() + QStringLiteral("/SOC1/ecr/ecrOD  .dat"));
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.close();
        pilote->messages().vide();
        pilote->messages().reponds(QString::fromLatin1(reponse));
        pilote->clique(w.Bouton(FrmAssistantExport::BoutonTerminer));
        ASSERT_EQ(pilote->messages().boites().size(), 1);
        EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Avertissement"));
        EXPECT_EQ(QFileInfo::exists(ancien.fileName()), QLatin1String(reponse) == QLatin1String("Non"));
        EXPECT_TRUE(QFileInfo::exists(donnees() + QStringLiteral("/SOC1/ecr/ecrVE  .dat")));
        EXPECT_EQ(w.PageCourante(), 5);
        pilote->clique(w.btNouveau);
        pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
        pilote->clique(w.Bouton(FrmAssistantExport::BoutonSuivant));
    }
}

} // namespace

#include "test_exportecxfenetres.moc"
