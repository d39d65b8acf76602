#pragma once
// Manual pointing of a treasury journal's lines (frmRapManu): the selection of the lines of a
// period from the two state boxes and the pointing character, the sort of the grid, the
// confirmation and result texts, and the pointing or unpointing of one line or of the whole
// selection. Each line is written at once, under the reservation of its voucher (option 25) and
// in a short transaction of its own (EcritMarques): a line whose voucher is given up keeps its
// marks and is not counted. The journal is held under option 51 while it is pointed by hand; the
// reconciliation window's option 50 on the same journal excludes it, and the other way round.

#include "lettering/pointage.h"
#include "lettering/rapprochement.h"

#include <QString>
#include <optional>

namespace lettering {

inline constexpr int OptionPointageManuel = 51;

// The journal being pointed: its bank account and reconciliation mode.
struct JournalPointe
{
    QString code;
    QString compte;
    QString modeRapp;
    Mode mode = Mode::Compte;
};
// The journal of that code; nothing when no journal has it.
std::optional<JournalPointe> LitJournalPointe(const QString& code);
// Holds the journal under option 51 (refused while it is held under 50 or 51 elsewhere): "" when
// held, else the warning to show.
QString ReserveJournalPointe(const QString& code);
void LibereJournalPointe(const QString& code);
// "!#Le Journal XX n'existe pas."
QString MessageJournalInconnu(const QString& code);
// "Compte 512000 - Rapprochement sur compte" (or "contrepartie").
QString TexteCompteMode(const JournalPointe& j);

struct CriteresPointage
{
    Mode mode = Mode::Compte;
    QString compte;
    QString periode; // the condition on Ecritures.Date; "" for none
    bool nonPointees = true;
    bool pointees = false;
    QString caractere; // compared as text, trimmed; "" for any
    QString ordre; // the preference RAP04: "M", "D", "R" or another value (no order)
};
// The columns of the grid's query, the entry number last (the line each write aims at).
QString ColonnesPointageManuel();
// The whole selection: columns, the lines of the mode, the period, the pointing condition and
// the order.
QString SelectionPointage(const CriteresPointage& c);
// " ORDER BY ..." of RAP04; "" for no order.
QString OrdrePointage(const QString& rap04);

// The texts of a run, "dé" only when unpointing.
struct ContextePointage
{
    Mode mode = Mode::Compte;
    QString compte, journal;
    QString debut, fin; // "dd/mm/yy"
    QString caractere; // the character filter
    Marques marques;
};
QString TexteConfirmation(bool pointer, const ContextePointage& c);
QString TexteResultat(bool pointer, int nombre);
// The wait text while another workstation holds the voucher.
QString TexteAttenteManuel(long piece, const QString& reference);

// Points (or unpoints) line `ligne`, or every line when none is given: lines without a voucher
// and lines already in the requested state are left; each other line is written at once under
// its voucher's reservation and then marked. How many lines were written.
int PointeLignesManuel(LignesRap& lignes, bool pointer, const Marques& marques, Mode mode,
    std::optional<int> ligne = std::nullopt);

} // namespace lettering
