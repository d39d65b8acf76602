/*
 * Finds import files by running a table of name patterns over two folders, keeps the tick marks of
 * their list, and moves a file aside once it has been imported. FichiersRecuperables produces the
 * entries that DeplaceRenommeFichierTraite later takes; the history setting then decides between a
 * dated name and RenomKill. Both ways end in deplace, which gives the reason of a failure as a
 * French sentence. No state is kept here between calls.
 */
#include "exchange/recuperation.h"

#include "core/fichiers.h"
#include "core/ini.h"
#include "platform/win/fichiers.h"

#include <QFile>
#include <QFileInfo>

namespace exchange {

namespace {

    // Both end with a backslash and follow a folder that ends with one too, so paths are made by
    // plain joining.
    const QString kATraiter = QStringLiteral("Transfert\\ATraiter\\");
    const QString kTraites = QStringLiteral("Transfert\\Traites\\");

    // A name the listing may use: no separator, no "..".
    bool nomSur(const QString& nom)
    {
        // The test for ".." looks at the whole text, so a name like "A..B.ECX" is skipped too. The
        // colon is refused because Windows reads it as a drive or stream mark.
        return !nom.isEmpty() && !nom.contains(u'\\') && !nom.contains(u'/')
            && !nom.contains(QLatin1String("..")) && !nom.contains(u':');
    }

    // Copies then deletes; the target replaced.
    bool deplace(const QString& source, const QString& cible, QString& raison)
    {
        // The copy below is told to fail on an existing target, so an older one has to go first.
        if (win::GetFileAttributes(cible) != win::INVALID_FILE_ATTRIBUTES && !win::DeleteFile(cible)) {
            raison = QStringLiteral("Le fichier %1 n'a pas pu être remplacé.").arg(cible);
            return false;
        }
        if (!win::CopyFile(source, cible, true)) {
            raison = QStringLiteral("Le fichier %1 n'a pas pu être copié en %2.").arg(source, cible);
            return false;
        }
        // If only this step fails, the answer is false although the copy is complete: both files
        // then exist.
        if (!win::DeleteFile(source)) {
            raison = QStringLiteral("Le fichier %1 n'a pas pu être supprimé.").arg(source);
            return false;
        }
        return true;
    }

} // namespace

void BasculeCoche(QList<int>& valeurs, int ligne)
{
    if (ligne < 0 || ligne >= valeurs.size()) return;
    // Ticking a single file leaves the first line as it is.
    if (ligne > 0) {
        valeurs[ligne] = valeurs[ligne] == coche::Oui ? coche::Non : coche::Oui;
        return;
    }
    // From 2 the first line goes to 3 and the files get 3 - 2 = 1; from 3 it goes to 2 and they
    // get 0.
    valeurs[0] = valeurs[0] == coche::Tous ? coche::Aucun : coche::Tous;
    for (int i = 1; i < valeurs.size(); ++i)
        valeurs[i] = valeurs[0] - coche::Aucun;
}

QList<FichierRecuperable> FichiersRecuperables(const QString& repDossier)
{
    // The order of the rows is the order of the result. "attente" sends a pattern to the ATraiter
    // folder instead of the company folder.
    const struct
    {
        const char* masque;
        bool attente;
        const QString* type;
    } sortes[] = {
        { "PLANCW*.DAT", false, &TypePlanComptable },
        { "ECR?*.DAT", false, &TypeECR },
        { "ASIW????.DAT", false, &TypeASIW },
        { "BR_?*.DAT", false, &TypeBrouillard },
        { "*.ECX", false, &TypeECX },
        { "ECR?*.DAT", true, &TypeECR2 },
        { "*.ECX", true, &TypeECX },
    };
    QList<FichierRecuperable> r;
    for (const auto& s : sortes) {
        const QString dossier = s.attente ? repDossier + kATraiter : repDossier;
        // A missing ATraiter folder means nothing is waiting there; it is no error.
        if (s.attente && !core::DossierExiste(dossier)) continue;
        for (const win::EntreeRepertoire& e : win::FindFiles(dossier + QString::fromLatin1(s.masque))) {
            if (e.attributs & win::FILE_ATTRIBUTE_DIRECTORY) continue;
            if (!nomSur(e.nom)) continue;
            // Folder and name are compared together: ECR1.DAT present in both folders gives two
            // entries.
            bool deja = false;
            for (const FichierRecuperable& f : r)
                deja = deja || (f.nom.compare(e.nom, Qt::CaseInsensitive) == 0 && f.dossier == dossier);
            if (!deja) r.append({ e.nom, dossier, *s.type });
        }
    }
    return r;
}

QString GetDate8Char(const QDate& date)
{
    if (!date.isValid()) return {};
    // Without leading zeros the text cannot be read back: 11 January and 1 November 2008 both give
    // "2008111".
    return QString::number(date.year()) + QString::number(date.month()) + QString::number(date.day());
}

bool RenomKill(const QString& chemin, QString& raison)
{
    if (chemin.size() <= 4) {
        raison = QStringLiteral("Nom de fichier %1 non valide.").arg(chemin);
        return false;
    }
    return deplace(chemin, chemin.left(chemin.size() - 4) + QStringLiteral(".OLD"), raison);
}

bool HistoriqueFichiersTraites()
{
    QString valeur = core::LitIniAux(QStringLiteral("INTEGRATION"), QStringLiteral("HISTORIQUE"));
    if (valeur.isEmpty()) valeur = core::LitIni(QStringLiteral("INTEGRATION"), QStringLiteral("HISTORIQUE"));
    valeur = valeur.trimmed().toUpper();
    // The "#" on both sides makes only whole words match: "OUI" is looked up as "#OUI#", while "U"
    // becomes "#U#" and is not found.
    return !valeur.isEmpty() && QStringLiteral("#O#OUI#").contains(u'#' + valeur + u'#');
}

bool DeplaceRenommeFichierTraite(
    const QString& repDossier, const FichierRecuperable& fichier, const QDate& jour, QString& raison)
{
    if (!nomSur(fichier.nom) || fichier.nom.size() <= 4) {
        raison = QStringLiteral("Nom de fichier %1 non valide.").arg(fichier.nom);
        return false;
    }
    if (!HistoriqueFichiersTraites()) return RenomKill(fichier.chemin(), raison);
    const QString traites = repDossier + kTraites;
    const auto cree = [](const QString& d) { return core::DossierExiste(d) || core::CreeArborescence(d); };
    if (!cree(traites) || !cree(repDossier + kATraiter)) {
        raison = QStringLiteral("Le dossier %1 n'a pas pu être créé.").arg(traites);
        return false;
    }
    // ECR1.DAT put aside on 5 March 2008 becomes "ECR1_200835_00.DAT", or "ECR1_200835_01.DAT"
    // when that name is taken. The last four characters are taken as the extension.
    const QString base = fichier.nom.left(fichier.nom.size() - 4) + u'_' + GetDate8Char(jour) + u'_';
    const QString extension = fichier.nom.right(4);
    int compteur = 0;
    QString cible = traites + base + QStringLiteral("00") + extension;
    // The bound ends the search at 99; if that name is taken too, deplace replaces the file
    // holding it.
    while (compteur < 99 && win::GetFileAttributes(cible) != win::INVALID_FILE_ATTRIBUTES) {
        ++compteur;
        cible = traites + base + QString::number(compteur).rightJustified(2, u'0') + extension;
    }
    return deplace(fichier.chemin(), cible, raison);
}

} // namespace exchange
