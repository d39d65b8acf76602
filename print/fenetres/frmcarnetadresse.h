#pragma once
// The address book of an edition sent by e-mail, "Envoyer l'e-mail généré à ...": the recipients
// in one field separated by ";", and the third parties of the company that have an address; a
// double click (or "&Ajouter;F5") adds the chosen one. "&Valider;F2" gives the recipients back,
// "&Quitter;Ech" and the system menu cancel.

#include "print/carnetadresses.h"

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace print {

class frmCarnetAdresse : public forms::Form
{
public:
    frmCarnetAdresse();

    qorctl::StdLabel StdLabel1 { this, QStringLiteral("StdLabel1") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ListBox lstCarnet { this, QStringLiteral("lstCarnet") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The recipients edited over the address book; true when validated (they are then the
    // field's items).
    static bool Edite(QStringList& destinataires, const QList<AdresseCarnet>& carnet);
    // 0 leaves, 1 validates, 2 adds the chosen third party.
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    bool m_ok = false;
    QList<AdresseCarnet> m_carnet;
};

} // namespace print
