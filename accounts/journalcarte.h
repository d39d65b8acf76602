#pragma once
// What the journal card (frmjournal, "Journal") decides, apart from its controls: the caption of
// a mode, the type and numbering rules (the "&Trésorerie" tab, the default treasury account and
// numbering of the company preferences), the cash-journal rule over the treasury account and its
// search, the first free code, the default roots, the reservation of a new code for this
// workstation, and the checks of "&Valider;F2" before the controller saves. The card window holds
// one CarteJournal over the journals' controller (ClsAffJournal) and hands it every value.
//
//     CarteJournal carte(controleur);
//     const CarteJournal::Type t = carte.ChangeType(QStringLiteral("T"));   // tab shown, "J11"
//     const CarteJournal::Caisse c = CarteJournal::BasculeCaisse(true, QStringLiteral("512000"));
//     // c.compteTresorerie == "", c.racinesCompte == "53;R;F"
//     if (carte.Valide(supplements) == CarteJournal::Refus::Aucun) ...

#include <QList>
#include <QString>

namespace server {
class ClsJournal;
}

namespace accounts {

class ClsAffJournal;

// The allowed roots of the treasury account field: cash accounts for a cash journal, the other
// financial accounts otherwise (the input field's format; R and F: roots, financial).
inline const QString RacinesCaisse = QStringLiteral("53;R;F");
inline const QString RacinesBanque = QStringLiteral("50;51;52;54;55;56;57;58;59;R;F");

class CarteJournal
{
public:
    explicit CarteJournal(ClsAffJournal& controleur);

    server::ClsJournal& journal() const;
    ClsAffJournal& controleur() const { return m_controleur; }

    // "Journal" followed by " [Créer]" (modes 1 and 3), " [Copier]" (2) or " [Modifier]" (0).
    static QString Titre(int mode);
    // The "&Trésorerie" tab is shown for a treasury journal only.
    static bool OngletTresorerie(const QString& type) { return type == QLatin1String("T"); }
    // "Dernière référence :" is open unless the numbering is manual.
    static bool DerniereReferenceActive(const QString& numerotation) { return numerotation != QLatin1String("M"); }

    // What a change of type gives the card.
    struct Type
    {
        bool tresorerie = false; // the "&Trésorerie" tab shown
        QString compteTresorerie; // the record's treasury account after the change
        QString numerotation; // the numbering to show ("" : unchanged)
    };
    // The type field changed to `type` in mode `mode`: a treasury journal without treasury
    // account takes the preference "J11", another type loses it; a new journal (mode 1) takes
    // the numbering of the preference "J" & type & "1". The record's type is set (its own rules
    // may ask about the roots).
    Type ChangeType(const QString& type, int mode);
    // The defaults of a card whose code is given: numbering ("J" & type & "1") and waiting
    // account ("J10"); nothing while the code is empty.
    struct Preferences
    {
        QString numerotation;
        QString compteAttente;
    };
    static bool InitPreferences(const QString& code, const QString& type, Preferences& valeurs);

    // "Journal de caisse:" clicked.
    struct Caisse
    {
        QString compteTresorerie; // what the treasury account field keeps
        QString racinesCompte; // its allowed roots
        bool champsBanque = true; // the bank fields and their labels enabled
        bool videBanque = false; // the bank fields emptied
    };
    static Caisse BasculeCaisse(bool caisse, const QString& compteTresorerie);
    // The F4 restriction of the treasury account's list: cash accounts under RacinesCaisse, else
    // the financial accounts.
    static QString FiltreCompteTresorerie(const QString& racinesCompte);

    // The tabs of the card.
    enum Page { PageComplement = 0, PageTresorerie = 1, PageSupplement = 2 };
    // What a field of the card shows as it gets the focus: the status text, the help id (0:
    // none) and the tab brought forward (-1: none; the treasury fields bring "&Trésorerie" when
    // it is shown). Fields 0 to 40 are Saisie (30 is the cash-journal box); RubSup are 100 + i.
    struct Focus
    {
        QString statut;
        long aide = 0;
        int onglet = -1;
    };
    static Focus FocusChamp(int champ);
    static constexpr int ChampSupplement = 100;
    // PageDown (suivant) or PageUp from tab `courant`: the tabs in a ring, hidden ones skipped;
    // `courant` itself when no other tab is shown.
    static int OngletVoisin(int courant, const QList<bool>& visibles, bool suivant);

    // F11 on the code field: the record object's first free code.
    QString PremierCodeLibre() const;
    // F5 on the roots field: the roots advised for the record's type.
    QString RacinesParDefaut() const;

    // The code field left with `code`: reserves a code the record does not hold yet for this
    // workstation (journals 18). False with the refusal shown ("Journal déjà réservé") when
    // another workstation is creating it; the reservation held before stays until released.
    bool ReserveCode(const QString& code);
    // Releases the code reserved by the card ("&Valider;F2" and unloading).
    void LibereCode();
    QString codeReserve() const { return m_reserve; }

    // True when vouchers of journal `code` exist (the card may then keep its type).
    static bool ADesEcritures(const QString& code);

    // A supplementary field as the card shows it.
    struct Supplement
    {
        QString libelle; // "Rubrique supplém. 1:"
        QString format; // its input format: the item "O" makes it mandatory
        QString valeur;
        bool visible = true;
        int typeChamp = 0; // a choice (3) is never mandatory
    };
    // "!#Veuillez renseigner le champ A,le champ B." for the mandatory fields left empty; "" when
    // none.
    static QString SupplementsManquants(const QList<Supplement>& supplements);

    enum class Refus {
        Aucun, // saved
        Supplements, // a mandatory supplementary field is empty
        CompteTresorerie, // a treasury journal without treasury account: focus that field
        Enregistrement, // the record's checks refused it (the controller said why)
    };
    // "&Valider;F2": the supplementary fields, the treasury account of a "T" journal, then the
    // controller's save; once saved, the controller's outcome becomes 1 and the code's
    // reservation is released. A refused card keeps its code reserved while it still shows it.
    Refus Valide(const QList<Supplement>& supplements, const QString& codeAffiche);

private:
    ClsAffJournal& m_controleur;
    QString m_reserve;
};

} // namespace accounts
