/*
 * Locates the linked financial module's database from the link object and the module's own ini
 * file, then opens it for reading. OuvreBaseFinanciere relies on CheminBaseFinanciere for the
 * name, and each step that fails gives an empty path or an empty database instead of an error. A
 * caller therefore tests the result and need not catch anything for a missing link.
 */
#include "exchange/basefinanciere.h"

#include "company/lienfinancier.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QFileInfo>

namespace exchange {

namespace {

    QString litChemin(const QString& cle, const QString& ini)
    {
        QString valeur;
        // The section is fixed and 500 is the length handed to the read; the returned count cuts
        // the buffer before trimming, and a missing key gives the empty default.
        const qint32 n = core::LitProfil(QStringLiteral("Chemin"), cle, QString(), valeur, 500, ini);
        return valeur.left(n).trimmed();
    }

    // A folder's own name: no separator, no drive, not "." or "..".
    bool nomDeDossier(const QString& code)
    {
        return !code.isEmpty() && code != QLatin1String(".") && code != QLatin1String("..")
            && !code.contains(u'\\') && !code.contains(u'/') && !code.contains(u':');
    }

} // namespace

QString CheminBaseFinanciere()
{
    const automation::Objet& lien = company::etatFinancier().LienFinancier;
    if (lien.IsNothing()) return {};
    QString programme;
    QString code;
    try {
        programme = vb::CStr(lien.lit(QStringLiteral("RepertExe"))).trimmed();
        code = vb::CStr(lien.lit(QStringLiteral("Dossier"))).trimmed();
    } catch (const vb::Erreur&) {
        // A link object that fails on either property counts as no link.
        return {};
    }
    if (programme.isEmpty() || !nomDeDossier(code)) return {};
    const QString ini = core::AvecAntislash(programme) + QStringLiteral("Projet.ini");
    QString donnees = litChemin(QStringLiteral("UNC"), ini);
    // UNC wins only if its folder exists; otherwise Nom replaces it, even when Nom is empty, which
    // ends the search just below.
    if (donnees.isEmpty() || !core::DossierExiste(donnees)) donnees = litChemin(QStringLiteral("Nom"), ini);
    if (donnees.isEmpty()) return {};
    // The data folder and the file's code are two levels of the path, whether or not the folder
    // was written with its final "\".
    const QString dossier = core::AvecAntislash(core::AvecAntislash(donnees) + code);
    if (!core::DossierExiste(dossier)) return {};
    return dossier + QStringLiteral("Finance.mdb");
}

dao::Database OuvreBaseFinanciere()
{
    if (!company::etatFinancier().LienFinancierDefini) return {};
    const QString chemin = CheminBaseFinanciere();
    if (chemin.isEmpty()) return {};
    const QString local = win::cheminLinux(chemin);
    if (!QFileInfo(local).isFile()) return {};
    try {
        // Shared, not exclusive, and read-only.
        return dao::DBEngine().OpenDatabase(local, false, true);
    } catch (const vb::Erreur&) {
        return {};
    }
}

} // namespace exchange
