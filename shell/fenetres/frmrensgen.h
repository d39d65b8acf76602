#pragma once
// The window "Renseignements généraux": the company record DefSte of the open company on three
// pages (the company, its fiscal years and currency, the financial module), checked field by
// field when a field is left (company/reglesexercices.h) and written by "&Valider". It also
// serves right after the creation of a company (OptionCreation), when it asks whether to link a
// financial file and whether to copy standard data or another company's data. What it decides is
// session::RenseignementsGeneraux (session/rensgen.h); the folder operations it exposes are
// shell/dossiers.h.

#include "core/fenetres/destinatairelistes.h"
#include "platform/forms/communs.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "session/rensgen.h"

namespace shell {

// The menu command: option 7 checked and registered, then the window through the chain; the
// window releases the option when it closes.
void OuvreRenseignementsGeneraux();
// At the creation of a company: the window modal over the company list, serving the new company.
void OuvreRenseignementsGenerauxCreation();

class FrmRensGen : public forms::Form, public core::DestinataireListes
{
public:
    FrmRensGen();

    forms::SSTab Onglets { this, QStringLiteral("Onglets") };
    forms::ControlArray<qorctl::StdLabel> Libelle { this, QStringLiteral("Libelle") };
    forms::ControlArray<qorctl::StdSais> saisie { this, QStringLiteral("saisie") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Public members.
    bool DossierCreer(const QString& code, bool silencieux = false);
    bool DossierEffacer(const QString& code);
    bool DossierTestOk(const QString& code);
    bool DossierNouveau();
    void OptionCreation(bool creation) { m_creation = creation; }
    bool ISok() const { return m_isOk; }
    void Bouton_Click(int Index);
    void AppelRech(int Index);
    // The journals list opened by the search of the default journal.
    void ActionListe(core::ListeRendue& liste, const QString& typeListe, int& indexBouton) override;

    // What the validation asked for (read by the tests and the caller at creation).
    session::RenseignementsGeneraux::Copie CopieDemandee() const { return m_copie; }
    bool ControleDemande() const { return m_controle; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void place(int onglet, int index, const QString& libelle, double x, double y, double largeur);
    void coche(int onglet, int index, const QString& libelle, double x, double y);
    void affiche();
    session::FicheSociete fiche() const;
    void valide();
    void quitte();
    void note();
    void sortieChamp(int index);
    void clicCoche(int index);
    void changeMonnaie(int index);
    void remetCoche(int index, int valeur);
    bool controleDates(int declencheur);
    void sortieJournal();
    void sortieDossierFinancier();
    bool gereErreur(const QString& suffixe);

    session::RenseignementsGeneraux m_logique;
    session::RenseignementsGeneraux::Chargement m_charge;
    bool m_creation = false;
    bool m_isOk = false;
    bool m_maj = false; // the program is filling the fields
    bool m_fermetureProgramme = false;
    int m_dernierChamp = 1;
    int m_derniereCoche = -1;
    QString m_note;
    QString m_dossierF; // the financial file accepted last
    session::RenseignementsGeneraux::Copie m_copie = session::RenseignementsGeneraux::Copie::Aucune;
    bool m_controle = false;
};

} // namespace shell
