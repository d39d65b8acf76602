/*
 * Finds a product's program folder from the registry, then from a client's registered server, then
 * from the user, and reads the data folder from the PROJET.INI found there.
 * DossierDonneesApplication starts from RepertoireApplication, so asking for the data can also
 * open the folder choice and write the registry when demande is true. The key built by
 * CleCheminProduit serves both the read and the write back.
 */
#include "session/repertoireapplication.h"

#include "core/fichiers.h"
#include "core/ini.h"
#include "core/registre.h"
#include "core/servicesecran.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

namespace session {

namespace {

    // An error raised by the check counts as an absent folder, so the callers move on to their
    // next source.
    bool dossierExistant(const QString& dossier)
    {
        try {
            return !dossier.trimmed().isEmpty() && core::DossierExiste(dossier.trimmed());
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    // The folder of the program registered for the client's class: its server path less the
    // program's file name.
    QString dossierClasseClient(const QString& codeClient)
    {
        const QString clsid = core::LitRegistre(core::HKEY_LOCAL_MACHINE,
            QStringLiteral("SOFTWARE\\Classes\\") + codeClient + QStringLiteral(".clsprojet\\Clsid"),
            QString())
                                  .trimmed();
        if (clsid.isEmpty()) return {};
        const QString serveur = core::LitRegistre(core::HKEY_LOCAL_MACHINE,
            QStringLiteral("SOFTWARE\\Classes\\CLSID\\") + clsid + QStringLiteral("\\LocalServer32"),
            QString())
                                    .trimmed();
        // The cut counts from the end: for the code ABC it drops 3 + 4 = 7 characters, so
        // C:\App\ABC.exe gives C:\App\. The registered path must therefore end with that file
        // name, with no quote or argument after it.
        const qsizetype programme = codeClient.size() + 4; // "<code>.exe"
        if (serveur.size() <= programme) return {};
        return serveur.left(serveur.size() - programme);
    }

} // namespace

QString CleCheminProduit(const QString& editeur, const QString& gamme)
{
    return QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\") + editeur.trimmed().toUpper() + u'\\'
        + gamme.trimmed().toUpper();
}

QString RepertoireApplication(
    const QString& editeur, const QString& gamme, bool demande, const QString& codeClient)
{
    const QString cle = CleCheminProduit(editeur, gamme);
    QString dossier = core::LitRegistre(core::HKEY_LOCAL_MACHINE, cle, QString()).trimmed();
    if (!dossierExistant(dossier) && demande) {
        dossier.clear();
        if (!codeClient.trimmed().isEmpty()) {
            const QString client = dossierClasseClient(codeClient.trimmed());
            if (dossierExistant(client)) dossier = client;
        }
        if (dossier.isEmpty()) {
            dossier = core::ecran().ChoixDossier(TitreChoixRepertoireApplication).trimmed();
            if (dossier.startsWith(u'/')) dossier = win::cheminWindows(dossier);
        }
        // A folder found through the client is recorded too, not only one the user chose. With a
        // blank publisher or range the key would not name one product, so nothing is written.
        if (!editeur.trimmed().isEmpty() && !gamme.trimmed().isEmpty() && !dossier.isEmpty())
            core::EcritRegistre(core::HKEY_LOCAL_MACHINE, cle, QString(), core::AvecAntislash(dossier), true);
    } else if (!dossierExistant(dossier)) {
        dossier.clear();
    }
    return dossier.isEmpty() ? QString() : core::AvecAntislash(dossier);
}

QString DossierDonneesApplication(const QString& editeur, const QString& gamme, bool demande,
    const QString& codeClient, const std::optional<QString>& nouveau)
{
    const QString programme = RepertoireApplication(editeur, gamme, demande, codeClient);
    if (programme.isEmpty()) return {};
    const QString projet = programme + QStringLiteral("PROJET.INI");
    const auto lit = [&](const QString& cle) {
        QString valeur;
        core::LitProfil(QStringLiteral("Chemin"), cle, QString(), valeur, 500, projet);
        return valeur.trimmed();
    };
    QString cle = QStringLiteral("UNC");
    QString dossier = lit(cle);
    // cle keeps the entry read last, because the write back below goes to it. The "Nom" folder is
    // not tested: a missing one is still returned.
    if (!dossierExistant(dossier)) {
        cle = QStringLiteral("Nom");
        dossier = lit(cle);
    }
    if (!dossier.isEmpty()) dossier = core::AvecAntislash(dossier);
    // The stored folder already has its backslash when the two are compared; the new one is
    // compared and returned as passed.
    if (nouveau && *nouveau != dossier) {
        dossier = *nouveau;
        if (dossierExistant(dossier)) core::EcritProfil(QStringLiteral("Chemin"), cle, dossier, projet);
    }
    return dossier;
}

} // namespace session
