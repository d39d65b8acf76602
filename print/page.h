#pragma once
// The pages of the current job as far as this engine draws them: a page opens with its first
// line and the output document with the first page; the end of a page counts it, tells the owner,
// and gives the job its own kind back once the pages before PageDebut are run.

#include "print/peripherique.h"

#include <QString>

namespace print {

// False when the document or the page could not be started (the job is then abandoned).
bool OuvrePage();
// The end-of-page step; nothing when no page is open.
void FinPageCourante();
// One line of text under the previous one, opening a page when needed and a new one at the bottom.
void ImprimeLigne(const QString& texte, const Fonte& fonte = {});

} // namespace print
