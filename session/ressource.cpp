/*
 * Keeps one package handle in the process's state and runs the reads, writes and extractions
 * through it. InitRessource must have set the handle first; most operations check it with
 * ouverteSinonSignale, call the library, and turn a failure into a message box built from the
 * library's last error. LitIdentiteApplication opens the package itself and copies the identity
 * keys into core::programme(), whose title the message boxes then carry. SupprimeRelation and
 * NombreSurChiffres do not use the package.
 */
#include "session/ressource.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/modbase.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "platform/codepage/codepage.h"
#include "platform/res/qorres.h"
#include "platform/vb/erreur.h"
#include "platform/win/machine.h"

namespace session {

namespace {
    // The package opened by this owner of the process's state, closed when the owner goes.
    struct EmplacementHandle
    {
        // 0 stands for no open package; every check of the handle rests on this.
        int valeur = 0;
        EmplacementHandle() = default;
        // Copying is forbidden because two owners of one handle would both close it.
        EmplacementHandle(const EmplacementHandle&) = delete;
        EmplacementHandle& operator=(const EmplacementHandle&) = delete;
        ~EmplacementHandle()
        {
            if (valeur != 0) qorres::cfg_Close(valeur);
        }
    };
    // Gives a reference, not a copy: opening and closing assign the handle through it.
    int& etatHandle()
    {
        return core::processus().etat<EmplacementHandle>().valeur;
    }

    const QString kInitialiser = QStringLiteral("Vous devez au préalable initialiser l'accès à la ressource");
    const QString kRechercheCle = QStringLiteral("Erreur lors de la recherche de valeur de clé.");
    const QString kExtraction = QStringLiteral("Erreur lors de l'extraction du fichier.");

    QString raisonBibliotheque()
    {
        QString message;
        // The library returns the length of its message. A negative one is raised to 0, since
        // left() with a negative count would give the whole text.
        const int n = qorres::cfg_GetLastErrorMessage(message);
        return message.left(std::max(n, 0)).trimmed();
    }

    // A plain box: the application's title, one "OK" button, no icon.
    void montre(const QString& texte)
    {
        core::BoiteMessage boite;
        boite.titre = core::programme().TitreApplication;
        boite.texte = texte;
        boite.boutons = { QStringLiteral("OK") };
        boite.defaut = 0;
        boite.echap = 0;
        core::ecran().MontreMessage(boite);
    }

    void signale(const QString& operation, const QString& detail)
    {
        montre(operation + QLatin1Char('\n') + detail);
    }

    // With no package open, every operation but the extractions says so under the key message.
    bool ouverteSinonSignale(const QString& operation = kRechercheCle)
    {
        if (etatHandle() != 0) return true;
        signale(operation, kInitialiser);
        return false;
    }

