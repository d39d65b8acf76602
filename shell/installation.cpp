/*
 * Copies an automation server from the program folder to the shared folder when it is missing,
 * older or forced, then registers it and points an alias at it. The order matters: registration
 * works on the installed copy, and the alias takes the class identifier that registration leaves
 * in the registry. Registration reports its own errors and does not pass them on, so a successful
 * installation result means the library was copied, not that it was registered.
 */
#include "shell/installation.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/registre.h"
#include "platform/automation/automation.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "session/produits.h"
#include "shell/demarrage.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

namespace {

// An empty result means not registered, and the callers rely on that.
QString clsid(const QString& prefixe)
{
    return core::LitRegistre(core::HKEY_CLASSES_ROOT, prefixe + QStringLiteral(".ClsProjet\\Clsid"), QString()).trimmed();
}

QString nomCanonique(const QString& base)
{
    QString b = base.toLower();
    if (!b.isEmpty()) b[0] = b[0].toUpper();
    return QStringLiteral("lib") + b + QStringLiteral(".so");
}

} // namespace

// An existing file is matched without regard to case and returned in its real spelling, since the
// Linux file system distinguishes case. For base "ABC", a file "libABC.so" is found as such;
// without a match the answer is "libAbc.so", which then serves as the name for a first copy.
QString FichierServeur(const QString& dossier, const QString& base)
{
    const QString nom = nomCanonique(base);
    const QDir d(win::cheminLinux(dossier));
    for (const QString& f : d.entryList(QDir::Files))
        if (f.compare(nom, Qt::CaseInsensitive) == 0) return core::AvecAntislash(dossier) + f;
    return core::AvecAntislash(dossier) + nom;
}

void EnregistreCheminProduit(const QString& editeur, const QString& gamme, const QString& dossierProgramme)
{
    // A blank maker or range would give an incomplete key, so nothing is written.
    if (editeur.trimmed().isEmpty() || gamme.trimmed().isEmpty()) return;
    core::EcritRegistre(core::HKEY_LOCAL_MACHINE, CleCheminProduit(editeur, gamme), QString(),
        core::AvecAntislash(dossierProgramme), true);
}

QString ServeurSource(const QString& base)
{
    // The start-up installs the server before the main window's loading records the program folder.
    const QString& rep = core::programme().RepProgramme;
    return FichierServeur(rep.isEmpty() ? win::dossierProgramme() : rep, base);
}

QString ServeurInstalle(const QString& base)
{
    return FichierServeur(core::AvecAntislash(core::RepertoireFichiersCommuns()) + QStringLiteral("BRENNAC"), base);
}

bool InstalleServeurOLE(const QString& base, const QString& alias, bool force)
{
    try {
        const QString source = ServeurSource(base);
        const QString installe = ServeurInstalle(base);
        // Without a source there is nothing to install, even when forced, and a copy already
        // installed stays as it is.
        if (!core::FichierExiste(source)) return false;
        bool necessaire = force || !core::FichierExiste(installe);
        if (!necessaire) {
            try {
                // Strictly newer: with equal dates the installed copy is kept.
                necessaire = core::DateFichier(source).serie > core::DateFichier(installe).serie;
            } catch (const vb::Erreur&) {
                // A date that cannot be read counts as out of date, so the copy is attempted
                // instead of the whole installation being given up.
                necessaire = true;
            }
        }
        if (!necessaire) return false;
        // The maker's shared folder must already exist: it is not created here.
        if (!core::CopieFichier(source, installe, false)) return false;
        // The product table goes beside it: the server identifies the clients that name only
        // themselves with it.
        const QString produits
            = core::AvecAntislash(core::programme().RepProgramme.isEmpty() ? win::dossierProgramme()
                                                                           : core::programme().RepProgramme)
            + session::FichierProduits;
        // The table is optional: when it is absent, or its copy returns false, the registration
        // still goes ahead.
        if (core::FichierExiste(produits))
            core::CopieFichier(produits,
                core::AvecAntislash(core::RepertoireFichiersCommuns()) + QStringLiteral("BRENNAC\\")
                    + session::FichierProduits,
                false);
        EnregistreServeurOLE(base, true, alias);
        if (!demarrage().ModeSilencieux && !demarrage().DemarrageDerSoc) core::MsgBoite(MessageMiseAJourServeur);
        return true;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Erreur CDLL"));
        return false;
    }
}

void EnregistreServeurOLE(const QString& base, bool enregistrement, const QString& alias)
{
    // With enregistrement false only the alias is aligned; nothing is unregistered. If the
    // registration throws, the alias is left untouched.
    try {
        // The record is written now, by the library's own registration, before the start goes on.
        if (enregistrement) automation::EnregistreServeur(win::cheminLinux(ServeurInstalle(base)));
        AligneClsidServeur(base, alias);
    } catch (...) {
        core::GereErreur(QStringLiteral("Erreur RDLL"));
    }
}

// True only when the alias was rewritten. A blank alias, a server without a class identifier, or
// an alias that already has the right one changes nothing, so repeated calls are harmless.
bool AligneClsidServeur(const QString& base, const QString& alias)
{
    if (alias.trimmed().isEmpty()) return false;
    const QString serveur = clsid(base);
    if (serveur.isEmpty()) return false;
    const QString actuel = clsid(alias);
    if (actuel == serveur) return false;
    // Another product's registration is never taken over: only a missing alias, or one whose class
    // is registered nowhere, is pointed at this server.
    if (!actuel.isEmpty()
        && !core::LitRegistre(core::HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + actuel + QStringLiteral("\\InprocServer32"), QString())
                .isEmpty())
        return false;
    // Reached, for example, when the alias names a class whose InprocServer32 entry is empty or
    // gone.
    core::EcritRegistre(core::HKEY_CLASSES_ROOT, alias + QStringLiteral(".ClsProjet\\Clsid"), QString(), serveur, true);
    return true;
}

} // namespace shell
