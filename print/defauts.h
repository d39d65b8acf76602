#pragma once
// The edition defaults of this workstation (output kind and parameter set of each edition code,
// kept in the company's Ste.ini by the print dialog), the progress panel of the print dialog, and
// fax batches: between DebutLotFax and FinLotFax every fax job joins one fax with its own number
// instead of asking for one.

#include <QString>

namespace print {

// The key of this workstation's section of Ste.ini for an edition code.
QString CleSortieDefaut(const QString& code);
QString CleParamDefaut(const QString& code);

// The output kind chosen last for the edition on this workstation; "E" when none.
QString SortieDefaut(const QString& code);
// The parameter set chosen last for the edition on this workstation; when none and the output
// is not the screen edition "D", the edition's own: the first parameter set stored for it
// (0 when it has none).
int ParamDefaut(const QString& code, const QString& sortie = QStringLiteral("E"));

// The progress panel of the print dialog: nothing on the preview; otherwise the percent, held
// within 0 to 100 (in place), shown on the dialog's panel, which is opened the first time.
class PanneauProgression
{
public:
    virtual ~PanneauProgression() = default;
    // Makes the panel visible and the dialog taller (once per job).
    virtual void Ouvre() { }
    virtual void Montre(int pourcent) { (void)pourcent; }
};
void AfficheProgression(int& pourcent);
// The print dialog's panel (nullptr: none), and whether it has been opened in this job.
void FixePanneauProgression(PanneauProgression* panneau);

// The fax service's side of a fax job, or of a batch (the fax printer made ready, then put back).
// PrepareImprimanteFax is false when the fax cannot be prepared: the job is refused.
class ServicesLotFax
{
public:
    virtual ~ServicesLotFax() = default;
    virtual bool PrepareImprimanteFax() { return true; }
    virtual void FinFax() { }
};
void FixeServicesLotFax(ServicesLotFax* services);
void DebutLotFax();
void FinLotFax();
bool LotFaxEnCours();
// The fax printer of one job outside a batch: made ready (false: refused), then put back.
bool PrepareImprimanteFax();
void FinImprimanteFax();

} // namespace print
