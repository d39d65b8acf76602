/*
 * Finds and runs the yearly library that prepares a VAT declaration. ChercheDllTVA turns a date
 * into the name of a file present in the program's folder, and AppelDeclarationTVA takes such a
 * name, loads the library through a cache kept for the whole process and passes it three strings
 * in code page 1252. A search that fails is shown to the user and gives an empty name, whereas a
 * load or a declaration that fails throws vb::Erreur to the caller.
 */
#include "vatreturn/appeltva.h"

#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QHash>

#include <dlfcn.h>

namespace vatreturn {

namespace {

    constexpr int kPremiereAnnee = 5;
    constexpr int kDerniereAnnee = 20;
    // VB's numbers for a library that does not load and for an entry point it lacks.
    constexpr int kErrChargementDll = 48;
    constexpr int kErrPointEntree = 453;
    // The library's own failure reaches the program with its message: an application error
    // (vbObjectError + 1000), which the central error handler shows with that message, where
    // 5 would show "Type incompatible" in its place.
    constexpr int kErrModuleTVA = -2147221504 + 1000;

    // The year is padded to two digits: 5 gives "libqorTVA05.so".
    QString nomDll(int annee)
    {
        return QStringLiteral("libqorTVA%1.so").arg(annee, 2, 10, QLatin1Char('0'));
    }

    QString dossierProgramme()
    {
        return win::cheminLinux(core::programme().RepProgramme);
    }

    using Declaration = void (*)(const char*, const char*, const char*);
    using DerniereErreur = const char* (*)();

    // Both pointers are set in any entry the cache holds, so callers use them without a test.
    struct Bibliotheque
    {
        Declaration declaration = nullptr;
        DerniereErreur derniereErreur = nullptr;
    };

    // Each library is loaded once and kept to the end of the process.
    const Bibliotheque& charge(const QString& fichier)
    {
        // Only a complete library is inserted, so a failed load is tried again at the next call.
        // The reference returned points into this table: use it before loading another library.
        static QHash<QString, Bibliotheque> chargees;
        const QString cle = fichier.toUpper();
        const auto it = chargees.constFind(cle);
        if (it != chargees.constEnd()) return *it;
        // The path keeps the caller's spelling, not the capitals of the key, since file names on
        // disk may be case-sensitive.
        const QString chemin = QDir(dossierProgramme()).filePath(fichier);
        // RTLD_NOW makes an unresolved symbol fail here rather than during a declaration;
        // RTLD_LOCAL keeps apart the yearly libraries, which export the same entry points.
        void* h = dlopen(QFile::encodeName(chemin).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!h)
            throw vb::Erreur(kErrChargementDll,
                QStringLiteral("Impossible de charger le module de déclaration de TVA '%1' : %2")
                    .arg(chemin, QString::fromLocal8Bit(dlerror())));
        Bibliotheque b;
        b.declaration = reinterpret_cast<Declaration>(dlsym(h, "qorDeclarationTVA"));
        b.derniereErreur = reinterpret_cast<DerniereErreur>(dlsym(h, "qorDerniereErreurTVA"));
        if (!b.declaration || !b.derniereErreur) {
            dlclose(h);
            throw vb::Erreur(kErrPointEntree,
                QStringLiteral("Point d'entrée qorDeclarationTVA introuvable dans '%1'").arg(chemin));
        }
        return *chargees.insert(cle, b);
    }

} // namespace

QStringList NomsDllTVA()
{
    QStringList noms;
    for (int a = kPremiereAnnee; a <= kDerniereAnnee; ++a)
        noms << nomDll(a).toUpper();
    return noms;
}

QString ChercheDllTVA(const vb::Variant& date)
{
    try {
        QString annee;
        if (vb::IsDate(date))
            annee = QStringLiteral("%1").arg(vb::Year(core::DateSiecle(date)) % 100, 2, 10, QLatin1Char('0'));
        const QDir dossier(dossierProgramme());
        if (annee.isEmpty() && core::programme().ModeDebug)
            core::MsgBoite(QStringLiteral(
                "i#Dll TVA : impossible de déterminer la dll à utiliser si pas de date d'indiquer."));
        // The folder's files by their name in capitals: the names compare without regard to case.
        QHash<QString, QString> fichiers;
        for (const QString& f : dossier.entryList(QDir::Files))
            if (!fichiers.contains(f.toUpper())) fichiers.insert(f.toUpper(), f);
        // The exact year comes first: a date in 2009 looks for "09".
        if (!annee.isEmpty()) {
            const QString nom = (QStringLiteral("libqorTVA") + annee + QStringLiteral(".so")).toUpper();
            if (fichiers.contains(nom)) return fichiers.value(nom);
        }
        // Without a date, or without that year's library, the highest year present is taken, from
        // 20 down to 05.
        for (int a = kDerniereAnnee; a >= kPremiereAnnee; --a) {
            const QString nom = nomDll(a).toUpper();
            if (fichiers.contains(nom)) return fichiers.value(nom);
        }
        return {};
    } catch (...) {
        core::GereErreur(QStringLiteral("Initialisation déclaration TVA"));
        return {};
    }
}

bool AppelDeclarationTVA(
    const QString& fichierDll, QString& fichierDonnees, QString& fichierRubriques, QString& fichierResultat)
{
    // An empty or unlisted name is refused before anything is loaded.
    if (!NomsDllTVA().contains(fichierDll.toUpper())) return false;
    const Bibliotheque& b = charge(fichierDll);
    QByteArray donnees = codepage::toCp1252(fichierDonnees);
    QByteArray rubriques = codepage::toCp1252(fichierRubriques);
    QByteArray resultat = codepage::toCp1252(fichierResultat);
    b.declaration(donnees.constData(), rubriques.constData(), resultat.constData());
    const char* erreur = b.derniereErreur();
    // The text is copied at once, as the pointer belongs to the library.
    const QByteArray message = erreur ? QByteArray(erreur) : QByteArray();
    fichierDonnees = codepage::fromCp1252(donnees);
    fichierRubriques = codepage::fromCp1252(rubriques);
    fichierResultat = codepage::fromCp1252(resultat);
    // Thrown last, so the caller's three strings are already updated when the declaration fails.
    if (!message.isEmpty()) throw vb::Erreur(kErrModuleTVA, codepage::fromCp1252(message));
    return true;
}

} // namespace vatreturn
