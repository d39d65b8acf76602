#pragma once
// The edition library: a database file (".Fae") of archived editions, each the page file of its
// pages with its title, date and printer, and the parameter set it was produced with, so that
// it can be shown or printed again as it was. Restoring replays the recorded pages; the archived
// parameter set's script is never run. A library may come from anywhere: it is checked (tables,
// fields, sizes) before anything is read from it.

#include "core/schema.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace print {

inline const QString NomBibliotheque = QStringLiteral("SauveEdt.Fae");
inline const QString ExtensionBibliotheque = QStringLiteral("Fae");
// What InitEdt says of the libraries this program writes.
inline const QString VersionBibliotheque = QStringLiteral("1");
inline const QString LogicielBibliotheque = QStringLiteral("Vurezo");
// The Ste.ini section of the library settings ("CheminSvgDefaut", "DernBaseSauvee").
inline const QString SectionSvgEdition = QStringLiteral("SvgEdition");
// An archived page file may not exceed this size.
inline constexpr qsizetype TailleMaxEditionArchivee = 256 * 1024 * 1024;

// The tables of a library, as a new one is made.
core::schema::Base StructureBibliotheque();

// A library setting of the company: read from "SvgEdition"; a value the program used to keep in
// the section "SvgEdition " (trailing blank) is read from there once and moved.
QString LitReglageBibliotheque(const QString& cle);
void EcritReglageBibliotheque(const QString& cle, const QString& valeur);

// True when the file's extension is "Fae" (any case).
bool ExtensionFae(const QString& chemin);
// The question asked when it is not: true to choose again.
bool RedemandeBibliotheque();

// The library's state as the checks find it; the restore refuses every state but Ok, with the
// message of each.
enum class EtatBibliotheque { Ok, Endommagee, SansInit, Version, Logiciel, SansEdition, SansParam };
EtatBibliotheque VerifieBibliotheque(const QString& chemin, QString* detail = nullptr);
QString MessageRestauration(EtatBibliotheque etat, const QString& detail = {});

// An archived edition as the window lists it.
struct EditionArchivee
{
    int numero = 0;
    QString titre;
    QDateTime date;
    QString nomParam;
    int numeroParam = 0;
    QString imprDriver, imprNom, imprPort;
};

// The parameter set an edition was produced with (a row of Param).
struct ParametrageArchive
{
    QString type;
    int numero = 0;
    QString nom;
    QString version;
    QByteArray donnees;
};

// Whether new archives may go into that library (true when it does not exist yet); else the
// message of the refusal is shown (a damaged library, another version, another program).
bool AccepteArchives(const QString& chemin);

// Archives a page file into the library (made when missing): the parameter set once, an edition
// row each time. 0 when refused, with the message shown (title "Archivage d'édition(s)").
int ArchiveDansBibliotheque(const QString& chemin, const ParametrageArchive& parametrage,
    const EditionArchivee& edition, const QString& fichierPages);

// The editions of a checked library, newest first.
QList<EditionArchivee> EditionsArchivees(const QString& chemin);
// Writes edition n's page file to fichierPages and gives its parameter set; false with the
// message shown (title "Restauration d'édition(s)").
bool RestaureDeBibliotheque(const QString& chemin, int numero, const QString& fichierPages,
    ParametrageArchive& parametrage, EditionArchivee& edition);
// Deletes edition n, and its parameter set when no other edition uses it.
bool SupprimeEditionArchivee(const QString& chemin, int numero);

} // namespace print
