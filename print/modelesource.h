#pragma once
// The text source of an edition model: one XML file per parameter set, which the build compiles
// into the master PrmEdt.mdb (tools/editions) and which the designer imports and exports. The
// format is in docs/editions.md; in short:
//
//   <modele type="EDJOU" numero="1" nom="Standard">
//     <script><![CDATA[ ...the script, one line per line... ]]></script>
//     <page largeur="700" paysage="1"/>
//     <bloc nom="HautPage" court="HP" hauteur="60" sautAvant="1" bords="  ">
//       <controle genre="LABEL" rect="10 5 310 24" libelle="[Titre Edition]" gras="1"/>
//     </bloc>
//   </modele>
//
// A control lies in its block; its rectangle is relative to the block's top. Every attribute
// left out has the value a new control has (font "Arial" 8, transparent background...). The
// file is UTF-8; a text the XML cannot carry as it is (control characters, bytes that Windows-1252
// leaves undefined) is written in base 64 under the attribute's name followed by "-base64", so
// that any model, written and read back, gives the same bytes. A picture goes beside the XML,
// in a file the control names.

#include "print/modele.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace print {

// Sizes a source may not exceed (it comes from files users import).
inline constexpr qsizetype TailleMaxSourceModele = 16 * 1024 * 1024;
inline constexpr qsizetype TailleMaxImageSource = 8 * 1024 * 1024;
inline constexpr int ControlesMaxSource = 32767; // the stored count is a 16-bit index
inline constexpr int ReferencesMaxBloc = 8191; // 4 bytes each in a 16-bit-long text
inline constexpr int LongueurMaxTexteModele = 32767;

struct SourceModele
{
    QString type; // the edition code
    int numero = 0;
    QString nom;
    ModeleEdition modele;

    bool operator==(const SourceModele&) const = default;
};

// A file beside the XML: its name (no folder) and its bytes.
using FichierJoint = QPair<QString, QByteArray>;
// Gives the bytes of a file the source names beside it; false, with the reason, when it cannot.
using LecteurJoint = std::function<bool(const QString& nom, QByteArray& octets, QString& erreur)>;

// "<number>-<name>.xml": the characters a file name cannot hold become "_".
QString NomFichierSourceModele(int numero, const QString& nom);

// The XML of a model, always the same bytes for the same model; its pictures are added to
// joints, named from the base of the XML's file name.
QByteArray EcritSourceModele(const SourceModele& source, const QString& base, QList<FichierJoint>& joints);

// Reads a source; false with the reason, in French and with its line, when it is not a model.
// Pictures are asked of joint (only plain file names: a source names nothing outside its folder).
bool LitSourceModele(const QByteArray& xml, const LecteurJoint& joint, SourceModele& source, QString& erreur);

// The same on files (Linux paths). Writing puts the XML and its pictures in the folder.
bool LitFichierSourceModele(const QString& chemin, SourceModele& source, QString& erreur);
bool EcritFichierSourceModele(const QString& dossier, const SourceModele& source, QString& chemin, QString& erreur);

} // namespace print

namespace print {

// Whether the model's script and its formulas compile; false with the interpreter's message
// (its number and line).
bool VerifieScriptsModele(const ModeleEdition& modele, QString& erreur);

// The content folder of the editions, one folder per edition code and one source per parameter
// set ("<code>/<number>-<name>.xml"), stored into the table Param of db (the master PrmEdt.mdb):
// every source is read and checked (its code and number as its path says them, its script and
// formulas compiled) before anything is stored. False with the reasons, one per source.
bool CompileContenuEditions(const QString& dossier, dao::Database& db, QStringList& erreurs, int* nombre = nullptr);

// The models of Param (all, or those of one edition code) written as sources into
// "<dossier>/<code>/"; false with the reasons.
bool ExporteContenuEditions(dao::Database& db, const QString& dossier, const QString& type, QStringList& erreurs, int* nombre = nullptr);

} // namespace print
