#pragma once
// What changes from one yearly edition of the VAT return library to the next, as data: the year
// digits, the latest period year the edition is approved for, the default result file, the annex
// codes of the assimilated-taxes sum, the picture folders, the two approval numbers and the cells
// that sit elsewhere. The 2008 edition's record is the one place that writes "08"; the 2007
// edition (qorTVA07) gives its own.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vatreturn {

struct Edition
{
    // A cell of the return window that this edition places differently from the common layout.
    struct Cellule
    {
        QString nom; // "SaiCA3AJF"
        int gauche = 0;
        int haut = 0;
        int largeur = 0; // 0: the common width
    };

    // The return window's top bar and page pictures as the edition lays them out (pixels).
    struct Fenetre
    {
        // The notice button and the separator after it (2008); without it (2007), a hidden label
        // "Archiver" and a hidden separator stand in their place.
        bool boutonNotice = true;
        int gaucheSeparateur = 330;
        int gaucheArchiverPdf = 743;
        int gaucheDefinitive = 524;
        int largeurDefinitive = 212;
        bool definitiveItalique = false; // bold otherwise
        int gauchePageNav = 336;
        int largeurPageNav = 190;
        int decalagePageNav = 0; // the navigation's buttons and page label moved right
        // The heights of the four page pictures; their widths are common.
        int hauteursPages[4] = { 1094, 1092, 1096, 1096 };
    };

    QString annee; // two digits: "08"
    int millesimeMaximal = 0; // the latest period year (two digits) the edition is approved for
    QString resultatParDefaut; // the result file when the caller gives none
    // The annex rubrics (form "CA3A") this edition adds to the sum of the assimilated taxes (the
    // check of HB); the first is added only when the definitions hold it.
    QStringList codesAnnexeTaxesAssimilees;
    QString codeAnnexeFacultatif;
    // Folders under the process's current folder, each followed by the year digits.
    QString dossierNotice; // ".\TVA\NOT\"
    QString dossierLettre; // ".\TVA\Lettre\"
    QString dossier3516; // ".\TVA\3516\"
    // The approval numbers of the form: pages 1 and 2, then the annex's pages 3 and 4.
    QString agrementFormulaire;
    QString agrementAnnexe;
    // The cells only this edition has or sizes its own way, and the shift of the other cells of the
    // annex's second page (SaiCA3AFA to SaiCA3AHB) from the 2008 layout (2007: 4 pixels higher, -4).
    QList<Cellule> cellules;
    int decalageAnnexe = 0;
    // Annex codes of the sum read under another code when the definitions lack them: the 2007
    // boxes X1 and HC are 2008's JF and JE, and a company's upkeep renames HC to JE.
    QList<QPair<QString, QString>> codesRemplacants;
    // The latest notice pages of the print dialog (2007: eight pictures; 2008: none, a PDF).
    int pagesNotice = 0;
    Fenetre fenetre;

    // "La période est postérieure à l'agrément du module de TVA (2008)" names "20" + annee.
    QString anneeComplete() const { return QStringLiteral("20") + annee; }
    // A folder above followed by the year digits and a backslash: ".\TVA\Lettre\08\".
    QString dossierAnnee(const QString& dossier) const { return dossier + annee + QLatin1Char('\\'); }
};

// The 2008 edition (qorTVA08) and the 2007 one (qorTVA07).
const Edition& Edition2008();
const Edition& Edition2007();
// The edition this library is: the 2008 one unless its entry point chose another.
const Edition& EditionCourante();
void ChoisitEdition(const Edition& edition);
// The code the definitions hold for that annex code of the edition: the code itself when they
// hold it, else its replacement when they hold that (X1 read as JF), else the code.
class TCalculTVA;
QString CodeAnnexeDeclare(const Edition& edition, const TCalculTVA& calcul, const QString& code);

} // namespace vatreturn
