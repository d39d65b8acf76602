#include "installation/installation.h"

#include "company/sauvegarde.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/registre.h"
#include "core/schema.h"
#include "platform/automation/automation.h"
#include "platform/codepage/codepage.h"
#include "platform/res/qorres.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "platform/win/documents.h"
#include "platform/win/fichiers.h"
#include "session/versions.h"
#include "shell/installation.h"
#include "tools/schema/standard.h"
#include "tools/schema/structure.h"
#include "vat/controletva.h"
#include "vat/rubriques.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace installation {

namespace {

    const QString kFichierVersion = QStringLiteral("VUREZO.dat");
    const QString kPlan = QStringLiteral("PCG.TXT");
    // The edition masters the build makes from the editions' content: the models and the rubric
    // settings, which a new data folder takes from the program folder.
    const QString kModelesEdition = QStringLiteral("PrmEdt.mdb");
    const QString kRubriques = QStringLiteral("ParamRub.Dat");
    const QString kProjet = QStringLiteral("PROJET.INI");
    const QString kReglages = QStringLiteral("VUREZO.ini");
    // The version file's lines 2 and 3 name the program's levels after their label.
    const QString kLigneStructure = QStringLiteral("Structure : ");
    const QString kLigneParametres = QStringLiteral("Paramètres : ");

    [[noreturn]] void echec(const QString& raison)
    {
        throw vb::Erreur(vb::ErrAccesFichier, raison);
    }

    void creeDossier(const QString& dossier)
    {
        if (!QDir().mkpath(dossier)) echec(QStringLiteral("Impossible de créer le dossier %1.").arg(dossier));
    }

    bool plusAncien(const QFileInfo& cible, const QFileInfo& source)
    {
        return !cible.exists() || cible.lastModified() < source.lastModified()
            || cible.size() != source.size();
    }

    // A hard link when the file system allows it, else a copy; the old file goes first, so that a
    // program running from it keeps its own.
    void placeFichier(const QString& source, const QString& cible)
    {
        QDir().mkpath(QFileInfo(cible).absolutePath()); // the pictures' year folders
        QFile::remove(cible);
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(cible).constData()) == 0) return;
        if (!QFile::copy(source, cible))
            echec(QStringLiteral("Impossible de copier %1 dans %2.").arg(source, cible));
        QFile::setPermissions(cible, QFileInfo(source).permissions());
    }

    QStringList lignes(const QByteArray& octets)
    {
        QString texte = codepage::fromCp1252(octets);
        texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList l = texte.split(u'\n');
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }

    // The version file: written whole when missing; otherwise only a version line older than the
    // program's is brought up to it, the name and the lines after them kept.
    QString ecritVersions(const QString& fichier)
    {
        const QString structure = kLigneStructure + VersionStructure;
        const QString parametres = kLigneParametres + VersionParametres;
        QStringList l;
        QString fait;
        if (QFileInfo::exists(fichier)) {
            QFile f(fichier);
            if (!f.open(QIODevice::ReadOnly))
                echec(QStringLiteral("Impossible de lire le fichier %1.").arg(fichier));
            l = lignes(f.read(64 * 1024));
            while (l.size() < 3)
                l << QString();
            bool change = false;
            if (session::LitVersion(l[1]) < session::LitVersion(VersionStructure)) {
                l[1] = structure;
                change = true;
            }
            if (session::LitVersion(l[2]) < session::LitVersion(VersionParametres)) {
                l[2] = parametres;
                change = true;
            }
            if (!change) return {};
            fait = QStringLiteral("%1 : versions portées à %2 et %3")
                       .arg(kFichierVersion, VersionStructure, VersionParametres);
        } else {
            l = { NomSocieteDefaut, structure, parametres };
            fait = kFichierVersion;
        }
        QByteArray octets;
        for (const QString& ligne : l)
            octets += codepage::toCp1252(ligne) + "\r\n";
        // Written aside and put in place whole: a version file is never seen half-written.
        const QString travail = fichier + QStringLiteral(".nouveau");
        QFile f(travail);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size()
            || !f.flush()) {
            QFile::remove(travail);
            echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(fichier));
        }
        f.close();
        if (::rename(QFile::encodeName(travail).constData(), QFile::encodeName(fichier).constData()) != 0) {
            QFile::remove(travail);
            echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(fichier));
        }
        return fait;
    }

    // A key of the program folder's resource package, opened for this read only.
    QString cleRessource(const QString& programme, const QString& cle)
    {
        const int handle = qorres::cfg_Init(QDir(programme).filePath(QStringLiteral("config.ars")));
        if (handle == 0) return {};
        QString valeur;
        const int longueur = qorres::cfg_GetStr(handle, cle, valeur);
        qorres::cfg_Close(handle);
        return longueur >= 0 ? valeur.left(longueur).trimmed() : QString();
    }

} // namespace

