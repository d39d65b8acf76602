#pragma once
// Delimited draft files of other programs read by an import parameter set (table SysImport): the
// field of a line by its position, the dates of the eleven layouts and the amounts of the three
// layouts, and the import of the set's entries file and accounts file.
//
// Every file is outside input: a line at most 64 KB, at most 32 fields a line, a file at most
// 2 GB. A line over a bound or a rule is a reject (written verbatim to Rejets.Dat); a line too long
// to read is an error naming the file and the line. A file is imported in one workstation-wide
// transaction: a stop, a missing journal or an error writes nothing of it. Values of a file never
// build SQL.

#include "exchange/importfixe.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace exchange {

inline constexpr int kLigneMaxDelimitee = 64 * 1024;
inline constexpr int kChampsMaxDelimites = 32;

// The field at `position` (from 1) of a line whose fields `separateur` parts: trimmed, a leading
// then a trailing double quote removed, and an apostrophe at both ends of a value of two
// characters or more removed. "" for a position of 0 or less, an empty line, or a position past
// the last field.
QString Get_Longueur(const QString& ligne, int position, const QString& separateur);

// A date written in layout `format` (1 "JJMMAA" to 11 "MM/JJ/AAAA"): two-digit years by the
// system's windowing, a four-digit year as written. Invalid when the text is no date.
QDate DateDelimitee(const QString& texte, int format);

// A file name a set may hold: more than 3 characters, a dot fourth from the end, an extension of
// three letters or digits other than "OLD".
bool NomFichierImportValide(const QString& nom);

// An import parameter set, as SysImport holds it.
struct ParametrageImport
{
    QString nom, separateur;
    bool extDos = false;
    int formatDate = 1;
    int typeMontant = 1; // 1 debit and credit, 2 signed amount, 3 amount and sense
    QString sensCredit; // layout 3: the sense that marks a credit
    QString ficEcr, ficPlan;
    // Entries file: Piece, Compte, Date, Journal, LibManu, Debit, Credit, Devise, DeviseVal, Qte,
    // Unite, Comment.
    enum {
        Piece,
        Compte,
        Date,
        Journal,
        LibManu,
        Debit,
        Credit,
        Devise,
        DeviseVal,
        Qte,
        Unite,
        Comment,
        NbEcr
    };
    int ecr[NbEcr] = {};
    // Accounts file: the thirteen "Plan" positions.
    enum {
        PlanCompte,
        PlanNom,
        PlanTva,
        PlanAdresse,
        PlanSuite,
        PlanCp,
        PlanVille,
        PlanIdentifiant,
        PlanCivilite,
        PlanInterlocuteur,
        PlanTelephone,
        PlanFax,
        PlanPays,
        NbPlan
    };
    int plan[NbPlan] = {};
};
// The set of that name (sought on the index "Nom"); false when there is none.
bool LitParametrageImport(const QString& nom, ParametrageImport& p);

// The import of the two files of a set. The rejected lines of an entries file go, verbatim, to
// `Rejets.Dat` of the company folder, made anew with its two header lines at the first reject.
class ImportDelimite
{
public:
    using Issue = ImportFixe::Issue;

    QString Session;
    bool* DemandeArret = nullptr;
    std::function<void(qint64 lus, qint64 total)> Progression;

    Issue Traitement(const QString& chemin, const ParametrageImport& p);
    Issue TraitementPlan(const QString& chemin, const ParametrageImport& p);

    long Comptes = 0, Ecritures = 0, Rejets = 0;
    const QString& Raison() const { return m_raison; }
    // The rejects file of the last entries file ("" when nothing was rejected).
    const QString& FichierRejets() const { return m_rejets; }

private:
    QString m_raison, m_rejets;
};

} // namespace exchange
