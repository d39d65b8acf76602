#pragma once
// Pages of an edition: opened and ended on the job's output, counted, recorded into the page
// file for the outputs replayed later, the free space of a page filled so that the frame lines
// of the last block run on to the foot, deferred bottom blocks pushed down, and the page file
// replayed page by page on a graphic output.

#include <functional>

class QIODevice;
class QString;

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
// Whether the running job's edition names "NbPages": its script, or a label or formula of its
// model. A direct output then records each copy before drawing it (EnregistrementPages).
bool EditionNommeNbPages();
// One copy recorded into a page file of its own by produit (which runs the copy's script), then
// drawn from it on the job's output with its number of pages known. False when the page file
// could not be made (the job is then stopped, with its message).
bool ImprimeCopieEnregistree(const std::function<void()>& produit);
// Replays the pages of that page file on the running job's output (a restored archive; kind "E"
// records them anew for the preview).
// avantPage, when given, is called before each page is drawn with that page's index (from 0).
void RejoueFichierPages(const QString& chemin, const std::function<void(int)>& avantPage = {});
// Replays the blocks of the page whose header is at that position on the page state's surface,
// at the current output scales and margins; the position of the next page (0: the last). False
// when the header cannot be read.
bool RejouePage(QIODevice& fichier, qint64 position, qint64& suivante);

} // namespace print
