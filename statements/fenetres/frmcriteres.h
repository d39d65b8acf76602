#pragma once
// The window base of every criteria window of the editions, over the frame's logic
// (statements/criteresedition.h). It owns the common controls — the input fields `Saisie`, the
// boxes `Coche`, the labels `Texte` and `Texte1`, the group titles `StdLabel1` to `StdLabel3`, the
// parameter-set list `lstParam` and the buttons `Bouton(0)` Quitter to `Bouton(4)` Filtres — and
// does what every such window does with them: the common load steps, the keys, the period fields
// and the selection fields (F4, checks when left), the list choice (FromQorListe), the buttons,
// the unload, and the printing without being shown (archive, closing).
//
// A derived window plugs in as follows:
//
//   class frmEditExemple : public statements::FenetreCriteresEdition {
//   public:
//       frmEditExemple() : FenetreCriteresEdition(QStringLiteral("frmEditExemple")) {}
//       QString CodeEdition() const override;        // and TitreEdition, CreeRequete...
//   protected:
//       void Construit() override {
//           Caption(...);
//           ... its own fields: Saisie.cree(i), Coche.cree(i) with their labels ...
//           ConstruitEtats(top);                       // Coche(0) to Coche(2), "Etat des écritures"
//           ConstruitEdition(top, 7, 8);               // "Edition": date Saisie(7), output Saisie(8)
//           ConstruitBoutons(top, QStringLiteral("&Filtres;F6"), ...);
//       }
//       void Form_Load() override {
//           ... caption, help, variant rows from TypeEdition ...
//           DeclarePeriode(QStringLiteral("JMA"), 0, 1, 2);
//           DeclareSelection(4, QStringLiteral("LPC"), QStringLiteral("F4 : Sélection Filtre Comptes"));
//           ChargeCadre(QStringLiteral("PlanCp"));     // the common load steps
//       }
//   };
//
// Coche(0), Coche(1) and Coche(2) are always the state boxes Validées, Brouillard and Simulation;
// the derived window's other boxes take the indexes its design gives them.

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/gereerreur.h"
#include "editions/fenetres/criteresfenetre.h"
#include "lists/liste.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/erreur.h"
#include "session/editionslegales.h"
#include "statements/criteresedition.h"

#include <QHash>
#include <QString>
#include <memory>

namespace statements {

class FenetreCriteresEdition : public forms::Form, public lists::ProprietaireListe, public EditionCriteres
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    static constexpr int BoutonSauver = 2;
    static constexpr int BoutonRestaurer = 3;
    static constexpr int BoutonFiltre = 4;

    explicit FenetreCriteresEdition(const QString& nom);
    ~FenetreCriteresEdition() override;

    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    qorctl::StdLabel StdLabel3 { this, QStringLiteral("StdLabel3") }; // "Critères principaux"
    qorctl::StdLabel StdLabel2 { this, QStringLiteral("StdLabel2") }; // "Etat des écritures"
    qorctl::StdLabel StdLabel1 { this, QStringLiteral("StdLabel1") }; // "Edition"
    forms::ListBox lstParam { this, QStringLiteral("lstParam") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The buttons: 0 unload, 1 check and run, 2 save the criteria, 3 restore them, 4 the filters.
    void Bouton_Click(int Index);
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>& args) override;

    // The control that gets the focus back after a message or a list choice.
    forms::Control* DernierControle() const { return m_dernierControle; }

    // ---- what the frame's logic reads of the window
    QString TitreCriteres() const override { return Caption(); }
    int AideCriteres() const override { return HelpContextID(); }
    QList<session::ElementParametrage> Parametrages() const override;
    int ParametrageSelectionne() const override { return lstParam.ListIndex(); }
    QString DateEdition() const override;
    std::optional<EtatsEcritures> Etats() const override;
    QString SortieChoisie() const override;

    // Prints the edition of an archive request without showing the window: the members and
    // fields of the request, then code 11 with its output kind into its PDF file. The window is
    // unloaded afterwards.
    void ImprimeArchive(const session::DemandeEditionArchive& demande);

protected:
    // ---- the design helpers (from Construit)
    // The group "Etat des écritures" at `haut`: Coche(0) to Coche(2) with their labels Texte1(0)
    // to Texte1(2). Returns the bottom.
    double ConstruitEtats(double haut, double gauche = 120);
    // The group "Edition" at `haut`: "Date d'édition:" (Saisie(date)), "Sortie sur :"
    // (Saisie(sortie)) and "Paramétrage:" (lstParam). Returns the bottom.
    double ConstruitEdition(double haut, int date, int sortie);
    // Quitter and Valider at the bottom left, the small buttons 2 to 4 at the bottom right; the
    // window's height follows. Captions of the small buttons may carry their key ("&Filtres;F6").
    void ConstruitBoutons(double haut, const QString& filtre = QString(), const QString& sauver = QString(),
        const QString& restaurer = QString());

