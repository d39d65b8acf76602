#pragma once
// FrmScrollParam, "Complément": the fields of the grid's current line that live in the
// complement, one labelled zone under the other. "&Valider;F2" hands the values back to the line,
// "&Quitter;Esc" does not; the two picture buttons add fields to the complement or take fields
// out of it. What it shows and decides is grid::Complement (grid/complement.h).

#include "core/fenetres/destinatairelistes.h"
#include "core/servicesecran.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/variant.h"

namespace grid {

class Complement;

// A list opened from a zone's search answers the complement, which passes it on to the host.
class FrmScrollParam : public forms::Form, public core::DestinataireListes
{
public:
    FrmScrollParam();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdLabel> Libelle { this, QStringLiteral("Libelle") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Before the window is shown: what it shows, and where the result goes.
    void complement(Complement& c) { m_complement = &c; }
    // 0 leaves, 1 validates, 2 adds fields, 3 takes fields out.
    void Bouton_Click(int Index);
    // Builds the zones of the complement's list; false when none is left.
    bool CreeZones();
    bool ZoneModifiee() const { return m_zoneModifiee; }
    // The lists opened from the complement act on the host window, with the same arguments.
    forms::Form* RelaisListes() const override { return m_hote; }

protected:
    void Construit() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void retientValeurs();
    void ferme();
    void changeChamps(bool dansComplement);
    void evenementHote(int code, int a, int b);
    void entreeZone(int k);
    void sortieZone(int k);
    void libelle(int k);
    void configure(int k);
    // Zones whose column's description changed are configured again.
    void reconfigure();
    // The focus to the zone of a field, when one shows it.
    bool curColonne(const QString& identifiant);
    int zone(const QString& identifiant) const;
    vb::Variant valeurZone(int k) const;
    // What the grid reads and writes of the complement's fields while the window is shown.
    vb::Variant lisZone(const QString& identifiant) const;
    bool ecritZone(const QString& identifiant, const vb::Variant& valeur);

    Complement* m_complement = nullptr;
    forms::Form* m_hote = nullptr; // the window the complement was opened over
    bool m_enConstruction = false;
    bool m_zoneModifiee = false;
    bool m_activationFaite = false;
    QString m_valeurEntree;
    int m_zoneCourante = -1;
    int m_derniereZone = -1; // the zone that last received the focus event
    // A search was made in a zone: its next focus entry calls nobody, its next leave is a change.
    bool m_rechercheFaite = false;

    friend bool ouvreComplement(core::LogiqueFenetre& logique, core::ModeOuverture mode);
};

// The windows of the grid that the logic opens through the screen: "FrmListeChampsScroll" for a
// grid::ListeChamps, "FrmScrollParam" for a grid::Complement. The program calls it at start,
// after core::installeEcranFenetres.
void enregistreFenetres();

} // namespace grid
