#pragma once
// FrmReimpute: the re-imputation of entries posted to a wrong journal, account or analytic post
// (deferred/reimputation.h), over a period; six faces chosen by TypeProv (0 accounting entries,
// 1 analytic lines) and TypeOpe (0 journal, 1 account, 2 post, 3 analytic lines of an account
// rebuilt from its distribution key). The options say what the accounting runs may move.

#include "deferred/fenetres/dialogue.h"
#include "deferred/reimputation.h"
#include "editions/criteres.h"
#include "editions/fenetres/criteresfenetre.h"
#include "platform/forms/controles.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "session/analytique.h"

namespace deferred {

class FrmReimpute : public DialogueDiffere
{
public:
    static constexpr int ChampDu = 0;
    static constexpr int ChampAu = 1;
    static constexpr int ChampPeriode = 2;
    static constexpr int ChampErrone = 3;
    static constexpr int ChampCorrect = 4;
    static constexpr int ChampProvenance = 5;

    FrmReimpute();

    forms::Frame FramePrincipale { this, QStringLiteral("FramePrincipale") };
    forms::ControlArray<forms::Frame> Frame { this, QStringLiteral("Frame") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<forms::Label> info { this, QStringLiteral("info") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Set before the window loads.
    int TypeProv = 0;
    int TypeOpe = 0;
    FaceReimpute face() const;
    // The request as the fields hold it.
    DemandeReimpute demande() const;
    // 0 quit, 1 validate, 2 distribution key, 4 filters.
    void Bouton_Click(int Index) override;

    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    bool toucheFenetre(int& KeyCode, int Shift) override;

private:
    void Saisie_Sortie(int Index);
    void Saisie_GotFocus(int Index);
    void Saisie_Recherche(int Index);
    void Coche_GotFocus(int Index);
    QString codeListe() const;
    QString nomCode(const QString& code) const;
    int m_derniereCoche = -1;
    int m_champCode = -1;
    // The key edited in the distribution window ("Ana."), kept while the window is open.
    session::CleRepartitionSaisie m_cle;
    // The selection of "&Filtres;F6", which restricts every run.
    editions::ParamEdition m_param;
    std::unique_ptr<editions::FenetreCriteresForm> m_criteres;
};

void enregistreFrmReimpute();

} // namespace deferred