    // ---- the declarations (from Form_Load, before ChargeCadre)
    // A period pair: kind "JMA", "MA", "JMAH" or "VIDE", the from and to fields, the period-code
    // field (-1 none); its hint is "F4 : Calendrier, périodes prédéfinies" unless given.
    void DeclarePeriode(const QString& genre, int debut, int fin, int code = -1, const QString& aide = QString());
    // A selection field and the list code its F4 opens (the condition restricts the list).
    void DeclareSelection(int index, const QString& codeListe, const QString& aide, const QString& condition = QString());
    // A code field whose F4 picks one row of a list (its identifier goes into the field); the
    // window checks the code itself when the field is left (SaisieQuittee).
    void DeclareCode(int index, const QString& codeListe, const QString& aide, const QString& condition = QString());
    // The status text shown when the field gets the focus.
    void DeclareAide(int index, const QString& aide) { m_aides.insert(index, aide); }
    // The common load steps 2 to 9: parameter sets, output choice, criteria record (main table),
    // archive selection, periods, edition date, place, colours.
    void ChargeCadre(const QString& tableEdition);
    // The parameter-set list of the edition code as it is now, the workstation's default
    // selected (again when the window's edition code changes).
    void ChargeParametrages();
    // The dates of a period-code text ("Exercices N et N+1", "Exercice N", "Exercice N-1")
    // into its pair.
    void AppliqueCodePeriode(int code);

    // ---- what a derived window may add
    // A field was left without error (after the selection check); `Index` of Saisie.
    virtual void SaisieQuittee(int Index) { (void)Index; }
    // Whether a typing error puts back the value the field had when it got the focus before
    // the message (the journals and the aged balance); else the typed text stays.
    virtual bool RestaureSurErreurSaisie() const { return false; }
    // Before the common key handling; KeyCode 0 consumes the key.
    virtual void ToucheFenetre(int& KeyCode, int Shift)
    {
        (void)KeyCode;
        (void)Shift;
    }
    // F4 or the search button on a field the frame does not handle itself; true when handled.
    virtual bool RechercheFenetre(int Index)
    {
        (void)Index;
        return false;
    }
    // "&Valider;F2": the checks, then the run (a window that searches first says so here).
    virtual void ValideFenetre() { Valide(); }
    // A box was clicked.
    virtual void CocheCliquee(int Index) { (void)Index; }
    // A button of the window's own (beyond Bouton(4)) was clicked.
    virtual void BoutonFenetre(int Index) { (void)Index; }
    // Where Up from the first entry of lstParam and Down from its last go.
    virtual forms::Control* AvantListeParametrages();
    virtual forms::Control* ApresListeParametrages();
    // The steps of the unload the window adds (its recordsets, its totals).
    virtual void DechargeFenetre() { }

public:
    // The context an error of the handler marked by `suffixe` (" (BC)", " (SLF)"...) is
    // reported with: the caption followed by the mark.
    virtual QString ContexteErreur(const QString& suffixe) const { return Caption() + suffixe; }

protected:
    void FocusApresRefus(int coche) override;
    void FocusApresRefusParametrage() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

    // Traps an event's error under the caption and the suffix; true when the window unloaded.
    bool piege(const QString& suffixe);

    int m_indexDate = -1;
    int m_indexSortie = -1;

private:
    struct Selection
    {
        QString codeListe;
        QString condition;
        bool critere = true; // a selection criterion (else one code)
    };
    struct Periode
    {
        QString genre;
        int debut = -1;
        int fin = -1;
        int code = -1;
    };

    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Recherche(int Index);
    void Saisie_Change(int Index);
    void Coche_LostFocus(int Index);
    void lstParam_KeyDown(int& KeyCode, int Shift);
    bool estPeriode(int Index) const;
    bool quitteVersQuitter() const;

    std::unique_ptr<editions::FenetreCriteresForm> m_fenetreCriteres;
    QHash<int, Selection> m_selections;
    QHash<int, QString> m_aides;
    QList<Periode> m_periodes;
    forms::Control* m_dernierControle = nullptr;
    int m_champListe = -1; // the selection field a list was opened for
};

// Opens a criteria window of class F as the menu does: TypeEdition set, loaded, centred and put
// into the window chain over the active window. False when it did not open.
template <class F> bool OuvreCriteres(int typeEdition)
{
    try {
        forms::Form* appelant = forms::Screen::ActiveForm();
        F& f = forms::Nouvelle<F>();
        f.TypeEdition = typeEdition;
        forms::Load(f);
        if (!f.Loaded()) return false;
        core::CentreFenetre(f);
        return core::OuvreFenetre(appelant, f);
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Editions (FL)"));
        return false;
    }
}

// The legal archive's request printed by a hidden window of class F (registered with
// core::enregistreFenetre under the window's name).
template <class F> bool ImprimeArchiveCriteres(core::LogiqueFenetre& logique, core::ModeOuverture)
{
    auto* demande = dynamic_cast<session::CriteresEditionArchive*>(&logique);
    if (!demande) return false;
    F& f = forms::Nouvelle<F>();
    f.ImprimeArchive(demande->demande);
    return true;
}

} // namespace statements
