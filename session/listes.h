#pragma once
// Lists and record sheets by list code. A window that needs a list of reference records
// (accounts, journals, analytic posts, automatic vouchers, payment terms...) asks for it by a
// short code: OuvreListe fills the list descriptor DefListe and hands it to the list window,
// to manage the records or to choose one row for a caller. OuvreFicheListe opens the record
// sheet of one code; LibelleListe gives the name of a code for the entry grids.
//
// The list window, the record sheets and the record objects of the automation server belong
// to other subsystems: they are reached through ServicesListes, which those subsystems install.
// Until a list code is plugged in, asking for it says plainly that it is not available and
// registers nothing.

#include <QString>
#include <optional>

namespace session {

// The buttons of the list window, entries separated by ";" (an empty entry separates groups).
namespace BoutonsListe {
    inline const QString Gestion = QStringLiteral(
        "1,&Fermer,Ech,27,2;;2,&Créer,Ins,45,13;3,&Modifier,Ent,13,14;4,&Supprim.,Sup,46,15,-1;5,C&opier,F5,116,16;;6,&"
        "Imprimer,F3,114,3");
    inline const QString GestionEcritures = QStringLiteral("1,&Fermer,Ech,27,2;3,&Modifier,Ent,13,14;6,&Imprimer,F3,114,3");
    inline const QString GestionPieces = QStringLiteral("1,&Fermer,Ech,27,2;6,&Imprimer,F3,114,3");
    inline const QString Selection = QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1");
    inline const QString ExtraPiecesAuto = QStringLiteral(";10,&Abonnem.,1;11,Ma&nuelles,1");
    inline const QString ExtraComptes = QStringLiteral(
        ";11,Ca&pitaux,1;12,Immobi&l.,1;13,Stoc&ks,1;14,Clien&ts,1;15,Fo&urni.,1;16,&Autres tiers,1;17,Ban&ques,1;18,C&"
        "harges,1;19,Pro&duits,1;20,Spéciau&x,1");
    inline const QString Lettrage = QStringLiteral(
        "0,&Fermer,Ech,27,2;;1,&Manuel,Ent,13,0:LETT_MAJ;;2,&Réf.,F5,116,0:LETT_AUTOREF;3,M&ontant,F6,117,0:LETT_"
        "AUTOMT;4,&Solde,F7,118,0:LETT_AUTOSOLDE");
    inline const QString SelectionComptes = QStringLiteral("0,&Annuler,Ech,27,2;1,&Valider,Ent,13,1");
} // namespace BoutonsListe

// Help contexts of the list window.
inline constexpr long AideListeSelection = 4996;
inline constexpr long AideListeVue = 4997;

// The pseudo-option of an open list window in the task registry.
inline constexpr int OptionListeOuverte = -2;

// Who the list window calls back, as OuvreListe names it: the calling window (selection, and
// the voucher lists), or, in management mode, the record class or display controller that
// manages the list's records ("ClsPiece", "ClsAffCompte"...), which the list subsystem makes.
struct FeuilleListe
{
    enum Genre { Aucune, Appelant, Proprietaire, Classe };
    Genre genre = Aucune;
    QString classe; // for Classe: the record class or display controller
    QString fenetreFiche; // the sheet window a display controller shows ("FrmPlanCp"...)
};

// The list descriptor, as this module fills it; the list window owns the further fields.
struct DefListe
{
    QString TypeVue;
    QString NomDb;
    QString Table;
    QString SqlDefaut;
    QString Boutons;
    bool BoutonsHoriz = false;
    FeuilleListe Feuille;
    QString CodeFiche;
    bool MultiSelect = false;
    QString Filtre; // WHERE condition without the word WHERE
    bool ListeLettrage = false;
    QString TitreVue;
    bool ListeSimple = false;
    int ResVueIco = 0;
    long AideId = 0;
    int ModeChoix = 0; // ActionCreerListe when the caller allows creating a record from the list
    bool GestionTotaux = false;
};

// The action number of the list window's "&Valider" button.
inline constexpr int ActionChoixListe = 0;
// The action of a choice list's create icon (and of Insert there), when its caller allows
// creating a record from it (DefListe::ModeChoix).
inline constexpr int ActionCreerListe = 2;

// The modes of a record class as the sheets are opened.
inline constexpr int ModeCharge = 0;
inline constexpr int ModeNouveau = 3;

// A request to open the list window; `owner` and `caller` are the windows' names.
struct DemandeListe
{
    QString code;
    QString proprietaire;
    bool selection = false;
    QString parametre;
    bool avecParametre = false;
    QString appelant; // empty: the owner
    bool modeChoix = false;
    QString titre;
};

// What the list subsystem (and the record classes of the reference data) give the shell.
class ServicesListes
{
public:
    virtual ~ServicesListes() = default;
    // Whether the list window can show this list code.
    virtual bool ListeBranchee(const QString& code)
    {
        (void)code;
        return false;
    }
    // Opens the list window on the descriptor; false when it could not.
    virtual bool ChargeListe(DefListe& def, const QString& proprietaire)
    {
        (void)def;
        (void)proprietaire;
        return false;
    }
    // Whether the record sheet of a list code can be opened.
    virtual bool FicheBranchee(const QString& code)
    {
        (void)code;
        return false;
    }
    // Loads the record of `valeur` in `mode` and shows its sheet; the code of the record shown,
    // or nothing when the record could not be loaded in that mode.
    virtual std::optional<QString> AfficheFiche(const QString& code, const QString& valeur, int mode)
    {
        (void)code;
        (void)valeur;
        (void)mode;
        return std::nullopt;
    }
};
ServicesListes& servicesListes();
// nullptr goes back to the default (nothing plugged in); the caller keeps ownership.
void installeServicesListes(ServicesListes* services);

// Fills the descriptor of a request as the list window is given it; false for a code the shell
// does not list (nothing is filled then).
bool PrepareListe(const DemandeListe& demande, DefListe& def);
// Opens the list window: the list code must be known and plugged in (else the user is told and
// nothing is registered), then the workstation's open list is registered (pseudo-option -2,
// released when the list window closes or when it could not open).
bool OuvreListe(const DemandeListe& demande);
// "code;parameter" as a selection list.
bool OuvreListeParam(const QString& codeParametre, const QString& proprietaire);

// The descriptor of a standard selection list of the list window itself.
void RemplitDefListe(const QString& code, DefListe& def, const QString& filtre = QString());

// The record sheets opened by code.
bool EstCodeFiche(const QString& code);
// Opens or refreshes the sheet of `valeur` (a new record, with the next free code, when it is
// empty); the record is reserved for this workstation first. The code of the record shown,
// else the value as given.
QString OuvreFicheListe(const QString& code, const QString& valeur);

// The name of the record of that code in the list (journal, account, analytic post, payment
// term, collective group, automatic label); "" when empty, unknown or not found.
QString LibelleListe(const QString& code, const QString& valeur);

} // namespace session
