#include "core/ini.h"

#include "core/etat.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/profil.h"

#include <QFile>
#include <QFileInfo>

namespace core {

namespace {

    constexpr qint32 kTailleTamponIni = 500;

    // Applies the ".TXT" rule and moves a plain file found alone; the name to use.
    QString prepareFichier(const QString& fichier)
    {
        const QString enUsage = NomIniTxt(fichier);
        if (enUsage != fichier) {
            const QString cible = win::cheminLinux(enUsage);
            const QString source = win::cheminLinux(fichier);
            // A failed move leaves the plain file; the ".TXT" name then starts empty.
            if (!QFileInfo::exists(cible) && QFileInfo(source).isFile()) QFile::rename(source, cible);
        }
        return enUsage;
    }

    QString litDans(const QString& fichier, const QString& section, const QString& cle)
    {
        QString retour;
        const qint32 n = LitProfil(section, cle, QString(), retour, kTailleTamponIni, fichier);
        return retour.left(n);
    }

    void ecritDans(
        const QString& fichier, const QString& section, const QString& cle, const vb::Variant& valeur)
    {
        QString texte;
        try {
            texte = vb::CStr(valeur);
        } catch (const vb::Erreur&) {
            // A Null written as text is the empty text, as the profile writer receives it.
        }
        EcritProfil(section, cle, texte, fichier);
    }

} // namespace

QString NomIniTxt(const QString& fichier)
{
    if (fichier.right(4).compare(QLatin1String(".INI"), Qt::CaseInsensitive) == 0)
        return fichier + QStringLiteral(".TXT");
    return fichier;
}

qint32 LitProfil(const QString& section, const QString& cle, const QString& defaut, QString& retour,
    qint32 taille, const QString& fichier)
{
    return win::GetPrivateProfileString(section, cle, defaut, retour, taille, prepareFichier(fichier));
}

qint32 EcritProfil(const QString& section, const QString& cle, const QString& valeur, const QString& fichier)
{
    return win::WritePrivateProfileString(section, cle, valeur, prepareFichier(fichier)) ? 1 : 0;
}

bool ChangeProfilIni(const QString& fichier, const std::function<bool(win::ChangementProfil&)>& change)
{
    return win::ChangeProfil(prepareFichier(fichier), change);
}

QString SectionPoste()
{
    return QStringLiteral("Poste : ") + programme().NumPoste;
}

QString LitIni(const QString& section, const QString& cle)
{
    return litDans(programme().FichierIni, section, cle);
}

void EcritIni(const QString& section, const QString& cle, const vb::Variant& valeur)
{
    ecritDans(programme().FichierIni, section, cle, valeur);
}

QString LitIniAux(const QString& section, const QString& cle)
{
    return litDans(dossier().FichierIniSte, section, cle);
}

void EcritIniAux(const QString& section, const QString& cle, const vb::Variant& valeur)
{
    ecritDans(dossier().FichierIniSte, section, cle, valeur);
}

} // namespace core
