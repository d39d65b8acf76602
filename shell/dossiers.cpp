/*
 * Creates, checks, renames and deletes company folders under RepDonnees while keeping other
 * workstations off them through the task registry. The registry works on one current company key,
 * so an operation first points it at the company concerned, takes its option there, does the disk
 * work, releases the option under the key that took it and then moves the key again. The open
 * company's code in core::dossier() is shared state: it tells which company to return to, and
 * renaming or deleting changes it. An open company is closed before its folder is touched.
 */
#include "shell/dossiers.h"

#include "company/lienfinancier.h"
#include "company/reservations.h"
#include "company/taches.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/vb/erreur.h"
#include "platform/win/fichiers.h"
#include "session/acces.h"
#include "session/societe.h"

namespace shell {

namespace {

    // Options 4 and 5 are taken with VerifSocieteLibre and released with LibereOptionExclusive,
    // option 7 with VerifAccesPoste and LibereOption. The number released must be the one that was
    // taken.
    constexpr int kOptionCreation = 4;
    constexpr int kOptionSuppression = 5;
    constexpr int kOptionRensGen = 7;

    // The code is appended directly, so RepDonnees must already end with a backslash. The result
    // has none, which is why callers add one before a file name.
    QString dossierDe(const QString& code)
    {
        return core::programme().RepDonnees + code;
    }

    bool existe(const QString& code)
    {
        return core::DossierExiste(dossierDe(code));
    }

    // Deletes the files directly in the folder, twice when some remain, then the folder itself;
    // true when the folder is gone. Sub-folders stay (and so does the folder holding them).
    bool supprimeDossier(const QString& dossier)
    {
        const QString motif = core::AvecAntislash(dossier) + QStringLiteral("*.*");
        // The second pass runs only if a deletion failed in the first, after pending events have
        // been handled in between.
        for (int passe = 0; passe < 2; ++passe) {
            bool reste = false;
            for (const win::EntreeRepertoire& e : win::FindFiles(motif)) {
                if (e.attributs & win::FILE_ATTRIBUTE_DIRECTORY) continue;
                if (!win::DeleteFile(core::AvecAntislash(dossier) + e.nom)) reste = true;
            }
            core::ecran().DoEvents();
            if (!reste) break;
        }
        // Windows removes only an empty folder, so a file or sub-folder left behind makes this
        // fail. The answer comes from looking at the disk again, and a folder that was never there
        // counts as gone.
        win::RemoveDirectory(dossier);
        return !core::DossierExiste(dossier);
    }

