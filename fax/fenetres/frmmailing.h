#pragma once
// frmMailing, "Mailing Clients" or "Mailing Fournisseurs": one document sent to the customers or
// the suppliers a selection picks (account criterion, filter window, saved criteria), either the
// edition model "MAILCLI" or a word-processor main document merged per third party (prepared in
// WordEnr8), on paper, PDF or the fax. A fax mailing waits for the window's 15-second timer and
// its send date and time, then shows its results (frmSyntheseRelance, TypeMail 1).

#include "editions/criteres.h"
#include "editions/fenetres/criteresfenetre.h"
#include "fax/mailing.h"
#include "lists/liste.h"
#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace fax {

class frmMailing : public forms::Form, public lists::ProprietaireListe
{
public:
    static constexpr int ChampFamilles = 0;
    static constexpr int ChampComptes = 1;
    static constexpr int ChampDateEnvoi = 2;
    static constexpr int ChampHeureEnvoi = 3;
    static constexpr int ChampSortie = 4;
    static constexpr int ChampDocument = 5;
    static constexpr int ChampChemin = 6;
    static constexpr int IntervalleTimer = 15000;

    frmMailing();

    forms::Frame SSPanel1 { this, QStringLiteral("SSPanel1") };
    qorctl::StdLabel StdLabel1 { this, QStringLiteral("StdLabel1") };
    forms::Frame SSPanel2 { this, QStringLiteral("SSPanel2") };
    qorctl::StdLabel StdLabel2 { this, QStringLiteral("StdLabel2") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ListBox lstParam { this, QStringLiteral("lstParam") };
    qorctl::StdBout BoutonParcourir { this, QStringLiteral("BoutonParcourir") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::CommonDialog CDLG { this, QStringLiteral("CDLG") };
    forms::Timer Timer1 { this, QStringLiteral("Timer1") };

    // 0 customers, 1 suppliers; read at loading.
    int TypeEdition() const { return m_typeEdition; }
    void TypeEdition(int v) { m_typeEdition = v; }
    void Bouton_Click(int Index);
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;
    // The timer's tick: the pending fax mailing sent once its moment is reached, then its results.
    void Timer1_Timer();
    MailingTiers& mailing() { return m_mailing; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_Sortie(int Index);
    void suitChamps();
    void parcourir();
    void prepareDocument();
    void prepare();
    QString sortie() const;
    int parametrage() const;

    int m_typeEdition = MailingClients;
    MailingTiers m_mailing;
    editions::ParamEdition m_param;
    std::unique_ptr<editions::FenetreCriteresForm> m_criteres;
    forms::Control* m_dernierChamp = nullptr;
    bool m_ferme = false;
};

void enregistreFenetreMailing();

} // namespace fax
