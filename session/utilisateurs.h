#pragma once
// The users of a company and their rights. Table SysUtil of the company database holds one row
// per user: "Nom" (up to 8 upper-case characters), the salted slow hash of the password in
// "Codeutil" (never the password itself; the old scrambled form is replaced at the first good
// login), and the refused options in "DROITS", scrambled ("/n/" for each refused option n). The
// row of the reserved name NomSociete (8 blanks and "Z", which no typed name can be) holds the
// company password of the mode without selective rights. An empty table: the company is not
// protected and nobody logs in.
//
// What the login windows and the rights window decide lives here: ControleConnexion checks a
// name and a password, GestionDroits checks and saves the rights window's work. Table Utilisateur
// holds the people offered as fax senders (LitTableUtilisateur).

#include "core/schema.h"
#include "platform/dao/dao.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace session {

class ArbreDroits;

inline const QString TableUtilisateurs = QStringLiteral("SysUtil");
inline const QString NomSociete = QString(8, QLatin1Char(' ')) + QLatin1Char('Z');
constexpr int LongueurNomUtilisateur = 8;
constexpr int LongueurMotDePasse = 4;

// SysUtil and Utilisateur of the company database.
void declareStructureUtilisateurs(core::schema::Registre& r);

// The users of table Utilisateur by name: "Code" "@@" "Nom" "/@/" each; "" when the table is
// empty or missing.
QString LitTableUtilisateur(dao::Database& db);

enum class Protection {
    Aucune, // nobody logs in
    MotDePasseSociete, // one password for the company
    DroitsSelectifs, // each user his name, password and rights
};

struct FicheUtilisateur
{
    QString nom;
    QString empreinte;
    QString droits; // unscrambled
};

// Whether a rights text refuses an option.
bool DroitRefuse(const QString& droits, int option);

// SysUtil of one database. Errors reach the caller.
class StockUtilisateurs
{
public:
    explicit StockUtilisateurs(const dao::Database& db)
        : m_db(db)
    {
    }
    Protection protection() const;
    // The users' names in the order of the names, the reserved row left out.
    QStringList noms() const;
    std::optional<FicheUtilisateur> lit(const QString& nom) const;
    // Adds or replaces a user: the hash of its password and its rights text.
    void ecrit(const QString& nom, const QString& motDePasse, const QString& droits);
    // Keeps the password, replaces the rights; false when the user does not exist.
    bool ecritDroits(const QString& nom, const QString& droits);
    void remplaceEmpreinte(const QString& nom, const QString& motDePasse);
    bool supprime(const QString& nom);
    // "DELETE FROM Sysutil;"
    void vide();
    // The users who keep control over everybody's rights (option 1 not refused).
    QStringList maitres() const;

private:
    dao::Database m_db;
};

// The check of a login window.
struct ResultatConnexion
{
    enum Issue { Acceptee, NomVide, Inconnu, MotDePasseFaux, AccesRefuse };
    Issue issue = Acceptee;
    QString message; // the box to show; "" when accepted
    QString boutons; // the box's buttons; "" for the default
    QString droits; // the accepted user's rights text
    bool maitre = false; // the accepted user holds control over everybody's rights
    bool accepte() const { return issue == Acceptee; }
};

inline const QString MessageNomVide = QStringLiteral("!#Vous devez saisir le nom de l'utilisateur.");
inline const QString MessageUtilisateurInconnu = QStringLiteral(
    "!#Cet utilisateur n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@l'icône de recherche pour "
    "consulter la liste.");
inline const QString MessageMotDePasseFaux = QStringLiteral("!#Ce mot de passe n'est pas correct.");
inline const QString BoutonsMotDePasseFaux = QStringLiteral("+&Continuer;-&Annuler");
inline const QString MessageAccesRefuse = QStringLiteral("!#L'accès n'est pas autorisé.");
inline const QString MessageAucunUtilisateur = QStringLiteral("i#Aucun utilisateur n'a été défini.");

