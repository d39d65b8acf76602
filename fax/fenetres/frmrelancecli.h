#pragma once
// frmRelanceCli, "Relance Client": reminders of the customers' unlettered entries up to a date,
// as letters ("RELANCLI", accounts and levels chosen in FrmListeRelance) or as a list
// ("LISTEREL"). Letters go to a printer or to the fax: faxed reminders wait for the window's
// 15-second timer, which sends them as one fax batch and then shows their results
// (frmSyntheseRelance), whence the rejected ones come back here to be printed on paper.

#include "fax/relances.h"
#include "lists/liste.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace fax {

class frmRelanceCli : public forms::Form, public lists::ProprietaireListe
{
public:
    static constexpr int ChampComptes = 0;
    static constexpr int ChampDate = 1;
    static constexpr int ChampMinimum = 3;
    static constexpr int ChampType = 6;
    static constexpr int ChampSortie = 7;
    static constexpr int IntervalleTimer = 15000;

    frmRelanceCli();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ListBox lstParam { this, QStringLiteral("lstParam") };
    qorctl::StdCoche Auto { this, QStringLiteral("Auto") };
    qorctl::StdCoche reedit { this, QStringLiteral("reedit") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::Timer Timer1 { this, QStringLiteral("Timer1") };

    // Reloads the parameter sets and the outputs for the type of state chosen.
    void ChangeParam();
    QString CreeRequete();
    QString CreeRequeteRel(bool unCompte = false); // of one account: the parameter [Compte Relance]
    // 0 idle, -1 waiting for the selection window, 1 for a re-edition of the results window.
    int ListeRel() const { return m_listeRel; }
    void ListeRel(int v) { m_listeRel = v; }
    void MisRelance(long numero, int niveau) { m_relances.MisRelance(numero, niveau); }
    void Bouton_Click(int Index);
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;
    // The timer's tick: the pending faxed reminders sent, then their results shown.
    void Timer1_Timer();
    const RelancesClients& relances() const { return m_relances; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_Sortie(int Index);
    void Auto_Click();
    void valide();
    void imprime(const QString& resultat);
    QString sortie() const;
    int parametrage() const;
    void prepare();

    RelancesClients m_relances;
    QString m_sortiesLettres, m_sortiesListe;
    QString m_resultat; // the result string being printed
    int m_listeRel = 0;
    forms::Control* m_dernierChamp = nullptr;
    bool m_ferme = false;
};

void enregistreFenetresRelances();
// The list's Valider of a criteria window: the selection of the list (ListeSelection) becomes the
// text of the entry field that last had the focus.
void SelectionDansChamp(lists::Liste& liste, int indexBouton, forms::Control* champ);

} // namespace fax
