#pragma once
// What the record sheets (fiches) of the reference data share, and the base of their record
// classes.
//
// A record sheet is a window that edits one record. Its logic is either a record class of this
// folder (payment terms ClsRgl, automatic labels ClsGroupe, collective accounts ClsCol, model
// vouchers ClsPiece, budgets ClsBudget), derived from ClsFiche below, or a display controller
// over a record object of the automation server (affichage.h). Both are a HoteFiche: they open
// the sheet by its window name through the shell's registry of window openers (a sheet whose
// window is not built yet says so), show it in a mode, and wait, letting events run, until the
// sheet settles the outcome (indexBouton).
//
// A record class holds one record in memory. Its tables are opened once per class and shared by
// all its objects (ClsGroupe keeps its own): the current row of a shared table belongs to nobody,
// so every operation seeks its own row before it reads or writes, and no member relies on where
// another member, or another object of the class, left the cursor.
//
//     ClsBudget b;                         // derived from ClsFiche
//     if (b.Init(QStringLiteral("B01")))   // mode 0: true when it exists
//         b.setNom(QStringLiteral("Frais généraux"));
//     if (b.Maj() == MajNonEcrite) ... b.Meserreur() ...

#include "lists/liste.h"
#include "lists/utilitaires.h"
#include "platform/dao/dao.h"
#include "platform/vb/operations.h"
#include "platform/vb/variant.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vb {
class Erreur;
}

namespace accounts {

// The modes of a sheet.
inline constexpr int ModeModification = 0; // an existing record
inline constexpr int ModeCreation = 1; // a new, empty record
inline constexpr int ModeCopie = 2; // an existing record loaded under a blank code
inline constexpr int ModeCreationCode = 3; // a new record under a given (or the next free) code

// The sheet's outcome (indexBouton).
inline constexpr int BoutonAttente = -1;
inline constexpr int BoutonQuitte = 0;
inline constexpr int BoutonValide = 1;

// Maj's result when nothing was written.
inline constexpr int MajNonEcrite = 1;

// What a sheet window offers the logic that drives it. The window attaches itself to its host
// when it opens (HoteFiche::AttacheFiche) and detaches (nullptr) when it unloads, after it has
// set the outcome to BoutonQuitte.
class FicheFenetre
{
public:
    virtual ~FicheFenetre() = default;
    // True from the end of its loading to its unloading.
    virtual bool IsLoad() const = 0;
    // Shows the host's values in the controls for that mode.
    virtual void AfficheDonnees(int mode) = 0;
    // The text of the code field (Saisie(0)).
    virtual QString CodeAffiche() const = 0;
    // Puts back into the code field, when it is enabled, the value it had when it took the
    // focus, and gives it the focus.
    virtual void RestaureCode() = 0;
    virtual bool EstActive() const = 0;
    virtual void Active() = 0;
    virtual void Decharge() = 0;
    // True while the standard chart is open over the sheet to choose the number of a record not
    // yet numbered: the list's moves must leave the sheet alone then.
    virtual bool AttendPlanStandard() const { return false; }
};

// The logic behind a sheet: it opens the window, shows it, and waits for its outcome.
class HoteFiche
{
public:
    virtual ~HoteFiche() = default;

    // The sheet window's name, as the openers registry knows it ("frmBudget"...); "" for none.
    virtual QString nomFenetreFiche() const = 0;

    // ---- what the window calls
    void AttacheFiche(FicheFenetre* fiche) { m_fiche = fiche; }
    // indexBouton (let): ends the wait of Affiche.
    void indexBouton(int valeur) { m_bouton = valeur; }

    // The open sheet, nullptr when none.
    FicheFenetre* GetFeuille() const { return m_fiche; }
    int bouton() const { return m_bouton; }
    // True while the waiting loop lets events run.
    bool occupe() const { return m_occupe; }

protected:
    HoteFiche() = default;
    HoteFiche(const HoteFiche&) = delete;
    HoteFiche& operator=(const HoteFiche&) = delete;

    // The sheet loop: opens the window as a child of `parent` (a window name; "" for the main
    // window) or activates it, shows the record, waits for the outcome; a validated creation
    // prepares the next record (nouvelleFiche) and shows it again in the same window.
    void BoucleFiche(const QString& parent);
    virtual int modeFiche() const = 0;
    virtual bool creationEnChaine() const { return modeFiche() == ModeCreation; }
    virtual void nouvelleFiche() = 0;
    // Unloads the sheet when it is still loaded and forgets it.
    void FermeFiche();
    // Shows the record again in the open sheet; false (the sheet forgotten) when it is gone.
    bool RafraichitFiche();

private:
    bool ouvreFiche(const QString& parent);

    FicheFenetre* m_fiche = nullptr;
    int m_bouton = BoutonQuitte;
    bool m_occupe = false;
};

// The owner of a management list over one kind of record, with its sheet: the list's standard
// actions (1 close, 2 create, 3 modify, 4 delete, 5 copy, 6 print, -1 the current row changed),
// and the reservation of the record the sheet shows, which passes from record to record. The
// record classes and the display controllers differ only in how they load and show a record.
class ProprietaireFiche : public HoteFiche, public lists::ProprietaireListe
{
public:
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& action) override;
    // The list's print call-back: these owners print through action 6.
    vb::Variant FROMQORIMPR(int& msg, QList<vb::Variant>& args) override;

