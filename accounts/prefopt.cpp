/*
 * Reads and writes the file of default account options by root, and decides which options and
 * roots the window accepts. Option strings pass through OptionsObjet when read, when check boxes
 * are applied and when written, so PositionObjet can index one fixed order. CochesDe and
 * OptionsAvecCoches are the two directions between a string and the boxes, and EcritPrefopt
 * replaces the whole file rather than single lines.
 */
#include "accounts/prefopt.h"

#include "core/etat.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "server/clscompte.h"
#include "platform/win/chemins.h"

#include <QFile>
#include <algorithm>

namespace accounts {

namespace {

    // The place of each check box in the object's thirteen characters.
    constexpr std::array<int, NombreCoches> PositionObjet { 0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12 };
    // Capitals only, so a lower-case letter is refused; the refusal message shows this same text
    // to the user.
    const QString kCaracteresRacine = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

    QString cheminPrefopt(const QString& chemin)
    {
        // Folder and file name are joined with nothing between them, so the folder has to end with
        // its separator.
        return win::cheminLinux(chemin.isEmpty() ? core::dossier().RepDossier + FichierPrefopt : chemin);
    }

    bool commencePar(const QString& racine, std::initializer_list<const char*> debuts)
    {
        for (const char* d : debuts)
            if (racine.startsWith(QLatin1String(d))) return true;
        return false;
    }

} // namespace

QString OptionsObjet(const QString& lues)
{
    return server::OptionsPrefOpt(lues);
}

std::array<bool, NombreCoches> CochesDe(const QString& options)
{
    std::array<bool, NombreCoches> r {};
    // The places jump from 7 to 10: box 8 (CocheSQte) reads character 10, past the two freeze
    // options. A string too short for a place leaves its box unset.
    for (int c = 0; c < NombreCoches; ++c) r[c] = PositionObjet[c] < options.size() && options.at(PositionObjet[c]) == u'1';
    return r;
}

QString OptionsAvecCoches(const QString& options, const std::array<bool, NombreCoches>& coches)
{
    // Brought to thirteen characters first, because the loop writes up to index 12. Characters 8
    // and 9 have no box and keep their value.
    QString r = OptionsObjet(options);
    for (int c = 0; c < NombreCoches; ++c) r[PositionObjet[c]] = coches[c] ? u'1' : u'0';
    return r;
}

QList<RacinePrefopt> LitPrefopt(const QString& chemin)
{
    QFile f(cheminPrefopt(chemin));
    QList<RacinePrefopt> r;
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& brute : f.readAll().split('\n')) {
        const QStringList c = server::ChampsEcrits(codepage::fromCp1252(brute).trimmed());
        // The size is tested before the first field is read, so a line without two fields is
        // skipped.
        if (c.size() < 2 || c.at(0).isEmpty()) continue;
        r.append({ c.at(0), OptionsObjet(c.at(1)) });
        // The limit counts the roots kept, not the lines read.
        if (r.size() == LignesPrefoptMax) break;
    }
    return r;
}

void EcritPrefopt(QList<RacinePrefopt> racines, const QString& chemin)
{
    // Roots compare as texts, so "40" comes before "401" and "401" before "41". The list is a
    // copy, and the caller's order stays.
    std::stable_sort(racines.begin(), racines.end(),
        [](const RacinePrefopt& a, const RacinePrefopt& b) { return a.racine < b.racine; });
    QString texte;
    for (const RacinePrefopt& l : racines)
        if (!l.racine.isEmpty())
            texte += u'"' + l.racine + QStringLiteral("\",\"") + OptionsObjet(l.options) + QStringLiteral("\"\r\n");
    const QString cible = cheminPrefopt(chemin);
    // The old file goes only after the new text has been built.
    QFile::remove(cible);
    QFile f(cible);
    // Unlike LitPrefopt, where a file that does not open means no roots, a failure here is raised
    // to the caller.
    if (!f.open(QIODevice::WriteOnly)) throw vb::Erreur(vb::ErrAccesFichier, cible);
    f.write(codepage::toCp1252(texte));
}

bool OptionPermise(int coche, const QString& racine, bool sansFinancier)
{
    switch (coche) {
    case CocheCAna:
    case CocheSAna:
        return commencePar(racine, { "6", "7", "40", "41" });
    case CocheRPoint:
        return racine.startsWith(u'5');
    case CocheCEnc:
        // 44567 begins with 4456 and needs its own test: 44566 is offered the box, 445671 is not.
        return commencePar(racine, { "4456", "4457" }) && !racine.startsWith(QLatin1String("44567"));
    case CocheCEch:
    case CocheSEch:
        return commencePar(racine, { "40", "41" }) && !sansFinancier;
    default:
        return true;
    }
}

RefusRacine ControleRacinePrefopt(const QString& racine, const QStringList& autres, bool versCoche)
{
    const QString attention = QStringLiteral("Attention");
    const QString saisie = QStringLiteral("Erreur saisie");
    if (racine.isEmpty()) {
        if (versCoche) return { QStringLiteral("!#La racine du compte ne peut être nulle !"), attention };
        return {};
    }
    if (autres.contains(racine)) return { QStringLiteral("!#Ce code est déjà présent dans la liste !"), attention };
    for (int i = 0; i < racine.size(); ++i) {
        const QChar c = racine.at(i);
        // "4A" fails here on its second character, while "40a" gets past and fails the next test.
        // A single digit such as "6" passes.
        if (i < 2 && (c < u'0' || c > u'9'))
            return { QStringLiteral("!#La racine doit être numérique sur les 2 premiers caractères."), saisie };
        if (!kCaracteresRacine.contains(c))
            return { QStringLiteral("!#La racine doit être de type comptable.@Les caractères utilisés sont ")
                    + kCaracteresRacine,
                saisie };
    }
    return {};
}

} // namespace accounts
