#pragma once
// The structure of the program's databases, declared in code: each subsystem declares the tables
// it owns (fields with their Jet types and sizes, defaults, required and zero-length rules,
// indexes, the custom properties NomClair, QORFormat..., relations, rows every new database
// starts with) into the registry, through one declaration function per library:
//
//     void declareStructureCore(schema::Registre& r)
//     {
//         schema::Table t(QStringLiteral("HUtil"), QStringLiteral("core"));
//         t.champs = {schema::texte(QStringLiteral("Utilisateur"), 50).videPermis(), ...};
//         r.declare(schema::BaseDossier, t);
//     }
//
// The master databases of the data folder are made from the registry, and company creation,
// the company upgrade and the structure check read the same declarations (CompareStructure,
// CompleteStructure), so that a table exists in one place only.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace core::schema {

// The files of a company folder (and their masters in the data folder).
inline const QString BaseDossier = QStringLiteral("Vurezo.mdb");
inline const QString BaseEditions = QStringLiteral("PrmEdt.mdb");

struct Propriete
{
    QString nom;
    int type = dao::dbText;
    vb::Variant valeur;
};

struct Champ
{
    QString nom;
    int type = dao::dbText;
    int taille = 0; // 0: the engine's default for the type
    int attributs = 0; // dao::dbAutoIncrField for a counter
    QString defaut; // a Jet expression: "\"\"", "0", "False"...
    bool requis = false;
    bool zeroOk = false;
    QList<Propriete> proprietes;

    Champ& obligatoire()
    {
        requis = true;
        return *this;
    }
    Champ& videPermis()
    {
        zeroOk = true;
        return *this;
    }
    Champ& parDefaut(const QString& expression)
    {
        defaut = expression;
        return *this;
    }
    Champ& propriete(const QString& nom, int type, const vb::Variant& valeur)
    {
        proprietes.append({ nom, type, valeur });
        return *this;
    }
    Champ& nomClair(const QString& texte)
    {
        return propriete(QStringLiteral("NomClair"), dao::dbText, texte);
    }
    Champ& format(const QString& texte) { return propriete(QStringLiteral("QORFormat"), dao::dbText, texte); }
};

// A field of the type and size; a counter is a Long with the auto-increment attribute.
Champ champ(const QString& nom, int type, int taille = 0);
Champ texte(const QString& nom, int taille = 0);
Champ compteur(const QString& nom);

struct Index
{
    QString nom;
    QString champs; // "A;B", "+A;-B" for the order
    bool primaire = false;
    bool unique = false;
    bool ignoreNulls = false;
    QList<Propriete> proprietes;
};

Index indexSur(const QString& nom, const QString& champs, bool primaire = false, bool unique = false);

struct Table
{
    Table() = default;
    Table(const QString& n, const QString& p)
        : nom(n)
        , proprietaire(p)
    {
    }
    QString nom;
    QString proprietaire; // the folder of the subsystem that declares it
    QList<Champ> champs;
    QList<Index> index;
    QList<Propriete> proprietes;
    // Rows every new database starts with, values in the order of `champs`; an Empty value
    // leaves the field its default.
    QList<QList<vb::Variant>> lignes;

    const Champ* champ(const QString& nom) const;
    const Index* indexNomme(const QString& nom) const;
};

struct Relation
{
    QString nom;
    QString table;
    QString tableEtrangere;
    int attributs = 0;
    QList<QPair<QString, QString>> champs; // (field of table, field of the foreign table)
};

struct Base
{
    QString fichier;
    QList<Table> tables; // in the order they were declared
    QList<Relation> relations;
    int optionsCreation = 0; // CreateDatabase's options for a new file (dao::dbPages64Ko)
    const Table* table(const QString& nom) const;
};

