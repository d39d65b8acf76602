/*
 * Shows the progress of an export and lets the user stop it. A run calls a shared Suivi object,
 * which records each report in its ProgressionEcx state and then has the window redraw from that
 * state, so the widgets only mirror it. Increments also let pending events run, and this is how a
 * click on Quit takes effect in the middle of a run. Unloading the window marks the state as
 * unloaded, and the run learns of it from the answer to its next or current increment. Suivi can
 * outlive the window, so its pointer back is cleared when the window is destroyed.
 */
#include "exchange/fenetres/progrecx.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

namespace exchange {

namespace {

    // The gauges take the run's clicks this often at most: a run of a million lines stays fast.
    constexpr qint64 kIntervalleEvenementsMs = 50;

    // Row r of the table starts at kHaut + (r + 1) * kLigne: the accounts row at 540, the payments
    // row at 1800. The headings take the row at kHaut itself.
    constexpr int kGauche = 120, kColonne1 = 1560, kColonne2 = 3480, kLargeur1 = 1800, kLargeur2 = 5040;
    constexpr int kHaut = 120, kLigne = 420, kHauteur = 360;

} // namespace

// What a run reports to: the state, shown by the window while it exists.
class progrEcx::Suivi : public ProgressionEchange
{
public:
    explicit Suivi(progrEcx* fenetre)
        : fenetre(fenetre)
    {
    }

    void vComptesMax(long maximum) override
    {
        change([&] { etat.vComptesMax(maximum); });
    }
    void vEcrituresMax(long maximum) override
    {
        change([&] { etat.vEcrituresMax(maximum); });
    }
    void vTxtEnrComptes(const QString& t) override
    {
        change([&] { etat.vTxtEnrComptes(t); });
    }
    void vTxtEnrEcritures(const QString& t) override
    {
        change([&] { etat.vTxtEnrEcritures(t); });
    }
    void vTxtTempsComptes(const QString& t) override
    {
        change([&] { etat.vTxtTempsComptes(t); });
    }
    void vTxtTempsEcritures(const QString& t) override
    {
        change([&] { etat.vTxtTempsEcritures(t); });
    }
    void vTxtEch(const QString& t) override
    {
        change([&] { etat.vTxtEch(t); });
    }
    QString vTxtEch() const override { return etat.vTxtEch(); }
    void vTxtReg(const QString& t) override
    {
        change([&] { etat.vTxtReg(t); });
    }
    QString vTxtReg() const override { return etat.vTxtReg(); }
    // Goes to the state alone: nothing that montre() draws depends on it.
    void vFinExport(bool fini) override { etat.vFinExport(fini); }
    bool IncrementeComptes(long n) override { return incremente(etat.IncrementeComptes(n)); }
    bool IncrementeEcritures(long n) override { return incremente(etat.IncrementeEcritures(n)); }
    bool vIsLoad() const override { return etat.vIsLoad(); }
    bool vIsInterrompu() const override { return etat.vIsInterrompu(); }
    void Refresh() override
    {
        if (fenetre && fenetre->Loaded()) fenetre->Refresh();
    }

