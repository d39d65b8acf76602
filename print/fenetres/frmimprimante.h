#pragma once
// The printer choice "Imprimantes" (frmImprimante): the printers of WIN.INI with their ports,
// which have a text-mode definition, the share behind a local LPT port; it chooses the printer of
// the next jobs, opens the driver's set-up and the two windows below for the selected printer.
// "Marges Imprimantes" (frmMargesImp): four margins in millimetres of a printer on a port.
// "Mode Texte" (frmModeTexte): the sequences and metrics of the fast text printing, kept in
// SeqTexte.ini, shown as readable text (ASCII) or as their codes (DECIMAL).

#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "print/choiximprimante.h"

#include <QPointF>
#include <optional>

namespace print {

class frmImprimante : public forms::Form
{
public:
    frmImprimante();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ListBox lstImprimantes { this, QStringLiteral("lstImprimantes") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // 0 quit, 1 choose, 2 driver set-up, 3 text mode, 4 margins.
    void Bouton_Click(int Index);
    // Chooses the first printer whose name begins with `imprimante` ("name" or "name,port")
    // without showing the window; says so when none matches.
    void Selectionne(const QString& imprimante);
    // The share behind a local LPT port; none on this system unless given.
    ConnexionPort Connexion;

    const QList<LigneImprimante>& Lignes() const { return m_lignes; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void RemplitImprimantes();
    void ChoisitImprimante();
    QList<LigneImprimante> m_lignes;
};

class frmMargesImp : public forms::Form
{
public:
    frmMargesImp();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    QString Impr_Nom;
    QString Impr_Port;
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
};

class frmModeTexte : public forms::Form
{
public:
    frmModeTexte();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> saisie { this, QStringLiteral("saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::Panel panCourantes { this, QStringLiteral("panCourantes") };
    qorctl::StdLabel lblCourantes { this, QStringLiteral("lblCourantes") };
    forms::ListBox lstCourantes { this, QStringLiteral("lstCourantes") };

    // 0 cancel, 1 save, 2 ASCII or DECIMAL, 3 the defined printers, 4 and 5 close that panel
    // without or with loading the printer chosen there.
    void Bouton_Click(int Index);
    bool ModeDecimal() const { return m_decimal; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void LitSequences(const QString& imprimante);
    void EcritSequences();
    void legende();
    void normalise(int index);
    void montrePanneau(bool visible);
    bool m_decimal = false;
    bool m_charge = false;
    bool m_toucheEnCours = false;
    int m_dernierChamp = 0;
    // The panel dragged by its label: the point taken, while the button is down.
    std::optional<QPointF> m_prise;
};

// Opens the printer choice modally from the active window (menu, preview, print dialog).
void OuvreChoixImprimante(forms::Form* appelant = nullptr);

} // namespace print