QStringList FichiersProgramme()
{
    QStringList fichiers { QStringLiteral("vurezo"), QStringLiteral("libVelnor.so"),
        QStringLiteral("config.ars"), QStringLiteral("MENUICO.XML"), QStringLiteral("PRODUITS.TXT"), kPlan, kModelesEdition, kRubriques,
        RubriquesTVA2008, QStringLiteral("libqorTVA08.so"), QStringLiteral("libqorTVA07.so"),
        QStringLiteral("libQORECX.so"), QStringLiteral("ecx.xsd"), QStringLiteral("QorSage.so"),
        QStringLiteral("qorEbpV3.so"), QStringLiteral("QorEBP.so"),
        QStringLiteral("TVA/Lettre/08/ArretCA3.jpg"), QStringLiteral("TVA/3516/08/3516_1.jpg"),
        QStringLiteral("TVA/3516/08/3516_2.jpg"), QStringLiteral("TVA/Lettre/07/ArretCA3.jpg"),
        QStringLiteral("TVA/3516/07/3516_1.jpg"), QStringLiteral("TVA/3516/07/3516_2.jpg"),
        QStringLiteral("TVA/NOT/08/noticeTVA.pdf") };
    // The eight pages of the 2007 notice.
    for (int page = 1; page <= 8; ++page)
        fichiers << QStringLiteral("TVA/NOT/07/NOTCA3_%1.jpg").arg(page);
    return fichiers;
}

QStringList InstalleFichiersProgramme(const QString& source, const QString& programme)
{
    QStringList faits;
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(programme).canonicalFilePath()) return faits;
    creeDossier(programme);
    const QDir s(source);
    const QDir p(programme);
    // The help book goes along: every page of "aide/" (F1 and Général > Aide open it there).
    QStringList fichiers = FichiersProgramme();
    for (const QString& page :
        QDir(s.filePath(DossierAide)).entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name))
        fichiers << DossierAide + u'/' + page;
    for (const QString& nom : std::as_const(fichiers)) {
        const QFileInfo origine(s.filePath(nom));
        if (!origine.exists())
            echec(QStringLiteral("Le fichier %1 manque au programme.").arg(origine.filePath()));
        if (!plusAncien(QFileInfo(p.filePath(nom)), origine)) continue;
        placeFichier(origine.filePath(), p.filePath(nom));
        faits << nom;
    }
    return faits;
}

