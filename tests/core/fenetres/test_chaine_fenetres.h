#pragma once
// Windows of the window-chain and key tests: a main window "frmMenu" and entry windows with
// their buttons in the array `Bouton`, that see keys first, hand them to GereTouches and leave
// the chain when they unload.

#include "core/fenetres/chainefenetre.h"
#include "core/etat.h"
#include "core/processus.h"
#include "core/fenetres/touches.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/exports.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace chainetest {

class FrmMenu : public forms::Form
{
public:
    FrmMenu()
        : Form(QStringLiteral("frmMenu"))
    {
    }

protected:
    void Construit() override
    {
        Caption(QStringLiteral("Vurezo"));
        Move(0, 0, 9000, 6000);
    }
};

class FrmTest : public forms::Form
{
public:
    explicit FrmTest(const QString& nom, const QString& titre = {})
        : Form(nom)
        , m_titre(titre.isEmpty() ? nom : titre)
    {
        Bouton.lie(&qorctl::StdBout::Click, [this](int Index) {
            const QString texte = forms::sansAccelerateur(Bouton(Index).Caption().section(u';', 0, 0));
            journal << texte;
            if (quitterDecharge && texte == QStringLiteral("Quitter")) forms::Unload(*this);
        });
    }

    forms::TextBox Champ { this, QStringLiteral("Champ") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    QStringList journal;
    QStringList legendes { QStringLiteral("&Valider;F2"), QStringLiteral("&Quitter;Echap") };
    bool dechargeAuChargement = false;
    bool quitterDecharge = false; // "&Quitter" unloads the window

protected:
    void Construit() override
    {
        Caption(m_titre);
        KeyPreview(true);
        Move(600, 600, 5400, 2400);
        Champ.Move(240, 240, 2400, 330);
        for (int i = 0; i < legendes.size(); ++i) {
            Bouton.cree(i).Caption(legendes.at(i));
            Bouton(i).Move(240 + i * 1650, 1200, 1500, 420);
        }
    }
    void Form_Load() override
    {
        if (dechargeAuChargement) forms::Unload(*this);
    }
    void Form_KeyDown(int& KeyCode, int Shift) override { core::GereTouches(*this, KeyCode, Shift); }
    void Form_Unload(int& Cancel) override
    {
        (void)Cancel;
        core::FermeFenetre(*this);
    }

private:
    QString m_titre;
};

// Records what the chain asks of the subsystems above it; one list window may be declared.
struct Espion : core::ServicesChaine
{
    QStringList appels;
    forms::Form* liste = nullptr;
    forms::Form* proprietaire = nullptr;
    void MajMenusFenetre(forms::Form& f, bool ouverture) override
    {
        appels << QStringLiteral("MajMenus %1 %2")
                      .arg(f.Name(), ouverture ? QStringLiteral("ouverture") : QStringLiteral("fermeture"));
    }
    void OuvreMenu() override { appels << QStringLiteral("OuvreMenu"); }
    void CacheInfoBulle() override { appels << QStringLiteral("InfoBulle"); }
    void RazSurvolIcones() override { appels << QStringLiteral("RazSurvol"); }
    forms::Form* ProprietaireListe(forms::Form& f) override { return &f == liste ? proprietaire : nullptr; }
};

// Every test starts with an empty chain, the arrow keys off and a scripted message box.
class AvecChaine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qorctl::reinitialiseEtat();
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(u'\n').toStdString();
        pilote.reset();
    }

    FrmTest& nouvelle(const QString& nom, const QString& titre = {})
    {
        return forms::Nouvelle<FrmTest>(nom, titre);
    }
    FrmTest& montre(const QString& nom, const QString& titre = {})
    {
        FrmTest& f = nouvelle(nom, titre);
        f.Show();
        forms::DoEvents();
        return f;
    }

    // A new process's state: the chain, the keys and the services registered on it go with it.
    core::Processus processus { core::Processus::Plateforme::Neuve };
    std::unique_ptr<forms::Pilote> pilote;
    Espion espion;
};

} // namespace chainetest