class Registre
{
public:
    // A table or relation declared twice is a programming error: vb::Erreur 3010 / 3012.
    void declare(const QString& fichier, const Table& table);
    void declare(const QString& fichier, const Relation& relation);
    // One more row of a declared table, its values by field name (the others keep their
    // defaults): the content of a master. An undeclared table or field: vb::Erreur 3265.
    void ajouteLigne(const QString& fichier, const QString& table, const QList<QPair<QString, vb::Variant>>& valeurs);
    // A custom property of a declared table (its display name "NomClair"...), written again when
    // declared twice. An undeclared table: vb::Erreur 3265.
    void ajoutePropriete(const QString& fichier, const QString& table, const Propriete& propriete);
    // The same for a declared field of a declared table; an undeclared field: vb::Erreur 3265.
    void ajouteProprieteChamp(
        const QString& fichier, const QString& table, const QString& champ, const Propriete& propriete);
    // The files with at least one declaration, and the ones named by `connais`.
    QStringList fichiers() const;
    void connais(const QString& fichier);
    // nullptr when nothing is declared for it; names compare without regard to case.
    const Base* base(const QString& fichier) const;
    const Table* table(const QString& fichier, const QString& table) const;
    const Champ* champ(const QString& fichier, const QString& table, const QString& champ) const;

private:
    Base* trouve(const QString& fichier);
    Table& declaree(const QString& fichier, const QString& table);
    QList<Base> m_bases;
};

// The program's registry: the program fills it once at start with every library's declaration
// function; company creation, the upgrade and the structure check read it.
Registre& registre();
void reinitialiseRegistre();

// The tables of the core services (grid layouts, user action journal, transaction probe).
void declareStructureCore(Registre& r);
// Creates the grid layouts' table SysScroll in the open company's database when it lacks it;
// errors are ignored and nothing is reported.
void CreeSysScroll();

// ---------------------------------------------------------------- building

// The table with its fields and indexes, not yet appended.
dao::TableDef CreeTableDef(const dao::Database& db, const Table& table);
// Properties of the table, its fields and its indexes, once appended (created or set).
void AppliqueProprietes(const dao::Database& db, const Table& table);
// Appends the table, writes its properties and its initial rows. Errors reach the caller.
void CreeTable(dao::Database& db, const Table& table);
void CreeRelation(dao::Database& db, const Relation& relation);
// A new database file holding every declared table and relation; 3204 when it exists. In a
// process whose environment holds VZ_MODELES_BASES (the tests), a base of a design already made
// is a copy of the first one: the same file, without writing its design again.
void CreeBase(const QString& chemin, const Base& base);
// Creates in `dossier` (a Windows or Linux folder) each declared file that is missing there;
// with `remplace`, every declared file is made again. Returns the files made.
QStringList CreeBasesMaitres(const QString& dossier, const Registre& registre, bool remplace = false);

// ---------------------------------------------------------------- comparing

struct Ecart
{
    enum Genre {
        TableManquante,
        ChampManquant,
        ChampDifferent, // type, size or attributes
        IndexManquant,
        IndexDifferent, // fields, primary or unique
        ProprieteManquante,
        ProprieteDifferente,
        RelationManquante,
    };
    Genre genre;
    QString table;
    QString objet; // field, index, property ("Champ.Propriete" for a field's) or relation
    bool operator==(const Ecart&) const = default;
};

// What the database lacks or has otherwise than declared; what it has beyond is not reported.
QList<Ecart> CompareStructure(const dao::Database& db, const Base& base);
// Adds what is missing (tables, fields, indexes, properties, relations) and writes the declared
// values of differing properties; differing types and indexes are left to the reorganisation.
// Returns what it could not mend.
QList<Ecart> CompleteStructure(dao::Database& db, const Base& base);

// Gives an existing field its declared type, size and rules, through a field "Temp_<name>" that
// receives the values (texts cut to the new size), every custom property of the old field
// (NomClair, QORFormat, Supplement, FormatSaisie, and Priorite and Monetaire too), then its name.
// The field moves to the end of the table; the indexes that use it are made again. On a failure
// before the switch the old field stays as it was and the error reaches the caller. What may be
// cut is the caller's decision: CompleteStructure never calls it.
void ReconstruitChamp(dao::Database& db, const QString& table, const Champ& champ);

// Fills the Null values of a field: "UPDATE <table> SET [<field>] = <value> WHERE ISNULL([<field>])".
void RemplitValeursNulles(
    dao::Database& db, const QString& table, const QString& champ, const vb::Variant& valeur);

} // namespace core::schema
