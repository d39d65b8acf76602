#pragma once
// Program-wide values of the core services and of the start-up that fills them. One instance
// per process; tests call reinitialiseEtat() to start from the values a new process has.

#include "platform/vb/variant.h"

#include <QString>

namespace core {

class SourcePeriode;

// Start-up values: folders, command line and the identity read from the resource package.
struct Programme
{
    QString RepProgramme; // program folder, without a trailing "\"
    QString RepDonnees; // data folder, with its trailing "\"
    QString FichierIni; // RepDonnees + "VUREZO.ini"
    QString NumPoste = QStringLiteral("01");
    QString LigneCommande; // as the program received it
    int LgCodeDossier = 0; // length of company codes; 8 once the program entry ran
    // The length company codes are padded to: 8 while no entry point has set one.
    int LongueurCodeDossier() const { return LgCodeDossier > 0 ? LgCodeDossier : 8; }
    bool ModeDebug = false;
    bool ServeurAutomation = false; // the code runs inside the automation server

    QString NomEditeur;
    QString NomApplication;
    QString TitreApplication;
    QString GammeApplication;
    QString FichierAide;
    QString SiteWebEditeur;
    qint32 CouleurFond = 0;
    QString MotPasseOutils;
    QString TypeGamme;
    QString CodeAppClient;
    QString ExeFinancier;
    QString ServeurFinancier;
    QString ServeurVurezoProduit;
    QString ServeurFinancierProduit;
    bool SansFinancier = false;
    // The active window whose automatic reference period REFAUTO gives (core/divers.h).
    SourcePeriode* SourcePeriodeActive = nullptr;
};

// The open company, as far as the core services read it.
struct DossierOuvert
{
    QString CodeDossier;
    QString RaisonSocialeDossier;
    QString RepDossier; // with its trailing "\"; empty while no company is open
    QString FichierIniSte;
    QString SuffixeJournal; // between "SOC" and ".JNL" for two-character company codes
    int EtatDossier = 0;

    // What the company record gives when the company is opened: the currency of its books
    // ("E" euro or "F" franc), the decimals of its amounts, the several-currencies preference,
    // and the fiscal dates (years N and N+1; Exercices runs from the first to the last of them).
    QString MonnaieDossier = QStringLiteral("E");
    int NbDecimalesDossier = 2;
    bool MultiDevise = false;
    vb::Variant DateDebutN, DateFinN;
    vb::Variant DateDebutN1, DateFinN1;
    vb::Variant DateDebutExercices, DateFinExercices;

    // 1 when the user is refused the personalisation of lists and grids (rights option 2), set
    // when the company is loaded: the grids then offer no layout, column or complement command
    // but moving a column.
    int PersonnalisationRefusee = 0;
};

// Messages and the error handler.
struct Messages
{
    // Inside the automation server, boxes show only while this is true.
    bool AffichageMessages = false;
    // The text of the last box that could not be shown for that reason (the server's objects
    // hand it to their client as their last error).
    QString MessageNonAffiche;
    // When not empty, the advice of error 9.
    QString MessageErreurIndice;
    // The last validation message shown by the edition-setting and bank-details checks ("" when
    // the last check passed).
    QString DernierMessage;
};

Programme& programme();
DossierOuvert& dossier();
Messages& messages();

void reinitialiseEtat();

} // namespace core
