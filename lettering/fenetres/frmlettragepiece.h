#pragma once
// frmLettragePiece, "Ecriture": the voucher data of the compensating entry that settles the
// difference of a set being lettered (reference, OD journal, label, date and the account that
// takes the difference). The caller sets the kind of difference and the side, shows it, waits
// for it to close and reads the values back; the window writes nothing itself. The account typed
// is reserved for this workstation (option 41) until the window unloads.

#include "lettering/lettrage.h"
#include "lists/liste.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace lettering {

class frmLettragePiece : public forms::Form, public lists::ProprietaireListe
{
public:
    static constexpr int ChampJournal = 0;
    static constexpr int ChampReference = 1;
    static constexpr int ChampLibelle = 2;
    static constexpr int ChampDate = 3;
    static constexpr int ChampCompte = 4;

    frmLettragePiece();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Set before the window loads: 1 the charge side, any other value the product side; the
    // kind of difference (0 settlement, 1 euro conversion, 2 exchange).
    void prTypeCompte(int v) { m_typeCompte = v; }
    void prTypeEcart(int v) { m_typeEcart = v; }
    bool prAbandon() const { return m_abandon; }
    QString prReference() const { return m_ecart.reference; }
    QString prJournal() const { return m_ecart.journal; }
    QString prCompte() const { return m_ecart.compte; }
    QString prLibelle() const { return m_ecart.libelle; }
    vb::Variant prDateEcr() const { return m_ecart.date; }

    // 0 quits (abandoned), 1 validates and closes when the checks pass.
    void Bouton_Click(int Index);
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

    // Shows the window over `appelant` with its caption and waits until it closes; the data of
    // the compensating entry, or nothing when the user gave up.
    static std::optional<Ecart> Demande(forms::Form* appelant, int typeCompte, int typeEcart, const QString& legende);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_Sortie(int Index);
    void Saisie_GotFocus(int Index);
    void Saisie_Recherche(int Index);
    void litChamps();

    int m_typeCompte = 1;
    int m_typeEcart = 0;
    bool m_abandon = false;
    Ecart m_ecart;
    QString m_compteReserve;
    int m_dernierChamp = ChampJournal;
    // Where Demande reads the answer: the window may be gone once it has closed.
    struct Reponse
    {
        bool abandon = true;
        Ecart ecart;
    };
    std::shared_ptr<Reponse> m_reponse;
};

} // namespace lettering
