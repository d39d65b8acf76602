#pragma once
// The record classes and display controllers of this folder as the owners of their management
// lists: the list window makes one by class name when it opens "LBUDGET", "LJOURN", "LPOSTANA",
// "LPC" or "LPIECES" and keeps it until it closes. They also open the sheet of one code typed in another
// window (the shell's OuvreFicheListe) for "LPC", "LJOURN", "LPOSTANA", "LMODREG", "LLIBAUTO",
// "LCOL" and "LPIECES": each sheet opens by its window name through the shell's openers, so a
// card not built yet says it is not available. The program registers them at start.

namespace accounts {

void enregistreProprietairesFiches();

} // namespace accounts