QStringList InstalleDonnees(const QString& donnees, const QString& programme)
{
    QStringList faits;
    creeDossier(donnees);
    // The edition masters of the program first: the structure alone would make a PrmEdt.mdb
    // without any model.
    faits << InstalleMaitresEditions(donnees, programme);
    core::schema::Registre registre;
    structure::declareTout(registre);
    faits << core::schema::CreeBasesMaitres(donnees, structure::AvecContenuStandard(registre));
    if (structure::CreeBaseStandardEnPlace(donnees, registre, false)) faits << structure::BaseStandard;
    // The delivered VAT rubric set into the masters that have no rubric yet (a master made
    // before keeps what it has; a file the program cannot read as a master is the user's and
    // stays as it is).
    const QString rubriquesTva = QDir(programme).filePath(vat::FichierRubriquesLivrees);
    if (QFileInfo::exists(rubriquesTva))
        for (const QString& maitre : { core::schema::BaseDossier, structure::BaseStandard }) {
            try {
                vat::CompleteRubriquesMaitre(QDir(donnees).filePath(maitre), rubriquesTva);
            } catch (const vb::Erreur&) {
            }
        }
    // The delivered views of the VAT control edition into the masters that have none.
    for (const QString& maitre : { core::schema::BaseDossier, structure::BaseStandard }) {
        try {
            vat::CompleteVuesControleMaitre(QDir(donnees).filePath(maitre));
        } catch (const vb::Erreur&) {
        }
    }
    const QString plan = QDir(donnees).filePath(kPlan);
    if (!QFileInfo::exists(plan)) {
        const QString origine = QDir(programme).filePath(kPlan);
        // Without the chart beside the program, a company is still created from the standard base.
        if (QFileInfo::exists(origine)) {
            if (!QFile::copy(origine, plan))
                echec(QStringLiteral("Impossible de copier %1 dans %2.").arg(origine, plan));
            faits << kPlan;
        }
    }
    faits << EcritFichierVersion(donnees);
    faits << EcritReglagesNouvelleInstallation(donnees);
    return faits;
}

QStringList EcritReglagesNouvelleInstallation(const QString& donnees)
{
    const QString ini = win::cheminWindows(QDir(donnees).filePath(kReglages));
    // Either name of the file (the one the program keeps it under, or a plain one it will move
    // there), in any case.
    for (const QString& nom : { core::NomIniTxt(ini), ini })
        if (QFileInfo::exists(win::cheminLinux(nom))) return {};
    // The backup method a user finds: dated zip archives into "Sauvegardes Vurezo" of the
    // documents folder, which the backup makes when it is missing.
    const QString sauvegardes
        = win::cheminWindows(QDir(win::dossierDocuments()).filePath(company::DossierSauvegardesVurezo));
    const bool ecrit = core::ChangeProfilIni(ini, [&sauvegardes](win::ChangementProfil& c) {
        c.ecrit(QStringLiteral("DIVERS"), QStringLiteral("TVAV5"), QStringLiteral("O"));
        c.ecrit(QStringLiteral("DIVERS"), QStringLiteral("EDIFACT"), QStringLiteral("V2"));
        const QString methode = QStringLiteral("Méthode 0");
        c.ecrit(methode, QStringLiteral("Nom"), company::MethodeSauvegardesVurezo);
        c.ecrit(methode, QStringLiteral("Standard"), QStringLiteral("1 (+)"));
        c.ecrit(methode, QStringLiteral("Sauvegarde"), sauvegardes);
        c.ecrit(methode, QStringLiteral("Restauration"), sauvegardes);
        // Each backup a new archive named by its moment: the earlier ones stay to restore from.
        c.ecrit(methode, company::CleArchivesDatees, QStringLiteral("O"));
        return true;
    });
    if (!ecrit) echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(ini));
    return { kReglages + QStringLiteral(" : TVAV5=O, EDIFACT=V2, méthode « ")
        + company::MethodeSauvegardesVurezo + QStringLiteral(" »") };
}

QStringList InstalleMaitresEditions(const QString& donnees, const QString& programme)
{
    QStringList faits;
    creeDossier(donnees);
    for (const QString& nom : { kModelesEdition, kRubriques }) {
        const QString cible = QDir(donnees).filePath(nom);
        const QString origine = QDir(programme).filePath(nom);
        if (QFileInfo::exists(cible) || !QFileInfo::exists(origine)) continue;
        // Copied aside and put in place whole, so that nobody opens a half-copied master.
        const QString travail = cible + QStringLiteral(".nouveau");
        QFile::remove(travail);
        if (!QFile::copy(origine, travail) || !QFile::rename(travail, cible)) {
            QFile::remove(travail);
            echec(QStringLiteral("Impossible de copier %1 dans %2.").arg(origine, cible));
        }
        faits << nom;
    }
    return faits;
}

QStringList EcritFichierVersion(const QString& donnees)
{
    const QString fait = ecritVersions(QDir(donnees).filePath(kFichierVersion));
    return fait.isEmpty() ? QStringList() : QStringList { fait };
}

