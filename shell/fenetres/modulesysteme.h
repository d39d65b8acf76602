#pragma once
// DataModuleSysteme, the window that is never shown: it holds the components the common modules
// use without a window of their own (the file dialogs, the style sheets of the form report), and
// offers printing of an HTML file and the form report of the active window.
//
// The form report describes a window for the makers' test and help writers: an XML document of
// its controls, turned by a style sheet into an HTML sheet opened in the browser (kinds 1 and 2),
// or a list of its fields and buttons for the automatic tests (kind 3).

#include "platform/forms/dialogue.h"
#include "platform/forms/fenetre.h"
#include "platform/qorcmn/qortextcontainer.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qorxml {
class Document;
}

namespace shell {

// Report kinds.
constexpr int RapportFicheTest = 1;
constexpr int RapportFicheAide = 2;
constexpr int RapportAutotest = 3;

// The report document of a window: FORMREPORT with FORMTYPE, CONTROLES, VERIFS and EDTPARAMS.
qorxml::Document DocumentRapport(forms::Form& fenetre);
// The automatic test list of a report document: one line per field and button, TAB separated.
QString ListeAutotest(const qorxml::Document& rapport, const QString& etat);
// "normal", or for the message window the kind of its icon.
QString EtatFenetre(forms::Form& fenetre);

// The tab captions of a tab control ("SSTab"). The library that provides the tab control
// installs its reader; the default reads the run time's tab strip.
using LecteurOnglets = std::function<QStringList(const forms::Control&)>;
void installeLecteurOnglets(LecteurOnglets lecteur);

// The style sheets of the test sheet and of the help sheet.
QString FeuilleFicheTest();
QString FeuilleFicheAide();

class DataModuleSysteme : public forms::Form
{
public:
    DataModuleSysteme();

    forms::CommonDialog CommonDialog { this, QStringLiteral("CommonDialog") };
    qorcmn::QorTextContainer ContainerFiche { this, QStringLiteral("ContainerFiche") };
    qorcmn::QorTextContainer ContainerAide { this, QStringLiteral("ContainerAide") };

    // The form report of the window given, else of the active window. Errors of files, of the
    // transform and of the browser reach the caller.
    void ReportInit(int genre, forms::Form* fenetre = nullptr);
    // Prints an HTML file without a dialog; false when nothing was printed.
    bool ImprimerFichierHTML(const QString& fichier);

    // The files of the report: in the temporary folder, else in the program folder.
    static QString DossierRapport();
    // The list of the automatic tests (report kind 3), in the report's folder.
    static QString FichierAutotest();

protected:
    void Construit() override;

private:
    bool m_documentCharge = false;
    int m_genre = 0;
};

// Makes the key handler's developer report go to the system data module.
void installeRapportFormulaire();

} // namespace shell
