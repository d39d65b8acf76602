#pragma once
// What the printer choice, margins and text-mode windows decide: the rows of the printer list
// (WIN.INI "[Devices]", one row per printer and port), the margins of a printer on a port
// ("Marges QOR"), and the text-mode definitions of SeqTexte.ini with the two conversions
// between stored code lists ("27 64") and readable text ("Esc @").

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace print {

struct LigneImprimante
{
    QString nom;
    QString pilote;
    QString port;
    QString rapide; // "Oui" when the printer has a text-mode definition
    QString portAffiche; // the port, or its network share followed by " (" port ")"
    QString entree() const { return nom + QLatin1Char('\t') + rapide + QLatin1Char('\t') + portAffiche; }
};

// The capacity of the printer table.
inline constexpr int CapaciteImprimantes = 200;

// The network share behind a local port ("" when none).
using ConnexionPort = std::function<QString(const QString& port)>;

// The rows of "[Devices]" in order, stopping at the table's capacity. `choisie` gets the row
// matching the current printer (name, driver and port of the engine, else WIN.INI's default),
// 0 when none matches, -1 when there is no row.
QList<LigneImprimante> LignesImprimantes(int& choisie, const ConnexionPort& connexion = {});
// The row whose name matches nom followed by "*" (like-pattern, without regard to case) and,
// when a port is given, whose port is that one; -1 when none.
int TrouveImprimante(const QList<LigneImprimante>& lignes, const QString& nom, const QString& port);
// The message of Sélectionne when no row matches.
QString MessageImprimanteIntrouvable(const QString& nom, const QString& port);
// Sélectionne: "name[,port]" makes the first matching row (TrouveImprimante) the engine's current
// printer; without one, the message above under "Erreur", and the current printer stays. True when
// a row was chosen.
bool SelectionneImprimanteListe(const QString& imprimante, const ConnexionPort& connexion = {});

// "Marges QOR" of the printer on that port (section "name,port less its last character"):
// left, top, right, bottom in whole millimetres, a missing one 0.
QList<int> LitMarges(const QString& imprimante, const QString& port);
bool EcritMarges(const QString& imprimante, const QString& port, const QList<int>& marges);

// The 16 keys of a text-mode definition, in the order of the window's fields 0 to 15.
const QStringList& ClesModeTexte();
// The stored values of the printer's section (16, empty when absent); false when the section has
// no "Lpi" (nothing is loaded then).
bool LitModeTexte(const QString& imprimante, QStringList& valeurs);
// Writes the 16 values in key order.
void EcritModeTexte(const QString& imprimante, const QStringList& valeurs);
// Whether the printer has a text-mode definition (a non-empty "LPI").
bool ModeTexteDefini(const QString& imprimante);
// The printers that have a section in the file the definitions are really read from.
QStringList ImprimantesDefinies();

// "27 64 13 10" gives "Esc @ (13) (10)": codes above 32 as their character, 27 as "Esc", the
// others as "(n)"; what is not a code of 0 to 255 is dropped.
QString CodesVersTexte(const QString& codes);
// "Esc @ (13) AB" gives "27 64 13 65 66": mnemonics (any case), "(n)", else each character.
QString TexteVersCodes(const QString& texte);
// A number of the field (regional "," or ".") in the stored invariant form ("12.5").
QString NombreInvariant(const QString& texte);
// The stored invariant form shown with the regional decimal comma.
QString NombreRegional(const QString& stocke);
// The warning after saving when the characters per inch of 8 to 12 points are below 15; "" else.
QString AvertissementCpi(const QString& cpi2);

} // namespace print