QStringList EnregistreDossierDonnees(const QString& programme, const QString& donnees, bool siAbsent)
{
    const QString projet = win::cheminWindows(QDir(programme).filePath(kProjet));
    const QString voulu = core::AvecAntislash(win::cheminWindows(QDir(donnees).absolutePath()));
    QString actuel;
    core::LitProfil(QStringLiteral("Chemin"), QStringLiteral("Nom"), QString(), actuel, 500, projet);
    actuel = actuel.trimmed();
    if (siAbsent) {
        QString unc;
        core::LitProfil(QStringLiteral("Chemin"), QStringLiteral("UNC"), QString(), unc, 500, projet);
        for (const QString& d : { unc.trimmed(), actuel })
            if (!d.isEmpty() && core::DossierExiste(d)) return {};
    } else if (core::AvecAntislash(actuel).compare(voulu, Qt::CaseInsensitive) == 0) {
        return {};
    }
    if (core::EcritProfil(QStringLiteral("Chemin"), QStringLiteral("Nom"), voulu, projet) == 0)
        echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(projet));
    return { kProjet + QStringLiteral(" : ") + voulu };
}

QStringList InstalleServeur(const QString& programme)
{
    QStringList faits;
    const QString dossierProgramme = win::cheminWindows(QDir(programme).absolutePath());
    const QString editeur = cleRessource(programme, QStringLiteral("COMPANY_NAME"));
    const QString gamme = cleRessource(programme, QStringLiteral("APPLICATIF/TYPEGAMME"));
    if (editeur.isEmpty() || gamme.isEmpty())
        echec(QStringLiteral("Le paquet de ressources de %1 ne nomme ni l'éditeur ni la gamme.")
                  .arg(programme));
    const QString cle = shell::CleCheminProduit(editeur, gamme);
    if (core::LitRegistre(core::HKEY_LOCAL_MACHINE, cle, QString())
        != core::AvecAntislash(dossierProgramme)) {
        shell::EnregistreCheminProduit(editeur, gamme, dossierProgramme);
        faits << QStringLiteral("HKLM\\") + cle;
    }

    // The maker's shared folder, which the program's start expects, and the server's copy in it.
    const QString commun = core::AvecAntislash(core::RepertoireFichiersCommuns()) + QStringLiteral("BRENNAC");
    creeDossier(win::cheminLinux(commun));
    const QString source = win::cheminLinux(shell::FichierServeur(dossierProgramme, shell::BaseServeurOLE));
    const QString copie = win::cheminLinux(shell::FichierServeur(commun, shell::BaseServeurOLE));
    if (!QFileInfo::exists(source)) echec(QStringLiteral("Le serveur %1 manque au programme.").arg(source));
    if (plusAncien(QFileInfo(copie), QFileInfo(source))) {
        QFile::remove(copie);
        if (!QFile::copy(source, copie))
            echec(QStringLiteral("Impossible de copier %1 dans %2.").arg(source, copie));
        faits << QFileInfo(copie).fileName();
    }
    if (automation::BibliothequeServeur(QStringLiteral("VELNOR.ClsProjet")) != copie) {
        if (!automation::EnregistreServeur(copie))
            echec(QStringLiteral("Le serveur %1 n'a pas pu être enregistré.").arg(copie));
        faits << QStringLiteral("VELNOR.ClsProjet");
    }
    const QString alias = cleRessource(programme, QStringLiteral("applicatif/NomServeurOLEVurezoV4"));
    if (shell::AligneClsidServeur(shell::BaseServeurOLE, alias))
        faits << alias + QStringLiteral(".ClsProjet");
    return faits;
}

QStringList Installe(const QString& programme, const QString& donnees, const QString& source)
{
    QStringList faits;
    if (!source.isEmpty()) faits << InstalleFichiersProgramme(source, programme);
    faits << InstalleDonnees(donnees, programme);
    faits << EnregistreDossierDonnees(programme, donnees);
    faits << InstalleServeur(programme);
    return faits;
}

} // namespace installation
