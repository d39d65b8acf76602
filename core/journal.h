#pragma once
// The error journal of the open company (STE.JNL): one dated line per text, kept short by
// cutting it to its last 5000 bytes once it passes 10000.

#include <QString>

namespace core {

// The journal's Windows path: STE.JNL in the company folder ("SOC" + suffix + ".JNL" with
// two-character company codes); in the current folder while no company is open.
QString CheminJournal();

// Opens the journal (closing it first when open), creating the file when missing.
void OuvreJournal();
// Appends "DDMMYY:HHNN " + texte + CR LF; nothing when the journal is not open, and any failure
// ends the write silently.
void EcritJournal(const QString& texte);
void FermeJournal();
bool JournalOuvert();

// The same operations on a file given by its local path (tests, tools).
void OuvreJournalLocal(const QString& cheminLocal);

inline constexpr qint64 kTailleMaxJournal = 10000;
inline constexpr qint64 kTailleGardeeJournal = 5000;

} // namespace core