    QString codeReserve() const { return m_reserve; }
    lists::Liste* listeAttachee() const { return m_liste; }

protected:
    // The list code served, and the reservation of a record shown (option, conflicting options).
    virtual QString codeListe() const = 0;
    virtual int optionReservation() const = 0;
    virtual QStringList relativesReservation() const { return {}; }
    // Loads a record for the sheet; false when there is nothing to show.
    virtual bool charge(const QString& code, std::optional<int> mode = std::nullopt) = 0;
    // Shows the sheet and waits for it.
    virtual void afficheFiche() = 0;
    // Action 1: the sheet closed and the owner reset.
    virtual void reinitialiseListe() = 0;
    // Action 2, once the blank record is ready: whether the sheet may show it.
    virtual bool creationAutorisee() { return true; }
    // Action 4, and whatever it needs first.
    virtual bool prepareSuppression() { return true; }
    virtual void supprimeDepuisListe(lists::Liste& liste) = 0;
    virtual void imprimeDepuisListe(lists::Liste& liste) = 0;
    // Actions beyond the standard ones; false when not handled.
    virtual bool autreAction(lists::Liste& liste, int action)
    {
        (void)liste;
        (void)action;
        return false;
    }
    // A run-time error inside an action.
    virtual void piegeListe(const vb::Erreur& e) = 0;

    // Reserves `code` as the list actions do (the holder's text under `titre`); false when refused.
    bool reserveDepuisListe(const QString& code, const QString& titre = QStringLiteral("Accès refusé"));
    // Releases the code held, when any, and forgets it.
    void libereReservation();
    void oublieReservation() { m_reserve.clear(); }
    // The list's current key, "" when none.
    static QString cleCourante(lists::Liste& liste);
    // Previous or next from a list: the list moves its current row and calls back (-1), which
    // shows the new row in the sheet. False when no list is attached.
    bool deplaceListe(bool suivant);
    // After a write: the attached list reads its rows again at once, so that it shows what was
    // written (a new record among them). Its row changes while it reads are not the user's and
    // leave the sheet on the record it shows (or on the blank one that follows a creation).
    void relitListeApresEcriture();

    lists::Liste* m_liste = nullptr;
    QString m_reserve;

private:
    void modifie(lists::Liste& liste);
    void ligneChangee(lists::Liste& liste);

    // Set while the list reads again after a write: its row changes are not the user's.
    bool m_relectureListe = false;
};

// The texts and numbers that make a record class.
struct DefinitionClasse
{
    QString classe; // "ClsBudget": the error contexts
    QString codeListe; // "LBUDGET"
    // The tables, the main one first, each with the index it is opened on.
    QList<QPair<QString, QString>> tables;
    bool tablesPartagees = true; // false: each object opens its own (ClsGroupe)
    QString fenetre; // the sheet window, "" for none (ClsCol)
    int tache = 0; // the reservation option
    QStringList tachesRelatives; // further options a reservation conflicts with
    long aide = 0;
    QString nom; // the noun of the list's questions ("budget")
    bool feminin = false;
    QString prefixeReservation; // "@Le budget "
    QString titreReservation; // "Budget déjà réservé"
    QString prefixeRemplacement; // "Le code "
    QString optionJournal; // "Budgétaire"
    QString journalMaj, journalSuppression, journalEdition;
    // The error contexts' members: "(Init)", "(ClasseInit)", "(Affiche)" and the write's,
    // whose class part may differ ("Budget (MAJ)").
    QString contexteAffiche = QStringLiteral("Affiche");
    QString contexteMaj; // whole: "ClsBudget (MAJ)"
};

// The base of the record classes: the common interface, the list owner's call-back, the sheet
// loop, the reservation of the code, and the checks and write of Maj.
class ClsFiche : public ProprietaireFiche
{
public:
    explicit ClsFiche(DefinitionClasse definition);
    ~ClsFiche() override;

    const DefinitionClasse& definition() const { return m_def; }
    QString nomFenetreFiche() const override { return m_def.fenetre; }

    // ---- common members
    // The SQL of the class's list.
    QString QorListeSql() const;
    // Opens or activates the sheet and waits for it.
    void Affiche(const QString& parent = QString());
    void ClientQor(int valeur) { m_client = valeur; }
    int clientQor() const { return m_client; }
    // A missing mode is 1 for a blank code and 0 otherwise; see the modes above.
    bool Init(const QString& code = QString(), std::optional<int> mode = std::nullopt);
    // Checks and writes the record; MajNonEcrite when nothing was written.
    int Maj();
    // The last message, line breaks as "@".
    QString Meserreur() const;
    // The code after `apres` (else after the greatest code); "" when not initialised.
    QString NextFreeCode(const QString& apres = QString());
    void Precedent();
    void SUIVANT();
    // Messages off (and left off), then Maj, Init (code, 0) or Init (code, 3).
    bool Ecrit();
    bool Existe(const QString& code);
    bool Lit(const QString& code);
    // Seeks the code on the main table: true when found, the row becoming current.
    bool Positionne(const QString& code);
    void SetMessage(bool afficher) { m_messages = afficher; }
    bool messages() const { return m_messages; }