    // The folder held in the program's state comes first; the platform's answer serves only while
    // that one is empty.
    QString dossierDuProgramme()
    {
        const QString& rep = core::programme().RepProgramme;
        return rep.isEmpty() ? win::dossierProgramme() : rep;
    }
} // namespace

bool RessourceOuverte()
{
    return etatHandle() != 0;
}

bool InitRessource(const QString& chemin)
{
    if (etatHandle() != 0) return true;
    const QString dossier = dossierDuProgramme();
    const QString executable = win::nomExecutable();
    const qsizetype point = executable.lastIndexOf(QLatin1Char('.'));
    // Only the last extension is replaced: Compta.v2.exe gives Compta.v2.ars, and a name without a
    // dot just gains .ars.
    QString candidat = dossier + QLatin1Char('\\') + (point >= 0 ? executable.left(point) : executable)
        + QStringLiteral(".ars");
    // Only the first candidate is tested for existence. A missing config.ars, or a wrong explicit
    // path, shows up as a failure of cfg_Init below.
    if (!core::FichierExiste(candidat)) candidat = dossier + QStringLiteral("\\config.ars");
    if (!chemin.trimmed().isEmpty()) candidat = chemin.trimmed();
    etatHandle() = qorres::cfg_Init(candidat);
    core::ecran().DoEvents();
    if (etatHandle() == 0) {
        signale(QStringLiteral("Erreur lors de l'initialisation de la ressource."), raisonBibliotheque());
        return false;
    }
    return true;
}

QString LitCleRessource(const QString& cle, const std::optional<vb::Variant>& defaut)
{
    if (!ouverteSinonSignale()) return {};
    QString valeur;
    const int longueur = qorres::cfg_GetStr(etatHandle(), cle, valeur, qorres::kLongueurMaxValeur);
    // A length of 0 is a key found with an empty value, so the default does not replace it; only a
    // negative length means the read failed.
    if (longueur >= 0) return valeur.left(longueur);
    if (defaut) {
        try {
            // A default that cannot be converted to text gives an empty text, still without a
            // message.
            return vb::CStr(*defaut);
        } catch (const vb::Erreur&) {
            return {};
        }
    }
    signale(kRechercheCle, raisonBibliotheque());
    return {};
}

bool EcritCleRessource(const QString& cle, const QString& valeur)
{
    if (!ouverteSinonSignale()) return false;
    // Only a positive result is a success. A failed write is reported under the same heading as a
    // failed read.
    if (qorres::cfg_SetStr(etatHandle(), cle, valeur) > 0) return true;
    signale(kRechercheCle, raisonBibliotheque());
    return false;
}

int BitmapRessource(const QString& nom)
{
    if (!ouverteSinonSignale()) return 0;
    const int bitmap = qorres::cfg_GetBitmap(etatHandle(), nom);
    if (bitmap == 0) signale(QStringLiteral("Erreur lors du chargement du bitmap."), raisonBibliotheque());
    return bitmap;
}

bool LibereBitmapRessource(int bitmap)
{
    if (!ouverteSinonSignale()) return false;
    // Success is exactly -1 for this call, unlike the other library calls here; a test for a
    // positive result would report every good release as an error.
    if (qorres::cfg_ReleaseBitmap(etatHandle(), bitmap) == -1) return true;
    signale(QStringLiteral("Erreur lors de la libération du Bitmap."), raisonBibliotheque());
    return false;
}

QByteArray DonneesBitmapRessource(int bitmap)
{
    if (bitmap == 0) return {};
    // The bytes are taken before the handle is released, and the caller must not use the handle
    // afterwards. With no package open the release is skipped.
    const QByteArray donnees = qorres::donneesBitmap(bitmap);
    if (etatHandle() != 0) qorres::cfg_ReleaseBitmap(etatHandle(), bitmap);
    return donnees;
}

qint32 TailleFichierRessource(const QString& nom)
{
    if (!ouverteSinonSignale()) return -1;
    const int taille = qorres::cfg_GetFileSize(etatHandle(), nom);
    if (taille < 0)
        signale(QStringLiteral("Erreur lors de l'évaluation de la taille du fichier."), raisonBibliotheque());
    return taille;
}

QString DonneesRessource(const QString& nom)
{
    const qint32 taille = TailleFichierRessource(nom);
    // TailleFichierRessource has already shown the message, so a second one is not added here.
    if (taille < 0) return {};
    QByteArray donnees;
    // The length passed is one more than the stored size: 11 for a file of 10 bytes, and 1 for an
    // empty file.
    if (qorres::cfg_GetBinaryData(etatHandle(), nom, donnees, taille + 1) == 0) {
        signale(QStringLiteral("Erreur lors de la lecture du fichier."), raisonBibliotheque());
        return {};
    }
    return codepage::fromCp1252(donnees);
}

qint16 ExtraitFichierRessource(const QString& nom, const QString& dossier)
{
    if (!ouverteSinonSignale(kExtraction)) return 0;
    const int resultat = qorres::cfg_ExtractFile(etatHandle(), nom, dossier);
    // Shows the library's reason alone, without the operation line that signale puts above it.
    if (resultat == 0) montre(raisonBibliotheque());
    // Any non-zero result is reduced to 1 before the narrowing; a direct cast to 16 bits would
    // turn 65536 into 0, which means failure.
    return static_cast<qint16>(resultat != 0 ? 1 : 0);
}

QString ExtraitAvecDependances(const QString& nom, const QString& dossier)
{
    if (!ouverteSinonSignale(kExtraction)) return {};
    QString chemin;
    if (qorres::cfg_ExtractWithDependencies(etatHandle(), nom, dossier, chemin) <= 0) {
        signale(kExtraction, raisonBibliotheque());
        return {};
    }
    return chemin.trimmed();
}

bool FichierRessourcePresent(const QString& nom)
{
    // The handle is tested first, so the library is not called with 0.
    return etatHandle() != 0 && qorres::cfg_GetFileSize(etatHandle(), nom) >= 0;
}

QString DossierTravailRessource()
{
    if (!ouverteSinonSignale()) return {};
    QString dossier;
    if (qorres::cfg_GetTempWorkingDirectory(etatHandle(), dossier) <= 0) {
        signale(QStringLiteral("Erreur lors de la récupération du répertoire temporaire de travail."),
            raisonBibliotheque());
        return {};
    }
    // The text is cut at the first null character, so that whatever follows it does not end up
    // inside the paths built from this folder.
    const qsizetype nul = dossier.indexOf(QChar(0));
    return nul >= 0 ? dossier.left(nul) : dossier;
}

bool FermeRessource()
{
    // In the automation server the package stays open and the handle is kept, yet the answer is
    // true.
    if (core::programme().ServeurAutomation || etatHandle() == 0) return true;
    // The handle is cleared only once the close has succeeded. After a failure it stays set, so
    // the close can be tried again, at the latest by the owner's destructor.
    if (qorres::cfg_Close(etatHandle()) != 0) {
        etatHandle() = 0;
        return true;
    }
    signale(QStringLiteral("Erreur lors de la fermeture de la ressource."), raisonBibliotheque());
    return false;
}

void reinitialiseRessource()
{
    // Unlike FermeRessource, this also closes in the automation server, and it forgets the handle
    // whatever the close returns.
    if (etatHandle() != 0) qorres::cfg_Close(etatHandle());
    etatHandle() = 0;
}

void LitIdentiteApplication()
{
    // InitRessource has already reported the failure; the start-up values stay as they were.
    if (!InitRessource()) return;
    core::Programme& p = core::programme();
    p.NomEditeur = LitCleRessource(QStringLiteral("COMPANY_NAME"));
    p.NomApplication = LitCleRessource(QStringLiteral("APPLICATION_NAME"));
    // Messages for the two keys above still carry the previous title; those for the keys below
    // carry this one.
    p.TitreApplication = p.NomEditeur + QStringLiteral(" - ") + p.NomApplication;
    p.GammeApplication = LitCleRessource(QStringLiteral("APPLICATION_GAMME"));
    p.FichierAide = LitCleRessource(QStringLiteral("APPLICATION_HELPFILE"));
    p.SiteWebEditeur = LitCleRessource(QStringLiteral("APPLICATION_WEBSITE"));
    const double fond
        = core::ValNum(vb::Variant(LitCleRessource(QStringLiteral("APPLICATIF/APPLICATION_FOND"))));
    // The range is checked first because casting a double outside it to qint32 is undefined.
    // 4294967295 gives 0, a NaN fails both comparisons and gives 0, and 12.9 is cut to 12.
    p.CouleurFond = fond >= -2147483648.0 && fond <= 2147483647.0 ? static_cast<qint32>(fond) : 0;
    p.MotPasseOutils = LitCleRessource(QStringLiteral("APPLICATIF/PASSWD_OUTILS"));
    p.TypeGamme = LitCleRessource(QStringLiteral("APPLICATIF/TYPEGAMME"));
    p.CodeAppClient = LitCleRessource(QStringLiteral("APPLICATIF/EXENAME"));
    p.ExeFinancier = LitCleRessource(QStringLiteral("APPLICATIF/EXEFIN"));
    p.ServeurFinancier = LitCleRessource(QStringLiteral("APPLICATIF/OLEFIN"));
    // The empty default makes this key optional: when it is missing, no message is shown.
    p.ServeurVurezoProduit
        = LitCleRessource(QStringLiteral("applicatif/NomServeurOLEVurezoV4"), vb::Variant(QString()));
    p.ServeurFinancierProduit
        = LitCleRessource(QStringLiteral("applicatif/NomServeurOLEFinancierV4"), vb::Variant(QString()));
    try {
        // A missing key takes the default false, which goes through text and back to a Boolean.
        // Text that CBool refuses also counts as false.
        p.SansFinancier = vb::CBool(
            vb::Variant(LitCleRessource(QStringLiteral("options/PasDeFinancier"), vb::Variant(false))));
    } catch (const vb::Erreur&) {
        p.SansFinancier = false;
    }
}

void SupprimeRelation(const QString& premier, const QString& second)
{
    try {
        core::base().DbDossier.relations().Delete(premier + second);
    } catch (const vb::Erreur&) {
        // A relation already gone, or no company open: the upgrade goes on.
    }
}

QString NombreSurChiffres(qint32 valeur, qint16 chiffres)
{
    // The zeros go in front and the right end is kept: 7 on 2 digits is "007" cut to "07". A value
    // that is too long loses its leading digits, so 123 on 2 digits gives "23".
    if (chiffres <= 0) return {};
    const QString texte = QString(chiffres, QLatin1Char('0')) + QString::number(valeur);
    return texte.right(chiffres);
}

} // namespace session
