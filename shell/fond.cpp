/*
 * Reads and writes a workstation's background settings and decides which picture file and menu
 * items apply. The picture path is built in one helper, used both to find the file and to install
 * the first copy, so the two agree as long as the process's number does not change between them.
 * One table links menu keys to stored aspect codes: reading checks a code against it, and a menu
 * choice is written through it.
 */
#include "shell/fond.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/servicesecran.h"
#include "core/ini.h"
#include "core/processus.h"

namespace shell {

namespace {

    // The data folder is joined as it stands, so it must already end with a separator. Workstation
    // "03" with number 0 gives "ImgF030.DAT".
    QString fichierPoste(const QString& numero)
    {
        return core::programme().RepDonnees + QStringLiteral("ImgF") + numero + QString::number(OctetImageFond())
            + QStringLiteral(".DAT");
    }

    struct Aspect
    {
        const char* cle;
        const char* code;
    };
    constexpr Aspect kAspects[] = { { "IMG_ORGSIZE", "O" }, { "IMG_STRETCH", "E" }, { "IMG_CENTER", "C" },
        { "IMG_TILE", "M" } };

    struct ImageFond
    {
        int octet = 0;
    };

} // namespace

int& OctetImageFond()
{
    return core::processus().etat<ImageFond>().octet;
}

QString FichierImageFond()
{
    QString fichier = fichierPoste(core::programme().NumPoste);
    // Once the mark is "O", a missing picture stays missing: its own path is returned and the
    // shared default does not come back. The returned file may not exist, so the caller must allow
    // for that.
    if (!core::FichierExiste(fichier) && core::LitIni(core::SectionPoste(), QStringLiteral("FondDefautInit")) != QLatin1String("O")) {
        const QString propre = fichier;
        fichier = core::programme().RepDonnees + QStringLiteral("ImgF.DAT");
        if (core::FichierExiste(fichier)) {
            // Marked only when the shared file is there, so a workstation that finds none can
            // still take it on a later call.
            core::EcritIni(core::SectionPoste(), QStringLiteral("FondDefautInit"), QStringLiteral("O"));
            core::CopieFichier(fichier, propre);
        }
    }
    return fichier;
}

QString AspectImageFond()
{
    const QString a = core::LitIni(core::SectionPoste(), QStringLiteral("AspectImage"));
    for (const Aspect& x : kAspects) {
        if (a == QLatin1String(x.code)) return a;
    }
    return QStringLiteral("O");
}

bool ImageFondEtiree()
{
    return AspectImageFond() == QLatin1String("E");
}

std::optional<long> CouleurFond()
{
    bool ok = false;
    // A missing or unreadable entry fails the conversion and gives no colour, which keeps it
    // distinct from a stored 0.
    const long c = core::LitIni(core::SectionPoste(), QStringLiteral("CouleurFond")).trimmed().toLong(&ok);
    if (!ok) return std::nullopt;
    return c;
}

void EcritCouleurFond(long couleur)
{
    core::EcritIni(core::SectionPoste(), QStringLiteral("CouleurFond"), QString::number(couleur));
}

QList<ElementMenuFond> MenuFond(bool imageAffichee, const QString& aspect)
{
    QList<ElementMenuFond> m { { QStringLiteral("Couleur de fond"), QStringLiteral("COULEUR"), {}, false } };
    if (!imageAffichee) {
        m.append({ QStringLiteral("Image..."), QStringLiteral("IMG_LOAD"), {}, false });
        return m;
    }
    const QString img = QStringLiteral("IMG");
    m.append({ QStringLiteral("Image"), img, {}, false });
    m.append({ QStringLiteral("Changer d'image..."), QStringLiteral("IMG_LOAD"), img, false });
    m.append({ QStringLiteral("-"), {}, img, false });
    // Ticked by exclusion, so an unknown aspect counts as natural size; "C" and "M" have no item
    // here and leave both choices unticked.
    m.append({ QStringLiteral("Taille d'origine"), QStringLiteral("IMG_ORGSIZE"), img, aspect != QLatin1String("E")
                   && aspect != QLatin1String("C") && aspect != QLatin1String("M") });
    m.append({ QStringLiteral("Etirer"), QStringLiteral("IMG_STRETCH"), img, aspect == QLatin1String("E") });
    m.append({ QStringLiteral("-"), {}, img, false });
    m.append({ QStringLiteral("Supprimer l'image"), QStringLiteral("IMG_DELETE"), img, false });
    return m;
}

bool ChoisitAspectFond(const QString& cle)
{
    for (const Aspect& x : kAspects) {
        if (cle == QLatin1String(x.cle)) {
            core::EcritIni(core::SectionPoste(), QStringLiteral("AspectImage"), QLatin1String(x.code));
            return true;
        }
    }
    return false;
}

void InitImageFond(const QString& numeroPoste, const QString& nomExecutable)
{
    const QString source = core::programme().RepDonnees + nomExecutable + QStringLiteral(".bmp");
    const core::SablierEcran sablier;
    if (core::FichierExiste(source)) core::CopieFichier(source, fichierPoste(numeroPoste));
}

} // namespace shell
