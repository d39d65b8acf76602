#pragma once
// The record classes and display controllers of this folder as the owners of their management
// lists: the list window makes one by class name when it opens "LBUDGET", "LJOURN", "LPOSTANA",
// "LPC" or "LPIECES" and keeps it until it closes. The program registers them at start.

namespace accounts {

void enregistreProprietairesFiches();

} // namespace accounts
