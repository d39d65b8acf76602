/*
 * Keeps the list of recent files in an ini section and holds two small questions about company
 * files. The list lives under the keys FILE0 to FILE9, newest first; one function turns it into
 * menu text, the other moves a file to the top.
 */
#include "session/utilitaires.h"

#include "core/etat.h"
#include "core/ini.h"
#include "core/msgboite.h"

#include <QStringList>

namespace session {

namespace {

constexpr int kNombreFichiersRecents = 10;

QString cleFichier(int position)
{
    return QStringLiteral("FILE") + QString::number(position);
}

} // namespace

QString ListeFichiersRecents(const QString& section)
{
    QString liste;
    for (int i = 0; i < kNombreFichiersRecents; ++i) {
        // Empty keys are skipped: "a.txt" and "b.txt" alone give "a.txt;b.txt;Autre fichier ... ".
        const QString fichier = core::LitIniAux(section, cleFichier(i));
        if (!fichier.isEmpty()) liste += fichier + QLatin1Char(';');
    }
    return liste.isEmpty() ? QStringLiteral("Choisir un fichier ... ") : liste + QStringLiteral("Autre fichier ... ");
}

void AjouteFichierRecent(const QString& section, const QString& fichier)
{
    QStringList entrees;
    for (int i = 0; i < kNombreFichiersRecents; ++i)
        entrees << core::LitIniAux(section, cleFichier(i));
    int position = entrees.indexOf(fichier);
    // Listed already: only the entries before it move down; otherwise the last one falls off.
    if (position < 0) position = kNombreFichiersRecents - 1;
    // Values come from the list read beforehand, so a key already overwritten does no harm, and
    // unchanged keys are not rewritten. With A, B, C, D, adding C gives C, A, B, D.
    for (int i = position; i > 0; --i)
        if (entrees.at(i) != entrees.at(i - 1)) core::EcritIniAux(section, cleFichier(i), entrees.at(i - 1));
    if (entrees.at(0) != fichier) core::EcritIniAux(section, cleFichier(0), fichier);
}

bool DemandeReorganisation()
{
    const int reponse = core::MsgBoite(
        QStringLiteral("?#Cette société a été créée avec une version du@logiciel antérieure à la version "
                       "actuelle.@Une réorganisation des fichiers est nécessaire.@@Souhaitez-vous lancer la "
                       "réorganisation maintenant ?"),
        QStringLiteral("Mise à jour ") + core::programme().TitreApplication,
        QStringLiteral("+&Réorganiser;-&Annuler"));
    // Any answer but the first button marks the open company's state and returns false; the
    // reorganisation itself is left to the caller.
    if (reponse == 1) return true;
    core::dossier().EtatDossier = 1;
    return false;
}

// Every code is allowed; the argument is not used.
bool SuppressionDossierPermise(const QString& code)
{
    (void)code;
    return true;
}

} // namespace session
