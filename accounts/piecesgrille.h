#pragma once
// The automatic voucher model window's rules, without the window: its line grid as texts (one
// line a model line, 99 of them), the copies between the model and the grid, the checks of the
// account, the automatic label, the manual label and the formula typed on a line, the analytic
// split kind of a line, and the coherence of the model's type with its journal.
//
//     accounts::ClsPiece p;
//     p.Init(QStringLiteral("LOYER"));
//     QList<accounts::LigneGrillePiece> lignes = accounts::LignesDuModele(p);
//     ... the user edits the grid ...
//     accounts::RecupereLignes(p, lignes);
//     p.Maj();

#include <QList>
#include <QString>
#include <optional>

namespace accounts {

class ClsPiece;

// The grid's columns, by identifier.
namespace colonnes_piece {
    inline const QString Ligne = QStringLiteral("LIGNE");
    inline const QString Compte = QStringLiteral("COMPTE");
    inline const QString DesCompte = QStringLiteral("DESCOMPTE");
    inline const QString LibAuto = QStringLiteral("LIBAUTO");
    inline const QString DesLibAuto = QStringLiteral("DESLIBAUTO");
    inline const QString LibManu = QStringLiteral("LIBMANU");
    inline const QString Sens = QStringLiteral("SENS");
    inline const QString Formule = QStringLiteral("FORMULE");
    inline const QString Repartition = QStringLiteral("REPARTANNAL");
} // namespace colonnes_piece

// One grid line. `sens` is "D", "C" or "" (a line with nothing on it); `repartition` the analytic
// split kind: "" without account, "A" none, "C" the account's distribution key, "P" the model
// line's own split.
struct LigneGrillePiece
{
    QString compte, desCompte, libAuto, desLibAuto, libManu, sens, formule, repartition;

    // No account, labels or formula.
    bool sansContenu() const;
    QString valeur(const QString& colonne) const;
    void definit(const QString& colonne, const QString& valeur);
};

// The model's 99 lines for the grid, each designation read once for a run of equal codes.
QList<LigneGrillePiece> LignesDuModele(const ClsPiece& modele);
// The grid's lines into the model (lines past the list are blanked): account, labels, formula,
// and the direction 1 for "D", -1 otherwise (an empty line included).
void RecupereLignes(ClsPiece& modele, const QList<LigneGrillePiece>& lignes);

// The analytic split kind of model line `ligne` whose account is `compte`.
QString TypeRepartition(const ClsPiece& modele, int ligne, const QString& compte);

// The account roots a model line may take when the model has no journal: the preference "PAC"
// for a purchase model, "PVE" for a sales model, the advised roots of a journal of that type
// otherwise.
QString RacinesModele(const QString& type);
// The check of the account typed on a line: through the journal when one is given, else through
// the roots of the model's type. True with the account's name; the account object told the user
// why when it refuses.
bool ControleCompteModele(QString& compte, const QString& journal, const QString& type, QString& nom);

// The name of an automatic label; false when the code does not exist.
bool LibelleAutomatique(const QString& code, QString& nom);
// The shortcut of the manual label: a blank typed after one or two characters takes them as an
// automatic label's code. The new text of the cell (the label's name, or the text typed, followed
// by a blank), or nothing when the blank is an ordinary one.
std::optional<QString> RaccourciLibelle(const QString& saisi);
// "IDEM" (the label of the line above) typed in any case and with blanks becomes "IDEM": true
// then, and the line's automatic label goes.
bool NormaliseIdem(QString& libelle);

// The type of a journal, "" when it does not exist.
QString TypeJournal(const QString& journal);
// The question when a journal and the model's type differ.
QString MessageJournal(const QString& journal, const QString& typeJournal, const QString& typeModele);

// A line can be inserted at `ligne` (1-based) only when the last model line is free: the lines
// below move down one and none may fall off the model.
bool InsertionPossible(const QList<LigneGrillePiece>& lignes);

} // namespace accounts
