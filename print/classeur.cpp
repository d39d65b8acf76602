#include "print/classeur.h"

#include <QFile>
#include <xlsxwriter.h>

namespace print {

namespace {
    // A sheet holds at most this many rows and columns, and a cell this many characters.
    constexpr int LignesClasseurMaximum = 1048576;
    constexpr int ColonnesClasseurMaximum = 16384;
    constexpr int LongueurTexteClasseur = 32767;
} // namespace

bool EcritClasseur(const QString& chemin, const QList<QStringList>& lignes, QString& erreur)
{
    erreur.clear();
    if (lignes.size() > LignesClasseurMaximum) {
        erreur = QStringLiteral("trop de lignes pour une feuille de calcul");
        return false;
    }
    const QByteArray nom = QFile::encodeName(chemin);
    lxw_workbook* classeur = workbook_new(nom.constData());
    if (!classeur) {
        erreur = QStringLiteral("le fichier %1 ne peut être créé").arg(chemin);
        return false;
    }
    lxw_worksheet* feuille = workbook_add_worksheet(classeur, nullptr);
    lxw_error resultat = feuille ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (qsizetype l = 0; l < lignes.size() && resultat == LXW_NO_ERROR; ++l) {
        const QStringList& ligne = lignes[l];
        for (qsizetype c = 0; c < ligne.size() && c < ColonnesClasseurMaximum; ++c) {
            if (ligne[c].isEmpty()) continue;
            const QByteArray texte = ligne[c].left(LongueurTexteClasseur).toUtf8();
            resultat = worksheet_write_string(feuille, lxw_row_t(l), lxw_col_t(c), texte.constData(), nullptr);
            if (resultat != LXW_NO_ERROR) break;
        }
    }
    const lxw_error fin = workbook_close(classeur);
    if (resultat == LXW_NO_ERROR) resultat = fin;
    if (resultat != LXW_NO_ERROR) {
        erreur = QString::fromUtf8(lxw_strerror(resultat));
        QFile::remove(chemin);
        return false;
    }
    return true;
}

} // namespace print
