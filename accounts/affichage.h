#pragma once
// The fiche display controllers: each joins a record object of the automation server
// (server::ClsCompte, ClsJournal, ClsAna), the sheet that edits it (FrmPlanCp, frmjournal,
// FrmFicheAna) and, when the user works from a list, the list window, whose owner it is
// ("LPC", "LJOURN", "LPOSTANA"). It opens the sheet in a mode, waits for its outcome, saves
// through the record object, moves to the previous or next record, and answers the list's
// actions: create, modify, copy, delete, print, the monthly view and the chart, and the sheet
// following the list's current row. The record being modified is reserved for this workstation
// (accounts 14, journals 18, analytic posts 83) until the sheet moves away or closes.

#include "accounts/fiche.h"
#include "core/supplements.h"
#include "server/objetenregistrement.h"

#include <memory>
#include <optional>

namespace accounts {

// What makes a controller.
struct DefinitionControleur
{
    QString classe; // "ClsAffJournal"
    QString codeListe; // "LJOURN"
    QString fenetre; // "frmjournal"
    int option = 0; // the reservation of a modified record
    QStringList relatives; // further options that conflict with it
    QString contexteInit, contexteAffiche; // the error contexts
    QString optionJournal, journalEdition; // the user journal of the print
    QString editionListe; // the print job's edition name ("" for the posts)
};

class ClsAffFiche : public ProprietaireFiche
{
public:
    ClsAffFiche(DefinitionControleur definition, std::shared_ptr<server::ObjetEnregistrement> objet);
    ~ClsAffFiche() override;

    const DefinitionControleur& definition() const { return m_def; }
    QString nomFenetreFiche() const override { return m_def.fenetre; }

    // Binds the record object, the list code and the key field; called once, after creation.
    void InitClasseDonnees(std::shared_ptr<server::ObjetEnregistrement> objet, const QString& codeListe,
        const QString& champCle);
    server::ObjetEnregistrement& ClsDonnees() const { return *m_objet; }
    QString champCle() const { return m_champCle; }
    // The record object's code (vCode, vCompte for an account).
    virtual QString CodeDonnees() const = 0;

    // Prepares the record object; true when the sheet may be shown (always but in mode 0, where
    // the code must exist).
    bool InitAff(const QString& code = QString(), std::optional<int> mode = std::nullopt, bool drapeau = false);
    // Shows the sheet and waits for its outcome; `parent` is a window name ("" the main window).
    void Affiche(const QString& parent = QString());
    // Saves through the record object and redraws the attached list.
    int Maj();
    // The supplementary fields of the record table as the sheet lays them out on its extra tab
    // (caption, input format, kind, width for a "0" of `largeurCaractere` twips), in the order
    // of the record object's vRubSup slots; empty when the table has none.
    QList<core::RubriqueSupplementaire> RubSupInit(int largeurCaractere);
    void Precedent();
    void SUIVANT();

    // ---- state
    int mode() const { return m_mode; }
    QString codeCourant() const { return m_code; }
    // Whether the current code was given to InitAff (not proposed as the next free one): whoever
    // gave it holds its reservation (the list, or the shell opening a sheet by code).
    bool codeDonne() const { return m_codeDonne; }
    bool drapeauCreation() const { return m_drapeau; }
    QString vFormeParent() const { return m_parent; }

protected:
    int modeFiche() const override { return m_mode; }
    void nouvelleFiche() override;

    // The list's owner.
    QString codeListe() const override { return m_def.codeListe; }
    int optionReservation() const override { return m_def.option; }
    QStringList relativesReservation() const override { return m_def.relatives; }
    bool charge(const QString& code, std::optional<int> mode) override { return InitAff(code, mode); }
    void afficheFiche() override { Affiche(); }
    void reinitialiseListe() override;
    void imprimeDepuisListe(lists::Liste& liste) override;
    void piegeListe(const vb::Erreur& e) override { piege(m_def.contexteInit, e); }

    // The class of the record object initialised; false when it cannot be.
    bool prepareObjet();
    // Actions 8 and 9: the monthly view and the chart of the list's current key.
    void consultationMensuelle(lists::Liste& liste, const QString& champ);
    void graphique(lists::Liste& liste);

    std::shared_ptr<server::ObjetEnregistrement> m_objet;

private:
    void deplace(bool suivant);
    void piege(const QString& contexte, const vb::Erreur& e);

    DefinitionControleur m_def;
    QString m_champCle;
    dao::Recordset m_navigation;
    int m_mode = ModeModification;
    QString m_code;
    bool m_drapeau = false;
    bool m_codeDonne = false;
    bool m_messages = false;
    QString m_parent;
};

// The journals' controller ("LJOURN", frmjournal): a deletion walks the marked journals,
// each checked against the journals being edited or deleted elsewhere.
class ClsAffJournal : public ClsAffFiche
{
public:
    ClsAffJournal();
    QString CodeDonnees() const override;
    // Deletes the marked journals (or the current one) through the record object.
    void SupprimeFromQorListe(lists::Liste& liste);

protected:
    void supprimeDepuisListe(lists::Liste& liste) override { SupprimeFromQorListe(liste); }
    bool autreAction(lists::Liste& liste, int action) override;
};

// The analytic posts' controller ("LPOSTANA", FrmFicheAna). A post is deleted only when no entry,
// account distribution, model voucher or budget uses it, and while no other workstation edits it.
class ClsAffPosteAna : public ClsAffFiche
{
public:
    ClsAffPosteAna();
    QString CodeDonnees() const override;
    // Restricts the attached list to the posts of a family (actions 0 and 3).
    void FromFamRech(const QString& codeFam, int action);

protected:
    void supprimeDepuisListe(lists::Liste& liste) override;
};

// The accounts' controller ("LPC", FrmPlanCp): the common protocol; a deletion goes through the
// account object, which refuses an account in use.
class ClsAffCompte : public ClsAffFiche
{
public:
    ClsAffCompte();
    QString CodeDonnees() const override;
    void SupprimeFromQorListe(lists::Liste& liste);

protected:
    bool creationEnChaine() const override { return mode() == ModeCreation && !drapeauCreation(); }
    // The user's right to create accounts (option 14), while no option running elsewhere excludes it.
    bool creationAutorisee() override;
    void supprimeDepuisListe(lists::Liste& liste) override { SupprimeFromQorListe(liste); }
    bool autreAction(lists::Liste& liste, int action) override;
};

// The controller of a list code's sheet: ClsAffCompte for "LPC", ClsAffJournal for "LJOURN",
// ClsAffPosteAna for "LPOSTANA" (nullptr for any other code), bound to `objet` when one of its
// kind is given (else to a record object of its own), its key field "compte" or "code".
std::unique_ptr<ClsAffFiche> CreeControleurFiche(
    const QString& codeListe, std::shared_ptr<server::ObjetEnregistrement> objet = {});

// What uses an analytic post: the lines of text of a refusal ("" when nothing does).
QString UsagePosteAnalytique(const QString& code);

} // namespace accounts