    QString vCode() const { return m_code; }
    // The code's let: reserves a new code for this workstation (see the class's sentence).
    void setCode(const QString& code);
    QString vNom() const { return m_nom; }
    void setNom(const QString& nom) { change(m_nom, nom); }
    QString NomTable() const;

    // ---- state
    bool initialise() const { return m_initialise; }
    int mode() const { return m_mode; }
    QString dernierCode() const { return m_dernierCode; }
    bool modifie() const { return m_modifie; }

protected:
    // ---- the class's part
    // Blanks every field and line except the code.
    virtual void videEnregistrement() = 0;
    // Reads the header fields from `principale`, which stands on the record's row, then the lines
    // (each by its own seek).
    virtual void litEnregistrement(dao::Recordset& principale) = 0;
    // Sets the header fields (but the code) on `principale`, in AddNew or Edit.
    virtual void ecritEntete(dao::Recordset& principale) = 0;
    // Writes the lines, each after its own seek.
    virtual void ecritLignes() { }
    // The defaults of a record that was not found.
    virtual void nouvelEnregistrement() { }
    // The missing items of ControleFiche, each ending with a comma ("le code,").
    virtual QStringList manquants() const;
    // The class's own checks once nothing is missing; false with the refusal given to refuse().
    virtual bool controlesClasse() { return true; }
    // Action 4: the default asks the list's question and deletes at once.
    void supprimeDepuisListe(lists::Liste& liste) override;

    // ---- helpers for the classes
    // The class's table i (0: the main one) on its index; Nothing when not initialised.
    dao::Recordset& table(int i = 0);
    // Seeks "=" on table i's current index; true when found.
    bool cherche(int i, const QList<vb::Variant>& cles);
    // A refusal: the text as the message, shown as "!#" + text under "Mise à jour".
    bool refuse(const QString& texte);
    // A box shown only while messages are on; 0 otherwise.
    int boite(const QString& texte, const QString& titre, const QString& boutons = QString(), long aide = 0) const;
    // A trapped run-time error of member `membre` ("Init"): the message, shown while messages are on.
    void piege(const QString& contexte, const vb::Erreur& e);
    template <class T> bool change(T& champ, const T& valeur)
    {
        if (champ == valeur) return false;
        champ = valeur;
        m_modifie = true;
        return true;
    }
    void marqueModifie() { m_modifie = true; }

    QString m_message;

    // The sheet loop's hooks.
    int modeFiche() const override { return m_mode; }
    // The record written is left: its code is free again, and the sheet goes on with a blank one.
    void nouvelleFiche() override
    {
        libereReservation();
        Init();
    }

    // The list's owner.
    QString codeListe() const override { return m_def.codeListe; }
    int optionReservation() const override { return m_def.tache; }
    QStringList relativesReservation() const override { return m_def.tachesRelatives; }
    bool charge(const QString& code, std::optional<int> mode) override { return Init(code, mode); }
    void afficheFiche() override { Affiche(); }
    void reinitialiseListe() override;
    bool prepareSuppression() override { return m_initialise || ClasseInit(); }
    void imprimeDepuisListe(lists::Liste& liste) override;
    void piegeListe(const vb::Erreur& e) override;

private:
    bool ClasseInit();
    void RazFiche();
    bool tablesOuvertes() const;
    bool ControleFiche();
    bool ConfirmeRemplacement(const QString& code);
    void deplace(bool suivant);

    DefinitionClasse m_def;
    QList<dao::Recordset> m_propres; // the object's own tables (tablesPartagees false)
    bool m_initialise = false;
    int m_mode = ModeModification;
    QString m_dernierCode;
    bool m_messages = true;
    bool m_modifie = false;
    bool m_reponseDefaut = false;
    int m_client = 0;
    QString m_code;
    QString m_nom;
};

// The classes' shared tables of the open company are opened on first use; this closes them
// (the company is closing).
void FermeTablesFiches();

// Prints the list through the list printing, under the owner's edition code.
void ImprimeListe(lists::Liste& liste, const QString& codeListe);

// The rows a list action works on: the marked ones, else the current one. `action` runs on each
// code with the list standing on its row (it may delete the row, or leave it marked), and
// answers whether to go on. The number of codes acted on.
int ParcourtLignesMarquees(lists::Liste& liste, const std::function<bool(const QString& code)>& action);

// The list's question on its marked rows (lists::ConfirmeAction over the list window's logic).
bool ConfirmeSurListe(lists::Liste& liste, const lists::DemandeConfirmation& demande);

} // namespace accounts

Q_DECLARE_METATYPE(accounts::HoteFiche*)
