#pragma once
// Version files: a company folder's "Ste.Dat" says the company's name and the versions of its
// database structure and of its edition parameters; the program's own "VUREZO.dat" in the data
// folder carries the same lines for the installed program:
//
//     Société Exemple
//     Structure : 2.1.5
//     Paramètres : 4.0.0
//     Version PreReorg : 2.0.0          (once the structure was brought to the program's)
//     Version Soc Appli : 21005         (labelled lines: label, " : ", value)
//
// Comparing the two tells whether a company must be upgraded or reorganised before use. The
// readers and writers do nothing for a company that is not present (its folder without
// VUREZO.mdb). Also here: the program's additive text scrambler, used with two keys.

#include <QByteArray>
#include <QString>
#include <compare>

namespace session {

// The number of a version text a.b.c: a × 10000 + b × 1000 + c (text after the first ":", trimmed;
// a plain number is itself, rounded half to even; "" is 0). The stored numbers of existing files
// ("Version Soc Appli : 21005") are such numbers.
qint32 ValeurVersion(const QString& texte);

// A version taken apart. A dotted text gives its parts ("1.10.0" is 1, 10, 0); a plain number is
// read back as the number ValeurVersion made (21005 is 2, 1, 5). Versions compare part by part,
// so that 1.10.0 comes before 2.0.0, which the number alone cannot tell.
struct Version
{
    qint64 majeure = 0;
    qint64 mineure = 0;
    qint64 revision = 0;
    auto operator<=>(const Version&) const = default;
};
Version LitVersion(const QString& texte);

// Line 2 (structure) or 3 (parameters) of the company's Ste.Dat as a number; an empty code reads
// the program's VUREZO.dat. 0 when the file or the line is missing or the company not present.
qint32 VersionSte(const QString& code);
qint32 VersionParam(const QString& code);
// The same lines, taken apart.
Version VersionStructure(const QString& code);
Version VersionParametres(const QString& code);

// The version gate: whether the company's structure and parameters are at least the program's.
// When the structure is older: with `demande`, `reponse` is the answer to the reorganisation
// question (declining sets EtatDossier to 1); without, `reponse` is false. `reponse` is left as
// the caller set it when the structure is up to date.
void VerifVersions(const QString& code, bool& structureAJour, bool& parametresAJour, bool demande,
    bool& reponse);

// The value of the last line labelled so (labels compared in capitals); 0 when none.
qint32 LitLigneVersion(const QString& code, const QString& libelle);
// Replaces every line labelled so, or appends one.
void EcritLigneVersion(const QString& code, const QString& libelle, const QString& valeur);
// The open company's "Version Soc Appli" (and "Version Prm Appli") line is written with the
// number when it has none (read as 0); an existing line is kept.
void EcritVersionSocAppli(qint32 numero);
void EcritVersionPrmAppli(qint32 numero);
// Line 1 of the open company's Ste.Dat becomes its name (RaisonSocialeDossier); lines after 3 go.
void EcritNomSte();
// Line 3 becomes the program's parameter version line; lines after 3 go.
void EcritVersionParam(const QString& code);
// Line 2 becomes the program's structure version line; line 4 keeps (or receives) the structure
// the company had before, as "Version PreReorg : ..."; lines after 4 go.
void EcritVersionSte(const QString& code);
// Keeps the first three lines only.
void SupprimeVersionPreReorg(const QString& code);

// The program's text scrambler: each character's code plus the key character's plus 32, kept
// within 32..255. It hides nothing from someone who has the program; what stored files hold in
// that form (the users' rights) stays readable through it.
class Brouilleur
{
public:
    explicit Brouilleur(const QByteArray& cle);
    QString brouille(const QString& texte) const;
    QString debrouille(const QString& texte) const;

private:
    QByteArray m_cle;
};

// The first instance, for the triggers' StrCrypt and the archives' password.
QString CrypteTexte(const QString& texte);
QString DecrypteTexte(const QString& texte);

} // namespace session
