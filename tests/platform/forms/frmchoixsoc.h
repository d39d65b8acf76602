#pragma once
// The company list window, written on the forms run time as its description reads, with its
// business calls (folder scan, opening, creation, deletion, end of program) left to a services
// object that the tests replace.

#include <QString>
#include <QStringList>

#include "platform/forms/clavier.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/message.h"
#include "platform/forms/tableau.h"

namespace exemple {

// The maker's button shows only the text before ";" of its caption.
class StdBout : public forms::CommandButton
{
public:
    using CommandButton::CommandButton;

protected:
    QString texteAffiche(const QString& caption) const override
    {
        return caption.section(QLatin1Char(';'), 0, 0);
    }
};

struct EtatDossier
{
    QString CodeDossier;
    QString RaisonSocialeDossier;
    int LgCodeDossier = 8;
    QString statut;
};

// What the window asks of the rest of the program.
class ServicesChoixSoc
{
public:
    virtual ~ServicesChoixSoc() = default;
    // Entries "code padded, tab, name".
    virtual QStringList listeDossiers() { return {}; }
    virtual void fermeDossier() { }
    virtual bool ouvreSte(const QString& code) { return !code.isEmpty(); }
    virtual bool dossierNouveau(EtatDossier&) { return false; }
    virtual bool dossierEffacer(const QString&) { return false; }
    virtual void quitteApplication() { }
};

// GereTouches as the key convention reads: the first visible and enabled button of the array
// "Bouton" whose caption names the key after ";" is pressed.
void GereTouches(forms::Form& f, int& KeyCode, int Shift);
// MsgBoite's text and button language, enough for this window.
int MsgBoite(const QString& texte, const QString& titre, const QString& boutons = {});

class frmChoixSoc : public forms::Form
{
public:
    frmChoixSoc(EtatDossier& etat, ServicesChoixSoc& services)
        : Form("frmChoixSoc")
        , m_etat(etat)
        , m_services(services)
    {
    }

    forms::ListBox LstSoc { this, "LstSoc" };
    forms::ControlArray<StdBout> Bouton { this, "Bouton" };

    void Bouton_Click(int Index);
    void valideSoc(bool premier = false);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void remplitListe();
    void legendeBouton0();
    QString entree(const QString& code, const QString& nom) const;
    bool estActive() const { return forms::Screen::ActiveForm() == this; }

    EtatDossier& m_etat;
    ServicesChoixSoc& m_services;
};

} // namespace exemple
