#pragma once
// Installation of the automation server. The program ships the server library (libVelnor.so)
// in its own folder; the maker's other programs find it in the maker's folder "BRENNAC" of the
// common files folder. At start the program copies its library there when the copy is missing
// or older (always with "/REGSERVEROLE"), records it in our registry (ProgID -> class ->
// library), and says that it must be started again. Registration is that record, written and
// finished before the program goes on; it only ever writes our own server's keys, and an alias
// ProgID is pointed at our class only while it names no other product's class.

#include "session/repertoireapplication.h"

#include <QString>

namespace shell {

inline const QString BaseServeurOLE = QStringLiteral("VELNOR");
inline const QString MessageMiseAJourServeur
    = QStringLiteral("i#Une mise à jour a été effectuée. Le logiciel va se fermer et vous pourrez ensuite le relancer.");

// The program folder (Windows form) recorded as the default value of the maker's key
// "SOFTWARE\BRENNAC\ORVELIA\<publisher>\<range>", followed by "\"; publisher and range are taken
// in capitals and trimmed. Nothing when either is blank.
void EnregistreCheminProduit(const QString& editeur, const QString& gamme, const QString& dossierProgramme);
using session::CleCheminProduit;

// The library's file name for a server base name ("VELNOR" -> "libVelnor.so"), found without
// regard to case in the folder; the canonical form when none is there.
QString FichierServeur(const QString& dossier, const QString& base);
// The source in the program folder (the running program's, before the start-up has recorded it)
// and the shared copy, as Windows paths.
QString ServeurSource(const QString& base);
QString ServeurInstalle(const QString& base);

// Copies and registers the server when the shared copy is missing or older (or `force`); then the
// update message unless "/SILENT" or "/DERSOC". True when it did (the program then ends).
bool InstalleServeurOLE(const QString& base, const QString& alias, bool force = false);
// Registers the shared copy (when asked), then aligns the alias.
void EnregistreServeurOLE(const QString& base, bool enregistrement, const QString& alias);
// Points "<alias>.ClsProjet" at the server's class, unless it names another product's class.
// True when it wrote.
bool AligneClsidServeur(const QString& base, const QString& alias);

} // namespace shell
