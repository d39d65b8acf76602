#pragma once
// What the print engine asks of the subsystems around it: the model and its script, the fax and
// e-mail services, the file dialog, the edition library and export, the preview and the status
// window. Each call's default says plainly what is missing, or does what a run without that
// subsystem does (an empty model, a script that prints the title).

#include "platform/vb/variant.h"

#include <QList>
#include <QPair>
#include <QString>

namespace dao {
class Recordset;
}

namespace qorxml {
class Document;
}

namespace print {

struct TravailImpression;
class SurfaceBloc;

// The work record ImprimeEdition hands both hooks for one job.
struct ContexteImpression
{
    QList<QPair<QString, vb::Variant>> valeurs;
};

// The hooks around each ImprimeEdition; here both let every job run.
class RappelsImpression
{
public:
    virtual ~RappelsImpression() = default;
    virtual bool CrochetDebutImpression(TravailImpression& travail, ContexteImpression& contexte)
    {
        (void)travail;
        (void)contexte;
        return true;
    }
    virtual void CrochetFinImpression(ContexteImpression& contexte) { (void)contexte; }
};

class ServicesImpression
{
public:
    virtual ~ServicesImpression() = default;

    // The model and its data sources made ready for the copies; true when that failed. Until the
    // model reader is there, the model is empty.
    virtual bool PrepareEdition(TravailImpression& travail, int& numero);
    // The edition's orientation word: not 0 asks for landscape pages.
    virtual int OrientationEdition(const QString& edition);

    // The edition script interpreter. A copy runs the job's script, else the loaded model's; with
    // neither it prints the job's title on one page.
    virtual void InitScript(bool garderGlobales);
    virtual void VariablesSysteme(const TravailImpression& travail, int exemplaire, int page);
    // 0, or the number of the error that stopped the script.
    virtual int EvalueScript(const QString& script);
    virtual void LibereVariablesGlobales();

    // Kind T outside a fax batch: the fax sending dialog on the job's number, date, time,
    // recipient and title; false when cancelled.
    virtual bool SaisieTelecopie(TravailImpression& travail);
    // Kind T in a fax batch: the job's own number, date, time, recipient and title recorded for
    // the fax module as the next fax (no window), the job taking them back as recorded.
    virtual void TelecopieDuLot(TravailImpression& travail);
    // Kind M with no recipient: the address dialog; false when cancelled.
    virtual bool SaisieAdresseMail(QString& adresses);
    virtual void EnvoieFichierMail(const QString& fichierPdf, const TravailImpression& travail);
    // This computer's identifier, written with the faxes it queues; empty when the workstation has none.
    virtual QString IdentifiantOrdinateur();
    // The Save-as dialog of a PDF job (extension "pdf"); false when cancelled.
    virtual bool DemandeFichierPDF(QString& fichier, const QString& titre);

    // The edition library: kind "V" archives the job's edition, kind "O" restores one
    // (print/archivage.h); true when it was stored or replayed.
    virtual bool ArchiveEdition(TravailImpression& travail);
    virtual bool OuvreBibliotheque(TravailImpression& travail);
    // The file dialog of a library (filter "Fichiers Fae|*.Fae"), proposing `fichier`; false when
    // cancelled. Without a screen there is no dialog: cancelled.
    virtual bool DemandeBibliotheque(QString& fichier, const QString& titre);
    // The archive's name, proposed in `nom` (up to 30 characters); false when cancelled.
    virtual bool SaisieNomArchive(QString& nom);
    // Before a list is printed by its owner: the print dialog's parameter face (frmEdtParam) on
    // the job's edition, number and output, the view's record `vue` keeping its defaults; the job
    // takes the output, number, copies and engine flag chosen. False when cancelled. Without a
    // screen nothing is asked and the job goes as proposed.
    virtual bool SaisieParametresListe(TravailImpression& travail, const dao::Recordset& vue);
    // The end of an export job: its document written out as the export was asked
    // (FinExportEdition, print/exportedition.h).
    virtual void ExporteEdition(const TravailImpression& travail);
    // The Save-as dialog of an export file of that extension; false when cancelled. Without a
    // screen there is no dialog: cancelled.
    virtual bool DemandeFichierExport(QString& fichier, const QString& extension, const QString& titre);
    // The workbook of an export, written in the private temporary folder, opened in the
    // desktop's spreadsheet program.
    virtual void OuvreTableur(const QString& classeur);

    // The preview window's own FROMQORIMPR (codes 1, 4 and 6 of a kind "E" job).
    virtual void Apercu(int code);
    // Whether the preview window is on the screen: the run then lets events through after each
    // print, so that it shows the pages as they come and its buttons answer.
    virtual bool ApercuVisible() { return false; }
    // The surface the texts of a recorded output (preview, document save) are measured on, so
    // that they are cut as the preview shows them; nullptr: not cut.
    virtual SurfaceBloc* SurfaceMesure() { return nullptr; }
    // The print dialog in its printing state, whose "&Interrompre" calls ArreteImpression.
    virtual void MontreStatut(const QString& legende) { (void)legende; }
    virtual void FermeStatut() { }
};

} // namespace print
