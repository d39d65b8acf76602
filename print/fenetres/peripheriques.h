#pragma once
// The print engine's devices on Qt: the system's print queues through QPrinter (CUPS), PDF files
// at 600 dpi (our own writer, or QPdfWriter for faces the standard PDF faces cannot stand for); and what the engine asks of the screen (the Save-as dialog of a
// PDF job). installeImpression() puts them in place and writes the queues into the printer list.

#include "print/peripherique.h"
#include "print/services.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>

class QWidget;

namespace print {

inline constexpr int ResolutionPdf = 600;

class FabriquePeripheriquesQt : public FabriquePeripheriques
{
public:
    QList<InfoImprimante> imprimantes() override;
    QString imprimanteParDefaut() override;
    std::unique_ptr<Peripherique> cree(const DemandePeripherique& demande) override;
};

// The Qt font of a device font: the face drawn for the name, Liberation Sans when it is missing.
QFont PoliceFonte(const Fonte& fonte);

// The page of a PDF file: A4 without margins, landscape when asked; what it measures at 600 dpi.
QPageLayout MisePagePdf(bool paysage);
MesuresPeripherique MesuresPdf(const QPageLayout& mise);

// A PDF device writing A4 pages (landscape when asked) into the file given at its document's start:
// our own writer when the standard PDF faces stand for the loaded model's faces (surfacepdf.h),
// Qt's PDF engine otherwise.
std::unique_ptr<Peripherique> creePeripheriquePdf(bool paysage);
// The same through Qt's PDF engine whatever the faces.
std::unique_ptr<Peripherique> creePeripheriquePdfQt(bool paysage);

// A printer device on that queue through QPrinter; given a file, Qt's own PDF printer writes
// the pages there instead of queuing them (the "print to file" of the desktop's print dialogs).
std::unique_ptr<Peripherique> creePeripheriqueImprimante(
    const QString& file, bool paysage, const QString& fichierPdf = QString());

class ServicesImpressionFenetres : public ServicesImpression
{
public:
    bool DemandeFichierPDF(QString& fichier, const QString& titre) override;
    // The recipient of an edition sent by e-mail (frmsaisemail.h).
    bool SaisieAdresseMail(QString& adresses) override;
    bool DemandeFichierExport(QString& fichier, const QString& extension, const QString& titre) override;
    // The open dialog of an edition library (frmedtrest.cpp's neighbour, peripheriques.cpp).
    bool DemandeBibliotheque(QString& fichier, const QString& titre) override;
    // The preview window (frmvisu.cpp) and the print dialog's progress face (frmedtparam.cpp).
    void Apercu(int code) override;
    void MontreStatut(const QString& legende) override;
    void FermeStatut() override;
    // The parameter face of frmEdtParam before a list's owner prints it (frmedtparam.cpp).
    bool SaisieParametresListe(TravailImpression& travail, const dao::Recordset& vue) override;
};

// The driver's set-up of a queue: the page set-up box of Qt on that queue. The paper chosen is
// kept per queue in the program's WIN.INI (section "Mise en page") and every later job on the
// queue prints on it; the orientation stays the edition's. False when cancelled, or when the
// queue is unknown (said in a box).
bool ReglagePilote(const QString& file, QWidget* parent = nullptr);
// The paper kept for a queue; an invalid size when none.
QPageSize PapierImprimante(const QString& file);
void GardePapierImprimante(const QString& file, const QPageSize& papier);

// Installs the devices and the windows' services on the engine, and writes the system's queues
// into the printer list.
void installeImpression();

} // namespace print
