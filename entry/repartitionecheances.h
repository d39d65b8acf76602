#pragma once
// The due-date split of an entry line: the amount of a line on an account that manages due
// dates, split into at most five due dates kept by the separate financial module (ModuleFinancier).
// The company database only records in the line's FlEch whether it has due dates (-1), or a credit
// note recorded as a payment (-2).
//
// What FrmRepEch decides lives here: the load (the module's due dates, else those of the
// account's payment terms written at once, else one cash due date; a credit note recorded as a
// payment instead), the percentages and totals, the checks of a due date's cells and of a line
// left, each due date written as its line is left, the reservation of a due date for this
// workstation, and the checks of "&Valider;F2" and "&Quitter;Ech" with the FlEch they write.
//
//     entry::RepartitionEcheances r;
//     if (r.Charge(numero, entry::RepartitionEcheances::Demande)) ... show the window on r.lignes ...
//     if (r.Valide()) ... close ...

#include "entry/ecritures.h"

#include <QList>
#include <QString>
#include <array>

namespace entry {

inline constexpr int MaxEcheances = 5;

// One due date, a line of the window's grid.
struct LigneEcheance
{
    QString date; // "dd/mm/yy", "" when none
    QString modeP; // the mode of payment's letter (C, B, E, P, V, L, R, T)
    double pourcent = 0;
    double montant = 0;
    double regle = 0; // already paid (never typed)
    QString libelle;
    long id = 0; // the module's identifier; 0 for a due date not written yet
    long ligne = 0; // its line number in the module
    bool vide() const { return date.isEmpty() && modeP.isEmpty() && montant == 0 && regle == 0; }
};

// A program of the range that records the due dates of its own documents in the financial
// module: its key under the section "APPCLI" of the company's Ste.ini and the label the split's
// caption gives it.
struct ProgrammeGamme
{
    QString cle;
    QString libelle;
};
// The programs looked up, in this order: configuration of the installation (an empty list puts
// back the delivered one).
const QList<ProgrammeGamme>& ProgrammesGamme();
void DefinitProgrammesGamme(const QList<ProgrammeGamme>& programmes);

// Where the due dates of a document handed by another program come from: the first program of
// the list recorded under "APPCLI" (its label and key), else the first client code of the slots
// "1" to "20" of "AppClientV5" (no label); both empty when the settings name none.
struct Provenance
{
    QString libelle;
    QString cle; // the key the module knows that program's due dates by
};
Provenance ProvenanceEcheances();

class RepartitionEcheances
{
public:
    // Modes of opening.
    static constexpr int Demande = 0;
    static constexpr int Automatique = 1;
    static constexpr int Controle = 3; // shown only when the split does not pass validation

    RepartitionEcheances();
    ~RepartitionEcheances();

    // Loads the split of entry `numero`; true when the window is to be shown. `origine`: the
    // reference of the program the entry came from (read-only split of that reference).
    bool Charge(long numero, int mode = Demande, const QString& origine = {});

    // Totals over the lines.
    double Total() const;
    double Pourcentage() const; // of the amount to split, to 2 decimals
    double Reste() const { return montant - Total(); }

    // ---- cells (the old value given): false refuses, the old value is back in the line.
    bool Modifiable(int i); // the module lets the due date change (the message when not)
    bool ChangeMode(int i, const QString& ancien);
    // An emptied date on a new line removes it (`supprimee`).
    bool ChangeDate(int i, const QString& ancienne, bool* supprimee = nullptr);
    bool ChangePourcent(int i, double ancien);
    bool ChangeMontant(int i, double ancien);
    void ChangeLibelle(int i, const QString& ancien);
    // "S&older;F3": the rest of the amount into line i.
    bool Solde(int i);

    // ---- lines
    // The cursor enters line i: the due date is reserved for this workstation; "" when it is
    // (or needs none), else the module's text: the line is then read-only.
    QString EntreLigne(int i);
    // The cursor leaves line i: its checks, its write when changed, the reservation released.
    bool QuitteLigne(int i);
    // Writes line i's due date to the module.
    bool EcritLigne(int i);
    // Deletes line i's due date (in the module when written) and the line.
    bool Supprime(int i);
    // Releases the reservation held (the window closes).
    void Libere();
    // The split is complete after line i was left towards an empty one: validate it at once.
    bool ValidationAutomatique(int i) const;

    // ---- leaving
    // The check of "&Valider;F2" with its messages; with `muet` no message (the load's test).
    bool ControleValidation(bool muet = false);
    // "&Valider;F2": the check, then FlEch from the amounts, journaled; true closes the window.
    bool Valide();
    // "&Quitter;Ech": the check of leaving, then FlEch from the written due dates.
    bool Quitte();

    // The split.
    QList<LigneEcheance> lignes; // at most MaxEcheances
    double montant = 0; // the amount to split (the voucher's currency)
    QString genre; // "C", "F" or "D"
    LigneEcriture ligne;
    EntetePiece entete;
    QString code; // vCode handed to the module
    bool origine = false; // read-only: the due dates of another program's document
    QString referenceOrigine;
    Provenance provenance;
    int mode = Demande;
    bool ligneModifiee = false;
    bool lectureSeule = false; // the current line is reserved by another workstation
    long reservee = -1;

    static QString Titre() { return QStringLiteral("Répartition échéancier"); }
    // The text of an amount in the messages ({MONTANT0}).
    static QString TexteMontant(double montant);

private:
    bool litLigne(long numero);
    bool chargeAvoir(bool echeancesAuto, bool ech100);
    void majFlEch(int valeur);
    void mesErreur(const QString& titre, bool prefixe = true);
    bool controleQuitter();
    void messageNonModifiable();
};

// The mode of payment's label ("Chèque", "Carte Bancaire"...) of a letter.
QString LibelleModePaiement(const QString& lettre);

} // namespace entry
