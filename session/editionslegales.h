#pragma once
// The PDF archive of the legal editions of a period (journals, centralising journals, trial
// balance, general ledger), which the legal archiving of a month or a fiscal year makes in its
// archive folder and records in its descriptor; and the archive password it hands to the PDF
// writer.
//
// Each edition is printed by its criteria window through the print engine; until that window
// is there no file is made and nothing is recorded. The archive password is the company's, the same
// for every user and workstation (MotDePasseArchive): kept scrambled in SysArchiveE, never shown
// nor written to a journal.

#include "core/servicesecran.h"
#include "platform/vb/variant.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace session {

// One legal edition: its criteria window, the edition type it is set to, the period input that
// takes the end date, its PDF file and the status text shown while it prints.
struct EditionLegale
{
    QString fenetre;
    vb::Variant TypeEdition;
    int saisieFin = 1;
    QString fichier;
    QString statut;
};
const QList<EditionLegale>& EditionsLegales();

// What the criteria window of one edition is given before it prints into its PDF file.
struct DemandeEditionArchive
{
    EditionLegale edition;
    bool ModeArchivage = true;
    QString LibelParametrageArchivage = QStringLiteral("Archivage DGI");
    vb::Variant debut; // period input 0
    vb::Variant fin; // period input edition.saisieFin
    QList<int> coches { 1, 0, 0 }; // Coche(0), Coche(1), Coche(2)
    QString FichierPDF; // the archive folder and the edition's file
    QString motDePasse; // the archive password, for the PDF writer
    int valeur = 11; // printed through FROMQORIMPR with 11 and "P" (a PDF file)
    QString sortie = QStringLiteral("P");
};

// The criteria window of a legal edition, opened by its name with the archive's request: the
// window prints its edition as a PDF file (kind "P") into the request's FichierPDF.
class CriteresEditionArchive : public core::LogiqueFenetre
{
public:
    explicit CriteresEditionArchive(const DemandeEditionArchive& d)
        : demande(d)
    {
    }
    QString nomFenetre() const override { return demande.edition.fenetre; }
    DemandeEditionArchive demande;
};

// How an edition of the archive is printed.
class ServicesEditionsArchive
{
public:
    virtual ~ServicesEditionsArchive() = default;
    // Opens the edition's criteria window modally on the request; while no such window is
    // registered, nothing is made.
    virtual void ImprimeEditionArchive(const DemandeEditionArchive& demande);
};
ServicesEditionsArchive& servicesEditionsArchive();
void installeServicesEditionsArchive(ServicesEditionsArchive* services);

// The archive's descriptor, to which each archived file is added.
class DescripteurArchive
{
public:
    virtual ~DescripteurArchive() = default;
    virtual void AjouteFichierArchive(const QString& nom, double tailleKo, const QDateTime& modification) = 0;
};

// Prints the four editions of the period into `dossier` for the archive kinds "M" and "E" (any
// other kind does nothing) and records each file made. An empty or zero start is 01/01/1990.
void ArchiveEditionsLegales(const QString& dossier, const QString& genre, const vb::Variant& debut,
    const vb::Variant& fin, DescripteurArchive& descripteur);

// A size in kilobytes as the descriptor counts it: whole kilobytes, one more for a remainder.
qint64 TailleKo(qint64 octets);

// The open company's archive password, unscrambled ("" when none is set). A password that an
// earlier version kept in this user's settings file moves into the company's row.
QString MotDePasseArchive();
// Sets (or, empty, clears) the open company's archive password, scrambled in the first row of
// SysArchiveE (made when missing); false when it cannot be written.
bool EnregistreMotDePasseArchive(const QString& motDePasse);
// The table of the company's archive settings, made when missing.
void CreeTableEnteteArchive();
// The table and its one row, made empty when missing.
void PrepareEnteteArchive();
// The per-user settings file of earlier versions, read once to move its password.
QString FichierMotsDePasseArchive();

} // namespace session
