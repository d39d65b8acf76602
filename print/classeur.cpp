/*
 * Builds one-sheet xlsx workbooks through libxlsxwriter in two ways. Classeur gathers cells in a
 * map, so they may be set in any order and overwritten, and Enregistre writes them in one pass.
 * ClasseurEnFlux opens the workbook in its constructor and passes each cell on at once, so rows
 * must come in increasing order and Termine must be called to get a file. Both stop writing at the
 * first library error and end in fermeClasseur, which reports it.
 */
#include "print/classeur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

namespace print {

namespace {

    // Assembles and frees the workbook; false with the reason (the first error, the cells' or the
    // file's), and no file left behind.
    bool fermeClasseur(lxw_workbook* classeur, lxw_error resultat, const QString& chemin, QString& erreur)
    {
        // Called even after a cell error, since workbook_close also frees the workbook; the
        // pointer must not be used afterwards.
        const lxw_error fin = workbook_close(classeur);
        if (resultat == LXW_NO_ERROR) resultat = fin;
        if (resultat != LXW_NO_ERROR) {
            erreur = QString::fromUtf8(lxw_strerror(resultat));
            QFile::remove(chemin);
            return false;
        }
        return true;
    }

} // namespace

Classeur::Classeur(const QString& nomFeuille)
    : m_nomFeuille(NomFeuilleValide(nomFeuille))
{
}

QString Classeur::NomFeuilleValide(const QString& nom)
{
    QString n;
    for (const QChar c : nom) {
        // Each refused character gives one space, so the length does not change: "Ventes 1/2"
        // becomes "Ventes 1 2".
        if (QStringLiteral("[]:*?/\\").contains(c) || c.category() == QChar::Other_Control)
            n += QLatin1Char(' ');
        else
            n += c;
    }
    // Cut before the trimming, so that a space or an apostrophe which the cut leaves at the end
    // goes too.
    n = n.left(31).trimmed();
    while (n.startsWith(QLatin1Char('\''))) n.remove(0, 1);
    while (n.endsWith(QLatin1Char('\''))) n.chop(1);
    n = n.trimmed();
    return n.isEmpty() ? QStringLiteral("Feuille1") : n;
}

void Classeur::EcritTexte(int ligne, int colonne, const QString& texte)
{
    if (ligne < 1 || ligne > LignesMaximum || colonne < 1 || colonne > ColonnesMaximum) return;
    if (texte.isEmpty()) {
        // Removes what an earlier call may have put in the cell.
        m_cellules.erase({ ligne, colonne });
        return;
    }
    Cellule& c = m_cellules[{ ligne, colonne }];
    c.nombre = false;
    c.texte = texte.left(LongueurTexteMaximum);
}

void Classeur::EcritNombre(int ligne, int colonne, double nombre)
{
    if (ligne < 1 || ligne > LignesMaximum || colonne < 1 || colonne > ColonnesMaximum) return;
    Cellule& c = m_cellules[{ ligne, colonne }];
    c.nombre = true;
    c.valeur = nombre;
    c.texte.clear();
}

bool Classeur::Enregistre(const QString& chemin, QString& erreur) const
{
    erreur.clear();
    const QByteArray nom = QFile::encodeName(chemin);
    lxw_workbook* classeur = workbook_new(nom.constData());
    if (!classeur) {
        erreur = QStringLiteral("le fichier %1 ne peut être créé").arg(chemin);
        return false;
    }
    const QByteArray nomFeuille = m_nomFeuille.toUtf8();
    lxw_worksheet* feuille = workbook_add_worksheet(classeur, nomFeuille.constData());
    lxw_error resultat = feuille ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (auto it = m_cellules.begin(); it != m_cellules.end() && resultat == LXW_NO_ERROR; ++it) {
        // The library counts from 0: row 1, column 1 here is its row 0, column 0.
        const lxw_row_t l = lxw_row_t(it->first.first - 1);
        const lxw_col_t c = lxw_col_t(it->first.second - 1);
        if (it->second.nombre) {
            resultat = worksheet_write_number(feuille, l, c, it->second.valeur, nullptr);
        } else {
            const QByteArray texte = it->second.texte.toUtf8();
            resultat = worksheet_write_string(feuille, l, c, texte.constData(), nullptr);
        }
    }
    return fermeClasseur(classeur, resultat, chemin, erreur);
}

ClasseurEnFlux::ClasseurEnFlux(const QString& chemin, const QString& nomFeuille)
    : m_chemin(chemin)
    , m_dossier(QFile::encodeName(QFileInfo(chemin).absolutePath()))
{
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    // The folder's name is a member so that this pointer stays valid as long as the object.
    // Without such a folder, the library's own default for temporary files applies.
    if (QFileInfo(QFile::decodeName(m_dossier)).isDir()) options.tmpdir = m_dossier.data();
    const QByteArray nom = QFile::encodeName(chemin);
    m_classeur = workbook_new_opt(nom.constData(), &options);
    const QByteArray feuille = Classeur::NomFeuilleValide(nomFeuille).toUtf8();
    if (m_classeur) m_feuille = workbook_add_worksheet(m_classeur, feuille.constData());
    // Also covers a workbook that could not be created, the sheet being null then; accepte refuses
    // every cell from here on.
    if (!m_feuille) m_resultat = LXW_ERROR_CREATING_TMPFILE;
}

ClasseurEnFlux::~ClasseurEnFlux()
{
    if (m_classeur) lxw_workbook_free(m_classeur);
}

// The gate of both writers. After a cell of row 5, one of row 4 is refused, while another of row 5
// passes whatever its column.
bool ClasseurEnFlux::accepte(int ligne, int colonne)
{
    if (!m_feuille || m_resultat != LXW_NO_ERROR) return false;
    if (ligne < 1 || ligne > Classeur::LignesMaximum || colonne < 1 || colonne > Classeur::ColonnesMaximum) return false;
    if (ligne < m_ligne) return false; // that row is already on the disk
    m_ligne = ligne;
    return true;
}

void ClasseurEnFlux::EcritTexte(int ligne, int colonne, const QString& texte)
{
    if (texte.isEmpty() || !accepte(ligne, colonne)) return;
    const QByteArray utf8 = texte.left(Classeur::LongueurTexteMaximum).toUtf8();
    m_resultat = worksheet_write_string(m_feuille, lxw_row_t(ligne - 1), lxw_col_t(colonne - 1), utf8.constData(), nullptr);
}

void ClasseurEnFlux::EcritNombre(int ligne, int colonne, double nombre)
{
    if (!accepte(ligne, colonne)) return;
    m_resultat = worksheet_write_number(m_feuille, lxw_row_t(ligne - 1), lxw_col_t(colonne - 1), nombre, nullptr);
}

bool ClasseurEnFlux::Termine(QString& erreur)
{
    erreur.clear();
    if (!m_classeur) {
        erreur = QStringLiteral("le fichier %1 ne peut être créé").arg(m_chemin);
        return false;
    }
    // Makes accepte refuse later cells, which would reach a freed sheet. The exchange below leaves
    // the destructor nothing to free a second time.
    m_feuille = nullptr;
    return fermeClasseur(std::exchange(m_classeur, nullptr), lxw_error(m_resultat), m_chemin, erreur);
}

bool EcritClasseur(const QString& chemin, const QList<QStringList>& lignes, QString& erreur)
{
    erreur.clear();
    // Refused as a whole before any file is made, since EcritTexte would drop the rows past the
    // limit without a word.
    if (lignes.size() > Classeur::LignesMaximum) {
        erreur = QStringLiteral("trop de lignes pour une feuille de calcul");
        return false;
    }
    Classeur classeur;
    for (qsizetype l = 0; l < lignes.size(); ++l) {
        const QStringList& ligne = lignes[l];
        for (qsizetype c = 0; c < ligne.size(); ++c)
            classeur.EcritTexte(int(l) + 1, int(c) + 1, ligne[c]);
    }
    return classeur.Enregistre(chemin, erreur);
}

} // namespace print
