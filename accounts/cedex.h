#pragma once
// Adresse: the postcode and town fields of an address, helped by the postcode file Cedex.MDB of
// the data folder (table Cedex, shared by every company). Leaving the postcode fills the town;
// typing the town completes it from the towns of the postcode (or of all postcodes); leaving a
// town with a postcode offers to add an unknown pair; leaving a town alone gives its postcode.
//
// Cedex.MDB is not part of the program (tools/cedex builds it from La Poste's postcode file):
// without it the fields simply do not complete. Lookups are index seeks on one table-type
// recordset shared by the whole program (core::base().RsCedex), so completion can run on every
// keystroke.

#include "accounts/champsaisi.h"
#include "core/schema.h"

#include <QString>

namespace accounts {

inline const QString BaseCedex = QStringLiteral("Cedex.MDB");

// The table Cedex of Cedex.MDB: CP, Ville and the indexes CP, Ville and CPVille.
core::schema::Table tableCedex();

// Builds a postcode file at `cible` (replaced when it exists) from La Poste's official postcode
// file ("base officielle des codes postaux", CSV with a header line naming its columns; ";" or ","
// between fields; UTF-8 or Latin-1): one row per (postcode, town) pair, the town being the
// routing label ("Libellé d'acheminement", else the town's name). Returns the rows written.
// Errors: vb::Erreur (53 file missing, 3151 no postcode column).
int ImporteCodesPostaux(const QString& csv, const QString& cible);

class Adresse
{
public:
    Adresse();

    // To call when the postcode field is left.
    void CPLostFocus(ChampSaisi& cp, ChampSaisi& ville);
    // To call with each key pressed in the town field.
    void PrKeyDown(int KeyCode);
    // True: an unknown (postcode, town) pair is added after a question; false: without one.
    void setPrAffMessage(bool afficher) { m_prAffMessage = afficher; }
    bool PrAffMessage() const { return m_prAffMessage; }
    // To call on each change of the town field's text.
    void VilleChange(ChampSaisi& cp, ChampSaisi& ville);
    // To call when the town field is left.
    void VilleLostFocus(ChampSaisi& cp, ChampSaisi& ville);

    // True while the helper writes the town itself: the change this raises is its own.
    bool EcritureEnCours() const { return m_garde; }

private:
    void ecritVille(ChampSaisi& ville, const QString& texte);
    bool disponible() const;

    bool m_prAffMessage = true;
    bool m_completion = false;
    int m_longueurTapee = 0;
    int m_compteur = -1;
    bool m_parObjet = false;
    bool m_garde = false;
};

} // namespace accounts