class ControleConnexion
{
public:
    explicit ControleConnexion(const dao::Database& db)
        : m_stock(db)
    {
    }
    Protection protection() const { return m_stock.protection(); }
    QStringList noms() const { return m_stock.noms(); }
    // With the company password the name is not asked (nor checked).
    ResultatConnexion verifie(const QString& nom, const QString& motDePasse);

private:
    StockUtilisateurs m_stock;
};

// The user this workstation last logged in with (key "Utilisateur" of its section of Ste.ini);
// "" when none ("0" is none).
QString UtilisateurMemorise();
void MemoriseUtilisateur(const QString& nom);
// SupprimeUtilSte: the remembered user becomes "0".
void OublieUtilisateur();

// The accepted login of the open company: the session, the user's rights, the personalisation
// flag and the remembered user.
void AppliqueConnexion(const QString& nom, const QString& motDePasse, const ResultatConnexion& r);

// What the rights window "Gestion des droits" decides.
class GestionDroits
{
public:
    explicit GestionDroits(const dao::Database& db)
        : m_stock(db)
    {
    }

    struct Refus
    {
        QString message;
        QString titre;
        int champ = -1; // the field to focus: 1 name, 2 password, 3 the tree; -1 none
        bool valide() const { return message.isEmpty(); }
    };

    Protection protection() const { return m_stock.protection(); }
    // "O" for selective rights, else "N".
    QString mode() const;
    QStringList noms() const { return m_stock.noms(); }
    // A user's rights into the tree; a user not in the table gets every option. False then.
    bool chargeUtilisateur(const QString& nom, ArbreDroits& arbre) const;
    // The check before saving (with selective rights only).
    Refus verifie(const QString& nom, const QString& motDePasse, const ArbreDroits& arbre) const;
    // Saving in this mode empties a table that holds the other mode's rows: ask first.
    bool changeDeMode(bool selectif) const;
    // Saving would leave nobody with option 1.
    Refus controleMaitres(bool selectif, const QString& nom, const ArbreDroits& arbre) const;
    // Saves: with selective rights the user (name, password, the tree's refusals); without, the
    // company password (none: the company is no longer protected). A change of mode empties the
    // table first. Errors reach the caller.
    void enregistre(bool selectif, const QString& nom, const QString& motDePasse, const ArbreDroits& arbre);
    // Copier: the tree's rights given to another user, who keeps his password.
    Refus copie(const QString& cible, const ArbreDroits& arbre);
    Refus peutSupprimer(const QString& nom) const;
    bool supprime(const QString& nom) { return m_stock.supprime(nom); }

private:
    StockUtilisateurs m_stock;
};

inline const QString TitreValidation = QStringLiteral("Validation");
inline const QString TitreSuppression = QStringLiteral("Suppression");
inline const QString MessageNomObligatoire = QStringLiteral("i#Le nom de l'utilisateur doit être renseigné.");
inline const QString MessageMotDePasseObligatoire
    = QStringLiteral("i#Le mot de passe de l'utilisateur doit être renseigné.");
inline const QString MessageUneOption = QStringLiteral("i#Une option au moins doit être sélectionnée !");
inline const QString MessageMaitreRequis
    = QStringLiteral("Vous devez definir au moins un utilisateur qui détient@un "
                     "contrôle sur les droits d'accès de tous les utilisateurs.");
inline const QString MessageChangementMode
    = QStringLiteral("?#Des droits d'accès ont déjà été définis pour@un ou plusieurs utilisateurs de la "
                     "société.@Ce nouveau droit "
                     "implique leur suppression.@@Confirmez-vous ce choix ?");
inline const QString BoutonsConfirmer = QStringLiteral("&Confirmer;+-&Annuler");
inline const QString MessageConfirmeSuppression
    = QStringLiteral("?#Confirmez-vous la suppression des@droits d'accès de cet utilisateur ?");
inline const QString MessageDernierMaitre
    = QStringLiteral("i#Impossible de supprimer le dernier utilisateur@qui "
                     "détient un contrôle sur les droits d'accès@de tous les "
                     "utilisateurs.");

} // namespace session
