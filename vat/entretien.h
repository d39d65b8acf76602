#pragma once
// The upkeep of the company's VAT tables at opening: an older company is brought up to the
// current VAT rules once and only once. Each step runs in a transaction of its own and looks at
// the data before it writes, so a second opening, or two workstations opening the company at
// once, change nothing more:
//   1. the rubric lines get their cumulation mode (first, so that the lines copied next keep
//      theirs);
//   2. the rubric tables left empty are filled from the data folder's master database;
//   3. a company without any view of the control edition ("CONTTVA") gets the master's;
//   4. a rubric line taking both directions (Sens 0) becomes a line adding the debits and one
//      subtracting the credits;
//   5. once per company (key "DeclarationAvoirsFournisseurs" of section "TVA" of Ste.ini, written
//      after the step committed): rubric GG shown, and the supplier credit notes subtracted in
//      rubrics HB (root 44566) and HA (root 44562);
//   6. rubric X2 renamed JD, and HC of the annex renamed JE;
//   7. once per company (key "RacinesLivrees" of the same section): the roots the delivered set
//      gained (sales, exports, intra-community deliveries...) brought to the rubrics that still
//      hold the previous delivery's roots, and the delivered chart's accounts their VAT kinds
//      (a company that had it before the exports went by their roots: rubrics DA and DC still as
//      delivered take the export and intra-community accounts' roots).
// Rows are copied from the master by column name; the master is opened by its path, read-only.

#include "session/miseajour.h"

#include <QString>

namespace vat {

// The chart's older VAT kinds recoded to the digits: the session's upgrade step, which runs
// whether or not the VAT subsystem is there.
using session::ConvertitTypesTVA;

// The delivered rubric set beside the program, which step 7 reads.
QString FichierRacinesLivrees();

// The master database the upkeep copies from: the data folder's "Vurezo.mdb".
QString BaseMaitreTVA();

// The whole upkeep of the open company (core::base().DbDossier); nothing for a company whose
// structure is older than 6.0.0. A failed step is rolled back and reported through the central
// error handler; the later steps wait for the next opening, except after the copy of the delivered
// rubric settings, which they follow. False when a step failed.
bool MiseAJourRubriquesTVA();

// Registers the upkeep as the loading's VAT opening service of the current process.
void installeEntretien();

// The key of Ste.ini that says step 4 was done.
inline const QString SectionEntretienTVA = QStringLiteral("TVA");
inline const QString CleAvoirsFournisseurs = QStringLiteral("DeclarationAvoirsFournisseurs");
// The key of Ste.ini that says step 7 was done, and its value since the exports and the
// intra-community deliveries are told by their accounts' roots ("FAIT" before: step 7 then only
// brings rubrics DA and DC still as delivered to the new roots).
inline const QString CleRacinesLivrees = QStringLiteral("RacinesLivrees");
inline const QString RacinesLivreesFaites = QStringLiteral("FAIT2");

} // namespace vat
