/*
 * Carries the lines of a voucher model to and from a grid of texts, and judges what is typed
 * there. LignesDuModele fills the grid, looking designations up in the lists and working out the
 * split kind; RecupereLignes writes back only account, labels, formula and direction, so the other
 * columns are derived afresh at the next load. The checks share no state: those on accounts,
 * labels and journals build their own object for the call.
 */
#include "accounts/piecesgrille.h"

#include "accounts/groupe.h"
#include "accounts/pieces.h"
#include "company/preferences.h"
#include "core/gereerreur.h"
#include "platform/vb/erreur.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "session/listes.h"

namespace accounts {

namespace col = colonnes_piece;

// Direction, designations and split kind do not count, and blanks are as good as nothing: a line
// holding only "D" is still without content. LignesDuModele and InsertionPossible both rest on
// this test.
bool LigneGrillePiece::sansContenu() const
{
    return compte.trimmed().isEmpty() && libAuto.trimmed().isEmpty() && libManu.trimmed().isEmpty()
        && formule.trimmed().isEmpty();
}

QString LigneGrillePiece::valeur(const QString& colonne) const
{
    if (colonne == col::Compte) return compte;
    if (colonne == col::DesCompte) return desCompte;
    if (colonne == col::LibAuto) return libAuto;
    if (colonne == col::DesLibAuto) return desLibAuto;
    if (colonne == col::LibManu) return libManu;
    if (colonne == col::Sens) return sens;
    if (colonne == col::Formule) return formule;
    if (colonne == col::Repartition) return repartition;
    // The line number has no field, so "LIGNE" ends here with an empty text, like an unknown
    // identifier.
    return {};
}

// Sets the one field and nothing else: a new code leaves its designation as it was, so the caller
// sets both. An unknown identifier is ignored.
void LigneGrillePiece::definit(const QString& colonne, const QString& v)
{
    if (colonne == col::Compte) compte = v;
    else if (colonne == col::DesCompte) desCompte = v;
    else if (colonne == col::LibAuto) libAuto = v;
    else if (colonne == col::DesLibAuto) desLibAuto = v;
    else if (colonne == col::LibManu) libManu = v;
    else if (colonne == col::Sens) sens = v;
    else if (colonne == col::Formule) formule = v;
    else if (colonne == col::Repartition) repartition = v;
}

QList<LigneGrillePiece> LignesDuModele(const ClsPiece& modele)
{
    QList<LigneGrillePiece> lignes;
    lignes.reserve(LignesModele);
    // A designation is read again only when the code differs from the line above.
    QString compte, nomCompte, libelle, nomLibelle;
    // Model lines run from 1 and the list from 0, so model line i lands at index i - 1.
    for (int i = 1; i <= LignesModele; ++i) {
        LigneGrillePiece l;
        l.compte = modele.vCmpt(i);
        if (l.compte != compte || i == 1) {
            compte = l.compte;
            nomCompte = session::LibelleListe(QStringLiteral("LPC"), compte);
        }
        l.desCompte = nomCompte;
        l.libAuto = modele.vLibA(i);
        if (l.libAuto != libelle || i == 1) {
            libelle = l.libAuto;
            nomLibelle = session::LibelleListe(QStringLiteral("LLIBAUTO"), libelle);
        }
        l.desLibAuto = nomLibelle;
        l.libManu = modele.vLibM(i);
        l.formule = modele.vFormule(i);
        // Has to follow the account, labels and formula, which sansContenu reads. A direction of 1
        // gives "D", another value "C".
        l.sens = l.sansContenu() ? QString() : modele.vSens(i) == 1 ? QStringLiteral("D") : QStringLiteral("C");
        l.repartition = l.compte.isEmpty() ? QString() : TypeRepartition(modele, i, l.compte);
        lignes << l;
    }
    return lignes;
}

void RecupereLignes(ClsPiece& modele, const QList<LigneGrillePiece>& lignes)
{
    for (int i = 1; i <= LignesModele; ++i) {
        const LigneGrillePiece l = i <= lignes.size() ? lignes.at(i - 1) : LigneGrillePiece();
        modele.setCmpt(i, l.compte);
        modele.setLibA(i, l.libAuto);
        modele.setLibM(i, l.libManu);
        modele.setFormule(i, l.formule);
        // An empty line stores -1 and still comes back as "", since LignesDuModele tests the
        // content before the direction.
        modele.setSens(i, l.sens == QLatin1String("D") ? 1 : -1);
    }
}

QString TypeRepartition(const ClsPiece& modele, int ligne, const QString& compte)
{
    if (compte.trimmed().isEmpty()) return {};
    try {
        server::ClsCompte c;
        if (!c.Existe(compte) || !c.option(server::ClsCompte::CAna)) return QStringLiteral("A");
        // The line's own split is tested before the account's key and so wins over it; its first
        // entry alone decides.
        if (!modele.vAposte(ligne, 1).trimmed().isEmpty()) return QStringLiteral("P");
        return server::AnalytiqueRenseigne(&c) ? QStringLiteral("C") : QStringLiteral("A");
    } catch (const vb::Erreur&) {
        // Once the error is reported the line counts as having no split, so LignesDuModele can go
        // on with the next ones.
        core::GereErreur(QStringLiteral("Type répartition analytique"));
        return QStringLiteral("A");
    }
}

QString RacinesModele(const QString& type)
{
    if (type == QLatin1String("A")) return company::GetPref(QStringLiteral("PAC"));
    if (type == QLatin1String("V")) return company::GetPref(QStringLiteral("PVE"));
    return server::ClsJournal::RacinesPreconisees(type);
}

bool ControleCompteModele(QString& compte, const QString& journal, const QString& type, QString& nom)
{
    server::ClsCompte c;
    const bool ok = journal.trimmed().isEmpty() ? c.InitIdSaisi(compte, 0, QString(), RacinesModele(type))
                                                : c.InitIdSaisi(compte, 0, journal.trimmed());
    // A refusal empties the name, so the designation of an earlier account does not stay beside a
    // refused one.
    nom = ok ? c.vNom() : QString();
    return ok;
}

bool LibelleAutomatique(const QString& code, QString& nom)
{
    ClsGroupe g;
    g.SetMessage(false);
    // On failure the name keeps its former text, unlike in ControleCompteModele, so callers go by
    // the return value.
    if (!g.Init(QStringLiteral("LLIBAUTO"), code, ModeModification)) return false;
    nom = g.vNom();
    return true;
}

std::optional<QString> RaccourciLibelle(const QString& saisi)
{
    const QString code = saisi.trimmed();
    // The length is taken without the outer blanks: "AB" is tried as a code, "ABC" is left as an
    // ordinary text.
    if (code.isEmpty() || code.size() > 2) return std::nullopt;
    QString nom;
    if (LibelleAutomatique(code, nom)) return nom + QLatin1Char(' ');
    // An unknown code keeps the text as typed, its leading blanks included, and only gains the
    // blank.
    return saisi + QLatin1Char(' ');
}

// Text other than IDEM is left untouched, outer blanks and case included; " idem " becomes "IDEM".
bool NormaliseIdem(QString& libelle)
{
    if (libelle.trimmed().toUpper() != QLatin1String("IDEM")) return false;
    libelle = QStringLiteral("IDEM");
    return true;
}

QString TypeJournal(const QString& journal)
{
    if (journal.trimmed().isEmpty()) return {};
    server::ClsJournal j;
    // An unknown journal and a blank one both give "", so the caller cannot tell them apart by the
    // result.
    return j.Existe(journal.trimmed()) ? j.vType() : QString();
}

QString MessageJournal(const QString& journal, const QString& typeJournal, const QString& typeModele)
{
    return QStringLiteral("!#Le journal '") + journal + QStringLiteral("' est un journal de type ") + typeJournal
        + QStringLiteral("@vous devez saisir un journal de type ") + typeModele + QStringLiteral(",")
        + QStringLiteral("@ou bien modifier le type de votre pièce.") + QStringLiteral("@Entrez votre choix :");
}

bool InsertionPossible(const QList<LigneGrillePiece>& lignes)
{
    // The size is tested first, which keeps the access to the last line (index 98) within the
    // list.
    return lignes.size() < LignesModele || lignes.at(LignesModele - 1).sansContenu();
}

} // namespace accounts
