#pragma once
// The word-processor mail merge of the mailings. A main document is an OpenDocument text
// (".odt"); its merge fields are written «Champ», each the name of a field of the third party's
// record. The merge engine is LibreOffice run headless ("soffice", optional): a ".doc" or ".docx"
// is converted once to ".odt" beside it, and a merged letter becomes a PDF whose pages, made
// pictures by "pdftoppm", are drawn into a print job of the print engine (the edition
// "SYS_FUSION"), on the printer, a PDF file or the fax device. Programs are started with their
// arguments only, never through a shell, with a time limit, in a private temporary folder that
// is removed on every way out.
//
// A main document comes from outside: it is read with bounds (size, entries, names, sizes of the
// parts read), its XML parts checked by the XML library (no document type, hence no entity), and
// a merged value is escaped, never markup.

#include "fax/mailing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace fax {

inline const QString EditionFusion = QStringLiteral("SYS_FUSION");
inline constexpr qint64 EntreesMaxFusion = 2000;
// The most an XML part of a main document may hold once inflated.
inline constexpr qint64 TailleMaxPartieFusion = qint64(32) << 20;
// The time the merge engine has for one conversion.
inline constexpr int DelaiMoteurFusion = 60000;

inline const QString MessageMoteurAbsent
    = QStringLiteral("!Impossible de trouver Microsoft Word sur votre système.@Votre version de word est peut-être antérieure à "
                     "la version 6 !@Le moteur de fusion (LibreOffice, paquet libreoffice-writer-nogui) n'est pas installé "
                     "sur ce poste.");

// The main document merged with the values: every «Champ» of its content and styles replaced by
// the value of that name (the names compared without regard to case; an unknown field stays as
// it is). Nothing, with the reason, when the bytes are not a main document this merge reads.
std::optional<QByteArray> FusionneDocument(const QByteArray& odt, const ValeursFusion& valeurs, QString* raison = nullptr);
// The replacement in one XML part.
QByteArray RemplaceChamps(const QByteArray& xml, const ValeursFusion& valeurs);
// A new main document of one paragraph listing the fields, «Champ» each, separated by blanks.
QByteArray DocumentChamps(const QStringList& champs);

// The merge engine: "soffice" found on the PATH, "" without it; the word processor's version the
// window reads (8 with the engine, 0 without).
QString ProgrammeFusion();
int VersionTraitementTexte();

// The ".odt" of a main document: itself, or a ".doc"/".docx" converted once beside it. Nothing
// when it cannot be had (said to the user).
std::optional<QString> DocumentOdt(const QString& cheminLinux);

// Merges the main document with the values and prints the letter on that output ("T": the fax
// device, with the recipient that FixeParamFax set). False when it failed (said to the user).
bool ImprimeLettreFusionnee(const QString& document, const ValeursFusion& valeurs, const QString& sortie, const QString& titre);

} // namespace fax