    ProgressionEcx etat;
    progrEcx* fenetre; // null once the window is gone

private:
    // The state changes first, because montre() reads its texts and gauges back from it. Without a
    // window the change is still recorded.
    template <class F> void change(F f)
    {
        f();
        if (fenetre) fenetre->montre();
    }
    // After the gauge moved, the user's clicks run: a "Oui" to Quit stops the run at once.
    bool incremente(bool suite)
    {
        // A refusal from the state, or a run without a window, is answered as it is, with no
        // events run.
        if (!suite || !fenetre) return suite;
        fenetre->montreJauges();
        fenetre->laissePasser();
        // Asked again because the events just run may have unloaded the window, which calls
        // decharge() on this state. Only the state is read here, since the window may be gone by
        // now.
        return etat.vIsLoad();
    }
};

progrEcx::progrEcx()
    : forms::Form(QStringLiteral("progrEcx"))
    , m_suivi(std::make_shared<Suivi>(this))
{
}

progrEcx::~progrEcx()
{
    // A run may still hold the Suivi; with the pointer null its later reports reach the state
    // without touching a destroyed window.
    m_suivi->fenetre = nullptr;
}

void progrEcx::Construit()
{
    Caption(QStringLiteral("Export Ecr / Ecx"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 8760, 3360);
    static const char* const legendes[NombreCadres]
        = { "Comptes", "Ecritures", "Echéances", "Règlements", "En cours / Total", "Temps restant" };
    for (int i = 0; i < NombreCadres; ++i) {
        forms::Panel& p = Cadres.cree(i);
        p.Caption(QString::fromUtf8(legendes[i]));
        p.BevelOuter(2);
    }
    Cadres(CadreEnCours).Move(kColonne1, kHaut, kLargeur1, kHauteur);
    Cadres(CadreTemps).Move(kColonne2, kHaut, kLargeur2, kHauteur);
    const int lignes[] = { CadreComptes, CadreEcritures, CadreEcheances, CadreReglements };
    // The array gives the order from top to bottom, and the counters placed below must follow the
    // same order to stand beside their captions.
    for (int r = 0; r < 4; ++r)
        Cadres(lignes[r]).Move(kGauche, kHaut + (r + 1) * kLigne, kColonne1 - kGauche - 60, kHauteur);
    qorctl::StdLabel* enCours[] = { &txtEnrComptes, &txtEnrEcritures, &txtEch, &txtReg };
    for (int r = 0; r < 4; ++r) {
        enCours[r]->Move(kColonne1, kHaut + (r + 1) * kLigne + 60, kLargeur1, kHauteur - 60);
        enCours[r]->Alignment(2);
    }
    // Each gauge shares its panel with its time left.
    forms::Panel* temps[] = { &pnlTempsComptes, &pnlTempsEcritures };
    forms::ProgressBar* jauges[] = { &pbComptes, &pbEcritures };
    qorctl::StdLabel* restants[] = { &txtTempsComptes, &txtTempsEcritures };
    for (int r = 0; r < 2; ++r) {
        temps[r]->BevelOuter(1);
        temps[r]->Move(kColonne2, kHaut + (r + 1) * kLigne, kLargeur2, kHauteur);
        // Once inside the panel, the bar is placed relative to it: it spans 60 to 1560, and the
        // time left runs from 1620 to 4980, 60 short of the panel's width of 5040.
        jauges[r]->Container(*temps[r]);
        jauges[r]->Move(60, 60, 1500, kHauteur - 120);
        restants[r]->Container(*temps[r]);
        restants[r]->Move(1620, 60, kLargeur2 - 1680, kHauteur - 120);
    }
    btQuitter.Caption(QStringLiteral("&Quitter;Ech"));
    // Right-aligned with the second column: 3480 + 5040 - 1560 puts its left edge at 6960.
    btQuitter.Move(kColonne2 + kLargeur2 - 1560, kHaut + 5 * kLigne + 60, 1560, 420);
    btQuitter.Click = [this] { btQuitter_Click(); };
}

void progrEcx::Form_Load()
{
    core::CentreFenetre(*this);
    core::RestaurePositionFiche(*this);
    m_suivi->etat.charge();
    // Starting the clock here means the first increments of a run opened at once do not run events
    // until 50 ms have passed.
    m_evenements.start();
}

std::shared_ptr<ProgressionEchange> progrEcx::progression() const
{
    return m_suivi;
}

const ProgressionEcx& progrEcx::etat() const
{
    return m_suivi->etat;
}

namespace {

    void montreJauge(forms::ProgressBar& barre, const ProgressionEcx::Jauge& jauge)
    {
        // An empty list has a maximum of 0, which a bar cannot take: it shows empty.
        barre.Max(jauge.maximum > 0 ? double(jauge.maximum) : 1.0);
        barre.Value(jauge.maximum > 0 ? double(jauge.valeur) : 0.0);
    }

} // namespace

void progrEcx::montreJauges()
{
    if (!Loaded()) return;
    montreJauge(pbComptes, m_suivi->etat.comptes());
    montreJauge(pbEcritures, m_suivi->etat.ecritures());
}

void progrEcx::montre()
{
    if (!Loaded()) return;
    montreJauges();
    const ProgressionEcx& e = m_suivi->etat;
    txtEnrComptes.Caption(e.txtEnrComptes());
    txtEnrEcritures.Caption(e.txtEnrEcritures());
    txtTempsComptes.Caption(e.txtTempsComptes());
    txtTempsEcritures.Caption(e.txtTempsEcritures());
    txtEch.Caption(e.vTxtEch());
    txtReg.Caption(e.vTxtReg());
}

void progrEcx::laissePasser()
{
    // With the last pass at 0 ms, increments at 10 and 30 ms return here and one at 55 ms runs the
    // events. The clock restarts before the events, so the time they take counts towards the next
    // interval.
    if (m_evenements.isValid() && m_evenements.elapsed() < kIntervalleEvenementsMs) return;
    m_evenements.restart();
    // The window stays while its events run, even when they unload it.
    forms::Control::Occupation occupee(this);
    forms::DoEvents();
}

void progrEcx::btQuitter_Click()
{
    // While this is set, Form_QueryUnload does not put its own question, so an answer already
    // given to Quit is not asked for again. It is reset whether or not the user agreed to quit.
    m_quitteParBouton = true;
    if (m_suivi->etat.quitte(Caption())) forms::Unload(*this);
    m_quitteParBouton = false;
}

void progrEcx::Form_KeyDown(int& KeyCode, int Shift)
{
    if (forms::Screen::ActiveForm() != this) return;
    if (KeyCode == forms::vbKeyEscape) {
        // Zeroed so that Escape has no further effect as a key; it goes through the button and so
        // gets the same question.
        KeyCode = 0;
        core::SimuleClic(btQuitter);
        return;
    }
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FKD)"));
    }
}

// Only the close box can be refused here; an unload asked for by code goes through without a
// question.
void progrEcx::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The window's close box asks as Quit does.
    if (UnloadMode == forms::vbFormControlMenu && !m_quitteParBouton && !m_suivi->etat.quitte(Caption()))
        Cancel = 1;
}

void progrEcx::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // This is what ends a run waiting in laissePasser(): when its events return, incremente()
    // reads the unloaded state and answers false.
    m_suivi->etat.decharge();
    montre();
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

} // namespace exchange
