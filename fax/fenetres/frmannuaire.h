#pragma once
// frmAnnuaire, the record sheet of one entry of the fax directory (code, name, fax number),
// opened by the fax manager to create entries one after the other or to modify the selected
// one, stepping through the manager's list with Page Up and Page Down. While a fax mailing runs
// the same window lists the faxes already prepared ("Fax en cours : " in its caption); closing
// it then asks the mailing to stop.

#include "core/fenetres/outils.h"
#include "lists/utilitaires.h"
#include "platform/dao/dao.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace fax {

// What the directory sheet asks of the window that lists the entries.
class ListeAnnuaire : public lists::ListeConfirmable
{
public:
    // The code of the current entry, "" when none.
    virtual QString GetID() const = 0;
    virtual void MajLigne() = 0;
    virtual void MajListe() = 0;
    virtual void MovePrevious() = 0;
    virtual void MoveNext() = 0;
    virtual forms::Form* fenetreListe() = 0;
};

class frmAnnuaire : public forms::Form, public core::FichePrecedentSuivant
{
public:
    frmAnnuaire();

    static constexpr int ChampCode = 0, ChampNom = 1, ChampNumero = 2;

    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<qorctl::StdBout> PrecSuiv { this, QStringLiteral("PrecSuiv") };
    forms::ListBox ListEnvoi { this, QStringLiteral("ListEnvoi") };

    // The fax being prepared in a mailing; the one reported before goes into the list.
    void ModifMail(const QString& NumFax, const QString& NomTiers);
    // Shows only the list of prepared faxes, over the main window.
    void ActiveModeMail();
    // The end of the fax job closes the list without asking the mailing to stop.
    void FermeModeMail();
    // 0 closes, 1 saves.
    void Bouton_Click(int Index);
    // 0 previous entry, 1 next.
    void PRECSUIV_CLICK(int Index) override;
    bool FROMQORIMPR(const QVariant&, const QVariant&) { return false; }
    // "ANNUAIRE" only: 1 creates, 2 modifies the list's current entry, -1 shows it, 3 asks the
    // list's confirmation of a deletion and deletes nothing.
    void FromQorListe(ListeAnnuaire* liste, const QString& codeListe, int action);

    bool modeModification() const { return m_modification; }
    bool modeMailing() const { return m_mailing; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void montre(const QString& code);
    bool enregistre();
    void premierCodeLibre();
    void sortieChamp(int Index);

    ListeAnnuaire* m_liste = nullptr;
    forms::Control* m_dernier = nullptr;
    bool m_modification = false;
    bool m_modifie = false;
    bool m_occupe = false;
    bool m_mailing = false;
    QString m_numeroMail;
    QString m_nomMail;
    dao::Recordset m_rs;
};

} // namespace fax
