#pragma once
// frmLettrageAuto, "Lettrage automatique ...": the criteria of an automatic lettering run (same
// reference "R", same amount "V", zero balance "S", combinations "C" or a sequence of methods
// "Q") and the run itself (lettering/automatique.h) with its progress window. Opened from the
// menu "&Lettrage" over every lettrable account of a type (`TypeProv` 2), or from the list of
// lettrable accounts "LETTRAGE" over the accounts picked there (`TypeProv` 1). The list's owner
// registered under this window's name also opens the manual lettering window ("&Manuel").

#include "deferred/fenetres/dialogue.h"
#include "editions/criteres.h"
#include "lettering/automatique.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace editions {
class FenetreCriteresForm;
}

namespace lettering {

class frmLettrageAuto : public deferred::DialogueDiffere
{
public:
    // Fields (Saisie) by their index.
    static constexpr int ChampType = 0;
    static constexpr int ChampDateLettrage = 1;
    static constexpr int ChampExercice = 2;
    static constexpr int ChampDerniereEcriture = 3;
    static constexpr int ChampDuree = 4;
    static constexpr int ChampProfondeur = 5;
    static constexpr int ChampApproche = 6;
    static constexpr int ChampJournal = 7;
    static constexpr int ChampLibelle = 8;
    static constexpr int ChampDateEcriture = 9;
    static constexpr int ChampCompteDebit = 10;
    static constexpr int ChampCompteCredit = 11;
    static constexpr int ChampCote = 12;
    static constexpr int ChampSequence = 20; // 20 to 23
    // Check boxes (Coche): the largest group of combinations, and the confirmation.
    static constexpr int CocheConfirmation = 12;
    // Panels (Cadre).
    enum Panneau { CadreCriteres = 0, CadreSequence = 1, CadreCombinaison = 2, CadreApproche = 3 };

    frmLettrageAuto();
    ~frmLettrageAuto() override;

    forms::ControlArray<qorctl::StdLabel> Cadre { this, QStringLiteral("Cadre") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Set by the opener before the window loads.
    QString TypeOpe() const { return m_methode; }
    void TypeOpe(const QString& v) { m_methode = v.trimmed().toUpper(); }
    int TypeProv() const { return m_provenance; }
    void TypeProv(int v) { m_provenance = v; }
    // The accounts picked in the account list (origin 1).
    void Comptes(const QStringList& comptes) { m_comptes = comptes; }

    void InitPreferences();
    // 1 checks and runs, 0 closes, 2 and 3 save and restore the criteria, 8 the preferences.
    void Bouton_Click(int Index) override;
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

    // The message refusing the run ("" when it may go), and its title.
    QString Controle(QString& titre);
    // The criteria of the fields.
    CriteresAuto Criteres();
    // The run over the accounts; the number of groups lettered.
    int Lance();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    bool toucheFenetre(int& KeyCode, int Shift) override;

private:
    void Saisie_Sortie(int Index);
    void Saisie_Change(int Index);
    void Coche_Click(int Index);
    void disposePanneaux();
    void activeApproche();
    QStringList sequence() const;
    bool controleJournal();

    QString m_methode = QStringLiteral("V");
    int m_provenance = 2;
    QStringList m_comptes;
    vb::Variant m_debut, m_fin;
    bool m_dateDerniere = false;
    bool m_cocheEnCours = false;
    int m_dernierChamp = ChampType;
    editions::ParamEdition m_param;
    std::unique_ptr<editions::FenetreCriteresForm> m_criteres;
};

// The owner of the list of lettrable accounts ("LETTRAGE"): action 1 opens the manual window on
// the account of the list, 2 to 5 this window with the method "R", "V", "S" or "C".
void enregistreFrmLettrageAuto();

} // namespace lettering
