#pragma once
// Pages of an edition: opened and ended on the job's output, counted, recorded into the page
// file for the outputs replayed later, the free space of a page filled so that the frame lines
// of the last block run on to the foot, deferred bottom blocks pushed down, and the page file
// replayed page by page on a graphic output.

namespace print {

void NouvellePage();
void FinPage();
// FinPage, then NouvellePage when continuer.
void SautPage(bool continuer = false);
// Fills hauteur units from the position down, extending the frames and lines of the block
// (-1: none) that reach below its bottom in the model; the position moves on by hauteur.
void RemplirVide(int colonne, int& position, int hauteur, int bloc);
// Replays the running job's page file on its output.
void RejoueEdition();

} // namespace print