    // Works for both kinds of line ending: "ABC\r\n12" and "ABC\n12" both give "ABC". An empty
    // text gives an empty string.
    QString premiereLigne(const QString& fichier)
    {
        const QString texte = core::LitFichier(fichier);
        return texte.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    }

} // namespace

QString CodeProvisoire(int n)
{
    return QStringLiteral("SOC") + (n < 100 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString::number(n));
}

bool DossierNouveau()
{
    core::DossierOuvert& d = core::dossier();
    if (!d.CodeDossier.isEmpty()) return false;
    // Takes the lowest free number, so gaps are filled: with SOC01 and SOC03 present the new
    // folder is SOC02. A failed creation ends the search instead of moving on to the next number.
    for (int n = 1;; ++n) {
        const QString candidat = CodeProvisoire(n);
        if (existe(candidat)) continue;
        if (!DossierCreer(candidat)) return false;
        d.CodeDossier = candidat;
        return true;
    }
}

// The registry key is moved to the new code for the whole creation, and each way out puts it back
// on the company that is open, if there is one.
bool DossierCreer(const QString& code, bool silencieux)
{
    company::RegistreTaches& r = company::registre();
    core::DossierOuvert& d = core::dossier();
    const core::Programme& p = core::programme();
    r.CleSociete(code);
    if (!company::VerifSocieteLibre(kOptionCreation)) {
        r.CleSociete(d.CodeDossier);
        return false;
    }
    core::AfficheStatut(QStringLiteral("Création de la société en cours ..."));
    // The message is prepared before the step it describes and replaced once the folder exists, so
    // whatever fails, the text shown belongs to the stage reached.
    QString echec = QStringLiteral("Le nom ") + code + QStringLiteral(" est incorrect ou existe déjà.@Veuillez "
                                                                     "resaisir le nom du dossier.");
    const QString dossier = dossierDe(code);
    bool ok = false;
    bool cree = false;
    if (!existe(code) && win::CreateDirectory(dossier)) {
        cree = true;
        echec = QStringLiteral("La copie des fichiers maîtres ne peut s'effectuer.");
        const QString cible = core::AvecAntislash(dossier);
        // The chain stops at the first copy that fails. A company with only some of its files is
        // not kept: the folder is then removed below.
        ok = win::CopyFile(p.RepDonnees + QStringLiteral("Vurezo.mdb"), cible + QStringLiteral("Vurezo.mdb"), true)
            && win::CopyFile(p.RepDonnees + QStringLiteral("PrmEdt.mdb"), cible + QStringLiteral("PrmEdt.mdb"), true)
            && win::CopyFile(p.RepDonnees + QStringLiteral("VUREZO.dat"), cible + QStringLiteral("Ste.Dat"), true);
        if (ok) d.RaisonSocialeDossier = premiereLigne(cible + QStringLiteral("Ste.Dat"));
    }
    if (!ok) {
        // The half-made folder goes; this workstation holds the company alone meanwhile, so no
        // other check stands in the way.
        if (cree) supprimeDossier(dossier);
        if (!silencieux)
            core::MsgBoite(QStringLiteral("!#") + echec, QStringLiteral("Création dossier ") + code);
    }
    core::AfficheStatut(QString());
    // Released under the new company's key, where it was taken.
    r.CleSociete(code);
    company::LibereOptionExclusive(kOptionCreation);
    r.CleSociete(d.CodeDossier);
    return ok;
}

bool DossierTestOk(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    // The open company's own code is accepted before any other test, since its folder naturally
    // exists and would otherwise be refused as a duplicate.
    if (!c.isEmpty() && c == core::dossier().CodeDossier.toUpper()) return true;
    QString refus;
    if (c.isEmpty()) {
        refus = QStringLiteral("Vous devez renseigner le nom du dossier");
    } else {
        // Only unaccented letters and digits pass, after trimming and upper-casing: "soc01 " is
        // checked as "SOC01", while "AB-1" is refused and the message names "-". The first bad
        // character ends the loop, and the disk is looked at only for a well-formed code.
        for (const QChar ch : c) {
            const bool permis = (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
                || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'));
            if (!permis) {
                refus = QStringLiteral("Caractère invalide '") + ch + QLatin1Char('\'');
                break;
            }
        }
        if (refus.isEmpty() && existe(c)) refus = QStringLiteral("Le répertoire ") + c + QStringLiteral(" existe déjà.");
    }
    if (refus.isEmpty()) return true;
    core::MsgBoite(QStringLiteral("!#") + refus, QStringLiteral("Dossier"));
    return false;
}

bool RenommeDossier(const QString& nouveauCode)
{
    core::DossierOuvert& d = core::dossier();
    company::RegistreTaches& r = company::registre();
    const QString nouveau = nouveauCode.trimmed().toUpper();
    const QString ancien = d.CodeDossier;
    // The comparison ignores case, so typing "soc01" for SOC01 is no rename and returns false
    // before anything is registered or closed.
    if (nouveau == ancien.toUpper()) return false;
    r.CleSociete(nouveau);
    // The new code is reserved while the company is still open, so a refusal here costs nothing
    // but putting the key back.
    if (!session::VerifAccesPoste(-1, session::MotifSocieteUtilisee)) {
        r.CleSociete(ancien);
        return false;
    }
    bool ok = false;
    bool ferme = false;
    if (session::VerifAccesPoste(kOptionRensGen)) {
        // Windows will not move a folder while files in it are open, so the company is closed
        // first. `ferme` remembers this so that it is reopened below whether or not the move
        // worked.
        session::FermeDossier();
        ferme = true;
        if (!existe(nouveau)) {
            try {
                ok = win::MoveFile(dossierDe(ancien), dossierDe(nouveau));
            } catch (const vb::Erreur&) {
                ok = false;
            }
        }
        if (ok) {
            // After a successful move the entries under the old code are released and those taken
            // under the new one stay. The failure branch does the opposite: the key is still on
            // the new code there, so the new entries go and the old ones remain.
            r.CleSociete(ancien);
            session::LibereOption(kOptionRensGen);
            session::LibereOption(-1);
            d.CodeDossier = nouveau;
            r.CleSociete(nouveau);
            // From here the folder has already moved, so an error in the journal or in the
            // accounting link is swallowed rather than reported as a failed rename.
            try {
                session::JournalUtilisateur(QStringLiteral("Renseignement généraux"), QStringLiteral("Renomme le dossier"));
            } catch (const vb::Erreur&) {
            }
            company::EtatFinancier& f = company::etatFinancier();
            if (!f.DossierF.isEmpty() && !f.LienFinancier.IsNothing()) {
                try {
                    f.LienFinancier.ecrit(QStringLiteral("AppClient"), vb::Variant(core::programme().CodeAppClient));
                    f.LienFinancier.ecrit(QStringLiteral("AppClientRepert"),
                        vb::Variant(core::AvecAntislash(dossierDe(nouveau))));
                    f.LienFinancier.appelle(QStringLiteral("DossierLien"));
                } catch (const vb::Erreur&) {
                }
            }
        } else {
            session::LibereOption(kOptionRensGen);
            session::LibereOption(-1);
            r.CleSociete(ancien);
        }
    } else {
        session::LibereOption(-1);
        r.CleSociete(ancien);
    }
    if (ferme) {
        // CodeDossier holds the new code after a success and the old one after a failure, so this
        // reopens the company under the name its folder really has.
        session::OuvreSte();
        company::EtatFinancier& f = company::etatFinancier();
        if (f.LienFinancier.IsNothing() && f.LienFinancierDefini) company::EtablitLienFinancier();
    }
    return ok;
}

bool DossierEffacer(const QString& code)
{
    core::DossierOuvert& d = core::dossier();
    company::RegistreTaches& r = company::registre();
    // Case is ignored because Windows folder names ignore it: "soc01" designates the open company
    // SOC01.
    const bool ouverte = !d.CodeDossier.isEmpty() && code.compare(d.CodeDossier, Qt::CaseInsensitive) == 0;
    r.CleSociete(code);
    // This workstation's own use of the open company is no conflict: only other workstations
    // keep it from being deleted.
    if (!company::VerifSocieteLibre(kOptionSuppression, ouverte)) {
        r.CleSociete(d.CodeDossier);
        return false;
    }
    bool poursuit = true;
    company::EtatFinancier& f = company::etatFinancier();
    if (ouverte && f.LienFinancierDefini && company::ErreurLienFinancier(false))
        poursuit = company::DelieDossierFinancier(company::EstMaitreFinancier());
    bool ok = false;
    if (poursuit) {
        // Closing comes before deleting, since files still held open could not be removed and the
        // folder would stay.
        if (ouverte) session::FermeDossier();
        ok = supprimeDossier(dossierDe(code));
    }
    // Released while the key is still on the company being deleted, where the option was taken.
    company::LibereOptionExclusive(kOptionSuppression);
    if (ouverte) {
        session::LibereOption(-1);
        d.CodeDossier.clear();
    }
    r.CleSociete(d.CodeDossier);
    return ok;
}

} // namespace shell
