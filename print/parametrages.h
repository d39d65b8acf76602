#pragma once
// The parameter sets of an edition, as the edition designer keeps them: the models of one
// edition code in the table Param of the company's edition database, listed by number, created
// from the template "SYS_MODELE" 0, copied, renamed, deleted, exported to and imported from their
// text source (print/modelesource.h). The edition codes the designer offers are the MENU of the
// rubric settings file.

#include "core/schema.h"
#include "platform/dao/dao.h"
#include "print/modele.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace print {

inline const QString TypeModeleStandard = QStringLiteral("SYS_MODELE");
inline constexpr int LongueurMaxNomParametrage = 50;
inline constexpr int NumeroMaxParametrage = 32767;

struct Parametrage
{
    int numero = 0;
    QString nom;
    QString libelle() const { return QStringLiteral("%1. %2").arg(numero).arg(nom); }
    bool operator==(const Parametrage&) const = default;
};

// The MENU lines of the rubric settings file (trimmed, the empty ones left out): the edition codes.
QStringList LitMenuRubriques(QIODevice& fichier);
// The same from the file of the data folder; empty when there is none.
QStringList EditionsDuMenu();

class ParametragesEdition
{
public:
    ParametragesEdition(dao::Database& db, const QString& code);

    const QString& code() const { return m_code; }
    QList<Parametrage> Liste() const;
    // The first number no set of the code has (0 when all are taken).
    int NumeroLibre() const;

    // Each answers the new set's number (or true), or 0 (false) after its message in French.
    // A new set: the template's blocks, with the edition's own script and orientation when its
    // rubric settings give them.
    int Cree(const QString& nom);
    // The same bytes under the first free number.
    int Copie(int numero, const QString& nom);
    bool Renomme(int numero, const QString& nom);
    // Asks first ("Supprimer le paramétrage ... ?").
    bool Supprime(int numero);
    // The set's script, and a new script for it (refused, with its line, when it does not compile).
    QString Script(int numero) const;
    bool EnregistreScript(int numero, const QString& script);
    // Checks a script with the interpreter: empty when it is correct, else the message (and the
    // line it names, 0 when none).
    static QString VerifieScript(const QString& script, int* ligne = nullptr);

    // The test print of a set on that output: every block once, in the model's order, without
    // the edition's script, its rubrics and fields showing sample values ("99999.99", runs of
    // "X"). False when it did not print.
    bool Essai(int numero, const QString& sortie);
    // The test print's script: each block of the model printed once.
    static QString ScriptEssai(const ModeleEdition& modele);

    // The set written as its source into the folder (Linux path); the file written in chemin.
    bool Exporte(int numero, const QString& dossier, QString& chemin);
    // A source file read and stored as a new set of this code under the first free number.
    int Importe(const QString& fichier);

private:
    bool nomValide(const QString& nom, QString& propre) const;
    // Stores the model as a new set under the first free number: the number, or 0.
    int stocke(const QString& nom, const ModeleEdition& modele);
    dao::Database& m_db;
    QString m_code;
};

// The table of the models and parameter sets, `Param` of the edition-parameter database.
void declareStructureParam(core::schema::Registre& r);

} // namespace print
