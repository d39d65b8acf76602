#pragma once
// frmParaMasque, "Restaurations des critères": the sets saved for one edition type, the default
// marked "> "; Enter or a double click restores the selected set, Delete removes it after a
// question, the check box makes it the default of the type.

#include "editions/criteres.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace editions {

class frmParaMasque : public forms::Form
{
public:
    frmParaMasque();

    forms::ListBox lstParam { this, QStringLiteral("lstParam") };
    qorctl::StdCoche chkDefaut { this, QStringLiteral("chkDefaut") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void NomEdition(const QString& v) { m_nomEdition = v; }
    QString NomEdition() const { return m_nomEdition; }
    bool BtValide() const { return m_btValide; }
    void TypeEdition(const QString& v) { m_typeEdition = v; }
    void Bouton_Click(int Index);
    void Demande(DemandeRestauration* d) { m_demande = d; }

    // The entry of a set in the list.
    static QString Entree(const SauvegardeCriteres& s);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void remplit();
    void supprime();
    void cocheDefaut();
    QString nomSelectionne() const;

    bool m_btValide = false;
    bool m_remplissage = false;
    QString m_nomEdition;
    QString m_typeEdition;
    DemandeRestauration* m_demande = nullptr;
};

} // namespace editions
